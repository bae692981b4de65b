/*
 * Drives the event editor and the entries window with simulated clicks and keys, then judges them
 * by the widgets' contents, the messages logged and the rows left in the database. A test first
 * stores its meets and any events they need, then goes through the Meet Browser to the window
 * under test, since the windows read what is stored. Answers to questions are queued in script()
 * before the action that raises them, and the steps to run in the modal editor are likewise handed
 * over before the button that opens it. Checks made straight from the tables show what was
 * written, whatever the grid displays.
 */
#include "ui/meets/MeetWindowTest.h"

#include "core/meets/Entries.h"
#include "core/meets/Events.h"
#include "platform/db/RowSet.h"
#include "core/services/Workspace.h"
#include "support/ScriptedPrompt.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/widgets/MediumDate.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <tuple>

using namespace kvr;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

// The event editor and the entries window, opened from the Meet Browser on a meet.
class EventEntryWindowsTest : public meetstest::MeetWindowTest {
protected:
    // The browser's command (3 Events, 4 Entries, 5 Results) on the meet of that name.
    void meetCommand(const QString& meetName, int command) {
        // The browser is opened by the first command and reused by later ones. Once that window
        // has been destroyed the QPointer reads null, so the next command opens another.
        if (!m_browser) m_browser = openBrowser();
        // An ASSERT here leaves only meetCommand, not the test. The callers go on to look for
        // their window, and so report a failure of their own.
        ASSERT_FALSE(m_browser.isNull());
        activate(m_browser);
        selectMeet(m_browser, meetName);
        click(tool(m_browser, command));
    }
    // A failed EXPECT_NE still returns null, so a test has to assert the pointer before it uses
    // the window. Any question asked while the window opens needs its answer queued before this
    // call.
    QWidget* openEvents(const QString& meetName) {
        meetCommand(meetName, 3);
        QWidget* events = openWindow<frmEvent>();
        EXPECT_NE(events, nullptr);
        return events;
    }
    QWidget* openEntries(const QString& meetName) {
        meetCommand(meetName, 4);
        QWidget* entries = openWindow<frmEntNa>();
        EXPECT_NE(entries, nullptr);
        return entries;
    }
    // The event editor from the events window's Add (0) or Edit (1) button, driven by drive.
    static void withEditor(QWidget* events, int button, const std::function<void(QWidget*)>& drive) {
        // The handler is set up before the click because the click is what brings up the modal
        // editor. It holds drive by reference, which is valid as long as withEditor is running.
        // Each drive in these tests ends by cancelling the editor, also after a save, because OK
        // leaves it open.
        expectModal([&](QWidget* e) { drive(e); }, "frmEvntAdd");
        click(tool(events, button));
    }
    static QTableView* eventGrid(QWidget* events) { return find<QTableView>(events, "TDBGEvents"); }
    static QTableView* entryGrid(QWidget* entries) { return find<QTableView>(entries, "TDBGEntry"); }
    static QModelIndex cell(QWidget* entries, int row, int c) { return entryGrid(entries)->model()->index(row, c); }
    static QString text(QWidget* w, const QString& name) { return find<QLineEdit>(w, name)->text(); }
    static QString label(QWidget* w, const QString& name) { return find<QLabel>(w, name)->text(); }
    // Members of an option array are named by array and index: option(e, "SSOptStroke", 7) looks
    // for "SSOptStroke(7)".
    static QAbstractButton* option(QWidget* w, const QString& array, int i) {
        return find<QAbstractButton>(w, QStringLiteral("%1(%2)").arg(array).arg(i));
    }
    // The checked option of an option array, -1 for none.
    static int checkedOf(QWidget* w, const QString& array) {
        // The prefix compared includes the opening bracket, so an array whose name merely begins
        // the same way is not matched. The index is cut out of the name: for "SSOptDist(10)" the
        // array name has 9 characters, mid(10) leaves "10)", and chopping one character leaves 10.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(array + "(") && b->isChecked())
                return b->objectName().mid(array.size() + 1).chopped(1).toInt();
        return -1;
    }
    // The editor's OK; true when it stored an event.
    bool save(QWidget* e) {
        // Both event tables are counted, so the result does not depend on whether an entry event
        // or a result event was added. Only a change in the number of rows counts: an OK that
        // updates an existing event returns false, which is why the tests that edit press
        // cmdSave(0) themselves and check the message or the row.
        const qint64 before = count("MTEVENTE") + count("MTEVENT");
        click(find<QPushButton>(e, "cmdSave(0)"));
        return count("MTEVENTE") + count("MTEVENT") != before;
    }
    static void cancel(QWidget* e) { click(find<QPushButton>(e, "cmdSave(1)")); }
    // The entry of the swimmer in the event: score, course, misc, ex; empty when none.
    QStringList entry(qint32 athlete, qint32 mtEvent) {
        // Read from the table and not from the grid, so a test can tell a stored entry from one
        // merely shown. An entry without a time still gives four strings, such as "0", "Y", "",
        // "", while a missing entry gives an empty list.
        db::RowSet rows = db().openRowSet("SELECT Score, Course, Misc, Ex FROM ENTRY WHERE Athlete = ? AND MtEvent = ?",
                                          {athlete, mtEvent});
        if (rows.recordCount() == 0) return {};
        rows.moveFirst();
        return {rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString()};
    }
    static QLineEdit* openEditor(QWidget* entries) {
        // A cell's editor is a child of the grid's viewport. Qt hides a closed editor and deletes
        // it later, so one that is found but not visible does not count as open.
        for (QLineEdit* e : entryGrid(entries)->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    // The swimmer of the entries window's highlighted row.
    static qint32 highlightedSwimmer(QWidget* entries) {
        // With no current row the index is -1, and value() then gives a default-built row where
        // operator[] would read out of range.
        auto* grid = find<QTableView>(entries, "TDBGAthlete");
        return dynamic_cast<EntryAthleteModel*>(grid->model())->rows().value(grid->currentIndex().row()).Athlete;
    }
    static void clickSwimmer(QWidget* entries, qint32 athlete) {
        auto* grid = find<QTableView>(entries, "TDBGAthlete");
        // The position in rows() is used as the grid's row, so the grid must show the swimmers in
        // the model's order. The function returns with the click, without reading the list again
        // after the selection has changed.
        const QList<meets::SwimmerRow>& rows = dynamic_cast<EntryAthleteModel*>(grid->model())->rows();
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].Athlete == athlete) return clickCell(grid, r, 0);
        // Reached only when no row matched. The failure does not stop the test, so a caller that
        // depends on the selection asserts highlightedSwimmer() afterwards.
        ADD_FAILURE() << "no row for swimmer " << athlete;
    }

