#pragma once

#include "platform/db/TableDef.h"

namespace kvr {
class StatusTarget;
struct Session;
}
namespace kvr::db {
class Database;
}

#include <QString>

// The reports database: the work tables the report templates read, the one-row report header,
// the import reasons loaded from KVR-Eimprul.txt, and the start-up check that creates, completes
// and compacts the file.
namespace kvr::schema {

// Work-table layouts, fields in creation order (some are written by field position).
db::TableDef rptAthInfoTableDef();    // RATHINFO
db::TableDef rptEventTableDef();      // REVENT
db::TableDef rptStandardsTableDef();  // RPTTSTD
db::TableDef rptIndivMeetTableDef();  // RMEETI
db::TableDef rptOneSwimmerTableDef(); // RTT4ONE
db::TableDef rptCalendarTableDef();   // CALENDAR
db::TableDef impRulesTableDef();      // IMPRULES
db::TableDef rptSplitsTableDef();     // RSPLITS
db::TableDef rptSpreadTableDef();     // RSPREAD
db::TableDef rptHealthTableDef();     // HEALTH
db::TableDef rptParamTableDef();      // RPTWINRV, the report header
db::TableDef rptSdifTableDef();       // RPTISDIN

// Reports/KVRReports.MDB and its compaction scratch file Reports/KVRNEWRPT.MDB in the program
// folder, each matched to a file of the same name in another letter case when one exists.
QString reportsDatabasePath();
QString reportsScratchPath();

// Compacts the reports database through the scratch file and opens it again in the session's
// gReportsDB. The
// old file is replaced only by a compacted copy that opens and passes the integrity check;
// otherwise it stays as it was and the scratch file is removed. True when the file was replaced;
// an error opening it again afterwards is thrown.
bool compactReportsDatabase(Session& session);

} // namespace kvr::schema

namespace kvr::basSetup {

// Work-table creators: each creates its table in the reports database with the reports defaults pass and
// answers true; after a failure (reported, with no half-made table left behind) false.
bool CreateRptAthInfoTable(db::Database& reports);
bool CreateRptEventTable(db::Database& reports);
bool CreateRptStandardsTable(db::Database& reports);
bool CreateRptIndivMeetTable(db::Database& reports);
bool CreateRptOneSwimmer(db::Database& reports);
bool CreateRptCalendarTable(db::Database& reports);
bool CreateRptSplitsTable(db::Database& reports);
bool CreateRptSpreadTable(db::Database& reports);
bool CreateRptHealthTable(db::Database& reports);
bool CreateRptParamTable(db::Database& reports);
bool CreateRptSdifTable(db::Database& reports);
bool CreateImpRulesTable(db::Database& reports);

// The reports database's defaults pass on an existing table (name in any letter case): Text fields
// accept "", Integer fields default to 0, other fields are left alone. False, without a message, on
// any failure. Every creator of a reports-database table runs it on its new table.
bool FixReportFieldDefaults(db::Database& reports, const QString& table);

// Empties the work tables RATHINFO, RMEETI and RSPREAD of the reports database, in that order; a
// table that is missing or cannot be emptied is passed over.
void ClearReportTables(db::Database& reports);

// Replaces the rows of IMPRULES by the records of KVR-Eimprul.txt in the program folder. A missing
// file shows "Required KVR-Eimprul.txt file not found." and leaves the table alone; a record the
// table refuses is shown and skipped. True only when every record was stored.
bool LoadImportRules(db::Database& reports);

// True when IMPRULES holds exactly the records of KVR-Eimprul.txt (without the file: when it has rows).
// Errors reading the table are thrown.
bool ImportRulesAsInFile(db::Database& reports);

// Opens the reports database into the session's gReportsDB (creating the Reports folder and the file when
// missing), creates every missing work table, loads the import reasons into an empty IMPRULES,
// has the workout report tables checked, and compacts a file it has just created. With a status
// target the step is shown there as "Checking Report tables...". False after the failure has been shown.
// A file found complete is recorded beside it (see RememberReportTables); a later call that finds
// it unchanged since opens it without reading its tables.
bool CheckReportTables(Session& session, StatusTarget* status = nullptr);

// The reports database made ready for a report to fill: a work table that another program dropped is
// made again (and the file is checked in full at the next start), and a file the start could not use
// is checked again, which says what is wrong with it and offers to build it anew. Null after the
// problem has been shown.
db::Database* ReportTablesForRun(Session& session);

// Before the session lets go of the reports database: a file changed in the session (by the reports
// filled) that still has every work table and its import reasons is recorded as complete again, so
// that the next start need not read its tables.
void RememberReportTables(Session& session);

// Closes and deletes the reports database and builds it anew.
void RebuildReportsDB(Session& session);

} // namespace kvr::basSetup
