/*
 * Keeps a swimmer's goal times as ordinary results of a special meet and prints them as a report.
 * GetGoalMeet finds or creates the meet of one pool course, and its key is what the other
 * functions take to read or write goals. For the grid, goalRows pairs events with goals,
 * goalTimeText renders a cell, and typeGoal parses what was typed and stores it. For the report,
 * PrintGoalReport runs GetGoals on the main database, LoadGoals into the reports database, then
 * the header and the report itself. LoadGoals replaces the whole content of two report tables, so
 * these hold one swimmer's goals at a time.
 */
#include "core/meets/Goals.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/meets/DefaultEvents.h"
#include "core/reports/engine/ReportFill.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/reports/engine/ReportSplits.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

namespace kvr::meets {

namespace {
// Start and end of each goals meet created here. The date plays no part in finding the meet again,
// since GetGoalMeet searches by type and course.
const QDate kGoalsDate(2000, 1, 1);
}

QString goalsMeetName(const QString& course) {
    if (course == QLatin1String("Y")) return QStringLiteral("Goals - Yard Pools");
    if (course == QLatin1String("L")) return QStringLiteral("Goals - Long Course Meter Pools");
    return QStringLiteral("Goals - Short Course Meter Pools");
}

// Creates the meet on first use, so asking for a course's goals meet can write to the database.
// The result 0 is kept for an error and must not be used as a meet key.
qint32 GetGoalMeet(db::Database& database, const QString& course) {
    return basErrors::guarded(
        QStringLiteral("frmGoals.GetGoalMeet"),
        [&]() -> qint32 {
            // Goals meets are known by their type and course, never by their name.
            const qint32 found =
                database
                    .scalar(QStringLiteral("SELECT MIN(Meet) FROM MEET WHERE Type = 'G' AND Course = ?"), {course})
                    .toInt();
            // MIN gives null when no row matches, and null reads as 0, so 0 here means that the
            // meet has to be created. With several goals meets for a course, the lowest key wins,
            // which keeps the choice the same on each call.
            if (found != 0) return found;
            db::TableCursor meets = database.openTable(QStringLiteral("MEET"));
            meets.addNew();
            meets.setValue(QStringLiteral("MName"), goalsMeetName(course));
            meets.setValue(QStringLiteral("Start"), kGoalsDate);
            meets.setValue(QStringLiteral("End"), kGoalsDate);
            meets.setValue(QStringLiteral("Course"), course);
            meets.setValue(QStringLiteral("Type"), QStringLiteral("G"));
            meets.update();
            // The key is read back from the cursor after update(), because the new row is given no
            // key by this code.
            return meets.value(QStringLiteral("Meet")).toInt();
        },
        [] { return qint32(0); });
}

bool loadGoalEvents(db::Database& database, Prompt& prompt, qint32 goalsMeet, const QString& course) {
    return meets::LoadDefaultEvents(database, prompt, goalsMeet, course, true, true);
}

// Starts from the events, not the goals: the goal conditions stand in the ON clause of the LEFT
// JOIN, so an event without a goal still yields a row. Moving them to WHERE would drop those
// events from the grid.
QList<GoalRow> goalRows(db::Database& database, qint32 goalsMeet, qint32 athlete, const QString& sex) {
    QList<GoalRow> out;
    // The athlete comes first in the parameter list because its placeholder is in the join, ahead
    // of the sex and meet in WHERE.
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT ") + meets::eventColumns(QStringLiteral("e")) +
            QStringLiteral(", r.Result, r.Score, r.NT, r.Ex, r.Place, r.Stroke, r.Distance, r.Course, r.Split,"
                           " c.Comment FROM MTEVENT e"
                           " LEFT JOIN RESULT r ON r.Meet = e.Meet AND r.MtEvent = e.MtEvent AND r.Athlete = ?"
                           " AND r.I_R = 'G' AND r.F_P = 'G'"
                           " LEFT JOIN tblComments c ON c.ResultID = r.Result"
                           " WHERE e.I_R = 'I' AND e.Sex = ? AND e.Meet = ? ORDER BY e.Stroke, e.Distance, e.MtEvent"),
        {athlete, sex, goalsMeet});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        GoalRow row;
        row.event = meets::eventFromRow(rows);
        // The event columns must fill exactly indexes 0 to 9, since the goal is read from 10
        // onwards. A change to eventColumns shifts all the numbers below. A null result key at 10
        // means that the join found no goal, and row.goal then stays empty, which is different
        // from a goal with time 0.
        if (!rows.value(10).isNull()) {
            StoredResult g;
            g.Result = rows.value(10).toInt();
            g.Score = rows.value(11).toInt();
            g.NT = rows.value(12).toInt();
            g.Ex = rows.value(13).toString();
            g.Place = rows.value(14).toInt();
            g.Stroke = rows.value(15).toInt();
            g.Distance = rows.value(16).toInt();
            g.Course = rows.value(17).toString();
            g.Split = rows.value(18).toInt();
            row.goal = g;
            row.comment = rows.value(19).toString();
        }
        out << row;
    }
    return out;
}