    // Tests may close the browser through the program itself; the QPointer then turns null, where
    // a plain pointer would dangle.
    QPointer<frmMeets> m_browser;
};

// --- The event editor ---

TEST_F(EventEntryWindowsTest, EditorStepsThroughTheEventsListUnlessChangesAreUnsaved) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    // The last argument packs the age range as low * 100 + high: 1112 is shown as "11 - 12", 1314
    // as "13 - 14" and 1215 as "12 - 15".
    addEvent("MTEVENTE", meet, 1, {}, 50, 1, "I", "F", 1112);
    addEvent("MTEVENTE", meet, 2, {}, 100, 2, "I", "M", 1314);
    addEvent("MTEVENTE", meet, 3, {}, 75, 3, "I", "X", 1215);
    QWidget* events = openEvents("Spring");
    ASSERT_NE(events, nullptr);
    withEditor(events, 0, [](QWidget* adding) {
        EXPECT_FALSE(find<QWidget>(adding, "CSSpin1")->isVisibleTo(adding));
        cancel(adding);
    });
    // Edit works on the grid's current row, so the row is clicked before the button.
    clickCell(eventGrid(events), 0, 0);
    withEditor(events, 1, [&](QWidget* e) {
        EXPECT_TRUE(find<QWidget>(e, "CSSpin1")->isVisibleTo(e));
        EXPECT_EQ(find<QWidget>(e, "CSSpin1")->toolTip(), "Prev/Next Event");
        EXPECT_EQ(label(e, "lblEvent"), "Female 11 - 12 50 Free");
        auto* next = find<QToolButton>(e, "cmdNext");
        click(next);
        EXPECT_EQ(text(e, "txtNumber"), "2");
        // The events window behind the editor moves its cursor along with each step, so the row
        // current there is the event being edited.
        EXPECT_EQ(eventGrid(events)->currentIndex().row(), 1);
        EXPECT_EQ(label(e, "lblEvent"), "Male 13 - 14 100 Back");
        // The third event: a typed distance and a typed age range.
        click(find<QLineEdit>(e, "txtNumber"));
        key(Qt::Key_PageDown);
        EXPECT_EQ(text(e, "txtNumber"), "3");
        // 75 is not the distance of a fixed option, so the option for a typed distance is checked
        // and the figure stands in its box. The ages 1215 are treated the same way: option 11 is
        // checked and the low box holds 12.
        EXPECT_EQ(checkedOf(e, "SSOptDist"), 10);
        EXPECT_EQ(text(e, "txtDist"), "75");
        EXPECT_EQ(checkedOf(e, "SSOAge"), 11);
        EXPECT_EQ(text(e, "txtAge(0)"), "12");
        EXPECT_EQ(label(e, "lblAge"), "12 - 15");
        EXPECT_EQ(label(e, "lblEvent"), "Mixed 12 - 15 75 Breast");
        key(Qt::Key_PageDown); // stays on the last
        EXPECT_EQ(text(e, "txtNumber"), "3");
        // F4 and F5 only without Shift, Ctrl or Alt; PageUp and PageDown in any shift state.
        key(Qt::Key_F4, Qt::ShiftModifier);
        EXPECT_EQ(text(e, "txtNumber"), "3");
        key(Qt::Key_F4);
        EXPECT_EQ(text(e, "txtNumber"), "2");
        key(Qt::Key_PageUp, Qt::ShiftModifier);
        EXPECT_EQ(text(e, "txtNumber"), "1");
        // There is no event before the first, so a further step back leaves the editor on event 1.
        key(Qt::Key_PageUp);
        EXPECT_EQ(text(e, "txtNumber"), "1");
        // A typed age, distance or relay tick does not block stepping; a clicked option does.
        pick(e, "SSOAge", 11);
        click(next);
        EXPECT_EQ(script().messages(), QStringList{"You need to save your changes before changing to a new event."});
        EXPECT_EQ(text(e, "txtNumber"), "1");
        typeOver(find<QLineEdit>(e, "txtAge(0)"), "9");
        typeOver(find<QLineEdit>(e, "txtAge(1)"), "10");
        click(find<QPushButton>(e, "cmdSave(0)"));
        // Only the last message is looked at, because the refusal to step is still in the log.
        EXPECT_EQ(script().last().text, "Event Updated");
        // Saved, the changes no longer block stepping.
        click(next);
        EXPECT_EQ(text(e, "txtNumber"), "2");
        cancel(e);
    });
    // 9 and 10 were typed, giving 9 * 100 + 10 = 910. The value is read after the editor was
    // cancelled, so it also shows that Cancel does not take back what OK had stored.
    EXPECT_EQ(value("SELECT Lo_Hi FROM MTEVENTE WHERE Meet = ? AND MtEv = 1", {meet}).toInt(), 910);
}

