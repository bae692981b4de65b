/*
 * Tests how top times, meet results and meet entries are selected and written to the work table
 * RMEETI, with their titles and codes. A test adds meets, events and results for one swimmer,
 * builds a query from an options struct, passes it to the matching loader and reads RMEETI back
 * column by column. Scores are hundredths of a second, and a CONVT of 999999 marks a row that must
 * sort behind the timed swims. Top times need their index on RMEETI before loading, which the fill
 * helper adds. The last tests compare rows kept in memory with the same rows read from the table.
 */
#include "ReportsTestSupport.h"
#include "StandardsFixture.h"

#include "core/app/basUtil.h"
#include "core/reports/engine/TopTimes.h"
#include "core/reports/times/MeetReports.h"
#include "core/reports/times/RmeetiRow.h"
#include "core/reports/times/TopTimesReport.h"
#include "core/results/CourseConversion.h"
#include "core/session/Standards.h"
#include "platform/db/IndexTools.h"
#include "platform/db/RowSet.h"
#include "platform/report/DatabaseDataSource.h"

using namespace kvr;
using namespace kvr::times;
using reportstest::ReportsTest;

namespace {

// One swimmer with meets, events and results built per test.
class TimesTest : public ReportsTest {
protected:
    // Puts the session settings that the tests change back to known values before each test, so
    // one that turns capitals on does not affect the next. The birth date matters for the ages
    // expected in the entry tests.
    void SetUp() override {
        ReportsTest::SetUp();
        swimmer = addRow(userDb(), QStringLiteral("ATHLETE"),
                         {{"Last", "Lake"}, {"First", "Robin"}, {"Initial", "Q"}, {"Sex", "F"},
                          {"Birth", QDate(1994, 3, 16)}},
                         QStringLiteral("Athlete"))
                      .toInt();
        Session& s = session();
        s.gUseLeadOff = true;
        s.gRptUcase = false;
        // With fixed factors the conversions can be repeated: tests get their expected values by
        // calling ConvertTime with this same gConvert instead of writing the numbers down.
        s.gConvert = {1.11, 0.8, 0.6, 1.0, 0.7, 0.8, 0.0, 0.875, 1.006, 2, 0};
    }

    // Adds a one-day meet and returns its key. The since date bounds the swims that count as proof
    // of an entry time, and the age-up date is the day on which an entrant's age is taken; both
    // are null unless a test needs them.
    qint32 meet(const QString& name, const QDate& start, const QString& course = QStringLiteral("Y"),
                const QString& type = QString(), const QVariant& since = QVariant(), const QVariant& ageUp = QVariant()) {
        return addRow(userDb(), QStringLiteral("MEET"),
                      {{"MName", name}, {"Start", start}, {"End", start}, {"Course", course}, {"Type", type},
                       {"Since", since}, {"AgeUp", ageUp}},
                      QStringLiteral("Meet"))
            .toInt();
    }
    // The table name chooses between MTEVENT, which results refer to, and MTEVENTE, which entries
    // refer to. The returned key belongs to that table, so the two must not be mixed.
    qint32 event(const QString& table, qint32 m, int number, const QString& letter, int distance, int stroke,
                 const QString& kind = QStringLiteral("I")) {
        return addRow(userDb(), table,
                      {{"Meet", m}, {"MtEv", number}, {"MtEvX", letter}, {"Distance", distance}, {"Stroke", stroke},
                       {"Sex", "F"}, {"I_R", kind}, {"Lo_Hi", 1314}},
                      QStringLiteral("MtEvent"))
            .toInt();
    }
    // A result of the swimmer; rank 1 unless given.
    qint32 result(qint32 m, qint32 ev, int distance, int stroke, qint32 score, const QString& course,
                  int nt = 0, const QString& ex = QString(), const QString& iR = QStringLiteral("I"),
                  const QString& fP = QStringLiteral("F"), int rank = 1) {
        // Age, place and course are stored as given, with nothing derived from the meet or event,
        // so a caller must keep distance, stroke and course in line with them. An nt of 0 is a
        // normal swim; 5 reads back as DQ and 1 as SCR.
        return addRow(userDb(), QStringLiteral("RESULT"),
                      {{"Meet", m}, {"Athlete", swimmer}, {"MtEvent", ev}, {"Distance", distance}, {"Stroke", stroke},
                       {"Score", score}, {"Course", course}, {"NT", nt}, {"Ex", ex}, {"I_R", iR}, {"F_P", fP},
                       {"Age", 14}, {"Place", 3}, {"Rank", rank}},
                      QStringLiteral("Result"))
            .toInt();
    }
    // Options of a report on the swimmer.
    TopTimesOptions topTimes() const {
        // Course stays at its default, which BuildTopTimes refuses, so a test that fills the table
        // has to choose one.
        TopTimesOptions o;
        o.swimmer.key = swimmer;
        o.swimmer.name = QStringLiteral("Robin Lake");
        return o;
    }
    MeetReportOptions meetReport() const {
        // The meet is left for the test to set, as is forEntry when the options are meant for
        // entries.
        MeetReportOptions o;
        o.athlete = swimmer;
        return o;
    }
    QStringList col(const QString& field) { return column(reportsDb(), QStringLiteral("RMEETI"), field); }

    // Runs one whole top-times load and hands back its result unchecked, so the caller must assert
    // it.
    FillResult fill(const TopTimesOptions& o, int* rows = nullptr) {
        // The index has to be there first: the loader returns IndexMissing and writes nothing
        // without it. A chronological listing takes a different index, hence the flag.
        AddIndexToReportTable(reportsDb(), o.chkChronological);
        FillProgress progress;
        // The panels belong to the fixture, so captions and percentages of several fills in one
        // test add up unless the test clears them.
        progress.filter = &panels;
        return LoadReportTableTopTimes(userDb(), reportsDb(), session(), o, GetTopTimes(session(), o), progress, rows);
    }

    // What the thinning of a converted listing showed.
    struct Panels : basReport::FilterPanels {
        QStringList captions;
        QList<int> percents;
        void setFloodPercent(int p) override { percents << p; }
        // The refresh calls have nothing to repaint here; only the values passed to the setters
        // are recorded.
        void refreshWait() override {}
        void setInfoCaption(const QString& c) override { captions << c; }
        void refreshInfo() override {}
    } panels;

