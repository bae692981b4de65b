#include "core/meets/MeetsTestSupport.h"

#include "core/app/basUtil.h"
#include "core/meets/Favorites.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmCodes.h"
#include "ui/meets/frmCopyEvents.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvntAdd.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmFav.h"
#include "ui/meets/frmMeetMaint.h"
#include "ui/meets/frmMeets.h"
#include "ui/widgets/DateBox.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <functional>

using namespace kvr;
using meetstest::MeetsTest;
using kvrtest::script;

namespace {

using kvrtest::child;
using kvrtest::expectModal;

class MeetWindowsTest : public MeetsTest {
protected:
    void SetUp() override {
        MeetsTest::SetUp();
        s().gDBOpen = true;
        // The course names the main window sets at start.
        s().gCourses = {QString(), QStringLiteral("Yards"), QStringLiteral("SCM"), QStringLiteral("LCM")};
        s().gStrokes = {QString(), "Free", "Back", "Breast", "Fly", "IM", "Free Relay", "Medley Relay"};
        s().gDistances = {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800", "1000", "1500", "1650",
                          "1 Meter", "3 Meter", "Platform"};
    }
    Workspace ws{s()};

    QStringList names(const frmMeets& list) {
        QStringList out;
        for (const meets::MeetRow& r : list.rows()) out << r.MName;
        return out;
    }
};

TEST_F(MeetWindowsTest, GridColumnsFixedPartAndOpeningOrder) {
    addMeet("Alpha", QDate(2024, 1, 5));
    addMeet("Bravo", QDate(2024, 3, 5));
    addMeet("Goals", QDate(2024, 2, 5), "Y", "G");
    frmMeets list(ws);
    EXPECT_EQ(list.windowTitle(), "Meet Browser");
    const QStringList captions = {"Meet Name", "Start\nDate", "Course", "Type", "End\nDate", "AgeUp\nDate", "Since\nDate", "Location"};
    const QList<int> widths = {2940, 1050, 720, 480, 1050, 1050, 1050, 2000};
    const QList<GridColumn> columns = frmMeets::gridColumns();
    ASSERT_EQ(columns.size(), 8);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(list.model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_EQ(columns[c].widthTwips, widths[c]);
        EXPECT_EQ(list.fixedGrid()->isColumnHidden(c), c >= 3) << c;
        EXPECT_EQ(list.grid()->isColumnHidden(c), c < 3) << c;
        QTableView* shown = c < 3 ? list.fixedGrid() : list.grid();
        EXPECT_EQ(shown->columnWidth(c), twipsToPixels(widths[c], list.logicalDpiX()));
    }
    EXPECT_EQ(list.fixedGrid()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // Newest first, the start-date heading yellow, goals meets left out, the medium date.
    EXPECT_EQ(names(list), (QStringList{"Bravo", "Alpha"}));
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_FALSE(list.model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_EQ(list.model()->index(0, MeetListModel::Start).data().toString(), "05-Mar-24");
    // The selected row is the current meet.
    EXPECT_EQ(ws.currentMeet(), list.rows()[0].Meet);
}

TEST_F(MeetWindowsTest, HeaderClicksSortAndLetterBarMoves) {
    addMeet("Alpha", QDate(2024, 1, 5), "S");
    addMeet("mid", QDate(2024, 3, 5), "Y");
    addMeet("Zulu", QDate(2024, 2, 5), "L");
    frmMeets list(ws);
    list.headerClicked(1);
    EXPECT_EQ(names(list), (QStringList{"Alpha", "Zulu", "mid"}));
    EXPECT_EQ(list.sort().mSortOrder, "Start");
    list.headerClicked(3); // Type: nothing changes
    EXPECT_EQ(list.sort().mSortOrder, "Start");
    EXPECT_EQ(list.model()->sortedColumn(), 1);
    list.grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(names(list), (QStringList{"Alpha", "mid", "Zulu"}));
    EXPECT_EQ(list.model()->sortedColumn(), 0);
    list.headerClicked(2);
    EXPECT_EQ(names(list), (QStringList{"Zulu", "Alpha", "mid"}));
    list.headerClicked(0);
    child<QPushButton>(&list, "cmdLetter(12)")->click(); // M
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_EQ(ws.currentMeet(), list.rows()[1].Meet);
    child<QPushButton>(&list, "cmdLetter(25)")->click(); // Z
    EXPECT_EQ(list.selectedRow(), 2);
    list.selectRow(0);
    addMeet("aa", QDate(2024, 1, 1));
    child<QPushButton>(&list, "cmdLetter(0)")->click(); // the list is not read again by a letter
    EXPECT_EQ(list.selectedRow(), 0);
}

TEST_F(MeetWindowsTest, FiltersRunTheQuery) {
    addMeet("Yards", QDate(2024, 1, 5), "Y");
    addMeet("Yards only", QDate(2024, 1, 6), "YO", "ZQ");
    addMeet("Long", QDate::currentDate().addDays(-1), "L");
    db().execute("DELETE FROM CODE WHERE Type = 3");
    insert("CODE", {{"Abbr", "ZQ"}, {"Desc", "Test Type"}, {"Type", 3}});
    frmMeets list(ws);
    auto* course = child<QComboBox>(&list, "cboCourse");
    ASSERT_EQ(course->count(), 4);
    course->setCurrentIndex(1);
    EXPECT_EQ(names(list), (QStringList{"Yards only", "Yards"}));
    auto* type = child<QComboBox>(&list, "cboMeetType");
    ASSERT_EQ(type->count(), 2);
    type->setCurrentIndex(1);
    EXPECT_EQ(names(list), (QStringList{"Yards only"}));
    type->setCurrentIndex(0);
    course->setCurrentIndex(0);
    auto* since = child<DateBox>(&list, "txtSince");
    since->setDate(QDate::currentDate().addDays(-2)); // not used until ticked
    EXPECT_EQ(list.rows().size(), 3);
    child<QCheckBox>(&list, "chkSince")->setChecked(true);
    EXPECT_EQ(names(list), (QStringList{"Long"}));
}

TEST_F(MeetWindowsTest, EmptyListOffersTheEditorAndCommandsNeedAMeet) {
    frmMeets list(ws);
    script().answer(MsgResult::Cancel);
    // The offer's text and the editor's refusals; MeetWindowsDrivenTest opens the empty browser from the menu.
    list.Form_Activate();
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().text,
              "Since there are no meets setup yet, KVR-E will take you directly to the Meet Add Form.\r\r"
              "You can simply click Cancel if you do not wish to add a Meet at this time.");
    EXPECT_EQ(script().last().style & mb::ButtonsMask, mb::OKCancel);
    script().clear();
    list.Edit();
    list.DeleteOneMeet();
    EXPECT_EQ(script().messages(), (QStringList{"No meets have been setup yet.", "No meets have been setup yet."}));
    // OK opens the editor; its refusals come through the prompt, then the meet is saved.
    script().clear();
    script().answer(MsgResult::OK);
    expectModal([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmMeetMaint");
        EXPECT_EQ(w->windowTitle(), "Meet Maintenance");
        child<QPushButton>(w, "SSComSave(0)")->click();
        child<QLineEdit>(w, "txtName")->setText("Spring Open");
        child<QPushButton>(w, "SSComSave(0)")->click();
        child<QComboBox>(w, "CSCboCourse")->setCurrentIndex(1); // YO
        child<QPushButton>(w, "SSComSave(0)")->click();
        child<DateBox>(w, "SSDateCbo(0)")->setDate(QDate(2024, 3, 3));
        // The end date follows the start date while adding.
        EXPECT_EQ(child<DateBox>(w, "SSDateCbo(1)")->date(), QDate(2024, 3, 3));
        child<DateBox>(w, "SSDateCbo(1)")->setDate(QDate(2024, 3, 5));
        child<QCheckBox>(w, "SSChkSince")->setChecked(true);
        child<QPushButton>(w, "SSComSave(0)")->click();
        child<DateBox>(w, "SSDateCbo(3)")->setDate(QDate(2023, 9, 1));
        script().answer(MsgResult::No); // the default events offered to the first meet
        child<QPushButton>(w, "SSComSave(0)")->click();
    });
    list.Form_Activate(); // the offer taken, as the driven test's second showing does
    const QStringList messages = script().messages();
    ASSERT_GE(messages.size(), 5);
    EXPECT_EQ(messages.mid(1, 4), (QStringList{"Meet Name is required.", "Please select a course", "Start Date is required.",
                                               "Invalid Since Date\r" + DateBox::expectedForm()}));
    ASSERT_EQ(list.rows().size(), 1);
    EXPECT_EQ(list.rows()[0].MName, "Spring Open");
    EXPECT_EQ(list.rows()[0].Course, "YO");
    EXPECT_EQ(list.rows()[0].Since, QDate(2023, 9, 1));
    EXPECT_EQ(ws.currentMeet(), list.rows()[0].Meet);
    EXPECT_EQ(count("tblEvents WHERE Type = 2 AND Athlete = ?", {ws.currentMeet()}), 3);
}

TEST_F(MeetWindowsTest, EditRefusesADuplicateAndSavesAChange) {
    const qint32 a = addMeet("Alpha", QDate(2024, 1, 5));
    addMeet("Bravo", QDate(2024, 3, 5));
    frmMeets list(ws);
    list.selectRow(list.model()->rowOf(a));
    expectModal([](QWidget* w) {
        auto* name = child<QLineEdit>(w, "txtName");
        EXPECT_EQ(name->text(), "Alpha");
        EXPECT_EQ(child<DateBox>(w, "SSDateCbo(0)")->date(), QDate(2024, 1, 5));
        child<DateBox>(w, "SSDateCbo(0)")->setDate(QDate(2024, 3, 5));
        child<DateBox>(w, "SSDateCbo(1)")->setDate(QDate(2024, 3, 5));
        name->setText("bravo");
        child<QPushButton>(w, "SSComSave(0)")->click();
        name->setText("Alpha Open");
        child<QPushButton>(w, "SSComSave(0)")->click();
    });
    list.Edit();
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages()[0].startsWith("There is already a meet named 'bravo with a start date of Mar 05, 2024"));
    EXPECT_EQ(value("SELECT MName FROM MEET WHERE Meet = ?", {a}).toString(), "Alpha Open");
    EXPECT_EQ(list.rows()[list.selectedRow()].MName, "Alpha Open");
}

TEST_F(MeetWindowsTest, DeleteAsksAndRemovesTheMeet) {
    addMeet("Alpha", QDate(2024, 1, 5));
    const qint32 b = addMeet("Bravo", QDate(2024, 3, 5));
    frmMeets list(ws);
    list.selectRow(list.model()->rowOf(b));
    script().answer(MsgResult::No);
    list.DeleteOneMeet();
    EXPECT_EQ(script().last().title, "Remove Meet");
    EXPECT_EQ(list.rows().size(), 2);
    script().answer(MsgResult::Yes);
    list.DeleteOneMeet();
    EXPECT_EQ(names(list), QStringList{"Alpha"});
    EXPECT_EQ(count("MEET WHERE Meet = ?", {b}), 0);
    EXPECT_EQ(ws.currentMeet(), list.rows()[0].Meet);
}

TEST_F(MeetWindowsTest, DropMergesOrRefuses) {
    const qint32 a = addMeet("Alpha", QDate(2024, 3, 5), "Y");
    const qint32 b = addMeet("Bravo", QDate(2024, 3, 6), "YO");
    const qint32 c = addMeet("Long", QDate(2024, 3, 6), "L");
    frmMeets list(ws);
    list.dragDrop(list.model()->rowOf(c), list.model()->rowOf(a));
    EXPECT_EQ(script().messages(), QStringList{"You can't merge meets for different courses."});
    script().clear();
    script().answer(MsgResult::Yes);
    list.dragDrop(list.model()->rowOf(b), list.model()->rowOf(a));
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages()[0].startsWith("Operation is not reversible!  Backup is recommended first."));
    EXPECT_EQ(count("MEET WHERE Meet = ?", {b}), 0);
    EXPECT_EQ(names(list), (QStringList{"Long", "Alpha"}));
    EXPECT_EQ(ws.currentMeet(), a);
}

