/*
 * Checks how a workout's lines are summed into three tables, by energy level, work type and
 * stroke, and how a row of such a table becomes a display row. Each test stores lines under a
 * workout key, runs the analysis into the fixture's three arrays and compares the rows as joined
 * text. The expected figures pin down the arithmetic: shares and minutes are cut, split distances
 * are rounded to even, and circuits are multiplied by their rounds.
 */
#include "WorkoutFixture.h"

#include "core/workouts/engine/WorkoutAnalysis.h"

using namespace kvr;
using namespace kvr::basDKUtil;

namespace {

class WorkoutAnalysisTest : public WorkoutFixture {
protected:
    bool analyse(int wkPtr) {
        return AnalyzeWorkout(*m_db, wkPtr, energy, work, stroke, session());
    }
    // "name|distance|share|seconds|share" of every row.
    static QStringList rows(const XArray& a) {
        QStringList out;
        // Rows count from 1 but columns from 0.
        for (int r = 1; r <= a.upperBound(XArray::Rows); ++r) {
            QStringList cells;
            for (int c = 0; c <= 4; ++c)
                cells << a.value(r, c).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    XArray energy, work, stroke;
};

TEST_F(WorkoutAnalysisTest, OneLineGivesItsRowAndTheUndefinedRowLast) {
    // 4 x 100 is 400 in distance and 4 x 90 is 360 seconds. The Undefined row is present even with
    // nothing in it.
    add(1, {.reps = 4, .dist = 100, .interval = 90, .energy = 1, .setType = "S", .category = "FR"});
    ASSERT_TRUE(analyse(1));
    EXPECT_EQ(rows(energy), QStringList({"Warm-up/Recovery|400|100.00%|360|100.00%", "Undefined|0|0.00%|0|0.00%"}));
    EXPECT_EQ(rows(work), QStringList({"Swim|400|100.00%|360|100.00%", "Undefined|0|0.00%|0|0.00%"}));
    EXPECT_EQ(rows(stroke), QStringList({"Free|400|100.00%|360|100.00%", "Undefined|0|0.00%|0|0.00%"}));
    // The distance is padded with zeros to eight digits, so that comparing keys as text gives the
    // numeric order.
    EXPECT_EQ(energy.value(1, AnalCol::SortKey).toString(), "00000400");
}

TEST_F(WorkoutAnalysisTest, NothingToAnalyse) {
    EXPECT_FALSE(analyse(1));
    // Both lines come to a distance of 0, one for want of reps and the other for want of length,
    // so workout 2 counts as empty although it has lines.
    add(2, {.reps = 0, .dist = 100, .interval = 90});
    add(2, {.line = 2, .reps = 4, .dist = 0, .interval = 90});
    EXPECT_FALSE(analyse(2));
    EXPECT_FALSE(analyse(99));
}

TEST_F(WorkoutAnalysisTest, WorkTypeSharesSplitAndRoundToEven) {
    const struct {
        int dist;
        const char* setType;
        QStringList expected;
    } cases[] = {
        {150, "SK", {"Swim|75", "Kick|75", "Undefined|0"}},
        {50, "SKPD", {"Swim|12", "Kick|12", "Pull|12", "Drill|12", "Undefined|0"}},
        {150, "SKPD", {"Swim|38", "Kick|38", "Pull|38", "Drill|38", "Undefined|0"}},
        {100, "SS", {"Swim|100", "Undefined|0"}},
        {100, "XY", {"Undefined|50", "Undefined|50", "Undefined|0"}},
    };
    int wk = 0;
    for (const auto& c : cases) {
        add(++wk, {.reps = 1, .dist = c.dist, .interval = 60, .setType = c.setType});
        ASSERT_TRUE(analyse(wk));
        QStringList got;
        for (int r = 1; r <= work.upperBound(XArray::Rows); ++r)
            got << work.value(r, 0).toString() + QLatin1Char('|') + work.value(r, 1).toString();
        // Rows of equal distance come in no defined order.
        QStringList expected = c.expected;
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected) << c.setType << c.dist;
    }
}

TEST_F(WorkoutAnalysisTest, SharesAreCutNotRounded) {
    // Of 300 in all, 200 is 66.666 percent and shows as 66.66. The second line has no interval, so
    // it adds distance but no time.
    add(1, {.line = 1, .reps = 1, .dist = 100, .interval = 60, .energy = 1});
    add(1, {.line = 2, .reps = 1, .dist = 200, .interval = 0, .energy = 2});
    ASSERT_TRUE(analyse(1));
    EXPECT_EQ(rows(energy), QStringList({"Aerobic|200|66.66%|0|0.00%", "Warm-up/Recovery|100|33.33%|60|100.00%",
                                         "Undefined|0|0.00%|0|0.00%"}));
    // 0.29 * 100 is slightly below 29 in a double, so plain cutting would give 28.99; the last
    // case demands 29.00.
    const struct {
        double value;
        const char* text;
    } cases[] = {{12.5, "12.50"}, {100, "100.00"}, {200.0 / 3, "66.66"}, {0, "0.00"}, {12.5 / 100, "0.12"},
                 {29.0, "29.00"}, {0.29 * 100, "29.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatTwoDecimals(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(WorkoutAnalysisTest, CircuitLinesCountTheirRounds) {
    // The lines differ only in their type. Type C gives 2 x 50 x 3 = 300 and 2 x 60 x 3 = 360
    // seconds; type S ignores the three rounds and gives 100 and 120.
    add(1, {.type = "C", .reps = 2, .dist = 50, .interval = 60, .circuitLine = 1, .circuitReps = 3});
    add(2, {.type = "S", .reps = 2, .dist = 50, .interval = 60, .circuitLine = 1, .circuitReps = 3});
    ASSERT_TRUE(analyse(1));
    EXPECT_EQ(rows(energy).first(), "Undefined|300|100.00%|360|100.00%");
    ASSERT_TRUE(analyse(2));
    EXPECT_EQ(rows(energy).first(), "Undefined|100|100.00%|120|100.00%");
}

TEST_F(WorkoutAnalysisTest, EnergyNumbersOutsideTheListAreUndefined) {
    add(1, {.line = 1, .reps = 1, .dist = 100, .interval = 60, .energy = 12});
    add(1, {.line = 2, .reps = 1, .dist = 100, .interval = 60, .energy = -3});
    add(1, {.line = 3, .reps = 1, .dist = 200, .interval = 60, .energy = 5}); // a blank level
    ASSERT_TRUE(analyse(1));
    // All three lines fall into the one closing Undefined row: 100 + 100 + 200 = 400, and 3 x 60 =
    // 180 seconds.
    EXPECT_EQ(rows(energy), QStringList({"Undefined|400|100.00%|180|100.00%"}));
}

TEST_F(WorkoutAnalysisTest, DisplayRows) {
    XArray analysis(1, 2, 0, 5);
    const QVariant r1[] = {QStringLiteral("Aerobic"), 1500, QStringLiteral("75.00%"), 100, QStringLiteral("50.00%")};
    const QVariant r2[] = {QStringLiteral("Undefined"), 0, QStringLiteral("0.00%"), 0, QStringLiteral("0.00%")};
    for (int c = 0; c < 5; ++c) {
        analysis.setValue(1, c, r1[c]);
        analysis.setValue(2, c, r2[c]);
    }
    XArray display;
    int count = 0;
    // A row without distance adds nothing to the display, so the count stays 0.
    AddAnalysisTotals(display, count, analysis, 2);
    EXPECT_EQ(count, 0);
    AddAnalysisTotals(display, count, analysis, 1);
    ASSERT_EQ(count, 1);
    QStringList cells;
    for (int c = 0; c <= 6; ++c)
        cells << display.value(1, c).toString();
    EXPECT_EQ(cells, QStringList({"Aerobic", "1,500", "75.00%", "1.6", "50.00%", " ", "Y"}));
    const struct {
        int seconds;
        const char* minutes;
    } cases[] = {{90, "1.5"}, {100, "1.6"}, {120, "2.0"}, {1, "0.0"}};
    // Each call appends a row and moves count on to it, so count is the index to read. Minutes are
    // cut to one decimal: 100 seconds is 1.666 and shows as 1.6.
    for (const auto& c : cases) {
        analysis.setValue(1, AnalCol::Seconds, c.seconds);
        AddAnalysisTotals(display, count, analysis, 1);
        EXPECT_EQ(display.value(count, 3).toString(), QString::fromLatin1(c.minutes)) << c.seconds;
    }
}

} // namespace
