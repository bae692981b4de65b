#pragma once

#include "platform/archive/ArchiveResult.h"
#include "platform/archive/ZipReader.h"

#include <QString>

// Unzip of other archives into the user's ZIPTemp folder, for the older programs that read files
// from there.
namespace kvr::backup {

// The unzip folder: ZIPTemp in the user's own program folder, created when missing.
QString UnzipFolder();

// The information text the unzip window shows for folder.
QString UnzipInfoText(const QString& folder);

// The chosen path in upper case when its name ends in "ZIP" (any case); otherwise shows
// "Not a valid filename" + the upper-case path and gives an empty text.
QString CheckZipFileName(const QString& path);

// Deletes the files of folder (not its subfolders); failures are passed over.
void ClearZipDirectory(const QString& folder);

// Extracts every member of zipPath into folder under its bare name and says how it went, a failure in
// words. Members whose names would leave the folder (absolute, "..", links) are refused and never
// written; an archive that would not fit the disk or the limits is refused before anything is
// written. True when every member was extracted.
bool UnZIPFile(const QString& zipPath, const QString& displayPath, const QString& folder,
               const archive::ProgressHandler& progress = {}, const archive::ExtractLimits& limits = {});

} // namespace kvr::backup
