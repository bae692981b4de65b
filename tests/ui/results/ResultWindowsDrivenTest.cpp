#include "support/QtPrint.h"
#include "support/WindowTest.h"
#include "ResultsByNameStep.h"

#include "core/app/Session.h"
#include "core/results/ResultComments.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "ui/app/frmMDI.h"
#include "ui/meets/frmMeets.h"
#include "ui/reports/frmGraph.h"
#include "ui/reports/frmRptOneSwimmer.h"
#include "ui/results/ResNaModels.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmComments.h"
#include "ui/results/frmGoals.h"
#include "ui/results/frmResNa.h"
#include "ui/results/frmResults.h"
#include "ui/results/frmSplits.h"
#include "ui/widgets/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace kvr;
using kvrtest::script;

namespace {

// The results windows driven as a user drives them: opened from the menus, keys and clicks on the
// focused widget, the swimmer and the database changed while they are open.
class ResultWindowsDrivenTest : public resultstest::ResultsByNameSteps<kvrtest::WindowTest> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"), QStringLiteral("F"));
        bob = addSwimmer(QStringLiteral("Stone"), QStringLiteral("Bob"), QStringLiteral("M"));
        chooseSwimmer(ann);
        script().clear();
    }

    db::Database& db() const { return workspace().database(); }
    int count(const QString& sql, const QVariantList& params = {}) const {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, params).toInt();
    }
    QString stored(const QString& sql, const QVariantList& params) const {
        db::RowSet rows = db().openRowSet(sql, params);
        if (rows.recordCount() == 0) return QStringLiteral("none");
        rows.moveFirst();
        QStringList values;
        for (int i = 0; i < rows.fieldNames().size(); ++i) values << rows.value(i).toString();
        return values.join(QLatin1Char(' '));
    }
    qint32 addEvent(qint32 meet, int number, int distance, int stroke, const QString& sex) {
        return addRow(QStringLiteral("MTEVENT"),
                      {{"Meet", meet}, {"MtEv", number}, {"Distance", distance}, {"Stroke", stroke}, {"I_R", "I"},
                       {"Sex", sex}, {"Lo_Hi", 1112}},
                      QStringLiteral("MtEvent"));
    }
    qint32 addResult(qint32 athlete, qint32 meet, qint32 event, qint32 score, int distance = 100, int stroke = 1) {
        return addRow(QStringLiteral("RESULT"),
                      {{"Athlete", athlete}, {"Meet", meet}, {"MtEvent", event}, {"Score", score}, {"NT", 0},
                       {"Distance", distance}, {"Stroke", stroke}, {"Course", "Y"}, {"I_R", "I"}, {"F_P", "F"},
                       {"Rank", 1}},
                      QStringLiteral("Result"));
    }
    qint32 ann = 0, bob = 0;
};

// --- Goals ---------------------------------------------------------------------------------------

