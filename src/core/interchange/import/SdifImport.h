#pragma once

#include "core/interchange/import/ImportRows.h"
#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"

#include <QStringList>

#include <exception>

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

// The last words of the box of a run that stopped: the run is one transaction, so nothing stays.
extern const QString kNothingImported;

// The message of a line a run could not take: the file, the line's number, the line in two parts
// and, when known, the problem found.
QString fileProcessingMessage(const ImportState& s, int index, const QString& line);

// The message of an error that stopped a run (a full disk, say).
QString runErrorMessage(const ImportState& s, const std::exception& e);

// The end every import run shares: IMPERR.LOG is written, gBusy cleared, the swimmer set back and
// the progress hidden. A run that stopped (a line it could not take, a cancel, an error) has
// committed nothing: its counts are cleared and one box tells why it stopped and that no records
// were imported, and the status reads " Import Incomplete ". Returns outcome.ok.
bool FinishImportRun(ImportState& s, ImportWindow& window, ImportOutcome& outcome, const QStringList& logRecords);

} // namespace kvr::import
