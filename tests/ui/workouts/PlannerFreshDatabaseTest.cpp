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

// Another family database opened with the planner open: the swimmer then chosen in it is the
// planner's user, as in a planner opened afresh, and Add stores the workout as that swimmer's.
TEST_F(PlannerFreshDatabaseTest, AnOpenPlannerListsTheSwimmerChosenInAnotherFamilyDatabase) {
    const QString family = openNewDatabase(QStringLiteral("Family.mdb"));
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    const qint32 bob = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bob"), QStringLiteral("M"));
    for (const auto& [number, owner] : {std::pair{1, ann}, std::pair{2, bob}, std::pair{3, ann}, std::pair{4, bob}})
        addRow(QStringLiteral("WkParam"),
               {{"wk_num", number}, {"wk_date", QDate(2026, 3, number)}, {"group_abbr", QString::number(owner)},
                {"subgroup_abbr", " "}, {"start_time", 960}, {"rest_period", 0}, {"course_yls", "Y"}});
    openDemo();
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);

    // File > Open of the family, then Bob chosen in the Login window.
    switchDatabase(family);
    ASSERT_EQ(openWindow<frmWorkout>(), planner);
    chooseSwimmer(bob);
    activate(planner);
    EXPECT_EQ(find<QComboBox>(planner, QStringLiteral("cboUser"))->currentText(), QStringLiteral("Bob Reed"));
    ASSERT_EQ(listed(planner)->rowCount(), 2);
    EXPECT_EQ(listed(planner)->index(0, WorkoutListModel::Num).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(listed(planner)->index(1, WorkoutListModel::Num).data().toString(), QStringLiteral("4"));
    EXPECT_EQ(currentWkPtr(planner), db().scalar(QStringLiteral("SELECT wk_ptr FROM WkParam WHERE wk_num = 4")).toInt());

    EXPECT_EQ(addWorkout(planner), QStringLiteral("5"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_abbr FROM WkParam WHERE wk_num = 5")).toString().trimmed(),
              QString::number(bob));
    EXPECT_EQ(listed(planner)->rowCount(), 3);

    // Another swimmer chosen later leaves the user the planner shows as it is.
    chooseSwimmer(ann);
    activate(planner);
    EXPECT_EQ(find<QComboBox>(planner, QStringLiteral("cboUser"))->currentText(), QStringLiteral("Bob Reed"));
    EXPECT_EQ(listed(planner)->rowCount(), 3);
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
    services::LeaveDemoDatabase(session());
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
