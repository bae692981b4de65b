#pragma once

#include <QString>

namespace kvr::AppPaths {

// The writable program folder: $KVR_E_HOME, else $XDG_DATA_HOME/KVR-E, else ~/.local/share/KVR-E.
// Created when missing.
QString programFolder();

// The default data folder for user databases: ~/KVR-E-Data (not created here).
QString dataFolder();

// A path inside the program folder ("Reports/KVRReports.MDB"), matched to a file of the same name in
// another letter case when one exists there, so each file keeps one spelling.
QString programFile(const QString& relative);

// The entry of folder whose name equals name ignoring case; folder/name when none does.
QString findNoCase(const QString& folder, const QString& name);
// True when both paths name the same file (links and ".." resolved for files that exist); an empty
// path names no file.
bool sameFile(const QString& a, const QString& b);

// Why this program cannot write the file or folder at path that is there (the system's reason, such as
// "Read-only file system"); empty when it can, and when nothing is at path.
QString writeRefusal(const QString& path);

// The program folder's copy of a file the program ships (relative as in programFile), or the copy
// built into the program when the program folder has none.
QString shippedFile(const QString& relative);

// Copies the files the program ships (Qt resources under :/program) into the program folder
// where they are missing or differ from the shipped copy. Returns false when one could not be written.
bool installProgramFiles();

} // namespace kvr::AppPaths
