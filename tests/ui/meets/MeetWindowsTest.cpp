/*
 * Drives the meet windows as a user would, with clicks, typed text and keys, and then checks the
 * grids, the scripted prompts, the workspace and the database rows. Tests store their rows first
 * and open a window second, since several checks concern what the window shows on opening. Answers
 * to prompts and handlers for modal dialogs are set up before the action that raises them, because
 * that action returns after the dialog has closed. The fixtures for meet types, favourites and
 * events build on one base fixture and add their own starting rows and ways of opening their
 * window.
 */
#include "ui/meets/MeetWindowTest.h"
#include "support/EnterMovesOn.h"

#include "core/app/basUtil.h"
#include "core/meets/Entries.h"
#include "core/meets/Events.h"
#include "core/meets/Favorites.h"
#include "core/meets/MeetList.h"
#include "core/meets/MeetTypes.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "support/ScriptedPrompt.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/app/frmMDI.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

using namespace kvr;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

// Adds nothing to its base but gives the tests their suite name and the fixtures further down a
// common parent. A fixture derived from it inherits its helpers, not its tests: TEST_F ties a test
// to the one class it names.
class MeetWindowsTest : public meetstest::MeetWindowTest {};

// The browser in a main window of the smallest screen the program is made for.
class MeetBrowserSmallTest : public meetstest::MeetWindowTest {
protected:
    QSize mainWindowSize() const override { return QSize(800, 600); }
};

// Window > Cascade, chosen with clicks on the browser's own menu, leaves every child window (the
// browser, which asks for more height than the area has, among them) inside the main window's area.
TEST_F(MeetBrowserSmallTest, CascadeKeepsEveryWindowInsideTheArea) {
    storeMeet("Alpha", QDate(2024, 1, 5));
    // Opens another child window besides the browser, so that the cascade has at least two windows
    // to place, as the ASSERT_GE further down requires.
    menu(QStringLiteral("mnuAthlete"));
    frmMeets* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    auto* bar = browser->findChild<QMenuBar*>();
    auto* window = browser->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_TRUE(bar && window);
    // A menu bar draws its entries itself and has no child widget for each, so the click is aimed
    // at the middle of the rectangle the bar reports for this menu's action.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->menuAction()).center());
    // The popup has to be on screen before the position of an entry in it can be clicked. The wait
    // runs the event loop for up to three seconds and fails the test if the menu does not appear.
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->isVisible(); }, 3000));
    // QList::value returns a null pointer for an empty menu instead of reading past the end, and
    // the ASSERT that follows catches it. Cascade is expected to be the first entry.
    QAction* cascade = window->actions().value(0);
    ASSERT_TRUE(cascade && cascade->objectName() == "mnuCascade");
    QTest::mouseClick(window, Qt::LeftButton, {}, window->actionGeometry(cascade).center());
    settle();
    QMdiArea* area = main().mdiArea();
    ASSERT_GE(area->subWindowList().size(), 2);
    for (QMdiSubWindow* sub : area->subWindowList()) {
        const QRect frame = sub->geometry();
        // A subwindow's geometry is relative to the area's viewport, so it can be compared with
        // the viewport's rect, which starts at 0,0. The whole frame has to lie inside, title bar
        // and borders included.
        EXPECT_TRUE(area->viewport()->rect().contains(frame))
            << sub->widget()->objectName().toStdString() << " " << frame.x() << "," << frame.y() << " "
            << frame.width() << "x" << frame.height() << " in " << area->viewport()->width() << "x"
            << area->viewport()->height();
    }
}

TEST_F(MeetWindowsTest, GridColumnsFixedPartAndOpeningOrder) {
    storeMeet("Alpha", QDate(2024, 1, 5));
    const qint32 bravo = storeMeet("Bravo", QDate(2024, 3, 5));
    // The fifth column of the row, the type "G", is what keeps this meet out of the list. Its date
    // lies between the other two, so if it were listed it would appear as the middle row.
    storeMeet("Goals", QDate(2024, 2, 5), "Y", "G");
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Meet Browser");
    QTableView* fixed = fixedGrid(list);
    auto* right = find<QTableView>(list, "TDBGMeets");
    QAbstractItemModel* model = right->model();
    const QStringList captions = {"Meet Name", "Start\nDate", "Course", "Type", "End\nDate", "AgeUp\nDate", "Since\nDate", "Location"};
    const QList<int> widths = {2940, 1050, 720, 480, 1050, 1050, 1050, 2000};
    // The designed widths are static data of the window class, given in twips, 1440 to the inch.
    // At 96 dots per inch the name column's 2940 twips come to 2940 * 96 / 1440 = 196 pixels.
    const QList<GridColumn> columns = frmMeets::gridColumns();
    ASSERT_EQ(columns.size(), 8);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_EQ(columns[c].widthTwips, widths[c]);
        // The browser shows one table through two views side by side. Column numbers run from 0 to
        // 7 in both: the fixed view hides 3 and up, the right one hides 0 to 2, so each column is
        // visible in exactly one of them.
        EXPECT_EQ(fixed->isColumnHidden(c), c >= 3) << c;
        EXPECT_EQ(right->isColumnHidden(c), c < 3) << c;
        QTableView* shown = c < 3 ? fixed : right;
        // At least the designed width: a column widens to its heading or its cells.
        EXPECT_GE(shown->columnWidth(c), twipsToPixels(widths[c], list->logicalDpiX())) << c;
    }
    EXPECT_EQ(fixed->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // The fixed part shows its three columns whole.
    EXPECT_GE(fixed->width(), fixed->horizontalHeader()->length() + 2 * fixed->frameWidth());
    // Newest first, the start-date heading yellow, goals meets left out, the medium date.
    EXPECT_EQ(column(fixed, 0), (QStringList{"Bravo", "Alpha"}));
    EXPECT_EQ(yellowHeading(fixed), 1);
    EXPECT_EQ(model->index(0, MeetListModel::Start).data().toString(), "05-Mar-24");
    // The selected row is the current meet.
    EXPECT_EQ(currentRow(fixed), 0);
    EXPECT_EQ(workspace().currentMeet(), bravo);
}

