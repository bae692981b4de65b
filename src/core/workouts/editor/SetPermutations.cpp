/*
 * Lists the ways to split a set's total time over other repetition counts, rounds a chosen
 * interval and writes the choice to the workout line.
 */
#include "core/workouts/editor/SetPermutations.h"

#include "platform/db/Database.h"

#include <algorithm>

namespace kvr::workouts {

std::vector<Permutation> BuildPermutations(int reps, qint32 dist, qint32 interval, int& startRow) {
    std::vector<Permutation> out;
    startRow = 0;
    if (reps < 1 || interval < 1) return out;
    const qint64 total = qint64(reps) * interval;
    const int first = std::max(reps + 12, 2 * reps);
    for (int r = first; r >= 1; --r) {
        const qint64 c = total / r;
        // Drops splits under half a second per unit of distance. For 10 x 100 on 90 seconds, 900 /
        // 19 = 47 fails and 900 / 18 = 50 passes, so the list starts at 18 and startRow is 9.
        if (2 * c < dist || c > 2147483647) continue;
        out.push_back({r, qint32(c)});
        if (r == reps) startRow = int(out.size());
    }
    return out;
}

qint32 RoundInterval(qint32 interval, int choice) {
    // The last digit decides: 93 goes to 90 or 95, 97 to 95 or 100.
    const int d = int(interval % 10);
    qint32 out = interval;
    if (choice == 1) {
        if (d >= 1 && d <= 4) out = interval - d;
        else if (d >= 6) out = interval - d + 5;
    } else if (choice == 2) {
        if (d >= 1 && d <= 4) out = interval + 5 - d;
        else if (d >= 6) out = interval + 10 - d;
    }
    // A set with repetitions always keeps a send-off: rounding never gives 0.
    return out > 0 ? out : interval;
}

// When several rows share the line number, only the lowest rowid changes.
bool StoreSetPermutation(db::Database& db, qint32 wkPtr, int line, int reps, qint32 interval) {
    return db.execute(QStringLiteral("UPDATE Workout SET set_reps = ?, set_interval = ? WHERE rowid = (SELECT rowid "
                                     "FROM Workout WHERE wk_ptr = ? AND wk_line = ? ORDER BY rowid LIMIT 1)"),
                      {reps, interval, wkPtr, line}) > 0;
}

} // namespace kvr::workouts