// The editor keeps its width, and its options their places, as the "Other" age label appears and
// follows the typed ages.
TEST_F(EventEntryWindowsTest, EditorKeepsStillWhileTheAgeLabelChanges) {
    storeMeet("Spring", QDate(2030, 3, 5));
    script().answer(MsgResult::No); // the default events offered to a meet without events
    QWidget* events = openEvents("Spring");
    ASSERT_NE(events, nullptr);
    script().clear();
    withEditor(events, 0, [&](QWidget* e) {
        settle();
        const QStringList names = {"SSOptDist(0)", "SSOptDist(9)", "SSOptStroke(1)", "SSOptStroke(5)", "SSOSex(0)",
                                   "SSOSex(1)", "txtAge(0)", "txtAge(1)", "txtDist"};
        // Places are measured relative to the editor, so a move of the whole window makes no
        // difference. They are joined into one string so that a single comparison covers every
        // control listed, and a failure prints the name of the one that moved.
        auto places = [&] {
            QStringList out;
            for (const QString& name : names) {
                auto* w = find<QWidget>(e, name);
                const QPoint at = w->mapTo(e, QPoint());
                out << QStringLiteral("%1 %2,%3 %4x%5")
                           .arg(name).arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
            }
            return out.join("; ").toStdString();
        };
        // Width and places are recorded before "Other" is picked, so the first appearance of the
        // age label is tested as well as its later changes of text.
        const int width = e->width();
        const std::string before = places();
        pick(e, "SSOAge", 11);
        // The steps build on each other, each changing one box: a low of 12 alone reads "12 and
        // Over", a high of 14 added makes "12 - 14", and a low of 0 then turns it into "14 and
        // Under". The order therefore matters.
        const std::tuple<const char*, const char*, const char*> steps[] = {
            {"txtAge(0)", "12", "12 and Over"}, {"txtAge(1)", "14", "12 - 14"}, {"txtAge(0)", "0", "14 and Under"}};
        for (const auto& [box, age, shown] : steps) {
            typeOver(find<QLineEdit>(e, box), age);
            EXPECT_EQ(label(e, "lblAge"), QString::fromLatin1(shown));
            EXPECT_EQ(e->width(), width) << shown;
            EXPECT_EQ(places(), before) << shown;
        }
        cancel(e);
    });
}

