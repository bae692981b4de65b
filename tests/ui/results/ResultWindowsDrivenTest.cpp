#include "support/QtPrint.h"
#include "support/WindowTest.h"
#include "ResultsByNameStep.h"

#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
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
#include <QBrush>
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

#include <functional>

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
    // A grid of a window, found by its object name, and the text a cell of it shows.
    static QTableView* grid(const QWidget* w, const QString& name) { return find<QTableView>(w, name); }
    static QString cell(QTableView* view, int row, int column) {
        return view->model()->index(row, column).data().toString();
    }
    static QTableView* goalGrid(const QWidget* goals) { return grid(goals, QStringLiteral("TDBGMtEvents")); }
    qint32 goalsMeet(const QString& name) const {
        return db().scalar(QStringLiteral("SELECT Meet FROM MEET WHERE Type = 'G' AND MName = ?"), {name}).toInt();
    }
    qint32 ann = 0, bob = 0;
};

// --- Goals ---------------------------------------------------------------------------------------

TEST_F(ResultWindowsDrivenTest, AGoalTypedForOneSwimmerIsStoredForThatSwimmerWhenAnotherBecomesCurrent) {
    menu(QStringLiteral("mnuGoal"), Menu::Goals::Yards);
    auto* goals = qobject_cast<frmGoals*>(activeChild());
    ASSERT_NE(goals, nullptr);
    const qint32 yards = goalsMeet(QStringLiteral("Goals - Yard Pools"));
    ASSERT_NE(yards, 0);
    QTableView* view = goalGrid(goals);
    ASSERT_GT(view->model()->rowCount(), 0);
    // Ann's goals: the female events of the yards goals meet.
    EXPECT_EQ(view->model()->rowCount(), count(QStringLiteral("MTEVENT WHERE Meet = ? AND Sex = 'F'"), {yards}));
    const QString firstDistance = cell(view, 0, GoalsModel::Distance).trimmed();

    // Ann's first goal cell: typed, not yet left, when Bob becomes the current swimmer.
    clickCell(view, 0, GoalsModel::GoalTime);
    type(QStringLiteral("30.50"));
    chooseSwimmer(bob);
    key(Qt::Key_Return);
    EXPECT_EQ(stored("SELECT r.Athlete, r.Score, r.I_R, r.Course, e.Sex, r.Distance FROM RESULT r "
                     "INNER JOIN MTEVENT e ON e.MtEvent = r.MtEvent WHERE r.Meet = ?",
                     {yards}),
              QStringLiteral("%1 3050 G Y F %2").arg(ann).arg(firstDistance));
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Athlete = ?"), {bob}), 0);

    // The window shows Bob's goals now, none set, and what is typed there is his.
    ASSERT_GT(view->model()->rowCount(), 0);
    EXPECT_EQ(view->model()->rowCount(), count(QStringLiteral("MTEVENT WHERE Meet = ? AND Sex = 'M'"), {yards}));
    for (int row = 0; row < view->model()->rowCount(); ++row) EXPECT_EQ(cell(view, row, GoalsModel::GoalTime), "") << row;
    clickCell(view, 1, GoalsModel::GoalTime);
    type(QStringLiteral("29.00"));
    key(Qt::Key_Down); // leaving the cell stores the goal; the next goal cell opens
    EXPECT_EQ(count(QStringLiteral("RESULT r INNER JOIN MTEVENT e ON e.MtEvent = r.MtEvent "
                                   "WHERE r.Athlete = ? AND r.Score = 2900 AND e.Sex = 'M'"),
                    {bob}),
              1);
    EXPECT_EQ(cell(view, 1, GoalsModel::GoalTime), "29.00Y");
    EXPECT_EQ(view->currentIndex().row(), 2);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

TEST_F(ResultWindowsDrivenTest, ARefusedGoalKeepsTheUserInItsCellAndTheWindowOpen) {
    menu(QStringLiteral("mnuGoal"), Menu::Goals::ShortCourseMeters);
    QPointer<frmGoals> goals = qobject_cast<frmGoals*>(activeChild());
    ASSERT_NE(goals, nullptr);
    QTableView* view = goalGrid(goals);
    clickCell(view, 0, GoalsModel::GoalTime);
    type(QStringLiteral("7.99"));
    click(tool<QToolButton>(goals, 6)); // "Exit this Form" stores the goal first: refused, the window stays
    ASSERT_FALSE(goals.isNull());
    EXPECT_TRUE(goals->isVisible());
    EXPECT_EQ(script().messages(), QStringList{"Invalid Time"});
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(view->currentIndex().column(), int(GoalsModel::GoalTime));
    EXPECT_NE(view->indexWidget(view->currentIndex()), nullptr); // editing
    // A good time then; the frame's close button stores it and closes.
    type(QStringLiteral("31.00"));
    closeFrame(goals);
    EXPECT_TRUE(goals.isNull() || !goals->isVisible());
    // Stored in the short course goals meet the window showed.
    EXPECT_EQ(stored("SELECT Athlete, Score, Course, Meet FROM RESULT", {}),
              QStringLiteral("%1 3100 S %2").arg(ann).arg(goalsMeet(QStringLiteral("Goals - Short Course Meter Pools"))));
}

TEST_F(ResultWindowsDrivenTest, TheGoalsMenuOpensOneWindowThatTakesTheCourseChosen) {
    menu(QStringLiteral("mnuGoal"), Menu::Goals::ShortCourseMeters);
    auto* goals = openWindow<frmGoals>();
    ASSERT_NE(goals, nullptr);
    EXPECT_NE(goalsMeet(QStringLiteral("Goals - Short Course Meter Pools")), 0);
    menu(QStringLiteral("mnuGoal"), Menu::Goals::Yards);
    EXPECT_EQ(openWindow<frmGoals>(), goals);
    EXPECT_NE(goalsMeet(QStringLiteral("Goals - Yard Pools")), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MEET WHERE Type = 'G'").toInt(), 2);
    EXPECT_EQ(childWindows().size(), 1);
    // A goal typed now is a yards goal of the yards goals meet.
    QTableView* view = goalGrid(goals);
    clickCell(view, 0, GoalsModel::GoalTime);
    type(QStringLiteral("30.50"));
    key(Qt::Key_Return);
    EXPECT_EQ(cell(view, 0, GoalsModel::GoalTime), "30.50Y");
    EXPECT_EQ(stored("SELECT Course, Meet FROM RESULT", {}),
              QStringLiteral("Y %1").arg(goalsMeet(QStringLiteral("Goals - Yard Pools"))));
    // Another database: the window shows the goals of the database open now.
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    ASSERT_EQ(openWindow<frmGoals>(), goals);
    // No swimmer there, so no goals, and nothing written there.
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MEET").toInt(), 0);
    // Its first swimmer's goals: the window makes that database's yards goals meet.
    chooseSwimmer(addSwimmer(QStringLiteral("Dunn"), QStringLiteral("Cole"), QStringLiteral("M")));
    EXPECT_GT(view->model()->rowCount(), 0);
    EXPECT_NE(goalsMeet(QStringLiteral("Goals - Yard Pools")), 0);
}

// A goal typed and not yet left when another database is opened from the File menu is stored in the
// database it was typed in, before the switch; the database opened gets none of it.
TEST_F(ResultWindowsDrivenTest, AGoalTypedBeforeADatabaseSwitchStaysInItsOwnFile) {
    const QString first = session().gDBPath;
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    ASSERT_NE(addSwimmer(QStringLiteral("Dunn"), QStringLiteral("Cole"), QStringLiteral("M")), 0);
    const auto chooseFirstSwimmer = [](QWidget* login) {
        click(find<QAbstractButton>(login, QStringLiteral("optAthlete(0)")));
        click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
    };
    // File > Open/New on a file, its swimmer choice answered.
    const auto openByMenu = [&](const QString& file) {
        onNextModal(chooseFirstSwimmer, QStringLiteral("frmLogin"));
        script().answerText(file);
        menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
        cancelModalWaits();
    };
    struct Switch {
        const char* how;
        std::function<void()> run;
        QString opened; // empty: the demo
    };
    const Switch switches[] = {
        {"the recent list", [this] { menu(QStringLiteral("mnuLastFile"), Menu::RecentFiles::Second); }, other},
        {"File > Open/New", [&] { openByMenu(other); }, other},
        {"File > Open Demo", [this] { openDemo(); }, QString()},
    };
    int score = 3050;
    for (const Switch& change : switches) {
        SCOPED_TRACE(change.how);
        // The recent list: the first file, then the other.
        openByMenu(other);
        openByMenu(first);
        ASSERT_EQ(session().gDBPath, first);
        chooseSwimmer(ann);
        menu(QStringLiteral("mnuGoal"), Menu::Goals::Yards);
        auto* goals = openWindow<frmGoals>();
        ASSERT_NE(goals, nullptr);
        const qint32 yards = goalsMeet(QStringLiteral("Goals - Yard Pools"));
        QTableView* view = goalGrid(goals);
        ASSERT_GT(view->model()->rowCount(), 0);
        clickCell(view, 0, GoalsModel::GoalTime);
        type(QStringLiteral("%1.%2").arg(score / 100).arg(score % 100, 2, 10, QLatin1Char('0')));
        onNextModal(chooseFirstSwimmer, QStringLiteral("frmLogin"));
        change.run();
        cancelModalWaits();
        ASSERT_NE(session().gDBPath, first);
        // The file opened has no goal of that time, and no goal of a swimmer it lacks.
        EXPECT_EQ(count(QStringLiteral("RESULT WHERE Score = ?"), {score}), 0);
        EXPECT_EQ(count(QStringLiteral("RESULT r WHERE NOT EXISTS"
                                       " (SELECT 1 FROM ATHLETE a WHERE a.Athlete = r.Athlete)")),
                  0);
        if (!change.opened.isEmpty()) {
            EXPECT_EQ(session().gDBPath, change.opened);
            EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
        }
        // The file it was typed in holds it, for the swimmer and goals meet it was typed for.
        for (QWidget* w : childWindows()) closeFrame(w);
        switchDatabase(first);
        EXPECT_EQ(stored("SELECT Athlete, Meet, I_R FROM RESULT WHERE Score = ?", {score}),
                  QStringLiteral("%1 %2 G").arg(ann).arg(yards));
        score += 100;
    }
}

// A goals window open when a new database is made and opened writes nothing into it; once the first
// swimmer has goals, the first meet the user adds is still offered its default events.
TEST_F(ResultWindowsDrivenTest, AnOpenGoalsWindowLeavesANewDatabaseItsFirstMeetOffer) {
    menu(QStringLiteral("mnuGoal"), Menu::Goals::Yards);
    auto* goals = openWindow<frmGoals>();
    ASSERT_NE(goals, nullptr);
    const QString fresh = path(QStringLiteral("Fresh.mdb"));
    script().answerText(fresh);
    // The new database's system options and its first swimmer's window: closed unanswered.
    onNextModal([](QWidget* w) { w->close(); }, QStringLiteral("frmSystem"));
    onNextModal([](QWidget* w) { w->close(); }, QStringLiteral("frmAthMt"));
    menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
    cancelModalWaits();
    ASSERT_EQ(session().gDBPath, fresh);
    while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
    for (QWidget* w : childWindows())
        if (w != goals) closeFrame(w);
    ASSERT_EQ(openWindow<frmGoals>(), goals);
    activate(goals);
    EXPECT_EQ(count(QStringLiteral("MEET")), 0);
    EXPECT_EQ(count(QStringLiteral("MTEVENT")), 0);

    chooseSwimmer(addSwimmer(QStringLiteral("Dunn"), QStringLiteral("Cole"), QStringLiteral("M")));
    EXPECT_GT(goalGrid(goals)->model()->rowCount(), 0);
    script().clear();
    script().answer(MsgResult::OK); // the Meet Browser takes the user to the Meet Add Form
    kvrtest::expectModal(
        [](QWidget* w) {
            typeOver(find<QLineEdit>(w, QStringLiteral("txtName")), QStringLiteral("Spring Open"));
            pick(find<QComboBox>(w, QStringLiteral("CSCboCourse")), 1);
            typeDate(w, QStringLiteral("SSDateCbo(0)"), QDate(2024, 3, 3));
            script().answer(MsgResult::No); // the default events offered to the first meet
            click(find<QPushButton>(w, QStringLiteral("SSComSave(0)")));
        },
        QStringLiteral("frmMeetMaint"));
    menu(QStringLiteral("mnuMeets"));
    EXPECT_TRUE(script().messages().contains(QStringLiteral("No events have been setup for the selected Meet.\r\r"
                                                            "Do you want KVR-E to automatically load the default "
                                                            "events ?")))
        << script().messages().join('|').toStdString();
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
        settle(); // the notice of the rows written
    }
    QString result(qint32 athlete, qint32 event, const QString& round = QStringLiteral("F")) const {
        return stored(QStringLiteral("SELECT Score, NT, Course FROM RESULT WHERE Athlete = ? AND MtEvent = ? AND F_P = ?"),
                      {athlete, event, round});
    }
    static QTableView* swimmers(const QWidget* w) { return grid(w, QStringLiteral("TDBGAthlete")); }
    static QTableView* events(const QWidget* w) { return grid(w, QStringLiteral("TDBGMtEvents")); }
    // The last name of the swimmer whose events are shown: the swimmer grid's current row.
    static QString shownSwimmer(const QWidget* w) {
        QTableView* view = swimmers(w);
        return cell(view, view->currentIndex().row(), ResNaAthleteModel::Last);
    }
    qint32 meet = 0, back100 = 0, free50 = 0, mixed = 0;
};

TEST_F(ResultsByNameTest, ATimeLeftByAClickOnAnotherSwimmerIsStoredForTheSwimmerItWasTypedFor) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(shownSwimmer(w), "Reed");
    ASSERT_EQ(cell(events(w), 0, ResNaEventModel::MtEv), "1"); // the 100 back
    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:05.32"));
    clickCell(swimmers(w), 1, ResNaAthleteModel::Last); // Bob
    EXPECT_EQ(result(ann, back100), "6532 0 Y");
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Athlete = ?"), {bob}), 0);
    EXPECT_EQ(shownSwimmer(w), "Stone");
    EXPECT_EQ(cell(events(w), 0, ResNaEventModel::MtEv), "2"); // the 50 free
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();

    // A refused time keeps the swimmer and the cell; nothing is written.
    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("7.99"));
    clickCell(swimmers(w), 0, ResNaAthleteModel::Last);
    EXPECT_EQ(script().messages(), QStringList{"Invalid Time"});
    EXPECT_EQ(shownSwimmer(w), "Stone");
    EXPECT_EQ(swimmers(w)->currentIndex().row(), 1);
    EXPECT_NE(events(w)->indexWidget(events(w)->currentIndex()), nullptr); // editing
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Athlete = ?"), {bob}), 0);
}