TEST_F(MeetWindowsTest, FollowsTheWorkspace) {
    const qint32 a = addMeet("Alpha", QDate(2024, 1, 5));
    frmMeets list(ws);
    const qint32 b = addMeet("Bravo", QDate(2024, 3, 5));
    ws.notifyMeetsChanged();
    EXPECT_EQ(list.rows().size(), 2);
    ws.setCurrentMeet(b);
    EXPECT_EQ(list.rows()[list.selectedRow()].Meet, b);
    ws.setCurrentMeet(a);
    EXPECT_EQ(list.rows()[list.selectedRow()].Meet, a);
}

class CodeWindowsTest : public MeetWindowsTest {
protected:
    void SetUp() override {
        MeetWindowsTest::SetUp();
        db().execute("DELETE FROM CODE WHERE Type = 3");
        insert("CODE", {{"Abbr", "HS"}, {"Desc", "High School"}, {"Type", 3}});
        insert("CODE", {{"Abbr", "AG"}, {"Desc", "Zone Age Group"}, {"Type", 3}});
    }
    QStringList codes(const frmCodes& list) {
        QStringList out;
        for (const meets::CodeRow& r : list.rows()) out << r.Abbr;
        return out;
    }
};

TEST_F(CodeWindowsTest, ListSortsByHeadingAndShowsTheInformation) {
    frmCodes list(ws);
    EXPECT_EQ(list.windowTitle(), "Meet Types");
    EXPECT_EQ(list.lblInfo->text(), meets::codesInfoText());
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), "Code");
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), "Description");
    EXPECT_EQ(codes(list), (QStringList{"AG", "HS"}));
    list.headerClicked(1);
    EXPECT_EQ(codes(list), (QStringList{"HS", "AG"}));
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_FALSE(list.model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
    list.headerClicked(0);
    EXPECT_EQ(codes(list), (QStringList{"AG", "HS"}));
}

