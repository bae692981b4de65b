/*
 * Turns stored workouts into the printable rows of a logbook and runs the report on them.
 * RunLogbook drives the run: it writes the report parameters, has BuildLogbook compute all rows in
 * memory, replaces the contents of DKLOGBOOK with them and then starts the report, which thus
 * finds only this run's rows. BuildLogbook reads the workout headers in sorted order, picks those
 * in range and adds the text lines of each; a message in its result means there are no rows and
 * stops the run.
 */
#include "core/workouts/reports/LogbookBuilder.h"

#include "core/schema/WorkoutTables.h"
#include "core/workouts/engine/WorkoutAnalysis.h"
#include "core/workouts/engine/GroupSelection.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutInputHelpers.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

#include <QFileInfo>

namespace kvr::basDKReports {

namespace {

struct Head {
    qint32 wkPtr = 0;
    qint32 wkNum = 0;
    QDate date;
    QString group;
    qint32 start = 0;
    qint32 rest = 0;
    QString course;
};

// The range scan in BuildLogbook rests on this order: it skips from the front and stops at the
// first header past the end. The trailing wk_ptr keeps the order of otherwise equal entries fixed.
QList<Head> readHeads(db::Database& db, bool byDate) {
    QList<Head> heads;
    db::RowSet rows = db.openRowSet(
        QStringLiteral("SELECT wk_ptr, wk_num, wk_date, group_abbr, start_time, rest_period, course_yls FROM WkParam ") +
        (byDate ? QStringLiteral("ORDER BY wk_date, group_abbr, subgroup_abbr, start_time, wk_ptr")
                : QStringLiteral("ORDER BY wk_num, wk_ptr")));
    if (rows.bof() && rows.eof()) return heads;
    rows.moveFirst();
    while (!rows.eof()) {
        Head h;
        h.wkPtr = rows.value(QStringLiteral("wk_ptr")).toInt();
        h.wkNum = rows.value(QStringLiteral("wk_num")).toInt();
        h.date = rows.value(QStringLiteral("wk_date")).toDate();
        h.group = rows.value(QStringLiteral("group_abbr")).toString();
        h.start = rows.value(QStringLiteral("start_time")).toInt();
        h.rest = rows.value(QStringLiteral("rest_period")).toInt();
        h.course = rows.value(QStringLiteral("course_yls")).toString();
        heads << h;
        rows.moveNext();
    }
    return heads;
}

// Row 0 is not looked at, as the user rows start at 1; column 0 holds the tick.
bool anyTicked(const XArrayObject& list) {
    if (list.isEmpty()) return false;
    for (int r = 1; r <= list.upperBound(XArray::Rows); ++r)
        if (list.value(r, 0).toBool()) return true;
    return false;
}

void appendLines(QList<WorkRow>& rows, const QStringList& lines, int headingLines, qint32 event) {
    for (int i = 0; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty()) rows << MakeWorkRow(lines.at(i), headingLines, event, i + 1);
}

} // namespace

WorkRow MakeWorkRow(const QString& text, int headingLines, qint32 eventChange, int lineNumber) {
    return {text.left(140), lineNumber <= headingLines ? QStringLiteral("B") : QStringLiteral("N"), eventChange};
}

LogbookBuild BuildLogbook(db::Database& userDb, const Session& s, const LogbookRequest& r) {
    LogbookBuild out;
    const QList<Head> heads = readHeads(userDb, r.byDate);
    const auto before = [&](const Head& h) { return r.byDate ? h.date < r.startDate : h.wkNum < r.startNumber; };
    const auto past = [&](const Head& h) { return r.byDate ? h.date > r.endDate : h.wkNum > r.endNumber; };
    qsizetype first = 0;
    while (first < heads.size() && before(heads.at(first)))
        ++first;
    // The first header not before the start decides whether the range holds anything. With
    // workouts 3 and 7 and a range of 4 to 6, the scan lands on 7, which is past the end. A start
    // above the end also finishes here.
    if (first == heads.size() || past(heads.at(first))) {
        out.message = r.byDate ? QStringLiteral("There are no workouts within the selected date range.")
                               : QStringLiteral("There are no workouts within the selected workout number range.");
        return out;
    }
    if (r.selectedUsers && !anyTicked(r.users)) {
        out.message = QStringLiteral("There are no Users Selected.");
        return out;
    }

    const int width = LogbookLineWidth(r.layout.columns);
    for (qsizetype i = first; i < heads.size(); ++i) {
        const Head& h = heads.at(i);
        if (past(h)) break;
        if (r.selectedUsers && !basDKUtil::IsGroupSelected(r.users, GroupCodeOf(h.group))) continue;
        // Numbered after the user filter, so the printed workouts count 1, 2, 3 without gaps.
        const qint32 event = ++out.workouts;

        XArray lines;
        qint32 stress = 0, distance = 0;
        int rowCount = 0;
        basDKUtil::gGetWorkoutLines(userDb, lines, false, h.wkPtr, stress, distance, rowCount, r.paceDistance,
                                    h.course, h.rest, r.stress, h.start, s);
        const LogbookHeading heading{h.wkNum, h.date, OwnerName(s, h.group), h.rest, h.start, h.course};
        appendLines(out.rows, LayOutWorkout(heading, lines, rowCount, r.layout), 3, event);

        if (r.notes) {
            QString notes, marker, stamp;
            basDKUtil::ReadWorkoutNotes(s, h.wkPtr, notes, marker, stamp, true);
            if (!notes.trimmed().isEmpty()) appendLines(out.rows, WrapNotes(notes, width), 0, event);
        }
        if (r.analysis) {
            XArray energy, work, stroke;
            // When this returns false the three blocks are left out, and the workout's other rows
            // stay.
            if (basDKUtil::AnalyzeWorkout(userDb, h.wkPtr, energy, work, stroke, s)) {
                // Any course other than "Y" is labelled in meters.
                const QString unit = h.course == QLatin1String("Y") ? QStringLiteral("Yards") : QStringLiteral("Meters");
                appendLines(out.rows, AnalysisBlock(energy, unit, QStringLiteral("Energy Levels")), 0, event);
                appendLines(out.rows, AnalysisBlock(stroke, unit, QStringLiteral("Stroke Categories")), 0, event);
                appendLines(out.rows, AnalysisBlock(work, unit, QStringLiteral("Type of Work")), 0, event);
            }
        }
    }
    // Only the user filter can lead here, since the range check above has already found a workout.
    if (out.workouts == 0) out.message = QStringLiteral("No workouts found with current filter settings.");
    return out;
}

QString LogbookTemplate(int columns) {
    return WorkoutTemplatePath(columns == 2 ? QStringLiteral("KVRdklogbooks2col.rpt")
                                            : QStringLiteral("KVRdklogbooks1col.rpt"));
}

// Clearing and filling are committed together; an empty list just clears the table.
void WriteLogbookRows(db::Database& reportsDb, const QList<WorkRow>& rows) {
    db::Transaction t(reportsDb);
    reportsDb.execute(QStringLiteral("DELETE FROM DKLOGBOOK"));
    for (const WorkRow& row : rows)
        reportsDb.execute(QStringLiteral("INSERT INTO DKLOGBOOK (text_line, item_type, event_change) VALUES (?, ?, ?)"),
                          {row.text, row.itemType, row.eventChange});
    t.commit();
}

bool RunLogbook(db::Database& userDb, db::Database& reportsDb, Session& s, const basReport::ReportRunner& run,
                const LogbookRequest& r) {
    // Any count other than 2 becomes 1, and this one value goes to the template, the parameters
    // and the layout, so that the line width fits the chosen template.
    const int columns = r.layout.columns == 2 ? 2 : 1;
    const QString path = LogbookTemplate(columns);
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("Cannot find the report file named: ") + path, mb::OKOnly);
        return false;
    }
    if (!basDKUtil::CheckDKReportTables(reportsDb)) return false;
    if (!WriteReportParameters(reportsDb, 10, QStringLiteral("B"), columns)) {
        MsgBox(QStringLiteral("Problem entering report parameters !"), mb::OKOnly);
        return false;
    }
    // A range whose start is after its end is refused (by its own message), the work table emptied.
    if (r.byDate && !basDKUtil::CheckDateRange(r.startDate.startOfDay(), r.endDate.startOfDay())) {
        WriteLogbookRows(reportsDb, {});
        return false;
    }
    LogbookRequest request = r;
    request.layout.columns = columns;
    const LogbookBuild build = BuildLogbook(userDb, s, request);
    // Written before the message is looked at: a build with a message has no rows, so this empties
    // the table instead of leaving the previous run's rows in it.
    WriteLogbookRows(reportsDb, build.rows);
    if (!build.message.isEmpty()) {
        MsgBox(build.message, mb::OKOnly);
        return false;
    }
    FillWorkoutReportHeader(reportsDb, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "));
    return RunWorkoutReport(s, run, path, QStringLiteral("LogBooks"), r.onePerPage);
}

} // namespace kvr::basDKReports
