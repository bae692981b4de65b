/*
 * Runs the logbook and statistics reports from the demo database through to laid-out PDF pages,
 * and also checks the runs that must refuse. The fixture opens the database, loads the code lists
 * and users, and installs a runner that records each job before printing it. A test then adjusts
 * the shared request, calls RunLogbook or RunStats, and checks the recorded jobs, the rows left in
 * the reports database and the text of the pages. A refused run is recognised by its message, an
 * empty job list and the state of the work table.
 */
#include "core/reports/ReportsTestSupport.h"
#include "support/PageItems.h"

#include "core/services/SampleDatabase.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/reports/LogbookBuilder.h"
#include "core/workouts/reports/StatsBuilder.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"
#include "support/ReportLayout.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

using namespace kvr;
using namespace kvr::basDKReports;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

// The sample database's workouts printed through the real templates into PDF files.
class WorkoutReportsRunTest : public ReportsTest {
protected:
    // The order matters: the database has to be open before gDB is dereferenced by the three
    // loaders. A failed ASSERT here ends SetUp, and GoogleTest then skips the test body.
    void SetUp() override {
        ReportsTest::SetUp();
        ASSERT_TRUE(services::OpenDemoDatabase(workspace()));
        Session& s = session();
        basDKUtil::gLoadDKEnergyArray(*s.gDB, s);
        basDKUtil::gLoadDKWorkStrokeArray(*s.gDB, s);
        basDKUtil::gLoadDKUsers(*s.gDB, s, 5, request.users);
        // The tests compare the whole message list, so anything said during setup has to go first.
        script().clear();
        request.startDate = QDate(2026, 12, 1);
        request.endDate = QDate(2026, 12, 31);
        output.destination = report::Destination::Pdf;
        // The lambda captures this and reads output only when a report runs, so a test can still
        // set pdfPath after SetUp. The job is appended before it is run, so it is on record even
        // if printing fails.
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return ui::ReportRunner::run(session(), job, output);
        });
    }
    // Lays the last job out again instead of reading the PDF back. Needs at least one recorded
    // job, since last() must not be called on an empty list.
    report::Document layout() { return kvrtest::laidOut(ui::ReportRunner::request(session(), jobs.last(), output)); }
    // Keeps the PDF and a picture of its first page where KVR_SCREENSHOTS names a folder.
    void keep(const QString& name) {
        const QString dir = qEnvironmentVariable("KVR_SCREENSHOTS");
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (dir.isEmpty()) return;
        // QFile::copy does not overwrite, so a PDF kept by an earlier run would otherwise stay in
        // place.
        QFile::remove(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        QFile::copy(output.pdfPath, dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        // The picture is optional: without pdftoppm just the PDF is kept. With -singlefile the
        // tool adds no page number to the name it is given.
        if (!pdftoppm.isEmpty())
            QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), output.pdfPath,
                                         dir + QLatin1Char('/') + name});
    }
    LogbookRequest request;
    ui::ReportOutput output;
};

TEST_F(WorkoutReportsRunTest, OneColumnLogbookOfTheSampleWorkouts) {
    output.pdfPath = path(QStringLiteral("logbook1.pdf"));
    request.notes = true;
    request.analysis = true;
    ASSERT_TRUE(RunLogbook(*session().gDB, reportsDb(), session(), reportRunner(), request))
        << script().messages().join(" | ").toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].ReportTitle, "LogBooks");
    EXPECT_TRUE(jobs[0].settings.sectionFormats.isEmpty());
    EXPECT_TRUE(QFile::exists(output.pdfPath));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT num_columns FROM parameters")).toInt(), 1);
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT page_length FROM parameters")).toInt(), 61);
    // Three distinct values, matching the three workouts that fill three pages in the two-column
    // test.
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT COUNT(DISTINCT event_change) FROM DKLOGBOOK")).toInt(), 3);
    const report::Document doc = layout();
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList texts = kvrtest::pageTexts(doc, 0);
    // The page header (date and time, title and page), then the first workout as laid out.
    ASSERT_GE(texts.size(), 19);
    EXPECT_TRUE(texts[1].startsWith("LogBooks - Page 1 of ")) << texts[1].toStdString();
    // The figures can be checked by hand. PACE is the interval per 50 yards: 12 x 100 on 1:20
    // gives 80 / 2 = 0:40. The start times fit interval plus 15 seconds rest, rounded up to the
    // minute: 5:45 + 16:00 + 0:15 is 6:01:15, printed as 6:02. The six distances add up to 3,900.
    const QStringList expected = {
        "Workout #1 - Tuesday, 08 December 2026",
        "Owen J Wrenfield",
        "15 seconds rest between sets",
        " ",
        " Yards     Time Set Description                      EGY WORK STK  PACE",
        "====== ======== ==================================== === ==== === =====",
        "   400  5:30 AM 1 x 400 on 6:00 Warm-up              REC    S  FR  0:45",
        "   400  5:37 AM 8 x 50 on :55 Kick your stroke       EN1    K  BR  0:55",
        "                 Main set: descend each round of 4                     ",
        " 1,200  5:45 AM 12 x 100 on 1:20 Freestyle           EN2    S  FR  0:40",
        " 1,200  6:02 AM 6 x 200 on 3:00 Individual Medley    EN3    S  IM  0:45",
        "   400  6:21 AM 8 x 50 on 1:00 Sprint no breath      SP3    S  FR  1:00",
        "   300  6:30 AM 1 x 300 on 5:00 Recovery / swim-down REC    S  FR  0:50",
        "        6:35 AM 3,900  Yards - Stress Value = 116                   ",
        " ",
        "Energy Levels       Yards         Minutes    ",
        "=================== ============  ===========",
    };
    // Entries 0 and 1 belong to the page header, so the 17 expected lines start at 2; hence the
    // minimum of 19 asserted above.
    EXPECT_EQ(texts.mid(2, expected.size()), expected);
    keep(QStringLiteral("logbook-1col"));
}

