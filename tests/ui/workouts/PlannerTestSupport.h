#pragma once

#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "support/ScriptedPrompt.h"
#include "support/MenuDialogTest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace plannertest {

// The sample database opened in the shown main window; the planner, the setups and the memorised
// sets opened from the menus and driven with keys and clicks.
class SampleDatabaseTest : public kvrtest::MenuDialogTest {
protected:
    void SetUp() override {
        MenuDialogTest::SetUp();
        const QString sample = path(QStringLiteral("Sample.mdb"));
        ASSERT_TRUE(kvr::services::BuildSampleDatabase(sample));
        switchDatabase(sample);
        ASSERT_TRUE(workspace().isOpen());
        kvrtest::script().clear();
    }
    kvr::db::Database& db() const { return workspace().database(); }
    static QString screenshots() { return qEnvironmentVariable("KVR_SCREENSHOTS"); }

    // The planner opened from the Workouts menu (which a current swimmer makes available), the
    // keyboard in its lines.
    QWidget* openPlanner() {
        menu(QStringLiteral("mnuWkmgr"));
        QWidget* planner = activeChild();
        EXPECT_NE(planner, nullptr);
        if (planner) click(lines(planner));
        return planner;
    }
    static QTableView* workoutList(const QWidget* planner) { return find<QTableView>(planner, QStringLiteral("TDBGridWorkouts")); }
    static QTableView* lines(const QWidget* planner) { return find<QTableView>(planner, QStringLiteral("TDBGridWkLines")); }
    // "All Users" chosen in the planner's user list with the keyboard.
    static void listAllUsers(const QWidget* planner) {
        pick(find<QComboBox>(planner, QStringLiteral("cboUser")), 0);
        EXPECT_EQ(find<QComboBox>(planner, QStringLiteral("cboUser"))->currentText(), QStringLiteral("All Users"));
    }
    static QTableView* grid(const QWidget* window, const char* name) { return find<QTableView>(window, QString::fromLatin1(name)); }

    // The text a view shows in a cell, and its number of rows.
    static QString cell(const QAbstractItemView* view, int row, int column) {
        return view->model()->index(row, column).data().toString();
    }
    static int rows(const QAbstractItemView* view) { return view->model()->rowCount(); }
    // The row of the view's current cell (-1 for none).
    static int currentRow(const QAbstractItemView* view) { return view->currentIndex().row(); }

    // A click on the button of that object name.
    static void clickButton(const QWidget* window, const char* name) {
        click(find<QAbstractButton>(window, QString::fromLatin1(name)));
    }
    // Fills the set editor that is open: repetitions, distance, interval and description, then OK.
    static void fillEditor(const QWidget* editor, const QString& reps, const QString& dist, const QString& interval,
                           const QString& desc) {
        typeOver(editor, "txtSet(0)", reps);
        typeOver(editor, "txtSet(1)", dist);
        typeOver(editor, "txtSet(2)", interval);
        typeOver(editor, "cboSetDesc", desc, Then::RefuseCompletion);
        clickButton(editor, "cmdSave(0)");
    }
};

} // namespace plannertest
