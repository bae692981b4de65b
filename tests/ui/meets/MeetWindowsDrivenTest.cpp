/*
 * Drives the meet windows by clicks and keys, then checks what the windows show, what the database
 * holds and which messages were raised. A test usually fills the tables first, opens the Meet
 * Browser and goes on from there to the events, entries, editor, report or code windows. Modal
 * windows hold up the click or menu call that opens them, so their handler is registered with
 * onNextModal beforehand, and scripted message answers are likewise queued before the question
 * comes up. The workspace's current meet is shared by the windows, and several tests change it
 * midway to see which meet a command works on.
 */
#include "ui/meets/MeetWindowTest.h"

#include "core/app/Session.h"
#include "core/meets/Events.h"
#include "core/meets/MeetList.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "ui/app/frmMDI.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmFav.h"
#include "ui/meets/frmMeets.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace kvr;
using kvrtest::script;

namespace {

// The meet windows driven as a user does: the Meet Browser opened from the main menu, its commands
// by their buttons, cells by clicks and keys, and the current meet changed elsewhere meanwhile.
class MeetWindowsDrivenTest : public meetstest::MeetWindowTest {
protected:
    using MeetWindowTest::selectMeet;

    // Shortens the fixture's addEvent by fixing two of its arguments. The returned number is what
    // ENTRY.MtEvent refers to, so tests that look up entries keep it. The table name chooses
    // between entry events (MTEVENTE) and result events (MTEVENT).
    qint32 addEvent(const QString& table, qint32 meet, int number, int distance = 100, int stroke = 1,
                    const QString& sex = QStringLiteral("F")) {
        return MeetWindowTest::addEvent(table, meet, number, QVariant(), distance, stroke, QStringLiteral("I"), sex);
    }
    // The cast gives null if the grid holds another kind of model, so pass only a Meet Browser
    // here.
    static MeetListModel* meetList(QWidget* browser) { return dynamic_cast<MeetListModel*>(fixedGrid(browser)->model()); }
    // The meet of the browser's highlighted row (0 without one).
    static qint32 selectedMeet(QWidget* browser) {
        // value() yields a default row when the index is out of range, so a grid with no current
        // row gives 0 instead of failing.
        return meetList(browser)->rows().value(currentRow(fixedGrid(browser))).Meet;
    }
    // A click on the browser's row of that meet.
    static void selectMeet(QWidget* browser, qint32 meet) {
        // Looking the row up by meet keeps the tests independent of the list's sort order. A
        // failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // runs on.
        const int row = meetList(browser)->rowOf(meet);
        ASSERT_GE(row, 0);
        clickCell(fixedGrid(browser), row, 0);
    }
    // In the meet editor index 0 is the start date, 1 the end date and 2 the age-up date.
    static DateBox* dateBox(QWidget* editor, int index) {
        return find<DateBox>(editor, QStringLiteral("SSDateCbo(%1)").arg(index));
    }
    static QTableView* eventGrid(QWidget* events) { return find<QTableView>(events, QStringLiteral("TDBGEvents")); }
    static QString caption(QWidget* w) { return find<QLabel>(w, QStringLiteral("lblCaption"))->text(); }
    static QTableView* athleteGrid(QWidget* entries) { return find<QTableView>(entries, QStringLiteral("TDBGAthlete")); }
    static QTableView* entryGrid(QWidget* entries) { return find<QTableView>(entries, QStringLiteral("TDBGEntry")); }
    // The swimmer of the entries window's highlighted row.
    static qint32 highlightedSwimmer(QWidget* entries) {
        QTableView* grid = athleteGrid(entries);
        // As in selectedMeet, an index outside the list gives a default row and not a crash.
        return dynamic_cast<EntryAthleteModel*>(grid->model())->rows().value(currentRow(grid)).Athlete;
    }
    // The browser with its meet type filter on HS: the meet types AG and HS only, the meet School of
    // type HS and the meet Club; the filter moved from the keyboard.
    struct TypeFiltered {
        // Tests unpack these fields by position with structured bindings, so their order has to
        // stay as it is.
        frmMeets* browser;
        QComboBox* types;
        qint32 school;
    };
    TypeFiltered browserFilteredToHS() {
        // The number of Down presses below depends on the list's contents, so any meet types
        // already in the table must go first.
        workspace().database().execute(QStringLiteral("DELETE FROM CODE WHERE Type = 3"));
        addRow(QStringLiteral("CODE"), {{"Abbr", "AG"}, {"Desc", "Age Group"}, {"Type", 3}});
        addRow(QStringLiteral("CODE"), {{"Abbr", "HS"}, {"Desc", "High School"}, {"Type", 3}});
        const qint32 school = addMeet(QStringLiteral("School"), QStringLiteral("2024-01-05"));
        // Club keeps the type addMeet gave it, so with the filter on HS only School remains
        // listed.
        workspace().database().execute(QStringLiteral("UPDATE MEET SET Type = 'HS' WHERE Meet = ?"), {school});
        addMeet(QStringLiteral("Club"), QStringLiteral("2024-02-05"));
        frmMeets* browser = openBrowser();
        auto* types = find<QComboBox>(browser, QStringLiteral("cboMeetType"));
        // key() names no target and goes to the focused widget, so the combo box must have the
        // focus first. From the leading entry, which is no code, the first Down reaches AG and the
        // second HS.
        types->setFocus();
        key(Qt::Key_Down);
        key(Qt::Key_Down); // HS
        return {browser, types, school};
    }
    // In the open Meet Types window: HS (its second row) renamed VAR in the code editor, and the
    // meets of HS carried along.
    void renameHSToVAR(QWidget* codes) {
        // Row 1 is HS as long as AG is the only code before it. Adding JV does not disturb this,
        // since it comes after HS.
        clickCell(find<QTableView>(codes, QStringLiteral("TDBGCodes")), 1, 0);
        // Registered from inside the handler of the Meet Types window, so two modal windows are
        // nested here. It has to precede the click on SSCTool(1), which does not return until the
        // code editor is closed.
        onNextModal([](QWidget* editor) {
            typeOver(find<QLineEdit>(editor, QStringLiteral("txtCode")), QStringLiteral("VAR"));
            click(find<QPushButton>(editor, QStringLiteral("cmdSave(0)")));
        }, QStringLiteral("frmCodMt"));
        // Answers the question that saving the new code raises. With Yes the meets follow:
        // School's MEET.Type goes from HS to VAR.
        script().answer(MsgResult::Yes);
        click(find<QToolButton>(codes, QStringLiteral("SSCTool(1)")));
    }
};

// --- The events window ---

TEST_F(MeetWindowsDrivenTest, TheEventsWindowShowsItsMeetAndOffersAtOnceAndLeavingItIsSafe) {
    // Only entry events are added, so MTEVENT has no rows for this meet. That absence, together
    // with the past date, is what brings up the offer.
    const qint32 past = addMeet(QStringLiteral("Spring"), QStringLiteral("2024-03-02"));
    addEvent(QStringLiteral("MTEVENTE"), past, 1);
    addEvent(QStringLiteral("MTEVENTE"), past, 2, 50);
    frmMeets* browser = openBrowser();
    // The meet started before today: result events, of which it has none; the first showing offers
    // the copy of its entry events.
    script().answer(MsgResult::Yes);
    click(tool(browser, 3));
    auto* events = openWindow<frmEvent>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(activeChild(), events);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("There are no Result Events defined for this Meet.\r\nDo you want to copy the Entry Events for use "
                                   "with Results?")});
    EXPECT_TRUE(caption(events).endsWith(QStringLiteral("Spring  - Yards")));
    EXPECT_EQ(eventGrid(events)->model()->rowCount(), 2);
    // Counts the rows in the result table itself: the two events were really copied, not just
    // shown from MTEVENTE.
    EXPECT_EQ(count(QStringLiteral("MTEVENT WHERE Meet = ?"), {past}), 2);

    // Left with the browser active: by its frame, then by Esc after the Events command again.
    QPointer<frmEvent> watched = events;
    activate(browser);
    // Drops the copy question recorded earlier, so that the checks for no messages below see only
    // what happens from here on.
    script().clear();
    // Activated again, it keeps its caption and offers nothing more.
    activate(events);
    EXPECT_EQ(activeChild(), events);
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_TRUE(caption(events).endsWith(QStringLiteral("Spring  - Yards")));
    activate(browser);
    closeFrame(events);
    // A closed window may be deleted at once or merely hidden for now. The QPointer turns null on
    // deletion, so both outcomes count as closed and no dead pointer is used.
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_EQ(activeChild(), browser);
    EXPECT_TRUE(script().messages().isEmpty());
    click(tool(browser, 3));
    watched = openWindow<frmEvent>();
    ASSERT_FALSE(watched.isNull());
    // The click puts the keyboard focus in the events window, so that Esc goes there and not to
    // the browser.
    clickCell(eventGrid(watched), 0, 0);
    key(Qt::Key_Escape);
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_EQ(activeChild(), browser);
    // "Exit to Main Form" closes both.
    click(tool(browser, 3));
    watched = openWindow<frmEvent>();
    ASSERT_FALSE(watched.isNull());
    QPointer<frmMeets> list = browser;
    EXPECT_EQ(tool(watched, 6)->toolTip(), QStringLiteral("Exit to Main Form"));
    // Unlike the frame's close and Esc, which returned to the browser, this command must take the
    // browser with it and leave no child window open.
    click(tool(watched, 6));
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_TRUE(list.isNull() || !list->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
}

