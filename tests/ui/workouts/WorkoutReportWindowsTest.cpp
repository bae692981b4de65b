/*
 * Drives the workout log book and statistics report windows, and the user list opened from the log
 * book, through menu items, keys and clicks. A test queues an action for the next modal window and
 * then triggers the menu item or button that opens it; the action works inside that window and has
 * to close it before the test goes on. Reports really run, into a PDF, and a hook records their
 * jobs, so tests can check how many ran, which report file they chose and what rows they left in
 * the reports database. Messages to the user are read back from script().
 */
#include "support/NamedRows.h"
#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "core/services/Workspace.h"
#include "core/services/SampleDatabase.h"
#include "core/workouts/engine/GroupSelection.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/grid/Twips.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkoutGroupsSelect.h"
#include "ui/workouts/frmWorkoutRptLogBook.h"
#include "ui/workouts/frmWorkoutRptStats.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// Does nothing unless the KVR_SCREENSHOTS environment variable names a folder, so ordinary runs
// write no pictures. Once it is set, a picture that cannot be saved fails the test.
void screenshot(QWidget& w, const QString& name) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    EXPECT_TRUE(w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// The workout report windows opened from the Reports menu of the demo family, driven by keys and
// clicks; the reports are written to a PDF file.
class WorkoutReportWindowTest : public kvrtest::WindowTest {
protected:
    // The demo family has to be open before the script is cleared: several tests compare the whole
    // message list, and a message left from opening would break them.
    void SetUp() override {
        WindowTest::SetUp();
        openDemo();
        script().clear();
        output.destination = report::Destination::Pdf;
        output.pdfPath = path(QStringLiteral("report.pdf"));
        // The job is recorded before it runs, so jobs counts attempts, including a run that fails.
        // The result of the real runner goes back to the window unchanged.
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return ui::ReportRunner::run(session(), job, output);
        });
    }
    // The hook captures this and uses jobs and output, so it is replaced by an empty one while the
    // fixture still exists.
    void TearDown() override {
        runReportsWith({});
        WindowTest::TearDown();
    }

    db::Database& reportsDb() const { return *session().gReportsDB; }
    // Returns the first value of each row as text, in the order the database delivers them, since
    // the query has no ORDER BY. Table and field go into the SQL unquoted, so they must be plain
    // identifiers.
    static QStringList column(db::Database& db, const char* table, const char* field) {
        QStringList values;
        db::RowSet rows = db.openRowSet(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(field), QLatin1String(table)));
        for (; !rows.eof(); rows.moveNext()) values << rows.value(0).toString();
        return values;
    }
    static qint64 count(db::Database& db, const char* table) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
    }

    // Opens the window from the menu item and runs action in it while it shows; action closes it.
    void inWindow(const QString& item, const QString& window, const std::function<void(QWidget*)>& action) {
        // The expectation comes first because the menu item opens a modal window: by the time
        // menu() returns, that window has been handled and closed.
        kvrtest::expectModal(action, window);
        menu(item);
    }
    void inLogBook(const std::function<void(QWidget*)>& action) {
        inWindow(QStringLiteral("mnuWkRptLogBook"), QStringLiteral("frmWorkoutRptLogBook"), action);
    }
    void inStats(const std::function<void(QWidget*)>& action) {
        inWindow(QStringLiteral("mnuWkRptWorkoutStats"), QStringLiteral("frmWorkoutRptStats"), action);
    }
    // The user list opened by the group button of window, action run in it.
    void inUserList(QWidget* window, const std::function<void(QWidget*)>& action) {
        // Called from within an action, so a second modal window opens on top of the first. The
        // index 5 belongs with optGroup(5) and with the 5 given to GroupSelectionPath; the three
        // have to stay in step.
        kvrtest::expectModal(action, QStringLiteral("frmWorkoutGroupsSelect"));
        click(find<QPushButton>(window, QStringLiteral("cmdGrpSubGrp(5)")));
    }
    // True when a window of that name showed while action ran.
    static bool showed(const QString& name, const std::function<void()>& action) {
        // The handler holds a reference to this local variable. If no window of that name came up,
        // the wait is still pending after action, and cancelModalWaits drops it before the
        // reference goes stale or a later window sets it off.
        bool shown = false;
        kvrtest::onNextModal([&](QWidget* w) {
            shown = true;
            w->close();
        }, name);
        action();
        kvrtest::cancelModalWaits();
        return shown;
    }

    // Read by the hook at each run, so several reports in one test go to the same PDF path.
    ui::ReportOutput output;
    // Grows in the order of the runs and is not reset between windows of one test, so later size
    // checks count the earlier reports too.
    QList<basReport::ReportJob> jobs;
};

