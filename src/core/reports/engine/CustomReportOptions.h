#pragma once

#include "core/app/ReportOptionsRecord.h"

namespace kvr {

// Clears the options of a report; Name, Sex and the two dates keep their values.
inline void ResetCustomReportOptions(ReportOptionsRecord& r) {
    r.SortBy = r.Prelim = r.Splits = r.Course = r.Stroke = r.Distance = r.Orientation = r.chkImprove = 0;
    r.chkStandards = r.chkSince = r.chkActual = r.chkChronological = r.chkUntil = r.chkGoals = r.chkComments = false;
    r.chkBest = 0;
    r.MeetType.clear();
    r.StdName.clear();
    r.TopN = 1;
}

} // namespace kvr
