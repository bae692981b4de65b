#pragma once

#include "platform/db/Database.h"

#include <QByteArrayView>
#include <memory>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace kvr::db {

// One statement prepared once and run many times: bind values, step through the rows, read the
// columns as stored, reset and run again. Meant for passes over many rows, where rebuilding or
// looking up the statement text for every row would cost more than the row itself. Errors are
// the database's (kvr::Error with the old engine's numbers).
class Statement {
public:
    enum class Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

    Statement(Database& database, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // 1-based, as the "?" marks; values as Database::execute takes them.
    Statement& bind(int index, const QVariant& value);
    Statement& bind(int index, qint64 value);
    Statement& bindAll(const Params& values);
    // UTF-8 text bound without a copy: the bytes must stay as they are until the statement has run.
    Statement& bindText(int index, QByteArrayView utf8);

    bool next();  // runs or goes on running; true when a row is ready
    void reset(); // ready to run again; the bound values stay
    int run();    // runs to the end from the start; rows changed

    // The current row's columns (0-based), as stored. Read inline: a pass reads them for every row.
    Type type(int column) const { return static_cast<Type>(sqlite3_column_type(m_stmt, column)); }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    QByteArrayView text(int column) const { // UTF-8, valid until the next step or reset
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QByteArrayView(p, sqlite3_column_bytes(m_stmt, column));
    }
    // The same text's first bytes up to a NUL, without its length; null for a Null.
    const char* textStart(int column) const {
        return reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    }
    QVariant value(int column) const;

private:
    std::shared_ptr<Database> m_db;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// How updateByRowid finds its rows: Walked, the whole table in row order (for a large share of
// it); Sought, each row by its key (for a few rows of a large table).
enum class RowsVisited { Walked, Sought };

// Writes value into column of the rows given by rowid (pairs sorted by rowid, each rowid once) with
// one statement that visits the rows in row order: no statement is run per row. The field rules
// hold as for any UPDATE. Returns the rows changed.
int updateByRowid(Database& database, const QString& table, const QString& column,
                  const std::vector<std::pair<qint64, qint64>>& values, RowsVisited visit = RowsVisited::Walked);

// For a bulk change of one column inside a transaction. The connection's page cache is raised
// until finish(), so the change is kept in memory instead of being spilled to the file page by
// page, and the table's non-unique indexes that hold the column are dropped at once and built
// again from their stored definitions by finish() (or the destructor): the change writes no index
// entries row by row. The definitions never change; a rollback of the transaction brings the
// indexes back as well. While another statement of the connection is running no index is dropped
// and the change updates them as usual.
class BulkChange {
public:
    BulkChange(Database& database, const QString& table, const QString& column);
    ~BulkChange();
    BulkChange(const BulkChange&) = delete;
    BulkChange& operator=(const BulkChange&) = delete;

    void finish();

private:
    Database& m_db;
    QStringList m_definitions; // CREATE INDEX texts as stored
    qint64 m_cacheSize = 0;
    bool m_cacheRaised = false;
};

// For a pass that reads a whole table and then writes much of it: until it ends, the connection's
// page cache may hold the whole file, so the pages read stay at hand for the writes and the index
// builds that follow instead of being read from the file again. The size before it comes back at
// its end.
class LargePass {
public:
    explicit LargePass(Database& database);
    ~LargePass();
    LargePass(const LargePass&) = delete;
    LargePass& operator=(const LargePass&) = delete;

private:
    Database& m_db;
    qint64 m_cacheSize = 0;
    bool m_raised = false;
};

} // namespace kvr::db