// Each of the three parts switches the current meet to Other while a modal window is open and then
// saves. The change must reach the meet the window was opened for, and Other must stay untouched.
TEST_F(MeetWindowsDrivenTest, EventCommandsActOnTheMeetShownWhenAnotherBecameCurrentMeanwhile) {
    const qint32 shown = addMeet(QStringLiteral("Shown"), QStringLiteral("2031-05-03"));
    const qint32 other = addMeet(QStringLiteral("Other"), QStringLiteral("2031-06-07"));
    const qint32 source = addMeet(QStringLiteral("Source"), QStringLiteral("2030-01-04"));
    addEvent(QStringLiteral("MTEVENTE"), shown, 1);
    // Number 7 occurs in no other meet here, so finding MtEv = 7 in Shown later proves that it
    // came from Source.
    addEvent(QStringLiteral("MTEVENTE"), source, 7, 200);
    frmMeets* browser = openBrowser();
    selectMeet(browser, shown);
    click(tool(browser, 3));
    auto* events = openWindow<frmEvent>();
    ASSERT_NE(events, nullptr);
    // The meets lie ahead of today, so the window shows entry events. The counts below look in
    // MTEVENTE and would mean nothing if result events were shown.
    ASSERT_TRUE(find<QRadioButton>(events, QStringLiteral("SSOType(0)"))->isChecked());

    // The event editor: another meet becomes current while it is open.
    onNextModal([this, other](QWidget* editor) {
        // The switch has to happen inside the handler, after the editor has opened and before it
        // saves. Done before the click, it would only test opening the window for another meet.
        workspace().setCurrentMeet(other);
        click(find<QRadioButton>(editor, QStringLiteral("SSOAge(0)")));
        click(find<QRadioButton>(editor, QStringLiteral("SSOptDist(2)")));
        click(find<QRadioButton>(editor, QStringLiteral("SSOptStroke(2)")));
        click(find<QRadioButton>(editor, QStringLiteral("SSOSex(1)")));
        click(find<QPushButton>(editor, QStringLiteral("cmdSave(0)")));
        // cmdSave(0) stores the event and cmdSave(1) leaves the editor. One event is stored, so
        // Shown goes from 1 to 2.
        click(find<QPushButton>(editor, QStringLiteral("cmdSave(1)")));
    }, QStringLiteral("frmEvntAdd"));
    click(tool(events, 0));
    EXPECT_EQ(count(QStringLiteral("MTEVENTE WHERE Meet = ?"), {shown}), 2);
    EXPECT_EQ(count(QStringLiteral("MTEVENTE WHERE Meet = ?"), {other}), 0);

    // The copy window, likewise.
    workspace().setCurrentMeet(shown);
    // Lets the events window take in the change back to Shown before its caption is read and the
    // next command is given.
    settle();
    ASSERT_TRUE(caption(events).contains(QStringLiteral("Shown")));
    onNextModal([this, other](QWidget* copy) {
        workspace().setCurrentMeet(other);
        auto* meets = find<QComboBox>(copy, QStringLiteral("cboMeets"));
        // Matching on part of the text finds the entry whatever else it shows beside the meet's
        // name.
        pick(meets, meets->findText(QStringLiteral("Source"), Qt::MatchContains));
        click(find<QPushButton>(copy, QStringLiteral("cmdDone(0)")));
        click(find<QPushButton>(copy, QStringLiteral("cmdDone(1)")));
    }, QStringLiteral("frmCopyEvents"));
    // The copy raises its questions while the click below is still running, so both answers are
    // queued ahead of it.
    script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    click(tool(events, 5));
    EXPECT_EQ(count(QStringLiteral("MTEVENTE WHERE Meet = ? AND MtEv = 7"), {shown}), 1);
    EXPECT_EQ(count(QStringLiteral("MTEVENTE WHERE Meet = ?"), {other}), 0);

    // The meet record edited from the browser is the selected one.
    activate(browser);
    // Makes Shown the highlighted meet again, since the copy step left Other as the current one.
    // The handler then switches to Other once more before the new name is saved.
    selectMeet(browser, shown);
    onNextModal([this, other](QWidget* editor) {
        workspace().setCurrentMeet(other);
        typeOver(find<QLineEdit>(editor, QStringLiteral("txtName")), QStringLiteral("Renamed"));
        click(find<QPushButton>(editor, QStringLiteral("SSComSave(0)")));
    }, QStringLiteral("frmMeetMaint"));
    click(tool(browser, 1));
    EXPECT_EQ(value(QStringLiteral("SELECT MName FROM MEET WHERE Meet = ?"), {shown}).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(value(QStringLiteral("SELECT MName FROM MEET WHERE Meet = ?"), {other}).toString(), QStringLiteral("Other"));
}

// The double click opens the editor on event 1 and cmdNext moves it to event 2. After leaving, the
// highlight is expected on row 0, where editing began, not on the row last shown in the editor.
TEST_F(MeetWindowsDrivenTest, TheEditorStepsThroughTheEventsAndTheListComesBackToTheEditedOne) {
    const qint32 meet = addMeet(QStringLiteral("Spring"), QStringLiteral("2030-03-05"));
    addEvent(QStringLiteral("MTEVENTE"), meet, 1);
    addEvent(QStringLiteral("MTEVENTE"), meet, 2, 50);
    frmMeets* browser = openBrowser();
    click(tool(browser, 3));
    auto* events = openWindow<frmEvent>();
    ASSERT_NE(events, nullptr);
    onNextModal([](QWidget* editor) {
        auto* number = find<QLineEdit>(editor, QStringLiteral("txtNumber"));
        EXPECT_EQ(number->text(), QStringLiteral("1"));
        click(find<QToolButton>(editor, QStringLiteral("cmdNext")));
        EXPECT_EQ(number->text(), QStringLiteral("2"));
        click(find<QPushButton>(editor, QStringLiteral("cmdSave(1)")));
    }, QStringLiteral("frmEvntAdd"));
    doubleClickCell(eventGrid(events), 0, 0);
    EXPECT_EQ(currentRow(eventGrid(events)), 0);
}

// Walks once round the event editor by Tab, recording the names of the controls reached, and
// compares them with the expected order.
TEST_F(MeetWindowsDrivenTest, TabGoesThroughTheEventEditorsFramesInTheirOrder) {
    const qint32 meet = addMeet(QStringLiteral("Spring"), QStringLiteral("2030-03-05"));
    addEvent(QStringLiteral("MTEVENTE"), meet, 1);
    frmMeets* browser = openBrowser();
    selectMeet(browser, meet);
    click(tool(browser, 3));
    auto* events = openWindow<frmEvent>();
    ASSERT_NE(events, nullptr);
    // The controls the keyboard reaches from the number box, an option array counted once.
    QStringList visited;
    onNextModal([&visited](QWidget* editor) {
        click(find<QLineEdit>(editor, QStringLiteral("txtNumber")));
        // The limit of 60 ends the walk if Tab never gets back to the number box. It also ends
        // when the focus leaves the editor or there is none, as isAncestorOf is false for null.
        for (int i = 0; i < 60 && editor->isAncestorOf(focused()); ++i) {
            // Cuts the index off an option array's name: SSOptDist(2) becomes SSOptDist.
            // Neighbours with the same result are then recorded once by the next line.
            const QString name = focused()->objectName().section(QLatin1Char('('), 0, 0);
            if (visited.isEmpty() || visited.last() != name) visited << name;
            // The size check lets the walk get past its starting point. On the return to txtNumber
            // the name is already recorded, which is why the expected list both starts and ends
            // with it.
            if (visited.size() > 1 && name == QStringLiteral("txtNumber")) break;
            key(Qt::Key_Tab);
        }
        click(find<QPushButton>(editor, QStringLiteral("cmdSave(1)")));
    }, QStringLiteral("frmEvntAdd"));
    click(tool(events, 0));
    EXPECT_EQ(visited, (QStringList{"txtNumber", "SSOAge", "SSOptDist", "SSOptStroke", "SSOSex", "cmdSave", "txtNumber"}));
}

// --- The meet record and its date boxes ---

TEST_F(MeetWindowsDrivenTest, TypedDatesAreTakenWhenCompleteAndRefusedWithTheirForm) {
    // With a meet in the table the browser opens without its offer to add the first one, which
    // would need an answer of its own.
    addMeet(QStringLiteral("Existing"), QStringLiteral("2020-01-04"));
    // New meets take the start date as their age-up date.
    if (count(QStringLiteral("OPTIONS")) == 0) addRow(QStringLiteral("OPTIONS"), {{"MtAgeUp", 0}});
    // A row that was already there may hold another setting, so the value is set whether or not
    // the row was just added.
    workspace().database().execute(QStringLiteral("UPDATE OPTIONS SET MtAgeUp = 0"));
    frmMeets* browser = openBrowser();
    // The text typed as the start date and the date that all three boxes should then agree on.
    struct Case {
        const char* start;
        QDate taken;
    };
    // The end and age-up boxes follow the start date the user typed, never a part of it.
    const Case cases[] = {{"12/10/2024", QDate(2024, 12, 10)}, {"Jan 10, 2019", QDate(2019, 1, 10)}};
    // A beginning such as 12/10/20 could itself pass for a date. The end and age-up boxes must
    // still finish on December 10, 2024. The handler is registered anew on each pass because it
    // serves one modal window.
    for (const Case& c : cases) {
        onNextModal([&](QWidget* editor) {
            typeOver(dateBox(editor, 0)->lineEdit(), QString::fromLatin1(c.start));
            EXPECT_EQ(dateBox(editor, 1)->date(), c.taken) << c.start;
            EXPECT_EQ(dateBox(editor, 2)->date(), c.taken) << c.start;
            click(find<QPushButton>(editor, QStringLiteral("SSComSave(1)")));
        }, QStringLiteral("frmMeetMaint"));
        click(tool(browser, 0));
    }

    // A date that is none says how a date is typed; an end before the start is stored as typed.
    onNextModal([&](QWidget* editor) {
        typeOver(find<QLineEdit>(editor, QStringLiteral("txtName")), QStringLiteral("Summer"));
        auto* course = find<QComboBox>(editor, QStringLiteral("CSCboCourse"));
        course->setFocus();
        key(Qt::Key_Down);
        typeOver(dateBox(editor, 0)->lineEdit(), QStringLiteral("3/5/2024"));
        QLineEdit* end = dateBox(editor, 1)->lineEdit();
        // The first save is refused, as February has no 30th, and the editor stays open so that
        // the end date can be typed again. The second end date is a day before the start of
        // 3/5/2024, and this save closes the editor.
        end->selectAll();
        typeOver(end, QStringLiteral("2/30/2024"));
        click(find<QPushButton>(editor, QStringLiteral("SSComSave(0)")));
        end->selectAll();
        typeOver(end, QStringLiteral("3/4/2024"));
        click(find<QPushButton>(editor, QStringLiteral("SSComSave(0)")));
        EXPECT_FALSE(editor->isVisible());
    }, QStringLiteral("frmMeetMaint"));
    script().clear();
    click(tool(browser, 0));
    // Exactly one message is expected, from the refused save. The end before the start raises
    // none.
    EXPECT_EQ(script().messages(), (QStringList{QStringLiteral("Invalid End Date\rType the date as ") +
                                                DateBox::formText() +
                                                QStringLiteral(" or pick it from the calendar.")}));
    // End is quoted because it is a keyword in SQL.
    EXPECT_EQ(value(QStringLiteral("SELECT \"End\" FROM MEET WHERE MName = 'Summer'")).toDate(), QDate(2024, 3, 4));
    // The meet has one row of its own in tblEvents. For this Type the Athlete column holds the
    // meet's number, not a swimmer's.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblEvents WHERE Type = 2 AND Athlete = "
                                   "(SELECT Meet FROM MEET WHERE MName = 'Summer')")).toInt(), 1);
}