TEST_F(MeetWindowsTest, HeaderClicksSortAndLetterBarMoves) {
    storeMeet("Alpha", QDate(2024, 1, 5), "S");
    // The small initial letter matters: a comparison by character code would put "mid" after
    // "Zulu", while the name sort checked below expects it between "Alpha" and "Zulu".
    const qint32 mid = storeMeet("mid", QDate(2024, 3, 5), "Y");
    storeMeet("Zulu", QDate(2024, 2, 5), "L");
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    QTableView* fixed = fixedGrid(list);
    // The list opens on the start date with the newest first, so this click on the heading already
    // in use turns the order round: January, February, March.
    clickHeading(fixed, 1);
    EXPECT_EQ(column(fixed, 0), (QStringList{"Alpha", "Zulu", "mid"}));
    EXPECT_EQ(yellowHeading(fixed), 1);
    clickHeading(find<QTableView>(list, "TDBGMeets"), 3); // Type: nothing changes
    EXPECT_EQ(column(fixed, 0), (QStringList{"Alpha", "Zulu", "mid"}));
    EXPECT_EQ(yellowHeading(fixed), 1);
    clickHeading(fixed, 0);
    EXPECT_EQ(column(fixed, 0), (QStringList{"Alpha", "mid", "Zulu"}));
    EXPECT_EQ(yellowHeading(fixed), 0);
    // The courses sort as L, S, Y, which gives Zulu, Alpha, mid. That differs from both the date
    // order and the name order, so a click that did nothing would be noticed.
    clickHeading(fixed, 2);
    EXPECT_EQ(column(fixed, 0), (QStringList{"Zulu", "Alpha", "mid"}));
    clickHeading(fixed, 0);
    // The buttons are numbered from 0 for A, so 12 is M and 25 is Z. The list was sorted by name
    // again just before, which puts "mid" in row 1; the capital M finds it despite its small
    // letter.
    click(find<QPushButton>(list, "cmdLetter(12)")); // M
    EXPECT_EQ(currentRow(fixed), 1);
    EXPECT_EQ(workspace().currentMeet(), mid);
    click(find<QPushButton>(list, "cmdLetter(25)")); // Z
    EXPECT_EQ(currentRow(fixed), 2);
    clickCell(fixed, 0, 0);
    // "aa" sorts ahead of "Alpha", so the meet the user is on moves from row 0 to row 1. The
    // selection has to follow the meet and not the row number.
    storeMeet("aa", QDate(2024, 1, 1)); // stored elsewhere: the database tells the list
    settle();
    EXPECT_EQ(column(fixed, 0), (QStringList{"aa", "Alpha", "mid", "Zulu"}));
    EXPECT_EQ(currentRow(fixed), 1); // still on the meet the user was on
    click(find<QPushButton>(list, "cmdLetter(0)"));
    EXPECT_EQ(currentRow(fixed), 0);
}

TEST_F(MeetWindowsTest, FiltersRunTheQuery) {
    storeMeet("Yards", QDate(2024, 1, 5), "Y");
    storeMeet("Yards only", QDate(2024, 1, 6), "YO", "ZQ");
    storeMeet("Long", QDate::currentDate().addDays(-1), "L");
    // The type filter is filled from these rows. Clearing them first makes its length predictable:
    // one entry for no filter, plus ZQ.
    db().execute("DELETE FROM CODE WHERE Type = 3");
    addRow("CODE", {{"Abbr", "ZQ"}, {"Desc", "Test Type"}, {"Type", 3}});
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    QTableView* fixed = fixedGrid(list);
    auto* course = find<QComboBox>(list, "cboCourse");
    ASSERT_EQ(course->count(), 4);
    // Entry 1 covers both yard courses, "Y" and "YO". The later date, 6 January, puts "Yards only"
    // first.
    pick(course, 1);
    EXPECT_EQ(column(fixed, 0), (QStringList{"Yards only", "Yards"}));
    auto* type = find<QComboBox>(list, "cboMeetType");
    ASSERT_EQ(type->count(), 2);
    pick(type, 1);
    EXPECT_EQ(column(fixed, 0), (QStringList{"Yards only"}));
    pick(type, 0);
    pick(course, 0);
    // Two days back lets in the meet dated yesterday and shuts out the two of January 2024. The
    // size of 3 shows that typing the date alone filters nothing; ticking the box applies it.
    typeDate(list, "txtSince", QDate::currentDate().addDays(-2)); // not used until ticked
    EXPECT_EQ(column(fixed, 0).size(), 3);
    click(find<QCheckBox>(list, "chkSince"));
    EXPECT_EQ(column(fixed, 0), (QStringList{"Long"}));
}

// The filters apply as they change and the browser has no default button: Enter in a filter, once
// chosen or typed in, takes the keyboard on as Tab does.
TEST_F(MeetWindowsTest, EnterInAFilterMovesOnAsTabDoes) {
    storeMeet("Yards", QDate(2024, 1, 5), "Y");
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    // Each filter is paired with the way a user fills it in, since a combo box and a date field
    // take input differently. For the date, the lambda gets the field itself, not the window as in
    // the other tests.
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> filters = {
        {"cboCourse", [](QWidget* box) { pick(qobject_cast<QComboBox*>(box), 1); }},
        {"cboMeetType", [](QWidget* box) { pick(qobject_cast<QComboBox*>(box), 0); }},
        {"txtSince", [](QWidget* box) { typeDate(box, QDate(2024, 1, 1)); }},
    };
    for (const auto& [name, fill] : filters) {
        QWidget* field = find<QWidget>(list, name);
        fill(field);
        kvrtest::expectEnterMovesOnAsTab(QString::fromLatin1(name));
    }
    // The values chosen in the loop all admit the one meet: yards, no type, and a date of 1
    // January 2024 against a meet of 5 January. Its row therefore has to be there still.
    EXPECT_EQ(column(fixedGrid(list), 0), QStringList{"Yards"});
}

TEST_F(MeetWindowsTest, EmptyListOffersTheEditorAndCommandsNeedAMeet) {
    // The question comes up while the browser is opening, so the answer has to be in place before
    // openBrowser is called.
    script().answer(MsgResult::Cancel);
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().text,
              "Since there are no meets setup yet, KVR-E will take you directly to the Meet Add Form.\r\r"
              "You can simply click Cancel if you do not wish to add a Meet at this time.");
    // The style word carries more than the buttons, so the mask picks out the button bits before
    // they are compared.
    EXPECT_EQ(script().last().style & mb::ButtonsMask, mb::OKCancel);
    script().clear();
    click(tool(list, 1));
    click(tool(list, 2));
    EXPECT_EQ(script().messages(), (QStringList{"No meets have been setup yet.", "No meets have been setup yet."}));
    // Opened again, OK opens the editor; its refusals come through the prompt, then the meet is saved.
    closeFrame(list);
    script().clear();
    script().answer(MsgResult::OK);
    // The editor runs inside openBrowser, so its handler is registered first. Each click on Save
    // gets past one more check than the last: no name, no course, no start date, then Since ticked
    // without a valid date. The editor stays open after each refusal, which lets the same widget
    // pointers be used throughout.
    expectModal([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmMeetMaint");
        EXPECT_EQ(w->windowTitle(), "Meet Maintenance");
        auto* save = find<QPushButton>(w, "SSComSave(0)");
        click(save);
        typeOver(find<QLineEdit>(w, "txtName"), "Spring Open");
        click(save);
        pick(find<QComboBox>(w, "CSCboCourse"), 1); // YO
        click(save);
        typeDate(w, "SSDateCbo(0)", QDate(2024, 3, 3));
        // The end date follows the start date while adding.
        EXPECT_EQ(dateIn(w, "SSDateCbo(1)"), QDate(2024, 3, 3));
        typeDate(w, "SSDateCbo(1)", QDate(2024, 3, 5));
        click(find<QCheckBox>(w, "SSChkSince"));
        click(save);
        typeDate(w, "SSDateCbo(3)", QDate(2023, 9, 1));
        // Queued just before the Save that goes through, because the question comes as a result of
        // that save. An answer queued earlier could be taken by another prompt.
        script().answer(MsgResult::No); // the default events offered to the first meet
        click(save);
    });
    list = openBrowser();
    ASSERT_NE(list, nullptr);
    const QStringList messages = script().messages();
    ASSERT_GE(messages.size(), 5);
    // Message 0 is the question about the empty list, so the four refusals are messages 1 to 4.
    // More may follow them, which is why the size is checked as at least 5 and not as equal to it.
    EXPECT_EQ(messages.mid(1, 4), (QStringList{"Meet Name is required.", "Please select a course", "Start Date is required.",
                                               "Invalid Since Date\r" + DateBox::expectedForm()}));
    ASSERT_EQ(column(fixedGrid(list), 0), QStringList{"Spring Open"});
    const qint32 meet = value("SELECT Meet FROM MEET WHERE MName = 'Spring Open'").toInt();
    EXPECT_EQ(value("SELECT Course FROM MEET WHERE Meet = ?", {meet}).toString(), "YO");
    EXPECT_EQ(value("SELECT Since FROM MEET WHERE Meet = ?", {meet}).toDate(), QDate(2023, 9, 1));
    EXPECT_EQ(workspace().currentMeet(), meet);
    // In rows of type 2 the Athlete column holds the number of a meet. The meet runs from 3 to 5
    // March, three days counting both ends, and three rows are expected for it.
    EXPECT_EQ(count("tblEvents WHERE Type = 2 AND Athlete = ?", {meet}), 3);
}

