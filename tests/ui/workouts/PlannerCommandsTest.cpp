/*
 * Runs the planner's commands on the demo database through menus, buttons, keys and right clicks:
 * Save As, notes, find, start parameters, analysis and set permutations. The fixture opens the
 * demo and offers helpers that reach the grids by object name and read the current workout back
 * from the database. A dialog's handler is registered with expectModal before the action that
 * shows it, and message boxes are answered and recorded by script(). Results are checked in the
 * window and again in the WkParam rows, the stored lines, the notes file or the start parameters
 * file.
 */
#include "support/NamedRows.h"
#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/db/Database.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// The planner's commands on the demo family's workouts: the planner opened from the Workouts menu,
// its buttons, keys and headings clicked, its dialogs answered as they show.
class PlannerCommandsTest : public kvrtest::WindowTest {
protected:
    // The script is cleared after the demo is opened, so that messages from opening it cannot be
    // mistaken for those of the test.
    void SetUp() override {
        WindowTest::SetUp();
        openDemo();
        script().clear();
    }
    db::Database& db() const { return workspace().database(); }
    // Gives the raw text of the notes file, so two readings can be compared to show that nothing
    // was written. A file that cannot be opened reads as empty.
    QString notesFile() const {
        QFile f(basDKUtil::NotesFileName(session(), QStringLiteral("W")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // A workout of the current swimmer (the planner lists that swimmer's), its wk_ptr.
    qint32 addWorkout(int number, const QString& date) {
        const QString owner = QString::number(workspace().currentSwimmer());
        return addRow(QStringLiteral("WkParam"),
                      {{"wk_num", number}, {"wk_date", QDate::fromString(date, Qt::ISODate)}, {"group_abbr", owner},
                       {"subgroup_abbr", " "}, {"start_time", 960}, {"rest_period", 0}, {"course_yls", "Y"}},
                      QStringLiteral("wk_ptr"));
    }
    QWidget* openPlanner() {
        menu(QStringLiteral("mnuWkmgr"));
        QWidget* planner = activeChild();
        // This helper returns a value, so it cannot use ASSERT, which needs a void function. It
        // records the failure, skips the click on null and leaves the caller to deal with the
        // null.
        EXPECT_NE(planner, nullptr);
        if (planner) click(lines(planner)); // the user starts in the lines
        return planner;
    }
    static QTableView* workouts(QWidget* planner) { return find<QTableView>(planner, QStringLiteral("TDBGridWorkouts")); }
    static QTableView* lines(QWidget* planner) { return find<QTableView>(planner, QStringLiteral("TDBGridWkLines")); }
    static int listed(QWidget* planner) { return workouts(planner)->model()->rowCount(); }
    // The number of the workout the list shows as current, and its wk_ptr.
    static int currentNumber(QWidget* planner) {
        QTableView* list = workouts(planner);
        return list->model()->index(list->currentIndex().row(), WorkoutListModel::Num).data().toInt();
    }
    // Goes from the number shown in the list to the key in the database. This gives the right row
    // as long as no two workouts in WkParam share that number.
    qint32 currentWkPtr(QWidget* planner) const {
        return db().scalar(QStringLiteral("SELECT wk_ptr FROM WkParam WHERE wk_num = ?"), {currentNumber(planner)}).toInt();
    }
    // The right click on a cell that opens its context command.
    static void rightClickCell(QTableView* grid, int row, int column) {
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        settle();
    }
    // Looks for QAbstractButton so that one helper serves push buttons and radio buttons such as
    // optRounding(1) alike.
    static void clickButton(QWidget* window, const char* name) {
        click(find<QAbstractButton>(window, QString::fromLatin1(name)));
    }
};

// Copies the current workout by Save As and compares date, lines and notes with the source. The
// source's lines are read beforehand, and a note is added to it so that there is something to
// carry over.
TEST_F(PlannerCommandsTest, SaveAsCopiesLinesAndNotesUnderTheNextNumber) {
    QWidget* w = openPlanner();
    const int n = listed(w);
    ASSERT_GE(n, 1);
    const qint32 source = currentWkPtr(w);
    const workouts::WorkoutRow src = workouts::ReadWorkout(db(), source);
    ASSERT_TRUE(basDKUtil::AppendWorkoutNotes(session(), "Hard day\r\n", basDKUtil::NotesMarker(source), true));
    const auto before = workouts::ReadLines(db(), source);

    // Cancel writes nothing.
    kvrtest::expectModal([](QWidget* d) { clickButton(d, "cmdSave(1)"); });
    click(tool(w, 7));
    EXPECT_EQ(listed(w), n);

    QString label, number, title;
    kvrtest::expectModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Save As"));
        label = find<QLabel>(d, "lblTitle")->text();
        // By keys alone: the arrow to "Workout Date", Enter saves.
        auto* workoutDate = find<QRadioButton>(d, "optDate(1)");
        EXPECT_EQ(focused(), find<QRadioButton>(d, "optDate(0)"));
        key(Qt::Key_Down);
        EXPECT_TRUE(workoutDate->isChecked());
        // Enter on the Save As window leads to the header of the new workout, so its handler must
        // be registered before the key is pressed. Both windows are closed by the time the tool
        // bar click returns.
        kvrtest::expectModal([&](QWidget* header) {
            title = header->windowTitle();
            number = find<QLineEdit>(header, "txtWkNum")->text();
            clickButton(header, "cmdSave(0)");
        });
        key(Qt::Key_Return);
    });
    click(tool(w, 7));
    EXPECT_EQ(label, QStringLiteral("Save Workout  # %1  As").arg(src.wkNum));
    EXPECT_EQ(title, QStringLiteral("Save As New Workout"));
    // Read after the save, the highest number is that of the copy. The header must have offered
    // this number before anything was stored.
    EXPECT_EQ(number, QString::number(workouts::HighestWorkoutNumber(db())));
    ASSERT_EQ(listed(w), n + 1);
    const qint32 copy = currentWkPtr(w);
    EXPECT_NE(copy, source);
    const workouts::WorkoutRow made = workouts::ReadWorkout(db(), copy);
    EXPECT_EQ(made.wkDate, src.wkDate); // "Workout Date" chosen
    auto after = workouts::ReadLines(db(), copy);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Each stored line has a row id of its own, so the copy's ids are replaced by the
        // source's. After that the whole lines can be compared, which also covers the fields not
        // named here.
        after[i].rowId = before[i].rowId;
        EXPECT_EQ(after[i], before[i]) << i;
    }
    QString notes, marker, stamp;
    ASSERT_TRUE(basDKUtil::ReadWorkoutNotes(session(), copy, notes, marker, stamp, true));
    // Trimmed, because the stored block carries the line end that was written with it.
    EXPECT_EQ(notes.trimmed(), QStringLiteral("Hard day"));