// After an event is stored the editor stays open for the next one. Its distance option is shown
// cleared, but the values last clicked are still held and are used by the next OK for whatever is
// not clicked again.
TEST_F(EventEntryWindowsTest, EditorKeepsItsHeldValuesBetweenAdds) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    script().answer(MsgResult::No); // the default events offered to a meet without events
    QWidget* events = openEvents("Spring");
    ASSERT_NE(events, nullptr);
    script().clear();
    withEditor(events, 0, [&](QWidget* e) {
        EXPECT_EQ(text(e, "txtNumber"), "1");
        EXPECT_EQ(label(e, "lblInfo"), "For 'Other' Age Ranges, use 0 to designate 'Under' and 99 to designate 'Over'.");
        pick(e, "SSOAge", 7);
        pick(e, "SSOptDist", 1);
        pick(e, "SSOptStroke", 1);
        pick(e, "SSOSex", 0);
        EXPECT_EQ(label(e, "lblEvent"), "Male 11 - 12 50 Free");
        EXPECT_TRUE(save(e));
        // Only the stroke clicked: the held 50 of the option, the age group and sex stay.
        EXPECT_EQ(checkedOf(e, "SSOptDist"), -1);
        pick(e, "SSOptStroke", 2);
        EXPECT_TRUE(save(e));
        // The four columns are joined in SQL so that one comparison checks them all. Only the 2
        // was clicked for this event; 50, M and 1112 come from the event stored before it.
        EXPECT_EQ(value("SELECT Distance || ' ' || Stroke || ' ' || Sex || ' ' || Lo_Hi FROM MTEVENTE WHERE Meet = ? AND MtEv = 2",
                        {meet})
                      .toString(),
                  "50 2 M 1112");
        // A typed distance is not held: the next OK asks for a distance, and the number box shows the
        // next number again in place of a typed one.
        pick(e, "SSOptDist", 10);
        typeOver(find<QLineEdit>(e, "txtDist"), "75");
        pick(e, "SSOptStroke", 4);
        EXPECT_TRUE(save(e));
        EXPECT_EQ(text(e, "txtNumber"), "4");
        script().clear();
        typeOver(find<QLineEdit>(e, "txtNumber"), "40");
        pick(e, "SSOptStroke", 3);
        EXPECT_FALSE(save(e));
        EXPECT_EQ(script().messages(), QStringList{"Please select a Distance for the event."});
        EXPECT_EQ(text(e, "txtNumber"), "4");
        // The three rows are the two 50s and the 75; the refused OK added none. The next number is
        // therefore still 4 when the age cases below begin.
        EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {meet}), 3);
        // "Other" ages: both empty, then a low above the high.
        struct Case {
            const char* low;
            const char* high;
            const char* message;
            int loHi;
        };
        // An empty low age counts as 0, so 12 alone is stored as 0 * 100 + 12 = 12, while 12 and
        // 99 give 12 * 100 + 99 = 1299. The -1 of the refused cases is never compared, since those
        // rounds check the message instead.
        const Case cases[] = {{"", "", "Please set the age range.", -1},
                              {"14", "12", "High Age must be greater than Low Age.", -1},
                              {"", "12", nullptr, 12},
                              {"12", "99", nullptr, 1299}};
        for (const Case& c : cases) {
            script().clear();
            pick(e, "SSOAge", 11);
            typeOver(find<QLineEdit>(e, "txtAge(0)"), c.low);
            typeOver(find<QLineEdit>(e, "txtAge(1)"), c.high);
            // The distance is picked again in every round, since the typed 75 was not held. The
            // ages are then the only reason left for a refusal.
            pick(e, "SSOptDist", 2);
            // The number is taken before OK, because the box moves on to the next free number once
            // the event is stored and could no longer be used to find its row.
            const QString number = text(e, "txtNumber");
            EXPECT_EQ(save(e), c.message == nullptr) << c.low << "/" << c.high;
            if (c.message) {
                EXPECT_EQ(script().messages(), QStringList{c.message}) << c.low << "/" << c.high;
            } else {
                EXPECT_EQ(value("SELECT Lo_Hi FROM MTEVENTE WHERE Meet = ? AND MtEv = ?", {meet, number.toInt()}).toInt(),
                          c.loHi);
            }
        }
        cancel(e);
    });
}

// Two separate checks guard the number: one when the focus leaves the box, the other when the
// event is saved. They word their refusals differently, which lets the test tell which of them
// ran.
TEST_F(EventEntryWindowsTest, EditorChecksTheNumberBoxWhenItIsLeftAndEnterSaves) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    // Ages of 10 mean low 0 and high 10, which the message about a duplicate number words as "10 &
    // Under".
    addEvent("MTEVENTE", meet, 12, {}, 50, 1, "I", "F", 10);
    QWidget* events = openEvents("Spring");
    ASSERT_NE(events, nullptr);
    withEditor(events, 0, [](QWidget* e) {
        auto* number = find<QLineEdit>(e, "txtNumber");
        struct Case {
            const char* typed;
            const char* message; // nullptr: accepted
        };
        // 0 and 1000 lie just outside the permitted range of 1 to 999. 12 is refused because it is
        // stored already, while 12A passes: the letter makes it a different event number.
        const Case cases[] = {{"", "Event number required !"},
                              {"A12", "Invalid event number !\r3 digits and one alpha character permitted."},
                              {"1000", "Event number range is 1 to 999 !"},
                              {"0", "Event number range is 1 to 999 !"},
                              {"12", "Event Number: 12 already exists for:\r\n10 & Under Female 50 Free"},
                              {"12A", nullptr},
                              {"13", nullptr}};
        for (const Case& c : cases) {
            typeOver(number, c.typed);
            // The log is cleared after the typing, so the list compared below holds only what
            // leaving the box raised.
            script().clear();
            key(Qt::Key_Tab); // the box is left
            EXPECT_EQ(script().messages(), c.message ? QStringList{c.message} : QStringList{}) << c.typed;
        }
        // Another window coming forward is no leaving of the box.
        typeOver(number, "A12");
        script().clear();
        // Qt gives this reason when the focus changes because another window became active. The
        // event is sent directly to the box, so the real focus stays there. sendEvent returns once
        // the event is handled and does not take ownership of it, so a local object will do.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(number, &away);
        EXPECT_TRUE(script().messages().isEmpty());
        // Enter saves from inside the box without the box's own check.
        typeOver(number, "0");
        key(Qt::Key_Return);
        // The box's own check answers a 0 with the range message, so this other wording shows that
        // the refusal came from the save.
        EXPECT_EQ(script().messages(), QStringList{"Event Number must be greater than 0"});
        // After the refusal the typed 0 is replaced by the next number. Only 12 is stored, as 12A
        // and 13 were typed without being saved, hence 13.
        EXPECT_EQ(number->text(), "13");
        cancel(e);
    });
}

