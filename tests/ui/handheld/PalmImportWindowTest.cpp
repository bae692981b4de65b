// The handheld import window and its backup folder window, headless with the scripted prompt.
#include "core/handheld/HandheldTestSupport.h"

#include "core/handheld/HandheldFolders.h"
#include "core/handheld/HandheldImport.h"
#include "core/services/Workspace.h"
#include "ui/handheld/frmPalmDirectory.h"
#include "ui/handheld/frmPalmImport.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace kvr;
using namespace kvr::handheld;
using handheldtest::writeHandheld;
using kvrtest::script;

namespace {

using kvrtest::child;

class PalmImportWindowTest : public handheldtest::HandheldTest {
protected:
    void SetUp() override {
        HandheldTest::SetUp();
        session().gDBOpen = true;
        ann = addSwimmer("Smith", "Ann", QDate(1990, 3, 15));
        meet = addMeet("City Invitational", QDate(2003, 3, 5));
        const qint32 ev = addEvent("MTEVENT", meet, 12, QVariant(), 100, 1);
        userDb().execute("UPDATE MTEVENT SET Lo_Hi=99 WHERE MtEvent=?", {ev});
        backup = path("Palm/Ann/Backup");
        QDir().mkpath(backup);
        const QString a = QString::number(ann);
        writeHandheld(backup + "/ZRB051700_KVRMEET.pdb",
                      {{"MEETID", 6}, {"MEETNAME", 30}, {"MEETDATE", 10}, {"COURSE", 1}},
                      {{QString::number(meet), "City Invitational", "3/5/2003", "Y"}});
        writeHandheld(backup + "/ZRB051700_KVRTIMES.PDB", handheldtest::kTimesColumns,
                      {{a, "Free", "1", "100", "Y", "F", "1", " 1:04.50", "", "1", "", "", "", "F", " 12 ", "1", ""},
                       {a, "Free", "1", "200", "Y", "F", "2", " 2:30.00", "", "", "", "DQ", "", "F", " 13 ", "1", ""}});
        writeHandheld(backup + "/ZRB051700_KVREVENT.pdb", {{"EVENTNUM", 4}, {"AGEGROUP", 10}}, {{" 12 ", "Open"}});
        writeHandheld(backup + "/ZRB051700_KVRSPLIT.pdb", {{"RESULTID", 6}, {"SPLITNUM", 4}, {"SPLITTIME", 8}, {"SPLITLAP", 8}},
                      {{"1", "50", "   30.12", "   30.12"}, {"1", "100", " 1:04.50", "   34.38"}});
        writeHandheld(backup + "/ZRB051700_KVRATHLT.pdb", {{"ATHLETEID", 6}, {"SHOWNAME", 30}, {"SEX", 1}},
                      {{a, "Smith, Ann", "F"}});
        writeHandheld(backup + "/ZRB051700_KVRADMIN.pdb", {{"VERSIONNUM", 10}}, {{"2"}});
        writeHandheld(backup + "/ZRB051700_KVRCONTROL.PDB", {{"COPYRIGHT", 40}}, {{OriginText()}});
    }
    qint32 ann = 0, meet = 0;
    QString backup;
};

TEST_F(PalmImportWindowTest, FindsTheFilesListsTheSwimsImportsAndRanksOnClose) {
    {
        frmPalmImport w(workspace());
        EXPECT_EQ(w.windowTitle(), "Import from Brenlow for Palm OS");
        ASSERT_TRUE(w.Activate());
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
        EXPECT_EQ(GetSavedPalmDirectory(userDb()), backup + "/"); // found under ~/Palm and saved
        EXPECT_EQ(child<QLabel>(&w, "lblMeet")->text(), "City Invitational");
        EXPECT_EQ(child<QLabel>(&w, "lblCourse")->text(), "Yards");
        auto* grid = child<QTableView>(&w, "TDBGPalm");
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->model()->index(0, colName).data().toString(), "Smith, Ann");
        EXPECT_EQ(grid->model()->headerData(colEvent, Qt::Horizontal).toString(), "Ev#");
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        child<QPushButton>(&w, "OKButton")->click();
        EXPECT_EQ(grid->model()->index(0, colStatus).data().toString(), "Added");
        EXPECT_EQ(grid->model()->index(1, colStatus).data().toString(), "No Event");
        if (!folder.isEmpty()) {
            w.show();
            EXPECT_TRUE(w.grab().save(folder + "/frmPalmImport.png"));
        }
        EXPECT_TRUE(w.imported());
        const qint32 result = userDb().scalar("SELECT Result FROM RESULT WHERE Meet=?", {meet}).toInt();
        EXPECT_EQ(count("SPLITS WHERE SplitID=?", {result}), 2);
        EXPECT_EQ(userDb().scalar("SELECT SplitIndex FROM SPLITS WHERE SplitID=? ORDER BY SplitIndex DESC", {result}).toInt(), 2);
        child<QPushButton>(&w, "CancelButton")->click();
        EXPECT_EQ(rankOf(result), 1);
        EXPECT_EQ(workspace().currentMeet(), meet);
    }
    EXPECT_TRUE(QDir(ImportFolder()).entryList({"*.mdb", "*.MDB", "*.pdb", "*.PDB"}, QDir::Files).isEmpty());
}

