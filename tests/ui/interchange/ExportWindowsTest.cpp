/*
 * Opens the export windows for entries, results, best times and proof of time over small databases
 * and checks their controls, archives and messages. One fixture has a single meet and reaches the
 * windows through withDialog; the other has three meets and chooses the menu item itself, after
 * registering its steps with onNextModal. Tests that must see the window at the moment of a
 * message put a PeekingPrompt in place of the script and restore the script at the end.
 */
#include "core/services/Workspace.h"
#include "../../core/results/ResultsTestSupport.h"
#include "core/interchange/import/ImportLines.h"
#include "platform/db/Database.h"
#include "support/ScriptedPrompt.h"
#include "ui/app/frmMDI.h"
#include "ui/widgets/DateBox.h"
#include "support/MenuDialogTest.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"
#include "support/NamedRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

using namespace kvr;
using kvrtest::script;

namespace {

// Saves the window's picture beside the test program for a look at its layout.
void saveScreenshot(QWidget* window, const QString& name) {
    // The folder lies under the current directory and is made when needed; mkpath also succeeds
    // when it is already there.
    const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// The export windows opened from File > Export with Mary Smith current: one long-course meet with
// one swim and one entry, and the team that exports them.
class ExportWindowsTest : public kvrtest::MenuDialogTest {
protected:
    void SetUp() override {
        MenuDialogTest::SetUp();
        openNewDatabase();
        addRow(QStringLiteral("TEAM"), {{"TCode", "ABC"}, {"TName", "AQUA BEARS"}, {"LSC", "XY"}});
        mary = addRow(QStringLiteral("ATHLETE"), {{"Last", "Smith"}, {"First", "Mary"}, {"Sex", "F"}, {"Age", 13}},
                      QStringLiteral("Athlete"));
        // The course "LO" stands for a meet that takes long-course times only, as "YO" does for
        // yards in the other fixture. A plain "L" leaves the user the choice of converting.
        meet = addRow(QStringLiteral("MEET"),
                      {{"MName", "CITY CHAMPIONSHIPS"}, {"Start", QDate(2004, 6, 5)}, {"End", QDate(2004, 6, 5)},
                       {"Type", QString()}, {"Course", "LO"}},
                      QStringLiteral("Meet"));
        // addEvent reads the member meet, so the MEET row has to be written before this call.
        const qint32 event = addEvent(QStringLiteral("MTEVENT"));
        addRow(QStringLiteral("RESULT"), {{"Athlete", mary}, {"I_R", "I"}, {"Course", "L"}, {"Score", 6523}, {"NT", 0},
                                          {"Stroke", 1}, {"Distance", 100}, {"Meet", meet}, {"MtEvent", event},
                                          {"F_P", "F"}, {"Rank", 1}});
        // Entries name an event from MTEVENTE and results one from MTEVENT, so the same event is
        // added to both tables.
        addRow(QStringLiteral("ENTRY"),
               {{"Meet", meet}, {"Athlete", mary}, {"I_R", "I"}, {"MtEvent", addEvent(QStringLiteral("MTEVENTE"))}});
        chooseSwimmer(mary);
        folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
        script().clear();
    }
    // Works for either event table, as both take the same columns; it returns the new MtEvent id.
    qint32 addEvent(const QString& table) {
        return addRow(table, {{"Meet", meet}, {"MtEv", 3}, {"MtEvX", QVariant()}, {"Distance", 100}, {"Stroke", 1},
                              {"I_R", "I"}, {"Course", "Y"}, {"Sex", "F"}},
                      QStringLiteral("MtEvent"));
    }
    // File > Export: 2 entries, 3 results, 4 best times, 5 proof of time.
    bool withExport(int index, const std::function<void(QWidget*)>& action) {
        // Items 3, 4 and 5 share the window frmExpRes, which sets its title and controls by the
        // kind of export; entries have a window of their own.
        return withDialog(QStringLiteral("mnuExport"), index,
                          index == 2 ? QStringLiteral("frmExpEnt") : QStringLiteral("frmExpRes"), action);
    }
    // The folder typed into the window, then OK.
    void exportInto(QWidget* window) {
        typeOver(find<QLineEdit>(window, QStringLiteral("Dir1")), folder);
        click(find<QPushButton>(window, QStringLiteral("OKButton")));
    }
    // Filled by SetUp. The meet's id is compared with the workspace's current meet, where 0 stands
    // for no single meet.
    qint32 mary = 0, meet = 0;
    QString folder;
};


TEST_F(ExportWindowsTest, EntriesWindowExportsTheChosenMeet) {
    // The first export into an empty folder gets the number 001 after the team code, the LSC and
    // the kind.
    const QString archive = folder + QStringLiteral("/ABC-XY-Entries001.ZIP");
    ASSERT_TRUE(withExport(2, [&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Export Entries"));
        auto* meets = find<QComboBox>(window, QStringLiteral("cboMeets"));
        EXPECT_EQ(meets->count(), 1);
        EXPECT_TRUE(meets->currentText().endsWith(QStringLiteral("CITY CHAMPIONSHIPS")));
        // A meet of long-course times only: unconverted times, not changeable.
        QCheckBox* actual = find<QCheckBox>(window, QStringLiteral("chkActual"));
        EXPECT_TRUE(actual->isChecked());
        EXPECT_FALSE(actual->isEnabled());
        EXPECT_EQ(label(window, QStringLiteral("lblLSC")), QStringLiteral("XY"));
        saveScreenshot(window, QStringLiteral("frmExpEnt"));
        exportInto(window);
    }));
    EXPECT_TRUE(QFileInfo::exists(archive));
    // value(0) gives an empty string when no message came, so the comparison fails instead of
    // reading past the end of the list.
    EXPECT_EQ(script().messages().value(0), QStringLiteral("Entries exported to ") + archive);
}

TEST_F(ExportWindowsTest, ResultsWindowKindsAndCurrentMeet) {
    ASSERT_TRUE(withExport(3, [&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Export Results"));
        QComboBox* meets = find<QComboBox>(window, QStringLiteral("cboMeets"));
        // "All Meets" in row 0 and the one meet in row 1.
        ASSERT_EQ(meets->count(), 2);
        EXPECT_EQ(meets->itemText(0), QStringLiteral("All Meets"));
        // isVisibleTo asks whether the window itself has hidden the box, whatever the state of the
        // window on the screen.
        EXPECT_FALSE(find<QCheckBox>(window, QStringLiteral("chkSince"))->isVisibleTo(window));
        pick(meets, 1);
        saveScreenshot(window, QStringLiteral("frmExpRes-results"));
        exportInto(window);
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/ABC-XY-Results001.ZIP")));
        // Exporting one meet makes it the current meet; exporting all of them, below, sets the
        // current meet to 0.
        EXPECT_EQ(workspace().currentMeet(), meet);
        pick(meets, 0);
        // The folder is still in its box from the first export, so OK alone is enough here.
        click(find<QPushButton>(window, QStringLiteral("OKButton")));
        EXPECT_EQ(workspace().currentMeet(), 0);
    }));
    // Cleared so that value(0) further down is the first message of the best times export and not
    // one from the results.
    script().clear();
    const QString best = folder + QStringLiteral("/ABC-XY-Best001.ZIP");
    ASSERT_TRUE(withExport(4, [&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Export Best Times"));
        QComboBox* courses = find<QComboBox>(window, QStringLiteral("ComboArray(3)"));
        EXPECT_EQ(courses->count(), 3);
        // Row 2 is LCM. Mary's one swim is of course L, which gives the "1 Individual Results" in
        // the message.
        pick(courses, 2);
        EXPECT_EQ(label(window, QStringLiteral("lblBest")), QStringLiteral("Best Times LCM"));
        DateBox* date = find<DateBox>(window, QStringLiteral("SSDateSince"));
        EXPECT_FALSE(date->isEnabled());
        click(find<QCheckBox>(window, QStringLiteral("chkSince")));
        EXPECT_TRUE(date->isEnabled());
        // The date is typed into the inner line edit and taken over when Tab leaves the box. It
        // lies before the meet of 2004-06-05, so the swim still counts.
        typeOver(date->lineEdit(), QStringLiteral("1/1/2004"));
        key(Qt::Key_Tab);
        EXPECT_EQ(date->date(), QDate(2004, 1, 1));
        saveScreenshot(window, QStringLiteral("frmExpRes-best"));
        exportInto(window);
    }));
    EXPECT_TRUE(QFileInfo::exists(best));
    EXPECT_EQ(script().messages().value(0), QStringLiteral("1 Individual Results exported to ") + best);
    script().clear();
    ASSERT_TRUE(withExport(5, [&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Export Proof of Time"));
        EXPECT_EQ(label(window, QStringLiteral("lblBest")), QStringLiteral("Best Times for Proof"));
        // Proof of time offers no splits, so the same window hides that box for this kind.
        EXPECT_FALSE(find<QCheckBox>(window, QStringLiteral("chkSplits"))->isVisibleTo(window));
        saveScreenshot(window, QStringLiteral("frmExpRes-proof"));
        exportInto(window);
    }));
    const QString proof = folder + QStringLiteral("/ABC-XY-Proof001.ZIP");
    EXPECT_TRUE(QFileInfo::exists(proof));
    EXPECT_EQ(script().messages().value(0), QStringLiteral("1 Individual Results exported to ") + proof);
}

TEST_F(ExportWindowsTest, MissingTeamOrResultsCloseTheWindows) {
    // The team is still there for this case, so the missing results alone close the window.
    workspace().database().execute(QStringLiteral("DELETE FROM RESULT"));
    EXPECT_FALSE(withExport(3, [](QWidget*) {}));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("No results available.")}));
    script().clear();
    // The entry and its meet remain, so here it is the missing team that stops the entries window.
    workspace().database().execute(QStringLiteral("DELETE FROM TEAM"));
    EXPECT_FALSE(withExport(2, [](QWidget*) {}));
    EXPECT_EQ(script().messages(),
              QStringList({QStringLiteral("You need to go to the Setup Menu on the main KVR-E menu and enter your Team "
                                          "information.")}));
}

