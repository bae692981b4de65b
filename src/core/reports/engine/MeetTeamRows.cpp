/*
 * Copies one meet row and the team row from the main database into the reports database, so each
 * reports table ends up with a single row. Both functions read the source first and return false
 * before touching the reports side when there is nothing to copy. The delete and the insert then
 * share one transaction, and success is reported only after the commit.
 */
#include "core/reports/engine/MeetTeamRows.h"

#include "core/app/Session.h"
#include "core/reports/engine/ReportFill.h"
#include "core/reports/engine/ReportText.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

namespace kvr::basReport {

using fill::missingAsEmpty;

bool CopyMeetToReports(Session& s, qint32 key, ReportMeetInfo& info) {
    db::RowSet meet = schema::require(s.gDB).openRowSet(QStringLiteral("SELECT * FROM MEET WHERE MEET = ?"), {key});
    if (meet.bof() && meet.eof()) return false;
    meet.moveFirst();

    const QVariant course = meet.value(QStringLiteral("Course"));
    // Course is the one field checked for Null; the throw comes before info or the reports table
    // has changed.
    if (course.isNull()) throw kvr::Error(94, QStringLiteral("Invalid use of Null"));
    auto dateOrEmpty = [&](const char* field) {
        const QDate d = fill::dateOf(meet.value(QLatin1String(field)));
        return d.isValid() ? d : s.gNoDate;
    };
    // info gets gNoDate for a missing date and is filled before the write, so it is already
    // changed if the write throws; the inserted row below takes the stored values, Nulls included.
    info.AgeUp = dateOrEmpty("AgeUp");
    info.Since = dateOrEmpty("Since");
    info.Course = course.toString();
    info.Type = missingAsEmpty(meet.value(QStringLiteral("Type")));
    info.Meet = meet.value(QStringLiteral("Meet")).toInt();

    // The copy keeps the meet's own key and dates, so a template can join it to the listed swims.
    db::Database& reports = schema::require(s.gReportsDB);
    db::Transaction tx(reports);
    reports.execute(QStringLiteral("DELETE FROM MEET"));
    reports.execute(
        QStringLiteral(
            "INSERT INTO MEET (\"Meet\", \"MName\", \"Start\", \"End\", \"AgeUp\", \"Since\", "
            "\"Course\", \"Location\", \"Remarks\", \"Type\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {meet.value(QStringLiteral("Meet")), meet.value(QStringLiteral("MName")),
         meet.value(QStringLiteral("Start")), meet.value(QStringLiteral("End")),
         meet.value(QStringLiteral("AgeUp")), meet.value(QStringLiteral("Since")), course,
         meet.value(QStringLiteral("Location")), meet.value(QStringLiteral("Remarks")),
         meet.value(QStringLiteral("Type"))});
    tx.commit();
    return true;
}

bool CopyTeamToReports(Session& s) {
    // No key and no order is given: if TEAM held several rows, the first one delivered would be
    // copied.
    db::RowSet team = schema::require(s.gDB).openRowSet(QStringLiteral("SELECT * FROM TEAM"));
    if (team.bof() && team.eof()) return false;
    team.moveFirst();
    auto text = [&](const char* field) { return missingAsEmpty(team.value(QLatin1String(field))); };

    db::Database& reports = schema::require(s.gReportsDB);
    db::Transaction tx(reports);
    reports.execute(QStringLiteral("DELETE FROM TEAM"));
    db::TableCursor copy = reports.openTable(QStringLiteral("TEAM"));
    copy.addNew();
    copy.setValue(QStringLiteral("TName"), ReportCase(s, text("TName")));
    copy.setValue(QStringLiteral("TCode"), ReportCase(s, text("TCode")));
    copy.setValue(QStringLiteral("LSC"), text("LSC"));
    copy.setValue(QStringLiteral("TState"), ReportCase(s, text("TState")));
    copy.setValue(QStringLiteral("TAddr"), ReportCase(s, text("TAddr")));
    copy.setValue(QStringLiteral("TCity"), ReportCase(s, text("TCity")));
    copy.setValue(QStringLiteral("TZip"), ReportCase(s, text("TZip")));
    copy.setValue(QStringLiteral("Day"), text("Day"));
    copy.setValue(QStringLiteral("EMail"), text("EMail"));
    // The new row is stored here, which has to come before commit to fall under the same
    // transaction as the delete.
    copy.update();
    tx.commit();
    return true;
}

} // namespace kvr::basReport
