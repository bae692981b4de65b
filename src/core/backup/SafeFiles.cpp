#include "core/backup/SafeFiles.h"

#include "core/app/AppPaths.h"
#include "core/backup/SilentArchive.h"
#include "core/schema/ReportTables.h"
#include "core/session/WorkFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvr::backup {

bool looksLikeDatabase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool renameOver(const QString& source, const QString& target, QString* why) {
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) return true;
    if (why) *why = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + target;
    return false;
}

namespace {

// The permission bits of a file (0 when it cannot be read).
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Why a write to target failed, from the system's error number: a full disk is named as such.
QString writeFailure(int systemError, const QString& target) {
    if (systemError == ENOSPC || systemError == EDQUOT) return QStringLiteral("Not enough space on disk: ") + target;
    return QString::fromLocal8Bit(std::strerror(systemError)) + QStringLiteral(": ") + target;
}

// Writes all of data to fd; 0, or the system's error number of the write that failed.
int writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}

// True when path can be opened and a program holds it locked.
bool heldLocked(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool copyWith(const QString& source, const QString& target, mode_t mode, QString* why, const QString& tag = QString(),
              int* systemError = nullptr) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (why) *why = in.errorString() + QStringLiteral(": ") + source;
        return false;
    }
    QTemporaryFile out(target + (tag.isEmpty() ? QStringLiteral(".") : tag) + QStringLiteral("XXXXXX"));
    if (!out.open()) {
        if (why) *why = out.errorString() + QStringLiteral(": ") + target;
        return false;
    }
    // Locked while it is written, so that a start-up clean-up leaves it alone.
    ::flock(out.handle(), LOCK_EX | LOCK_NB);
    // Written straight to the file, so a short write or a failed sync gives the system's reason.
    char buffer[65536];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            if (why) *why = in.errorString() + QStringLiteral(": ") + source;
            return false;
        }
        if (n == 0) break;
        if (const int error = writeAll(out.handle(), buffer, n)) {
            if (why) *why = writeFailure(error, target);
            if (systemError) *systemError = error;
            return false;
        }
    }
    if (::fsync(out.handle()) != 0) {
        const int error = errno;
        if (why) *why = writeFailure(error, target);
        if (systemError) *systemError = error;
        return false;
    }
    if (mode != 0) ::fchmod(out.handle(), mode);
    if (!renameOver(out.fileName(), target, why)) return false;
    out.setAutoRemove(false);
    return true;
}

} // namespace

bool copyWhole(const QString& source, const QString& target, QString* why, int* systemError) {
    return copyWith(source, target, modeOf(source), why, QString(), systemError);
}

bool replaceFileFrom(const QString& source, const QString& target, QString* why, const QString& tag) {
    // A replaced file keeps its permissions (a read-only database stays read-only).
    const mode_t old = modeOf(target);
    return copyWith(source, target, old != 0 ? old : modeOf(source), why, tag);
}

void RemoveUnlockedDatabases(const QString& folder, const QStringList& patterns) {
    if (folder.isEmpty()) return;
    QDir dir(folder);
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        // A database that a running program holds open (and locked) is not a leftover.
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.constData());
            for (const QString& journal : dir.entryList({name + QStringLiteral("-*")}, QDir::Files | QDir::Hidden))
                dir.remove(journal);
        }
        ::close(fd);
    }
}

namespace {

// Removes the scratch database name in folder unless a running program holds it, with its journals,
// also journals whose database is already gone.
void removeScratchDatabase(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return;
    RemoveUnlockedDatabases(folder, {name});
    QDir dir(folder);
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
    if (!dir.entryList({name}, files).isEmpty()) return;
    const QStringList journals = {name + QStringLiteral("-journal"), name + QStringLiteral("-wal"),
                                  name + QStringLiteral("-shm")};
    for (const QString& journal : dir.entryList(journals, files)) dir.remove(journal);
}

// The record of the folder an archive is being written into.
QString archiveRecordPath() {
    const QDir work(QDir(AppPaths::programFolder()).filePath(sessions::kTempFolder));
    return work.filePath(QStringLiteral("archive-folder"));
}

} // namespace

void RemoveConverterLeftovers(const QString& programFolder, const QString& workFolder, const QString& dataFolder) {
    const QString running = workFolder.isEmpty() ? QString() : QDir(workFolder).filePath(QStringLiteral("KVRTEMP.MDB"));
    if (!programFolder.isEmpty() && (running.isEmpty() || !heldLocked(running)))
        removeScratchDatabase(programFolder, QStringLiteral("REPAIR.MDB"));
    // The converter's copy into place, named after its target and never a name the user gives.
    RemoveUnlockedDatabases(dataFolder, {QStringLiteral("*") + kConvertedCopyTag + QStringLiteral("??????")});
}

ArchiveWriteRecord::ArchiveWriteRecord(const QString& folder) {
    QDir().mkpath(QFileInfo(archiveRecordPath()).absolutePath());
    QSaveFile record(archiveRecordPath());
    if (record.open(QIODevice::WriteOnly) && record.write(QFileInfo(folder).absoluteFilePath().toUtf8()) >= 0)
        record.commit();
}

ArchiveWriteRecord::~ArchiveWriteRecord() { QFile::remove(archiveRecordPath()); }

void RemoveLeftoversAtStart(const QStringList& archiveFolders) {
    const QDir work(QDir(AppPaths::programFolder()).filePath(sessions::kTempFolder));
    for (const QString& name : {QStringLiteral("restore"), QStringLiteral("update"), QStringLiteral("check"),
                                QStringLiteral("build")})
        if (work.exists(name)) QDir(work.filePath(name)).removeRecursively();
    // A conversion's whole copy of the family, unless a conversion is running now.
    RemoveUnlockedDatabases(work.path(), {QStringLiteral("KVRTEMP.MDB")});
    // The results files an import unzipped from the program's own archives.
    for (const QString& name : {QStringLiteral("CFILE01.PX2"), QStringLiteral("HFILE001.OV3")})
        QFile::remove(work.filePath(name));
    RemoveConverterLeftovers(AppPaths::programFolder(), work.path(), AppPaths::dataFolder());
    for (const QString& folder : archiveFolders) RemoveArchiveLeftovers(folder);
    // The scratch copies of a repair or compaction of the user database (the repair's KVRNEW.MDB) and of
    // the reports database.
    removeScratchDatabase(AppPaths::programFolder(), QStringLiteral("KVRNEW.MDB"));
    const QFileInfo reportsScratch(schema::reportsScratchPath());
    removeScratchDatabase(reportsScratch.absolutePath(), reportsScratch.fileName());
    // An archive killed while it was written: in the update's own folder, and wherever it was recorded.
    RemoveArchiveLeftovers(AppPaths::programFolder());
    QFile record(archiveRecordPath());
    if (record.open(QIODevice::ReadOnly)) {
        const QString folder = QString::fromUtf8(record.read(4096));
        record.close();
        if (QFileInfo(folder).isAbsolute()) RemoveArchiveLeftovers(folder);
        QFile::remove(archiveRecordPath());
    }
}

QByteArray fileSha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return {};
    return hash.result().toHex();
}

} // namespace kvr::backup
