#include "core/converter/Compaction.h"

#include "core/app/VbRuntime.h"
#include "core/session/Repair.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kvr::converter {

namespace {

const QString CRLF = QStringLiteral("\r\n");

void removeFileQuietly(const QString& path) {
    if (QFileInfo(path).isFile()) QFile::remove(path);
}

void syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Opens the closed file and runs the integrity check; the open's errors are thrown.
bool checksOut(const QString& path, QString* report = nullptr) {
    std::shared_ptr<db::Database> database = db::Database::open(path, db::OpenMode::Exclusive);
    const bool ok = database->integrityCheck(report);
    database->close();
    return ok;
}

void showRepairError(const Error& error) {
    MsgBox(QStringLiteral("RepairDB: ") + error.description() + QStringLiteral(" Error Number: ") +
               QString::number(error.number()),
           mb::OKOnly);
}

// Puts copy in place of target in one rename; a copy on another file system is first copied
// beside target.
void replaceFile(const QString& copy, const QString& target) {
    QString from = copy;
    if (QStorageInfo(QFileInfo(copy).absolutePath()).device() != QStorageInfo(QFileInfo(target).absolutePath()).device()) {
        from = target + QStringLiteral(".compacted");
        removeFileQuietly(from);
        if (!QFile::copy(copy, from)) throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
        syncPath(from, O_RDWR);
    }
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) != 0) {
        if (from != copy) removeFileQuietly(from);
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
    }
    if (from != copy) removeFileQuietly(copy);
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

} // namespace

bool RepairCompactNewDatabase(const QString& path, const QString& scratchFolder, const FreeSpaceFn& freeSpace) {
    const qint32 freeBytes = freeSpace ? freeSpace(scratchFolder) : basUtil::FreeDiskSpace(scratchFolder);
    const double freeKb = vb::roundHalfEven(double(freeBytes) / 1024.0);
    const double sizeKb = vb::roundHalfEven(double(QFileInfo(path).size()) / 1024.0);
    if (freeKb - sizeKb < 1000) {
        MsgBox(QStringLiteral("There are ") + vb::Format(freeKb, QStringLiteral("#,##0")) +
                   QStringLiteral(" Kbytes of disk space left on ") + QStorageInfo(scratchFolder).rootPath() + CRLF +
                   CRLF + QStringLiteral("This operation will need at least ") +
                   vb::Format(sizeKb, QStringLiteral("#,##0")) + QStringLiteral(" Kbytes for temporary files.") +
                   CRLF + CRLF +
                   QStringLiteral("There is not enough extra disk space available to optimize/repair this database."),
               mb::OKOnly);
        return true;
    }

    // The file is never changed in place: a damaged file is refused, a sound one is replaced
    // only by a compacted copy that has proved itself.
    try {
        QString report;
        if (!checksOut(path, &report)) {
            showRepairError(Error(err::UnrecognisedDatabase, QStringLiteral("The database is damaged. ") + report));
            return false;
        }
    } catch (const Error& e) {
        showRepairError(e);
        return false;
    }
    const QString scratch = QDir(scratchFolder).filePath(QStringLiteral("REPAIR.MDB"));
    try {
        removeFileQuietly(scratch);
        db::Database::compact(path, scratch);
        QString report;
        if (!checksOut(scratch, &report))
            throw Error(err::UnrecognisedDatabase, QStringLiteral("The compacted copy of the database is damaged. ") + report);
        syncPath(scratch, O_RDWR);
        replaceFile(scratch, path);
    } catch (const Error& e) {
        // A scratch file of an earlier run in the way, a full disk, a failed check: the original stays.
        removeFileQuietly(scratch);
        showRepairError(e);
    }
    return true;
}

} // namespace kvr::converter
