/*
 * Drives the backup, restore, unzip, install-update and browser windows through the main window's
 * menus, then checks the files, messages and open database they leave. Answers for choosers and
 * questions are queued on the shared script first, because the windows ask for them while a menu
 * call or click is still running. A lambda then works the window while it shows, and the test
 * checks the outcome after the menu call returns, partly through locals the lambda filled. One
 * fixture starts from a crafted database in the data folder, the other from a new one made by the
 * program.
 */
#include "../../core/backup/BackupTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/services/BackupArchive.h"
#include "core/backup/SilentArchive.h"
#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "ui/app/BrowserWindows.h"
#include "ui/app/MainMenu.h"
#include "ui/app/frmMDI.h"
#include "support/MenuDialogTest.h"
#include "support/SigningKeys.h"

#include <QAction>
#include <QApplication>
#include <climits>
#include <QCheckBox>
#include <QMdiArea>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace kvr;
using namespace backuptest;
using kvrtest::script;

namespace {

// A picture of the window, written when KVR_SCREENSHOTS names a folder.
void saveScreenshot(QWidget* window, const QString& name) {
    // An unset variable and an empty one both read as an empty string, so an ordinary run writes
    // nothing. The folder is made first because saving a picture does not create missing folders.
    // A failed save is reported but does not stop the test.
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// The backup, restore and unzip windows opened from the File menu of the main window, over a
// database in the data folder.
class BackupWindowsTest : public kvrtest::MenuDialogTest {
protected:
    // The order matters: the database file has to exist before it is switched to, and the swimmer
    // goes into the database then open. The script is cleared last so that nothing logged during
    // set-up counts in the tests that compare the messages exactly.
    void SetUp() override {
        MenuDialogTest::SetUp();
        makeDatabase(dbPath(), QStringLiteral("open"));
        switchDatabase(dbPath());
        chooseSwimmer(addSwimmer(QStringLiteral("Smith"), QStringLiteral("Ann")));
        script().clear();
    }
    QString dataDir() const { return path(QStringLiteral("KVR-E-Data")); }
    // The name Family comes back in the names the tests expect: a backup becomes
    // KVR-EBkupFamily-01.zip and a restore under the archived name becomes Family.mdb.
    QString dbPath() const { return dataDir() + QStringLiteral("/Family.mdb"); }
    QString backups() const { return path(QStringLiteral("Backups")); }

    // Makes a backup by hand, without the backup window. The marker is stored in the archived
    // database and read back with markerOf() after a restore. The open database carries "open" and
    // the archived one "archived", so the two can be told apart although both are called
    // Family.mdb. The source lies in its own src folder, away from the data folder and from the
    // folder the archive goes to.
    QString backupArchive(const QString& marker) {
        const QString source = path(QStringLiteral("src/Family.mdb"));
        makeDatabase(source, marker);
        const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
        craftArchive(zip, {{"KVRError.Log", "log"}, {"Family.mdb", readFile(source)}},
                     backup::BackupZipComment(QStringLiteral("Before the season")).toUtf8());
        return zip;
    }
    // File menu item index, acted on once the window of that name shows.
    bool withFileWindow(int index, const QString& name, const std::function<void(QWidget*)>& action) {
        // The result is false when the window never shows, for instance after a cancelled chooser.
        // Tests therefore use it both ways: ASSERT_TRUE where the window must open, EXPECT_FALSE
        // where it must not.
        return withDialog(QStringLiteral("mnuFile"), index, name, action);
    }
};

TEST_F(BackupWindowsTest, TheFileMenuItemsAreAvailable) {
    // As the tests below use them: 5 is backup, 6 restore, 7 unzip, 13 install update and 14
    // create update.
    for (int index : {5, 6, 7, 13, 14}) EXPECT_TRUE(MainMenu::isAvailable(QStringLiteral("mnuFile"), index)) << index;
    EXPECT_TRUE(MainMenu::isAvailable(QStringLiteral("mnuInternet")));
}

TEST_F(BackupWindowsTest, TheBackupWindowBacksUpIntoTheChosenFolder) {
    QDir().mkpath(backups());
    ASSERT_TRUE(withFileWindow(5, QStringLiteral("frmBackup"), [&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Backup Current KVR-E Database"));
        EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("RVDir"))->text(), AppPaths::dataFolder());
        EXPECT_TRUE(label(window, QStringLiteral("pnlUpdate")).contains(QStringLiteral("Examples: KVR-EBkup-01.zip")));
        saveScreenshot(window, QStringLiteral("frmBackup"));
        // The folder has to be queued before the click, since the chooser is asked for and
        // answered while the click is being handled.
        script().answerText(backups());
        click(find<QPushButton>(window, QStringLiteral("cmdBrowse")));
        EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("RVDir"))->text(), backups());
        typeOver(find<QLineEdit>(window, QStringLiteral("txtZipComment")), QStringLiteral("Before the season"));
        click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
        // The backup runs inside the click, so the window is already closed here and the archive
        // can be looked for as soon as the menu call returns.
        EXPECT_FALSE(window->isVisible());
    }));
    // The folder was made new for this test and holds no earlier backup, so the number in the name
    // is 01.
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    EXPECT_TRUE(QFile::exists(zip));
    EXPECT_TRUE(script().messages().contains(
        QStringLiteral("Backup Completed Successfully...\r\rBackup file: KVR-EBkupFamily-01.zip\r\rLocation: ") + backups()))
        << script().messages().join('|').toStdString();
    EXPECT_TRUE(workspace().isOpen());
}

