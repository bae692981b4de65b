/*
 * Tests the converter from its windows down to the files and settings it leaves behind: finding or
 * searching for an installation, restoring a backup, converting, failing, closing, and working by
 * keys alone. The conversion itself is mostly replaced by a callback that writes a small file or
 * fails, while the family list comes from a fake source. The full-disk test runs the real
 * conversion on fixture data. Answers to questions are queued in the order they will be asked,
 * before the click or menu command that asks them. Success is judged by the target file and the
 * recorded settings as well as by the status text.
 */
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/converter/ConverterFolders.h"
#include "core/converter/FamilyList.h"
#include "platform/archive/ZipWriter.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform_gui/help/HelpWindow.h"
#include "support/FirstEditionFamily.h"
#include "support/FullDisk.h"
#include "support/TestEnv.h"
#include "ui/app/FileMenu.h"
#include "ui/app/MainMenu.h"
#include "ui/converter/frmConvertRestore.h"
#include "ui/converter/frmConvt.h"
#include "ui/converter/frmSrch.h"
#include "support/ConverterWindowTest.h"
#include "support/KeyboardWalk.h"
#include "support/SourceWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

using namespace kvr;
using namespace kvr::converter;
using kvrtest::script;

namespace {

// The help text is put together from these pieces. They are compared whole, so their double spaces
// and line breaks matter.
const QString kFoundHelp = QStringLiteral(
    "A copy of KVR has been found on the current drive.  Simply click the 'Start Conversion' button.\n\n"
    "You can also convert your KVR Database using a backup.  Just click on 'File' then 'Convert KVR Backup'.");
const QString kNotFound = QStringLiteral("A copy of KVR was not found on the current drive in the normal location.");
const QString kSearch = QStringLiteral("Use the 'File' menu to either search for an installed copy of KVR on the "
                                       "current drive, or select a different drive to search.");
const QString kBackup = QStringLiteral(
    "You can also convert your KVR Database using a backup.  Just click on 'File' then 'Convert KVR Backup'.");
const QString kReturn = QStringLiteral("Return to KVR ENCORE Main Menu ?");

using kvrtest::child;

// A picture of the window, written when KVR_SCREENSHOTS names a folder.
void saveScreenshot(QWidget& window, const QString& name) {
    // Without the variable nothing happens, so the tests' windows keep their size. With it the
    // window is resized to fit and pending events run before the picture is taken.
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) return;
    window.adjustSize();
    QCoreApplication::processEvents();
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Creates missing folders too. The default single byte serves the files that are looked for by
// name and not read.
void write(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The family file's rows, without reading a real first-edition file.
struct FakeFamily : FamilySource {
    QStringList names;
    QStringList read; // the paths asked for
    bool readNames(const QString& path, QStringList* out, QString*) override {
        // Noted on every request, so a test can tell both which family file was chosen and that
        // none was read at all.
        read << path;
        *out = names;
        return true;
    }
};

// Runs f once the next modal dialog of type W is showing.
template <class W> void whenShown(std::function<void(W&)> f) {
    // The function is captured by value because this helper returns before the dialog appears. A
    // window of another type is reported as a failure and f isn't called.
    kvrtest::expectModal([f](QWidget* modal) {
        auto* dialog = qobject_cast<W*>(modal);
        ASSERT_NE(dialog, nullptr) << "no dialog showing";
        f(*dialog);
    });
}

class ConverterWindowsTest : public kvrtest::ConverterWindowTest {
protected:
    ConverterWindowsTest() = default;
    // Lets a derived fixture choose how the program is started, as the keyboard tests do.
    explicit ConverterWindowsTest(Start start) : ConverterWindowTest(start) {}
    void SetUp() override {
        kvrtest::ConverterWindowTest::SetUp();
        auto fake = std::make_unique<FakeFamily>();
        // Position decides the old database's number: the family's name is at 0, First at 1 and
        // Second at 3. The blank at 2 is an empty place that must be skipped without moving Second
        // up to 2.
        fake->names = {QStringLiteral("FAMILY"), QStringLiteral("First"), QString(), QStringLiteral("Second")};
        // The plain pointer is taken before ownership moves away. It serves for looking at the
        // paths read, until TearDown replaces the source.
        m_family = fake.get();
        readFamilyWith(std::move(fake));
    }
    void TearDown() override {
        // The fake source stays in place until the base class has finished its own cleanup.
        kvrtest::ConverterWindowTest::TearDown();
        readFamilyWith(nullptr);
    }
    // A first edition in the normal location of the home folder.
    QString installFirstEdition() {
        // The trailing slash belongs to the result: tests append file names to it and compare it
        // directly with the job's folder.
        const QString folder = home() + QStringLiteral("/Program Files/kvr/");
        for (const char* f : {"KVR.EXE", "DRELLAN.MDB", "KVR1.MDB", "KVR2.MDB"}) write(folder + QString::fromLatin1(f));
        return folder;
    }
    // Builds a real zip of two small files. The archive has to be called KVRBACK.ZIP, as another
    // name is refused by the converter.
    QString backupArchive() {
        const QString source = path(QStringLiteral("old"));
        write(source + QStringLiteral("/DRELLAN.MDB"));
        write(source + QStringLiteral("/KVR1.MDB"));
        const QString zipPath = path(QStringLiteral("media/KVRBACK.ZIP"));
        QDir().mkpath(QFileInfo(zipPath).absolutePath());
        archive::ZipWriter writer(zipPath);
        // The comment's text starts after 99 blanks. The restore window is expected to show the
        // text without them.
        writer.setComment(QString(99, QLatin1Char(' ')) + QStringLiteral("Our swims up to 2002"));
        writer.addItem(source + QStringLiteral("/*.MDB"));
        EXPECT_TRUE(writer.write().ok());
        return zipPath;
    }
    // The databases recorded in the settings, latest first. A missing file or a missing table both
    // mean that nothing was recorded and give an empty list, so a test can call this after a
    // conversion that failed.
    QStringList settingsPaths() {
        const QString file = AppPaths::programFile(QStringLiteral("KVR-Esys.mdb"));
        if (!QFile::exists(file)) return {};
        // Opened in shared mode, as the converter may have the same file open at the time.
        const auto sys = db::Database::open(file, db::OpenMode::Shared);
        if (!sys->tableExists(QStringLiteral("Settings"))) return {};
        db::RowSet rows = sys->openRowSet(QStringLiteral("SELECT FullName FROM Settings ORDER BY Date DESC"));
        QStringList out;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out << rows.value(0).toString();
        return out;
    }
    // The window is still in the not-found state it started in: no restored backup is offered for conversion.
    void expectNothingRestored() {
        // Three signs are checked together: no button to start, the status of the first start, and
        // no database left in the work folder. The status text fits a home folder without an
        // installation, so this is for tests that didn't install one.
        EXPECT_TRUE(child<QPushButton>(&converter(), QStringLiteral("cmdOpenNew"))->isHidden());
        EXPECT_EQ(statusPanel(2), QStringLiteral("You need to search for an existing copy of KVR."));
        EXPECT_FALSE(QFile::exists(converterWorkFolder() + QStringLiteral("/KVR1.MDB")));
    }
    FakeFamily* m_family = nullptr;
};

TEST_F(ConverterWindowsTest, NotFoundOnTheCurrentDrive) {
    // With an empty home folder the converter has to open without asking anything: the script's
    // record of calls stays empty and the controls for choosing and converting are hidden.
    frmConvt& window = startConverter();
    EXPECT_EQ(window.objectName(), QStringLiteral("frmConvt"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orvane's KVR ENCORE - Database Conversion"));
    EXPECT_EQ(statusPanel(1), QStringLiteral("Current Drive: ") + home());
    EXPECT_EQ(statusPanel(2), QStringLiteral("You need to search for an existing copy of KVR."));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblHelp"))->text(),
              kNotFound + QStringLiteral("\n\n") + kSearch + QStringLiteral("\n\n") + kBackup);
    EXPECT_TRUE(child<QListWidget>(&window, QStringLiteral("lstDBs"))->isHidden());
    EXPECT_TRUE(child<QPushButton>(&window, QStringLiteral("cmdOpenNew"))->isHidden());
    EXPECT_TRUE(child<QLabel>(&window, QStringLiteral("lblConvert(0)"))->isHidden());
    EXPECT_TRUE(child<QPushButton>(&window, QStringLiteral("cmdCancel"))->isHidden());
    EXPECT_TRUE(script().calls().isEmpty());
    saveScreenshot(window, QStringLiteral("frmConvt-notfound"));
}

TEST_F(ConverterWindowsTest, FoundInTheNormalLocation) {
    const QString folder = installFirstEdition();
    frmConvt& window = startConverter();
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblFamily(1)"))->text(), QStringLiteral("FAMILY"));
    auto* list = child<QListWidget>(&window, QStringLiteral("lstDBs"));
    // Two entries for four names: the first name goes to the family label and the blank row is
    // left out.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("First"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Second"));
    EXPECT_FALSE(child<QPushButton>(&window, QStringLiteral("cmdOpenNew"))->isHidden());
    EXPECT_EQ(statusPanel(2), QStringLiteral("KVR file ready to Convert"));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblHelp"))->text(), kFoundHelp);
    // The family file is read where it lies; nothing is copied into the work folder.
    EXPECT_EQ(m_family->read, QStringList{folder + QStringLiteral("DRELLAN.MDB")});
    EXPECT_TRUE(QDir(converterWorkFolder()).entryList(QDir::Files).isEmpty());
    saveScreenshot(window, QStringLiteral("frmConvt-found"));
    // The conversion converts the installation found, one old database per swimmer.
    const ConvertJob job = jobOfAConversion();
    // A job is obtained by really pressing Start Conversion with a conversion that just notes what
    // it was given.
    EXPECT_EQ(job.firstEditionFolder, folder);
    EXPECT_EQ(job.databases, (QList<int>{1, 3})); // Second is the swimmer of KVR3, after the blank row
}

TEST_F(ConverterWindowsTest, DatabasesWithoutTheProgramFileAreNotAFirstEdition) {
    // A database alone, without KVR.EXE. The folder is there but doesn't count as an installation.
    write(home() + QStringLiteral("/Program Files/kvr/KVR1.MDB"));
    frmConvt& window = startConverter();
    // The status differs from that of an empty home folder, where the user is told to search. Here
    // the text says that the drive was looked at.
    EXPECT_EQ(statusPanel(2), QStringLiteral("KVR for Windows not found on drive: ") + home());
    // The last two paragraphs are separated by one line break here, against two in the text for an
    // empty home folder.
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblHelp"))->text(),
              kNotFound + QStringLiteral("\n\n") + kSearch + QStringLiteral("\n") + kBackup);
    EXPECT_TRUE(child<QPushButton>(&window, QStringLiteral("cmdOpenNew"))->isHidden());
}

TEST_F(ConverterWindowsTest, TheSearchFindsAnInstallationOnTheDrive) {
    const QString drive = path(QStringLiteral("drive"));
    // Lower-case names in a folder other than the normal one: the search has to go down into
    // subfolders and ignore case. The paths expected below keep the spelling on disk.
    write(drive + QStringLiteral("/apps/old/kvr.exe"));
    write(drive + QStringLiteral("/apps/old/drellan.mdb"));
    startOnDrive(drive);
    frmConvt& window = startConverter();
    converterMenu("mnuSearch");
    EXPECT_EQ(statusPanel(2), QStringLiteral("KVR file ready to Convert"));
    EXPECT_EQ(m_family->read, QStringList{drive + QStringLiteral("/apps/old/drellan.mdb")});
    // The Cancel button and the progress text belong to a running search and have to be gone when
    // it ends.
    EXPECT_TRUE(child<QPushButton>(&window, QStringLiteral("cmdCancel"))->isHidden());
    EXPECT_TRUE(child<QLabel>(&window, QStringLiteral("lblRecords"))->text().isEmpty());
    EXPECT_EQ(jobOfAConversion().firstEditionFolder, drive + QStringLiteral("/apps/old/"));
}

TEST_F(ConverterWindowsTest, ACancelledSearchEndsInTheNotFoundState) {
    const QString drive = path(QStringLiteral("drive"));
    // Folder a/ holds nothing of interest and b/ holds the program file, so a search that went on
    // after Cancel would find it.
    write(drive + QStringLiteral("/a/readme.txt"));
    write(drive + QStringLiteral("/b/KVR.EXE"));
    startOnDrive(drive);
    frmConvt& window = startConverter();
    script().answer(MsgResult::Yes);
    // The menu command below doesn't return until the search is over, so the cancelling is queued
    // as an event beforehand. It runs when the search lets events through, which makes it possible
    // to see the window in mid-search and press its button.
    QTimer::singleShot(0, &window, [&] {
        EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblRecords"))->text(), QStringLiteral("Searching for KVR"));
        EXPECT_EQ(child<QPushButton>(&window, QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel Search"));
        EXPECT_FALSE(child<QPushButton>(&window, QStringLiteral("cmdCancel"))->isHidden());
        click(child<QPushButton>(&window, QStringLiteral("cmdCancel")));
    });
    converterMenu("mnuSearch");
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Cancel Search ?")});
    EXPECT_EQ(script().last().style, mb::YesNo);
    // The search stopped before the installation in b/: no family was read.
    EXPECT_TRUE(m_family->read.isEmpty());
    // The end state is the one for a drive without an installation, although b/ does hold one.
    EXPECT_EQ(statusPanel(2), QStringLiteral("KVR for Windows not found on drive: ") + drive);
    EXPECT_TRUE(child<QPushButton>(&window, QStringLiteral("cmdOpenNew"))->isHidden());
}

TEST_F(ConverterWindowsTest, AConversionIsCopiedIntoTheDataFolderAndRecorded) {
    const QString folder = installFirstEdition();
    frmConvt& window = startConverter();
    ConvertJob seen;
    QStringList panels;
    // Stands in for the conversion and plays its part towards the window: it reports a copy, a
    // percentage and a status, then leaves a file and names it through newPath. The window's
    // controls are checked in between, while the conversion is under way.
    convertWith([&](Session&, const ConvertJob& job, ConvertProgress& progress, QString* newPath) {
        seen = job;
        progress.copyStarted();
        EXPECT_FALSE(child<QProgressBar>(&window, QStringLiteral("SSPProgressT"))->isHidden());
        EXPECT_TRUE(child<QPushButton>(&window, QStringLiteral("cmdOpenNew"))->isHidden());
        progress.percent(50);
        progress.status(QStringLiteral("Copying results"), QStringLiteral("tblResults"));
        // Copied at once because the panels change again when the conversion ends. The table name
        // goes to panel 1 and the text to panel 2, the reverse of the order they are passed in.
        panels << statusPanel(1) << statusPanel(2);
        progress.copyFinished();
        *newPath = job.workFolder + QStringLiteral("/KVRTEMP.MDB");
        // Known contents, so that the file found later in the data folder can be recognised as a
        // copy of this one.
        write(*newPath, "converted");
        return true;
    });
    int started = 0;
    startProgramWith([&](const QString&) { return ++started > 0; });
    // Two answers in the order they are needed: the name of the new database, then No to returning
    // to the main program.
    script().answerText(QStringLiteral("SmithFamily")).answer(MsgResult::No);

    clickButton(window, "cmdOpenNew");

    EXPECT_EQ(seen.firstEditionFolder, folder);
    EXPECT_EQ(seen.workFolder, converterWorkFolder());
    EXPECT_FALSE(seen.fromRestoredBackup);
    EXPECT_EQ(seen.databases, (QList<int>{1, 3}));
    EXPECT_EQ(panels, (QStringList{QStringLiteral("Current Table: tblResults"), QStringLiteral("Copying results")}));
    // The name typed has neither folder nor extension; the converter adds both.
    const QString target = home() + QStringLiteral("/KVR-E-Data/SmithFamily.MDB");
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("converted"));
    // A successful conversion closes the window by itself, which is what brings up the question
    // about returning. With No nothing is started, yet the new database is recorded.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(script().messages(), QStringList{kReturn});
    EXPECT_EQ(started, 0);
    EXPECT_EQ(settingsPaths(), QStringList{target});
}

TEST_F(ConverterWindowsTest, AFailedConversionRecordsNothing) {
    installFirstEdition();
    frmConvt& window = startConverter();
    // Returning false with no path set is how a conversion says that it failed.
    convertWith([](Session&, const ConvertJob&, ConvertProgress&, QString*) { return false; });
    script().answerText(QStringLiteral("SmithFamily"));
    clickButton(window, "cmdOpenNew");
    // The window stays open after a failure, so it is closed by hand further down. That closing
    // must not record a database that was never made.
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/KVR-E-Data/SmithFamily.MDB")));

    script().answer(MsgResult::No);
    window.close();
    EXPECT_EQ(script().messages(), QStringList{kReturn});
    EXPECT_TRUE(settingsPaths().isEmpty());
}

TEST_F(ConverterWindowsTest, NoToTheOverwriteQuestionConvertsAndRecordsNothing) {
    installFirstEdition();
    const QString target = home() + QStringLiteral("/KVR-E-Data/SmithFamily.MDB");
    // Real contents in place of the usual single byte, so an overwritten file would be noticed.
    write(target, "keep me");
    frmConvt& window = startConverter();
    int runs = 0;
    convertWith([&](Session&, const ConvertJob&, ConvertProgress&, QString*) { return ++runs > 0; });
    // The overwrite question comes right after the name and before the conversion, which is why a
    // No leaves the run count at zero.
    script().answerText(QStringLiteral("SmithFamily")).answer(MsgResult::No);
    clickButton(window, "cmdOpenNew");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(script().last().text, QStringLiteral("Overwrite existing ") + target + QStringLiteral("?"));
    EXPECT_EQ(script().last().title, QStringLiteral("Delete Existing"));
    EXPECT_EQ(script().last().style, mb::YesNo | mb::DefaultButton2); // Enter keeps the file

    // A second No, this time for the question about returning to the main program, which closing
    // the window asks.
    script().answer(MsgResult::No);
    window.close();
    EXPECT_TRUE(settingsPaths().isEmpty());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

// Passes the conversion's progress on to the window and fills the disk when the first copy starts.
class FillingAtFirstCopy final : public ConvertProgress {
public:
    // Both arguments are kept as references, so the window's progress and the disk must outlive
    // this object. Below, it lives within a single call of the conversion.
    FillingAtFirstCopy(ConvertProgress& window, kvrtest::FullDisk& disk) : m_window(window), m_disk(disk) {}
    void status(const QString& text, const QString& table) override { m_window.status(text, table); }
    void copyStarted() override {
        // The disk is filled before the window is told, so the space has run out by the time the
        // copying begins. Work done before the first copy still had room.
        m_disk.fill();
        m_window.copyStarted();
    }
    void percent(int value) override { m_window.percent(value); }
    void copyFinished() override { m_window.copyFinished(); }

private:
    ConvertProgress& m_window;
    kvrtest::FullDisk& m_disk;
};

TEST_F(ConverterWindowsTest, AConversionOntoAFullDiskLeavesTheExistingDatabaseAndRecordsNothing) {
    installFirstEdition();
    const QString target = home() + QStringLiteral("/KVR-E-Data/SmithFamily.MDB");
    write(target, "the family's database");
    // Placed on the program folder before the converter starts. It still has room at this point
    // and is filled later by FillingAtFirstCopy.
    kvrtest::FullDisk disk(programFolder());
    frmConvt& window = startConverter();
    // The real conversion, of the fixture family, onto a program folder whose disk fills.
    convertWith([&](Session& session, const ConvertJob& windowJob, ConvertProgress& progress, QString* newPath) {
        // The window's job is constant, so a copy is changed: its folders and swimmers stay, while
        // reading the family, opening an old database and asking for free space are replaced.
        ConvertJob job = windowJob;
        const kvr::test::FirstEditionFamilyData family = kvr::test::FirstEditionFamily();
        job.readFamilyList = [family](QList<QVariantMap>* rows, QString*) {
            *rows = kvr::test::FamilyRows(family.family);
            return true;
        };
        job.openOldDatabase = [family](int n, const QString&, db::Database& workCopy, QString*) {
            // Old databases are numbered from 1 and the fixture's list from 0, so database 1 takes
            // swimmer 0. For the job's databases 1 and 3 the fixture needs at least three
            // swimmers.
            kvr::test::WriteFixtureToDatabase(family.swimmers[n - 1], workCopy);
            return true;
        };
        // The figure follows the state of the disk. 2000000000 is large and still fits a 32-bit
        // signed integer, whose maximum is 2147483647.
        job.freeDiskSpace = [&disk](const QString&) { return qint32(disk.full() ? 0 : 2000000000); };
        FillingAtFirstCopy filling(progress, disk);
        return ConvertFromKVR_I(session, job, filling, newPath);
    });
    // The name, then Yes to overwriting: the existing file must survive even though its
    // replacement was agreed to.
    script().answerText(QStringLiteral("SmithFamily")).answer(MsgResult::Yes);
    // Every error box answered Ignore, as Escape does.
    for (int i = 0; i < 40; ++i) script().answer(MsgResult::Ignore);

    clickButton(window, "cmdOpenNew");
    // Room is made again before the checks and the closing of the window, which may need to write
    // to the same disk.
    disk.makeRoom();

    EXPECT_TRUE(window.isVisible());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old contents show that the existing file was not touched before the conversion had
    // succeeded.
    EXPECT_EQ(kept.readAll(), QByteArray("the family's database"));
    const QStringList messages = script().messages();
    EXPECT_TRUE(messages.join(' ').contains(QStringLiteral("Error Number: 3026")));
    EXPECT_EQ(messages.last(), QStringLiteral("The conversion did not complete because of the error reported.\r"
                                              "The new database was discarded and no existing database was changed."));
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-ECONVERT"));
    EXPECT_EQ(statusPanel(2), QStringLiteral("Conversion did not complete"));
    // The unfinished database must not stay in the work folder either.
    EXPECT_EQ(QDir(converterWorkFolder()).entryList(QDir::Files), QStringList());

    script().clear();
    script().answer(MsgResult::No);
    window.close();
    EXPECT_EQ(script().messages(), QStringList{kReturn});
    EXPECT_TRUE(settingsPaths().isEmpty());
}

TEST_F(ConverterWindowsTest, ACopyIntoPlaceThatFailsIsNotReportedComplete) {
    installFirstEdition();
    // Something that is not a database file holds the chosen name: the copy cannot replace it.
    const QString target = home() + QStringLiteral("/KVR-E-Data/SmithFamily.MDB");
    // Writing a file beneath the target's name turns that name into a folder, which a file copy
    // can't replace.
    write(target + QStringLiteral("/inside"), "keep me");
    frmConvt& window = startConverter();
    convertWith([&](Session&, const ConvertJob& job, ConvertProgress& progress, QString* newPath) {
        *newPath = job.workFolder + QStringLiteral("/KVRTEMP.MDB");
        write(*newPath, "converted");
        // The conversion itself ends well and says so. The failure comes afterwards, in the copy,
        // and the window has to replace this status with its own.
        progress.status(QStringLiteral("Conversion Complete"), QString());
        return true;
    });
    script().answerText(QStringLiteral("SmithFamily")).answer(MsgResult::Yes);
    clickButton(window, "cmdOpenNew");

    EXPECT_TRUE(window.isVisible());
    // The start of the message is compared, up to the path; the reason that follows can depend on
    // the system.
    EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("The converted database could not be copied to ") +
                                                target + QStringLiteral(".")))
        << script().last().text.toStdString();
    EXPECT_EQ(statusPanel(2), QStringLiteral("The converted database was not copied"));
    // The folder in the way is still there after the failed copy.
    EXPECT_TRUE(QFileInfo(target).isDir());

    script().clear();
    script().answer(MsgResult::No);
    window.close();
    EXPECT_TRUE(settingsPaths().isEmpty());
}

TEST_F(ConverterWindowsTest, YesOnClosingStartsTheMainProgram) {
    // The path is made up. That is enough, because the starter below notes it and starts nothing.
    mainProgramAt(QStringLiteral("/opt/kvre/KVR-E"));
    frmConvt& window = startConverter();
    QStringList programs;
    startProgramWith([&](const QString& p) {
        programs << p;
        return true;
    });
    // The signal has to come once, not once for the menu command and again for the closing window.
    int ended = 0;
    QObject::connect(&window, &frmConvt::programEnded, [&] { ++ended; });
    script().answer(MsgResult::Yes);
    child<QMenu>(&window, QStringLiteral("mnuFile"));
    converterMenu("mnuExit");
    EXPECT_EQ(script().messages(), QStringList{kReturn});
    EXPECT_EQ(script().last().title, kConverterTitle);
    EXPECT_EQ(programs, QStringList{QStringLiteral("/opt/kvre/KVR-E")});
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ConverterWindowsTest, ARestoredBackupIsShownAndUsedUntilAnotherSourceIsChosen) {
    const QString zipPath = backupArchive();
    frmConvt& window = startConverter();
    // Answers the choice of file that the menu command asks for before it opens the restore
    // window.
    script().answerText(zipPath);
    whenShown<frmConvertRestore>([](frmConvertRestore& restore) { clickButton(restore, "cmdDoBackup(0)"); });

    converterMenu("mnuConvertBackup");

    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Restore completed successfully...")});
    EXPECT_EQ(statusPanel(2), QStringLiteral("KVR file ready to Convert"));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblHelp"))->text(),
              QStringLiteral("Your KVR backup has been restored.  Simply click the 'Start Conversion' button."));
    // The family is read from the work folder, where the backup was unpacked, and not from the
    // folder of the archive.
    EXPECT_EQ(m_family->read, QStringList{converterWorkFolder() + QStringLiteral("/DRELLAN.MDB")});
    EXPECT_TRUE(QFile::exists(converterWorkFolder() + QStringLiteral("/KVR1.MDB")));

    EXPECT_TRUE(jobOfAConversion(QStringLiteral("Backup")).fromRestoredBackup);

    // A found installation is the source from then on.
    installFirstEdition();
    // The drive is confirmed unchanged. OK is still enough to look in the normal location again,
    // where an installation has appeared since the converter started.
    whenShown<frmSrch>([](frmSrch& drives) { clickButton(drives, "cmdOk"); });
    converterMenu("mnuDrive");
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblHelp"))->text(), kFoundHelp);
    // The files of the backup may still lie in the work folder, so the job has to follow the
    // source chosen last.
    EXPECT_FALSE(jobOfAConversion(QStringLiteral("Installed")).fromRestoredBackup);
}

TEST_F(ConverterWindowsTest, CancellingTheBackupChoiceChangesNothing) {
    installFirstEdition();
    frmConvt& window = startConverter();
    // The user backs out of choosing a file. The installation found at the start stays the source,
    // so status, help text and job are unchanged.
    script().answerCancel();
    converterMenu("mnuConvertBackup");
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(statusPanel(2), QStringLiteral("KVR file ready to Convert"));
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("lblHelp"))->text(), kFoundHelp);
    EXPECT_FALSE(jobOfAConversion().fromRestoredBackup);
}

