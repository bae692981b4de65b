#include "core/reports/ReportsTestSupport.h"

#include "core/app/basUtil.h"
#include "core/results/CourseConversion.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform_gui/report/ReportPainter.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmMeets.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/reports/times/frmRptMeet.h"
#include "ui/reports/times/frmRptTopTimes.h"
#include "ui/widgets/DateBox.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QAction>
#include <QImage>
#include <QToolButton>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QTest>

using namespace kvr;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

using kvrtest::child;

// A swimmer with three meets (the last in long course), results, splits and entries; the reports
// go to a PDF file through the report engine.
class TimesWindowTest : public ReportsTest {
protected:
    void TearDown() override {
        DateBox::setSystemOrder(-1);
        ReportsTest::TearDown();
    }
    void SetUp() override {
        ReportsTest::SetUp();
        DateBox::setSystemOrder(0); // the dates printed here are read month first
        Session& s = session();
        s.gConvert = {1.11, 0.8, 0.6, 1.0, 0.7, 0.8, 0.0, 0.875, 1.006, 2, 0};
        s.gUserName = QStringLiteral("LAKE");
        s.gDBOpen = true;
        swimmer = addRow(userDb(), QStringLiteral("ATHLETE"),
                         {{"Last", "Lake"}, {"First", "Robin"}, {"Sex", "F"}, {"Birth", QDate(1990, 6, 1)}},
                         QStringLiteral("Athlete"))
                      .toInt();
        s.gAthlete = swimmer;
        s.gAthleteName = QStringLiteral("Robin Lake");
        const qint32 m1 = meet(QStringLiteral("Winter Invitational"), QDate(2003, 1, 10), QStringLiteral("Y"));
        const qint32 m2 = meet(QStringLiteral("Spring Open"), QDate(2003, 4, 5), QStringLiteral("Y"));
        longMeet = meet(QStringLiteral("Summer Long Course"), QDate(2003, 7, 12), QStringLiteral("L"));
        swim(m1, 1, 100, 1, 6210, "Y", 2);
        swim(m2, 1, 100, 1, 6050, "Y", 1);
        swim(m1, 2, 200, 2, 14020, "Y", 1);
        swim(m2, 2, 200, 2, 14310, "Y", 2);
        swim(longMeet, 3, 100, 1, 6890, "L", 1);
        const qint32 r = swim(m2, 4, 100, 4, 6712, "Y", 1);
        addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitID", r}, {"SplitIndex", 2}, {"Split", 3101}});
        addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitID", r}, {"SplitIndex", 4}, {"Split", 6712}});
        userDb().execute(QStringLiteral("UPDATE RESULT SET Split = 50"));
        const qint32 e1 = addRow(userDb(), QStringLiteral("MTEVENTE"),
                                 {{"Meet", longMeet}, {"MtEv", 3}, {"Distance", 100}, {"Stroke", 1}, {"Sex", "F"},
                                  {"I_R", "I"}, {"Lo_Hi", 1314}},
                                 QStringLiteral("MtEvent"))
                              .toInt();
        addRow(userDb(), QStringLiteral("ENTRY"),
               {{"Meet", longMeet}, {"Athlete", swimmer}, {"MtEvent", e1}, {"Score", 0}, {"I_R", "I"}});
        output.destination = report::Destination::Pdf;
        output.pdfPath = path(QStringLiteral("report.pdf"));
        basReport::setReportRunner([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return ui::ReportRunner::run(kvr::session(), job, output);
        });
    }
    qint32 meet(const QString& name, const QDate& start, const QString& course) {
        return addRow(userDb(), QStringLiteral("MEET"),
                      {{"MName", name}, {"Start", start}, {"End", start}, {"Course", course}, {"AgeUp", start}},
                      QStringLiteral("Meet"))
            .toInt();
    }
    qint32 swim(qint32 m, int number, int distance, int stroke, qint32 score, const char* course, int rank) {
        const qint32 ev = addRow(userDb(), QStringLiteral("MTEVENT"),
                                 {{"Meet", m}, {"MtEv", number}, {"Distance", distance}, {"Stroke", stroke},
                                  {"Sex", "F"}, {"I_R", "I"}, {"Lo_Hi", 1314}},
                                 QStringLiteral("MtEvent"))
                              .toInt();
        return addRow(userDb(), QStringLiteral("RESULT"),
                      {{"Meet", m}, {"Athlete", swimmer}, {"MtEvent", ev}, {"Distance", distance}, {"Stroke", stroke},
                       {"Score", score}, {"Course", course}, {"NT", 0}, {"I_R", "I"}, {"F_P", "F"}, {"Age", 12},
                       {"Place", 2}, {"Rank", rank}},
                      QStringLiteral("Result"))
            .toInt();
    }
    // The first page of the last report, laid out.
    QStringList firstPage() {
        report::ReportResult result;
        std::optional<report::Document> doc =
            report::ReportRun::layout(ui::ReportRunner::request(kvr::session(), jobs.last(), output), &result);
        EXPECT_TRUE(doc.has_value()) << result.message.toStdString() << " " << result.detail.toStdString();
        if (!doc) return {};
        keepPicture(*doc);
        return doc->texts(0);
    }
    // The first page as a picture, where KVR_TEST_PICTURE_DIR asks for one.
    void keepPicture(const report::Document& doc) {
        const QString dir = qEnvironmentVariable("KVR_TEST_PICTURE_DIR");
        if (dir.isEmpty()) return;
        QImage page(850, 1100, QImage::Format_RGB32);
        page.setDotsPerMeterX(3937);
        page.setDotsPerMeterY(3937);
        page.fill(Qt::white);
        QPainter painter(&page);
        report::paintPage(painter, doc, 0);
        painter.end();
        page.save(dir + QLatin1Char('/') + QFileInfo(jobs.last().ReportFile).completeBaseName() + QStringLiteral(".png"));
    }
    static void screenshot(QWidget& w, const QString& name) {
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (folder.isEmpty()) return;
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    qint32 swimmer = 0;
    qint32 longMeet = 0;
    ui::ReportOutput output;
};

TEST_F(TimesWindowTest, TopTimesWithoutACourseSaysHowToSetOne) {
    frmRptTopTimes w(workspace());
    EXPECT_EQ(w.objectName(), QStringLiteral("frmRptTopTimes"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Top Times Report"));
    child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("Please select a course.\r\rHELP:  From the opening form, click on Set-up "
                                         "then Favorite-Filters\r     to establish a default Course.")});
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(TimesWindowTest, FavouriteCourseChoosesItsOption) {
    session().gFavorite = QStringLiteral("Mine");
    for (const auto& [course, option] : {std::pair{"S", 1}, std::pair{"X", 2}}) {
        session().gFavCourse = QString::fromLatin1(course);
        frmRptTopTimes w(workspace());
        EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("SSOCourse(%1)").arg(option))->isChecked()) << course;
        EXPECT_EQ(w.options().Course, option);
    }
}

