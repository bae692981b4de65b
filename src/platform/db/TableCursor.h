#pragma once

#include "platform/db/TableDef.h"

#include <QVariant>
#include <memory>

namespace kvr::db {

class Database;

// A table recordset: the rows of one table in the order of its current index, Seek on a prefix
// of that index's fields, and AddNew/Edit/Update/Delete.
class TableCursor {
public:
    struct Impl;
    TableCursor(std::shared_ptr<Database> db, const QString& table);
    ~TableCursor();
    TableCursor(TableCursor&&) noexcept;
    TableCursor& operator=(TableCursor&&) noexcept;

    QString table() const;

    // Current index by name ("ZID", "LastName", ...); 3015 when the table has no such index.
    void setIndex(const QString& index);
    QString index() const;

    // Seek with "=", ">=", ">", "<=" or "<" on the first keys.size() fields of the current index.
    // "=", ">=" and ">" land on the first matching row in index order, "<=" and "<" on the last.
    // The comparison follows the index order: on a descending field ">=" means "at or after in that
    // order". Text compares without regard to case. Returns false (no current row, eof()) when
    // nothing matches; 3019 without a current index.
    bool seek(const QString& op, const QVariantList& keys);

    void moveFirst();
    void moveNext();     // past the last row: eof()
    bool eof() const;
    qint64 recordCount() const;

    // Values of the current row (3021 with no current row; 3265 for an unknown field).
    QVariant value(const QString& field) const;
    QVariant value(int ordinal) const;
    QVariant operator[](const QString& field) const { return value(field); }

    // Editing: addNew() starts a new row with the fields' defaults (an autonumber is assigned and
    // readable at once), edit() starts changing the current row (3021 without one); setValue() only
    // between them and update() (3020 otherwise; 3164 for an autonumber field). update() writes the
    // row and makes it current; when the engine refuses it the edit stays open for correction.
    void addNew();
    void edit();
    void setValue(const QString& field, const QVariant& value);
    void update();
    void cancelUpdate();
    bool editing() const;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace kvr::db
