/*
 * Checks how stored workout lines are laid out as display rows with clock times, paces, distances
 * and stress, closed by a row of totals. Tests add lines under a workout key and run the engine
 * through one helper that supplies ordinary settings. The clock is the thread through most of
 * them: a set's duration moves it on, a rest may follow, and the next row shows the whole minute.
 * With write-back on, distances and start times also go into the table, where later runs read
 * them.
 */
#include "WorkoutFixture.h"

#include "core/workouts/engine/WorkoutEngine.h"

using namespace kvr;
using namespace kvr::basDKUtil;

namespace {

class WorkoutEngineTest : public WorkoutFixture {
protected:
    // The totals start at -1, which makes a 0 in the result proof that the engine wrote it.
    struct Result {
        XArray rows;
        qint32 stress = -1;
        qint32 distance = -1;
        int count = -1;
    };
    // By default this is a workout in yards that starts at minute 960, 4:00 PM, with 40 seconds of
    // rest between sets and paces given per 100.
    Result layOut(int wkPtr, const char* course = "Y", bool writeBack = false, bool stressFlag = true,
                  qint32 start = 960, qint32 rest = 40, int pace = 100) {
        Result r;
        gGetWorkoutLines(*m_db, r.rows, writeBack, wkPtr, r.stress, r.distance, r.count, pace,
                         QString::fromLatin1(course), rest, stressFlag, start, session());
        return r;
    }
    static QString cell(const Result& r, int row, int col) { return r.rows.value(row, col).toString(); }
};

TEST_F(WorkoutEngineTest, WorkedExample) {
    add(1, {.line = 1, .reps = 4, .dist = 100, .interval = 90});
    add(1, {.line = 2, .reps = 8, .dist = 50, .interval = 45});
    const Result r = layOut(1);
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(r.rows.upperBound(XArray::Rows), 3);
    EXPECT_EQ(r.distance, 800);
    EXPECT_EQ(r.stress, 0);
    EXPECT_EQ(cell(r, 1, LineCol::Clock), "4:00 PM");
    // 4 x 90 seconds ends at 4:06:00. The 40 seconds of rest and 59 more to round up give 4:07:39,
    // shown as 4:07.
    EXPECT_EQ(cell(r, 2, LineCol::Clock), "4:07 PM");
    // 8 x 45 seconds is six minutes after 4:07. No rest follows the last set; with it the end
    // would be 4:14.
    EXPECT_EQ(cell(r, 3, LineCol::Clock), "4:13 PM");
    EXPECT_EQ(cell(r, 3, LineCol::Distance), "End");
    EXPECT_EQ(cell(r, 3, LineCol::Line), "3");
    EXPECT_EQ(cell(r, 3, LineCol::Text), "800  Yards");
    EXPECT_EQ(cell(r, 1, LineCol::Pace), "1:30");
    // 45 seconds for 50 is 90 seconds for the pace distance of 100.
    EXPECT_EQ(cell(r, 2, LineCol::Pace), "1:30");
    EXPECT_EQ(cell(r, 1, LineCol::Text), "4 x 100 on 1:30 Free");
    EXPECT_EQ(cell(r, 2, LineCol::Text), "8 x 50 on :45 Free");
    EXPECT_EQ(cell(r, 1, LineCol::Distance), "400");
    EXPECT_EQ(cell(r, 1, LineCol::Circuit), " ");
    EXPECT_EQ(cell(r, 1, LineCol::CircuitReps), "0");
    EXPECT_EQ(cell(r, 2, LineCol::Reps), "8");
    EXPECT_EQ(cell(r, 2, LineCol::Interval), "45");
    EXPECT_EQ(cell(r, 2, LineCol::SortKey), "002");
    EXPECT_EQ(cell(r, 3, LineCol::Pace), " ");
}

TEST_F(WorkoutEngineTest, StressRoundsHalvesToEvenAndScalesMetres) {
    const struct {
        int dist;
        int energy;
        const char* course;
        qint32 stress;
        const char* total;
    } cases[] = {
        {250, 1, "Y", 2, "250  Yards - Stress Value = 2"},
        {350, 1, "Y", 4, "350  Yards - Stress Value = 4"},
        {500, 1, "M", 6, "500  Meters - Stress Value = 6"},
        {1500, 1, "M", 16, "1,500  Meters - Stress Value = 16"},
        {500, 1, "S", 5, "500  Meters - Stress Value = 5"},
        {500, 0, "Y", 0, "500  Yards"},
    };
    int wk = 0;
    for (const auto& c : cases) {
        add(++wk, {.reps = 1, .dist = c.dist, .interval = 60, .energy = c.energy});
        const Result r = layOut(wk, c.course);
        EXPECT_EQ(r.stress, c.stress) << c.dist << c.course;
        EXPECT_EQ(cell(r, 2, LineCol::Text), QString::fromLatin1(c.total)) << c.dist << c.course;
    }
    // The flag only takes the stress out of the text; the total is still worked out.
    const Result off = layOut(1, "Y", false, false);
    EXPECT_EQ(off.stress, 2);
    EXPECT_EQ(cell(off, 2, LineCol::Text), "250  Yards");
}

TEST_F(WorkoutEngineTest, StressTotalsDoNotStopAt16Bits) {
    // Each line is 100 x 1000 / 100 x 3 = 3000, so the sum of 120000 passes the 16-bit limit of
    // 32767.
    for (int i = 1; i <= 40; ++i)
        add(1, {.line = i, .reps = 100, .dist = 1000, .interval = 1, .energy = 3});
    const Result r = layOut(1);
    EXPECT_EQ(r.count, 41);
    EXPECT_EQ(r.stress, 40 * 3000);
    // Here a single line goes past the limit, so the value of one line needs the wider type as
    // well as the sum.
    add(2, {.reps = 1000, .dist = 5000, .interval = 1, .energy = 3});
    EXPECT_EQ(layOut(2).stress, 150000);
}

TEST_F(WorkoutEngineTest, NoLinesLeavesTheArrayAlone) {
    add(5, {.reps = 1, .dist = 100, .interval = 60});
    // The array is given old content on purpose. A workout without lines must set the three totals
    // to 0 but neither resize nor clear the rows, so a caller has to go by the count.
    Result r;
    r.rows.redim(1, 2, 0, 19);
    r.rows.setValue(1, 0, QStringLiteral("old"));
    gGetWorkoutLines(*m_db, r.rows, false, 3, r.stress, r.distance, r.count, 50, QStringLiteral("Y"), 40, true, 960,
                     session());
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.stress, 0);
    EXPECT_EQ(r.distance, 0);
    EXPECT_EQ(r.rows.upperBound(XArray::Rows), 2);
    EXPECT_EQ(r.rows.value(1, 0).toString(), "old");
    const Result none = layOut(9);
    EXPECT_EQ(none.count, 0);
}