TEST_F(ConverterWindowsTest, TheRestoreWindowShowsTheArchive) {
    const QString zipPath = backupArchive();
    startConverter();
    script().answerText(zipPath);
    whenShown<frmConvertRestore>([&](frmConvertRestore& restore) {
        EXPECT_EQ(restore.windowTitle(), QStringLiteral("Convert a KVR Backup"));
        // The last call on record is the file question: its title and start folder, and the
        // suggested name KVRBACK.ZIP.
        EXPECT_EQ(script().last().text, QStringLiteral("Convert a KVR Backup"));
        EXPECT_EQ(script().last().title, home());
        EXPECT_EQ(script().last().defaultText, QStringLiteral("KVRBACK.ZIP"));
        EXPECT_EQ(child<QLabel>(&restore, QStringLiteral("LblBackup(7)"))->text(), QStringLiteral("Backup File  Name"));
        EXPECT_EQ(child<QLabel>(&restore, QStringLiteral("LblBackup(9)"))->text(),
                  zipPath.size() > 60 ? zipPath.left(3) + QStringLiteral("...") + zipPath.right(60) : zipPath);
        // A path of more than 60 characters is shortened in the middle: the first 3, three dots
        // and the last 60, so one of 100 characters shows as 66. The length of the test's folder
        // varies, hence both forms.
        EXPECT_EQ(child<QLabel>(&restore, QStringLiteral("LblBackup(5)"))->text(),
                  QStringLiteral("Our swims up to 2002"));
        EXPECT_TRUE(child<QLabel>(&restore, QStringLiteral("LblBackup(2)"))->text().contains(QStringLiteral(" at ")));
        saveScreenshot(restore, QStringLiteral("frmConvertRestore"));
        // The second button leaves the window without restoring, which the checks after the menu
        // command confirm.
        clickButton(restore, "cmdDoBackup(1)");
    });
    converterMenu("mnuConvertBackup");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    expectNothingRestored();
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(ConverterWindowsTest, AWrongArchiveNameIsRefused) {
    // The file is never created, as the name alone is enough for the refusal. The message gives
    // the whole path in capitals.
    const QString other = path(QStringLiteral("media/backup.zip"));
    startConverter();
    script().answerText(other);
    converterMenu("mnuConvertBackup");
    // No restore window may have been opened, so no handler is queued for one and none may be left
    // showing.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    expectNothingRestored();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid filename: ") + other.toUpper()});
}

TEST_F(ConverterWindowsTest, AFailedExtractionSaysSoAndRestoresNothing) {
    const QString zipPath = path(QStringLiteral("media/KVRBACK.ZIP"));
    // The name is right but the contents are no zip. The restore window still opens, and the
    // damage comes out when OK is pressed.
    write(zipPath, "damaged");
    startConverter();
    script().answerText(zipPath);
    whenShown<frmConvertRestore>([](frmConvertRestore& restore) { clickButton(restore, "cmdDoBackup(0)"); });
    converterMenu("mnuConvertBackup");
    expectNothingRestored();
    // Exactly one message: the failure must not be followed by the one for a completed restore.
    // Its beginning alone is compared, since the error text after it can vary.
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith(
        QStringLiteral("There was an error extracting the backup file.  Error: ")));
}