TEST_F(ResultsByNameTest, EscCancelsTheTypingAndTheSameCellTakesEveryKeyTypedNext) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:0"));
    key(Qt::Key_Escape);
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
    EXPECT_EQ(focused(), events(w));
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    EXPECT_EQ(result(ann, back100), "6532 0 Y");
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

// A blank typed into an empty time cell leaves it empty and lets the user go on; the exhibition mark
// alone is no time and says so, keeping the user in the cell.
TEST_F(ResultsByNameTest, ABlankInAnEmptyTimeCellIsLeftEmptyAndAMarkAloneSaysWhy) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    const QModelIndex final = events(w)->model()->index(0, ResNaEventModel::FinalTime);
    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral(" "));
    key(Qt::Key_Return);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
    EXPECT_EQ(events(w)->indexWidget(final), nullptr); // not held in the cell
    EXPECT_EQ(cell(events(w), 0, ResNaEventModel::FinalTime), "");

    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("x"));
    key(Qt::Key_Return);
    EXPECT_EQ(script().messages(), QStringList{"Invalid Time"});
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
    EXPECT_NE(events(w)->indexWidget(events(w)->currentIndex()), nullptr); // editing again
    EXPECT_EQ(events(w)->currentIndex(), final);
}

TEST_F(ResultsByNameTest, F4AndF5StoreTheTypedCellBeforeTheyStep) {
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    clickCell(events(w), 1, ResNaEventModel::PrelimTime); // the mixed event
    type(QStringLiteral("dq"));
    key(Qt::Key_F5);
    EXPECT_EQ(result(ann, mixed, QStringLiteral("P")), "0 5 Y");
    EXPECT_EQ(shownSwimmer(w), "Stone");

    // Bob's place typed without a result: refused, and F4 stays with him.
    clickCell(events(w), 0, ResNaEventModel::FinalPlace);
    type(QStringLiteral("2"));
    key(Qt::Key_F4);
    EXPECT_EQ(script().messages(), QStringList{"You must enter a result before assigning a place."});
    EXPECT_EQ(shownSwimmer(w), "Stone");
    // His time, then F4: stored for him, and Ann is shown.
    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("31.20"));
    key(Qt::Key_F4);
    EXPECT_EQ(result(bob, free50), "3120 0 Y");
    EXPECT_EQ(shownSwimmer(w), "Reed");
    EXPECT_EQ(count(QStringLiteral("RESULT")), 2);
}

