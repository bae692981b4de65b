#include "core/results/ResultsTestSupport.h"

#include "core/results/ResultComments.h"
#include "core/results/SplitsEditor.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmComments.h"
#include "ui/results/frmResults.h"
#include "ui/results/frmSplits.h"
#include "ui/widgets/DateBox.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <functional>

using namespace kvr;
using resultstest::Swim;
using kvrtest::script;
using M = ResultsGridModel;

namespace {

using kvrtest::child;
using kvrtest::expectModal;

class ResultsListWindowTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        Session& s = session();
        s.gDBOpen = true;
        s.gCourses = {QString(), "Yards", "SCM", "LCM"};
        s.gStrokes = {QString(), "Free", "Back", "Breast", "Fly", "IM", "", "", "Free Relay", "Medley Relay"};
        s.gDistances = {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800", "1000", "1500", "1650",
                        "1 Meter", "3 Meter", "Platform"};
        s.gY2L = false;
        s.gConvert = {1.0, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11};
        mary = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Mary"}, {"Sex", "F"}}, "Athlete");
        ASSERT_TRUE(workspace().setCurrentSwimmer(mary));
        meet = addMeet("Spring Open", QDate(2024, 3, 2), "ZQ");
    }
    qint32 swim(qint32 score, Swim s = Swim()) {
        s.athlete = mary;
        if (s.meet == 1) s.meet = meet;
        s.score = score;
        // A relay leg swims a quarter of its relay event.
        const bool leg = s.kind == "L" || s.kind == "N";
        s.mtEvent = addRow("MTEVENT", {{"Meet", s.meet}, {"MtEv", ++eventNo}, {"Distance", leg ? s.distance * 4 : s.distance},
                                       {"Stroke", s.stroke}, {"I_R", leg ? "R" : "I"}, {"Sex", "F"}, {"Lo_Hi", 1314}},
                           "MtEvent");
        return addResult(s);
    }
    QBrush background(frmResults& w, int row, int column) {
        return w.model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>();
    }
    qint32 mary = 0, meet = 0;
    int eventNo = 0;
};