TEST_F(CodeWindowsTest, AddRefusesThenSaves) {
    frmCodes list(ws);
    expectModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Meet Type  Maintenance");
        child<QPushButton>(w, "cmdSave(0)")->click();
        child<QLineEdit>(w, "txtCode")->setText("hs");
        child<QPushButton>(w, "cmdSave(0)")->click();
        child<QLineEdit>(w, "txtDesc")->setText("High School");
        child<QPushButton>(w, "cmdSave(0)")->click();
        child<QLineEdit>(w, "txtCode")->setText("USS");
        child<QPushButton>(w, "cmdSave(0)")->click();
    });
    child<QToolButton>(&list, "SSCTool(0)")->click();
    EXPECT_EQ(script().messages(), (QStringList{"You must enter a Meet Type", "You must enter a Description",
                                                "That Meet Type already exists."}));
    EXPECT_EQ(codes(list), (QStringList{"AG", "HS", "USS"}));
    EXPECT_EQ(list.selectedRow(), 2);
}

TEST_F(CodeWindowsTest, RenameAsksAndCarriesTheCodeIntoMeets) {
    const qint32 m = addMeet("School", QDate(2024, 1, 5), "Y", "HS");
    frmCodes list(ws);
    list.selectRow(1);
    script().answer(MsgResult::Yes);
    expectModal([](QWidget* w) {
        EXPECT_EQ(child<QLineEdit>(w, "txtCode")->text(), "HS");
        child<QLineEdit>(w, "txtCode")->setText("VAR");
        child<QPushButton>(w, "cmdSave(0)")->click();
    });
    list.Edit();
    EXPECT_EQ(script().last().title, "Changed Meet Type");
    EXPECT_EQ(value("SELECT Type FROM MEET WHERE Meet = ?", {m}).toString(), "VAR");
    EXPECT_EQ(codes(list), (QStringList{"AG", "VAR"}));
}

