#include "core/meets/MeetsTestSupport.h"

#include "core/meets/Entries.h"
#include "core/meets/Events.h"
#include "core/services/Workspace.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmEvntAdd.h"
#include "ui/meets/frmMeets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace kvr;
using kvrtest::script;
using meetstest::MeetsTest;

namespace {

void key(QWidget* to, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
    QApplication::sendEvent(to, &press);
}

// A click on a cell of a grid: the press and the release at its centre.
void clickCell(QTableView* view, const QModelIndex& index) {
    const QPoint at = view->visualRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
}

// Lets the grid's queued commit and the window's queued store run.
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class EventEntryWindowsTest : public MeetsTest {
protected:
    void SetUp() override {
        MeetsTest::SetUp();
        s().gDBOpen = true;
        s().gCourses = {QString(), QStringLiteral("Yards"), QStringLiteral("SCM"), QStringLiteral("LCM")};
        s().gStrokes = {QString(), "Free", "Back", "Breast", "Fly", "IM", "Free Relay", "Medley Relay"};
        s().gDistances = {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800", "1000", "1500", "1650",
                          "1 Meter", "3 Meter", "Platform"};
    }
    Workspace ws{s()};

    // The entries window of a meet, shown so that its cells have places on the screen.
    frmEntNa* openEntries(qint32 meet) {
        auto* w = new frmEntNa(ws, meet);
        w->resize(1000, 500);
        w->show();
        return w;
    }
    QModelIndex cell(frmEntNa* w, int row, int column) { return w->entries()->index(row, column); }
    // The entry of the swimmer in the event: score, course, misc, ex; empty when none.
    QStringList entry(qint32 athlete, qint32 mtEvent) {
        db::RowSet rows = db().openRowSet("SELECT Score, Course, Misc, Ex FROM ENTRY WHERE Athlete = ? AND MtEvent = ?",
                                          {athlete, mtEvent});
        if (rows.recordCount() == 0) return {};
        rows.moveFirst();
        return {rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString()};
    }
    QLineEdit* openEditor(frmEntNa* w) {
        for (QLineEdit* e : w->TDBGEntry->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
};

// --- The event editor ---

TEST_F(EventEntryWindowsTest, EditorStepsThroughTheEventsListUnlessChangesAreUnsaved) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5));
    ws.setCurrentMeet(meet);
    addEvent("MTEVENTE", meet, 1, {}, 50, 1, "I", "F", 1112);
    addEvent("MTEVENTE", meet, 2, {}, 100, 2, "I", "M", 1314);
    addEvent("MTEVENTE", meet, 3, {}, 75, 3, "I", "X", 1215);
    frmEvent events(ws, meet, false);
    {
        frmEvntAdd adding(ws, events, false);
        EXPECT_FALSE(adding.CSSpin1->isVisibleTo(&adding));
    }
    events.selectRow(0);
    frmEvntAdd e(ws, events, true);
    EXPECT_TRUE(e.CSSpin1->isVisibleTo(&e));
    EXPECT_EQ(e.CSSpin1->toolTip(), "Prev/Next Event");
    EXPECT_EQ(e.lblEvent->text(), "Female 11 - 12 50 Free");
    e.cmdNext->click();
    EXPECT_EQ(e.txtNumber->text(), "2");
    EXPECT_EQ(events.selectedRow(), 1);
    EXPECT_EQ(e.lblEvent->text(), "Male 13 - 14 100 Back");
    // The third event: a typed distance and a typed age range.
    key(e.txtNumber, Qt::Key_PageDown);
    EXPECT_EQ(e.txtNumber->text(), "3");
    EXPECT_EQ(e.SSOptDist.selected(), 10);
    EXPECT_EQ(e.txtDist->text(), "75");
    EXPECT_EQ(e.SSOAge.selected(), 11);
    EXPECT_EQ(e.txtAge[0]->text(), "12");
    EXPECT_EQ(e.lblAge->text(), "12 - 15");
    EXPECT_EQ(e.lblEvent->text(), "Mixed 12 - 15 75 Breast");
    key(e.txtNumber, Qt::Key_PageDown); // stays on the last
    EXPECT_EQ(e.txtNumber->text(), "3");
    // F4 and F5 only without Shift, Ctrl or Alt; PageUp and PageDown in any shift state.
    key(e.txtNumber, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(e.txtNumber->text(), "3");
    key(e.txtNumber, Qt::Key_F4);
    EXPECT_EQ(e.txtNumber->text(), "2");
    key(e.txtNumber, Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(e.txtNumber->text(), "1");
    key(e.txtNumber, Qt::Key_PageUp);
    EXPECT_EQ(e.txtNumber->text(), "1");
    // A typed age, distance or relay tick does not block stepping; a clicked option does.
    e.SSOAge[11]->click();
    e.cmdNext->click();
    EXPECT_EQ(script().messages(), QStringList{"You need to save your changes before changing to a new event."});
    EXPECT_EQ(e.txtNumber->text(), "1");
    EXPECT_TRUE(e.changed());
    e.txtAge[0]->setText("9");
    e.txtAge[1]->setText("10");
    e.cmdSave[0]->click();
    EXPECT_FALSE(e.changed());
    EXPECT_EQ(script().last().text, "Event Updated");
    EXPECT_EQ(value("SELECT Lo_Hi FROM MTEVENTE WHERE Meet = ? AND MtEv = 1", {meet}).toInt(), 910);
    e.cmdNext->click();
    EXPECT_EQ(e.txtNumber->text(), "2");
}

TEST_F(EventEntryWindowsTest, EditorKeepsItsHeldValuesBetweenAdds) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5));
    ws.setCurrentMeet(meet);
    frmEvent events(ws, meet, false);
    frmEvntAdd e(ws, events, false);
    EXPECT_EQ(e.txtNumber->text(), "1");
    EXPECT_EQ(e.lblInfo->text(), "For 'Other' Age Ranges, use 0 to designate 'Under' and 99 to designate 'Over'.");
    e.SSOAge[7]->click();
    e.SSOptDist[1]->click();
    e.SSOptStroke[1]->click();
    e.SSOSex[0]->click();
    EXPECT_EQ(e.lblEvent->text(), "Male 11 - 12 50 Free");
    EXPECT_TRUE(e.SaveEvent());
    // Only the stroke clicked: the held 50 of the option, the age group and sex stay.
    EXPECT_EQ(e.SSOptDist.selected(), -1);
    e.SSOptStroke[2]->click();
    EXPECT_TRUE(e.SaveEvent());
    EXPECT_EQ(value("SELECT Distance || ' ' || Stroke || ' ' || Sex || ' ' || Lo_Hi FROM MTEVENTE WHERE Meet = ? AND MtEv = 2",
                    {meet})
                  .toString(),
              "50 2 M 1112");
    // A typed distance is not held: the next OK asks for a distance, and the number box shows the
    // next number again in place of a typed one.
    e.SSOptDist[10]->click();
    e.txtDist->setText("75");
    e.SSOptStroke[4]->click();
    EXPECT_TRUE(e.SaveEvent());
    EXPECT_EQ(e.txtNumber->text(), "4");
    script().clear();
    e.txtNumber->setText("40");
    e.SSOptStroke[3]->click();
    EXPECT_FALSE(e.SaveEvent());
    EXPECT_EQ(script().messages(), QStringList{"Please select a Distance for the event."});
    EXPECT_EQ(e.txtNumber->text(), "4");
    EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {meet}), 3);
    // "Other" ages: both empty, then a low above the high.
    struct Case {
        const char* low;
        const char* high;
        const char* message;
        int loHi;
    };
    const Case cases[] = {{"", "", "Please set the age range.", -1},
                          {"14", "12", "High Age must be greater than Low Age.", -1},
                          {"", "12", nullptr, 12},
                          {"12", "99", nullptr, 1299}};
    for (const Case& c : cases) {
        script().clear();
        e.SSOAge[11]->click();
        e.txtAge[0]->setText(c.low);
        e.txtAge[1]->setText(c.high);
        e.SSOptDist[2]->click();
        const QString number = e.txtNumber->text();
        const bool saved = e.SaveEvent();
        EXPECT_EQ(saved, c.message == nullptr) << c.low << "/" << c.high;
        if (c.message) EXPECT_EQ(script().messages(), QStringList{c.message}) << c.low << "/" << c.high;
        else
            EXPECT_EQ(value("SELECT Lo_Hi FROM MTEVENTE WHERE Meet = ? AND MtEv = ?", {meet, number.toInt()}).toInt(), c.loHi);
    }
}