    qint32 swimmer = 0;
};

// --- The selection ---

struct ClauseCase {
    // One set of options and what it must do to the query text. The texts in present and absent
    // are matched with their case, so an absent "Rank" rules out both RESULT.Rank and
    // RESULT.TRank.
    const char* name;
    std::function<void(TopTimesOptions&)> set;
    QStringList present;
    QStringList absent;
    QVariantList tailParams; // the last bound values, in order
};

TEST_F(TimesTest, SelectionClausesAndBoundValues) {
    // Some choices replace others. A since date moves the limit from Rank to TRank and binds the
    // date ahead of the count. A single meet drops the rank, date and course conditions, leaving
    // 77 as the last value. Distance is a position in a list, not a length: 10 binds 1650 and 11
    // binds 9991. Converting drops the course condition, as swims of other courses take part too.
    const ClauseCase cases[] = {
        {"top 3", [](TopTimesOptions& o) { o.TopN = 3; },
         {" AND RESULT.Rank<>0 AND RESULT.Rank<=?", "Result.Course = 'S'"}, {"TRank", "Meet="}, {3}},
        {"since date", [](TopTimesOptions& o) { o.TopN = 3; o.chkSince = true; o.SinceDate = QDate(2003, 1, 1); },
         {" AND MEET.Start>=?", " AND RESULT.TRank<>0 AND RESULT.TRank<=?"}, {"RESULT.Rank<>0"},
         {QDate(2003, 1, 1), 3}},
        {"top 0", [](TopTimesOptions& o) { o.TopN = 0; }, {}, {"Rank"}, {}},
        {"one meet", [](TopTimesOptions& o) { o.meet = 77; o.TopN = 3; o.chkSince = true; o.SinceDate = QDate(2003, 1, 1); },
         {" AND RESULT.Meet=?"}, {"Rank", "MEET.Start>=", "Result.Course ="}, {77}},
        {"1 Meter", [](TopTimesOptions& o) { o.TopN = 0; o.Distance = 11; }, {" AND RESULT.Distance=?"}, {}, {9991}},
        {"Platform", [](TopTimesOptions& o) { o.TopN = 0; o.Distance = 13; }, {" AND RESULT.Distance=?"}, {}, {9993}},
        {"1650", [](TopTimesOptions& o) { o.TopN = 0; o.Distance = 10; }, {" AND RESULT.Distance=?"}, {}, {1650}},
        {"prelims", [](TopTimesOptions& o) { o.TopN = 0; o.Prelim = 2; }, {" AND RESULT.F_P=?"}, {}, {"P"}},
        {"meet type with a quote", [](TopTimesOptions& o) { o.TopN = 0; o.MeetType = "A'B"; },
         {" AND MEET.Type=?"}, {"A'B'"}, {"A'B"}},
        {"converting", [](TopTimesOptions& o) { o.TopN = 0; o.Course = 4; }, {}, {"Result.Course ="}, {}},
        {"goals", [](TopTimesOptions& o) { o.TopN = 0; o.chkGoals = true; }, {" OR RESULT.I_R='G')"}, {}, {}},
    };
    for (const ClauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TopTimesOptions o = topTimes();
        // Course 1 is set before the case's own function, so the "converting" case can replace it
        // with 4.
        o.Course = 1;
        c.set(o);
        const Query q = GetTopTimes(session(), o);
        for (const QString& p : c.present) EXPECT_TRUE(q.sql.contains(p)) << p.toStdString() << "\n" << q.sql.toStdString();
        for (const QString& p : c.absent) EXPECT_FALSE(q.sql.contains(p)) << p.toStdString();
        // The swimmer's key is bound ahead of the case's values, so there is one more value than
        // the tail. This must hold before the tail is cut off below.
        ASSERT_GE(q.params.size(), c.tailParams.size() + 1);
        EXPECT_EQ(q.params.first().toInt(), swimmer);
        // Comparing from the end keeps the cases free of the values bound earlier. With no tail
        // two empty lists are compared, and the present and absent texts carry the case.
        const QVariantList tail = q.params.mid(q.params.size() - c.tailParams.size());
        EXPECT_EQ(tail, c.tailParams);
        // The cases leave SortBy alone, so the ending follows its default: below 1 the list ends
        // by score, otherwise by status code with null counted as 0.
        EXPECT_TRUE(q.sql.endsWith(o.SortBy < 1 ? QStringLiteral(", RESULT.Score") : QStringLiteral("NT, 0)")));
    }
}

TEST_F(TimesTest, OrderClauses) {
    TopTimesOptions o = topTimes();
    o.Course = 0;
    // Chronological order puts the newest meet first and uses the score only between swims of the
    // same start date.
    o.chkChronological = true;
    EXPECT_TRUE(GetTopTimes(session(), o).sql.endsWith(QStringLiteral(", MEET.Start DESC, RESULT.Score")));
    o.chkChronological = false;
    o.SortBy = 1;
    EXPECT_TRUE(GetTopTimes(session(), o).sql.endsWith(QStringLiteral("COALESCE(RESULT.NT, 0)")));
}

TEST_F(TimesTest, WindowRankingGetsEverySetting) {
    TopTimesOptions o = topTimes();
    // Plain options can use the stored ranks. Choosing one round makes those ranks unfit, so the
    // ranking has to be worked out for the query.
    EXPECT_FALSE(usesWindowRank(o));
    o.Prelim = 2;
    EXPECT_TRUE(usesWindowRank(o));
    results::WindowRankSettings w = windowRankSettings(session(), o);
    EXPECT_EQ(w.round, QStringLiteral("P"));
    // Without a since date the settings carry an early date as an open lower limit, and the
    // athlete stays 0 although the options name a swimmer.
    EXPECT_EQ(w.since, QDate(1900, 1, 1));
    EXPECT_EQ(w.athlete, 0);
    // A later build with all rounds and a date passes an empty round.
    o.Prelim = 0;
    o.chkSince = true;
    o.SinceDate = QDate(2004, 9, 1);
    o.MeetType = QStringLiteral("C");
    w = windowRankSettings(session(), o);
    EXPECT_EQ(w.round, QString());
    EXPECT_EQ(w.since, QDate(2004, 9, 1));
    EXPECT_EQ(w.meetType, QStringLiteral("C"));
}

// --- Texts of the build ---

TEST(TopTimesTextTest, CourseCaptionsMiscLineAndOptionCode) {
    // Codes 0 to 2 show one course as swum. Code 4 converts and prints the converted time, 6
    // converts but prints the actual one, and a code outside the list gives an empty caption.
    EXPECT_EQ(GetCourseCaption(0), QStringLiteral("Show Yards Only"));
    EXPECT_EQ(GetCourseCaption(2), QStringLiteral("Show Long Course Only"));
    EXPECT_EQ(GetCourseCaption(4), QStringLiteral("Convert To: SC  Print: SC"));
    EXPECT_EQ(GetCourseCaption(6), QStringLiteral("Convert To: Yards  Print: Actual"));
    EXPECT_EQ(GetCourseCaption(9), QString());
    TopTimesOptions o;
    o.Course = 2;
    // A count of 1 leaves the number out of the line, while 9999 is printed as "All". The parts
    // come in a fixed order: number, course caption, round in brackets, meet type.
    EXPECT_EQ(GetMiscLine(o, 1), QStringLiteral("Show Long Course Only   "));
    o.Prelim = 1;
    o.MeetType = QStringLiteral("C");
    EXPECT_EQ(GetMiscLine(o, 5), QStringLiteral("Number of Top Times: 5  Show Long Course Only   [Finals Only] C"));
    EXPECT_EQ(GetMiscLine(o, 9999).left(27), QStringLiteral("Number of Top Times: All   "));
    // This test has no fixture to set the flag, and the first letter of the code depends on it: N
    // here, Y when capitals are on.
    session().gRptUcase = false;
    o.TopN = 5;
    o.Course = 0;
    // The count takes three digits, so 5 becomes 005, and a TopN of 0, which means no limit,
    // becomes 999. The last two letters stand for the course choice.
    EXPECT_EQ(TopTimesOptionCode(session(), o), QStringLiteral("NSL005YO"));
    o.TopN = 0;
    o.Course = 8;
    EXPECT_EQ(TopTimesOptionCode(session(), o), QStringLiteral("NSL999LA"));
    // The third letter changes from L to M for one meet. The meet is still set when chronological
    // is turned on below, so C wins over M.
    o.meet = 3;
    EXPECT_EQ(TopTimesOptionCode(session(), o).mid(2, 1), QStringLiteral("M"));
    o.chkChronological = true;
    EXPECT_EQ(TopTimesOptionCode(session(), o).mid(2, 1), QStringLiteral("C"));
}

TEST(TopTimesTextTest, LongEventsShareOneEventWhenConverted) {
    // The course is the one converted to. Freestyle events pair up in both directions, 400 with
    // 500, 800 with 1000 and 1500 with 1650, while the 400 of stroke 5 and the 200 keep their
    // distance.
    struct {
        int distance, stroke;
        const char* course;
        int expected;
    } cases[] = {{400, 1, "Y", 500}, {800, 1, "Y", 1000}, {1500, 1, "Y", 1650}, {400, 5, "Y", 400},
                 {500, 1, "L", 400}, {1000, 1, "S", 800}, {1650, 1, "L", 1500}, {200, 1, "L", 200}};
    for (const auto& c : cases)
        EXPECT_EQ(RenameLongEvent(c.distance, c.stroke, QString::fromLatin1(c.course)), c.expected)
            << c.distance << c.course;
}

TEST_F(TimesTest, TitlesAndDateLine) {
    TopTimesOptions o = topTimes();
    o.Course = 0;
    TopTimesTitles t = GetTTReportTitles(o);
    EXPECT_EQ(t.reportFile, QStringLiteral("KVRTTName.rpt"));
    EXPECT_EQ(t.titleLine, QStringLiteral("Top Times for Robin Lake"));
    // A report on one meet uses its own layout file.
    o.meet = 4;
    EXPECT_EQ(GetTTReportTitles(o).reportFile, QStringLiteral("KVRTTName1Meet.rpt"));
    o.meet = 0;
    o.chkSince = o.chkUntil = o.chkChronological = true;
    o.SinceDate = QDate(2003, 4, 5);
    o.UntilDate = QDate(2004, 4, 6);
    // With this improvement choice the since date is the baseline, so it moves into the title and
    // the date line keeps the until date alone. With choice 0, below, it limits the times and goes
    // back to the date line.
    o.optImprove = 2;
    t = GetTTReportTitles(o);
    EXPECT_EQ(t.titleLine, QStringLiteral("Top Times for Robin Lake (Improvement Since: 05-Apr-03)"));
    EXPECT_EQ(t.dateLine, QStringLiteral("Times until: 06-Apr-04"));
    o.optImprove = 0;
    EXPECT_EQ(GetTTReportTitles(o).dateLine,
              QStringLiteral("Times since: 05-Apr-03     Times until: 06-Apr-04"));
}

// --- The top-times work table ---

TEST_F(TimesTest, RowsOfTimesStatusesAndEvents) {
    const qint32 m = meet(QStringLiteral("Spring Open"), QDate(2003, 4, 5));
    // Four swims cover the kinds of row: an "X" swim with an event letter, a plain one, a DQ
    // without a time and a DQ with one. The last two have rank 999.
    result(m, event(QStringLiteral("MTEVENT"), m, 12, QStringLiteral("A"), 100, 1), 100, 1, 6234, "Y", 0, "X");
    result(m, event(QStringLiteral("MTEVENT"), m, 7, QString(), 100, 2), 100, 2, 7010, "Y");
    result(m, event(QStringLiteral("MTEVENT"), m, 9, QString(), 200, 2), 200, 2, 0, "Y", 5, QString(), "I", "F", 999);
    result(m, event(QStringLiteral("MTEVENT"), m, 11, QString(), 50, 3), 50, 3, 4050, "Y", 5, QString(), "I", "F", 999);
    TopTimesOptions o = topTimes();
    o.Course = 0;
    o.TopN = 0;
    int rows = 0;
    ASSERT_EQ(fill(o, &rows), FillResult::Done);
    EXPECT_EQ(rows, 2); // status rows left out
    // The texts are padded to a fixed width so that they line up: 6234 is 1:02.34 with the mark in
    // the leading place, where 7010 has a blank. An event number takes three places, then its
    // letter or a blank.
    EXPECT_EQ(col("SCORE"), (QStringList{"x1:02.34", " 1:10.10"}));
    EXPECT_EQ(col("MTEV"), (QStringList{" 12A", "  7 "}));
    EXPECT_EQ(col("NAME"), (QStringList{"Lake, Robin Q", "Lake, Robin Q"}));
    EXPECT_EQ(col("CONVT"), (QStringList{"6234", "7010"}));
    EXPECT_EQ(col("LO_HI"), (QStringList{"1314", "1314"}));

    o.chkNT = true;
    // The second fill replaces the rows of the first, so the count is 4 and not 6.
    ASSERT_EQ(fill(o, &rows), FillResult::Done);
    EXPECT_EQ(rows, 4);
    // Stroke order: the back DQ without a time, then the breast DQ with one.
    EXPECT_EQ(col("SCORE").mid(2), (QStringList{"DQ", "   40.50"}));
    // A DQ without a time prints its code in SCORE and leaves MISC null. With a time the time goes
    // to SCORE and the code to MISC. Only the row with a time names a course.
    EXPECT_EQ(col("MISC").mid(2), (QStringList{"<null>", "DQ"}));
    EXPECT_EQ(col("COURSE").mid(2), (QStringList{"", "Y"}));
    EXPECT_EQ(col("CONVT").mid(2), (QStringList{"999999", "999999"}));
}

// Meet dates as a file may hold them, read as a date only where they begin with one; each swim
// keeps its own meet whether the swim before it was at the same meet or not.
TEST_F(TimesTest, StoredMeetDatesAndMeetsOfNeighbouringSwims) {
    struct Case {
        const char* stored; // NULL: no value
        const char* start;  // MEETSTART as read back
    };
    // A time after the date is dropped and slashes are accepted. A month or day of one digit,
    // month 13, year 0, an empty text and null give no date, and the swim is still listed.
    const Case cases[] = {
        {"2003-04-05", "2003-04-05"}, {"2003-04-06 10:30:00", "2003-04-06"}, {"2003-4-7", "<null>"},
        {"", "<null>"},              {nullptr, "<null>"},                     {"0000-01-01", "<null>"},
        {"2003-13-01", "<null>"},    {"2003/04/08", "2003-04-08"},
    };
    QStringList names, starts;
    // The score rises by one for each swim, and all swims are in one event, so they print in the
    // order they were added and the lists can be compared by position. It also makes the meet
    // names unique.
    int score = 6000;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Meet %1").arg(score);
        // The meet is first added with a proper date, then the raw text is written over it,
        // because the helper takes a QDate and could not pass on a malformed one.
        const qint32 m = meet(name, QDate(2001, 1, 1));
        userDb().execute(QStringLiteral("UPDATE MEET SET Start = ") +
                             (c.stored ? QStringLiteral("'%1'").arg(QLatin1String(c.stored)) : QStringLiteral("NULL")) +
                             QStringLiteral(" WHERE Meet = ?"),
                         {m});
        // Two swims of the meet, printed one after the other by their times.
        for (int k = 0; k < 2; ++k) {
            result(m, event(QStringLiteral("MTEVENT"), m, 12 + k, QStringLiteral("A"), 100, 1), 100, 1, score++, "Y");
            names << name;
            starts << QString::fromLatin1(c.start);
        }
    }
    TopTimesOptions o = topTimes();
    o.Course = 0;
    o.TopN = 0;
    ASSERT_EQ(fill(o), FillResult::Done);
    EXPECT_EQ(col("MEET"), names);
    EXPECT_EQ(col("MEETSTART"), starts);
    // The two swims of a meet are in events 12 and 13, so the numbers must alternate even where
    // the meet stays the same from one row to the next.
    for (qsizetype n = 0; n < names.size(); ++n) EXPECT_EQ(col("MTEV")[n], n % 2 ? " 13A" : " 12A") << n;
}

