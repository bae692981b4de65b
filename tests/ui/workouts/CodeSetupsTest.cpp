/*
 * Runs the workout code, copy, purge and import windows against a sample database, as a user would
 * from the menus. A window's checks run in a function handed to withDialog or expectModal while
 * that window is open, and what they find is then compared with the database, the files and the
 * messages recorded by script(). Handlers and answers are set up before the click or key that
 * needs them, since a modal window holds up the code that opened it. An ASSERT inside such a
 * function leaves that function, not the test.
 */
#include "PlannerTestSupport.h"

#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/db/RowSet.h"
#include "ui/app/frmMDI.h"
#include "ui/workouts/frmWorkoutCopyFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace kvr;
using namespace plannertest;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

class CodeSetupsTest : public SampleDatabaseTest {
protected:
    // A line of workout 900, a workout of swimmer 1 written with its first line.
    void addLine(int line, const char* setType, const char* stroke) {
        // The header row is inserted when workout 900 has none, so more lines can be added by
        // further calls without a second header.
        db().execute("INSERT INTO WkParam (wk_ptr, wk_num, group_abbr) SELECT 900, 900, '1' "
                     "WHERE NOT EXISTS (SELECT 1 FROM WkParam WHERE wk_ptr = 900)");
        // The energy number is fixed at 3; EnergyLevelsEditedAndBlanked reads it back after
        // blanking a level.
        db().execute("INSERT INTO Workout (wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, circuit_reps, set_reps, "
                     "set_dist, set_interval, set_desc, set_note, set_energyno, set_type, set_categoryabbr) "
                     "VALUES (900, ?, 'S', 0, 0, 0, 1, 100, 90, 'x', ' ', 3, ?, ?)",
                     {line, QString::fromLatin1(setType), QString::fromLatin1(stroke)});
    }
    QStringList column(const char* field) {
        QStringList out;
        // A column name cannot be bound as a parameter, so field is pasted into the statement:
        // pass a literal column name. The order by wk_line makes list positions follow the line
        // numbers.
        for (db::RowSet r = db().openRowSet(QStringLiteral("SELECT %1 FROM Workout WHERE wk_ptr = 900 ORDER BY wk_line")
                                                .arg(QLatin1String(field)));
             !r.eof(); r.moveNext())
            out << r.value(0).toString();
        return out;
    }
    static void keep(QWidget* window, const char* name) {
        // Without a screenshot folder this does nothing, so an ordinary run writes no pictures.
        if (!screenshots().isEmpty()) {
            EXPECT_TRUE(window->grab().save(screenshots() + QLatin1Char('/') + QLatin1String(name) + ".png"));
        }
    }
};

