#pragma once

#include "core/interchange/import/ImportRows.h"
#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"
#include "platform/db/Database.h"

#include <QStringList>

#include <exception>

// The part every import run shares, whatever the file's format: one transaction around the
// format's run, the ranking and commit when it went through, and the end of the run.
namespace kvr::import {

struct ImportOutcome {
    bool ok = false;
    bool exceptionReportWanted = false; // the user asked to see the exception report
    bool nothingToImport = false;       // the file held no swim of the swimmer (already said so)
    QList<ReportRow> exceptionRows;
    QString message;                    // the text of the stop box after a failure or cancel
};

// Writes IMPERR.LOG (80-byte records) into folder, replacing the last run's.
void writeImportLog(const QString& folder, const QStringList& records);

// The last words of the box of a run that stopped: the run is one transaction, so nothing stays.
extern const QString kNothingImported;

// The error box of a check or run that stopped, titled "error": a problem line it lists keeps each
// of its lines whole (the box is widened to the longest, never wrapped inside one).
void ShowImportError(const QString& text);

// The message of an error that stopped a run (a full disk, say).
QString runErrorMessage(const ImportState& s, const std::exception& e);

// The end every import run shares: IMPERR.LOG is written, gBusy cleared, the swimmer set back and
// the progress hidden. A run that stopped (a line it could not take, a cancel, an error) has
// committed nothing: its counts are cleared and one box tells why it stopped and that no records
// were imported, and the status reads " Import Incomplete ". Returns outcome.ok.
bool FinishImportRun(ImportState& s, ImportWindow& window, ImportOutcome& outcome, const QStringList& logRecords);

// One import run in one transaction of database. make() builds the format's run, whose run() reads
// the lines and returns whether it went through; if it did and keep(run) agrees, the swimmers it
// wrote are ranked and the transaction committed. take(run) then hands on what the run found (the
// outcome's message, or all of it). An error rolls everything back and becomes the message. With
// clearStatus the status bar is emptied (the ranking's words go) before FinishImportRun, whose
// answer is returned.
template <class Make, class Keep, class Take>
bool RunImport(ImportState& s, db::Database& database, ImportWindow& window, ImportOutcome& outcome, Make make,
               Keep keep, Take take, bool clearStatus = false) {
    QStringList logRecords;
    bool ok = false;
    try {
        db::Transaction transaction(database);
        auto run = make();
        ok = run.run();
        if (ok && keep(run)) {
            run.rank();
            transaction.commit();
        }
        take(run);
        logRecords = run.store().logRecords();
    } catch (const std::exception& e) {
        // The transaction has rolled back: nothing of this file stays.
        ok = false;
        outcome.message = runErrorMessage(s, e);
    }
    outcome.ok = ok;
    if (clearStatus) window.setStatusText(QString());
    return FinishImportRun(s, window, outcome, logRecords);
}

// The keep of a run whose writes stay whenever it went through.
inline constexpr auto kKeepWhenThrough = [](const auto&) { return true; };

} // namespace kvr::import
