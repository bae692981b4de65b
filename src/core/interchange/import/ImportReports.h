#pragma once

#include "core/interchange/import/ImportRows.h"
#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"
#include "core/reports/engine/ReportRun.h"

#include <QStringList>

namespace kvr {
struct Session;
}

// The export/import file report of a results file: one RPTISDIN row per swimmer line, the header
// record and the template Reports/KVRSDIFIndbyName.rpt.
namespace kvr::import {

// "AN1R", with "Y" first when reports print in upper case.
QString GetImportReportCode(const Session& session);
// The template of the file report and of the import's exception report.
QString importReportFile();
// Sets gImportReportTitle from the OV3 file type.
void SetOV3ReportTitle(ImportState& s);
// The row of the last OV3 swimmer and event lines.
void AddOV3ReportRow(ImportState& s, QList<ReportRow>& rows, bool entries, const QString& reason);

// The rows of a checked SDIF or PX2 file (from its validated lines); false when cancelled or a
// line cannot be read (rows then hold what was built).
bool sdifReportRows(ImportState& s, const QStringList& lines, ImportWindow& window, QList<ReportRow>& rows);
// The rows of an OV3 file; false when cancelled or a line cannot be read (message set).
bool ov3ReportRows(ImportState& s, const QStringList& lines, ImportWindow& window, QList<ReportRow>& rows,
                   QString& message);

// Builds the report of the file and runs the template; false when it was not started (the caller
// shows "Error creating report.").
bool SDIFReport(ImportState& s, const QStringList& lines, Session& session, const basReport::ReportRunner& run,
                ImportWindow& window);
bool OV3Report(ImportState& s, const QStringList& lines, Session& session, const basReport::ReportRunner& run,
               ImportWindow& window);

// Prints the exception report of the last import (its rows are in RPTISDIN): the file report's
// template under the check pass's title.
bool PrintExceptionReport(const ImportState& s, const Session& session, const basReport::ReportRunner& run);

} // namespace kvr::import