TEST_F(ConverterWindowsTest, TheDriveWindowChoosesTheRoot) {
    startConverter();
    QString chosen;
    whenShown<frmSrch>([&](frmSrch& drives) {
        EXPECT_EQ(drives.windowTitle(), QStringLiteral("Change Search Drive"));
        auto* list = child<QComboBox>(&drives, QStringLiteral("Drive1"));
        // The home folder and the file system root are offered, the current drive chosen.
        ASSERT_GE(list->count(), 2);
        EXPECT_EQ(list->itemText(0), home());
        EXPECT_NE(list->findText(QStringLiteral("/")), -1);
        EXPECT_EQ(list->currentText(), home());
        EXPECT_EQ(child<QPushButton>(&drives, QStringLiteral("cmdOk"))->text(), QStringLiteral("OK"));
        saveScreenshot(drives, QStringLiteral("frmSrch"));
        // Tabs until the list has the focus, giving up after four so that a list which can't be
        // reached fails the next check instead of looping for ever.
        for (int tabs = 0; focused() != list && tabs < 4; ++tabs) key(Qt::Key_Tab);
        ASSERT_EQ(focused(), list);
        key(Qt::Key_Down);
        EXPECT_EQ(list->currentIndex(), 1);
        // Kept for after the dialog, where the status panel has to show the same text. The second
        // entry depends on the machine, so it is read and not assumed.
        chosen = list->itemText(1);
        clickButton(drives, "cmdOk");
    });
    converterMenu("mnuDrive");
    EXPECT_EQ(statusPanel(1), QStringLiteral("Current Drive: ") + chosen);
}