TEST_F(EventEntryWindowsTest, EditorChecksTheNumberBoxWhenItIsLeftAndEnterSaves) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5));
    ws.setCurrentMeet(meet);
    addEvent("MTEVENTE", meet, 12, {}, 50, 1, "I", "F", 10);
    frmEvent events(ws, meet, false);
    frmEvntAdd e(ws, events, false);
    struct Case {
        const char* typed;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {{"", "Event number required !"},
                          {"A12", "Invalid event number !\r3 digits and one alpha character permitted."},
                          {"1000", "Event number range is 1 to 999 !"},
                          {"0", "Event number range is 1 to 999 !"},
                          {"12", "Event Number: 12 already exists for:\r\n10 & Under Female 50 Free"},
                          {"12A", nullptr},
                          {"13", nullptr}};
    for (const Case& c : cases) {
        script().clear();
        e.txtNumber->setText(c.typed);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e.txtNumber, &out);
        EXPECT_EQ(script().messages(), c.message ? QStringList{c.message} : QStringList{}) << c.typed;
    }
    // Another window coming forward is no leaving of the box.
    script().clear();
    e.txtNumber->setText("A12");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(e.txtNumber, &away);
    EXPECT_TRUE(script().messages().isEmpty());
    // Enter saves from inside the box without the box's own check.
    e.txtNumber->setText("0");
    key(e.txtNumber, Qt::Key_Return);
    EXPECT_EQ(script().messages(), QStringList{"Event Number must be greater than 0"});
    EXPECT_EQ(e.txtNumber->text(), "13");
}

