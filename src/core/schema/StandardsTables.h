#pragma once

#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>

namespace kvr::db {
class Database;
}

namespace kvr::schema {

// A standards table: row key, age range, 36 lower limits F(0)-F(35) and 36 times S(0)-S(35)
// (course block c, designator k at 12c + k), then distance, stroke, sex and kind. The time
// columns are read by position, so the order is fixed.
db::TableDef standardsTableDef(const QString& name);

} // namespace kvr::schema

namespace kvr::schema {

// The defaults pass over a table of the database: every
// Text field accepts "", every Byte and Integer field defaults to 0. False, without a message, when
// the table is missing or a field could not be changed.
bool SetFieldDefaults(db::Database& database, const QString& table);

// Creates the standards table of that name in the user database; false after a reported failure.
bool CreateStandardsTable(db::Database& database, const QString& name);

// Adds the STDNAME row of a standard, or updates the row with that table name: designator codes
// D1-D12 from row 0 of designators (the designator table, row by row), the year and the description
// without outer blanks.
void AddstandardDefinitionr(db::Database& database, const QStringList& designators, const QString& name,
                            const QString& year, const QString& description);

} // namespace kvr::schema
