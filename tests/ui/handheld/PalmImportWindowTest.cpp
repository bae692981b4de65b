// The handheld import window and its backup folder window, opened from File > Import.
#include "core/handheld/HandheldTestSupport.h"
#include "platform/db/Database.h"
#include "ui/app/frmMDI.h"

#include "core/handheld/HandheldFolders.h"
#include "core/handheld/HandheldImport.h"
#include "core/services/Workspace.h"
#include "support/HeadingKeys.h"
#include "support/MenuDialogTest.h"
#include "ui/handheld/frmPalmDirectory.h"
#include "ui/handheld/frmPalmImport.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace kvr;
using namespace kvr::handheld;
using handheldtest::writeHandheld;
using kvrtest::script;

namespace {

// Sets up a swimmer, a meet with one event, and a handheld backup folder whose files name the same
// ids. Tests then remove, shorten or rewrite single files before opening the window.
class PalmImportWindowTest : public kvrtest::MenuDialogTest {
protected:
    void SetUp() override {
        MenuDialogTest::SetUp();
        openNewDatabase();
        ann = addSwimmer("Smith", "Ann");
        // Born on 1990-03-15, Ann is 12 at the meet of 2003-03-05, ten days before her 13th
        // birthday; the stored age is 11.
        userDb().execute("UPDATE ATHLETE SET Birth=?, Age=11 WHERE Athlete=?", {QDate(1990, 3, 15), ann});
        addRow("ATHINFO", {{"Athlete", ann}, {"City", "Springfield"}});
        meet = addMeet("City Invitational", "2003-03-05");
        // Event 12 is the meet's one event. The second handheld swim names event 13, which
        // therefore has nothing to match.
        addRow("MTEVENT", {{"Meet", meet}, {"MtEv", 12}, {"MtEvX", QVariant()}, {"Distance", 100}, {"Stroke", 1},
                           {"I_R", "I"}, {"Course", "Y"}, {"Sex", "F"}, {"Lo_Hi", 99}},
               "MtEvent");
        chooseSwimmer(ann);
        backup = path("Palm/Ann/Backup");
        QDir().mkpath(backup);
        const QString a = QString::number(ann);
        // The MEETID column holds the database's own meet id, which ties the handheld's meet to
        // the row added above.
        writeHandheld(backup + "/ZRB051700_KVRMEET.pdb",
                      {{"MEETID", 6}, {"MEETNAME", 30}, {"MEETDATE", 10}, {"COURSE", 1}},
                      {{QString::number(meet), "City Invitational", "3/5/2003", "Y"}});
        // The first swim is a 100 in 1:04.50 for event 12, the second a 200 marked DQ for event
        // 13. The event numbers are padded with blanks and still have to match MtEv.
        writeHandheld(backup + "/ZRB051700_KVRTIMES.PDB", handheldtest::kTimesColumns,
                      {{a, "Free", "1", "100", "Y", "F", "1", " 1:04.50", "", "1", "", "", "", "F", " 12 ", "1", ""},
                       {a, "Free", "1", "200", "Y", "F", "2", " 2:30.00", "", "", "", "DQ", "", "F", " 13 ", "1", ""}});
        writeHandheld(backup + "/ZRB051700_KVREVENT.pdb", {{"EVENTNUM", 4}, {"AGEGROUP", 10}}, {{" 12 ", "Open"}});
        // Both splits carry RESULTID 1, the number in the first swim's row. Their laps add up to
        // its time: 30.12 + 34.38 = 64.50, or 1:04.50.
        writeHandheld(backup + "/ZRB051700_KVRSPLIT.pdb", {{"RESULTID", 6}, {"SPLITNUM", 4}, {"SPLITTIME", 8}, {"SPLITLAP", 8}},
                      {{"1", "50", "   30.12", "   30.12"}, {"1", "100", " 1:04.50", "   34.38"}});
        writeHandheld(backup + "/ZRB051700_KVRATHLT.pdb", {{"ATHLETEID", 6}, {"SHOWNAME", 30}, {"SEX", 1}},
                      {{a, "Smith, Ann", "F"}});
        writeHandheld(backup + "/ZRB051700_KVRADMIN.pdb", {{"VERSIONNUM", 10}}, {{"2"}});
        writeHandheld(backup + "/ZRB051700_KVRCONTROL.PDB", {{"COPYRIGHT", 40}}, {{OriginText()}});
        script().clear();
    }
    db::Database& userDb() { return workspace().database(); }
    // The text is appended to the SQL as it stands, so it may carry a WHERE clause whose question
    // marks are filled from params.
    qint64 count(const QString& from, const db::Params& params = {}) {
        return userDb().scalar("SELECT COUNT(*) FROM " + from, params).toLongLong();
    }
    // File > Import > handheld results, acted on once the window has looked for its files.
    bool withImportWindow(const std::function<void(QWidget*)>& action) {
        // The result is false when the window has closed itself before the action could run, as
        // after a damaged file or a refused folder choice.
        return withDialog("mnuImport", Menu::Import::MeetResultsFromMobile, "frmPalmImport", action);
    }
    qint32 ann = 0, meet = 0;
    // Held without an ending slash. The program saves the folder with one, hence the backup + "/"
    // in the comparisons.
    QString backup;
};

TEST_F(PalmImportWindowTest, FindsTheFilesListsTheSwimsImportsAndRanksOnClose) {
    bool dropped = false;
    ASSERT_TRUE(withImportWindow([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Import from Brenlow for Palm OS");
        // No message means that the folder was found without asking the user for it.
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
        EXPECT_EQ(GetSavedPalmDirectory(userDb()), backup + "/"); // found under ~/Palm and saved
        EXPECT_EQ(label(w, "lblMeet"), "City Invitational");
        EXPECT_EQ(label(w, "lblCourse"), "Yards");
        const QAbstractItemModel* grid = find<QTableView>(w, "TDBGPalm")->model();
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->index(0, colName).data().toString(), "Smith, Ann");
        EXPECT_EQ(grid->headerData(colEvent, Qt::Horizontal).toString(), "Ev#");
        // The panel no longer says the data is being retrieved once the swims are listed.
        EXPECT_EQ(label(w, "SSPanel1"), "   Palm Data Retrieved: 2 timed swims listed.");
        click(find<QPushButton>(w, "OKButton"));
        // The same model is read again after the import. Row 0 found its event 12; row 1 asked for
        // event 13 and was passed over.
        EXPECT_EQ(grid->index(0, colStatus).data().toString(), "Added");
        EXPECT_EQ(grid->index(1, colStatus).data().toString(), "No Event");
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(w->grab().save(folder + "/frmPalmImport.png"));
        }
        // Splits are tied to a swim through its Result id, which SPLITS holds as SplitID, so the
        // id is fetched before the splits are counted.
        const qint32 result = userDb().scalar("SELECT Result FROM RESULT WHERE Meet=?", {meet}).toInt();
        EXPECT_EQ(count("SPLITS WHERE SplitID=?", {result}), 2);
        EXPECT_EQ(userDb().scalar("SELECT SplitIndex FROM SPLITS WHERE SplitID=? ORDER BY SplitIndex DESC", {result}).toInt(), 2);
        click(find<QPushButton>(w, "CancelButton"));
        // Taken inside the action, while the window object can still be asked.
        dropped = !w->isVisible();
    }));
    EXPECT_TRUE(dropped);
    // Two swims were listed and one row was stored, the one with the status "Added".
    EXPECT_EQ(count("RESULT"), 1);
    // The rank is read after the window has closed, as ranking belongs to the closing and not to
    // the OK button.
    EXPECT_EQ(userDb().scalar("SELECT Rank FROM RESULT WHERE Meet=?", {meet}).toInt(), 1);
    EXPECT_EQ(workspace().currentMeet(), meet);
    // The working copies of the handheld files, whichever case their extension has, must be gone
    // from the import folder.
    EXPECT_TRUE(QDir(ImportFolder()).entryList({"*.mdb", "*.MDB", "*.pdb", "*.PDB"}, QDir::Files).isEmpty());
}