// The demo workouts span numbers 1 to 3 and 8 to 9 December 2026. The window has to show that span
// in its labels and fill both the date and the number boxes from it.
TEST_F(WorkoutReportWindowTest, FirstShowingTakesTheRangeFromTheWorkouts) {
    inLogBook([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Log Books");
        EXPECT_EQ(find<QLabel>(w, "lblWkOut(2)")->text(), "Starting Number (1) :");
        EXPECT_EQ(find<QLabel>(w, "lblWkOut(3)")->text(), "Ending Number (3) :");
        EXPECT_EQ(find<DateBox>(w, "SSDateWkOut(0)")->date(), QDate(2026, 12, 8));
        EXPECT_EQ(find<DateBox>(w, "SSDateWkOut(1)")->date(), QDate(2026, 12, 9));
        EXPECT_EQ(find<QLineEdit>(w, "txtWkNum(0)")->text(), "1");
        EXPECT_EQ(find<QLineEdit>(w, "txtWkNum(1)")->text(), "3");
        EXPECT_TRUE(find<QRadioButton>(w, "optLogBookType(0)")->isChecked());
        // The log book type decides which pair of boxes takes input: type 0 enables the dates and
        // disables the numbers, type 1 enables the numbers.
        EXPECT_FALSE(find<QLineEdit>(w, "txtWkNum(0)")->isEnabled());
        EXPECT_TRUE(find<DateBox>(w, "SSDateWkOut(0)")->isEnabled());
        EXPECT_TRUE(find<QCheckBox>(w, "chkLogBook(2)")->isChecked());
        EXPECT_FALSE(find<QCheckBox>(w, "chkLogBook(3)")->isChecked());
        EXPECT_FALSE(find<QCheckBox>(w, "chkLogBook(7)")->isChecked());
        EXPECT_EQ(find<QPushButton>(w, "cmdOK")->text(), "Create &Report");
        screenshot(*w, QStringLiteral("frmWorkoutRptLogBook"));
        key(Qt::Key_Escape);
    });
}

TEST_F(WorkoutReportWindowTest, PresetFromThePlannerAndChoicesCarryOver) {
    menu(QStringLiteral("mnuWkmgr"));
    QWidget* planner = activeChild();
    ASSERT_NE(planner, nullptr);
    // The planner lists the current swimmer's workout #3.
    auto* list = find<QTableView>(planner, QStringLiteral("TDBGridWorkouts"));
    ASSERT_EQ(list->model()->rowCount(), 1);
    ASSERT_EQ(list->model()->index(0, WorkoutListModel::Num).data().toInt(), 3);
    // The click makes workout 3 the current row, and the log book window opened from the planner's
    // tool button starts with that number in both boxes.
    clickCell(list, 0, WorkoutListModel::Num);
    kvrtest::expectModal([&](QWidget* w) {
        EXPECT_TRUE(find<QRadioButton>(w, "optLogBookType(1)")->isChecked());
        EXPECT_EQ(find<QLineEdit>(w, "txtWkNum(0)")->text(), "3");
        EXPECT_EQ(find<QLineEdit>(w, "txtWkNum(1)")->text(), "3");
        EXPECT_TRUE(find<QLineEdit>(w, "txtWkNum(0)")->isEnabled());
        // The box is ticked and the window then cancelled; the second opening below still finds it
        // ticked, so Cancel gives up the report but not the choices.
        click(find<QCheckBox>(w, "chkLogBook(4)"));
        click(find<QPushButton>(w, "cmdCancel"));
    }, QStringLiteral("frmWorkoutRptLogBook"));
    click(tool(planner, 5));
    backToMain();

    inLogBook([&](QWidget* w) {
        EXPECT_TRUE(find<QRadioButton>(w, "optLogBookType(1)")->isChecked());
        EXPECT_EQ(find<QLineEdit>(w, "txtWkNum(0)")->text(), "3");
        EXPECT_TRUE(find<QCheckBox>(w, "chkLogBook(4)")->isChecked());
        // The labels keep naming the full span of workouts, 1 to 3, while the boxes hold the
        // narrower choice of 3 to 3.
        EXPECT_EQ(find<QLabel>(w, "lblWkOut(2)")->text(), "Starting Number (1) :");
        EXPECT_EQ(find<QLabel>(w, "lblWkOut(3)")->text(), "Ending Number (3) :");
        key(Qt::Key_Escape);
    });
}

