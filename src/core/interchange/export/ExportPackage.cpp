/*
 * Finds a free archive name, checks the target folder and packs the export files into one ZIP. The
 * archive is first built in the work folder, then measured against the free space, and only then
 * brought to its target through a temporary name. Failures are shown to the user here, so callers
 * need only look at the result.
 */
#include "core/interchange/export/ExportPackage.h"

#include "core/app/AppPaths.h"
#include "platform/archive/ZipComponent.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <cmath>

namespace kvr::basExp {

const QString kNoExportFolderText =
    QStringLiteral("No folder was chosen for the export.  Type or choose the folder the file is to go to.");

QString GetFileName(const QString& folder, const QString& stem, const QString& extension) {
    const QString separator = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    auto numbered = [&](int n) {
        return folder + separator + stem + QString::number(n).rightJustified(3, QLatin1Char('0')) + extension;
    };
    // Gaps are filled first: with 001 and 003 present the result is 002. The name is only looked
    // up, not reserved.
    for (int n = 1; n <= 999; ++n) {
        if (!QFileInfo::exists(numbered(n))) return numbered(n);
    }
    // No is the default button, so pressing Enter does not choose to overwrite.
    const MsgResult answer = MsgBox(QStringLiteral("All 999 file names have been used.\r\n"
                                                   "Do you wish to overwrite the first one, ") +
                                        numbered(1) + QLatin1Char('?'),
                                    mb::YesNo | mb::Question | mb::DefaultButton2, QStringLiteral("Overwrite?"));
    return answer == MsgResult::Yes ? numbered(1) : QString();
}

QString ExportWorkFolder() {
    const QString folder = AppPaths::programFolder();
    return QDir().mkpath(folder) ? folder : QString();
}

bool CheckExportFolder(const QString& folder) {
    if (folder.trimmed().isEmpty()) {
        MsgBox(kNoExportFolderText);
        return false;
    }
    const QFileInfo info(folder);
    bool writable = !folder.isEmpty() && info.isDir();
    if (writable) {
        // Creating a real file shows whether writing works, which the folder's attributes alone
        // may not. QTemporaryFile deletes the probe when it goes out of scope.
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("kvr-write-test-XXXXXX")));
        writable = probe.open();
    }
    if (!writable) MsgBox(QStringLiteral("Failed to access ") + folder + QLatin1Char('.'));
    return writable;
}

// An archive of 10 KB needs at least 111 KB free: 110 leaves exactly 100, which is not enough.
bool EnoughSpaceForArchive(qint64 archiveBytes, qint64 freeBytes) {
    const auto kb = [](qint64 bytes) { return static_cast<qint64>(std::nearbyint(bytes / 1024.0)); };
    return kb(freeBytes) - kb(archiveBytes) > 100;
}

bool ZipExportFiles(const QString& archivePath, const QStringList& files, const QString& workFolder,
                    qint64 freeBytesOverride) {
    const QString work = QDir(workFolder).filePath(QStringLiteral("TEMPZIP.ZIP"));
    // Clears what an earlier run may have left, so that Add starts without an old archive.
    QFile::remove(work);
    // The zip component at its base settings packs the listed files under their bare names; an
    // empty path in the list stands for no file.
    archive::ZipComponent zip;
    zip.BackgroundProcessFlag = true;
    zip.MultiVolumeControl = 0;
    zip.ZIPFile = work;
    // The blank separates the entries, and the quotes keep a path containing blanks in one piece.
    for (const QString& file : files) zip.ItemList += QStringLiteral(" \"") + file + QLatin1Char('"');
    if (zip.ActionDZ(archive::zipAction::Add) != archive::code::Ok) {
        QFile::remove(work);
        MsgBox(QStringLiteral("There was an error creating the Zip file: ") + archivePath +
               QStringLiteral(".  Error: ") + archive::errorText(zip.ErrorCode));
        return false;
    }
    const QString targetFolder = QFileInfo(archivePath).absolutePath();
    // An override of 0 counts as a full disk; only a negative value asks the system.
    const qint64 freeBytes =
        freeBytesOverride >= 0 ? freeBytesOverride : QStorageInfo(targetFolder).bytesAvailable();
    if (!EnoughSpaceForArchive(QFileInfo(work).size(), freeBytes)) {
        QFile::remove(work);
        MsgBox(QStringLiteral("Can not create ZIP file.  Not Enough disk space on: ") + targetFolder);
        return false;
    }
    // Copied under a temporary name beside the target, then renamed: never a half-written archive.
    const QString partial = archivePath + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a leftover partial file would make the copy fail.
    QFile::remove(partial);
    bool ok = QFile::copy(work, partial);
    if (ok) {
        // QFile::rename does not replace an existing file, so the old archive goes first, and only
        // once the new copy is complete beside it.
        if (QFileInfo::exists(archivePath)) ok = QFile::remove(archivePath);
        ok = ok && QFile::rename(partial, archivePath);
    }
    QFile::remove(work);
    if (!ok) {
        QFile::remove(partial);
        MsgBox(QStringLiteral("There was an error creating the Zip file: ") + archivePath +
               QStringLiteral(".  Error: ") + archive::errorText(archive::code::WriteFailed));
    }
    return ok;
}

} // namespace kvr::basExp
