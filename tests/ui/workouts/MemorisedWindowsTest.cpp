#include "PlannerTestSupport.h"

#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/memorised/MemorisedSets.h"
#include "ui/workouts/frmWorkout.h"
#include "ui/workouts/frmWorkoutInsertMemCircuit.h"
#include "ui/workouts/frmWorkoutInsertMemSingle.h"

#include <QHeaderView>
#include <QTableView>

using namespace kvr;
using namespace plannertest;
using kvrtest::script;

namespace {

class MemorisedWindowsTest : public SampleDatabaseTest {
protected:
    void SetUp() override {
        SampleDatabaseTest::SetUp();
        db().execute("DELETE FROM MemSets");
        db().execute("DELETE FROM MemCirName");
        db().execute("DELETE FROM MemCirSets");
    }
    workouts::MemSet set(qint32 reps, qint32 dist, qint32 interval, const char* desc) {
        workouts::MemSet s;
        s.reps = reps;
        s.dist = dist;
        s.interval = interval;
        s.desc = QString::fromLatin1(desc);
        return s;
    }
    QString text(const XArray& a, int row, int col) { return a.value(row, col).toString(); }
};

TEST_F(MemorisedWindowsTest, SingleSetsListSortAddEditDeleteAndSelect) {
    {
        frmWorkoutInsertMemSingle w(workspace());
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Memorized Single Sets"));
        EXPECT_EQ(text(w.MemArray(), 1, 3), QStringLiteral("No sets have been created."));
        w.Edit();
        w.Delete(); // nothing asked on the empty list
        EXPECT_TRUE(script().messages().isEmpty());
        w.Select();
        EXPECT_FALSE(w.Accept());
    }
    workouts::AddMemSet(db(), set(4, 100, 90, "Free"));
    workouts::AddMemSet(db(), set(10, 50, 3700, "Kick"));
    frmWorkoutInsertMemSingle w(workspace());
    w.show();
    ASSERT_EQ(w.setCount(), 2);
    EXPECT_EQ(w.sortColumn(), 4); // opens sorted by energy
    EXPECT_EQ(text(w.MemArray(), 1, 3), QStringLiteral("Kick")); // energy, then distance
    EXPECT_EQ(text(w.MemArray(), 1, 2), QStringLiteral("59:59"));
    EXPECT_EQ(text(w.MemArray(), 2, 2), QStringLiteral("01:30"));
    w.SortMemSets(0);
    EXPECT_EQ(text(w.MemArray(), 1, 3), QStringLiteral("Free"));
    EXPECT_EQ(w.sortColumn(), 0);
    w.SortMemSets(5); // Type does not sort
    EXPECT_EQ(w.sortColumn(), 0);

    // Edit hands the stored seconds to the editor, so an unchanged save keeps 3700.
    QString caption, interval;
    w.setCurrentRow(2);
    expectModal([&](QWidget* d) {
        caption = d->windowTitle();
        interval = child<QLineEdit>(d, "txtSet(2)")->text();
        click(d, "cmdSave(0)");
    });
    w.Edit();
    EXPECT_EQ(caption, QStringLiteral("Edit Memorized Single Set"));
    EXPECT_EQ(workouts::ListMemSets(db())[0].interval, 3700);

    expectModal([&](QWidget* d) {
        caption = d->windowTitle();
        fillEditor(d, "3", "200", "300", "Pull");
    });
    w.Add();
    EXPECT_EQ(caption, QStringLiteral("Add Single Set to Memorized List"));
    ASSERT_EQ(w.setCount(), 3);
    EXPECT_EQ(text(w.MemArray(), w.currentRow(), 3), QStringLiteral("Pull")); // the new set is current

    script().answer(MsgResult::No);
    w.Delete();
    EXPECT_EQ(w.setCount(), 3);
    w.setCurrentRow(3);
    script().answer(MsgResult::Yes);
    w.Delete();
    EXPECT_EQ(script().messages().last(), QStringLiteral("Delete highlighted set ?"));
    EXPECT_EQ(w.setCount(), 2);
    EXPECT_EQ(w.currentRow(), 2); // the new last row

    if (!screenshots().isEmpty()) {
        w.resize(w.sizeHint().expandedTo(QSize(640, 360)));
        EXPECT_TRUE(w.grab().save(screenshots() + "/frmWorkoutInsertMemSingle.png"));
    }
    w.setCurrentRow(1); // by reps: 3 x 200 Pull, 4 x 100 Free
    w.Select();
    EXPECT_TRUE(w.Accept());
    EXPECT_EQ(w.NewReps(), 3);
    EXPECT_EQ(w.NewInterval(), 180); // 300 typed is 3:00
    EXPECT_EQ(w.NewDesc(), QStringLiteral("Pull"));
}

TEST_F(MemorisedWindowsTest, CircuitTitlesLinesAndSelection) {
    frmWorkoutInsertMemCircuit w(workspace());
    w.CyclesForCircuit = 4;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Memorized Circuit Sets"));
    EXPECT_EQ(text(w.TitlesArray(), 1, 0), QStringLiteral("No circuit titles have been created."));
    EXPECT_EQ(child<QLineEdit>(&w, "txtCycles")->text(), QStringLiteral("4"));
    w.Delete();
    w.Rename();
    w.InsertMemLine("S");
    EXPECT_TRUE(script().messages().isEmpty());

    // A title with an empty name is not added; a named one is, and becomes current.
    expectModal([](QWidget* d) {
        child<QLineEdit>(d, "txtName")->setText("   ");
        click(d, "cmdSave(0)");
    });
    w.Add();
    EXPECT_EQ(w.titleCount(), 0);
    expectModal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Memorized Circuit Name"));
        child<QLineEdit>(d, "txtName")->setText(" Main set ");
        click(d, "cmdSave(0)");
    });
    w.Add();
    ASSERT_EQ(w.titleCount(), 1);
    EXPECT_EQ(text(w.TitlesArray(), 1, 0), QStringLiteral("Main set"));
    EXPECT_EQ(text(w.TitlesArray(), 1, 3), QStringLiteral("0.0"));
    EXPECT_EQ(text(w.CirArray(), 1, 4), QStringLiteral("No lines have been added."));

    QString caption;
    expectModal([&](QWidget* d) {
        caption = d->windowTitle();
        fillEditor(d, "4", "100", "130", "Free");
    });
    w.AddEditMemLine();
    EXPECT_EQ(caption, QStringLiteral("Add Line 1"));
    expectModal([&](QWidget* d) {
        caption = d->windowTitle();
        fillEditor(d, "2", "50", "100", "Kick");
    });
    EXPECT_EQ(w.currentLineRow(), 1); // the new line is current
    w.setCurrentLineRow(2);
    w.AddEditMemLine(); // on the End row: appended
    EXPECT_EQ(caption, QStringLiteral("Add Set in front of Line 2"));
    expectModal([&](QWidget* d) {
        caption = d->windowTitle();
        child<QLineEdit>(d, "txtSet(3)")->setText("Easy");
        click(d, "cmdSave(0)");
    });
    w.setCurrentLineRow(1);
    w.InsertMemLine("N");
    EXPECT_EQ(caption, QStringLiteral("Add Note in front of Line 1"));
    EXPECT_EQ(w.currentLineRow(), 2); // the former line 1
    ASSERT_EQ(w.CirLines().size(), 3u);
    EXPECT_EQ(text(w.CirArray(), 1, 4), QStringLiteral("Easy"));
    EXPECT_EQ(text(w.CirArray(), 4, 4), QStringLiteral("End"));
    EXPECT_EQ(text(w.CirArray(), 2, 3), QStringLiteral("01:30"));
    EXPECT_EQ(text(w.CirArray(), 2, 9), QStringLiteral("90"));
    EXPECT_EQ(text(w.TitlesArray(), 1, 1), QStringLiteral("3"));
    EXPECT_EQ(text(w.TitlesArray(), 1, 2), QStringLiteral("500"));
    EXPECT_EQ(text(w.TitlesArray(), 1, 3), QStringLiteral("8.0"));

    // Deleting a line asks first.
    w.setCurrentLineRow(1);
    script().answer(MsgResult::No);
    w.DeleteMemLine();
    EXPECT_EQ(script().messages().last(), QStringLiteral("Delete Line 1 ?"));
    EXPECT_EQ(w.CirLines().size(), 3u);
    script().answer(MsgResult::Yes);
    w.DeleteMemLine();
    EXPECT_EQ(w.CirLines().size(), 2u);
    EXPECT_EQ(text(w.CirArray(), 1, 4), QStringLiteral("Free"));

    if (!screenshots().isEmpty()) {
        EXPECT_TRUE(w.grab().save(screenshots() + "/frmWorkoutInsertMemCircuit.png"));
    }
    child<QLineEdit>(&w, "txtCycles")->setText("1 2");
    w.Select();
    EXPECT_TRUE(w.Accept());
    EXPECT_EQ(w.CyclesForCircuitNew(), 12);
    EXPECT_EQ(w.CirLines()[0].interval, 90);

    script().answer(MsgResult::Yes);
    w.Delete();
    EXPECT_EQ(script().messages().last(), QStringLiteral("Delete highlighted name and its circuit sets ?"));
    EXPECT_EQ(w.titleCount(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MemCirSets").toInt(), 0);
}

TEST_F(MemorisedWindowsTest, PlannerMemorisesAndInsertsSetsAndCircuits) {
    db().execute("INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, rest_period, "
                 "course_yls) VALUES (9, '2026-12-20', '1', ' ', 960, 0, 'Y')");
    const qint32 wk = db().scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
    workouts::LineValues v;
    v.reps = 4, v.dist = 100, v.interval = 90, v.desc = "A";
    workouts::StoreInsertSingle(db(), wk, 0, v);
    v.reps = 2, v.dist = 50, v.interval = 60, v.desc = "B";
    workouts::StoreInsertCircuit(db(), wk, 2, v);
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    ASSERT_EQ(w.currentWkPtr(), wk);

    w.setCurrentLineRow(3); // the End row
    w.MemorizeLines();
    EXPECT_EQ(script().messages().last(), QStringLiteral("The End row is not a valid set that can be memorized."));
    w.setCurrentLineRow(1);
    script().answer(MsgResult::Yes);
    w.MemorizeLines();
    EXPECT_EQ(script().messages().last(), QStringLiteral("Memorize line 1 ?"));
    EXPECT_EQ(workouts::ListMemSets(db()).size(), 1u);
    w.setCurrentLineRow(2);
    script().answer(MsgResult::Yes);
    w.MemorizeLines();
    EXPECT_EQ(script().messages().last(), QStringLiteral("Memorize lines 2 through 2 in this circuit set ?"));
    ASSERT_EQ(workouts::ListMemCircuits(db()).size(), 1u);
    EXPECT_EQ(workouts::ListMemCircuits(db())[0].name, QStringLiteral("Circuit0001"));

    // Insert the memorised set in front of line 2, then the circuit at the end with 3 cycles.
    expectModal([](QWidget* d) { click(d, "cmdAccept"); });
    w.InsertMemSingle();
    std::vector<workouts::StoredLine> lines = workouts::ReadLines(db(), wk);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].desc, QStringLiteral("A"));
    EXPECT_EQ(w.currentLineRow(), 3); // still on the former line 2
    w.setCurrentLineRow(4);
    expectModal([](QWidget* d) {
        child<QLineEdit>(d, "txtCycles")->setText("3");
        click(d, "cmdAccept");
    });
    w.InsertMemCircuit();
    lines = workouts::ReadLines(db(), wk);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].type, QStringLiteral("C"));
    EXPECT_EQ(lines[3].circuitReps, 3);
    EXPECT_EQ(w.currentLineRow(), 4); // the first inserted line

    // A chooser closed without a choice writes nothing.
    expectModal([](QWidget* d) { click(d, "SSCTool(6)"); });
    w.InsertMemSingle();
    EXPECT_EQ(workouts::ReadLines(db(), wk).size(), 4u);
}

} // namespace