TEST_F(TimesTest, PreferredNameGoalsAndCurrentAge) {
    // A preferred name takes the place of the first name and drops the initial, so NAME reads
    // "LAKE, ROB" without the Q.
    userDb().execute(QStringLiteral("UPDATE ATHLETE SET Pref = 'Rob'"));
    session().gRptUcase = true;
    const qint32 m = meet(QStringLiteral("Goals"), QDate(2003, 4, 5), QStringLiteral("Y"), QStringLiteral("G"));
    // Goals are stored as results with G as kind and round. They are not swims at a meet, so the
    // row shows GOAL for the meet name, no start date, and 9999 for the age group.
    result(m, event(QStringLiteral("MTEVENT"), m, 1, QString(), 100, 1), 100, 1, 6000, "Y", 0, QString(), "G", "G");
    TopTimesOptions o = topTimes();
    o.Course = 0;
    o.TopN = 0;
    o.chkGoals = true;
    o.SortBy = 1;
    ASSERT_EQ(fill(o), FillResult::Done);
    EXPECT_EQ(col("MEET"), QStringList{"GOAL"});
    EXPECT_EQ(col("MEETSTART"), QStringList{"<null>"});
    EXPECT_EQ(col("FIRST"), QStringList{"ROB"});
    EXPECT_EQ(col("INITIAL"), QStringList{""});
    EXPECT_EQ(col("NAME"), QStringList{"LAKE, ROB"});
    EXPECT_EQ(col("AGE"), QStringList{"0"});
    EXPECT_EQ(col("LO_HI"), QStringList{"9999"});
}

struct ImproveCase {
    const char* name;
    int option;
    QStringList expected; // oldest first
};