TEST_F(TimesWindowTest, OneMeetRulesAndBackToAllMeets) {
    frmRptTopTimes w(workspace());
    auto* meets = child<QComboBox>(w, QStringLiteral("cboMeets"));
    auto* topN = child<QSpinBox>(w, QStringLiteral("CSSpinTopN"));
    topN->setValue(3);
    ASSERT_EQ(meets->itemText(0), QStringLiteral("All Meets"));
    meets->setCurrentIndex(1); // the newest: the long-course meet
    EXPECT_EQ(topN->value(), 0);
    EXPECT_FALSE(topN->isEnabled());
    for (int i = 0; i < 9; ++i) {
        auto* option = child<QRadioButton>(w, QStringLiteral("SSOCourse(%1)").arg(i));
        EXPECT_EQ(option->isEnabled(), i == 2 || (i >= 3 && i <= 5)) << i;
        EXPECT_EQ(option->isChecked(), i == 2) << i;
    }
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("chkSince"))->isEnabled());
    meets->setCurrentIndex(0);
    EXPECT_EQ(topN->value(), 3);
    EXPECT_TRUE(topN->isEnabled());
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(child<QRadioButton>(w, QStringLiteral("SSOCourse(%1)").arg(i))->isChecked());
    // No course is shown chosen, so none is used.
    EXPECT_EQ(w.options().Course, -1);
}