TEST_F(ResultsByNameTest, ClosingStoresTheTypedCellAndAnotherDatabaseClosesWithoutWriting) {
    QPointer<frmResNa> w = openResultsByName();
    ASSERT_FALSE(w.isNull());
    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:10.00"));
    closeFrame(w);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(result(ann, back100), "7000 0 Y");

    // A refused entry is said, and the window closes all the same.
    w = openResultsByName();
    ASSERT_FALSE(w.isNull());
    clickCell(events(w), 0, ResNaEventModel::PrelimTime);
    type(QStringLiteral("7.99"));
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(script().messages(), QStringList{"Invalid Time"});
    EXPECT_EQ(result(ann, back100, QStringLiteral("P")), "none");
    script().clear();

    w = openResultsByName();
    ASSERT_FALSE(w.isNull());
    clickCell(events(w), 0, ResNaEventModel::SemiTime);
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
    QTableView* listed = grid(list, QStringLiteral("TDBGResults"));
    EXPECT_EQ(listed->model()->rowCount(), 0);
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    ASSERT_EQ(result(ann, back100), "6532 0 Y");
    activate(list);
    EXPECT_EQ(activeChild(), list);
    ASSERT_EQ(listed->model()->rowCount(), 1);
    EXPECT_EQ(cell(listed, 0, ResultsGridModel::Meet), "Fall Open");
    EXPECT_EQ(cell(listed, 0, ResultsGridModel::Distance).trimmed(), "100");
    EXPECT_EQ(cell(listed, 0, ResultsGridModel::Stroke), "Back");
}

