#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/session/DatabaseSession.h"
#include "core/reports/engine/ReportRun.h"
#include "core/reports/misc/MemorisedReports.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"
#include "support/NamedRows.h"
#include "ui/reports/frmRptOneSwimmer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// The report windows driven from the main window's menus, with keys and clicks; the reports run
// into a list of jobs instead of a preview.
class ReportWindowsEventsTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        // What the main window reads after opening a database (its options row among them).
        sessions::LoadDatabaseSettings(session());
        swimmer = addSwimmer(QStringLiteral("Lake"), QStringLiteral("Robin"));
        chooseSwimmer(swimmer);
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs << job.ReportTitle;
            return true;
        });
    }
    void TearDown() override {
        runReportsWith({});
        WindowTest::TearDown();
    }
    void addStandard(const QString& name) {
        standards::StandardDefinition d;
        d.name = name;
        d.codes[0] = QStringLiteral("A");
        ASSERT_TRUE(workspace().changeStandards([&](db::Database& target) { return standards::createStandard(target, d); }).ok);
        settle(); // the notice of the rows written
    }
    void memorise(const QString& name, int type, const basReport::CustomReportOptions& o) {
        ASSERT_EQ(basReport::SaveCustomReport(workspace().database(), name, type, o), basReport::SaveOutcome::Saved);
    }
    QString stored(const QString& field, const QString& name) const {
        return workspace()
            .database()
            .scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM CUSTOMRPTS WHERE Name = ?"), {name})
            .toString();
    }
    // Runs the first memorised report from Reports > Memorized Reports; report acts in its window.
    void runMemorised(const QString& window, std::function<void(QWidget*)> report) {
        onNextModal(
            [this, window, report](QWidget* list) {
                onNextModal(
                    [report](QWidget* w) {
                        report(w);
                        click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(1)")));
                    },
                    window);
                click(find<QAbstractButton>(list, QStringLiteral("cmdOK")));
                click(find<QAbstractButton>(list, QStringLiteral("cmdCancel")));
            },
            QStringLiteral("frmRptCustom"));
        menu(QStringLiteral("mnuReport"), Menu::Reports::MemorizedReports);
    }
    // A swim of the swimmer in an event of its own of the meet.
    qint32 addResult(qint32 meet, int stroke, int distance, int score) {
        const qint32 event = ++events;
        kvrtest::addEventIfMissing(workspace().database(), QStringLiteral("MTEVENT"), event, meet,
                                   QStringLiteral("I"), distance, stroke);
        return addRow(QStringLiteral("RESULT"),
                      {{"MEET", meet}, {"MTEVENT", event}, {"ATHLETE", swimmer}, {"SCORE", score}, {"COURSE", "Y"},
                       {"F_P", "F"}, {"STROKE", stroke}, {"DISTANCE", distance}, {"I_R", "I"}, {"NT", 0}},
                      QStringLiteral("RESULT"));
    }

    qint32 swimmer = 0;
    qint32 events = 0;
    QStringList jobs;
};

TEST_F(ReportWindowsEventsTest, AMemorisedTopTimesReportRunWhileAMeetIsCurrentKeepsItsCourseAndTopN) {
    const qint32 meet = addMeet(QStringLiteral("Summer Long Course"), QStringLiteral("2024-07-12"), QStringLiteral("L"));
    basReport::CustomReportOptions o;
    o.Course = 5; // LL
    o.TopN = 3;
    memorise(QStringLiteral("Season LL"), 0, o);
    workspace().setCurrentMeet(meet);
    bool ll = false;
    int topN = -1;
    int meetEntry = -1;
    runMemorised(QStringLiteral("frmRptTopTimes"), [&](QWidget* w) {
        ll = find<QAbstractButton>(w, QStringLiteral("SSOCourse(5)"))->isChecked();
        topN = find<QSpinBox>(w, QStringLiteral("CSSpinTopN"))->value();
        meetEntry = find<QComboBox>(w, QStringLiteral("cboMeets"))->currentIndex();
    });
    EXPECT_TRUE(ll);
    EXPECT_EQ(topN, 3);
    EXPECT_EQ(meetEntry, 0); // "All Meets"
}

