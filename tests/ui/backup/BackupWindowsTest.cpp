#include "../../core/backup/BackupTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/services/BackupArchive.h"
#include "core/backup/SilentArchive.h"
#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "ui/app/BrowserWindows.h"
#include "ui/app/MainMenu.h"
#include "ui/app/frmMDI.h"
#include "ui/backup/frmBackup.h"
#include "ui/backup/frmRestore.h"
#include "ui/backup/frmUnZip.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <climits>
#include <QCheckBox>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace kvr;
using namespace backuptest;
using kvrtest::script;

namespace {

using kvrtest::child;

// A picture of the window, written when KVR_SCREENSHOTS names a folder.
void saveScreenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    window.adjustSize();
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

class BackupWindowsTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        makeDatabase(dbPath(), QStringLiteral("open"));
        session().gDataDir = dataDir();
        ASSERT_TRUE(workspace().openDatabase(dbPath()));
        script().clear();
    }
    QString dataDir() const { return path(QStringLiteral("KVR-E-Data")); }
    QString dbPath() const { return dataDir() + QStringLiteral("/Family.mdb"); }
    QString backups() const { return path(QStringLiteral("Backups")); }

    QString backupArchive(const QString& marker) {
        const QString source = path(QStringLiteral("src/Family.mdb"));
        makeDatabase(source, marker);
        const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
        craftArchive(zip, {{"KVRError.Log", "log"}, {"Family.mdb", readFile(source)}},
                     backup::BackupZipComment(QStringLiteral("Before the season")).toUtf8());
        return zip;
    }
};

TEST_F(BackupWindowsTest, TheFileMenuItemsAreAvailable) {
    for (int index : {5, 6, 7, 13, 14}) EXPECT_TRUE(MainMenu::isAvailable(QStringLiteral("mnuFile"), index)) << index;
    EXPECT_TRUE(MainMenu::isAvailable(QStringLiteral("mnuInternet")));
}

