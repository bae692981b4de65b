/*
 * Drives the workout planner as a user would, through the main window's menus, function keys,
 * access keys and clicks, and compares what it shows with what the database holds. The tests share
 * a fixture that creates swimmers, workouts and set lines directly in the database, then opens the
 * planner on them. Dialogs are modal, so a test first registers a handler with onNextModal and
 * then presses the key or picks the menu item that opens the dialog; the handler works inside it
 * and has to close it. Values gathered in a handler go into local variables and are mostly checked
 * after the dialog has closed. An event filter hands activation back to the window underneath when
 * a modal window closes, so that later keys have an active window to go to.
 */
#include "support/WindowTest.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/db/Database.h"
#include "ui/app/frmMDI.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkout.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kvr;
using kvrtest::script;

namespace {

// Stands in for the window manager: once a modal window has closed, the window under it is the
// active one again (the offscreen platform leaves no window active).
class ModalCloseActivates : public QObject {
public:
    // Installed on the application to see the events of all its windows. The main window is the
    // parent and so owns the filter, which Qt removes again when the object is destroyed.
    explicit ModalCloseActivates(QWidget* main) : QObject(main), m_main(main) { qApp->installEventFilter(this); }

protected:
    // Looks out for the hiding of modal top-level windows and leaves the event itself alone.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        // The activation waits for a zero timer, since at the Hide event the dialog is still in
        // the middle of closing. The timer has this object as its context, so it doesn't fire once
        // the filter is gone.
        if (event->type() == QEvent::Hide && window && window->isWindow() && window->isModal())
            QTimer::singleShot(0, this, [this] {
                // If something else has become active in the meantime, it keeps the activation.
                if (QApplication::activeWindow()) return;
                // With one dialog opened from another, the outer one is still modal and must get
                // the activation; the main window gets it when no modal window is left.
                QWidget* below = QApplication::activeModalWidget();
                (below ? below : m_main)->activateWindow();
            });
        // False lets the event go on to its receiver; true would swallow it, and the window would
        // miss its own Hide.
        return false;
    }

private:
    QWidget* m_main;
};

// The planner opened from the main window's Workouts menu, driven by keys and clicks.
class PlannerInMainWindowTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // No pointer is kept, because the main window passed in becomes the parent and deletes the
        // filter.
        new ModalCloseActivates(&main());
    }
    // Asks the workspace at each call, so that after a switch the queries go to the database then
    // open and not to one remembered from before.
    db::Database& db() { return workspace().database(); }
    // A workout header of owner (a swimmer's number); its wk_ptr.
    qint32 addWorkout(int number, const QString& date, qint32 owner, qint32 wkPtr = 0) {
        // With a wkPtr the row is inserted under exactly that key; with 0, the default, addRow
        // inserts it and the key it reports is returned. Otherwise both ways store the same
        // values.
        if (wkPtr) {
            db().execute("INSERT INTO WkParam (wk_ptr, wk_num, wk_date, group_abbr, subgroup_abbr, start_time, "
                         "rest_period, course_yls) VALUES (?, ?, ?, ?, ' ', 960, 0, 'Y')",
                         {wkPtr, number, QDate::fromString(date, Qt::ISODate), QString::number(owner)});
            return wkPtr;
        }
        return addRow(QStringLiteral("WkParam"),
                      {{"wk_num", number}, {"wk_date", QDate::fromString(date, Qt::ISODate)},
                       {"group_abbr", QString::number(owner)}, {"subgroup_abbr", " "}, {"start_time", 960},
                       {"rest_period", 0}, {"course_yls", "Y"}},
                      QStringLiteral("wk_ptr"));
    }
    // A new database with the swimmer Ann Reed, current, and her workout 1 of 2026-02-01; its wk_ptr.
    qint32 annsWorkoutInANewDatabase() {
        // The workout is stored before Ann is made the current swimmer, and the planner is left
        // for the caller to open, so it finds both in place.
        openNewDatabase();
        const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        const qint32 wk = addWorkout(1, QStringLiteral("2026-02-01"), ann);
        chooseSwimmer(ann);
        return wk;
    }
    // A set line of workout wkPtr.
    void addSet(qint32 wkPtr, int line, const QString& work = " ", const QString& stroke = " ", int energy = 0) {
        // Stores 4 x 100 at an interval of 90 seconds, outside any circuit. Work and stroke
        // default to a blank and energy to 0, so a test names just the codes it is about.
        addRow(QStringLiteral("Workout"), {{"wk_ptr", wkPtr},        {"wk_line", line},       {"wk_type", "S"},
                                          {"circuit_line", 0},        {"circuit_tot", 0},      {"circuit_reps", 0},
                                          {"set_reps", 4},            {"set_dist", 100},       {"set_interval", 90},
                                          {"set_desc", "free"},       {"set_note", " "},       {"set_energyno", energy},
                                          {"set_type", work},         {"set_categoryabbr", stroke}});
    }
    frmWorkout* openPlanner() {
        menu(QStringLiteral("mnuWkmgr"));
        auto* planner = openWindow<frmWorkout>();
        EXPECT_NE(planner, nullptr);
        // Clicking the grid also moves the keyboard focus there, which the function keys pressed
        // next rely on. A test about the initial focus must therefore open the planner without
        // this method.
        if (planner) click(linesOf(planner)); // the user starts in the lines
        return planner;
    }
    static QTableView* linesOf(const QWidget* planner) { return find<QTableView>(planner, QStringLiteral("TDBGridWkLines")); }
    static QTableView* listOf(const QWidget* planner) { return find<QTableView>(planner, QStringLiteral("TDBGridWorkouts")); }
    static QString captionOf(const QWidget* planner) { return find<QLabel>(planner, QStringLiteral("lblWkLines"))->text(); }
    // The workout numbers the list shows, in its order.
    static QStringList listedNumbers(const QWidget* planner) {
        QStringList out;
        const QAbstractItemModel* list = listOf(planner)->model();
        for (int r = 0; r < list->rowCount(); ++r) out << list->index(r, WorkoutListModel::Num).data().toString();
        return out;
    }
    // The workout the list shows as current (its number looked up in the open database).
    qint32 currentWkPtr(const QWidget* planner) {
        const QTableView* list = listOf(planner);
        // Without a current row the index is invalid and the number comes out as 0, which none of
        // these tests uses for a workout. The lookup goes by number, so numbers must be unique
        // within the open database.
        const int number = list->model()->index(list->currentIndex().row(), WorkoutListModel::Num).data().toInt();
        return db().scalar(QStringLiteral("SELECT wk_ptr FROM WkParam WHERE wk_num = ?"), {number}).toInt();
    }
    // Counts set lines whose wk_ptr has no header in the open database, which is what a line
    // written under another database's workout key would look like.
    int orphanLines() {
        return db().scalar("SELECT COUNT(*) FROM Workout WHERE wk_ptr NOT IN (SELECT wk_ptr FROM WkParam)").toInt();
    }
    // OK on a dialog; when it refuses, Cancel, so that the test goes on.
    static void confirm(QWidget* dialog) {
        click(find<QPushButton>(dialog, QStringLiteral("cmdSave(0)")));
        // A refusing dialog stays visible. Being modal, it would hold up the test for good if
        // nobody closed it; cancelled, it lets the later checks fail with a message instead.
        if (dialog->isVisible()) click(find<QPushButton>(dialog, QStringLiteral("cmdSave(1)")));
    }
    // Names the field of the line editor that has the focus. In an editable combo box the focus
    // may sit on the inner line edit, so the search climbs through the parents until a name starts
    // with "txtSet" or "cbo". It stops at the editor and returns an empty string if nothing
    // matched.
    static QString editorFocus(QWidget* editor) {
        for (QWidget* w = focused(); w && w != editor; w = w->parentWidget())
            if (w->objectName().startsWith(QLatin1String("txtSet")) || w->objectName().startsWith(QLatin1String("cbo")))
                return w->objectName();
        return {};
    }
};


