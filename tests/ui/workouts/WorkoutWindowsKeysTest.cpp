/*
 * Runs whole user actions through the workout windows and checks what they leave behind: grid
 * ticks, database rows, visible headings, the session flag, script messages and the notes file.
 * Each test starts from the fixture's new database. Dialogs are handled by callbacks registered
 * before the action that opens them, and nested where one dialog opens another. Values are
 * captured while a dialog is up and mostly compared after it has gone.
 */
#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/db/Database.h"
#include "platform/text/CodePage.h"
#include "ui/workouts/frmWorkout.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// The workout windows driven from the main window's menus with keys and clicks.
class WorkoutWindowsKeysTest : public kvrtest::WindowTest {
protected:
    // The base set-up comes first because the database, swimmers and workout are built on it. The
    // workout row carries Ann's id as text in group_abbr, tying it to the swimmer chosen just
    // before. Clearing the script last keeps anything recorded during preparation out of the
    // message counts the tests check.
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bob"), QStringLiteral("M"));
        chooseSwimmer(ann);
        wkPtr = addRow(QStringLiteral("WkParam"),
                       {{"wk_num", 1}, {"wk_date", QDate(2026, 2, 1)}, {"group_abbr", QString::number(ann)},
                        {"subgroup_abbr", " "}, {"start_time", 960}, {"rest_period", 0}, {"course_yls", "Y"}},
                       QStringLiteral("wk_ptr"));
        script().clear();
    }
    db::Database& db() const { return workspace().database(); }

    // Opens the planner from the menu and clicks its line grid, so that function keys sent next go
    // there. The expectation here does not stop a test, and the result can be null, so callers
    // assert on it before use.
    frmWorkout* planner() {
        menu(QStringLiteral("mnuWkmgr"));
        auto* w = openWindow<frmWorkout>();
        EXPECT_NE(w, nullptr);
        if (w) click(find<QTableView>(w, QStringLiteral("TDBGridWkLines")));
        return w;
    }
    // Runs inDialog in the next modal window named name, opened by open; true when it showed.
    static bool inModal(const QString& name, const std::function<void(QWidget*)>& inDialog,
                        const std::function<void()>& open) {
        bool shown = false;
        // Registered before open runs, because a modal dialog holds up its opener until it closes.
        // The handler refers to locals of this call, so it must not fire after the return; the
        // waits are cancelled for that reason.
        onNextModal(
            [&](QWidget* w) {
                shown = true;
                settle();
                inDialog(w);
                // The callback may have closed the dialog with a button already. One still open is
                // closed here so that open can return. The dialog is read after the callback, so
                // it has to outlive its own closing.
                if (w->isVisible()) w->close();
            },
            name);
        open();
        cancelModalWaits();
        return shown;
    }
    // The headings of the line editor that show.
    static QStringList shownHeadings(QWidget* editor) {
        // Names come out in this fixed order, not by screen position, and the expected lists rely
        // on it. A label counts as hidden when its parent is hidden, so the editor must still be
        // showing.
        QStringList out;
        for (const char* name : {"lblCirReps", "lblReps", "lblDist", "lblInterval", "lblSetDesc", "lblEnergy", "lblWork",
                                 "lblStroke"})
            if (find<QLabel>(editor, QString::fromLatin1(name))->isVisible()) out << QString::fromLatin1(name);
        return out;
    }

    // Text typed into the focused widget, characters outside Latin-1 included.
    static void typeAny(const QString& text) {
        // Each character travels as event text with key code 0, so no key mapping is needed. Focus
        // is looked up for every event, since a keystroke may move it.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(focused(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(focused(), &release);
        }
        settle();
    }

    qint32 ann = 0;
    qint32 wkPtr = 0;
};