TEST_F(BackupWindowsTest, CreateUpdateModeShowsItsOwnTexts) {
    // Item 14 opens the same frmBackup as item 5, in another mode: the title and the information
    // differ and the comment box is hidden.
    ASSERT_TRUE(withFileWindow(14, QStringLiteral("frmBackup"), [&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Create Update Disks"));
        EXPECT_TRUE(label(window, QStringLiteral("pnlUpdate")).startsWith(QStringLiteral("The purpose of 'Create Update'")));
        EXPECT_TRUE(find<QLineEdit>(window, QStringLiteral("txtZipComment"))->isHidden());
        saveScreenshot(window, QStringLiteral("frmBackup-update"));
        // Button 1 closes the window with no message at all, while button 0 starts the work.
        click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(1)")));
        EXPECT_FALSE(window->isVisible());
    }));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

TEST_F(BackupWindowsTest, TheRestoreWindowShowsTheBackupAndRestoresItUnderANewName) {
    const QString zip = backupArchive(QStringLiteral("archived"));
    // The restore item asks for the archive before its window shows, so the answer must be waiting
    // when the menu item is chosen. That chooser is also the first call the script records, which
    // is how its title can be checked from inside the window.
    script().answerText(zip);
    ASSERT_TRUE(withFileWindow(6, QStringLiteral("frmRestore"), [&](QWidget* window) {
        EXPECT_EQ(script().calls().first().text, QStringLiteral("Restore a Database"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Restore a KVR-E database"));
        EXPECT_EQ(label(window, QStringLiteral("LblBackup(4)")), QStringLiteral("Family.mdb"));
        EXPECT_EQ(label(window, QStringLiteral("LblBackup(5)")), QStringLiteral("Before the season"));
        EXPECT_TRUE(label(window, QStringLiteral("LblBackup(3)")).endsWith(QStringLiteral(" megabytes")));
        // The window starts on option 0, where renaming is not offered. Option 1 restores into the
        // folder the archive lies in and makes the rename box available, which is why it is
        // clicked before the box is used.
        EXPECT_TRUE(find<QRadioButton>(window, QStringLiteral("optRestore(0)"))->isChecked());
        EXPECT_FALSE(find<QCheckBox>(window, QStringLiteral("chkRename"))->isEnabled());
        saveScreenshot(window, QStringLiteral("frmRestore"));

        click(find<QRadioButton>(window, QStringLiteral("optRestore(1)")));
        EXPECT_TRUE(script().messages().isEmpty()); // the archive lies in another folder
        auto* rename = find<QCheckBox>(window, QStringLiteral("chkRename"));
        ASSERT_TRUE(rename->isEnabled());
        click(rename);
        typeOver(find<QLineEdit>(window, QStringLiteral("txtDBName")), QStringLiteral("Season"));
        // The restored database is opened afterwards unless the user clears the box.
        EXPECT_TRUE(find<QCheckBox>(window, QStringLiteral("chkMakeCurrent"))->isChecked());
        // It has no swimmer yet: the program asks for one, and the user leaves that for later.
        onNextModal([](QWidget* record) { QTest::keyClick(record, Qt::Key_Escape); }, QStringLiteral("frmAthMt"));
        // The handler for frmAthMt has to be set before this click: the record window opens as a
        // modal window while the click is still running, and without a handler nothing would close
        // it.
        click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
    }));
    // The name was typed without an extension: "Season" becomes Season.mdb beside the archive. The
    // marker proves that the file holds the archived data and not a copy of the open database.
    EXPECT_EQ(markerOf(backups() + QStringLiteral("/Season.mdb")), QStringLiteral("archived"));
    // The box for making the database current was left checked, so the session now points to the
    // restored file.
    EXPECT_EQ(session().gDBPath, backups() + QStringLiteral("/Season.mdb"));
    EXPECT_EQ(script().messages().value(0), QStringLiteral("Restore completed successfully..."))
        << script().messages().join('|').toStdString();
}

TEST_F(BackupWindowsTest, ANameWithASlashIsRefusedAndTheArchivedNameComesBack) {
    const QString zip = backupArchive(QStringLiteral("archived"));
    script().answerText(zip);
    QString shown;
    ASSERT_TRUE(withFileWindow(6, QStringLiteral("frmRestore"), [&](QWidget* window) {
        click(find<QRadioButton>(window, QStringLiteral("optRestore(1)")));
        click(find<QCheckBox>(window, QStringLiteral("chkRename")));
        auto* name = find<QLineEdit>(window, QStringLiteral("txtDBName"));
        typeOver(name, QStringLiteral("a/b"));
        // The name is checked when the focus leaves the field, so Tab is what brings about the
        // refusal. The text is read straight afterwards, before the restore can change anything.
        key(Qt::Key_Tab);
        shown = name->text();
        click(find<QCheckBox>(window, QStringLiteral("chkMakeCurrent"))); // the open database stays open
        click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
    }));
    EXPECT_EQ(shown, QStringLiteral("Family"));
    // The restore takes the archived name.
    EXPECT_EQ(markerOf(backups() + QStringLiteral("/Family.mdb")), QStringLiteral("archived"));
    EXPECT_EQ(session().gDBPath, dbPath());
    ASSERT_FALSE(script().messages().isEmpty());
    // "a/b" has only three characters, so it is the slash that is refused here, although the
    // message opens with the limit of 20 characters.
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("The database name can not be longer than 20 characters")));
}

TEST_F(BackupWindowsTest, WithNoDatabaseOpenOnlyASelectedFolderCanBeChosen) {
    const QString zip = backupArchive(QStringLiteral("archived"));
    workspace().closeDatabase();
    workspace().nameClosedDatabase({});
    script().answerText(zip);
    QStringList atFirstOK;
    ASSERT_TRUE(withFileWindow(6, QStringLiteral("frmRestore"), [&](QWidget* window) {
        // With no database open, options 0 and 1 are both unavailable, even though the archive's
        // own folder is known. Option 2, a folder the user selects, is the one left and is already
        // chosen.
        EXPECT_FALSE(find<QRadioButton>(window, QStringLiteral("optRestore(0)"))->isEnabled());
        EXPECT_FALSE(find<QRadioButton>(window, QStringLiteral("optRestore(1)"))->isEnabled());
        EXPECT_TRUE(find<QRadioButton>(window, QStringLiteral("optRestore(2)"))->isChecked());
        click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
        // The messages are copied at this point because the second OK adds its own. The comparison
        // after the window closes is exact: the first OK gave this one message, and the window
        // stayed open for another try.
        atFirstOK = script().messages();
        EXPECT_TRUE(window->isVisible());
        // A chosen folder takes the restore.
        script().answerText(path(QStringLiteral("Chosen")));
        QDir().mkpath(path(QStringLiteral("Chosen")));
        click(find<QPushButton>(window, QStringLiteral("cmdNewFolder")));
        // The restored database opens without a swimmer: the program asks for one, left for later.
        onNextModal([](QWidget* record) { QTest::keyClick(record, Qt::Key_Escape); }, QStringLiteral("frmAthMt"));
        click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
    }));
    EXPECT_EQ(atFirstOK, QStringList({QStringLiteral("Please select a directory to restore to.")}));
    EXPECT_EQ(markerOf(path(QStringLiteral("Chosen/Family.mdb"))), QStringLiteral("archived"));
}

TEST_F(BackupWindowsTest, CancellingTheChooserClosesQuietlyAndOtherNamesAreRefused) {
    script().answerCancel();
    // The action is empty because it is not expected to run: a cancelled chooser means that no
    // window opens.
    EXPECT_FALSE(withFileWindow(6, QStringLiteral("frmRestore"), [](QWidget*) {}));
    EXPECT_TRUE(script().messages().isEmpty());
    script().answerText(path(QStringLiteral("notes.txt")));
    EXPECT_FALSE(withFileWindow(6, QStringLiteral("frmRestore"), [](QWidget*) {}));
    // The message gives the whole path in capitals, so the expected text is built the same way.
    // The cancelled round before it logged nothing, so the list holds this one message without a
    // clear in between.
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Not a valid filename: ") + path(QStringLiteral("notes.txt")).toUpper()}));
    EXPECT_TRUE(workspace().isOpen());
}

TEST_F(BackupWindowsTest, InstallUpdateRefusesAnArchiveSignedWithAnotherKey) {
    // This key signs the archive, while the installation below is given the public half of a
    // separately made key. The archive is well formed, so the signature is the reason it is
    // refused.
    const update::SigningKey key = kvrtest::newSigningKey();
    writeFile(path(QStringLiteral("bin/KVR-E")), "old program");
    writeFile(path(QStringLiteral("src/prog")), "new program");
    const QString zip = path(QStringLiteral("dl/KVR-EUP.zip"));
    QDir().mkpath(path(QStringLiteral("dl")));
    ASSERT_TRUE(update::BuildUpdateArchive(zip, {{path(QStringLiteral("src/prog")), update::kProgramMember}},
                                           QStringLiteral("2.2Aa"), QDate(2026, 12, 1), key)
                    .ok());
    // File > Install Update checks with the installation's key: an archive signed with another is
    // refused at once.
    installUpdatesInto(update::UpdateTargets{programFolder(), path(QStringLiteral("bin")), QStringLiteral("KVR-E"),
                                             kvrtest::newSigningKey().publicKey});
    script().answerText(zip);
    // Installing an update would use frmRestore as well. False here means that the refusal came
    // before that window showed, and the untouched "old program" file confirms that nothing was
    // replaced.
    EXPECT_FALSE(withFileWindow(13, QStringLiteral("frmRestore"), [](QWidget*) {}));
    EXPECT_TRUE(script().messages().value(0).startsWith(
        QStringLiteral("This update cannot be installed: its signature is not the maker's")));
    EXPECT_EQ(readFile(path(QStringLiteral("bin/KVR-E"))), "old program");
}

// UnZIP File opens over the main window, its frame centred on the main window's once it shows the
// chosen file, and inside the screen.
TEST_F(BackupWindowsTest, TheUnzipWindowOpensOverTheMainWindow) {
    const QString zip = path(QStringLiteral("in/best.zip"));
    craftArchive(zip, {{"BEST.TXT", "best"}}, {});
    script().answerText(zip);
    ASSERT_TRUE(withFileWindow(7, QStringLiteral("frmUnZip"), [&](QWidget* window) {
        settle();
        const QPoint off = offMainCentre(window);
        // Two pixels are allowed because centring halves a difference of sizes, which need not
        // come out whole: a width of 501 inside 800 would leave 149.5 on each side.
        EXPECT_LE(std::abs(off.x()), 2) << off.x();
        EXPECT_LE(std::abs(off.y()), 2) << off.y();
        // geometry() leaves out the title bar and borders. The main window's frame margins are
        // added around it so that the whole framed window is tested against the screen.
        EXPECT_TRUE(window->screen()->availableGeometry().contains(
            window->geometry().marginsAdded(main().windowHandle()->frameMargins())));
        click(find<QPushButton>(window, QStringLiteral("cmdImport(1)")));
    }));
}

TEST_F(BackupWindowsTest, TheUnzipWindowEmptiesItsFolderAfterAskingAndUnzips) {
    const QString zip = path(QStringLiteral("in/best.zip"));
    craftArchive(zip, {{"BEST.TXT", "best"}}, {});
    const QString folder = programFolder() + QStringLiteral("/ZIPTemp");
    // This file shows what became of the folder: it must survive a No and the default answer, and
    // be gone after a Yes.
    writeFile(folder + QStringLiteral("/old.txt"), "old");
    // Shared by the No and the Yes rounds, which differ only in the answer queued beforehand. The
    // window shows the archive's path in capitals, hence toUpper().
    const auto unzip = [&](QWidget* window) {
        EXPECT_EQ(label(window, QStringLiteral("lblFileName")), zip.toUpper());
        EXPECT_TRUE(label(window, QStringLiteral("pnlBottext"))
                        .startsWith(QStringLiteral("The selected ZIP file will be unzipped into the ") + folder));
        saveScreenshot(window, QStringLiteral("frmUnZip"));
        click(find<QPushButton>(window, QStringLiteral("cmdImport(0)")));
    };
    // No leaves the folder as it was.
    script().answerText(zip).answer(MsgResult::No);
    ASSERT_TRUE(withFileWindow(7, QStringLiteral("frmUnZip"), unzip));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/old.txt")));
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("This will delete everything in the ") + folder +
                                               QStringLiteral(" directory.\r\rDo you still wish to continue?")}));
    // Enter on OK, the question left to its default button (as Enter answers it): the folder stays too.
    script().clear();
    script().answerText(zip);
    ASSERT_TRUE(withFileWindow(7, QStringLiteral("frmUnZip"), [](QWidget* window) {
        // The button needs the focus first, because Return goes to whichever widget has it. No
        // answer is queued in this round, so the question falls to its default button.
        find<QPushButton>(window, QStringLiteral("cmdImport(0)"))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
    }));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/old.txt")));
    // One message means that the question was asked and nothing followed it; a completed unzip
    // would have added a second.
    EXPECT_EQ(script().messages().size(), 1);
    script().clear();
    script().answerText(zip).answer(MsgResult::Yes);
    ASSERT_TRUE(withFileWindow(7, QStringLiteral("frmUnZip"), unzip));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/old.txt")));
    // The folder is emptied before the archive is unpacked. The other way round, the new BEST.TXT
    // would be deleted together with old.txt.
    EXPECT_EQ(readFile(folder + QStringLiteral("/BEST.TXT")), "best");
    EXPECT_EQ(script().messages().last(), zip.toUpper() + QStringLiteral("\r\rSuccessfully Unzipped to ") + folder +
                                              QLatin1Char('.'));
}

