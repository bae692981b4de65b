/*
 * Drives the calendar as a child of the main window, by clicks and keys, and checks what the
 * window, the message script and the database show afterwards. The fixture opens a fresh database
 * with two swimmers; a test adds rows, chooses a swimmer and then opens the calendar, whose month,
 * year and day views it looks up by object name. Modal editors and logs block the step that opens
 * them, so their handler is registered first and has to close the window. Results gathered in a
 * handler go into locals that are checked once the opening step has returned.
 */
#include "support/WindowTest.h"
#include "ui/calendar/CalendarWindowTest.h"

#include "core/calendar/Calendar.h"
#include "core/services/Workspace.h"
#include "ui/app/frmMDI.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/calendar/frmHealth.h"
#include "core/calendar/Health.h"
#include "support/DataCheck.h"

#include <QFocusFrame>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QScrollArea>
#include <QTabWidget>
#include <QAbstractButton>
#include <QAction>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// The calendar opened from the main window's Calendar menu, driven by clicks, with the swimmer
// and the database changed while it is open.
class CalendarInMainWindowTest : public kvrtest::CalendarWindowTest {
protected:
    // The base set-up comes first, then the database, since both swimmers are rows of the open
    // database. No swimmer is chosen here: a test that needs one calls chooseSwimmer itself, often
    // after adding its events.
    void SetUp() override {
        CalendarWindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        bob = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Bob"), QStringLiteral("M"));
        session().gClock12 = true;
    }
    // The texts come in the day view's own order, and the list is empty for a day without entries,
    // so one comparison checks both the order and the number.
    QStringList entryTexts(const frmCalendar* cal) {
        QStringList out;
        for (const DayView::Entry& e : find<DayView>(cal, "SSDay1")->entries()) out << e.text;
        return out;
    }

    // The calendar of a day with an early and an evening entry, chosen from the keyboard.
    frmCalendar* openOnALongDay() {
        // The day is the 10th of the current month, or the 11th when today is the 10th, so
        // choosing it is a real change from today.
        const QDate day = daysThisMonth(1).first();
        event(ann, day, calendar::Meeting, "05:30", "06:00", "Early swim");
        event(ann, day, calendar::Meeting, "20:00", "20:30", "Evening meeting");
        chooseSwimmer(ann);
        // A null calendar is passed back to the caller, which asserts on it; keyToDay would
        // otherwise look for its month view in nothing.
        frmCalendar* cal = openCalendar();
        if (cal) keyToDay(cal, day);
        return cal;
    }
    // Whether entry index of the day view shows whole in its scrolled area.
    static bool entryInView(const frmCalendar* cal, int index) {
        // The entry's rectangle is in day view coordinates, which do not change on scrolling. It
        // is mapped to the viewport, where a part scrolled off the top has a negative y, and
        // contains() then asks for the whole rectangle, so a half visible entry counts as out of
        // view. The calendar must hold a scroll area named dayScroll.
        auto* dayView = find<DayView>(cal, QStringLiteral("SSDay1"));
        auto* scroll = cal->findChild<QScrollArea*>(QStringLiteral("dayScroll"));
        const QRect entry = dayView->entryRect(index);
        const QRect shown(dayView->mapTo(scroll->viewport(), entry.topLeft()), entry.size());
        return scroll->viewport()->rect().contains(shown);
    }

    qint32 ann = 0, bob = 0;
};