TEST_F(MeetWindowsTest, EditRefusesADuplicateAndSavesAChange) {
    const qint32 a = storeMeet("Alpha", QDate(2024, 1, 5));
    storeMeet("Bravo", QDate(2024, 3, 5));
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    selectMeet(list, "Alpha");
    expectModal([this](QWidget* w) {
        auto* name = find<QLineEdit>(w, "txtName");
        EXPECT_EQ(name->text(), "Alpha");
        EXPECT_EQ(dateIn(w, "SSDateCbo(0)"), QDate(2024, 1, 5));
        // Moves Alpha to Bravo's day, so that the name typed next makes both name and start date
        // equal to those of an existing meet. "bravo" in small letters still counts as the same
        // name.
        typeDate(w, "SSDateCbo(0)", QDate(2024, 3, 5));
        typeDate(w, "SSDateCbo(1)", QDate(2024, 3, 5));
        typeOver(name, "bravo");
        click(find<QPushButton>(w, "SSComSave(0)"));
        // The refused save left the editor open, so it can be corrected and saved again. The
        // single message counted below shows that the second save asks nothing.
        typeOver(name, "Alpha Open");
        click(find<QPushButton>(w, "SSComSave(0)"));
    });
    click(tool(list, 1));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages()[0].startsWith("There is already a meet named 'bravo with a start date of Mar 05, 2024"));
    EXPECT_EQ(value("SELECT MName FROM MEET WHERE Meet = ?", {a}).toString(), "Alpha Open");
    QTableView* fixed = fixedGrid(list);
    // Both meets now have the same start date, so their order in the list is not relied on. The
    // name is read from whichever row is selected, which must still be the edited meet.
    EXPECT_EQ(column(fixed, 0).value(currentRow(fixed)), "Alpha Open");
}

// Alt+E is Edit's each time it is pressed; Entries, whose access key it shares, has Ctrl+Shift+E,
// named in its tool tip.
TEST_F(MeetWindowsTest, AltEEditsEachTimeAndEntriesHasAKeyOfItsOwn) {
    addEvent("MTEVENTE", storeMeet("Spring", QDate(2030, 3, 5)), 1);
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    // Qt can hand a key that two actions share to each of them in turn, so a clash may show only
    // on the second press. Each pass checks that the editor came up and that the entries window
    // did not.
    for (int i = 0; i < 2; ++i) {
        bool edited = false;
        onNextModal([&](QWidget* editor) {
            edited = true;
            editor->close();
        }, "frmMeetMaint");
        key(Qt::Key_E, Qt::AltModifier);
        settle();
        // Drops the wait if no editor appeared, so that it does not carry over into the next pass.
        // The handler writes to a local variable of this pass and must not outlive it.
        cancelModalWaits();
        EXPECT_TRUE(edited) << i;
        EXPECT_EQ(openWindow<frmEntNa>(), nullptr) << i;
    }
    EXPECT_EQ(list->findChild<QAction*>("mnuEntries")->toolTip(), "Entries (Ctrl+Shift+E)");
    key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_NE(openWindow<frmEntNa>(), nullptr);
}

TEST_F(MeetWindowsTest, DeleteAsksAndRemovesTheMeet) {
    const qint32 a = storeMeet("Alpha", QDate(2024, 1, 5));
    const qint32 b = storeMeet("Bravo", QDate(2024, 3, 5));
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    selectMeet(list, "Bravo");
    // First No, which has to leave both meets in place, then Yes on the same selected row. Once
    // Bravo is gone the workspace has to move on to the meet that remains.
    script().answer(MsgResult::No);
    click(tool(list, 2));
    EXPECT_EQ(script().last().title, "Remove Meet");
    EXPECT_EQ(column(fixedGrid(list), 0).size(), 2);
    script().answer(MsgResult::Yes);
    click(tool(list, 2));
    EXPECT_EQ(column(fixedGrid(list), 0), QStringList{"Alpha"});
    EXPECT_EQ(count("MEET WHERE Meet = ?", {b}), 0);
    EXPECT_EQ(workspace().currentMeet(), a);
}

TEST_F(MeetWindowsTest, DropMergesOrRefuses) {
    const qint32 a = storeMeet("Alpha", QDate(2024, 3, 5), "Y");
    const qint32 b = storeMeet("Bravo", QDate(2024, 3, 6), "YO");
    storeMeet("Long", QDate(2024, 3, 6), "L");
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    QTableView* fixed = fixedGrid(list);
    // The row dragged is the one that would disappear, and the row it is dropped on is the one
    // that would stay. Long course on yards is refused outright, without a question to answer.
    dragRowOnto(fixed, rowNamed(list, "Long"), rowNamed(list, "Alpha"));
    EXPECT_EQ(script().messages(), QStringList{"You can't merge meets for different courses."});
    script().clear();
    script().answer(MsgResult::Yes);
    // "YO" on "Y" is allowed, since both are yard courses. Bravo's row goes from the database,
    // Alpha stays and becomes the current meet, and Long, a day later than Alpha, remains on top.
    dragRowOnto(fixed, rowNamed(list, "Bravo"), rowNamed(list, "Alpha"));
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages()[0].startsWith("Operation is not reversible!  Backup is recommended first."));
    EXPECT_EQ(count("MEET WHERE Meet = ?", {b}), 0);
    EXPECT_EQ(column(fixed, 0), (QStringList{"Long", "Alpha"}));
    EXPECT_EQ(workspace().currentMeet(), a);
}

TEST_F(MeetWindowsTest, FollowsTheWorkspace) {
    const qint32 a = storeMeet("Alpha", QDate(2024, 1, 5));
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    QTableView* fixed = fixedGrid(list);
    // Stored with the browser already open, so the list has to pick up the new row by itself
    // before the selection can follow the workspace to it.
    const qint32 b = meetOn("Bravo", QDate(2024, 3, 5));
    EXPECT_EQ(column(fixed, 0).size(), 2);
    // The opposite direction from the other tests: here the workspace changes and the browser's
    // selection has to follow, to the new meet and back again.
    workspace().setCurrentMeet(b);
    settle();
    EXPECT_EQ(column(fixed, 0).value(currentRow(fixed)), "Bravo");
    workspace().setCurrentMeet(a);
    settle();
    EXPECT_EQ(column(fixed, 0).value(currentRow(fixed)), "Alpha");
}

