#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace kvr::converter {

// Free bytes at a folder (2,000,000,000 when more than a Long holds or unknown).
using FreeSpaceFn = std::function<qint32(const QString& folder)>;

// Checks and compacts the closed database file at path through the scratch file REPAIR.MDB in
// scratchFolder. The file is replaced only by a compacted copy that opens and passes the
// integrity check, in one rename; when anything fails the file stays as it was and the problem is
// shown. With less than 1000 Kbytes to spare beyond the file's size the file is only checked. True
// when the file at path is a sound database afterwards (compacted or not); false when it fails the
// check.
bool RepairCompactNewDatabase(const QString& path, const QString& scratchFolder, const FreeSpaceFn& freeSpace = {});

} // namespace kvr::converter
