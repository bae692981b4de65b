#pragma once
#include "platform/pdb/PdbFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvr::pdb {

// One column of a table kept in a record database: a text of at most `width` characters, or a
// yes/no value ("1", "0" or empty).
struct Column {
    QString name;
    bool yesNo = false;
    int width = 0; // text: 1-255
};

// A table of text rows kept in a record database: the columns in the application information
// block, one record per row (encoding in docs/handheld-files.md).
struct Table {
    QList<Column> columns;
    QList<QStringList> rows; // each row has one value per column
};

constexpr int kMaxColumns = 255;
constexpr int kMaxColumnNameLength = 31;

// Puts the table into a file's application information and records; false and a reason when a
// column or a value does not fit the encoding (unknown characters, too long, wrong count).
bool EncodeTable(const Table& table, File& file, QString* why = nullptr);

// The table held by a file; every byte is checked. std::nullopt and a reason when the file does
// not hold a sound table.
std::optional<Table> DecodeTable(const File& file, QString* why = nullptr);

} // namespace kvr::pdb