TEST_F(BackupWindowsTest, TheBackupWindowBacksUpIntoTheChosenFolder) {
    QDir().mkpath(backups());
    frmBackup window(workspace());
    window.Activate();
    EXPECT_EQ(window.objectName(), QStringLiteral("frmBackup"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Backup Current KVR-E Database"));
    EXPECT_EQ(window.folder(), AppPaths::dataFolder());
    EXPECT_TRUE(child<QLabel>(&window, QStringLiteral("pnlUpdate"))->text().contains(QStringLiteral("Examples: KVR-EBkup-01.zip")));
    saveScreenshot(window, QStringLiteral("frmBackup"));

    window.setFolder(backups());
    child<QLineEdit>(&window, QStringLiteral("txtZipComment"))->setText(QStringLiteral("Before the season"));
    child<QAbstractButton>(&window, QStringLiteral("cmdDoBackup(0)"))->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.outcome().done);
    EXPECT_TRUE(QFile::exists(backups() + QStringLiteral("/KVR-EBkupFamily-01.zip")));
    EXPECT_EQ(script().messages().last(),
              QStringLiteral("Backup Completed Successfully...\r\rBackup file: KVR-EBkupFamily-01.zip\r\rLocation: ") + backups());
}

TEST_F(BackupWindowsTest, CreateUpdateModeShowsItsOwnTexts) {
    frmBackup window(workspace());
    window.Backup = 1;
    window.Activate();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Create Update Disks"));
    EXPECT_TRUE(child<QLabel>(&window, QStringLiteral("pnlUpdate"))->text().startsWith(QStringLiteral("The purpose of 'Create Update'")));
    EXPECT_TRUE(child<QLineEdit>(&window, QStringLiteral("txtZipComment"))->isHidden());
    saveScreenshot(window, QStringLiteral("frmBackup-update"));
    child<QAbstractButton>(&window, QStringLiteral("cmdDoBackup(1)"))->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(BackupWindowsTest, TheRestoreWindowShowsTheBackupAndRestoresItUnderANewName) {
    const QString zip = backupArchive(QStringLiteral("archived"));
    frmRestore window(workspace());
    script().answerText(zip);
    ASSERT_TRUE(window.Activate());
    EXPECT_EQ(script().calls().first().text, QStringLiteral("Restore a Database"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Restore a KVR-E database"));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("LblBackup(4)"))->text(), QStringLiteral("Family.mdb"));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("LblBackup(5)"))->text(), QStringLiteral("Before the season"));
    EXPECT_TRUE(child<QLabel>(&window, QStringLiteral("LblBackup(3)"))->text().endsWith(QStringLiteral(" megabytes")));
    EXPECT_TRUE(child<QRadioButton>(&window, QStringLiteral("optRestore(0)"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&window, QStringLiteral("chkRename"))->isEnabled());
    saveScreenshot(window, QStringLiteral("frmRestore"));

    child<QRadioButton>(&window, QStringLiteral("optRestore(1)"))->click();
    EXPECT_TRUE(script().messages().isEmpty()); // the archive lies in another folder
    auto* rename = child<QCheckBox>(&window, QStringLiteral("chkRename"));
    ASSERT_TRUE(rename->isEnabled());
    rename->setChecked(true);
    child<QLineEdit>(&window, QStringLiteral("txtDBName"))->setText(QStringLiteral("Season"));
    child<QCheckBox>(&window, QStringLiteral("chkMakeCurrent"))->setChecked(true);
    child<QAbstractButton>(&window, QStringLiteral("cmdDoBackup(0)"))->click();
    EXPECT_TRUE(window.restored());
    EXPECT_EQ(markerOf(backups() + QStringLiteral("/Season.mdb")), QStringLiteral("archived"));
    EXPECT_EQ(session().gDBPath, backups() + QStringLiteral("/Season.mdb"));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Restore completed successfully...")}));
}

TEST_F(BackupWindowsTest, ANameWithASlashIsRefusedAndTheArchivedNameComesBack) {
    const QString zip = backupArchive(QStringLiteral("archived"));
    frmRestore window(workspace());
    script().answerText(zip);
    ASSERT_TRUE(window.Activate());
    child<QRadioButton>(&window, QStringLiteral("optRestore(1)"))->click();
    child<QCheckBox>(&window, QStringLiteral("chkRename"))->setChecked(true);
    auto* name = child<QLineEdit>(&window, QStringLiteral("txtDBName"));
    name->setText(QStringLiteral("a/b"));
    emit name->editingFinished();
    EXPECT_EQ(name->text(), QStringLiteral("Family"));
    EXPECT_EQ(window.restoreName(), QStringLiteral("Family"));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("The database name can not be longer than 20 characters")));
}

TEST_F(BackupWindowsTest, WithNoDatabaseOpenOnlyASelectedFolderCanBeChosen) {
    const QString zip = backupArchive(QStringLiteral("archived"));
    workspace().closeDatabase();
    session().gDBPath.clear();
    frmRestore window(workspace());
    script().answerText(zip);
    ASSERT_TRUE(window.Activate());
    EXPECT_FALSE(child<QRadioButton>(&window, QStringLiteral("optRestore(0)"))->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(&window, QStringLiteral("optRestore(1)"))->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&window, QStringLiteral("optRestore(2)"))->isChecked());
    child<QAbstractButton>(&window, QStringLiteral("cmdDoBackup(0)"))->click();
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Please select a directory to restore to.")}));
    EXPECT_FALSE(window.restored());
    // A chosen folder takes the restore.
    script().answerText(path(QStringLiteral("Chosen")));
    QDir().mkpath(path(QStringLiteral("Chosen")));
    child<QAbstractButton>(&window, QStringLiteral("cmdNewFolder"))->click();
    child<QAbstractButton>(&window, QStringLiteral("cmdDoBackup(0)"))->click();
    EXPECT_TRUE(window.restored());
    EXPECT_EQ(markerOf(path(QStringLiteral("Chosen/Family.mdb"))), QStringLiteral("archived"));
}

TEST_F(BackupWindowsTest, CancellingTheChooserClosesQuietlyAndOtherNamesAreRefused) {
    {
        frmRestore window(workspace());
        script().answerCancel();
        EXPECT_FALSE(window.Activate());
        EXPECT_TRUE(script().messages().isEmpty());
    }
    frmRestore window(workspace());
    script().answerText(path(QStringLiteral("notes.txt")));
    EXPECT_FALSE(window.Activate());
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Not a valid filename: ") + path(QStringLiteral("notes.txt")).toUpper()}));
}

TEST_F(BackupWindowsTest, InstallUpdateModeChecksTheArchiveAndPreparesTheInstall) {
    const update::SigningKey key = update::NewSigningKey();
    update::UpdateTargets targets{programFolder(), path(QStringLiteral("bin")), QStringLiteral("KVR-E"), key.publicKey};
    writeFile(path(QStringLiteral("bin/KVR-E")), "old program");
    writeFile(path(QStringLiteral("src/prog")), "new program");
    const QString zip = path(QStringLiteral("dl/KVR-EUP.zip"));
    QDir().mkpath(path(QStringLiteral("dl")));
    ASSERT_TRUE(update::BuildUpdateArchive(zip, {{path(QStringLiteral("src/prog")), update::kProgramMember}},
                                           QStringLiteral("2.2Aa"), QDate(2026, 12, 1), key)
                    .ok());
    {
        // The window checks with the targets' key: an archive signed with another is refused at once.
        frmRestore foreign(workspace());
        foreign.Backup = 13;
        foreign.setUpdateTargets({programFolder(), path(QStringLiteral("bin")), QStringLiteral("KVR-E"),
                                  update::NewSigningKey().publicKey});
        script().answerText(zip);
        EXPECT_FALSE(foreign.Activate());
        EXPECT_TRUE(script().messages().value(0).startsWith(
            QStringLiteral("This update cannot be installed: its signature is not the maker's")));
        script().clear();
    }
    frmRestore window(workspace());
    window.Backup = 13;
    window.DownloadPath = path(QStringLiteral("dl"));
    window.setUpdateTargets(targets);
    script().answerText(zip);
    ASSERT_TRUE(window.Activate());
    EXPECT_EQ(script().calls().first().title, path(QStringLiteral("dl"))); // the chooser starts in the download folder
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Install KVR-E Update"));
    EXPECT_TRUE(child<QGroupBox>(&window, QStringLiteral("ssfRestore"))->isHidden());
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("LblBackup(1)"))->text(), QStringLiteral("Update Version:"));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("LblBackup(3)"))->text(), QStringLiteral("2.2Aa"));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("LblBackup(4)"))->text(), QStringLiteral("Orvane's Velloran - Encore"));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblVersion"))->text(), QStringLiteral("2.1Da"));
    saveScreenshot(window, QStringLiteral("frmRestore-update"));
    child<QAbstractButton>(&window, QStringLiteral("cmdDoBackup(0)"))->click();
    EXPECT_TRUE(window.updatePrepared());
    EXPECT_EQ(readFile(path(QStringLiteral("bin/KVR-E"))), "old program");
    ASSERT_TRUE(update::ApplyPreparedUpdate(targets));
    EXPECT_EQ(readFile(path(QStringLiteral("bin/KVR-E"))), "new program");
}