// The planner stays open across a switch of database, so a workout key it remembered from the
// first could end up in the second.
TEST_F(PlannerInMainWindowTest, AnotherDatabaseIsReadAnewAndNothingIsWrittenIntoItForTheOne) {
    // The second database first: one swimmer with two workouts of its own.
    const QString second = openNewDatabase(QStringLiteral("Second.mdb"));
    const qint32 cy = addSwimmer(QStringLiteral("Lund"), QStringLiteral("Cy"));
    addWorkout(7, QStringLiteral("2026-03-01"), cy);
    const qint32 eight = addWorkout(8, QStringLiteral("2026-03-02"), cy);
    openNewDatabase(QStringLiteral("First.mdb"));
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    // The key 50 is set by hand, so it does not follow from the keys the database hands out. If
    // the planner kept it after the switch, a set added then would be stored under 50 and show up
    // among the orphan lines.
    const qint32 first = addWorkout(1, QStringLiteral("2026-02-01"), ann, 50);
    addSet(first, 1);
    chooseSwimmer(ann);
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    ASSERT_EQ(currentWkPtr(planner), first);

    // From here on db() reads the second database, while the planner is the same window as before,
    // as the next assertion confirms.
    switchDatabase(second);
    ASSERT_EQ(openWindow<frmWorkout>(), planner);
    EXPECT_EQ(listedNumbers(planner), (QStringList{"7", "8"}));
    EXPECT_EQ(currentWkPtr(planner), eight); // the latest, as when the planner opens
    EXPECT_EQ(linesOf(planner)->model()->rowCount(), 1); // no lines: the End row alone

    // A set added now goes into the workout shown, in the database shown.
    click(linesOf(planner));
    // Registered before F2 is pressed, because the key opens a modal dialog and the test doesn't
    // get control back until that has closed.
    onNextModal(
        [](QWidget* editor) {
            settle();
            // The editor opens with the focus on the repetitions, so the 6 lands there; the other
            // fields keep what the editor offers.
            type(QStringLiteral("6"));
            confirm(editor);
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    key(Qt::Key_F2);
    // Both halves matter: no line may hang without a header, and the one line must be found under
    // workout 8, not merely somewhere in the table.
    EXPECT_EQ(orphanLines(), 0);
    ASSERT_EQ(workouts::ReadLines(db(), eight).size(), 1u);
    EXPECT_EQ(workouts::ReadLines(db(), eight).front().reps, 6);
}

// The keyboard starts in the list of workouts, whose last row is current: Up moves to the workout
// above, and the user chosen above the list stays as it was.
TEST_F(PlannerInMainWindowTest, TheKeyboardStartsInTheWorkoutListNotOnTheUserChoice) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bob"), QStringLiteral("M"));
    const qint32 first = addWorkout(1, QStringLiteral("2026-02-01"), ann);
    addWorkout(2, QStringLiteral("2026-02-03"), ann);
    chooseSwimmer(ann);
    // Opened from the menu directly, because openPlanner() clicks into the lines and would hide
    // where the focus starts.
    menu(QStringLiteral("mnuWkmgr"));
    auto* planner = openWindow<frmWorkout>();
    ASSERT_NE(planner, nullptr);
    auto* users = find<QComboBox>(planner, QStringLiteral("cboUser"));
    ASSERT_TRUE(users->isVisible());
    const QString user = users->currentText();
    EXPECT_EQ(focused(), listOf(planner)) << (focused() ? focused()->objectName().toStdString() : "");
    // Were the focus on the user box, the same key would step to another user and leave the
    // workout alone, so the two checks that follow tell the cases apart.
    key(Qt::Key_Up);
    EXPECT_EQ(users->currentText(), user);
    EXPECT_EQ(currentWkPtr(planner), first);
}

TEST_F(PlannerInMainWindowTest, AfterAFilterChangeAListedWorkoutIsCurrentAndEditOpensIt) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    const qint32 bob = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bob"), QStringLiteral("M"));
    addWorkout(1, QStringLiteral("2026-02-01"), ann);
    const qint32 second = addWorkout(2, QStringLiteral("2026-02-03"), ann);
    // Bob has no workouts, so the planner opens with an empty list and no current row. That is the
    // state from which the filter change has to establish one.
    chooseSwimmer(bob);
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    auto* users = find<QComboBox>(planner, QStringLiteral("cboUser"));
    ASSERT_TRUE(users->isVisible());
    EXPECT_EQ(listOf(planner)->model()->rowCount(), 0); // Bob has none

    // "All Users", chosen with the keyboard.
    users->setFocus();
    // Home picks the first entry of the box, which the next line confirms to be "All Users".
    key(Qt::Key_Home);
    ASSERT_EQ(users->currentText(), QStringLiteral("All Users"));
    ASSERT_EQ(listedNumbers(planner), (QStringList{"1", "2"}));
    // After the change the first row is current, not the last one as when the planner opens, and
    // the heading above the lines has to name the same workout.
    EXPECT_EQ(listOf(planner)->currentIndex().row(), 0);
    EXPECT_TRUE(captionOf(planner).startsWith(QStringLiteral("Wk #1 - "))) << captionOf(planner).toStdString();

    // Edit opens the header of the current workout; a click on another row makes it current.
    QString number;
    // The handler notes the number in the header window and then leaves with Cancel, so the edit
    // changes nothing.
    onNextModal(
        [&](QWidget* header) {
            number = find<QLineEdit>(header, QStringLiteral("txtWkNum"))->text();
            click(find<QPushButton>(header, QStringLiteral("cmdSave(1)")));
        },
        QStringLiteral("frmWorkoutAddEdit"));
    click(find<QToolButton>(planner, QStringLiteral("SSCTool(1)")));
    // This refusal is what Edit would give if the list showed workouts while the planner had none
    // as current.
    EXPECT_FALSE(script().messages().contains(QStringLiteral("Nothing to edit; click Add.")));
    EXPECT_EQ(number, QStringLiteral("1"));
    clickCell(listOf(planner), 1, WorkoutListModel::Num);
    EXPECT_EQ(currentWkPtr(planner), second);
}

