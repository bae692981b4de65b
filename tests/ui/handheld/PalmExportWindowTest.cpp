// The handheld export window from File > Export: its lists, the five-meet limit, a run with its summary.
#include "core/handheld/HandheldFolders.h"
#include "core/services/Workspace.h"
#include "support/NamedRows.h"
#include "support/MenuDialogTest.h"
#include "support/WindowTest.h"
#include "ui/handheld/frmPalm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace kvr;
using kvrtest::script;

namespace {

// The handheld export window from File > Export: Ann Smith with six meets of results and an entry
// meet.
class PalmExportWindowTest : public kvrtest::MenuDialogTest {
protected:
    // The base set-up runs first, as the database, the swimmer and the script used below come from
    // it. The swimmer is chosen after the rows are written, and the script is cleared last.
    void SetUp() override {
        MenuDialogTest::SetUp();
        openNewDatabase();
        const qint32 ann = addSwimmer("Smith", "Ann");
        addRow("ATHINFO", {{"Athlete", ann}});
        // Meet i starts on the first of month i, so meet 6 (2003-06-01) is the newest and is
        // expected at the top of the list as "01-Jun-03 Meet number 6".
        for (int i = 1; i <= 6; ++i) {
            const qint32 meet = addMeet(QStringLiteral("Meet number %1").arg(i), QDate(2003, i, 1).toString(Qt::ISODate));
            const qint32 event = kvrtest::addRaceEvent(workspace().database(), meet, 100, 1);
            // Scores run from 6001 to 6006 in the same event, and the lowest has rank 1 while the
            // others have rank 2.
            addRow("RESULT", {{"Athlete", ann}, {"I_R", "I"}, {"Course", "Y"}, {"Score", 6000 + i}, {"Stroke", 1},
                              {"Distance", 100}, {"Meet", meet}, {"MtEvent", event}, {"F_P", "F"},
                              {"Rank", i == 1 ? 1 : 2}});
        }
        // This meet gets an entry and no result, so it appears in cboMeets and not among the six
        // rows of lstMeets.
        const qint32 entryMeet = addMeet("Winter Champs", "2003-12-01");
        // The id returned here is what the ENTRY row below names as its MtEvent, so the event has
        // to be written first.
        const qint32 ev = addRow("MTEVENTE", {{"Meet", entryMeet}, {"MtEv", 4}, {"MtEvX", QVariant()}, {"Distance", 100},
                                              {"Stroke", 1}, {"I_R", "I"}, {"Course", "Y"}, {"Sex", "F"}},
                                 "MtEvent");
        addRow("ENTRY", {{"Meet", entryMeet}, {"Athlete", ann}, {"I_R", "I"}, {"Course", "Y"}, {"Score", 6100}, {"MtEvent", ev}});
        session().gCourses = QStringList{"", "Yards", "SCM", "LCM"};
        chooseSwimmer(ann);
        // Messages from the set-up are dropped because the tests compare the whole message list.
        script().clear();
    }
    // The tests assert the result: if the window did not open, the checks inside the action would
    // not have run at all.
    bool withExportWindow(const std::function<void(QWidget*)>& action) {
        return withDialog("mnuExport", Menu::Export::HotSyncToMobile, "frmPalm", action);
    }
};

TEST_F(PalmExportWindowTest, ListsMeetsLimitsTheChoiceAndRunsTheExport) {
    // Both values are copied out inside the action so that they can be checked after the window
    // has gone.
    QStringList atSixth;
    QString closeText;
    ASSERT_TRUE(withExportWindow([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Export to KVR-E Mobile");
        EXPECT_TRUE(find<QRadioButton>(w, "optAthlete(1)")->isChecked());
        EXPECT_EQ(find<QComboBox>(w, "CSCboCourse")->count(), 3);
        EXPECT_TRUE(label(w, "SSPanelInfo").startsWith("For each swimmer, Export to Quellin"));
        auto* list = find<QListWidget>(w, "lstMeets");
        // An ASSERT inside the lambda leaves the lambda alone; the test then goes on with the
        // checks after the window.
        ASSERT_EQ(list->count(), 6);
        EXPECT_EQ(list->item(0)->text(), "01-Jun-03 Meet number 6");
        auto* entries = find<QComboBox>(w, "cboMeets");
        ASSERT_EQ(entries->count(), 2);
        EXPECT_TRUE(entries->isEnabled());
        EXPECT_EQ(entries->itemText(1), "01-Dec-03 Winter Champs");
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        // A picture is written only when KVR_SCREENSHOTS names a folder, so a plain run leaves no
        // files from this step.
        if (!folder.isEmpty()) {
            EXPECT_TRUE(w->grab().save(folder + "/frmPalm.png"));
        }
        // Six meets clicked: the sixth is undone with its message.
        for (int i = 0; i < 6; ++i) clickCell(list, i, 0);
        // Read before the clear below, which leaves the export's summary as the one message
        // counted after the window closes.
        atSixth = script().messages();
        EXPECT_EQ(list->selectedItems().size(), 5);
        EXPECT_FALSE(list->item(5)->isSelected());
        script().clear();
        // Row 1 is Winter Champs; choosing it is what puts "Exported 1 Entries" into the summary.
        pick(entries, 1);
        click(find<QPushButton>(w, "OKButton"));
        // The button is read after the run, when its text is expected to have become "Close".
        closeText = find<QPushButton>(w, "CancelButton")->text();
    }));
    EXPECT_EQ(atSixth, QStringList{"You can only select 5 Meets for export."});
    ASSERT_EQ(script().messages().size(), 1);
    // The lines are parted by \r. The count is 5 because the refused sixth meet is not exported.
    EXPECT_EQ(script().messages().first(), "Exported Best Times\rExported Athlete Information\r"
                                           "Exported Results for 5 meets\rExported 1 Entries\r\r"
                                           "Prepare your Palm Pilot for Hot-Sync and click OK.");
    EXPECT_EQ(script().last().title, "Brenlow Export");
    EXPECT_EQ(closeText, "Close");
    // The handheld file has to be in the export folder after the run, and no .MDB of the same name
    // may be left beside it.
    EXPECT_TRUE(QFile::exists(QDir(handheld::ExportFolder()).filePath("KVRTIMES.PDB")));
    EXPECT_FALSE(QFile::exists(QDir(handheld::ExportFolder()).filePath("KVRTIMES.MDB")));
}

TEST_F(PalmExportWindowTest, ACourseWithoutEntriesDisablesTheEntryList) {
    ASSERT_TRUE(withExportWindow([](QWidget* w) {
        // The fixture's results and its entry are all of course Y. Row 2 is the last of the three
        // courses and matches none of them, so both lists run empty.
        pick(find<QComboBox>(w, "CSCboCourse"), 2);
        EXPECT_EQ(find<QListWidget>(w, "lstMeets")->count(), 0);
        EXPECT_FALSE(find<QComboBox>(w, "cboMeets")->isEnabled());
        // Not even row 0 stays in the box, which holds two rows while the course has an entry
        // meet.
        EXPECT_EQ(find<QComboBox>(w, "cboMeets")->count(), 0);
    }));
}

// The export window as the user reaches it: File > Export > KVR-E Mobile inside the main window.
class PalmExportFromMenuTest : public kvrtest::WindowTest {};

// The five-meet limit holds for the keyboard as for the mouse: Space on a sixth meet is refused with
// the message and leaves five chosen, and the run exports those five.
TEST_F(PalmExportFromMenuTest, ASixthMeetChosenWithTheKeyboardIsRefused) {
    // This class has no set-up of its own, so each test builds its database. Here there are six
    // result meets and no entry meet.
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Smith"), QStringLiteral("Ann"));
    addRow(QStringLiteral("ATHINFO"), {{"Athlete", ann}});
    for (int i = 1; i <= 6; ++i) {
        const qint32 meet = addMeet(QStringLiteral("Meet number %1").arg(i), QDate(2003, i, 1).toString(Qt::ISODate));
        addRow(QStringLiteral("RESULT"), {{"Athlete", ann}, {"I_R", "I"}, {"Course", "Y"}, {"Score", 6000 + i},
                                          {"Stroke", 1}, {"Distance", 100}, {"Meet", meet},
                                          {"MtEvent", kvrtest::addRaceEvent(workspace().database(), meet, 100, 1)},
                                          {"F_P", "F"}, {"Rank", 1}});
    }
    chooseSwimmer(ann);
    QStringList atSixth;
    // Starts at -1, a value no selection can give, so the check below fails if the action never
    // ran.
    int chosen = -1;
    // The action is registered before menu() opens the window, because the window is modal and the
    // steps have to run while it is up.
    onNextModal(
        [&](QWidget* window) {
            auto* list = find<QListWidget>(window, QStringLiteral("lstMeets"));
            list->setFocus();
            // Home puts the cursor on row 0. Down is skipped on the first pass, so pass i presses
            // Space on row i, and the sixth Space falls on row 5.
            key(Qt::Key_Home);
            for (int i = 0; i < 6; ++i) {
                if (i > 0) key(Qt::Key_Down);
                key(Qt::Key_Space);
            }
            atSixth = script().messages();
            chosen = int(list->selectedItems().size());
            EXPECT_FALSE(list->item(5)->isSelected());
            click(find<QPushButton>(window, QStringLiteral("OKButton")));
            // The window stays open after an export, so it takes Escape to end it and let menu()
            // return.
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmPalm"));
    menu(QStringLiteral("mnuExport"), Menu::Export::HotSyncToMobile);
    EXPECT_EQ(atSixth, QStringList{"You can only select 5 Meets for export."});
    EXPECT_EQ(chosen, 5);
    // The refusal is still in the script, which was not cleared in between. That is why the
    // summary is looked for in the last message and not by the message count.
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages().last().contains(QStringLiteral("Exported Results for 5 meets")))
        << script().messages().last().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Tab goes from the course through the result meets, the entry meet and the since date to OK.
TEST_F(PalmExportFromMenuTest, TabFollowsTheControlsInTheirOrder) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Smith"), QStringLiteral("Ann"));
    const qint32 champs = addMeet(QStringLiteral("Winter Champs"), QStringLiteral("2003-12-01"));
    const qint32 ev = addRow(QStringLiteral("MTEVENTE"),
                             {{"Meet", champs}, {"MtEv", 4}, {"Distance", 100}, {"Stroke", 1}, {"I_R", "I"},
                              {"Course", "Y"}, {"Sex", "F"}},
                             QStringLiteral("MtEvent"));
    // Tab passes over disabled controls, and cboMeets is disabled without entries, so this row is
    // needed to keep it in the tab order. Ann has no results, and the empty lstMeets must take the
    // focus all the same.
    addRow(QStringLiteral("ENTRY"), {{"Meet", champs}, {"Athlete", ann}, {"I_R", "I"}, {"Course", "Y"}, {"Score", 6100},
                                     {"MtEvent", ev}});
    chooseSwimmer(ann);
    // The first name is where the focus starts, so five Tab presses are expected to visit the
    // remaining five names.
    const QStringList order{"CSCboCourse", "lstMeets", "cboMeets", "chkSince", "SSDateSince", "OKButton"};
    QStringList visited;
    onNextModal(
        [&](QWidget* window) {
            QApplication::setActiveWindow(window); // the dialog takes the keyboard, as under a window manager
            find<QWidget>(window, QStringLiteral("CSCboCourse"))->setFocus();
            for (int i = 1; i < order.size(); ++i) {
                key(Qt::Key_Tab);
                // A compound control such as the date box may give the focus to a widget inside
                // it. The loop then replaces that inner name by the control's own; a control that
                // has the focus itself keeps its objectName, as isAncestorOf is false for the
                // widget itself.
                QString name = focused() ? focused()->objectName() : QString();
                for (const QString& control : order)
                    if (find<QWidget>(window, control)->isAncestorOf(focused())) name = control;
                visited << name;
            }
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmPalm"));
    menu(QStringLiteral("mnuExport"), Menu::Export::HotSyncToMobile);
    EXPECT_EQ(visited, order.mid(1));
}

} // namespace
