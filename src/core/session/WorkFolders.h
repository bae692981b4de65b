#pragma once

#include <QString>

namespace kvr {
struct Session;
}

// Folders the file-handling windows work in: the folders set in the options, the program's work
// folders, and the test that a folder can be written before an export or backup goes there.
namespace kvr::sessions {

// Work folders under the program folder.
inline const QString kTempFolder = QStringLiteral("KVR-ETemp");
inline const QString kZipTempFolder = QStringLiteral("ZIPTemp");
inline const QString kHandheldFolder = QStringLiteral("OrvaneHandHeld");

// The folder option of the open database by kind: 0 ImportDir, 1 ExportDir, 2 BackupDir,
// 3 ReportDir. Empty for any other kind, an empty option, a folder that no longer exists, or an
// error.
QString GetDirectories(const Session& s, int kind);

// The work folder of that name under the program folder, created when missing; with empty true
// the files in it are deleted first (failures ignored). Empty when it cannot be created.
QString WorkFolder(const QString& name, bool empty);

// True once a file can be written in folder. While it cannot, asks whether to continue (after the
// user has put the disk in); any answer but Yes gives false.
bool CheckDiskInDrive(const QString& folder);

} // namespace kvr::sessions