TEST_F(CodeWindowsTest, DeleteAsksAndClearsTheCode) {
    const qint32 m = addMeet("School", QDate(2024, 1, 5), "Y", "HS");
    frmCodes list(ws);
    list.selectRow(1);
    script().answer(MsgResult::No);
    list.DeleteOneCode();
    EXPECT_EQ(script().last().title, "Remove Meet Type");
    EXPECT_EQ(codes(list).size(), 2);
    script().answer(MsgResult::Yes);
    child<QToolButton>(&list, "SSCTool(2)")->click();
    EXPECT_EQ(codes(list), QStringList{"AG"});
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_EQ(value("SELECT Type FROM MEET WHERE Meet = ?", {m}).toString(), "");
}

class FavoriteWindowTest : public MeetWindowsTest {
protected:
    void SetUp() override {
        MeetWindowsTest::SetUp();
        db().execute("DELETE FROM FAVORITES");
        s().gFavorite.clear();
        s().gFavMeetType.clear();
        s().gFavCourse.clear();
    }
    QStringList favorites(const frmFav& w) {
        QStringList out;
        for (const meets::FavoriteRow& r : w.rows()) out << r.FavName;
        return out;
    }
    void addThroughFrame(frmFav& w, const QString& name, int course) {
        child<QToolButton>(&w, "SSCTool(0)")->click();
        w.txtFavorite->setText(name);
        w.CSCboCourse->setCurrentIndex(course);
        child<QPushButton>(w.SSFFav, "cmdSave(0)")->click();
    }
};