// The name and event headings sort the listed swims by Ctrl+1 and Ctrl+2 as by clicks.
using PalmImportKeysTest = kvrtest::HeadingKeys<PalmImportWindowTest>;
TEST_F(PalmImportKeysTest, TheNameAndEventHeadingsSortByTheirKeys) {
    // Adams is listed second but sorts before Smith by name, while by event Smith's 12 comes
    // before Adams's 13. The two headings thus give different orders, and a key tied to the wrong
    // column would show.
    const QString a = QString::number(ann), b = QString::number(addSwimmer("Adams", "Bob", "M"));
    // The times and athlete files are written under the fixture's names, so the window reads these
    // rows in place of the first ones.
    writeHandheld(backup + "/ZRB051700_KVRTIMES.PDB", handheldtest::kTimesColumns,
                  {{a, "Free", "1", "100", "Y", "F", "1", " 1:04.50", "", "1", "", "", "", "F", " 12 ", "1", ""},
                   {b, "Free", "1", "200", "Y", "F", "2", " 2:30.00", "", "", "", "", "", "M", " 13 ", "1", ""}});
    writeHandheld(backup + "/ZRB051700_KVRATHLT.pdb", {{"ATHLETEID", 6}, {"SHOWNAME", 30}, {"SEX", 1}},
                  {{a, "Smith, Ann", "F"}, {b, "Adams, Bob", "M"}});
    // The helper opens the window itself through the lambda. The order of the columns gives the
    // keys: colName for Ctrl+1, colEvent for Ctrl+2.
    expectKeysSortAsClicks([&](const Act& act) { EXPECT_TRUE(withImportWindow(act)); }, "TDBGPalm", "TDBGPalm",
                           {colName, colEvent});
}