TEST_F(BackupWindowsTest, TheUnzipWindowEmptiesItsFolderAfterAskingAndUnzips) {
    const QString zip = path(QStringLiteral("in/best.zip"));
    craftArchive(zip, {{"BEST.TXT", "best"}}, {});
    Workspace ws{session()};
    frmUnZip window(ws);
    EXPECT_EQ(window.unzipFolder(), programFolder() + QStringLiteral("/ZIPTemp"));
    writeFile(window.unzipFolder() + QStringLiteral("/old.txt"), "old");
    script().answerText(zip);
    ASSERT_TRUE(window.GetZipFile());
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblFileName"))->text(), zip.toUpper());
    EXPECT_TRUE(child<QLabel>(&window, QStringLiteral("pnlBottext"))->text().startsWith(
        QStringLiteral("The selected ZIP file will be unzipped into the ") + window.unzipFolder()));
    saveScreenshot(window, QStringLiteral("frmUnZip"));

    // No leaves the folder as it was.
    script().answer(MsgResult::No);
    child<QAbstractButton>(&window, QStringLiteral("cmdImport(0)"))->click();
    EXPECT_TRUE(QFile::exists(window.unzipFolder() + QStringLiteral("/old.txt")));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("This will delete everything in the ") + window.unzipFolder() +
                                               QStringLiteral(" directory.\r\rDo you still wish to continue?")}));
    script().clear();
    script().answer(MsgResult::Yes);
    child<QAbstractButton>(&window, QStringLiteral("cmdImport(0)"))->click();
    EXPECT_FALSE(QFile::exists(window.unzipFolder() + QStringLiteral("/old.txt")));
    EXPECT_EQ(readFile(window.unzipFolder() + QStringLiteral("/BEST.TXT")), "best");
    EXPECT_EQ(script().messages().last(), zip.toUpper() + QStringLiteral("\r\rSuccessfully Unzipped to ") + window.unzipFolder() +
                                              QLatin1Char('.'));
}