QString goalTimeText(const GoalRow& row) {
    // Both a missing goal and a stored time of 0 show as an empty cell, so callers that need to
    // tell them apart must look at row.goal.
    if (!row.goal || row.goal->Score == 0) return QString();
    return basUtil::ScoreOrCodeText(row.goal->Score, row.goal->Stroke, row.goal->Course, 0).trimmed();
}

// The kind becomes "G" although goalRows selects events of kind "I": the goal hangs on an
// individual event but is stored as a goal. The course is the caller's, not one read from the
// event.
results::MeetEventRec goalEventRecord(const meets::EventRow& event, const QString& course, const QString& sex) {
    results::MeetEventRec rec;
    rec.Meet = event.Meet;
    rec.MtEvent = event.MtEvent;
    rec.Stroke = event.Stroke;
    rec.Distance = event.Distance;
    rec.Course = course;
    rec.Sex = sex;
    rec.I_R = QStringLiteral("G");
    return rec;
}

// Returns a default CellWrite when the text can't be parsed, and nothing is stored then. Otherwise
// the goal goes through storeScore with kind and round "G", the same pair that goalRows joins on;
// with other values the stored goal would not show in the grid.
CellWrite typeGoal(db::Database& database, const Session& session, qint32 goalsMeet, const QString& course,
                   qint32 athlete, const meets::EventRow& event, const QString& sex, const QString& text) {
    QString typed = text;
    qint32 score = 0;
    QString ex, typedCourse;
    quint8 status = 0;
    // The stroke is limited to 0..255 before the cast to quint8, because a larger number would
    // wrap round: 256 would become stroke 0. The parsed mark and course are received here but not
    // passed on to storeScore.
    if (!basUtil::ParseResultTime(typed, score, ex, typedCourse, quint8(qBound(0, event.Stroke, 255)), status))
        return {};
    // A goal keeps no status, mark or course of its own: a status word is a goal of time 0.
    if (status != 0) score = 0;
    CellTarget target;
    target.meet = goalsMeet;
    target.athlete = athlete;
    target.age = 0;
    target.event = goalEventRecord(event, course, sex);
    CellWrite write = storeScore(database, session, target, score, course, 0, QString(), QStringLiteral("G"),
                                 QStringLiteral("G"));
    // Time 0 gives an empty cell, in line with goalTimeText, so the cell looks the same after
    // typing as after a reload.
    write.cellText = score == 0 ? QString() : typed;
    return write;
}

QString commentWithoutGoal() { return QStringLiteral("You must add a Goal Time before adding a comment."); }

// Takes each result the swimmer has in the goals meet without testing kind or round. COALESCE
// sorts a goal without a time as 0, ahead of the timed goals of the same event, and the result key
// settles ties.
QList<ReportGoal> GetGoals(db::Database& database, qint32 goalsMeet, qint32 athlete) {
    QList<ReportGoal> out;
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT r.Result, r.Score, r.Distance, r.Stroke, r.Course, r.Split, c.Comment FROM RESULT r"
                       " LEFT JOIN tblComments c ON r.Result = c.ResultID WHERE r.Meet = ? AND r.Athlete = ?"
                       " ORDER BY r.Stroke, r.Distance, COALESCE(r.Score, 0), r.Result"),
        {goalsMeet, athlete});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ReportGoal g;
        g.Result = rows.value(0).toInt();
        g.Score = rows.value(1).toInt();
        g.Distance = rows.value(2).toInt();
        g.Stroke = rows.value(3).toInt();
        g.Course = rows.value(4).toString();
        g.Split = rows.value(5).toInt();
        g.comment = rows.value(6).toString();
        out << g;
    }
    return out;
}

