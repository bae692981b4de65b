#pragma once

#include <QString>

// Conversion between the handheld's .PDB files and our table files: a staging database's SFTable
// into a handheld file, and a handheld file into a database with one table SFTable.
namespace kvr::handheld {

// The creator code and major version of the files written for the handheld companion.
inline const char* HandheldCreator() { return "KVRM"; }
constexpr int kHandheldVersion = 2;
// Handheld files larger than this are refused unread.
constexpr qint64 kMaxHandheldFileSize = 16 * 1024 * 1024;

// Writes SFTable of the database at stagingPath as outputFolder/<databaseName>.PDB (written whole or
// not at all). The file's name, or an empty text and a reason.
QString WriteHandheldFile(const QString& stagingPath, const QString& databaseName, const QString& outputFolder,
                          QString* why = nullptr);

// Reads the handheld file at pdbPath and, only when every byte checks out, creates the database at
// mdbPath with one table SFTable holding the file's rows (text fields of the file's widths, yes/no
// fields as Boolean). False and a reason otherwise; no database is left behind then.
bool ConvertHandheldFile(const QString& pdbPath, const QString& mdbPath, QString* why = nullptr);

} // namespace kvr::handheld