TEST_F(ConverterWindowsTest, ChangingTheDriveTriesItsNormalLocation) {
    startConverter();
    const QString disk = QStringLiteral("/");
    whenShown<frmSrch>([&](frmSrch& drives) {
        auto* list = child<QComboBox>(&drives, QStringLiteral("Drive1"));
        for (int tabs = 0; focused() != list && tabs < 4; ++tabs) key(Qt::Key_Tab);
        ASSERT_EQ(focused(), list);
        const int at = list->findText(disk);
        ASSERT_GE(at, 0);
        // Where the root stands in the list depends on the machine. Just one of the two loops does
        // anything: from entry 0 to entry 2 the first presses Down twice and the second not at
        // all.
        for (int i = list->currentIndex(); i < at; ++i) key(Qt::Key_Down);
        for (int i = list->currentIndex(); i > at; --i) key(Qt::Key_Up);
        clickButton(drives, "cmdOk");
    });
    converterMenu("mnuDrive");
    EXPECT_EQ(statusPanel(1), QStringLiteral("Current Drive: /"));
}

TEST_F(ConverterWindowsTest, HelpOpensTheConverterPage) {
    // The help pages have to be in the program's folder before the window can open one.
    ASSERT_TRUE(AppPaths::installProgramFiles());
    frmConvt& window = startConverter();
    converterMenu("mnuHelp");
    HelpWindow* help = HelpWindow::instance(&window);
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("help/KVR-EConversion.html")));
    help->close();
}

