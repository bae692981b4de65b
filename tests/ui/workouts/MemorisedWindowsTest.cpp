/*
 * Drives the planner's memorised single sets and circuits as a user would, and checks both what
 * the windows show and what reaches the database. Each test opens the planner on the workout made
 * in SetUp, registers a handler for the window it expects, and then presses the key or button that
 * opens it. The handler runs while that window is up, so what it keeps by reference is checked
 * after the opening call returns. Handlers nest where one window opens another. F10 leads to the
 * single sets and F11 to the circuits.
 */
#include "PlannerTestSupport.h"
#include "support/TitleChecks.h"

#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "core/workouts/memorised/MemorisedSets.h"
#include "ui/workouts/WorkoutLinesModel.h"

#include <QApplication>
#include <QBrush>
#include <QContextMenuEvent>
#include <QLineEdit>

using namespace kvr;
using namespace plannertest;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

// The memorised sets and circuits, reached from the planner's keys and buttons over a workout of
// its own (the latest, so the planner opens on it).
class MemorisedWindowsTest : public SampleDatabaseTest {
protected:
    // The three tables are emptied so that the tests can count on the empty-list texts, on row
    // numbers and on the first generated circuit name, whatever the sample database holds.
    void SetUp() override {
        SampleDatabaseTest::SetUp();
        db().execute("DELETE FROM MemSets");
        db().execute("DELETE FROM MemCirName");
        db().execute("DELETE FROM MemCirSets");
        db().execute("INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, rest_period, "
                     "course_yls) VALUES (9, '2026-12-20', '1', ' ', 960, 0, 'Y')");
        // The insert does not hand back its key, so the highest wk_ptr is taken as that of the row
        // just added. The swimmer chosen next matches the '1' stored in group_abbr.
        wk = db().scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
        chooseSwimmer(1); // the owner of that workout
    }
    // Fills just the four values the tests vary. The rest keep the defaults of MemSet, so two sets
    // made here tie on energy and the next sort key decides their order. The interval is in
    // seconds.
    workouts::MemSet set(qint32 reps, qint32 dist, qint32 interval, const char* desc) {
        workouts::MemSet s;
        s.reps = reps;
        s.dist = dist;
        s.interval = interval;
        s.desc = QString::fromLatin1(desc);
        return s;
    }
    // The column whose heading shows the order (-1 for none).
    static int sortedBy(const QTableView* view) {
        // The order is read from the yellow heading the user sees. A heading without a background
        // yields a default brush, whose colour is black, so it cannot match.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color() == QColor(255, 255, 0))
                return c;
        return -1;
    }
    qint32 wk = 0;
};