// Meet Types, opened from the main menu; the list has two codes.
class CodeWindowsTest : public MeetWindowsTest {
protected:
    void SetUp() override {
        MeetWindowsTest::SetUp();
        // The tests count rows and name them by position, so the list must hold exactly these two
        // codes. HS goes in before AG, the reverse of their sorted order, so a list left in order
        // of storage would be noticed.
        db().execute("DELETE FROM CODE WHERE Type = 3");
        addRow("CODE", {{"Abbr", "HS"}, {"Desc", "High School"}, {"Type", 3}});
        addRow("CODE", {{"Abbr", "AG"}, {"Desc", "Zone Age Group"}, {"Type", 3}});
    }
    // Runs drive on the Meet Types window opened from the menu, then leaves it by its Exit button.
    void withCodes(const std::function<void(QWidget*)>& drive) {
        // The lambda captures this variable and drive by reference. That holds because menu() does
        // not return until the window has been left, so both still exist whenever the lambda runs.
        // The check at the end catches a window that never opened, in which case none of drive's
        // own checks would have run.
        bool shown = false;
        expectModal([&](QWidget* w) {
            shown = true;
            drive(w);
            click(tool(w, 4));
        }, "frmCodes");
        menu("mnuCodes");
        EXPECT_TRUE(shown);
    }
    static QTableView* codeGrid(QWidget* w) { return find<QTableView>(w, "TDBGCodes"); }
};

TEST_F(CodeWindowsTest, ListSortsByHeadingAndShowsTheInformation) {
    withCodes([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Meet Types");
        EXPECT_EQ(find<QLabel>(w, "lblInfo")->text(), QStringLiteral("These 3 character codes can be used for filtering and for designating Meets of similar "
                                                                 "type.\n\nExamples: USS, Summer League, High School, Varsity, JV"));
        QTableView* grid = codeGrid(w);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Code");
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Description");
        EXPECT_EQ(column(grid, 0), (QStringList{"AG", "HS"}));
        // By description the order turns over: "High School" comes before "Zone Age Group", while
        // by code AG comes before HS. Each click therefore has a visible effect.
        clickHeading(grid, 1);
        EXPECT_EQ(column(grid, 0), (QStringList{"HS", "AG"}));
        EXPECT_EQ(yellowHeading(grid), 1);
        clickHeading(grid, 0);
        EXPECT_EQ(column(grid, 0), (QStringList{"AG", "HS"}));
    });
}

TEST_F(CodeWindowsTest, AddRefusesThenSaves) {
    withCodes([](QWidget* w) {
        // A dialog within a dialog: the editor's handler is registered while the list's handler is
        // running, and the window name keeps the two apart.
        expectModal([](QWidget* e) {
            EXPECT_EQ(e->windowTitle(), "Meet Type  Maintenance");
            auto* save = find<QPushButton>(e, "cmdSave(0)");
            click(save);
            // "hs" matches the stored HS despite its small letters. The missing description is
            // reported first, though, so the duplicate comes to light only at the third Save, once
            // the description is filled in.
            typeOver(find<QLineEdit>(e, "txtCode"), "hs");
            click(save);
            typeOver(find<QLineEdit>(e, "txtDesc"), "High School");
            click(save);
            typeOver(find<QLineEdit>(e, "txtCode"), "USS");
            click(save);
        }, "frmCodMt");
        click(tool(w, 0));
        EXPECT_EQ(script().messages(), (QStringList{"You must enter a Meet Type", "You must enter a Description",
                                                    "That Meet Type already exists."}));
        EXPECT_EQ(column(codeGrid(w), 0), (QStringList{"AG", "HS", "USS"}));
        // USS sorts last of the three, in row 2, and the new code has to be the selected one.
        EXPECT_EQ(currentRow(codeGrid(w)), 2);
    });
}

TEST_F(CodeWindowsTest, RenameAsksAndCarriesTheCodeIntoMeets) {
    const qint32 m = storeMeet("School", QDate(2024, 1, 5), "Y", "HS");
    withCodes([](QWidget* w) {
        clickCell(codeGrid(w), 1, 0);
        // The question about the changed code is raised by the editor's Save, inside the click on
        // the tool button below, so its answer is queued before either.
        script().answer(MsgResult::Yes);
        expectModal([](QWidget* e) {
            EXPECT_EQ(find<QLineEdit>(e, "txtCode")->text(), "HS");
            typeOver(find<QLineEdit>(e, "txtCode"), "VAR");
            click(find<QPushButton>(e, "cmdSave(0)"));
        }, "frmCodMt");
        click(tool(w, 1));
        EXPECT_EQ(script().last().title, "Changed Meet Type");
        EXPECT_EQ(column(codeGrid(w), 0), (QStringList{"AG", "VAR"}));
    });
    // Meets store the code itself and not a reference to its row, so a rename has to be written
    // into them as well. Otherwise this meet would keep an HS that is no longer in the list.
    EXPECT_EQ(value("SELECT Type FROM MEET WHERE Meet = ?", {m}).toString(), "VAR");
}

TEST_F(CodeWindowsTest, DeleteAsksAndClearsTheCode) {
    const qint32 m = storeMeet("School", QDate(2024, 1, 5), "Y", "HS");
    withCodes([](QWidget* w) {
        QTableView* grid = codeGrid(w);
        clickCell(grid, 1, 0);
        script().answer(MsgResult::No);
        click(tool(w, 2));
        EXPECT_EQ(script().last().title, "Remove Meet Type");
        EXPECT_EQ(column(grid, 0).size(), 2);
        script().answer(MsgResult::Yes);
        click(tool(w, 2));
        EXPECT_EQ(column(grid, 0), QStringList{"AG"});
        // The row removed was the last one, so the selection has to fall back to row 0.
        EXPECT_EQ(currentRow(grid), 0);
    });
    // The meet itself stays and just loses its type. An empty string and a database NULL both read
    // as "" here, so the check accepts either.
    EXPECT_EQ(value("SELECT Type FROM MEET WHERE Meet = ?", {m}).toString(), "");
}

// Favorite Defaults, opened from the main menu on a database without favourites.
class FavoriteWindowTest : public MeetWindowsTest {
protected:
    void SetUp() override {
        MeetWindowsTest::SetUp();
        db().execute("DELETE FROM FAVORITES");
        // The default favourite is also held in the session, apart from the table. Emptying the
        // table alone could leave an earlier default in force and so change whether leaving the
        // window asks its question.
        session().gFavorite.clear();
        session().gFavMeetType.clear();
        session().gFavCourse.clear();
    }
    // Runs drive on the window opened from the menu; the window must be closed by drive.
    void withFavorites(const std::function<void(QWidget*)>& drive) {
        bool shown = false;
        expectModal([&](QWidget* w) {
            shown = true;
            // Unlike withCodes, nothing is clicked after drive. Leaving without a default asks a
            // question and leaving with one does not, so each test queues the answer it needs and
            // then clicks Exit, button 5, itself.
            drive(w);
        }, "frmFav");
        menu("mnuFavorites");
        EXPECT_TRUE(shown);
    }
    static QStringList favorites(QWidget* w) { return column(find<QTableView>(w, "TDBGFav"), 0); }
    // Add, the name typed, the course chosen, then the frame's Save.
    static void addThroughFrame(QWidget* w, const QString& name, int course) {
        click(tool(w, 0));
        typeOver(find<QLineEdit>(w, "txtFavorite"), name);
        pick(find<QComboBox>(w, "CSCboCourse"), course);
        // Save is looked up inside the frame and not in the whole window, so the one found is sure
        // to belong to the frame. Entry 1 of the course box is Yards and entry 3 is LCM.
        click(find<QPushButton>(find<QGroupBox>(w, "SSFFav"), "cmdSave(0)"));
    }
    static QString defaultShown(QWidget* w) { return find<QLabel>(w, "lblFavorite")->text(); }
};