TEST_F(ResultsListWindowTest, OpensSortedByStrokeWithItsColumns) {
    const qint32 back = swim(7000, [] { Swim s; s.stroke = 2; return s; }());
    const qint32 slow = swim(6500);
    const qint32 fast = swim(6000);
    frmResults w(workspace());
    EXPECT_EQ(w.windowTitle(), "Individual Results Browser");
    EXPECT_EQ(w.objectName(), "frmResults");
    const QStringList captions = {"Distance", "Stroke", "Time", "DQ", "I/R", "P/F", "Standard", "Converted",
                                  "Meet\nEvent", "Event\nAge", "Athlete\nAge", "Place", "Start Date", "Meet", "Comment"};
    const QList<int> widths = {705, 700, 1000, 330, 330, 330, 765, 930, 585, 615, 645, 540, 1000, 2500, 1544};
    for (int c = 0; c < M::ColumnCount; ++c) {
        EXPECT_EQ(w.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        EXPECT_EQ(M::columns()[c].widthTwips, widths[c]);
        EXPECT_EQ(w.grid()->isColumnHidden(c), c == M::Standard || c == M::Converted) << c;
    }
    ASSERT_EQ(w.model()->rowCount(), 3);
    EXPECT_EQ(w.model()->rows()[0].Result, fast);
    EXPECT_EQ(w.model()->rows()[1].Result, slow);
    EXPECT_EQ(w.model()->rows()[2].Result, back);
    EXPECT_EQ(w.model()->sortedColumn(), M::Stroke);
    EXPECT_EQ(w.model()->headerData(M::Stroke, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));
    EXPECT_EQ(w.model()->text(0, M::Time), " 1:00.00Y");
    EXPECT_EQ(w.model()->text(0, M::EventAge), "13-14");
    EXPECT_EQ(w.model()->text(2, M::Stroke), "Back");
    EXPECT_EQ(child<QLabel>(&w, "lblCaption")->text(), "Results for: " + session().gAthleteName);
}

TEST_F(ResultsListWindowTest, CellsAndColours) {
    swim(0, [] { Swim s; s.nt = 5; return s; }());
    swim(5900, [] { Swim s; s.kind = "L"; return s; }());
    swim(5800, [] { Swim s; s.kind = "G"; return s; }());
    const qint32 ex = swim(6234);
    userDb().execute("UPDATE RESULT SET Ex = 'X', Place = 3 WHERE Result = ?", {ex});
    frmResults w(workspace());
    child<QCheckBox>(&w, "SSCFilter(5)")->click(); // goals
    ASSERT_EQ(w.model()->rowCount(), 4);
    // goal 5800, lead-off 5900, exhibition 6234, DQ last
    EXPECT_EQ(background(w, 0, M::Distance).color(), QColor(255, 255, 0));
    EXPECT_EQ(background(w, 1, M::Distance).color(), QColor(192, 255, 192));
    EXPECT_EQ(w.model()->index(1, M::I_R).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_EQ(w.model()->text(2, M::Time), "X 1:02.34Y");
    EXPECT_EQ(background(w, 2, M::Time).color(), QColor(255, 192, 192));
    EXPECT_EQ(background(w, 2, M::Distance).style(), Qt::NoBrush);
    EXPECT_EQ(w.model()->text(2, M::Place), "3");
    EXPECT_EQ(w.model()->text(3, M::Time), "DQ");
    EXPECT_EQ(w.model()->text(3, M::Place), "");
    EXPECT_EQ(w.model()->index(3, M::DQ).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(background(w, 3, M::DQ).color(), QColor(255, 192, 192));
    EXPECT_EQ(w.model()->index(2, M::DQ).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(ResultsListWindowTest, ConvertedColumnFollowsCourseAndButtons) {
    swim(6000, [] { Swim s; s.course = "S"; return s; }());
    frmResults w(workspace());
    auto* show = child<QCheckBox>(&w, "SSCFilter(2)");
    EXPECT_FALSE(child<QPushButton>(&w, "SSRibCvt(2)")->isEnabled());
    show->click();
    EXPECT_FALSE(w.grid()->isColumnHidden(M::Converted));
    EXPECT_TRUE(w.model()->text(0, M::Converted).endsWith("L")); // gY2L off: metres to long course
    session().gY2L = true;
    w.GetResults();
    EXPECT_TRUE(w.model()->text(0, M::Converted).endsWith("Y"));
    child<QPushButton>(&w, "SSRibCvt(1)")->click(); // SCM pressed: no conversion
    EXPECT_EQ(w.model()->text(0, M::Converted), " 1:00.00S");
    userDb().execute("UPDATE RESULT SET Score = 0");
    w.GetResults();
    EXPECT_EQ(w.model()->text(0, M::Converted), "");
}

TEST_F(ResultsListWindowTest, HeadingsSort) {
    const qint32 early = addMeet("Beta", QDate(2023, 1, 5));
    const qint32 late = addMeet("Alpha", QDate(2025, 1, 5));
    const qint32 a = swim(6000, [&] { Swim s; s.meet = early; return s; }());
    const qint32 b = swim(6100, [&] { Swim s; s.meet = late; return s; }());
    const qint32 c = swim(6200);
    frmResults w(workspace());
    auto keys = [&] {
        QList<qint32> out;
        for (const auto& r : w.model()->rows()) out << r.Result;
        return out;
    };
    w.HeadClick(M::StartDate);
    EXPECT_EQ(keys(), (QList<qint32>{a, c, b})); // oldest first at the first click
    EXPECT_FALSE(child<QCheckBox>(&w, "SSCFilter(1)")->isEnabled());
    w.HeadClick(M::StartDate);
    EXPECT_EQ(keys(), (QList<qint32>{b, c, a}));
    w.HeadClick(M::Time); // no sort, no colour change
    EXPECT_EQ(w.model()->sortedColumn(), M::StartDate);
    w.HeadClick(M::Meet);
    EXPECT_EQ(keys(), (QList<qint32>{b, a, c}));
    w.LastEnteredFirst();
    EXPECT_EQ(keys(), (QList<qint32>{c, b, a}));
    w.HeadClick(M::Distance);
    EXPECT_TRUE(child<QCheckBox>(&w, "SSCFilter(1)")->isEnabled());
}

TEST_F(ResultsListWindowTest, FiltersFromTheControls) {
    swim(6000);
    swim(6100);
    const qint32 dive = swim(-24550, [] { Swim s; s.stroke = 6; s.distance = 9993; return s; }());
    basUtil::AddRankForOne(userDb(), session().gUseLeadOff, mary, 1, 100, "Y");
    frmResults w(workspace());
    auto* distance = child<QComboBox>(&w, "ComboArray(1)");
    distance->setCurrentIndex(13);
    emit distance->activated(13);
    ASSERT_EQ(w.model()->rowCount(), 1);
    EXPECT_EQ(w.model()->rows()[0].Result, dive);
    distance->setCurrentIndex(0);
    emit distance->activated(0);
    child<QLineEdit>(&w, "txtFastest")->setText("1");
    child<QCheckBox>(&w, "SSCFilter(0)")->click();
    EXPECT_EQ(w.model()->rowCount(), 2); // the fastest free and the dive (places of one each)
    // "Use Since Date" with an empty box.
    child<QCheckBox>(&w, "SSCFilter(4)")->click();
    EXPECT_EQ(script().messages().last(), "Please select a date");
    child<DateBox>(&w, "SSDateSince")->setDate(QDate::currentDate());
    EXPECT_EQ(w.model()->rowCount(), 0); // today is a valid since date
}

TEST_F(ResultsListWindowTest, ViewCommandsMeetChoiceAndStandards) {
    const qint32 other = addMeet("Autumn", QDate(2024, 10, 2), "ZQ");
    swim(6000);
    swim(6100, [&] { Swim s; s.meet = other; return s; }());
    workspace().setCurrentStandard("NOSUCH"); // names no standard: none is current
    frmResults w(workspace());
    auto* meets = child<QComboBox>(&w, "cboMeets");
    ASSERT_EQ(meets->count(), 3); // All Meets, then newest first
    EXPECT_EQ(meets->itemText(0), "All Meets");
    meets->setCurrentIndex(1);
    emit meets->activated(1);
    EXPECT_EQ(w.model()->rowCount(), 1);
    EXPECT_EQ(workspace().currentMeet(), other); // the chosen meet becomes the current meet
    child<QAbstractButton>(&w, QStringLiteral("SSCTool(6)"))->click();
    EXPECT_FALSE(w.filtersShown());
    EXPECT_FALSE(w.findChild<QAction*>("mnuShowFilters")->isChecked());
    child<QAbstractButton>(&w, QStringLiteral("SSCTool(6)"))->click();
    EXPECT_TRUE(w.filtersShown());
    w.findChild<QAction*>("mnuMeetDetails")->trigger();
    for (int c = M::MeetEvent; c <= M::Meet; ++c) EXPECT_TRUE(w.grid()->isColumnHidden(c)) << c;
    EXPECT_FALSE(w.grid()->isColumnHidden(M::Comment));
    w.findChild<QAction*>("mnuMeetDetails")->trigger();
    EXPECT_FALSE(w.grid()->isColumnHidden(M::Meet));
    // The empty standards entry clears the current standard and disables "Show Standards".
    auto* standards = child<QComboBox>(&w, "cboStandards");
    standards->setCurrentIndex(0);
    emit standards->activated(0);
    EXPECT_EQ(workspace().currentStandard(), "");
    EXPECT_FALSE(child<QCheckBox>(&w, "chkStandards")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(&w, "chkUseCurrentAge")->isVisible());
}

TEST_F(ResultsListWindowTest, EmptyListRefusesCommands) {
    frmResults w(workspace());
    for (int index : {0, 2, 5, 6}) {
        script().clear();
        child<QAbstractButton>(&w, QStringLiteral("SSCTool(%1)").arg(index))->click();
        EXPECT_EQ(script().messages(), QStringList{"No Results Available"}) << index;
    }
}

TEST_F(ResultsListWindowTest, DeletionAsksAndPlacesAgain) {
    const qint32 lead = swim(5900, [] { Swim s; s.kind = "L"; return s; }());
    const qint32 mid = swim(6100);
    const qint32 slow = swim(6200);
    basUtil::AddRankForOne(userDb(), session().gUseLeadOff, mary, 1, 100, "Y");
    results::WriteComment(userDb(), lead, "relay");
    frmResults w(workspace());
    w.selectRow(0);
    script().answer(MsgResult::No);
    w.DeleteOneResult();
    EXPECT_EQ(script().last().title, "Remove Result");
    EXPECT_EQ(script().last().style, mb::YesNo);
    EXPECT_TRUE(script().last().text.contains("Event: \t100 Free Relay Lead Off\r\n"));
    EXPECT_EQ(w.model()->rowCount(), 3);
    script().answer(MsgResult::Yes);
    w.DeleteOneResult();
    EXPECT_EQ(w.model()->rowCount(), 2);
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_EQ(rankOf(mid), 1);
    EXPECT_EQ(rankOf(slow), 2);
    EXPECT_EQ(count("tblComments"), 0);
    w.selectRow(1);
    script().answer(MsgResult::Yes);
    w.DeleteOneResult(); // the last row: the row before becomes current
    EXPECT_EQ(w.currentRow(), 0);
}

TEST_F(ResultsListWindowTest, CommentWindow) {
    const qint32 r = swim(6234);
    frmResults w(workspace());
    w.selectRow(0);
    const QString fifty(50, 'c');
    expectModal([&](QWidget* dialog) {
        auto* c = qobject_cast<frmComments*>(dialog);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), "Result Comments ");
        EXPECT_EQ(c->lblEvent()->text(), "Event: 1 [13-14 F 100 Free] - Time:  1:02.34Y  Finals");
        EXPECT_EQ(c->lblMeet()->text(), ResultsGridModel::startText(QDate(2024, 3, 2)) + "   Meet: Spring Open");
        c->txtComment()->setFocus();
        c->txtComment()->insert(fifty + "d");
        EXPECT_EQ(c->txtComment()->text(), fifty);
        child<QPushButton>(c, "cmdSave(0)")->click();
    });
    child<QAbstractButton>(&w, QStringLiteral("SSCTool(0)"))->click();
    EXPECT_EQ(results::ReadComment(userDb(), r), fifty);
    EXPECT_EQ(w.model()->text(0, M::Comment), fifty);
    EXPECT_EQ(field("tblComments", "ResultID", r, "Athlete").toInt(), mary);
    frmComments again(workspace(), r);
    EXPECT_EQ(again.txtComment()->text(), fifty);
    again.txtComment()->setText("changed");
    child<QPushButton>(&again, "cmdSave(1)")->click();
    EXPECT_EQ(results::ReadComment(userDb(), r), fifty);
    EXPECT_EQ(count("tblComments"), 1);
}

TEST_F(ResultsListWindowTest, SplitsEditorFromTheList) {
    const qint32 r = swim(6234);
    frmResults w(workspace());
    w.selectRow(0);
    child<QAbstractButton>(&w, QStringLiteral("SSCTool(5)"))->click();
    frmSplits* e = frmSplits::instance();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->titleLabel()->text(), "Event: 1 [13-14 100 Free] - Time:  1:02.34Y  Finals");
    EXPECT_EQ(e->windowTitle(), ResultsGridModel::startText(QDate(2024, 3, 2)) + "   Meet: Spring Open");
    EXPECT_TRUE(e->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(e->editor().splitSize(), 50); // no stored split distance, not long course
    EXPECT_TRUE(child<QRadioButton>(e, "SSOSplit(1)")->isChecked());
    EXPECT_TRUE(e->grid()->isColumnHidden(1));
    EXPECT_FALSE(e->grid()->isColumnHidden(2));
    QAbstractItemModel* m = e->grid()->model();
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "100");
    EXPECT_EQ(m->index(0, 0).data().toString(), "Splits");
    EXPECT_EQ(m->index(1, 4).data().toString(), "1:02.34");
    EXPECT_EQ(m->index(0, 2).data().toString(), "");
    // OK without typing writes nothing.
    child<QPushButton>(e, "cmdSave(0)")->click();
    QApplication::processEvents();
    EXPECT_EQ(count("SPLITS"), 0);
    EXPECT_EQ(frmSplits::instance(), nullptr);

    child<QAbstractButton>(&w, QStringLiteral("SSCTool(5)"))->click();
    e = frmSplits::instance();
    ASSERT_NE(e, nullptr);
    m = e->grid()->model();
    m->setData(m->index(0, 2), "33.00");
    EXPECT_EQ(m->index(1, 4).data().toString(), "29.34");
    m->setData(m->index(0, 2), "1:05.00"); // later than the finish: a negative lap
    EXPECT_EQ(m->index(1, 4).data().toString(), "-266");
    script().answer(MsgResult::Cancel);
    child<QPushButton>(e, "cmdSave(1)")->click();
    EXPECT_EQ(script().last().text, "Do you want to save the changes you made?");
    EXPECT_EQ(script().last().title, "Save Split Changes ?");
    EXPECT_EQ(frmSplits::instance(), e); // still open with its changes
    script().answer(MsgResult::Yes);
    child<QPushButton>(e, "cmdSave(1)")->click();
    QApplication::processEvents();
    EXPECT_EQ(results::ReadSplits(userDb(), r), (QList<QPair<int, qint32>>{{2, 6500}, {4, 6234}}));

    // Moving the list's current cell closes an open editor, also within the row.
    child<QAbstractButton>(&w, QStringLiteral("SSCTool(5)"))->click();
    ASSERT_NE(frmSplits::instance(), nullptr);
    w.grid()->setCurrentIndex(w.model()->index(0, M::Meet));
    QApplication::processEvents();
    EXPECT_EQ(frmSplits::instance(), nullptr);
}

TEST_F(ResultsListWindowTest, SplitsEditorSavesOnlyItsOwnResult) {
    const qint32 a = swim(6000);
    const qint32 b = swim(6100);
    frmSplits* first = frmSplits::Open(workspace(), {a, 100, 25, "Y", 6000}, "A", "A");
    first->grid()->model()->setData(first->grid()->model()->index(0, 1), "14.00");
    first->ResultID = b; // a late change of the settings does not move the splits
    script().answer(MsgResult::Yes);
    child<QAbstractButton>(first, QStringLiteral("cmdSave(1)"))->click();
    QApplication::processEvents();
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {a}), 2);
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {b}), 0);
    // A request for another result closes the open editor without saving.
    frmSplits* second = frmSplits::Open(workspace(), {a, 100, 25, "Y", 6000}, "A", "A");
    second->grid()->model()->setData(second->grid()->model()->index(0, 2), "29.00");
    frmSplits* third = frmSplits::Open(workspace(), {b, 100, 25, "Y", 6100}, "B", "B");
    QApplication::processEvents();
    EXPECT_EQ(frmSplits::instance(), third);
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {a}), 2);
    frmSplits::CloseOpen();
}

