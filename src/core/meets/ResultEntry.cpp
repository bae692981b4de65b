/*
 * Backs a grid in which a swimmer's times, DQ marks and places are typed per event and round. The
 * load functions fetch the meet, swimmers and events, SwimmerResults holds one swimmer's rows for
 * display, and cellColumn turns a grid column into a round and a kind of cell. Typed text passes
 * through typeTime or typePlace, which check it and hand it to storeScore or storePlace; DQ marks
 * go to storeDQ. The store functions look the row up in the database again instead of using
 * SwimmerResults. Changes to a time or status also place the affected runs again before the
 * commit.
 */
#include "core/meets/ResultEntry.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/results/Ranking.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <cmath>

namespace kvr::meets {

namespace {

const QString kCantAdd = QStringLiteral("Can't add result");

// The run a row is placed in.
struct Run {
    int stroke = 0;
    int distance = 0;
    QString course;
    // Compares all three fields, the course with its letter case; rankRuns relies on this to find
    // repeats.
    bool operator==(const Run&) const = default;
};

// Event 12 and round "f" give "12/F". Upper-casing here makes lookups in SwimmerResults ignore the
// case of the round.
QString cellKey(qint32 mtEvent, const QString& round) {
    return QString::number(mtEvent) + QLatin1Char('/') + round.toUpper();
}

// storedFrom reads these columns by position, so a change in their order must be made there too.
// Positions 1 and 2 are used by the SwimmerResults constructor to form the key.
const QString kResultColumns =
    QStringLiteral("Result, MtEvent, F_P, Score, NT, Ex, Place, Stroke, Distance, Course, Split");

StoredResult storedFrom(const db::RowSet& rows) {
    StoredResult r;
    r.Result = rows.value(0).toInt();
    r.Score = rows.value(3).toInt();
    r.NT = rows.value(4).toInt();
    r.Ex = rows.value(5).toString();
    r.Place = rows.value(6).toInt();
    r.Stroke = rows.value(7).toInt();
    r.Distance = rows.value(8).toInt();
    r.Course = rows.value(9).toString();
    r.Split = rows.value(10).toInt();
    return r;
}

// Ranks each different run once. Callers may list the run before and after a change without
// checking whether they are the same. It opens no transaction of its own and works inside the
// caller's.
void rankRuns(db::Database& database, const Session& session, qint32 athlete, const QList<Run>& runs) {
    QList<Run> done;
    for (const Run& run : runs) {
        if (done.contains(run)) continue;
        done << run;
        results::AddRankForOne(database, session.gUseLeadOff, athlete, run.stroke, run.distance, run.course);
    }
}

// A new row needs all three keys; zero in one of them means that nothing is chosen there.
bool canAdd(const CellTarget& target) {
    return target.athlete != 0 && target.meet != 0 && target.event.MtEvent != 0;
}

// Adds a row of the target with the given course, round, kind and status.
void insertRow(db::Database& database, const CellTarget& target, const QString& course, const QString& round,
               const QString& kind, int status, qint32 score, const QString& ex) {
    // Goal rows get -1 in both Rank and TRank, and storeScore does not rank them afterwards. Other
    // rows start with Rank 0 and a Null TRank until the ranking that follows the insert.
    const bool goal = kind == QLatin1String("G");
    database.execute(
        QStringLiteral("INSERT INTO RESULT (Meet, Athlete, Age, MtEvent, Stroke, Distance, Course, F_P, Place, I_R, NT,"
                       " Score, Ex, Rank, TRank) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"),
        {target.meet, target.athlete, target.age, target.event.MtEvent, target.event.Stroke, target.event.Distance,
         course, round, kind, status, score, ex, goal ? QVariant(-1) : QVariant(0), goal ? QVariant(-1) : QVariant()});
}

} // namespace

ResultMeet loadResultMeet(db::Database& database, qint32 meet) {
    ResultMeet m;
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Meet, MName, Start, Course, AgeUp FROM MEET WHERE Meet = ?"), {meet});
    // An unknown meet gives a default ResultMeet, not an error.
    if (rows.recordCount() == 0) return m;
    rows.moveFirst();
    m.Meet = rows.value(0).toInt();
    m.MName = rows.value(1).toString();
    m.Start = meets::dateOf(rows.value(2));
    // Trimmed and upper-cased before the letter is taken: " yo" becomes "YO" and gives the letter
    // "Y".
    m.courseRule = rows.value(3).toString().trimmed().toUpper();
    m.courseLetter = meets::courseLetter(m.courseRule);
    m.ageUp = meets::dateOf(rows.value(4));
    return m;
}

QList<meets::SwimmerRow> resultSwimmers(db::Database& database, const ResultMeet& meet) {
    QList<meets::SwimmerRow> out;
    // Leaves out the row with key 0 and the inactive swimmers; a Null in Inactive counts as
    // active. Athlete as the last sort key keeps swimmers of the same name in a fixed order.
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Athlete, Last, First, Initial, Sex, Pref, Birth, Age FROM ATHLETE"
                       " WHERE Athlete <> 0 AND NOT COALESCE(Inactive, 0) ORDER BY Last, First, Athlete"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        meets::SwimmerRow r;
        r.Athlete = rows.value(0).toInt();
        r.Last = rows.value(1).toString();
        r.First = rows.value(2).toString();
        r.Initial = rows.value(3).toString();
        r.Sex = rows.value(4).toString();
        r.Pref = rows.value(5).toString();
        r.Birth = meets::dateOf(rows.value(6));
        r.storedAge = vb::CInt(rows.value(7).toDouble());
        // The age is worked out for this meet's age-up date, so the same swimmer can show another
        // age at another meet. It needs Birth and storedAge to be filled first.
        r.age = meets::swimmerAge(r.Birth, r.storedAge, meet.ageUp);
        out << r;
    }
    return out;
}