TEST_F(ReportWindowsEventsTest, AMemorisedMeetReportKeepsTheStandardItShowedAndRunningItMakesItCurrent) {
    addStandard(QStringLiteral("AG"));
    addStandard(QStringLiteral("PAC"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    addMeet(QStringLiteral("Spring Open"));

    // Meet Results: the standard shown is ticked and the settings memorised.
    onNextModal(
        [this](QWidget* w) {
            auto* standards = find<QCheckBox>(w, QStringLiteral("chkStandards"));
            ASSERT_TRUE(standards->isEnabled());
            click(standards);
            ASSERT_TRUE(standards->isChecked());
            onNextModal(
                [](QWidget* save) {
                    auto* name = find<QComboBox>(save, QStringLiteral("cboReports"));
                    QTest::keyClicks(name->lineEdit(), QStringLiteral("Night"));
                    click(find<QAbstractButton>(save, QStringLiteral("cmdOK")));
                },
                QStringLiteral("frmRptSaveCustom"));
            click(find<QAbstractButton>(w, QStringLiteral("cmdSaveRpt")));
            click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(1)")));
        },
        QStringLiteral("frmRptMeet"));
    menu(QStringLiteral("mnuPerfRpt"), Menu::Reports::MeetResults);
    ASSERT_EQ(workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMRPTS")).toInt(), 1);
    EXPECT_TRUE(workspace()
                    .database()
                    .scalar(QStringLiteral("SELECT chkStandards FROM CUSTOMRPTS WHERE Name = ?"), {QStringLiteral("Night")})
                    .toBool());
    EXPECT_EQ(stored(QStringLiteral("StdName"), QStringLiteral("Night")), QStringLiteral("AG"));

    // Run with another standard current: the memorised one is current again, and shown.
    workspace().setCurrentStandard(QStringLiteral("PAC"));
    QString shown;
    runMemorised(QStringLiteral("frmRptMeet"), [&](QWidget* w) {
        shown = find<QComboBox>(w, QStringLiteral("cboStandards"))->currentData().toString();
    });
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("AG"));
    EXPECT_EQ(shown, QStringLiteral("AG"));
}

TEST_F(ReportWindowsEventsTest, AMemorisedReportWithoutAStandardsNameKeepsTheCurrentStandard) {
    addStandard(QStringLiteral("AG"));
    workspace().setCurrentStandard(QStringLiteral("AG"));
    addMeet(QStringLiteral("Spring Open"));
    basReport::CustomReportOptions o;
    o.chkStandards = true; // memorised by an earlier version without the name
    memorise(QStringLiteral("Old"), 2, o);
    bool ticked = false;
    runMemorised(QStringLiteral("frmRptMeet"), [&](QWidget* w) {
        ticked = find<QCheckBox>(w, QStringLiteral("chkStandards"))->isChecked();
    });
    EXPECT_EQ(workspace().currentStandard(), QStringLiteral("AG"));
    EXPECT_TRUE(ticked);
}

TEST_F(ReportWindowsEventsTest, MeetResultsWithoutAMeetSaysSoOnceAndCloses) {
    // The window's first showing runs its activation: the message, then the window closes.
    menu(QStringLiteral("mnuPerfRpt"), Menu::Reports::MeetResults);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("No meets available to report.")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ReportWindowsEventsTest, TheOneSwimmerReportPrintsTheListAsItIsAtCreateReport) {
    const qint32 meet = addMeet(QStringLiteral("Spring Open"));
    const qint32 free = addResult(meet, 1, 100, 6100);
    const qint32 back = addResult(meet, 2, 100, 7000);
    // The results list stands in here as the list a results window shows, which its filters change.
    ResultsListView view;
    view.resultKeys = {free, back};
    QWidget list;
    list.setObjectName(QStringLiteral("list"));
    QPointer<frmRptOneSwimmer> report = frmRptOneSwimmer::showFor(workspace(), [&view] { return view; }, &list);
    settle();
    // The list is narrowed to the backstroke after the report window opened.
    view.resultKeys = {back};
    click(find<QAbstractButton>(report, QStringLiteral("SSCPrint(0)")));
    ASSERT_EQ(jobs.size(), 1);
    db::Database& reports = *session().gReportsDB;
    EXPECT_EQ(reports.scalar(QStringLiteral("SELECT COUNT(*) FROM RTT4ONE")).toInt(), 1);
    EXPECT_EQ(reports.scalar(QStringLiteral("SELECT Split FROM RTT4ONE")).toInt(), back);
    // Esc closes it.
    report->activateWindow();
    QTest::keyClick(report, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(report.isNull() || !report->isVisible());
}

// Meet Results and Meet Entries from the Reports menu: the first showing chooses the newest meet, and
// Create Report acts on it (here it has neither result events nor entries, which each says).
TEST_F(ReportWindowsEventsTest, MeetReportsFromTheMenuTakeTheNewestMeet) {
    addMeet(QStringLiteral("Winter Open"), QStringLiteral("2024-01-06"));
    addMeet(QStringLiteral("Spring Open"), QStringLiteral("2024-04-06"));
    QStringList chosen;
    for (const int index : {2, 4}) {
        onNextModal([&](QWidget* w) {
            chosen << find<QComboBox>(w, QStringLiteral("cboMeets"))->currentText();
            click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(0)")));
            if (w->isVisible()) click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(1)")));
        }, QStringLiteral("frmRptMeet"));
        menu(QStringLiteral("mnuPerfRpt"), index);
    }
    ASSERT_EQ(chosen.size(), 2);
    for (const QString& meet : chosen) EXPECT_TRUE(meet.endsWith(QStringLiteral("Spring Open"))) << meet.toStdString();
    EXPECT_EQ(script().messages(), (QStringList{QStringLiteral("No results to report for '%1'.").arg(chosen[0]),
                                                QStringLiteral("There are no entries for the selected meet: ") + chosen[1]}));
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
