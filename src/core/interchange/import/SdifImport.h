#pragma once

#include "core/interchange/import/ImportRows.h"
#include "core/interchange/import/ImportRun.h"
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

// Imports a checked SDIF or PX2 file (the state left by SDIFCheck) into the user database for the
// current swimmer or the family: meets, meet events, results, relay lead-offs, splits and contact
// data, then ranks the swimmers' times. The whole import is one transaction: a failing line, a
// cancel or an error leaves the database as it was. IMPERR.LOG is written into the program folder;
// the exception rows go to RPTISDIN of session.gReportsDB when it is open.
ImportOutcome SDIFImport(ImportState& s, const QStringList& lines, db::Database& database, Session& session,
                         ImportWindow& window, const ImportOptions& options);

// The age-up date for new meets from the options row (gNoDate when there is none); sets gAgeUpAtStart.
QDate GetMeetAgeUpDate(ImportState& s, db::Database& database);

// The message of a line a run could not take: the file, the line's number, the line in two parts
// and, when known, the problem found.
QString fileProcessingMessage(const ImportState& s, int index, const QString& line);

} // namespace kvr::import
