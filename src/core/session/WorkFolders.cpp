/*
 * Finds and prepares folders for file work. GetDirectories reads a folder from the OPTIONS row,
 * WorkFolder creates or empties one beside the program, and CheckDiskInDrive holds the caller
 * until a real write succeeds. Problems come back as an empty text or false, so callers must test
 * the result.
 */
#include "core/session/WorkFolders.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kvr::sessions {

namespace {

// Whether a small file can be created (and is removed again) in folder.
bool canWrite(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // The X's are replaced to give an unused name, and the file is deleted when probe goes out of
    // scope, on each return path.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("kvr-write-test-XXXXXX")));
    if (!probe.open()) return false;
    // The flush pushes the byte out of the buffer, so a full disk shows up here and not later.
    return probe.write("x", 1) == 1 && probe.flush();
}

} // namespace

QString GetDirectories(const Session& s, int kind) {
    // The order is the meaning of kind: 2 reads BackupDir.
    static const char* const fields[] = {"ImportDir", "ExportDir", "BackupDir", "ReportDir"};
    if (kind < 0 || kind > 3) return {};
    try {
        if (!s.gDB || !s.gDB->isOpen()) return {};
        db::RowSet rows = s.gDB->openRowSet(QStringLiteral("SELECT * FROM OPTIONS"));
        if (rows.recordCount() == 0) return {};
        rows.moveFirst();
        const QString folder = rows.value(QString::fromLatin1(fields[kind])).toString();
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
        return folder;
    } catch (const std::exception&) {
        return {};
    }
}

QString WorkFolder(const QString& name, bool empty) {
    const QString folder = QDir(AppPaths::programFolder()).filePath(name);
    if (!QDir().mkpath(folder)) return {};
    if (empty) {
        QDir dir(folder);
        // Only files are listed, hidden ones included; subfolders and their contents stay.
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& file : files) dir.remove(file);
    }
    return folder;
}

bool CheckDiskInDrive(const QString& folder) {
    // Yes leads to a new write test, not straight to true.
    while (!canWrite(folder)) {
        const MsgResult answer =
            MsgBox(QStringLiteral("There is not a disk in drive ") + folder + QLatin1Char('\r') +
                       QStringLiteral("If you wish to continue you must put a disk in ") + folder +
                       QStringLiteral(". and then press 'Y'.") + QLatin1Char('\r') +
                       QStringLiteral("Do you wish to continue?"),
                   mb::YesNo, kAppTitle);
        if (answer != MsgResult::Yes) return false;
    }
    return true;
}

} // namespace kvr::sessions
