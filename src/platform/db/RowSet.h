#pragma once

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace kvr::db {

class Database;

// The rows of a query (a dynaset): navigation, bookmarks, find, and Edit/Update/Delete of rows that
// come from one table. Values are those of the query when it was run, with this row set's own
// changes applied.
class RowSet {
public:
    struct Impl;
    struct Position; // this row set's own place and edit buffer (internal)
    using Bookmark = qint64;

    RowSet(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params);
    ~RowSet();
    RowSet(RowSet&&) noexcept;
    RowSet& operator=(RowSet&&) noexcept;

    QStringList fieldNames() const;
    qint64 recordCount() const;
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();

    void setBookmark(Bookmark mark);

    QVariant value(const QString& field) const; // 3021 / 3265 as for table cursors
    QVariant value(int ordinal) const;
    QVariant operator[](const QString& field) const { return value(field); }

    // Find from the first row; false when none.
    bool findFirst(const std::function<bool(const RowSet&)>& match);
    // Field equal to value, text compared without regard to case.
    bool findFirst(const QString& field, const QVariant& value);

    // The row last added or changed through this row set (3021 when none).
    Bookmark lastModified() const;
    // Editing rows of one table (3027 "cannot update" when the query is not over one table).
    void addNew();
    void edit();
    void setValue(const QString& field, const QVariant& value);
    void update();
    void deleteRow();

private:
    std::unique_ptr<Impl> m_data;
    std::unique_ptr<Position> m_pos;
};

} // namespace kvr::db