TEST_F(FavoriteWindowTest, AddRefusesThenSetsAndClearsTheDefault) {
    withFavorites([this](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Favorite Defaults");
        // The label starts as "none" in small letters, while after the default has been cleared it
        // reads "None". The comparison is exact, so the two are not interchangeable.
        EXPECT_EQ(defaultShown(w), "none");
        auto* frame = find<QGroupBox>(w, "SSFFav");
        // Two blanks count as no name, and the frame stays open after the refusal. " Summer " is
        // stored without its outer blanks, which is why "summer" is then refused as a duplicate;
        // the frame's other button closes it without saving.
        addThroughFrame(w, "  ", 0);
        EXPECT_TRUE(frame->isVisibleTo(w));
        addThroughFrame(w, "It's", 0);
        addThroughFrame(w, " Summer ", 1);
        EXPECT_FALSE(frame->isVisibleTo(w));
        addThroughFrame(w, "summer", 2);
        click(find<QPushButton>(frame, "cmdSave(1)"));
        EXPECT_EQ(script().messages(), (QStringList{"You must enter a name for this Favorite",
                                                    "No quote marks are allowed in the Favorite Name",
                                                    "This Filter name already exists.  Please choose another."}));
        EXPECT_EQ(favorites(w), QStringList{"Summer"});
        EXPECT_EQ(value("SELECT FavCourse FROM FAVORITES").toString(), "Yards");
        // The one favourite is already selected, so the button can be clicked directly. It sets
        // the session, the label and the OPTIONS row together, and the button after it has to
        // clear all three.
        click(tool(w, 3));
        EXPECT_EQ(session().gFavorite, "Summer");
        EXPECT_EQ(session().gFavCourse, "Yards");
        EXPECT_EQ(defaultShown(w), "Summer");
        EXPECT_EQ(value("SELECT Favorite FROM OPTIONS").toString(), "Summer");
        click(tool(w, 4));
        EXPECT_EQ(session().gFavorite, "");
        EXPECT_EQ(defaultShown(w), "None");
        EXPECT_EQ(value("SELECT Favorite FROM OPTIONS").toString(), "");
        script().answer(MsgResult::No); // leaving without a default asks
        click(tool(w, 5));
    });
}

TEST_F(FavoriteWindowTest, EditOfTheDefaultFollowsAndDeleteAsks) {
    withFavorites([this](QWidget* w) {
        addThroughFrame(w, "Summer", 1);
        addThroughFrame(w, "Winter", 2);
        auto* grid = find<QTableView>(w, "TDBGFav");
        clickCell(grid, 0, 0);
        click(tool(w, 3));
        click(tool(w, 1));
        EXPECT_EQ(find<QLineEdit>(w, "txtFavorite")->text(), "Summer");
        // Summer is the default while it is being edited. The session has to take over the new
        // course on Save, without the default being set again.
        pick(find<QComboBox>(w, "CSCboCourse"), 3);
        click(find<QPushButton>(find<QGroupBox>(w, "SSFFav"), "cmdSave(0)"));
        EXPECT_EQ(session().gFavCourse, "LCM");
        clickCell(grid, 1, 0);
        script().answer(MsgResult::No);
        click(tool(w, 2));
        EXPECT_EQ(script().last().title, "Remove Favorite");
        EXPECT_EQ(script().last().text, QStringLiteral("Warning: This action will remove the selected favorite.Do you still want to remove it?"));
        script().answer(MsgResult::Yes);
        click(tool(w, 2));
        EXPECT_EQ(favorites(w), QStringList{"Summer"});
        // Winter was deleted, not the default, so Summer is still set. Leaving asks nothing and no
        // answer is queued.
        click(tool(w, 5));
    });
}

// Alt+C runs the menu's "Clear Default" and leaves the window open, asking nothing.
TEST_F(FavoriteWindowTest, AltCClearsTheDefault) {
    withFavorites([this](QWidget* w) {
        addThroughFrame(w, "Summer", 1);
        clickCell(find<QTableView>(w, "TDBGFav"), 0, 0);
        click(tool(w, 3));
        // A failed ASSERT returns from this lambda and not from the test, and it compiles here
        // because the lambda returns void.
        ASSERT_EQ(session().gFavorite, "Summer");
        // Forgets what was asked while the favourite was set up, so that the empty list of calls
        // checked below speaks for Alt+C alone.
        script().clear();
        key(Qt::Key_C, Qt::AltModifier);
        settle();
        EXPECT_EQ(session().gFavorite, "");
        EXPECT_EQ(defaultShown(w), "None");
        EXPECT_TRUE(script().calls().isEmpty()) << script().messages().join('|').toStdString();
        EXPECT_TRUE(w->isVisible());
        script().answer(MsgResult::No); // leaving without a default asks
        click(tool(w, 5));
    });
}

TEST_F(FavoriteWindowTest, ClosingWithoutADefaultAsks) {
    withFavorites([](QWidget* w) {
        addThroughFrame(w, "Summer", 1);
        script().answer(MsgResult::Yes);
        // Puts the keyboard in the list first, so that Escape is tried from where a user would be
        // after choosing a favourite.
        find<QTableView>(w, "TDBGFav")->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_Escape);
        EXPECT_EQ(script().last().text, QStringLiteral("You have not set a Default Favorite Filter.\r\rTo set the Default Filter, select a Filter from "
                                                    "the list and click on the Heart\rat the top of the form.\r\rDo you "
                                                    "wish to set a Favorite Default Filter before leaving ? "));
        // Yes means that the user wants to set a default first, so the window has to stay. The No
        // queued further down lets the second attempt close it.
        EXPECT_TRUE(w->isVisible());
        // The heart the question names is the picture of the button that sets the default.
        const QImage picture = tool(w, 3)->icon().pixmap(QSize(40, 40)).toImage();
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        // Colour values run from 0 to 255. Strong red with little green and blue at the centre
        // tells a red picture from a grey, white or missing one without tying the test to an exact
        // shade.
        EXPECT_GT(middle.red(), 150);
        EXPECT_LT(middle.green(), 80);
        EXPECT_LT(middle.blue(), 80);
        script().answer(MsgResult::No);
        click(tool(w, 5));
        EXPECT_FALSE(w->isVisible());
    });
}

// The events window, opened from the Meet Browser on its selected meet.
class EventWindowTest : public MeetWindowsTest {
protected:
    // The Meet Browser on that meet, then its Events button.
    frmEvent* openEvents(const QString& meetName) {
        m_browser = openBrowser();
        // Callers get a null pointer if either window fails to open, and have to check it before
        // use. The check on the events window is an EXPECT because an ASSERT does not compile in a
        // function that returns a value.
        if (!m_browser) return nullptr;
        selectMeet(m_browser, meetName);
        click(tool(m_browser, 3));
        auto* events = openWindow<frmEvent>();
        EXPECT_NE(events, nullptr);
        return events;
    }
    static QTableView* eventGrid(QWidget* w) { return find<QTableView>(w, "TDBGEvents"); }
    static QStringList numbers(QWidget* w) { return column(eventGrid(w), EventListModel::MtEv); }
    static bool checked(QWidget* w, const QString& name) { return find<QAbstractButton>(w, name)->isChecked(); }
    // A QPointer turns null if the browser is destroyed. Tests use it to go back to the browser
    // after the events window has been opened or closed.
    QPointer<frmMeets> m_browser;
};

