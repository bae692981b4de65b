/*
 * Runs the standards report on small standards built in the user database and checks what it
 * leaves behind: the rows in RPTTSTD, the title and sort code in RPTWINRV, and the print job in
 * jobs. A test stores a standard with addStandard, calls the report, then reads the reports
 * database, the jobs and the scripted messages. Tests that call it more than once clear jobs in
 * between, so that a leftover job cannot pass for a new one. The failing runs differ in their
 * traces: an unknown name gives a message and keeps the old rows, an empty standard clears them
 * silently.
 */
#include "ReportsTestSupport.h"
#include "StandardsFixture.h"

#include "core/reports/engine/StandardsReport.h"

using namespace kvr;
using kvrtest::script;
using reportstest::addStandard;
using reportstest::ReportsTest;
using reportstest::StdRow;

namespace {

class StandardsReportTest : public ReportsTest {
protected:
    // The printed rows as "sex kind distance stroke lo-hi": the events the course keeps, in order.
    QStringList printed() {
        // The rows come by rowid, the order they were written in, so comparing this list also
        // checks the sorting done by the report itself.
        QStringList out;
        db::RowSet rows = reportsDb().openRowSet(QStringLiteral("SELECT * FROM RPTTSTD ORDER BY rowid"));
        // A row set without rows is at both ends at once. Leaving here keeps moveFirst off an
        // empty set and gives the caller an empty list to compare.
        if (rows.bof() && rows.eof()) return out;
        rows.moveFirst();
        while (!rows.eof()) {
            out << QStringLiteral("%1 %2 %3 %4 %5-%6")
                       .arg(rows.value("SEX").toString(), rows.value("I_R").toString(),
                            rows.value("DISTANCE").toString(), rows.value("STROKE").toString(),
                            rows.value("LO_AGE").toString(), rows.value("HI_AGE").toString());
            rows.moveNext();
        }
        return out;
    }
    // Reads one column of the printed row with this distance and stroke. Sex and ages are not part
    // of the search, so a test must print a single row for the pair it asks about. The column name
    // cannot be bound as a value, so it goes into the text, in double quotes because names such as
    // S(0) hold parentheses.
    QVariant cell(const QString& distance, const QString& stroke, const QString& column) {
        return reportsDb().scalar(
            QStringLiteral("SELECT \"%1\" FROM RPTTSTD WHERE DISTANCE = ? AND STROKE = ?").arg(column),
            {distance, stroke});
    }
};

// Every course's exclusions in one standard: each row has a yards, a short-course and a
// long-course time unless said otherwise.
const QList<StdRow> kEvents = {
    {"F", "I", 1, 800, 0, 99}, {"F", "I", 1, 1500, 0, 99}, {"F", "I", 1, 400, 0, 99},
    {"F", "I", 5, 400, 0, 99}, {"F", "I", 1, 1000, 0, 99}, {"F", "I", 1, 1650, 0, 99},
    {"F", "I", 5, 100, 0, 99}, {"F", "R", 1, 800, 0, 99},  {"F", "R", 1, 1000, 0, 99},
};

// The events carry no sex or ages because kEvents has the same ones in all its rows; a relay is
// told from the individual event by its stroke text, as in "800 Free Relay".
struct CourseCase {
    const char* course;
    QStringList events; // "distance stroke" in the standard's order, once per event
};

class StandardsCourseTest : public StandardsReportTest, public ::testing::WithParamInterface<CourseCase> {};

TEST_P(StandardsCourseTest, EachCourseLeavesOutTheEventsItDoesNotSwim) {
    const CourseCase& c = GetParam();
    // One row per event with a time in the asked course's block only.
    QList<StdRow> rows = kEvents;
    // The block numbers follow the fixture's order of times: 0 for S, 1 for L and 2 for Y. The
    // time must sit in the block of the asked course, or a row could be missing for want of a time
    // instead of because of the course.
    const int block = QLatin1String(c.course) == QLatin1String("S")   ? 0
                      : QLatin1String(c.course) == QLatin1String("L") ? 1
                                                                      : 2;
    for (StdRow& r : rows) {
        r.block = block;
        r.slower = {5000};
    }
    addStandard(userDb(), QStringLiteral("AG04"), QStringLiteral("Age Group"), {QStringLiteral("B")}, rows);
    EXPECT_TRUE(basReport::StandardsReport(session(), reportRunner(), QStringLiteral("AG04"),
                                           QString::fromLatin1(c.course), false));
    QStringList events;
    // Section 2 to the last but one drops sex, kind and ages but keeps a stroke of several words:
    // "F R 800 Free Relay 0-99" becomes "800 Free Relay".
    for (const QString& p : printed())
        events << p.section(QLatin1Char(' '), 2, -2);
    EXPECT_EQ(events, c.events) << c.course;
}

// Yards drops the individual 400, 800 and 1500 Free but keeps the 800 Free Relay. The two metric
// courses drop the 1000 and 1650 Free and the 1000 Free Relay, and long course also drops the 100
// IM.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardsCourseTest,
    ::testing::Values(
        // Order: sex, kind, stroke, distance.
        CourseCase{"Y", {"1000 Free", "1650 Free", "100 IM", "400 IM", "800 Free Relay", "1000 Free Relay"}},
        CourseCase{"S", {"400 Free", "800 Free", "1500 Free", "100 IM", "400 IM", "800 Free Relay"}},
        CourseCase{"L", {"400 Free", "800 Free", "1500 Free", "400 IM", "800 Free Relay"}}));

