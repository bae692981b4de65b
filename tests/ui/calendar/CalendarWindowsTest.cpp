/*
 * Tests the calendar, the event and health editors, the health log with its report and graphs, and
 * the journal, opened from the main window and driven by keys and clicks. The fixture seeds two
 * swimmers and replaces the report runner with one that records jobs; message boxes are answered
 * from a script queued before the step that asks. A modal window is worked by a handler registered
 * before the step that opens it, since that step returns only after closing. Checks compare the
 * views with the rows stored, and the data as a whole is checked once more when a test ends.
 */
#include "support/StatementCount.h"
#include "support/DataCheck.h"
#include "support/NamedRows.h"
#include "ui/calendar/CalendarWindowTest.h"

#include "core/app/Session.h"
#include "core/calendar/Health.h"
#include "core/calendar/Journal.h"
#include "core/reports/engine/ReportRun.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/grid/Twips.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/calendar/frmHealth.h"
#include "ui/calendar/frmKVREVENT.h"
#include "ui/reports/GraphWindows.h"
#include "ui/widgets/DateBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

using namespace kvr;
using kvrtest::script;

namespace {

// A fixed Monday, so captions, week steps and the length of the month can be written out as
// constants. keyToDay gets there from today's month by Page Up or Page Down.
const QDate kDay(2026, 12, 7);

// The calendar, the health log, its report and the journal opened from the main window with two
// swimmers in the database (Owen current), driven by keys and clicks.
class CalendarWindowsTest : public kvrtest::CalendarWindowTest {
protected:
    // The swimmers and the options row are written after the database is open, and the report
    // handler is set before a test can print. The script is cleared last so that message counts
    // start from zero.
    void SetUp() override {
        CalendarWindowTest::SetUp();
        openNewDatabase();
        // The report header reads the database's options row.
        addRow(QStringLiteral("OPTIONS"), {{"Line1", "Northside Swim Club"}});
        a = addSwimmer(QStringLiteral("Wrenfield"), QStringLiteral("Owen"), QStringLiteral("M"));
        b = addSwimmer(QStringLiteral("Wrenfield"), QStringLiteral("Maya"));
        session().gClock12 = true;
        chooseSwimmer(a);
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return true;
        });
        script().clear();
    }
    // The stored data is sound after every test.
    void TearDown() override {
        // A test may end with no database open, and then there is nothing to check. The check runs
        // before the base tear-down, while the database can still be read.
        if (workspace().isOpen()) kvrtest::expectSoundData(workspace().database());
        runReportsWith({});
        // The graph windows in use may belong to a test that has ended, so the standard ones are
        // put back even if the test stopped early.
        showGraphsWith(nullptr);
        CalendarWindowTest::TearDown();
    }

    // The database is asked for on each call and not kept, so the helpers follow the one that is
    // open at the time.
    db::Database& db() const { return workspace().database(); }
    // One tblEvents row; times as "HH:mm", the comment Null when none is given.
    qint32 event(qint32 athlete, const QDate& date, int type, const QString& start, const QString& end,
                 const QVariant& comment = QVariant()) {
        // This hides the base class helper of the same name, which takes the comment as a string.
        // With a QVariant an omitted comment is stored as Null, which an empty string would not
        // be.
        return addRow(QStringLiteral("tblEvents"),
                      {{"Athlete", athlete},
                       {"DATE", date},
                       {"Type", type},
                       {"Comment", comment},
                       {"StartTime", calendar::storedTime(QTime::fromString(start, "HH:mm"))},
                       {"EndTime", calendar::storedTime(QTime::fromString(end, "HH:mm"))}},
                      QStringLiteral("ID"));
    }
    // The ID must be that of an event already added: the two rows share it and together form one
    // health record. Columns other than the heart rate are left unset.
    void health(qint32 id, qint32 athlete, const QDate& date, const QVariant& hr) {
        addRow(QStringLiteral("tblHealth"), {{"ID", id}, {"Athlete", athlete}, {"DATE", date}, {"HR", hr}});
    }
    // The condition is pasted into the SQL as it stands, so it has to be a valid expression;
    // without one all rows of the table are counted.
    qint64 rows(const QString& table, const QString& where = QString()) const {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toLongLong();
    }
    // Takes the highest ID as the newest event, which fits right after an insert. On an empty
    // table MAX gives Null, which turns into 0.
    qint32 lastEvent() const { return db().scalar(QStringLiteral("SELECT MAX(ID) FROM tblEvents")).toInt(); }

    static MonthView* month(QWidget* cal) { return find<MonthView>(cal, QStringLiteral("SSMonth1")); }
    static YearView* year(QWidget* cal) { return find<YearView>(cal, QStringLiteral("SSYear1")); }
    static DayView* day(QWidget* cal) { return find<DayView>(cal, QStringLiteral("SSDay1")); }
    // The marks the month and year views draw.
    static CalendarModel* marks(QWidget* cal) { return find<CalendarModel>(cal, QString()); }
    static QStringList entryTexts(QWidget* cal) {
        QStringList out;
        for (const DayView::Entry& e : day(cal)->entries()) out << e.text;
        return out;
    }
    // A click on an entry of the day view (it then has the keyboard).
    static void clickEntry(QWidget* cal, int index) {
        // The ASSERT on the selection ends this helper and not the calling test, so the test's
        // next checks still run after a missed click.
        DayView* d = day(cal);
        QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, d->entryRect(index).center());
        settle();
        ASSERT_EQ(d->selectedIndex(), index);
    }
    // An item of a window's own menu bar, triggered as a click on it does.
    static void windowMenu(QWidget* window, const QString& item) {
        // Triggering a disabled action does nothing at all, so without the check on isEnabled a
        // disabled item would look like a command without effect.
        auto* action = find<QAction>(window, item);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        action->trigger();
        settle();
    }
    // Runs act in the modal window of that name that the next step opens (which must show).
    static void inModal(const QString& name, std::function<void(QWidget*)> act) {
        // Unlike inModalWindow this sets up the wait and returns at once. The caller opens the
        // window in its next step, and act has to close it, because nothing here does.
        kvrtest::expectModal(
            [act](QWidget* w) {
                settle();
                act(w);
            },
            name);
    }
    // The text of a cell of a window's table.
    static QString cell(QWidget* window, const QString& table, int row, int column) {
        auto* view = find<QTableView>(window, table);
        return view->model()->index(row, column).data().toString();
    }

    qint32 a = 0, b = 0;
    // Jobs recorded by the handler set in SetUp, in the order they were asked for.
    QList<basReport::ReportJob> jobs;
};