TEST_F(MeetWindowsDrivenTest, EveryDateBoxReadsTheSystemsOrder) {
    kvrtest::useDateOrder(1); // day first
    addMeet(QStringLiteral("Early"), QStringLiteral("2020-01-04"));
    // The two dates are January 4 and March 4, placed so that the filter date below separates them
    // only when read day first.
    addMeet(QStringLiteral("Late"), QStringLiteral("2020-03-04"));
    frmMeets* browser = openBrowser();
    click(find<QCheckBox>(browser, QStringLiteral("chkSince")));
    // Day first this is February 1, which leaves out Early. Read month first it would be January
    // 2, and both meets would be listed.
    typeOver(find<DateBox>(browser, QStringLiteral("txtSince"))->lineEdit(), QStringLiteral("01/02/2020"));
    EXPECT_EQ(column(fixedGrid(browser), 0), QStringList{QStringLiteral("Late")});
    onNextModal([&](QWidget* editor) {
        typeOver(dateBox(editor, 0)->lineEdit(), QStringLiteral("10/12/2024"));
        // Day first gives December 10; month first would give October 12. Both readings are valid
        // dates, so only the value shows which order was used.
        EXPECT_EQ(dateBox(editor, 0)->date(), QDate(2024, 12, 10));
        EXPECT_EQ(dateBox(editor, 0)->lineEdit()->placeholderText(), QStringLiteral("dd/mm/yyyy"));
        click(find<QPushButton>(editor, QStringLiteral("SSComSave(1)")));
    }, QStringLiteral("frmMeetMaint"));
    click(tool(browser, 0));
}