TEST_F(PlannerInMainWindowTest, AltCClosesThePlannerAndOpensNoCalendar) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    chooseSwimmer(ann);
    // A guarded pointer, because closing may delete the window; it then turns null instead of
    // dangling.
    QPointer<frmWorkout> planner = openPlanner();
    ASSERT_FALSE(planner.isNull());
    // The calendar must be available in the main menu, or its staying closed after Alt+C would
    // prove nothing.
    ASSERT_TRUE(main().menuItem(QStringLiteral("mnuCalendar"))->isEnabled());
    key(Qt::Key_C, Qt::AltModifier);
    // Either outcome counts as closed: the window deleted or merely hidden.
    EXPECT_TRUE(planner.isNull() || !planner->isVisible());
    EXPECT_EQ(openWindow<frmCalendar>(), nullptr);
    EXPECT_TRUE(childWindows().isEmpty());
}

TEST_F(PlannerInMainWindowTest, StartingACircuitTabAndEnterGoThroughRepsDistanceAndInterval) {
    const qint32 wk = annsWorkoutInANewDatabase();
    ASSERT_NE(openPlanner(), nullptr);

    // Collects the field that has the focus before the first entry and after each move, with Tab
    // and Enter taking turns, so that both keys are shown to go the same way.
    QStringList visited;
    onNextModal(
        [&](QWidget* editor) {
            settle();
            visited << editorFocus(editor);
            type(QStringLiteral("3"));
            key(Qt::Key_Tab);
            visited << editorFocus(editor);
            type(QStringLiteral("5"));
            key(Qt::Key_Return);
            visited << editorFocus(editor);
            type(QStringLiteral("200"));
            key(Qt::Key_Tab);
            visited << editorFocus(editor);
            // An interval typed without a colon is read as minutes and seconds: 330 is 3:30, which
            // is 3 * 60 + 30 = 210 seconds as checked below.
            type(QStringLiteral("330"));
            key(Qt::Key_Return);
            visited << editorFocus(editor);
            confirm(editor);
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    key(Qt::Key_F4); // New Circuit
    // The circuit's repetitions come first, in txtSet(4), then the set's own in txtSet(0), its
    // distance, its interval and last the description.
    EXPECT_EQ(visited, (QStringList{"txtSet(4)", "txtSet(0)", "txtSet(1)", "txtSet(2)", "cboSetDesc"}));
    const auto lines = workouts::ReadLines(db(), wk);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].circuitReps, 3);
    EXPECT_EQ(lines[0].reps, 5);
    EXPECT_EQ(lines[0].dist, 200);
    EXPECT_EQ(lines[0].interval, 210);
}

