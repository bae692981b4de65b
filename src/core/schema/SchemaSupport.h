#pragma once

#include "platform/db/Database.h"
#include "platform/db/TableDef.h"

#include <QSet>
#include <functional>

namespace kvr::schema {

// A defaults pass applied to a table definition before it is created (see schema::SetFieldDefaults).
using DefaultsRule = std::function<void(db::TableDef&)>;

// The user and system databases' defaults rule: every Text field accepts "", every Byte and
// Integer field defaults to 0; other fields are left alone.
void applyUserFieldDefaults(db::TableDef& def);

// The reports database's rule: every Text field accepts "", every Integer field defaults to 0
// (Byte fields are left alone).
void applyReportFieldDefaults(db::TableDef& def);

// The defaults pass of rule over an existing table of the database (name in any letter case): every
// field the rule would change is changed in place, the others are left alone. False, without a
// message, when the table is missing or a field could not be changed.
bool runDefaultsPass(db::Database& database, const QString& table, const DefaultsRule& rule);

// Creates one table from its definition with the given defaults rule (none when empty). On any
// failure the error is reported through the error handler with source "basSetup." + creator (or
// the full source when it already holds a point), the half-made table is removed so that the next
// check creates it again, and the result is false whatever the answer.
bool createTable(db::Database& db, db::TableDef def, const QString& creator, const DefaultsRule& rule);

// Runs one creator step under the same error exit: body returns false on a failure it has already
// reported; an exception is reported here. Used by creators that write rows after the table.
bool runCreatorStep(const QString& creator, const std::function<bool()>& body);

// The database a session value holds, or an error 3420 ("Object invalid or no longer set") when
// none is open.
db::Database& require(const std::shared_ptr<db::Database>& database);
db::Database& require(db::Database& database);

} // namespace kvr::schema

namespace kvr::basSetup {

// True when the database holds a table whose upper-cased name equals name (callers pass upper
// case); error 3420 when it is not open.
bool TableExists(db::Database& database, const QString& name);
// The upper-cased names of the database's tables, for checking many names against one read.
QSet<QString> UpperTableNames(db::Database& database);

} // namespace kvr::basSetup