TEST_F(ResultWindowsDrivenTest, AGoalTypedForOneSwimmerIsStoredForThatSwimmerWhenAnotherBecomesCurrent) {
    menu(QStringLiteral("mnuGoal"), 0);
    auto* goals = qobject_cast<frmGoals*>(activeChild());
    ASSERT_NE(goals, nullptr);
    EXPECT_EQ(goals->goalsMeetName(), "Goals - Yard Pools");
    ASSERT_GT(goals->model()->rows().size(), 0);
    const qint32 event = goals->model()->rows()[0].event.MtEvent;
    EXPECT_EQ(goals->model()->rows()[0].event.Sex, "F");

    // Ann's first goal cell: typed, not yet left, when Bob becomes the current swimmer.
    clickCell(goals->TDBGMtEvents, 0, GoalsModel::GoalTime);
    type(QStringLiteral("30.50"));
    chooseSwimmer(bob);
    key(Qt::Key_Return);
    EXPECT_EQ(stored("SELECT Athlete, Score, I_R FROM RESULT WHERE MtEvent = ?", {event}),
              QStringLiteral("%1 3050 G").arg(ann));
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Athlete = ?"), {bob}), 0);

    // The window shows Bob's goals now, and what is typed there is his.
    EXPECT_EQ(goals->swimmer().athlete, bob);
    ASSERT_GT(goals->model()->rows().size(), 0);
    for (const results::GoalRow& row : goals->model()->rows()) {
        EXPECT_EQ(row.event.Sex, "M");
        EXPECT_FALSE(row.goal.has_value());
    }
    clickCell(goals->TDBGMtEvents, 1, GoalsModel::GoalTime);
    type(QStringLiteral("29.00"));
    key(Qt::Key_Down); // leaving the cell stores the goal; the next goal cell opens
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Athlete = ? AND Score = 2900"), {bob}), 1);
    EXPECT_EQ(goals->model()->cellText(1, GoalsModel::GoalTime), "29.00Y");
    EXPECT_EQ(goals->TDBGMtEvents->currentIndex().row(), 2);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

TEST_F(ResultWindowsDrivenTest, ARefusedGoalKeepsTheUserInItsCellAndTheWindowOpen) {
    menu(QStringLiteral("mnuGoal"), 1);
    QPointer<frmGoals> goals = qobject_cast<frmGoals*>(activeChild());
    ASSERT_NE(goals, nullptr);
    EXPECT_EQ(goals->course(), "S");
    clickCell(goals->TDBGMtEvents, 0, GoalsModel::GoalTime);
    type(QStringLiteral("7.99"));
    click(tool<QToolButton>(goals, 6)); // "Exit this Form" stores the goal first: refused, the window stays
    ASSERT_FALSE(goals.isNull());
    EXPECT_TRUE(goals->isVisible());
    EXPECT_EQ(script().messages(), QStringList{"Invalid Time"});
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
    EXPECT_EQ(goals->TDBGMtEvents->currentIndex().row(), 0);
    EXPECT_EQ(goals->TDBGMtEvents->currentIndex().column(), int(GoalsModel::GoalTime));
    EXPECT_NE(goals->TDBGMtEvents->indexWidget(goals->TDBGMtEvents->currentIndex()), nullptr); // editing
    // A good time then; the frame's close button stores it and closes.
    type(QStringLiteral("31.00"));
    closeFrame(goals);
    EXPECT_TRUE(goals.isNull() || !goals->isVisible());
    EXPECT_EQ(stored("SELECT Athlete, Score, Course FROM RESULT", {}), QStringLiteral("%1 3100 S").arg(ann));
}

TEST_F(ResultWindowsDrivenTest, TheGoalsMenuOpensOneWindowThatTakesTheCourseChosen) {
    menu(QStringLiteral("mnuGoal"), 1);
    auto* goals = openWindow<frmGoals>();
    ASSERT_NE(goals, nullptr);
    EXPECT_EQ(goals->goalsMeetName(), "Goals - Short Course Meter Pools");
    menu(QStringLiteral("mnuGoal"), 0);
    EXPECT_EQ(openWindow<frmGoals>(), goals);
    EXPECT_EQ(goals->goalsMeetName(), "Goals - Yard Pools");
    EXPECT_EQ(goals->course(), "Y");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MEET WHERE Type = 'G'").toInt(), 2);
    EXPECT_EQ(childWindows().size(), 1);
    // Another database: the window shows the goals of the database open now.
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    ASSERT_EQ(openWindow<frmGoals>(), goals);
    EXPECT_EQ(goals->swimmer().athlete, 0);
    EXPECT_TRUE(goals->model()->rows().isEmpty());
    EXPECT_EQ(goals->goalsMeet(), db().scalar("SELECT Meet FROM MEET WHERE Type = 'G'").toInt());
}

// --- Results by Name -------------------------------------------------------------------------------

class ResultsByNameTest : public ResultWindowsDrivenTest {
protected:
    void SetUp() override {
        ResultWindowsDrivenTest::SetUp();
        meet = addMeet(QStringLiteral("Fall Open"), QStringLiteral("2025-10-03"), QStringLiteral("Y"));
        back100 = addEvent(meet, 1, 100, 2, QStringLiteral("F"));
        free50 = addEvent(meet, 2, 50, 1, QStringLiteral("M"));
        mixed = addEvent(meet, 3, 50, 1, QStringLiteral("X"));
        workspace().notifyMeetsChanged();
    }
    QString result(qint32 athlete, qint32 event, const QString& round = QStringLiteral("F")) const {
        return stored(QStringLiteral("SELECT Score, NT, Course FROM RESULT WHERE Athlete = ? AND MtEvent = ? AND F_P = ?"),
                      {athlete, event, round});
    }
    qint32 meet = 0, back100 = 0, free50 = 0, mixed = 0;
};

TEST_F(ResultsByNameTest, ATimeLeftByAClickOnAnotherSwimmerIsStoredForTheSwimmerItWasTypedFor) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->selectedSwimmer(), ann);
    ASSERT_EQ(w->events()->rows()[0].MtEvent, back100);
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:05.32"));
    clickCell(w->TDBGAthlete, 1, ResNaAthleteModel::Last); // Bob
    EXPECT_EQ(result(ann, back100), "6532 0 Y");
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Athlete = ?"), {bob}), 0);
    EXPECT_EQ(w->selectedSwimmer(), bob);
    EXPECT_EQ(w->events()->rows()[0].MtEvent, free50);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();

    // A refused time keeps the swimmer and the cell; nothing is written.
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("7.99"));
    clickCell(w->TDBGAthlete, 0, ResNaAthleteModel::Last);
    EXPECT_EQ(script().messages(), QStringList{"Invalid Time"});
    EXPECT_EQ(w->selectedSwimmer(), bob);
    EXPECT_EQ(w->TDBGAthlete->currentIndex().row(), 1);
    EXPECT_NE(w->TDBGMtEvents->indexWidget(w->TDBGMtEvents->currentIndex()), nullptr); // editing
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Athlete = ?"), {bob}), 0);
}