TEST_F(EventEntryWindowsTest, EditorLocksAnEventWithResultsButForTheDivingChoice) {
    const qint32 meet = addMeet("Spring", QDate(2020, 3, 5));
    ws.setCurrentMeet(meet);
    const qint32 diving = addEvent("MTEVENT", meet, 1, {}, 9991, 6, "I", "F", 99);
    addEvent("MTEVENT", meet, 2, {}, 50, 2, "I", "M", 1112);
    const qint32 result = addResult(meet, addSwimmer("Reed"), diving, 25000, "Y", 9991, 6);
    frmEvent events(ws, meet, true);
    events.selectRow(0);
    EXPECT_TRUE(meets::canEditEvent(db(), true, events.rows()[0]).ok);
    frmEvntAdd e(ws, events, true);
    EXPECT_TRUE(e.locked());
    for (QWidget* w : QList<QWidget*>{e.txtNumber, e.SSOAge[4], e.SSOptDist[1], e.SSOptStroke[1], e.SSOSex[0], e.chkRelay,
                                      e.cmdPrev, e.cmdNext})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(e.cmdSave[0]->isEnabled());
    EXPECT_TRUE(e.cmdSave[1]->isEnabled());
    ASSERT_TRUE(e.SSOptStroke[7]->isVisibleTo(&e));
    EXPECT_TRUE(e.SSOptStroke[7]->isEnabled());
    EXPECT_EQ(e.SSOptStroke.selected(), 6);
    // From 6 to 11 dives: the event and its results.
    e.SSOptStroke[7]->click();
    e.cmdSave[0]->click();
    EXPECT_EQ(value("SELECT Stroke FROM MTEVENT WHERE MtEvent = ?", {diving}).toInt(), 7);
    EXPECT_EQ(value("SELECT Stroke FROM RESULT WHERE Result = ?", {result}).toInt(), 7);
    // The lock stays while the window is open, also on an event without results (keys still step).
    key(e.txtNumber, Qt::Key_PageDown);
    EXPECT_EQ(e.txtNumber->text(), "2");
    EXPECT_FALSE(e.SSOptStroke[7]->isVisibleTo(&e));
    EXPECT_FALSE(e.SSOptStroke[2]->isEnabled());
}

// --- The meets list's Results command ---

TEST_F(EventEntryWindowsTest, ResultsCommandOffersAndMakesTheSelectedMeetCurrent) {
    const qint32 other = addMeet("Other", QDate(2024, 1, 5));
    const qint32 meet = addMeet("Spring", QDate(2024, 3, 5));
    addEvent("MTEVENTE", meet, 1, {}, 100, 1);
    addEvent("MTEVENTE", meet, 2, {}, 0, 1);
    frmMeets list(ws);
    int row = 0;
    for (int r = 0; r < list.rows().size(); ++r)
        if (list.rows()[r].Meet == meet) row = r;
    list.selectRow(row);
    s().gMeet = other; // behind the list's back: the command makes its own meet current
    script().answer(MsgResult::Cancel);
    list.Results();
    EXPECT_EQ(script().last().style & mb::ButtonsMask, mb::YesNoCancel);
    EXPECT_EQ(list.eventsWindow(), nullptr);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 0);
    // No to the copy, then No to the events window's own copy and default offers.
    script().answer(MsgResult::No).answer(MsgResult::No).answer(MsgResult::No);
    list.Results();
    auto* events = qobject_cast<frmEvent*>(list.eventsWindow());
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->ForResults);
    EXPECT_EQ(ws.currentMeet(), meet);
    events->close();
    s().gMeet = 0;
    script().clear();
    script().answer(MsgResult::Yes);
    list.Results();
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 1); // distance 0 is not copied
    EXPECT_EQ(ws.currentMeet(), meet);
    // With result events the results-by-name window opens on the meet.
    ASSERT_NE(list.resultsWindow(), nullptr);
    EXPECT_EQ(list.resultsWindow()->objectName(), "frmResNa");
    list.resultsWindow()->close();
}

