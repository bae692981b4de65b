/*
 * Checks that six operations use the standard passed to them and not the workspace's current one.
 * SetUp writes two standards, one swimmer, and one swim both as a result and as an entry, then
 * hands the database to the workspace and makes STDA current. The test is a table of cases, each a
 * function that runs one operation with a given standard and answers the text it left behind. Each
 * case runs with STDB and then with STDA, and the differing answers show which standard was used.
 */
#include "ReportsTestSupport.h"
#include "StandardsFixture.h"

#include "core/reports/engine/StandardsReport.h"
#include "core/reports/misc/OneSwimmerReport.h"
#include "core/reports/times/MeetReports.h"
#include "core/reports/times/TopTimesReport.h"
#include "core/schema/SystemDatabase.h"
#include "core/services/Workspace.h"
#include "core/session/RecentDatabases.h"
#include "core/session/Standards.h"

#include <functional>

using namespace kvr;
using reportstest::ReportsTest;

namespace {

// Two standards with the same cut, told apart by their designator codes: STDA is the workspace's
// current one, and every operation is given STDB. What it prints must be STDB's.
class GivenStandardTest : public ReportsTest {
public:
    // The cases below run on the fixture.
    using ReportsTest::reportsDb;
    using ReportsTest::userDb;

    void SetUp() override {
        ReportsTest::SetUp();
        // The code is the last letter of the name doubled: STDA gives AA and STDB gives BB. The
        // cut of 7000 is in hundredths of a second, so the 6400 below meets it in both, and the
        // code alone tells them apart.
        for (const char* name : {"STDA", "STDB"})
            reportstest::addStandard(userDb(), QString::fromLatin1(name), QStringLiteral("Age Group"),
                                     {QString::fromLatin1(name).right(1).repeated(2)},
                                     {{"F", "I", 1, 100, 0, 99, 2, {7000}}});
        // Born on 16 March 1994, the swimmer is 14 at the meet of 1 May 2008, which is the Age the
        // result carries.
        swimmer = addRow(userDb(), QStringLiteral("ATHLETE"),
                         {{"Last", "Lake"}, {"First", "Robin"}, {"Sex", "F"}, {"Birth", QDate(1994, 3, 16)}},
                         QStringLiteral("Athlete"))
                      .toInt();
        meet = addRow(userDb(), QStringLiteral("MEET"),
                      {{"MName", "One"}, {"Start", QDate(2008, 5, 1)}, {"End", QDate(2008, 5, 1)}, {"Course", "Y"}},
                      QStringLiteral("Meet"))
                   .toInt();
        // A 100 free in 1:04.00, swum and entered: inside the 1:10.00 cut of both standards.
        const QVariantMap event{{"Meet", meet}, {"MtEv", 1}, {"Distance", 100}, {"Stroke", 1}, {"Sex", "F"},
                                {"I_R", "I"}, {"Lo_Hi", 1314}};
        // The same event goes into two tables, each with a key of its own: the result takes the
        // key from MTEVENT, the entry the one from MTEVENTE.
        const QVariant swum = addRow(userDb(), QStringLiteral("MTEVENT"), event, QStringLiteral("MtEvent"));
        const QVariant entered = addRow(userDb(), QStringLiteral("MTEVENTE"), event, QStringLiteral("MtEvent"));
        addRow(userDb(), QStringLiteral("RESULT"),
               {{"Meet", meet}, {"Athlete", swimmer}, {"MtEvent", swum}, {"Distance", 100}, {"Stroke", 1},
                {"Score", 6400}, {"Course", "Y"}, {"NT", 0}, {"I_R", "I"}, {"F_P", "F"}, {"Age", 14}, {"Rank", 1}});
        addRow(userDb(), QStringLiteral("ENTRY"),
               {{"Meet", meet}, {"Athlete", swimmer}, {"MtEvent", entered}, {"Score", 6400}, {"Course", "Y"},
                {"I_R", "I"}});

        // The workspace opens the database, with STDA current.
        userDb().close();
        // The fixture's own connection is closed before the workspace opens the same file, and a
        // current standard can be chosen once it is open.
        ASSERT_TRUE(workspace().openDatabase(session().gDBPath));
        ASSERT_TRUE(basSetup::OpenSystemDB(session()));
        workspace().setCurrentStandard(QStringLiteral("STDA"));
        ASSERT_EQ(workspace().standard().table, QStringLiteral("STDA"));
        // Opening STDB here does not make it current; the test checks after each case that STDA
        // still is.
        given = sessions::OpenStandards(userDb(), QStringLiteral("STDB"));
        ASSERT_EQ(given.table, QStringLiteral("STDB"));
    }
    void TearDown() override {
        // Let go of the standard before the database it was opened from is closed.
        given = {};
        workspace().closeDatabase();
        ReportsTest::TearDown();
    }

    // The first value of a column of the reports database, trimmed.
    QString first(const QString& table, const QString& field) {
        // value(0) gives an empty text when the table has no rows, so a fill that wrote nothing
        // fails the comparison and does not read past the end.
        return column(reportsDb(), table, field).value(0).trimmed();
    }

