/*
 * Tests how a report run is put together and how its header row is written. ReportRunSettings
 * turns its arguments into sort fields, group conditions and section formats. RunCrystalReport
 * takes the sort formulas from the session, builds a job and gives it to the runner passed in,
 * whose answer it returns. FillReportHeader writes the single RPTWINRV row from its arguments, the
 * session's user name and the OPTIONS row of the user database. Formulas, user name and options
 * must therefore be set before the call that reads them.
 */
#include "ReportsTestSupport.h"

#include "core/reports/engine/ReportHeader.h"

using namespace kvr;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

// The text in what labels a failure, the next five fields are the arguments in call order, and the
// last three lists are the expected settings.
struct SettingsCase {
    const char* what;
    QStringList formulas;
    QString sortCode;
    int groupHeader, group, groupMode;
    QStringList sorts, conditions, formats;
};

// ReportRunSettings gets its input as arguments, so these cases need neither the databases nor the
// fixture of the other tests.
class RunSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

const QString kHdr0 = QStringLiteral("GROUPHDR.0.0;X;T;X;X;X;X;X;X;255.255.255");
// Differs from kHdr0 in the section number and in a second T at the fifth place. The strings are
// compared whole.
const QString kHdr1 = QStringLiteral("GROUPHDR.1.0;X;T;X;X;T;X;X;X;255.255.255");
// The lists are compared in order, and GROUP2 has to come before GROUP1.
const QString kGroup2 = QStringLiteral("GROUP2;{@name};ANYCHANGE;A");
const QString kGroup1 = QStringLiteral("GROUP1;{RMEETI.LAST};ANYCHANGE;A");

TEST_P(RunSettingsTest, SortsGroupsAndFormatsFollowTheArguments) {
    const SettingsCase& c = GetParam();
    const report::RunSettings s =
        basReport::ReportRunSettings(c.formulas, c.sortCode, c.groupHeader, c.group, c.groupMode);
    EXPECT_EQ(s.sortFields, c.sorts) << c.what;
    EXPECT_EQ(s.groupConditions, c.conditions) << c.what;
    EXPECT_EQ(s.sectionFormats, c.formats) << c.what;
}

// The closing empty element is no sort: a formula plus "" gives one field. Code E fills places 0
// and 1, so of three formulas MEETSTART and LAST give way to MTEV and CONVT, and FIRST stays
// third. With group 1, mode 0 sets both conditions, mode 1 only GROUP2, mode 2 none, and mode 3
// both; the mode 3 case, with the group header on, also expects kHdr1. With group 0 the mode has
// no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunSettingsTest,
    ::testing::Values(
        SettingsCase{"one empty element: no sort", {""}, "", 0, 0, 0, {}, {}, {}},
        SettingsCase{"empty list: no sort", {}, "", 0, 0, 0, {}, {}, {}},
        SettingsCase{"one formula and the closing element",
                     {"+{MEET.START}", ""},
                     "",
                     0,
                     0,
                     0,
                     {"+{MEET.START}"},
                     {},
                     {}},
        SettingsCase{"E alone", {""}, "E", 0, 0, 0, {"+{RMEETI.MTEV}", "+{RMEETI.CONVT}"}, {}, {}},
        SettingsCase{"E replaces places 0 and 1",
                     {"-{RMEETI.MEETSTART}", "+{RMEETI.LAST}", "+{RMEETI.FIRST}", ""},
                     "E",
                     0,
                     0,
                     0,
                     {"+{RMEETI.MTEV}", "+{RMEETI.CONVT}", "+{RMEETI.FIRST}"},
                     {},
                     {}},
        SettingsCase{"e in lower case is no sort code", {""}, "e", 0, 0, 0, {}, {}, {}},
        SettingsCase{"group header only", {""}, "", 1, 0, 0, {}, {}, {kHdr0}},
        SettingsCase{"group 1 mode 0", {""}, "", 0, 1, 0, {}, {kGroup2, kGroup1}, {}},
        SettingsCase{"group 1 mode 1", {""}, "", 0, 1, 1, {}, {kGroup2}, {}},
        SettingsCase{"group 1 mode 2", {""}, "", 0, 1, 2, {}, {}, {}},
        SettingsCase{"group 1 mode 3", {""}, "", 1, 1, 3, {}, {kGroup2, kGroup1}, {kHdr0, kHdr1}},
        SettingsCase{"group 0 mode 3", {""}, "", 0, 0, 3, {}, {}, {}}));