// The OV3 header carries the installation's user name in its columns 76-120.
TEST_F(ExportWindowsTest, TheOv3HeaderCarriesTheUserName) {
    // Set before the windows open, as the export takes the name from the session when it writes
    // the header.
    session().gUserName = QStringLiteral("Pat Lee");
    for (bool entries : {false, true}) {
        ASSERT_TRUE(withExport(entries ? 2 : 3, [&](QWidget* window) { exportInto(window); }));
        const QString archive =
            folder + (entries ? QStringLiteral("/ABC-XY-Entries001.ZIP") : QStringLiteral("/ABC-XY-Results001.ZIP"));
        // Both archives hold a file named HFILE001.OV3, so each is unpacked into a folder of its
        // own; otherwise the second could be mistaken for the first.
        const QString work = path(entries ? QStringLiteral("entries") : QStringLiteral("results"));
        QDir().mkpath(work);
        QString problem;
        import::extractImportArchive(archive, work, &problem);
        QFile ov3(QDir(work).filePath(QStringLiteral("HFILE001.OV3")));
        // An archive that could not be unpacked shows itself here, as the file then cannot be
        // opened.
        ASSERT_TRUE(ov3.open(QIODevice::ReadOnly)) << entries;
        // Latin-1 turns each byte into one character, so positions in the string are the columns
        // of the record.
        const QString header = QString::fromLatin1(ov3.readLine());
        // Position 75 counted from 0 is column 76, and 45 characters on from there end at column
        // 120. "Pat Lee" fills 7 of them and blanks the other 38.
        EXPECT_EQ(header.mid(75, 45), QStringLiteral("Pat Lee").leftJustified(45)) << entries;
    }
}