TEST_F(WorkoutEngineTest, LineNumbersWithGaps) {
    add(1, {.line = 1, .reps = 1, .dist = 100, .interval = 60});
    add(1, {.line = 3, .reps = 1, .dist = 100, .interval = 60});
    add(1, {.line = 7, .reps = 1, .dist = 100, .interval = 60});
    // This line belongs to another workout and must not enter the result; the distance of 300
    // confirms it.
    add(2, {.line = 1, .reps = 1, .dist = 100, .interval = 60});
    const Result r = layOut(1);
    ASSERT_EQ(r.count, 4);
    EXPECT_EQ(cell(r, 1, LineCol::SortKey), "001");
    EXPECT_EQ(cell(r, 2, LineCol::SortKey), "003");
    EXPECT_EQ(cell(r, 3, LineCol::SortKey), "007");
    EXPECT_EQ(cell(r, 3, LineCol::Line), "7");
    // The closing row is numbered by its position, 4, and not by following on from the last stored
    // line, 7.
    EXPECT_EQ(cell(r, 4, LineCol::Line), "4");
    EXPECT_EQ(r.distance, 300);
}

TEST_F(WorkoutEngineTest, NotesRestsAndSetsWithoutDistance) {
    // A note first, a set, a note, a set without distance, then the last set with distance.
    add(1, {.line = 1, .note = "Warm up easy"});
    add(1, {.line = 2, .reps = 2, .dist = 100, .interval = 90});
    add(1, {.line = 3, .note = "Then"});
    add(1, {.line = 4, .reps = 3, .dist = 0, .interval = 60, .desc = "Stretch"});
    add(1, {.line = 5, .reps = 1, .dist = 200, .interval = 180});
    const Result r = layOut(1, "Y", false, true, 600, 30, 50);
    ASSERT_EQ(r.count, 6);
    EXPECT_EQ(cell(r, 1, LineCol::Text), " Warm up easy");
    EXPECT_EQ(cell(r, 1, LineCol::Desc), " Warm up easy");
    EXPECT_EQ(cell(r, 1, LineCol::Clock), "");
    EXPECT_EQ(cell(r, 1, LineCol::Distance), " ");
    EXPECT_EQ(cell(r, 2, LineCol::Clock), "10:00 AM");
    // 180 s of swimming, then 30 s rest and 59 s: 10:04:29, the note takes the whole minute.
    EXPECT_EQ(cell(r, 4, LineCol::Clock), "10:04 AM");
    EXPECT_EQ(cell(r, 4, LineCol::Text), "3 on 1:00 Stretch");
    EXPECT_EQ(cell(r, 4, LineCol::Pace), " ");
    // Three minutes after 10:04. A set without distance brings no rest with it, or this would read
    // 10:08.
    EXPECT_EQ(cell(r, 5, LineCol::Clock), "10:07 AM");
    EXPECT_EQ(cell(r, 6, LineCol::Clock), "10:10 AM");
    // 90 seconds per 100 is 45 per pace distance of 50. A pace shows its zero minute, unlike the
    // interval in the set text, which reads ":45".
    EXPECT_EQ(cell(r, 2, LineCol::Pace), "0:45");
    EXPECT_EQ(r.distance, 400);
}

