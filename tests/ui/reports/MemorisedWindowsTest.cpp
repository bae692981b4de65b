#include "core/reports/ReportsTestSupport.h"

#include "core/services/Workspace.h"
#include "ui/reports/frmRptCustom.h"
#include "ui/reports/frmRptSaveCustom.h"
#include "ui/reports/times/frmRptTopTimes.h"
#include "ui/widgets/DateBox.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

using namespace kvr;
using kvr::basReport::CustomReportOptions;
using kvrtest::child;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

class MemorisedWindowsTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        session().gDBOpen = true;
    }
    void TearDown() override {
        frmRptCustom::setReportWindowOpener("frmRptTopTimes", {});
        frmRptCustom::setReportWindowOpener("frmRptMeet", {});
        ReportsTest::TearDown();
    }
    void save(const QString& name, int type, int topN = 0) {
        CustomReportOptions o;
        o.TopN = topN;
        ASSERT_EQ(basReport::SaveCustomReport(userDb(), name, type, o), basReport::SaveOutcome::Saved);
    }
    static QStringList gridColumn(frmRptCustom& w, int column) {
        auto* grid = w.findChild<QTableWidget*>("TDBGRpt");
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, column)->text();
        return out;
    }
    static void shot(QWidget& w, const QString& name) {
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (folder.isEmpty()) return;
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png"));
    }
};

