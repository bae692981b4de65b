#include "PlannerTestSupport.h"

#include "core/athletes/Athletes.h"
#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "platform/db/RowSet.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

using namespace kvr;
using namespace plannertest;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

class PlannerWindowsTest : public SampleDatabaseTest {
protected:
    // The descriptions of a workout's lines, in line order.
    QStringList lineDescs(qint32 wkPtr) {
        QStringList out;
        for (const workouts::StoredLine& l : workouts::ReadLines(db(), wkPtr))
            out << (l.desc.isEmpty() ? l.note : l.desc);
        return out;
    }
    qint32 emptyWorkout() {
        db().execute("INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, rest_period, "
                     "course_yls) VALUES (9, '2026-12-20', '1', ' ', 960, 0, 'Y')");
        return db().scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
    }
    // Single sets of 1 x 100 on 1:30, one for each description, added after the workout's last line.
    void addSingles(qint32 wkPtr, std::initializer_list<const char*> descs) {
        for (const char* d : descs) {
            workouts::LineValues v;
            v.reps = 1;
            v.dist = 100;
            v.interval = 90;
            v.desc = QString::fromLatin1(d);
            workouts::StoreInsertSingle(db(), wkPtr, int(lineDescs(wkPtr).size()) + 1, v);
        }
    }
    // The workout the list shows as current (its number looked up).
    qint32 currentWkPtr(const QWidget* planner) {
        QTableView* list = workoutList(planner);
        const QString number = cell(list, currentRow(list), WorkoutListModel::Num);
        return db().scalar("SELECT wk_ptr FROM WkParam WHERE wk_num = ?", {number.toInt()}).toInt();
    }
    static QString caption(const QWidget* planner) { return find<QLabel>(planner, QStringLiteral("lblWkLines"))->text(); }
    static QComboBox* users(const QWidget* planner) { return find<QComboBox>(planner, QStringLiteral("cboUser")); }
    // Answers the next line editor: fields typed, then OK.
    static void answerEditor(QString* caption, const QString& reps, const QString& dist, const QString& interval,
                             const QString& desc) {
        expectModal([=](QWidget* d) {
            if (caption) *caption = d->windowTitle();
            fillEditor(d, reps, dist, interval, desc);
        }, QStringLiteral("frmWorkoutLineAddEdit"));
    }
    // A key that must not open the line editor: an editor that opens all the same is cancelled.
    static void refusedKey(int key) {
        onNextModal([](QWidget* d) {
            ADD_FAILURE() << "the line editor opened";
            clickButton(d, "cmdSave(1)");
        }, QStringLiteral("frmWorkoutLineAddEdit"));
        WindowTest::key(key);
        cancelModalWaits();
    }
};

