#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace kvr {
struct Session;
}

namespace kvr::basReport {

// What the meet reports keep of the meet they print.
struct ReportMeetInfo {
    qint32 Meet = 0;
    QString Course;
    QDate AgeUp;
    QDate Since;
    QString Type;
};

// Replaces the reports database's MEET row by the row of meet (its key, name, dates,
// course, place, remarks and type) and fills info with the meet's key, course, type, age-up and
// since dates (the empty date where the meet has none). False, with nothing changed, when the
// meet is not in the database. A failure is thrown; the reports MEET row then stays as it
// was.
bool CopyMeetToReports(Session& session, qint32 meet, ReportMeetInfo& info);

// Replaces the reports database's TEAM row by the user's swim-team row, its names and address in
// report case. False, with nothing changed, when the database has no team row. A failure is
// thrown; the reports TEAM row then stays as it was.
bool CopyTeamToReports(Session& session);

} // namespace kvr::basReport
