#pragma once

#include "core/reports/engine/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace kvr {
struct Session;
namespace db {
class Database;
}
} // namespace kvr

namespace kvr::calendar {

// One row of the printed month (the CALENDAR work table): a day without events, or one event.
struct PrintRow {
    QDate date;
    QString type;    // the type's style name; empty for workouts and for days without events
    QString comment; // empty when none
    std::optional<QTime> startTime; // events only
    QString start;   // the first event of a day only: its start as a long time text
};

// The rows of the month of monthDate: the swimmer's events and every meet's, by date and start
// time; one row per day without events.
QList<PrintRow> calendarPrintRows(db::Database& user, qint32 athlete, const QDate& monthDate);
// Writes the rows into CALENDAR of the reports database (emptied first), in one transaction.
void fillCalendarTable(db::Database& reports, const QList<PrintRow>& rows);
// The title: "Calendar for " and the swimmer's name.
QString calendarPrintTitle(const QString& athleteName);
// The whole print of the swimmer's month: fills CALENDAR, the header record and runs "Reports/KVRCalendar.RPT" with no
// sort fields; gReportFormulas is empty afterwards. True when it ran.
bool PrintCalendar(db::Database& user, Session& session, const basReport::ReportRunner& run, qint32 athlete,
                   const QString& athleteName, const QDate& monthDate);

} // namespace kvr::calendar