TEST_F(ResultsByNameTest, TheResultsListReadsAgainOnActivationOnlyAfterItsDataChanged) {
    const qint32 slow = addResult(ann, meet, back100, 7000, 100, 2);
    menu(QStringLiteral("mnuResults"));
    auto* list = qobject_cast<frmResults*>(activeChild());
    ASSERT_NE(list, nullptr);
    QTableView* listed = grid(list, QStringLiteral("TDBGResults"));
    ASSERT_EQ(listed->model()->rowCount(), 1);
    EXPECT_EQ(cell(listed, 0, ResultsGridModel::Time), " 1:10.00Y");
    QSignalSpy reads(listed->model(), &QAbstractItemModel::modelReset);
    frmResNa* w = openResultsByName();
    ASSERT_NE(w, nullptr);
    // Back without a change: the list stays as it was.
    activate(list);
    EXPECT_EQ(activeChild(), list);
    EXPECT_EQ(reads.count(), 0);
    // The time changed in the other window shows when the list is active again.
    activate(w);
    clickCell(events(w), 0, ResNaEventModel::FinalTime);
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_Return);
    ASSERT_EQ(result(ann, back100), "6532 0 Y");
    activate(list);
    EXPECT_EQ(reads.count(), 1);
    ASSERT_EQ(listed->model()->rowCount(), 1);
    // The same swim, its time changed.
    EXPECT_EQ(stored(QStringLiteral("SELECT Result, Score FROM RESULT"), {}), QStringLiteral("%1 6532").arg(slow));
    EXPECT_EQ(cell(listed, 0, ResultsGridModel::Time), " 1:05.32Y");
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
    ASSERT_EQ(cell(events(w), 2, ResNaEventModel::MtEv), "4"); // the mile
    clickCell(events(w), 2, ResNaEventModel::FinalTime);
    key(Qt::Key_Escape); // the cell edit
    click(tool<QToolButton>(w, 0)); // "Add/Edit Splits"
    QWidget* editor = resultstest::splitsEditor();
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
    EXPECT_EQ(resultstest::splitsEditor(), nullptr);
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
    static QTableView* rows(const QWidget* list) { return grid(list, QStringLiteral("TDBGResults")); }
    // The swims listed, each by the time it shows (every swim here has its own time).
    static QStringList listed(const QWidget* list) {
        QStringList times;
        for (int row = 0; row < rows(list)->model()->rowCount(); ++row)
            times << cell(rows(list), row, ResultsGridModel::Time).trimmed();
        return times;
    }
    // The times of the swims of the fixture.
    const QString annSwimTime = QStringLiteral("1:00.00Y"), bobFreeTime = QStringLiteral("58.00Y"),
                  bobBackTime = QStringLiteral("33.00Y");
    // The standard the list's standard column shows.
    static QString shownStandard(const QWidget* list) {
        auto* model = dynamic_cast<ResultsGridModel*>(rows(list)->model());
        return model ? model->display().standard.table : QString();
    }
    qint32 meet = 0, annSwim = 0, bobFree = 0, bobBack = 0;
};