TEST_F(CodeSetupsTest, EnergyLevelsEditedAndBlanked) {
    addLine(1, "S", "FR");
    const bool shown = withDialog(QStringLiteral("mnuWkEnergyCat"), -1, QStringLiteral("frmWorkoutSetupEnergy"), [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Energy Categories"));
        QTableView* levels = grid(w, "TDBGridEnergy");
        ASSERT_EQ(rows(levels), 9);
        const QString taken = cell(levels, 1, 1).trimmed();

        // The refusals keep the dialog open; then a valid save.
        clickCell(levels, 7, 0);
        // Registered now, run when the click on tool 1 below opens the edit window for the row at
        // index 7.
        expectModal([&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Energy Category"));
            // Four saves in one visit: a code of blanks, a code already taken (typed in lower
            // case, so the comparison must ignore case), a name of blanks, and a valid entry. Each
            // refusal has to leave the window open for the next typing to reach it.
            typeOver(d, "txtEnergy(0)", QStringLiteral("  "));
            clickButton(d, "cmdSave(0)");
            typeOver(d, "txtEnergy(0)", taken.toLower());
            clickButton(d, "cmdSave(0)");
            typeOver(d, "txtEnergy(0)", QStringLiteral("zq"));
            typeOver(d, "txtEnergy(1)", QStringLiteral(" "));
            clickButton(d, "cmdSave(0)");
            typeOver(d, "txtEnergy(1)", QStringLiteral("Sprint"));
            // The stress is typed with a stray letter; the grid is expected to show 7.
            typeOver(d, "txtStress", QStringLiteral("7x"));
            clickButton(d, "cmdSave(0)");
            // Should the last save be refused too, the failure is recorded and the window closed
            // by its other button, so the test goes on instead of hanging in the modal window.
            if (d->isVisible()) {
                ADD_FAILURE() << "still open: " << script().messages().join('|').toStdString();
                clickButton(d, "cmdSave(1)");
            }
        }, QStringLiteral("frmWorkoutSetupEnergyEdit"));
        click(tool(w, 1));
        // The whole list is compared, so the fourth save must have raised no message.
        EXPECT_EQ(script().messages(),
                  (QStringList{"You must enter an abbreviation of 1 to 3 characters for the energy category.",
                               "Code is already assigned.", "You must enter a name for the energy category."}));
        EXPECT_EQ(cell(levels, 7, 1), QStringLiteral("ZQ"));
        EXPECT_EQ(cell(levels, 7, 3), QStringLiteral("7"));
        keep(w, "frmWorkoutSetupEnergy");

        clickCell(levels, 2, 0);
        // The answer has to be waiting before the click, because the question comes up during it.
        script().answer(MsgResult::Yes);
        click(tool(w, 2));
        EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("Warning: This action will remove the ")));
        EXPECT_EQ(script().last().title, QStringLiteral("Remove Code"));
        // Removing a code empties its row's abbreviation; the row keeps its place in the grid.
        EXPECT_EQ(cell(levels, 2, 1).trimmed(), QString());
        EXPECT_EQ(column("set_energyno"), QStringList{"3"}); // lines keep the number
        // Counted before the second click, so that a question asked by it would show as a higher
        // number.
        const int asked = int(script().calls().size());
        click(tool(w, 2)); // now blank: nothing asked
        EXPECT_EQ(int(script().calls().size()), asked);
    });
    EXPECT_TRUE(shown);
}

TEST_F(CodeSetupsTest, CategoryWindowsAddSortAndShowAnEmptyList) {
    // Starting from a single known code makes the row count and the row positions below certain.
    db().execute("DELETE FROM StrokeCategory");
    db().execute("INSERT INTO StrokeCategory (stroke_abbr, stroke_name) VALUES ('BK', 'Back')");
    // Sorting by name, adding and the placeholder of an empty list.
    bool shown = withDialog(QStringLiteral("mnuWkStrokeCat"), -1, QStringLiteral("frmWorkoutSetupStokeCat"), [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Stroke Categories"));
        QTableView* codes = grid(w, "TDBGridStroke");
        expectModal([](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Stroke Category"));
            typeOver(d, "txtStroke(0)", QStringLiteral("fly"));
            typeOver(d, "txtStroke(1)", QStringLiteral("Butterfly"));
            clickButton(d, "cmdSave(0)");
        }, QStringLiteral("frmWorkoutSetupStokeCatEdit"));
        click(tool(w, 0));
        ASSERT_EQ(rows(codes), 2);
        // Typed as fly, stored in capitals.
        EXPECT_EQ(cell(codes, 1, 0), QStringLiteral("FLY"));
        clickHeading(codes, 1);
        EXPECT_EQ(cell(codes, 0, 1), QStringLiteral("Back"));
        keep(w, "frmWorkoutSetupStokeCat");
    });
    EXPECT_TRUE(shown);
    db().execute("DELETE FROM SetDescriptions");
    // The set descriptions open under the same window and grid names as the stroke categories, so
    // the menu entry is what tells the two apart. With its table emptied, the grid shows a text in
    // its first cell instead of no rows.
    shown = withDialog(QStringLiteral("mnuWkSetDesc"), -1, QStringLiteral("frmWorkoutSetupStokeCat"), [](QWidget* w) {
        EXPECT_EQ(cell(grid(w, "TDBGridStroke"), 0, 0), QStringLiteral("No set descriptions setup"));
    });
    EXPECT_TRUE(shown);
}