// Takes one window through its whole life in two openings: first with an empty list, where the
// commands must stay silent, then with two stored sets that are sorted, edited, added to, deleted
// from and finally chosen from.
TEST_F(MemorisedWindowsTest, SingleSetsListSortAddEditDeleteAndSelect) {
    QWidget* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    bool shown = false;
    // The handler has to be in place before F10 is pressed, because the key call does not come
    // back until the window is closed. The flag proves that the window came up at all; without it
    // the checks inside could be skipped unnoticed.
    expectModal([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Memorized Single Sets"));
        EXPECT_EQ(cell(grid(w, "TDBGridMem"), 0, 3), QStringLiteral("No sets have been created."));
        click(tool(w, 1)); // Edit and Delete do nothing on the empty list
        click(tool(w, 2));
        EXPECT_TRUE(script().messages().isEmpty());
        clickButton(w, "cmdAccept"); // nothing to choose: closed
    }, QStringLiteral("frmWorkoutInsertMemSingle"));
    key(Qt::Key_F10);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(workouts::ReadLines(db(), wk).empty());

    // The intervals are picked for their display: 90 seconds shows as 01:30, while 3700 seconds is
    // more than an hour and shows as the cap 59:59. The distances 100 and 50 put Kick first when
    // energy ties, and the reps 4 and 10 put Free first when sorted by reps.
    workouts::AddMemSet(db(), set(4, 100, 90, "Free"));
    workouts::AddMemSet(db(), set(10, 50, 3700, "Kick"));
    QString caption, interval;
    expectModal([&](QWidget* w) {
        QTableView* sets = grid(w, "TDBGridMem");
        ASSERT_EQ(rows(sets), 2);
        EXPECT_EQ(sortedBy(sets), 4); // opens sorted by energy
        EXPECT_EQ(cell(sets, 0, 3), QStringLiteral("Kick")); // energy, then distance
        EXPECT_EQ(cell(sets, 0, 2), QStringLiteral("59:59"));
        EXPECT_EQ(cell(sets, 1, 2), QStringLiteral("01:30"));
        clickHeading(sets, 0);
        EXPECT_EQ(cell(sets, 0, 3), QStringLiteral("Free"));
        EXPECT_EQ(sortedBy(sets), 0);
        clickHeading(sets, 5); // Type does not sort
        EXPECT_EQ(sortedBy(sets), 0);

        // Edit hands the stored seconds to the editor, so an unchanged save keeps 3700.
        clickCell(sets, 1, 0);
        expectModal([&](QWidget* d) {
            caption = d->windowTitle();
            interval = find<QLineEdit>(d, "txtSet(2)")->text();
            clickButton(d, "cmdSave(0)");
        }, QStringLiteral("frmWorkoutLineAddEdit"));
        click(tool(w, 1));
        EXPECT_EQ(caption, QStringLiteral("Edit Memorized Single Set"));
        // Kick is row 1 in the window, which is sorted by reps, but entry 0 here, because the list
        // read from the database does not follow the window's order.
        EXPECT_EQ(workouts::ListMemSets(db())[0].interval, 3700);

        expectModal([&](QWidget* d) {
            caption = d->windowTitle();
            fillEditor(d, "3", "200", "300", "Pull");
        }, QStringLiteral("frmWorkoutLineAddEdit"));
        click(tool(w, 0));
        EXPECT_EQ(caption, QStringLiteral("Add Single Set to Memorized List"));
        // With the order still by reps the new 3 x 200 does not land at the end, so the check goes
        // through the current row instead of a fixed one.
        ASSERT_EQ(rows(sets), 3);
        EXPECT_EQ(cell(sets, currentRow(sets), 3), QStringLiteral("Pull")); // the new set is current

        // The answer is queued before the click, since the question is asked and answered within
        // it. No must leave all three rows in place.
        script().answer(MsgResult::No);
        click(tool(w, 2));
        EXPECT_EQ(rows(sets), 3);
        // Row 2 is the 10 x 50 Kick, the last by reps. Deleting the last row leaves the selection
        // without a row at its old place, so it has to move up to row 1.
        clickCell(sets, 2, 0);
        script().answer(MsgResult::Yes);
        click(tool(w, 2));
        EXPECT_EQ(script().messages().last(), QStringLiteral("Delete highlighted set ?"));
        EXPECT_EQ(rows(sets), 2);
        EXPECT_EQ(currentRow(sets), 1); // the new last row

        if (!screenshots().isEmpty()) {
            w->resize(w->sizeHint().expandedTo(QSize(640, 360)));
            EXPECT_TRUE(w->grab().save(screenshots() + "/frmWorkoutInsertMemSingle.png"));
        }
        clickCell(sets, 0, 0); // by reps: 3 x 200 Pull, 4 x 100 Free
        clickButton(w, "cmdAccept");
    }, QStringLiteral("frmWorkoutInsertMemSingle"));
    // Focus goes back to the lines before the key is pressed, so that F10 is given where a user
    // would press it.
    click(lines(planner));
    key(Qt::Key_F10);
    // The chosen set went into the workout.
    const std::vector<workouts::StoredLine> added = workouts::ReadLines(db(), wk);
    // The size is asserted, not just expected, because the checks below index the vector and must
    // not run when it is empty.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].reps, 3);
    EXPECT_EQ(added[0].interval, 180); // 300 typed is 3:00
    EXPECT_EQ(added[0].desc, QStringLiteral("Pull"));
}