// --- The Meet Browser ---

TEST_F(MeetWindowsDrivenTest, AnAddedMeetBecomesTheCurrentMeet) {
    addMeet(QStringLiteral("Alpha"), QStringLiteral("2024-01-05"));
    addMeet(QStringLiteral("Bravo"), QStringLiteral("2024-03-05"));
    frmMeets* browser = openBrowser();
    onNextModal([&](QWidget* editor) {
        typeOver(find<QLineEdit>(editor, QStringLiteral("txtName")), QStringLiteral("Charlie"));
        find<QComboBox>(editor, QStringLiteral("CSCboCourse"))->setFocus();
        key(Qt::Key_Down);
        // February 1 lies between the other two meets, so in a list by date the new meet is
        // neither first nor last. A highlight that just went to an end of such a list would be
        // noticed.
        typeOver(dateBox(editor, 0)->lineEdit(), QStringLiteral("2/1/2024"));
        click(find<QPushButton>(editor, QStringLiteral("SSComSave(0)")));
    }, QStringLiteral("frmMeetMaint"));
    click(tool(browser, 0));
    const qint32 charlie = value(QStringLiteral("SELECT Meet FROM MEET WHERE MName = 'Charlie'")).toInt();
    // A missing meet reads as 0, and without this check two zeros could match below and pass.
    ASSERT_NE(charlie, 0);
    // The workspace and the browser's highlight are separate states, and both have to move to the
    // new meet.
    EXPECT_EQ(workspace().currentMeet(), charlie);
    EXPECT_EQ(selectedMeet(browser), charlie);
}