TEST_F(TimesTest, ChronologicalImprovement) {
    // The times are 70.00, 68.50 and 69.00 seconds. Against the first swim the changes are -1.5
    // and -1; from meet to meet the last one is +0.5, since 69.00 is slower than 68.50. A negative
    // number is an improvement.
    const ImproveCase cases[] = {{"each meet", 0, {"0", "-1.5", "-1"}}, {"meet to meet", 1, {"0", "-1.5", "0.5"}}};
    const qint32 m1 = meet(QStringLiteral("One"), QDate(2003, 1, 10));
    const qint32 m2 = meet(QStringLiteral("Two"), QDate(2003, 2, 10));
    const qint32 m3 = meet(QStringLiteral("Three"), QDate(2003, 3, 10));
    const qint32 m4 = meet(QStringLiteral("Four"), QDate(2003, 4, 10));
    result(m1, event(QStringLiteral("MTEVENT"), m1, 1, QString(), 100, 1), 100, 1, 7000, "Y");
    result(m2, event(QStringLiteral("MTEVENT"), m2, 1, QString(), 100, 1), 100, 1, 6850, "Y");
    result(m3, event(QStringLiteral("MTEVENT"), m3, 1, QString(), 100, 1), 100, 1, 6900, "Y");
    // A disqualified swim with a time at the end of the group is never the baseline.
    result(m4, event(QStringLiteral("MTEVENT"), m4, 1, QString(), 100, 1), 100, 1, 6500, "Y", 5);
    for (const ImproveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TopTimesOptions o = topTimes();
        o.Course = 0;
        o.TopN = 0;
        o.chkNT = true;
        o.chkSince = true;
        o.SinceDate = QDate(2002, 9, 1);
        o.chkChronological = true;
        o.optImprove = c.option;
        ASSERT_EQ(fill(o), FillResult::Done);
        // The DQ is in the newest meet, so by date alone it would come first. The comparison gives
        // 0 for timed rows and 1 for the DQ, which puts it at index 3, behind the three timed
        // swims.
        const QStringList newestFirst = column(reportsDb(), QStringLiteral("RMEETI"), QStringLiteral("IMPROV"),
                                               QStringLiteral("CONVT = 999999, MEETSTART DESC"));
        ASSERT_EQ(newestFirst.size(), 4);
        EXPECT_EQ(newestFirst.at(3), "<null>"); // the DQ
        EXPECT_EQ((QStringList{newestFirst.at(2), newestFirst.at(1), newestFirst.at(0)}), c.expected);
    }
}

TEST_F(TimesTest, ConvertedShownOrActual) {
    const qint32 m = meet(QStringLiteral("Long"), QDate(2003, 4, 5), QStringLiteral("L"));
    const qint32 y = meet(QStringLiteral("Short"), QDate(2003, 5, 5), QStringLiteral("Y"));
    result(m, event(QStringLiteral("MTEVENT"), m, 1, QString(), 100, 1), 100, 1, 6500, "L");
    result(y, event(QStringLiteral("MTEVENT"), y, 1, QString(), 100, 1), 100, 1, 5600, "Y");
    result(m, event(QStringLiteral("MTEVENT"), m, 2, QString(), 400, 1), 400, 1, 30000, "L");
    // The expected time is worked out by the same function and factors that the report uses.
    const qint32 c100 =
        results::ConvertTime(session().gConvert, 100, 6500, 1, QStringLiteral("L"), QStringLiteral("Y"));
    // If conversion changed nothing, the checks below could not tell a converted time from the one
    // swum.
    ASSERT_NE(c100, 6500);
    TopTimesOptions o = topTimes();
    o.TopN = 0;
    o.Course = 3; // YY
    ASSERT_EQ(fill(o), FillResult::Done);
    // The 400 swum in long course is listed as the 500, its partner event in yards.
    EXPECT_EQ(col("DISTANCE"), (QStringList{"100", "100", "500"}));
    QStringList conv = col("CONVT");
    EXPECT_TRUE(conv.contains(QString::number(c100)));
    EXPECT_TRUE(conv.contains(QStringLiteral("5600")));
    EXPECT_TRUE(col("COURSE").filter(QStringLiteral("L")).isEmpty());
    EXPECT_TRUE(col("SCORE").contains(basUtil::ScoreToTime(c100, true)));
    // Now the conversion serves ranking alone: the time and course are printed as swum, though the
    // 400 is still listed under 500.
    o.Course = 6; // YA
    o.TopN = 1;
    ASSERT_EQ(fill(o), FillResult::Done);
    // Top 1 after conversion: the faster of the two 100s stays, printed as swum.
    EXPECT_EQ(col("DISTANCE"), (QStringList{"100", "500"}));
    const int k = int(col("DISTANCE").indexOf(QStringLiteral("100")));
    // Which 100 wins depends on the conversion factors, so the expected row is chosen from the
    // converted time and not assumed.
    const bool longIsFaster = c100 < 5600;
    EXPECT_EQ(col("SCORE").at(k), basUtil::ScoreToTime(longIsFaster ? 6500 : 5600, true));
    EXPECT_EQ(col("COURSE").at(k), longIsFaster ? QStringLiteral("L") : QStringLiteral("Y"));
}

TEST_F(TimesTest, ConvertedTopTimesKeepTiesAndListUntimedSwimsLast) {
    const qint32 a = meet(QStringLiteral("Alpha"), QDate(2003, 1, 5), QStringLiteral("Y"));
    const qint32 b = meet(QStringLiteral("Bravo"), QDate(2003, 2, 5), QStringLiteral("Y"));
    const qint32 c = meet(QStringLiteral("Charlie"), QDate(2003, 3, 5), QStringLiteral("L"));
    const qint32 converted =
        results::ConvertTime(session().gConvert, 100, 7000, 1, QStringLiteral("L"), QStringLiteral("Y"));
    // The long-course swim must stay slower than the tied 60.00 after conversion, or it would take
    // first place and the tie would not be tested.
    ASSERT_GT(converted, 6000);
    result(a, event(QStringLiteral("MTEVENT"), a, 1, QString(), 100, 1), 100, 1, 6000, "Y");
    result(b, event(QStringLiteral("MTEVENT"), b, 1, QString(), 100, 1), 100, 1, 6000, "Y");
    result(c, event(QStringLiteral("MTEVENT"), c, 1, QString(), 100, 1), 100, 1, 7000, "L");
    result(a, event(QStringLiteral("MTEVENT"), a, 2, QString(), 100, 1), 100, 1, 0, "Y", 1); // a status code
    result(b, event(QStringLiteral("MTEVENT"), b, 2, QString(), 50, 1), 50, 1, 0, "Y");      // no time
    TopTimesOptions o = topTimes();
    o.Course = 3; // YY
    o.TopN = 1;
    o.chkNT = true;
    ASSERT_EQ(fill(o), FillResult::Done);
    // The swim without a time is alone in its event; both swims tied for first stay, the slower
    // converted one and the status code go.
    EXPECT_EQ(col("DISTANCE"), (QStringList{"50", "100", "100"}));
    // A swim without a time or a status has a null CONVT, unlike a status code, which gets 999999.
    EXPECT_EQ(col("CONVT"), (QStringList{"<null>", "6000", "6000"}));
    const QStringList meets = col("MEET");
    // The order of two equal times is not fixed, so the meets are compared as a set. The first
    // row, the 50, is skipped.
    EXPECT_EQ(QSet<QString>(meets.begin() + 1, meets.end()), (QSet<QString>{"Alpha", "Bravo"}));
    // The window's panels said what was going on, from 0 to 100.
    EXPECT_EQ(panels.captions, QStringList{QStringLiteral("Filtering Times.  Please Wait...")});
    ASSERT_FALSE(panels.percents.isEmpty());
    EXPECT_EQ(panels.percents.first(), 0);
    EXPECT_EQ(panels.percents.last(), 100);
    // The captions of the first fill must go, or the check at the end would find them and not show
    // that the second fill was quiet.
    panels.captions.clear();
    o.TopN = 0;
    o.Course = 0; // yards only, every swim: timed swims by time, then the status code
    ASSERT_EQ(fill(o), FillResult::Done);
    EXPECT_EQ(col("DISTANCE"), (QStringList{"50", "100", "100", "100"}));
    EXPECT_EQ(col("CONVT"), (QStringList{"<null>", "6000", "6000", "999999"}));
    EXPECT_TRUE(panels.captions.isEmpty()); // a course of its own is not thinned
}

TEST_F(TimesTest, CommentsAndStandardLevels) {
    // The 64.00 swum below beats the 70.00 and 65.00 of this standard but not the 60.00, so it
    // reaches a level between the lowest and the highest.
    reportstest::addStandard(userDb(), QStringLiteral("AG04"), QStringLiteral("Age Group"), {"B", "A", "AA"},
                             {{"F", "I", 1, 100, 13, 14, -1, {}, {7000, 6500, 6000}}});
    // The standard is opened after it has been added, and the same object serves both reports and
    // the direct call to GetStandard.
    const standards::CurrentStandard standard = sessions::OpenStandards(userDb(), QStringLiteral("AG04"));
    ASSERT_EQ(standard.table, QStringLiteral("AG04"));
    const qint32 m = meet(QStringLiteral("One"), QDate(2003, 1, 10));
    const qint32 r = result(m, event(QStringLiteral("MTEVENT"), m, 1, QString(), 100, 1), 100, 1, 6400, "Y");
    // The comment is tied to the swim by the result's key, so the result has to be added first.
    addRow(userDb(), QStringLiteral("tblComments"),
           {{"RESULTID", r}, {"Athlete", swimmer}, {"Comment", "Felt strong"}});
    TopTimesOptions o = topTimes();
    o.Course = 0;
    o.chkStandards = true;
    o.standard = standard;
    o.chkComments = true;
    ASSERT_EQ(fill(o), FillResult::Done);
    EXPECT_EQ(col("COMMENT"), QStringList{"Felt strong"});
    int level = 0;
    const QString expected =
        sessions::GetStandard(standard, level, 6400, QStringLiteral("F"), 100, 1, 14, QStringLiteral("Y"), false);
    // A blank level would let the comparisons pass even if no standard had been looked up.
    ASSERT_FALSE(expected.trimmed().isEmpty());
    EXPECT_EQ(col("MISC"), QStringList{expected});
    // The meet results use the same standard.
    MeetReportOptions mo = meetReport();
    mo.meet = m;
    mo.chkStandards = true;
    mo.standard = standard;
    ASSERT_EQ(LoadReportTableIndResults(userDb(), reportsDb(), session(), mo, GetMeetResults(session(), mo), {}),
              FillResult::Done);
    EXPECT_EQ(col("MISC"), QStringList{expected});
}