TEST_F(EventWindowTest, EntryEventsGiveWayToResultEventsWhenTheMeetHasResults) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    // Number 0 stands for an event without a number. The entry list below leaves it out and shows
    // just 1 and 2, yet its age group, Open, still appears among the filters.
    addEvent("MTEVENTE", meet, 0);
    addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 1112);
    addEvent("MTEVENTE", meet, 2, {}, 50, 2, "I", "M", 1112);
    {
        frmEvent* entries = openEvents("Spring");
        ASSERT_NE(entries, nullptr);
        EXPECT_EQ(entries->windowTitle(), "Events");
        EXPECT_TRUE(checked(entries, "SSOType(0)"));
        EXPECT_EQ(numbers(entries), (QStringList{"1", "2"}));
        // Age groups come from every entry event, the unnumbered one too.
        auto* ages = find<QComboBox>(entries, "cboAgeGroup");
        // Entry 0 is the choice without a filter, followed by the two groups in use. The stored
        // value 1112 reads as 11 - 12: the lower age times 100 plus the upper.
        ASSERT_EQ(ages->count(), 3);
        EXPECT_EQ(ages->itemText(1), "Open");
        EXPECT_EQ(ages->itemText(2), "11 - 12");
        QAbstractItemModel* model = eventGrid(entries)->model();
        const QStringList captions = {"Event #", "", "Gen", "Distance", "Stroke", "Age", ""};
        for (int c = 0; c < 7; ++c) EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_EQ(model->index(1, EventListModel::Stroke).data().toString(), basUtil::StrokeText(2, "I"));
        clickHeading(eventGrid(entries), 2);
        EXPECT_EQ(yellowHeading(eventGrid(entries)), 2);
        EXPECT_EQ(numbers(entries), (QStringList{"2", "1"}));
        pick(find<QComboBox>(entries, "cboSex"), 1);
        EXPECT_EQ(numbers(entries), QStringList{"1"});
        // Closed here so that the next click has to open the window afresh. The kind of event is
        // chosen on opening, and the result stored below has to tip that choice.
        closeFrame(entries);
    }
    const qint32 ev = addEvent("MTEVENT", meet, 0);
    addResult(meet, workspace().currentSwimmer(), ev, 6000);
    // Goes back to the browser, whose meet is still selected, and opens the events again. This
    // time the result list is chosen, and there, unlike among the entries, the event numbered 0 is
    // shown.
    activate(m_browser);
    click(tool(m_browser, 3));
    auto* results = openWindow<frmEvent>();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(checked(results, "SSOType(1)"));
    EXPECT_EQ(numbers(results), QStringList{"0"});
}

TEST_F(EventWindowTest, DeleteRefusesLinkedEventsAndAsks) {
    const qint32 meet = storeMeet("Spring", QDate(2024, 3, 5));
    const qint32 linked = addEvent("MTEVENT", meet, 1);
    addEvent("MTEVENT", meet, 2);
    addResult(meet, workspace().currentSwimmer(), linked, 6000);
    frmEvent* w = openEvents("Spring");
    ASSERT_NE(w, nullptr);
    script().clear();
    // Event 1 has a result and is refused without a question. Event 2 has none, so it leads to the
    // question, and the Yes queued after the second selection is meant for that one.
    clickCell(eventGrid(w), 0, 0);
    click(tool(w, 2));
    EXPECT_EQ(script().messages(), QStringList{"That event has at least one Result linked to it.  Can't delete."});
    clickCell(eventGrid(w), 1, 0);
    script().answer(MsgResult::Yes);
    click(tool(w, 2));
    EXPECT_EQ(script().last().title, "Remove Event");
    EXPECT_EQ(numbers(w), QStringList{"1"});
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 1);
}

TEST_F(EventWindowTest, ActivationOffersTheCopyOfEntryEvents) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    addEvent("MTEVENTE", meet, 1);
    addEvent("MTEVENTE", meet, 2);
    frmEvent* w = openEvents("Spring");
    ASSERT_NE(w, nullptr);
    // The offer is made on changing over to result events, so the window has to start on entry
    // events for the click below to mean anything.
    ASSERT_TRUE(checked(w, "SSOType(0)"));
    script().clear();
    script().answer(MsgResult::Yes);
    click(find<QRadioButton>(w, "SSOType(1)"));
    EXPECT_EQ(script().last().text, QStringLiteral("There are no Result Events defined for this Meet.\r\nDo you want to copy the Entry Events for use "
                                   "with Results?"));
    EXPECT_EQ(numbers(w), (QStringList{"1", "2"}));
    // The copies are real rows in the result table, one for each of the two entry events. They are
    // also why no second offer comes when the window is activated again.
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 2);
    script().clear();
    // Activated again, it offers nothing.
    activate(m_browser);
    activate(w);
    EXPECT_TRUE(script().messages().isEmpty());
    // The two blanks before the dash are part of the caption, and the course is written out as
    // Yards instead of its stored code.
    EXPECT_TRUE(find<QLabel>(w, "lblCaption")->text().endsWith("Spring  - Yards"));
}

TEST_F(EventWindowTest, TheMeetsListOpensTheEventsOfTheSelectedMeet) {
    const qint32 past = storeMeet("Past", QDate(2020, 3, 5));
    addEvent("MTEVENT", past, 7);
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    // No selectMeet here: the only meet is already selected when the browser opens. It has result
    // events but no results, and the window still has to open on the result side.
    click(tool(list, 3));
    auto* events = openWindow<frmEvent>();
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(checked(events, "SSOType(1)"));
    EXPECT_EQ(numbers(events), QStringList{"7"});
}