TEST_F(PalmImportWindowTest, NoFolderFoundAndNoChoiceClosesTheWindow) {
    QDir(path("Palm")).removeRecursively();
    kvrtest::PeekingPrompt peek;
    QString status;
    // The status text has to be read while the question is up, because the window closes after the
    // answer and the text goes with it.
    peek.atMessage = [&] {
        if (QWidget* w = QApplication::activeModalWidget()) status = label(w, "SSPanel1");
    };
    setPrompt(&peek);
    // The answer is queued before the window opens, since the question comes up during the
    // opening. Answers and messages still pass through script() while peek is the prompt.
    script().answer(MsgResult::No);
    EXPECT_FALSE(withImportWindow([](QWidget*) {}));
    // Put back before peek goes out of scope, or the program would keep a pointer to a dead
    // prompt.
    setPrompt(&script());
    EXPECT_EQ(script().messages(), QStringList{"Unable to find KVR-E files in Palm backup directory.\r\r"
                                               "Do you want to select your Palm OS Handheld backup directory yourself ?"});
    EXPECT_EQ(status, "Error trying to find Palm files.");
}

TEST_F(PalmImportWindowTest, MissingMarkerOrControlFileKeepsTheWindowOpen) {
    struct Case {
        QString removed, message;
    };
    // The files are not restored between the cases, so in the second one both are missing. The
    // single message about the times file shows that this file is looked for before the control
    // file.
    for (const Case& c : QList<Case>{{"ZRB051700_KVRCONTROL.PDB", "KVR-E Mobile Control file could not be found."},
                                     {"ZRB051700_KVRTIMES.PDB", "'Brenlow for Palm OS' files could not be found."}}) {
        QFile::remove(backup + "/" + c.removed);
        // With the folder already saved, the window reports just the missing file and does not ask
        // the user to choose a folder.
        ASSERT_TRUE(SavePalmDirectory(userDb(), backup));
        script().clear();
        EXPECT_TRUE(withImportWindow([](QWidget*) {}));
        EXPECT_EQ(script().messages(), QStringList{c.message});
    }
}

