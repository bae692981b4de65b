/*
 * Prints one swimmer's month. PrintCalendar lets calendarPrintRows turn the stored events into
 * rows, has fillCalendarTable write them into the reports database, then fills the header record
 * and runs the report. The table has to be filled before the run, and the session's formulas are
 * shared state that is emptied before and after it.
 */
#include "core/calendar/CalendarPrint.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/calendar/Calendar.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/schema/ReportTables.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDateTime>

namespace kvr::calendar {

QList<PrintRow> calendarPrintRows(db::Database& user, qint32 athlete, const QDate& monthDate) {
    const QDate first(monthDate.year(), monthDate.month(), 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    const QList<EventRow> events = loadEvents(user, athlete, -1, first, last);
    QList<PrintRow> rows;
    qsizetype next = 0;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        bool any = false;
        // One index passes through the events once, side by side with the days. This relies on
        // loadEvents giving date order within the same bounds: a row out of order would stop the
        // index and drop all later rows.
        while (next < events.size() && events[next].date == d) {
            const EventRow& e = events[next++];
            PrintRow r;
            r.date = d;
            r.type = styleName(e.type);
            r.comment = e.comment;
            r.startTime = e.start;
            // With events at 8:00 and 10:00 only the first row gets a text, "8:00:00 AM".
            if (!any && e.start) r.start = e.start->toString(QStringLiteral("h:mm:ss AP"));
            any = true;
            rows << r;
        }
        // An empty day still gives a row, so a 30-day month with two events on one day has 31
        // rows.
        if (!any) {
            PrintRow r;
            r.date = d;
            rows << r;
        }
    }
    return rows;
}

void fillCalendarTable(db::Database& reports, const QList<PrintRow>& rows) {
    db::Transaction transaction(reports);
    reports.execute(QStringLiteral("DELETE FROM CALENDAR"));
    // Comments are cut to 80 characters; a missing start is stored as Null in both time columns.
    for (const PrintRow& r : rows)
        reports.execute(
            QStringLiteral("INSERT INTO CALENDAR (\"DATE\", Type, Comment, StartTime, Start) VALUES (?, ?, ?, ?, ?)"),
            {r.date, r.type, r.comment.left(80), r.startTime ? storedTime(*r.startTime) : QVariant(),
             r.start.isEmpty() ? QVariant() : QVariant(r.start)});
    transaction.commit();
}

QString calendarPrintTitle(const QString& athleteName) { return QStringLiteral("Calendar for ") + athleteName; }

bool PrintCalendar(db::Database& user, Session& session, const basReport::ReportRunner& run, qint32 athlete,
                   const QString& athleteName, const QDate& monthDate) {
    // The destructor empties the formulas on every way out, including the early return without
    // report tables.
    struct ClearFormulas {
        Session& s;
        ~ClearFormulas() { s.gReportFormulas.clear(); }
    } clear{session};
    session.gReportFormulas.clear();
    db::Database* reports = basSetup::ReportTablesForRun(session);
    if (!reports) return false;
    fillCalendarTable(*reports, calendarPrintRows(user, athlete, monthDate));
    const QString title = calendarPrintTitle(athleteName);
    basReport::FillReportHeader(session, title, QString(), QString(), QString(), QString(), QString());
    // Pending events such as repaints are handled here, while user input waits, so no click can
    // start something else halfway through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return basReport::RunCrystalReport(session, run, AppPaths::programFile(QStringLiteral("Reports/KVRCalendar.RPT")),
                                       QString(), title, 0, 0, 0);
}

} // namespace kvr::calendar
