/*
 * Sums a workout's distance and time per code into three arrays, then turns the sums into
 * percentages, names and sort keys. While lines are being added, the name column holds the raw
 * code that rows are matched by; names replace the codes once all sums are complete. Sorting comes
 * last because it needs the finished keys. The display function then reads one finished row at a
 * time, and the number helpers cut decimals instead of rounding them.
 */
#include "core/workouts/engine/WorkoutAnalysis.h"

#include "core/app/VbRuntime.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "platform/grid/XArraySort.h"

#include <cmath>

namespace kvr::basDKUtil {

namespace {

// Plain decimal text with at most 15 significant digits, never in exponent form.
QString plainText(double value) {
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    // The digits before the point: 12.5 gives 2, which leaves 13 decimals, and the trailing zeros
    // are then stripped to give 12.5 again.
    const int magnitude = int(std::floor(std::log10(std::fabs(value)))) + 1;
    const int decimals = std::clamp(15 - magnitude, 0, 30);
    QString t = QString::number(value, 'f', decimals);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    // A tiny negative value can lose all its digits above and leave just the sign and a zero.
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

// Row 1 is the undefined row. Its blank name trims to empty text, so addTo collects lines without
// a code there.
void newAnalysis(XArray& a) {
    a.redim(1, 1, 0, AnalCol::Last);
    a.setValue(1, AnalCol::Name, QStringLiteral(" "));
    a.setValue(1, AnalCol::Distance, qint32(0));
    a.setValue(1, AnalCol::DistanceShare, qint32(0));
    a.setValue(1, AnalCol::Seconds, qint32(0));
    a.setValue(1, AnalCol::TimeShare, qint32(0));
    a.setValue(1, AnalCol::SortKey, QStringLiteral("00000000"));
}

// Adds distance and time to the row of code, appending a row for a new code.
void addTo(XArray& a, const QString& code, qint32 distance, qint32 time) {
    const int last = a.upperBound(XArray::Rows);
    for (int r = 1; r <= last; ++r) {
        if (vb::Trim(a.value(r, AnalCol::Name).toString()) == code) {
            // The sum is formed in 64 bits, so it cannot overflow before vb::toLong narrows it.
            a.setValue(r, AnalCol::Distance,
                       vb::toLong(qint64(a.value(r, AnalCol::Distance).toInt()) + distance));
            a.setValue(r, AnalCol::Seconds, vb::toLong(qint64(a.value(r, AnalCol::Seconds).toInt()) + time));
            return;
        }
    }
    a.redimPreserve(1, last + 1, 0, AnalCol::Last);
    a.setValue(last + 1, AnalCol::Name, code);
    a.setValue(last + 1, AnalCol::Distance, distance);
    a.setValue(last + 1, AnalCol::Seconds, time);
}

} // namespace

QString TwoDecimalSuffix(const QString& text) {
    const int p = int(text.indexOf(QLatin1Char('.')));
    if (p < 0) return QStringLiteral(".00");
    const int fromEnd = int(text.size()) - p; // 1 when the point is the last character
    if (fromEnd == 3) return QString();
    if (fromEnd == 2) return QStringLiteral("0");
    if (fromEnd == 1) return QStringLiteral("00");
    // Three or more decimals get no suffix; FormatTwoDecimals cuts the text before it asks.
    return QString();
}

QString FormatTwoDecimals(double value) {
    QString t = plainText(value);
    const int p = int(t.indexOf(QLatin1Char('.'))) + 1; // 1-based position of the point
    // For 66.6666 p is 3, so the first five characters stay: 66.66. A text without a point has p 0
    // and is left whole.
    if (p >= 1 && t.size() - p > 2) t = t.left(p + 2);
    return t + TwoDecimalSuffix(t);
}

QString GetEnergyName(const Session& s, const QString& abbreviation) {
    QString name = QStringLiteral("Undefined");
    // Entry 0, the undefined level, is skipped; a code that matches nothing keeps the default
    // name.
    for (int i = 1; i < s.gDKEnergy.size(); ++i) {
        if (s.gDKEnergy.at(i).abbr == abbreviation) {
            name = s.gDKEnergy.at(i).name;
            break;
        }
    }
    // The undefined row asks with a blank code, which can match an entry whose name is blank too;
    // that also has to read Undefined.
    if (name.trimmed().isEmpty()) name = QStringLiteral("Undefined");
    return name;
}

QString GetCategoryName(const Session& s, const QString& abbreviation, int kind) {
    for (const DKCategoryEntry& c : s.gDKCategories)
        if (c.abbr == abbreviation && c.kind == kind) return c.name;
    return QStringLiteral("Undefined");
}

bool AnalyzeWorkout(db::Database& db, qint32 wkPtr, XArray& energyAnalysis, XArray& workTypeAnalysis,
                    XArray& strokeAnalysis, const Session& s) {
    newAnalysis(energyAnalysis);
    newAnalysis(workTypeAnalysis);
    newAnalysis(strokeAnalysis);
    const std::vector<WorkoutLine> lines = ReadWorkoutLines(db, wkPtr);
    if (lines.empty()) return false;

    for (const WorkoutLine& l : lines) {
        const QString energyCode = l.energyNo != 0 ? vb::Trim(EnergyEntryOf(s, l.energyNo).abbr) : QString();
        qint64 distance = qint64(l.reps) * l.dist;
        qint64 time = qint64(l.interval) * l.reps;
        // A circuit line is swum once per round: 4 x 100 in a circuit of 3 rounds counts 1200.
        if (l.wkType == QLatin1String("C")) {
            distance *= l.circuitReps;
            time *= l.circuitReps;
        }
        const qint32 d = vb::toLong(distance);
        const qint32 t = vb::toLong(time);
        // A line without distance is left out of the time totals as well.
        if (d == 0) continue;
        addTo(energyAnalysis, energyCode, d, t);
        const QString setType = vb::Trim(l.setType);
        // Each character of the set type is a code of its own and gets an equal part: 400 with a
        // two-letter type adds 200 to each. An empty type counts as one part for the undefined
        // row.
        const int n = setType.isEmpty() ? 1 : int(setType.size());
        for (int k = 0; k < n; ++k) {
            const QString code = setType.isEmpty() ? QString() : setType.mid(k, 1);
            addTo(workTypeAnalysis, code, vb::CLng(double(d) / n), vb::CLng(double(t) / n));
        }
        addTo(strokeAnalysis, vb::Trim(l.categoryAbbr), d, t);
    }

    // The energy array serves as the source of the totals because each counted line went into it
    // whole. The parts in the work type array are converted one by one and can miss the total: 100
    // split in three gives 33 each, 99 together.
    qint64 totalDistance = 0;
    qint64 totalTime = 0;
    for (int r = 1; r <= energyAnalysis.upperBound(XArray::Rows); ++r) {
        totalDistance += energyAnalysis.value(r, AnalCol::Distance).toInt();
        totalTime += energyAnalysis.value(r, AnalCol::Seconds).toInt();
    }
    // This also keeps the divisions for the distance shares away from zero.
    if (totalDistance == 0) return false;

    XArray* arrays[3] = {&energyAnalysis, &workTypeAnalysis, &strokeAnalysis};
    for (int k = 0; k < 3; ++k) {
        XArray& a = *arrays[k];
        for (int r = 1; r <= a.upperBound(XArray::Rows); ++r) {
            const qint32 distance = a.value(r, AnalCol::Distance).toInt();
            const qint32 seconds = a.value(r, AnalCol::Seconds).toInt();
            a.setValue(r, AnalCol::DistanceShare,
                       FormatTwoDecimals(double(distance) * 100 / double(totalDistance)) + QLatin1Char('%'));
            a.setValue(r, AnalCol::TimeShare,
                       FormatTwoDecimals(totalTime != 0 ? double(seconds) * 100 / double(totalTime) : 0.0) +
                           QLatin1Char('%'));
            // The fixed width makes text order equal number order: 1200 becomes 00001200 and sorts
            // below 00010000.
            a.setValue(r, AnalCol::SortKey, (QStringLiteral("00000000") + QString::number(distance)).right(8));
            const QString code = a.value(r, AnalCol::Name).toString();
            // The array's position chooses the lookup: 0 energy, 1 type of work (kind 1), 2 stroke
            // category (kind 2).
            a.setValue(r, AnalCol::Name, k == 0 ? GetEnergyName(s, code) : GetCategoryName(s, code, k == 1 ? 1 : 2));
        }
    }
    const XArraySort sorter;
    for (XArray* a : arrays)
        sorter.Sort(*a, AnalCol::SortKey, QStringLiteral("DESC"));
    return true;
}

void AddAnalysisTotals(XArray& display, int& displayCount, const XArray& analysis, int row) {
    const qint32 distance = analysis.value(row, AnalCol::Distance).toInt();
    if (distance == 0) return;
    ++displayCount;
    display.redimPreserve(1, displayCount, 0, 6);
    QString minutes = plainText(analysis.value(row, AnalCol::Seconds).toDouble() / 60.0);
    const int p = int(minutes.indexOf(QLatin1Char('.')));
    if (p >= 0)
        minutes = minutes.left(p + 2);
    else
        minutes += QStringLiteral(".0");
    display.setValue(displayCount, 0, analysis.value(row, AnalCol::Name));
    display.setValue(displayCount, 1, FormatThousands(distance));
    display.setValue(displayCount, 2, analysis.value(row, AnalCol::DistanceShare));
    display.setValue(displayCount, 3, minutes);
    display.setValue(displayCount, 4, analysis.value(row, AnalCol::TimeShare));
    display.setValue(displayCount, 5, QStringLiteral(" "));
    display.setValue(displayCount, 6, QStringLiteral("Y"));
}

} // namespace kvr::basDKUtil
