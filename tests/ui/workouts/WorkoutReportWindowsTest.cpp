#include "core/reports/ReportsTestSupport.h"

#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/GroupSelection.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/frmWorkoutGroupsSelect.h"
#include "ui/workouts/frmWorkoutRptLogBook.h"
#include "ui/workouts/frmWorkoutRptStats.h"
#include "support/WindowTest.h"
#include <QGroupBox>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace kvr;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

using kvrtest::child;
using kvrtest::expectModal;

void screenshot(QWidget& w, const QString& name) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

class LogBookWindowTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        frmWorkoutRptLogBook::resetChoices();
        ASSERT_TRUE(basUtil::OpenDemoDatabase(kvr::session()));
        script().clear();
        output.destination = report::Destination::Pdf;
        output.pdfPath = path(QStringLiteral("logbook.pdf"));
        basReport::setReportRunner([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return ui::ReportRunner::run(kvr::session(), job, output);
        });
    }
    void TearDown() override {
        frmWorkoutRptLogBook::resetChoices();
        ReportsTest::TearDown();
    }
    ui::ReportOutput output;
};

TEST_F(LogBookWindowTest, FirstShowingTakesTheRangeFromTheWorkouts) {
    frmWorkoutRptLogBook w(workspace());
    ASSERT_TRUE(w.Activate());
    EXPECT_EQ(w.windowTitle(), "Log Books");
    EXPECT_EQ(child<QLabel>(&w, "lblWkOut(2)")->text(), "Starting Number (1) :");
    EXPECT_EQ(child<QLabel>(&w, "lblWkOut(3)")->text(), "Ending Number (3) :");
    EXPECT_EQ(child<DateBox>(&w, "SSDateWkOut(0)")->date(), QDate(2026, 12, 8));
    EXPECT_EQ(child<DateBox>(&w, "SSDateWkOut(1)")->date(), QDate(2026, 12, 9));
    EXPECT_EQ(child<QLineEdit>(&w, "txtWkNum(0)")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(&w, "txtWkNum(1)")->text(), "3");
    EXPECT_TRUE(child<QRadioButton>(&w, "optLogBookType(0)")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(&w, "txtWkNum(0)")->isEnabled());
    EXPECT_TRUE(child<DateBox>(&w, "SSDateWkOut(0)")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(&w, "chkLogBook(2)")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&w, "chkLogBook(3)")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&w, "chkLogBook(7)")->isChecked());
    EXPECT_EQ(child<QPushButton>(&w, "cmdOK")->text(), "Create &Report");
    screenshot(w, QStringLiteral("frmWorkoutRptLogBook"));
}

TEST_F(LogBookWindowTest, PresetFromThePlannerAndChoicesCarryOver) {
    {
        frmWorkoutRptLogBook w(workspace());
        w.setStartNumber(2);
        ASSERT_TRUE(w.Activate());
        EXPECT_TRUE(child<QRadioButton>(&w, "optLogBookType(1)")->isChecked());
        EXPECT_EQ(child<QLineEdit>(&w, "txtWkNum(0)")->text(), "2");
        EXPECT_EQ(child<QLineEdit>(&w, "txtWkNum(1)")->text(), "2");
        EXPECT_TRUE(child<QLineEdit>(&w, "txtWkNum(0)")->isEnabled());
        child<QCheckBox>(&w, "chkLogBook(4)")->setChecked(true);
        child<QPushButton>(&w, "cmdCancel")->click();
    }
    frmWorkoutRptLogBook again(workspace());
    ASSERT_TRUE(again.Activate());
    EXPECT_TRUE(child<QRadioButton>(&again, "optLogBookType(1)")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&again, "txtWkNum(1)")->text(), "2");
    EXPECT_TRUE(child<QCheckBox>(&again, "chkLogBook(4)")->isChecked());
    EXPECT_EQ(child<QLabel>(&again, "lblWkOut(3)")->text(), "Ending Number (3) :");
}

TEST_F(LogBookWindowTest, NoWorkoutsClosesTheWindow) {
    session().gDB->execute(QStringLiteral("DELETE FROM WkParam"));
    frmWorkoutRptLogBook w(workspace());
    EXPECT_FALSE(w.Activate());
    EXPECT_EQ(script().messages(), QStringList{"No workouts have been created yet."});
}

TEST_F(LogBookWindowTest, CreateReportPrintsTheChosenWorkout) {
    frmWorkoutRptLogBook w(workspace());
    w.setStartNumber(3);
    ASSERT_TRUE(w.Activate());
    child<QRadioButton>(&w, "optColumns(1)")->setChecked(true);
    ASSERT_TRUE(w.cmdOK_Click()) << script().messages().join(" | ").toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].ReportFile.endsWith("KVRdklogbooks2col.rpt"));
    EXPECT_TRUE(QFile::exists(output.pdfPath));
    EXPECT_EQ(column(reportsDb(), "DKLOGBOOK", "text_line").first(), "Workout #3 - Wednesday, 09 December  2026");
}