// The keyboard starts in the list of events, not on the tool bar; from a filter, where Enter moves
// on as Tab does, the sort keys sort the list and Alt+C runs Copy Events, the window staying open.
TEST_F(EventWindowTest, TheKeyboardStartsInTheListAndTheKeysWorkFromTheFilters) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    addEvent("MTEVENTE", meet, 2, {}, 100);
    addEvent("MTEVENTE", meet, 1, {}, 200);
    frmEvent* w = openEvents("Spring");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(focused(), eventGrid(w));
    // Only the change of row is checked, not its number. The list has two events, so Down has
    // somewhere to go as long as the first one is selected on opening.
    const int row = currentRow(eventGrid(w));
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), eventGrid(w));
    EXPECT_NE(currentRow(eventGrid(w)), row);
    QWidget* sex = find<QWidget>(w, "cboSex");
    sex->setFocus(Qt::TabFocusReason);
    kvrtest::expectEnterMovesOnAsTab("cboSex");
    // The Enter just tested moved the keyboard away, so it is put back in the filter before the
    // sort keys are tried from there.
    sex->setFocus(Qt::TabFocusReason);
    const int sorted = yellowHeading(eventGrid(w));
    // Picks a key that cannot ask for the sort already in use: if heading 3 is yellow, Ctrl+4 is
    // pressed, otherwise Ctrl+3. The yellow heading then has to change whatever the opening order
    // is, with the keyboard still in the filter.
    key(sorted == 3 ? Qt::Key_4 : Qt::Key_3, Qt::ControlModifier);
    EXPECT_NE(yellowHeading(eventGrid(w)), sorted);
    EXPECT_EQ(focused(), sex);
    bool copying = false;
    expectModal([&](QWidget* copy) {
        copying = true;
        copy->close();
    }, "frmCopyEvents");
    key(Qt::Key_C, Qt::AltModifier);
    cancelModalWaits();
    EXPECT_TRUE(copying);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(EventWindowTest, CopyEventsFromAnotherMeet) {
    const qint32 source = storeMeet("Source", QDate(2030, 1, 5), "Y");
    const qint32 current = storeMeet("Current", QDate(2030, 3, 5), "YO");
    storeMeet("Long", QDate(2030, 4, 5), "L");
    addEvent("MTEVENTE", source, 1);
    // Relay 2 and the unnumbered event 0 are there to be left behind: of the three events in
    // Source, the copy chosen below takes over event 1 alone.
    addEvent("MTEVENTE", source, 2, {}, 200, 1, "R");
    addEvent("MTEVENTE", source, 0);
    script().answer(MsgResult::No); // the default events offered to a meet without events
    frmEvent* w = openEvents("Current");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(checked(w, "SSOType(0)"));
    script().clear();
    expectModal([this, current](QWidget* copy) {
        EXPECT_EQ(copy->windowTitle(), "Copy Events");
        // The meets of the course, newest first: the current meet itself comes first.
        auto* meets = find<QComboBox>(copy, "cboMeets");
        // The list offers the yard meets, "YO" and "Y" alike, and leaves out the long course one.
        // Newest first means Current in entry 0 and Source in entry 1.
        ASSERT_EQ(meets->count(), 2);
        auto* copyButton = find<QPushButton>(copy, "cmdDone(0)");
        click(copyButton);
        EXPECT_EQ(script().messages(), QStringList{"You are trying to copy events from the current meet to itself."});
        pick(meets, 1);
        auto* includeEntries = find<QCheckBox>(copy, "chkIncludeEntries");
        // Entries can go along only with entry events, so the box is disabled for SSOEvent(1) and
        // has to come back for SSOEvent(0).
        click(find<QRadioButton>(copy, "SSOEvent(1)"));
        EXPECT_FALSE(includeEntries->isEnabled());
        click(find<QRadioButton>(copy, "SSOEvent(0)"));
        EXPECT_TRUE(includeEntries->isEnabled());
        click(find<QRadioButton>(copy, "SSOCopy(1)"));
        click(copyButton);
        EXPECT_EQ(find<QLabel>(copy, "lblCopied(0)")->text(), "1");
        // After a copy the dialog stays open with its copy button disabled, so a second click
        // cannot copy the same events again. The other button, now reading Close, has to be
        // clicked to end the dialog.
        EXPECT_FALSE(copyButton->isEnabled());
        auto* close = find<QPushButton>(copy, "cmdDone(1)");
        EXPECT_EQ(close->text(), "Close");
        EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {current}), 1);
        click(close);
    }, "frmCopyEvents");
    click(tool(w, 5));
    EXPECT_EQ(numbers(w), QStringList{"1"});
}

TEST_F(EventWindowTest, TheEditorAddsEventsOneAfterAnother) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5), "S");
    addEvent("MTEVENTE", meet, 4);
    frmEvent* w = openEvents("Spring");
    ASSERT_NE(w, nullptr);
    script().clear();
    expectModal([](QWidget* e) {
        EXPECT_EQ(e->windowTitle(), "Meet Event Maintenance [Entries]");
        auto* number = find<QLineEdit>(e, "txtNumber");
        // The number offered is one above the highest in the meet: 4 is stored, so 5 comes first,
        // and 6 after that has been saved.
        EXPECT_EQ(number->text(), "5");
        EXPECT_FALSE(find<QCheckBox>(e, "chkRelay")->isVisibleTo(e));
        auto* save = find<QPushButton>(e, "cmdSave(0)");
        // Saving an untouched editor is refused, with the age range as the first thing missing.
        // The editor stays open for the choices that follow.
        click(save);
        EXPECT_EQ(script().messages(), QStringList{"Please set the age range."});
        click(find<QRadioButton>(e, "SSOAge(7)"));     // 11 - 12
        click(find<QRadioButton>(e, "SSOptDist(2)"));  // 100
        click(find<QRadioButton>(e, "SSOptStroke(4)")); // Fly
        click(find<QRadioButton>(e, "SSOSex(1)"));
        EXPECT_EQ(find<QLabel>(e, "lblEvent")->text(), "Female 11 - 12 100 Fly");
        click(save);
        // The editor stays for the next event: the next number, the age group and sex kept.
        EXPECT_EQ(number->text(), "6");
        for (QRadioButton* stroke : e->findChildren<QRadioButton*>())
            if (stroke->objectName().startsWith("SSOptStroke(")) {
                EXPECT_FALSE(stroke->isChecked()) << stroke->objectName().toStdString();
            }
        // Only distance and stroke are chosen for the second event. The 1112 read back for event 6
        // below shows that the age group really was carried over: 11 * 100 + 12.
        click(find<QRadioButton>(e, "SSOptDist(1)"));
        click(find<QRadioButton>(e, "SSOptStroke(1)"));
        click(save);
        click(find<QPushButton>(e, "cmdSave(1)"));
    }, "frmEvntAdd");
    click(tool(w, 0));
    EXPECT_EQ(numbers(w), (QStringList{"4", "5", "6"}));
    EXPECT_EQ(value("SELECT Lo_Hi FROM MTEVENTE WHERE Meet = ? AND MtEv = 6", {meet}).toInt(), 1112);
    // The course was not chosen in the editor, so the event has to take it from the meet, which
    // was stored with "S".
    EXPECT_EQ(value("SELECT Course FROM MTEVENTE WHERE Meet = ? AND MtEv = 5", {meet}).toString(), "S");
}

TEST_F(EventWindowTest, TheEditorChangesTheSelectedEventUnlessItHasResults) {
    const qint32 meet = storeMeet("Spring", QDate(2020, 3, 5));
    const qint32 swum = addEvent("MTEVENT", meet, 1);
    addEvent("MTEVENT", meet, 2, {}, 50, 2, "I", "M", 1112);
    addResult(meet, workspace().currentSwimmer(), swum, 6000);
    frmEvent* w = openEvents("Spring");
    ASSERT_NE(w, nullptr);
    script().clear();
    clickCell(eventGrid(w), 0, 0);
    // No handler is registered for this click, since an event with a result gets a message instead
    // of the editor.
    click(tool(w, 1));
    EXPECT_EQ(script().messages(),
              QStringList{"This event has at least one Result linked to it so it can't be changed.\r\r"
                          "Changes are allowed only for Diving Events to change between 6 and 11 dives."});
    script().clear();
    clickCell(eventGrid(w), 1, 0);
    expectModal([](QWidget* e) {
        EXPECT_EQ(find<QLineEdit>(e, "txtNumber")->text(), "2");
        // The editor has to open on the stored values: 1112 checks age button 7, and stroke 2
        // checks stroke button 2.
        EXPECT_TRUE(checked(e, "SSOAge(7)"));
        EXPECT_TRUE(checked(e, "SSOptStroke(2)"));
        EXPECT_TRUE(find<QCheckBox>(e, "chkRelay")->isVisibleTo(e));
        click(find<QRadioButton>(e, "SSOptStroke(3)"));
        click(find<QPushButton>(e, "cmdSave(0)"));
        // In contrast to a refusal, this save succeeds, but the editor still stays open and has to
        // be closed with its second button before the click on the tool returns.
        click(find<QPushButton>(e, "cmdSave(1)"));
    }, "frmEvntAdd");
    click(tool(w, 1));
    EXPECT_EQ(script().messages(), QStringList{"Event Updated"});
    EXPECT_EQ(value("SELECT Stroke FROM MTEVENT WHERE Meet = ? AND MtEv = 2", {meet}).toInt(), 3);
}