TEST_F(PlannerWindowsTest, ListsTheDemoWorkoutsAndLaysOutTheLatest) {
    chooseSwimmer(3);
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Workouts"));
    QTableView* list = workoutList(w);
    QTableView* grid = lines(w);
    EXPECT_TRUE(users(w)->isVisibleTo(w));
    EXPECT_EQ(users(w)->itemText(0), QStringLiteral("All Users"));
    EXPECT_EQ(rows(list), 1); // the swimmer's
    listAllUsers(w);
    ASSERT_EQ(rows(list), 3);
    EXPECT_EQ(currentWkPtr(w), 3);
    EXPECT_EQ(currentRow(list), 2); // the latest by date and start time
    EXPECT_EQ(cell(list, 2, WorkoutListModel::Start), QStringLiteral("04:30 PM "));
    EXPECT_EQ(cell(list, 0, WorkoutListModel::Rest), QStringLiteral("0:15"));
    // Workout 3: six lines and the End row; the list shows the totals the engine stored.
    EXPECT_EQ(rows(grid), 7);
    EXPECT_EQ(cell(grid, 6, 1), QStringLiteral("End"));
    EXPECT_TRUE(cell(grid, 6, 4).contains(QStringLiteral("1,000"))) << cell(grid, 6, 4).toStdString();
    EXPECT_TRUE(cell(grid, 6, 4).contains(QStringLiteral(" Yards"))) << cell(grid, 6, 4).toStdString();
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Yards"));
    EXPECT_EQ(grid->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("50 Pace"));
    EXPECT_TRUE(caption(w).startsWith(QStringLiteral("Wk #3 - "))) << caption(w).toStdString();

    // Sorting by user name, then descending; start time does nothing.
    const QString first = basDKUtil::DKUserName(session(), QStringLiteral("1"), 5);
    const QString third = basDKUtil::DKUserName(session(), QStringLiteral("3"), 5);
    ASSERT_NE(first, third);
    clickHeading(list, WorkoutListModel::User);
    EXPECT_EQ(cell(list, 0, WorkoutListModel::User), first);
    EXPECT_EQ(currentWkPtr(w), 3); // the current workout stays current
    clickHeading(list, WorkoutListModel::User);
    EXPECT_EQ(cell(list, 0, WorkoutListModel::User), third);
    clickHeading(list, WorkoutListModel::Start);
    EXPECT_EQ(cell(list, 0, WorkoutListModel::User), third);
    // One swimmer's workouts.
    pick(users(w), 1);
    EXPECT_EQ(rows(list), 1);
    EXPECT_TRUE(find<QAction>(w, QStringLiteral("mnuSaveAs"))->isEnabled());
    EXPECT_TRUE(find<QPushButton>(w, QStringLiteral("cmdAddEdit(8)"))->isEnabled());

    if (!screenshots().isEmpty()) {
        listAllUsers(w);
        clickCell(list, 0, 0);
        EXPECT_TRUE(w->grab().save(screenshots() + "/frmWorkout.png"));
        expectModal([](QWidget* header) {
            EXPECT_TRUE(header->grab().save(screenshots() + "/frmWorkoutAddEdit.png"));
            clickButton(header, "cmdSave(1)");
        }, QStringLiteral("frmWorkoutAddEdit"));
        click(tool(w, 1));
        expectModal([](QWidget* line) {
            EXPECT_TRUE(line->grab().save(screenshots() + "/frmWorkoutLineAddEdit.png"));
            clickButton(line, "cmdSave(1)");
        }, QStringLiteral("frmWorkoutLineAddEdit"));
        doubleClickCell(grid, 0, WorkoutLinesModel::Text);
    }
}

TEST_F(PlannerWindowsTest, EmptyListAddEditAndDelete) {
    db().execute("DELETE FROM Workout");
    db().execute("DELETE FROM WkParam");
    chooseSwimmer(3);
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    listAllUsers(w); // the workout added belongs to no swimmer
    QTableView* list = workoutList(w);
    click(tool(w, 1));
    click(tool(w, 2));
    EXPECT_EQ(script().messages(), (QStringList{"Nothing to edit; click Add.", "Nothing to delete."}));
    EXPECT_EQ(cell(lines(w), 0, 4), QStringLiteral("No details"));

    QString title, number;
    expectModal([&](QWidget* d) {
        title = d->windowTitle();
        number = find<QLineEdit>(d, "txtWkNum")->text();
        typeOver(d, "txtStartTime", QStringLiteral("13:00 PM"));
        clickButton(d, "cmdSave(0)"); // refused
        typeOver(d, "txtStartTime", QStringLiteral("06:15 AM"));
        clickButton(d, "cmdSave(0)");
    }, QStringLiteral("frmWorkoutAddEdit"));
    click(tool(w, 0));
    EXPECT_EQ(title, QStringLiteral("Add New Workout"));
    EXPECT_EQ(number, QStringLiteral("1"));
    EXPECT_EQ(script().messages().last(), QStringLiteral("Start time is invalid."));
    ASSERT_EQ(rows(list), 1);
    EXPECT_EQ(db().scalar("SELECT group_abbr FROM WkParam").toString(), QStringLiteral("0"));
    EXPECT_EQ(db().scalar("SELECT start_time FROM WkParam").toInt(), 6 * 60 + 15);
    EXPECT_EQ(cell(list, 0, WorkoutListModel::User), QStringLiteral("Unknown"));
    EXPECT_EQ(cell(lines(w), 0, 2), QStringLiteral("06:15 AM ")); // the placeholder shows the start time
    EXPECT_EQ(cell(list, 0, WorkoutListModel::Distance), QStringLiteral("0M"));

    script().answer(MsgResult::No);
    click(tool(w, 2));
    EXPECT_EQ(rows(list), 1);
    script().answer(MsgResult::Yes);
    click(tool(w, 2));
    EXPECT_TRUE(script().messages().last().startsWith(QStringLiteral("Delete Workout #1 dated ")));
    EXPECT_EQ(rows(list), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0);
}

