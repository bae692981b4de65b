#pragma once

#include <functional>
#include <stdexcept>

#include <QList>
#include <QString>
#include <QStringList>

namespace kvr::db {
class Database;
}

// The rows of a user database that name a row of another table: an entry its meet, event and
// swimmer, a result the same, a split its result, and so on. A row is written only while the rows
// it names exist.
namespace kvr::schema {

// One link of a table's rows to the rows of another. The conditions are SQL in which "$" stands for
// the row that names (written "$.Column") and "p" for the row named.
struct RowLink {
    QString table;         // the table whose rows name another's
    QStringList columns;   // its columns the link reads
    QString when;          // the rows that take part (empty: all)
    QString parent;        // the table named
    QString match;         // true for the named row
    QString row;           // what a row of table is, for the user ("entry")
    QString named;         // what the named row is ("meet")
    QStringList keys;      // the columns that tell a row of table, for reports
};

// Every link of the user tables, in the order a missing row is told (meet, event, swimmer).
const QList<RowLink>& userRowLinks();

// The condition that is true for a row of link.table (named by alias) whose named row is missing.
QString missingRowCondition(const RowLink& link, const QString& alias);

// What the user reads when a row is refused: "The meet of this entry no longer exists, ...".
QString missingRowText(const RowLink& link);

// Makes this connection to the user database refuse to write a row whose named row is missing, with
// error 3201 and the text above; the file itself is not changed. Links of tables the file lacks are
// left out. The checks are made before the first write of a linked table; failed hears why they
// could not be (that write then goes on unchecked); without it the write fails with the error.
void guardRowLinks(db::Database& database, std::function<void(const std::exception&)> failed = {});

} // namespace kvr::schema