    // An empty list refuses.
    kvrtest::deleteWorkouts(db());
    // The planner is closed and opened again because the workouts were deleted behind its back,
    // and the command must meet an empty list.
    closeFrame(w);
    w = openPlanner();
    click(tool(w, 7));
    EXPECT_EQ(script().messages().last(), QStringLiteral("At least one workout must exist in order to use Save As."));
}

// Save As opens where its fractions of the screen put it (0.3 across, 0.45 down), each time it shows.
TEST_F(PlannerCommandsTest, SaveAsOpensAtItsFractionsOfTheScreen) {
    QWidget* w = openPlanner();
    QStringList problems;
    for (int showing = 0; showing < 2; ++showing) {
        kvrtest::expectModal([&](QWidget* d) {
            // offItsFractions returns what is out of place, and nothing when the window stands
            // right. Findings are gathered and checked at the end, so that the dialog is closed by
            // its handler either way.
            problems << offItsFractions(d, 0.3, 0.45);
            clickButton(d, "cmdSave(1)");
        });
        click(tool(w, 7));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The setup windows and the permutations open where their fractions of the screen's free space put
// them, at the size they are fitted to (not centred on the main window, not placed before they widen).
TEST_F(PlannerCommandsTest, SetupWindowsOpenAtTheirFractionsOfTheScreen) {
    struct Case {
        const char* item;
        const char* window;
        double across, down;
    };
    // Three of the menu items open the same window, so each is listed with the same fractions and
    // still opened through its own item.
    const Case cases[] = {{"mnuWkStartParam", "frmWorkoutStartParam", 0.5, 0.5},
                          {"mnuWkEnergyCat", "frmWorkoutSetupEnergy", 0.5, 0.15},
                          {"mnuWkSetDesc", "frmWorkoutSetupStokeCat", 0.2, 0.15},
                          {"mnuWkStrokeCat", "frmWorkoutSetupStokeCat", 0.2, 0.15},
                          {"mnuWkWorkCat", "frmWorkoutSetupStokeCat", 0.2, 0.15}};
    QStringList problems;
    for (const Case& c : cases) {
        // Without this flag a menu item that opened nothing would pass, because it would add no
        // problems either.
        bool shown = false;
        kvrtest::expectModal([&](QWidget* d) {
            shown = true;
            problems << offItsFractions(d, c.across, c.down);
            key(Qt::Key_Escape);
        }, QString::fromLatin1(c.window));
        menu(QString::fromLatin1(c.item));
        EXPECT_TRUE(shown) << c.item;
    }
    // The late date makes this the workout the planner opens on, and the line stored in it gives
    // the right click a set with alternatives.
    const qint32 wk = addWorkout(40, QStringLiteral("2026-12-30"));
    workouts::LineValues a;
    a.reps = 4, a.dist = 100, a.interval = 90, a.desc = "A";
    workouts::StoreInsertSingle(db(), wk, 0, a);
    QWidget* w = openPlanner();
    kvrtest::expectModal([&](QWidget* d) {
        problems << offItsFractions(d, 0.7, 0.1);
        key(Qt::Key_Escape);
    }, QStringLiteral("frmWorkoutPermutations"));
    rightClickCell(lines(w), 0, WorkoutLinesModel::Text);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlannerCommandsTest, NotesAreReadAndAppended) {
    QWidget* w = openPlanner();
    const qint32 wk = currentWkPtr(w);
    const workouts::WorkoutRow row = workouts::ReadWorkout(db(), wk);
    QString caption, shown;
    kvrtest::expectModal([&](QWidget* d) {
        caption = d->windowTitle();
        shown = find<QPlainTextEdit>(d, "txtBoxNotes")->toPlainText();
        // A click and Ctrl+A come before typing, so that the typed text replaces whatever the box
        // holds. Enter starts a new line here and does not press OK.
        click(find<QPlainTextEdit>(d, "txtBoxNotes"));
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("Line one"));
        key(Qt::Key_Return);
        type(QStringLiteral("Line two"));
        clickButton(d, "cmdSave(0)");
    });
    key(Qt::Key_F8);
    EXPECT_EQ(caption, QStringLiteral("Notes for Workout #%1").arg(row.wkNum));
    EXPECT_EQ(shown, QString()); // never had notes
    QString notes, marker, stamp;
    ASSERT_TRUE(basDKUtil::ReadWorkoutNotes(session(), wk, notes, marker, stamp, true));
    // The box works with plain line feeds, while the file keeps a carriage return and line feed
    // after each line, the last one included. On reading back, the box shows plain line feeds
    // again.
    EXPECT_EQ(notes, QStringLiteral("Line one\r\nLine two\r\n"));

    // Cancel writes nothing; Delete Text then OK stores a block of one blank.
    const QString file = notesFile();
    kvrtest::expectModal([&](QWidget* d) {
        shown = find<QPlainTextEdit>(d, "txtBoxNotes")->toPlainText();
        clickButton(d, "cmdSave(1)");
    });
    clickButton(w, "cmdAddEdit(6)");
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Line one\nLine two")));
    EXPECT_EQ(notesFile(), file);
    kvrtest::expectModal([&](QWidget* d) {
        clickButton(d, "cmdSave(2)");
        clickButton(d, "cmdSave(0)");
    });
    clickButton(w, "cmdAddEdit(6)");
    ASSERT_TRUE(basDKUtil::ReadWorkoutNotes(session(), wk, notes, marker, stamp, true));
    EXPECT_EQ(notes, QStringLiteral(" \r\n"));
}

// The search takes the first workout at or past the wanted value in the order of the list, so its
// result depends on the sorted column and its direction. Three workouts with known dates and
// numbers replace the demo's, which makes each result certain.
TEST_F(PlannerCommandsTest, FindByDateOrNumberInTheListDirection) {
    kvrtest::deleteWorkouts(db());
    addWorkout(5, QStringLiteral("2026-03-01"));
    addWorkout(12, QStringLiteral("2026-03-10"));
    addWorkout(20, QStringLiteral("2026-03-20"));
    QWidget* w = openPlanner();
    ASSERT_EQ(listed(w), 3);
    const auto findDate = [&](QDate d) {
        kvrtest::expectModal([d](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Workout Find"));
            click(find<DateBox>(dialog, "SSDateWkOut")->lineEdit());
            key(Qt::Key_A, Qt::ControlModifier);
            // The box describes its format with mm for months, but in a Qt date format mm stands
            // for minutes, so it is turned into MM before the date is written out.
            type(d.toString(DateBox::formText().replace(QStringLiteral("mm"), QStringLiteral("MM"))));
            clickButton(dialog, "cmdOK");
        });
        click(tool(w, 4));
    };
    findDate(QDate(2026, 3, 15)); // ascending by date: the later one
    EXPECT_EQ(currentNumber(w), 20);
    // The list was already ascending by date, so a click on the same heading turns it round.
    // Coming from the other side, 15 March now meets the 10th, number 12, before the 20th.
    clickHeading(workouts(w), WorkoutListModel::Date); // descending
    findDate(QDate(2026, 3, 15));
    EXPECT_EQ(currentNumber(w), 12);

    // By number: the answer is read as a number; text that is not one does nothing.
    clickHeading(workouts(w), WorkoutListModel::Num); // ascending by number
    struct Case {
        const char* answer;
        int expected;
    };
    // The order of the cases matters. 6 finds 12 and 13 finds 20 as the next higher numbers. The
    // cases after them run with 20 current, so reading "5 or 6" as 5, or searching for 0, would
    // show as a jump to 5. The closing 1 does go to 5, which proves that the search still moves.
    const Case cases[] = {{"6", 12}, {" 13 ", 20}, {"0", 20}, {"5 or 6", 20}, {"x'; DROP", 20}, {"99", 20}, {"1", 5}};
    for (const Case& c : cases) {
        script().answerText(QString::fromLatin1(c.answer));
        click(tool(w, 4));
        EXPECT_EQ(currentNumber(w), c.expected) << c.answer;
    }
    EXPECT_EQ(script().last().text, QStringLiteral("Enter a Workout Number to look for: "));
    // Sorted by distance: nothing happens.
    clickHeading(workouts(w), WorkoutListModel::Distance);
    click(tool(w, 4));
    EXPECT_EQ(script().pending(), 0);
}

TEST_F(PlannerCommandsTest, StartParametersCheckedAndStoredKeepingOtherEntries) {
    Session& s = session();
    const QString file = basDKUtil::StartParamsPath(s);
    // With the file gone, opening the window has to create it, and the entries loaded next are
    // known to be the defaults.
    QFile::remove(file);
    kvrtest::expectModal([](QWidget* d) { clickButton(d, "cmdSave(1)"); }, QStringLiteral("frmWorkoutStartParam"));
    menu(QStringLiteral("mnuWkStartParam"));
    EXPECT_TRUE(QFile::exists(file)); // made with the defaults even on Cancel
    QStringList params;
    basDKUtil::LoadStartParams(s, params);
    // These entries are not among those changed in the window below. They get recognisable values
    // so that a save which rewrote the whole list from its own fields would be noticed.
    params[9] = "-1";
    params[11] = "1";
    params[12] = "7";
    ASSERT_TRUE(basDKUtil::SaveStartParams(s, params));

    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    // Each time is just outside its range: hour 13 together with PM, 60 minutes, and 60 seconds.
    // The counts and the distance fail when they are left blank.
    const Case cases[] = {
        {"txtStartTime", "13:00 PM", "Start time is invalid."},
        {"txtRestPeriod(0)", "60:00", "Rest Period is invalid."},
        {"txtRestPeriod(1)", "00:60", "Set Interval is invalid."},
        {"txtNumReps(0)", "", "Number of Reps for Set is invalid."},
        {"txtNumReps(1)", "", "Number of Reps for Circuit Set is invalid."},
        {"txtSetDist", "", "Distance for Set is invalid."},
    };
    bool closed = false;
    kvrtest::expectModal([&](QWidget* d) {
        for (const Case& c : cases) {
            auto* box = find<QLineEdit>(d, QString::fromLatin1(c.box));
            // The former text is put back after each case. Otherwise the next Save would stop at
            // the same box again and its message would not be about the box under test.
            const QString was = box->text();
            typeOver(d, c.box, QString::fromLatin1(c.text));
            clickButton(d, "cmdSave(0)");
            EXPECT_EQ(script().messages().last(), QString::fromLatin1(c.message)) << c.box;
            EXPECT_TRUE(d->isVisible());
            typeOver(d, c.box, was);
        }
        // The counts take digits alone.
        typeOver(d, "txtNumReps(0)", "x12");
        EXPECT_EQ(find<QLineEdit>(d, "txtNumReps(0)")->text(), "12");
        typeOver(d, "txtNumReps(1)", "1 2");
        EXPECT_EQ(find<QLineEdit>(d, "txtNumReps(1)")->text(), "12");
        typeOver(d, "txtNumReps(0)", "6");
        typeOver(d, "txtStartTime", "00:30 AM");
        // Five digits are typed into a time of four. The last four, 2345, remain and are stored as
        // 23:45 in entry 1.
        typeOver(d, "txtRestPeriod(0)", "12345");
        clickButton(d, "optBaseInterval(1)");
        clickButton(d, "cmdSave(0)");
        closed = !d->isVisible();
    }, QStringLiteral("frmWorkoutStartParam"));
    menu(QStringLiteral("mnuWkStartParam"));
    EXPECT_TRUE(closed);
    // The file is loaded afresh, so these checks see what was written and not what the window
    // held.
    basDKUtil::LoadStartParams(s, params);
    EXPECT_EQ(params[0], QStringLiteral("00:30 AM"));
    EXPECT_EQ(params[1], QStringLiteral("23:45"));
    EXPECT_EQ(params[3], QStringLiteral("1"));
    EXPECT_EQ(params[4], QStringLiteral("6"));
    EXPECT_EQ(params[9], QStringLiteral("-1"));
    EXPECT_EQ(params[11], QStringLiteral("1"));
    EXPECT_EQ(params[12], QStringLiteral("7"));
}

// A notes or start parameters file that cannot be written (a folder stands at its path) is named to
// the user with the reason, and the window stays open with what was typed.
TEST_F(PlannerCommandsTest, NotesAndStartParametersThatCannotBeSavedAreSaid) {
    const QString notes = basDKUtil::NotesFileName(session(), QStringLiteral("W"));
    const QString params = basDKUtil::StartParamsPath(session());
    // A file of the same name has to go first, because mkpath cannot make a folder where a file
    // stands.
    QFile::remove(notes);
    QFile::remove(params);
    ASSERT_TRUE(QDir().mkpath(notes));
    ASSERT_TRUE(QDir().mkpath(params));
    QWidget* w = openPlanner();
    ASSERT_NE(w, nullptr);
    // The file member is a reference to one of the two paths above, which outlive the loop. The
    // expected text stops just before the path, and the path is checked separately.
    const struct {
        const char* name;
        const char* said;
        const QString& file;
    } windows[] = {{"frmWorkoutNotes", "The notes could not be saved.\rCould not ", notes},
                   {"frmWorkoutStartParam", "The start parameters could not be saved.\rCould not write ", params}};
    for (const auto& c : windows) {
        bool open = false;
        kvrtest::expectModal([&](QWidget* d) {
            if (QString(c.name) == QLatin1String("frmWorkoutNotes")) {
                click(find<QPlainTextEdit>(d, "txtBoxNotes"));
                type(QStringLiteral("Kept"));
            }
            // Cleared right before Save, so that the count of one below covers the save alone and
            // not anything said while the window was opening.
            script().clear();
            clickButton(d, "cmdSave(0)");
            open = d->isVisible();
            clickButton(d, "cmdSave(1)");
        }, QString::fromLatin1(c.name));
        if (QString(c.name) == QLatin1String("frmWorkoutNotes"))
            key(Qt::Key_F8);
        else
            menu(QStringLiteral("mnuWkStartParam"));
        EXPECT_TRUE(open) << c.name;
        ASSERT_EQ(script().messages().size(), 1) << c.name;
        const QString message = script().messages().first();
        // Three checks on one message: how it begins, that the path follows with a colon, and that
        // it does not end there, so that some reason has to come after the colon.
        EXPECT_TRUE(message.startsWith(QLatin1String(c.said))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.file + QStringLiteral(": "))) << message.toStdString();
        EXPECT_FALSE(message.endsWith(QStringLiteral(": "))) << message.toStdString(); // the reason
    }
}