TEST_F(WorkoutEngineTest, CircuitDistanceTimeAndWriteBack) {
    add(1, {.line = 1, .type = "C", .reps = 2, .dist = 50, .interval = 60, .circuitLine = 1, .circuitReps = 3});
    add(1, {.line = 2, .type = "C", .reps = 1, .dist = 100, .interval = 120, .circuitLine = 2, .circuitReps = 3});
    add(1, {.line = 3, .reps = 1, .dist = 100, .interval = 60});
    const Result shown = layOut(1, "Y", false, true, 600, 40, 50);
    ASSERT_EQ(shown.count, 4);
    EXPECT_EQ(cell(shown, 1, LineCol::Circuit), "3x {");
    EXPECT_EQ(cell(shown, 2, LineCol::Circuit), "{");
    EXPECT_EQ(cell(shown, 1, LineCol::CircuitReps), "3");
    EXPECT_EQ(cell(shown, 1, LineCol::Distance), "0"); // the stored tot_yards, which holds no value
    EXPECT_EQ(cell(shown, 2, LineCol::Clock), "");
    EXPECT_EQ(cell(shown, 3, LineCol::Clock), "10:13 AM"); // 12 minutes of circuit, rest rounds up
    // One round is 2 x 50 + 1 x 100 = 200, three rounds are 600, and the last set adds 100.
    EXPECT_EQ(shown.distance, 700);

    const Result stored = layOut(1, "Y", true, true, 600, 40, 50);
    // The first line of a circuit carries the distance of all its rounds and lines, and the start
    // time. The second line gets no start time, since the rounds come back to it several times.
    EXPECT_EQ(cell(stored, 1, LineCol::Distance), "600");
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT tot_yards FROM Workout WHERE wk_line = 1")).toInt(), 600);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT set_starttime FROM Workout WHERE wk_line = 1")).toInt(), 600);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT set_starttime FROM Workout WHERE wk_line = 3")).toInt(), 613);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT tot_yards FROM Workout WHERE wk_line = 3")).toInt(), 100);
    EXPECT_TRUE(m_db->scalar(QStringLiteral("SELECT set_starttime FROM Workout WHERE wk_line = 2")).isNull());
    // With write-back off again, the 600 now comes from the table, where the first run found
    // nothing.
    const Result again = layOut(1, "Y", false, true, 600, 40, 50);
    EXPECT_EQ(cell(again, 1, LineCol::Distance), "600");
}

TEST_F(WorkoutEngineTest, EnergyNumbersOutsideTheListAreUndefined) {
    add(1, {.line = 1, .reps = 1, .dist = 500, .interval = 60, .energy = 12});
    add(1, {.line = 2, .reps = 1, .dist = 500, .interval = 60, .energy = -1});
    add(1, {.line = 3, .reps = 1, .dist = 500, .interval = 60, .energy = 2});
    const Result r = layOut(1);
    ASSERT_EQ(r.count, 4);
    EXPECT_EQ(cell(r, 1, LineCol::Energy), " ");
    // The stored number is kept in its own column even though no level matches it, so only the
    // abbreviation goes blank.
    EXPECT_EQ(cell(r, 1, LineCol::EnergyNo), "12");
    EXPECT_EQ(cell(r, 2, LineCol::Energy), " ");
    EXPECT_EQ(cell(r, 3, LineCol::Energy), "EN1");
    // Only the third line counts: 500 / 100 x 2 = 10. The unknown levels add no stress.
    EXPECT_EQ(r.stress, 10);
}

TEST_F(WorkoutEngineTest, LateStartWrapsPastMidnightAndArrayShrinks) {
    add(1, {.line = 1, .reps = 4, .dist = 100, .interval = 600});
    Result r;
    // Nine rows are set up beforehand, and the engine must cut them down to the one set and its
    // closing row.
    r.rows.redim(1, 9, 0, 19);
    gGetWorkoutLines(*m_db, r.rows, false, 1, r.stress, r.distance, r.count, 0, QStringLiteral("Y"), 40, true, 1430,
                     session());
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.rows.upperBound(XArray::Rows), 2);
    EXPECT_EQ(r.rows.value(1, LineCol::Clock).toString(), "11:50 PM");
    // 1430 is 11:50 PM, and 4 x 600 seconds adds 40 minutes, giving 1470, which is 30 minutes into
    // the next day. The hour after midnight is written as 0, not 12.
    EXPECT_EQ(r.rows.value(2, LineCol::Clock).toString(), "0:30 AM");
    EXPECT_EQ(r.rows.value(1, LineCol::Pace).toString(), " "); // no pace distance
}

} // namespace
