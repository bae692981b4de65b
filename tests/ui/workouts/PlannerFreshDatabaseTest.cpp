#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/db/Database.h"
#include "ui/app/frmMDI.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkout.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

using namespace kvr;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

// The planner opened from the Workouts menu after a database switch: a new database's first
// swimmer, and the sample database opened afresh.
class PlannerFreshDatabaseTest : public kvrtest::WindowTest {
protected:
    db::Database& db() { return workspace().database(); }
    frmWorkout* openPlanner() {
        menu(QStringLiteral("mnuWkmgr"));
        auto* planner = openWindow<frmWorkout>();
        EXPECT_NE(planner, nullptr);
        return planner;
    }
    // The workout list as it shows.
    static const QAbstractItemModel* listed(const QWidget* planner) {
        return find<QTableView>(planner, QStringLiteral("TDBGridWorkouts"))->model();
    }
    // The workout the list shows as current (its number looked up in the open database).
    qint32 currentWkPtr(const QWidget* planner) {
        const auto* list = find<QTableView>(planner, QStringLiteral("TDBGridWorkouts"));
        const int number = list->model()->index(list->currentIndex().row(), WorkoutListModel::Num).data().toInt();
        return db().scalar(QStringLiteral("SELECT wk_ptr FROM WkParam WHERE wk_num = ?"), {number}).toInt();
    }
    // Add, and OK on the header window as it offers the workout; the number it offered.
    QString addWorkout(frmWorkout* planner) {
        QString number;
        expectModal(
            [&number](QWidget* header) {
                number = find<QLineEdit>(header, QStringLiteral("txtWkNum"))->text();
                click(find<QPushButton>(header, QStringLiteral("cmdSave(0)")));
            },
            QStringLiteral("frmWorkoutAddEdit"));
        click(tool(planner, 0));
        backToMain();
        activate(planner);
        return number;
    }
    // F8 on the current workout: the notes it shows; typed, they are saved with OK.
    QString notesOfCurrent(frmWorkout* planner, const QString& typed = QString()) {
        QString shown;
        expectModal(
            [&shown, typed](QWidget* notes) {
                auto* text = find<QPlainTextEdit>(notes, QStringLiteral("txtBoxNotes"));
                shown = text->toPlainText().trimmed();
                if (typed.isEmpty()) {
                    click(find<QPushButton>(notes, QStringLiteral("cmdSave(1)")));
                    return;
                }
                click(text);
                type(typed);
                click(find<QPushButton>(notes, QStringLiteral("cmdSave(0)")));
            },
            QStringLiteral("frmWorkoutNotes"));
        click(find<QTableView>(planner, QStringLiteral("TDBGridWkLines")));
        key(Qt::Key_F8);
        backToMain();
        activate(planner);
        return shown;
    }
};

TEST_F(PlannerFreshDatabaseTest, AWorkoutAddedAfterANewDatabasesFirstSwimmerBelongsToThatSwimmer) {
    openNewDatabase(QStringLiteral("First.mdb"));
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);

    // File > Open/New of a new database with the planner open, then its first swimmer.
    openNewDatabase(QStringLiteral("Second.mdb"));
    ASSERT_EQ(openWindow<frmWorkout>(), planner);
    const qint32 cy = addSwimmer(QStringLiteral("Lund"), QStringLiteral("Cy"));
    chooseSwimmer(cy);
    activate(planner);

    EXPECT_EQ(addWorkout(planner), QStringLiteral("1"));
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM WkParam")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_abbr FROM WkParam")).toString().trimmed(), QString::number(cy));
    ASSERT_EQ(listed(planner)->rowCount(), 1);
    EXPECT_NE(listed(planner)->index(0, WorkoutListModel::User).data().toString(), QStringLiteral("Unknown"));

    // Opened again, the planner lists it, and the next Add offers the next number.
    closeFrame(planner);
    planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    EXPECT_EQ(listed(planner)->rowCount(), 1);
    EXPECT_EQ(addWorkout(planner), QStringLiteral("2"));
    EXPECT_EQ(listed(planner)->rowCount(), 2);
}

TEST_F(PlannerFreshDatabaseTest, TheSampleDatabaseOpenedAgainHasNoNotesOfTheLastVisit) {
    openDemo();
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    addWorkout(planner);
    const qint32 added = currentWkPtr(planner);
    ASSERT_NE(added, 0);
    notesOfCurrent(planner, QStringLiteral("Kick sets with fins"));
    ASSERT_EQ(notesOfCurrent(planner), QStringLiteral("Kick sets with fins"));
    closeFrame(planner);

    // Another database, then the sample database again: a fresh copy hands out the same workout
    // pointer, and its notes are empty.
    openNewDatabase(QStringLiteral("Other.mdb"));
    basUtil::LeaveDemoDatabase(session());
    openDemo();
    planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    addWorkout(planner);
    ASSERT_EQ(currentWkPtr(planner), added);
    EXPECT_EQ(notesOfCurrent(planner), QString());
    QString notes, marker, stamp;
    basDKUtil::ReadWorkoutNotes(session(), added, notes, marker, stamp, true);
    EXPECT_TRUE(notes.trimmed().isEmpty()) << notes.toStdString();
}

} // namespace
