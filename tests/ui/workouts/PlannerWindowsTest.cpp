#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "platform/db/Database.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "support/TestEnv.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkout.h"
#include "ui/workouts/frmWorkoutAddEdit.h"
#include "ui/workouts/frmWorkoutLineAddEdit.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

using namespace kvr;
using kvrtest::script;

namespace {

using kvrtest::child;
using kvrtest::expectModal;

void click(QWidget* window, const char* name) { child<QPushButton>(window, QString::fromLatin1(name))->click(); }

class PlannerWindowsTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        const QString sample = path(QStringLiteral("Sample.mdb"));
        ASSERT_TRUE(basUtil::BuildSampleDatabase(sample));
        Session& s = workspace().session();
        s.gDB = db::Database::open(sample);
        s.gDBOpen = true;
        s.gDBPath = sample;
        s.gDBName = QStringLiteral("Sample");
        s.gDataDir = path(QStringLiteral("data"));
        QDir().mkpath(s.gDataDir);
    }
    db::Database& db() { return workspace().database(); }
    // The descriptions of the current workout's lines, in line order.
    QStringList lineDescs(qint32 wkPtr) {
        QStringList out;
        for (const workouts::StoredLine& l : workouts::ReadLines(db(), wkPtr))
            out << (l.desc.isEmpty() ? l.note : l.desc);
        return out;
    }
    QString cell(const frmWorkout& w, int row, int col) { return w.WkLinesArray().value(row, col).toString(); }
    qint32 emptyWorkout() {
        db().execute("INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, rest_period, "
                     "course_yls) VALUES (9, '2026-12-20', '1', ' ', 960, 0, 'Y')");
        return db().scalar("SELECT MAX(wk_ptr) FROM WkParam").toInt();
    }
    // Answers the line editor: fields to type, then OK.
    void answerEditor(QString* caption, const QString& reps, const QString& dist, const QString& interval,
                      const QString& desc = QStringLiteral("Free")) {
        expectModal([=](QWidget* d) {
            if (caption) *caption = d->windowTitle();
            child<QLineEdit>(d, "txtSet(0)")->setText(reps);
            child<QLineEdit>(d, "txtSet(1)")->setText(dist);
            child<QLineEdit>(d, "txtSet(2)")->setText(interval);
            child<QComboBox>(d, "cboSetDesc")->setEditText(desc);
            click(d, "cmdSave(0)");
        });
    }
};

TEST_F(PlannerWindowsTest, ListsTheDemoWorkoutsAndLaysOutTheLatest) {
    frmWorkout w(workspace());
    w.resize(w.sizeHint());
    w.show();
    QApplication::processEvents(); // the first activation
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Workouts"));
    ASSERT_EQ(w.listModel()->rowCount(), 3);
    EXPECT_EQ(w.currentGroup(), QStringLiteral("0")); // no current swimmer: all users
    EXPECT_TRUE(child<QComboBox>(&w, "cboUser")->isVisibleTo(&w));
    EXPECT_EQ(child<QComboBox>(&w, "cboUser")->itemText(0), QStringLiteral("All Users"));
    EXPECT_EQ(w.currentWkPtr(), 3); // the latest by date and start time
    EXPECT_EQ(w.listModel()->text(2, WorkoutListModel::Start), QStringLiteral("04:30 PM "));
    EXPECT_EQ(w.listModel()->text(0, WorkoutListModel::Rest), QStringLiteral("0:15"));
    // Workout 3: six lines and the End row; the list shows the totals the engine stored.
    EXPECT_EQ(w.WkLinesArray().count(XArray::Rows), 7);
    EXPECT_EQ(cell(w, 7, 1), QStringLiteral("End"));
    EXPECT_TRUE(cell(w, 7, 4).contains(QStringLiteral("1,000"))) << cell(w, 7, 4).toStdString();
    EXPECT_TRUE(cell(w, 7, 4).contains(QStringLiteral(" Yards"))) << cell(w, 7, 4).toStdString();
    EXPECT_EQ(w.linesModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Yards"));
    EXPECT_EQ(w.linesModel()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("50 Pace"));
    EXPECT_TRUE(w.linesCaption().startsWith(QStringLiteral("Wk #3 - "))) << w.linesCaption().toStdString();

    // Sorting by user name, then descending; start time does nothing.
    w.headerClicked(3);
    EXPECT_EQ(w.listModel()->rows().first().groupAbbr, QStringLiteral("1"));
    EXPECT_EQ(w.currentWkPtr(), 3); // the current workout stays current
    w.headerClicked(3);
    EXPECT_EQ(w.listModel()->rows().first().groupAbbr, QStringLiteral("3"));
    w.headerClicked(2);
    EXPECT_EQ(w.listModel()->rows().first().groupAbbr, QStringLiteral("3"));
    // One swimmer's workouts.
    w.userChosen(child<QComboBox>(&w, "cboUser")->itemText(1));
    EXPECT_EQ(w.listModel()->rowCount(), 1);
    EXPECT_TRUE(child<QAction>(&w, "mnuSaveAs")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&w, "cmdAddEdit(8)")->isEnabled());

    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (!folder.isEmpty()) {
        w.userChosen(QStringLiteral("All Users"));
        w.selectWorkout(0);
        EXPECT_TRUE(w.grab().save(folder + "/frmWorkout.png"));
        frmWorkoutAddEdit header(workspace());
        header.AddWkOut = "E";
        header.WkNum = 1;
        header.WkDate = QDate(2026, 12, 8);
        header.WkStartTime = "05:30 AM";
        header.WkRestPer = "00:15";
        header.WkYards = true;
        header.load();
        header.show();
        EXPECT_TRUE(header.grab().save(folder + "/frmWorkoutAddEdit.png"));
        frmWorkoutLineAddEdit line(workspace());
        LoadLineEditor(line, "C", "Freestyle", 4, 100, 90, 1, 3, 2, "SK", "FR", "W");
        line.CaptionText = "Edit Line 4";
        line.show();
        EXPECT_TRUE(line.grab().save(folder + "/frmWorkoutLineAddEdit.png"));
    }
}