TEST_F(ReportsTest, RunCarriesTheJobWithTheSessionSortsAndAnswersTheRunnersStatus) {
    // Sort formulas are not an argument of the run; it reads them from the session, so they must
    // be in place first.
    session().gReportFormulas = {QStringLiteral("+{MEET.START}"), QString()};
    EXPECT_TRUE(basReport::RunCrystalReport(session(), reportRunner(), QStringLiteral("/x/Reports/KVRMeet.RPT"),
                                            QString(),
                                            QStringLiteral("Meet List"), 0, 0, 0));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].ReportFile, QStringLiteral("/x/Reports/KVRMeet.RPT"));
    EXPECT_EQ(jobs[0].ReportTitle, QStringLiteral("Meet List"));
    EXPECT_EQ(jobs[0].settings.sortFields, QStringList{QStringLiteral("+{MEET.START}")});

    // A run that failed says so to its caller.
    runnerAnswer = false;
    EXPECT_FALSE(basReport::RunCrystalReport(session(), reportRunner(), QStringLiteral("/x/a.RPT"), QString(),
                                             QString(), 0, 0, 0));
}

TEST_F(ReportsTest, RunWithoutAnEngineSaysSoAndFails) {
    // An empty runner has to be noticed before it is called; the caller then gets a message and
    // false.
    runReportsWith({});
    EXPECT_FALSE(basReport::RunCrystalReport(session(), reportRunner(), QStringLiteral("/x/a.RPT"), QString(),
                                             QString(), 0, 0, 0));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_EQ(script().last().text, QStringLiteral("Error in Print Engine"));
}