TEST_F(ResultsByNameTest, EscCancelsTheTypingAndTheSameCellTakesEveryKeyTypedNext) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:0"));
    key(Qt::Key_Escape);
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
    EXPECT_EQ(focused(), w->TDBGMtEvents);
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    EXPECT_EQ(result(ann, back100), "6532 0 Y");
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

TEST_F(ResultsByNameTest, F4AndF5StoreTheTypedCellBeforeTheyStep) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    clickCell(w->TDBGMtEvents, 1, ResNaEventModel::PrelimTime); // the mixed event
    type(QStringLiteral("dq"));
    key(Qt::Key_F5);
    EXPECT_EQ(result(ann, mixed, QStringLiteral("P")), "0 5 Y");
    EXPECT_EQ(w->selectedSwimmer(), bob);

    // Bob's place typed without a result: refused, and F4 stays with him.
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::FinalPlace);
    type(QStringLiteral("2"));
    key(Qt::Key_F4);
    EXPECT_EQ(script().messages(), QStringList{"You must enter a result before assigning a place."});
    EXPECT_EQ(w->selectedSwimmer(), bob);
    // His time, then F4: stored for him, and Ann is shown.
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("31.20"));
    key(Qt::Key_F4);
    EXPECT_EQ(result(bob, free50), "3120 0 Y");
    EXPECT_EQ(w->selectedSwimmer(), ann);
    EXPECT_EQ(count(QStringLiteral("RESULT")), 2);
}