// Each day from kDay on stands for one case of marking: two events, a workout alone, a meet, the
// other swimmer's goal and a health check.
TEST_F(CalendarWindowsTest, MarksStylesFilterAndDayView) {
    event(a, kDay, calendar::Note, "08:00", "08:15", "Goggles");
    // Added second but starting earlier than the note, so the day view's order below shows sorting
    // by time and not by insertion.
    event(a, kDay, calendar::SwimWorkout, "05:30", "07:00", "Morning practice");
    event(a, kDay.addDays(1), calendar::SwimWorkout, "05:30", "07:00");
    // A meet's calendar row has no swimmer: its Athlete column holds the meet's number, which
    // addMeet returns.
    event(addMeet("Winter Classic", kDay.addDays(2).toString(Qt::ISODate)), kDay.addDays(2), calendar::MeetEvent,
          "07:00", "17:00", "Winter Classic");
    event(b, kDay.addDays(3), calendar::Goal, "09:00", "09:15", "Maya's goal");
    event(a, kDay.addDays(4), calendar::Health, "06:30", "06:45");
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->windowTitle(), "Calendar");
    auto* tabs = find<QTabWidget>(cal, QStringLiteral("vsIndexYrMon"));
    EXPECT_EQ(tabs->tabText(0), "&Month View");
    EXPECT_EQ(tabs->tabText(1), "&Year View");
    // A day without events is chosen, so the marks checked next come from reading the whole range
    // and not from showing a single day.
    keyToDay(cal, kDay.addDays(10));
    CalendarModel* m = marks(cal);
    EXPECT_EQ(m->mark(kDay).style, "Multiple");
    // The short form stands until the day itself is chosen; after the click further down the same
    // mark reads "Multiple".
    EXPECT_EQ(m->mark(kDay).text, "Multi");
    EXPECT_TRUE(m->mark(kDay.addDays(1)).style.isEmpty()); // a workout alone
    EXPECT_EQ(m->mark(kDay.addDays(2)).style, "Meet");
    EXPECT_EQ(m->mark(kDay.addDays(2)).text, "Meet");
    EXPECT_TRUE(m->mark(kDay.addDays(3)).style.isEmpty()); // another swimmer's goal
    EXPECT_EQ(m->mark(kDay.addDays(4)).style, "Health");

    // The filter marks one type; activation marks everything again, the filter entry stays.
    auto* filter = find<QComboBox>(cal, QStringLiteral("ComboEvent"));
    ASSERT_EQ(filter->count(), 7);
    pick(filter, 1); // Meets
    EXPECT_TRUE(m->mark(kDay).style.isEmpty());
    EXPECT_EQ(m->mark(kDay.addDays(2)).style, "Meet");
    // Another child window is opened just to take the activation away, since it is the calendar's
    // return to the front that resets the marks.
    menu(QStringLiteral("mnuResults"));
    ASSERT_NE(activeChild(), cal);
    activate(cal);
    // The box still says "Meets" although all types are marked again, so the box and the marks may
    // differ after activation.
    EXPECT_EQ(filter->currentText(), "Meets");
    EXPECT_EQ(m->mark(kDay).style, "Multiple");

    // Choosing the date fills the day view by start time; its mark then reads "Multiple".
    clickDay(cal, kDay);
    EXPECT_EQ(entryTexts(cal), (QStringList{"Morning practice", "Goggles"}));
    EXPECT_EQ(find<QPlainTextEdit>(cal, QStringLiteral("txtEvents"))->toPlainText(),
              "05:30AM Morning practice\n08:00AM Goggles\n");
    EXPECT_EQ(m->mark(kDay).text, "Multiple");
    // Choosing a day selects its first entry without a click in the day view.
    EXPECT_EQ(day(cal)->selectedIndex(), 0);
    EXPECT_EQ(find<QLabel>(cal, QStringLiteral("lblDayCaption"))->text(), QStringLiteral("Monday, 07 December 2026"));
    EXPECT_EQ(year(cal)->selectedDate(), kDay);
    // A year view choice moves the month view and the day view.
    key(Qt::Key_Y, Qt::AltModifier);
    ASSERT_EQ(tabs->currentIndex(), 1);
    // The year view keeps no copy of its own: a choice made in it must reach the month view, and
    // through the shared day the list of entries.
    QTest::mouseClick(year(cal), Qt::LeftButton, Qt::NoModifier, year(cal)->dayRect(kDay.addDays(2)).center());
    settle();
    EXPECT_EQ(month(cal)->selectedDate(), kDay.addDays(2));
    EXPECT_EQ(entryTexts(cal), QStringList{"Winter Classic"});
    // The arrow keys choose in the year view as a click does.
    ASSERT_EQ(focused(), year(cal));
    // Two steps left lead from 9 December back to the 7th, the day with two events.
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(month(cal)->selectedDate(), kDay);
    EXPECT_EQ(entryTexts(cal), (QStringList{"Morning practice", "Goggles"}));
    // Down moves by a week, here from the 7th to the 14th, and both views must follow.
    key(Qt::Key_Down);
    EXPECT_EQ(year(cal)->selectedDate(), kDay.addDays(7));
    EXPECT_EQ(month(cal)->selectedDate(), kDay.addDays(7));
    // The whole range both views show is read at once, not day by day.
    key(Qt::Key_M, Qt::AltModifier);
    // Statements are collected from this point on, after the range has been read for the marks.
    kvrtest::StatementCount read(db());
    clickDay(cal, kDay.addDays(3));
    EXPECT_EQ(read.texts.filter(QStringLiteral("ORDER BY \"DATE\"")), QStringList()); // only the day's own read
}