// The main window's File menu: a backup closes the database, which is opened again with its
// swimmer; a restore whose chooser is cancelled leaves everything open.
TEST_F(BackupWindowsTest, TheMainWindowOpensTheDatabaseAgainAfterABackup) {
    // Mary is added after the Ann of the set-up and then chosen. With two swimmers in the
    // database, the check at the end shows that the one chosen before the backup comes back, not
    // just any swimmer.
    const qint32 mary = addSwimmer(QStringLiteral("Smith"), QStringLiteral("Mary"));
    chooseSwimmer(mary);
    QDir().mkpath(backups());
    script().clear();
    ASSERT_TRUE(withFileWindow(5, QStringLiteral("frmBackup"), [&](QWidget* window) {
        script().answerText(backups());
        click(find<QPushButton>(window, QStringLiteral("cmdBrowse")));
        script().answer(MsgResult::Yes);
        click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
    }));
    EXPECT_TRUE(QFile::exists(backups() + QStringLiteral("/KVR-EBkupFamily-01.zip")));
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(session().gDBPath, dbPath());
    EXPECT_EQ(workspace().currentSwimmer(), mary);

    script().clear();
    script().answerCancel();
    EXPECT_FALSE(withFileWindow(6, QStringLiteral("frmRestore"), [](QWidget*) {}));
    EXPECT_TRUE(workspace().isOpen());
    EXPECT_EQ(workspace().currentSwimmer(), mary);
    EXPECT_TRUE(script().messages().isEmpty());
}