TEST_F(FavoriteWindowTest, AddRefusesThenSetsAndClearsTheDefault) {
    frmFav w(ws);
    EXPECT_EQ(w.windowTitle(), "Favorite Defaults");
    EXPECT_EQ(w.lblFavorite->text(), "none");
    addThroughFrame(w, "  ", 0);
    EXPECT_TRUE(w.SSFFav->isVisibleTo(&w));
    addThroughFrame(w, "It's", 0);
    addThroughFrame(w, " Summer ", 1);
    EXPECT_FALSE(w.SSFFav->isVisibleTo(&w));
    addThroughFrame(w, "summer", 2);
    child<QPushButton>(w.SSFFav, "cmdSave(1)")->click();
    EXPECT_EQ(script().messages(), (QStringList{"You must enter a name for this Favorite",
                                                "No quote marks are allowed in the Favorite Name",
                                                "This Filter name already exists.  Please choose another."}));
    EXPECT_EQ(favorites(w), QStringList{"Summer"});
    EXPECT_EQ(value("SELECT FavCourse FROM FAVORITES").toString(), "Yards");
    child<QToolButton>(&w, "SSCTool(3)")->click();
    EXPECT_EQ(s().gFavorite, "Summer");
    EXPECT_EQ(s().gFavCourse, "Yards");
    EXPECT_EQ(w.lblFavorite->text(), "Summer");
    EXPECT_EQ(value("SELECT Favorite FROM OPTIONS").toString(), "Summer");
    child<QToolButton>(&w, "SSCTool(4)")->click();
    EXPECT_EQ(s().gFavorite, "");
    EXPECT_EQ(w.lblFavorite->text(), "None");
    EXPECT_EQ(value("SELECT Favorite FROM OPTIONS").toString(), "");
}

TEST_F(FavoriteWindowTest, EditOfTheDefaultFollowsAndDeleteAsks) {
    frmFav w(ws);
    addThroughFrame(w, "Summer", 1);
    addThroughFrame(w, "Winter", 2);
    w.selectRow(0);
    w.SetFavorite(true);
    child<QToolButton>(&w, "SSCTool(1)")->click();
    EXPECT_EQ(w.txtFavorite->text(), "Summer");
    w.CSCboCourse->setCurrentIndex(3);
    child<QPushButton>(w.SSFFav, "cmdSave(0)")->click();
    EXPECT_EQ(s().gFavCourse, "LCM");
    w.selectRow(1);
    script().answer(MsgResult::No);
    w.DeleteOneFavorite();
    EXPECT_EQ(script().last().title, "Remove Favorite");
    EXPECT_EQ(script().last().text, meets::deleteFavoriteQuestion());
    script().answer(MsgResult::Yes);
    w.DeleteOneFavorite();
    EXPECT_EQ(favorites(w), QStringList{"Summer"});
}

TEST_F(FavoriteWindowTest, ClosingWithoutADefaultAsks) {
    frmFav w(ws);
    w.show();
    addThroughFrame(w, "Summer", 1);
    script().answer(MsgResult::Yes);
    w.reject();
    EXPECT_EQ(script().last().text, meets::closingQuestion());
    EXPECT_TRUE(w.isVisible());
    script().answer(MsgResult::No);
    child<QToolButton>(&w, "SSCTool(5)")->click();
    EXPECT_FALSE(w.isVisible());
}

class EventWindowTest : public MeetWindowsTest {
protected:
    QList<int> numbers(const frmEvent& w) {
        QList<int> out;
        for (const meets::EventRow& r : w.rows()) out << r.MtEv;
        return out;
    }
};

TEST_F(EventWindowTest, EntryEventsGiveWayToResultEventsWhenTheMeetHasResults) {
    const qint32 meet = addMeet("Spring", QDate(2024, 3, 5));
    ws.setCurrentMeet(meet);
    addEvent("MTEVENTE", meet, 0);
    addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 1112);
    addEvent("MTEVENTE", meet, 2, {}, 50, 2, "I", "M", 1112);
    {
        frmEvent entries(ws, meet, false);
        EXPECT_EQ(entries.windowTitle(), "Events");
        EXPECT_FALSE(entries.ForResults);
        EXPECT_TRUE(entries.SSOType[0]->isChecked());
        EXPECT_EQ(numbers(entries), (QList<int>{1, 2}));
        // Age groups come from every entry event, the unnumbered one too.
        ASSERT_EQ(entries.cboAgeGroup->count(), 3);
        EXPECT_EQ(entries.cboAgeGroup->itemText(1), "Open");
        EXPECT_EQ(entries.cboAgeGroup->itemText(2), "11 - 12");
        const QStringList captions = {"Event #", "", "Gen", "Distance", "Stroke", "Age", ""};
        for (int c = 0; c < 7; ++c) EXPECT_EQ(entries.model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_EQ(entries.model()->index(1, EventListModel::Stroke).data().toString(), basUtil::StrokeText(2, "I"));
        entries.headerClicked(2);
        EXPECT_EQ(entries.sort().order, "Sex Desc,MtEv,MtEvX");
        EXPECT_EQ(numbers(entries), (QList<int>{2, 1}));
        entries.cboSex->setCurrentIndex(1);
        EXPECT_EQ(numbers(entries), QList<int>{1});
    }
    const qint32 ev = addEvent("MTEVENT", meet, 0);
    addResult(meet, addSwimmer("Reed"), ev, 6000);
    frmEvent results(ws, meet, false);
    EXPECT_TRUE(results.ForResults);
    EXPECT_TRUE(results.SSOType[1]->isChecked());
    EXPECT_EQ(numbers(results), QList<int>{0});
}