// Reports go to the runner of the workspace they run on: another workspace's runner is not asked, and a
// workspace given none fails them with the print engine's message.
TEST_F(ReportsTest, EachWorkspaceRunsReportsThroughTheRunnerItWasGiven) {
    // Both runners hold a reference to this list, so it is declared before the workspaces and
    // outlives them.
    QStringList ran;
    Workspace first(session(), [&](const basReport::ReportJob& job) {
        ran << QStringLiteral("first ") + job.ReportTitle;
        return true;
    });
    Workspace second(session(), [&](const basReport::ReportJob& job) {
        ran << QStringLiteral("second ") + job.ReportTitle;
        // The opposite answer to the first runner's, so a result taken from the wrong runner would
        // show.
        return false;
    });
    EXPECT_TRUE(basReport::RunCrystalReport(session(), first.reportRunner(), QStringLiteral("/x/a.RPT"), QString(),
                                            QStringLiteral("A"), 0, 0, 0));
    EXPECT_FALSE(basReport::RunCrystalReport(session(), second.reportRunner(), QStringLiteral("/x/b.RPT"), QString(),
                                             QStringLiteral("B"), 0, 0, 0));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first A"), QStringLiteral("second B")}));
    // The fixture's own runner is not asked, although the three runs share one session.
    EXPECT_TRUE(jobs.isEmpty());
    // The second runner answered false, yet no message appears: only a missing runner brings up
    // the print engine's text.
    EXPECT_TRUE(script().messages().isEmpty());

    const Workspace none(session());
    EXPECT_FALSE(basReport::RunCrystalReport(session(), none.reportRunner(), QStringLiteral("/x/c.RPT"), QString(),
                                             QStringLiteral("C"), 0, 0, 0));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Error in Print Engine")});
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(ReportsTest, ReportTablesComeFromTheDatabaseTheirLocationNames) {
    const report::TableResolver resolve = basReport::ReportTableResolver(session());
    report::TableSpec work;
    work.name = QStringLiteral("RPTWINRV");
    // The database is chosen by this path; the two specs carry the same table name and differ only
    // here.
    work.location = QStringLiteral("C:\\prog\\Reports\\KVRReports.mdb");
    report::TableSpec user;
    user.name = QStringLiteral("RPTWINRV");
    user.location = QStringLiteral("C:\\Data\\Family.mdb");
    // RPTWINRV is only in the reports database, STDNAME only in the user database.
    EXPECT_NO_THROW(resolve(work)->readTable(QStringLiteral("RPTWINRV"), {QStringLiteral("Title")}));
    // The location leads to the user database, which lacks this table, so reading fails instead of
    // falling back to the reports database.
    EXPECT_THROW(resolve(user)->readTable(QStringLiteral("RPTWINRV"), {QStringLiteral("Title")}), Error);
    user.name = QStringLiteral("STDNAME");
    EXPECT_NO_THROW(resolve(user)->readTable(QStringLiteral("STDNAME"), {QStringLiteral("StdFile")}));
}

// --- Header record ---

class HeaderTest : public ReportsTest {
protected:
    // An UPDATE adds nothing, so this relies on the OPTIONS row already being there. The
    // parameters are variants so that a test can pass null.
    void setOptions(const QVariant& favSex, const QVariant& noAge,
                    const QVariant& line1 = QStringLiteral("Line one"),
                    const QVariant& line2 = QStringLiteral("Line two")) {
        userDb().execute(QStringLiteral("UPDATE OPTIONS SET FavSex = ?, NoAge = ?, Line1 = ?, Line2 = ?"),
                         {favSex, noAge, line1, line2});
    }
    QVariant header(const QString& field) {
        // Reads without a condition, which works because the header table is kept at one row.
        return reportsDb().scalar(QStringLiteral("SELECT \"%1\" FROM RPTWINRV").arg(field));
    }
};

TEST_F(HeaderTest, FirstCallAddsTheRowAndLaterCallsRewriteIt) {
    setOptions(0, 0);
    session().gUserName = QStringLiteral("SMITH");
    basReport::FillReportHeader(session(), QStringLiteral("  First  "), QStringLiteral("NSL999"),
                                QStringLiteral("Team"), QStringLiteral("Meet"), QStringLiteral("Misc"),
                                QStringLiteral("Date"));
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RPTWINRV")), 1);
    // The empty arguments must overwrite the earlier texts; a call that skipped them would leave
    // "Team" in TeamLine.
    basReport::FillReportHeader(session(), QStringLiteral("Second"), QString(), QString(), QString(), QString(),
                                QString());
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RPTWINRV")), 1);
    EXPECT_EQ(header("Title").toString(), QStringLiteral("Second"));
    EXPECT_EQ(header("license").toString(), QStringLiteral("SMITH"));
    EXPECT_EQ(header("header1").toString(), QStringLiteral("Line one"));
    EXPECT_EQ(header("header2").toString(), QStringLiteral("Line two"));
    EXPECT_EQ(header("TeamLine").toString(), QString());
}

TEST_F(HeaderTest, TitleIsTrimmedAndCutTo78) {
    setOptions(0, 0);
    const QString long100 = QString(100, QLatin1Char('T'));
    // Trimming has to come before cutting: 3 blanks, 100 letters and 2 blanks give 78 letters,
    // whereas cutting first would leave 75.
    basReport::FillReportHeader(session(), QStringLiteral("   ") + long100 + QStringLiteral("  "), QString(), QString(),
                                QString(), QString(), QString());
    EXPECT_EQ(header("Title").toString(), QString(78, QLatin1Char('T')));
}

struct WordsCase {
    int favSex, noAge;
    const char *girl, *boy, *open;
};

class HeaderWordsTest : public HeaderTest, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(HeaderWordsTest, OptionsChooseTheWords) {
    const WordsCase& c = GetParam();
    // The previous report left "Open" behind.
    setOptions(0, 2);
    basReport::FillReportHeader(session(), QStringLiteral("Before"), QString(), QString(), QString(), QString(),
                                QString());
    // The null lines must arrive in the header as empty text.
    setOptions(c.favSex, c.noAge, QVariant(), QVariant());
    basReport::FillReportHeader(session(), QStringLiteral("T"), QString(), QString(), QString(), QString(), QString());
    EXPECT_EQ(header("GirlSex").toString(), QLatin1String(c.girl));
    EXPECT_EQ(header("BoySex").toString(), QLatin1String(c.boy));
    EXPECT_EQ(header("OpenEvent").toString(), QLatin1String(c.open));
    EXPECT_EQ(header("header1").toString(), QString());
}

// Values outside the known range end differently: FavSex 7 gives the same words as 2, Girls and
// Boys, while NoAge 3 gives an empty word like 0.
INSTANTIATE_TEST_SUITE_P(Cases, HeaderWordsTest,
                         ::testing::Values(WordsCase{0, 0, "Women", "Men", ""},
                                           WordsCase{1, 1, "Female", "Male", "Senior"},
                                           WordsCase{2, 2, "Girls", "Boys", "Open"},
                                           WordsCase{7, 3, "Girls", "Boys", ""}));

TEST_F(HeaderTest, ALineTooLongForItsFieldFailsAndTheRowKeepsItsValues) {
    setOptions(0, 0);
    basReport::FillReportHeader(session(), QStringLiteral("Kept"), QString(), QStringLiteral("Team"), QString(),
                                QString(), QString());
    // Catching by hand allows the error number to be checked, which EXPECT_THROW does not. FAIL
    // returns from the test and does not throw, so the catch below cannot hide it.
    try {
        // A title would be cut at 78 characters, but a team line of 79 is an error.
        basReport::FillReportHeader(session(), QStringLiteral("New"), QString(), QString(79, QLatin1Char('x')),
                                    QString(), QString(), QString());
        FAIL() << "a 79-character team line was stored";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::FieldTooSmall);
    }
    // The new title would have fitted, yet it is not stored either: the row changes as a whole or
    // not at all.
    EXPECT_EQ(header("Title").toString(), QStringLiteral("Kept"));
    EXPECT_EQ(header("TeamLine").toString(), QStringLiteral("Team"));
}

} // namespace
