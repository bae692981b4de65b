/*
 * Checks the goal times of a swimmer, from the meet that holds them to the printed report. Goals
 * are kept as ordinary rows of RESULT, marked G, in a special meet of type G for each course. A
 * test gets that meet, loads its events, reads them with goalRows and types goals into them. After
 * each change it reads the rows again, because a list already read does not follow the database.
 * PrintGoalReport then copies the goals into the work table RMEETI and hands a job to the report
 * runner, which the fixture replaces by one that only records it.
 */
#include "ResultsTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/reports/engine/ReportRun.h"
#include "core/meets/Goals.h"
#include "core/schema/ReportTables.h"
#include "platform/prompt/Prompt.h"

using namespace kvr;
using namespace resultstest;

namespace {

class GoalsTest : public ResultsTest {
protected:
    // The report needs the installed program files, the report tables and a row in OPTIONS, so
    // these are prepared before any test. The runner keeps each job and reports success, so
    // nothing is printed. Messages from the preparation are cleared last, because the tests
    // compare the whole list of messages.
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_TRUE(AppPaths::installProgramFiles());
        ASSERT_TRUE(basSetup::CheckReportTables(session()));
        if (count("OPTIONS") == 0) addRow("OPTIONS", {{"Line1", "Northside Swim Club"}});
        swimmer = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete");
        shown = {swimmer, "Ann Reed", "Reed", "Ann", "F", 0};
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return true;
        });
        script().clear();
    }
    void TearDown() override {
        // The recording runner holds a pointer to this fixture, so it is taken out before the
        // fixture goes away.
        runReportsWith({});
        ResultsTest::TearDown();
    }
    db::Database& reports() { return *session().gReportsDB; }
    // Returns a pointer into the caller's list, or null if the event is not there. The pointer is
    // good only until that list is assigned again.
    const meets::GoalRow* rowOf(const QList<meets::GoalRow>& rows, int distance, int stroke) {
        for (const meets::GoalRow& r : rows)
            if (r.event.Distance == distance && r.event.Stroke == stroke) return &r;
        return nullptr;
    }
    // Types text into the cell of one event as the goals window would. Only the event is taken
    // from rows, so a list read before earlier goals were typed still serves. The event has to be
    // in it.
    meets::CellWrite typeGoal(qint32 goalsMeet, const QList<meets::GoalRow>& rows, int distance, int stroke,
                                const QString& text) {
        const meets::GoalRow* r = rowOf(rows, distance, stroke);
        EXPECT_NE(r, nullptr);
        return meets::typeGoal(userDb(), session(), goalsMeet, "Y", swimmer, r->event, "F", text);
    }
    qint32 swimmer = 0;
    results::ShownSwimmer shown;
    QList<basReport::ReportJob> jobs;
};

TEST_F(GoalsTest, EachCourseGetsItsGoalsMeetByTypeAndCourse) {
    // A meet of the user's whose name begins with "Goals" is not a goals meet.
    const qint32 own = addMeet("Goals Invitational", QDate(2025, 3, 1), "AG", "Y");
    struct Case {
        const char* course;
        const char* name;
    };
    for (const Case& c : {Case{"Y", "Goals - Yard Pools"}, Case{"S", "Goals - Short Course Meter Pools"},
                          Case{"L", "Goals - Long Course Meter Pools"}}) {
        const qint32 goals = meets::GetGoalMeet(userDb(), c.course);
        ASSERT_NE(goals, 0);
        EXPECT_NE(goals, own);
        EXPECT_EQ(field("MEET", "Meet", goals, "MName").toString(), QLatin1String(c.name));
        EXPECT_EQ(field("MEET", "Meet", goals, "Type").toString(), "G");
        EXPECT_EQ(field("MEET", "Meet", goals, "Course").toString(), QLatin1String(c.course));
        EXPECT_EQ(field("MEET", "Meet", goals, "Start").toDate(), QDate(2000, 1, 1));
        EXPECT_EQ(field("MEET", "Meet", goals, "End").toDate(), QDate(2000, 1, 1));
        EXPECT_EQ(meets::GetGoalMeet(userDb(), c.course), goals); // found again, not added
        EXPECT_EQ(meets::goalsMeetName(c.course), QLatin1String(c.name));
    }
    // The user's own meet and one goals meet for each of three courses. The second call in the
    // loop added none.
    EXPECT_EQ(count("MEET"), 4);
}