// A stored result locks the fields that define its event, as a change there would leave the result
// at odds with it. The diving choice stays open, and changing it has to be carried over to the
// results too.
TEST_F(EventEntryWindowsTest, EditorLocksAnEventWithResultsButForTheDivingChoice) {
    const qint32 meet = storeMeet("Spring", QDate(2020, 3, 5));
    const qint32 diving = addEvent("MTEVENT", meet, 1, {}, 9991, 6, "I", "F", 99);
    addEvent("MTEVENT", meet, 2, {}, 50, 2, "I", "M", 1112);
    const qint32 result = addRow("RESULT",
                                 {{"Meet", meet}, {"Athlete", workspace().currentSwimmer()}, {"MtEvent", diving},
                                  {"Score", 25000}, {"Course", "Y"}, {"Distance", 9991}, {"Stroke", 6}, {"I_R", "I"},
                                  {"F_P", "F"}, {"NT", 0}, {"Rank", 0}},
                                 "Result");
    QWidget* events = openEvents("Spring");
    ASSERT_NE(events, nullptr);
    clickCell(eventGrid(events), 0, 0);
    // Cleared before the editor opens, so that the search at the end covers the messages given
    // from here on.
    script().clear();
    withEditor(events, 1, [&](QWidget* e) {
        for (const char* name : {"txtNumber", "SSOAge(4)", "SSOptDist(1)", "SSOptStroke(1)", "SSOSex(0)", "chkRelay",
                                 "cmdPrev", "cmdNext"})
            EXPECT_FALSE(find<QWidget>(e, name)->isEnabled()) << name;
        EXPECT_TRUE(find<QPushButton>(e, "cmdSave(0)")->isEnabled());
        EXPECT_TRUE(find<QPushButton>(e, "cmdSave(1)")->isEnabled());
        ASSERT_TRUE(option(e, "SSOptStroke", 7)->isVisibleTo(e));
        EXPECT_TRUE(option(e, "SSOptStroke", 7)->isEnabled());
        EXPECT_EQ(checkedOf(e, "SSOptStroke"), 6);
        // From 6 to 11 dives: the event and its results.
        pick(e, "SSOptStroke", 7);
        click(find<QPushButton>(e, "cmdSave(0)"));
        // The event and the result each hold the stroke in a row of their own, so both tables are
        // read.
        EXPECT_EQ(value("SELECT Stroke FROM MTEVENT WHERE MtEvent = ?", {diving}).toInt(), 7);
        EXPECT_EQ(value("SELECT Stroke FROM RESULT WHERE Result = ?", {result}).toInt(), 7);
        // The lock stays while the window is open, also on an event without results (keys still step).
        key(Qt::Key_PageDown);
        EXPECT_EQ(text(e, "txtNumber"), "2");
        EXPECT_FALSE(option(e, "SSOptStroke", 7)->isVisibleTo(e));
        EXPECT_FALSE(option(e, "SSOptStroke", 2)->isEnabled());
        cancel(e);
    });
    // The editor opened on the event with results (the wait above requires it) without a refusal.
    for (const QString& message : script().messages()) EXPECT_FALSE(message.startsWith("This event has at least one Result"));
}

// --- The meets list's Results command ---