// The first block checks a swimmer without settings; the second gives him a StartMonth and a day
// with an early event and a reversed one.
TEST_F(CalendarWindowsTest, DefaultHoursYearStartAndAdjustment) {
    {
        QPointer<frmCalendar> cal = openCalendar();
        ASSERT_FALSE(cal.isNull());
        EXPECT_EQ(firstHourShown(cal), QTime(5, 0));
        EXPECT_EQ(lastHourShown(cal), QTime(21, 0));
        EXPECT_EQ(firstMonthShown(cal), 1);
        // The calendar is closed so that the second block opens a new one, which reads the changed
        // StartMonth.
        click(tool(cal, 6));
        ASSERT_TRUE(cal.isNull() || !cal->isVisible());
    }
    db().execute("UPDATE ATHLETE SET StartMonth = 8 WHERE Athlete = ?", {a});
    // Ends an hour before it starts. On showing the day the end becomes 10:00 plus one hour,
    // 11:00.
    const qint32 id = event(a, kDay, calendar::Note, "10:00", "09:00", "Backwards");
    event(a, kDay, calendar::Goal, "04:00", "04:30", "Early goal");
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(firstMonthShown(cal), 9);
    // The swimming year from September holds today, so before September it began in the previous
    // calendar year: in March 2027 the first month shown is September 2026.
    EXPECT_EQ(year(cal)->firstShown(), QDate(QDate::currentDate().month() >= 9 ? QDate::currentDate().year()
                                                                                : QDate::currentDate().year() - 1,
                                             9, 1));
    // Cleared just before the day is chosen, so the expected message can come from nothing but
    // showing the days on the way and the day itself.
    script().clear();
    keyToDay(cal, kDay);
    EXPECT_EQ(script().messages(),
              QStringList{"End Time is less or equal to Start Time.\r\nAdjusting to 1 hour difference."});
    // Entry 0 is the goal at 04:00, so the adjusted note is entry 1.
    EXPECT_EQ(day(cal)->entries().value(1).end, QTime(11, 0));
    // The adjusted end is stored, and showing the day again does not ask again.
    EXPECT_EQ(calendar::eventById(db(), id)->end, QTime(11, 0));
    // One step away and back shows the day a second time. With the end stored the message count
    // stays at one.
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_EQ(script().messages().size(), 1);
    // An early event widens the shown hours for good.
    EXPECT_EQ(firstHourShown(cal), QTime(4, 0));
    // The next day has no early event, yet the view keeps starting at 4:00 instead of falling back
    // to 5:00.
    key(Qt::Key_Right);
    EXPECT_EQ(firstHourShown(cal), QTime(4, 0));
}

// The first half opens the editor for five types and compares its layout; the second saves one
// health event, first with times that are refused.
TEST_F(CalendarWindowsTest, EditorLayoutsAndSaveRules) {
    // A workout and a meet are opened from the month and the day view; the other types come from the
    // Add menu.
    event(a, kDay, calendar::SwimWorkout, "08:00", "09:00", "Practice");
    event(addMeet("Winter Classic", kDay.toString(Qt::ISODate)), kDay, calendar::MeetEvent, "10:00", "11:00",
          "Winter Classic");
    // For each type: the least height in twips, whether the health boxes show, and the caption of
    // the comment frame. A height of 0 leaves the layout's own height to decide.
    struct Case {
        int type;
        int twips;
        bool health;
        QString caption;
    } cases[] = {{calendar::Note, 3500, false, "Note"},
                 {calendar::Vacation, 3500, false, "Vacation"},
                 {calendar::Health, 5000, true, "Health"},
                 {calendar::SwimWorkout, 0, false, ""},
                 {calendar::MeetEvent, 0, false, "Meet"}};
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    keyToDay(cal, kDay);
    ASSERT_EQ(entryTexts(cal), (QStringList{"Practice", "Winter Classic"}));
    for (const Case& c : cases) {
        // Set anew for each type, so that a type whose editor does not open is reported by its own
        // number.
        bool shown = false;
        onNextModal(
            [&](QWidget* w) {
                shown = true;
                auto* editor = qobject_cast<frmKVREVENT*>(w);
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->windowTitle(), "Event Record");
                // isVisibleTo asks whether the group would show with its editor, which does not
                // depend on the editor being on screen yet.
                EXPECT_EQ(find<QGroupBox>(editor, "FrameEvent(6)")->isVisibleTo(editor), c.health);
                EXPECT_EQ(find<QGroupBox>(editor, "FrameEvent(3)")->title(), c.caption);
                // The editor is as tall as its layout, or as its type's height where that is taller.
                EXPECT_EQ(editor->height(),
                          std::max(editor->sizeHint().height(), twipsToPixels(c.twips, editor->logicalDpiY())))
                    << c.type;
                auto* done = find<QPushButton>(editor, "SSCommDone");
                EXPECT_EQ(find<QPushButton>(editor, "SSCommSave")->text(), "Save ");
                EXPECT_EQ(done->property("Tag").toString(), "Cancel");
                // Cancel ends the editor's modal loop, so the key or the menu item that opened it
                // can return.
                click(done);
            },
            QStringLiteral("frmKVREVENT"));
        if (c.type == calendar::SwimWorkout) {
            // Enter on the day in the month view opens the day's first event.
            keyToDay(cal, kDay);
            // Entry 0 is the practice at 8:00, the earlier of the day's two events.
            key(Qt::Key_Return);
        } else if (c.type == calendar::MeetEvent) {
            // Enter on an entry of the day view opens it.
            clickEntry(cal, 1);
            key(Qt::Key_Return);
        } else {
            windowMenu(cal, QStringLiteral("mnuAdd(%1)").arg(c.type));
        }
        // Withdraws the handler if no editor opened, so it cannot catch the editor of the next
        // type.
        cancelModalWaits();
        EXPECT_TRUE(shown) << c.type;
    }

    // Saves: end before start refused (window stays), then a health event with its values.
    const qint64 before = rows("tblEvents");
    bool stayed = false, closed = false;
    inModal(QStringLiteral("frmKVREVENT"), [&](QWidget* editor) {
        typeOver(find<QLineEdit>(editor, "TextTime(0)"), "7:00 AM");
        typeOver(find<QLineEdit>(editor, "TextTime(1)"), "6:00 AM");
        // The health boxes take free text: "72 bpm" is stored as 72, "eight" as 0, and box 3, left
        // untouched, as no value at all.
        typeOver(find<QLineEdit>(editor, "TextHealth(1)"), "72 bpm");
        typeOver(find<QLineEdit>(editor, "TextHealth(2)"), "eight");
        typeOver(find<QLineEdit>(editor, "TextHealth(4)"), "7");
        script().clear();
        click(find<QPushButton>(editor, "SSCommSave"));
        EXPECT_EQ(script().messages(), QStringList{"Error: End Time can not be earlier than Start Time"});
        // Noted inside the handler, because after it the editor has closed in either case.
        stayed = editor->isVisible();
        EXPECT_EQ(rows("tblEvents"), before);
        // An end equal to the start is accepted here; Save refuses only an end that is earlier.
        typeOver(find<QLineEdit>(editor, "TextTime(1)"), "7:00 AM");
        click(find<QPushButton>(editor, "SSCommSave"));
        // A hidden window alone could also mean a cancel, so the dialog's result is checked as
        // well.
        closed = !editor->isVisible() && static_cast<QDialog*>(editor)->result() == QDialog::Accepted;
    });
    windowMenu(cal, QStringLiteral("mnuAdd(%1)").arg(calendar::Health));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(closed);
    ASSERT_EQ(rows("tblEvents"), before + 1);
    // The values count from 0 and the boxes from 1: TextHealth(1) is values[0] and TextHealth(4)
    // is values[3].
    const auto values = calendar::healthValuesOf(db(), lastEvent());
    EXPECT_DOUBLE_EQ(values[0].toDouble(), 72.0);
    EXPECT_DOUBLE_EQ(values[1].toDouble(), 0.0);
    EXPECT_FALSE(values[2].isValid());
    EXPECT_EQ(values[3].toInt(), 7);
}