TEST_F(CodeSetupsTest, PurgeDeletesWorkoutsOnly) {
    // This row must outlive the purge: memorised sets are not workouts.
    db().execute("INSERT INTO MemSets (set_reps, set_dist, set_interval, set_desc) VALUES (1, 100, 90, 'x')");
    const QString notes = basDKUtil::NotesFileName(session(), "W");
    // The notes file has to exist beforehand, or the check at the end that it is gone would prove
    // nothing.
    ASSERT_TRUE(basDKUtil::AppendWorkoutNotes(session(), "n\r\n", basDKUtil::NotesMarker(1), true));
    frmWorkoutPurge purge(workspace(), &main());
    const bool shown = withDialog(purge, [&](QWidget* d) {
        // Answered No, the purge must leave the workouts and its window as they are; the second
        // click, in the same window, is answered Yes.
        script().answer(MsgResult::No);
        clickButton(d, "cmdPurge");
        EXPECT_GT(db().scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0);
        script().answer(MsgResult::Yes);
        clickButton(d, "cmdPurge");
    });
    EXPECT_TRUE(shown);
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages().at(0).startsWith(QStringLiteral("Are you sure you want to delete ALL workouts ?")));
    EXPECT_EQ(script().messages().last(), QStringLiteral("ALL workouts have been deleted."));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM WkParam").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Workout").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MemSets").toInt(), 1);
    EXPECT_FALSE(QFile::exists(notes));
}