TEST_F(MemorisedWindowsTest, SaveWindowListsNamesOfItsTypeAndAsksBeforeOverwriting) {
    save("Season Best", 0, 5);
    save("Meet Night", 2);
    CustomReportOptions o;
    o.Name = "Season Best";
    o.TopN = 8;
    frmRptSaveCustom w(workspace(), 0, o);
    EXPECT_EQ(w.windowTitle(), "Save as Memorized Report");
    EXPECT_EQ(w.findChild<QLabel*>("lblType")->text(), "Top Times");
    auto* names = w.findChild<QComboBox*>("cboReports");
    EXPECT_EQ(names->count(), 1);
    EXPECT_EQ(names->currentText(), "Season Best");
    shot(w, "frmRptSaveCustom");
    script().answer(MsgResult::No);
    child<QAbstractButton>(&w, QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(script().messages(), QStringList{"That Report already exists.  Overwrite?"});
    EXPECT_EQ(w.result(), 0);
    names->setEditText("Season Best 2");
    child<QAbstractButton>(&w, QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(count(userDb(), "CUSTOMRPTS"), 3);
    // An empty name: the message and the window closes without saving.
    frmRptSaveCustom empty(workspace(), 3, CustomReportOptions());
    EXPECT_EQ(empty.findChild<QLabel*>("lblType")->text(), "Meet Entries");
    empty.findChild<QComboBox*>("cboReports")->setEditText("  ");
    child<QAbstractButton>(&empty, QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(script().messages().last(), "You must enter a name.");
    EXPECT_EQ(empty.result(), int(QDialog::Rejected));
}

TEST_F(MemorisedWindowsTest, EmptyListSaysSoAndCloses) {
    frmRptCustom w(workspace());
    EXPECT_FALSE(w.Activate());
    EXPECT_EQ(script().messages(),
              QStringList{"You have not memorized any reports yet.\r\rYou can 'memorize' report settings from the "
                          "following report forms:\rTop Times, Top Times Spread Sheet, Meet Results, \rMeet Entries."});
}

TEST_F(MemorisedWindowsTest, ListFiltersSortsAndRenames) {
    save("Zeta", 0);
    save("Alpha", 2);
    save("Beta", 3);
    frmRptCustom w(workspace());
    ASSERT_TRUE(w.Activate());
    EXPECT_EQ(gridColumn(w, 0), (QStringList{"Zeta", "Alpha", "Beta"}));
    EXPECT_EQ(gridColumn(w, 1), (QStringList{"Top Times", "Meet Results", "Meet Entry"}));
    w.headingClick(1);
    EXPECT_EQ(gridColumn(w, 0), (QStringList{"Beta", "Alpha", "Zeta"}));
    w.headingClick(1);
    EXPECT_EQ(gridColumn(w, 0), (QStringList{"Zeta", "Alpha", "Beta"}));
    w.headingClick(0);
    EXPECT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Beta", "Zeta"}));
    w.findChild<QRadioButton*>("optType(2)")->click();
    EXPECT_EQ(gridColumn(w, 0), QStringList{"Alpha"});
    w.findChild<QRadioButton*>("optType(0)")->click();
    EXPECT_EQ(gridColumn(w, 0), QStringList{"Zeta"});
    shot(w, "frmRptCustom");
    // Renaming the top-times row to a meet report's name is fine.
    auto* grid = w.findChild<QTableWidget*>("TDBGRpt");
    grid->item(0, 0)->setText("Alpha");
    EXPECT_EQ(gridColumn(w, 0), QStringList{"Alpha"});
    EXPECT_TRUE(script().messages().isEmpty());
    save("Gamma", 0);
    w.findChild<QRadioButton*>("optType(0)")->click();
    ASSERT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Gamma"}));
    grid->item(1, 0)->setText("alpha");
    EXPECT_EQ(gridColumn(w, 0), (QStringList{"Alpha", "Gamma"}));
    EXPECT_EQ(script().messages(),
              QStringList{"This Report name already exists for this report type.\rPlease choose another Report name."});
}

TEST_F(MemorisedWindowsTest, RunOpensTheWindowOfTheTypeInItsMode) {
    save("Top", 0, 7);
    save("Results", 2);
    save("Entries", 3);
    QStringList opened;
    int topN = -1;
    auto record = [&](Workspace&, const CustomReportOptions& o, const basReport::ReportWindowRequest& r, QWidget*) {
        opened << QStringLiteral("%1 %2 %3 %4").arg(r.window).arg(r.forEligibility).arg(r.forEntry).arg(o.Name);
        topN = o.TopN;
    };
    frmRptCustom::setReportWindowOpener("frmRptTopTimes", record);
    frmRptCustom::setReportWindowOpener("frmRptMeet", record);
    frmRptCustom w(workspace());
    ASSERT_TRUE(w.Activate());
    for (int row = 0; row < 3; ++row) {
        w.selectRow(row);
        child<QAbstractButton>(&w, QStringLiteral("cmdOK"))->click();
    }
    EXPECT_EQ(opened, (QStringList{"frmRptTopTimes 0 0 Top", "frmRptMeet 0 0 Results", "frmRptMeet 1 1 Entries"}));
    // After a run the record is reset for the next one; the last report's name stays.
    EXPECT_EQ(w.options().Name, "Entries");
    EXPECT_EQ(w.options().TopN, 1);
    EXPECT_EQ(topN, 1); // an entries report memorises no Top N: the reset value
    w.selectRow(0);
    child<QAbstractButton>(&w, QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(topN, 7);
}

TEST_F(MemorisedWindowsTest, NameOfTheLastRunReportCarriesToTheNextReportWindowUntilCancel) {
    save("Top", 0, 7);
    frmRptCustom::setReportWindowOpener("frmRptTopTimes",
                                        [](Workspace&, const CustomReportOptions&, const basReport::ReportWindowRequest&, QWidget*) {});
    {
        frmRptCustom w(workspace());
        ASSERT_TRUE(w.Activate());
        w.selectRow(0);
        child<QAbstractButton>(&w, QStringLiteral("cmdOK"))->click();
        w.reject(); // Escape keeps the name
    }
    {
        frmRptTopTimes fresh(workspace());
        EXPECT_EQ(fresh.CustomReportOptions().Name, "Top");
        EXPECT_EQ(fresh.CustomReportOptions().TopN, 1); // the other settings start cleared
    }
    {
        frmRptCustom w(workspace());
        ASSERT_TRUE(w.Activate());
        child<QAbstractButton>(&w, QStringLiteral("cmdCancel"))->click();
    }
    frmRptTopTimes fresh(workspace());
    EXPECT_EQ(fresh.CustomReportOptions().Name, "");
}

TEST_F(MemorisedWindowsTest, RemoveAsksAndClosesWhenNoneRemain) {
    save("One", 0);
    save("Two", 2);
    frmRptCustom w(workspace());
    ASSERT_TRUE(w.Activate());
    w.findChild<QRadioButton*>("optType(2)")->click();
    script().answer(MsgResult::No);
    child<QAbstractButton>(&w, QStringLiteral("SSCTool(2)"))->click();
    EXPECT_EQ(script().messages(), QStringList{"Remove Two?"});
    EXPECT_EQ(count(userDb(), "CUSTOMRPTS"), 2);
    script().answer(MsgResult::Yes);
    child<QAbstractButton>(&w, QStringLiteral("SSCTool(2)"))->click();
    EXPECT_EQ(script().messages().last(), "No reports remain.  Exiting...");
    EXPECT_EQ(count(userDb(), "CUSTOMRPTS"), 1);
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
}

} // namespace

namespace {

TEST_F(MemorisedWindowsTest, ASinceDateOfThe1800sComesUpACenturyOnAndIsKeptSo) {
    CustomReportOptions o;
    o.chkSince = true;
    o.SinceDate = QDate(1899, 5, 1);
    frmRptTopTimes w(workspace(), &o);
    auto* since = w.findChild<DateBox*>("SSDateSince");
    ASSERT_NE(since, nullptr);
    EXPECT_TRUE(since->hasDate());
    EXPECT_EQ(since->date(), QDate(1999, 5, 1));
    // Dates the box shows, and other years it cannot, stay as they are.
    EXPECT_EQ(ShownSinceDate(QDate(1905, 2, 3), DateBox::kMinimum), QDate(1905, 2, 3));
    EXPECT_EQ(ShownSinceDate(QDate(1799, 2, 3), DateBox::kMinimum), QDate(1799, 2, 3));
}

} // namespace