TEST_F(ResultsByNameTest, ClosingStoresTheTypedCellAndAnotherDatabaseClosesWithoutWriting) {
    QPointer<frmResNa> w = openResultsByName();
    ASSERT_FALSE(w.isNull());
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:10.00"));
    closeFrame(w);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(result(ann, back100), "7000 0 Y");

    // A refused entry is said, and the window closes all the same.
    w = openResultsByName();
    ASSERT_FALSE(w.isNull());
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::PrelimTime);
    type(QStringLiteral("7.99"));
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(script().messages(), QStringList{"Invalid Time"});
    EXPECT_EQ(result(ann, back100, QStringLiteral("P")), "none");
    script().clear();

    w = openResultsByName();
    ASSERT_FALSE(w.isNull());
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::SemiTime);
    type(QStringLiteral("1:09.00"));
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    script().answer(MsgResult::Cancel); // the Meet Browser's offer to add a meet to the empty database
    switchDatabase(other);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
}

TEST_F(ResultsByNameTest, TheResultsListShowsATimeTypedElsewhereWhenItIsActivatedAgain) {
    menu(QStringLiteral("mnuResults"));
    auto* list = qobject_cast<frmResults*>(activeChild());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 0);
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    ASSERT_EQ(result(ann, back100), "6532 0 Y");
    activate(list);
    EXPECT_EQ(activeChild(), list);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->rows()[0].MtEvent, back100);
}

TEST_F(ResultsByNameTest, TheResultsListReadsAgainOnActivationOnlyAfterItsDataChanged) {
    const qint32 slow = addResult(ann, meet, back100, 7000, 100, 2);
    menu(QStringLiteral("mnuResults"));
    auto* list = qobject_cast<frmResults*>(activeChild());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->text(0, ResultsGridModel::Time), " 1:10.00Y");
    QSignalSpy reads(list->model(), &QAbstractItemModel::modelReset);
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    // Back without a change: the list stays as it was.
    activate(list);
    EXPECT_EQ(activeChild(), list);
    EXPECT_EQ(reads.count(), 0);
    // The time changed in the other window shows when the list is active again.
    activate(w);
    clickCell(w->TDBGMtEvents, 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    ASSERT_EQ(result(ann, back100), "6532 0 Y");
    activate(list);
    EXPECT_EQ(reads.count(), 1);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->rows()[0].Result, slow);
    EXPECT_EQ(list->model()->text(0, ResultsGridModel::Time), " 1:05.32Y");
    // Once read, another activation reads nothing.
    activate(w);
    activate(list);
    EXPECT_EQ(reads.count(), 1);
}

// --- The splits editor ---------------------------------------------------------------------------------

TEST_F(ResultsByNameTest, TheSplitsEditorOfALongRaceOpensWithinTheScreenOverTheMainWindow) {
    const qint32 mile = addEvent(meet, 4, 1650, 1, QStringLiteral("F"));
    addResult(ann, meet, mile, 99000, 1650, 1);
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->events()->rows()[2].MtEvent, mile);
    clickCell(w->TDBGMtEvents, 2, ResNaEventModel::FinalTime);
    key(Qt::Key_Escape); // the cell edit
    click(tool<QToolButton>(w, 0)); // "Add/Edit Splits"
    frmSplits* editor = frmSplits::instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const QRect screen = main().screen()->availableGeometry();
    const auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString(); };
    EXPECT_TRUE(screen.contains(editor->frameGeometry())) << text(editor->frameGeometry()) << " in " << text(screen);
    EXPECT_TRUE(main().frameGeometry().contains(editor->frameGeometry()) ||
                !main().frameGeometry().intersects(screen));
    EXPECT_GE(editor->width(), editor->minimumSizeHint().width());
    // Another database closes it without saving.
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    script().answer(MsgResult::Cancel); // the Meet Browser's offer to add a meet to the empty database
    switchDatabase(other);
    EXPECT_EQ(frmSplits::instance(), nullptr);
}

// --- The results list -----------------------------------------------------------------------------------