QList<meets::EventRow> resultEvents(db::Database& database, qint32 meet, const QString& sex) {
    QList<meets::EventRow> out;
    // Individual events only, those of the given sex and the mixed ones. eventFromRow reads the
    // columns that eventColumns lists, so the two must stay in step.
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT ") + meets::eventColumns() +
            QStringLiteral(" FROM MTEVENT WHERE I_R = 'I' AND Meet = ? AND (Sex = ? OR Sex = 'X')"
                           " ORDER BY MtEv, COALESCE(MtEvX, ''), MtEvent"),
        {meet, sex});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out << meets::eventFromRow(rows);
    return out;
}

results::MeetEventRec eventRecord(const meets::EventRow& event, const QString& meetCourseLetter) {
    results::MeetEventRec rec;
    rec.Meet = event.Meet;
    rec.MtEvent = event.MtEvent;
    rec.Stroke = event.Stroke;
    rec.Distance = event.Distance;
    rec.Sex = event.Sex;
    rec.I_R = QStringLiteral("I");
    // Strokes above 5 take course "Y" whatever the meet's own letter is.
    rec.Course = event.Stroke > 5 ? QStringLiteral("Y") : meetCourseLetter;
    return rec;
}

bool hasRelayEvents(db::Database& database, qint32 meet, const QString& sex) {
    // EXISTS is enough because only presence matters, not the number of events.
    return database
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM MTEVENT WHERE Meet = ? AND I_R = 'R'"
                               " AND (Sex = ? OR Sex = 'X'))"),
                {meet, sex})
        .toBool();
}

std::optional<CellColumn> cellColumn(int column) {
    static const QStringList rounds = {QStringLiteral("F"), QStringLiteral("P"), QStringLiteral("I"),
                                       QStringLiteral("S"), QStringLiteral("T")};
    // Columns 6 to 14 are three blocks of Time, DQ and Place. Column 10 is 4 past the start: 4 / 3
    // gives block 1, which is "P", and the remainder 1 gives DQ.
    if (column >= 6 && column <= 14) {
        const int block = (column - 6) / 3;
        const CellKind kind = (column - 6) % 3 == 0 ? CellKind::Time : (column - 6) % 3 == 1 ? CellKind::DQ : CellKind::Place;
        return CellColumn{column, rounds[block], kind};
    }
    // Swimoff and time trial have no place column, so their blocks are two wide. Column 17 gives 3
    // + 2 / 2 = 4, which is "T", and the remainder 0 gives Time.
    if (column >= 15 && column <= 18) {
        const int block = 3 + (column - 15) / 2;
        return CellColumn{column, rounds[block], (column - 15) % 2 == 0 ? CellKind::Time : CellKind::DQ};
    }
    return std::nullopt;
}

QString roundName(const QString& round) {
    if (round == QLatin1String("F")) return QStringLiteral("Finals");
    if (round == QLatin1String("P")) return QStringLiteral("Prelims");
    if (round == QLatin1String("I")) return QStringLiteral("Semi-Final");
    if (round == QLatin1String("S")) return QStringLiteral("Swimoff");
    if (round == QLatin1String("T")) return QStringLiteral("Time Trial");
    if (round == QLatin1String("G")) return QStringLiteral("Goal");
    return QString();
}

SwimmerResults::SwimmerResults(db::Database& database, qint32 meet, qint32 athlete, const QString& kind) {
    // One query fetches the swimmer's rows for the meet and kind, so drawing the cells needs no
    // further database access. Later writes do not show up here; a new object must be built to see
    // them.
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT ") + kResultColumns +
                                              QStringLiteral(" FROM RESULT WHERE Meet = ? AND Athlete = ? AND I_R = ?"),
                                          {meet, athlete, kind});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        m_rows.insert(cellKey(rows.value(1).toInt(), rows.value(2).toString()), storedFrom(rows));
}

