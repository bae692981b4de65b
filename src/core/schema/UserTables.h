#pragma once

#include "platform/db/TableDef.h"

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

#include <QString>
#include <memory>

// The tables of a user database: their definitions as data, one creator per table, the default
// CODE rows, the results-to-splits relation, and the creation and completion of a user database.
namespace kvr::schema {

// Table definitions, fields in creation order (some tables are read by field position).
db::TableDef athleteTableDef();
db::TableDef athInfoTableDef();
db::TableDef athRecrTableDef();
db::TableDef teamTableDef();
db::TableDef webPagesTableDef();
db::TableDef customAgeGroupTableDef();
db::TableDef customRptsTableDef();
db::TableDef codeTableDef();
db::TableDef meetTableDef();
db::TableDef mtEventTableDef();  // MTEVENT
db::TableDef mtEventETableDef(); // MTEVENTE, the same layout
db::TableDef entryTableDef();
db::TableDef resultTableDef();
db::TableDef splitsTableDef();
db::TableDef journalTableDef();
db::TableDef tblEventsTableDef();
db::TableDef tblCommentsTableDef();
db::TableDef tblHealthTableDef();
db::TableDef optionsTableDef();
db::TableDef favoritesTableDef();
db::TableDef stdNameTableDef();

// The relation that ties each SPLITS row to its RESULT row and deletes splits with their result.
db::RelationDef resultsSplitsRelation();

} // namespace kvr::schema

namespace kvr::basSetup {

// Table creators. Each creates its table in the database given, with the user database's defaults
// pass, or the reports database's where it takes inReportsDB and that is true; a failure is
// reported through the error handler, leaves no half-made table behind, and gives false.
bool CreateAthleteTable(db::Database& database);
bool CreateAthInfoTable(db::Database& database);
bool CreateAthRecrTable(db::Database& database, bool inReportsDB);
bool CreateTeamTable(db::Database& database, bool inReportsDB);
bool CreateWebPagesTable(db::Database& database);
bool CreateCustomAgeGroupTable(db::Database& database);
bool CreateCustomRptsTable(db::Database& database);
bool CreateCodeTable(db::Database& database, bool inReportsDB);
bool CreateMeetTable(db::Database& database, bool inReportsDB);
bool CreateMtEventTable(db::Database& database);
bool CreateMtEventETable(db::Database& database);
bool CreateEntryTable(db::Database& database);
bool CreateResultTable(db::Database& database);
bool CreateSplitsTable(db::Database& database);
bool CreateJournalTable(db::Database& database);
bool CreatetblEvents(db::Database& database);
bool CreatetblComments(db::Database& database);
bool CreatetblHealth(db::Database& database);
bool CreateOptionsTable(db::Database& database);
bool CreateFavoritesTable(db::Database& database);
bool CreateStdNameTable(db::Database& database);

// The four CODE rows of a new database, written together or not at all.
bool PopulateCodeTable(db::Database& database);
// The two CODE rows of a database whose CODE table had to be created again, written together.
bool InsertDefaultCodeRows(db::Database& database);

// Adds the relation ResultsSplits when the database lacks it. SPLITS rows that belong to no result are
// deleted first; false (after a message) when the relation could not be added.
bool AddResultsSplitsRelation(db::Database& database);

// Creates a new user database file at path with its core tables and gives it back open; null after
// a failing table has been reported (the half-made file is closed, not removed).
// An engine error creating the file (for example a file that exists) is thrown to the caller.
std::shared_ptr<db::Database> CreateNewDatabase(const QString& path);

// Creates every missing user table of the open user database, the relation ResultsSplits and the
// workout tables. Engine errors are thrown to the caller.
bool CheckUserTables(db::Database& database);

// Adds a field to a table of the database unless a field of that name exists in any letter case. type is the engine's type number (10 Text, whose
// size is used and which accepts ""); true when the field exists afterwards.
bool AddFieldIfMissing(db::Database& database, const QString& table, int type, const QString& field, int size);

} // namespace kvr::basSetup