TEST_F(EventEntryWindowsTest, ResultsCommandOffersAndMakesTheSelectedMeetCurrent) {
    storeMeet("Other", QDate(2024, 1, 5));
    const qint32 meet = storeMeet("Spring", QDate(2024, 3, 5));
    addEvent("MTEVENTE", meet, 1, {}, 100, 1);
    addEvent("MTEVENTE", meet, 2, {}, 0, 1);
    m_browser = openBrowser();
    ASSERT_FALSE(m_browser.isNull());
    // The other meet is selected first, so the command below has to act on a selection that has
    // just changed.
    selectMeet(m_browser, "Other");
    script().answer(MsgResult::Cancel);
    meetCommand("Spring", 5);
    // The mask leaves only the button part of the style, so the icon or the default button does
    // not affect the comparison.
    EXPECT_EQ(script().last().style & mb::ButtonsMask, mb::YesNoCancel);
    // Cancel stops the whole command: no window opens and no event is copied.
    EXPECT_EQ(openWindow<frmEvent>(), nullptr);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 0);
    // No to the copy, then No to the events window's own copy and default offers.
    script().answer(MsgResult::No).answer(MsgResult::No).answer(MsgResult::No);
    meetCommand("Spring", 5);
    auto* events = openWindow<frmEvent>();
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(option(events, "SSOType", 1)->isChecked());
    EXPECT_EQ(workspace().currentMeet(), meet);
    // Closed so that the next command starts without an events window left from this round.
    closeFrame(events);
    script().clear();
    script().answer(MsgResult::Yes);
    meetCommand("Spring", 5);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 1); // distance 0 is not copied
    EXPECT_EQ(workspace().currentMeet(), meet);
    // With result events the results-by-name window opens on the meet.
    QWidget* results = nullptr;
    // The window is looked up by its object name, which needs no declaration of its class here.
    for (QWidget* w : childWindows())
        if (w->objectName() == "frmResNa") results = w;
    ASSERT_NE(results, nullptr);
    closeFrame(results);
}

// The meet already has a result event, so the command has nothing to offer and opens the window
// without a question; the empty message list below confirms it. The second meet makes sure that
// the one selected is opened, and not the one stored last.
TEST_F(EventEntryWindowsTest, TheMeetsListsResultsCommandOpensResultsByName) {
    const qint32 meet = storeMeet("Fall Open", QDate(2025, 10, 3));
    addEvent("MTEVENT", meet, 1, {}, 100, 2, "I", "F", 1112);
    storeMeet("Other", QDate(2025, 11, 3));
    meetCommand("Fall Open", 5);
    QPointer<QWidget> w;
    for (QWidget* child : childWindows())
        if (child->objectName() == "frmResNa") w = child;
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(label(w, "lblCaption").endsWith("Fall Open")) << label(w, "lblCaption").toStdString();
    EXPECT_EQ(workspace().currentMeet(), meet);
    EXPECT_TRUE(script().messages().isEmpty());
    // "Exit to Main Form" closes both windows.
    click(tool(w, 1));
    // Closing may either delete a window or just hide it, and both count as closed here.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(m_browser.isNull() || !m_browser->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
}

// --- The entries window ---

TEST_F(EventEntryWindowsTest, EntriesCaptionRowColoursAndToolbar) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    const qint32 reed = workspace().currentSwimmer();
    const qint32 first = addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    addEvent("MTEVENTE", meet, 2, {}, 50, 2, "I", "X", 99);
    // Only the first event gets an entry, so the two rows must differ in colour: yellow for the
    // event entered, white for the other.
    addRow("ENTRY", {{"Meet", meet}, {"Athlete", reed}, {"MtEvent", first}, {"I_R", "I"}, {"Score", 0}, {"Course", "Y"}});
    QPointer<QWidget> w = openEntries("Spring");
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(label(w, "lblCaption"), mediumDate(QDate(2030, 3, 5)) + "  Spring");
    EXPECT_EQ(workspace().currentMeet(), meet);
    EXPECT_EQ(cell(w, 0, EntryGridModel::MtEv).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_EQ(cell(w, 1, EntryGridModel::MtEv).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    const QStringList tips = {"Exit to Main Form", "Print", "Exit this Form", "Time Calculator"};
    // The positions of the tool buttons, in the same order as tips: the Time Calculator, for
    // example, is button 8.
    const int indexes[] = {0, 5, 6, 8};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tool(w, indexes[i])->toolTip(), tips[i]);
    click(tool(w, 8));
    // The calculator is searched for among the children of the entries window, which owns it.
    QPointer<QWidget> calc = w->findChild<QWidget*>("frmCalc");
    ASSERT_FALSE(calc.isNull());
    EXPECT_TRUE(calc->isVisible());
    // The calculator is made the active window first, so that Escape goes to it and not to the
    // entries window.
    calc->activateWindow();
    settle();
    key(Qt::Key_Escape);
    EXPECT_TRUE(calc.isNull() || !calc->isVisible());
    click(tool(w, 6));
    // Unlike the calculator above, the entries window has to be deleted here; being hidden would
    // not satisfy the check.
    EXPECT_TRUE(w.isNull());
}