TEST_F(TimesWindowTest, OpenedOnTheCurrentMeet) {
    workspace().setCurrentMeet(longMeet);
    frmRptTopTimes w(workspace());
    auto* topN = child<QSpinBox>(w, QStringLiteral("CSSpinTopN"));
    EXPECT_EQ(child<QComboBox>(w, QStringLiteral("cboMeets"))->currentIndex(), 1);
    EXPECT_EQ(topN->value(), 0);
    EXPECT_EQ(w.options().meet, longMeet);
    child<QComboBox>(w, QStringLiteral("cboMeets"))->setCurrentIndex(0);
    EXPECT_EQ(topN->value(), 1);
}

TEST_F(TimesWindowTest, ChronologicalImprovementAndTopNRules) {
    frmRptTopTimes w(workspace());
    auto* topN = child<QSpinBox>(w, QStringLiteral("CSSpinTopN"));
    auto* chkNT = child<QCheckBox>(w, QStringLiteral("chkNT"));
    auto* since = child<QCheckBox>(w, QStringLiteral("chkSince"));
    auto* chrono = child<QCheckBox>(w, QStringLiteral("chkChronological"));
    auto* tabs = child<QTabWidget>(w, QStringLiteral("vsIndexTabDates"));
    EXPECT_FALSE(chkNT->isEnabled());
    topN->setValue(0);
    EXPECT_TRUE(chkNT->isEnabled());
    topN->setValue(2);
    EXPECT_FALSE(chkNT->isEnabled());
    EXPECT_FALSE(chrono->isEnabled());
    since->setChecked(true);
    EXPECT_TRUE(chrono->isEnabled());
    EXPECT_FALSE(tabs->isTabEnabled(1));
    chrono->setChecked(true);
    EXPECT_TRUE(tabs->isTabEnabled(1));
    EXPECT_EQ(topN->value(), 0);
    EXPECT_FALSE(topN->isEnabled());
    child<QRadioButton>(w, QStringLiteral("optImprove(2)"))->click();
    EXPECT_EQ(topN->value(), 1);
    EXPECT_TRUE(child<QCheckBox>(w, QStringLiteral("chkImprove"))->isChecked());
    EXPECT_EQ(w.CustomReportOptions().chkImprove, 2);
    since->setChecked(false);
    EXPECT_FALSE(chrono->isChecked());
    EXPECT_FALSE(tabs->isTabEnabled(1));
}

TEST_F(TimesWindowTest, TopTimesReportPrints) {
    frmRptTopTimes w(workspace());
    child<QRadioButton>(w, QStringLiteral("SSOCourse(0)"))->click();
    child<QSpinBox>(w, QStringLiteral("CSSpinTopN"))->setValue(1);
    child<QRadioButton>(w, QStringLiteral("SSOSplits(1)"))->click();
    screenshot(w, QStringLiteral("frmRptTopTimes"));
    child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("Reports/KVRTTName.rpt")));
    EXPECT_EQ(jobs.last().ReportTitle, QStringLiteral("Individual Top Times Report"));
    EXPECT_TRUE(QFile::exists(output.pdfPath));
    const QStringList page = firstPage();
    const QStringList expected = {
        "LAKE", "Northside Swim Club", "Top Times for Robin Lake", "Show Yards Only     ", "Time", "Crs", "Std", "Improv", "Date",
        "Meet", "Rnd", "Place", "Age",
        "100 Free", " 1:00.50", "Y", "", "", "04/05/03", "Spring Open", "F", "2", "12",
        "200 Back", " 2:20.20", "Y", "", "", "01/10/03", "Winter Invitational", "F", "2", "12",
        "100 Fly", " 1:07.12", "Y", "", "", "04/05/03", "Spring Open", "F", "2", "12",
        "   31.01   1:07.12"};
    ASSERT_GE(page.size(), expected.size() + 2);
    QStringList got = page.mid(0, expected.size());
    got.last() = got.last().trimmed().prepend(QStringLiteral("   "));
    EXPECT_EQ(got, expected) << page.join('|').toStdString();
    EXPECT_TRUE(page.last().startsWith(QStringLiteral("Page 1 of 1")));
}