// Ann and Bob have their events on different days, so a mark or an entry left over from Ann would
// show up after the change to Bob.
TEST_F(CalendarInMainWindowTest, AnotherSwimmerIsShownAfterLoginAndAnotherDatabaseClosesIt) {
    const QList<QDate> days = daysThisMonth(2);
    const QDate noteDay = days[0], goalDay = days[1];
    event(ann, noteDay, calendar::Note, "08:00", "08:15", "Goggles");
    event(bob, goalDay, calendar::Goal, "09:00", "09:15", "Bob's goal");
    chooseSwimmer(ann);
    // A QPointer turns null when the window is deleted, so the later checks can ask about the
    // calendar even after it has closed.
    QPointer<frmCalendar> cal = openCalendar();
    ASSERT_FALSE(cal.isNull());
    clickDay(cal, noteDay);
    ASSERT_EQ(find<CalendarModel>(cal, QString())->mark(noteDay).style, QStringLiteral("Note"));
    ASSERT_EQ(entryTexts(cal), QStringList{"Goggles"});

    // The login changes while the calendar is open. The window has to survive it and reread its
    // marks, while the chosen day stays Ann's note day.
    chooseSwimmer(bob);
    ASSERT_FALSE(cal.isNull());
    EXPECT_TRUE(find<CalendarModel>(cal, QString())->mark(noteDay).style.isEmpty());
    EXPECT_EQ(find<CalendarModel>(cal, QString())->mark(goalDay).style, QStringLiteral("Goal"));
    EXPECT_TRUE(entryTexts(cal).isEmpty()); // the chosen day shows Bob's events: none
    clickDay(cal, goalDay);
    EXPECT_EQ(entryTexts(cal), QStringList{"Bob's goal"});

    // A database without a current swimmer has no calendar to show.
    openNewDatabase(QStringLiteral("Other.mdb"));
    // Closing may delete the window or merely hide it; either will do.
    EXPECT_TRUE(cal.isNull() || !cal->isVisible());
    EXPECT_EQ(openWindow<frmCalendar>(), nullptr);
}

// The event starts at 22:30, after the 21:00 at which the day view ends by default, so the view
// has to grow and also scroll before the entry can be seen.
TEST_F(CalendarInMainWindowTest, TheDayViewScrollsToAnEventAfterTheHoursItShowed) {
    const QDate late = daysThisMonth(1).first();
    event(ann, late, calendar::Meeting, "22:30", "23:00", "Late meeting");
    chooseSwimmer(ann);
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    // This holds only while the late day is not chosen: the calendar opens on today, and the
    // event's hours do not widen the view until its own day is clicked.
    ASSERT_EQ(lastHourShown(cal), QTime(21, 0));
    clickDay(cal, late);
    ASSERT_EQ(entryTexts(cal), QStringList{"Late meeting"});
    // lastHourShown rounds the bottom row down to a quarter hour, so a bottom time of 23:14 would
    // read 23:00 and still pass.
    EXPECT_GE(lastHourShown(cal), QTime(23, 0));
    auto* scroll = cal->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Entry 0 is the late meeting, the day's single entry. Its position is turned into viewport
    // coordinates, and here an overlap is enough; the entry need not show whole.
    const QRect entry = find<DayView>(cal, "SSDay1")->entryRect(0);
    const QRect shown(find<DayView>(cal, "SSDay1")->mapTo(scroll->viewport(), entry.topLeft()), entry.size());
    EXPECT_TRUE(scroll->viewport()->rect().intersects(shown))
        << "entry at " << shown.y() << ", viewport height " << scroll->viewport()->height();
}

