/*
 * Puts result codes into words for the user. Failed results are built through failure(), which
 * takes its sentence from errorText(), so a code reads the same wherever it arises.
 */
#include "platform/archive/ArchiveResult.h"

namespace kvr::archive {

QString errorText(int c) {
    switch (c) {
    case code::Ok: return QStringLiteral("No error.");
    // This code makes ok() false although the entries that were not refused have been extracted,
    // so a caller that needs the difference must test for it.
    case code::EntriesRefused:
        return QStringLiteral("Some entries were not extracted: their names lead outside the "
                              "destination folder or they are links.");
    case code::BadArchive: return QStringLiteral("The file is not a ZIP archive or it is damaged.");
    case code::ArchiveNotFound: return QStringLiteral("The ZIP archive was not found.");
    case code::BadArguments: return QStringLiteral("The archive settings are missing or invalid.");
    case code::NoMatch: return QStringLiteral("No member of the archive matches the file pattern.");
    case code::NothingToDo: return QStringLiteral("None of the files to be added exists.");
    case code::WriteFailed: return QStringLiteral("A file could not be written.");
    case code::CannotCreate: return QStringLiteral("The archive could not be created.");
    case code::ReadFailed: return QStringLiteral("A file could not be read.");
    case code::DiskFull: return QStringLiteral("The disk is full.");
    case code::NoRoom: return QStringLiteral("There is not enough free disk space for what the archive holds.");
    // The text promises that nothing was extracted, so this code fits only a check made before the
    // first file is written.
    case code::TooLarge:
        return QStringLiteral("The archive unpacks to far more than an archive of its kind can hold: it is damaged "
                              "or made to fill the disk. Nothing was extracted.");
    case code::Cancelled: return QStringLiteral("The operation was cancelled.");
    case code::NoLibrary: return QStringLiteral("The ZIP library could not be loaded: archives cannot be written or read.");
    default: return QStringLiteral("Archive error %1.").arg(c);
    }
}

ArchiveResult ArchiveResult::failure(int c, const QString& detail) {
    ArchiveResult r;
    r.code = c;
    r.text = errorText(c);
    // The detail follows the fixed sentence after a blank: code 10 with "No archive path." reads
    // "The archive settings are missing or invalid. No archive path."
    if (!detail.isEmpty()) r.text += QLatin1Char(' ') + detail;
    return r;
}

} // namespace kvr::archive
