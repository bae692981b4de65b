#pragma once

#include "platform/archive/ArchiveResult.h"

#include <QString>
#include <functional>

namespace kvr {
class Workspace;
}

// Numbered backup archives of the open user database: KVR-EBkup<name>-NN.zip in a chosen folder,
// holding the database, the error log and the database's two workout notes files.
namespace kvr::backup {

// The archive the next backup of database dbName into folder takes: folder + "KVR-EBkup" + dbName +
// "-NN.zip" with the first number of 01 to 99 that is free; "-01.zip" when all 99 exist.
QString NextBackupArchivePath(const QString& folder, const QString& dbName);

// The deflate level of the backup archive, chosen by measurement (bench_backup): on a family
// database level 1 deflates about twice as fast as level 5 (three times level 6) for an archive
// about 7% larger; storing alone would keep the whole size.
inline constexpr int kBackupCompressionLevel = 1;

// Whole kilobytes of a byte count, halves to the even number.
qint64 KiloBytes(qint64 bytes);

// Whether a database of dbBytes fits on a disk with freeBytes free: at least 1001 kilobytes must
// remain beyond the database.
bool EnoughSpaceForBackup(qint64 freeBytes, qint64 dbBytes);

// What the backup needs of its surroundings; every member may be left empty.
struct BackupHooks {
    // Free bytes on the disk that holds folder; the file system's own figure when empty.
    std::function<qint64(const QString& folder)> freeBytes;
    archive::ProgressHandler progress;
};

// The outcome of a backup: done only when the archive was written.
struct BackupOutcome {
    bool done = false;
    QString archivePath;
    QString resultText; // the closing message, empty when the backup ended without one
};

// Backs the open database up into folder with the user's comment: asks before replacing an
// archive (all 99 numbers taken) and before the backup itself, closes the database through the
// workspace (it stays closed: the caller opens it again), checks the free space, writes the archive
// and shows the closing message. A successful backup deletes the error log, whose content is now
// in the archive. Nothing is written and no older archive is touched when a check fails.
BackupOutcome BackupRVDatabase(Workspace& workspace, const QString& folder, const QString& comment,
                               const BackupHooks& hooks = {});

} // namespace kvr::backup