TEST_F(WorkoutReportsRunTest, TwoColumnLogbookOneWorkoutPerPage) {
    output.pdfPath = path(QStringLiteral("logbook2.pdf"));
    request.layout.columns = 2;
    request.onePerPage = true;
    ASSERT_TRUE(RunLogbook(*session().gDB, reportsDb(), session(), reportRunner(), request));
    EXPECT_EQ(jobs[0].settings.sectionFormats, QStringList{"GROUPHDR.0.0;X;T;X;X;X;X;X;X;255.255.255"});
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT num_columns FROM parameters")).toInt(), 2);
    // Each workout starts a new page, not only a new column.
    const report::Document doc = layout();
    // An ASSERT, because the loops below index pages 0 to 2.
    ASSERT_EQ(doc.pageCount(), 3);
    QString all;
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(kvrtest::pageTexts(doc, p).filter(QStringLiteral("Workout #")).size(), 1) << p;
        all += kvrtest::pageTexts(doc, p).join(QLatin1Char('\n'));
    }
    // Set lines fit their column whole: the stroke codes and paces are all printed, nothing wraps.
    EXPECT_TRUE(all.contains(QStringLiteral("SP3"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("FLY"))) << all.toStdString();
    for (int p = 0; p < 3; ++p)
        for (const report::DisplayItem& item : doc.pages.at(p).items) EXPECT_FALSE(item.wrap);
    keep(QStringLiteral("logbook-2col"));
}

TEST_F(WorkoutReportsRunTest, StatisticsOfTheSampleWorkouts) {
    // The destructor runs even when an ASSERT leaves the body early, so the day-first order does
    // not carry over into later tests.
    struct Restore {
        Restore() { kvrtest::useDateOrder(1); } // the cycles' first days day first
        ~Restore() { kvrtest::useDateOrder(-1); }
    } dayFirst;
    output.pdfPath = path(QStringLiteral("stats.pdf"));
    StatsRequest stats;
    stats.type = StatType::Energy;
    stats.startDate = QDate(2026, 12, 7);
    stats.endDate = QDate(2026, 12, 20);
    // 7 to 20 December is 14 days counting both ends, which makes two cycles: 7 to 13 and 14 to
    // 20.
    stats.cycleDays = 7;
    stats.users = request.users;
    ASSERT_TRUE(RunStats(*session().gDB, reportsDb(), session(), reportRunner(), stats))
        << script().messages().join(" | ").toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].ReportTitle, "Statistics");
    EXPECT_TRUE(jobs[0].ReportFile.endsWith("KVRdkstats.rpt"));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT Title FROM RPTWINRV")).toString(), "Energy Analysis");
    EXPECT_TRUE(reportsDb()
                    .scalar(QStringLiteral("SELECT header1 FROM RPTWINRV"))
                    .toString()
                    .startsWith("Total Yards Every 7 Days - "));
    const report::Document doc = layout();
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList texts = kvrtest::pageTexts(doc, 0);
    // Each swimmer's table under the swimmer's name: heading, rule, two cycles, rule, total, average.
    const int at = int(texts.indexOf(QStringLiteral("Owen J Wrenfield")));
    // indexOf matches a whole entry and gives -1 when there is none; the offsets below would then
    // point at the wrong lines.
    ASSERT_GE(at, 0) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts[at + 1].startsWith("       Date  Total Yds     REC  %     EN1  %"))
        << texts[at + 1].toStdString();
    // The workout of 8 December falls in this first cycle. REC is its warm-up and swim-down, 400 +
    // 300 = 700, and 700 / 3,900 is 17.9, printed as 18.
    EXPECT_TRUE(texts[at + 3].startsWith(" 07/12/2026      3,900     700 18"))
        << texts[at + 3].toStdString();
    // Equal to the first cycle's 3,900, so the second cycle adds nothing for this swimmer. The
    // percentages 18, 10, 31, 31 and 10 add up to 100.
    EXPECT_EQ(texts[at + 6], "      Total      3,900     700 18     400 10   1,200 31   1,200 31     400 10");
    EXPECT_EQ(texts.filter(QStringLiteral("Maya R Wrenfield")).size(), 1);
    keep(QStringLiteral("statistics"));
}

