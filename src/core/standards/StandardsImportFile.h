#pragma once

#include "core/standards/StandardsFile.h"

#include <QString>

#include <array>

// The import side of standards files: the file the user chose, read whole and checked, and the
// preview of its first standard.
namespace kvr::standards {

// The file the user chose for an import: its variant and the standard's name (the title before
// its first ".", cleaned with ValidTableName and cut to 8 characters). False with the message
// "Not a valid filename" followed by the path when the name does not end in "STD" or "ST2".
bool chooseImportFile(const QString& path, FileVariant& variant, QString& name, QString& message);

// Reads the file at path whole and checks it (readStandardsFile); a file too large to be a
// standards file, or one that cannot be read, is refused with its reason.
bool loadStandardsFile(const QString& path, FileVariant variant, StandardsFileContent& content, QString& reason);

// The preview of an import: the caption of the first row when it is an individual standard
// ("Female 100 Back   11 - 12"), else "First Standard"; and the faster-or-equal time texts of that
// row by course c and designator d at 12c + d (padded time and course letter, or empty).
QString previewCaption(const StandardsFileContent& content);
std::array<QString, kTimeSlots> previewTimes(const StandardsFileContent& content);

} // namespace kvr::standards