bool LoadGoals(db::Database& reports, Session& session, const results::ShownSwimmer& swimmer,
               const QList<ReportGoal>& goals, qint32 goalsMeet, const QString& course) {
    return basErrors::guarded(
        QStringLiteral("frmGoals.LoadGoals"),
        [&] {
            // Emptying the tables and filling them share one transaction, which is committed after
            // the last goal's splits are added.
            db::Transaction transaction(reports);
            reports.execute(QStringLiteral("DELETE FROM RMEETI"));
            reports.execute(QStringLiteral("DELETE FROM RSPLITS"));
            const basReport::fill::FieldSizes sizes(reports, QStringLiteral("RMEETI"));
            db::TableCursor meeti = reports.openTable(QStringLiteral("RMEETI"));
            db::TableCursor splits = reports.openTable(QStringLiteral("RSPLITS"));
            for (const ReportGoal& g : goals) {
                meeti.addNew();
                sizes.set(meeti, QStringLiteral("LAST"), swimmer.last);
                sizes.set(meeti, QStringLiteral("FIRST"), swimmer.first);
                sizes.set(meeti, QStringLiteral("NAME"), swimmer.name);
                sizes.set(meeti, QStringLiteral("SEX"), swimmer.sex);
                meeti.setValue(QStringLiteral("ATHLETE"), swimmer.athlete);
                sizes.set(meeti, QStringLiteral("I_R"), QString());
                meeti.setValue(QStringLiteral("INTDIST"), g.Distance);
                meeti.setValue(QStringLiteral("INTSTROKE"), g.Stroke);
                sizes.set(meeti, QStringLiteral("DISTANCE"), basUtil::DistanceText(g.Distance));
                const QString stroke = basUtil::StrokeText(g.Stroke, QStringLiteral("I"));
                sizes.set(meeti, QStringLiteral("STROKE"), session.gRptUcase ? stroke.toUpper() : stroke);
                meeti.setValue(QStringLiteral("MEETID"), goalsMeet);
                sizes.set(meeti, QStringLiteral("COURSE"), course);
                sizes.set(meeti, QStringLiteral("EVENTSEX"), swimmer.sex);
                // A goal of time 0 still gets its row with distance and stroke, but no time, sort
                // value or comment.
                if (g.Score != 0) {
                    sizes.set(meeti, QStringLiteral("SCORE"), basUtil::ScoreToTime(g.Score, true) + course);
                    meeti.setValue(QStringLiteral("CONVT"), g.Score);
                    sizes.set(meeti, QStringLiteral("COMMENT"), g.comment);
                }
                // SPLIT in the report row receives the result key, not the goal's own Split value,
                // which goes to AddSplitsToReport instead.
                meeti.setValue(QStringLiteral("SPLIT"), g.Result);
                meeti.update();
                basReport::AddSplitsToReport(session, splits, g.Result, g.Split, g.Course, g.Stroke, g.Distance,
                                             basReport::SplitsCumulative);
            }
            transaction.commit();
            // Asks the table itself, so an empty goal list gives false even though the transaction
            // succeeded.
            return reports.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM RMEETI)")).toBool();
        },
        [] { return false; });
}

QString goalReportTitle(const results::ShownSwimmer& swimmer, const QString& goalsMeetName) {
    return QStringLiteral("Goals for ") + swimmer.name + QStringLiteral(" for ") + goalsMeetName;
}

// The first character follows gRptUcase, the same flag that makes LoadGoals write stroke names in
// capitals. The trailing blanks fill the code to six characters.
QString goalReportSortCode(const Session& session) {
    return session.gRptUcase ? QStringLiteral("YSM   ") : QStringLiteral("NSM   ");
}

bool PrintGoalReport(db::Database& database, db::Database& reports, Session& session,
                     const basReport::ReportRunner& run,
                     const results::ShownSwimmer& swimmer, qint32 goalsMeet, const QString& goalsMeetName,
                     const QString& course) {
    return basErrors::guarded(
        QStringLiteral("frmGoals.PrintGoalReport"),
        [&] {
            const QString file = AppPaths::programFile(QStringLiteral("Reports/KVRGoals.rpt"));
            const QList<ReportGoal> goals = GetGoals(database, goalsMeet, swimmer.athlete);
            // Stops before LoadGoals, so the report tables keep their former rows when the swimmer
            // has no goals.
            if (goals.isEmpty()) {
                MsgBox(QStringLiteral("No Goals to report."));
                return false;
            }
            if (!LoadGoals(reports, session, swimmer, goals, goalsMeet, course)) {
                MsgBox(QStringLiteral("No Goals to Report."));
                return false;
            }
            const QString title = goalReportTitle(swimmer, goalsMeetName);
            // The header is filled after the rows are written and before the run, so a refused
            // report leaves the session's header as it was.
            basReport::FillReportHeader(session, title, goalReportSortCode(session), QString(), QString(), QString(),
                                        QString());
            return basReport::RunCrystalReport(session, run, file, QString(), title, 0, 0, 0);
        },
        [] { return false; });
}

} // namespace kvr::meets
