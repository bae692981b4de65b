#pragma once

#include "core/session/DatabaseSession.h"
#include "platform/base/Error.h"
#include "platform/prompt/Prompt.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace kvr {
class ProgressPanel;
class StatusTarget;
struct Session;
}

// Repair and compaction of the open user database. The file is never changed in place: a
// compacted (or, for a damaged file, salvaged) copy is written to the scratch file KVRNEW.MDB in
// the program folder, proved to open and to pass the integrity check, and only then renamed over
// the database. Any failure keeps the original file and opens it again.
namespace kvr::services {

// The points the repair passes, in order, for the window's and tests' observation.
enum class RepairStep {
    OrphansDeleted,  // the rows of missing swimmers are gone; the database is still open
    Closed,          // the database is closed
    CopyWritten,     // the scratch copy is written and proved; the original is untouched
    Replaced,        // the copy has taken the original's place
    Reopened,        // the database is open again with its settings
    Ranked,          // the individual results are ranked again
};

// What the repair needs of the main window; every member may be left empty.
struct RepairHooks {
    // true before the database is closed, false once the work is over: no commands in between.
    std::function<void(bool busy)> setBusy;
    // Shows (true) or unloads (false) the wait window whose panel shows the status texts.
    std::function<void(bool shown)> showWait;
    // Where the status texts go (none: nowhere).
    StatusTarget* status = nullptr;
    // The main window's progress panel for the re-ranking.
    ProgressPanel* SSPProgress = nullptr;
    // Free bytes at a folder; FreeDiskSpace when empty.
    std::function<qint32(const QString& folder)> freeDiskSpace;
    // Called as each step is reached.
    std::function<void(RepairStep step)> reached;
    // What closing and opening the database again report to (the workspace's caption and repair).
    sessions::DatabaseHooks database;
};

// The repair's scratch file: KVRNEW.MDB in the program folder.
QString RepairScratchPath();

// Free bytes on the file system that holds folder, as a Long: more than 2,147,483,647 bytes, or
// any error, gives 2,000,000,000.
qint32 FreeDiskSpace(const QString& folder);

// Removes the individual results, individual entries and contact records of swimmers that no
// longer exist (relay rows stay), then repairs and compacts the database file, rebuilds the
// reports database, opens the database again, compacts the workout notes and ranks every
// individual result again, and says "Database Optimization Completed.". True when all of that was
// done. A damaged file is rebuilt from every row that can be read; its original is kept beside it,
// and the last message names that file and what could not be read. With a file or folder that
// cannot be written, or too little room for the copy, nothing is changed and the database stays
// open. When the copy cannot be made or proved the original is kept and opened again; false then,
// and gDBOpen says whether it could be opened.
bool RepairDB(Session& s, const RepairHooks& hooks = {});

// Repairs a damaged database file that is not open: the readable tables and rows are copied into
// a fresh file that replaces it once it opens and passes the integrity check; the damaged original
// is kept beside it, and a message names that file and what could not be read. A file that already
// passes the check is left as it is. True when the file may be opened again. A file the database
// layer refuses to open at all cannot be read here and gives false.
bool RepairDatabaseFile(const QString& path);

// The file steps the repair and the converter's compaction share.
// True when there is room for a copy of path beside the free bytes of folder (1,000 KB to spare);
// otherwise the disk-space message (lines broken with lineBreak) is shown under title and false
// returned.
bool RoomForCopy(const QString& path, const QString& folder, qint32 freeBytes, const QString& lineBreak,
                 const QString& title = kAppTitle);
// The error of a copy of the database written in folder as the user is told it: the engine's full
// disk as "Disk full" (61) naming the folder, any other error as it is.
Error CopyError(const Error& error, const QString& folder);
// Why the repair cannot make its copy in the program folder, in words naming it; empty when it can.
QString ProgramFolderWriteRefusal(const QString& folder);
// Removes a plain file; anything else at that path is left for the next step to refuse.
void RemoveFileQuietly(const QString& path);
// True when the closed file opens and passes the integrity check (its report in report); the
// open's errors are thrown.
bool DatabaseFileChecksOut(const QString& path, QString* report = nullptr);
// Flushes the proved copy to disk and puts it in place of target in one step, so that target is
// always a whole database; across file systems it is first written beside target. Errors thrown,
// a full disk as CopyError names it.
void ReplaceWithCopy(const QString& copy, const QString& target);


} // namespace kvr::services
