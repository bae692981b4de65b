/*
 * Writes a numbered zip backup of the open user database, with the user's answers and the disk
 * deciding whether it goes ahead. BackupRVDatabase first settles the folder and archive name, then
 * closes the database, asks for confirmation, checks the space and finally hands four files to the
 * zip writer. Refusals and failures come back in the BackupOutcome with done false. Since the
 * close comes before the last checks, the caller has to reopen the database whatever the outcome
 * says.
 */
#include "core/services/BackupArchive.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basUtil.h"
#include "core/backup/SafeFiles.h"
#include "core/backup/SilentArchive.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/archive/ZipWriter.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

namespace kvr::backup {

namespace {

const QString kCancelled = QStringLiteral("Backup cancelled.");
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

// A cleaned root folder such as "C:/" keeps its slash, so a second one must not be added.
QString withSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// An invalid volume counts as 0 bytes free, which makes the space check refuse the backup.
qint64 systemFreeBytes(const QString& folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : 0;
}

} // namespace

// Gaps are filled first: with 01 and 03 present the result is 02, so the highest number need not
// be the newest backup.
QString NextBackupArchivePath(const QString& folder, const QString& dbName) {
    const QString stem = withSeparator(folder) + QStringLiteral("KVR-EBkup") + dbName;
    for (int n = 1; n <= 99; ++n) {
        const QString name = stem + QLatin1Char('-') + basUtil::PadText(QString::number(n), 2, QStringLiteral("0")) +
                             QStringLiteral(".zip");
        if (!QFileInfo::exists(name)) return name;
    }
    // This path exists already, and that is how BackupRVDatabase notices that it must ask before
    // overwriting.
    return stem + QStringLiteral("-01.zip");
}

// For example, 1536 bytes are 1.5 and give 2, while 2560 bytes are 2.5 and also give 2.
qint64 KiloBytes(qint64 bytes) { return qint64(vb::roundHalfEven(double(bytes) / 1024.0)); }

// Both counts are rounded before the subtraction: 3000 KB free for a database of 2000 KB leaves
// 1000 and is refused, 3001 KB is enough. The database counts at its full size, before
// compression.
bool EnoughSpaceForBackup(qint64 freeBytes, qint64 dbBytes) { return KiloBytes(freeBytes) - KiloBytes(dbBytes) >= 1001; }

BackupOutcome BackupRVDatabase(Workspace& workspace, const QString& folderIn, const QString& comment,
                               const BackupHooks& hooks) {
    Session& s = workspace.session();
    BackupOutcome outcome;
    const QString folder = QDir::cleanPath(folderIn);
    // Shows the text and returns the outcome with done still false, so each refusal can be written
    // as one return.
    auto cancel = [&](const QString& text) {
        outcome.resultText = text;
        MsgBox(text, mb::OKOnly);
        return outcome;
    };

    // A folder that is there but cannot be written is said with the backup's error text; a missing one
    // (no disk in the drive) is asked for until the user gives up; a full disk meets the space check.
    if (const QString why = FolderWriteError(folder); !why.isEmpty())
        return cancel(QStringLiteral("There was an error creating the backup file.  Error: The folder ") + folder +
                      QStringLiteral(" cannot be written (") + why + QStringLiteral(")."));
    // The drive prompt runs only for a missing folder; giving up there returns an empty
    // resultText, without a closing message.
    if (!QFileInfo(folder).isDir() && !sessions::CheckDiskInDrive(folder)) return outcome;
    // What a backup killed while it wrote left here goes first.
    RemoveArchiveLeftovers(folder);

    const QString archivePath = NextBackupArchivePath(folder, s.gDBName);
    if (QFileInfo::exists(archivePath)) {
        const QDateTime modified = QFileInfo(archivePath).lastModified();
        const QString created = dates::numericText(modified.date()) + QLatin1Char(' ') +
                                QLocale::system().toString(modified.time(), QLocale::ShortFormat);
        const QString question = QStringLiteral("There is already a backup file named: ") + archivePath + CRLF +
                                 QStringLiteral("in ") + folder + CRLF + QStringLiteral("It was created: ") + created +
                                 CRLF + CRLF + QStringLiteral("This operation will delete that file.") + CRLF + CRLF +
                                 QStringLiteral("Do you want to continue and overwrite it?");
        if (MsgBox(question, mb::YesNo + mb::Question, kAppTitle) != MsgResult::Yes) return cancel(kCancelled);
    }

    // These values are read while the database is still open; the steps after the close use the
    // copies, not the session.
    const QString dbPath = s.gDBPath;
    const QString dbName = s.gDBName;
    const QString notesW = basDKUtil::NotesFileName(s, QStringLiteral("W"));
    const QString notesM = basDKUtil::NotesFileName(s, QStringLiteral("M"));
    // The database is closed for the copy; the caller opens it again.
    workspace.closeDatabase();

    if (QFileInfo::exists(dbPath)) {
        if (MsgBox(QStringLiteral("Backup ") + dbName + QStringLiteral(" to:") + CR + folder, mb::YesNo) != MsgResult::Yes)
            return cancel(kCancelled);
    }

    // Measured after the close, so this is the size of the file as it will be archived.
    const qint64 dbBytes = QFileInfo(dbPath).size();
    const qint64 freeBytes = hooks.freeBytes ? hooks.freeBytes(folder) : systemFreeBytes(folder);
    if (!EnoughSpaceForBackup(freeBytes, dbBytes)) {
        // The reason appears only in this box; cancel then shows its own text, which is what
        // resultText carries.
        MsgBox(QStringLiteral("Backup can not be executed as specified.  Not Enough disk space on: ") + folder,
               mb::OKOnly);
        return cancel(kCancelled);
    }

    // The new archive replaces an older one of its name only once it is complete.
    const QString errorLog = AppPaths::programFile(QStringLiteral("KVRError.Log"));
    archive::ZipWriter writer(archivePath);
    writer.setComment(BackupZipComment(comment));
    writer.setCompressionFactor(kBackupCompressionLevel);
    if (hooks.progress) writer.setProgressHandler(hooks.progress);
    writer.addFile(dbPath);
    writer.addFile(errorLog);
    writer.addFile(notesW);
    writer.addFile(notesM);
    // Must be constructed before write() and keep its name: an unnamed temporary would be
    // destroyed at once instead of lasting until the function returns.
    const ArchiveWriteRecord writing(folder);
    const archive::ArchiveResult result = writer.write();

    if (!result.ok()) {
        // After a failed write archivePath stays empty and the error log is kept, so a later
        // backup can still include it.
        outcome.resultText =
            QStringLiteral("There was an error creating the backup file.  Error: ") + result.text;
    } else {
        outcome.done = true;
        outcome.archivePath = archivePath;
        outcome.resultText = QStringLiteral("Backup Completed Successfully...") + CR + CR +
                             QStringLiteral("Backup file: ") + QFileInfo(archivePath).fileName() + CR + CR +
                             QStringLiteral("Location: ") + folder;
        if (QFileInfo::exists(errorLog)) QFile::remove(errorLog);
    }
    MsgBox(outcome.resultText, mb::OKOnly);
    return outcome;
}

} // namespace kvr::backup
