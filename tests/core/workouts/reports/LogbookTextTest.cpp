/*
 * Checks the printed text of a logbook workout down to the blanks. Most tests add workout lines,
 * let layOut() load them through gGetWorkoutLines and hand them to LayOutWorkout, then compare
 * whole strings, so a column that moves by one character fails. The column options decide which
 * row is which: without a time column a "Start" row is put in before the titles and later rows
 * move down by one. Note wrapping and the analysis tables are checked by calling their functions
 * directly.
 */
#include "LogbookFixture.h"

#include "core/workouts/engine/WorkoutAnalysis.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/reports/LogbookText.h"
#include "core/workouts/reports/WorkoutReportRun.h"

using namespace kvr;
using namespace kvr::basDKReports;

namespace {

class LogbookTextTest : public LogbookFixture {
protected:
    // Runs the two steps in their needed order: the loader fills the lines and the row count, then
    // the layout reads both. The heading is always workout 17 of Ann Lee, so wkPtr chooses only
    // the lines.
    QStringList layOut(int wkPtr, const LogbookColumns& options, int pace = 50, const char* course = "Y") {
        XArray lines;
        qint32 stress = 0, distance = 0;
        int rows = 0;
        // The rest of 30 and the start of 965 are repeated in the heading below; change them
        // together, or the printed heading and the computed times disagree. The pace is the
        // distance the PACE column is worked out for: 90 seconds per 100 is 0:45 per 50.
        basDKUtil::gGetWorkoutLines(*m_db, lines, false, wkPtr, stress, distance, rows, pace,
                                    QString::fromLatin1(course), 30, true, 965, session());
        const LogbookHeading h{17, QDate(2026, 3, 2), QStringLiteral("Ann Lee"), 30, 965, QString::fromLatin1(course)};
        return LayOutWorkout(h, lines, rows, options);
    }
};

TEST_F(LogbookTextTest, OneColumnWithEveryColumn) {
    // Four repeats on 1:30 take 6 minutes, so the closing line shows 4:11 PM after a start at 4:05
    // PM.
    add(1, {.line = 1, .reps = 4, .dist = 100, .interval = 90, .energy = 2, .setType = "S", .category = "FR"});
    add(1, {.line = 2, .note = "Easy swim, long strokes"});
    // The note's text (a blank and the note) sets the description width in one column.
    const QStringList expected = {
        "Workout #17 - Monday, 02 March 2026",
        "Ann Lee",
        "30 seconds rest between sets",
        " ",
        " Yards     Time Set Description          EGY WORK STK  PACE",
        "====== ======== ======================== === ==== === =====",
        "   400  4:05 PM 4 x 100 on 1:30 Free     EN1    S  FR  0:45",
        "                 Easy swim, long strokes                   ",
        "        4:11 PM 400  Yards - Stress Value = 8                   ",
    };
    EXPECT_EQ(layOut(1, {}), expected);
}

TEST_F(LogbookTextTest, CircuitMarksWithoutOptionalColumns) {
    add(1, {.line = 1, .type = "C", .reps = 4, .dist = 50, .interval = 60, .desc = "Kick", .circuitLine = 1,
            .circuitReps = 3});
    add(1, {.line = 2, .type = "C", .reps = 4, .dist = 50, .interval = 50, .desc = "Drill", .circuitLine = 2,
            .circuitReps = 3});
    // The circuit's distance stands on its first line: 3 rounds of 4 x 50 and 4 x 50 are 1,200.
    // The second circuit line prints no distance, and the closing total is 1,200 + 100 = 1,300.
    m_db->execute(QStringLiteral("UPDATE Workout SET tot_yards = 1200 WHERE wk_line = 1"));
    add(1, {.line = 3, .reps = 1, .dist = 100, .interval = 120, .desc = "Free!"});
    LogbookColumns none;
    none.energy = none.strokes = none.startTimes = none.paces = false;
    const QStringList lines = layOut(1, none);
    // Four heading rows, the start line, titles, rule, three set lines and the closing line.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[4], "       4:05 PM  Start");
    EXPECT_EQ(lines[5], " Yards    Set Description      ");
    EXPECT_EQ(lines[6], "======    =====================");
    // Only the first line of a circuit shows the rounds, as "3x{". The other lines, and sets
    // outside the circuit, get blanks of the same width so that the descriptions line up.
    EXPECT_EQ(lines[7], " 1,200 3x{4 x 50 on 1:00 Kick  ");
    // An interval under a minute prints without a minute digit, as ":50".
    EXPECT_EQ(lines[8], "         {4 x 50 on :50 Drill  ");
    EXPECT_EQ(lines[9], "   100    1 x 100 on 2:00 Free!");
    // Only the hour and the total are fixed here; the minute of the end time is left open.
    EXPECT_TRUE(lines[10].startsWith("       4:") && lines[10].endsWith("1,300  Yards")) << lines[10].toStdString();
}

TEST_F(LogbookTextTest, WorkoutWithoutSets) {
    // Nothing is stored under key 9, so the layout stops after the message: no titles, no start
    // line, no total.
    const QStringList lines = layOut(9, {});
    EXPECT_EQ(lines, (QStringList{"Workout #17 - Monday, 02 March 2026", "Ann Lee", "30 seconds rest between sets",
                                  " ", "  No workout sets have been created"}));
}

// In two columns a line may be 49 characters wide. The time column is given up only when the whole
// line would be wider than that.
TEST_F(LogbookTextTest, TwoColumnsDropStartTimesWhenTheWholeLineIsTooWide) {
    // Description width 20 ("4 x 100 on 1:30 Free"); the note does not count in two columns.
    add(1, {.line = 1, .reps = 4, .dist = 100, .interval = 90, .energy = 2});
    add(1, {.line = 2, .note = "A note much longer than the description column"});
    LogbookColumns two;
    two.columns = 2;
    two.paces = false;
    // 7 + 9 + 20 + 4 + 9 = 49: the line just fits with its start times.
    QStringList lines = layOut(1, two);
    EXPECT_EQ(lines[4], " Yards     Time Set Description      EGY WORK STK");
    EXPECT_EQ(lines[6], "   400  4:05 PM 4 x 100 on 1:30 Free EN1         ");
    // The note is longer than the 20 characters of its column and is printed whole, not cut.
    EXPECT_EQ(lines[7], "                 A note much longer than the description column             ");
    // With paces the line would be 55 characters: the start line replaces the time column.
    two.paces = true;
    lines = layOut(1, two);
    EXPECT_EQ(lines[4], "       4:05 PM  Start");
    EXPECT_EQ(lines[5], " Yards Set Description      EGY WORK STK  PACE");
    EXPECT_EQ(lines[7], "   400 4 x 100 on 1:30 Free EN1           0:45");
    // The note line after these three is left out, since it may run past the limit.
    for (const QString& l : lines.mid(5, 3)) // titles, rule and the set line
        EXPECT_LE(l.size(), 49) << l.toStdString();
    // In one column the option alone decides.
    two.columns = 1;
    EXPECT_EQ(layOut(1, two)[4].left(16), " Yards     Time ");
}

TEST_F(LogbookTextTest, WideNumbersArePrintedWholeAndKeepTheColumnsInPlace) {
    // RightAlign pads but does not shorten, as a cut number would be a wrong number; PadCut does
    // cut, which suits text.
    EXPECT_EQ(RightAlign(QStringLiteral("100,000"), 6), "100,000");
    EXPECT_EQ(RightAlign(QStringLiteral("1,200"), 6), " 1,200");
    EXPECT_EQ(PadCut(QStringLiteral("abcdef"), 3), "abc");
    EXPECT_EQ(PadCut(QStringLiteral("ab"), 4), "ab  ");
    // 999 x 99999 is 99,899,001, ten characters, so the distance column grows from 6 to 10 and the
    // lines without a distance are indented by 11.
    add(1, {.line = 1, .reps = 999, .dist = 99999, .interval = 60, .desc = "Long"});
    add(1, {.line = 2, .reps = 4, .dist = 100, .interval = 90, .desc = "Free"});
    // A distance wider than six characters widens its column for the workout: it is printed whole,
    // and every line's description stays under its title.
    LogbookColumns none;
    none.energy = none.strokes = none.startTimes = none.paces = false;
    QStringList lines = layOut(1, none);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[4], "           4:05 PM  Start");
    EXPECT_TRUE(lines[5].startsWith("     Yards Set Description")) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].startsWith("========== ====")) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].startsWith("99,899,001 999 x 99999 on 1:00 Long")) << lines[7].toStdString();
    EXPECT_TRUE(lines[8].startsWith("       400 4 x 100 on 1:30 Free")) << lines[8].toStdString();
    EXPECT_TRUE(lines[9].startsWith("           ")) << lines[9].toStdString();
    // With start times the time column follows the wide distance.
    LogbookColumns times = none;
    times.startTimes = true;
    // With the time column there is no "Start" row, so the titles are at index 4 and the first set
    // at 6.
    lines = layOut(1, times);
    EXPECT_TRUE(lines[4].startsWith("     Yards     Time Set Description")) << lines[4].toStdString();
    EXPECT_TRUE(lines[6].startsWith("99,899,001  4:05 PM 999 x")) << lines[6].toStdString();
}

