#pragma once

#include "core/interchange/import/ImportRows.h"
#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"

#include <QStringList>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

namespace kvr::import {

// The import window's options.
struct ImportOptions {
    bool overlayResults = false; // "Overlay duplicate results"
    bool importSplits = false;   // "Import Splits for Individual Results"
    bool saveLeadOff = false;    // "Save Relay Lead Off as Result"
    bool familyMode = false;     // "Import All Family Members in this File"
};

struct ImportOutcome {
    bool ok = false;
    bool exceptionReportWanted = false; // the user asked to see the exception report
    bool nothingToImport = false;       // the file held no swim of the swimmer (already said so)
    QList<ReportRow> exceptionRows;
    QString message;                    // the text of the stop box after a failure or cancel
};

// Imports a checked SDIF or PX2 file (the state left by SDIFCheck) into the user database for the
// current swimmer or the family: meets, meet events, results, relay lead-offs, splits and contact
// data, then ranks the swimmers' times. The whole import is one transaction: a failing line, a
// cancel or an error leaves the database as it was. IMPERR.LOG is written into the program folder;
// the exception rows go to RPTISDIN of session.gReportsDB when it is open.
ImportOutcome SDIFImport(ImportState& s, const QStringList& lines, db::Database& database, Session& session,
                         ImportWindow& window, const ImportOptions& options);

// The age-up date for new meets from the options row (gNoDate when there is none); sets gAgeUpAtStart.
QDate GetMeetAgeUpDate(ImportState& s, db::Database& database);

// Writes IMPERR.LOG (80-byte records) into folder, replacing the last run's.
void writeImportLog(const QString& folder, const QStringList& records);

} // namespace kvr::import