// Enter chooses by keys alone: in the single sets' list it takes the current set, in the circuit's
// name window it saves the typed name, and in the equal-time alternatives of a line (which start in
// their list, not on the tool bar) it takes the current one. A window Enter left open is closed.
TEST_F(MemorisedWindowsTest, EnterChoosesInTheListsAndSavesTheName) {
    workouts::AddMemSet(db(), set(4, 100, 90, "Free"));
    workouts::AddMemSet(db(), set(10, 50, 60, "Kick"));
    QWidget* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    QString start, chosen;
    expectModal([&](QWidget* w) {
        // Focus and the current set are noted before Enter, as the window is expected to be gone
        // afterwards. The stored line is later compared with the noted name, so the test does not
        // depend on which set the list puts first.
        start = focused() ? focused()->objectName() : QString();
        QTableView* sets = grid(w, "TDBGridMem");
        chosen = cell(sets, currentRow(sets), 3);
        key(Qt::Key_Return);
        if (w->isVisible()) w->close();
    }, QStringLiteral("frmWorkoutInsertMemSingle"));
    click(lines(planner));
    key(Qt::Key_F10);
    EXPECT_EQ(start, "TDBGridMem");
    std::vector<workouts::StoredLine> added = workouts::ReadLines(db(), wk);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].desc, chosen);

    QString named;
    expectModal([&](QWidget* w) {
        // The name window's handler is registered inside the circuit window's handler, just before
        // the click on Add that opens it. The outer window stays open meanwhile and then shows the
        // saved name in its first row.
        expectModal([](QWidget* d) {
            typeOver(d, "txtName", QStringLiteral("Main set"));
            key(Qt::Key_Return);
            if (d->isVisible()) d->close();
        }, QStringLiteral("frmWorkoutInsertMemCirName"));
        click(tool(w, 0));
        named = cell(grid(w, "TDBGridCirName"), 0, 0);
        click(tool(w, 6));
    }, QStringLiteral("frmWorkoutInsertMemCircuit"));
    click(lines(planner));
    key(Qt::Key_F11);
    EXPECT_EQ(named, QStringLiteral("Main set"));

    // The alternatives of the first line, offered by a right click on its description.
    QTableView* workout = lines(planner);
    int reps = 0;
    expectModal([&](QWidget* w) {
        start = focused() ? focused()->objectName() : QString();
        QTableView* alternatives = grid(w, "TDBGridPerm");
        // Moves one row off the starting alternative, down where there is a row below and up
        // otherwise, so that Enter must take a moved selection and not merely the one the window
        // opened with.
        key(currentRow(alternatives) + 1 < rows(alternatives) ? Qt::Key_Down : Qt::Key_Up);
        // The text has the form "7 x 100 on 0:51", so the part before the first blank is the
        // number of reps. Text of another form would give 0, which is ruled out below before the
        // stored line is trusted to match.
        reps = cell(alternatives, currentRow(alternatives), 1).section(QLatin1Char(' '), 0, 0).toInt();
        key(Qt::Key_Return);
        if (w->isVisible()) w->close();
    }, QStringLiteral("frmWorkoutPermutations"));
    // The event goes to the viewport, so the point is in the viewport's coordinates. It is the
    // middle of the description cell, because the cell under the pointer decides what the right
    // click offers.
    const QPoint at = workout->visualRect(workout->model()->index(0, WorkoutLinesModel::Text)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, workout->viewport()->mapToGlobal(at));
    QApplication::sendEvent(workout->viewport(), &rightClick);
    settle();
    EXPECT_EQ(start, "TDBGridPerm");
    added = workouts::ReadLines(db(), wk);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(reps, 0);
    EXPECT_EQ(added[0].reps, reps);
}