class ResultsListTest : public ResultWindowsDrivenTest {
protected:
    void SetUp() override {
        ResultWindowsDrivenTest::SetUp();
        meet = addMeet(QStringLiteral("Spring Open"));
        const qint32 free100 = addEvent(meet, 1, 100, 1, QStringLiteral("X"));
        const qint32 back50 = addEvent(meet, 2, 50, 2, QStringLiteral("X"));
        annSwim = addResult(ann, meet, free100, 6000);
        bobFree = addResult(bob, meet, free100, 5800);
        bobBack = addResult(bob, meet, back50, 3300, 50, 2);
    }
    frmResults* openList() {
        menu(QStringLiteral("mnuResults"));
        auto* list = qobject_cast<frmResults*>(activeChild());
        EXPECT_NE(list, nullptr);
        return list;
    }
    QList<qint32> listed(frmResults* list) const {
        QList<qint32> keys;
        for (const results::ResultRow& r : list->model()->rows()) keys << r.Result;
        return keys;
    }
    qint32 meet = 0, annSwim = 0, bobFree = 0, bobBack = 0;
};

TEST_F(ResultsListTest, TheListFollowsTheSwimmerAndTheDatabase) {
    frmResults* list = openList();
    ASSERT_NE(list, nullptr);
    auto* caption = find<QLabel>(list, QStringLiteral("lblCaption"));
    EXPECT_EQ(listed(list), QList<qint32>{annSwim});
    EXPECT_EQ(caption->text(), "Results for: " + workspace().swimmer().name);
    chooseSwimmer(bob);
    EXPECT_EQ(listed(list), (QList<qint32>{bobFree, bobBack}));
    EXPECT_EQ(caption->text(), "Results for: " + workspace().swimmer().name);
    EXPECT_EQ(list->swimmer().athlete, bob);

    // Another database: its meets and its swimmer's results.
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    ASSERT_EQ(openWindow<frmResults>(), list);
    EXPECT_TRUE(listed(list).isEmpty());
    const qint32 cara = addSwimmer(QStringLiteral("Vale"), QStringLiteral("Cara"));
    const qint32 winter = addMeet(QStringLiteral("Winter Cup"), QStringLiteral("2024-12-07"));
    const qint32 carasSwim = addResult(cara, winter, addEvent(winter, 1, 100, 1, QStringLiteral("F")), 6100);
    chooseSwimmer(cara);
    EXPECT_EQ(listed(list), QList<qint32>{carasSwim});
    auto* meets = find<QComboBox>(list, QStringLiteral("cboMeets"));
    ASSERT_EQ(meets->count(), 2);
    EXPECT_TRUE(meets->itemText(1).contains("Winter Cup")) << meets->itemText(1).toStdString();
}