// The main window's File menu: a backup closes the database, which is opened again with its
// swimmer; a restore whose chooser is cancelled leaves everything open.
TEST_F(BackupWindowsTest, TheMainWindowOpensTheDatabaseAgainAfterABackup) {
    workspace().database().execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex) VALUES (?, ?, ?)"),
                                   {QStringLiteral("Smith"), QStringLiteral("Mary"), QStringLiteral("F")});
    const qint32 mary = workspace().database().scalar(QStringLiteral("SELECT MAX(Athlete) FROM ATHLETE")).toInt();
    ASSERT_TRUE(workspace().setCurrentSwimmer(mary));
    QDir().mkpath(backups());
    frmMDI main(workspace());
    bool clicked = false;
    kvrtest::expectModal([&](QWidget* modal) {
        auto* window = qobject_cast<frmBackup*>(modal);
        ASSERT_NE(window, nullptr);
        window->setFolder(backups());
        script().answer(MsgResult::Yes);
        child<QAbstractButton>(window, QStringLiteral("cmdDoBackup(0)"))->click();
        clicked = true;
    });
    // The File menu's handler on a database opened before the window; FirstHourTest uses the menu itself.
    main.mnuFile_Click(5);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(QFile::exists(backups() + QStringLiteral("/KVR-EBkupFamily-01.zip")));
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, dbPath());
    EXPECT_EQ(workspace().currentSwimmer(), mary);

    script().clear();
    script().answerCancel();
    main.mnuFile_Click(6);
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(workspace().currentSwimmer(), mary);
    EXPECT_TRUE(script().messages().isEmpty());
}

// The Web Browser menu and the update reminder open the one browser window the program's browser
// maker makes; a second request brings it forward.
TEST_F(BackupWindowsTest, TheWebBrowserMenuAndTheUpdateReminderOpenTheEmbeddedBrowser) {
    struct FakeBrowsers : BrowserWindows {
        int made = 0;
        QWidget* createBrowser(Workspace&, QObject*, std::function<void(const QString&)>) override {
            ++made;
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("frmKVRBrowser"));
            return w;
        }
    } browsers;
    frmMDI main(workspace());
    main.setBrowserWindows(&browsers);
    main.menuItem(QStringLiteral("mnuInternet"))->trigger();
    EXPECT_EQ(browsers.made, 1);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(main.PicRVII->isVisible());
    main.openUpdatePage();
    EXPECT_EQ(browsers.made, 1);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
}