// Esc and Alt+C close the editor as Cancel does, with no check of the time box the keyboard is in.
TEST_F(CalendarWindowsTest, EscAndAltCCloseTheEditorWithoutCheckingTheTime) {
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    const qint64 before = rows("tblEvents");
    // Both ways out are run through the same steps; the key's name goes into the message when one
    // of them fails.
    for (const QKeyCombination k : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ALT, Qt::Key_C)}) {
        bool closed = false;
        inModal(QStringLiteral("frmKVREVENT"), [&](QWidget* editor) {
            // The typed time is left in the box without moving the keyboard away, which is the
            // state in which leaving the box could bring up a message.
            typeOver(find<QLineEdit>(editor, "TextTime(0)"), "7:10 AM");
            script().clear();
            key(int(k.key()), k.keyboardModifiers());
            settle();
            EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
            // Rejected tells a cancel from a save; the row count after the loop confirms that
            // nothing was written.
            closed = !editor->isVisible() && static_cast<QDialog*>(editor)->result() == QDialog::Rejected;
        });
        windowMenu(cal, QStringLiteral("mnuAdd(%1)").arg(calendar::Note));
        EXPECT_TRUE(closed) << QKeySequence(k).toString().toStdString();
    }
    EXPECT_EQ(rows("tblEvents"), before);
}

// A note is added where one already stands at the swimmer's default start time. Yes adds another,
// No edits the one that is there, Cancel does nothing.
TEST_F(CalendarWindowsTest, AddAsksOnDuplicateWithThreeAnswers) {
    // The default times make the clash certain: a new note starts at 8:00, the time of the
    // existing one. The meeting has the same start but another type.
    db().execute("UPDATE ATHLETE SET StartNote = ?, EndNote = ?, StartMeeting = ?, EndMeeting = ? WHERE Athlete = ?",
                 {calendar::storedTime(QTime(8, 0)), calendar::storedTime(QTime(8, 30)),
                  calendar::storedTime(QTime(8, 0)), calendar::storedTime(QTime(9, 0)), a});
    const qint32 note = event(a, kDay, calendar::Note, "08:00", "08:30", "Existing note");
    // The question's date in the user's order, here year first; the editor's date in words.
    struct Restore {
        // The destructor puts the date order back even when an ASSERT leaves the test early, so
        // later tests do not inherit it.
        Restore() { kvrtest::useDateOrder(2); }
        ~Restore() { kvrtest::useDateOrder(-1); }
    } yearFirst;
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    keyToDay(cal, kDay);
    EXPECT_EQ(find<QLabel>(cal, QStringLiteral("lblDayCaption"))->text(), QStringLiteral("Monday, 07 December 2026"));
    // The expected question is built with the year first, matching the order set above, while the
    // captions spell the date out.
    const QString question = calendar::addQuestion("Note", "2026/12/07", "8:00 AM");
    const QString addNote = QStringLiteral("mnuAdd(%1)").arg(calendar::Note);

    // Yes: a new note 15 minutes later.
    script().clear();
    // The answer is queued ahead because the question comes up inside the menu call below.
    script().answer(MsgResult::Yes);
    QString start, end, shownDate;
    inModal(QStringLiteral("frmKVREVENT"), [&](QWidget* e) {
        start = find<QLineEdit>(e, "TextTime(0)")->text();
        end = find<QLineEdit>(e, "TextTime(1)")->text();
        shownDate = find<QLabel>(e, "LabelDate")->text();
        click(find<QPushButton>(e, "SSCommSave"));
    });
    windowMenu(cal, addNote);
    EXPECT_EQ(shownDate, "Monday, 07 December 2026");
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().text, question);
    EXPECT_EQ(script().last().title, "Add New Event");
    // The style also carries other bits, such as an icon, so the part for the buttons is masked
    // out before comparing.
    EXPECT_EQ(script().last().style & mb::ButtonsMask, mb::YesNoCancel);
    // Both ends move by 15 minutes: 8:00 to 8:30 becomes 8:15 to 8:45, so the note keeps its half
    // hour.
    EXPECT_EQ(start, "8:15 AM");
    EXPECT_EQ(end, "8:45 AM");
    EXPECT_EQ(rows("tblEvents"), 2); // saved as a new note

    // No: the editor works on the existing note.
    script().clear();
    script().answer(MsgResult::No);
    QString comment;
    inModal(QStringLiteral("frmKVREVENT"), [&](QWidget* e) {
        // The old comment is read before it is typed over; it shows that the editor was opened on
        // the existing note and not on a blank one.
        comment = find<QPlainTextEdit>(e, "TextComment")->toPlainText();
        typeOver(find<QPlainTextEdit>(e, "TextComment"), "Changed note");
        click(find<QPushButton>(e, "SSCommSave"));
    });
    windowMenu(cal, addNote);
    EXPECT_EQ(comment, "Existing note");
    // Read back by the first note's ID, and with the count still at 2, this shows that the row was
    // changed in place.
    EXPECT_EQ(calendar::eventById(db(), note)->comment, "Changed note");
    EXPECT_EQ(rows("tblEvents"), 2);

    // Cancel: nothing opens.
    script().clear();
    script().answer(MsgResult::Cancel);
    int editorsShown = 0;
    // Should an editor open in spite of Cancel, this counts and closes it, so the test fails on
    // the count instead of hanging.
    onNextModal([&](QWidget* e) { ++editorsShown, e->close(); }, QStringLiteral("frmKVREVENT"));
    windowMenu(cal, addNote);
    // The wait is expected to be unused and has to be withdrawn, or it would take the meeting's
    // editor below.
    cancelModalWaits();
    EXPECT_EQ(editorsShown, 0);

    // A meeting at the note's time asks nothing.
    script().clear();
    onNextModal([&](QWidget* e) { ++editorsShown, click(find<QPushButton>(e, "SSCommDone")); },
                QStringLiteral("frmKVREVENT"));
    windowMenu(cal, QStringLiteral("mnuAdd(%1)").arg(calendar::Meeting));
    cancelModalWaits();
    // The question depends on the type as well as the time: the meeting starts at 8:00 like the
    // note and is still not asked about.
    EXPECT_TRUE(script().calls().isEmpty());
    // The counter was 0 after Cancel and is not reset, so 1 stands for the meeting's editor alone.
    EXPECT_EQ(editorsShown, 1);
}