TEST_F(EventWindowTest, EntriesByNameEnterTimeAndExhibition) {
    const qint32 meet = storeMeet("Spring", QDate(2030, 3, 5));
    const qint32 reed = workspace().currentSwimmer();
    addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    addEvent("MTEVENTE", meet, 2, {}, 50, 2, "I", "M", 99);
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    click(tool(list, 4));
    auto* w = openWindow<frmEntNa>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Entries by Name");
    auto* grid = find<QTableView>(w, "TDBGEntry");
    // The two events differ in sex as well as distance and stroke, and the swimmer is offered only
    // the women's. Row 0 is therefore event 1 in all the clicks that follow.
    ASSERT_EQ(grid->model()->rowCount(), 1); // the men's event is not offered
    EXPECT_EQ(grid->model()->headerData(EntryGridModel::CustomTime, Qt::Horizontal).toString(), "Custom Time");
    // A click on the cell is enough to write the entry; there is no Save. The database is read
    // directly after each step for that reason.
    clickCell(grid, 0, EntryGridModel::Entered);
    EXPECT_EQ(count("ENTRY WHERE Meet = ? AND Athlete = ?", {meet, reed}), 1);
    clickCell(grid, 0, EntryGridModel::CustomTime);
    type("1:05.32");
    key(Qt::Key_Return);
    // Times are stored in hundredths of a second: 1:05.32 is 60 + 5.32 = 65.32 seconds, hence
    // 6532.
    EXPECT_EQ(value("SELECT Score FROM ENTRY WHERE Meet = ?", {meet}).toInt(), 6532);
    clickCell(grid, 0, EntryGridModel::Exhib);
    EXPECT_EQ(value("SELECT Ex FROM ENTRY WHERE Meet = ?", {meet}).toString(), "X");
    EXPECT_EQ(grid->model()->index(0, EntryGridModel::Exhib).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // An entry with a time of its own is not dropped without asking. No has to leave the row in
    // the table, and the same click answered with Yes removes it.
    script().answer(MsgResult::No);
    clickCell(grid, 0, EntryGridModel::Entered);
    EXPECT_EQ(script().last().text, QStringLiteral("This entry has an entry time.\r\rDo you still want to remove it?"));
    EXPECT_EQ(count("ENTRY WHERE Meet = ?", {meet}), 1);
    script().answer(MsgResult::Yes);
    clickCell(grid, 0, EntryGridModel::Entered);
    EXPECT_EQ(count("ENTRY WHERE Meet = ?", {meet}), 0);
}

// Pictures of the meet windows on the sample family, opened as a user opens them.
TEST_F(MeetWindowsTest, Screenshots) {
    // The variable names the folder for the pictures. Without it the test is skipped, so an
    // ordinary run neither builds the sample database nor writes any image.
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    const QString samplePath = path(QStringLiteral("Sample.mdb"));
    ASSERT_TRUE(services::BuildSampleDatabase(samplePath));
    switchDatabase(samplePath);
    chooseSwimmer(value("SELECT MIN(Athlete) FROM ATHLETE").toInt());
    meets::StoreFavorite(db(), session(), {}, "Summer", "AG", "LCM");
    meets::StoreFavorite(db(), session(), {}, "School", "HS", "Yards");
    // With a default set, leaving the favourites window at the end asks nothing, so no answer has
    // to be queued for it.
    meets::SetFavorite(db(), session(), "Summer");
    const auto grab = [&folder](QWidget* w, const QString& name) {
        // QPixmap::save does not create folders and reports failure by returning false, so the
        // folder must already exist. EXPECT lets the remaining pictures be taken even if one
        // cannot be written.
        EXPECT_TRUE(w->grab().save(folder + "/" + name + ".png")) << name.toStdString();
    };
    frmMeets* list = openBrowser();
    ASSERT_NE(list, nullptr);
    grab(list, "frmMeets");
    onNextModal([&](QWidget* editor) {
        grab(editor, "frmMeetMaint");
        click(find<QPushButton>(editor, "SSComSave(1)"));
    }, "frmMeetMaint");
    click(tool(list, 1));
    onNextModal([&](QWidget* codes) {
        grab(codes, "frmCodes");
        // Registered inside the handler of the list, before the click that opens the editor. Each
        // handler has to close its own window, or the click that opened it would not return.
        onNextModal([&](QWidget* editor) {
            grab(editor, "frmCodMt");
            click(find<QPushButton>(editor, "cmdSave(1)"));
        }, "frmCodMt");
        clickCell(find<QTableView>(codes, "TDBGCodes"), 0, 0);
        click(tool(codes, 1));
        click(tool(codes, 4));
    }, "frmCodes");
    menu("mnuCodes");
    activate(list);
    // Queued in case the events window has a question on opening for the selected meet, such as
    // its offer of events to a meet that has none.
    script().answer(MsgResult::No);
    click(tool(list, 3));
    // An if instead of an ASSERT, so that the entries and favourites windows are still pictured
    // when this one does not open.
    if (auto* events = openWindow<frmEvent>()) {
        events->resize(events->sizeHint());
        grab(events, "frmEvent");
        clickCell(find<QTableView>(events, "TDBGEvents"), 0, 0);
        onNextModal([&](QWidget* editor) {
            grab(editor, "frmEvntAdd");
            click(find<QPushButton>(editor, "cmdSave(1)"));
        }, "frmEvntAdd");
        click(tool(events, 1));
        // The same editor once more, now opened by Add instead of Edit, saved under a second name
        // so that the first picture is not overwritten.
        onNextModal([&](QWidget* editor) {
            grab(editor, "frmEvntAdd-add");
            click(find<QPushButton>(editor, "cmdSave(1)"));
        }, "frmEvntAdd");
        click(tool(events, 0));
        onNextModal([&](QWidget* copy) {
            grab(copy, "frmCopyEvents");
            click(find<QPushButton>(copy, "cmdDone(1)"));
        }, "frmCopyEvents");
        click(tool(events, 5));
        closeFrame(events);
    }
    // A meet of the sample that has entry events.
    activate(list);
    const QStringList listed = column(fixedGrid(list), 0);
    // Stops at the first listed meet with entry events. The lookup goes by name, so for meets that
    // share a name it is enough that one of them has such events. If none is found, the selection
    // stays where it was.
    for (int r = 0; r < listed.size(); ++r)
        if (count("MTEVENTE WHERE Meet IN (SELECT Meet FROM MEET WHERE MName = ?)", {listed[r]}) > 0) {
            clickCell(fixedGrid(list), r, 0);
            break;
        }
    script().clear();
    click(tool(list, 4));
    auto* entries = openWindow<frmEntNa>();
    // On failure the prompts given so far are printed, since a refusal to open is likely to have
    // been explained in one of them.
    EXPECT_NE(entries, nullptr) << script().messages().join("|").toStdString();
    if (entries) {
        entries->resize(entries->sizeHint());
        grab(entries, "frmEntNa");
    }
    onNextModal([&](QWidget* favorites) {
        clickCell(find<QTableView>(favorites, "TDBGFav"), 0, 0);
        grab(favorites, "frmFav");
        // Edit opens a frame inside the same window and not a dialog of its own, so the second
        // picture is taken of the same widget. The frame is then left without saving before Exit
        // is clicked.
        click(tool(favorites, 1));
        grab(favorites, "frmFav-edit");
        click(find<QPushButton>(find<QGroupBox>(favorites, "SSFFav"), "cmdSave(1)"));
        click(tool(favorites, 5));
    }, "frmFav");
    menu("mnuFavorites");
}

} // namespace