TEST_F(MeetWindowsDrivenTest, TheBrowsersGridsKeepTheirSmallFontUnderHeadingsInTheProgramsFontAndTabRunsThroughTheFilters) {
    addMeet(QStringLiteral("Alpha"), QStringLiteral("2024-01-05"));
    frmMeets* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    for (QTableView* grid : {fixedGrid(browser), find<QTableView>(browser, QStringLiteral("TDBGMeets"))}) {
        // The size is checked on both halves of the browser's list, the fixed columns and the
        // scrolling ones, since each is a grid with its own font.
        EXPECT_EQ(grid->font().pointSize(), 8) << qPrintable(grid->objectName());
        // The headings are not shrunk with the rows: they keep the font every other heading has.
        EXPECT_EQ(grid->horizontalHeader()->font().toString(), QApplication::font(grid->horizontalHeader()).toString())
            << qPrintable(grid->objectName());
    }
    // The letters take no focus: Tab runs from the filters into the grid (where it steps through the cells).
    find<QComboBox>(browser, QStringLiteral("cboCourse"))->setFocus(Qt::TabFocusReason);
    settle();
    QStringList reached;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        QWidget* w = focused();
        ASSERT_NE(w, nullptr);
        // Inside a date box the focus sits on a child widget, so the name is taken from the
        // DateBox around it. This is how txtSince gets into the list.
        reached << (qobject_cast<DateBox*>(w->parentWidget()) ? w->parentWidget()->objectName() : w->objectName());
    }
    EXPECT_EQ(reached, (QStringList{"cboMeetType", "txtSince", "chkSince", "TDBGMeetsFixed"}));
}