// --- The entries window ---

TEST_F(EventEntryWindowsTest, EntriesCaptionRowColoursAndToolbar) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5));
    const qint32 reed = addSwimmer("Reed", "F", QDate(2015, 1, 1));
    const qint32 first = addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    addEvent("MTEVENTE", meet, 2, {}, 50, 2, "I", "X", 99);
    insert("ENTRY", {{"Meet", meet}, {"Athlete", reed}, {"MtEvent", first}, {"I_R", "I"}, {"Score", 0}, {"Course", "Y"}});
    QPointer<frmEntNa> w = openEntries(meet);
    EXPECT_EQ(w->lblCaption->text(), MeetListModel::mediumDate(QDate(2030, 3, 5)) + "  Spring");
    EXPECT_EQ(ws.currentMeet(), meet);
    EXPECT_EQ(cell(w, 0, EntryGridModel::MtEv).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_EQ(cell(w, 1, EntryGridModel::MtEv).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    const QStringList tips = {"Exit to Main Form", "Print", "Exit this Form", "Time Calculator"};
    const int indexes[] = {0, 5, 6, 8};
    for (int i = 0; i < 4; ++i) {
        auto* button = w->findChild<QToolButton*>(QStringLiteral("SSCTool(%1)").arg(indexes[i]));
        ASSERT_NE(button, nullptr) << indexes[i];
        EXPECT_EQ(button->toolTip(), tips[i]);
    }
    w->findChild<QToolButton*>("SSCTool(8)")->click();
    QWidget* calc = w->findChild<QWidget*>("frmCalc");
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->isVisible());
    calc->close();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(EventEntryWindowsTest, ArrowAndTabMovesNeverEnterRemoveOrMark) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5));
    const qint32 reed = addSwimmer("Reed", "F");
    QList<qint32> ev;
    for (int n = 1; n <= 3; ++n) ev << addEvent("MTEVENTE", meet, n, {}, 50 * n, 1, "I", "F", 99);
    QPointer<frmEntNa> w = openEntries(meet);
    QTableView* grid = w->TDBGEntry;
    // The grid's own positioning changes nothing.
    EXPECT_EQ(grid->currentIndex(), cell(w, 0, EntryGridModel::MtEv));
    EXPECT_EQ(count("ENTRY"), 0);
    // A move by the mouse onto "Entered" enters the swimmer (no time).
    grid->setCurrentIndex(cell(w, 0, EntryGridModel::Entered));
    EXPECT_EQ(entry(reed, ev[0]), (QStringList{"0", "Y", "", ""}));
    // Down and up the column with the arrows: nothing entered, nothing removed.
    key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex(), cell(w, 1, EntryGridModel::Entered));
    key(grid, Qt::Key_Down);
    key(grid, Qt::Key_Up);
    key(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentIndex(), cell(w, 0, EntryGridModel::Entered));
    EXPECT_EQ(count("ENTRY"), 1);
    EXPECT_TRUE(entry(reed, ev[1]).isEmpty());
    // Onto "Exhib" with the arrows: no mark, no entry.
    grid->setCurrentIndex(cell(w, 1, EntryGridModel::CustomTime)); // a move onto a time cell edits it
    ASSERT_NE(openEditor(w), nullptr);
    key(openEditor(w), Qt::Key_Escape);
    key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex(), cell(w, 1, EntryGridModel::Exhib));
    EXPECT_TRUE(entry(reed, ev[1]).isEmpty());
    key(grid, Qt::Key_Up);
    EXPECT_EQ(entry(reed, ev[0]), (QStringList{"0", "Y", "", ""}));
    // A click (or Space) on the current cell acts: the mark, then the entry in and out.
    clickCell(grid, cell(w, 0, EntryGridModel::Exhib));
    EXPECT_EQ(entry(reed, ev[0]).value(3), "X");
    key(grid, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(entry(reed, ev[0]).value(3), "");
    clickCell(grid, cell(w, 2, EntryGridModel::Exhib)); // a move by the mouse
    EXPECT_EQ(entry(reed, ev[2]), (QStringList{"0", "Y", "", "X"}));
    clickCell(grid, cell(w, 2, EntryGridModel::Entered));
    EXPECT_TRUE(entry(reed, ev[2]).isEmpty());
    clickCell(grid, cell(w, 2, EntryGridModel::Entered));
    EXPECT_EQ(entry(reed, ev[2]), (QStringList{"0", "Y", "", ""}));
    EXPECT_TRUE(script().messages().isEmpty());
    w->close();
}

