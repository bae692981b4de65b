/*
 * Tests three groups of report code: top times of one swimmer, the meet list, and memorised report
 * settings. For the first two, a loader fills a table in the reports database from swims or
 * filters, and the report function then writes the title and passes a job to the runner, which the
 * tests read back from jobs. Memorised settings are saved in CUSTOMRPTS in the user database,
 * listed, renamed, removed and loaded into an options record again. Questions to the user are
 * answered by script(), so an answer must be queued before the call that asks.
 */
#include "core/reports/misc/MeetListReport.h"
#include "core/reports/misc/MemorisedReports.h"
#include "core/reports/misc/OneSwimmerReport.h"
#include "ReportsTestSupport.h"

using namespace kvr::basReport;
using reportstest::ReportsTest;
using kvr::MsgResult;
using kvrtest::script;

namespace {

class MiscReportsTest : public ReportsTest {
protected:
    // The meet starts and ends on the same day. An empty type or remark is left out of the insert,
    // so the filters meet a row with no value there instead of an empty text.
    qint32 addMeet(const QString& name, const QDate& start, const QString& type = QString(),
                   const QString& course = "Y", const QString& remarks = QString()) {
        QVariantMap m{{"MName", name}, {"Start", start}, {"End", start}, {"Course", course}, {"Location", "Pool"}};
        if (!type.isEmpty()) m.insert("Type", type);
        if (!remarks.isEmpty()) m.insert("Remarks", remarks);
        return addRow(userDb(), "MEET", m, "Meet").toInt();
    }
    // Scores are in hundredths of a second: 6000 is 1:00.00. A swim with a non-zero nt carries a
    // status in place of a time.
    ListedSwim swim(int stroke, int distance, const QString& course, qint32 score, int nt = 0) {
        ListedSwim s;
        s.first = "Ann";
        s.initial = "B";
        s.last = "Smith";
        s.sex = "F";
        s.meetName = "Spring Open";
        s.start = QDate(2024, 3, 2);
        s.stroke = stroke;
        s.distance = distance;
        s.course = course;
        s.score = score;
        s.nt = nt;
        s.fp = "F";
        s.ir = "I";
        s.result = ++m_key;
        return s;
    }
    // Raised before use, so the first swim of a test gets result key 101 and no two swims share a
    // key.
    int m_key = 100;
};

// ---- one swimmer

TEST(OneSwimmer, TitleFromPreferredOrFullName) {
    struct Case {
        const char *pref, *first, *initial, *last, *title;
    };
    // A preferred name replaces first name and initial. In the last case the blank one counts as
    // none, the other names are trimmed, and the empty initial leaves no double space.
    const Case cases[] = {{"Annie", "Ann", "B", "Smith", "Top Times Report for Annie Smith"},
                          {"", "Ann", "B", "Smith", "Top Times Report for Ann B Smith"},
                          {" ", " Ann ", "", " Smith ", "Top Times Report for Ann Smith"}};
    for (const Case& c : cases) {
        ListedSwim s;
        s.pref = c.pref;
        s.first = c.first;
        s.initial = c.initial;
        s.last = c.last;
        EXPECT_EQ(oneSwimmerTitle(kvr::session(), s), QString::fromLatin1(c.title));
    }
}

TEST(OneSwimmer, FastestOnlyIsOfferedForTheSingleFastestOverAllCoursesWithConversion) {
    struct Case {
        const char* course;
        bool fastest;
        int count;
        bool conversion;
        bool offered;
    };
    // The first two rows show that a count of 1 or 0 will do. Each refused row breaks just one
    // condition: a course is chosen, fastest is off, the count is 2, or conversion is off.
    const Case cases[] = {{"", true, 1, true, true},   {"", true, 0, true, true},  {"Y", true, 1, true, false},
                          {"", false, 1, true, false}, {"", true, 2, true, false}, {"", true, 1, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(offerFastestOnly(c.course, c.fastest, c.count, c.conversion), c.offered)
            << c.course << c.fastest << c.count << c.conversion;
}

TEST_F(MiscReportsTest, OneSwimmerRowsWithConversionStatusAndFastestOnly) {
    // The first three swims share stroke 1 and distance 100, so they compete when only the fastest
    // is kept. The fourth is a different event and has no rival.
    const QList<ListedSwim> swims = {swim(1, 100, "L", 6000), swim(1, 100, "Y", 5300),
                                     swim(1, 100, "Y", 0, 5), swim(2, 50, "Y", 3100)};
    OneSwimmerOptions o;
    o.showConversion = true;
    // Without DQs: three rows, each with three converted times; Convt holds the long-course time.
    EXPECT_EQ(LoadOneSwimmerTable(session(), reportsDb(), swims, o), "Top Times Report for Ann B Smith");
    EXPECT_EQ(count(reportsDb(), "RTT4ONE"), 3);
    // Times are padded on the left to eight characters: 5300 becomes three blanks and 53.00.
    EXPECT_EQ(column(reportsDb(), "RTT4ONE", "SCORE"), (QStringList{" 1:00.00", "   53.00", "   31.00"}));
    // The swim was long course already, so its own time comes back with just the course letter
    // added.
    EXPECT_EQ(column(reportsDb(), "RTT4ONE", "SCOREL").first(), " 1:00.00L");
    EXPECT_TRUE(column(reportsDb(), "RTT4ONE", "SCOREY").first().endsWith("Y"));
    EXPECT_EQ(column(reportsDb(), "RTT4ONE", "Convt").first(), "6000");
    EXPECT_EQ(column(reportsDb(), "RTT4ONE", "STROKE").first(), "Free");
    // With DQs the status row has its word and no conversion; fastest-only never keeps it.
    o.includeDQs = true;
    LoadOneSwimmerTable(session(), reportsDb(), swims, o);
    // Four rows and not seven, because each load replaces what the previous one left in the table.
    EXPECT_EQ(count(reportsDb(), "RTT4ONE"), 4);
    EXPECT_EQ(column(reportsDb(), "RTT4ONE", "SCORE").at(2), "DQ");
    EXPECT_EQ(column(reportsDb(), "RTT4ONE", "Convt").at(2), "<null>");
    // Works on the loaded table itself and leaves one row for each stroke and distance. The status
    // row has score 0 and no converted time, and neither may make it count as the fastest.
    RemoveExtras(reportsDb());
    EXPECT_EQ(count(reportsDb(), "RTT4ONE"), 2);
    const QStringList kept = column(reportsDb(), "RTT4ONE", "SCORE", "INTSTROKE");
    // 53.00 yards is about 59.4 long course: faster than the 1:00.00 long-course swim.
    EXPECT_EQ(kept, (QStringList{"   53.00", "   31.00"}));
    // Without conversion nothing is converted.
    o.showConversion = false;
    // The options still include the status row, so this load differs from the previous one only in
    // the conversion switch.
    LoadOneSwimmerTable(session(), reportsDb(), swims, o);
    EXPECT_EQ(column(reportsDb(), "RTT4ONE", "SCOREY").first(), "<null>");
}

TEST_F(MiscReportsTest, OneSwimmerOfAnEmptyListPrintsNothing) {
    // The empty list is caught before the runner is reached, so the caller gets a message and
    // false, and no job exists.
    EXPECT_FALSE(OneSwimmerReport(session(), reportRunner(), reportsDb(), {}, OneSwimmerOptions()));
    EXPECT_EQ(script().messages(), QStringList{"No Results Available"});
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(MiscReportsTest, OneSwimmerRunsItsTemplateWithTheTitle) {
    ASSERT_TRUE(OneSwimmerReport(session(), reportRunner(), reportsDb(), {swim(1, 100, "Y", 5300)},
                                 OneSwimmerOptions()));
    // The size is asserted first because jobs[0] on an empty list would be an invalid access.
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].ReportFile.endsWith("/Reports/KVRTT1Swimmer.rpt"));
    EXPECT_EQ(jobs[0].ReportTitle, "Top Times Report for Ann B Smith");
    // The title travels by two routes, in the job and in the RPTWINRV row, and the two must agree.
    EXPECT_EQ(reportsDb().scalar("SELECT Title FROM RPTWINRV").toString(), "Top Times Report for Ann B Smith");
}

TEST_F(MiscReportsTest, ListedSwimsFollowTheGivenOrder) {
    const qint32 meet = addMeet("Spring Open", QDate(2024, 3, 2));
    const qint32 athlete =
        addRow(userDb(), "ATHLETE", {{"Last", "Smith"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete").toInt();
    QList<qint32> keys;
    qint32 event = 0;
    // The counter gives each result its own MTEVENT, so the two swims belong to different events
    // of the same meet.
    for (int score : {6100, 5900})
        keys << addRow(userDb(), "RESULT",
                       {{"MEET", meet}, {"ATHLETE", athlete}, {"MTEVENT", ++event}, {"SCORE", score}, {"COURSE", "Y"},
                        {"F_P", "F"},
                        {"STROKE", 1}, {"DISTANCE", 100}, {"I_R", "I"}, {"NT", 0}},
                       "RESULT")
                    .toInt();
    // The row with 6100 was added first and has the first key. After the reversal 5900 is asked
    // for first, so an answer in order of insertion would fail.
    std::reverse(keys.begin(), keys.end());
    const QList<ListedSwim> swims = listedSwims(userDb(), keys);
    ASSERT_EQ(swims.size(), 2);
    EXPECT_EQ(swims[0].score, 5900);
    // Meet and athlete names are not stored in RESULT; they are found through the MEET and ATHLETE
    // keys of the row.
    EXPECT_EQ(swims[0].meetName, "Spring Open");
    EXPECT_EQ(swims[1].last, "Smith");
}

// ---- meet list

TEST(MeetList, Titles) {
    struct Case {
        int sort;
        bool since;
        const char* type;
        const char* course;
        const char* title;
    };
    // Sort 0 is by name, 1 by date descending, 2 by date ascending. Filters in use are added
    // behind two blanks, and the comparison is exact, so the doubled blanks count.
    const Case cases[] = {
        {0, false, "", "", "Meets (by Name)"},
        {1, true, "", "LCM", "Meets (by Dates Descending)  Since: Mar 2, 2024  Course: LCM"},
        {2, false, "AG", "", "Meets (by  Date Ascending)  Meet Type: AG"},
    };
    for (const Case& c : cases) {
        MeetListOptions o;
        o.sort = c.sort;
        // The caller gives the date both as a value and as text. The comma keeps both assignments
        // under the one condition.
        if (c.since) o.since = QDate(2024, 3, 2), o.sinceText = "Mar 2, 2024";
        o.meetType = c.type;
        o.course = c.course;
        EXPECT_EQ(meetListTitle(o), QString::fromLatin1(c.title));
    }
}

TEST_F(MiscReportsTest, MeetListFiltersAndOrder) {
    addMeet("Bravo", QDate(2024, 3, 2), "AG", "Y", "warm-up 8am");
    addMeet("Alpha", QDate(2024, 5, 4), "", "YO");
    // Goal, with type G, and Old, from 1990, are in none of the expected lists, though the first
    // case sets no filter. Old is missing even when its own type AG is asked for.
    addMeet("Goal", QDate(2024, 6, 1), "G");
    addMeet("Old", QDate(1990, 1, 1), "AG");
    // The apostrophe in the type must reach the query as data, or it would end the SQL text early.
    addMeet("Charlie", QDate(2023, 7, 9), "O'Q", "L");
    struct Case {
        int sort;
        QDate since, until;
        const char *type, *course;
        QStringList names;
    };
    // Since 1 January 2024 drops Charlie of July 2023. Until 2 March 2024 still includes Bravo,
    // which starts on that day, and drops Alpha of May. The course filter "Yards" takes both Y and
    // YO, so Bravo and Alpha pass and Charlie with L does not.
    const Case cases[] = {
        {0, {}, {}, "", "", {"Alpha", "Bravo", "Charlie"}},
        {1, {}, {}, "", "", {"Alpha", "Bravo", "Charlie"}},
        {2, {}, {}, "", "", {"Charlie", "Bravo", "Alpha"}},
        {1, QDate(2024, 1, 1), {}, "", "", {"Alpha", "Bravo"}},
        {1, {}, QDate(2024, 3, 2), "", "", {"Bravo", "Charlie"}},
        {1, {}, {}, "AG", "", {"Bravo"}},
        {1, {}, {}, "O'Q", "", {"Charlie"}},
        {1, {}, {}, "", "Yards", {"Alpha", "Bravo"}},
    };
    for (const Case& c : cases) {
        MeetListOptions o;
        o.sort = c.sort;
        o.since = c.since;
        o.until = c.until;
        o.meetType = c.type;
        o.course = c.course;
        // The loader returns the number of meets it wrote, which here must equal the length of the
        // expected list.
        EXPECT_EQ(LoadMeetListTable(userDb(), reportsDb(), o), c.names.size());
        EXPECT_EQ(column(reportsDb(), "MEET", "MName"), c.names) << c.sort << c.type << c.course;
    }
    // Remarks only when asked for.
    MeetListOptions o;
    o.meetType = "AG";
    LoadMeetListTable(userDb(), reportsDb(), o);
    EXPECT_EQ(column(reportsDb(), "MEET", "Remarks"), QStringList{"<null>"});
    o.remarks = true;
    LoadMeetListTable(userDb(), reportsDb(), o);
    EXPECT_EQ(column(reportsDb(), "MEET", "Remarks"), QStringList{"warm-up 8am"});
}

TEST_F(MiscReportsTest, MeetListWithNoMeetKeepsTheTableAndSaysSo) {
    addMeet("Bravo", QDate(2024, 3, 2));
    MeetListOptions o;
    ASSERT_TRUE(MeetReport(session(), reportRunner(), userDb(), reportsDb(), o));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].ReportFile.endsWith("/Reports/KVRMeet.RPT"));
    // A single empty element means no sort fields for the print engine. The loader has put the
    // meets in order already, as the cases of the previous test show.
    EXPECT_EQ(session().gReportFormulas, QStringList{QString()});
    EXPECT_EQ(reportsDb().scalar("SELECT Title FROM RPTWINRV").toString(), "Meets (by Dates Descending)");
    // The range ends before it starts, so no meet can match.
    o.since = QDate(2024, 6, 1);
    o.until = QDate(2024, 1, 1);
    EXPECT_FALSE(MeetReport(session(), reportRunner(), userDb(), reportsDb(), o));
    EXPECT_EQ(script().messages(), QStringList{"No Meets for current selection criteria."});
    // Bravo from the first run is still there: the empty result must be noticed before the table
    // is cleared.
    EXPECT_EQ(count(reportsDb(), "MEET"), 1);
    EXPECT_EQ(jobs.size(), 1);
}

// ---- memorised reports

TEST_F(MiscReportsTest, SameNamePerTypeAndOverwriteQuestion) {
    // TopN tells the stored versions apart: 5 for the first save, 3 for the later attempts.
    CustomReportOptions o;
    o.TopN = 5;
    o.chkImprove = 2;
    EXPECT_EQ(SaveCustomReport(userDb(), "Kid's 'A' Meet's Top 5", TypeTopTimes, o), SaveOutcome::Saved);
    // Names are unique within a type only, so the same name for meet results adds a second row and
    // asks nothing.
    EXPECT_EQ(SaveCustomReport(userDb(), "Kid's 'A' Meet's Top 5", TypeMeetResults, o), SaveOutcome::Saved);
    EXPECT_EQ(count(userDb(), "CUSTOMRPTS"), 2);
    // The quoted name is found again: the question comes, and No keeps the row.
    script().answer(MsgResult::No);
    o.TopN = 3;
    // The outer blanks are trimmed before the lookup; otherwise this would be saved as a third
    // report.
    EXPECT_EQ(SaveCustomReport(userDb(), "  Kid's 'A' Meet's Top 5 ", TypeTopTimes, o), SaveOutcome::Declined);
    EXPECT_EQ(script().messages(), QStringList{"That Report already exists.  Overwrite?"});
    EXPECT_EQ(userDb().scalar("SELECT TopN FROM CUSTOMRPTS WHERE Type = 0").toInt(), 5);
    script().answer(MsgResult::Yes);
    EXPECT_EQ(SaveCustomReport(userDb(), "Kid's 'A' Meet's Top 5", TypeTopTimes, o), SaveOutcome::Saved);
    EXPECT_EQ(userDb().scalar("SELECT TopN FROM CUSTOMRPTS WHERE Type = 0").toInt(), 3);
    // Overwriting changes the row in place, so there are still two.
    EXPECT_EQ(count(userDb(), "CUSTOMRPTS"), 2);
    EXPECT_EQ(memorisedNames(userDb(), TypeTopTimes), QStringList{"Kid's 'A' Meet's Top 5"});
    // A long name is stored as it is looked up: trimmed and cut to 30.
    const QString longName = "  " + QString(35, 'x');
    EXPECT_EQ(SaveCustomReport(userDb(), longName, TypeTopTimes, o), SaveOutcome::Saved);
    script().clear();
    script().answer(MsgResult::No);
    EXPECT_EQ(SaveCustomReport(userDb(), longName, TypeTopTimes, o), SaveOutcome::Declined);
    EXPECT_EQ(memorisedNames(userDb(), TypeTopTimes).last(), QString(30, 'x'));
}

TEST_F(MiscReportsTest, EmptyNameAndLongStandardAreRefused) {
    CustomReportOptions o;
    EXPECT_EQ(SaveCustomReport(userDb(), "   ", TypeTopTimes, o), SaveOutcome::EmptyName);
    o.chkStandards = true;
    // Nine characters are too many for a standard name. It is refused, whereas an overlong report
    // name is cut.
    o.StdName = "TOOLONG99";
    EXPECT_EQ(SaveCustomReport(userDb(), "Std", TypeTopTimes, o), SaveOutcome::Refused);
    EXPECT_EQ(script().messages().first(), "You must enter a name.");
    EXPECT_EQ(count(userDb(), "CUSTOMRPTS"), 0);
}

TEST_F(MiscReportsTest, ColumnsPerTypeRoundTrip) {
    CustomReportOptions o;
    o.SortBy = 1, o.Sex = 2, o.Prelim = 2, o.Splits = 3, o.Stroke = 4, o.Distance = 5;
    o.chkStandards = true, o.StdName = "AG04", o.chkSince = true, o.SinceDate = QDate(2024, 1, 2);
    o.chkImprove = 1, o.chkUntil = true, o.UntilDate = QDate(2024, 8, 1), o.MeetType = "AG", o.TopN = 7;
    o.Course = 4, o.chkChronological = true, o.Orientation = 1, o.chkActual = true, o.chkBest = true;
    o.chkComments = true, o.chkGoals = true;
    // One and the same record is saved under two types, so differences between the stored rows
    // come from the type alone.
    ASSERT_EQ(SaveCustomReport(userDb(), "Top", TypeTopTimes, o), SaveOutcome::Saved);
    ASSERT_EQ(SaveCustomReport(userDb(), "Meet", TypeMeetEntries, o), SaveOutcome::Saved);
    // Stored columns: top times keep no meet columns, meets keep no top-times columns.
    EXPECT_EQ(userDb().scalar("SELECT chkBest FROM CUSTOMRPTS WHERE Type = 3").toInt(), -1);
    // TopN was 7 in the record, but it does not belong to a meet report and is stored as 0.
    EXPECT_EQ(userDb().scalar("SELECT TopN FROM CUSTOMRPTS WHERE Type = 3").toInt(), 0);
    EXPECT_EQ(userDb().scalar("SELECT chkActual FROM CUSTOMRPTS WHERE Type = 0").toInt(), 0);

    // Filter 99 lists all types. Sorting by type puts the top times report, type 0, at rows[0] and
    // the meet entries report, type 3, at rows[1].
    const auto rows = memorisedReports(userDb(), 99, MemorisedSort::Type);
    ASSERT_EQ(rows.size(), 2);
    CustomReportOptions top;
    // Loading sets only the fields that belong to the report's type, so the record should start
    // from defaults; otherwise values of an earlier report could remain.
    kvr::ResetCustomReportOptions(top);
    SetReportInfo(userDb(), rows[0].id, top);
    EXPECT_EQ(top.Name, "Top");
    EXPECT_EQ(top.TopN, 7);
    EXPECT_EQ(top.Course, 4);
    EXPECT_EQ(top.UntilDate, QDate(2024, 8, 1));
    EXPECT_EQ(top.SinceDate, QDate(2024, 1, 2));
    EXPECT_EQ(top.StdName, "AG04");
    EXPECT_EQ(top.MeetType, "AG");
    EXPECT_EQ(top.chkImprove, 1); // the improvement choice comes back
    EXPECT_TRUE(top.chkGoals);
    EXPECT_FALSE(top.chkActual);
    CustomReportOptions meet;
    SetReportInfo(userDb(), rows[1].id, meet);
    EXPECT_TRUE(meet.chkActual);
    EXPECT_TRUE(meet.chkBest);
    EXPECT_EQ(meet.Orientation, 1);
    EXPECT_EQ(meet.TopN, 1); // not loaded for a meet report: the record keeps its own
    EXPECT_FALSE(meet.chkGoals);
    // Overwriting with standards and until off keeps the old standard name and until date.
    o.chkStandards = false, o.StdName = "X", o.chkUntil = false, o.UntilDate = QDate(2030, 1, 1);
    script().answer(MsgResult::Yes);
    SaveCustomReport(userDb(), "Top", TypeTopTimes, o);
    EXPECT_EQ(userDb().scalar("SELECT StdName FROM CUSTOMRPTS WHERE Type = 0").toString(), "AG04");
    EXPECT_EQ(userDb().scalar("SELECT UntilDate FROM CUSTOMRPTS WHERE Type = 0").toDate(), QDate(2024, 8, 1));
}

TEST_F(MiscReportsTest, ListFilterSortRenameRemove) {
    CustomReportOptions o;
    SaveCustomReport(userDb(), "Zeta", TypeTopTimes, o);
    SaveCustomReport(userDb(), "Alpha", TypeMeetResults, o);
    SaveCustomReport(userDb(), "Beta", TypeMeetEntries, o);
    SaveCustomReport(userDb(), "Gamma", TypeMeetResults, o);
    // Reads the list afresh on each call, so the same helper also shows the effect of the rename
    // and the removal.
    auto names = [&](int filter, MemorisedSort sort) {
        QStringList out;
        for (const MemorisedRow& r : memorisedReports(userDb(), filter, sort)) out << r.name;
        return out;
    };
    EXPECT_EQ(names(99, MemorisedSort::Type), (QStringList{"Zeta", "Alpha", "Gamma", "Beta"}));
    // Only the order of the types is turned round. Within type 2 the names still ascend, Alpha
    // before Gamma.
    EXPECT_EQ(names(99, MemorisedSort::TypeDesc), (QStringList{"Beta", "Alpha", "Gamma", "Zeta"}));
    EXPECT_EQ(names(99, MemorisedSort::Name), (QStringList{"Alpha", "Beta", "Gamma", "Zeta"}));
    EXPECT_EQ(names(2, MemorisedSort::Name), (QStringList{"Alpha", "Gamma"}));
    EXPECT_TRUE(names(1, MemorisedSort::Name).isEmpty());

    // Taken once, before the changes: results[0] is Alpha and results[1] is Gamma. The ids stay
    // usable after the row has been renamed.
    const auto results = memorisedReports(userDb(), 2, MemorisedSort::Name);
    struct Case {
        const char* name;
        bool ok;
    };
    // Another type's name is fine; the same type's is refused; its own name is fine.
    const Case cases[] = {{"Zeta", true}, {"Gamma", false}, {"Zeta", true}, {"", false}};
    for (const Case& c : cases) {
        script().clear();
        EXPECT_EQ(renameMemorised(userDb(), results[0].id, c.name), c.ok) << c.name;
    }
    script().clear();
    // The comparison ignores case, so GAMMA clashes with the stored Gamma.
    EXPECT_FALSE(renameMemorised(userDb(), results[0].id, "GAMMA"));
    EXPECT_EQ(script().messages(),
              QStringList{"This Report name already exists for this report type.\rPlease choose another Report name."});
    // A rename refuses 31 characters, while saving would cut them to 30.
    EXPECT_FALSE(renameMemorised(userDb(), results[0].id, QString(31, 'y')));
    removeMemorised(userDb(), results[1].id);
    // The former Alpha, now Zeta, is what remains of type 2. The top times report of the same name
    // has another type and is not listed.
    EXPECT_EQ(names(2, MemorisedSort::Name), QStringList{"Zeta"});
}

TEST(MemorisedRun, WindowAndModeByType) {
    struct Case {
        int type;
        const char* window;
        bool eligibility, entry;
    };
    // Types 2 and 3 open the same window; the two flags are what set meet entries apart.
    const Case cases[] = {{0, "frmRptTopTimes", false, false},
                          {2, "frmRptMeet", false, false},
                          {3, "frmRptMeet", true, true}};
    for (const Case& c : cases) {
        const auto r = reportWindowFor(c.type);
        // The check has to stop the test here, because reading an optional without a value is
        // undefined.
        ASSERT_TRUE(r.has_value()) << c.type;
        EXPECT_EQ(r->window, QString::fromLatin1(c.window));
        EXPECT_EQ(r->forEligibility, c.eligibility);
        EXPECT_EQ(r->forEntry, c.entry);
    }
    // Type 1 has a text but no window, so a caller must test the result before using it.
    EXPECT_FALSE(reportWindowFor(1).has_value());
    EXPECT_FALSE(reportWindowFor(7).has_value());
    EXPECT_EQ(reportTypeText(1), "Top Times Spread Sheet");
    EXPECT_EQ(reportTypeListText(3), "Meet Entry");
}

TEST(MemorisedRun, ResetKeepsNameSexAndDates) {
    CustomReportOptions o;
    o.Name = "x", o.Sex = 2, o.SinceDate = QDate(2024, 1, 1), o.UntilDate = QDate(2024, 2, 1), o.TopN = 3;
    // TopN goes from 3 back to its default of 1. Sex and both dates survive, so a caller who wants
    // them empty has to clear them itself.
    kvr::ResetCustomReportOptions(o);
    EXPECT_EQ(o.Name, "x"); // the name of the report last run stays for the next memorise window
    EXPECT_EQ(o.TopN, 1);
    EXPECT_EQ(o.Sex, 2);
    EXPECT_EQ(o.SinceDate, QDate(2024, 1, 1));
    EXPECT_EQ(o.UntilDate, QDate(2024, 2, 1));
}

} // namespace