TEST_F(TimesTest, MissingConvertIndexWritesNothing) {
    const qint32 m = meet(QStringLiteral("One"), QDate(2003, 1, 10));
    result(m, event(QStringLiteral("MTEVENT"), m, 1, QString(), 100, 1), 100, 1, 7000, "Y");
    TopTimesOptions o = topTimes();
    o.Course = 0;
    // The loader is called directly here, because the fill helper would put the deleted index
    // back.
    AddIndexToReportTable(reportsDb(), false);
    db::deleteIndex(reportsDb(), QStringLiteral("RMEETI"), QStringLiteral("CONVERT"));
    // Starting from -1 shows that the loader sets the count to 0 itself when it gives up.
    int rows = -1;
    EXPECT_EQ(LoadReportTableTopTimes(userDb(), reportsDb(), session(), o, GetTopTimes(session(), o), {}, &rows),
              FillResult::IndexMissing);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RMEETI")), 0);
}

TEST_F(TimesTest, BuildRefusesWithoutCourseOrDates) {
    // The checks come in a fixed order: course, since date, until date and then whether there is
    // anything to report. Each step meets one demand so that the next refusal shows.
    TopTimesOptions o = topTimes();
    TopTimesBuild b = BuildTopTimes(userDb(), reportsDb(), session(), o, {});
    EXPECT_EQ(b.status, TopTimesBuild::NoCourse);
    EXPECT_EQ(b.message, QStringLiteral("Please select a course.\r\rHELP:  From the opening form, click on Set-up "
                                        "then Favorite-Filters\r     to establish a default Course."));
    o.Course = 0;
    o.chkSince = true;
    EXPECT_EQ(BuildTopTimes(userDb(), reportsDb(), session(), o, {}).message, QStringLiteral("Please select a Since Date."));
    o.chkSince = false;
    o.chkUntil = true;
    EXPECT_EQ(BuildTopTimes(userDb(), reportsDb(), session(), o, {}).message, QStringLiteral("Please select an Until Date."));
    o.chkUntil = false;
    b = BuildTopTimes(userDb(), reportsDb(), session(), o, {});
    // There are no results in the database, so options that pass the checks still end without a
    // report. This status and its message differ from those of a fill that was stopped, in the
    // next test.
    EXPECT_EQ(b.status, TopTimesBuild::NoResults);
    EXPECT_EQ(b.message, QStringLiteral("No Results to Report."));
}

TEST_F(TimesTest, CancelEndsTheFill) {
    const qint32 m = meet(QStringLiteral("One"), QDate(2003, 1, 10));
    result(m, event(QStringLiteral("MTEVENT"), m, 1, QString(), 100, 1), 100, 1, 7000, "Y");
    TopTimesOptions o = topTimes();
    o.Course = 0;
    FillProgress p;
    // The answer is yes from the first time it is asked, so the fill stops although there is a
    // swim to list. The build reports that as a failed fill, not as missing results.
    p.cancelled = [] { return true; };
    const TopTimesBuild b = BuildTopTimes(userDb(), reportsDb(), session(), o, p);
    EXPECT_EQ(b.status, TopTimesBuild::FillFailed);
    EXPECT_EQ(b.message, QStringLiteral("No results to report."));
}

// The fill serves its bar and the cancel button a few times a second (at its start and end on a short
// run), not at every swim: each call lets the window's events through.
TEST_F(TimesTest, TheFillServesItsProgressAtAPaceNotAtEverySwim) {
    const qint32 m = meet(QStringLiteral("One"), QDate(2003, 1, 10));
    // One transaction holds all 800 inserts, an event and a result for each swim, which spares a
    // commit for each row.
    userDb().beginTrans();
    for (int i = 0; i < 400; ++i)
        result(m, event(QStringLiteral("MTEVENT"), m, i + 1, QString(), 100, 1 + i % 5), 100, 1 + i % 5, 6000 + i, "Y");
    userDb().commitTrans();
    TopTimesOptions o = topTimes();
    o.Course = 0;
    FillProgress p;
    QList<int> shown;
    int asked = 0;
    p.progress = [&](int percent) { shown << percent; };
    // The count goes up at each call and is never below zero, so this counts the questions without
    // ever cancelling.
    p.cancelled = [&] { return ++asked < 0; };
    const TopTimesBuild b = BuildTopTimes(userDb(), reportsDb(), session(), o, p);
    EXPECT_EQ(b.status, TopTimesBuild::Ready);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 100);
    // With 400 swims, a call at each of them would pass 20 many times over; the last percentage
    // must still be 100, so that the bar ends full.
    EXPECT_LT(shown.size(), 20);
    EXPECT_LT(asked, 20);
}

// --- Meet results ---

TEST_F(TimesTest, MeetResultRows) {
    const qint32 old = meet(QStringLiteral("Winter"), QDate(2003, 1, 10));
    const qint32 m = meet(QStringLiteral("Spring"), QDate(2003, 4, 5));
    // The earlier 200 in 130.00 seconds is the baseline for the 128.50 swum in the second meet,
    // which gives an improvement of -1.5. The other events have no earlier swim.
    result(old, event(QStringLiteral("MTEVENT"), old, 1, QString(), 200, 1), 200, 1, 13000, "Y");
    result(m, event(QStringLiteral("MTEVENT"), m, 1, QString(), 200, 1), 200, 1, 12850, "Y");
    result(m, event(QStringLiteral("MTEVENT"), m, 2, QString(), 100, 2), 100, 2, 7100, "Y", 5);
    result(m, event(QStringLiteral("MTEVENT"), m, 3, QString(), 100, 3), 100, 3, 0, "Y", 1);
    result(m, event(QStringLiteral("MTEVENT"), m, 4, QString(), 100, 1), 100, 1, 6234, "Y", 0, "X");
    // A lead-off leg: a result of kind L for 50 in a relay event. It is listed as the relay, with
    // distance 200 and stroke Medley Relay.
    result(m, event(QStringLiteral("MTEVENT"), m, 5, QString(), 50, 2, "R"), 50, 2, 3500, "Y", 0, QString(), "L");
    MeetReportOptions o = meetReport();
    o.meet = m;
    int rows = 0;
    ASSERT_EQ(LoadReportTableIndResults(userDb(), reportsDb(), session(), o, GetMeetResults(session(), o), {}, &rows),
              FillResult::Done);
    ASSERT_EQ(rows, 5);
    const QString order = QStringLiteral("MTEV");
    // Sorting by MTEV puts the rows in event order, and its padded numbers make this work for
    // text. It captures by reference, so it reads whatever the latest fill left.
    const auto c = [&](const char* f) { return column(reportsDb(), QStringLiteral("RMEETI"), QString::fromLatin1(f), order); };
    // Here the times carry the course letter, and the X mark stands before the padded time. A
    // scratched swim has neither a time nor a course.
    EXPECT_EQ(c("SCORE"), (QStringList{" 2:08.50Y", " 1:11.00Y", "SCR", "X 1:02.34Y", "   35.00Y"}));
    EXPECT_EQ(c("MISC"), (QStringList{"<null>", "DQ", "<null>", "<null>", "<null>"}));
    EXPECT_EQ(c("COURSE"), (QStringList{"Y", "Y", "", "Y", "Y"}));
    EXPECT_EQ(c("CONVT"), (QStringList{"12850", "999999", "999999", "6234", "3500"}));
    EXPECT_EQ(c("IMPROV"), (QStringList{"-1.5", "<null>", "<null>", "<null>", "<null>"}));
    EXPECT_EQ(c("DISTANCE").last(), QStringLiteral("200"));
    EXPECT_EQ(c("STROKE").last(), QStringLiteral("Medley Relay"));

    // Lead-off legs only with the box ticked and the option set.
    o.chkIncLeadOffs = false;
    EXPECT_FALSE(GetMeetResults(session(), o).sql.contains(QStringLiteral("'L'")));
    // A since date after every earlier meet: no baseline.
    o.chkSince = true;
    // The earlier meet was on 10 January, before this date, so its swim no longer counts and the
    // improvement becomes null.
    o.SinceDate = QDate(2003, 2, 1);
    ASSERT_EQ(LoadReportTableIndResults(userDb(), reportsDb(), session(), o, GetMeetResults(session(), o), {}, &rows),
              FillResult::Done);
    EXPECT_EQ(c("IMPROV").first(), QStringLiteral("<null>"));
}

