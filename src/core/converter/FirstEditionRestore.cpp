/*
 * Checks, describes and unpacks a first-edition backup archive. CheckBackupFileName filters the
 * chosen path, ReadBackupInfo gathers what is shown of the archive, and RestoreFirstEditionBackup
 * replaces the files of the work folder with the archive's members. Failures of the restore come
 * back as a number, which RestoreErrorMessage puts into text.
 */
#include "core/converter/FirstEditionRestore.h"

#include "core/services/RestoreArchive.h"
#include "core/converter/ConverterFolders.h"
#include "platform/archive/ZipReader.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace kvr::converter {

QString BackupStartFolder() { return QDir::homePath(); }

QString CheckBackupFileName(const QString& path) {
    if (path.isEmpty()) return {};
    if (path.right(kBackupFileName.size()).toUpper() != kBackupFileName) {
        MsgBox(QStringLiteral("Not a valid filename: ") + path.toUpper(), mb::OKOnly, kConverterTitle);
        return {};
    }
    return path;
}

// Index 99 is the 100th character; mid gives an empty text when the comment is shorter.
QString BackupCommentText(const QString& archiveComment) { return archiveComment.mid(99); }

FirstEditionBackupInfo ReadBackupInfo(const QString& zipPath) {
    FirstEditionBackupInfo info;
    info.shownPath = backup::ShortenText(zipPath, 60, 60);
    info.created = QFileInfo(zipPath).lastModified();
    archive::ZipReader reader(zipPath);
    // An archive that cannot be opened still gets its path and date; only the comment stays empty.
    if (reader.open().ok()) info.comment = BackupCommentText(reader.comment());
    return info;
}

int RestoreFirstEditionBackup(const QString& zipPath, const QString& workFolder,
                              const archive::ProgressHandler& progress) {
    if (workFolder.isEmpty() || !QDir().mkpath(workFolder)) return archive::code::CannotCreate;
    archive::ZipReader reader(zipPath);
    const archive::ArchiveResult opened = reader.open();
    // Opening comes before the deletion below, so an archive that cannot be opened leaves the work
    // folder's files as they were.
    if (!opened.ok()) return opened.code;
    // Leftovers of an earlier search, restore or conversion go first; a file that cannot be
    // deleted is replaced by the extraction or makes it fail.
    QDir dir(workFolder);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) dir.remove(file);
    reader.setProgressHandler(progress);
    return reader.extract(workFolder).code;
}

QString RestoreErrorMessage(int code) {
    return QStringLiteral("There was an error extracting the backup file.  Error: ") + QString::number(code);
}

} // namespace kvr::converter
