/*
 * Turns the stored lines of a workout into a display array with start times, distances, paces and
 * a closing total row, and can store corrected distances and start times. The lines are read once
 * into memory and laid out in order, with a running clock in seconds passed from line to line.
 * Differences from the stored values are only noted on the way. They are written at the end in a
 * second walk over the same query, matched by position, so both walks must see the same order.
 */
#include "core/workouts/engine/WorkoutEngine.h"

#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <optional>

#include <cmath>

namespace kvr::basDKUtil {

namespace {

QString textOf(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

// Null counts as 0. Numeric types are converted directly, and anything else is read as text
// through vb::Val, with blank text as 0.
double numberOf(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? 0 : vb::Val(t);
}

// Rounds down for negative values too, where plain division would round towards zero: -90 by 60
// gives -2, not -1.
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A clock text as the lines show it: trimmed and without a leading "0" (4:08 PM, 0:30 AM).
QString clockCell(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
    return t;
}

QString intervalText(qint32 seconds) {
    QString t = FormatInterval(seconds);
    if (t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
    return t;
}

// 4 repetitions of 100 start with "4 x 100 on"; without a distance the text starts with "4 on".
QString setText(const WorkoutLine& l) {
    QString t = QString::number(l.reps);
    if (l.dist != 0) t += QStringLiteral(" x ") + QString::number(l.dist);
    return t + QStringLiteral(" on ") + intervalText(l.interval) + QLatin1Char(' ') + l.desc;
}

bool hasDistanceAndReps(const WorkoutLine& l) {
    return l.dist > 0 && l.reps > 0;
}

} // namespace

namespace {

// The lines of one workout in index order (wk_ptr, wk_line; stored order among equal lines).
db::RowSet openLines(db::Database& db, qint32 wkPtr) {
    // rowid settles the order of lines with equal numbers, which layOut needs to match its noted
    // changes to rows. ReadWorkoutLines takes the columns by position, so a change to this list
    // must be made there as well.
    return db.openRowSet(
        QStringLiteral("SELECT wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, circuit_reps, set_reps, set_dist, "
                       "set_interval, set_desc, set_note, set_energyno, set_type, set_categoryabbr, tot_yards, "
                       "set_starttime FROM Workout WHERE wk_ptr = ? ORDER BY wk_ptr, wk_line, rowid"),
        {wkPtr});
}

} // namespace

// A workout without lines gives an empty vector. Null numbers become 0 and Null texts empty,
// except for the start time.
std::vector<WorkoutLine> ReadWorkoutLines(db::Database& db, qint32 wkPtr) {
    std::vector<WorkoutLine> out;
    db::RowSet rows = openLines(db, wkPtr);
    for (; !rows.eof(); rows.moveNext()) {
        WorkoutLine l;
        l.lineText = QString::number(vb::CLng(numberOf(rows.value(1))));
        l.wkType = textOf(rows.value(2));
        l.circuitLine = vb::CInt(numberOf(rows.value(3)));
        l.circuitTot = vb::CInt(numberOf(rows.value(4)));
        l.circuitReps = vb::CInt(numberOf(rows.value(5)));
        l.reps = vb::CInt(numberOf(rows.value(6)));
        l.dist = vb::CLng(numberOf(rows.value(7)));
        l.interval = vb::CLng(numberOf(rows.value(8)));
        l.desc = textOf(rows.value(9));
        l.note = textOf(rows.value(10));
        l.energyNo = vb::CInt(numberOf(rows.value(11)));
        l.setType = textOf(rows.value(12));
        l.categoryAbbr = textOf(rows.value(13));
        l.totYards = vb::CLng(numberOf(rows.value(14)));
        // Kept as stored, so that layOut can tell a missing start time from minute 0, which is
        // midnight.
        l.storedStart = rows.value(15);
        out.push_back(std::move(l));
    }
    return out;
}

DKEnergyEntry EnergyEntryOf(const Session& s, int energyNo) {
    // A number out of range falls back to entry 0; the fixed entry below covers a list that has
    // not been loaded.
    if (energyNo < 0 || energyNo > 9 || energyNo >= s.gDKEnergy.size()) energyNo = 0;
    if (energyNo >= s.gDKEnergy.size()) return DKEnergyEntry{QStringLiteral(" "), QStringLiteral("Undefined "), 0};
    return s.gDKEnergy.at(energyNo);
}

namespace {

// What has to be stored for one line. The flags are needed because 0 is a valid value for both
// fields.
struct StoredChange {
    bool totYards = false;
    qint32 totYardsValue = 0;
    bool start = false;
    qint32 startValue = 0;
};

// Fills the array, the totals and the row count for one workout. startTime is in minutes, while
// restPeriod and the line intervals are in seconds. paceDistance 0 leaves the pace blank. With
// writeBack false the database is read but not changed.
void layOut(db::Database& db, XArray& a, bool writeBack, qint32 wkPtr, qint32& totalStress,
            qint32& totalDistance, int& rowCount, int paceDistance, const QString& course, qint32 restPeriod,
            bool stressFlag, qint32 startTime, const Session& s) {
    // Cleared before the lines are read, so a workout without lines returns zeros; the array
    // itself is then left as it was.
    totalStress = 0;
    totalDistance = 0;
    rowCount = 0;
    const std::vector<WorkoutLine> lines = ReadWorkoutLines(db, wkPtr);
    const int n = int(lines.size());
    if (n == 0) return;

    // laterSet[k]: some line from k on has a distance and repetitions.
    std::vector<bool> laterSet(std::size_t(n) + 1, false);
    // The extra element at n stays false, so the entry after the last line can be read and no rest
    // is added after the last set.
    for (int k = n - 1; k >= 0; --k)
        laterSet[std::size_t(k)] = laterSet[std::size_t(k) + 1] || hasDistanceAndReps(lines[std::size_t(k)]);

    std::vector<StoredChange> changes(static_cast<std::size_t>(n));
    a.redim(1, n + 1, 0, LineCol::Last);
    qint64 clock = 0;
    auto set = [&a](int row, int col, const QString& text) { a.setValue(row, col, text); };
    // Puts the start time of line i into the row and sets the clock back to that full minute, so
    // the next times count from what is shown. It must run before the line's own duration is
    // added.
    auto startAt = [&](int row, std::size_t i) {
        const qint64 minute = floorDiv(clock, 60);
        const WorkoutLine& l = lines[i];
        if (writeBack) {
            const QVariant& stored = l.storedStart;
            // A missing start time is stored even when the computed minute is 0.
            if (stored.isNull() || !stored.isValid() || vb::CLng(numberOf(stored)) != minute) {
                changes[i].start = true;
                changes[i].startValue = vb::toLong(minute);
            }
        }
        set(row, LineCol::Clock, FormatClockTime(vb::toLong(minute)));
        clock = minute * 60;
    };

    for (int r = 1; r <= n; ++r) {
        const std::size_t i = std::size_t(r - 1);
        const WorkoutLine& l = lines[i];
        set(r, LineCol::WkType, l.wkType);
        set(r, LineCol::CircuitLine, QString::number(l.circuitLine));
        set(r, LineCol::CircuitTot, QString::number(l.circuitTot));
        set(r, LineCol::CircuitReps, QStringLiteral("0"));
        set(r, LineCol::Reps, QString::number(l.reps));
        set(r, LineCol::Dist, QString::number(l.dist));
        set(r, LineCol::Interval, QString::number(l.interval));
        set(r, LineCol::EnergyNo, QString::number(l.energyNo));
        if (r == 1) clock = qint64(startTime) * 60;
        set(r, LineCol::Line, l.lineText);
        set(r, LineCol::Circuit, QStringLiteral(" "));

        const bool single = l.wkType == QLatin1String("S");
        const bool circuitFirst = l.wkType == QLatin1String("C") && l.circuitLine == 1;
        const bool circuitMember = l.wkType == QLatin1String("C") && l.circuitLine > 1;
        if (single) {
            const qint32 lineDistance = vb::toLong(qint64(l.reps) * l.dist);
            set(r, LineCol::Distance, FormatThousands(lineDistance));
            if (writeBack && lineDistance != l.totYards) {
                changes[i].totYards = true;
                changes[i].totYardsValue = lineDistance;
            }
            startAt(r, i);
            clock = vb::toLong(clock + qint64(l.reps) * l.interval);
            // The 59 seconds make the next start round up to a full minute. From 3600, 4
            // repetitions on 95 end at 3980; a rest of 120 gives 4100, plus 59 is 4159, and
            // startAt cuts that to 4140, minute 69.
            if (hasDistanceAndReps(l) && laterSet[i + 1]) clock = vb::toLong(clock + qint64(restPeriod) + 59);
        } else if (circuitFirst) {
            const int c = l.circuitReps;
            set(r, LineCol::Circuit, QString::number(c) + QStringLiteral("x {"));
            set(r, LineCol::CircuitReps, QString::number(c));
            set(r, LineCol::Distance, FormatThousands(l.totYards));
            std::size_t end = i + 1; // one past the circuit's last member
            qint64 memberDistance = qint64(l.reps) * l.dist;
            while (end < lines.size() && lines[end].wkType == QLatin1String("C") && lines[end].circuitLine != 1) {
                memberDistance += qint64(lines[end].reps) * lines[end].dist;
                ++end;
            }
            // The first row carries the whole circuit: 4 x 50 and 2 x 100 are 400 a round, and 3
            // rounds make 1200.
            const qint32 circuitDistance = vb::toLong(qint64(c) * vb::toLong(memberDistance));
            // Without writeBack the row keeps showing the stored total, even when it differs from
            // the computed one.
            if (circuitDistance != l.totYards && writeBack) {
                changes[i].totYards = true;
                changes[i].totYardsValue = circuitDistance;
                set(r, LineCol::Distance, FormatThousands(circuitDistance));
            }
            startAt(r, i);
            clock = vb::toLong(clock + qint64(l.reps) * l.interval * c);
            // The first line was timed with its own round count, and each further member uses the
            // count in its own row. Distance and time therefore agree when all rows of a circuit
            // hold the same count. The member rows add nothing to the clock when their turn comes.
            for (std::size_t m = i + 1; m < end; ++m)
                clock = vb::toLong(clock + qint64(lines[m].reps) * lines[m].interval * lines[m].circuitReps);
            if (laterSet[end]) clock = vb::toLong(clock + qint64(restPeriod) + 59);
        } else if (circuitMember) {
            set(r, LineCol::Circuit, QStringLiteral("{"));
            set(r, LineCol::CircuitReps, QString::number(l.circuitReps));
        }

        set(r, LineCol::Pace, QStringLiteral(" "));
        if (l.dist > 0 || l.reps > 0) {
            set(r, LineCol::Text, setText(l));
            set(r, LineCol::Desc, l.desc);
            // The interval is scaled to the pace distance: 200 on 180 seconds with a pace distance
            // of 100 gives 180 / 2 = 90 seconds.
            if (paceDistance > 0 && double(l.dist) / paceDistance > 0)
                set(r, LineCol::Pace, FormatInterval(vb::CLng(l.interval / (double(l.dist) / paceDistance))));
        } else {
            // A line with neither distance nor repetitions is a note, and its text fills both text
            // columns.
            const QString note = QLatin1Char(' ') + l.note;
            set(r, LineCol::Text, note);
            set(r, LineCol::Desc, note);
            // A note that opens a circuit keeps its clock and distance, since those stand for the
            // whole circuit.
            if (!circuitFirst) {
                set(r, LineCol::Clock, QStringLiteral(" "));
                set(r, LineCol::Distance, QStringLiteral(" "));
            }
        }
        set(r, LineCol::Energy, EnergyEntryOf(s, l.energyNo).abbr);
        set(r, LineCol::SetType, l.setType);
        set(r, LineCol::Category, l.categoryAbbr);
        set(r, LineCol::SortKey, (QStringLiteral("000") + l.lineText).right(3));

        // Circuit members are counted one by one here with their rounds, so the circuit total of
        // the first row must not be added as well.
        if (l.dist > 0 && (single || l.wkType == QLatin1String("C"))) {
            const qint64 share = single ? qint64(l.reps) * l.dist : qint64(l.reps) * l.circuitReps * l.dist;
            totalDistance = vb::toLong(qint64(totalDistance) + vb::toLong(share));
            // The stress index applies per 100 of distance: 2000 at index 5 gives 100, and a
            // course of M raises that by a tenth to 110.
            qint32 stress = vb::CLng(double(share) / 100.0 * EnergyEntryOf(s, l.energyNo).stress);
            if (course == QLatin1String("M")) stress = vb::CLng(stress * 1.1);
            totalStress = vb::toLong(qint64(totalStress) + stress);
        }
        set(r, LineCol::Clock, clockCell(a.value(r, LineCol::Clock).toString()));
    }

    // The closing row shows the distance total and the time the workout ends, with 59 seconds
    // added before the division so that a started minute counts as full.
    const int end = n + 1;
    for (int c = 0; c <= LineCol::Last; ++c)
        set(end, c, QStringLiteral(" "));
    set(end, LineCol::Line, QString::number(end));
    QString total = FormatThousands(totalDistance) + QLatin1Char(' ') +
                    (course == QLatin1String("Y") ? QStringLiteral(" Yards") : QStringLiteral(" Meters"));
    if (totalStress > 0 && stressFlag) total += QStringLiteral(" - Stress Value = ") + QString::number(totalStress);
    set(end, LineCol::Text, total);
    set(end, LineCol::Distance, QStringLiteral("End"));
    set(end, LineCol::Clock, clockCell(FormatClockTime(vb::toLong(floorDiv(clock + 59, 60)))));
    rowCount = end;

    // Array, totals and row count are complete at this point, so a failure while storing does not
    // leave them half filled.
    if (!writeBack) return;
    bool any = false;
    for (const StoredChange& c : changes)
        any = any || c.totYards || c.start;
    // No transaction is opened when the stored values already agree.
    if (!any) return;
    // A second walk over the same rows in the same order, storing what differs.
    std::optional<db::Transaction> transaction;
    // Inside a caller's transaction the updates become part of it, and the commit is left to the
    // caller.
    if (!db.inTransaction()) transaction.emplace(db);
    db::RowSet rows = openLines(db, wkPtr);
    // Row i of this walk has to be line i of the first one. The two columns written are not part
    // of the sort order, so the edits do not move rows.
    for (std::size_t i = 0; i < changes.size() && !rows.eof(); ++i, rows.moveNext()) {
        const StoredChange& c = changes[i];
        if (!c.totYards && !c.start) continue;
        rows.edit();
        if (c.totYards) rows.setValue(QStringLiteral("tot_yards"), c.totYardsValue);
        if (c.start) rows.setValue(QStringLiteral("set_starttime"), c.startValue);
        rows.update();
    }
    if (transaction) transaction->commit();
}

} // namespace

// Runs the layout under the error handler. The results come back through the references, so after
// an error they hold whatever had been filled by then.
void gGetWorkoutLines(db::Database& db, XArray& lineArray, bool writeBack, qint32 wkPtr, qint32& totalStress,
                      qint32& totalDistance, int& rowCount, int paceDistance, const QString& course,
                      qint32 restPeriod, bool stressFlag, qint32 startTime, const Session& s) {
    basErrors::guarded(QStringLiteral("basDKUtil.gGetWorkoutLines"), [&] {
        layOut(db, lineArray, writeBack, wkPtr, totalStress, totalDistance, rowCount, paceDistance, course,
               restPeriod, stressFlag, startTime, s);
    }, [] {});
}

} // namespace kvr::basDKUtil