TEST_F(TimesTest, BestRoundKeepsTheFastestSwimOfAnEvent) {
    const qint32 m = meet(QStringLiteral("Spring"), QDate(2003, 4, 5));
    const qint32 ev = event(QStringLiteral("MTEVENT"), m, 1, QString(), 100, 1);
    result(m, ev, 100, 1, 6100, "Y", 0, QString(), "I", "P");
    result(m, ev, 100, 1, 6000, "Y", 0, QString(), "I", "F");
    MeetReportOptions o = meetReport();
    o.meet = m;
    // This choice keeps one swim for an event swum in several rounds. The final in 60.00 beats the
    // 61.00 of the preliminary round, so its row stays.
    o.Prelim = 4;
    int rows = 0;
    ASSERT_EQ(LoadReportTableIndResults(userDb(), reportsDb(), session(), o, GetMeetResults(session(), o), {}, &rows),
              FillResult::Done);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(col("F_P"), QStringList{"F"});
}

TEST(MeetReportTextTest, AgeAtMeet) {
    // The birthday itself counts: one day before it the age is 11, on the day it is 12. A birth
    // date after the meet gives 1 and not a negative age.
    EXPECT_EQ(AgeAtMeet(QDate(2006, 3, 15), QDate(1994, 3, 16)), 11);
    EXPECT_EQ(AgeAtMeet(QDate(2006, 3, 16), QDate(1994, 3, 16)), 12);
    EXPECT_EQ(AgeAtMeet(QDate(2006, 3, 15), QDate(2007, 1, 1)), 1);
}

TEST_F(TimesTest, TitlesAndHeaderTexts) {
    struct {
        // The sort chooses the layout and the grouping, and the proof choice switches to the proof
        // version of that layout. Both rows with sort 0 share group mode 2, so the proof choice
        // does not touch the grouping.
        int sort;
        bool proof;
        const char* file;
        int mode;
        bool header;
    } cases[] = {{0, false, "KVREntriesEvent.rpt", 2, false}, {1, false, "KVREntries.rpt", 3, true},
                 {2, true, "KVREntriesProof.rpt", 0, false}, {0, true, "KVREntriesEventProof.rpt", 2, false}};
    for (const auto& c : cases) {
        MeetReportOptions o = meetReport();
        o.SortBy = c.sort;
        o.chkNoTimes = c.proof;
        const MeetReportTitles t = GetEntryTitles(o);
        EXPECT_EQ(t.reportFile, QString::fromLatin1(c.file));
        EXPECT_EQ(t.groupMode, c.mode);
        EXPECT_EQ(t.groupHeader, c.header);
        EXPECT_EQ(t.reportTitle, QStringLiteral(" Meet Entries Report "));
    }
    // A fresh struct, since the options in the loop carried other settings. From here on they add
    // up from one check to the next.
    MeetReportOptions o = meetReport();
    EXPECT_EQ(GetResultTitles(o).reportFile, QStringLiteral("KVRResultsEvent.rpt"));
    o.SortBy = 1;
    EXPECT_EQ(GetResultTitles(o).reportFile, QStringLiteral("KVRResultsName1Page.rpt"));
    o.SortBy = 2;
    EXPECT_EQ(GetResultTitles(o).reportFile, QStringLiteral("KVRResultsName.rpt"));
    session().gRptUcase = false;
    EXPECT_EQ(MeetSortCode(session(), o), QStringLiteral("NSM   "));
    session().gRptUcase = true;
    o.chkImprove = true;
    EXPECT_EQ(MeetSortCode(session(), o), QStringLiteral("YSM  I"));
    EXPECT_EQ(MeetMiscLine(o), QStringLiteral("Converted Times Used To Calculate Improvement"));
    o.chkSince = true;
    o.SinceDate = QDate(2003, 4, 5);
    EXPECT_EQ(GetDateLine(o), QStringLiteral("Since date for improvement: 05-Apr-03   "));
    // The since date is still set, but the line speaks of improvement, which entries do not show,
    // so it is empty.
    o.forEntry = true;
    EXPECT_EQ(GetDateLine(o), QString());
}

// --- Meet entries ---

TEST_F(TimesTest, EntryRowsWithProofOfTime) {
    const qint32 old = meet(QStringLiteral("Short Course Open"), QDate(2003, 1, 10), QStringLiteral("S"));
    result(old, event(QStringLiteral("MTEVENT"), old, 1, QString(), 100, 2), 100, 2, 7000, "S");
    // The age-up date falls after the swimmer's birthday in March, so the entries show age 9, the
    // years from 1994 to 2003.
    const qint32 m = meet(QStringLiteral("Yards Meet"), QDate(2003, 4, 5), QStringLiteral("Y"), QString(), QVariant(),
                          QDate(2003, 4, 5));
    const auto entry = [&](qint32 ev, qint32 score, const QString& course, const QString& misc) {
        addRow(userDb(), QStringLiteral("ENTRY"),
               {{"Meet", m}, {"Athlete", swimmer}, {"MtEvent", ev}, {"Score", score}, {"Course", course},
                {"Misc", misc}, {"I_R", "I"}});
    };
    // The four entries cover the sources of a time: marked N, which prints NT; no time of its own
    // but an earlier swim to take one from; a custom time; and no time with no swim either.
    entry(event(QStringLiteral("MTEVENTE"), m, 1, QString(), 50, 1), 0, QString(), QStringLiteral("N"));
    entry(event(QStringLiteral("MTEVENTE"), m, 2, QString(), 100, 2), 0, QString(), QString());
    entry(event(QStringLiteral("MTEVENTE"), m, 3, QString(), 200, 3), 15000, QStringLiteral("L"), QString());
    entry(event(QStringLiteral("MTEVENTE"), m, 4, QString(), 400, 1), 0, QString(), QString());
    const qint32 converted =
        results::ConvertTime(session().gConvert, 100, 7000, 2, QStringLiteral("S"), QStringLiteral("Y"));
    MeetReportOptions o = meetReport();
    o.meet = m;
    o.forEntry = true;
    o.chkNoTimes = true;
    // The options are captured by reference, so each call uses the settings changed since the last
    // one.
    const auto fillEntries = [&] {
        int rows = 0;
        EXPECT_EQ(LoadReportTableEntries(userDb(), reportsDb(), session(), o, GetMeetEntries(o), {}, &rows),
                  FillResult::Done);
        EXPECT_EQ(rows, 4);
    };
    fillEntries();
    EXPECT_EQ(col("SCORE"), (QStringList{"NT", basUtil::ScoreToTime(converted, true) + "Y", " 2:30.00L", "NT"}));
    EXPECT_EQ(col("CONVT"), (QStringList{"999999", QString::number(converted), "15000", "999999"}));
    EXPECT_EQ(col("LETTER"), (QStringList{"N", "", "", ""}));
    // The column names where the time came from: the meet of the earlier swim, or a fixed text
    // when the entry brought its own.
    EXPECT_EQ(col("POTMEET"), (QStringList{"<null>", "Short Course Open", "CUSTOM TIME", "<null>"}));
    EXPECT_EQ(col("AGE"), (QStringList{"9", "9", "9", "9"}));
    EXPECT_EQ(col("MTEV"), (QStringList{"  1 ", "  2 ", "  3 ", "  4 "}));
    o.chkShowConversion = true;
    fillEntries();
    // The apostrophe marks a converted time.
    EXPECT_EQ(col("SCORE").at(1), basUtil::ScoreToTime(converted, true) + "Y'");
    o.chkActual = true;
    fillEntries();
    // The actual time goes before the mark for a converted one, as both choices are on. CONVT
    // keeps the converted value, so the row can still be compared with yards times.
    EXPECT_EQ(col("SCORE").at(1), QStringLiteral(" 1:10.00S"));
    EXPECT_EQ(col("CONVT").at(1), QString::number(converted));
}