// The month, year and day views show the keyboard's frame when they have it, with room around it; Up
// and Down in the day view bring the entry they select into view, where Delete or Enter would act on it.
TEST_F(CalendarInMainWindowTest, TheViewsShowTheKeyboardFrameAndDownScrollsToTheSelectedEntry) {
    frmCalendar* cal = openOnALongDay();
    ASSERT_NE(cal, nullptr);
    ASSERT_EQ(entryTexts(cal), QStringList({"Early swim", "Evening meeting"}));
    // The frame is around the view or what holds it, and none of its ring is cut off.
    const auto framed = [&](const QString& view) {
        // The frame is looked up again on each call because it moves from view to view with the
        // keyboard.
        auto* frame = main().findChild<QFocusFrame*>(QStringLiteral("keyboardFocusFrame"));
        // A failed ASSERT leaves the lambda alone and the test goes on, so the view's name is
        // added to the message to tell which of the three calls failed.
        ASSERT_NE(frame, nullptr) << view.toStdString();
        EXPECT_TRUE(frame->isVisible()) << view.toStdString();
        QWidget* around = frame->widget();
        ASSERT_NE(around, nullptr) << view.toStdString();
        // The frame may sit on the focused view itself or on a container such as its scroll area,
        // so both are accepted.
        EXPECT_TRUE(around == focused() || around->isAncestorOf(focused())) << view.toStdString();
        // A widget's geometry is in its parent's coordinates, so comparing it with the parent's
        // rect tells whether a side of the ring is clipped.
        EXPECT_TRUE(frame->parentWidget()->rect().contains(frame->geometry()))
            << view.toStdString() << " framed by " << around->objectName().toStdString() << " in "
            << frame->parentWidget()->objectName().toStdString();
    };
    // At most 30 Tabs are sent, so a view that cannot be reached gives false instead of an endless
    // loop. No key is sent when the view already has the focus.
    const auto tabTo = [&](const QString& name) {
        for (int i = 0; i < 30 && focused()->objectName() != name; ++i) key(Qt::Key_Tab);
        return focused()->objectName() == name;
    };
    // keyToDay, called by openOnALongDay, left the keyboard on the month view.
    ASSERT_EQ(focused()->objectName(), QStringLiteral("SSMonth1"));
    framed(QStringLiteral("month"));
    // The year view lies on the second tab, so that tab has to be opened before Tab can reach the
    // view.
    key(Qt::Key_Y, Qt::AltModifier);
    ASSERT_TRUE(tabTo(QStringLiteral("SSYear1")));
    framed(QStringLiteral("year"));
    ASSERT_TRUE(tabTo(QStringLiteral("SSDay1")));
    framed(QStringLiteral("day"));

    auto* dayView = find<DayView>(cal, QStringLiteral("SSDay1"));
    ASSERT_NE(cal->findChild<QScrollArea*>(QStringLiteral("dayScroll")), nullptr);
    const auto inView = [cal](int index) { return entryInView(cal, index); };
    // The scroll checks below prove something only if the 5:30 and the 20:00 entries do not fit
    // together; on a view tall enough for both they would pass without any scrolling.
    ASSERT_FALSE(inView(0) && inView(1)) << "the day's hours all show: nothing to scroll";
    // Up puts the selection on the first entry whatever was selected before, which gives the Down
    // that follows a known start.
    key(Qt::Key_Up);
    ASSERT_EQ(dayView->selectedIndex(), 0);
    key(Qt::Key_Down);
    ASSERT_EQ(dayView->selectedIndex(), 1);
    EXPECT_TRUE(inView(1)) << "Down";
    key(Qt::Key_Up);
    ASSERT_EQ(dayView->selectedIndex(), 0);
    EXPECT_TRUE(inView(0)) << "Up";
}