// The list shows a workout's date in words; the lines' caption and the delete question show it in
// the user's order (here year first), also for a workout chosen in the list.
TEST_F(PlannerWindowsTest, DatesShowInWordsAndInTheUsersOrder) {
    struct Restore {
        Restore() { kvrtest::useDateOrder(2); }
        ~Restore() { kvrtest::useDateOrder(-1); }
    } yearFirst;
    chooseSwimmer(3);
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    QTableView* list = workoutList(w);
    ASSERT_EQ(rows(list), 1);
    EXPECT_EQ(cell(list, 0, WorkoutListModel::Date), QStringLiteral("Wed 09 Dec 2026"));
    EXPECT_EQ(caption(w), QStringLiteral("Wk #3 - Wednesday 2026/12/09"));

    listAllUsers(w);
    ASSERT_EQ(rows(list), 3);
    clickCell(list, 0, WorkoutListModel::Num);
    EXPECT_EQ(cell(list, 0, WorkoutListModel::Date), QStringLiteral("Tue 08 Dec 2026"));
    EXPECT_EQ(caption(w), QStringLiteral("Wk #1 - Tuesday 2026/12/08"));
    script().answer(MsgResult::No);
    click(tool(w, 2));
    EXPECT_EQ(script().messages().last(), QStringLiteral("Delete Workout #1 dated 2026/12/08 ?"));
    EXPECT_EQ(rows(list), 3);
}