// The Web Browser menu and the update reminder open the one browser window the program's browser
// maker makes; a second request brings it forward.
TEST_F(BackupWindowsTest, TheWebBrowserMenuAndTheUpdateReminderOpenTheEmbeddedBrowser) {
    // Counts how often a browser is asked for and hands out a plain widget, so no real browser is
    // started. The widget is made without a parent; the main window places it in its MDI area.
    struct FakeBrowsers : BrowserWindows {
        int made = 0;
        QWidget* createBrowser(Workspace&, QObject*, const update::UpdateTargets&, std::function<void(const QString&)>) override {
            ++made;
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("frmKVRBrowser"));
            return w;
        }
    } browsers;
    // The main window is given the address of a local object, so the pointer must be taken back
    // before this test ends.
    main().setBrowserWindows(&browsers);
    menu(QStringLiteral("mnuInternet"));
    EXPECT_EQ(browsers.made, 1);
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(find<QWidget>(&main(), QStringLiteral("PicRVII"))->isVisible());
    // A second request brings the open one forward.
    menu(QStringLiteral("mnuInternet"));
    // The count is still 1, so the second request used the window already open instead of asking
    // the maker for another.
    EXPECT_EQ(browsers.made, 1);
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
    // The list is a copy, so deleting a window does not disturb the loop. The windows go while the
    // maker is still set, and the maker is withdrawn afterwards.
    for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) delete sub;
    main().setBrowserWindows(nullptr);
}

