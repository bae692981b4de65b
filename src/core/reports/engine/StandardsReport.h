#pragma once

#include "core/reports/engine/ReportRun.h"

#include <QString>

namespace kvr {
struct Session;
}

namespace kvr::basReport {

// Prints the time standard whose table is named table for one course ("Y", "S" or "L"): copies
// the standard's rows for that course into RPTTSTD as time texts (leaving out the events the
// course does not swim), writes the header record and runs KVRStandardsUSS.RPT (Portrait) or
// KVRStandards.RPT. Shows "Standard File not found" when the catalogue has no such standard; a
// standard without rows prints nothing. True when the report was printed or shown. A failure goes
// to the error exit "basReport.StandardsReport".
bool StandardsReport(Session& session, const basReport::ReportRunner& run, const QString& table,
                     const QString& CourseCode, bool Portrait);

} // namespace kvr::basReport