TEST_F(CalendarWindowsTest, SavingThroughTheCalendarAndPickedSlot) {
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    keyToDay(cal, kDay);
    // A click on the 2:30 PM slot of the day view.
    DayView* d = day(cal);
    // yOf gives the top of the 14:30 row; two pixels further down the point is surely inside the
    // row and not on its border. Near the right edge it is also clear of the hour labels.
    QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, QPoint(d->width() - 10, d->yOf(QTime(14, 30)) + 2));
    settle();
    QString start, end, comment;
    inModal(QStringLiteral("frmKVREVENT"), [&](QWidget* e) {
        start = find<QLineEdit>(e, "TextTime(0)")->text();
        end = find<QLineEdit>(e, "TextTime(1)")->text();
        comment = find<QPlainTextEdit>(e, "TextComment")->toPlainText();
        typeOver(find<QPlainTextEdit>(e, "TextComment"), "Swim the 100 free under a minute");
        click(find<QPushButton>(e, "SSCommSave"));
    });
    windowMenu(cal, QStringLiteral("mnuAdd(%1)").arg(calendar::Goal));
    // A picked slot wins over the swimmer's default times and gives the event a quarter hour,
    // 14:30 to 14:45.
    EXPECT_EQ(start, "02:30PM");
    EXPECT_EQ(end, "02:45PM");
    // A new goal's comment starts out as the name of its type, here replaced before saving.
    EXPECT_EQ(comment, "Goal");
    // The day view found before the save is the same widget afterwards; it has to show the new
    // entry without the day being chosen again.
    ASSERT_EQ(d->entries().size(), 1);
    EXPECT_EQ(d->entries()[0].start, QTime(14, 30));
    EXPECT_EQ(d->entries()[0].text, "Swim the 100 free under a minute");
    EXPECT_EQ(marks(cal)->mark(kDay).style, "Goal");
}

TEST_F(CalendarWindowsTest, ModifyRefusalsAndInPlaceChanges) {
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    // This handler stands guard over both refusals below and fails the test if an editor opens; it
    // is withdrawn once they have been checked.
    onNextModal([](QWidget* e) {
        ADD_FAILURE() << "no editor expected";
        e->close();
    }, QStringLiteral("frmKVREVENT"));
    keyToDay(cal, kDay);
    script().clear();
    // The day has no entries, so there is nothing selected to edit.
    click(tool(cal, 1)); // Edit
    EXPECT_EQ(script().messages(), QStringList{"Please select a task to modify"});

    // A note added by another window shows; with the Meets filter it cannot be changed here.
    const qint32 note = event(a, kDay, calendar::Note, "08:00", "08:15", "Note text");
    // The row is written straight to the database. The open calendar learns of it through a notice
    // handled in the event loop, so the loop has to run before the entry can be seen.
    settle(); // the notice of the rows written
    settle();
    ASSERT_EQ(entryTexts(cal), QStringList{"Note text"});
    auto* filter = find<QComboBox>(cal, QStringLiteral("ComboEvent"));
    // The note is still listed in the day view, but it is not of the type the filter admits, so
    // Edit does not find it.
    pick(filter, 1); // Meets
    script().clear();
    click(tool(cal, 1));
    EXPECT_EQ(script().messages(), QStringList{"Didn't find selected event!"});
    // The first filter entry admits all types again, which the key commands below rely on.
    pick(filter, 0);
    cancelModalWaits();

    // Alt+Down moves the entry a quarter hour later, Shift+Down stretches it; both are kept.
    clickEntry(cal, 0);
    // From 8:00 to 8:15, Alt+Down gives 8:15 to 8:30 by moving both ends; Shift+Down then moves
    // the end alone, to 8:45.
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    auto row = calendar::eventById(db(), note);
    EXPECT_EQ(row->start, QTime(8, 15));
    EXPECT_EQ(row->end, QTime(8, 45));
    // Retyping keeps the whole text.
    const QString longText = "Order the new team suits before the holiday invitational starts";
    // F2 asks for the new text in a prompt, so the answer is queued before the key is sent.
    script().answerText(longText);
    key(Qt::Key_F2);
    // The text is far longer than an entry's row can be expected to show; the row and the view
    // must both hold it uncut.
    EXPECT_EQ(calendar::eventById(db(), note)->comment, longText);
    EXPECT_EQ(day(cal)->entries()[0].text, longText);
}