TEST_F(PlannerCommandsTest, AnalysisTableOfTheWorkout) {
    const qint32 wk = addWorkout(40, QStringLiteral("2026-12-30"));
    QWidget* w = openPlanner();
    ASSERT_EQ(currentWkPtr(w), wk);
    key(Qt::Key_F9); // no lines
    EXPECT_EQ(script().messages().last(), QStringLiteral("Nothing to analyze for this workout."));

    // The values are chosen to be added by hand: 10 x 100 on 90 seconds is 1,000 yards in 15.0
    // minutes, and 6 x 50 on 45 seconds is 300 yards in 4.5 minutes. That makes 1,300 yards and
    // 19.5 minutes in all. Both lines share the blank stroke.
    workouts::LineValues a;
    a.reps = 10, a.dist = 100, a.interval = 90, a.desc = "A", a.energyNo = 1, a.workAbbr = "S", a.strokeAbbr = " ";
    workouts::LineValues b = a;
    b.reps = 6, b.dist = 50, b.interval = 45, b.desc = "B", b.energyNo = 2, b.workAbbr = "SK";
    workouts::StoreInsertSingle(db(), wk, 0, a);
    workouts::StoreInsertSingle(db(), wk, 2, b);
    // The lines were stored directly in the database, so the planner is reopened to load them.
    closeFrame(w);
    w = openPlanner();
    ASSERT_EQ(currentWkPtr(w), wk);
    const Session& s = session();
    // Each row's cells and its kind (X a heading, Y a value row), as the table shows them.
    QStringList rows;
    kvrtest::expectModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Workout Analysis"));
        const QAbstractItemModel* table = find<QTableView>(d, "TDBGridAnal")->model();
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            // Each row becomes one string with its kind as an extra last part. The empty sixth
            // column is what gives the two bars before X or Y, and a blank row has no kind and
            // consists of bars alone.
            for (int c = 0; c < table->columnCount(); ++c) cells << table->index(r, c).data().toString().trimmed();
            const QColor back = table->index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color();
            cells << (back == QColor(255, 255, 192) ? "X" : back == QColor(192, 255, 255) ? "Y" : "");
            rows << cells.join('|');
        }
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(d->grab().save(folder + "/frmWorkoutAnalysis.png"));
        }
        click(tool(d, 6));
    });
    key(Qt::Key_F9);
    ASSERT_EQ(rows.size(), 10);
    const QString energyA = s.gDKEnergy.at(1).name.trimmed(), energyB = s.gDKEnergy.at(2).name.trimmed();
    EXPECT_EQ(rows.at(0), QStringLiteral("Energy Levels|Yards|Percent|Minutes|Percent||X"));
    EXPECT_EQ(rows.at(1), energyA + QStringLiteral("|1,000|76.92%|15.0|76.92%||Y"));
    // Percentages are cut and not rounded: 300 of 1,300 is 23.076..., which shows as 23.07%. The
    // same holds for the 11.53% in the last row.
    EXPECT_EQ(rows.at(2), energyB + QStringLiteral("|300|23.07%|4.5|23.07%||Y"));
    EXPECT_EQ(rows.at(3), QStringLiteral("||||||"));
    EXPECT_EQ(rows.at(4), QStringLiteral("Stroke Categories|Yards|Percent|Minutes|Percent||X"));
    EXPECT_EQ(rows.at(5), QStringLiteral("Undefined|1,300|100.00%|19.5|100.00%||Y"));
    EXPECT_EQ(rows.at(7), QStringLiteral("Type of Work|Yards|Percent|Minutes|Percent||X"));
    // The second line has two kinds of work, S and K, and is split evenly between them. S gets
    // 1,000 plus 150 yards and 15 plus 2.25 minutes, shown as 17.2, while K gets 150 yards and
    // 2.25 minutes, shown as 2.2.
    EXPECT_TRUE(rows.at(8).endsWith(QStringLiteral("|1,150|88.46%|17.2|88.46%||Y"))) << rows.at(8).toStdString();
    EXPECT_TRUE(rows.at(9).endsWith(QStringLiteral("|150|11.53%|2.2|11.53%||Y"))) << rows.at(9).toStdString();
}

