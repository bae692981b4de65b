#pragma once

#include "platform/db/Database.h"
#include "platform/db/TableDef.h"

namespace kvr {
class StatusTarget;
}

namespace kvr::basDKUtil {

// Creates every workout table the user database lacks, with the default codes
// of the code tables it has just created. False when a creation failed.
bool CheckDKTables(db::Database& database);

// Creates the workout report work tables the reports database lacks; with a status target the step
// is shown there as "Checking DK Report tables...".
bool CheckDKReportTables(db::Database& reportsDb, StatusTarget* status = nullptr);
// The tables CheckDKReportTables makes when missing, in the order it checks them.
QStringList DKReportTableNames();

// --- Workout tables of the user database ---

// The layouts, fields in creation order with their indexes (before the defaults pass).
db::TableDef wkParamTableDef();
db::TableDef workoutTableDef();
db::TableDef energyTableDef();
db::TableDef strokeCategoryTableDef();
db::TableDef workCategoryTableDef();
db::TableDef setDescriptionsTableDef();
db::TableDef memSetsTableDef();
db::TableDef memCirSetsTableDef();
db::TableDef memCirNameTableDef();

// Each creates its table in the user database with the user defaults pass; false after the failure has
// been reported through the error handler (no half-made table is left behind).
bool CreateWkParamTable(db::Database& database);
bool CreateWorkoutTable(db::Database& database);
bool CreateEnergyTable(db::Database& database);
bool CreateStrokeCategoryTable(db::Database& database);
bool CreateWorkCategoryTable(db::Database& database);
bool CreateSetDescriptionsTable(db::Database& database);
bool CreateMemSetsTable(db::Database& database);
bool CreateMemcirSetsTable(db::Database& database);
bool CreateMemCirNameTable(db::Database& database);

// Adds the index athDKgroup to ATHLETE when it lacks it; false (without a message) when ATHLETE
// is missing or cannot take it (it needs DKgroup, DKSubGr, Last, First and Initial).
bool CreateAthleteDKGroupIndex(db::Database& database);

// Default codes, each routine written in one transaction: on an error nothing of it is kept and
// the error goes to the caller. Energy adds only the level numbers that are missing.
void AddEnergyDefaults(db::Database& database);
void AddStrokeCategoryDefaults(db::Database& database);
void AddWorkCategoryDefaults(db::Database& database);
void AddSetDescriptionsDefaults(db::Database& database);

// --- Workout report work tables of the reports database ---

db::TableDef rptLogBookTableDef();
db::TableDef rptParametersTableDef();
db::TableDef rptStatsTableDef();

// Each creates its table in reportsDb with the reports defaults pass; false after the failure has
// been reported through the error handler.
bool CreateRptLogBookTable(db::Database& reportsDb);
bool CreateRptParametersTable(db::Database& reportsDb);
bool CreateRptStatsTable(db::Database& reportsDb);

} // namespace kvr::basDKUtil