// The number and date range belongs to the database, the other choices to the running program.
// Options are changed in the demo database first, so the second window can show which of the two
// kinds survive the switch.
TEST_F(WorkoutReportWindowTest, AnotherDatabaseGivesItsOwnRange) {
    inLogBook([&](QWidget* w) {
        click(find<QRadioButton>(w, "optLogBookType(1)"));
        click(find<QCheckBox>(w, "chkLogBook(3)"));
        click(find<QPushButton>(w, "cmdCancel"));
    });
    openNewDatabase(QStringLiteral("Other.mdb"));
    // The workouts below store this swimmer's number as text in group_abbr, with a single space
    // for the subgroup.
    const qint32 cy = addSwimmer(QStringLiteral("Lund"), QStringLiteral("Cy"));
    chooseSwimmer(cy);
    // The workout number doubles as the day in March, so workouts 4, 5 and 6 fall on 4, 5 and 6
    // March, and both expected ranges follow from the same loop.
    for (int number = 4; number <= 6; ++number)
        addRow(QStringLiteral("WkParam"),
               {{"wk_num", number}, {"wk_date", QDate(2026, 3, number)}, {"group_abbr", QString::number(cy)},
                {"subgroup_abbr", " "},
                {"start_time", 960}, {"rest_period", 0}, {"course_yls", "Y"}});
    inLogBook([&](QWidget* w) {
        EXPECT_EQ(find<QLabel>(w, "lblWkOut(2)")->text(), "Starting Number (4) :");
        EXPECT_EQ(find<QLabel>(w, "lblWkOut(3)")->text(), "Ending Number (6) :");
        EXPECT_EQ(find<QLineEdit>(w, "txtWkNum(0)")->text(), "4");
        EXPECT_EQ(find<QLineEdit>(w, "txtWkNum(1)")->text(), "6");
        EXPECT_EQ(find<DateBox>(w, "SSDateWkOut(0)")->date(), QDate(2026, 3, 4));
        EXPECT_EQ(find<DateBox>(w, "SSDateWkOut(1)")->date(), QDate(2026, 3, 6));
        // The other choices stay the user's.
        EXPECT_TRUE(find<QRadioButton>(w, "optLogBookType(1)")->isChecked());
        EXPECT_TRUE(find<QCheckBox>(w, "chkLogBook(3)")->isChecked());
        // Changes the ending number from 6 to 5 and cancels. The next opening must show 5, which
        // tells a kept entry from a range taken afresh from the workouts.
        typeOver(w, "txtWkNum(1)", "5");
        click(find<QPushButton>(w, "cmdCancel"));
    });
    // In the same database the numbers typed stay.
    inLogBook([&](QWidget* w) {
        EXPECT_EQ(find<QLineEdit>(w, "txtWkNum(1)")->text(), "5");
        key(Qt::Key_Escape);
    });
}

// With no workouts left, each menu item answers with a message instead of its window. The wording
// differs between the two, and the list is compared whole, so an extra, missing or swapped message
// fails.
TEST_F(WorkoutReportWindowTest, WithoutWorkoutsNeitherWindowShows) {
    kvrtest::deleteWorkouts(*session().gDB);
    EXPECT_FALSE(showed("frmWorkoutRptLogBook", [&] { menu(QStringLiteral("mnuWkRptLogBook")); }));
    EXPECT_FALSE(showed("frmWorkoutRptStats", [&] { menu(QStringLiteral("mnuWkRptWorkoutStats")); }));
    EXPECT_EQ(script().messages(),
              (QStringList{"No workouts have been created yet.", "No daily workouts have been created yet."}));
}