// The bar stands at 100 % behind the closing message of both exports.
TEST_F(ExportWindowsTest, ProgressIsCompleteWhenTheExportSaysSo) {
    // Runs atMessage at the moment a message comes up, which is when the bar has to be looked at.
    // The messages themselves are still recorded in script().
    kvrtest::PeekingPrompt peek;
    setPrompt(&peek);
    QList<int> shown;
    for (int index : {2, 3}) {
        ASSERT_TRUE(withExport(index, [&](QWidget* window) {
            auto* bar = find<QProgressBar>(window, QStringLiteral("SSPExp"));
            // A hidden bar is noted as -1, so it cannot be taken for a visible one standing at 0.
            // The callback is set inside the action because the bar exists only with its window.
            peek.atMessage = [&shown, bar] { shown << (bar->isVisible() ? bar->value() : -1); };
            exportInto(window);
            // Dropped before the window goes, since the callback holds a pointer to its bar.
            peek.atMessage = nullptr;
        }));
    }
    setPrompt(&script());
    EXPECT_EQ(script().messages().size(), 2) << script().messages().join('|').toStdString();
    // One value for each export. A message that came before the bar was full would leave a smaller
    // number here.
    EXPECT_EQ(shown, (QList<int>{100, 100}));
}

// A folder box left empty, or naming a folder that is not there, is refused before a row is written:
// the message says which, no progress shows and no file is made.
TEST_F(ExportWindowsTest, AFolderThatCannotTakeTheArchiveIsRefusedFirst) {
    kvrtest::PeekingPrompt peek;
    setPrompt(&peek);
    const QString none =
        QStringLiteral("No folder was chosen for the export.  Type or choose the folder the file is to go to.");
    // Just a path: the folder is never made, so the export finds nothing there.
    const QString missing = path(QStringLiteral("missing"));
    struct Case {
        int index;
        QString folder, message;
    };
    // The empty box is tried in both windows, the folder that does not exist in the results
    // window.
    const QList<Case> cases{{2, QString(), none},
                            {3, QString(), none},
                            {3, missing, QStringLiteral("Failed to access ") + missing + QLatin1Char('.')}};
    for (const Case& c : cases) {
        // Adds the window's menu index to any failure in this pass, as the same checks run for
        // each case.
        SCOPED_TRACE(c.index);
        script().clear();
        QList<int> shown;
        ASSERT_TRUE(withExport(c.index, [&](QWidget* window) {
            auto* bar = find<QProgressBar>(window, QStringLiteral("SSPExp"));
            peek.atMessage = [&shown, bar] { shown << (bar->isVisible() ? bar->value() : -1); };
            // For the first two cases the text is empty, which clears whatever folder the window
            // had put in the box.
            typeOver(find<QLineEdit>(window, QStringLiteral("Dir1")), c.folder);
            click(find<QPushButton>(window, QStringLiteral("OKButton")));
            peek.atMessage = nullptr;
            EXPECT_FALSE(bar->isVisible());
        }));
        EXPECT_EQ(script().messages(), QStringList{c.message});
        // Exactly one message, and the bar was not showing when it came up: the refusal precedes
        // any progress.
        EXPECT_EQ(shown, QList<int>{-1});
        // This is the fixture's own output folder, which no case names; it must stay empty as
        // well.
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
    // peek is a local, so the script has to be the prompt again before the test ends.
    setPrompt(&script());
}

// The export windows as the user reaches them: File > Export inside the main window.
class ExportFromMenuTest : public kvrtest::WindowTest {
protected:
    // Builds three meets for Ann, each with a result and an entry, so that what a window leaves
    // out is left out by its own rule and not for want of rows.
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        addRow(QStringLiteral("TEAM"), {{"TCode", "ABC"}, {"TName", "AQUA BEARS"}, {"LSC", "XY"}});
        ann = addSwimmer(QStringLiteral("Smith"), QStringLiteral("Ann"));
        older = addMeet(QStringLiteral("Spring Open"), QStringLiteral("2003-05-01"), QStringLiteral("YO"));
        goal = addMeet(QStringLiteral("Goal Meet"), QStringLiteral("2003-09-01"));
        // Type G is what marks the goal meet. It is set by an update after addMeet has made the
        // row.
        workspace().database().execute(QStringLiteral("UPDATE MEET SET Type = 'G' WHERE Meet = ?"), {goal});
        newer = addMeet(QStringLiteral("Summer Champs"), QStringLiteral("2003-07-01"), QStringLiteral("L"));
        // The meets were added in the order May, September, July. A list sorted by id would
        // therefore differ from the newest-first order the tests expect.
        for (qint32 meet : {older, goal, newer}) {
            // The meet's id is used for its event as well, so the RESULT and ENTRY rows below can
            // give meet as their MtEvent.
            for (const char* events : {"MTEVENT", "MTEVENTE"})
                kvrtest::addEventIfMissing(workspace().database(), QString::fromLatin1(events), meet, meet);
            addRow(QStringLiteral("RESULT"), {{"Athlete", ann}, {"I_R", "I"}, {"Course", "Y"}, {"Score", 6000},
                                              {"Stroke", 1}, {"Distance", 100}, {"Meet", meet}, {"MtEvent", meet},
                                              {"F_P", "F"}, {"Rank", 1}});
            addRow(QStringLiteral("ENTRY"), {{"Meet", meet}, {"Athlete", ann}, {"I_R", "I"}, {"MtEvent", meet}});
        }
        chooseSwimmer(ann);
        // The date order holds beyond this test, so TearDown sets it back with -1; the expected
        // lines from line() rely on month first.
        kvrtest::useDateOrder(0); // the meets' dates month first
    }
    void TearDown() override {
        kvrtest::useDateOrder(-1);
        WindowTest::TearDown();
    }
    static QStringList lines(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    // Builds the text of a row as the meet boxes show it: "2003-07-01" and "Summer Champs" give
    // "07/01/2003 Summer Champs".
    static QString line(const QString& start, const QString& name) {
        return QDate::fromString(start, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ') + name;
    }
    qint32 ann = 0, older = 0, goal = 0, newer = 0;
};

// Meet Results offers every meet but the goal meet, newest first, with the current meet chosen.
TEST_F(ExportFromMenuTest, ResultsOfferTheMeetsWithTheCurrentOneChosen) {
    // Set before the window opens, because the window takes its starting row from the current
    // meet.
    workspace().setCurrentMeet(older);
    QStringList offered;
    int chosen = -1;
    QString team;
    onNextModal(
        [&](QWidget* window) {
            QApplication::setActiveWindow(window);
            auto* meets = find<QComboBox>(window, QStringLiteral("cboMeets"));
            offered = lines(meets);
            chosen = meets->currentIndex();
            team = find<QLabel>(window, QStringLiteral("lblCode"))->text() + QLatin1Char('|') +
                   find<QLabel>(window, QStringLiteral("lblLSC"))->text();
            // Closes the window without exporting; everything the test needs has been copied out
            // by then.
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmExpRes"));
    menu(QStringLiteral("mnuExport"), Menu::Export::MeetResults);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("All Meets"), line("2003-07-01", "Summer Champs"),
                                    line("2003-05-01", "Spring Open")}));
    // Row 0 is "All Meets" and row 1 Summer Champs, so the current meet Spring Open is row 2.
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(team, QStringLiteral("ABC|XY"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Meet Entries starts on the current meet; a meet of one course's times exports them unconverted,
// which the user cannot turn off, and moving to another meet frees the box again.
TEST_F(ExportFromMenuTest, EntriesStartOnTheCurrentMeetAndFollowItsCourse) {
    workspace().setCurrentMeet(older);
    QStringList offered;
    // Each list gets two values: the state on the first meet and the state after moving to the
    // next one.
    QList<bool> actual, free;
    onNextModal(
        [&](QWidget* window) {
            QApplication::setActiveWindow(window);
            auto* meets = find<QComboBox>(window, QStringLiteral("cboMeets"));
            auto* box = find<QCheckBox>(window, QStringLiteral("chkActual"));
            offered = lines(meets);
            actual << box->isChecked();
            free << box->isEnabled();
            // The box needs the focus for the arrow key to reach it. Up goes from row 2, Spring
            // Open with course YO, to row 1, Summer Champs with course L.
            meets->setFocus();
            key(Qt::Key_Up);
            actual << box->isChecked();
            free << box->isEnabled();
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmExpEnt"));
    menu(QStringLiteral("mnuExport"), Menu::Export::MeetEntries);
    // Entry meets are listed by their entries: the goal meet has some too.
    EXPECT_EQ(offered, (QStringList{line("2003-09-01", "Goal Meet"), line("2003-07-01", "Summer Champs"),
                                    line("2003-05-01", "Spring Open")}));
    // On the YO meet the box is ticked and locked; on the L meet it is unticked and free.
    EXPECT_EQ(actual, (QList<bool>{true, false}));
    EXPECT_EQ(free, (QList<bool>{false, true}));
}

// A long meet name shows whole in the meet box of both windows, not cut at the box's first width.
TEST_F(ExportFromMenuTest, BothWindowsShowALongMeetNameWhole) {
    // Summer Champs has both a result and an entry, so the long name turns up in both windows.
    workspace().database().execute(QStringLiteral("UPDATE MEET SET MName = 'Regional Age Group Champs Open' WHERE Meet = ?"),
                                   {newer});
    settle(); // the notice of the rows written
    // Both windows get the same steps, and the trace names the one that failed.
    for (const auto& [index, name] : {std::pair{3, "frmExpRes"}, std::pair{2, "frmExpEnt"}}) {
        SCOPED_TRACE(name);
        // Both start at 0. The check that text is above 0 is needed because 0 >= 0 would pass if
        // the action had never run.
        int field = 0, text = 0;
        onNextModal(
            [&](QWidget* window) {
                auto* meets = find<QComboBox>(window, QStringLiteral("cboMeets"));
                QStyleOptionComboBox option;
                option.initFrom(meets);
                // Measures the part of the box that shows text, without frame and arrow. initFrom
                // gives the option the box's present size and font state, on which the result
                // depends.
                field = meets->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, meets).width();
                for (const QString& item : lines(meets))
                    text = std::max(text, meets->fontMetrics().horizontalAdvance(item));
                key(Qt::Key_Escape);
            },
            QString::fromLatin1(name));
        menu(QStringLiteral("mnuExport"), index);
        EXPECT_GT(text, 0);
        // text is the widest of all the rows in the box, so this holds for whichever meet is
        // chosen.
        EXPECT_GE(field, text);
    }
}

} // namespace
