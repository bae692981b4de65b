#pragma once

#include "platform/archive/ArchiveResult.h"

#include <QDateTime>
#include <QString>

// The first edition's backup archive KVRBACK.ZIP (DRELLAN.MDB, KVR1.MDB ... under bare names),
// restored into the converter's work folder.
namespace kvr::converter {

inline const QString kBackupFileName = QStringLiteral("KVRBACK.ZIP");

// The folder the archive chooser starts in: the home folder (there are no diskettes here).
QString BackupStartFolder();

// The chosen path when its last 11 characters are "KVRBACK.ZIP" in any case; otherwise shows
// "Not a valid filename: " with the path in capitals and gives an empty text.
QString CheckBackupFileName(const QString& path);

// What the restore window shows of an archive.
struct FirstEditionBackupInfo {
    QString shownPath;  // the path, at most 60 characters whole, else first 3 + "..." + last 60
    QDateTime created;  // the archive file's date and time
    QString comment;    // the archive comment from its 100th character; empty when shorter
};
FirstEditionBackupInfo ReadBackupInfo(const QString& zipPath);

// The user's comment of an archive comment: from its 100th character on.
QString BackupCommentText(const QString& archiveComment);

// Deletes the files of the work folder (not its subfolders), then extracts every member of the
// archive into it under its bare name. Members whose names would leave the folder are refused and
// never written. 0 when every member was extracted, else the archive error code.
int RestoreFirstEditionBackup(const QString& zipPath, const QString& workFolder,
                              const archive::ProgressHandler& progress = {});

// The message of a failed extraction.
QString RestoreErrorMessage(int code);

} // namespace kvr::converter
