/*
 * Checks the data behind the graphs of race times and health values: which rows are chosen, in
 * what order they become points, how the axes are bounded, and the texts of labels, details and
 * footnotes. The axis and detail tests call plain functions with fixed numbers and need no
 * database. Most others write meets, results or health entries through the fixture's helpers, run
 * GraphResults or GraphHealth, and read back points, dates and recorded messages. The order of day
 * and month is set before each fixture test and reset after it, as the row labels depend on it.
 */
#include "core/reports/graphs/GraphData.h"
#include "core/reports/graphs/HealthGraph.h"
#include "core/reports/graphs/ResultsGraph.h"
#include "ReportsTestSupport.h"
#include "platform/text/DateOrder.h"
#include "support/NamedRows.h"
#include "support/TestEnv.h"

using namespace kvr::graphs;
using reportstest::ReportsTest;
using kvrtest::script;

namespace {

class GraphsTest : public ReportsTest {
protected:
    // The axis labels print in the user's order of day and month; these are read month first.
    void SetUp() override {
        ReportsTest::SetUp();
        kvrtest::useDateOrder(0);
    }
    // The date order outlives the fixture object, so it is put back here; otherwise later tests
    // would read their dates month first.
    void TearDown() override {
        kvrtest::useDateOrder(-1);
        ReportsTest::TearDown();
    }
    qint32 addMeet(const QString& name, const QDate& start, const QString& type = QString()) {
        QVariantMap m{{"MName", name}, {"Start", start}, {"End", start}};
        if (!type.isEmpty()) m.insert("Type", type);
        return addRow(userDb(), QStringLiteral("MEET"), m, QStringLiteral("Meet")).toInt();
    }
    // A result under an event of its race, with the swimmer written first when missing.
    void addResult(qint32 meet, qint32 athlete, int score, const QString& course = "Y", const QString& fp = "F",
                   int stroke = 1, int distance = 100, const QString& ir = "I") {
        kvrtest::addSwimmerIfMissing(userDb(), athlete);
        const qint32 event = kvrtest::addRaceEvent(userDb(), meet, distance, stroke, ir);
        addRow(userDb(), QStringLiteral("RESULT"),
               {{"MEET", meet}, {"MTEVENT", event}, {"ATHLETE", athlete}, {"SCORE", score}, {"COURSE", course},
                {"F_P", fp}, {"STROKE", stroke}, {"DISTANCE", distance}, {"I_R", ir}, {"NT", 0}});
    }
    // A health entry: its calendar row (type 6) and its health row with the same ID.
    void addHealth(qint32 athlete, const QDate& day, const QVariant& hr, const QVariant& sleep,
                   const QVariant& weight, const QVariant& wellness, const QTime& start = QTime(7, 0)) {
        kvrtest::addSwimmerIfMissing(userDb(), athlete);
        // The key made by tblEvents is used again in tblHealth. The start time sits on a fixed
        // date and tells apart two entries of the same day.
        const QVariant id = addRow(userDb(), QStringLiteral("tblEvents"),
                                   {{"Athlete", athlete}, {"DATE", day}, {"Type", 6},
                                    {"StartTime", QDateTime(QDate(1900, 1, 1), start)}},
                                   QStringLiteral("ID"));
        addRow(userDb(), QStringLiteral("tblHealth"),
               {{"ID", id}, {"Athlete", athlete}, {"DATE", day}, {"HR", hr}, {"SLEEP", sleep}, {"WEIGHT", weight},
                {"WELLNESS", wellness}});
    }
    // Matches what addResult writes by default: course index 1 selects Y, so a result given with
    // L, stroke 2 or relay mark R stays out.
    ResultsGraphFilter freeHundred(qint32 athlete) {
        ResultsGraphFilter f;
        f.athlete = athlete;
        f.courseIndex = 1;
        f.stroke = 1;
        f.distance = 100;
        return f;
    }
};

// Times are in hundredths and the axis in whole seconds. The bottom is the fastest time less half
// the span: for 5831 to 6247 the pad is 208, and 56.23 rounds to 56. The top is the next whole
// second above the slowest time, so 90.00 gives 91. The divisions are top less bottom, 63 - 56 =
// 7, up to the cap.
TEST(GraphAxes, TimeAxisForGivenTimes) {
    struct Case {
        qint32 min, max;
        int bottom, top, divisions;
    };
    const Case cases[] = {
        {5831, 6247, 56, 63, 7},   // pad 208: bottom 56.23 -> 56
        {6000, 6040, 59, 61, 2},   // bottom 59.80 -> 60, not below 60.00 -> 59
        {3000, 9000, 0, 91, 10},   // divisions capped at 10
        {6050, 6050, 60, 61, 1},   // one time: 60.50 -> 60 (half to even), below 60.50 so it stays
    };
    for (const Case& c : cases) {
        const TimeAxis a = resultsTimeAxis(c.min, c.max);
        EXPECT_EQ(a.bottom, c.bottom) << c.min << " " << c.max;
        EXPECT_EQ(a.top, c.top) << c.min << " " << c.max;
        EXPECT_EQ(a.majorDivisions, c.divisions) << c.min << " " << c.max;
        EXPECT_EQ(a.minorDivisions, 2);
    }
    EXPECT_EQ(axisTimeLabel(5600), QStringLiteral(":56.00"));
    EXPECT_EQ(axisTimeLabel(5650), QStringLiteral(":56.50"));
    EXPECT_EQ(axisTimeLabel(6300), QStringLiteral("1:03.00"));
}

TEST(GraphAxes, HealthAxis) {
    struct Case {
        double min, max, axisMin, axisMax;
    };
    // Close values round the bottom up to (or above) the lowest one: it moves a step down.
    const Case cases[] = {{60, 80, 40, 90}, {20, 80, 0, 90}, {70, 75, 60, 80}, {68, 69, 60, 80}, {70, 70, 60, 80}, {3, 3, 0, 10}};
    // In each case the lowest value lies above the bottom and the highest below the top, even for
    // a single value: 70 alone gives 60 to 80.
    for (const Case& c : cases) {
        double lo = -1, hi = -1;
        healthAxis(c.min, c.max, lo, hi);
        EXPECT_EQ(lo, c.axisMin) << c.min << " " << c.max;
        EXPECT_EQ(hi, c.axisMax) << c.min << " " << c.max;
    }
}

TEST(GraphAxes, DistanceListEntries) {
    // Entries 11 to 13 give the codes 9991 to 9993 in place of a length; the diving test below
    // uses 9993 with stroke 6. Entry 0 gives 0.
    const std::pair<int, int> cases[] = {{1, 25}, {3, 100}, {10, 1650}, {11, 9991}, {12, 9992}, {13, 9993}, {0, 0}};
    for (auto [entry, distance] : cases) EXPECT_EQ(graphDistance(entry), distance) << entry;
}

TEST(PointDetails, Texts) {
    // The graph holds sleep in tenths of an hour, so 75 is shown as 7.5 hours, while the other
    // values print as they are. Heart rate has no unit, which leaves two blanks at the end.
    const auto sleep = healthPointDetails(QStringLiteral("3/7/2024"), QStringLiteral("Sleep"), 75);
    EXPECT_EQ(sleep.panel1, QStringLiteral(" 3/7/2024 "));
    EXPECT_EQ(sleep.panel2, QStringLiteral(" Sleep  7.5 hours "));
    EXPECT_EQ(healthPointDetails("d", "Weight", 150).panel2, QStringLiteral(" Weight  150 lbs "));
    EXPECT_EQ(healthPointDetails("d", "Wellness", 1).panel2, QStringLiteral(" Wellness  1 % "));
    EXPECT_EQ(healthPointDetails("d", "Heart Rate", 62).panel2, QStringLiteral(" Heart Rate  62  "));
    const auto time = resultsPointDetails(QStringLiteral("1/15/2004"), 6247, QStringLiteral("Winter Open"));
    EXPECT_EQ(time.panel1, QStringLiteral(" 1/15/2004 "));
    EXPECT_EQ(time.panel2, QStringLiteral(" 1:02.47   Winter Open "));
}

TEST_F(GraphsTest, ResultsInDateRoundAndTimeOrderWithFastestFirstOfEqual) {
    const qint32 a = 7;
    const qint32 m1 = addMeet("Spring", QDate(2024, 3, 2));
    const qint32 m2 = addMeet("Summer", QDate(2024, 6, 8));
    addResult(m2, a, 6100, "Y", "F");
    addResult(m2, a, 6000, "Y", "P");
    addResult(m1, a, 6000, "Y", "F");
    addResult(m1, a, 6200, "L", "F");     // other course
    addResult(m1, a, 5900, "Y", "F", 2);  // other stroke
    addResult(m1, 8, 5000, "Y", "F");     // other swimmer
    addResult(m1, a, 5800, "Y", "F", 1, 100, "R"); // a relay leg that is no lead-off
    // Seven results are written and three remain. On 8 June the prelim of 6000 comes before the
    // final of 6100 though it was written later. The two times of 6000 tie for the fastest, and
    // fastestPoint must be 1.
    const auto g = GraphResults(userDb(), freeHundred(a), false, QDate());
    ASSERT_TRUE(g.has_value());
    ASSERT_EQ(g->points.size(), 3);
    EXPECT_EQ(g->points[0].score, 6000);
    EXPECT_EQ(g->points[1].score, 6000); // the prelim before the final of the same day
    EXPECT_EQ(g->points[2].score, 6100);
    EXPECT_EQ(g->fastestPoint, 1);
    EXPECT_EQ(g->since, QDate(2024, 3, 2));
    EXPECT_EQ(g->data.rowLabels, (QStringList{"03/02/2024", "06/08/2024", "06/08/2024"}));
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(GraphsTest, MeetTypeWithQuoteIsABoundValue) {
    const qint32 a = 7;
    const qint32 m1 = addMeet("A", QDate(2024, 3, 2), "O'X");
    const qint32 m2 = addMeet("B", QDate(2024, 3, 9), "O'X");
    const qint32 m3 = addMeet("C", QDate(2024, 3, 16), "CH");
    for (qint32 m : {m1, m2, m3}) addResult(m, a, 6000 + m);
    ResultsGraphFilter f = freeHundred(a);
    // Put into the query's text, the quote in O'X would end the string early; as a bound value it
    // matches two meets and leaves out the one of type CH.
    f.meetType = QStringLiteral("O'X");
    const auto g = GraphResults(userDb(), f, false, QDate());
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->points.size(), 2);
}

TEST_F(GraphsTest, DivingDistancesGraph) {
    const qint32 m1 = addMeet("A", QDate(2024, 3, 2));
    const qint32 m2 = addMeet("B", QDate(2024, 3, 9));
    addResult(m1, 7, 20000, "Y", "F", 6, 9993);
    addResult(m2, 7, 21000, "Y", "F", 6, 9993);
    ResultsGraphFilter f = freeHundred(7);
    f.stroke = 6;
    f.distance = graphDistance(13);
    EXPECT_EQ(resultsGraphRows(userDb(), f).size(), 2);
}

TEST_F(GraphsTest, DateWindowResetsThenRefuses) {
    const qint32 m1 = addMeet("A", QDate(2023, 3, 2));
    const qint32 m2 = addMeet("B", QDate(2024, 3, 9));
    addResult(m1, 7, 6000);
    addResult(m2, 7, 6100);
    // The window leaves one result: reset to all dates.
    auto g = GraphResults(userDb(), freeHundred(7), true, QDate(2024, 1, 1));
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->points.size(), 2);
    EXPECT_EQ(g->since, QDate(2023, 3, 2));
    EXPECT_EQ(script().messages(),
              QStringList{"Not enough results for selected date range.  Resetting to ALL results."});
    // The window keeps both: no message, the since date stays.
    script().clear();
    // Here since stays at the date asked for, though the first result is from 2 March 2023; the
    // reset above moved it to that result.
    g = GraphResults(userDb(), freeHundred(7), true, QDate(2023, 1, 1));
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->since, QDate(2023, 1, 1));
    EXPECT_TRUE(script().messages().isEmpty());
    // One result only, without a window: both messages and no graph.
    script().clear();
    ResultsGraphFilter back = freeHundred(7);
    back.stroke = 2;
    addResult(m1, 7, 7000, "Y", "F", 2);
    // The reset is announced even when no window was asked for; the one result of stroke 2 is
    // still too few, so the second message follows.
    EXPECT_FALSE(GraphResults(userDb(), back, false, QDate()).has_value());
    EXPECT_EQ(script().messages(),
              (QStringList{"Not enough results for selected date range.  Resetting to ALL results.",
                           "You need at least 2 results to graph that Stroke/Distance combination"}));
}