TEST_F(WorkoutReportWindowTest, CreateReportPrintsTheChosenWorkout) {
    inLogBook([&](QWidget* w) {
        click(find<QRadioButton>(w, "optLogBookType(1)"));
        // Equal starting and ending numbers limit the report to workout 3.
        typeOver(w, "txtWkNum(0)", "3");
        typeOver(w, "txtWkNum(1)", "3");
        // The second column choice selects the two-column report file, which is checked by name
        // below.
        click(find<QRadioButton>(w, "optColumns(1)"));
        EXPECT_TRUE(find<QRadioButton>(w, "optColumns(1)")->isChecked());
        click(find<QPushButton>(w, "cmdOK"));
        // cmdOK runs the report but leaves the window open, so it still has to be closed here.
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(" | ").toStdString();
    // Asserted rather than expected, because jobs[0] is read next and needs an entry.
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].ReportFile.endsWith("KVRdklogbooks2col.rpt")) << jobs[0].ReportFile.toStdString();
    EXPECT_TRUE(QFile::exists(output.pdfPath));
    // The first text line is the workout's heading. Its date is the one the demo range ends on, 9
    // December 2026, a Wednesday.
    EXPECT_EQ(column(reportsDb(), "DKLOGBOOK", "text_line").first(), "Workout #3 - Wednesday, 09 December 2026");
}

