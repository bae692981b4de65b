#pragma once

#include <QDate>
#include <QString>

namespace kvr {

// The options of the report being set up in the top-times or meet report window, kept in step with
// the window's controls so that they can be memorised under a name and put back later. One record
// lives in the session: the name and sex of the memorised report last run carry to the next window.
struct ReportOptionsRecord {
    int SortBy = 0;
    int Sex = 0;
    int Prelim = 0;
    int Splits = 0;
    int Course = 0; // top-times course option; -1 none chosen
    QString MeetType;
    int Stroke = 0;
    int Distance = 0;
    bool chkStandards = false;
    QString StdName;
    bool chkSince = false;
    bool chkActual = false;
    bool chkChronological = false;
    int chkImprove = 0; // top times: the improvement option's index; meet window: its check box
    bool chkUntil = false;
    int chkBest = 0;
    QDate SinceDate;
    QDate UntilDate;
    int Orientation = 0;
    int TopN = 1;
    QString Name;
    bool chkGoals = false;
    bool chkComments = false;
};

// The since date a report window shows for a saved one: a date of the 1800s before the earliest
// date its box can show is taken as the same day 100 years on; any other date as it is.
inline QDate ShownSinceDate(const QDate& since, const QDate& earliest) {
    return since.isValid() && since < earliest && since.year() / 100 == 18 ? since.addYears(100) : since;
}

} // namespace kvr