TEST_F(CalendarWindowsTest, DeleteEventsAndMeets) {
    // The meet gets one row in each place that a deletion has to reach: an event, a result, a
    // comment on that result and two calendar days.
    const qint32 meetNo = addRow("MEET", {{"MName", "Winter Classic"}, {"Start", kDay}, {"Course", "Y"}}, "Meet");
    // The result below refers to meet event 1, which therefore has to exist first.
    kvrtest::addEventIfMissing(db(), "MTEVENT", 1, meetNo);
    const qint32 result = addRow("RESULT",
                                 {{"Meet", meetNo}, {"MtEvent", 1}, {"Athlete", a}, {"I_R", "I"}, {"F_P", "F"},
                                  {"Distance", 100}, {"Stroke", 1}},
                                 "Result");
    addRow("tblComments", {{"Athlete", a}, {"ResultID", result}, {"Comment", "Fast"}});
    // Two calendar rows stand for a meet of two days. Both carry the meet's number where other
    // events carry the swimmer's.
    event(meetNo, kDay, calendar::MeetEvent, "07:00", "17:00", "Winter Classic");
    event(meetNo, kDay.addDays(1), calendar::MeetEvent, "07:00", "17:00", "Winter Classic");
    // At 18:00 the health check sorts after the meet at 7:00, so the meet is entry 0 and stays
    // there for the clicks below.
    const qint32 h = event(a, kDay, calendar::Health, "18:00", "18:15");
    health(h, a, kDay, 55);
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    keyToDay(cal, kDay);
    ASSERT_EQ(day(cal)->entries().size(), 2);

    // The meet: No to the second question deletes nothing.
    clickEntry(cal, 0);
    script().clear();
    // Answers are used up in the order given: Yes to removing the event, No to removing the meet
    // with its results.
    script().answer(MsgResult::Yes).answer(MsgResult::No);
    click(tool(cal, 2)); // Delete
    ASSERT_EQ(script().calls().size(), 2);
    EXPECT_EQ(script().calls()[0].title, "Delete event");
    EXPECT_TRUE(script().calls()[0].text.startsWith("Event: Meet on "));
    EXPECT_TRUE(script().calls()[0].text.endsWith("\r\nComment: Winter Classic\r\n\r\nAre you sure you wish to remove this event?"));
    EXPECT_EQ(script().calls()[1].title, "Delete Meet");
    EXPECT_EQ(script().calls()[1].text, "Warning: This will remove all the results from:\r\nWinter Classic\r\n"
                                        "Do you still wish to delete this meet?");
    // The Yes to the first question must not have removed anything by itself; the meet goes only
    // after both answers.
    EXPECT_EQ(rows("MEET"), 1);
    // Yes to both: the meet with everything of it in one go.
    script().clear();
    script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    // The entry is selected again, so the second attempt does not depend on what the refusal left
    // selected.
    clickEntry(cal, 0);
    click(tool(cal, 2));
    EXPECT_EQ(rows("MEET"), 0);
    EXPECT_EQ(rows("RESULT"), 0);
    EXPECT_EQ(rows("tblComments"), 0);
    // Deleting from one day also takes the calendar row of the next day, since both belong to the
    // same meet.
    EXPECT_EQ(rows("tblEvents", "Type = 2"), 0);
    ASSERT_EQ(day(cal)->entries().size(), 1);
    // A health event goes with its health row.
    script().clear();
    script().answer(MsgResult::Yes);
    clickEntry(cal, 0);
    // The Delete key takes the same path as the Delete button, but a health event asks a single
    // question.
    key(Qt::Key_Delete);
    EXPECT_EQ(rows("tblEvents"), 0);
    // A health row left behind without its event would be half a record, so both tables are
    // checked.
    EXPECT_EQ(rows("tblHealth"), 0);
    EXPECT_TRUE(day(cal)->entries().isEmpty());
}

TEST_F(CalendarWindowsTest, PrintFillsTheMonth) {
    event(a, kDay, calendar::Note, "08:00", "08:15", "Goggles");
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    keyToDay(cal, kDay);
    click(tool(cal, 5)); // Print
    // If no job was recorded the script's messages say why, so they are added to the failure text.
    ASSERT_EQ(jobs.size(), 1) << script().messages().join('|').toStdString();
    db::Database& reports = *session().gReportsDB;
    // December has 31 days and gets 31 rows, although a single day has an event.
    EXPECT_EQ(reports.scalar("SELECT COUNT(*) FROM CALENDAR").toInt(), 31);
    EXPECT_EQ(reports.scalar("SELECT Title FROM RPTWINRV ORDER BY rowid").toString(), "Calendar for Owen Wrenfield");
}

// The graph windows in use record what they were asked to show.
class RecordedGraphs : public GraphWindows {
public:
    // The tests here do not ask for a results graph; the override is empty.
    void showResultsGraph(Workspace&, const ResultsListChoice&, QWidget*) override {}
    void showHealthGraph(Workspace&, const QDate& since, const QDate& end, bool hr, bool sleep, bool weight,
                         bool wellness, QWidget*) override {
        // Only the four choices are kept, in the order heart rate, sleep, weight, wellness; the
        // dates are left out of the comparison.
        asked << QList<bool>{hr, sleep, weight, wellness};
        Q_UNUSED(since);
        Q_UNUSED(end);
    }
    QList<QList<bool>> asked;
};

TEST_F(CalendarWindowsTest, HealthLogEmptyRefusalsAndGraphOptions) {
    // Declared outside the handler so that it outlives the log, which may ask for a graph as long
    // as it is open.
    RecordedGraphs recorded;
    inModalWindow(QStringLiteral("frmHealth"), [this] { menu(QStringLiteral("mnuHealth")); }, [&](QWidget* log) {
        EXPECT_EQ(log->windowTitle(), "Health");
        // Nothing is listed to take dates from: both pickers show today.
        EXPECT_EQ(find<DateBox>(log, "SSDateCombo1(0)")->date(), QDate::currentDate());
        EXPECT_EQ(find<DateBox>(log, "SSDateCombo1(1)")->date(), QDate::currentDate());
        const QStringList headings = {"Date", "Start Time", "Heart Rate", "Sleep", "Weight", "Wellness", "Comment", ""};
        auto* grid = find<QTableView>(log, QStringLiteral("TDBGHealth"));
        for (int c = 0; c < headings.size(); ++c)
            EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
        // Change, Delete and Report each need a record, and with an empty log they all give the
        // same refusal.
        for (int button : {1, 2, 5}) {
            script().clear();
            click(tool(log, button));
            EXPECT_EQ(script().messages(), QStringList{"There are no Health Records to work with."}) << button;
        }
        // The graph commands open the graph window.
        EXPECT_TRUE(tool(log, 7)->isEnabled());
        EXPECT_TRUE(find<QAction>(log, "mnuGraph")->isEnabled());
        // From here the graph command ends in the recorder, so no graph window opens and the
        // choices made in the log can be compared.
        showGraphsWith(&recorded);
        script().clear();
        windowMenu(log, "mnuGraph");
        EXPECT_EQ(script().messages(), QStringList{"You mush select at least one Health item to graph."});
        // The refusal comes from the log itself, before the graph windows are asked.
        EXPECT_TRUE(recorded.asked.isEmpty());
        click(find<QCheckBox>(log, "chkHealth(2)"));
        windowMenu(log, "mnuGraph");
        // One request in the list also shows that the earlier refusal did not get through.
        EXPECT_EQ(recorded.asked, (QList<QList<bool>>{{false, false, true, false}})); // weight alone
        // The standard graph windows are put back, since the checks that follow need their own
        // refusal of too few entries.
        showGraphsWith(nullptr);
        // On an empty log the Graph button refuses as the other buttons do; the menu's Graph opens the
        // graph window, which says why it draws nothing and closes.
        script().clear();
        click(tool(log, 7));
        EXPECT_EQ(script().messages(), QStringList{"There are no Health Records to work with."});
        script().clear();
        // The health choice made above is still ticked, so the command gets past the check on
        // choices and reaches the graph window.
        windowMenu(log, "mnuGraph");
        EXPECT_EQ(script().messages(), QStringList{"You need at least 2 entries to graph."});

        // Add works through the health editor (default times 5:00 AM to 9:00 PM when none are set).
        inModal(QStringLiteral("frmKVREVENTHealth"), [](QWidget* editor) {
            EXPECT_EQ(editor->windowTitle(), "Health Record");
            EXPECT_EQ(find<QLineEdit>(editor, "TextTime(0)")->text(), "5:00 AM");
            EXPECT_EQ(find<QLineEdit>(editor, "TextTime(1)")->text(), "9:00 PM");
            auto* date = find<DateBox>(editor, "SSDateHealth");
            EXPECT_TRUE(date->isVisibleTo(editor));
            EXPECT_FALSE(find<QLabel>(editor, "LabelDate")->isVisibleTo(editor));
            // A new record lets its date be chosen, so the date box is shown in place of the
            // label.
            typeDate(date, QDate(2026, 11, 1));
            typeOver(find<QLineEdit>(editor, "TextHealth(1)"), "56");
            click(find<QPushButton>(editor, "SSCommSave"));
        });
        click(tool(log, 0));
        // The rows are read after the Add click has returned, when the editor has closed and the
        // log has taken in the new record.
        const auto& listed = static_cast<frmHealth*>(log)->rows();
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0].date, QDate(2026, 11, 1));
        EXPECT_DOUBLE_EQ(listed[0].values[0].toDouble(), 56.0);
    });
    // An ASSERT failing inside the handler would skip the reset there, and the recorder would be
    // gone while still in use; so it is repeated here.
    showGraphsWith(nullptr);
}