// The grid must tell how its cursor came to a cell. A mouse click on a tick cell acts even when it
// also moves the cursor there, whereas an arrow key only moves, or walking through the list would
// enter and remove swimmers on the way.
TEST_F(EventEntryWindowsTest, ArrowAndTabMovesNeverEnterRemoveOrMark) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    const qint32 reed = workspace().currentSwimmer();
    QList<qint32> ev;
    // Distances of 50, 100 and 150; ev[0] belongs to the first row and ev[2] to the third.
    for (int n = 1; n <= 3; ++n) ev << addEvent("MTEVENTE", meet, n, {}, 50 * n, 1, "I", "F", 99);
    QWidget* w = openEntries("Spring");
    ASSERT_NE(w, nullptr);
    QTableView* grid = entryGrid(w);
    // The grid's own positioning changes nothing.
    EXPECT_EQ(grid->currentIndex(), cell(w, 0, EntryGridModel::MtEv));
    EXPECT_EQ(count("ENTRY"), 0);
    // A move by the mouse onto "Entered" enters the swimmer (no time).
    clickCell(grid, 0, EntryGridModel::Entered);
    EXPECT_EQ(entry(reed, ev[0]), (QStringList{"0", "Y", "", ""}));
    // Down and up the column with the arrows: nothing entered, nothing removed.
    key(Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex(), cell(w, 1, EntryGridModel::Entered));
    key(Qt::Key_Down);
    // The cursor goes from row 0 to 1 and 2 and back to 0. It thus passes over cells with and
    // without an entry, in both directions.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(grid->currentIndex(), cell(w, 0, EntryGridModel::Entered));
    EXPECT_EQ(count("ENTRY"), 1);
    EXPECT_TRUE(entry(reed, ev[1]).isEmpty());
    // Onto "Exhib" with the arrows: no mark, no entry.
    clickCell(grid, 1, EntryGridModel::CustomTime); // a move onto a time cell edits it
    ASSERT_NE(openEditor(w), nullptr);
    // While the editor is open the arrow keys belong to its text, so it is closed before Right can
    // move the cursor to the next cell.
    key(Qt::Key_Escape);
    key(Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex(), cell(w, 1, EntryGridModel::Exhib));
    EXPECT_TRUE(entry(reed, ev[1]).isEmpty());
    key(Qt::Key_Up);
    EXPECT_EQ(entry(reed, ev[0]), (QStringList{"0", "Y", "", ""}));
    // A click (or Space) on the current cell acts: the mark, then the entry in and out.
    clickCell(grid, 0, EntryGridModel::Exhib);
    EXPECT_EQ(entry(reed, ev[0]).value(3), "X");
    key(Qt::Key_Space);
    EXPECT_EQ(entry(reed, ev[0]).value(3), "");
    clickCell(grid, 2, EntryGridModel::Exhib); // a move by the mouse
    // For a swimmer not yet entered, one click on "Exhib" makes the entry and marks it.
    EXPECT_EQ(entry(reed, ev[2]), (QStringList{"0", "Y", "", "X"}));
    clickCell(grid, 2, EntryGridModel::Entered);
    EXPECT_TRUE(entry(reed, ev[2]).isEmpty());
    clickCell(grid, 2, EntryGridModel::Entered);
    // Removing the entry took its mark along: entered again, it comes back without the X.
    EXPECT_EQ(entry(reed, ev[2]), (QStringList{"0", "Y", "", ""}));
    // The entry removed above had no time, so it went without a question.
    EXPECT_TRUE(script().messages().isEmpty());
}