// The set description typed is the one stored, though longer entries of the list begin with it; a
// longer entry is taken when it is picked from the list.
TEST_F(PlannerInMainWindowTest, TheSetDescriptionTypedIsStoredAndALongerOneIsPickedFromTheList) {
    const qint32 wk = annsWorkoutInANewDatabase();
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    // Moves to the description with Tab, up to three times, and selects its text so that what is
    // typed next replaces it. The focus may be on the box itself or on the line edit inside it, so
    // both count as having arrived.
    const auto toDescription = [](QWidget* editor) {
        auto* desc = find<QComboBox>(editor, QStringLiteral("cboSetDesc"));
        const auto inDesc = [desc] { return focused() == desc || desc->isAncestorOf(focused()); };
        for (int i = 0; i < 3 && !inDesc(); ++i) key(Qt::Key_Tab); // reps, distance, interval
        EXPECT_TRUE(inDesc());
        key(Qt::Key_A, Qt::ControlModifier);
        return desc;
    };
    // The words differ in case as well as in text, and the comparison below is exact, so a
    // completion to a longer entry or a change of case would both be noticed.
    for (const char* typed : {"free", "kick", "Swim"}) {
        onNextModal(
            [&](QWidget* editor) {
                settle();
                toDescription(editor);
                type(QString::fromLatin1(typed));
                // Leaving the field before OK gives the box its chance to finish the entry; the
                // typed text has to survive that too.
                key(Qt::Key_Tab);
                confirm(editor);
            },
            QStringLiteral("frmWorkoutLineAddEdit"));
        // On the End row a new set is appended, so the last line read back is the one just added.
        // In front of another row it would be inserted in the middle.
        clickCell(linesOf(planner), linesOf(planner)->model()->rowCount() - 1, 0); // the End row
        key(Qt::Key_F2);
        const auto lines = workouts::ReadLines(db(), wk);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().desc, QString::fromLatin1(typed));
    }

    // Picked from the list that the description box drops down.
    onNextModal(
        [&](QWidget* editor) {
            settle();
            QComboBox* desc = toDescription(editor);
            type(QStringLiteral("kick"));
            // Alt+Down drops the list open without changing the entry.
            key(Qt::Key_Down, Qt::AltModifier);
            // The row is looked up by its text and not fixed, so it doesn't depend on the order of
            // the list.
            const int row = desc->findText(QStringLiteral("Kick side-bk-stomach"));
            EXPECT_GE(row, 0);
            EXPECT_TRUE(desc->view()->isVisible());
            clickCell(desc->view(), row, 0);
            settle();
            confirm(editor);
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    clickCell(linesOf(planner), linesOf(planner)->model()->rowCount() - 1, 0);
    key(Qt::Key_F2);
    const auto lines = workouts::ReadLines(db(), wk);
    // Three typed descriptions and the one picked make four lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back().desc, QStringLiteral("Kick side-bk-stomach"));
}

TEST_F(PlannerInMainWindowTest, ATypedEnergyCodeOfNoLevelIsRefusedAndAKnownOneStored) {
    const qint32 wk = annsWorkoutInANewDatabase();
    ASSERT_NE(openPlanner(), nullptr);

    QStringList messages;
    bool stayed = false;
    onNextModal(
        [&](QWidget* editor) {
            settle();
            auto* energy = find<QComboBox>(editor, QStringLiteral("cboWkCombo(0)"));
            // At most four Tabs lead from the repetitions to the energy box; the limit keeps the
            // loop from running on if the focus never gets there.
            for (int i = 0; i < 4 && !energy->isAncestorOf(focused()) && focused() != energy; ++i)
                key(Qt::Key_Tab); // reps, distance, interval, description, energy
            type(QStringLiteral("zz"));
            click(find<QPushButton>(editor, QStringLiteral("cmdSave(0)")));
            // Taken right after the refusal, so that a message from the second attempt can't be
            // mixed in.
            messages = script().messages();
            stayed = editor->isVisible() && (focused() == energy || energy->isAncestorOf(focused()));
            // If the unknown code was accepted, the editor is gone and there is nothing left to
            // type into; the checks after the key then report it.
            if (!editor->isVisible()) return;
            // The code of a level, typed over the refused one.
            energy->lineEdit()->selectAll();
            // Typed in small letters to show that the case of a code doesn't matter: en2 finds
            // EN2, stored as level number 3.
            type(QStringLiteral("en2"));
            confirm(editor);
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    key(Qt::Key_F2);
    EXPECT_EQ(messages, QStringList{"Please choose an Energy level from the list !"});
    EXPECT_TRUE(stayed);
    const auto lines = workouts::ReadLines(db(), wk);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].energyNo, 3); // EN2
}

TEST_F(PlannerInMainWindowTest, WithTheCategoryListsHiddenALineWhoseCodesWereDeletedIsSaved) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    const qint32 wk = addWorkout(1, QStringLiteral("2026-02-01"), ann);
    // The line is written straight to the table, because the line editor refuses a work type it
    // doesn't know.
    addSet(wk, 1, QStringLiteral("Q"), QStringLiteral("ZZ"), 2); // no work type Q, no stroke ZZ any more
    // Stored before the planner opens, so that the planner and its line editor start with the
    // lists hidden.
    ASSERT_TRUE(workouts::StoreColumnSwitches(session(), false, true));
    chooseSwimmer(ann);
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    // F6 acts on the current row, so the set is selected first; the key then opens this line for
    // editing.
    clickCell(linesOf(planner), 0, 0);

    bool hidden = false;
    onNextModal(
        [&](QWidget* editor) {
            settle();
            // Confirms that the box is really hidden; with it in view the test would cover a
            // different case.
            hidden = !find<QComboBox>(editor, QStringLiteral("cboWkCombo(2)"))->isVisible();
            key(Qt::Key_Home);
            type(QStringLiteral("8")); // reps 8 in front of 4: "84"
            confirm(editor);
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    key(Qt::Key_F6);
    EXPECT_TRUE(hidden);
    // No message may come up, since the user couldn't correct a code in a box that is not shown.
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    const auto lines = workouts::ReadLines(db(), wk);
    ASSERT_EQ(lines.size(), 1u);
    // The new repetitions prove that the line was saved, so the codes below were kept by a save
    // and not because nothing was written.
    EXPECT_EQ(lines[0].reps, 84);
    EXPECT_EQ(lines[0].category, QStringLiteral("ZZ")); // kept as stored
    EXPECT_EQ(lines[0].setType, QStringLiteral("Q"));
    EXPECT_EQ(lines[0].energyNo, 2);
}

TEST_F(PlannerInMainWindowTest, StartParametersTakeNoMoreRepetitionsThanTheLineEditor) {
    annsWorkoutInANewDatabase();
    ASSERT_NE(openPlanner(), nullptr);

    QString typed;
    onNextModal(
        [&](QWidget* dialog) {
            auto* reps = find<QLineEdit>(dialog, QStringLiteral("txtNumReps(0)"));
            click(reps);
            reps->selectAll();
            type(QStringLiteral("1234"));
            // Read back from the field right after typing, to tell a limit on the input from one
            // applied when storing. The field takes three digits, so 1234 stays at 123.
            typed = reps->text();
            confirm(dialog);
        },
        QStringLiteral("frmWorkoutStartParam"));
    menu(QStringLiteral("mnuWkStartParam"));
    EXPECT_EQ(typed, QStringLiteral("123"));
    QStringList params;
    basDKUtil::LoadStartParams(session(), params);
    // The repetitions are at index 4 of the stored parameters. value() gives an empty string where
    // the list is shorter, so the check fails instead of the test stopping.
    EXPECT_EQ(params.value(4), QStringLiteral("123"));

    // A new set starts with the repetitions as stored.
    QString offered;
    onNextModal(
        [&](QWidget* editor) {
            offered = find<QLineEdit>(editor, QStringLiteral("txtSet(0)"))->text();
            // Left with Cancel, as the test is just after the number the editor offers.
            click(find<QPushButton>(editor, QStringLiteral("cmdSave(1)")));
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    // Puts the focus back into the lines after the menu and the dialog, so that F2 reaches the
    // planner.
    click(find<QWidget>(openWindow<frmWorkout>(), QStringLiteral("TDBGridWkLines")));
    key(Qt::Key_F2);
    EXPECT_EQ(offered, QStringLiteral("123"));
}

TEST_F(PlannerInMainWindowTest, EscAndAltCCancelThePlannersDialogsAndLeaveThePlannerOpen) {
    const qint32 wk = annsWorkoutInANewDatabase();
    QPointer<frmWorkout> planner = openPlanner();
    ASSERT_FALSE(planner.isNull());
    QStringList params;
    // The parameters as they were before any dialog opens, to compare with at the end.
    basDKUtil::LoadStartParams(session(), params);
    const auto lineEditor = [this] { key(Qt::Key_F2); };
    const auto header = [&] { click(find<QToolButton>(planner, QStringLiteral("SSCTool(0)"))); };
    const auto startParameters = [this] { menu(QStringLiteral("mnuWkStartParam")); };
    // One row pairs the way to open a dialog with the key that is to cancel it. The line editor is
    // tried with both Esc and Alt+C, the other two dialogs with Alt+C.
    struct Case {
        std::function<void()> open;
        const char* dialog;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{lineEditor, "frmWorkoutLineAddEdit", Qt::Key_Escape, Qt::NoModifier},
                 {lineEditor, "frmWorkoutLineAddEdit", Qt::Key_C, Qt::AltModifier},
                 {header, "frmWorkoutAddEdit", Qt::Key_C, Qt::AltModifier},
                 {startParameters, "frmWorkoutStartParam", Qt::Key_C, Qt::AltModifier}};
    for (const Case& c : cases) {
        bool closed = false;
        onNextModal(
            [&](QWidget* dialog) {
                settle();
                // Gives the dialog a changed entry, so that a key which saved instead of
                // cancelling would leave a trace in the database.
                type(QStringLiteral("9"));
                key(c.key, c.modifiers);
                // An access key clicks its button the way a press shows it: a moment later.
                closed = QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 2000);
                // If the key didn't close the dialog, Cancel does, so that the remaining cases
                // still run and the failure is reported below.
                if (!closed) click(find<QPushButton>(dialog, QStringLiteral("cmdSave(1)")));
            },
            QString::fromLatin1(c.dialog));
        c.open();
        EXPECT_TRUE(closed) << c.dialog << " " << c.key;
        // In the planner itself Alt+C means Close, so a key passed on from the dialog would take
        // the planner away as well.
        ASSERT_FALSE(planner.isNull());
        EXPECT_TRUE(planner->isVisible());
        // The next case may start with F2, which needs the focus in the lines.
        click(linesOf(planner));
    }
    // Nothing was written.
    EXPECT_TRUE(workouts::ReadLines(db(), wk).empty());
    // Still Ann's one workout: the cancelled Add of a header has left no second one in the list.
    EXPECT_EQ(listOf(planner)->model()->rowCount(), 1);
    QStringList after;
    basDKUtil::LoadStartParams(session(), after);
    EXPECT_EQ(after, params);
}

TEST_F(PlannerInMainWindowTest, TheFunctionKeysAddInsertNoteAndDeleteLinesWhereTheUserIs) {
    const qint32 wk = annsWorkoutInANewDatabase();
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    // Reads the lines from the database in their stored order. A note line has no description, so
    // its note stands in and one list can show sets and notes together.
    const auto descs = [&] {
        QStringList out;
        for (const workouts::StoredLine& l : workouts::ReadLines(db(), wk)) out << (l.desc.isEmpty() ? l.note : l.desc);
        return out;
    };
    // Answers the line editor by typing a set along its row (descriptions no listed one begins with).
    QString caption;
    // This only prepares the answer; the key pressed after it opens the editor. The texts are
    // captured by value because the handler runs after this call has returned, whereas the caption
    // is a variable of the test and lives long enough to be written by reference.
    const auto typeSet = [&](const QString& reps, const QString& dist, const QString& interval, const QString& desc) {
        onNextModal(
            [&caption, reps, dist, interval, desc](QWidget* editor) {
                settle();
                caption = editor->windowTitle();
                for (const QString& text : {reps, dist, interval, desc}) {
                    type(text);
                    key(Qt::Key_Tab);
                }
                confirm(editor);
            },
            QStringLiteral("frmWorkoutLineAddEdit"));
    };

    typeSet("4", "100", "130", "Zone A");
    key(Qt::Key_F6); // on the empty workout: its first line
    EXPECT_EQ(caption, QStringLiteral("Add Line 1"));
    EXPECT_EQ(descs(), QStringList{"Zone A"});
    // The interval typed as 130 means 1:30, that is 90 seconds.
    EXPECT_EQ(workouts::ReadLines(db(), wk)[0].interval, 90);
    EXPECT_EQ((linesOf(planner)->currentIndex().row() + 1), 2); // the selection moved on to the End row

    typeSet("2", "50", "0:40", "Zone B");
    key(Qt::Key_F2); // on the End row: appended
    EXPECT_EQ(caption, QStringLiteral("Add Single Set in front of Line 2"));
    clickCell(linesOf(planner), 0, 0);
    typeSet("1", "200", "300", "Zone C");
    key(Qt::Key_F2);
    EXPECT_EQ(descs(), (QStringList{"Zone C", "Zone A", "Zone B"}));
    // Zone C has taken row 0 and pushed Zone A to row 1, and the selection has moved along with
    // Zone A.
    EXPECT_EQ((linesOf(planner)->currentIndex().row() + 1), 2); // still on the former line 1

    // The line editor's refusals keep it open with the focus where the fault is.
    QStringList refusals;
    onNextModal(
        [&refusals](QWidget* editor) {
            settle();
            auto* ok = find<QPushButton>(editor, QStringLiteral("cmdSave(0)"));
            // Zero repetitions are refused, and the focus must return to that field so that the
            // next entry replaces the 0.
            type(QStringLiteral("0"));
            click(ok);
            refusals << focused()->objectName();
            type(QStringLiteral("4"));
            key(Qt::Key_Tab);
            key(Qt::Key_Tab);
            // Two Tabs on from the repetitions is the interval; zero time is refused there in the
            // same way.
            type(QStringLiteral("00:00"));
            click(ok);
            refusals << focused()->objectName();
            type(QStringLiteral("01:00"));
            for (int i = 0; i < 3; ++i) key(Qt::Key_Tab); // description, energy, work
            // With the earlier faults put right, the work type is the last one left. The handler
            // then cancels, so none of the valid entries are stored either.
            type(QStringLiteral("SX"));
            click(ok);
            click(find<QPushButton>(editor, QStringLiteral("cmdSave(1)")));
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    key(Qt::Key_F6);
    // Compares the last three messages alone, as the script keeps those from earlier steps too.
    EXPECT_EQ(script().messages().mid(script().messages().size() - 3),
              (QStringList{"Please enter a number for Reps !", "Please enter an interval !",
                           "There are invalid characters for Work Type !"}));
    EXPECT_EQ(refusals, (QStringList{"txtSet(0)", "txtSet(2)"}));
    EXPECT_EQ(descs(), (QStringList{"Zone C", "Zone A", "Zone B"}));

    // Row 2 is Zone B, so the note goes between Zone A and Zone B.
    clickCell(linesOf(planner), 2, 0);
    onNextModal(
        [&caption](QWidget* editor) {
            settle();
            caption = editor->windowTitle();
            // Typed with blanks at both ends: the stored note has lost them, and the grid shows it
            // with a single blank in front.
            type(QStringLiteral("  Easy swim  "));
            confirm(editor);
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    key(Qt::Key_F5);
    EXPECT_EQ(caption, QStringLiteral("Add Note in front of Line 3"));
    EXPECT_EQ(descs(), (QStringList{"Zone C", "Zone A", "Easy swim", "Zone B"}));
    EXPECT_EQ(linesOf(planner)->model()->index(2, 4).data().toString(), QStringLiteral(" Easy swim"));

    // Deleting asks first; the End row is no line to delete.
    clickCell(linesOf(planner), 0, 0);
    // Refused first, to show that No leaves all four lines in place; then the same key with Yes
    // deletes the first.
    script().answer(MsgResult::No);
    key(Qt::Key_F7);
    EXPECT_EQ(script().messages().last(), QStringLiteral("Delete Line 1 ?"));
    EXPECT_EQ(descs().size(), 4);
    script().answer(MsgResult::Yes);
    key(Qt::Key_F7);
    EXPECT_EQ(descs(), (QStringList{"Zone A", "Easy swim", "Zone B"}));
    // Three lines are left in rows 0 to 2, so row 3 is the End row.
    clickCell(linesOf(planner), 3, 0);
    // The number of calls is compared and not the messages, so a question of any kind would be
    // noticed. None may come up on the End row.
    const int asked = int(script().calls().size());
    key(Qt::Key_F7);
    EXPECT_EQ(int(script().calls().size()), asked);
}

// A long note runs on over the empty columns after its text: the Set Description column keeps its
// width, the pace column stays in view and the grid does not scroll sideways; another database
// shows its lines in the same widths.
TEST_F(PlannerInMainWindowTest, ALongNoteCutsNoColumnAndLeavesNoWiderColumnBehind) {
    const qint32 wk = annsWorkoutInANewDatabase();
    addSet(wk, 1);
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    QTableView* lines = linesOf(planner);
    // The width with an ordinary set in the grid is the measure for the two later states.
    const int descWidth = lines->columnWidth(WorkoutLinesModel::Text);
    // Checks that the pace column's right edge lies within the viewport and that the horizontal
    // scroll bar has no range. The header text is checked first, to be sure the column measured is
    // the pace.
    const auto paceInView = [lines](const char* when) {
        const int pace = WorkoutLinesModel::Pace;
        EXPECT_TRUE(lines->model()->headerData(pace, Qt::Horizontal).toString().endsWith(QLatin1String(" Pace")));
        EXPECT_LE(lines->columnViewportPosition(pace) + lines->columnWidth(pace), lines->viewport()->width()) << when;
        EXPECT_EQ(lines->horizontalScrollBar()->maximum(), 0) << when;
    };
    paceInView("a set");

    const QString note = QStringLiteral("Keep the turns tight and breathe every third stroke!!!!");
    // Pins the length of the sample, so that an edit can't quietly turn it into a short note that
    // would fit anyway.
    ASSERT_EQ(note.size(), 55);
    clickCell(lines, 0, 0);
    onNextModal(
        [&note](QWidget* editor) {
            settle();
            type(note);
            confirm(editor);
        },
        QStringLiteral("frmWorkoutLineAddEdit"));
    key(Qt::Key_F5);
    // F5 puts the note in front of the current line, so it takes row 0 and the set moves to row 1.
    ASSERT_EQ(lines->model()->index(0, WorkoutLinesModel::Text).data().toString().trimmed(), note);
    settle();
    EXPECT_EQ(lines->columnWidth(WorkoutLinesModel::Text), descWidth);
    paceInView("a long note");
    // The note shows whole.
    const QRect noteCell = lines->visualRect(lines->model()->index(0, WorkoutLinesModel::Text));
    // The cell's rectangle is measured, not the column, because the note reaches over the columns
    // beside it while the description column itself keeps its width.
    EXPECT_GE(noteCell.width(), lines->fontMetrics().horizontalAdvance(note)) << noteCell.width();

    openNewDatabase(QStringLiteral("Other.mdb"));
    planner = openWindow<frmWorkout>();
    // The planner may stay open across the switch or have to be opened again; the width has to
    // hold in both cases.
    if (!planner) planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    EXPECT_EQ(linesOf(planner)->columnWidth(WorkoutLinesModel::Text), descWidth);
}

TEST_F(PlannerInMainWindowTest, ThePlannersMenuKeysWinOverTheMainMenus) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    chooseSwimmer(ann);
    frmWorkout* planner = openPlanner();
    ASSERT_NE(planner, nullptr);
    // "&Reports" against the main "&Results", "Set&ups" against the main "Set-&up".
    for (const auto& [letter, menuName] : {std::pair{Qt::Key_R, "mnuReports"}, std::pair{Qt::Key_U, "mnuSetups"}}) {
        // The letter is an access key in both menu bars, so which menu drops down shows whose key
        // came first.
        key(letter, Qt::AltModifier);
        // Null when nothing dropped down or when the popup is no menu, and the comparison then
        // fails with the menu's name.
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_EQ(shown, find<QMenu>(planner, QString::fromLatin1(menuName))) << menuName;
        // An open popup would take the next keys, so it is closed before the focus goes back to
        // the lines.
        if (shown) shown->close();
        settle();
        // The planner must still be the one child window, so the key has not also set off
        // something in the main window.
        EXPECT_EQ(childWindows(), QList<QWidget*>{planner}) << menuName;
        EXPECT_EQ(activeChild(), planner);
        click(linesOf(planner));
    }
}

// An import with more problems than its summary shows names them all in a log, and a category the
// import could not map is no workout lost.
TEST_F(PlannerInMainWindowTest, TheImportSummaryNamesTheLogOfTheProblemsItCannotShow) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    // A category XX without a name, which is the one problem that belongs to no workout.
    QByteArray text = "<H>,Orvane's Workout Export,Coach Pro,3.1,,,,2026,11,30\r\n<C>,XX,\r\n";
    // Twelve workouts with an x where the year belongs; none of them can be imported.
    for (int i = 0; i < 12; ++i) text += "<W>,1,x,3,9,960,30,,,Y,500,10\r\n<N>\r\n<Z>\r\n";
    // One workout with a proper date and a set of 4 x 100, which must come through in spite of the
    // others.
    text += "<W>,1,2026,3,9,960,30,,,Y,500,10\r\n<>,1,S,0,0,0,4,100,90,Free,,1,S,FR,400,960,966\r\n<N>\r\n<Z>\r\n";
    const QString file = path(QStringLiteral("many.wk3"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // Queued before the window opens, because it asks for the file as soon as it shows.
    script().answerText(file);
    onNextModal(
        [&](QWidget* window) {
            auto* label = find<QLabel>(window, QStringLiteral("lblClfile"));
            QTRY_VERIFY(!label->text().isEmpty()); // the file is chosen and read when the window shows
            click(find<QPushButton>(window, QStringLiteral("cmdOK")));
        },
        QStringLiteral("frmWorkoutImportWorkouts"));
    menu(QStringLiteral("mnuWkImpWorkouts"));
    settle();
    QString summary;
    // Other messages may have been recorded as well, so the summary is picked out by how it
    // begins.
    for (const QString& m : script().messages())
        if (m.startsWith(QStringLiteral("Import completed"))) summary = m;
    ASSERT_FALSE(summary.isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Workouts imported: 1\rWorkouts not imported: 12\r"))) << summary.toStdString();
    // The summary spells out ten of the failed workouts and leaves the rest to the log.
    EXPECT_EQ(summary.count(QStringLiteral("\rWorkout at line")), 10);
    const QString log = QDir(AppPaths::programFolder()).filePath(QStringLiteral("WKIMPERR.LOG"));
    // The count includes the category: 12 workouts and 1 category make 13 problems, less the 10
    // shown leaves 3.
    EXPECT_TRUE(summary.endsWith(QStringLiteral("\r3 more problems; all are listed in ") + log)) << summary.toStdString();
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(written.readAll());
    // The log repeats the ten from the summary, so it is complete on its own with all twelve
    // workouts and the category.
    EXPECT_EQ(all.count(QStringLiteral("Workout at line")), 12);
    EXPECT_TRUE(all.contains(QStringLiteral("Category with code \"XX\" has no name")));
}

} // namespace
