/*
 * Turns a workout's line array, its notes and its analysis totals into fixed-width text lines.
 * LayOutWorkout measures the rows first, builds the title, the rule and the set lines from the
 * same widths, and asks ShowStartTimes whether the clock column fits. Both share the width
 * helpers, which keeps the fit test in step with what is printed. WrapNotes and AnalysisBlock
 * stand apart from that layout and from each other. No state is kept here between calls.
 */
#include "core/workouts/reports/LogbookText.h"

#include "core/workouts/engine/WorkoutAnalysis.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "platform/text/DateOrder.h"

#include <algorithm>

namespace kvr::basDKReports {

using basDKUtil::LineCol::Category;
using basDKUtil::LineCol::CircuitLine;
using basDKUtil::LineCol::CircuitReps;
using basDKUtil::LineCol::Clock;
using basDKUtil::LineCol::Dist;
using basDKUtil::LineCol::Distance;
using basDKUtil::LineCol::Energy;
using basDKUtil::LineCol::Pace;
using basDKUtil::LineCol::Reps;
using basDKUtil::LineCol::SetType;
using basDKUtil::LineCol::Text;
using basDKUtil::LineCol::WkType;

namespace {

QString cell(const XArray& a, int row, int col) {
    return a.value(row, col).toString();
}

QString spaces(int n) {
    return QString(std::max(0, n), QLatin1Char(' '));
}


// Both cells must read exactly "0"; an empty cell does not make a note row. Two-column layouts
// print such a row's text whole and leave it out of the description width.
bool isNoteRow(const XArray& a, int row) {
    return cell(a, row, Reps) == QLatin1String("0") && cell(a, row, Dist) == QLatin1String("0");
}

// The floor of 15 is the length of "Set Description", so the title is never cut. The loop stops
// before rowCount because the End row prints its text uncut and must not widen the column. In two
// columns the note rows are left out for the same reason.
int descriptionWidth(const XArray& a, int rowCount, int columns) {
    int width = 15;
    for (int r = 1; r < rowCount; ++r) {
        if (columns == 2 && isNoteRow(a, r)) continue;
        width = std::max(width, int(cell(a, r, Text).size()));
    }
    return width;
}

// The distance column's width: six characters, or the widest distance of the workout, so that a
// number is printed whole (never cut to another number) and the columns after it stay in line.
int distanceWidth(const XArray& a, int rowCount) {
    int width = 6;
    for (int r = 1; r < rowCount; ++r) width = std::max(width, int(cell(a, r, Distance).trimmed().size()));
    return width;
}

// Room for the widest repeat count plus the two characters of "x{": a count of "10" gives 4.
// Without circuit lines the result is 0, and LayOutWorkout then prints no circuit column at all.
int circuitMarkWidth(const XArray& a, int rowCount) {
    int width = 0;
    for (int r = 1; r < rowCount; ++r)
        if (cell(a, r, WkType) == QLatin1String("C")) width = std::max(width, int(cell(a, r, CircuitReps).size()));
    return width > 0 ? width + 2 : 0;
}

QString clockWithoutZero(qint32 minutes) {
    QString t = basDKUtil::FormatClockTime(minutes);
    if (t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
    return t;
}

} // namespace

// In two columns with all the code columns chosen the sum is at least 6 + 1 + 9 + 15 + 4 + 9 + 6 =
// 50, one more than the line holds, so the start times are dropped. Without the energy codes it
// starts at 46, which leaves room for a description of 18 characters if there are no circuits and
// no distance is wider than six.
bool ShowStartTimes(const XArray& lineArray, int rowCount, const LogbookColumns& options) {
    if (!options.startTimes) return false;
    if (options.columns != 2) return true;
    // Every character of the line: distance and a space, start time 9, circuit marks, description
    // and the chosen code columns (energy 4, work type and stroke 9, pace 6).
    int width = distanceWidth(lineArray, rowCount) + 1 + 9 + circuitMarkWidth(lineArray, rowCount) +
                descriptionWidth(lineArray, rowCount, 2);
    // These amounts must follow the columns LayOutWorkout appends, leading blanks included: 1 + 3
    // for energy, 1 + 4 + 1 + 3 for work type and stroke, 1 + 5 for pace.
    if (options.energy) width += 4;
    if (options.strokes) width += 9;
    if (options.paces) width += 6;
    return width <= LogbookLineWidth(2);
}

QStringList LayOutWorkout(const LogbookHeading& h, const XArray& a, int rowCount, const LogbookColumns& o) {
    QStringList lines;
    lines << QStringLiteral("Workout #") + QString::number(h.wkNum) + QStringLiteral(" - ") +
             dates::longText(h.date);
    lines << h.userName;
    lines << basDKUtil::FormatIntervalWords(h.restSeconds) + QStringLiteral(" rest between sets");
    lines << QStringLiteral(" ");
    // A workout without sets gets the heading lines and this message, but no start line, titles or
    // rule.
    if (rowCount <= 0) {
        lines << QStringLiteral("  No workout sets have been created");
        return lines;
    }

    const int distW = distanceWidth(a, rowCount);
    const int descW = descriptionWidth(a, rowCount, o.columns);
    const int circW = circuitMarkWidth(a, rowCount);
    const bool times = ShowStartTimes(a, rowCount, o);
    // Without a clock column the start time gets a line of its own above the titles, indented like
    // the End row's time so that the two stand under each other.
    if (!times) lines << spaces(distW + 1) + clockWithoutZero(h.startMinutes) + QStringLiteral(" Start");

    const QString unit = h.course == QLatin1String("Y") ? QStringLiteral("Yards") : QStringLiteral("Meters");
    // The title and the rule grow in step: each piece added to one has a piece of equal length in
    // the other and in the set lines below. A changed width has to be changed in all three.
    QString title = RightAlign(unit, distW) + QLatin1Char(' ');
    QString rule = QString(distW, QLatin1Char('=')) + QLatin1Char(' ');
    if (times) {
        title += QStringLiteral("    Time ");
        rule += QStringLiteral("======== ");
    }
    title += spaces(circW) + PadCut(QStringLiteral("Set Description"), descW);
    rule += spaces(circW) + QString(descW, QLatin1Char('='));
    if (o.energy) {
        title += QStringLiteral(" EGY");
        rule += QStringLiteral(" ===");
    }
    if (o.strokes) {
        title += QStringLiteral(" WORK STK");
        rule += QStringLiteral(" ==== ===");
    }
    if (o.paces) {
        title += QStringLiteral("  PACE");
        rule += QStringLiteral(" =====");
    }
    lines << title << rule;

    for (int r = 1; r <= rowCount; ++r) {
        const bool end = r == rowCount;
        QString line;
        // The End row comes here only when there is no clock column. Otherwise it takes the branch
        // below like a set line, so that its time lands in that column.
        if (end && !times) {
            line = spaces(distW + 1) + cell(a, r, Clock).trimmed() + QLatin1Char(' ');
        } else {
            const QString dist = cell(a, r, Distance).trimmed();
            // A distance that evaluates to 0 prints as blanks of the full column width, which
            // keeps the later columns in line.
            line = (basDKUtil::SliceValue(dist) == 0 ? spaces(distW) : RightAlign(dist, distW)) + QLatin1Char(' ');
            if (times) line += RightAlign(cell(a, r, Clock).trimmed(), 8) + QLatin1Char(' ');
            if (circW > 0) {
                if (cell(a, r, WkType) == QLatin1String("C")) {
                    const bool first = basDKUtil::SliceValue(cell(a, r, CircuitLine)) == 1;
                    line += RightAlign(first ? cell(a, r, CircuitReps) + QStringLiteral("x{") : QStringLiteral("{"),
                                       circW);
                } else {
                    line += spaces(circW);
                }
            }
        }
        // These are the texts that descriptionWidth does not measure, so PadCut could cut them
        // short.
        if (end || (o.columns == 2 && isNoteRow(a, r)))
            line += cell(a, r, Text);
        else
            line += PadCut(cell(a, r, Text), descW);
        // A code or pace wider than its column is printed whole, never cut to another one.
        if (o.energy) line += QLatin1Char(' ') + RightAlign(cell(a, r, Energy).trimmed(), 3);
        if (o.strokes)
            line += QLatin1Char(' ') + RightAlign(cell(a, r, SetType).trimmed(), 4) + QLatin1Char(' ') +
                    RightAlign(cell(a, r, Category).trimmed(), 3);
        if (o.paces) line += QLatin1Char(' ') + RightAlign(cell(a, r, Pace).trimmed(), 5);
        lines << line;
    }
    return lines;
}

// Carriage returns end a line and line feeds are skipped, so a line feed alone breaks nothing.
// With width 10, "warm up easy" overflows at "warm up eas": "warm up" is stored, the blank is
// dropped and "eas" carries on as the start of the next line.
QStringList WrapNotes(const QString& notes, int width) {
    QStringList lines{QStringLiteral(" ")};
    QString current;
    for (const QChar ch : notes) {
        if (ch == QLatin1Char('\r')) {
            lines << (current.isEmpty() ? QStringLiteral(" ") : current);
            current.clear();
        } else if (ch == QLatin1Char('\n')) {
            continue;
        } else {
            current += ch;
            // The test runs after the character is added, so a full line followed by a blank is
            // kept whole: the last blank is then the one just added.
            if (current.size() > width) {
                const int p = int(current.lastIndexOf(QLatin1Char(' ')));
                if (p < 0) {
                    lines << current;
                    current.clear();
                } else {
                    lines << current.left(p);
                    current = current.mid(p + 1);
                }
            }
        }
    }
    // Text after the last line end is printed too rather than dropped.
    if (!current.isEmpty()) lines << current;
    return lines;
}

QStringList AnalysisBlock(const XArray& analysis, const QString& unit, const QString& title) {
    XArray display;
    int count = 0;
    // An empty array has no bounds worth asking for, so count stays 0 and only the blank line, the
    // heading and its underline come out.
    if (!analysis.isEmpty())
        for (int r = std::max(1, analysis.lowerBound(XArray::Rows)); r <= analysis.upperBound(XArray::Rows); ++r)
            basDKUtil::AddAnalysisTotals(display, count, analysis, r);
    // Minimum widths of the five columns, widened below to the longest value. The title sets the
    // least width of the name column, so it is never cut.
    int w[5] = {int(title.size()), 3, 5, 3, 5};
    for (int r = 1; r <= count; ++r)
        for (int c = 0; c < 5; ++c)
            w[c] = std::max(w[c], int(display.value(r, c).toString().trimmed().size()));
    QStringList lines{QStringLiteral(" ")};
    // The unit and "Minutes" each span a value column, the blank after it and its share column.
    // With the minimum widths that is 3 + 1 + 5 = 9 characters.
    lines << PadCut(title, w[0]) + QLatin1Char(' ') + PadCut(unit, w[1] + w[2] + 1) + QStringLiteral("  ") +
                 PadCut(QStringLiteral("Minutes"), w[3] + w[4] + 1);
    lines << QString(w[0], QLatin1Char('=')) + QLatin1Char(' ') + QString(w[1] + w[2] + 1, QLatin1Char('=')) +
                 QStringLiteral("  ") + QString(w[3] + w[4] + 1, QLatin1Char('='));
    for (int r = 1; r <= count; ++r) {
        const auto t = [&](int c) { return display.value(r, c).toString().trimmed(); };
        lines << PadCut(display.value(r, 0).toString(), w[0]) + QLatin1Char(' ') + RightAlign(t(1), w[1]) +
                     QLatin1Char(' ') + RightAlign(t(2), w[2]) + QStringLiteral("  ") + RightAlign(t(3), w[3]) +
                     QLatin1Char(' ') + RightAlign(t(4), w[4]);
    }
    return lines;
}

} // namespace kvr::basDKReports