TEST_F(MeetWindowsDrivenTest, AnEmptyBrowserOffersTheEditorAndItsCommandsNeedAMeet) {
    // Cancel leaves the browser empty; Edit and Delete by their buttons say there is no meet.
    script().answer(MsgResult::Cancel);
    // The question comes up while the browser is opening, so the answer had to be queued before
    // this call.
    frmMeets* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Since there are no meets setup yet, KVR-E will take you directly to the Meet Add Form.\r\r"
                                   "You can simply click Cancel if you do not wish to add a Meet at this time.")});
    // The mask leaves only the button bits of the style, so an icon or default button does not
    // affect the comparison.
    EXPECT_EQ(script().last().style & mb::ButtonsMask, mb::OKCancel);
    EXPECT_TRUE(column(fixedGrid(browser), 0).isEmpty());
    script().clear();
    click(tool(browser, 1));
    click(tool(browser, 2));
    EXPECT_EQ(script().messages(), (QStringList{QStringLiteral("No meets have been setup yet."), QStringLiteral("No meets have been setup yet.")}));

    // Opened again, OK takes the user to the editor; the meet saved there is listed and current.
    closeFrame(browser);
    script().clear();
    script().answer(MsgResult::OK);
    // Set by the handler and checked afterwards. Without it the test could not tell an editor that
    // never opened from one that did its work.
    bool edited = false;
    onNextModal([&](QWidget* editor) {
        edited = true;
        typeOver(find<QLineEdit>(editor, QStringLiteral("txtName")), QStringLiteral("Spring Open"));
        find<QComboBox>(editor, QStringLiteral("CSCboCourse"))->setFocus();
        key(Qt::Key_Down);
        typeOver(dateBox(editor, 0)->lineEdit(), QStringLiteral("3/3/2024"));
        script().answer(MsgResult::No); // the default events offered to the first meet
        click(find<QPushButton>(editor, QStringLiteral("SSComSave(0)")));
    }, QStringLiteral("frmMeetMaint"));
    browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(edited);
    // Only the first message is compared, because saving the first meet asks a further question
    // about default events.
    EXPECT_EQ(script().messages().value(0), QStringLiteral("Since there are no meets setup yet, KVR-E will take you directly to the Meet Add Form.\r\r"
                                   "You can simply click Cancel if you do not wish to add a Meet at this time."));
    EXPECT_EQ(column(fixedGrid(browser), 0), QStringList{QStringLiteral("Spring Open")});
    EXPECT_EQ(workspace().currentMeet(), selectedMeet(browser));
    EXPECT_EQ(workspace().currentMeet(), value(QStringLiteral("SELECT Meet FROM MEET WHERE MName = 'Spring Open'")).toInt());
    // Back from the editor, the browser does not offer it again.
    const qsizetype asked = script().messages().size();
    activate(browser);
    EXPECT_EQ(script().messages().size(), asked);
}

// Renames the code the filter stands on while the browser is open. The list must drop HS, stay on
// the code under its new name and go on showing the same meet.
TEST_F(MeetWindowsDrivenTest, ARenamedMeetTypeKeepsTheFilterOnIt) {
    const auto [browser, types, school] = browserFilteredToHS();
    ASSERT_EQ(column(fixedGrid(browser), 0).size(), 1);

    // Meet Types: HS renamed VAR, the meets carried along.
    onNextModal([this](QWidget* codes) {
        renameHSToVAR(codes);
        // The menu call below waits for this window, so the handler has to close it.
        codes->close();
    }, QStringLiteral("frmCodes"));
    menu(QStringLiteral("mnuCodes"));
    EXPECT_EQ(value(QStringLiteral("SELECT Type FROM MEET WHERE Meet = ?"), {school}).toString(), QStringLiteral("VAR"));
    EXPECT_EQ(types->findData(QStringLiteral("HS")), -1);
    EXPECT_EQ(types->currentData().toString(), QStringLiteral("VAR"));
    ASSERT_EQ(column(fixedGrid(browser), 0), QStringList{QStringLiteral("School")});
    // The row is checked by its meet number too, so that it is School's own record and not one
    // that merely has the same name.
    EXPECT_EQ(meetList(browser)->rows().value(0).Meet, school);
}

// A code added in Meet Types shows in the open browser's list at once; a rename after it keeps the
// browser's filter on the renamed code.
TEST_F(MeetWindowsDrivenTest, AnAddedMeetTypeShowsInTheBrowserAndARenameAfterItKeepsTheFilter) {
    const auto [browser, types, school] = browserFilteredToHS();
    ASSERT_EQ(types->currentData().toString(), QStringLiteral("HS"));
    // Reads the codes from the combo box at the moment of each call. It starts at 1 to skip the
    // leading entry, which is no code.
    const auto listed = [types] {
        QStringList codes;
        for (int i = 1; i < types->count(); ++i) codes << types->itemData(i).toString();
        return codes;
    };

    // Meet Types: JV added; then HS renamed VAR, the window still open.
    QStringList afterAdd;
    onNextModal([&](QWidget* codes) {
        onNextModal([](QWidget* editor) {
            click(find<QLineEdit>(editor, QStringLiteral("txtCode")));
            type(QStringLiteral("JV"));
            click(find<QLineEdit>(editor, QStringLiteral("txtDesc")));
            type(QStringLiteral("Junior Varsity"));
            click(find<QPushButton>(editor, QStringLiteral("cmdSave(0)")));
        }, QStringLiteral("frmCodMt"));
        click(find<QToolButton>(codes, QStringLiteral("SSCTool(0)")));
        // Read while Meet Types is still open: the browser must have the new code already, not
        // just after the window closes.
        afterAdd = listed();
        renameHSToVAR(codes);
        codes->close();
    }, QStringLiteral("frmCodes"));
    menu(QStringLiteral("mnuCodes"));
    EXPECT_EQ(afterAdd, (QStringList{QStringLiteral("AG"), QStringLiteral("HS"), QStringLiteral("JV")}));
    // The rename also moves the code. HS was entry 2 and VAR is entry 3, so a filter kept by
    // position would now stand on JV.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("AG"), QStringLiteral("JV"), QStringLiteral("VAR")}));
    EXPECT_EQ(types->currentData().toString(), QStringLiteral("VAR"));
    EXPECT_EQ(column(fixedGrid(browser), 0), QStringList{QStringLiteral("School")});
}

