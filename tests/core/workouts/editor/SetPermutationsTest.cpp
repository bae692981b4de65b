/*
 * Checks how a set's total time is split into other counts of repetitions, which row stands for
 * the set itself, and how intervals are rounded to five seconds.
 */
#include "core/workouts/editor/SetPermutations.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace kvr::workouts;

TEST(SetPermutations, EqualTimeSplitsWithTheSetItselfAsStartRow) {
    struct Case {
        int reps;
        qint32 dist, interval;
        const char* expected;
        int startRow;
    };
    // Four repetitions at 90 take 360 seconds, so three get 120 each and one gets 360. Start rows
    // count from 1, which makes 4@90 row 4; 0 means there is no row.
    const Case cases[] = {
        {4, 100, 90, "7@51 6@60 5@72 4@90 3@120 2@180 1@360", 4},
        {1, 400, 180, "", 0}, // too fast for any split
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the start row is written even when no split is found.
        int start = -1;
        const auto sets = BuildPermutations(c.reps, c.dist, c.interval, start);
        QStringList out;
        for (const Permutation& p : sets)
            out << QStringLiteral("%1@%2").arg(p.reps).arg(p.interval);
        EXPECT_EQ(out.join(' '), QString::fromLatin1(c.expected)) << c.reps;
        EXPECT_EQ(start, c.startRow);
    }
    int twelve = 0;
    const auto sets = BuildPermutations(12, 50, 60, twelve);
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front().reps, 24); // max(12 + 12, 2 x 12)
    EXPECT_EQ(sets[std::size_t(twelve - 1)].reps, 12);
    // An hour or more keeps its seconds.
    int start = 0;
    const auto slow = BuildPermutations(2, 100, 3700, start);
    EXPECT_EQ(slow.back().interval, 7400);
}

TEST(SetPermutations, RoundingToFiveSecondsNeverGivesZero) {
    // Choice 0 keeps the interval, 1 rounds down and 2 rounds up. Rounding 3 down would give 0, so
    // it stays 3.
    const struct {
        qint32 interval;
        int choice;
        qint32 expected;
    } cases[] = {{51, 0, 51}, {51, 1, 50}, {51, 2, 55}, {72, 1, 70}, {72, 2, 75}, {90, 1, 90}, {90, 2, 90},
                 {83, 1, 80}, {87, 1, 85}, {83, 2, 85}, {87, 2, 90}, {3, 1, 3},   {3, 2, 5},   {95, 1, 95}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundInterval(c.interval, c.choice), c.expected) << c.interval << " " << c.choice;
}