// The keyboard reaches the alternatives of the current line, as a right click on its description does.
TEST_F(PlannerCommandsTest, ShiftF10AndTheMenuKeyOfferTheCurrentLinesAlternatives) {
    const qint32 wk = addWorkout(40, QStringLiteral("2026-12-30"));
    workouts::LineValues a, b;
    a.reps = 4, a.dist = 100, a.interval = 90, a.desc = "A";
    b.reps = 2, b.dist = 200, b.interval = 180, b.desc = "B";
    workouts::StoreInsertSingle(db(), wk, 0, a);
    workouts::StoreInsertSingle(db(), wk, 1, b);
    QWidget* w = openPlanner();
    ASSERT_EQ(currentWkPtr(w), wk);
    for (const QKeySequence& press : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        // The list is made anew for each key, so the result of Shift+F10 cannot stand in for that
        // of the menu key.
        QStringList shown;
        kvrtest::expectModal([&](QWidget* d) {
            auto* grid = find<QTableView>(d, "TDBGridPerm");
            for (int r = 0; r < grid->model()->rowCount(); ++r) shown << grid->model()->index(r, 1).data().toString();
            key(Qt::Key_Escape);
        }, QStringLiteral("frmWorkoutPermutations"));
        // The keyboard goes from the other line's number onto the 2 x 200, by an arrow key.
        QTableView* grid = lines(w);
        const QString first = grid->model()->index(0, WorkoutLinesModel::Text).data().toString();
        // The row of the 2 x 200 is looked up from its text, and the other line is then 1 - two.
        // Starting on that other line makes the arrow key do the move, down to row 1 or up to row
        // 0.
        const int two = first.startsWith(QStringLiteral("2 x 200")) ? 0 : 1;
        clickCell(grid, 1 - two, 0);
        key(two == 1 ? Qt::Key_Down : Qt::Key_Up);
        key(press[0].key(), press[0].keyboardModifiers());
        EXPECT_TRUE(shown.contains(QStringLiteral("2 x 200 on 3:00"))) << shown.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(PlannerCommandsTest, SetPermutationsReplaceRepsAndInterval) {
    const qint32 wk = addWorkout(40, QStringLiteral("2026-12-30"));
    workouts::LineValues a;
    a.reps = 4, a.dist = 100, a.interval = 90, a.desc = "A";
    workouts::StoreInsertSingle(db(), wk, 0, a);
    QWidget* w = openPlanner();
    ASSERT_EQ(currentWkPtr(w), wk);
    QStringList shown;
    int highlighted = 0;
    kvrtest::expectModal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Set Permutations"));
        auto* grid = find<QTableView>(d, "TDBGridPerm");
        for (int r = 0; r < grid->model()->rowCount(); ++r) shown << grid->model()->index(r, 1).data().toString();
        // Counted from 1 and read before the rounding is changed, so it tells which row the window
        // opened on. It is the fourth of seven.
        highlighted = grid->currentIndex().row() + 1;
        clickButton(d, "optRounding(1)");
        clickCell(grid, 0, 0);
        clickButton(d, "cmdAccept");
    });
    rightClickCell(lines(w), 0, WorkoutLinesModel::Text);
    // The line takes 4 x 90, or 360 seconds in all. Spread over 7 reps that is a little over 51
    // seconds, shown as 0:51. With the rounding picked in the window it is stored as 50.
    EXPECT_EQ(shown.first(), QStringLiteral("7 x 100 on 0:51"));
    EXPECT_EQ(shown.size(), 7);
    EXPECT_EQ(highlighted, 4);
    const auto lines = workouts::ReadLines(db(), wk);
    EXPECT_EQ(lines[0].reps, 7);
    EXPECT_EQ(lines[0].interval, 50); // rounded down
    QStringList params;
    basDKUtil::LoadStartParams(session(), params);
    // Entry 11 of the start parameters holds the number of the rounding option, so the choice is
    // still there the next time the window opens.
    EXPECT_EQ(params[11], QStringLiteral("1"));

    // Exit changes nothing in the line but keeps a changed rounding choice.
    kvrtest::expectModal([&](QWidget* d) {
        clickButton(d, "optRounding(2)");
        click(tool(d, 6));
    });
    // The local vector named lines hides the fixture's helper, so the helper is called through
    // this.
    rightClickCell(this->lines(w), 0, WorkoutLinesModel::Text);
    EXPECT_EQ(workouts::ReadLines(db(), wk)[0].reps, 7);
    basDKUtil::LoadStartParams(session(), params);
    EXPECT_EQ(params[11], QStringLiteral("2"));
}

} // namespace