TEST_F(EventWindowTest, DeleteRefusesLinkedEventsAndAsks) {
    const qint32 meet = addMeet("Spring", QDate(2024, 3, 5));
    ws.setCurrentMeet(meet);
    const qint32 linked = addEvent("MTEVENT", meet, 1);
    addEvent("MTEVENT", meet, 2);
    addResult(meet, addSwimmer("Reed"), linked, 6000);
    frmEvent w(ws, meet, true);
    w.selectRow(0);
    child<QToolButton>(&w, "SSCTool(2)")->click();
    EXPECT_EQ(script().messages(), QStringList{"That event has at least one Result linked to it.  Can't delete."});
    w.selectRow(1);
    script().answer(MsgResult::Yes);
    w.DeleteOneEvent();
    EXPECT_EQ(script().last().title, "Remove Event");
    EXPECT_EQ(numbers(w), QList<int>{1});
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 1);
}

TEST_F(EventWindowTest, ActivationOffersTheCopyOfEntryEvents) {
    const qint32 meet = addMeet("Spring", QDate(2024, 3, 5));
    ws.setCurrentMeet(meet);
    addEvent("MTEVENTE", meet, 1);
    addEvent("MTEVENTE", meet, 2);
    frmEvent w(ws, meet, false);
    script().answer(MsgResult::Yes);
    w.SSOType[1]->setChecked(true);
    EXPECT_EQ(script().last().text, meets::copyToResultsQuestion());
    EXPECT_EQ(numbers(w), (QList<int>{1, 2}));
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 2);
    script().clear();
    // A second activation offers nothing; MeetWindowsDrivenTest activates the window through the area.
    w.Form_Activate();
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_TRUE(w.lblCaption->text().endsWith("Spring  - Yards"));
}

TEST_F(EventWindowTest, TheMeetsListOpensTheEventsOfTheSelectedMeet) {
    const qint32 past = addMeet("Past", QDate(2020, 3, 5));
    addEvent("MTEVENT", past, 7);
    frmMeets list(ws);
    list.Events();
    auto* events = qobject_cast<frmEvent*>(list.eventsWindow());
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->ForResults);
    EXPECT_EQ(numbers(*events), QList<int>{7});
    events->close();
}

TEST_F(EventWindowTest, CopyEventsFromAnotherMeet) {
    const qint32 source = addMeet("Source", QDate(2024, 1, 5), "Y");
    const qint32 current = addMeet("Current", QDate(2024, 3, 5), "YO");
    addMeet("Long", QDate(2024, 4, 5), "L");
    addEvent("MTEVENTE", source, 1);
    addEvent("MTEVENTE", source, 2, {}, 200, 1, "R");
    addEvent("MTEVENTE", source, 0);
    ws.setCurrentMeet(current);
    frmEvent w(ws, current, false);
    expectModal([this, current](QWidget* d) {
        auto* copy = qobject_cast<frmCopyEvents*>(d);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->windowTitle(), "Copy Events");
        // The meets of the course, newest first: the current meet itself comes first.
        ASSERT_EQ(copy->cboMeets->count(), 2);
        copy->cmdDone[0]->click();
        EXPECT_EQ(script().messages(), QStringList{"You are trying to copy events from the current meet to itself."});
        copy->cboMeets->setCurrentIndex(1);
        copy->SSOEvent[1]->click();
        EXPECT_FALSE(copy->chkIncludeEntries->isEnabled());
        copy->SSOEvent[0]->click();
        EXPECT_TRUE(copy->chkIncludeEntries->isEnabled());
        copy->SSOCopy[1]->setChecked(true);
        copy->cmdDone[0]->click();
        EXPECT_EQ(copy->lblCopied[0]->text(), "1");
        EXPECT_FALSE(copy->cmdDone[0]->isEnabled());
        EXPECT_EQ(copy->cmdDone[1]->text(), "Close");
        EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {current}), 1);
        copy->cmdDone[1]->click();
    });
    child<QToolButton>(&w, "SSCTool(5)")->click();
    EXPECT_EQ(numbers(w), QList<int>{1});
}