// The main window's PicRVII is hidden while a child window is open and must be back once the
// calendar has closed; it is checked at both ends of the test.
TEST_F(CalendarInMainWindowTest, TheMenusOpenTheWindowsAndTheExitButtonClosesTheCalendar) {
    chooseSwimmer(ann);
    QPointer<frmCalendar> cal = openCalendar();
    ASSERT_FALSE(cal.isNull());
    EXPECT_FALSE(find<QWidget>(&main(), QStringLiteral("PicRVII"))->isVisible());
    menu(QStringLiteral("mnuCalendar")); // the open calendar comes forward, no second one
    EXPECT_EQ(childWindows().size(), 1);
    EXPECT_EQ(activeChild(), cal.data());
    for (const auto& [item, index, name] :
         {std::tuple{"mnuHealth", -1, "frmHealth"}, std::tuple{"mnuFile", int(Menu::File::Journal), "frmJourn"}}) {
        // The name is declared inside the loop, so a second window that fails to open leaves it
        // empty instead of showing the first one's name.
        QString shown;
        // The handler is set before the menu call because that call returns only when the modal
        // window has closed, and closing it is the handler's job.
        onNextModal([&shown](QWidget* modal) {
            shown = modal->objectName();
            modal->close();
        });
        menu(QString::fromLatin1(item), index);
        EXPECT_EQ(shown, QString::fromLatin1(name));
    }
    // The exit button is clicked with the calendar as the active window again, after the two modal
    // windows took the activation.
    activate(cal);
    click(find<QWidget>(cal, QStringLiteral("SSCTool(6)")));
    EXPECT_TRUE(cal.isNull() || !cal->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
    EXPECT_TRUE(find<QWidget>(&main(), QStringLiteral("PicRVII"))->isVisible());
}

// Alt+M belongs to the calendar's month tab and to a main menu alike. With the calendar active the
// tab must win, and no other child window may appear.
TEST_F(CalendarInMainWindowTest, TheCalendarsTabKeysWinOverTheMainMenus) {
    chooseSwimmer(ann);
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    // The click puts the keyboard inside the calendar but away from the tabs and the month view,
    // so the keys have to work from anywhere in the window.
    click(find<DayView>(cal, "SSDay1"));
    key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(find<QTabWidget>(cal, "vsIndexYrMon")->currentIndex(), 1);
    key(Qt::Key_M, Qt::AltModifier); // "&Month View", not the main "&Meets"
    EXPECT_EQ(find<QTabWidget>(cal, "vsIndexYrMon")->currentIndex(), 0);
    EXPECT_EQ(childWindows(), QList<QWidget*>{cal});
}

// A valid start and an impossible end are saved; the message must name the end box and quote what
// was typed.
TEST_F(CalendarInMainWindowTest, ARefusedTimeIsNamedAsTheTimeThatIsWrong) {
    // The fixture turns the 12 hour clock on; this test types 24 hour times and turns it off
    // before the calendar opens.
    session().gClock12 = false;
    chooseSwimmer(ann);
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    clickDay(cal, daysThisMonth(1).first());
    QStringList messages;
    onNextModal(
        [&](QWidget* editor) {
            // With the whole text selected, typing replaces the proposed time instead of adding to
            // it.
            find<QLineEdit>(editor, QStringLiteral("TextTime(0)"))->setFocus();
            find<QLineEdit>(editor, QStringLiteral("TextTime(0)"))->selectAll();
            type(QStringLiteral("9:00"));
            key(Qt::Key_Tab);
            find<QLineEdit>(editor, QStringLiteral("TextTime(1)"))->setFocus();
            find<QLineEdit>(editor, QStringLiteral("TextTime(1)"))->selectAll();
            type(QStringLiteral("25:99"));
            // Messages raised while the boxes were being filled are dropped, so that the list
            // holds what Save itself reports.
            script().clear();
            click(find<QAbstractButton>(editor, QStringLiteral("SSCommSave")));
            messages = script().messages();
            // A refused save leaves the editor open. It has to be closed here, or the modal loop
            // would never end and trigger() would not return.
            if (editor->isVisible()) click(find<QAbstractButton>(editor, QStringLiteral("SSCommDone")));
        },
        QStringLiteral("frmKVREVENT"));
    // Add Event > Add Meeting, as the window's menu offers it.
    cal->findChild<QAction*>(QStringLiteral("mnuAdd(4)"))->trigger(); // Add Meeting
    // If no editor came up the handler is still waiting; it is withdrawn, as it refers to this
    // test's locals.
    cancelModalWaits();
    // first() below needs at least one message, hence an ASSERT and not an EXPECT.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().contains(QStringLiteral("End Time"))) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("25:99"))) << messages.join(" | ").toStdString();
    // "earlier" is the wording for an end before the start. 25:99 is no time at all, so it must be
    // refused before the two are compared.
    EXPECT_FALSE(messages.join(QLatin1Char(' ')).contains(QStringLiteral("earlier"))) << messages.join(" | ").toStdString();
}


// The row is stored as 10:00 to 09:00. Showing its day sets the end to the start plus one hour,
// 11:00, and writes that to the database along with the message.
TEST_F(CalendarInMainWindowTest, AnEventEndingBeforeItsStartIsStoredAnHourLongAsTheMessageSays) {
    const QDate day = daysThisMonth(1).first();
    const qint32 id = event(ann, day, calendar::Note, "10:00", "09:00", "Backwards");
    chooseSwimmer(ann);
    QPointer<frmCalendar> cal = openCalendar();
    ASSERT_FALSE(cal.isNull());
    // Cleared after opening and before the click, so the one message counted below comes from
    // choosing the day.
    script().clear();
    clickDay(cal, day);
    EXPECT_EQ(script().messages(),
              QStringList{"End Time is less or equal to Start Time.\r\nAdjusting to 1 hour difference."});
    EXPECT_EQ(calendar::eventById(workspace().database(), id)->end, QTime(11, 0));

    // The calendar opened again finds nothing to adjust.
    click(find<QWidget>(cal, QStringLiteral("SSCTool(6)")));
    // The QPointer is set to the newly opened window; the first one was closed by its exit button.
    cal = openCalendar();
    ASSERT_FALSE(cal.isNull());
    clickDay(cal, day);
    // The script has not been cleared since the first click, so a count of one means that the
    // second showing added no message.
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_EQ(entryTexts(cal), QStringList{"Backwards"});
}

// The log opens with a range of dates taken from its records. A record added later than that range
// must still be listed after Add and after Change.
TEST_F(CalendarInMainWindowTest, TheHealthLogKeepsARecordAddedAfterItsDatesAndItsGraphButtonNeedsRecords) {
    chooseSwimmer(ann);
    // An empty log: the Graph button refuses as the other buttons do.
    onNextModal(
        [&](QWidget* log) {
            click(find<QWidget>(log, "SSCTool(7)"));
            log->close();
        },
        "frmHealth");
    // The log's handler runs inside the menu call below, so the script is cleared before it and
    // not after.
    script().clear();
    menu(QStringLiteral("mnuHealth"));
    EXPECT_EQ(script().messages(), QStringList{"There are no Health Records to work with."});

    // Both dates lie in the past, so a record added today falls after the last date the log opens
    // with.
    const QDate first(2024, 1, 10), last(2024, 1, 20);
    for (const QDate& d : {first, last}) {
        // A health record is two rows: the calendar event and a tblHealth row that carries the
        // same ID.
        const qint32 id = event(ann, d, calendar::Health, "06:00", "06:15", "Morning");
        addRow("tblHealth", {{"ID", id}, {"Athlete", ann}, {"DATE", d}, {"HR", 60}});
    }
    // The lists are filled inside the log's handler and compared after it has closed; they would
    // stay empty if the log never opened.
    QStringList afterAdd, afterEdit;
    // The cast is sound only for the health log; the handlers calling this wait for a window named
    // frmHealth.
    auto listed = [](QWidget* log) {
        QStringList out;
        for (const auto& r : static_cast<frmHealth*>(log)->rows()) out << r.date.toString(Qt::ISODate);
        return out;
    };
    onNextModal(
        [&](QWidget* log) {
            // Add a record today (after the last date the log opened with), then change it.
            onNextModal([&](QWidget* editor) { click(find<QPushButton>(editor, "SSCommSave")); }, "frmKVREVENTHealth");
            // The Add button blocks until the editor's handler has saved, so the list read on the
            // next line already contains the new record.
            click(find<QWidget>(log, "SSCTool(0)"));
            afterAdd = listed(log);
            auto* grid = find<QTableView>(log, "TDBGHealth");
            // The new record's row is found by its date, so the test does not depend on where the
            // list puts it.
            for (int r = 0; r < afterAdd.size(); ++r)
                if (afterAdd[r] == QDate::currentDate().toString(Qt::ISODate)) clickCell(grid, r, 0);
            // A new handler is needed for the second editor, as the first one was used up by the
            // Add.
            onNextModal(
                [&](QWidget* editor) {
                    auto* wellness = find<QLineEdit>(editor, "TextHealth(4)");
                    wellness->setFocus(Qt::MouseFocusReason);
                    type("7");
                    click(find<QPushButton>(editor, "SSCommSave"));
                },
                "frmKVREVENTHealth");
            click(find<QWidget>(log, "SSCTool(1)"));
            afterEdit = listed(log);
            log->close();
        },
        "frmHealth");
    menu(QStringLiteral("mnuHealth"));
    // The two seeded records and the one added today make three; changing the wellness must
    // neither drop a record nor alter a date.
    EXPECT_EQ(afterAdd.size(), 3);
    EXPECT_EQ(afterEdit, afterAdd);
    // Exactly one row may hold the 7: none would mean the change was lost, and two that it reached
    // another record.
    EXPECT_EQ(workspace().database().scalar("SELECT COUNT(*) FROM tblHealth WHERE WELLNESS = 7").toInt(), 1);
    EXPECT_EQ(kvrtest::dataProblems(workspace().database()), QStringList());
}

// Two texts that are not times are tried in one editor. Each is refused with its own message, the
// box is emptied, the editor stays open and no event is written.
TEST_F(CalendarInMainWindowTest, AHealthRecordWithATimeThatIsNoTimeIsRefusedAndNotSaved) {
    chooseSwimmer(ann);
    const QDate day(2024, 1, 10);
    const qint32 id = event(ann, day, calendar::Health, "06:00", "06:15", "Morning");
    addRow("tblHealth", {{"ID", id}, {"Athlete", ann}, {"DATE", day}, {"HR", 60}});
    // Counted after the seeded event, so any row written by a refused save would make the later
    // count differ.
    const int before = workspace().database().scalar("SELECT COUNT(*) FROM tblEvents").toInt();
    QStringList typed;
    bool stayed = false;
    onNextModal(
        [&](QWidget* log) {
            // The editor's handler is set inside the log's handler, before the Add button that
            // opens the editor.
            onNextModal(
                [&](QWidget* editor) {
                    for (const char* text : {"week", "x7"}) {
                        find<QLineEdit>(editor, "TextTime(0)")->setFocus(Qt::MouseFocusReason);
                        // Ctrl+A selects what is in the box, so the typed text replaces it.
                        key(Qt::Key_A, Qt::ControlModifier);
                        type(QString::fromLatin1(text));
                        click(find<QPushButton>(editor, "SSCommSave"));
                        // Read after Save, so it shows what the refusal left in the box and not
                        // what was typed.
                        typed << find<QLineEdit>(editor, "TextTime(0)")->text();
                    }
                    stayed = editor->isVisible();
                    // The refused editor is closed without saving, so that the Add click
                    // underneath can return and the log can be closed.
                    click(find<QPushButton>(editor, "SSCommDone"));
                },
                "frmKVREVENTHealth");
            click(find<QWidget>(log, "SSCTool(0)"));
            log->close();
        },
        "frmHealth");
    script().clear();
    menu(QStringLiteral("mnuHealth"));
    EXPECT_EQ(script().messages(), (QStringList{"Invalid Start Time: week", "Invalid Start Time: x7"}));
    EXPECT_EQ(typed, (QStringList{"", ""}));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(workspace().database().scalar("SELECT COUNT(*) FROM tblEvents").toInt(), before);
}

// An entry edited from the day view stays selected and in view when its editor closes, so that the
// next Delete or Return acts on an entry the user sees.
TEST_F(CalendarInMainWindowTest, TheEditedEntryStaysSelectedInView) {
    // Two entries far apart are needed: the evening one lies below the visible hours unless the
    // view has scrolled to it.
    frmCalendar* cal = openOnALongDay();
    ASSERT_NE(cal, nullptr);
    // The keyboard is moved to the day view by Tab and not by a click, which could itself change
    // the selected entry or slot.
    for (int i = 0; i < 30 && focused()->objectName() != QLatin1String("SSDay1"); ++i) key(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("SSDay1"));
    auto* dayView = find<DayView>(cal, QStringLiteral("SSDay1"));
    const auto inView = [cal](int index) { return entryInView(cal, index); };
    // Up and then Down select the second entry whichever one was selected at first.
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    ASSERT_EQ(dayView->selectedIndex(), 1);
    ASSERT_FALSE(inView(0) && inView(1)) << "the day's hours all show: nothing to scroll";
    // Return opens the editor on the selected entry and blocks until it closes. Save is clicked
    // with nothing changed, so any move of the selection would come from the refresh after saving.
    inModalWindow(QStringLiteral("frmKVREVENT"), [] { key(Qt::Key_Return); },
                  [](QWidget* editor) { click(find<QPushButton>(editor, QStringLiteral("SSCommSave"))); });
    EXPECT_EQ(dayView->selectedIndex(), 1);
    // value() gives an empty entry for an index out of range, so a lost selection fails the
    // comparison instead of the program.
    EXPECT_EQ(dayView->entries().value(dayView->selectedIndex()).text, QStringLiteral("Evening meeting"));
    EXPECT_TRUE(inView(1));
}

// With the calendar active Alt+H opens the main menu's Health; the calendar's own help has a key of
// its own.
TEST_F(CalendarInMainWindowTest, AltHIsTheMainMenusHealthInTheCalendar) {
    chooseSwimmer(ann);
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    // The day view gets the keyboard, so Alt+H is pressed from inside the calendar.
    click(find<DayView>(cal, "SSDay1"));
    QString shown;
    onNextModal([&shown](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    });
    key(Qt::Key_H, Qt::AltModifier);
    // Without a health log the handler would still be waiting; it is withdrawn before shown, to
    // which it refers, goes out of scope.
    cancelModalWaits();
    EXPECT_EQ(shown, QStringLiteral("frmHealth"));
    // The mnemonic is read from the ampersand in the help item's text; it has to differ from
    // Alt+H, or the two menus would compete for the key.
    EXPECT_EQ(QKeySequence::mnemonic(find<QAction>(cal, "mnuHelp")->text()), QKeySequence(Qt::ALT | Qt::Key_L));
}

} // namespace