TEST_F(CalendarWindowsTest, HealthLogPickersChangeAndDelete) {
    // The records are added out of date order, so the pickers and the list cannot come out right
    // just by following the order of the rows.
    for (const auto& [d, hr] : QList<QPair<QDate, int>>{{QDate(2026, 11, 15), 53}, {QDate(2026, 11, 1), 56},
                                                        {QDate(2026, 11, 8), 55}}) {
        const qint32 id = event(a, d, calendar::Health, "06:30", "06:45", "Morning check");
        health(id, a, d, hr);
    }
    // Maya's record falls inside Owen's dates. It must not be listed, so the count of 3 below also
    // checks the choice of swimmer.
    const qint32 other = event(b, QDate(2026, 11, 8), calendar::Health, "06:30", "06:45");
    health(other, b, QDate(2026, 11, 8), 60);
    inModalWindow(QStringLiteral("frmHealth"), [this] { menu(QStringLiteral("mnuHealth")); }, [&](QWidget* log) {
        auto* since = find<DateBox>(log, "SSDateCombo1(0)");
        auto* grid = find<QTableView>(log, "TDBGHealth");
        EXPECT_EQ(since->date(), QDate(2026, 11, 1));
        EXPECT_EQ(find<DateBox>(log, "SSDateCombo1(1)")->date(), QDate(2026, 11, 15));
        ASSERT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(cell(log, "TDBGHealth", 0, HealthListModel::Start), "6:30 AM");
        // From 8 November on, the records of the 8th and the 15th remain.
        typeDate(since, QDate(2026, 11, 8));
        EXPECT_EQ(grid->model()->rowCount(), 2);
        // A start after the end gives an empty list and no correction of the end, so moving the
        // start back brings all three records up again.
        typeDate(since, QDate(2026, 11, 20)); // after the end date
        EXPECT_EQ(grid->model()->rowCount(), 0);
        typeDate(since, QDate(2026, 11, 1));
        ASSERT_EQ(grid->model()->rowCount(), 3);

        // A change to the record's own times is accepted and the record stays current.
        clickCell(grid, 1, 0);
        // Set inside the editor's handler, so it stays false if no editor opens.
        bool accepted = false;
        inModal(QStringLiteral("frmKVREVENTHealth"), [&](QWidget* editor) {
            EXPECT_EQ(find<QLineEdit>(editor, "TextTime(0)")->text(), "06:30AM");
            // An existing record keeps its date: the date box shown for a new record is hidden.
            EXPECT_FALSE(find<DateBox>(editor, "SSDateHealth")->isVisibleTo(editor));
            typeOver(find<QLineEdit>(editor, "TextHealth(1)"), "54");
            click(find<QPushButton>(editor, "SSCommSave"));
            accepted = !editor->isVisible() && static_cast<QDialog*>(editor)->result() == QDialog::Accepted;
        });
        click(tool(log, 1));
        EXPECT_TRUE(accepted);
        // The log refreshes its list after the change, and the second row has to be current again
        // for the deletion below.
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(cell(log, "TDBGHealth", 1, HealthListModel::Hr).toDouble(), 54.0);

        script().clear();
        // The first answer refuses the deletion and keeps all three rows; the second Delete click
        // then gets its own Yes.
        script().answer(MsgResult::No);
        click(tool(log, 2));
        EXPECT_EQ(grid->model()->rowCount(), 3);
        script().answer(MsgResult::Yes);
        // The ID is read before the deletion; afterwards row 1 is another record.
        const qint32 gone = static_cast<frmHealth*>(log)->rows()[1].id;
        click(tool(log, 2));
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(rows("tblEvents", QString("ID = %1").arg(gone)), 0);
        EXPECT_EQ(rows("tblHealth", QString("ID = %1").arg(gone)), 0);
        // With the middle row of three removed, the row above it becomes current.
        EXPECT_EQ(grid->currentIndex().row(), 0);
    });
}