TEST_F(ResultsListWindowTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    const QString samplePath = path(QStringLiteral("Sample.mdb"));
    ASSERT_TRUE(basUtil::BuildSampleDatabase(samplePath));
    session().gRsResult.reset();
    session().gDB->close();
    session().gDB = db::Database::open(samplePath);
    const qint32 swimmer = userDb().scalar("SELECT Athlete FROM RESULT GROUP BY Athlete ORDER BY COUNT(*) DESC").toInt();
    ASSERT_TRUE(workspace().setCurrentSwimmer(swimmer));
    frmResults w(workspace());
    w.resize(1100, 640);
    w.show();
    EXPECT_TRUE(w.grab().save(folder + "/frmResults.png"));
    int row = 0;
    for (int i = 0; i < w.model()->rowCount(); ++i)
        if (count("SPLITS WHERE SplitID = ?", {w.model()->rows()[i].Result}) > 0) row = i;
    w.selectRow(row);
    child<QAbstractButton>(&w, QStringLiteral("SSCTool(5)"))->click();
    if (frmSplits* e = frmSplits::instance()) {
        e->adjustSize();
        EXPECT_TRUE(e->grab().save(folder + "/frmSplits.png"));
        frmSplits::CloseOpen();
    }
    frmComments c(workspace(), w.model()->rows()[row].Result);
    c.setEventText(results::EventLine(w.model()->eventTexts(row), w.model()->rows()[row].F_P, "F"));
    c.setMeetText(results::MeetLine(w.model()->text(row, M::StartDate), w.model()->rows()[row].MName));
    c.txtComment()->setText("Felt strong on the last 50");
    c.show();
    EXPECT_TRUE(c.grab().save(folder + "/frmComments.png"));
}

} // namespace