TEST_F(ResultsListTest, TheListFollowsTheSwimmerAndTheDatabase) {
    frmResults* list = openList();
    ASSERT_NE(list, nullptr);
    auto* caption = find<QLabel>(list, QStringLiteral("lblCaption"));
    EXPECT_EQ(listed(list), QStringList{annSwimTime});
    EXPECT_EQ(caption->text(), "Results for: " + workspace().swimmer().name);
    chooseSwimmer(bob);
    EXPECT_EQ(listed(list), (QStringList{bobFreeTime, bobBackTime}));
    EXPECT_EQ(caption->text(), "Results for: " + workspace().swimmer().name);
    EXPECT_TRUE(caption->text().contains(QStringLiteral("Stone"), Qt::CaseInsensitive)) << caption->text().toStdString();

    // Another database: its meets and its swimmer's results.
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    ASSERT_EQ(openWindow<frmResults>(), list);
    EXPECT_TRUE(listed(list).isEmpty());
    const qint32 cara = addSwimmer(QStringLiteral("Vale"), QStringLiteral("Cara"));
    const qint32 winter = addMeet(QStringLiteral("Winter Cup"), QStringLiteral("2024-12-07"));
    addResult(cara, winter, addEvent(winter, 1, 100, 1, QStringLiteral("F")), 6100);
    chooseSwimmer(cara);
    EXPECT_EQ(listed(list), QStringList{QStringLiteral("1:01.00Y")});
    auto* meets = find<QComboBox>(list, QStringLiteral("cboMeets"));
    ASSERT_EQ(meets->count(), 2);
    EXPECT_TRUE(meets->itemText(1).contains("Winter Cup")) << meets->itemText(1).toStdString();
}

