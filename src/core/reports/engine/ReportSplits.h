#pragma once

#include <QString>
#include <QtGlobal>

namespace kvr {
struct Session;
}

namespace kvr::db {
class TableCursor;
}

namespace kvr::basReport {

// The ways a report prints splits (the report windows' "Splits" option less "None").
enum SplitMode { SplitsCumulative = 1, SplitsSubtractive = 2, SplitsLegal = 3 };

// Adds one row to the caller's open RSPLITS table with the split times of a result as time texts,
// split n in the column at position n (F(0)..F(32), then SR(0)..SR(32)): cumulative (1), each
// stretch alone (2), or only the splits at the legal marks of the course and stroke, from the start
// (3). A result without splits adds nothing, nor does a result that already has its row. A failure
// goes to the error exit "basReport.AddSplitsToReport".
void AddSplitsToReport(Session& session, db::TableCursor& rsSplits, qint32 resultKey, int splitDistance, const QString& course,
                       int stroke, int eventDistance, int mode);

// Whether split row (from 1) of a result is printed in the legal mode, judged by the distance from
// the start where it was taken (row times splitDistance); splitDistance 0 (not recorded) takes the
// usual distance of the course's splits, 50, or 100 for long course.
bool IsLegalSplit(int row, int splitDistance, const QString& course, int stroke, int eventDistance);

} // namespace kvr::basReport