TEST_F(MeetWindowsDrivenTest, EscOnAnOpenFilterListClosesTheListFirst) {
    addMeet(QStringLiteral("Alpha"), QStringLiteral("2024-01-05"));
    QPointer<frmMeets> browser = openBrowser();
    auto* course = find<QComboBox>(browser, QStringLiteral("cboCourse"));
    course->setFocus();
    // Alt+Down opens the list without changing the selection. The popup check after it makes sure
    // that the first Esc has a list to close.
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Ends the test before the pointer is used if the first Esc closed the browser as well.
    ASSERT_FALSE(browser.isNull());
    EXPECT_TRUE(browser->isVisible());
    key(Qt::Key_Escape);
    EXPECT_TRUE(browser.isNull() || !browser->isVisible());
}

TEST_F(MeetWindowsDrivenTest, ThePrintMenuAndButtonShowTheMeetListReport) {
    frmMeets* browser = nullptr;
    script().answer(MsgResult::Cancel); // the empty list's offer of the editor
    browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    script().clear();
    click(tool(browser, 6));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("No meets have been setup yet.")});

    // The browser is not reopened after this, so its Print button has to find a meet that was
    // added to the table meanwhile.
    addMeet(QStringLiteral("Alpha"), QStringLiteral("2024-01-05"));
    int shown = 0;
    // Used for both ways of printing. The counter must reach 2, so a report that fails to open
    // from either the button or the menu is noticed.
    const auto closeReport = [&shown](QWidget* report) {
        ++shown;
        report->close();
    };
    onNextModal(closeReport, QStringLiteral("frmRptMeets"));
    click(tool(browser, 6));
    // Print > Meet Reports: the menu opened by a click, the item by its access key.
    auto* bar = browser->findChild<QMenuBar*>();
    auto* print = browser->findChild<QMenu*>(QStringLiteral("mnuPrint"));
    ASSERT_TRUE(bar && print);
    // Clicks the middle of the menu's title on the bar. The popup check below then makes sure the
    // access key goes to an open menu.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(print->menuAction()).center());
    settle();
    ASSERT_EQ(QApplication::activePopupWidget(), print);
    onNextModal(closeReport, QStringLiteral("frmRptMeets"));
    QTest::keyClick(print, Qt::Key_M);
    settle();
    EXPECT_EQ(shown, 2);
}

// --- Entries by Name ---

TEST_F(MeetWindowsDrivenTest, PrintingFromEntriesLeavesTheBrowserOnItsMeet) {
    const qint32 entered = addMeet(QStringLiteral("Entered"), QStringLiteral("2031-05-03"));
    const qint32 other = addMeet(QStringLiteral("Other"), QStringLiteral("2031-06-07"));
    addEvent(QStringLiteral("MTEVENTE"), entered, 1);
    frmMeets* browser = openBrowser();
    selectMeet(browser, entered);
    click(tool(browser, 4));
    auto* entries = openWindow<frmEntNa>();
    ASSERT_NE(entries, nullptr);
    activate(browser);
    selectMeet(browser, other);
    activate(entries);
    onNextModal([](QWidget* report) { report->close(); }, QStringLiteral("frmRptMeet"));
    click(tool(entries, 5));
    EXPECT_EQ(workspace().currentMeet(), other);
    EXPECT_EQ(selectedMeet(browser), other);
}

// Steps with F4 and F5 between two swimmers, so one key press each way reaches an end of the list
// and the next must stay there. The exit command then closes the entries window and the browser
// together.
TEST_F(MeetWindowsDrivenTest, EntriesStepThroughTheSwimmersAndExitToTheMainForm) {
    const qint32 meet = addMeet(QStringLiteral("Spring"), QStringLiteral("2031-05-03"));
    addEvent(QStringLiteral("MTEVENTE"), meet, 1, 100, 1, QStringLiteral("X"));
    const qint32 ann = workspace().currentSwimmer();
    const qint32 bob = addSwimmer(QStringLiteral("Stone"), QStringLiteral("Bob"), QStringLiteral("M"));
    QPointer<frmMeets> browser = openBrowser();
    click(tool(browser, 4));
    QPointer<frmEntNa> entries = openWindow<frmEntNa>();
    ASSERT_FALSE(entries.isNull());
    EXPECT_EQ(highlightedSwimmer(entries), ann);
    // Gives the swimmer grid the keyboard focus before the function keys are sent.
    clickCell(athleteGrid(entries), 0, 0);
    key(Qt::Key_F4); // stays on the first
    EXPECT_EQ(highlightedSwimmer(entries), ann);
    key(Qt::Key_F5);
    EXPECT_EQ(highlightedSwimmer(entries), bob);
    key(Qt::Key_F5); // stays on the last
    EXPECT_EQ(highlightedSwimmer(entries), bob);
    key(Qt::Key_F4, Qt::ShiftModifier); // only without Shift, Ctrl (the frame's close) or Alt
    ASSERT_FALSE(entries.isNull());
    EXPECT_EQ(highlightedSwimmer(entries), bob);
    click(tool(entries, 0));
    EXPECT_TRUE(entries.isNull() || !entries->isVisible());
    EXPECT_TRUE(browser.isNull() || !browser->isVisible());
    EXPECT_TRUE(childWindows().isEmpty());
}

