/*
 * Reads, deletes and reports a swimmer's health records, each being a tblHealth row joined to the
 * tblEvents row with the same ID. The list, the single lookup and the report share one SELECT and
 * one row reader, so they see the same fields. The report path copies the selected records into
 * the HEALTH work table, then fills the header record and runs the report; it stops early when
 * nothing was selected.
 */
#include "core/calendar/Health.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/schema/ReportTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace kvr::health {

namespace {

// A value that converts to no date gives an invalid QDate, which deleteQuestion tests for.
QDate dateOf(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// readRow takes these columns by position, so a change of their order must be made there too. The
// inner join leaves out an event that has no tblHealth row.
const QString kSelect = QStringLiteral(
    "SELECT e.ID, e.\"DATE\", h.\"DATE\", e.StartTime, e.EndTime, h.HR, h.SLEEP, h.WEIGHT, h.WELLNESS, e.Comment"
    " FROM tblHealth h INNER JOIN tblEvents e ON e.ID = h.ID");

HealthRow readRow(const db::RowSet& rows) {
    HealthRow r;
    r.id = rows.value(0).toInt();
    r.date = dateOf(rows.value(1));
    r.healthDate = dateOf(rows.value(2));
    r.start = calendar::timeOf(rows.value(3));
    r.end = calendar::timeOf(rows.value(4));
    // Columns 5 to 8 become values 0 to 3: heart rate, sleep, weight, wellness. Weight, column 7,
    // is therefore values[2].
    for (int i = 0; i < 4; ++i) r.values[size_t(i)] = rows.value(5 + i);
    r.comment = rows.value(9).toString();
    return r;
}

// The records of a swimmer in a range, in the order given.
QList<HealthRow> selectRows(db::Database& database, qint32 athlete, const QDate& since, const QDate& until,
                            const QString& dateColumn, const QString& order) {
    // dateColumn and order go into the SQL text as they stand, so callers must pass fixed column
    // names; the key and the dates are bound as parameters.
    QString sql = kSelect + QStringLiteral(" WHERE h.Athlete = ?");
    db::Params params{athlete};
    if (since.isValid()) {
        sql += QStringLiteral(" AND %1 >= ?").arg(dateColumn);
        params << since;
    }
    // The last day is included whole: until 5 March becomes "before 6 March", which also takes a
    // value stored as 5 March 18:00. An invalid date leaves its side of the range open.
    if (until.isValid()) {
        sql += QStringLiteral(" AND %1 < ?").arg(dateColumn);
        params << until.addDays(1);
    }
    sql += QStringLiteral(" ORDER BY ") + order;
    db::RowSet rows = database.openRowSet(sql, params);
    QList<HealthRow> out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out << readRow(rows);
    return out;
}

} // namespace

// Range and order follow the event's date here, whereas the report uses the date in tblHealth; the
// two can select differently where those dates differ.
QList<HealthRow> healthRows(db::Database& database, qint32 athlete, const QDate& since, const QDate& until) {
    return selectRows(database, athlete, since, until, QStringLiteral("e.\"DATE\""),
                      QStringLiteral("e.\"DATE\", e.StartTime, e.ID"));
}

std::optional<HealthRow> healthRow(db::Database& database, qint32 id) {
    db::RowSet rows = database.openRowSet(kSelect + QStringLiteral(" WHERE e.ID = ?"), {id});
    // No row comes back when either the event or its tblHealth row is gone.
    if (rows.eof()) return std::nullopt;
    return readRow(rows);
}

QString deleteQuestion(const HealthRow& row) {
    // The date of the health row comes first; the event's date stands in when that one is missing.
    const QString date = dates::numericText(row.healthDate.isValid() ? row.healthDate : row.date);
    // A time of day in the locale's long form, without the time zone that form ends with.
    const QString timeForm =
        QLocale().timeFormat(QLocale::LongFormat).remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b"))).trimmed();
    const QString start = row.start ? QLocale().toString(*row.start, timeForm) : QString();
    return QStringLiteral("Warning: This operation is not reversible.\r\rDo you still want to delete the Health "
                          "record for:\rDate: ") +
           date + QStringLiteral("\rStart Time:") + start + QStringLiteral(" ?");
}

// Both rows go in one transaction. An event left without its health row would no longer be found
// through the join in kSelect.
void deleteHealth(db::Database& database, qint32 id) {
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM tblHealth WHERE ID = ?"), {id});
    database.execute(QStringLiteral("DELETE FROM tblEvents WHERE ID = ?"), {id});
    transaction.commit();
}

// Sort order 1 with a since date typed as 3/1 gives "Health (by Dates Descending)  Since: 3/1".
// The dates appear as their given texts, but only when the parsed dates are valid.
QString reportTitle(const ReportSelection& selection) {
    QString suffix = QStringLiteral(" (by ");
    suffix += selection.sortOrder == 1 ? QStringLiteral("Dates Descending)") : QStringLiteral(" Date Ascending)");
    if (selection.since.isValid()) suffix += QStringLiteral("  Since: ") + selection.sinceText;
    if (selection.until.isValid()) suffix += QStringLiteral("  Until: ") + selection.untilText;
    return QStringLiteral("Health") + suffix;
}

int fillHealthTable(db::Database& user, db::Database& reports, qint32 athlete, const QString& athleteName,
                    const ReportSelection& selection, const std::function<void(int)>& progress) {
    // Start time and ID settle the order of records that share a date. Sort order 1 means newest
    // first, any other value oldest first.
    const QString order = selection.sortOrder == 1 ? QStringLiteral("h.\"DATE\" DESC, e.StartTime, e.ID")
                                                   : QStringLiteral("h.\"DATE\", e.StartTime, e.ID");
    const QList<HealthRow> rows =
        selectRows(user, athlete, selection.since, selection.until, QStringLiteral("h.\"DATE\""), order);
    // Returning here leaves the HEALTH table as it was, and HealthReport does not run the report
    // on a count of 0. It also keeps the percentage below from dividing by zero.
    if (rows.isEmpty()) return 0;
    db::Transaction transaction(reports);
    reports.execute(QStringLiteral("DELETE FROM HEALTH"));
    int written = 0;
    for (const HealthRow& r : rows) {
        // The column list has WEIGHT before SLEEP while the values hold sleep at 1 and weight at
        // 2, hence the order 0, 2, 1, 3. The start time is written as text, empty when there is
        // none.
        reports.execute(QStringLiteral("INSERT INTO HEALTH (NAME, \"DATE\", STARTTIME, COMMENT, HR, WEIGHT, SLEEP, "
                                       "WELLNESS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {athleteName.left(44), r.healthDate, r.start ? r.start->toString(QStringLiteral("hh:mmAP")) : QString(),
                         r.comment, r.values[0], r.values[2], r.values[1], r.values[3]});
        ++written;
        // Whole percent, rounded down: three records report 33, 66 and 100. The 100 arrives before
        // the commit.
        if (progress) progress(written * 100 / int(rows.size()));
    }
    transaction.commit();
    return written;
}

bool HealthReport(db::Database& user, Session& session, const basReport::ReportRunner& run, qint32 athlete,
                  const QString& athleteName,
                  const ReportSelection& selection, const std::function<void(int)>& progress) {
    // Empties the session's formulas on every return, so this report's sort field does not reach
    // the next one.
    struct ClearFormulas {
        Session& s;
        ~ClearFormulas() { s.gReportFormulas.clear(); }
    } clear{session};
    // The sign gives the sort direction and has to agree with the order fillHealthTable uses for
    // the same selection.
    session.gReportFormulas = {selection.sortOrder == 1 ? QStringLiteral("-{HEALTH.DATE}")
                                                         : QStringLiteral("+{HEALTH.DATE}"),
                               QString()};
    db::Database* reports = basSetup::ReportTablesForRun(session);
    if (!reports) return false;
    const int count = fillHealthTable(user, *reports, athlete, athleteName, selection, progress);
    if (count == 0) {
        MsgBox(kNoReportRows);
        return false;
    }
    const QString title = reportTitle(selection);
    basReport::FillReportHeader(session, title, QString(), QString(), QString(), QString(), QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return basReport::RunCrystalReport(session, run, AppPaths::programFile(QStringLiteral("Reports/KVRHealth.RPT")),
                                       QString(), title, 0, 0, 0);
}

} // namespace kvr::health
