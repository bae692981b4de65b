/*
 * Prints the list of meets that pass the chosen filters. MeetReport has LoadMeetListTable copy the
 * matching meets from the user's database into the MEET table of the reports database, then sets
 * the header and the sort formula in the session and runs the report. The title, the query order
 * and the report's sort all come from the same SortChoice, so they agree.
 */
#include "core/reports/misc/MeetListReport.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

namespace kvr::basReport {

namespace {

// One way to sort the list: title ends the "(by " of the heading and so brings the closing
// bracket, formula is the report's sort field with + for ascending or - for descending, and order
// is the matching SQL.
struct SortChoice {
    const char* title;
    const char* formula;
    const char* order;
};
const SortChoice kSorts[] = {{"Name)", "+{MEET.MNAME}", "MName"},
                             {"Dates Descending)", "-{MEET.START}", "Start DESC"},
                             {" Date Ascending)", "+{MEET.START}", "Start"}};

// Anything other than 0 or 1 selects ascending dates, so an unexpected value cannot index past the
// table.
const SortChoice& sortOf(int sort) {
    return kSorts[sort == 0 ? 0 : sort == 1 ? 1 : 2];
}

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Each filter in force adds its own part, for example "Meets (by Name)  Course: Y". The dates are
// tested for validity but shown in the text form the options carry.
QString meetListTitle(const MeetListOptions& o) {
    QString heading = QStringLiteral(" (by ") + QString::fromLatin1(sortOf(o.sort).title);
    if (o.since.isValid()) heading += QStringLiteral("  Since: ") + o.sinceText;
    if (o.until.isValid()) heading += QStringLiteral("  Until: ") + o.untilText;
    if (!o.meetType.isEmpty()) heading += QStringLiteral("  Meet Type: ") + o.meetType;
    if (!o.course.isEmpty()) heading += QStringLiteral("  Course: ") + o.course;
    return QStringLiteral("Meets") + heading;
}

// Answers the number of meets copied. With no match it returns before the transaction starts, so
// the reports table keeps its earlier rows. A meet without a start date never passes, because
// comparing NULL with a date is not true in SQL.
int LoadMeetListTable(db::Database& user, db::Database& reports, const MeetListOptions& o) {
    // No goals meets and none dated 1 January 1990; a meet without a type passes.
    QString sql = QStringLiteral(
        "SELECT * FROM MEET WHERE Meet > 0 AND COALESCE(Type, '') <> 'G' AND Start <> '1990-01-01'");
    db::Params params;
    if (o.since.isValid()) {
        sql += QStringLiteral(" AND Start >= ?");
        params << o.since;
    }
    if (o.until.isValid()) {
        sql += QStringLiteral(" AND Start <= ?");
        params << o.until;
    }
    if (!o.meetType.isEmpty()) {
        // Asking for a type leaves out meets without one, and asking for "G" finds nothing, since
        // the base condition has already excluded it.
        sql += QStringLiteral(" AND Type = ?");
        params << o.meetType;
    }
    if (!o.course.isEmpty()) {
        // Only the first character is compared on both sides, so a longer course text still
        // matches by its initial.
        sql += QStringLiteral(" AND substr(Course, 1, 1) = ?");
        params << o.course.left(1);
    }
    sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(sortOf(o.sort).order);
    db::RowSet meets = user.openRowSet(sql, params);
    if (meets.bof() && meets.eof()) return 0;
    // Emptying and refilling belong to one transaction, so a failure halfway does not leave the
    // table empty or partly filled.
    db::Transaction transaction(reports);
    reports.execute(QStringLiteral("DELETE FROM MEET"));
    db::TableCursor target = reports.openTable(QStringLiteral("MEET"));
    int copied = 0;
    meets.moveFirst();
    while (!meets.eof()) {
        target.addNew();
        target.setValue(QStringLiteral("MName"), textOf(meets.value(QStringLiteral("MName"))));
        // These fields are copied as they are, NULL included, while the text fields go through
        // textOf and turn NULL into an empty text.
        for (const char* f : {"Start", "End", "AgeUp", "Since", "Course"})
            target.setValue(QString::fromLatin1(f), meets.value(QString::fromLatin1(f)));
        target.setValue(QStringLiteral("Location"), textOf(meets.value(QStringLiteral("Location"))));
        if (o.remarks) target.setValue(QStringLiteral("Remarks"), textOf(meets.value(QStringLiteral("Remarks"))));
        target.setValue(QStringLiteral("Type"), textOf(meets.value(QStringLiteral("Type"))));
        target.update();
        ++copied;
        meets.moveNext();
    }
    transaction.commit();
    return copied;
}

bool MeetReport(Session& s, const basReport::ReportRunner& run, db::Database& user, db::Database& reports,
                const MeetListOptions& o) {
    // The table has to be filled before the run, as the report prints from it; an empty selection
    // stops here, before the session's header and formulas are touched.
    if (LoadMeetListTable(user, reports, o) == 0) {
        MsgBox(QStringLiteral("No Meets for current selection criteria."));
        return false;
    }
    const QString title = meetListTitle(o);
    FillReportHeader(s, title, QString(), QString(), QString(), QString(), QString());
    s.gReportFormulas = {QString::fromLatin1(sortOf(o.sort).formula), QString()};
    const bool printed =
        RunCrystalReport(s, run, AppPaths::programFolder() + QStringLiteral("/Reports/KVRMeet.RPT"), QString(),
                         QString(), 0, 0, 0);
    // No later report inherits the sort.
    s.gReportFormulas = {QString()};
    return printed;
}

} // namespace kvr::basReport