TEST_F(LogbookTextTest, NotesWrap) {
    // The result begins with a blank row, and an empty line in the notes becomes " ". A word with
    // no blank in it breaks after width + 1 characters: width 4 gives "abcde" and "fghij". When
    // such a break, or a blank at the end, uses up the text before the line end, a last " " row
    // follows.
    const struct {
        const char* notes;
        int width;
        QStringList lines;
    } cases[] = {
        {"Two words\r\n", 88, {" ", "Two words"}},
        {"First\r\n\r\nSecond\r\n", 88, {" ", "First", " ", "Second"}},
        {"aaa bbb ccc\r\n", 7, {" ", "aaa bbb", "ccc"}},
        {"abcdefghij\r\n", 4, {" ", "abcde", "fghij", " "}},
        {"abcd efgh \r\n", 4, {" ", "abcd", "efgh", " "}},
        {"no line end", 88, {" ", "no line end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapNotes(QString::fromLatin1(c.notes), c.width), c.lines) << c.notes;
}

TEST_F(LogbookTextTest, AnalysisBlocks) {
    // With no data the table still has its blank row, title and rule. The name column is then as
    // wide as the title; below, "Warm-up/Recovery" widens it to 16.
    EXPECT_EQ(AnalysisBlock(XArray(), QStringLiteral("Yards"), QStringLiteral("Energy Levels")),
              (QStringList{" ", "Energy Levels Yards      Minutes  ", "============= =========  ========="}));
    add(1, {.line = 1, .reps = 4, .dist = 100, .interval = 90, .energy = 2, .setType = "S", .category = "FR"});
    add(1, {.line = 2, .reps = 2, .dist = 50, .interval = 60, .energy = 1, .setType = "K", .category = "FR"});
    XArray energy, work, stroke;
    ASSERT_TRUE(basDKUtil::AnalyzeWorkout(*m_db, 1, energy, work, stroke, session()));
    // Distances are 400 and 100 of 500, so 80% and 20%. Minutes are 4 x 90 s = 6.0 and 2 x 60 s =
    // 2.0 of 8, so 75% and 25%.
    const QStringList block = AnalysisBlock(energy, QStringLiteral("Yards"), QStringLiteral("Energy Levels"));
    ASSERT_EQ(block.size(), 5);
    EXPECT_EQ(block[1], "Energy Levels    Yards       Minutes   ");
    EXPECT_EQ(block[2], "================ ==========  ==========");
    EXPECT_EQ(block[3], "Aerobic          400 80.00%  6.0 75.00%");
    EXPECT_EQ(block[4], "Warm-up/Recovery 100 20.00%  2.0 25.00%");
}

} // namespace