// Leaves a typed time in three ways: by a key that changes the swimmer, by a click on another
// swimmer and by closing the window. Each time it must be stored for the swimmer and event it was
// typed for, before the window moves on.
TEST_F(MeetWindowsDrivenTest, ATypedTimeIsStoredForTheCellItWasTypedIn) {
    const qint32 meet = addMeet(QStringLiteral("Spring"), QStringLiteral("2031-05-03"));
    const qint32 ann = workspace().currentSwimmer();
    const qint32 bea = addSwimmer(QStringLiteral("Stone"), QStringLiteral("Bea"));
    const qint32 free = addEvent(QStringLiteral("MTEVENTE"), meet, 1);
    // The two events fill rows 0 and 1 of the entry grid, which is how the clicks below choose
    // between free and back.
    const qint32 back = addEvent(QStringLiteral("MTEVENTE"), meet, 2, 100, 2);
    frmMeets* browser = openBrowser();
    click(tool(browser, 4));
    QPointer<frmEntNa> entries = openWindow<frmEntNa>();
    ASSERT_FALSE(entries.isNull());
    ASSERT_EQ(highlightedSwimmer(entries), ann);
    // A null result means that no time is stored. The checks use isNull for this, since toInt
    // would turn it into 0.
    const auto score = [this, meet](qint32 athlete, qint32 event) {
        return value(QStringLiteral("SELECT Score FROM ENTRY WHERE Meet = ? AND Athlete = ? AND MtEvent = ?"),
                     {meet, athlete, event});
    };

    // Typed and not left: F5 steps to the next swimmer after storing it for the first.
    clickCell(entryGrid(entries), 0, EntryGridModel::MtEv);
    type(QStringLiteral("1:05.32"));
    key(Qt::Key_F5);
    EXPECT_EQ(highlightedSwimmer(entries), bea);
    // Times are stored in hundredths of a second: 1:05.32 is 65.32 seconds, hence 6532.
    EXPECT_EQ(score(ann, free).toInt(), 6532);
    // Bea is highlighted by now, so a time stored only after the step would have ended up with
    // her.
    EXPECT_TRUE(score(bea, free).isNull());

    // Typed, then a click on another swimmer: stored for the swimmer and event it was typed for.
    clickCell(entryGrid(entries), 1, EntryGridModel::MtEv);
    // Typed for Bea in the row of back. The click that follows changes the swimmer, yet the time
    // must not go to Ann.
    type(QStringLiteral("1:10.00"));
    clickCell(athleteGrid(entries), 0, 0);
    EXPECT_EQ(highlightedSwimmer(entries), ann);
    EXPECT_EQ(score(bea, back).toInt(), 7000);
    EXPECT_TRUE(score(ann, back).isNull());

    // Typed, then the window closed by its frame: stored first.
    clickCell(entryGrid(entries), 1, EntryGridModel::MtEv);
    type(QStringLiteral("1:20.00"));
    closeFrame(entries);
    EXPECT_TRUE(entries.isNull() || !entries->isVisible());
    // Read from the database after the window is gone, so the time was stored as part of closing:
    // 80 seconds give 8000.
    EXPECT_EQ(score(ann, back).toInt(), 8000);
}

} // namespace

namespace {

// Shows a favorite that has a meet type and course, then one that has neither. In this order
// anything left over in the boxes from the first would show up in the second.
TEST_F(MeetWindowsDrivenTest, EditingAFavoriteWithoutTypeOrCourseShowsAndKeepsThemEmpty) {
    // The meet type box shows a code with its description, so C needs a row in CODE to appear as
    // "C  Champs".
    addRow("CODE", {{"Abbr", "C"}, {"Desc", "Champs"}, {"Type", 3}});
    addRow("FAVORITES", {{"FavName", "Champs"}, {"FavMeetType", "C"}, {"FavCourse", session().gCourses.value(1)}});
    addRow("FAVORITES", {{"FavName", "Open"}, {"FavMeetType", ""}, {"FavCourse", ""}});
    QStringList shown;
    onNextModal(
        [&](QWidget* w) {
            auto* grid = find<QTableView>(w, "TDBGFav");
            auto* type = find<QComboBox>(w, "CSCboMeetType");
            auto* course = find<QComboBox>(w, "CSCboCourse");
            for (int row : {0, 1}) {
                clickCell(grid, row, 0);
                click(find<QToolButton>(w, "SSCTool(1)"));
                shown << type->currentText() + "|" + course->currentText();
                // Champs is left without saving. Open is saved with nothing changed, so the
                // database check at the end sees what an untouched save writes.
                click(find<QPushButton>(w, row == 0 ? "cmdSave(1)" : "cmdSave(0)"));
            }
            click(find<QToolButton>(w, "SSCTool(5)"));
        },
        "frmFav");
    script().answer(MsgResult::No); // leaving without a default asks
    menu("mnuFavorites");
    settle();
    EXPECT_EQ(shown, (QStringList{"C  Champs|" + session().gCourses.value(1), "|"}));
    // Joining with NULL gives NULL in SQL, so the single bar proves that both columns hold empty
    // text and that neither was turned into NULL.
    EXPECT_EQ(value("SELECT FavMeetType || '|' || FavCourse FROM FAVORITES WHERE FavName = 'Open'").toString(), "|");
}

} // namespace