// A build shows its notice and bar in room the window keeps for them: the window does not grow.
TEST_F(TimesWindowTest, ReportWindowsKeepTheirHeightThroughABuild) {
    frmRptTopTimes top(workspace());
    top.show();
    child<QRadioButton>(top, QStringLiteral("SSOCourse(0)"))->click();
    QApplication::processEvents();
    const int topHeight = top.height();
    QTest::mouseClick(child<QPushButton>(top, QStringLiteral("SSCPrint(0)")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(jobs.size(), 1);
    EXPECT_EQ(top.height(), topHeight);
    frmRptMeet meet(workspace(), false, false);
    meet.show();
    QApplication::processEvents();
    const int meetHeight = meet.height();
    child<QComboBox>(meet, QStringLiteral("cboMeets"))->setCurrentIndex(1);
    ASSERT_TRUE(meet.Form_Activate());
    QTest::mouseClick(child<QPushButton>(meet, QStringLiteral("SSCPrint(0)")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(jobs.size(), 2);
    EXPECT_EQ(meet.height(), meetHeight);
}

// A meet name of the full 45 characters shows whole in the meet lists, closed and open.
TEST_F(TimesWindowTest, LongMeetNamesShowWholeInTheMeetLists) {
    meet(QStringLiteral("Mid-Atlantic Regional Winter Age Group Champs"), QDate(2004, 1, 10), QStringLiteral("Y"));
    frmRptTopTimes top(workspace());
    frmRptMeet results(workspace(), false, false);
    for (QWidget* w : {static_cast<QWidget*>(&top), static_cast<QWidget*>(&results)}) {
        w->show();
        QApplication::processEvents();
        auto* combo = child<QComboBox>(*w, QStringLiteral("cboMeets"));
        int longest = 0;
        for (int i = 0; i < combo->count(); ++i)
            longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        EXPECT_GE(combo->width(), longest) << w->objectName().toStdString();
        EXPECT_GE(combo->view()->minimumWidth(), longest) << w->objectName().toStdString();
    }
}

// The meet type an unconverted improvement is restricted to is chosen from the database's types.
TEST_F(TimesWindowTest, ImprovementMeetTypeListsTheMeetTypes) {
    if (userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE Type = 3 AND Abbr = 'AG'")).toInt() == 0)
        addRow(userDb(), QStringLiteral("CODE"), {{"Type", 3}, {"Abbr", "AG"}, {"Desc", "Age Group"}});
    frmRptMeet w(workspace(), false, false);
    auto* types = child<QComboBox>(w, QStringLiteral("CSCboMeetType"));
    ASSERT_GE(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QString());
    const int ag = types->findData(QStringLiteral("AG"));
    ASSERT_GT(ag, 0);
    EXPECT_EQ(types->itemText(ag), QStringLiteral("AG  Age Group"));
}

TEST_F(TimesWindowTest, CancellingABuildAsksFirst) {
    frmRptTopTimes w(workspace());
    script().answer(MsgResult::No);
    child<QPushButton>(w, QStringLiteral("cmdCancelPrint"))->click();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("          Cancel this report?")});
    frmRptMeet m(workspace(), false, false);
    script().answer(MsgResult::Yes);
    child<QPushButton>(m, QStringLiteral("cmdCancelPrint"))->click();
    EXPECT_EQ(script().messages().size(), 2);
}

TEST_F(TimesWindowTest, MeetsAndEntriesWindowsOfferTheirReports) {
    frmMeets meets(workspace());
    for (const char* name : {"mnuEntryReport", "mnuResultsReport"}) {
        auto* action = meets.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }
    frmEntNa entries(workspace(), longMeet);
    auto* tool = child<QToolButton>(entries, QStringLiteral("SSCTool(5)"));
    EXPECT_TRUE(tool->isEnabled());
    EXPECT_TRUE(entries.findChild<QAction*>(QStringLiteral("mnuPrint"))->isEnabled());
}

TEST_F(TimesWindowTest, OneMeetTopTimesPrintEverySwimOfTheMeet) {
    frmRptTopTimes w(workspace());
    child<QComboBox>(w, QStringLiteral("cboMeets"))->setCurrentIndex(2); // Spring Open
    child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("KVRTTName1Meet.rpt")));
    const QStringList page = firstPage();
    const QStringList expected = {"LAKE", "Northside Swim Club", "Top Times for Robin Lake",
                                  "Spring Open  05-Apr-03 Yards ", "Number of Top Times: All   Show Yards Only     ",
                                  "Time", "Crs", "Std", "Improv", "Rnd", "Place", "Age", "Event", "Comment",
                                  "100 Free", " 1:00.50", "Y", "", "", "F", "2", "12", "  1 ", "",
                                  "200 Back", " 2:23.10", "Y", "", "", "F", "2", "12", "  2 ", "",
                                  "100 Fly", " 1:07.12", "Y", "", "", "F", "2", "12", "  4 ", ""};
    ASSERT_GE(page.size(), expected.size());
    EXPECT_EQ(page.mid(0, expected.size()), expected) << page.join('|').toStdString();
}

// Form_Activate here is the first showing's activation; ReportWindowsEventsTest opens these windows from the
// Reports menu (MeetResultsWithoutAMeetSaysSoOnceAndCloses, MeetReportsFromTheMenuTakeTheNewestMeet).
TEST_F(TimesWindowTest, MeetWindowWithoutMeetsCloses) {
    userDb().execute(QStringLiteral("DELETE FROM MEET"));
    frmRptMeet w(workspace(), false, false);
    EXPECT_FALSE(w.Form_Activate());
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("No meets available to report.")});
}