TEST_F(EventEntryWindowsTest, TypedTimesAreStoredWhenTheCellIsLeft) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5), "Y");
    const qint32 reed = addSwimmer("Reed", "F");
    const qint32 event = addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    addEvent("MTEVENTE", meet, 2, {}, 200, 1, "I", "F", 99);
    QPointer<frmEntNa> w = openEntries(meet);
    QTableView* grid = w->TDBGEntry;
    struct Case {
        const char* typed;
        QStringList stored; // Score, Course, Misc, Ex; empty: no entry
        const char* cellText;
        QStringList messages;
    };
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
        clickCell(grid, cell(w, 0, EntryGridModel::MtEv));
        QLineEdit* editor = openEditor(w);
        ASSERT_NE(editor, nullptr) << c.typed;
        EXPECT_EQ(grid->currentIndex(), cell(w, 0, EntryGridModel::CustomTime));
        editor->setText(c.typed);
        key(editor, Qt::Key_Down); // leaving the cell stores the time
        settle();
        EXPECT_EQ(script().messages(), c.messages) << c.typed;
        EXPECT_EQ(entry(reed, event), c.stored) << c.typed;
        EXPECT_EQ(cell(w, 0, EntryGridModel::CustomTime).data().toString(), c.cellText) << c.typed;
        if (QLineEdit* next = openEditor(w)) key(next, Qt::Key_Escape);
        // An unchanged cell stores nothing.
        const qint64 before = count("ENTRY");
        clickCell(grid, cell(w, 1, EntryGridModel::MtEv));
        if (QLineEdit* e = openEditor(w)) key(e, Qt::Key_Return);
        settle();
        EXPECT_EQ(count("ENTRY"), before) << c.typed;
    }
    // A timed entry is removed only after the question.
    clickCell(grid, cell(w, 0, EntryGridModel::MtEv));
    openEditor(w)->setText("1:10.00");
    key(openEditor(w), Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->currentIndex(), cell(w, 0, EntryGridModel::CustomTime));
    script().clear();
    script().answer(MsgResult::No);
    clickCell(grid, cell(w, 0, EntryGridModel::Entered));
    EXPECT_EQ(script().messages(), QStringList{meets::removeTimedEntryQuestion()});
    EXPECT_EQ(entry(reed, event).value(0), "7000");
    script().answer(MsgResult::Yes);
    clickCell(grid, cell(w, 0, EntryGridModel::Entered));
    EXPECT_TRUE(entry(reed, event).isEmpty());
    w->close();
}

TEST_F(EventEntryWindowsTest, ATimeTypedBeforeChangingSwimmerIsStoredForTheFirst) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5), "S");
    const qint32 adams = addSwimmer("Adams", "F");
    const qint32 brown = addSwimmer("Brown", "F");
    const qint32 event = addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    QPointer<frmEntNa> w = openEntries(meet);
    ASSERT_EQ(w->selectedAthlete(), adams);
    clickCell(w->TDBGEntry, cell(w, 0, EntryGridModel::Distance));
    ASSERT_NE(openEditor(w), nullptr);
    openEditor(w)->setText("59.99");
    key(openEditor(w), Qt::Key_Tab); // the edit ends...
    w->TDBGAthlete->setCurrentIndex(w->athletes()->index(1, 0)); // ...and another swimmer is chosen at once
    settle();
    EXPECT_EQ(w->selectedAthlete(), brown);
    EXPECT_EQ(entry(adams, event), (QStringList{"5999", "S", "", ""}));
    EXPECT_TRUE(entry(brown, event).isEmpty());
    EXPECT_EQ(cell(w, 0, EntryGridModel::CustomTime).data().toString(), "");
    w->close();
}

} // namespace