TEST_F(ResultsListTest, CommandsActOnTheSwimmerShown) {
    frmResults* list = openList();
    ASSERT_NE(list, nullptr);
    chooseSwimmer(bob);
    ASSERT_EQ(listed(list), (QList<qint32>{bobFree, bobBack}));

    // Comment on Bob's first swim.
    clickCell(list->grid(), 0, ResultsGridModel::Meet);
    onNextModal(
        [](QWidget* dialog) {
            find<QLineEdit>(dialog, QStringLiteral("txtComment"))->setFocus(Qt::MouseFocusReason);
            type(QStringLiteral("Strong finish"));
            click(find<QPushButton>(dialog, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmComments"));
    click(tool<QToolButton>(list, 0));
    EXPECT_EQ(results::ReadComment(db(), bobFree), "Strong finish");
    EXPECT_EQ(db().scalar("SELECT Athlete FROM tblComments WHERE ResultID = ?", {bobFree}).toInt(), bob);
    EXPECT_EQ(list->model()->text(0, ResultsGridModel::Comment), "Strong finish");

    // Splits of the row chosen.
    clickCell(list->grid(), 1, ResultsGridModel::Meet);
    click(tool<QToolButton>(list, 5));
    ASSERT_NE(frmSplits::instance(), nullptr);
    EXPECT_EQ(frmSplits::instance()->loadedResult(), bobBack);
    frmSplits::CloseOpen();
    settle();

    // The graph of the row's event for the swimmer shown, named with his middle initial (a graph
    // needs two swims of the event).
    db().execute(QStringLiteral("UPDATE ATHLETE SET Initial = 'Q' WHERE Athlete = ?"), {bob});
    const qint32 second = addResult(bob, meet, addEvent(meet, 3, 50, 2, QStringLiteral("X")), 3500, 50, 2);
    ResultsListChoice graphed;
    onNextModal(
        [&graphed](QWidget* dialog) {
            graphed = static_cast<frmGraph*>(dialog)->resultsList;
            dialog->close();
        },
        QStringLiteral("frmGraph"));
    list->grid()->setFocus();
    click(tool<QToolButton>(list, 7));
    EXPECT_EQ(graphed.last, workspace().swimmer().last) << script().messages().join('|').toStdString();
    EXPECT_EQ(graphed.first, workspace().swimmer().first);
    EXPECT_EQ(graphed.last.toUpper(), "STONE");
    EXPECT_EQ(graphed.initial, "Q");
    db().execute(QStringLiteral("DELETE FROM RESULT WHERE Result = ?"), {second});
    EXPECT_EQ(graphed.stroke, 2);
    backToMain();

    // Print: the report window over the swims listed.
    click(tool<QToolButton>(list, 3));
    EXPECT_NE(list->findChild<frmRptOneSwimmer*>(), nullptr);
    EXPECT_EQ(list->listView().resultKeys, (QList<qint32>{bobFree, bobBack}));
    for (frmRptOneSwimmer* report : list->findChildren<frmRptOneSwimmer*>()) report->close();
    settle();
    backToMain();

    // Delete: the question names the swimmer shown; his swim goes, Ann's stays.
    clickCell(list->grid(), 1, ResultsGridModel::Meet);
    script().answer(MsgResult::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(script().last().title, "Remove Result");
    EXPECT_TRUE(script().last().text.contains(workspace().swimmer().name)) << script().last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Result = ?"), {bobBack}), 0);
    EXPECT_EQ(listed(list), QList<qint32>{bobFree});
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Athlete = ?"), {ann}), 1);
}

TEST_F(ResultsListTest, TheStandardChosenGoesThroughTheWorkspaceAndTheBoxFollowsIt) {
    for (const char* name : {"AGEGRP", "SILVER"}) {
        standards::StandardDefinition d;
        d.name = QString::fromLatin1(name);
        d.year = QStringLiteral("2024");
        d.description = QStringLiteral("Age Group");
        d.codes[0] = QStringLiteral("B");
        d.texts[0] = QStringLiteral("B time");
        ASSERT_TRUE(workspace().changeStandards([&](db::Database& target) { return standards::createStandard(target, d); }).ok);
    }
    workspace().setCurrentStandard(QString());
    workspace().notifyStandardsChanged();
    frmResults* list = openList();
    ASSERT_NE(list, nullptr);
    auto* box = find<QComboBox>(list, QStringLiteral("cboStandards"));
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), 0);
    box->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(workspace().currentStandard(), box->currentData().toString());
    EXPECT_FALSE(workspace().currentStandard().isEmpty());
    EXPECT_TRUE(find<QWidget>(list, QStringLiteral("chkStandards"))->isEnabled());
    EXPECT_EQ(list->model()->display().standard, workspace().currentStandard());
    // "Show Standards" brings its current-age box, whole at the window's size.
    click(find<QCheckBox>(list, QStringLiteral("chkStandards")));
    auto* byAge = find<QCheckBox>(list, QStringLiteral("chkUseCurrentAge"));
    ASSERT_TRUE(byAge->isVisible());
    EXPECT_GE(byAge->width(), byAge->sizeHint().width());
    EXPECT_LE(byAge->mapTo(list, QPoint(byAge->width(), 0)).x(), list->width());

    // Made current elsewhere: the box and the standard column follow.
    const QString other = box->itemData(box->currentIndex() == 1 ? 2 : 1).toString();
    workspace().setCurrentStandard(other.toLower());
    settle();
    EXPECT_EQ(box->currentData().toString(), other);
    EXPECT_EQ(list->model()->display().standard, workspace().currentStandard());
    // The empty entry leaves none current.
    box->setFocus();
    key(Qt::Key_Home);
    EXPECT_EQ(workspace().currentStandard(), "");
    EXPECT_FALSE(find<QWidget>(list, QStringLiteral("chkStandards"))->isEnabled());
}

TEST_F(ResultsListTest, TabRunsFromTheListThroughTheFiltersInTheirOrder) {
    session().gUseLeadOff = true;
    frmResults* list = openList();
    ASSERT_NE(list, nullptr);
    list->grid()->setFocus();
    QStringList reached;
    for (int i = 0; i < 14; ++i) {
        key(Qt::Key_Tab);
        QWidget* w = focused();
        ASSERT_NE(w, nullptr);
        // A date box takes the focus in its text box.
        reached << (qobject_cast<DateBox*>(w->parentWidget()) ? w->parentWidget()->objectName() : w->objectName());
    }
    EXPECT_EQ(reached, (QStringList{"cboMeets", "CSCboCourse", "CSCboMeetType", "ComboArray(4)", "ComboArray(1)",
                                    "SSDateSince", "txtFastest", "SSCFilter(0)", "SSCFilter(1)", "SSCFilter(2)",
                                    "SSCFilter(3)", "SSCFilter(4)", "SSCFilter(5)", "cboStandards"}));
}

// A click on a heading orders the rows listed, keeps the filters on and puts the first row current.
TEST_F(ResultsListTest, AHeadingClickOrdersTheRowsListedUnderTheFilters) {
    const qint32 autumn = addMeet(QStringLiteral("Autumn Open"), QStringLiteral("2024-10-05"));
    const qint32 bobSlow = addResult(bob, autumn, addEvent(autumn, 1, 100, 1, QStringLiteral("X")), 6500);
    db().execute(QStringLiteral("UPDATE RESULT SET Rank = 2 WHERE Result = ?"), {bobSlow});
    frmResults* list = openList();
    ASSERT_NE(list, nullptr);
    chooseSwimmer(bob);
    ASSERT_EQ(listed(list), (QList<qint32>{bobFree, bobSlow, bobBack})); // by stroke at opening
    QHeaderView* header = list->grid()->horizontalHeader();
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
        settle();
    };
    clickCell(list->grid(), 2, ResultsGridModel::Meet);
    clickHeading(ResultsGridModel::Distance);
    EXPECT_EQ(listed(list), (QList<qint32>{bobBack, bobFree, bobSlow}));
    EXPECT_EQ(list->model()->sortedColumn(), ResultsGridModel::Distance);
    EXPECT_EQ(list->grid()->currentIndex().row(), 0);
    click(find<QCheckBox>(list, QStringLiteral("SSCFilter(0)"))); // "Fastest", one of each
    EXPECT_EQ(listed(list), (QList<qint32>{bobBack, bobFree}));
    clickHeading(ResultsGridModel::Stroke);
    EXPECT_EQ(listed(list), (QList<qint32>{bobFree, bobBack}));
    EXPECT_EQ(list->model()->text(0, ResultsGridModel::Meet), "Spring Open");
    click(find<QCheckBox>(list, QStringLiteral("SSCFilter(0)")));
    EXPECT_EQ(listed(list), (QList<qint32>{bobFree, bobSlow, bobBack})); // the filter off reads the stroke order
}

TEST_F(ResultsListTest, TheResultsMenuOpensOneListAndItsKeysWork) {
    QPointer<frmResults> list = openList();
    ASSERT_FALSE(list.isNull());
    EXPECT_FALSE(find<QWidget>(&main(), QStringLiteral("PicRVII"))->isVisible());
    menu(QStringLiteral("mnuResults")); // brought forward, not opened twice
    EXPECT_EQ(childWindows().size(), 1);
    list->grid()->setFocus();
    key(Qt::Key_Escape);
    EXPECT_TRUE(list.isNull() || !list->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
}

} // namespace