// Each window opens where its fractions of the screen's space beside it put it (left edge at across x
// the width the window leaves free, top edge at down x the height), not centred on its parent.
TEST_F(WorkoutReportWindowTest, EachWindowOpensAtItsOwnFractionsOfTheScreen) {
    // Gathers the findings of all three windows, so one failure names every misplaced one. A
    // window in its right place must add nothing, as even an empty string would make the list
    // non-empty.
    QStringList problems;
    inLogBook([&](QWidget* w) {
        // For example, where 400 pixels of width are left beside the window, 0.2 puts its left
        // edge 80 pixels in, and 0.5 centres it vertically.
        problems << offItsFractions(w, 0.2, 0.5);
        inUserList(w, [&](QWidget* m) {
            problems << offItsFractions(m, 0.6, 0.5);
            key(Qt::Key_Escape);
        });
        key(Qt::Key_Escape);
    });
    inStats([&](QWidget* w) {
        problems << offItsFractions(w, 0.5, 0.4);
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WorkoutReportWindowTest, SelectedUsersFromTheGroupList) {
    // The ticks are kept in this file, so its presence shows whether a selection is stored.
    const QString file = basDKUtil::GroupSelectionPath(session(), 5, QStringLiteral("Logbook"));
    inLogBook([&](QWidget* w) {
        // Tick the first swimmer (row 2: row 1 is Generic) and confirm.
        inUserList(w, [&](QWidget* m) {
            auto* grid = find<QTableWidget>(m, "TDBGridGrp");
            EXPECT_EQ(m->windowTitle(), "Select Groups");
            EXPECT_EQ(grid->item(0, 1)->text(), "---");
            // Grid rows count from 0: row 0 is Generic, shown as "---", and row 1 is the first
            // swimmer.
            clickCell(grid, 1, 2);
            screenshot(*m, QStringLiteral("frmWorkoutGroupsSelect"));
            click(find<QPushButton>(m, "cmdSave(0)"));
        });
        // Confirming the list also switches the window to the selected users; the test never
        // clicks that radio button itself.
        EXPECT_TRUE(find<QRadioButton>(w, "optGroup(5)")->isChecked());
        EXPECT_TRUE(QFile::exists(file));
        click(find<QPushButton>(w, "cmdOK"));
        EXPECT_EQ(jobs.size(), 1);
        const QStringList lines = column(reportsDb(), "DKLOGBOOK", "text_line");
        // One heading is printed per workout, so a single match means that only one of the demo
        // workouts belongs to the ticked swimmer.
        EXPECT_EQ(lines.filter(QStringLiteral("Workout #")).size(), 1);

        // Cancel leaves the ticks; OK with none ticked deletes the selection file.
        inUserList(w, [&](QWidget* m) {
            clickCell(find<QTableWidget>(m, "TDBGridGrp"), 1, 2);
            click(find<QPushButton>(m, "cmdSave(1)"));
        });
        EXPECT_TRUE(QFile::exists(file));
        // The list opens with the tick still set, because the cancelled change was dropped. The
        // same click therefore clears the only tick, and this time OK stores the empty selection.
        inUserList(w, [&](QWidget* m) {
            clickCell(find<QTableWidget>(m, "TDBGridGrp"), 1, 2);
            click(find<QPushButton>(m, "cmdSave(0)"));
        });
        EXPECT_FALSE(QFile::exists(file));
        click(find<QPushButton>(w, "cmdOK"));
        // Still one job, the earlier one: with nobody selected the window stops at the message and
        // starts no report.
        EXPECT_EQ(jobs.size(), 1);
        EXPECT_EQ(script().messages().last(), "There are no Users Selected.");
        key(Qt::Key_Escape);
    });
}

// A selection file that cannot be written (a folder stands at its path) is named to the user with
// the reason; the choice still holds for the report of the open window.
TEST_F(WorkoutReportWindowTest, AGroupSelectionThatCannotBeSavedIsSaid) {
    const QString file = basDKUtil::GroupSelectionPath(session(), 5, QStringLiteral("Logbook"));
    // A folder at the path makes the write fail without touching any permissions.
    ASSERT_TRUE(QDir().mkpath(file));
    const QString said = QStringLiteral("The group selection could not be saved.\rCould not write ") + file +
                         QStringLiteral(": ");
    inLogBook([&](QWidget* w) {
        inUserList(w, [&](QWidget* m) {
            clickCell(find<QTableWidget>(m, "TDBGridGrp"), 1, 2);
            click(find<QPushButton>(m, "cmdSave(0)"));
        });
        EXPECT_EQ(script().messages().size(), 1);
        // value(0) gives an empty string when no message came, so the checks below fail in an
        // orderly way instead of reading past the end.
        const QString message = script().messages().value(0);
        EXPECT_TRUE(message.startsWith(said)) << message.toStdString();
        // The wording of the reason is left open; the test only requires that some text follows
        // the fixed beginning.
        EXPECT_GT(message.size(), said.size()); // the reason
        EXPECT_TRUE(find<QRadioButton>(w, "optGroup(5)")->isChecked());
        click(find<QPushButton>(w, "cmdOK"));
        EXPECT_EQ(jobs.size(), 1);
        EXPECT_EQ(column(reportsDb(), "DKLOGBOOK", "text_line").filter(QStringLiteral("Workout #")).size(), 1);
        key(Qt::Key_Escape);
    });
    // The failed save must leave whatever stood at the path in place.
    EXPECT_TRUE(QFileInfo(file).isDir());
}

// The user list's OK and Cancel stand in the workout dialogs' bottom bar: 1100 by 360 twips each, 60
// twips below the bar's top, side by side and centred, also after the list is made wider.
TEST_F(WorkoutReportWindowTest, TheUserListHasTheWorkoutDialogsButtonBar) {
    inLogBook([&](QWidget* w) {
        inUserList(w, [&](QWidget* m) {
            // The first pass measures the list as it opened, the second after widening it by 200
            // pixels. settle() comes before measuring so that the layout has followed the new
            // size.
            for (const int extra : {0, 200}) {
                m->resize(m->width() + extra, m->height());
                settle();
                auto* bar = find<QWidget>(m, "vsBottom");
                auto* ok = find<QPushButton>(m, "cmdSave(0)");
                auto* cancel = find<QPushButton>(m, "cmdSave(1)");
                if (!bar || !ok || !cancel) break;
                // A twip is 1/1440 inch, so at 96 dpi the bar's 480 twips are 32 pixels, a
                // button's 360 are 24 and the 60 above it are 4, which leaves another 4 below.
                const double dpi = bar->logicalDpiX();
                EXPECT_EQ(ok->parentWidget(), bar);
                EXPECT_EQ(cancel->parentWidget(), bar);
                EXPECT_EQ(ok->text(), "&OK");
                EXPECT_EQ(cancel->text(), "&Cancel");
                EXPECT_EQ(bar->height(), twipsToPixels(480, dpi));
                EXPECT_EQ(ok->size(), QSize(twipsToPixels(1100, dpi), twipsToPixels(360, dpi)));
                EXPECT_EQ(cancel->size(), ok->size());
                EXPECT_EQ(ok->y(), twipsToPixels(60, dpi));
                EXPECT_EQ(cancel->y(), ok->y());
                EXPECT_LE(std::abs(cancel->x() - (ok->x() + ok->width())), 1); // touching, to the pixel
                // The buttons are equally wide, so the pair is centred when the seam between them
                // lies at the middle of the bar. Two pixels of slack absorb the rounding of sizes
                // and the integer halving.
                EXPECT_LE(std::abs(ok->x() + ok->width() - bar->width() / 2), 2) << extra;
            }
            click(find<QPushButton>(m, "cmdSave(1)"));
        });
        key(Qt::Key_Escape);
    });
}

TEST_F(WorkoutReportWindowTest, StatsDefaultsFramesAndARun) {
    inStats([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Workout Statistics");
        EXPECT_TRUE(find<QRadioButton>(w, "optGroup(0)")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(w, "optStatType(0)")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(w, "optCourse(0)")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(w, "optYardMinute(0)")->isChecked());
        // The default range follows the calendar: the 90 days up to today, not the dates of the
        // workouts as in the log book window.
        EXPECT_EQ(find<DateBox>(w, "SSDateWkOut(0)")->date(), QDate::currentDate().addDays(-90));
        EXPECT_EQ(find<DateBox>(w, "SSDateWkOut(1)")->date(), QDate::currentDate());
        screenshot(*w, QStringLiteral("frmWorkoutRptStats"));
        // Distance totals hide "Show Data as"; stress totals hide both unit frames.
        click(find<QRadioButton>(w, "optStatType(3)"));
        // isVisibleTo(w) asks whether the frame would show along with the window, so it reflects
        // the frame's own hiding and not the state of the window.
        EXPECT_FALSE(find<QGroupBox>(w, "fraLogBook(4)")->isVisibleTo(w));
        EXPECT_TRUE(find<QGroupBox>(w, "fraLogBook(3)")->isVisibleTo(w));
        click(find<QRadioButton>(w, "optStatType(4)"));
        EXPECT_FALSE(find<QGroupBox>(w, "fraLogBook(3)")->isVisibleTo(w));

        // The demo workouts of 8 and 9 December 2026 fall into this range whatever today's date
        // is, so the run has data to put into DKSTATS. It uses type 4, the last one clicked.
        typeDate(w, "SSDateWkOut(0)", QDate(2026, 12, 1));
        typeDate(w, "SSDateWkOut(1)", QDate(2026, 12, 31));
        click(find<QPushButton>(w, "cmdOK"));
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(" | ").toStdString();
    EXPECT_EQ(jobs.size(), 1);
    EXPECT_GT(count(reportsDb(), "DKSTATS"), 0);
}

// The days box accepts 1 to 1461. The values 0 and 1462 lie just outside, 1461 is the upper end,
// and the 1 typed later passes this check and fails only the one on the number of cycles.
TEST_F(WorkoutReportWindowTest, StatsDayChecksShareOneRange) {
    inStats([&](QWidget* w) {
        // Each bad number is named when the box is left, and the box keeps the focus.
        for (const char* text : {"0", "1462", "9998"}) {
            typeOver(w, "txtDays", QString::fromLatin1(text));
            key(Qt::Key_Tab);
            EXPECT_EQ(focused(), find<QLineEdit>(w, "txtDays")) << text;
        }
        typeOver(w, "txtDays", "1461");
        key(Qt::Key_Tab);
        EXPECT_NE(focused(), find<QLineEdit>(w, "txtDays"));
        EXPECT_EQ(script().messages(),
                  (QStringList{"Invalid number for days", "Invalid number for days", "Invalid number for days"}));
        // Cleared so that the next comparison sees only what cmdOK says.
        script().clear();
        typeDate(w, "SSDateWkOut(0)", QDate(2026, 10, 1));
        typeDate(w, "SSDateWkOut(1)", QDate(2026, 12, 31));
        // From 1 October to 31 December, both included, are 31 + 30 + 31 = 92 days. With one day
        // per cycle that makes 92 cycles, over the limit of 53, so no report is started.
        typeOver(w, "txtDays", "1");
        click(find<QPushButton>(w, "cmdOK"));
        EXPECT_EQ(script().messages(),
                  QStringList{"The number of cycles within the date range is 92 and is not to exceed 53."});
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(WorkoutReportWindowTest, StatsWithAnEmptyDateAsksForValidDates) {
    inStats([&](QWidget* w) {
        // A null date empties the starting box, while the ending date keeps its default. One empty
        // date is enough to stop the report.
        typeDate(w, "SSDateWkOut(0)", QDate());
        click(find<QPushButton>(w, "cmdOK"));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(script().messages(), QStringList{"Please enter a valid start and end date."});
    EXPECT_TRUE(jobs.isEmpty());
}

// Tab out of the box would complain about 0, but Escape has to close the window without that
// check. The next opening shows 7 again, so the rejected entry was not kept with the other
// choices.
TEST_F(WorkoutReportWindowTest, EscapeFromABadNumberOfDaysSaysNothingAndForgetsIt) {
    inStats([&](QWidget* w) {
        typeOver(w, "txtDays", "0");
        key(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(" | ").toStdString();
    inStats([&](QWidget* w) {
        EXPECT_EQ(find<QLineEdit>(w, "txtDays")->text(), "7");
        key(Qt::Key_Escape);
    });
}

// The user list of a report: a click ticks or clears a row, Shift+click ticks the run up to the
// ticked rows; Cancel hands nothing back.
TEST_F(WorkoutReportWindowTest, UserListClicksAndShiftClicks) {
    // The cases cover a Shift+click between two ticked rows, below one, with none ticked, and
    // above one. With row 3 ticked, Shift+click on row 1 fills 1 to 3; with none ticked, only the
    // row itself is set. The last case clicks row 2 twice, which ticks and clears it.
    const struct {
        QList<int> clicked; // grid rows clicked, in turn
        int shiftRow;       // then a Shift+click on this row (-1 none)
        QList<int> ticked;
    } cases[] = {
        {{1, 3}, 2, {1, 2, 3}},
        {{1}, 3, {1, 2, 3}},
        {{}, 2, {2}},
        {{3}, 1, {1, 2, 3}},
        {{2, 2}, -1, {}},
    };
    for (const auto& c : cases) {
        // Declared outside both windows because it is filled in the inner one and compared after
        // both have closed.
        QList<int> ticked;
        inLogBook([&](QWidget* w) {
            inUserList(w, [&](QWidget* m) {
                auto* grid = find<QTableWidget>(m, "TDBGridGrp");
                EXPECT_EQ(grid->rowCount(), 4); // Generic and the three swimmers
                for (int r : c.clicked) clickCell(grid, r, 2);
                if (c.shiftRow >= 0) {
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                                      grid->visualItemRect(grid->item(c.shiftRow, 2)).center());
                    settle();
                    EXPECT_EQ(grid->item(c.shiftRow, 0)->background().color(), QColor(255, 255, 0));
                }
                // Rows are read from top to bottom, so ticked comes out in rising order whatever
                // the order of the clicks, and the expected lists are written that way.
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (grid->item(r, 0)->text() == QStringLiteral("\u2611")) ticked << r;
                // Cancelling stores nothing, so each case starts from a list without ticks.
                click(find<QPushButton>(m, "cmdSave(1)"));
            });
            // Cancel kept the window's choice of all users.
            EXPECT_FALSE(QFile::exists(basDKUtil::GroupSelectionPath(session(), 5, QStringLiteral("Logbook"))));
            key(Qt::Key_Escape);
        });
        EXPECT_EQ(ticked, c.ticked) << c.shiftRow;
    }
    // The same list for subgroups (no window of the program asks for them yet) names its column so.
    XArray list(1, 1, 0, 2);
    // Built directly and never shown, so no modal handling is needed. The 6 in place of 5 is what
    // turns the title and the column heading to subgroups.
    frmWorkoutGroupsSelect sub(list, 6);
    EXPECT_EQ(sub.windowTitle(), "Select Subgroups");
    EXPECT_EQ(find<QTableWidget>(&sub, "TDBGridGrp")->horizontalHeaderItem(2)->text(), "Subgroup Name");
}

} // namespace