TEST_F(PalmImportWindowTest, NoFolderFoundAndNoChoiceClosesTheWindow) {
    QDir(path("Palm")).removeRecursively();
    frmPalmImport w(workspace());
    script().answer(MsgResult::No);
    EXPECT_FALSE(w.Activate());
    EXPECT_EQ(script().messages(), QStringList{"Unable to find KVR-E files in Palm backup directory.\r\r"
                                               "Do you want to select your Palm OS Handheld backup directory yourself ?"});
    EXPECT_EQ(child<QLabel>(&w, "SSPanel1")->text(), "Error trying to find Palm files.");
}

TEST_F(PalmImportWindowTest, MissingMarkerOrControlFileKeepsTheWindowOpen) {
    struct Case {
        QString removed, message;
    };
    for (const Case& c : QList<Case>{{"ZRB051700_KVRCONTROL.PDB", "KVR-E Mobile Control file could not be found."},
                                     {"ZRB051700_KVRTIMES.PDB", "'Brenlow for Palm OS' files could not be found."}}) {
        QFile::remove(backup + "/" + c.removed);
        ASSERT_TRUE(SavePalmDirectory(userDb(), backup));
        script().clear();
        frmPalmImport w(workspace());
        EXPECT_TRUE(w.Activate());
        EXPECT_EQ(script().messages(), QStringList{c.message});
    }
}

TEST_F(PalmImportWindowTest, ADamagedHandheldFileIsRefusedAndNothingIsImported) {
    QFile times(backup + "/ZRB051700_KVREVENT.pdb");
    ASSERT_TRUE(times.open(QIODevice::ReadWrite));
    times.resize(90);
    times.close();
    ASSERT_TRUE(SavePalmDirectory(userDb(), backup));
    frmPalmImport w(workspace());
    EXPECT_FALSE(w.Activate());
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_TRUE(script().messages()[0].startsWith("Problem Converting: "));
    EXPECT_EQ(script().messages()[1], "Unable to get import information from Palm backup.");
    EXPECT_EQ(count("RESULT"), 0);
}

TEST_F(PalmImportWindowTest, TheFolderWindowChecksLengthAndMarkerAndAsks) {
    frmPalmDirectory w(workspace(), QString());
    EXPECT_EQ(w.windowTitle(), "Palm Backup Directory");
    auto* dir = child<QLineEdit>(&w, "Dir1");
    dir->setText("/" + QString(59, 'a'));
    child<QAbstractButton>(&w, QStringLiteral("cmdDirectory"))->click();
    EXPECT_EQ(script().messages(), QStringList{"Total path length can not exceed 60 characters.  \rPlease select a shorter path."});
    script().clear();
    dir->setText(path("Palm"));
    child<QAbstractButton>(&w, QStringLiteral("cmdDirectory"))->click();
    EXPECT_EQ(script().messages(), QStringList{"Quellin files not found in selected directory.\r"
                                               "The directory must contain the file ZRB051700_KVRTIMES.PDB"});
    script().clear();
    dir->setText(backup);
    script().answer(MsgResult::No);
    child<QAbstractButton>(&w, QStringLiteral("cmdDirectory"))->click();
    EXPECT_EQ(script().messages(), QStringList{"Set Palm Backup Directory to: \r" + backup});
    EXPECT_EQ(GetSavedPalmDirectory(userDb()), "");
    script().answer(MsgResult::Yes);
    child<QAbstractButton>(&w, QStringLiteral("cmdDirectory"))->click();
    EXPECT_EQ(GetSavedPalmDirectory(userDb()), backup + "/");
    EXPECT_EQ(child<QLabel>(&w, "lblDirectory")->text(), backup + "/");
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (!folder.isEmpty()) {
        w.show();
        EXPECT_TRUE(w.grab().save(folder + "/frmPalmDirectory.png"));
    }
}

} // namespace
