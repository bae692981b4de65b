#pragma once

#include <QtGlobal>
#include <vector>

namespace kvr::db {
class Database;
}

// Equal-time alternatives of a set: the set's total time (reps x interval) split into more or fewer
// repetitions, each on the whole-second interval that fits, keeping at least 50 seconds per 100.
namespace kvr::workouts {

struct Permutation {
    int reps = 0;
    qint32 interval = 0; // seconds
};

// From max(reps + 12, 2 x reps) repetitions down to 1; startRow (1-based) is the set's own split,
// 0 when it is not in the list.
std::vector<Permutation> BuildPermutations(int reps, qint32 dist, qint32 interval, int& startRow);

// Rounding choices: 0 none, 1 down, 2 up, to a multiple of 5 seconds. An interval is never rounded
// to 0 (an interval of 1 to 4 seconds rounded down stays as it is).
qint32 RoundInterval(qint32 interval, int choice);

// Writes the repetitions and interval of line `line` of workout wkPtr; false when there is no such line.
bool StoreSetPermutation(db::Database& db, qint32 wkPtr, int line, int reps, qint32 interval);

} // namespace kvr::workouts