// The backup windows as the user reaches them from the File menu inside the main window.
class BackupFromMenuTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        kvrtest::WindowTest::SetUp();
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("Mary")));
        script().clear();
    }
    // Slack of a text label: its height less the height its text needs at its width.
    static int slack(const QLabel* label) { return label->height() - label->heightForWidth(label->width()); }
};

// The backup window's information keeps all its lines at the window's first size and while the
// progress bars show below it.
TEST_F(BackupFromMenuTest, TheBackupInformationStaysWholeWhileProgressShows) {
    const QString folder = path(QStringLiteral("Backups"));
    QDir().mkpath(folder);
    int atFirstSize = -1, whileProgress = INT_MAX;
    bool progressSeen = false, fitsLayout = false;
    QTimer watch;
    watch.setInterval(0);
    onNextModal(
        [&](QWidget* window) {
            auto* info = find<QLabel>(window, QStringLiteral("pnlUpdate"));
            auto* bar = find<QProgressBar>(window, QStringLiteral("dynastat1(0)"));
            atFirstSize = slack(info);
            fitsLayout = window->height() >= window->minimumSizeHint().height() &&
                         window->width() >= window->minimumSizeHint().width();
            QObject::connect(&watch, &QTimer::timeout, [&, info, bar] {
                if (!bar->isVisible()) return;
                progressSeen = true;
                whileProgress = std::min(whileProgress, slack(info));
            });
            watch.start();
            script().answerText(folder);
            click(find<QPushButton>(window, QStringLiteral("cmdBrowse")));
            click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
            watch.stop();
        },
        QStringLiteral("frmBackup"));
    menu(QStringLiteral("mnuFile"), 5);
    EXPECT_TRUE(fitsLayout);
    EXPECT_GE(atFirstSize, 0);
    EXPECT_TRUE(progressSeen);
    EXPECT_GE(whileProgress, 0);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 1);
    EXPECT_TRUE(workspace().isOpen()); // opened again after the backup
}

// The unzip window shows the whole of its file name and information at its first size and at its
// smallest; Esc closes it.
TEST_F(BackupFromMenuTest, TheUnzipWindowShowsItsWholeTextAtItsFirstSize) {
    const QString zip = path(QStringLiteral("in/best.zip"));
    craftArchive(zip, {{"BEST.TXT", "best"}}, {});
    script().answerText(zip);
    int fileName = -1, information = -1;
    bool fitsLayout = false, closedByEsc = false;
    onNextModal(
        [&](QWidget* window) {
            auto* name = find<QLabel>(window, QStringLiteral("lblFileName"));
            auto* info = find<QLabel>(window, QStringLiteral("pnlBottext"));
            fitsLayout = window->height() >= window->minimumSizeHint().height() &&
                         window->width() >= window->minimumSizeHint().width();
            // A window manager may give the window any size down to its minimum: the text holds there too.
            fileName = slack(name);
            information = slack(info);
            window->resize(window->minimumSize());
            settle();
            fileName = std::min(fileName, slack(name));
            information = std::min(information, slack(info));
            // The dialog takes the keyboard as it does under a window manager.
            QApplication::setActiveWindow(window);
            key(Qt::Key_Escape);
            closedByEsc = !window->isVisible();
            if (!closedByEsc) static_cast<QDialog*>(window)->reject();
        },
        QStringLiteral("frmUnZip"));
    menu(QStringLiteral("mnuFile"), 7);
    EXPECT_TRUE(fitsLayout);
    EXPECT_GE(fileName, 0);
    EXPECT_GE(information, 0);
    EXPECT_TRUE(closedByEsc);
}

} // namespace