// ----- Keys, with the converter program alone (no main window of KVR-E is made)

class ConverterKeysTest : public kvrtest::KeyboardWalk<ConverterWindowsTest> {
protected:
    // The Program start has no main window behind it, so focus and shortcuts belong to the
    // converter alone.
    ConverterKeysTest() : KeyboardWalk(Start::Program) {}

    // Presses the key and waits up to 20 times 25 ms, half a second, for the dialog to go. A
    // dialog may be hidden or deleted by closing, so a guarded pointer is watched, which turns
    // null on deletion. One that ignored the key is closed here, as it would otherwise stay modal
    // and hold up the rest of the test.
    static bool closedBy(QWidget& dialog, int k, Qt::KeyboardModifiers modifiers) {
        QPointer<QWidget> guard(&dialog);
        key(k, modifiers);
        for (int i = 0; i < 20 && guard && guard->isVisible(); ++i) QTest::qWait(25);
        const bool closed = guard.isNull() || !guard->isVisible();
        if (!closed) dialog.close();
        return closed;
    }
    // A closed dialog doesn't reliably hand activation back in a test, and keys go to the active
    // window, so the converter is activated explicitly.
    void backToConverter() {
        converter().activateWindow();
        QApplication::setActiveWindow(&converter());
        settle();
    }
    // The buttons of the dialog W that command opens, pressed by their keys (the dialog opened again
    // where a press closed it); what was wrong.
    template <class W>
    QStringList pressedIn(const char* command, const QList<Press>& presses, const QString& answer = {}) {
        QStringList problems;
        // Works through the list across several openings. If the press at 0 closes the dialog,
        // pressAll gives back where to go on and the next round starts there. Ten openings are the
        // limit, so a dialog that keeps closing can't hold the test for ever.
        for (int next = 0, opened = 0; next < presses.size() && opened < 10; ++opened) {
            const int from = next;
            // Queued anew for each opening, because the command asks for the file every time.
            if (!answer.isEmpty()) script().answerText(answer);
            whenShown<W>([&](W& dialog) { next = pressAll(&dialog, presses, from, problems); });
            converterMenu(command);
            cancelModalWaits();
            backToConverter();
            // A round without progress, as when the dialog never opened, skips one press, so the
            // loop still moves forward.
            if (next == from) ++next;
        }
        return problems;
    }
};