TEST_F(GraphsTest, FootNotes) {
    EXPECT_EQ(resultsFootNote("Smith, Ann B", " 100", "Free", QDate(2024, 3, 7), QDate(2024, 6, 1)),
              QStringLiteral(" Smith, Ann B  100 Free 07-Mar-24 to 01-Jun-24"));
    // 99 names no single value, so the swimmer's name stands alone and the dates are dropped; 2
    // names Sleep, and an empty first date leaves just its blank before the arrow.
    EXPECT_EQ(healthFootNote("Ann Smith", 99, "1/1/2024", "2/1/2024"), QStringLiteral(" Ann Smith"));
    EXPECT_EQ(healthFootNote("Ann Smith", 2, "", "2/1/2024"), QStringLiteral(" Ann Smith Sleep  > 2/1/2024 "));
}

TEST_F(GraphsTest, HealthOfOneSwimmerWithGapsAndSleepScaling) {
    addHealth(7, QDate(2024, 1, 3), 62, 7.5, 150, 80, QTime(9, 0));
    addHealth(7, QDate(2024, 1, 3), 0, 8, 0, 0, QTime(6, 0));   // same day, earlier
    addHealth(7, QDate(2024, 1, 5), 0, 0, 151, 1);
    addHealth(7, QDate(2024, 1, 6), 0, 0, 0, 0);                // nothing chosen above 0
    addHealth(8, QDate(2024, 1, 4), 70, 9, 120, 90);            // another swimmer
    HealthChoice all{true, true, true, true};
    // A value of 0 counts as not entered and becomes a gap, and sleep is held times ten, 7.5 as
    // 75. The 06:00 entry comes first though it was written second, and 6 January drops out, so
    // three rows remain.
    auto g = GraphHealth(userDb(), 7, all, QDate(), QDate());
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->data.seriesLabels, (QStringList{"Heart Rate", "Sleep", "Weight", "Wellness"}));
    EXPECT_EQ(g->data.rowLabels, (QStringList{"01/03/2024", "01/03/2024", "01/05/2024"}));
    using V = std::vector<std::optional<double>>;
    EXPECT_EQ(g->data.values[0], (V{std::nullopt, 62.0, std::nullopt}));
    EXPECT_EQ(g->data.values[1], (V{80.0, 75.0, std::nullopt}));
    EXPECT_EQ(g->data.values[2], (V{std::nullopt, 150.0, 151.0}));
    EXPECT_EQ(g->data.values[3], (V{std::nullopt, 80.0, 1.0})); // a wellness of 1 is a point
    EXPECT_FALSE(g->since.isValid());
    EXPECT_EQ(g->end, QDate(2024, 1, 5));
    // One axis serves all four series: the lowest point is the wellness of 1 and the highest the
    // weight of 151, giving 0 to 160.
    EXPECT_EQ(g->axisMin, 0);
    EXPECT_EQ(g->axisMax, 160);

    // Heart rate alone: entries without a heart rate are left out, so only one remains.
    EXPECT_FALSE(GraphHealth(userDb(), 7, HealthChoice{true, false, false, false}, QDate(), QDate()));
    EXPECT_EQ(script().messages(), QStringList{"You need at least 2 entries to graph."});

    // A date window: the since date becomes the first entry's.
    g = GraphHealth(userDb(), 7, HealthChoice{false, false, true, false}, QDate(2024, 1, 1), QDate(2024, 1, 5));
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->since, QDate(2024, 1, 3));
    EXPECT_EQ(g->end, QDate(2024, 1, 5));
    // The 06:00 entry has no weight, so two rows remain, 150 and 151. Unlike in the results graph,
    // since has moved from the date asked for, 1 January, to the first entry shown.
    EXPECT_EQ(g->data.rowLabels.size(), 2);
}

} // namespace