TEST_F(GoalsTest, GoalEventsGoalsAndComments) {
    const qint32 goals = meets::GetGoalMeet(userDb(), "Y");
    ASSERT_TRUE(meets::loadGoalEvents(userDb(), prompt(), goals, "Y"));
    EXPECT_TRUE(script().messages().isEmpty()); // no question
    QList<meets::GoalRow> rows = meets::goalRows(userDb(), goals, swimmer, "F");
    ASSERT_FALSE(rows.isEmpty());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].event.Sex, "F");
        EXPECT_FALSE(rows[i].goal.has_value());
        if (i > 0) {
            const auto& a = rows[i - 1].event;
            const auto& b = rows[i].event;
            // Rows come by stroke, then by distance. Equal distances are allowed next to each
            // other.
            EXPECT_TRUE(a.Stroke < b.Stroke || (a.Stroke == b.Stroke && a.Distance <= b.Distance));
        }
    }
    // A goal of 100 Free: kind and round G, the window's course, places -1, no other place changed.
    const qint32 swim = addResult({.athlete = swimmer, .score = 6500, .stroke = 1, .distance = 100, .rank = 1});
    meets::CellWrite w = typeGoal(goals, rows, 100, 1, "59.99");
    ASSERT_TRUE(w.ok);
    // The cell shows the time with its minutes filled in, while goalTimeText drops them and adds
    // the course letter.
    EXPECT_EQ(w.cellText, "00:59.99");
    EXPECT_EQ(rankOf(swim), 1);
    rows = meets::goalRows(userDb(), goals, swimmer, "F");
    const meets::GoalRow* free100 = rowOf(rows, 100, 1);
    ASSERT_TRUE(free100 && free100->goal);
    // The key is copied out because free100 points into rows, which is read anew below.
    const qint32 key = free100->goal->Result;
    EXPECT_EQ(field("RESULT", "Result", key, "I_R").toString(), "G");
    EXPECT_EQ(field("RESULT", "Result", key, "F_P").toString(), "G");
    EXPECT_EQ(field("RESULT", "Result", key, "Course").toString(), "Y");
    EXPECT_EQ(field("RESULT", "Result", key, "Rank").toInt(), -1);
    EXPECT_EQ(field("RESULT", "Result", key, "TRank").toInt(), -1);
    EXPECT_EQ(field("RESULT", "Result", key, "Meet").toInt(), goals);
    EXPECT_EQ(meets::goalTimeText(*free100), "59.99Y");
    // Typing over keeps the key; "NT" stores time 0, shown empty; an empty cell is refused silently.
    userDb().execute("INSERT INTO tblComments (Athlete, ResultID, Comment) VALUES (?, ?, 'Negative split')", {swimmer, key});
    // A missing last digit counts as zero: 58.5 is stored as 5850. The row is updated in place, so
    // the comment tied to its key stays with the goal.
    ASSERT_TRUE(typeGoal(goals, rows, 100, 1, "58.5").ok);
    rows = meets::goalRows(userDb(), goals, swimmer, "F");
    EXPECT_EQ(rowOf(rows, 100, 1)->goal->Result, key);
    EXPECT_EQ(rowOf(rows, 100, 1)->comment, "Negative split");
    EXPECT_EQ(meets::goalTimeText(*rowOf(rows, 100, 1)), "58.50Y");
    // A refused cell leaves the stored goal alone, which the score of 5850 below confirms.
    EXPECT_FALSE(typeGoal(goals, rows, 100, 1, "  ").ok);
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(field("RESULT", "Result", key, "Score").toInt(), 5850);
    ASSERT_TRUE(typeGoal(goals, rows, 100, 1, "nt").ok);
    rows = meets::goalRows(userDb(), goals, swimmer, "F");
    EXPECT_EQ(field("RESULT", "Result", key, "Score").toInt(), 0);
    // The NT column stays 0, so a goal without a time is told only by its score of 0.
    EXPECT_EQ(field("RESULT", "Result", key, "NT").toInt(), 0);
    EXPECT_EQ(meets::goalTimeText(*rowOf(rows, 100, 1)), "");
    // Another swimmer of the same sex sees the events but not this goal.
    const qint32 bea = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Bea"}, {"Sex", "F"}}, "Athlete");
    // Events belong to the meet and the sex, goals to the swimmer. Bea therefore gets the same
    // rows with no goal in them.
    for (const meets::GoalRow& r : meets::goalRows(userDb(), goals, bea, "F")) EXPECT_FALSE(r.goal.has_value());
}

