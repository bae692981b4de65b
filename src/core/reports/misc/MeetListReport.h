#pragma once

#include "core/reports/engine/ReportRun.h"

#include <QDate>
#include <QString>

namespace kvr::db {
class Database;
}
namespace kvr {
struct Session;
}

// The meet list report: the meets of the user database, filtered by dates, meet type and course,
// in one of three orders, copied into the reports database's MEET table and printed.
namespace kvr::basReport {

struct MeetListOptions {
    int sort = 1;              // 0 by name, 1 start date descending, 2 start date ascending
    QDate since;               // invalid: no since filter
    QString sinceText;         // the date as the window shows it, for the title
    QDate until;
    QString untilText;
    QString meetType;          // "" for all types
    QString course;            // "", "Yards", "SCM" or "LCM"
    bool remarks = false;
};

// "Meets (by Name)" and the filter pieces.
QString meetListTitle(const MeetListOptions& options);

// Copies the meets that pass into the reports database's MEET (emptied first) and answers how many;
// no meet leaves the table as it was and answers 0.
int LoadMeetListTable(db::Database& user, db::Database& reports, const MeetListOptions& options);

// Builds and prints the list; no meet shows "No Meets for current selection criteria." and prints
// nothing. The sort formula given to the run is cleared afterwards. True when printed or shown.
bool MeetReport(Session& session, const basReport::ReportRunner& run, db::Database& user, db::Database& reports,
                const MeetListOptions& options);

} // namespace kvr::basReport