TEST_F(PlannerWindowsTest, EmptyListAddEditAndDelete) {
    db().execute("DELETE FROM Workout");
    db().execute("DELETE FROM WkParam");
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    w.Edit();
    w.Delete();
    EXPECT_EQ(script().messages(), (QStringList{"Nothing to edit; click Add.", "Nothing to delete."}));
    EXPECT_EQ(cell(w, 1, 4), QStringLiteral("No details"));

    QString title, number;
    expectModal([&](QWidget* d) {
        title = d->windowTitle();
        number = child<QLineEdit>(d, "txtWkNum")->text();
        child<QLineEdit>(d, "txtStartTime")->setText("13:00 PM");
        click(d, "cmdSave(0)"); // refused
        child<QLineEdit>(d, "txtStartTime")->setText("06:15 AM");
        click(d, "cmdSave(0)");
    });
    w.Add();
    EXPECT_EQ(title, QStringLiteral("Add New Workout"));
    EXPECT_EQ(number, QStringLiteral("1"));
    EXPECT_EQ(script().messages().last(), QStringLiteral("Start time is invalid."));
    ASSERT_EQ(w.listModel()->rowCount(), 1);
    const workouts::WorkoutRow added = w.listModel()->rows().first();
    EXPECT_EQ(added.groupAbbr, QStringLiteral("0"));
    EXPECT_EQ(added.startTime, 6 * 60 + 15);
    EXPECT_EQ(w.listModel()->text(0, WorkoutListModel::User), QStringLiteral("Unknown"));
    EXPECT_EQ(cell(w, 1, 2), QStringLiteral("06:15 AM ")); // the placeholder shows the start time
    EXPECT_EQ(w.listModel()->text(0, WorkoutListModel::Distance), QStringLiteral("0M"));

    script().answer(MsgResult::No);
    w.Delete();
    EXPECT_EQ(w.listModel()->rowCount(), 1);
    script().answer(MsgResult::Yes);
    w.Delete();
    EXPECT_TRUE(script().messages().last().startsWith(QStringLiteral("Delete Workout #1 dated ")));
    EXPECT_EQ(w.listModel()->rowCount(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0);
}

TEST_F(PlannerWindowsTest, CircuitsAndDragAndDropThroughTheModel) {
    const qint32 wk = emptyWorkout();
    for (const char* d : {"a", "b", "c"}) {
        workouts::LineValues v;
        v.reps = 1;
        v.dist = 100;
        v.interval = 90;
        v.desc = QString::fromLatin1(d);
        workouts::StoreInsertSingle(db(), wk, int(lineDescs(wk).size()) + 1, v);
    }
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    QString caption;
    answerEditor(&caption, "4", "50", "45", "x");
    w.setCurrentLineRow(2);
    w.InsertNewCircuit();
    EXPECT_EQ(caption, QStringLiteral("Insert New Circuit in front of Line 2"));
    answerEditor(&caption, "2", "50", "45", "y");
    w.setCurrentLineRow(3); // the single set after the one-line circuit
    w.AddCircuitLine();
    EXPECT_EQ(caption, QStringLiteral("Add to Circuit Set ending on Line 2"));
    auto lines = workouts::ReadLines(db(), wk);
    ASSERT_EQ(lineDescs(wk), (QStringList{"a", "x", "y", "b", "c"}));
    EXPECT_EQ(lines[2].circuitLine, 2);
    EXPECT_EQ(lines[1].circuitTot, 2);
    EXPECT_EQ(cell(w, 2, 3), QStringLiteral("4x {"));
    EXPECT_EQ(cell(w, 3, 3), QStringLiteral("{"));

    // Inside a circuit single sets and new circuits are refused.
    w.setCurrentLineRow(3);
    w.InsertSingleSet();
    w.InsertNewCircuit();
    EXPECT_EQ(script().messages().mid(script().messages().size() - 2),
              QStringList(2, QStringLiteral("Use the Add Circuit button to insert a line within a circuit.")));

    // Drag line 5 (c) onto line 3 (position 2 of the circuit): it joins the circuit.
    WorkoutLinesModel* m = w.linesModel();
    EXPECT_FALSE(m->flags(m->index(5, 0)).testFlag(Qt::ItemIsDragEnabled)); // the End row
    std::unique_ptr<QMimeData> data(m->mimeData({m->index(4, 0)}));
    ASSERT_TRUE(data);
    m->dropMimeData(data.get(), Qt::MoveAction, -1, -1, m->index(2, 0));
    EXPECT_EQ(lineDescs(wk), (QStringList{"a", "x", "c", "y", "b"}));
    lines = workouts::ReadLines(db(), wk);
    EXPECT_EQ(lines[2].type, QStringLiteral("C"));
    EXPECT_EQ(lines[2].circuitLine, 2);
    EXPECT_EQ(lines[3].circuitTot, 3);
    EXPECT_EQ(lines[2].circuitReps, 4);
    EXPECT_EQ(w.currentLineRow(), 3);
    // And out again, onto the End row.
    data.reset(m->mimeData({m->index(2, 0)}));
    m->dropMimeData(data.get(), Qt::MoveAction, -1, -1, m->index(5, 0));
    EXPECT_EQ(lineDescs(wk), (QStringList{"a", "x", "y", "b", "c"}));
    lines = workouts::ReadLines(db(), wk);
    EXPECT_EQ(lines[4].type, QStringLiteral("S"));
    EXPECT_EQ(lines[1].circuitTot, 2);
    EXPECT_EQ(w.currentLineRow(), 5);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Workout WHERE wk_line = 999").toInt(), 0);
}

TEST_F(PlannerWindowsTest, OneSwimmerHidesTheUserFilter) {
    db().execute("DELETE FROM ATHLETE WHERE Athlete <> 1");
    workspace().session().gAthlete = 1;
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    EXPECT_FALSE(child<QComboBox>(&w, "cboUser")->isVisibleTo(&w));
    EXPECT_EQ(w.currentGroup(), QStringLiteral("1"));
    ASSERT_EQ(w.listModel()->rowCount(), 1);
    EXPECT_EQ(w.listModel()->rows().first().wkNum, 1);
    // Add proposes one above the highest number of any owner.
    QString number;
    expectModal([&](QWidget* d) {
        number = child<QLineEdit>(d, "txtWkNum")->text();
        click(d, "cmdSave(1)");
    });
    w.Add();
    EXPECT_EQ(number, QStringLiteral("4"));
    EXPECT_EQ(w.listModel()->rowCount(), 1);
    // Editing while listing one swimmer keeps the owner; Home and End move in the list.
}

TEST_F(PlannerWindowsTest, HeaderEditKeepsTheOwnerAndTheGridFollowsTheEngine) {
    frmWorkout w(workspace());
    w.show();
    QApplication::processEvents(); // the first activation
    ASSERT_EQ(w.currentWkPtr(), 3);
    // The lines grid shows exactly the engine's layout of the workout.
    XArray expected;
    qint32 stress = 0, distance = 0;
    int rows = 0;
    const workouts::WorkoutRow row = workouts::ReadWorkout(db(), 3);
    basDKUtil::gGetWorkoutLines(db(), expected, false, 3, stress, distance, rows, 50, row.course, row.restPeriod,
                                true, row.startTime, workspace().session());
    EXPECT_EQ(w.WkLinesArray(), expected);
    EXPECT_EQ(row.totYards, distance);

    // Taking another workout's number is refused with the number the dialog proposed.
    QString title;
    expectModal([&](QWidget* d) {
        title = d->windowTitle();
        child<QLineEdit>(d, "txtWkNum")->setText("2");
        click(d, "cmdSave(0)");
        child<QLineEdit>(d, "txtWkNum")->setText("7");
        child<QLineEdit>(d, "txtRestPeriod")->setText("130");
        click(d, "cmdSave(0)");
    });
    w.Edit(); // while all users are listed
    EXPECT_EQ(title, QStringLiteral("Edit Workout"));
    EXPECT_EQ(script().messages().last(), QStringLiteral("Workout Number is already assigned.\rTry 3 or higher."));
    const workouts::WorkoutRow edited = workouts::ReadWorkout(db(), 3);
    EXPECT_EQ(edited.wkNum, 7);
    EXPECT_EQ(edited.restPeriod, 90);
    EXPECT_EQ(edited.groupAbbr, QStringLiteral("3")); // the owner stays
    EXPECT_EQ(w.currentWkPtr(), 3);
    EXPECT_TRUE(w.linesCaption().startsWith(QStringLiteral("Wk #7 - ")));
}

} // namespace