TEST_F(WorkoutWindowsKeysTest, SpaceTicksTheRowOfTheLogBooksGroupList) {
    QStringList ticks;
    const bool shown = inModal(
        QStringLiteral("frmWorkoutRptLogBook"),
        [&](QWidget* logBook) {
            inModal(
                QStringLiteral("frmWorkoutGroupsSelect"),
                [&](QWidget* groups) {
                    auto* grid = find<QTableWidget>(groups, QStringLiteral("TDBGridGrp"));
                    // Generic plus the two swimmers from the set-up make three rows. A failure
                    // here leaves only this callback, with ticks still empty.
                    ASSERT_GE(grid->rowCount(), 3);
                    grid->setFocus(Qt::TabFocusReason);
                    grid->setCurrentCell(0, 0);
                    key(Qt::Key_Down); // the first swimmer (the first row is Generic)
                    key(Qt::Key_Space);
                    key(Qt::Key_Down);
                    key(Qt::Key_Space);
                    key(Qt::Key_Space); // and cleared again
                    // Read before the click below, while the grid is still there.
                    for (int r = 0; r < grid->rowCount(); ++r) ticks << grid->item(r, 0)->text();
                    click(find<QPushButton>(groups, QStringLiteral("cmdSave(1)")));
                },
                [&] { click(find<QWidget>(logBook, QStringLiteral("cmdGrpSubGrp(5)"))); });
        },
        [this] { menu(QStringLiteral("mnuWkRptLogBook")); });
    ASSERT_TRUE(shown);
    // Also catches a group list that never opened, as the inner result is not looked at; the slice
    // below needs three entries.
    ASSERT_GE(ticks.size(), 3);
    // Row 0 was never toggled, row 1 once and row 2 twice, so only the middle one stays ticked.
    EXPECT_EQ(ticks.mid(0, 3), (QStringList{QStringLiteral("\u2610"), QStringLiteral("\u2611"), QStringLiteral("\u2610")}));
}