// The converter's windows by keys alone (support/KeyboardWalk.h): Tab goes round each and reaches
// every control, Alt+C and Esc close its dialogs, and every button is pressed by its key once.
TEST_F(ConverterKeysTest, EveryWindowIsWalkedByTabAndItsDialogsCloseByKeys) {
    installFirstEdition();
    frmConvt& window = startConverter();
    // The main window is walked first, but its buttons are pressed at the very end, because they
    // start a conversion.
    const Walked main = walk(&window);
    EXPECT_TRUE(main.problems.isEmpty()) << main.problems.join('\n').toStdString();
    QList<Press> drivePresses, restorePresses;
    const QString zipPath = backupArchive();
    // The dialogs are opened once for each way of closing. Both rounds walk them again, and the
    // presses of the second round are the ones used below.
    for (const auto& [k, modifiers] : {std::pair{int(Qt::Key_C), Qt::KeyboardModifiers(Qt::AltModifier)},
                                       std::pair{int(Qt::Key_Escape), Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        SCOPED_TRACE(QKeySequence(k | modifiers).toString().toStdString());
        QStringList problems;
        bool closed = false;
        whenShown<frmSrch>([&](frmSrch& drives) {
            const Walked walked = walk(&drives);
            problems = walked.problems;
            drivePresses = walked.presses;
            closed = closedBy(drives, k, modifiers);
        });
        converterMenu("mnuDrive");
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        EXPECT_TRUE(closed);

        script().answerText(zipPath);
        // Reset so that a restore window that didn't open can't pass on the result of the drive
        // window.
        closed = false;
        whenShown<frmConvertRestore>([&](frmConvertRestore& restore) {
            const Walked walked = walk(&restore);
            problems = walked.problems;
            restorePresses = walked.presses;
            closed = closedBy(restore, k, modifiers);
        });
        converterMenu("mnuConvertBackup");
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        EXPECT_TRUE(closed);
        cancelModalWaits();
        backToConverter();
    }
    EXPECT_EQ(drivePresses.size(), 2); // OK by its key, and Enter in the drive box presses it
    EXPECT_EQ(restorePresses.size(), 2);
    EXPECT_EQ(pressedIn<frmSrch>("mnuDrive", drivePresses), QStringList());
    EXPECT_EQ(pressedIn<frmConvertRestore>("mnuConvertBackup", restorePresses, zipPath), QStringList());
    // The main window's buttons last (Exit ends the window): the conversion runs without converting.
    int runs = 0;
    // Returning false keeps the window open and records nothing, so one press can be counted
    // without a database being made.
    convertWith([&](Session&, const ConvertJob&, ConvertProgress&, QString*) {
        ++runs;
        return false;
    });
    // The items of its menus are chosen above (the search of every drive and Exit would end the walk).
    QList<Press> buttonPresses;
    // Menu items and Enter in a list are left out, which leaves the buttons themselves. With an
    // installation found, Start Conversion is the one expected.
    for (const Press& p : main.presses)
        if (p.how != Press::MenuItem && p.how != Press::EnterInList) buttonPresses << p;
    QStringList mainButtons;
    for (const Press& p : buttonPresses) mainButtons << nameOf(buttonsOf(&window).value(p.button));
    EXPECT_EQ(mainButtons, QStringList{QStringLiteral("cmdOpenNew")});
    QStringList problems;
    // Pressing Start Conversion asks for the new database's name, so the answer has to be waiting
    // before pressAll.
    script().answerText(QStringLiteral("Backup"));
    window.setFocus(Qt::TabFocusReason);
    pressAll(&window, buttonPresses, 0, problems);
    EXPECT_EQ(problems, QStringList());
    EXPECT_EQ(runs, 1);
    // Every window of the converter's sources was walked.
    QStringList unreached;
    // The names come from the source folder, so a window added there later fails this check until
    // a test walks it too.
    for (const QString& name : kvrtest::windowsOfTheSources(QStringLiteral(KVR_UI_SOURCES "/converter")))
        if (!kvrtest::FormKeys::lookedAt().contains(name)) unreached << name;
    EXPECT_EQ(unreached, QStringList());
}

TEST_F(ConverterKeysTest, ReturnOnAFocusedButtonPressesItInTheRestoreWindowAndOnStartConversion) {
    const QString zipPath = backupArchive();
    frmConvt& window = startConverter();
    script().answerText(zipPath);
    // Starts at -1, so a restore window that never opened can be told from one where Return did
    // nothing.
    int okPresses = -1;
    whenShown<frmConvertRestore>([&](frmConvertRestore& restore) {
        auto* ok = child<QPushButton>(&restore, QStringLiteral("cmdDoBackup(0)"));
        ASSERT_NE(ok, nullptr);
        ok->setFocus(Qt::TabFocusReason);
        // Counts the clicks of OK. Return on a focused button could also reach it as the window's
        // default, and the two together must not press it twice.
        QSignalSpy pressed(ok, &QAbstractButton::clicked);
        key(Qt::Key_Return);
        okPresses = int(pressed.count());
        // Return should have closed the window. If it did not, it is left by the other button, so
        // the menu command can return and the count can be checked.
        if (restore.isVisible()) clickButton(restore, "cmdDoBackup(1)");
    });
    converterMenu("mnuConvertBackup");
    EXPECT_EQ(okPresses, 1);
    EXPECT_EQ(statusPanel(2), QStringLiteral("KVR file ready to Convert"));

    int runs = 0;
    bool fromBackup = false;
    convertWith([&](Session&, const ConvertJob& job, ConvertProgress&, QString*) {
        ++runs;
        fromBackup = job.fromRestoredBackup;
        // False ends the attempt without a new database; the flag copied from the job is all the
        // test needs from it.
        return false;
    });
    script().answerText(QStringLiteral("Backup"));
    // The restore window had the activation, so the converter is made active again before a button
    // of its own can take the focus and the key.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    auto* start = child<QPushButton>(&window, QStringLiteral("cmdOpenNew"));
    ASSERT_NE(start, nullptr);
    start->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), start);
    key(Qt::Key_Return);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(fromBackup);
}