// Three records and a start date at the second one: the report may take two of them, sorted as
// chosen in its window.
TEST_F(CalendarWindowsTest, HealthReportWindowSelection) {
    for (const QDate& d : {QDate(2026, 11, 1), QDate(2026, 11, 8), QDate(2026, 11, 15)}) {
        const qint32 id = event(a, d, calendar::Health, "06:30", "06:45");
        health(id, a, d, 55);
    }
    // Shows that the report window opened and its handler got as far as OK; the checks inside it
    // would otherwise be skipped unnoticed.
    bool reported = false;
    inModalWindow(QStringLiteral("frmHealth"), [this] { menu(QStringLiteral("mnuHealth")); }, [&](QWidget* log) {
        inModal(QStringLiteral("frmRptHealth"), [&](QWidget* report) {
            EXPECT_EQ(report->windowTitle(), "Health Reports");
            auto* since = find<DateBox>(report, "SSDateSince");
            // The date counts only once its check box is ticked, and until then it cannot be
            // edited.
            EXPECT_FALSE(since->isEnabled());
            click(find<QCheckBox>(report, "chkSince"));
            EXPECT_TRUE(since->isEnabled());
            typeDate(since, QDate(2026, 11, 8));
            click(find<QWidget>(report, "optSort(2)"));
            click(find<QPushButton>(report, "cmdOk"));
            reported = true;
            EXPECT_FALSE(find<QProgressBar>(report, "SSPProgress")->isVisible());
            // The window may stay open after OK; it is then closed here so that the log's click
            // can return.
            if (report->isVisible()) click(find<QPushButton>(report, "cmdCancel"));
        });
        click(tool(log, 5));
    });
    EXPECT_TRUE(reported);
    ASSERT_EQ(jobs.size(), 1);
    db::Database& reports = *session().gReportsDB;
    // The records of 8 and 15 November are in the report table; the one of the 1st lies before the
    // chosen date.
    EXPECT_EQ(reports.scalar("SELECT COUNT(*) FROM HEALTH").toInt(), 2);
    EXPECT_TRUE(reports.scalar("SELECT Title FROM RPTWINRV ORDER BY rowid").toString().startsWith(
        "Health (by  Date Ascending)  Since: "));
    // The plus sign stands for ascending, in agreement with the title.
    EXPECT_EQ(jobs[0].settings.sortFields, QStringList{"+{HEALTH.DATE}"});
    // Formulas set for this report must not remain in the session, where the next report would
    // find them.
    EXPECT_TRUE(session().gReportFormulas.isEmpty());
}

TEST_F(CalendarWindowsTest, JournalListEditAndRefusals) {
    inModalWindow(
        QStringLiteral("frmJourn"), [this] { menu(QStringLiteral("mnuFile"), Menu::File::Journal); },
        [&](QWidget* j) {
            // The widgets are looked up once and used to the end, as the journal window stays the
            // same through all steps.
            auto* frame = find<QGroupBox>(j, "SSFJournal");
            auto* subject = find<QLineEdit>(j, "txtSubject");
            auto* text = find<QPlainTextEdit>(j, "txtJournal");
            auto* grid = find<QTableView>(j, "TDBGJournal");
            EXPECT_EQ(j->windowTitle(), "Journal");
            EXPECT_FALSE(frame->isVisible());
            script().clear();
            click(tool(j, 1));
            EXPECT_EQ(script().messages(),
                      QStringList{"You must first add a Jornal Entry before you can use the Edit command."});
            click(tool(j, 2)); // nothing to remove
            // The count still is the one message of the Edit above, so Remove on an empty list
            // neither asks nor warns.
            EXPECT_EQ(script().calls().size(), 1);

            EXPECT_EQ(subject->maxLength(), 20);
            // The first subject has spaces around it, which saving has to strip: the list below
            // shows "Regionals".
            struct Add {
                QDate date;
                QString subject, comment;
            } adds[] = {{QDate(2026, 2, 22), "  Regionals ", "Best meet"},
                        {QDate(2026, 7, 26), "LC Champs", "Sunny"},
                        {QDate(2026, 12, 6), "Holiday", "Fly leg"}};
            for (const Add& add : adds) {
                click(tool(j, 0));
                EXPECT_TRUE(frame->isVisible());
                typeDate(find<DateBox>(j, "SSDate"), add.date);
                typeOver(subject, add.subject);
                typeOver(text, add.comment);
                // The first save button stores the entry and hides the frame again, which ends the
                // typing of this entry.
                click(find<QPushButton>(j, "cmdSave(0)"));
                EXPECT_FALSE(frame->isVisible());
            }
            ASSERT_EQ(grid->model()->rowCount(), 3);
            EXPECT_EQ(cell(j, "TDBGJournal", 0, 1), "Regionals");
            EXPECT_EQ(cell(j, "TDBGJournal", 0, 0), "Feb 22, 2026");

            // A blank subject is refused and the frame stays; the comment box takes 255 characters at most.
            click(tool(j, 0));
            typeOver(subject, "   ");
            // 300 characters are typed and 255 are left, cut by the box itself before anything is
            // saved.
            typeOver(text, QString(300, QLatin1Char('x')));
            EXPECT_EQ(text->toPlainText().size(), 255);
            script().clear();
            click(find<QPushButton>(j, "cmdSave(0)"));
            EXPECT_EQ(script().messages(), QStringList{"You must enter a subject for this Journal Entry"});
            EXPECT_TRUE(frame->isVisible());
            // The Delete key does nothing while an entry is typed (on a button it goes to the window).
            find<QPushButton>(j, "cmdSave(1)")->setFocus(Qt::TabFocusReason);
            // A removal would bring up a question and make the count 2; it stays at the one
            // message about the subject.
            key(Qt::Key_Delete);
            EXPECT_EQ(script().calls().size(), 1);
            // The second save button gives up the entry, so the list still has its three rows.
            click(find<QPushButton>(j, "cmdSave(1)"));
            EXPECT_FALSE(frame->isVisible());
            EXPECT_EQ(grid->model()->rowCount(), 3);

            // Date heading: newest, oldest, newest first; the heading turns yellow.
            const QStringList newest = {"Holiday", "LC Champs", "Regionals"};
            QHeaderView* header = grid->horizontalHeader();
            for (const QStringList& order : {newest, QStringList{"Regionals", "LC Champs", "Holiday"}, newest}) {
                // The section's position is in viewport coordinates; five pixels in and half way
                // down the click lands on the date heading and clear of the handle at its far
                // edge.
                QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
                settle();
                QStringList subjects;
                for (int r = 0; r < grid->model()->rowCount(); ++r) subjects << cell(j, "TDBGJournal", r, 1);
                // The clicks turn the order round each time, and the third shows that it comes
                // back to newest first.
                EXPECT_EQ(subjects, order);
            }
            EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
                      QColor(Qt::yellow));

            // Removing the last row makes the new last row current.
            clickCell(grid, 2, 0);
            // The list is in its newest first order, so the clicked third row is Regionals, the
            // oldest entry.
            script().clear();
            script().answer(MsgResult::Yes);
            key(Qt::Key_Delete);
            // The same key that was ignored while the frame was open now asks, as the list has the
            // keyboard.
            ASSERT_EQ(script().calls().size(), 1);
            EXPECT_EQ(script().last().title, "Remove Journal Entry");
            EXPECT_EQ(grid->model()->rowCount(), 2);
            // Two rows are left, numbered 0 and 1, so the current row moves up from 2 to the new
            // last one.
            EXPECT_EQ(grid->currentIndex().row(), 1);
        });
}

} // namespace