    qint32 swimmer = 0;
    qint32 meet = 0;
    standards::CurrentStandard given;
};

TEST_F(GivenStandardTest, EachOperationUsesTheStandardItIsGiven) {
    struct Case {
        const char* operation;
        // Runs the operation with standard; answers what it wrote of it.
        std::function<QString(GivenStandardTest&, const standards::CurrentStandard&)> run;
        const char* fromGiven;   // with STDB
        const char* fromCurrent; // with STDA
    };
    // The using declarations above make userDb() and reportsDb() public, so a case can call them
    // through t; session() and reportRunner() are reached through this.
    const Case cases[] = {
        {"top times",
         [this](GivenStandardTest& t, const standards::CurrentStandard& standard) {
             times::TopTimesOptions o;
             o.swimmer.key = t.swimmer;
             o.swimmer.name = QStringLiteral("Robin Lake");
             o.Course = 0;
             o.chkStandards = true;
             o.standard = standard;
             times::AddIndexToReportTable(t.reportsDb(), false);
             EXPECT_EQ(times::LoadReportTableTopTimes(t.userDb(), t.reportsDb(), session(), o,
                                                      times::GetTopTimes(session(), o), {}),
                       times::FillResult::Done);
             return t.first(QStringLiteral("RMEETI"), QStringLiteral("MISC"));
         },
         "BB", "AA"},
        {"meet results",
         [this](GivenStandardTest& t, const standards::CurrentStandard& standard) {
             times::MeetReportOptions o;
             o.meet = t.meet;
             o.athlete = t.swimmer;
             o.chkStandards = true;
             o.standard = standard;
             EXPECT_EQ(times::LoadReportTableIndResults(t.userDb(), t.reportsDb(), session(), o,
                                                        times::GetMeetResults(session(), o), {}),
                       times::FillResult::Done);
             return t.first(QStringLiteral("RMEETI"), QStringLiteral("MISC"));
         },
         "BB", "AA"},
        {"meet entries",
         [this](GivenStandardTest& t, const standards::CurrentStandard& standard) {
             times::MeetReportOptions o;
             o.meet = t.meet;
             o.athlete = t.swimmer;
             o.forEntry = true;
             o.chkStandards = true;
             o.standard = standard;
             EXPECT_EQ(
                 times::LoadReportTableEntries(t.userDb(), t.reportsDb(), session(), o, times::GetMeetEntries(o), {}),
                 times::FillResult::Done);
             return t.first(QStringLiteral("RMEETI"), QStringLiteral("MISC"));
         },
         "BB", "AA"},
        {"one swimmer",
         [this](GivenStandardTest& t, const standards::CurrentStandard& standard) {
             // This report is handed its swim by the caller, so the case builds one with the
             // values of the stored result: 100 free, 6400, age 14.
             basReport::ListedSwim swim;
             swim.first = QStringLiteral("Robin");
             swim.last = QStringLiteral("Lake");
             swim.sex = QStringLiteral("F");
             swim.meetName = QStringLiteral("One");
             swim.start = QDate(2008, 5, 1);
             swim.stroke = 1;
             swim.distance = 100;
             swim.course = QStringLiteral("Y");
             swim.score = 6400;
             swim.resultAge = 14;
             swim.fp = QStringLiteral("F");
             swim.ir = QStringLiteral("I");
             swim.result = 1;
             basReport::OneSwimmerOptions o;
             o.showStandards = true;
             o.standard = standard;
             basReport::LoadOneSwimmerTable(session(), t.reportsDb(), {swim}, o);
             return t.first(QStringLiteral("RTT4ONE"), QStringLiteral("MISC"));
         },
         "BB", "AA"},
        {"standards report",
         [this](GivenStandardTest& t, const standards::CurrentStandard& standard) {
             // This operation takes the name of the standard's table and not the standard itself,
             // and writes that name, so STDB is expected here and not the code BB.
             EXPECT_TRUE(
                 basReport::StandardsReport(session(), reportRunner(), standard.table, QStringLiteral("Y"), false));
             return t.first(QStringLiteral("RPTTSTD"), QStringLiteral("STANDARD"));
         },
         "STDB", "STDA"},
        {"recent database",
         [this](GivenStandardTest&, const standards::CurrentStandard& standard) {
             // Saves the name, then reads it back by the path of the session's database; "none"
             // stands for nothing remembered and matches neither expected name.
             EXPECT_TRUE(sessions::SaveLastDatabase(session(), standard.table));
             return sessions::RememberedStandard(session(), session().gDBPath).value_or(QStringLiteral("none"));
         },
         "STDB", "STDA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(*this, given), QString::fromLatin1(c.fromGiven)) << c.operation;
        // The second run must replace what the first wrote: first() reads the first row, so a BB
        // left over would fail here.
        EXPECT_EQ(c.run(*this, workspace().standard()), QString::fromLatin1(c.fromCurrent)) << c.operation;
        // Running it changed nothing current.
        EXPECT_EQ(workspace().currentStandard(), QStringLiteral("STDA")) << c.operation;
    }
    EXPECT_EQ(reportstest::script().messages(), QStringList());
}

} // namespace