// ----- File > Convert of the main program (no window needed)

using FileConvertCommandTest = kvrtest::TempHomeTest;

TEST_F(FileConvertCommandTest, FileConvertIsAvailable) {
    // Guards against the command missing from the table, in which case the check inside the loop
    // would never run.
    bool found = false;
    for (const MainMenu::Command& c : MainMenu::commands())
        if (c.name == QStringLiteral("mnuFile") && c.index == Menu::File::Convert) {
            found = true;
            EXPECT_TRUE(c.available);
        }
    EXPECT_TRUE(found);
}

TEST_F(FileConvertCommandTest, FileConvertClosesThisProgramBeforeStartingTheConverter) {
    // Closing and starting write to one list, so their order can be checked along with whether
    // they happened.
    QStringList steps;
    const auto close = [&] { steps << QStringLiteral("closed"); };
    const auto start = [&](const QString& p) {
        steps << QStringLiteral("started ") + p;
        return true;
    };
    const QString missing = path(QStringLiteral("bin/KVR-ECONVERT"));
    // With no file at the path, neither step is taken: the main program stays open and the user is
    // told which path was tried.
    EXPECT_FALSE(FileMenu::StartConverter(close, start, missing));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("The conversion program KVR-ECONVERT was not found: ") + missing});

    write(missing);
    // The file written above is not executable by default, so the owner's right to run it is added
    // to the rights it has.
    QFile::setPermissions(missing, QFile::permissions(missing) | QFileDevice::ExeOwner);
    script().clear();
    EXPECT_TRUE(FileMenu::StartConverter(close, start, missing));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("closed"), QStringLiteral("started ") + missing}));
    EXPECT_TRUE(script().calls().isEmpty());

    // The result is true even when the start fails, since this program has been closed by then.
    // The failure is reported by a message instead, unlike the missing file above, which gives
    // false and closes nothing.
    EXPECT_TRUE(FileMenu::StartConverter(close, [](const QString&) { return false; }, missing));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("The conversion program could not be started: ") + missing});
    EXPECT_TRUE(FileMenu::ConverterProgramPath().endsWith(QStringLiteral("/KVR-ECONVERT")));
}

} // namespace