TEST_F(TimesWindowTest, EntriesModeShowsItsOptions) {
    frmRptMeet w(workspace(), true, true);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Meet Entries..."));
    EXPECT_TRUE(child<QGroupBox>(w, QStringLiteral("SSFOptions"))->isVisible());
    EXPECT_EQ(child<QCheckBox>(w, QStringLiteral("chkNoTimes"))->text(), QStringLiteral("Include Proof of Time"));
    for (const char* hidden : {"SSFSplits", "SSFImprove", "SSFPrelim"})
        EXPECT_FALSE(child<QGroupBox>(w, QString::fromLatin1(hidden))->isVisible()) << hidden;
    EXPECT_TRUE(child<QGroupBox>(w, QStringLiteral("SSFStd"))->isVisible());
    screenshot(w, QStringLiteral("frmRptMeet-entries"));
    w.hide();
    frmRptMeet r(workspace(), false, false);
    r.show();
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Meet Results"));
    EXPECT_FALSE(child<QGroupBox>(r, QStringLiteral("SSFOptions"))->isVisible());
    EXPECT_TRUE(child<QGroupBox>(r, QStringLiteral("SSFSplits"))->isVisible());
    screenshot(r, QStringLiteral("frmRptMeet-results"));
}

TEST_F(TimesWindowTest, MeetResultsReportPrints) {
    frmRptMeet w(workspace(), false, false);
    auto* meets = child<QComboBox>(w, QStringLiteral("cboMeets"));
    meets->setCurrentIndex(1); // Spring Open
    ASSERT_TRUE(w.Form_Activate());
    child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("KVRResultsEvent.rpt")));
    EXPECT_EQ(jobs.last().ReportTitle, QStringLiteral("Individual Meet Results Report"));
    const QStringList page = firstPage();
    const QStringList expected = {"LAKE", "Northside Swim Club", "Meet Results", "Spring Open  05-Apr-03 Yards ",
                                  "Event", "Event Name", "Name", "Age", "Rnd", "Place", "Time", "Std", "Improv",
                                  "  1 ", "100 Free", "Lake, Robin", "12", "F", "2", " 1:00.50Y", "", "-1.60",
                                  "  2 ", "200 Back", "Lake, Robin", "12", "F", "2", " 2:23.10Y", "", "+2.90",
                                  "  4 ", "100 Fly", "Lake, Robin", "12", "F", "2", " 1:07.12Y", "", ""};
    ASSERT_GE(page.size(), expected.size());
    EXPECT_EQ(page.mid(0, expected.size()), expected) << page.join('|').toStdString();
}

TEST_F(TimesWindowTest, MeetEntriesReportPrintsWithProof) {
    frmRptMeet w(workspace(), true, true);
    ASSERT_TRUE(w.Form_Activate()); // the newest meet: the long-course one
    child<QCheckBox>(w, QStringLiteral("chkNoTimes"))->setChecked(true);
    child<QCheckBox>(w, QStringLiteral("chkShowConversion"))->setChecked(true);
    child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("KVREntriesEventProof.rpt")));
    const QStringList page = firstPage();
    // The fastest swim converted to long course: the yards 100 free of the spring meet.
    const qint32 converted = basUtil::ConvertTime(kvr::session().gConvert, 100, 6050, 1, QStringLiteral("Y"), QStringLiteral("L"));
    ASSERT_LT(converted, 6890);
    const QString best = basUtil::ScoreToTime(converted, true) + QStringLiteral("L'");
    const QStringList expected = {"LAKE", "Northside Swim Club", "Meet Entries Report",
                                  "Summer Long Course  12-Jul-03 LC Meters ",
                                  "Name", "Age", "Entry Time", "Std", "Proof of Time", "Date",
                                  "Event 3  Women 13-14 100 Free", "Lake, Robin", "13", best, "", "Spring Open", "04/05/03"};
    ASSERT_GE(page.size(), expected.size());
    EXPECT_EQ(page.mid(0, expected.size()), expected) << page.join('|').toStdString();
}