// Builds one circuit through its title, two sets and a note, deletes the note, inserts the circuit
// into the workout and then deletes the title. Row numbers in the later steps depend on the
// earlier ones.
TEST_F(MemorisedWindowsTest, CircuitTitlesLinesAndSelection) {
    // The cycles box is compared with the session's own start parameters, so the check holds
    // whatever number of circuit reps they contain.
    basDKUtil::StartParameters defaults;
    basDKUtil::gSetStartParmeters(session(), defaults);
    QWidget* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    expectModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Memorized Circuit Sets"));
        QTableView* titles = grid(w, "TDBGridCirName");
        QTableView* circuit = grid(w, "TDBGridMem");
        EXPECT_EQ(cell(titles, 0, 0), QStringLiteral("No circuit titles have been created."));
        EXPECT_EQ(find<QLineEdit>(w, "txtCycles")->text(), QString::number(defaults.circuitReps));
        // Without a title there is nothing to delete, rename or add a line to. No handler is
        // registered for these clicks, since none of them may open a window or ask anything.
        click(tool(w, 2));                // Delete
        click(tool(w, 1));                // Rename
        clickButton(w, "cmdAddEdit(0)"); // a set line
        EXPECT_TRUE(script().messages().isEmpty());

        // A title with an empty name is not added; a named one is, and becomes current.
        expectModal([](QWidget* d) {
            typeOver(d, "txtName", QStringLiteral("   "));
            clickButton(d, "cmdSave(0)");
        }, QStringLiteral("frmWorkoutInsertMemCirName"));
        click(tool(w, 0));
        EXPECT_EQ(cell(titles, 0, 0), QStringLiteral("No circuit titles have been created."));
        expectModal([](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Memorized Circuit Name"));
            typeOver(d, "txtName", QStringLiteral(" Main set "));
            clickButton(d, "cmdSave(0)");
        }, QStringLiteral("frmWorkoutInsertMemCirName"));
        click(tool(w, 0));
        ASSERT_EQ(rows(titles), 1);
        EXPECT_EQ(cell(titles, 0, 0), QStringLiteral("Main set"));
        EXPECT_EQ(cell(titles, 0, 3), QStringLiteral("0.0"));
        EXPECT_EQ(cell(circuit, 0, 4), QStringLiteral("No lines have been added."));

        QString caption;
        expectModal([&](QWidget* d) {
            caption = d->windowTitle();
            // Times are typed as digits without a colon: 130 means 1:30, stored as 90 seconds, and
            // the 100 typed for the next set means 1:00, or 60 seconds.
            fillEditor(d, "4", "100", "130", "Free");
        }, QStringLiteral("frmWorkoutLineAddEdit"));
        clickButton(w, "cmdAddEdit(2)");
        EXPECT_EQ(caption, QStringLiteral("Add Line 1"));
        EXPECT_EQ(currentRow(circuit), 0); // the new line is current
        expectModal([&](QWidget* d) {
            caption = d->windowTitle();
            fillEditor(d, "2", "50", "100", "Kick");
        }, QStringLiteral("frmWorkoutLineAddEdit"));
        doubleClickCell(circuit, 1, 0); // on the End row: appended
        EXPECT_EQ(caption, QStringLiteral("Add Set in front of Line 2"));
        QStringList cut;
        expectModal([&](QWidget* d) {
            caption = d->windowTitle();
            settle(); // fitted to its title once it has taken its size for a note
            cut = kvrtest::cutTitles(d);
            typeOver(d, "txtSet(3)", QStringLiteral("Easy"));
            clickButton(d, "cmdSave(0)");
        }, QStringLiteral("frmWorkoutLineAddEdit"));
        clickCell(circuit, 0, 0);
        key(Qt::Key_F5); // a note line
        EXPECT_EQ(caption, QStringLiteral("Add Note in front of Line 1"));
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(currentRow(circuit), 1); // the former line 1
        // Two sets, the note and the End row make four rows. The End row is part of the grid but
        // not of the stored circuit.
        ASSERT_EQ(rows(circuit), 4);
        EXPECT_EQ(cell(circuit, 0, 4), QStringLiteral("Easy"));
        EXPECT_EQ(cell(circuit, 3, 4), QStringLiteral("End"));
        EXPECT_EQ(cell(circuit, 1, 3), QStringLiteral("01:30"));
        const qint64 cirNo = workouts::ListMemCircuits(db()).at(0).cirNo;
        EXPECT_EQ(workouts::ReadMemCircuitLines(db(), cirNo).at(1).interval, 90);
        // The title sums up its circuit: three lines with the note counted, 4 x 100 plus 2 x 50
        // makes 500, and 4 x 90 plus 2 x 60 seconds makes 480 seconds, shown as 8.0 minutes.
        EXPECT_EQ(cell(titles, 0, 1), QStringLiteral("3"));
        EXPECT_EQ(cell(titles, 0, 2), QStringLiteral("500"));
        EXPECT_EQ(cell(titles, 0, 3), QStringLiteral("8.0"));

        // Deleting a line asks first.
        clickCell(circuit, 0, 0);
        // The button is answered No and the key F7 Yes, which covers both ways to the same
        // command. After the note is gone, Free is the first line again.
        script().answer(MsgResult::No);
        clickButton(w, "cmdAddEdit(3)");
        EXPECT_EQ(script().messages().last(), QStringLiteral("Delete Line 1 ?"));
        EXPECT_EQ(rows(circuit), 4);
        script().answer(MsgResult::Yes);
        key(Qt::Key_F7);
        EXPECT_EQ(rows(circuit), 3);
        EXPECT_EQ(cell(circuit, 0, 4), QStringLiteral("Free"));

        if (!screenshots().isEmpty()) {
            EXPECT_TRUE(w->grab().save(screenshots() + "/frmWorkoutInsertMemCircuit.png"));
        }
        // The blank is dropped as the text is typed, so "1 2" counts as 12 cycles, the number
        // found in the stored lines below.
        typeOver(w, "txtCycles", QStringLiteral("1 2"));
        clickButton(w, "cmdAccept");
    }, QStringLiteral("frmWorkoutInsertMemCircuit"));
    key(Qt::Key_F11);
    // The circuit went into the workout with the cycles typed and the stored intervals.
    std::vector<workouts::StoredLine> added = workouts::ReadLines(db(), wk);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].circuitReps, 12);
    EXPECT_EQ(added[0].interval, 90);

    expectModal([&](QWidget* w) {
        script().answer(MsgResult::Yes);
        click(tool(w, 2));
        EXPECT_EQ(script().messages().last(), QStringLiteral("Delete highlighted name and its circuit sets ?"));
        EXPECT_EQ(cell(grid(w, "TDBGridCirName"), 0, 0), QStringLiteral("No circuit titles have been created."));
        click(tool(w, 6));
    }, QStringLiteral("frmWorkoutInsertMemCircuit"));
    // Deleting the title must take its sets out of MemCirSets too. The two lines already in the
    // workout stay, because inserting a circuit copies it.
    click(lines(planner));
    key(Qt::Key_F11);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MemCirSets").toInt(), 0);
    EXPECT_EQ(workouts::ReadLines(db(), wk).size(), 2u);
}