TEST_F(PalmImportWindowTest, ADamagedHandheldFileIsRefusedAndNothingIsImported) {
    QFile times(backup + "/ZRB051700_KVREVENT.pdb");
    ASSERT_TRUE(times.open(QIODevice::ReadWrite));
    // The file opened here is the event file, despite the variable's name. Cut to its first 90
    // bytes it is still found under its name but can no longer be converted.
    times.resize(90);
    times.close();
    ASSERT_TRUE(SavePalmDirectory(userDb(), backup));
    EXPECT_FALSE(withImportWindow([](QWidget*) {}));
    ASSERT_EQ(script().messages().size(), 2);
    // Only the start is compared, as the rest of the message depends on the failure.
    EXPECT_TRUE(script().messages()[0].startsWith("Problem Converting: "));
    EXPECT_EQ(script().messages()[1], "Unable to get import information from Palm backup.");
    EXPECT_EQ(count("RESULT"), 0);
}

// The folder window, from the import window's folder button: the typed folder is checked for its
// length and its files, and saved only when the user says so.
TEST_F(PalmImportWindowTest, TheFolderWindowChecksLengthAndMarkerAndAsks) {
    QString saved, shown;
    ASSERT_TRUE(withImportWindow([&](QWidget* import) {
        // Registered before the click on cmdDirectory further down, which opens the inner window
        // on top of this one.
        onNextModal(
            [&](QWidget* w) {
                QApplication::setActiveWindow(w);
                EXPECT_EQ(w->windowTitle(), "Palm Backup Directory");
                auto* dir = find<QLineEdit>(w, "Dir1");
                auto* set = find<QPushButton>(w, "cmdDirectory");
                script().clear();
                // The slash and 59 letters make 60 characters. A folder is kept with an ending
                // slash, which would bring it to 61, over the limit of 60.
                typeOver(dir, "/" + QString(59, 'a'));
                click(set);
                EXPECT_EQ(script().messages(),
                          QStringList{"Total path length can not exceed 60 characters.  \rPlease select a shorter path."});
                script().clear();
                // This folder exists, but the files lie two levels further down, so it is refused
                // for the missing times file.
                typeOver(dir, path("Palm"));
                click(set);
                EXPECT_EQ(script().messages(), QStringList{"Quellin files not found in selected directory.\r"
                                                           "The directory must contain the file ZRB051700_KVRTIMES.PDB"});
                script().clear();
                // The import window saved the same folder when it opened. Without blanking it, the
                // answer No could not be told from Yes.
                userDb().execute("UPDATE OPTIONS SET PalmImportDir = ''");
                typeOver(dir, backup);
                script().answer(MsgResult::No);
                click(set);
                EXPECT_EQ(script().messages(), QStringList{"Set Palm Backup Directory to: \r" + backup});
                EXPECT_EQ(GetSavedPalmDirectory(userDb()), "");
                script().answer(MsgResult::Yes);
                // The folder box still holds the same path, so the one difference from the click
                // before is the answer Yes.
                click(set);
                saved = GetSavedPalmDirectory(userDb());
                shown = label(w, "lblDirectory");
                const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
                if (!folder.isEmpty()) {
                    EXPECT_TRUE(w->grab().save(folder + "/frmPalmDirectory.png"));
                }
                // Closes the window if the Yes has left it open, so that the click that opened it
                // can return to the import window.
                if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
            },
            "frmPalmDirectory");
        click(find<QPushButton>(import, "cmdDirectory"));
    }));
    EXPECT_EQ(saved, backup + "/");
    EXPECT_EQ(shown, backup + "/");
}

} // namespace
