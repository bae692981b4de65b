/*
 * Checks a statistics request, sums workout lines by user, cycle and code, and prints the result
 * through the table DKSTATS. RunStats drives the sequence: CheckStats refuses unusable choices,
 * BuildStats makes the text rows, and these replace the table's contents before the report runs.
 * StatsCycleCount and StatsCodeList fix the two dimensions of the sums, so the column numbers used
 * while adding and while printing both depend on the order of the code list. BuildStats itself
 * writes nothing to a database, and its rows can be examined without printing.
 */
#include "core/workouts/reports/StatsBuilder.h"

#include "core/schema/WorkoutTables.h"
#include "core/workouts/engine/GroupSelection.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutInputHelpers.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <vector>

namespace kvr::basDKReports {

namespace {

struct Head {
    qint32 wkPtr = 0;
    QDate date;
    QString owner;
    // True only for a course of "Y"; any other value is converted as metres.
    bool yardsCourse = false;
};

// Reads the workouts of all owners and dates; callers filter them. BuildStats loads the list once
// and goes through it again for each user.
QList<Head> readHeads(db::Database& db) {
    QList<Head> heads;
    db::RowSet rows = db.openRowSet(QStringLiteral(
        "SELECT wk_ptr, wk_date, group_abbr, course_yls FROM WkParam "
        "ORDER BY group_abbr, subgroup_abbr, wk_date, start_time, wk_ptr"));
    if (rows.bof() && rows.eof()) return heads;
    rows.moveFirst();
    while (!rows.eof()) {
        Head h;
        h.wkPtr = rows.value(QStringLiteral("wk_ptr")).toInt();
        h.date = rows.value(QStringLiteral("wk_date")).toDate();
        h.owner = rows.value(QStringLiteral("group_abbr")).toString();
        h.yardsCourse = rows.value(QStringLiteral("course_yls")).toString() == QLatin1String("Y");
        heads << h;
        rows.moveNext();
    }
    return heads;
}

// Whole number, halves to the even neighbour.
qint64 roundEven(double v) {
    // nearbyint follows the current rounding mode, and the default mode gives the even neighbour:
    // 2.5 becomes 2 and 3.5 becomes 4.
    return qint64(std::nearbyint(v));
}

QString thousands(qint64 v) {
    // FormatThousands is given a 32-bit number, so a larger value is printed without separators
    // rather than wrapped by the cast.
    if (v > 2147483647LL || v < -2147483647LL) return QString::number(v);
    return basDKUtil::FormatThousands(qint32(v));
}

QString shortDate(const QDate& d) {
    return dates::numericText(d);
}

// The column of a code: the first entry equal to it after trimming; a code that matches none goes
// to the blank-code column ("???") rather than another code's column.
int columnOf(const QStringList& codes, const QString& code) {
    // The result is the list position plus one, because column 0 of the sums is the total; the
    // blank code at position 0 is therefore column 1. If two entries are equal after trimming, the
    // first one collects the amounts of both.
    const QString c = code.trimmed();
    for (int k = 0; k < codes.size(); ++k)
        if (codes.at(k).trimmed() == c) return k + 1;
    return 1;
}

} // namespace

int CycleDaysOf(const QString& typed) {
    // Blanks inside the text go too, so "1 4" is read as "14".
    return basDKUtil::SliceValue(QString(typed).remove(QLatin1Char(' ')));
}

bool IsValidCycleDays(int days) {
    return days >= 1 && days <= 1461;
}

// For example, 31 days in cycles of 7 give (31 + 6) / 7 = 5, the last cycle being only 3 days
// long. A cycle length of zero or less returns 0 before the division, and an end date before the
// start gives a result below 1, on which BuildStats returns no rows.
qint64 StatsCycleCount(const QDate& start, const QDate& end, int cycleDays) {
    if (cycleDays <= 0) return 0;
    const qint64 days = start.daysTo(end) + 1;
    return (days + cycleDays - 1) / cycleDays;
}

// The workout search ignores the chosen users, so a request can pass here and still find nothing
// in BuildStats. The cycle length is tested before the count because a length of 0 would give a
// count of 0 and slip under the limit. With 7-day cycles, 371 days make 53 cycles and pass, while
// 372 days make 54 and are refused. cycles stays 0 on a refusal.
QString CheckStats(db::Database& userDb, const StatsRequest& r, int& cycles) {
    cycles = 0;
    bool any = false;
    for (const Head& h : readHeads(userDb))
        if (h.date >= r.startDate && h.date <= r.endDate) {
            any = true;
            break;
        }
    if (!any) return QStringLiteral("There are no workouts within the selected date range.");
    if (!IsValidCycleDays(r.cycleDays)) return QStringLiteral("The Days in Cycle must be from 1 to 1461 days.");
    const qint64 n = StatsCycleCount(r.startDate, r.endDate, r.cycleDays);
    if (n > 53)
        return QStringLiteral("The number of cycles within the date range is ") + QString::number(n) +
               QStringLiteral(" and is not to exceed 53.");
    cycles = int(n);
    return QString();
}

QString StatsTitle(StatType type) {
    switch (type) {
    case StatType::Energy: return QStringLiteral("Energy Analysis");
    case StatType::Stroke: return QStringLiteral("Stroke Category Analysis");
    case StatType::WorkType: return QStringLiteral("Type of Work Analysis");
    case StatType::Distance: return QStringLiteral("Distance Totals");
    case StatType::Stress: return QStringLiteral("Stress Totals");
    }
    return QString();
}

// Stress ignores both the unit and the minutes choice, and distance totals ignore the minutes
// choice, just as the amounts in BuildStats do.
QString StatsSubtitle(const StatsRequest& r) {
    QString unit;
    if (r.type == StatType::Stress)
        unit = QStringLiteral("Stress Totals ");
    else if (r.type == StatType::Distance || !r.minutes)
        unit = r.yards ? QStringLiteral("Total Yards ") : QStringLiteral("Total Meters ");
    else
        unit = QStringLiteral("Total Minutes ");
    const QString cycle = r.cycleDays == 1 ? QStringLiteral("Each Day")
                                           : QStringLiteral("Every ") + QString::number(r.cycleDays) + QStringLiteral(" Days");
    return unit + cycle + QStringLiteral(" - ") + shortDate(r.startDate) + QStringLiteral(" Through ") +
           shortDate(r.endDate);
}

// Blank abbreviations are skipped, so a position in the list is not an energy level number;
// BuildStats has to find the column by the abbreviation. Stress uses the energy codes because its
// amounts are split by energy level as well.
QStringList StatsCodeList(const Session& s, StatType type) {
    QStringList codes{QStringLiteral(" ")};
    if (type == StatType::Energy || type == StatType::Stress) {
        for (int i = 1; i <= 9; ++i)
            if (i < s.gDKEnergy.size() && !s.gDKEnergy.at(i).abbr.trimmed().isEmpty()) codes << s.gDKEnergy.at(i).abbr;
    } else if (type == StatType::Stroke || type == StatType::WorkType) {
        const int kind = type == StatType::Stroke ? 2 : 1;
        for (const DKCategoryEntry& c : s.gDKCategories)
            if (c.kind == kind && !c.abbr.trimmed().isEmpty()) codes << c.abbr;
    }
    return codes;
}

// Works through one user at a time: add up the sums, choose the columns that hold an amount, then
// write them in blocks of seven. A user without any amount leaves no rows and does not count as a
// group. The request must have passed CheckStats, since the cycle length is used as a divisor and
// the count sizes the sums.
StatsBuild BuildStats(db::Database& userDb, const Session& s, const StatsRequest& r) {
    StatsBuild out;
    const int n = int(StatsCycleCount(r.startDate, r.endDate, r.cycleDays));
    if (n < 1) return out;
    const QStringList codes = StatsCodeList(s, r.type);
    const int k = int(codes.size());
    const QList<Head> heads = readHeads(userDb);
    float seq = 0;
    // Numbers the rows in one sequence across all users and stamps each with the current group
    // number, so out.groups must be raised before a user's first row. The parts of one user share
    // that number and differ only in the group name.
    const auto write = [&](const QString& text, const QString& item, const QString& group) {
        seq += 1;
        out.rows << StatsRow{text.left(140), item, seq, out.groups, group.left(100)};
    };
    // A level outside 0 to 9, or beyond the loaded list, falls back to entry 0. Null comes back
    // only when the list is empty, and callers then use a stress of 0 or a blank code.
    const auto energyOf = [&](int number) -> const DKEnergyEntry* {
        if (number < 0 || number > 9 || number >= s.gDKEnergy.size()) number = 0;
        return number < s.gDKEnergy.size() ? &s.gDKEnergy.at(number) : nullptr;
    };

    const int userRows = r.users.isEmpty() ? 0 : r.users.upperBound(XArray::Rows);
    for (int u = 1; u <= userRows; ++u) {
        const QString code = r.users.value(u, 1).toString();
        const QString name = r.users.value(u, 2).toString();
        if (r.selectedUsers && !basDKUtil::IsGroupSelected(r.users, code)) continue;
        const bool generic = IsGenericOwner(code);

        // Sums by cycle (rows) and column (0 the total, 1.. the code list).
        std::vector<std::vector<double>> sums(n + 1, std::vector<double>(k + 1, 0.0));
        for (const Head& h : heads) {
            // The generic row gathers every spelling that IsGenericOwner accepts, while other
            // users match on their trimmed code alone.
            if (generic ? !IsGenericOwner(h.owner) : h.owner.trimmed() != code.trimmed()) continue;
            if (h.date < r.startDate || h.date > r.endDate) continue;
            // Cycles count from 1: with 7-day cycles a workout 7 days after the start falls in
            // cycle 7 / 7 + 1 = 2. The date test above keeps the result from 1 to n, within the
            // bounds of sums.
            const int cycle = int(r.startDate.daysTo(h.date) / r.cycleDays) + 1;
            for (const basDKUtil::WorkoutLine& l : basDKUtil::ReadWorkoutLines(userDb, h.wkPtr)) {
                // A circuit line stands for all rounds of the circuit, so its amount is multiplied
                // by the circuit's repeat count; other lines count once.
                const double times = l.wkType == QLatin1String("C") ? double(l.circuitReps) : 1.0;
                double amount = 0;
                if (r.type == StatType::Stress) {
                    const DKEnergyEntry* e = energyOf(l.energyNo);
                    // Ten repeats of 100 at a stress factor of 3 give 10 * 100 / 100 * 3 = 30, or
                    // 33 when the course is not in yards.
                    amount = double(l.dist) * l.reps * times / 100.0 * (e ? e->stress : 0);
                    if (!h.yardsCourse) amount *= 1.1;
                } else if (r.minutes && r.type != StatType::Distance) {
                    amount = double(l.interval) * l.reps * times / 60.0;
                } else {
                    // Only a course that differs from the requested unit is converted: 100 metres
                    // shown in yards count as 109.33.
                    amount = double(l.dist) * l.reps * times;
                    if (r.yards && !h.yardsCourse) amount *= 1.0933;
                    else if (!r.yards && h.yardsCourse) amount *= 0.9146;
                }
                // Each amount is rounded to single precision before it is added. Leaving this out
                // can shift a sum that lies close to a rounding limit.
                amount = double(float(amount));
                if (amount == 0) continue;
                sums[cycle][0] += amount;
                if (r.type == StatType::Distance) {
                    sums[cycle][1] += amount;
                } else if (r.type == StatType::WorkType && l.setType.trimmed().size() > 1) {
                    // A line of several work types shares its amount among them, as the analysis does.
                    const QString types = l.setType.trimmed();
                    // Each character is a code of its own: an amount of 300 for "KP" adds 150 to K
                    // and 150 to P. The total above received the full 300 once, so the columns
                    // still add up to it before rounding.
                    for (const QChar t : types)
                        sums[cycle][columnOf(codes, QString(t))] += amount / types.size();
                } else {
                    QString lineCode;
                    if (r.type == StatType::Energy || r.type == StatType::Stress) {
                        const DKEnergyEntry* e = energyOf(l.energyNo);
                        lineCode = e ? e->abbr : QString();
                    } else {
                        lineCode = r.type == StatType::Stroke ? l.categoryAbbr : l.setType;
                    }
                    sums[cycle][columnOf(codes, lineCode)] += amount;
                }
            }
        }

        // Printed columns: the total, then every code column with an amount.
        struct Column {
            QString caption;
            // Column number in sums. It differs from the position in columns, because code columns
            // without an amount are left out.
            int source;
        };
        QList<Column> columns;
        for (int c = 0; c <= k; ++c) {
            bool used = false;
            for (int cy = 1; cy <= n && !used; ++cy)
                used = sums[cy][c] > 0;
            if (!used) {
                // A total without any amount ends the search, and the empty column list then skips
                // the user.
                if (c == 0) break;
                continue;
            }
            QString caption;
            if (c == 0) {
                if (r.type == StatType::Distance) {
                    // Distance totals print the one column, labelled as its blank code.
                    continue;
                }
                caption = r.type == StatType::Stress ? QStringLiteral("Total")
                          : r.minutes                ? QStringLiteral("Minutes")
                          : r.yards                  ? QStringLiteral("Total Yds")
                                                     : QStringLiteral("Total Mtrs");
            } else {
                caption = codes.at(c - 1).trimmed().isEmpty() ? QStringLiteral("???") : codes.at(c - 1);
            }
            columns << Column{caption, c};
        }
        if (columns.isEmpty()) continue;
        ++out.groups;

        // The first printed column's rounded cycle values make the grand total.
        qint64 grand = 0;
        // Adding the rounded values makes the Total line agree with the cycle lines above it: two
        // cycles of 10.4 print as 10 and 10 and total 20, although their exact sum would round to
        // 21.
        for (int cy = 1; cy <= n; ++cy)
            grand += roundEven(sums[cy][columns.first().source]);
        // Rounds up, so 8 columns need (8 + 6) / 7 = 2 blocks. The leading column appears in the
        // first block only, but the percentages of later blocks still refer to it.
        const int blocks = int((columns.size() + 6) / 7);
        for (int b = 0; b < blocks; ++b) {
            const QString group = blocks > 1 ? name + QStringLiteral(" - Part ") + QString::number(b + 1) : name;
            const QList<Column> part = columns.mid(b * 7, 7);
            QString header = QStringLiteral("       Date");
            QString dashes(11, QLatin1Char('-'));
            for (const Column& col : part) {
                const bool first = col.source == columns.first().source;
                // Each column takes 11 characters: the leading one as a whole, the others as 8 for
                // the value and 3 for the percentage. The dashes and every line below keep to the
                // same split.
                header += first ? RightAlign(col.caption, 11) : RightAlign(col.caption, 8) + QStringLiteral("  %");
                dashes += QLatin1Char(' ') + QString(10, QLatin1Char('-'));
            }
            write(header, QStringLiteral("B"), group);
            write(dashes, QStringLiteral("B"), group);
            QList<qint64> totals(part.size(), 0);
            // Cycles without workouts print too, as zeros, and each line carries the date of its
            // cycle's first day.
            for (int cy = 1; cy <= n; ++cy) {
                QString line = RightAlign(shortDate(r.startDate.addDays(qint64(cy - 1) * r.cycleDays)), 11);
                const double base = sums[cy][columns.first().source];
                for (int i = 0; i < part.size(); ++i) {
                    const qint64 v = roundEven(sums[cy][part[i].source]);
                    totals[i] += v;
                    if (part[i].source == columns.first().source) {
                        line += RightAlign(thousands(v), 11);
                    } else {
                        // The rounded value is set against the unrounded base: 333 of 1000.0 gives
                        // 33. A cycle with a base of 0 prints 0 instead of dividing by it.
                        const qint64 pct = (base == 0 || v == 0) ? 0 : roundEven(double(v) * 100.0 / base);
                        line += RightAlign(thousands(v), 8) + RightAlign(QString::number(pct), 3);
                    }
                }
                write(line, QStringLiteral("N"), group);
            }
            write(dashes, QStringLiteral("B"), group);
            QString total = RightAlign(QStringLiteral("Total"), 11);
            QString average = RightAlign(QStringLiteral("Average"), 11);
            for (int i = 0; i < part.size(); ++i) {
                if (part[i].source == columns.first().source) {
                    total += RightAlign(thousands(grand), 11);
                    // The average divides by all cycles of the range, including those without
                    // workouts.
                    average += RightAlign(thousands(roundEven(double(grand) / n)), 11);
                } else {
                    const qint64 pct = (grand == 0 || totals[i] == 0) ? 0 : roundEven(double(totals[i]) * 100.0 / grand);
                    total += RightAlign(thousands(totals[i]), 8) + RightAlign(QString::number(pct), 3);
                    // Averages have no percentage; three blanks take its place so the next column
                    // stays in line.
                    average += RightAlign(thousands(roundEven(double(totals[i]) / n)), 8) + QStringLiteral("   ");
                }
            }
            write(total, QStringLiteral("B"), group);
            write(average, QStringLiteral("B"), group);
        }
    }
    if (out.groups == 0) out.message = QStringLiteral("No workouts found with current filter settings.");
    return out;
}

// The template is looked for before anything is written, so a missing report file leaves the
// parameters, DKSTATS and the header as they were. RunWorkoutReport reads through the session's
// databases rather than through reportsDb, so the caller has to pass the handle of the same
// reports database.
bool RunStats(db::Database& userDb, db::Database& reportsDb, Session& s, const basReport::ReportRunner& run,
              const StatsRequest& r) {
    if (!basDKUtil::CheckDateRange(r.startDate.startOfDay(), r.endDate.startOfDay())) return false;
    // Required by CheckStats but not passed on; BuildStats derives the count again from the same
    // dates.
    int cycles = 0;
    const QString refusal = CheckStats(userDb, r, cycles);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, mb::OKOnly);
        return false;
    }
    const QString path = WorkoutTemplatePath(QStringLiteral("KVRdkstats.rpt"));
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("Cannot find the report file named: ") + path, mb::OKOnly);
        return false;
    }
    if (!basDKUtil::CheckDKReportTables(reportsDb)) return false;
    if (!WriteReportParameters(reportsDb, 10, QStringLiteral("B"), 1)) {
        MsgBox(QStringLiteral("Problem entering report parameters !"), mb::OKOnly);
        return false;
    }
    const StatsBuild build = BuildStats(userDb, s, r);
    {
        db::Transaction t(reportsDb);
        // The table holds one run at a time. It is emptied even if the build made no rows, and the
        // message is shown only after the commit.
        reportsDb.execute(QStringLiteral("DELETE FROM DKSTATS"));
        for (const StatsRow& row : build.rows)
            reportsDb.execute(QStringLiteral("INSERT INTO DKSTATS (text_line, item_type, seq_no, event_change, "
                                             "group_name) VALUES (?, ?, ?, ?, ?)"),
                              {row.text, row.itemType, double(row.seqNo), row.eventChange, row.groupName});
        t.commit();
    }
    if (!build.message.isEmpty()) {
        MsgBox(build.message, mb::OKOnly);
        return false;
    }
    FillWorkoutReportHeader(reportsDb, StatsTitle(r.type), StatsSubtitle(r), QStringLiteral(" "));
    return RunWorkoutReport(s, run, path, QStringLiteral("Statistics"), false);
}

} // namespace kvr::basDKReports