TEST_F(LogBookWindowTest, SelectedUsersFromTheGroupList) {
    frmWorkoutRptLogBook w(workspace());
    ASSERT_TRUE(w.Activate());
    const QString file = basDKUtil::GroupSelectionPath(session(), 5, QStringLiteral("Logbook"));
    // Tick the first swimmer (row 2: row 1 is Generic) and confirm.
    expectModal([](QWidget* m) {
        auto* list = static_cast<frmWorkoutGroupsSelect*>(m);
        EXPECT_EQ(list->windowTitle(), "Select Groups");
        EXPECT_EQ(list->grid()->item(0, 1)->text(), "---");
        list->rowClicked(1, false);
        screenshot(*list, QStringLiteral("frmWorkoutGroupsSelect"));
        list->findChild<QPushButton*>(QStringLiteral("cmdSave(0)"))->click();
    }, QStringLiteral("frmWorkoutGroupsSelect"));
    child<QAbstractButton>(&w, QStringLiteral("cmdGrpSubGrp(5)"))->click();
    EXPECT_TRUE(child<QRadioButton>(&w, "optGroup(5)")->isChecked());
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_TRUE(w.cmdOK_Click()) << script().messages().join(" | ").toStdString();
    const QStringList lines = column(reportsDb(), "DKLOGBOOK", "text_line");
    EXPECT_EQ(lines.filter(QStringLiteral("Workout #")).size(), 1);

    // Cancel leaves the ticks; OK with none ticked deletes the selection file.
    expectModal([](QWidget* m) {
        static_cast<frmWorkoutGroupsSelect*>(m)->rowClicked(1, false);
        m->findChild<QPushButton*>(QStringLiteral("cmdSave(1)"))->click();
    }, QStringLiteral("frmWorkoutGroupsSelect"));
    child<QAbstractButton>(&w, QStringLiteral("cmdGrpSubGrp(5)"))->click();
    EXPECT_TRUE(QFile::exists(file));
    expectModal([](QWidget* m) {
        static_cast<frmWorkoutGroupsSelect*>(m)->rowClicked(1, false);
        m->findChild<QPushButton*>(QStringLiteral("cmdSave(0)"))->click();
    }, QStringLiteral("frmWorkoutGroupsSelect"));
    child<QAbstractButton>(&w, QStringLiteral("cmdGrpSubGrp(5)"))->click();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(w.cmdOK_Click());
    EXPECT_EQ(script().messages().last(), "There are no Users Selected.");
}

class StatsWindowTest : public LogBookWindowTest {
protected:
    void SetUp() override {
        LogBookWindowTest::SetUp();
        frmWorkoutRptStats::resetChoices();
        output.pdfPath = path(QStringLiteral("stats.pdf"));
    }
    void TearDown() override {
        frmWorkoutRptStats::resetChoices();
        LogBookWindowTest::TearDown();
    }
};

