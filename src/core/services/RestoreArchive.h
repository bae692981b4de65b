#pragma once

#include "platform/archive/ArchiveResult.h"
#include "platform/archive/ZipReader.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kvr {
class Workspace;
struct Session;
} // namespace kvr

// Restore of a backup or silent archive: what the archive holds, where its database goes, and the
// restore itself, which never writes anything before the archive's members have been extracted and
// checked and the database being replaced has been archived.
namespace kvr::backup {

// What a backup archive holds, as the restore window shows it.
struct BackupDetails {
    QDateTime created;      // the archive file's date and time
    QString comment;        // the archive comment from its fifth character, at most 150 characters
    int count = 0;          // members
    QString memberName;     // the database member's bare file name
    qint64 memberSize = 0;  // its size in bytes
    QString archivedName;   // the member's name up to its first "."
};

// Reads the archive at zipPath. An archive whose comment does not begin with "KVR" is refused with
// "This is not a KVR-E backup."; one without a member ending in "MDB", or whose database member's
// name could not be a database name here, with "Not a valid KVR-E backup.". Empty after the message.
std::optional<BackupDetails> GetZipComments(const QString& zipPath);

// A size in megabytes as "###.##" writes it: 1500000 gives "1.5", 12000000 "12.", 400000 ".4".
QString MegabytesText(qint64 bytes);

// A text kept whole up to keepWhole characters, else its first three characters, "..." and its last
// tail characters.
QString ShortenText(const QString& text, int keepWhole, int tail);

// The folder of an archive path, ending with "/".
QString ArchiveFolder(const QString& zipPath);

// Where the restore puts the database.
enum class RestoreOption {
    ReplaceOpen = 0,      // over the open database
    ToArchiveFolder = 1,  // into the folder the archive lies in
    ToSelectedFolder = 2, // into a folder the user chose
};

// A restore as the window sets it up.
struct RestorePlan {
    QString zipPath;
    QString memberName;     // the database member (GetZipComments)
    RestoreOption option = RestoreOption::ReplaceOpen;
    QString selectedFolder; // for ToSelectedFolder
    QString restoreName;    // the database name to restore under, without extension
    bool makeCurrent = true; // open the restored database afterwards
};

// The database file a plan restores to: the open database's own path for ReplaceOpen (or when the
// chosen folder and name give that path), else the folder + the name + the member's extension.
QString RestoreTargetPath(const Session& s, const RestorePlan& plan);

// True when path names the open database file.
bool LandsOnOpenDatabase(const Session& s, const QString& path);

// Restores the plan's database with its notes files. The open database is closed through the
// workspace first (no swimmer is current afterwards); the workspace then names the file the caller
// opens again (gDBPath): the restored file when makeCurrent is set and the previous database
// otherwise. Asks before a file is replaced and archives it silently first; a failed safety archive stops the restore. The restored
// file keeps the permissions of the file it replaces. True when the database was restored; every
// failure leaves the files as they were, says so in words and leaves nothing in the work folder.
// limits bound the extraction (the disk's free space by default).
bool RestoreRVDatabase(Workspace& workspace, const RestorePlan& plan, const archive::ProgressHandler& progress = {},
                       const archive::ExtractLimits& limits = {});

} // namespace kvr::backup