TEST_F(GoalsTest, TheReportFollowsStrokeDistanceAndTime) {
    const qint32 goals = meets::GetGoalMeet(userDb(), "Y");
    ASSERT_TRUE(meets::loadGoalEvents(userDb(), prompt(), goals, "Y"));
    QList<meets::GoalRow> rows = meets::goalRows(userDb(), goals, swimmer, "F");
    // No goals: nothing written, the work tables untouched.
    reports().execute("INSERT INTO RMEETI (LAST) VALUES ('Stale')");
    EXPECT_FALSE(meets::PrintGoalReport(userDb(), reports(), session(), reportRunner(), shown, goals,
                                        "Goals - Yard Pools", "Y"));
    EXPECT_EQ(script().messages(), (QStringList{"No Goals to report."}));
    EXPECT_EQ(reports().scalar("SELECT LAST FROM RMEETI").toString(), "Stale");
    EXPECT_TRUE(jobs.isEmpty());

    // Typed in another order than the report's, so that the order checked below cannot come from
    // the order of entry.
    ASSERT_TRUE(typeGoal(goals, rows, 200, 2, "2:20.00").ok);
    ASSERT_TRUE(typeGoal(goals, rows, 100, 1, "1:00.00").ok);
    ASSERT_TRUE(typeGoal(goals, rows, 50, 1, "nt").ok);
    rows = meets::goalRows(userDb(), goals, swimmer, "F");
    const qint32 back = rowOf(rows, 200, 2)->goal->Result;
    userDb().execute("INSERT INTO tblComments (Athlete, ResultID, Comment) VALUES (?, ?, 'Hold the turns')", {swimmer, back});
    // Two split rows for one swim. The report gathers them in a single row of RSPLITS, found
    // through the key of the result.
    userDb().execute("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (?, 2, 3300), (?, 4, 6900)", {back, back});
    userDb().execute("UPDATE RESULT SET Split = 50 WHERE Result = ?", {back});

    // The message about missing goals from the first call is still recorded and would fail the
    // check for silence.
    script().clear();
    ASSERT_TRUE(meets::PrintGoalReport(userDb(), reports(), session(), reportRunner(), shown, goals,
                                       "Goals - Yard Pools", "Y"))
        << script().messages().join("|").toStdString();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    QStringList printed;
    // Ordering by rowid gives the order in which the rows were written. SPLIT is read but left out
    // of the text, since it holds a generated key that is checked separately below.
    db::RowSet r = reports().openRowSet("SELECT DISTANCE, STROKE, SCORE, CONVT, COMMENT, SPLIT, NAME, COURSE FROM RMEETI ORDER BY rowid");
    for (r.moveFirst(); !r.eof(); r.moveNext())
        printed << QStringLiteral("%1 %2|%3|%4|%5|%6|%7")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                            r.value(4).toString(), r.value(6).toString(), r.value(7).toString());
    // SCORE holds the printed time and CONVT the same time in hundredths: 2:20.00 is 140 seconds,
    // so 14000. A goal typed as "nt" is still listed, with both left empty.
    EXPECT_EQ(printed, (QStringList{"50 Free||||Ann Reed|Y", "100 Free| 1:00.00Y|6000||Ann Reed|Y",
                                    "200 Back| 2:20.00Y|14000|Hold the turns|Ann Reed|Y"}));
    EXPECT_EQ(reports().scalar("SELECT COUNT(*) FROM RSPLITS").toInt(), 1);
    EXPECT_EQ(reports().scalar("SELECT SPLITID FROM RSPLITS").toInt(), back);
    // The SPLIT column of the work table carries the key of the result, which links the row to its
    // splits, and not the 50 stored in RESULT.
    EXPECT_EQ(reports().scalar("SELECT SPLIT FROM RMEETI WHERE INTSTROKE = 2").toInt(), back);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].ReportFile.endsWith("Reports/KVRGoals.rpt"));
    EXPECT_EQ(jobs[0].ReportTitle, "Goals for Ann Reed for Goals - Yard Pools");
    EXPECT_EQ(reports().scalar("SELECT Title FROM RPTWINRV").toString(), "Goals for Ann Reed for Goals - Yard Pools");
    // The first letter of the sort code tells whether upper-case reports are on: N here, Y after
    // the option is set below.
    EXPECT_EQ(reports().scalar("SELECT SortBy FROM RPTWINRV").toString(), "NSM   ");

    // Upper-case reports: the stroke and the sort code follow; names stay as they are.
    session().gRptUcase = true;
    ASSERT_TRUE(meets::PrintGoalReport(userDb(), reports(), session(), reportRunner(), shown, goals,
                                       "Goals - Yard Pools", "Y"));
    EXPECT_EQ(reports().scalar("SELECT STROKE FROM RMEETI WHERE INTSTROKE = 2").toString(), "BACK");
    EXPECT_EQ(reports().scalar("SELECT NAME FROM RMEETI WHERE INTSTROKE = 2").toString(), "Ann Reed");
    EXPECT_EQ(reports().scalar("SELECT SortBy FROM RPTWINRV").toString(), "YSM   ");
}

TEST_F(GoalsTest, AnEmptyFillSaysSo) {
    // Nothing written although a goal was found: the work table refuses the row.
    const qint32 goals = meets::GetGoalMeet(userDb(), "Y");
    // The goal is written straight to RESULT, so the report finds something to print and gets as
    // far as filling the table that is dropped next.
    addResult({.athlete = swimmer, .kind = "G", .score = 6000, .meet = goals, .round = "G"});
    reports().execute("DROP TABLE RMEETI");
    script().answer(MsgResult::Cancel); // the error box
    EXPECT_FALSE(meets::PrintGoalReport(userDb(), reports(), session(), reportRunner(), shown, goals,
                                        "Goals - Yard Pools", "Y"));
    // The capital R tells this message from "No Goals to report.", which is shown when no goal was
    // found at all.
    EXPECT_EQ(script().messages().last(), "No Goals to Report.");
}

} // namespace