TEST_F(StandardsReportTest, TimesTitleHeaderAndRun) {
    // The first list of times in a row fills the S columns and the second the F columns, by
    // position. Block 1 is long course, matching the "L" asked for below.
    addStandard(userDb(), QStringLiteral("AG04"), QStringLiteral("  Age Group "), {"B", "BB", "A"},
                {{"M", "I", 2, 100, 11, 12, 1, {6543, 2987, 60543}, {0, 2500}},
                 {"F", "I", 1, 50, 0, 10, 1, {}},
                 {"F", "I", 1, 500, 0, 10, 1, {}},
                 {"F", "I", 1, 500, 11, 12, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 33000}},
                 {nullptr, "I", 1, 100, 0, 10, 1, {6000}}});
    session().gRptUcase = false;
    ASSERT_TRUE(basReport::StandardsReport(session(), reportRunner(), QStringLiteral("AG04"), QStringLiteral("L"),
                                           false));

    // A row without a sex is left out, a metric 500 without times too; a row without times stays.
    EXPECT_EQ(printed(), (QStringList{"F I 50 Free 0-10", "F I 500 Free 11-12", "M I 100 Back 11-12"}));
    // Times are stored in hundredths of a second: 6543 is 65.43 seconds and prints as 1:05.43, and
    // 60543 is 605.43 seconds, 10:05.43.
    EXPECT_EQ(cell("100", "Back", "S(0)").toString(), QStringLiteral("1:05.43"));
    EXPECT_EQ(cell("100", "Back", "S(1)").toString(), QStringLiteral("29.87"));
    EXPECT_EQ(cell("100", "Back", "S(2)").toString(), QStringLiteral("10:05.43"));
    EXPECT_EQ(cell("100", "Back", "F(1)").toString(), QStringLiteral("25.00"));
    // A stored zero and a position past the end of the list both come out as null, not as a time
    // of 0.00.
    EXPECT_TRUE(cell("100", "Back", "F(0)").isNull());
    EXPECT_TRUE(cell("100", "Back", "S(3)").isNull());
    EXPECT_EQ(cell("500", "Free", "S(11)").toString(), QStringLiteral("5:30.00"));
    EXPECT_EQ(cell("50", "Free", "STANDARD").toString(), QStringLiteral("AG04"));

    // The description's outer blanks are gone: two blanks, the trimmed text, one blank and the
    // course name. With no description the same pattern leaves the three blanks expected in the
    // next test.
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT Title FROM RPTWINRV")).toString(),
              QStringLiteral("AG04 STANDARDS  Age Group Long Course Meters"));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT SortBy FROM RPTWINRV")).toString(),
              QStringLiteral("N       "));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].ReportFile.endsWith(QStringLiteral("/Reports/KVRStandards.RPT")));
    EXPECT_EQ(jobs[0].ReportTitle, QStringLiteral("AG04 STANDARDS"));
    EXPECT_EQ(jobs[0].SortCode, QString());
    EXPECT_TRUE(jobs[0].settings.sortFields.isEmpty());
    EXPECT_TRUE(jobs[0].settings.groupConditions.isEmpty());
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(StandardsReportTest, EmptyDescriptionCapitalsMarkerAndPortrait) {
    // A null description and block 2, the yards times, since this run asks for "Y".
    addStandard(userDb(), QStringLiteral("JO24"), QVariant(), {"JO"}, {{"F", "I", 1, 50, 0, 10, 2, {3000}}});
    session().gRptUcase = true;
    ASSERT_TRUE(basReport::StandardsReport(session(), reportRunner(), QStringLiteral("JO24"), QStringLiteral("Y"),
                                           true));
    // The SortBy text was written during the run, so resetting the flag here does not change what
    // is read back.
    session().gRptUcase = false;
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT Title FROM RPTWINRV")).toString(),
              QStringLiteral("JO24 STANDARDS   Yards"));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT SortBy FROM RPTWINRV")).toString(),
              QStringLiteral("Y       "));
    ASSERT_EQ(jobs.size(), 1);
    // The last argument of the report picks the layout: true gives this file, false the one in the
    // test above.
    EXPECT_TRUE(jobs[0].ReportFile.endsWith(QStringLiteral("/Reports/KVRStandardsUSS.RPT")));
}

