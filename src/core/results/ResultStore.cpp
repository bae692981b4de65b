#include "core/results/ResultStore.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/results/Ranking.h"
#include "core/results/ResultCursor.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <QList>

namespace kvr::basUtil {

namespace {

const QString kCantAdd = QStringLiteral("Can't add result");

// The run a row is placed in: stroke, distance and course.
struct Run {
    int stroke = 0;
    int distance = 0;
    QString course;
    bool operator==(const Run&) const = default;
};

Run runOf(const db::TableCursor& rs) {
    return {rs.value(QStringLiteral("Stroke")).toInt(), rs.value(QStringLiteral("Distance")).toInt(),
            rs.value(QStringLiteral("Course")).toString()};
}

// The row of (current meet, swimmer, kind, event, round) by the unique index "Meet".
bool seekResult(db::TableCursor& rs, qint32 meet, qint32 athlete, const QString& kind, const MeetEventRec& event,
                const QString& round) {
    if (rs.editing()) rs.cancelUpdate(); // left over from a failed attempt
    if (rs.index().compare(QLatin1String("MEET"), Qt::CaseInsensitive) != 0)
        rs.setIndex(QStringLiteral("MEET"));
    return rs.seek(QStringLiteral("="), {meet, athlete, kind, event.MtEvent, round});
}

bool canAdd(qint32 meet, qint32 athlete, const MeetEventRec& event) {
    if (athlete == 0 || meet == 0 || event.MtEvent == 0) {
        MsgBox(kCantAdd, mb::OKOnly);
        return false;
    }
    return true;
}

// The key fields of a new row. Its meet is the current meet, the meet the row is found by.
void setNewRow(db::TableCursor& rs, qint32 meet, qint32 athlete, int age, const MeetEventRec& event, const QString& course,
               const QString& round) {
    rs.setValue(QStringLiteral("Meet"), meet);
    rs.setValue(QStringLiteral("Athlete"), athlete);
    rs.setValue(QStringLiteral("Age"), age);
    rs.setValue(QStringLiteral("MtEvent"), event.MtEvent);
    rs.setValue(QStringLiteral("Stroke"), event.Stroke);
    rs.setValue(QStringLiteral("Distance"), event.Distance);
    rs.setValue(QStringLiteral("Course"), course);
    rs.setValue(QStringLiteral("F_P"), round);
    rs.setValue(QStringLiteral("Place"), 0);
    rs.setValue(QStringLiteral("I_R"), event.I_R);
}

// Places the swimmer's runs that a write touched: the row's run now and, when the write moved the
// row to another course, the run it left.
void rankRuns(Session& s, qint32 athlete, const QList<Run>& runs) {
    QList<Run> done;
    for (const Run& run : runs) {
        if (done.contains(run)) continue;
        done << run;
        AddRankForOne(*s.gDB, s.gUseLeadOff, athlete, run.stroke, run.distance, run.course);
    }
}

} // namespace

bool UpdateResultScore(Session& s, qint32 score, const QString& course, quint8 status, const QString& ex,
                       const QString& round, const MeetEventRec& event, const QString& kind, int age,
                       qint32 athlete) {
    return basErrors::guarded(
        QStringLiteral("basUtil.UpdateResultScore"),
        [&] {
            const QString rowCourse = course.isEmpty() ? event.Course : course;
            db::TableCursor& rs = results::resultCursor(s);
            QList<Run> runs;
            if (seekResult(rs, s.gMeet, athlete, kind, event, round)) {
                runs << runOf(rs);
                rs.edit();
                if (status > 0) {
                    rs.setValue(QStringLiteral("NT"), status);
                    rs.setValue(QStringLiteral("Score"), 0);
                } else {
                    rs.setValue(QStringLiteral("Score"), score);
                    rs.setValue(QStringLiteral("NT"), 0);
                    rs.setValue(QStringLiteral("Course"), rowCourse);
                }
                rs.setValue(QStringLiteral("Ex"), ex);
                rs.update();
            } else {
                if (!canAdd(s.gMeet, athlete, event)) return false;
                rs.addNew();
                setNewRow(rs, s.gMeet, athlete, age, event, rowCourse, round);
                rs.setValue(QStringLiteral("NT"), status > 0 ? status : 0);
                rs.setValue(QStringLiteral("Score"), status > 0 ? 0 : score);
                rs.setValue(QStringLiteral("Ex"), ex);
                if (event.I_R == QLatin1String("G")) {
                    rs.setValue(QStringLiteral("Rank"), -1);
                    rs.setValue(QStringLiteral("TRank"), -1);
                }
                rs.update();
            }
            if (event.I_R != QLatin1String("G")) {
                runs.prepend(runOf(rs));
                rankRuns(s, athlete, runs);
            }
            return true;
        },
        [] { return false; });
}

bool UpdateResultDQ(Session& s, const QString& course, bool dq, const QString& round, const MeetEventRec& event, int age,
                    qint32 athlete) {
    return basErrors::guarded(
        QStringLiteral("basUtil.UpdateResultDQ"),
        [&] {
            db::TableCursor& rs = results::resultCursor(s);
            if (seekResult(rs, s.gMeet, athlete, QStringLiteral("I"), event, round)) {
                // Clearing the mark takes away the DQ code only; an earlier "NS" or "SCR" stays.
                if (dq || rs.value(QStringLiteral("NT")).toInt() == 5) {
                    rs.edit();
                    rs.setValue(QStringLiteral("NT"), dq ? 5 : 0);
                    rs.update();
                }
            } else {
                if (!canAdd(s.gMeet, athlete, event)) return false;
                rs.addNew();
                setNewRow(rs, s.gMeet, athlete, age, event, course.isEmpty() ? event.Course : course, round);
                if (dq) {
                    rs.setValue(QStringLiteral("NT"), 5);
                    rs.setValue(QStringLiteral("Score"), 0);
                }
                rs.update();
            }
            // The status decides whether the swim holds a place.
            rankRuns(s, athlete, {runOf(rs)});
            return true;
        },
        [] { return false; });
}

bool UpdateResultPlace(Session& s, int place, const QString& round, const MeetEventRec& event, qint32 athlete) {
    return basErrors::guarded(
        QStringLiteral("basUtil.UpdateResultPlace"),
        [&] {
            db::TableCursor& rs = results::resultCursor(s);
            if (!seekResult(rs, s.gMeet, athlete, QStringLiteral("I"), event, round)) {
                MsgBox(QStringLiteral("You must enter a result before assigning a place."), mb::OKOnly);
                return false;
            }
            rs.edit();
            rs.setValue(QStringLiteral("Place"), place);
            rs.update();
            return true;
        },
        [] { return false; });
}

bool HasMeets(db::Database& database) {
    schema::require(database);
    return database.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM MEET)")).toBool();
}

} // namespace kvr::basUtil