// A typed time is read for its figures, its course letter and a leading X, and goes to the
// database when the cell is left. The cases use the same cell one after another, so each starts
// from the entry the one before it left, and their order is part of the test.
TEST_F(EventEntryWindowsTest, TypedTimesAreStoredWhenTheCellIsLeft) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5), "Y");
    const qint32 reed = workspace().currentSwimmer();
    const qint32 event = addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    addEvent("MTEVENTE", meet, 2, {}, 200, 1, "I", "F", 99);
    QWidget* w = openEntries("Spring");
    ASSERT_NE(w, nullptr);
    QTableView* grid = entryGrid(w);
    struct Case {
        const char* typed;
        QStringList stored; // Score, Course, Misc, Ex; empty: no entry
        const char* cellText;
        QStringList messages;
    };
    // Times are stored in hundredths: 1:05.32 is 65.32 seconds, hence 6532. A letter at the end
    // sets the course, otherwise the meet's Y is used; an X in front marks the entry. "nt" sets
    // the score to 0 and Misc to N but keeps the L and the X. Emptying the cell clears the time
    // and the N, returns the course to Y, and still keeps the entry with its X.
    const QList<Case> cases = {
        {"DQ", {}, "", {"Invalid Entry"}},
        {"7.5", {}, "", {"Time entered is too low.", "Invalid Entry"}},
        {"1:05.32", {"6532", "Y", "", ""}, " 1:05.32Y", {}},
        {"X1:05.32L", {"6532", "L", "", "X"}, " 1:05.32L", {}},
        {"nt", {"0", "L", "N", "X"}, "NT", {}},
        {"", {"0", "Y", "", "X"}, "", {}},
    };
    for (const Case& c : cases) {
        script().clear();
        // A click on the event's number opens its time for typing.
        clickCell(grid, 0, EntryGridModel::MtEv);
        QLineEdit* editor = openEditor(w);
        ASSERT_NE(editor, nullptr) << c.typed;
        // The number cell was clicked, but the cursor ends up on the time of the same row.
        EXPECT_EQ(grid->currentIndex(), cell(w, 0, EntryGridModel::CustomTime));
        typeOver(editor, c.typed);
        key(Qt::Key_Down); // leaving the cell stores the time
        EXPECT_EQ(script().messages(), c.messages) << c.typed;
        EXPECT_EQ(entry(reed, event), c.stored) << c.typed;
        EXPECT_EQ(cell(w, 0, EntryGridModel::CustomTime).data().toString(), c.cellText) << c.typed;
        if (QLineEdit* next = openEditor(w)) {
            // Down may have opened the time of the second event for typing. It is clicked so that
            // Escape reaches it and closes it without storing anything.
            click(next);
            key(Qt::Key_Escape);
        }
        // An unchanged cell stores nothing.
        const qint64 before = count("ENTRY");
        // The second event has no entry. Opening its time and pressing Return with nothing typed
        // must not create one, so the count stays the same.
        clickCell(grid, 1, EntryGridModel::MtEv);
        if (openEditor(w)) key(Qt::Key_Return);
        EXPECT_EQ(count("ENTRY"), before) << c.typed;
    }
    // A timed entry is removed only after the question.
    clickCell(grid, 0, EntryGridModel::MtEv);
    ASSERT_NE(openEditor(w), nullptr);
    typeOver(openEditor(w), "1:10.00");
    key(Qt::Key_Return);
    // Return stores the time and stays on the cell, whereas Down above moved on to the next event.
    EXPECT_EQ(grid->currentIndex(), cell(w, 0, EntryGridModel::CustomTime));
    script().clear();
    script().answer(MsgResult::No);
    clickCell(grid, 0, EntryGridModel::Entered);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("This entry has an entry time.\r\rDo you still want to remove it?")});
    // After No the entry is untouched: 1:10.00 is 70.00 seconds, stored as 7000.
    EXPECT_EQ(entry(reed, event).value(0), "7000");
    script().answer(MsgResult::Yes);
    clickCell(grid, 0, EntryGridModel::Entered);
    EXPECT_TRUE(entry(reed, event).isEmpty());
}

// The risk here is the order of events: a time still on its way to the database could be written
// for the swimmer selected next. It must go to the swimmer who was highlighted when it was typed.
TEST_F(EventEntryWindowsTest, ATimeTypedBeforeChangingSwimmerIsStoredForTheFirst) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5), "S");
    const qint32 adams = addSwimmer("Adams", "Amy");
    const qint32 brown = addSwimmer("Brown", "Bea");
    const qint32 event = addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    QWidget* w = openEntries("Spring");
    ASSERT_NE(w, nullptr);
    clickSwimmer(w, adams);
    ASSERT_EQ(highlightedSwimmer(w), adams);
    // A click on the distance opens the time cell for typing, just as a click on the event's
    // number does.
    clickCell(entryGrid(w), 0, EntryGridModel::Distance);
    QLineEdit* editor = openEditor(w);
    ASSERT_NE(editor, nullptr);
    typeOver(editor, "59.99");
    // The edit ends by Tab and another swimmer is clicked at once, before either is handled.
    QTest::keyClick(editor, Qt::Key_Tab);
    auto* swimmers = find<QTableView>(w, "TDBGAthlete");
    // Brown's row is worked out from the model, because clicking directly needs the position of
    // the cell.
    const auto& rows = dynamic_cast<EntryAthleteModel*>(swimmers->model())->rows();
    int brownRow = -1;
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].Athlete == brown) brownRow = r;
    ASSERT_GE(brownRow, 0);
    // The click is sent straight to the middle of Brown's cell with no settle() after the Tab, so
    // the end of the edit and the change of swimmer follow each other as closely as possible. The
    // settle() below lets the pending work finish before anything is checked.
    QTest::mouseClick(swimmers->viewport(), Qt::LeftButton, Qt::NoModifier,
                      swimmers->visualRect(swimmers->model()->index(brownRow, 0)).center());
    settle();
    EXPECT_EQ(highlightedSwimmer(w), brown);
    // 59.99 is stored as 5999, with the course S of the meet, as no letter was typed.
    EXPECT_EQ(entry(adams, event), (QStringList{"5999", "S", "", ""}));
    EXPECT_TRUE(entry(brown, event).isEmpty());
    // The grid now shows Brown's entries, so the time typed for Adams must not be left standing in
    // the cell.
    EXPECT_EQ(cell(w, 0, EntryGridModel::CustomTime).data().toString(), "");
}

} // namespace
