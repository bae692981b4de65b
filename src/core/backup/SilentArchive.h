#pragma once

#include "platform/archive/ArchiveResult.h"

#include <QString>

// Rotating silent archives: up to five ZIP archives of a database file beside it, written
// without asking, in the same layout as a backup so that the restore accepts them.
namespace kvr::backup {

// Why no file can be made in folder, an existing folder (read-only, or not the user's): the system's
// reason, such as "Permission denied". Empty when a file can be made there, and when the folder is
// missing or its disk is full: the disk check and the free-space check speak of those.
QString FolderWriteError(const QString& folder);

// The 160-character comment of backup and silent archives: "KVRE", then text cut at 150
// characters, blanks to the end.
QString BackupZipComment(const QString& text);

// The archive path the next silent archive of databasePath takes: folder + "/KVR-EArchive-" +
// name without extension + "-0N.zip". N is 1 when none exists, the smallest unused of 1 to 5
// when one to four exist, and with five or more the number of the oldest by file date and time.
QString SilentArchivePath(const QString& databasePath);

// Removes the temporary files that a backup, silent archive or Create Update killed while it wrote
// left in folder ("KVR-EBkup...zip.XXXXXX", "KVR-EArchive-...zip.XXXXXX", "KVR-EUP.zip.XXXXXX"). A
// write that fails removes its own.
void RemoveArchiveLeftovers(const QString& folder);

// Writes the silent archive of databasePath (closed by the caller): the database, the error log
// and the database's two workout notes files, with the comment "Silent Backup". The new archive
// replaces the one of its name only once it is complete. A failed archive shows
// "There was an error creating silent backup file.  Error: " and the code. True only when the
// archive was written. progress, when given, follows the write (nothing is shown by default).
// notesFolder is where the planner keeps the database's notes files (the data folder of the open
// database); empty: the database's own folder.
bool SilentBackup(const QString& databasePath, const archive::ProgressHandler& progress = {},
                  const QString& notesFolder = {});

} // namespace kvr::backup
