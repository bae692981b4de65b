/*
 * Checks that a workout planner left open follows a deletion made in another window. The test
 * builds a database with two swimmers and one workout, opens the planner on it, then deletes the
 * workout's owner through the Athletes window, answering the confirmation by script. The planner
 * widget is held across all of this, and its list, heading and lines are read again at the end.
 * The state before the deletion is asserted first, so an empty planner at the end can't pass
 * merely because nothing was ever shown.
 */
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "support/ScriptedPrompt.h"
#include "ui/athletes/AthleteListModel.h"
#include "ui/athletes/frmAthlete.h"
#include "support/WindowTest.h"

#include <QLabel>
#include <QTableView>

using namespace kvr;
using kvrtest::script;

namespace {

// The workout planner open while the swimmers and workouts change in other windows.
class PlannerFollowTest : public kvrtest::WindowTest {
protected:
    // A missing window is reported here but null is still returned, so the caller has to assert on
    // the result before using it.
    QWidget* openPlanner() {
        menu(QStringLiteral("mnuWkmgr"));
        QWidget* planner = activeChild();
        EXPECT_NE(planner, nullptr);
        return planner;
    }
    // A workout of the swimmer with one set; its key.
    qint32 addWorkout(qint32 swimmer, int number) {
        // The number doubles as the day in March 2024, so it must lie between 1 and 31 to give a
        // valid date. The owner is stored as text in group_abbr.
        const qint32 wkPtr = addRow(QStringLiteral("WkParam"),
                                    {{"wk_num", number}, {"wk_date", QDate(2024, 3, number)}, {"start_time", 0},
                                     {"rest_period", 0}, {"group_abbr", QString::number(swimmer)},
                                     {"subgroup_abbr", "---"}, {"course_yls", "Y"}},
                                    QStringLiteral("wk_ptr"));
        addRow(QStringLiteral("Workout"), {{"wk_ptr", wkPtr}, {"wk_line", 1}, {"wk_type", "S"}, {"set_reps", 4},
                                           {"set_dist", 50}, {"set_interval", 100}, {"set_desc", "Free"}});
        return wkPtr;
    }
    static QString heading(QWidget* planner) { return find<QLabel>(planner, QStringLiteral("lblWkLines"))->text(); }
    static QTableView* lines(QWidget* planner) { return find<QTableView>(planner, QStringLiteral("TDBGridWkLines")); }
    static QTableView* workouts(QWidget* planner) {
        return find<QTableView>(planner, QStringLiteral("TDBGridWorkouts"));
    }
};

// The current swimmer deleted in the Athletes list takes her workouts with her: the planner shows
// neither the heading nor the lines of one of them.
TEST_F(PlannerFollowTest, AfterTheSwimmerIsDeletedNoWorkoutOfHersIsShown) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bea"));
    addWorkout(ann, 7);
    chooseSwimmer(ann);
    QWidget* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    ASSERT_TRUE(heading(planner).startsWith(QStringLiteral("Wk #7"))) << heading(planner).toStdString();
    ASSERT_EQ(workouts(planner)->model()->rowCount(), 1);

    menu(QStringLiteral("mnuAthlete"));
    backToMain();
    auto* list = openWindow<frmAthlete>();
    ASSERT_NE(list, nullptr);
    auto* grid = find<QTableView>(list, QStringLiteral("TDBGAthlete"));
    // The rows are read from the model to find Ann by key, since both swimmers share a last name
    // and their order in the grid is not assumed.
    const QList<athletes::AthleteRow>& rows = dynamic_cast<AthleteListModel*>(grid->model())->rows();
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].key == ann) clickCell(grid, r, AthleteListModel::FirstName);
    // The answer is queued before the click, because the question comes up while the click is
    // being handled.
    script().answer(MsgResult::Yes);
    click(tool(list, 2));
    settle();
    // Makes sure the workout has really gone from the database; otherwise the checks on the
    // planner below would say nothing about how it follows the deletion.
    ASSERT_EQ(workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM WkParam")).toInt(), 0);
    EXPECT_EQ(workouts(planner)->model()->rowCount(), 0);
    EXPECT_EQ(heading(planner), QString());
    // Looks through the whole first row for the set's description instead of counting rows. Where
    // the model has no such row, the index is invalid and its text is empty, which passes too.
    for (int c = 0; c < lines(planner)->model()->columnCount(); ++c)
        EXPECT_NE(lines(planner)->model()->index(0, c).data().toString(), QStringLiteral("Free")) << c;
}

} // namespace