// A workout date that is no date (day first here) is refused by name with the form it takes, one
// outside 1960-2050 with that range: the dialog stays open with the keyboard in the box and nothing
// is written; Workout Find says so too.
TEST_F(PlannerWindowsTest, AWorkoutDateThatIsNoDateIsRefusedAndNothingIsStored) {
    struct Restore {
        Restore() { kvrtest::useDateOrder(1); }
        ~Restore() { kvrtest::useDateOrder(-1); }
    } dayFirst;
    const QString refusal = QStringLiteral("Workout Date is invalid.\r") + DateBox::expectedForm();
    chooseSwimmer(3);
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(currentWkPtr(w), 3);
    const auto storedDate = [this] { return db().scalar("SELECT wk_date FROM WkParam WHERE wk_ptr = 3").toDate(); };
    const QDate before = storedDate();
    const qint64 workouts = db().scalar("SELECT COUNT(*) FROM WkParam").toLongLong();
    // The date typed over the box's text, then Alt+O: true when a refusal was shown.
    const auto typeDateAndOk = [](QWidget* dialog, const char* box, const QString& text) {
        WindowTest::typeOver(find<DateBox>(dialog, QString::fromLatin1(box))->lineEdit(), text);
        const qsizetype shown = script().messages().size();
        key(Qt::Key_O, Qt::AltModifier);
        return QTest::qWaitFor([&] { return script().messages().size() > shown || !dialog->isVisible(); }, 3000) &&
               script().messages().size() > shown;
    };
    const auto stillOpenInTheBox = [](QWidget* dialog, const char* box) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(focused(), find<DateBox>(dialog, QString::fromLatin1(box))->lineEdit());
    };

    bool refused = false;
    expectModal([&](QWidget* d) {
        refused = typeDateAndOk(d, "SSDateWkOut", QStringLiteral("30/2/2026"));
        stillOpenInTheBox(d, "SSDateWkOut");
        EXPECT_EQ(storedDate(), before);
        EXPECT_FALSE(typeDateAndOk(d, "SSDateWkOut", QStringLiteral("10/12/2026"))); // a date: saved
    }, QStringLiteral("frmWorkoutAddEdit"));
    click(tool(w, 1)); // Edit
    EXPECT_TRUE(refused);
    EXPECT_EQ(storedDate(), QDate(2026, 12, 10));

    // Add, and Workout Find (the list is in date order), each left with Esc after the refusal. A
    // whole date outside the boxes' range is refused with the range.
    const QString range =
        QStringLiteral("Workout Date is invalid.\rThe date must be from Jan 01, 1960 to Jan 01, 2050.");
    const struct {
        const char* dialog;
        int tool;
        const char* typed;
        bool outOfRange;
    } others[] = {{"frmWorkoutAddEdit", 0, "31/02/2026", false}, {"frmDKSearch", 4, "32/13/2026", false},
                  {"frmWorkoutAddEdit", 0, "31/12/1959", true},  {"frmDKSearch", 4, "02/01/2050", true}};
    for (const auto& c : others) {
        refused = false;
        expectModal([&](QWidget* d) {
            refused = typeDateAndOk(d, "SSDateWkOut", QString::fromLatin1(c.typed));
            stillOpenInTheBox(d, "SSDateWkOut");
            key(Qt::Key_Escape);
        }, QString::fromLatin1(c.dialog));
        click(tool(w, c.tool));
        EXPECT_TRUE(refused) << c.dialog;
        EXPECT_EQ(script().messages().last(), c.outOfRange ? range : refusal) << c.typed;
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM WkParam").toLongLong(), workouts);
    EXPECT_EQ(script().messages().size(), 5);
    EXPECT_EQ(currentWkPtr(w), 3);
}

TEST_F(PlannerWindowsTest, CircuitsAndDragAndDropThroughTheModel) {
    const qint32 wk = emptyWorkout();
    addSingles(wk, {"a", "b", "c"});
    chooseSwimmer(1); // its owner
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(currentWkPtr(w), wk);
    QTableView* grid = lines(w);
    QString caption;
    answerEditor(&caption, "4", "50", "45", "x");
    clickCell(grid, 1, 0);
    key(Qt::Key_F4);
    EXPECT_EQ(caption, QStringLiteral("Insert New Circuit in front of Line 2"));
    answerEditor(&caption, "2", "50", "45", "y");
    clickCell(grid, 2, 0); // the single set after the one-line circuit
    key(Qt::Key_F3);
    EXPECT_EQ(caption, QStringLiteral("Add to Circuit Set ending on Line 2"));
    auto stored = workouts::ReadLines(db(), wk);
    ASSERT_EQ(lineDescs(wk), (QStringList{"a", "x", "y", "b", "c"}));
    EXPECT_EQ(stored[2].circuitLine, 2);
    EXPECT_EQ(stored[1].circuitTot, 2);
    EXPECT_EQ(cell(grid, 1, 3), QStringLiteral("4x {"));
    EXPECT_EQ(cell(grid, 2, 3), QStringLiteral("{"));

    // Inside a circuit single sets and new circuits are refused.
    clickCell(grid, 2, 0);
    refusedKey(Qt::Key_F2);
    refusedKey(Qt::Key_F4);
    EXPECT_EQ(script().messages().mid(script().messages().size() - 2),
              QStringList(2, QStringLiteral("Use the Add Circuit button to insert a line within a circuit.")));

    // Drag line 5 (c) onto line 3 (position 2 of the circuit): it joins the circuit. The drag is
    // handed to the grid's model as a drop delivers it.
    QAbstractItemModel* m = grid->model();
    EXPECT_FALSE(m->flags(m->index(5, 0)).testFlag(Qt::ItemIsDragEnabled)); // the End row
    std::unique_ptr<QMimeData> data(m->mimeData({m->index(4, 0)}));
    ASSERT_TRUE(data);
    m->dropMimeData(data.get(), Qt::MoveAction, -1, -1, m->index(2, 0));
    settle();
    EXPECT_EQ(lineDescs(wk), (QStringList{"a", "x", "c", "y", "b"}));
    stored = workouts::ReadLines(db(), wk);
    EXPECT_EQ(stored[2].type, QStringLiteral("C"));
    EXPECT_EQ(stored[2].circuitLine, 2);
    EXPECT_EQ(stored[3].circuitTot, 3);
    EXPECT_EQ(stored[2].circuitReps, 4);
    EXPECT_EQ(currentRow(grid), 2);
    // And out again, onto the End row.
    data.reset(m->mimeData({m->index(2, 0)}));
    m->dropMimeData(data.get(), Qt::MoveAction, -1, -1, m->index(5, 0));
    settle();
    EXPECT_EQ(lineDescs(wk), (QStringList{"a", "x", "y", "b", "c"}));
    stored = workouts::ReadLines(db(), wk);
    EXPECT_EQ(stored[4].type, QStringLiteral("S"));
    EXPECT_EQ(stored[1].circuitTot, 2);
    EXPECT_EQ(currentRow(grid), 4);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Workout WHERE wk_line = 999").toInt(), 0);
}