// The backup windows as the user reaches them from the File menu inside the main window.
class BackupFromMenuTest : public kvrtest::WindowTest {
protected:
    // A swimmer is added and chosen because the program asks for one when a database has none, and
    // that extra window would come in the way of the one under test.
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
    // The starting values matter. A slack of -1 fails the final check if it is never measured.
    // INT_MAX is neutral for std::min but would pass the check by itself, so progressSeen has to
    // prove that at least one measurement was taken. A label 100 high whose text needs 110 has a
    // slack of -10 and is cut.
    int atFirstSize = -1, whileProgress = INT_MAX;
    bool progressSeen = false, fitsLayout = false;
    QTimer watch;
    // With an interval of 0 the timer fires each time the event loop gets a turn, so it can look
    // at the window while the backup is still running inside the click.
    watch.setInterval(0);
    onNextModal(
        [&](QWidget* window) {
            auto* info = find<QLabel>(window, QStringLiteral("pnlUpdate"));
            auto* bar = find<QProgressBar>(window, QStringLiteral("dynastat1(0)"));
            atFirstSize = slack(info);
            fitsLayout = window->height() >= window->minimumSizeHint().height() &&
                         window->width() >= window->minimumSizeHint().width();
            // info and bar are locals of the enclosing lambda and are captured by value; the
            // results live in the test itself and are captured by reference.
            QObject::connect(&watch, &QTimer::timeout, [&, info, bar] {
                if (!bar->isVisible()) return;
                progressSeen = true;
                // Only the smallest slack is kept, so a single moment with cut text is enough to
                // fail the test.
                whileProgress = std::min(whileProgress, slack(info));
            });
            watch.start();
            script().answerText(folder);
            click(find<QPushButton>(window, QStringLiteral("cmdBrowse")));
            click(find<QPushButton>(window, QStringLiteral("cmdDoBackup(0)")));
            // The timer is stopped before the lambda ends because its handler holds plain pointers
            // to widgets of this window, while the timer itself lives until the end of the test.
            watch.stop();
        },
        QStringLiteral("frmBackup"));
    menu(QStringLiteral("mnuFile"), Menu::File::Backup);
    EXPECT_TRUE(fitsLayout);
    EXPECT_GE(atFirstSize, 0);
    EXPECT_TRUE(progressSeen);
    EXPECT_GE(whileProgress, 0);
    // Exactly one archive shows that the progress seen belonged to a backup that was really
    // written.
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
            // The slack is measured at both sizes and the smaller value kept: 12 at first and 3 at
            // the minimum gives 3, while -4 at either size fails. Settling after the resize lets
            // the labels take their new sizes before they are measured again.
            window->resize(window->minimumSize());
            settle();
            fileName = std::min(fileName, slack(name));
            information = std::min(information, slack(info));
            // The dialog takes the keyboard as it does under a window manager.
            QApplication::setActiveWindow(window);
            key(Qt::Key_Escape);
            closedByEsc = !window->isVisible();
            // If Esc did not close the dialog it is closed here, so that the menu call can return.
            // The test then fails on closedByEsc instead of hanging.
            if (!closedByEsc) static_cast<QDialog*>(window)->reject();
        },
        QStringLiteral("frmUnZip"));
    menu(QStringLiteral("mnuFile"), Menu::File::UnzipFile);
    EXPECT_TRUE(fitsLayout);
    EXPECT_GE(fileName, 0);
    EXPECT_GE(information, 0);
    EXPECT_TRUE(closedByEsc);
}

} // namespace