TEST_F(StandardsReportTest, UnknownStandardChangesNothing) {
    addStandard(userDb(), QStringLiteral("AG04"), QStringLiteral("Age Group"), {"B"},
                {{"F", "I", 1, 50, 0, 10, 2, {3000}}});
    // This good run leaves one row in RPTTSTD, which the count at the end needs to show that
    // failed runs do not empty the table.
    ASSERT_TRUE(basReport::StandardsReport(session(), reportRunner(), QStringLiteral("AG04"), QStringLiteral("Y"),
                                           false));
    jobs.clear();

    // Names with quotes and brackets are looked up as plain text. They match no standard, so they
    // end in the same message as a name that is merely absent.
    for (const QString& name :
         {QStringLiteral("NONE"), QStringLiteral("AG04' OR '1'='1"), QStringLiteral("X]; DROP")}) {
        script().clear();
        EXPECT_FALSE(basReport::StandardsReport(session(), reportRunner(), name, QStringLiteral("Y"), false));
        ASSERT_EQ(script().messages().size(), 1) << name.toStdString();
        EXPECT_EQ(script().last().text, QStringLiteral("Standard File not found"));
    }
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RPTTSTD")), 1);
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(StandardsReportTest, StandardWithoutRowsPrintsNothing) {
    addStandard(userDb(), QStringLiteral("AG04"), QStringLiteral("Age Group"), {"B"},
                {{"F", "I", 1, 50, 0, 10, 2, {3000}}});
    ASSERT_TRUE(basReport::StandardsReport(session(), reportRunner(), QStringLiteral("AG04"), QStringLiteral("Y"),
                                           false));
    // The standard exists but has no rows. The earlier run left a row behind, so the count of 0
    // shows that the table is emptied before the report finds nothing to print.
    addStandard(userDb(), QStringLiteral("EMPTY"), QStringLiteral("Nothing"), {"B"}, {});
    jobs.clear();
    EXPECT_FALSE(basReport::StandardsReport(session(), reportRunner(), QStringLiteral("EMPTY"), QStringLiteral("Y"),
                                            false));
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RPTTSTD")), 0);
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(StandardsReportTest, ACatalogueRowWithoutItsTableGoesToTheErrorExit) {
    // The catalogue names a table that is not there (or whose name could leave its quotes).
    addRow(userDb(), QStringLiteral("STDNAME"), {{"StdFile", "GONE\""}, {"Descript", "Lost"}});
    // The answer is set up before the call because the error exit shows a message during it.
    script().answer(MsgResult::Ignore);
    EXPECT_FALSE(basReport::StandardsReport(session(), reportRunner(), QStringLiteral("GONE\""), QStringLiteral("Y"),
                                            false));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("basReport.StandardsReport")));
    EXPECT_TRUE(jobs.isEmpty());
}

} // namespace