TEST_F(WorkoutWindowsKeysTest, ATypedEnergyCodeOfABlankLevelIsStoredWhole) {
    // Blanked before the list opens, with a space rather than an empty string, so the edit box
    // starts from a stored blank.
    db().execute(QStringLiteral("UPDATE Energy SET energy_abbr = ' ', energy_name = ' ', stress_index = 0 WHERE energy_no = 8"));
    QString focusName;
    const bool shown = inModal(
        QStringLiteral("frmWorkoutSetupEnergy"),
        [&](QWidget* list) {
            inModal(
                QStringLiteral("frmWorkoutSetupEnergyEdit"),
                [&](QWidget* edit) {
                    // Typing goes to whichever widget has focus, so its name is noted first to
                    // show where the code went.
                    focusName = focused() ? focused()->objectName() : QString();
                    type(QStringLiteral("xy1"));
                    key(Qt::Key_Tab);
                    type(QStringLiteral("Lactate"));
                    // The double click below uses zero-based row 7, the eighth, which has to be
                    // the row of energy_no 8.
                    click(find<QPushButton>(edit, QStringLiteral("cmdSave(0)")));
                },
                [&] { doubleClickCell(find<QTableView>(list, QStringLiteral("TDBGridEnergy")), 7, 1); });
        },
        [this] { menu(QStringLiteral("mnuWkEnergyCat")); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(focusName, QStringLiteral("txtEnergy(0)"));
    EXPECT_EQ(script().messages(), QStringList());
    // An exact match: a leftover blank, a lost character or a lower-case letter would fail. The
    // typed xy1 is expected as XY1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT energy_abbr FROM Energy WHERE energy_no = 8")).toString(), QStringLiteral("XY1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT energy_name FROM Energy WHERE energy_no = 8")).toString(), QStringLiteral("Lactate"));
}

TEST_F(WorkoutWindowsKeysTest, TheLineEditorShowsTheHeadingsOfItsShownFieldsOnly) {
    frmWorkout* w = planner();
    ASSERT_NE(w, nullptr);
    QStringList note, set, setWithoutCategories;
    // The opening itself is checked because note would stay empty if no editor came up, and the
    // comparison with an empty list would then pass for nothing.
    EXPECT_TRUE(inModal(QStringLiteral("frmWorkoutLineAddEdit"), [&](QWidget* e) { note = shownHeadings(e); },
                        [] { key(Qt::Key_F5); }));
    // Puts focus back on the grid after the dialog, so that the next function key reaches the
    // planner.
    click(find<QTableView>(w, QStringLiteral("TDBGridWkLines")));
    EXPECT_TRUE(inModal(QStringLiteral("frmWorkoutLineAddEdit"), [&](QWidget* e) { set = shownHeadings(e); },
                        [] { key(Qt::Key_F2); }));
    // The workout's header turns the stroke category column off.
    click(find<QTableView>(w, QStringLiteral("TDBGridWkLines")));
    EXPECT_TRUE(inModal(
        QStringLiteral("frmWorkoutAddEdit"),
        [](QWidget* header) {
            find<QCheckBox>(header, QStringLiteral("chkDisable(1)"))->setFocus(Qt::TabFocusReason);
            // Space toggles, so the box has to start clear; the session flag asserted afterwards
            // confirms that it ended up ticked.
            key(Qt::Key_Space);
            click(find<QPushButton>(header, QStringLiteral("cmdSave(0)")));
        },
        [&] { click(tool(w, 1)); }));
    ASSERT_TRUE(session().gDisableStrokeColumn);
    click(find<QTableView>(w, QStringLiteral("TDBGridWkLines")));
    EXPECT_TRUE(inModal(QStringLiteral("frmWorkoutLineAddEdit"),
                        [&](QWidget* e) { setWithoutCategories = shownHeadings(e); }, [] { key(Qt::Key_F2); }));
    EXPECT_EQ(note, QStringList());
    // A set of a workout shows its circuit repetitions too (a box that takes nothing there).
    EXPECT_EQ(set, (QStringList{"lblCirReps", "lblReps", "lblDist", "lblInterval", "lblSetDesc", "lblEnergy", "lblWork", "lblStroke"}));
    // Turning the column off takes away two headings, lblWork as well as lblStroke, and leaves the
    // other six.
    EXPECT_EQ(setWithoutCategories, (QStringList{"lblCirReps", "lblReps", "lblDist", "lblInterval", "lblSetDesc", "lblEnergy"}));
}

TEST_F(WorkoutWindowsKeysTest, NotesSayWhichCharactersTheFileCannotKeepBeforeSaving) {
    frmWorkout* w = planner();
    ASSERT_NE(w, nullptr);
    const QString file = basDKUtil::NotesFileName(session(), QStringLiteral("W"));
    // Windows-1252 has no arrow but does have the euro sign, so one typed text covers both a
    // character that is lost and one that is kept.
    const QString typed = QStringLiteral("X\u2192Y\u20acZ");
    bool stayed = false;
    // No to the question: nothing is written and the notes stay open with the text.
    script().answer(MsgResult::No);
    EXPECT_TRUE(inModal(
        QStringLiteral("frmWorkoutNotes"),
        [&](QWidget* notes) {
            find<QPlainTextEdit>(notes, QStringLiteral("txtBoxNotes"))->setFocus();
            typeAny(typed);
            click(find<QPushButton>(notes, QStringLiteral("cmdSave(0)")));
            // Taken inside the callback, because inModal closes the dialog straight afterwards.
            stayed = notes->isVisible() &&
                     find<QPlainTextEdit>(notes, QStringLiteral("txtBoxNotes"))->toPlainText() == typed;
        },
        [] { key(Qt::Key_F8); }));
    // Exactly one message also means that closing the dialog with the refused text in it asked
    // nothing more.
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().contains(QStringLiteral("\u2192 as ?"))) << script().messages().first().toStdString();
    EXPECT_FALSE(script().messages().first().contains(QStringLiteral("\u20ac"))); // the code page holds the euro sign
    EXPECT_TRUE(stayed);
    // The file may exist or not; it only must not hold the substituted text. A missing or empty
    // one ends the test early, before anything is read.
    EXPECT_FALSE(QFile::exists(file) && QFile(file).size() > 0 &&
                 codepage::fromWindows1252([&] {
                     QFile f(file);
                     return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                 }()).contains(QStringLiteral("X?Y")));

    // Yes: the notes are saved with the stand-in.
    script().clear();
    script().answer(MsgResult::Yes);
    click(find<QTableView>(w, QStringLiteral("TDBGridWkLines")));
    EXPECT_TRUE(inModal(
        QStringLiteral("frmWorkoutNotes"),
        [&](QWidget* notes) {
            find<QPlainTextEdit>(notes, QStringLiteral("txtBoxNotes"))->setFocus();
            typeAny(typed);
            click(find<QPushButton>(notes, QStringLiteral("cmdSave(0)")));
        },
        [] { key(Qt::Key_F8); }));
    EXPECT_EQ(script().messages().size(), 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read back through the same code page: the arrow has become a question mark, while the euro
    // sign returns unchanged. Other content around the text is allowed.
    EXPECT_TRUE(codepage::fromWindows1252(f.readAll()).contains(QStringLiteral("X?Y\u20acZ")));
}

} // namespace
