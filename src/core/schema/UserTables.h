#pragma once

#include "platform/db/TableDef.h"

#include <QString>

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

// Table creators. Each creates its table in the open user database (session gDB), or in the
// reports database (gReportsDB) where it takes inReportsDB and that is true; a failure is reported
// through the error handler, leaves no half-made table behind, and gives false.
bool CreateAthleteTable();
bool CreateAthInfoTable();
bool CreateAthRecrTable(bool inReportsDB);
bool CreateTeamTable(bool inReportsDB);
bool CreateWebPagesTable();
bool CreateCustomAgeGroupTable();
bool CreateCustomRptsTable();
bool CreateCodeTable(bool inReportsDB);
bool CreateMeetTable(bool inReportsDB);
bool CreateMtEventTable();
bool CreateMtEventETable();
bool CreateEntryTable();
bool CreateResultTable();
bool CreateSplitsTable();
bool CreateJournalTable();
bool CreatetblEvents();
bool CreatetblComments();
bool CreatetblHealth();
bool CreateOptionsTable();
bool CreateFavoritesTable();
bool CreateStdNameTable();

// The four CODE rows of a new database, written together or not at all.
bool PopulateCodeTable();
// The two CODE rows of a database whose CODE table had to be created again, written together.
bool InsertDefaultCodeRows();

// Adds the relation ResultsSplits when gDB lacks it. SPLITS rows that belong to no result are
// deleted first; false (after a message) when the relation could not be added.
bool AddResultsSplitsRelation();

// Creates a new user database file at path with its core tables, and makes it gDB / gDBPath.
// An engine error creating the file (for example a file that exists) is thrown to the caller.
bool CreateNewDatabase(const QString& path);

// Opens (or creates) the user database at gDBPath into gDB and creates every missing user table,
// the relation ResultsSplits and the workout tables. Errors opening the file are thrown to the caller.
bool CheckUserTables();

// Adds a field to a table of the user database (kind 0) or the reports database (kind 1) unless a
// field of that name exists in any letter case. type is the engine's type number (10 Text, whose
// size is used and which accepts ""); true when the field exists afterwards.
bool AddFieldIfMissing(int kind, const QString& table, int type, const QString& field, int size);

} // namespace kvr::basSetup