TEST_F(StatsWindowTest, DefaultsFramesAndARun) {
    frmWorkoutRptStats w(workspace());
    ASSERT_TRUE(w.Activate());
    EXPECT_EQ(w.windowTitle(), "Workout Statistics");
    EXPECT_TRUE(child<QRadioButton>(&w, "optGroup(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&w, "optStatType(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&w, "optCourse(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&w, "optYardMinute(0)")->isChecked());
    EXPECT_EQ(child<DateBox>(&w, "SSDateWkOut(0)")->date(), QDate::currentDate().addDays(-90));
    EXPECT_EQ(child<DateBox>(&w, "SSDateWkOut(1)")->date(), QDate::currentDate());
    screenshot(w, QStringLiteral("frmWorkoutRptStats"));
    // Distance totals hide "Show Data as"; stress totals hide both unit frames.
    child<QRadioButton>(&w, "optStatType(3)")->setChecked(true);
    EXPECT_FALSE(child<QGroupBox>(&w, "fraLogBook(4)")->isVisibleTo(&w));
    EXPECT_TRUE(child<QGroupBox>(&w, "fraLogBook(3)")->isVisibleTo(&w));
    child<QRadioButton>(&w, "optStatType(4)")->setChecked(true);
    EXPECT_FALSE(child<QGroupBox>(&w, "fraLogBook(3)")->isVisibleTo(&w));

    child<DateBox>(&w, "SSDateWkOut(0)")->setDate(QDate(2026, 12, 1));
    child<DateBox>(&w, "SSDateWkOut(1)")->setDate(QDate(2026, 12, 31));
    ASSERT_TRUE(w.cmdOK_Click()) << script().messages().join(" | ").toStdString();
    EXPECT_EQ(jobs.size(), 1);
    EXPECT_GT(count(reportsDb(), "DKSTATS"), 0);
}

TEST_F(StatsWindowTest, DayChecksShareOneRange) {
    frmWorkoutRptStats w(workspace());
    ASSERT_TRUE(w.Activate());
    auto* days = child<QLineEdit>(&w, "txtDays");
    for (const char* text : {"0", "1462", "9998"}) {
        days->setText(QString::fromLatin1(text));
        EXPECT_FALSE(w.txtDays_LostFocus()) << text;
    }
    days->setText("1461");
    EXPECT_TRUE(w.txtDays_LostFocus());
    EXPECT_EQ(script().messages(), (QStringList{"Invalid number for days", "Invalid number for days", "Invalid number for days"}));
    script().clear();
    child<DateBox>(&w, "SSDateWkOut(0)")->setDate(QDate(2026, 10, 1));
    child<DateBox>(&w, "SSDateWkOut(1)")->setDate(QDate(2026, 12, 31));
    days->setText("1");
    EXPECT_FALSE(w.cmdOK_Click());
    EXPECT_EQ(script().messages(), QStringList{"The number of cycles within the date range is 92 and is not to exceed 53."});
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(StatsWindowTest, AnEmptyDateAsksForValidDates) {
    frmWorkoutRptStats w(workspace());
    ASSERT_TRUE(w.Activate());
    w.show();
    child<DateBox>(&w, "SSDateWkOut(0)")->clear();
    QTest::mouseClick(child<QPushButton>(&w, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(script().messages(), QStringList{"Please enter a valid start and end date."});
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(StatsWindowTest, EscapeFromABadNumberOfDaysSaysNothingAndForgetsIt) {
    {
        frmWorkoutRptStats w(workspace());
        ASSERT_TRUE(w.Activate());
        w.show();
        QApplication::setActiveWindow(&w);
        auto* days = child<QLineEdit>(&w, "txtDays");
        days->setFocus();
        days->selectAll();
        QTest::keyClicks(days, "0");
        QTest::keyClick(days, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(" | ").toStdString();
    }
    frmWorkoutRptStats again(workspace());
    EXPECT_EQ(child<QLineEdit>(&again, "txtDays")->text(), "7");
}

TEST_F(StatsWindowTest, NoWorkouts) {
    session().gDB->execute(QStringLiteral("DELETE FROM WkParam"));
    frmWorkoutRptStats w(workspace());
    EXPECT_FALSE(w.Activate());
    EXPECT_EQ(script().messages(), QStringList{"No daily workouts have been created yet."});
}

TEST(GroupsSelectTest, ClicksAndShiftClicks) {
    XArray list(1, 10, 0, 2);
    for (int r = 1; r <= 10; ++r) {
        list.setValue(r, 0, false);
        list.setValue(r, 1, QString::number(r));
        list.setValue(r, 2, QStringLiteral("Swimmer %1").arg(r));
    }
    const auto ticked = [](const frmWorkoutGroupsSelect& w) {
        QList<int> out;
        for (int r = 1; r <= 10; ++r)
            if (w.GrpNew_().value(r, 0).toBool()) out << r;
        return out;
    };
    const struct {
        QList<int> before;
        int shiftRow;
        QList<int> after;
    } cases[] = {
        {{2, 9}, 5, {2, 3, 4, 5, 6, 7, 8, 9}},
        {{2}, 5, {2, 3, 4, 5}},
        {{}, 5, {5}},
        {{9}, 5, {5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        frmWorkoutGroupsSelect w(list, 5);
        for (int r : c.before)
            w.rowClicked(r - 1, false);
        w.rowClicked(c.shiftRow - 1, true);
        EXPECT_EQ(ticked(w), c.after);
        EXPECT_EQ(w.grid()->item(c.shiftRow - 1, 0)->background().color(), QColor(255, 255, 0));
    }
    frmWorkoutGroupsSelect w(list, 5);
    w.rowClicked(3, false);
    w.rowClicked(3, false);
    EXPECT_TRUE(ticked(w).isEmpty());
    w.reject();
    EXPECT_FALSE(w.Accept());
    frmWorkoutGroupsSelect sub(list, 6);
    EXPECT_EQ(sub.windowTitle(), "Select Subgroups");
    EXPECT_EQ(sub.grid()->horizontalHeaderItem(2)->text(), "Subgroup Name");
}

} // namespace