TEST_F(ResultsListTest, CommandsActOnTheSwimmerShown) {
    frmResults* list = openList();
    ASSERT_NE(list, nullptr);
    chooseSwimmer(bob);
    ASSERT_EQ(listed(list), (QStringList{bobFreeTime, bobBackTime}));

    // Comment on Bob's first swim.
    clickCell(rows(list), 0, ResultsGridModel::Meet);
    onNextModal(
        [](QWidget* dialog) {
            click(find<QLineEdit>(dialog, QStringLiteral("txtComment")));
            type(QStringLiteral("Strong finish"));
            click(find<QPushButton>(dialog, QStringLiteral("cmdSave(0)")));
        },
        QStringLiteral("frmComments"));
    click(tool<QToolButton>(list, 0));
    EXPECT_EQ(results::ReadComment(db(), bobFree), "Strong finish");
    EXPECT_EQ(db().scalar("SELECT Athlete FROM tblComments WHERE ResultID = ?", {bobFree}).toInt(), bob);
    EXPECT_EQ(cell(rows(list), 0, ResultsGridModel::Comment), "Strong finish");

    // Splits of the row chosen: the editor names Bob's back swim; Cancel closes it.
    clickCell(rows(list), 1, ResultsGridModel::Meet);
    click(tool<QToolButton>(list, 5));
    QWidget* editor = resultstest::splitsEditor();
    ASSERT_NE(editor, nullptr);
    const QString title = find<QLabel>(editor, QStringLiteral("lblTitle"))->text();
    EXPECT_TRUE(title.contains(QStringLiteral("50 Back")) && title.contains(bobBackTime)) << title.toStdString();
    click(find<QPushButton>(editor, QStringLiteral("cmdSave(1)")));
    EXPECT_EQ(resultstest::splitsEditor(), nullptr);
    backToMain();

    // The graph of the row's event for the swimmer shown, named with his middle initial (a graph
    // needs two swims of the event).
    db().execute(QStringLiteral("UPDATE ATHLETE SET Initial = 'Q' WHERE Athlete = ?"), {bob});
    const qint32 second = addResult(bob, meet, addEvent(meet, 3, 50, 2, QStringLiteral("X")), 3500, 50, 2);
    settle(); // the list shows the swim added elsewhere
    ASSERT_EQ(listed(list).size(), 3);
    ResultsListChoice graphed;
    onNextModal(
        [&graphed](QWidget* dialog) {
            graphed = static_cast<frmGraph*>(dialog)->resultsList;
            dialog->close();
        },
        QStringLiteral("frmGraph"));
    clickCell(rows(list), int(listed(list).indexOf(bobBackTime)), ResultsGridModel::Meet);
    click(tool<QToolButton>(list, 7));
    EXPECT_EQ(graphed.last, workspace().swimmer().last) << script().messages().join('|').toStdString();
    EXPECT_EQ(graphed.first, workspace().swimmer().first);
    EXPECT_EQ(graphed.last.toUpper(), "STONE");
    EXPECT_EQ(graphed.initial, "Q");
    db().execute(QStringLiteral("DELETE FROM RESULT WHERE Result = ?"), {second});
    EXPECT_EQ(graphed.stroke, 2);
    backToMain();

    // Print: the report window over the swims listed; its Create Report prints Bob's swims.
    click(tool<QToolButton>(list, 3));
    auto* report = list->findChild<frmRptOneSwimmer*>();
    ASSERT_NE(report, nullptr);
    runReportsWith([](const basReport::ReportJob&) { return true; }); // no preview
    click(find<QAbstractButton>(report, QStringLiteral("SSCPrint(0)")));
    db::Database& reports = *session().gReportsDB;
    EXPECT_EQ(reports.scalar(QStringLiteral("SELECT COUNT(*) FROM RTT4ONE")).toInt(), 2);
    EXPECT_EQ(reports.scalar(QStringLiteral("SELECT COUNT(*) FROM RTT4ONE WHERE Split IN (?, ?)"), {bobFree, bobBack}).toInt(), 2);
    for (frmRptOneSwimmer* open : list->findChildren<frmRptOneSwimmer*>()) open->close();
    settle();
    runReportsWith({});
    backToMain();

    // Delete: the question names the swimmer shown; his swim goes, Ann's stays.
    ASSERT_EQ(listed(list), (QStringList{bobFreeTime, bobBackTime}));
    clickCell(rows(list), 1, ResultsGridModel::Meet);
    script().answer(MsgResult::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(script().last().title, "Remove Result");
    EXPECT_TRUE(script().last().text.contains(workspace().swimmer().name)) << script().last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Result = ?"), {bobBack}), 0);
    EXPECT_EQ(listed(list), QStringList{bobFreeTime});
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
    settle(); // the notice of the rows written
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
    EXPECT_EQ(shownStandard(list), workspace().currentStandard());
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
    EXPECT_EQ(shownStandard(list), workspace().currentStandard());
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
    clickCell(rows(list), 0, ResultsGridModel::Meet);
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
    const QString bobSlowTime = QStringLiteral("1:05.00Y");
    frmResults* list = openList();
    ASSERT_NE(list, nullptr);
    chooseSwimmer(bob);
    ASSERT_EQ(listed(list), (QStringList{bobFreeTime, bobSlowTime, bobBackTime})); // by stroke at opening
    // The heading of the order is yellow.
    const auto sortedBy = [&](int column) {
        return rows(list)->model()->headerData(column, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color() ==
               QColor(Qt::yellow);
    };
    clickCell(rows(list), 2, ResultsGridModel::Meet);
    clickHeading(rows(list), ResultsGridModel::Distance);
    EXPECT_EQ(listed(list), (QStringList{bobBackTime, bobFreeTime, bobSlowTime}));
    EXPECT_TRUE(sortedBy(ResultsGridModel::Distance));
    EXPECT_FALSE(sortedBy(ResultsGridModel::Stroke));
    EXPECT_EQ(rows(list)->currentIndex().row(), 0);
    click(find<QCheckBox>(list, QStringLiteral("SSCFilter(0)"))); // "Fastest", one of each
    EXPECT_EQ(listed(list), (QStringList{bobBackTime, bobFreeTime}));
    clickHeading(rows(list), ResultsGridModel::Stroke);
    EXPECT_EQ(listed(list), (QStringList{bobFreeTime, bobBackTime}));
    EXPECT_EQ(cell(rows(list), 0, ResultsGridModel::Meet), "Spring Open");
    click(find<QCheckBox>(list, QStringLiteral("SSCFilter(0)")));
    EXPECT_EQ(listed(list), (QStringList{bobFreeTime, bobSlowTime, bobBackTime})); // the filter off reads the stroke order
}

TEST_F(ResultsListTest, TheResultsMenuOpensOneListAndItsKeysWork) {
    QPointer<frmResults> list = openList();
    ASSERT_FALSE(list.isNull());
    EXPECT_FALSE(find<QWidget>(&main(), QStringLiteral("PicRVII"))->isVisible());
    menu(QStringLiteral("mnuResults")); // brought forward, not opened twice
    EXPECT_EQ(childWindows().size(), 1);
    clickCell(rows(list), 0, ResultsGridModel::Meet);
    key(Qt::Key_Escape);
    EXPECT_TRUE(list.isNull() || !list->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
}

} // namespace