TEST_F(PlannerWindowsTest, CtrlUpAndDownMoveTheCurrentLineAsTheDragDoes) {
    const qint32 wk = emptyWorkout();
    addSingles(wk, {"a", "b", "c", "x", "y", "d"});
    // Lines 4 and 5 (x, y) make a circuit of two, three times.
    db().execute("UPDATE Workout SET wk_type = 'C', circuit_line = wk_line - 3, circuit_tot = 2, circuit_reps = 3 "
                 "WHERE wk_ptr = ? AND wk_line IN (4, 5)",
                 {wk});
    chooseSwimmer(1);
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(currentWkPtr(w), wk);
    QTableView* grid = lines(w);
    clickCell(grid, 2, 0); // line 3, c
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(lineDescs(wk), (QStringList{"a", "c", "b", "x", "y", "d"}));
    EXPECT_EQ(currentRow(grid), 1); // the moved line stays current
    // Down onto a circuit's first line: in front of the circuit, still single.
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(lineDescs(wk), (QStringList{"a", "b", "c", "x", "y", "d"}));
    EXPECT_EQ(currentRow(grid), 2);
    EXPECT_EQ(workouts::ReadLines(db(), wk)[2].type, QStringLiteral("S"));
    // Down once more, onto the circuit's second line: it joins the circuit.
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(lineDescs(wk), (QStringList{"a", "b", "x", "c", "y", "d"}));
    EXPECT_EQ(currentRow(grid), 3);
    const auto stored = workouts::ReadLines(db(), wk);
    EXPECT_EQ(stored[3].type, QStringLiteral("C"));
    EXPECT_EQ(stored[3].circuitLine, 2);
    EXPECT_EQ(stored[3].circuitReps, 3);
    EXPECT_EQ(stored[4].circuitTot, 3);
    // The first line goes no further up, the last no further down; the End row does not move.
    clickCell(grid, 0, 0);
    key(Qt::Key_Up, Qt::ControlModifier);
    clickCell(grid, 5, 0);
    key(Qt::Key_Down, Qt::ControlModifier);
    clickCell(grid, 6, 0);
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(lineDescs(wk), (QStringList{"a", "b", "x", "c", "y", "d"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Workout WHERE wk_line = 999").toInt(), 0);
}

TEST_F(PlannerWindowsTest, OneSwimmerHidesTheUserFilter) {
    // The other swimmers deleted with their rows; workout 3 first given to the generic owner (as Add
    // with "All Users" stores it), so a workout of a number above the swimmer's own stays.
    db().execute("UPDATE WkParam SET group_abbr = '0' WHERE wk_num = 3");
    QList<qint32> others;
    for (db::RowSet r = db().openRowSet("SELECT Athlete FROM ATHLETE WHERE Athlete <> 1"); !r.eof(); r.moveNext())
        others << r.value(0).toInt();
    for (const qint32 key : others) ASSERT_TRUE(athletes::RemoveOneAthletesRecords(session(), db(), key));
    settle(); // the notice of the rows written
    chooseSwimmer(1);
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(users(w)->isVisibleTo(w));
    // The list holds that swimmer's workouts.
    QTableView* list = workoutList(w);
    ASSERT_EQ(rows(list), 1);
    EXPECT_EQ(cell(list, 0, WorkoutListModel::Num), QStringLiteral("1"));
    EXPECT_EQ(db().scalar("SELECT group_abbr FROM WkParam WHERE wk_num = 1").toString(), QStringLiteral("1"));
    // Add proposes one above the highest number of any owner.
    QString number;
    expectModal([&](QWidget* d) {
        number = find<QLineEdit>(d, "txtWkNum")->text();
        clickButton(d, "cmdSave(1)");
    }, QStringLiteral("frmWorkoutAddEdit"));
    click(tool(w, 0));
    EXPECT_EQ(number, QStringLiteral("4"));
    EXPECT_EQ(rows(list), 1);
}

TEST_F(PlannerWindowsTest, HeaderEditKeepsTheOwnerAndTheGridFollowsTheEngine) {
    chooseSwimmer(3);
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    listAllUsers(w);
    ASSERT_EQ(currentWkPtr(w), 3);
    // The lines grid shows exactly the engine's layout of the workout.
    XArray expected;
    qint32 stress = 0, distance = 0;
    int count = 0;
    const workouts::WorkoutRow row = workouts::ReadWorkout(db(), 3);
    basDKUtil::gGetWorkoutLines(db(), expected, false, 3, stress, distance, count, 50, row.course, row.restPeriod,
                                true, row.startTime, session());
    QTableView* grid = lines(w);
    ASSERT_EQ(rows(grid), expected.count(XArray::Rows));
    for (int r = 0; r < rows(grid); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            EXPECT_EQ(cell(grid, r, c), expected.value(r + 1, c).toString()) << r << "," << c;
    EXPECT_EQ(row.totYards, distance);

    // Taking another workout's number is refused with the number the dialog proposed.
    QString title;
    expectModal([&](QWidget* d) {
        title = d->windowTitle();
        typeOver(d, "txtWkNum", QStringLiteral("2"));
        clickButton(d, "cmdSave(0)");
        typeOver(d, "txtWkNum", QStringLiteral("7"));
        typeOver(d, "txtRestPeriod", QStringLiteral("130"));
        clickButton(d, "cmdSave(0)");
    }, QStringLiteral("frmWorkoutAddEdit"));
    click(tool(w, 1)); // while all users are listed
    EXPECT_EQ(title, QStringLiteral("Edit Workout"));
    EXPECT_EQ(script().messages().last(), QStringLiteral("Workout Number is already assigned.\rTry 3 or higher."));
    const workouts::WorkoutRow edited = workouts::ReadWorkout(db(), 3);
    EXPECT_EQ(edited.wkNum, 7);
    EXPECT_EQ(edited.restPeriod, 90);
    EXPECT_EQ(edited.groupAbbr, QStringLiteral("3")); // the owner stays
    EXPECT_EQ(currentWkPtr(w), 3);
    EXPECT_TRUE(caption(w).startsWith(QStringLiteral("Wk #7 - ")));
}

} // namespace