// The planner's Setups menu opens the copy and purge windows by keys: the start parameters' file is
// copied to the folder typed, and a purge answered by Enter deletes nothing (No is the default).
TEST_F(CodeSetupsTest, ThePlannersSetupsOpenTheCopyAndPurgeWindowsByKeys) {
    chooseSwimmer(1);
    ASSERT_NE(openPlanner(), nullptr);
    const int workouts = db().scalar("SELECT COUNT(*) FROM WkParam").toInt();
    // With no workouts at the start, the equal count at the end would say nothing about the purge.
    ASSERT_GT(workouts, 0);
    // Alt+U opens the menu, and the item's key goes straight to the popup. The call returns once
    // the window it opened has closed, so the handler must be registered before choose is called.
    const auto choose = [](Qt::Key item) {
        key(Qt::Key_U, Qt::AltModifier);
        QWidget* setups = QApplication::activePopupWidget();
        ASSERT_NE(setups, nullptr);
        QTest::keyClick(setups, item);
        settle();
    };
    const QString folder = path(QStringLiteral("copies"));
    QDir().mkpath(folder);
    bool copied = false;
    expectModal([&](QWidget* copy) {
        settle();
        typeOver(copy, "Dir1", folder);
        key(Qt::Key_Return);
        // Noted while the window still exists: Return must have closed it, not just moved the
        // focus.
        copied = !copy->isVisible();
    }, QStringLiteral("frmWorkoutCopyFile"));
    choose(Qt::Key_C);
    EXPECT_TRUE(copied);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/wkstartparam.mem")));
    // Drops what the copying recorded, so the single call counted below belongs to the purge.
    script().clear();
    expectModal([&](QWidget* purge) {
        settle();
        // With the focus on the button, Return presses it and raises the question; Escape then
        // closes the purge window, which lets choose return.
        find<QWidget>(purge, QStringLiteral("cmdPurge"))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        key(Qt::Key_Escape);
    }, QStringLiteral("frmWorkoutPurge"));
    choose(Qt::Key_P);
    ASSERT_EQ(script().calls().size(), 1);
    // The second button of a Yes/No box is No, so a bare Enter declines.
    EXPECT_EQ(script().last().style, mb::YesNo | mb::DefaultButton2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM WkParam").toInt(), workouts);
}

TEST_F(CodeSetupsTest, ImportWindowReadsChecksAndImports) {
    const auto noWindowLeft = [] { return QApplication::activeModalWidget() == nullptr; };
    // No file chosen: the window closes without a message.
    script().answerCancel();
    menu(QStringLiteral("mnuWkImpWorkouts"));
    EXPECT_TRUE(noWindowLeft());
    EXPECT_TRUE(script().messages().isEmpty());

    // A refused file is named, then the window says that no file was chosen and closes.
    const struct {
        const char* file;
        QByteArray text; // written unless the name is a backup archive's
        const char* refusal;
    } refused[] = {{"bad.wk3", "<H>,not an export\r\n", "Not a Orvane Workout Export File"},
                   {"empty.wk3", "", "Error reading file; the file is empty"},
                   {"SWHWBKUP01.ZIP", {}, "This is a Orvane HEATWISE for Windows (ZUZ-ER) Backup file."}};
    for (const auto& r : refused) {
        const QString file = path(r.file);
        // An empty literal gives a QByteArray that is empty but not null, so empty.wk3 is written
        // with no bytes. The archive's null text skips the writing: its name alone must bring the
        // refusal.
        if (!r.text.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(r.text);
            f.close();
        }
        // Cleared for each file, so the comparison sees exactly the two messages of this import.
        script().clear();
        script().answerText(file);
        menu(QStringLiteral("mnuWkImpWorkouts"));
        EXPECT_TRUE(noWindowLeft()) << r.file;
        EXPECT_EQ(script().messages(), (QStringList{r.refusal, "No import file selected."})) << r.file;
    }

    // Taken before the import, as the new workout is expected to get the next number.
    const qint32 highest = db().scalar("SELECT MAX(wk_num) FROM WkParam").toInt();
    const QString good = path("week.wk3");
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // The creator and version in the first line are what the window shows, and the 10 that ends
    // the <W> line is the stress checked last.
    g.write("<H>,Orvane's Workout Export,Coach Pro,3.1,,,,2026,11,30\r\n"
            "<W>,1,2026,3,9,960,30,,,Y,500,10\r\n"
            "<>,1,S,0,0,0,4,100,90,Free,,1,S,FR,400,960,966\r\n"
            "<N>\r\nSteady\r\n<Z>\r\n");
    g.close();
    script().answerText(good);
    QString creator, count;
    // The last function passed tests that the count label has its text, the sign that the file has
    // been read; the labels are copied out because they are compared after the window has closed.
    const bool shown = withDialog(
        QStringLiteral("mnuWkImpWorkouts"), -1, QStringLiteral("frmWorkoutImportWorkouts"),
        [&](QWidget* w) {
            creator = find<QLabel>(w, QStringLiteral("lblInfo(0)"))->text();
            count = find<QLabel>(w, QStringLiteral("lblInfo(2)"))->text();
            keep(w, "frmWorkoutImportWorkouts");
            clickButton(w, "cmdOK");
        },
        [](QWidget* w) { return !w->findChild<QLabel*>(QStringLiteral("lblInfo(2)"))->text().isEmpty(); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(creator, QStringLiteral("Coach Pro with version 3.1"));
    EXPECT_EQ(count, QStringLiteral("Workouts to import:  1"));
    EXPECT_TRUE(script().messages().last().startsWith(QStringLiteral("Import completed")));
    EXPECT_TRUE(script().messages().last().contains(QStringLiteral("Workouts imported: 1")));
    EXPECT_EQ(db().scalar("SELECT MAX(wk_num) FROM WkParam").toInt(), highest + 1);
    // The stress the file gives, though the planner never loaded its energy levels.
    EXPECT_EQ(db().scalar("SELECT tot_stress FROM WkParam WHERE wk_num = ?", {highest + 1}).toInt(), 10);
}

} // namespace
