#pragma once

#include "core/app/Session.h"
#include "platform/grid/XArray.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace kvr::db {
class Database;
}

namespace kvr::basDKUtil {

// One Workout row as the engine and the analysis read it: numbers through their text form (no
// value reads as 0), rounded half to even; texts with no value read as empty text.
struct WorkoutLine {
    QString lineText; // wk_line as a decimal text
    QString wkType;
    int circuitLine = 0;
    int circuitTot = 0;
    int circuitReps = 0;
    qint32 reps = 0;
    qint32 dist = 0;
    qint32 interval = 0;
    QString desc;
    QString note;
    int energyNo = 0;
    QString setType;
    QString categoryAbbr;
    qint32 totYards = 0;
    QVariant storedStart; // set_starttime as stored (Null when it holds no value)
};

// Reads the lines of workout wkPtr from table Workout in line order (index wkptrline), in one query.
std::vector<WorkoutLine> ReadWorkoutLines(db::Database& db, qint32 wkPtr);

// The energy entry of a number; numbers outside 0..9 (or a list not loaded) are the undefined level.
DKEnergyEntry EnergyEntryOf(const Session& s, int energyNo);

// Columns of the workout line array.
namespace LineCol {
constexpr int Line = 0, Distance = 1, Clock = 2, Circuit = 3, Text = 4, Energy = 5, SetType = 6, Category = 7,
              Pace = 8, WkType = 10, CircuitLine = 11, CircuitTot = 12, CircuitReps = 13, Reps = 14, Dist = 15,
              Interval = 16, Desc = 17, EnergyNo = 18, SortKey = 19, Last = 19;
}

// Lays workout wkPtr out into lineArray (rows 1..n and the End row n+1, columns 0..19 of texts):
// start clock times, line and circuit distances, set and pace texts, and the totals. totalStress,
// totalDistance and rowCount are set (0 and the array untouched when the workout has no lines).
// With writeBack the recomputed tot_yards and set_starttime are stored where they differ (in one
// transaction unless the caller holds one).
// startTime is in minutes since midnight, restPeriod in seconds; paceDistance is 50 or 100 (0 or
// less shows no paces); course "Y" yards, anything else metres ("M" also scales the stress by 1.1).
// Errors go to the error handler as "basDKUtil.gGetWorkoutLines"; a retry starts the layout again.
void gGetWorkoutLines(db::Database& db, XArray& lineArray, bool writeBack, qint32 wkPtr, qint32& totalStress,
                      qint32& totalDistance, int& rowCount, int paceDistance, const QString& course,
                      qint32 restPeriod, bool stressFlag, qint32 startTime, const Session& s);

} // namespace kvr::basDKUtil