TEST_F(TimesWindowTest, NoEntriesForTheMeet) {
    userDb().execute(QStringLiteral("DELETE FROM ENTRY"));
    frmRptMeet w(workspace(), true, true);
    ASSERT_TRUE(w.Form_Activate());
    child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("There are no entries for the selected meet: ") +
                          child<QComboBox>(w, QStringLiteral("cboMeets"))->currentText()});
    EXPECT_TRUE(jobs.isEmpty());
}

// Chooses the newest meet that has rows in the table (RESULT or ENTRY).
void choose(frmRptMeet& w, const QString& table) {
    auto* meets = w.findChild<QComboBox*>(QStringLiteral("cboMeets"));
    const qint32 wanted = session().gDB->scalar(QStringLiteral("SELECT %1.Meet FROM %1 INNER JOIN MEET ON MEET.Meet = "
                                                               "%1.Meet ORDER BY MEET.Start DESC LIMIT 1").arg(table)).toInt();
    for (int i = 0; i < meets->count(); ++i) {
        meets->setCurrentIndex(i);
        if (session().gMeet == wanted) break;
    }
    ASSERT_EQ(session().gMeet, wanted);
}

// The three reports from the sample database, as PDF files.
TEST_F(TimesWindowTest, ReportsPrintFromTheDemoDatabase) {
    basUtil::DemoHooks hooks;
    hooks.showWelcome = [] {};
    hooks.chooseSwimmer = [] {};
    ASSERT_TRUE(basUtil::OpenDemoFromMenu(kvr::session(), hooks));
    const qint32 first = session().gDB->scalar(QStringLiteral("SELECT MIN(Athlete) FROM ATHLETE")).toInt();
    ASSERT_TRUE(workspace().setCurrentSwimmer(first));
    {
        frmRptTopTimes w(workspace());
        child<QRadioButton>(w, QStringLiteral("SSOCourse(3)"))->click();
        child<QSpinBox>(w, QStringLiteral("CSSpinTopN"))->setValue(3);
        child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
        ASSERT_EQ(jobs.size(), 1) << script().messages().join('|').toStdString();
        const QStringList page = firstPage();
        EXPECT_TRUE(page.contains(QStringLiteral("Number of Top Times: 3  Convert To: Yards  Print: Yards     ")))
            << page.join('|').toStdString();
    }
    {
        frmRptMeet w(workspace(), false, false);
        child<QRadioButton>(w, QStringLiteral("optSort(1)"))->click();
        child<QCheckBox>(w, QStringLiteral("chkAllAthletes"))->setChecked(true);
        ASSERT_TRUE(w.Form_Activate());
        choose(w, QStringLiteral("RESULT"));
        child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
        ASSERT_EQ(jobs.size(), 2) << script().messages().join('|').toStdString();
        EXPECT_TRUE(firstPage().contains(QStringLiteral("Meet Results")));
    }
    {
        frmRptMeet w(workspace(), true, true);
        child<QRadioButton>(w, QStringLiteral("optSort(2)"))->click();
        child<QCheckBox>(w, QStringLiteral("chkAllAthletes"))->setChecked(true);
        ASSERT_TRUE(w.Form_Activate());
        choose(w, QStringLiteral("ENTRY"));
        child<QPushButton>(w, QStringLiteral("SSCPrint(0)"))->click();
        ASSERT_EQ(jobs.size(), 3) << script().messages().join('|').toStdString();
        EXPECT_TRUE(firstPage().contains(QStringLiteral("Meet Entries Report")));
    }
    basUtil::LeaveDemoDatabase(kvr::session());
}

} // namespace