TEST_F(WorkoutReportsRunTest, MissingTemplateIsNamedAndNothingChanges) {
    QFile::remove(LogbookTemplate(1));
    // Leaves exactly one known row, so the count at the end shows whether the run touched the
    // table.
    reportsDb().execute(QStringLiteral("DELETE FROM DKLOGBOOK"));
    reportsDb().execute(QStringLiteral("INSERT INTO DKLOGBOOK (text_line) VALUES ('old')"));
    EXPECT_FALSE(RunLogbook(*session().gDB, reportsDb(), session(), reportRunner(), request));
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("Cannot find the report file named: ") + LogbookTemplate(1)});
    EXPECT_TRUE(jobs.isEmpty());
    // The old row survives because a missing template stops the run before the work table is
    // cleared, unlike the refusals in the next two tests.
    EXPECT_EQ(count(reportsDb(), QStringLiteral("DKLOGBOOK")), 1);
}

TEST_F(WorkoutReportsRunTest, RefusalEmptiesTheWorkTable) {
    // A leftover row from an earlier report; without it the final count of 0 would prove nothing.
    reportsDb().execute(QStringLiteral("INSERT INTO DKLOGBOOK (text_line) VALUES ('old')"));
    request.startDate = QDate(2027, 1, 1);
    request.endDate = QDate(2027, 1, 2);
    EXPECT_FALSE(RunLogbook(*session().gDB, reportsDb(), session(), reportRunner(), request));
    EXPECT_EQ(script().messages(), QStringList{"There are no workouts within the selected date range."});
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_EQ(count(reportsDb(), QStringLiteral("DKLOGBOOK")), 0);
}

// Both runs refuse a start date after the end date through the one date-range check, its message
// said once; the logbook's work table is emptied.
TEST_F(WorkoutReportsRunTest, ReversedDatesAreRefusedOnceByTheDateRangeCheck) {
    reportsDb().execute(QStringLiteral("INSERT INTO DKLOGBOOK (text_line) VALUES ('old')"));
    request.startDate = QDate(2026, 12, 31);
    request.endDate = QDate(2026, 12, 1);
    EXPECT_FALSE(RunLogbook(*session().gDB, reportsDb(), session(), reportRunner(), request));
    EXPECT_EQ(count(reportsDb(), QStringLiteral("DKLOGBOOK")), 0);
    StatsRequest stats;
    stats.startDate = request.startDate;
    stats.endDate = request.endDate;
    stats.users = request.users;
    EXPECT_FALSE(RunStats(*session().gDB, reportsDb(), session(), reportRunner(), stats));
    // Two equal entries, one from each run, as the messages are not cleared in between.
    EXPECT_EQ(script().messages(), QStringList(2, QStringLiteral("Start date cannot be later than end date.")));
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(WorkoutReportsRunTest, HeaderRecordIsTrimmedAndCut) {
    // One case for each rule: 90 characters are cut to 78, a lone blank becomes empty, and blanks
    // on both sides of h2 are dropped.
    FillWorkoutReportHeader(reportsDb(), QString(90, QLatin1Char('t')), QStringLiteral(" "), QStringLiteral("  h2  "));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT Title FROM RPTWINRV")).toString(),
              QString(78, QLatin1Char('t')));
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT header1 FROM RPTWINRV")).toString(), "");
    EXPECT_EQ(reportsDb().scalar(QStringLiteral("SELECT header2 FROM RPTWINRV")).toString(), "h2");
    // The queries above have no WHERE clause, so they rely on the table holding this single
    // record.
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RPTWINRV")), 1);
}

} // namespace