TEST_F(TimesTest, EntriesQueryAndSinceDate) {
    // This swim is faster but one day before the since date, so it must not be used. The slower
    // one, on the date itself, counts, and gives 1:02.00.
    const qint32 before = meet(QStringLiteral("Before"), QDate(2003, 2, 28));
    result(before, event(QStringLiteral("MTEVENT"), before, 1, QString(), 100, 1), 100, 1, 6000, "Y");
    const qint32 sameDay = meet(QStringLiteral("Same Day"), QDate(2003, 3, 1));
    result(sameDay, event(QStringLiteral("MTEVENT"), sameDay, 1, QString(), 100, 1), 100, 1, 6200, "Y");
    const qint32 m = meet(QStringLiteral("Target"), QDate(2003, 4, 5), QStringLiteral("Y"), QString(), QDate(2003, 3, 1));
    const qint32 ev = event(QStringLiteral("MTEVENTE"), m, 1, QString(), 100, 1);
    addRow(userDb(), QStringLiteral("ENTRY"), {{"Meet", m}, {"Athlete", swimmer}, {"MtEvent", ev}, {"Score", 0}, {"I_R", "I"}});
    MeetReportOptions o = meetReport();
    o.meet = m;
    o.forEntry = true;
    // A position in the list of distances, bound as 100.
    o.Distance = 3;
    const Query q = GetMeetEntries(o);
    EXPECT_TRUE(q.sql.contains(QStringLiteral(" AND MTEVENTE.Distance=?")));
    EXPECT_EQ(q.params.last().toInt(), 100);
    ASSERT_EQ(LoadReportTableEntries(userDb(), reportsDb(), session(), o, q, {}), FillResult::Done);
    EXPECT_EQ(col("SCORE"), QStringList{" 1:02.00Y"});
    EXPECT_EQ(col("AGE"), QStringList{"0"}); // no age-up date
}

TEST_F(TimesTest, RelayEntryTakesItsOwnTimeOrNoTime) {
    const qint32 m = meet(QStringLiteral("Relays"), QDate(2003, 4, 5));
    const qint32 ev = event(QStringLiteral("MTEVENTE"), m, 1, QString(), 200, 6, "R");
    addRow(userDb(), QStringLiteral("ENTRY"),
           {{"Meet", m}, {"Athlete", swimmer}, {"MtEvent", ev}, {"Score", 0}, {"I_R", "R"}});
    addRow(userDb(), QStringLiteral("ENTRY"),
           {{"Meet", m}, {"Athlete", swimmer}, {"MtEvent", ev}, {"Score", 11000}, {"Course", "Y"}, {"I_R", "I"}});
    MeetReportOptions o = meetReport();
    o.meet = m;
    o.forEntry = true;
    ASSERT_EQ(LoadReportTableEntries(userDb(), reportsDb(), session(), o, GetMeetEntries(o), {}),
              FillResult::Done);
    QStringList scores = col("SCORE");
    // Both rows belong to the same event, so their order is not relied on. After sorting, the text
    // with the leading blank comes first.
    scores.sort();
    EXPECT_EQ(scores, (QStringList{" 1:50.00Y", "NT"}));
}

// --- Rows kept for the report run ---

// A fill's kept rows read as the table's rows read: every column's value and its type, in the
// table's order, for converted and chronological top times, meet results and meet entries.
TEST_F(TimesTest, KeptRowsReadAsTheTableReadsThem) {
    session().gRptUcase = true;
    // Names as long as their fields: "Last, First I" is longer than NAME holds and is cut.
    userDb().execute(
        QStringLiteral("UPDATE ATHLETE SET Last = 'Montgomery-Whitfield', First = 'Alexandrina-Beatrice'"));
    const qint32 m1 = meet(QStringLiteral("Winter Invitational"), QDate(2003, 1, 10), QStringLiteral("Y"),
                           QStringLiteral("A"), QDate(2002, 9, 1));
    const qint32 m2 = meet(QStringLiteral("Spring Open"), QDate(2003, 4, 5), QStringLiteral("L"), QString(), QVariant(),
                           QDate(2003, 4, 5));
    const qint32 fly = event(QStringLiteral("MTEVENT"), m1, 7, QStringLiteral("A"), 100, 4);
    // This result is kept by its key because its splits and its comment both refer to it.
    const qint32 r = result(m1, fly, 100, 4, 6712, "Y");
    addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitID", r}, {"SplitIndex", 2}, {"Split", 3101}});
    result(m1, event(QStringLiteral("MTEVENT"), m1, 8, QString(), 200, 2), 200, 2, 14020, "Y", 0, QStringLiteral("X"));
    result(m2, event(QStringLiteral("MTEVENT"), m2, 3, QString(), 100, 4), 100, 4, 6890, "L", 0, QString(),
           QStringLiteral("I"), QStringLiteral("P"), 2);
    result(m2, event(QStringLiteral("MTEVENT"), m2, 4, QString(), 1500, 1), 1500, 1, 0, "L", 1);
    // Each result now points to the splits stored under its own key, which is how the row added
    // above is found.
    userDb().execute(QStringLiteral("UPDATE RESULT SET Split = Result"));
    addRow(userDb(), QStringLiteral("tblComments"),
           {{"ResultID", r}, {"Athlete", swimmer}, {"Comment", QStringLiteral("Best 100 fly ever")}});
    addRow(userDb(), QStringLiteral("ENTRY"),
           {{"Meet", m2},
            {"Athlete", swimmer},
            {"MtEvent", event(QStringLiteral("MTEVENTE"), m2, 3, QString(), 100, 4)},
            {"Score", 0},
            {"I_R", "I"}});

    // The whole table as the report engine reads it, against the same columns of the kept rows.
    const auto sameAsTable = [&](RmeetiRows& kept, int written, const char* what) {
        SCOPED_TRACE(what);
        // The columns are taken from the table itself, so a column added later is compared as
        // well. The table is asked for in small letters, which both readers must accept.
        const QStringList columns = reportsDb().fieldNames(QStringLiteral("RMEETI"));
        report::DatabaseDataSource table(session().gReportsDB);
        const report::ReportTable stored = table.readTable(QStringLiteral("rmeeti"), columns);
        const report::ReportTable inMemory = kept.readTable(QStringLiteral("rmeeti"), columns);
        // Two empty tables would agree on everything, so at least one row is required.
        ASSERT_GT(written, 0);
        ASSERT_EQ(inMemory.rows.size(), written);
        ASSERT_EQ(inMemory.rows.size(), stored.rows.size());
        for (qsizetype row = 0; row < stored.rows.size(); ++row)
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const QVariant& want = stored.rows[row][c];
                const QVariant& got = inMemory.rows[row][c];
                // QVariant can call a whole number and a decimal of the same value equal, so the
                // type and the null state are compared as well.
                EXPECT_TRUE(got.typeId() == want.typeId() && got == want && got.isNull() == want.isNull())
                    << "row " << row << " " << columns[c].toStdString() << ": " << got.typeName() << " '"
                    << got.toString().toStdString() << "', the table gives " << want.typeName() << " '"
                    << want.toString().toStdString() << "'";
            }
    };
    // The table's rows exactly as stored (each value quoted with its type), in the order written.
    const auto stored = [&] {
        QStringList quoted;
        // SQLite's quote shows the type along with the value, 1 against '1', and turns null into
        // the text NULL. Without it a single null column would make the whole joined row null.
        for (const QString& c : reportsDb().fieldNames(QStringLiteral("RMEETI"))) quoted << "quote(" + c + ")";
        QStringList out;
        db::RowSet read = reportsDb().openRowSet("SELECT " + quoted.join("||'|'||") + " FROM RMEETI ORDER BY rowid");
        for (read.moveFirst(); !read.eof(); read.moveNext()) out << read.value(0).toString();
        return out;
    };
    // The same fill with its table written later leaves RMEETI empty until its rows write it; then the
    // table holds what the fill itself writes, once.
    const auto sameWrittenLater = [&](const std::function<void(RmeetiRows*)>& fill, const char* what) {
        SCOPED_TRACE(what);
        // This is the table as the fill just before left it, so this check must directly follow a
        // fill with the same options.
        const QStringList now = stored();
        ASSERT_FALSE(now.isEmpty());
        RmeetiRows later;
        // The choice is made before the fill, which otherwise writes its rows to the table as it
        // goes.
        later.setTableLater(true);
        fill(&later);
        // The fill still clears the table at its start, which removes the rows read a moment ago.
        EXPECT_TRUE(stored().isEmpty());
        later.writeTable(reportsDb());
        EXPECT_EQ(stored(), now);
        // Writing again must add nothing: the rows are handed over once, so the table stays the
        // same and has no duplicates.
        later.writeTable(reportsDb());
        EXPECT_EQ(stored(), now);
    };

    struct TopCase {
        const char* name;
        std::function<void(TopTimesOptions&)> set;
    };
    const TopCase tops[] = {
        {"all times in yards with splits and comments",
         [](TopTimesOptions& o) {
             o.Course = 0;
             o.Splits = 1;
             o.chkComments = true;
         }},
        {"converted to yards, top 3",
         [](TopTimesOptions& o) {
             o.Course = 3;
             o.TopN = 3;
         }},
        {"chronological",
         [](TopTimesOptions& o) {
             o.Course = 3;
             o.chkChronological = true;
             o.chkNT = true;
         }},
    };
    for (const TopCase& c : tops) {
        TopTimesOptions o = topTimes();
        c.set(o);
        RmeetiRows kept;
        int written = 0;
        // The fill further down, whose table is written later, relies on this index too.
        AddIndexToReportTable(reportsDb(), o.chkChronological);
        ASSERT_EQ(LoadReportTableTopTimes(userDb(), reportsDb(), session(), o, GetTopTimes(session(), o), {}, &written,
                                          &kept),
                  FillResult::Done)
            << c.name;
        sameAsTable(kept, written, c.name);
        sameWrittenLater(
            [&](RmeetiRows* rows) {
                const Query q = GetTopTimes(session(), o);
                LoadReportTableTopTimes(userDb(), reportsDb(), session(), o, q, {}, nullptr, rows);
            },
            c.name);
    }
    MeetReportOptions o = meetReport();
    o.meet = m1;
    o.chkImprove = true;
    o.Splits = 1;
    RmeetiRows results;
    int written = 0;
    ASSERT_EQ(LoadReportTableIndResults(userDb(), reportsDb(), session(), o, GetMeetResults(session(), o), {}, &written,
                                        &results),
              FillResult::Done);
    // The check of the rows comes before the one that writes the table later, since the second
    // replaces what the first compares.
    sameAsTable(results, written, "meet results");
    sameWrittenLater(
        [&](RmeetiRows* rows) {
            const Query q = GetMeetResults(session(), o);
            LoadReportTableIndResults(userDb(), reportsDb(), session(), o, q, {}, nullptr, rows);
        },
        "meet results");
    // New options, so that the improvement and splits choices of the meet results do not carry
    // over to the entries.
    o = meetReport();
    o.meet = m2;
    o.forEntry = true;
    o.chkNoTimes = true;
    RmeetiRows entries;
    ASSERT_EQ(LoadReportTableEntries(userDb(), reportsDb(), session(), o, GetMeetEntries(o), {}, &written, &entries),
              FillResult::Done);
    sameAsTable(entries, written, "meet entries");
    sameWrittenLater(
        [&](RmeetiRows* rows) {
            LoadReportTableEntries(userDb(), reportsDb(), session(), o, GetMeetEntries(o), {}, nullptr, rows);
        },
        "meet entries");
    // The table holds the rows of the last fill, the single entry.
    EXPECT_EQ(col("NAME"), QStringList{"MONTGOMERY-WHITFIELD, ALEXANDRINA-BEATRICE "}); // cut to 43
}

