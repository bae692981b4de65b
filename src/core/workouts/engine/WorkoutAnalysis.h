#pragma once

#include "core/app/Session.h"
#include "platform/grid/XArray.h"

namespace kvr::db {
class Database;
}

namespace kvr::basDKUtil {

// Columns of an analysis array (rows 1..N): name, distance, distance share "12.50%", time in
// seconds, time share, sort key (distance as eight digits).
namespace AnalCol {
constexpr int Name = 0, Distance = 1, DistanceShare = 2, Seconds = 3, TimeShare = 4, SortKey = 5, Last = 5;
}

// Breaks the distance and time of workout wkPtr down by energy level, type of work and stroke
// category (its lines in table Workout, in line order). Each array gets a row per code and the
// undefined row, named, with shares of the totals, sorted by distance, largest first. False when
// the workout has no line with a distance. Energy numbers outside 0..9 count as undefined.
bool AnalyzeWorkout(db::Database& db, qint32 wkPtr, XArray& energyAnalysis, XArray& workTypeAnalysis,
                    XArray& strokeAnalysis, const Session& s);

// Appends the display row of analysis row `row` to display (columns 0..6: name, distance with
// separators, distance share, minutes with one decimal cut, time share, " ", "Y") and counts it;
// a row without distance adds nothing.
void AddAnalysisTotals(XArray& display, int& displayCount, const XArray& analysis, int row);

// The name of an energy abbreviation ("Undefined" when none or blank).
QString GetEnergyName(const Session& s, const QString& abbreviation);
// The name of a work category (kind 1) or stroke category (kind 2); "Undefined" when none.
QString GetCategoryName(const Session& s, const QString& abbreviation, int kind);
// The value with exactly two decimals, cut: 12.5 gives 12.50, two thirds of 100 gives 66.66.
QString FormatTwoDecimals(double value);
// The zeros that give a number text two decimals: ".00", "0", "00" or nothing.
QString TwoDecimalSuffix(const QString& text);

} // namespace kvr::basDKUtil