TEST_F(MemorisedWindowsTest, PlannerMemorisesAndInsertsSetsAndCircuits) {
    workouts::LineValues v;
    v.reps = 4, v.dist = 100, v.interval = 90, v.desc = "A";
    workouts::StoreInsertSingle(db(), wk, 0, v);
    v.reps = 2, v.dist = 50, v.interval = 60, v.desc = "B";
    workouts::StoreInsertCircuit(db(), wk, 2, v);
    QWidget* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    QTableView* grid = lines(planner);
    ASSERT_EQ(rows(grid), 3);

    clickCell(grid, 2, 0); // the End row
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(script().messages().last(), QStringLiteral("The End row is not a valid set that can be memorized."));
    clickCell(grid, 0, 0);
    script().answer(MsgResult::Yes);
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(script().messages().last(), QStringLiteral("Memorize line 1 ?"));
    EXPECT_EQ(workouts::ListMemSets(db()).size(), 1u);
    clickCell(grid, 1, 0);
    script().answer(MsgResult::Yes);
    clickButton(planner, "cmdAddEdit(10)");
    EXPECT_EQ(script().messages().last(), QStringLiteral("Memorize lines 2 through 2 in this circuit set ?"));
    ASSERT_EQ(workouts::ListMemCircuits(db()).size(), 1u);
    EXPECT_EQ(workouts::ListMemCircuits(db())[0].name, QStringLiteral("Circuit0001"));

    // Insert the memorised set in front of line 2, then the circuit at the end with 3 cycles.
    expectModal([](QWidget* d) { clickButton(d, "cmdAccept"); }, QStringLiteral("frmWorkoutInsertMemSingle"));
    clickButton(planner, "cmdAddEdit(8)");
    std::vector<workouts::StoredLine> stored = workouts::ReadLines(db(), wk);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].desc, QStringLiteral("A"));
    EXPECT_EQ(currentRow(grid), 2); // still on the former line 2
    // Row 3 is the End row now that there are three lines, so the circuit is appended.
    clickCell(grid, 3, 0);
    expectModal([](QWidget* d) {
        typeOver(d, "txtCycles", QStringLiteral("3"));
        clickButton(d, "cmdAccept");
    }, QStringLiteral("frmWorkoutInsertMemCircuit"));
    key(Qt::Key_F11);
    stored = workouts::ReadLines(db(), wk);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3].type, QStringLiteral("C"));
    EXPECT_EQ(stored[3].circuitReps, 3);
    EXPECT_EQ(currentRow(grid), 3); // the first inserted line

    // A chooser closed without a choice writes nothing.
    expectModal([](QWidget* d) { click(tool(d, 6)); }, QStringLiteral("frmWorkoutInsertMemSingle"));
    clickButton(planner, "cmdAddEdit(8)");
    EXPECT_EQ(workouts::ReadLines(db(), wk).size(), 4u);
}

} // namespace