// Rows written many to a statement: two full statements and the rest, in the order given, texts
// cut to their fields (other alphabets too), empty and null values as given; rows added but not
// finished are not written. The kept rows read back as the table, a column asked for twice too.
TEST_F(TimesTest, WorkTableWrittenInBatchesAsGiven) {
    // The writer only adds rows, so what the table held before would spoil the count and the
    // order.
    reportsDb().execute(QStringLiteral("DELETE FROM RMEETI"));
    const auto longName = [](int i) { return QStringLiteral("Šťastný-Øverland-Ångström-%1").arg(i); };
    // Enough rows for the kept rows to take several of their blocks.
    const int rows = 12000;
    RmeetiRows kept;
    {
        // The writers are used inside one transaction, and its commit ends the block, so the reads
        // below see the finished rows.
        db::Transaction tx(reportsDb());
        RmeetiWriter writer(reportsDb(), &kept);
        for (int i = 0; i < rows; ++i) {
            RmeetiRow row;
            row[Col::SORTORDER] = i;
            row[Col::LAST] = i % 3 == 0 ? longName(i) : QStringLiteral("Smith");
            // Each fifth row has null and the others an empty text; the two must stay different in
            // the table.
            row[Col::FIRST] = i % 5 == 0 ? QVariant() : QVariant(QStringLiteral(""));
            row[Col::MEETSTART] = QDate(2020, 1, 1).addDays(i);
            row[Col::POINTS] = i / 4.0;
            writer.add(row);
        }
        writer.finish();
        // A second writer gets a row but no call to finish. The commit does not write it for him,
        // so the count stays at 12000.
        RmeetiWriter unfinished(reportsDb());
        unfinished.add(RmeetiRow());
        tx.commit();
    }
    ASSERT_EQ(reportsDb().scalar(QStringLiteral("SELECT COUNT(*) FROM RMEETI")).toInt(), rows);
    // Read as a string, null and an empty text look alike, so typeof is asked for in the query.
    db::RowSet read = reportsDb().openRowSet(
        QStringLiteral("SELECT SORTORDER, LAST, FIRST, typeof(FIRST), MEETSTART FROM RMEETI ORDER BY rowid"));
    int i = 0;
    for (read.moveFirst(); !read.eof(); read.moveNext(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.value(0).toInt(), i);
        // The cut counts characters and not bytes: 20 of them leave "Šťastný-Øverland-Ång",
        // although the accented letters take two bytes each in UTF-8.
        EXPECT_EQ(read.value(1).toString(),
                  i % 3 == 0 ? longName(i).left(20) : QStringLiteral("Smith"));
        EXPECT_EQ(read.value(3).toString(), i % 5 == 0 ? QStringLiteral("null") : QStringLiteral("text"));
        EXPECT_EQ(read.value(4).toDate(), QDate(2020, 1, 1).addDays(i));
    }
    EXPECT_EQ(i, rows);
    // LAST is asked for twice, the second time in small letters, and each request must get its own
    // column in the answer.
    const QStringList columns = {QStringLiteral("LAST"), QStringLiteral("SORTORDER"), QStringLiteral("last"),
                                 QStringLiteral("POINTS")};
    report::DatabaseDataSource table(session().gReportsDB);
    const report::ReportTable stored = table.readTable(QStringLiteral("RMEETI"), columns);
    const report::ReportTable inMemory = kept.readTable(QStringLiteral("RMEETI"), columns);
    ASSERT_EQ(inMemory.rows.size(), rows);
    EXPECT_EQ(inMemory.rows, stored.rows);
    // Row 3 has one of the long names, so this compares a text that was cut and not the plain
    // "Smith".
    EXPECT_EQ(inMemory.rows[3][2].toString(), inMemory.rows[3][0].toString());
}

// The kept rows answer as the table would for what they do not hold.
TEST_F(TimesTest, KeptRowsKnowOnlyTheWorkTable) {
    RmeetiRows kept;
    // Turns the outcome into a number to compare: the error's own number, or 0 when the read
    // succeeds.
    const auto errorOf = [&](const QString& table, const QStringList& columns) {
        try {
            kept.readTable(table, columns);
        } catch (const kvr::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(QStringLiteral("RSPLITS"), {QStringLiteral("SPLIT")}), kvr::err::TableNotFound);
    // One unknown column fails the whole request, even beside a known one.
    EXPECT_EQ(errorOf(QStringLiteral("RMEETI"), {QStringLiteral("LAST"), QStringLiteral("NOSUCH")}),
              kvr::err::ItemNotFound);
    // Table and column names are matched without regard to case, and a store without rows still
    // answers instead of failing.
    EXPECT_EQ(errorOf(QStringLiteral("Rmeeti"), {QStringLiteral("last")}), 0);
}

} // namespace
