/*
 * Prints the swims of a results list for one swimmer. listedSwims reads the swims from the user
 * database; OneSwimmerReport then has LoadOneSwimmerTable refill RTT4ONE and RSPLITS in the
 * reports database, thins the rows with RemoveExtras if asked, fills the header and runs the
 * report. The order counts: RemoveExtras ranks by the Convt values the fill writes, and the header
 * needs the title the fill answers. The swims are taken to be one swimmer's, since the title comes
 * from the first of them alone.
 */
#include "core/reports/misc/OneSwimmerReport.h"

#include "core/app/AppPaths.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ReportFill.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/reports/engine/ReportSplits.h"
#include "core/reports/engine/ReportText.h"
#include "core/results/CourseConversion.h"
#include "core/session/Standards.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

namespace kvr::basReport {

namespace {

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Shorter times get blanks in front so that they line up on the right; a time longer than eight
// characters is not cut.
QString paddedTime(qint32 score) {
    return basUtil::ScoreToTime(score, false).rightJustified(8, QLatin1Char(' '));
}

} // namespace

// One query for each key keeps the order of the list, which a single query over all keys would not
// do by itself. A key given twice gives two swims.
QList<ListedSwim> listedSwims(db::Database& user, const QList<qint32>& resultKeys) {
    QList<ListedSwim> out;
    for (qint32 key : resultKeys) {
        db::RowSet r = user.openRowSet(
            QStringLiteral("SELECT ATHLETE.Pref AS Pref, ATHLETE.Last AS Last, ATHLETE.First AS First,"
                           " ATHLETE.Initial AS Initial, ATHLETE.Birth AS Birth, ATHLETE.Age AS AthAge,"
                           " ATHLETE.Sex AS Sex, MEET.MName AS MName, MEET.Start AS Start, RESULT.NT AS NT,"
                           " RESULT.Ex AS Ex, RESULT.F_P AS F_P, RESULT.I_R AS I_R, RESULT.STROKE AS Stroke,"
                           " RESULT.DISTANCE AS Distance, RESULT.COURSE AS Course, RESULT.SCORE AS Score,"
                           " RESULT.AGE AS ResAge, RESULT.RESULT AS Result, RESULT.SPLIT AS Split"
                           " FROM RESULT INNER JOIN ATHLETE ON RESULT.ATHLETE = ATHLETE.Athlete"
                           " LEFT JOIN MEET ON RESULT.MEET = MEET.Meet WHERE RESULT.RESULT = ?"),
            {key});
        // A result that is gone, or whose athlete is missing, is passed over, so the answer can be
        // shorter than the key list. A missing meet does not drop the swim, because of the left
        // join: its meet name is empty and its start date invalid.
        if (r.bof() && r.eof()) continue;
        r.moveFirst();
        ListedSwim s;
        s.pref = textOf(r.value(QStringLiteral("Pref")));
        s.last = textOf(r.value(QStringLiteral("Last")));
        s.first = textOf(r.value(QStringLiteral("First")));
        s.initial = textOf(r.value(QStringLiteral("Initial")));
        s.birth = r.value(QStringLiteral("Birth")).toDate();
        s.athleteAge = r.value(QStringLiteral("AthAge")).toInt();
        s.sex = textOf(r.value(QStringLiteral("Sex")));
        s.meetName = textOf(r.value(QStringLiteral("MName")));
        s.start = r.value(QStringLiteral("Start")).toDate();
        s.nt = r.value(QStringLiteral("NT")).toInt();
        s.ex = textOf(r.value(QStringLiteral("Ex")));
        s.fp = textOf(r.value(QStringLiteral("F_P")));
        s.ir = textOf(r.value(QStringLiteral("I_R")));
        s.stroke = r.value(QStringLiteral("Stroke")).toInt();
        s.distance = r.value(QStringLiteral("Distance")).toInt();
        s.course = textOf(r.value(QStringLiteral("Course")));
        s.score = r.value(QStringLiteral("Score")).toInt();
        // Read through text, so a blank or non-numeric age becomes 0, which LoadOneSwimmerTable
        // takes as unknown.
        s.resultAge = textOf(r.value(QStringLiteral("ResAge"))).trimmed().toInt();
        s.result = r.value(QStringLiteral("Result")).toInt();
        s.split = textOf(r.value(QStringLiteral("Split"))).trimmed().toInt();
        out << s;
    }
    return out;
}

// A count of 0 or 1 both mean a single fastest swim. Converted times are required because
// RemoveExtras compares swims by Convt, which is filled only with them.
bool offerFastestOnly(const QString& courseFilter, bool fastest, int fastestCount, bool showConversion) {
    return courseFilter.trimmed().isEmpty() && fastest && fastestCount < 2 && showConversion;
}

QString oneSwimmerTitle(const Session& session, const ListedSwim& s) {
    QString name;
    if (!s.pref.trimmed().isEmpty()) {
        name = s.pref + QLatin1Char(' ') + s.last;
    } else {
        // "Ann", "B" and "Lee" give "Ann B Lee"; without an initial there is just one blank
        // between the names.
        name = s.first.trimmed() + QLatin1Char(' ');
        if (!s.initial.trimmed().isEmpty()) name += s.initial + QLatin1Char(' ');
        name += s.last.trimmed();
    }
    return QStringLiteral("Top Times Report for ") + ReportCase(session, name);
}

QString LoadOneSwimmerTable(Session& session, db::Database& reports, const QList<ListedSwim>& swims, const OneSwimmerOptions& o) {
    // Both tables are emptied before the list is checked, so rows of an earlier run are gone even
    // when there is nothing to fill.
    reports.execute(QStringLiteral("DELETE FROM RTT4ONE"));
    reports.execute(QStringLiteral("DELETE FROM RSPLITS"));
    if (swims.isEmpty()) return {};
    db::Transaction transaction(reports);
    db::TableCursor table = reports.openTable(QStringLiteral("RTT4ONE"));
    std::optional<db::TableCursor> splits;
    // The optional stays empty when no splits are wanted, and the loop tests just that before
    // adding any.
    if (o.splits != 0) splits.emplace(reports.openTable(QStringLiteral("RSPLITS")));
    const fill::FieldSizes sizes(reports, QStringLiteral("RTT4ONE"));
    for (const ListedSwim& s : swims) {
        // A nonzero nt marks a swim without a counting time. If all swims are passed over here,
        // the title is still answered from the first one.
        if (s.nt != 0 && !o.includeDQs) continue;
        table.addNew();
        if (s.birth.isValid()) table.setValue(QStringLiteral("BIRTH"), s.birth);
        table.setValue(QStringLiteral("Age"), s.athleteAge);
        sizes.set(table, QStringLiteral("MEET"), ReportCase(session, s.meetName).left(45));
        if (s.start.isValid()) table.setValue(QStringLiteral("MEETSTART"), s.start);
        table.setValue(QStringLiteral("EX"), s.ex.left(1));
        table.setValue(QStringLiteral("F_P"), s.fp.left(1));
        table.setValue(QStringLiteral("I_R"), s.ir.left(1));
        table.setValue(QStringLiteral("INTSTROKE"), s.stroke);
        table.setValue(QStringLiteral("INTDIST"), s.distance);
        table.setValue(QStringLiteral("DISTANCE"), basUtil::DistanceText(s.distance));
        table.setValue(QStringLiteral("STROKE"), ReportCase(session, basUtil::StrokeText(s.stroke, QStringLiteral("I"))));
        table.setValue(QStringLiteral("COURSE"), s.course);
        // Decides the rest of the row: an untimed swim prints its code in place of the time, gets
        // no standard, and leaves Convt NULL.
        const bool timed = s.nt == 0;
        table.setValue(QStringLiteral("SCORE"), timed ? paddedTime(s.score) : basUtil::NTCodeText(s.nt));
        if (timed && o.showStandards) {
            // The current age is used if asked for and known, else the age at the swim, else 99.
            // With a current age of 0 and a result age of 12 the swim is judged at 12.
            int age = 99;
            if (o.standardsByCurrentAge && o.currentAge >= 1) age = o.currentAge;
            else if (s.resultAge != 0) age = s.resultAge;
            int designator = 0;
            table.setValue(QStringLiteral("MISC"), sessions::GetStandard(o.standard, designator, s.score, s.sex,
                                                                         s.distance, s.stroke, age, s.course, false)
                                                       .left(4));
        }
        if (timed && o.showConversion) {
            // L has to stay last: Convt is overwritten in each pass, and RemoveExtras needs the
            // long-course time left in it. The letter also completes the column name, as in
            // SCOREY, and follows the printed time.
            for (const char* c : {"Y", "S", "L"}) {
                const QString to = QString::fromLatin1(c);
                const qint32 converted =
                    results::ConvertTime(session.gConvert, s.distance, s.score, s.stroke, s.course.left(1), to);
                table.setValue(QStringLiteral("Convt"), converted);
                table.setValue(QStringLiteral("SCORE") + to, paddedTime(converted) + to);
            }
        }
        // SPLIT holds the result's key, not its split value. The same key goes to
        // AddSplitsToReport below.
        table.setValue(QStringLiteral("SPLIT"), s.result);
        if (splits) AddSplitsToReport(session, *splits, s.result, s.split, s.course, s.stroke, s.distance, o.splits);
        table.update();
    }
    transaction.commit();
    return oneSwimmerTitle(session, swims.first());
}

// Sorts each stroke and distance with the row to keep in front and deletes those behind it. Of
// Convt values 6012, 6150 and NULL for one event, 6012 stays; equal times keep the lower rowid.
void RemoveExtras(db::Database& reports) {
    // Rows without a long-course time go last, so that a timed swim is the one kept.
    db::RowSet rows = reports.openRowSet(QStringLiteral(
        "SELECT rowid AS rid, INTSTROKE, INTDIST FROM RTT4ONE ORDER BY INTSTROKE, INTDIST, Convt IS NULL, Convt, rowid"));
    if (rows.bof() && rows.eof()) return;
    QList<qint64> extra;
    rows.moveFirst();
    // The first row begins the first group and is kept, so the loop starts at the second.
    QVariant stroke = rows.value(QStringLiteral("INTSTROKE")), distance = rows.value(QStringLiteral("INTDIST"));
    rows.moveNext();
    while (!rows.eof()) {
        const QVariant st = rows.value(QStringLiteral("INTSTROKE")), di = rows.value(QStringLiteral("INTDIST"));
        // A row with the same pair as the one before is an extra; a new pair starts its own group
        // and is kept by not being listed.
        if (st == stroke && di == distance) extra << rows.value(QStringLiteral("rid")).toLongLong();
        else stroke = st, distance = di;
        rows.moveNext();
    }
    // Deleted only after the reading is done, so the row set does not change under the loop.
    for (qint64 id : extra) reports.execute(QStringLiteral("DELETE FROM RTT4ONE WHERE rowid = ?"), {id});
}

bool OneSwimmerReport(Session& session, const basReport::ReportRunner& run, db::Database& reports,
                      const QList<ListedSwim>& swims, const OneSwimmerOptions& options) {
    if (swims.isEmpty()) {
        MsgBox(QStringLiteral("No Results Available"));
        return false;
    }
    const QString title = LoadOneSwimmerTable(session, reports, swims, options);
    // Has to come between the fill and the print. If no converted times were filled, each Convt is
    // NULL and the first row filled for each event stays.
    if (options.fastestOnly) RemoveExtras(reports);
    FillReportHeader(session, title, QString(), QString(), QString(), QString(), QString());
    return RunCrystalReport(session, run, AppPaths::programFolder() + QStringLiteral("/Reports/KVRTT1Swimmer.rpt"),
                            QString(), title, 0, 0, 0);
}

} // namespace kvr::basReport