// The pointer refers into this object's own rows and must not outlive it. A null pointer means an
// empty cell, which the cell text functions below accept.
const StoredResult* SwimmerResults::find(qint32 mtEvent, const QString& round) const {
    auto it = m_rows.constFind(cellKey(mtEvent, round));
    return it == m_rows.cend() ? nullptr : &it.value();
}

// Reads a single cell straight from the database, which is why the store functions use it to
// choose between updating and adding. The round is compared as given, without the upper-casing of
// cellKey.
std::optional<StoredResult> findResult(db::Database& database, qint32 meet, qint32 athlete, const QString& kind,
                                       qint32 mtEvent, const QString& round) {
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT ") + kResultColumns +
            QStringLiteral(" FROM RESULT WHERE Meet = ? AND Athlete = ? AND I_R = ? AND MtEvent = ? AND F_P = ?"),
        {meet, athlete, kind, mtEvent, round});
    if (rows.recordCount() == 0) return std::nullopt;
    rows.moveFirst();
    return storedFrom(rows);
}

QString timeCellText(const StoredResult* result) {
    if (!result) return QString();
    QString text;
    // A row with neither score nor status shows no time, only its Ex text if it has one. The Ex
    // text goes in front: "X" and "31.20" give "X31.20".
    if (result->Score != 0 || result->NT != 0)
        text = basUtil::ScoreOrCodeText(result->Score, result->Stroke, result->Course, result->NT).trimmed();
    return result->Ex.trimmed() + text;
}

QString placeCellText(const StoredResult* result) {
    if (!result || result->Place == 0) return QString();
    return QString::number(result->Place);
}

// NT 5 is the code for a DQ, the same one that storeDQ sets and clears. A missing row counts as
// not ticked.
bool dqTicked(const StoredResult* result) { return result && result->NT == 5; }

CellWrite storeScore(db::Database& database, const Session& session, const CellTarget& target, qint32 score,
                     const QString& course, quint8 status, const QString& ex, const QString& round,
                     const QString& kind) {
    return basErrors::guarded(
        QStringLiteral("basUtil.UpdateResultScore"),
        [&]() -> CellWrite {
            // A time typed without a course takes the event's course.
            const QString rowCourse = course.isEmpty() ? target.event.Course : course;
            db::Transaction transaction(database);
            QList<Run> runs;
            if (auto found = findResult(database, target.meet, target.athlete, kind, target.event.MtEvent, round)) {
                // The run must be taken from the row as it was found, because the UPDATE may move
                // the swim to another course.
                const Run before{found->Stroke, found->Distance, found->Course};
                // A status replaces the time: Score becomes 0, while the row keeps its course, so
                // only its present run needs placing.
                if (status > 0) {
                    database.execute(QStringLiteral("UPDATE RESULT SET NT = ?, Score = 0, Ex = ? WHERE Result = ?"),
                                     {status, ex, found->Result});
                    runs << before;
                } else {
                    database.execute(
                        QStringLiteral("UPDATE RESULT SET Score = ?, NT = 0, Course = ?, Ex = ? WHERE Result = ?"),
                        {score, rowCourse, ex, found->Result});
                    // A 50 Free changed from course Y to L is placed in the L run, and the Y run
                    // it left is closed up. With the course unchanged both entries are equal and
                    // rankRuns does the work once.
                    runs << Run{found->Stroke, found->Distance, rowCourse} << before;
                }
            } else {
                // Checked only when a row has to be added; an existing row can be changed without
                // it. Nothing has been written at this point.
                if (!canAdd(target)) return {false, kCantAdd, {}};
                insertRow(database, target, rowCourse, round, kind, status, status > 0 ? 0 : score, ex);
                runs << Run{target.event.Stroke, target.event.Distance, rowCourse};
            }
            // Goals hold no place among the swims, so writing one leaves the ranking alone.
            if (kind != QLatin1String("G")) rankRuns(database, session, target.athlete, runs);
            transaction.commit();
            return {true, {}, {}};
        },
        [] { return CellWrite{}; });
}