TEST_F(EventWindowTest, TheEditorAddsEventsOneAfterAnother) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5), "S");
    ws.setCurrentMeet(meet);
    addEvent("MTEVENTE", meet, 4);
    frmEvent w(ws, meet, false);
    expectModal([](QWidget* d) {
        auto* e = qobject_cast<frmEvntAdd*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), "Meet Event Maintenance [Entries]");
        EXPECT_EQ(e->txtNumber->text(), "5");
        EXPECT_FALSE(e->chkRelay->isVisibleTo(e));
        e->cmdSave[0]->click();
        EXPECT_EQ(script().messages(), QStringList{"Please set the age range."});
        e->SSOAge[7]->click();  // 11 - 12
        e->SSOptDist[2]->click(); // 100
        e->SSOptStroke[4]->click(); // Fly
        e->SSOSex[1]->click();
        EXPECT_EQ(e->lblEvent->text(), "Female 11 - 12 100 Fly");
        e->cmdSave[0]->click();
        // The editor stays for the next event: the next number, the age group and sex kept.
        EXPECT_EQ(e->txtNumber->text(), "6");
        EXPECT_EQ(e->SSOptStroke.selected(), -1);
        e->SSOptDist[1]->click();
        e->SSOptStroke[1]->click();
        e->cmdSave[0]->click();
        e->cmdSave[1]->click();
    });
    child<QToolButton>(&w, "SSCTool(0)")->click();
    EXPECT_EQ(numbers(w), (QList<int>{4, 5, 6}));
    EXPECT_EQ(value("SELECT Lo_Hi FROM MTEVENTE WHERE Meet = ? AND MtEv = 6", {meet}).toInt(), 1112);
    EXPECT_EQ(value("SELECT Course FROM MTEVENTE WHERE Meet = ? AND MtEv = 5", {meet}).toString(), "S");
}

TEST_F(EventWindowTest, TheEditorChangesTheSelectedEventUnlessItHasResults) {
    const qint32 meet = addMeet("Spring", QDate(2020, 3, 5));
    ws.setCurrentMeet(meet);
    const qint32 swum = addEvent("MTEVENT", meet, 1);
    addEvent("MTEVENT", meet, 2, {}, 50, 2, "I", "M", 1112);
    addResult(meet, addSwimmer("Reed"), swum, 6000);
    frmEvent w(ws, meet, true);
    w.selectRow(0);
    w.Edit();
    EXPECT_EQ(script().messages(),
              QStringList{"This event has at least one Result linked to it so it can't be changed.\r\r"
                          "Changes are allowed only for Diving Events to change between 6 and 11 dives."});
    script().clear();
    w.selectRow(1);
    expectModal([](QWidget* d) {
        auto* e = qobject_cast<frmEvntAdd*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->txtNumber->text(), "2");
        EXPECT_EQ(e->SSOAge.selected(), 7);
        EXPECT_EQ(e->SSOptStroke.selected(), 2);
        EXPECT_TRUE(e->chkRelay->isVisibleTo(e));
        e->SSOptStroke[3]->click();
        e->cmdSave[0]->click();
        e->cmdSave[1]->click();
    });
    w.Edit();
    EXPECT_EQ(script().messages(), QStringList{"Event Updated"});
    EXPECT_EQ(value("SELECT Stroke FROM MTEVENT WHERE Meet = ? AND MtEv = 2", {meet}).toInt(), 3);
}