CellWrite storeDQ(db::Database& database, const Session& session, const CellTarget& target, bool dq,
                  const QString& round) {
    return basErrors::guarded(
        QStringLiteral("basUtil.UpdateResultDQ"),
        [&]() -> CellWrite {
            db::Transaction transaction(database);
            Run run;
            const QString kind = QStringLiteral("I");
            // Only NT is changed on an existing row. Its Score stays, so the time shows again once
            // the mark is cleared.
            if (auto found = findResult(database, target.meet, target.athlete, kind, target.event.MtEvent, round)) {
                // Clearing the mark takes away the DQ code only; an earlier "NS" or "SCR" stays.
                if (dq)
                    database.execute(QStringLiteral("UPDATE RESULT SET NT = 5 WHERE Result = ?"), {found->Result});
                else if (found->NT == 5)
                    database.execute(QStringLiteral("UPDATE RESULT SET NT = 0 WHERE Result = ?"), {found->Result});
                run = Run{found->Stroke, found->Distance, found->Course};
            } else {
                if (!canAdd(target)) return {false, kCantAdd, {}};
                // A mark in a cell without a result adds a row with score 0 and NT 5.
                insertRow(database, target, target.event.Course, round, kind, dq ? 5 : 0, 0, QString());
                run = Run{target.event.Stroke, target.event.Distance, target.event.Course};
            }
            // The status decides whether the swim holds a place.
            rankRuns(database, session, target.athlete, {run});
            transaction.commit();
            return {true, {}, {}};
        },
        [] { return CellWrite{}; });
}

// Changes only the typed Place of an existing individual result. Place plays no part in picking
// the run, so no ranking follows, and a single UPDATE needs no transaction around it.
CellWrite storePlace(db::Database& database, const CellTarget& target, int place, const QString& round) {
    return basErrors::guarded(
        QStringLiteral("basUtil.UpdateResultPlace"),
        [&]() -> CellWrite {
            auto found = findResult(database, target.meet, target.athlete, QStringLiteral("I"), target.event.MtEvent,
                                    round);
            if (!found) return {false, QStringLiteral("You must enter a result before assigning a place."), {}};
            database.execute(QStringLiteral("UPDATE RESULT SET Place = ? WHERE Result = ?"), {place, found->Result});
            // Place 0 is stored as 0 but comes back as empty text, matching placeCellText.
            return {true, {}, place == 0 ? QString() : QString::number(place)};
        },
        [] { return CellWrite{}; });
}

CellWrite typeTime(db::Database& database, const Session& session, const CellTarget& target, const QString& round,
                   const QString& text, const QString& previous) {
    QString typed = text.trimmed();
    // Emptying a filled cell does not delete its result. The previous text is what tells that case
    // from a cell that was empty all along.
    if (typed.isEmpty()) {
        if (!previous.trimmed().isEmpty())
            return {false, QStringLiteral("Please use the Results Browser to Delete a Meet Result."), {}};
        // An empty cell left empty: nothing to store, and the user moves on.
        return {true, {}, {}};
    }
    // The exhibition mark alone is no time; the parser refuses it without a word.
    if (typed.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
        return {false, QStringLiteral("Invalid Time"), {}};
    qint32 score = 0;
    QString ex, course;
    quint8 status = 0;
    // Stroke is limited to 0 to 255 before the cast, since quint8 would wrap a larger number
    // round: 260 would turn into 4. If the parser refuses the text, the function returns before
    // storeScore, and the database is not touched.
    if (!basUtil::ParseResultTime(typed, score, ex, course, quint8(qBound(0, target.event.Stroke, 255)), status))
        return {};
    CellWrite write = storeScore(database, session, target, score, course, status, ex, round, QStringLiteral("I"));
    // storeScore leaves the cell text empty, so it is filled in here for the window.
    write.cellText = typed;
    return write;
}

std::optional<int> placeFromText(const QString& text) {
    double value = 0;
    try {
        // Halves go to the even number: "2.5" gives 2 and "3.5" gives 4. An exception from the
        // conversion counts as an invalid place.
        value = vb::roundHalfEven(vb::Val(text));
    } catch (...) {
        return std::nullopt;
    }
    // The upper limit is the largest signed 16-bit number. Zero is let through because storePlace
    // uses it to clear a place.
    if (value < 0 || value > 32767) return std::nullopt;
    return int(value);
}

CellWrite typePlace(db::Database& database, const CellTarget& target, const QString& round, const QString& text) {
    // Only a missing value is invalid. A place of 0 is a value and goes on to storePlace, so the
    // test must be on the optional and not on the number.
    const std::optional<int> place = placeFromText(text);
    if (!place) return {false, QStringLiteral("Invalid Place"), {}};
    return storePlace(database, target, *place, round);
}

QString resultSplitsTitle(const QString& first, const QString& last, const QString& eventNumber,
                          const QString& ageGroup, const QString& sex, const QString& distance,
                          const QString& stroke, const QString& timeText, const QString& roundWords) {
    // Only the sex is turned into words here, by SexText. The other parts are joined as given, so
    // the caller must pass them ready for display.
    return first + QLatin1Char(' ') + last + QStringLiteral(" - ") + QStringLiteral("Event: ") + eventNumber +
           QStringLiteral(" [") + ageGroup + QLatin1Char(' ') + basUtil::SexText(sex) + QLatin1Char(' ') + distance +
           QLatin1Char(' ') + stroke + QStringLiteral("] - Time: ") + timeText + QStringLiteral("  ") + roundWords;
}

} // namespace kvr::meets