TEST_F(EventWindowTest, EntriesByNameEnterTimeAndExhibition) {
    const qint32 meet = addMeet("Spring", QDate(2030, 3, 5));
    const qint32 reed = addSwimmer("Reed", "F", QDate(2015, 1, 1));
    addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    addEvent("MTEVENTE", meet, 2, {}, 50, 2, "I", "M", 99);
    frmMeets list(ws);
    list.Entries();
    auto* w = qobject_cast<frmEntNa*>(list.entriesWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Entries by Name");
    ASSERT_EQ(w->entries()->rows().size(), 1); // the men's event is not offered
    EXPECT_EQ(w->entries()->headerData(EntryGridModel::CustomTime, Qt::Horizontal).toString(), "Custom Time");
    w->clickEntered(0);
    EXPECT_EQ(count("ENTRY WHERE Meet = ? AND Athlete = ?", {meet, reed}), 1);
    w->typeTime(0, "1:05.32");
    EXPECT_EQ(value("SELECT Score FROM ENTRY WHERE Meet = ?", {meet}).toInt(), 6532);
    w->clickExhib(0);
    EXPECT_EQ(value("SELECT Ex FROM ENTRY WHERE Meet = ?", {meet}).toString(), "X");
    EXPECT_EQ(w->entries()->index(0, EntryGridModel::Exhib).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    script().answer(MsgResult::No);
    w->clickEntered(0);
    EXPECT_EQ(script().last().text, meets::removeTimedEntryQuestion());
    EXPECT_EQ(count("ENTRY WHERE Meet = ?", {meet}), 1);
    script().answer(MsgResult::Yes);
    w->clickEntered(0);
    EXPECT_EQ(count("ENTRY WHERE Meet = ?", {meet}), 0);
    w->close();
}

TEST_F(MeetWindowsTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    const QString samplePath = path(QStringLiteral("Sample.mdb"));
    ASSERT_TRUE(basUtil::BuildSampleDatabase(samplePath));
    s().gRsResult.reset();
    s().gDB->close();
    s().gDB = db::Database::open(samplePath);
    frmMeets list(ws);
    list.show();
    EXPECT_TRUE(list.grab().save(folder + "/frmMeets.png"));
    frmMeetMaint editor(ws);
    editor.ForEdit = true;
    editor.load(ws.currentMeet());
    editor.show();
    EXPECT_TRUE(editor.grab().save(folder + "/frmMeetMaint.png"));
    frmCodes codeList(ws);
    codeList.show();
    EXPECT_TRUE(codeList.grab().save(folder + "/frmCodes.png"));
    frmCodMt codeEditor(ws);
    codeEditor.ForEdit = true;
    codeEditor.LoadFields(codeList.rows().value(0));
    codeEditor.show();
    EXPECT_TRUE(codeEditor.grab().save(folder + "/frmCodMt.png"));
    meets::StoreFavorite(db(), s(), {}, "Summer", "AG", "LCM");
    meets::StoreFavorite(db(), s(), {}, "School", "HS", "Yards");
    meets::SetFavorite(db(), s(), "Summer");
    frmMeets eventsOwner(ws);
    eventsOwner.selectRow(0);
    script().answer(MsgResult::No);
    eventsOwner.Events();
    if (QWidget* events = eventsOwner.eventsWindow()) {
        events->resize(events->sizeHint());
        EXPECT_TRUE(events->grab().save(folder + "/frmEvent.png"));
    }
    if (auto* events = qobject_cast<frmEvent*>(eventsOwner.eventsWindow())) {
        events->selectRow(0);
        frmEvntAdd editor(ws, *events, true);
        editor.show();
        EXPECT_TRUE(editor.grab().save(folder + "/frmEvntAdd.png"));
        frmEvntAdd adding(ws, *events, false);
        adding.show();
        EXPECT_TRUE(adding.grab().save(folder + "/frmEvntAdd-add.png"));
    }
    // A meet of the sample that has entry events.
    for (int r = 0; r < eventsOwner.rows().size(); ++r)
        if (count("MTEVENTE WHERE Meet = ?", {eventsOwner.rows()[r].Meet}) > 0) {
            eventsOwner.selectRow(r);
            break;
        }
    script().clear();
    eventsOwner.Entries();
    EXPECT_NE(eventsOwner.entriesWindow(), nullptr) << script().messages().join("|").toStdString();
    if (QWidget* entries = eventsOwner.entriesWindow()) {
        entries->resize(entries->sizeHint());
        EXPECT_TRUE(entries->grab().save(folder + "/frmEntNa.png"));
    }
    {
        frmCopyEvents copy(ws, ws.currentMeet());
        copy.show();
        EXPECT_TRUE(copy.grab().save(folder + "/frmCopyEvents.png"));
    }
    frmFav favorites(ws);
    favorites.selectRow(0);
    favorites.show();
    EXPECT_TRUE(favorites.grab().save(folder + "/frmFav.png"));
    favorites.Edit();
    EXPECT_TRUE(favorites.grab().save(folder + "/frmFav-edit.png"));
}

} // namespace

namespace {

TEST(MeetWindowsHelp, EachWindowHasItsHelpPage) {
    for (const char* name : {"frmMeets", "frmMeetMaint", "frmCodes", "frmCodMt", "frmFav", "frmEvent", "frmCopyEvents", "frmEvntAdd", "frmEntNa"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/program/help/%1.html").arg(QString::fromLatin1(name)))) << name;
}

} // namespace
