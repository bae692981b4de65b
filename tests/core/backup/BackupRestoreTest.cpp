/*
 * Runs the backup, restore and unzip services on real files in a temporary home and judges them by
 * the messages shown, the files left and the session's database path. A test builds a database or
 * a crafted archive, queues the user's answers in the shared script, calls the service and then
 * reads the script back. The order matters: the script is cleared after the setup and before the
 * call, so that the messages compared are those of the call alone. Databases share the name
 * Family, so a marker text in the journal tells which one lies at a path. A backup or restore that
 * succeeds leaves the workspace closed, and opening it again is the caller's part.
 */
#include "core/workouts/engine/WorkoutNotes.h"
#include "support/QtPrint.h"
#include "BackupTestSupport.h"

#include "core/services/BackupArchive.h"
#include "core/services/RestoreArchive.h"
#include "core/services/Startup.h"
#include "core/backup/SafeFiles.h"
#include "core/backup/SilentArchive.h"
#include "core/backup/UnzipArchive.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace kvr;
using namespace backuptest;


namespace {

// Paths come back relative to the folder and sorted, because the iterator gives no fixed order and
// the tests compare whole lists. A folder that does not exist gives an empty list, and so does one
// that holds nothing but empty folders; an empty result therefore means that no file is left, not
// that the folder is gone.
QStringList filesUnder(const QString& folder) {
    QStringList found;
    // Hidden and system entries are included so that a stray temporary file or a dangling link
    // fails a test instead of staying unseen.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Each test starts with Family.mdb open in the data folder and the marker "open" in its journal.
// After a restore that marker means that the database was left alone, and "archived" means that it
// was replaced.
class BackupTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        // The base class goes first, since the paths used below come from it.
        kvrtest::TempHomeTest::SetUp();
        makeDatabase(dbPath(), QStringLiteral("open"));
        ASSERT_TRUE(workspace().openDatabase(dbPath()));
        // Drops whatever making and opening the database put in the script, because many tests
        // compare the full message list.
        kvrtest::script().clear();
    }
    QString dataDir() const { return path(QStringLiteral("KVR-E-Data")); }
    QString dbPath() const { return dataDir() + QStringLiteral("/Family.mdb"); }
    QString backups() const { return path(QStringLiteral("Backups")); }
    QString errorLog() const { return programFolder() + QStringLiteral("/KVRError.Log"); }

    // A backup archive of a database whose journal holds marker, at zipPath, with extra members.
    void makeBackupOf(const QString& zipPath, const QString& marker, const QString& memberName = QStringLiteral("Family.mdb"),
                      const QList<QPair<QByteArray, QByteArray>>& extras = {}) {
        // The source database stays under src after the archive is made; a test on the details
        // compares its size with the one the archive reports.
        const QString source = path(QStringLiteral("src/") + memberName);
        makeDatabase(source, marker);
        QList<RawEntry> entries;
        // The extras go in ahead of the database, so a reader that simply took the first member
        // would pick the wrong one.
        for (const auto& [name, data] : extras) entries.append({name, data});
        entries.append({memberName.toUtf8(), readFile(source)});
        craftArchive(zipPath, entries, backup::BackupZipComment(QStringLiteral("weekly")).toUtf8());
    }
};

// The number comes from looking at which files exist, so the lowest gap wins over the highest
// number in use.
TEST_F(BackupTest, NumbersTakeTheFirstFreeSlotAndWrapToOne) {
    QDir().mkpath(backups());
    EXPECT_EQ(backup::NextBackupArchivePath(backups(), QStringLiteral("Family")),
              backups() + QStringLiteral("/KVR-EBkupFamily-01.zip"));
    // With 01, 02 and 04 present the answer must be 03 and not 05. The call below also passes the
    // folder with a trailing slash, which must not be doubled in the result.
    for (int n : {1, 2, 4}) writeFile(backups() + QStringLiteral("/KVR-EBkupFamily-0%1.zip").arg(n), "x");
    EXPECT_EQ(backup::NextBackupArchivePath(backups() + QLatin1Char('/'), QStringLiteral("Family")),
              backups() + QStringLiteral("/KVR-EBkupFamily-03.zip"));
    // Once all 99 numbers are taken the path returned is 01 again, a file that exists. The
    // function does not warn of that, so its caller has to ask before it writes.
    for (int n = 1; n <= 99; ++n) writeFile(backups() + QStringLiteral("/KVR-EBkupFamily-%1.zip").arg(n, 2, 10, QLatin1Char('0')), "x");
    EXPECT_EQ(backup::NextBackupArchivePath(backups(), QStringLiteral("Family")),
              backups() + QStringLiteral("/KVR-EBkupFamily-01.zip"));
    // A folder at the root gives no doubled separator.
    EXPECT_EQ(backup::NextBackupArchivePath(QStringLiteral("/"), QStringLiteral("Family")), QStringLiteral("/KVR-EBkupFamily-01.zip"));
}

// The rule is tested on both sides of its edge: for a database of 2048 KB, 3048 KB free is refused
// and 3049 KB is enough.
TEST_F(BackupTest, FreeSpaceMustLeave1001KilobytesBeyondTheDatabase) {
    const qint64 db = 2048 * 1024;
    EXPECT_FALSE(backup::EnoughSpaceForBackup(db + 1000 * 1024, db));
    EXPECT_TRUE(backup::EnoughSpaceForBackup(db + 1001 * 1024, db));
    // 1536 bytes are 1.5 KB and 2560 bytes are 2.5 KB, and both give 2. Rounding halves up would
    // give 3 for the second.
    EXPECT_EQ(backup::KiloBytes(1536), 2); // halves go to the even number
    EXPECT_EQ(backup::KiloBytes(2560), 2);
}

// Covers the whole good path: the messages, the closed workspace, the deleted error log, and the
// archive's comment and member order.
TEST_F(BackupTest, ABackupHoldsTheDatabaseLogAndNotesWithTheCommentAndDeletesTheLog) {
    QDir().mkpath(backups());
    writeFile(errorLog(), "an error");
    writeFile(dataDir() + QStringLiteral("/Family-DKNotes.txt"), "notes");
    // Longer than the 150 characters the archive's comment keeps, so the cut can be seen.
    const QString comment(200, QLatin1Char('c'));

    const backup::BackupOutcome out = backup::BackupRVDatabase(workspace(), backups(), comment);

    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.archivePath, backups() + QStringLiteral("/KVR-EBkupFamily-01.zip"));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("Backup Family to:\r") + backups(),
                           QStringLiteral("Backup Completed Successfully...\r\rBackup file: KVR-EBkupFamily-01.zip\r\rLocation: ") +
                               backups()}));
    // Code that goes on using the workspace after a successful backup has to open the database
    // first. A backup refused before this point leaves it open, as the two tests that follow the
    // cancelled paths rely on.
    EXPECT_FALSE(workspace().isOpen()); // the caller opens it again
    EXPECT_FALSE(QFile::exists(errorLog()));
    archive::ZipReader reader(out.archivePath);
    ASSERT_TRUE(reader.open().ok());
    // The comment has a fixed layout: four characters of mark, 150 of text and six spaces, 160 in
    // all. The mark is what a restore looks for, and a shorter text is filled up with spaces.
    EXPECT_EQ(reader.comment(), QStringLiteral("KVRE") + comment.left(150) + QString(6, QLatin1Char(' ')));
    QStringList names;
    for (const auto& e : reader.entries()) names << e.name;
    EXPECT_EQ(names, QStringList({"Family.mdb", "KVRError.Log", "Family-DKNotes.txt"}));
}

// With 01 to 99 in use the backup would write over number 01, so it asks first. The No must come
// before the database is closed and before any file is touched, which is why the old content and
// the open workspace are both checked.
TEST_F(BackupTest, AllNumbersTakenAndNoLeavesEveryFileAsItWas) {
    for (int n = 1; n <= 99; ++n) writeFile(backups() + QStringLiteral("/KVR-EBkupFamily-%1.zip").arg(n, 2, 10, QLatin1Char('0')), "old");
    kvrtest::script().answer(MsgResult::No);
    const backup::BackupOutcome out = backup::BackupRVDatabase(workspace(), backups(), QString());
    EXPECT_FALSE(out.done);
    // Two messages mean that the overwrite question and the cancel notice are all the user sees;
    // the question about where to back up does not appear before them.
    ASSERT_EQ(kvrtest::script().messages().size(), 2);
    EXPECT_TRUE(kvrtest::script().messages().at(0).startsWith(QStringLiteral("There is already a backup file named: ") +
                                                            backups() + QStringLiteral("/KVR-EBkupFamily-01.zip\r\nin ")));
    EXPECT_EQ(kvrtest::script().messages().at(1), QStringLiteral("Backup cancelled."));
    EXPECT_EQ(readFile(backups() + QStringLiteral("/KVR-EBkupFamily-01.zip")), "old");
    EXPECT_TRUE(workspace().isOpen()); // cancelled before the database was closed
}

TEST_F(BackupTest, TooLittleSpaceWritesNothing) {
    QDir().mkpath(backups());
    writeFile(errorLog(), "an error");
    backup::BackupHooks hooks;
    const qint64 dbBytes = QFileInfo(dbPath()).size();
    // The hook takes the place of the real disk's figure. 1000 KB beyond the database is one KB
    // short of the limit, so the refusal comes from the rule and not from the machine the test
    // runs on.
    hooks.freeBytes = [&](const QString&) { return dbBytes + 1000 * 1024; };
    const backup::BackupOutcome out = backup::BackupRVDatabase(workspace(), backups(), QString(), hooks);
    EXPECT_FALSE(out.done);
    // The first message is the question about the backup itself, which other tests check.
    EXPECT_EQ(kvrtest::script().messages().mid(1),
              QStringList({QStringLiteral("Backup can not be executed as specified.  Not Enough disk space on: ") + backups(),
                           QStringLiteral("Backup cancelled.")}));
    EXPECT_TRUE(filesUnder(backups()).isEmpty());
    // The log may go only when an archive holds it, so a refused backup has to leave it.
    EXPECT_TRUE(QFile::exists(errorLog()));
}

// --- Restore -------------------------------------------------------------------------------------

TEST_F(BackupTest, ArchivesThatAreNoBackupsAreRefused) {
    // Every case has one thing wrong and the rest in order, so the message shows which check
    // refused it. The third value of an entry makes it a symbolic link whose data is the link's
    // target.
    struct Case {
        const char* label;
        QList<RawEntry> entries;
        QByteArray comment;
        QString message;
    };
    // This text answers a missing or foreign comment. The other one answers an archive that has
    // the right comment but no member fit to be restored: no database at all, a name that leads
    // out of the folder, a link, or a name that is too long or holds a quote.
    const QString notBackup = QStringLiteral("This is not a KVR-E backup.");
    const QString notValid = QStringLiteral("Not a valid KVR-E backup.");
    const QList<Case> cases = {
        {"no comment", {{"Family.mdb", "x"}}, {}, notBackup},
        {"other comment", {{"Family.mdb", "x"}}, "PKZIP archive", notBackup},
        {"no database", {{"notes.txt", "x"}}, "KVRE weekly", notValid},
        {"parent folder", {{"../Family.mdb", "x"}}, "KVRE weekly", notValid},
        {"absolute", {{"/tmp/Family.mdb", "x"}}, "KVRE weekly", notValid},
        {"drive letter", {{"C:\\Family.mdb", "x"}}, "KVRE weekly", notValid},
        {"link", {{"Family.mdb", "/etc/passwd", true}}, "KVRE weekly", notValid},
        {"name too long", {{"AVeryLongFamilyNameIndeed.mdb", "x"}}, "KVRE weekly", notValid},
        {"quote in name", {{"Fam'ly.mdb", "x"}}, "KVRE weekly", notValid},
    };
    for (const Case& c : cases) {
        kvrtest::script().clear();
        // The label becomes the file name, with spaces turned into underscores, so each case has
        // an archive of its own: "no comment" is written to no_comment.zip.
        const QString zip = path(QStringLiteral("cases/%1.zip").arg(QString::fromLatin1(c.label).replace(' ', '_')));
        craftArchive(zip, c.entries, c.comment);
        // The members hold a single letter and no database. That does not matter here, because the
        // refusal rests on the comment and on the members' names and kinds.
        EXPECT_FALSE(backup::GetZipComments(zip).has_value()) << c.label;
        EXPECT_EQ(kvrtest::script().messages(), QStringList({c.message})) << c.label;
    }
}

TEST_F(BackupTest, TheDatabaseMemberIsFoundAmongOthersWithItsDetails) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"), QStringLiteral("Family.mdb"),
                 {{"KVRError.Log", "log"}, {"Family-DKNotes.txt", "n"}});
    // The details come without the mark: the comment is the 150 character text field, here six
    // letters and 144 spaces. The count takes in the extras, and the size is that of the unpacked
    // database.
    const auto details = backup::GetZipComments(zip);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->memberName, QStringLiteral("Family.mdb"));
    EXPECT_EQ(details->archivedName, QStringLiteral("Family"));
    EXPECT_EQ(details->count, 3);
    EXPECT_EQ(details->comment, QStringLiteral("weekly") + QString(144, QLatin1Char(' ')));
    EXPECT_EQ(details->memberSize, QFileInfo(path(QStringLiteral("src/Family.mdb"))).size());
}

// Megabytes are counted in units of 1,000,000 bytes with at most two decimals. The point stays
// when no decimals follow, and a zero before the point is dropped, so 12,000,000 gives "12." and
// 400,000 gives ".4".
TEST_F(BackupTest, SizesAndShortenedPathsShowAsTheWindowWritesThem) {
    EXPECT_EQ(backup::MegabytesText(1500000), QStringLiteral("1.5"));
    EXPECT_EQ(backup::MegabytesText(12000000), QStringLiteral("12."));
    EXPECT_EQ(backup::MegabytesText(400000), QStringLiteral(".4"));
    EXPECT_EQ(backup::MegabytesText(1234567), QStringLiteral("1.23"));
    EXPECT_EQ(backup::ShortenText(QString(60, 'a'), 60, 60), QString(60, 'a'));
    // A text of 77 characters keeps its first three, gets three dots and then its last 60, which
    // are 56 of the x and "tail". The result has 66 characters, so a caller must not count on 60
    // as the greatest length. A text of exactly 60 is returned unchanged.
    EXPECT_EQ(backup::ShortenText(QStringLiteral("abc") + QString(70, 'x') + QStringLiteral("tail"), 60, 60),
              QStringLiteral("abc...") + QString(56, 'x') + QStringLiteral("tail"));
}

// The safety archive has to be written before the new file takes the old one's place; reading the
// marker back out of that archive proves the order.
TEST_F(BackupTest, ReplacingTheOpenDatabaseArchivesItFirstAndOpensTheRestoredOne) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"), QStringLiteral("Family.mdb"), {{"Family-DKNotes.txt", "archived notes"}});
    // The backup holds no model notes. These belong to the database being replaced, and if they
    // stayed they would be read as notes of the restored one, so the restore has to remove them.
    writeFile(dataDir() + QStringLiteral("/Family-DKmodelNotes.txt"), "old model notes");
    const auto details = backup::GetZipComments(zip);
    ASSERT_TRUE(details);
    backup::RestorePlan plan{zip, details->memberName, backup::RestoreOption::ReplaceOpen, {}, details->archivedName, true};
    // Reading the details comes first because the plan takes its member name and database name
    // from them. The script is cleared afterwards so that the list below starts with the overwrite
    // question.
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);

    ASSERT_TRUE(backup::RestoreRVDatabase(workspace(), plan));

    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("Overwrite ") + dbPath() + QStringLiteral(" with Family ?"),
                           QStringLiteral("Restore completed successfully and your previous database has been archived.")}));
    EXPECT_EQ(markerOf(dbPath()), QStringLiteral("archived"));
    // The path in the session is how the restored database becomes the current one; the workspace
    // itself stays closed. The swimmer goes back to 0, since a number from the old database may
    // mean nothing in the new one.
    EXPECT_EQ(session().gDBPath, dbPath());
    EXPECT_EQ(workspace().currentSwimmer(), 0);
    EXPECT_FALSE(workspace().isOpen());
    // The replaced database is in its silent archive; the notes are the archive's.
    archive::ZipReader safety(dataDir() + QStringLiteral("/KVR-EArchive-Family-01.zip"));
    ASSERT_TRUE(safety.extract(path(QStringLiteral("safety")), {QStringLiteral("Family.mdb")}).ok());
    EXPECT_EQ(markerOf(path(QStringLiteral("safety/Family.mdb"))), QStringLiteral("open"));
    EXPECT_EQ(readFile(dataDir() + QStringLiteral("/Family-DKNotes.txt")), "archived notes");
    EXPECT_FALSE(QFile::exists(dataDir() + QStringLiteral("/Family-DKmodelNotes.txt")));
    EXPECT_TRUE(filesUnder(programFolder() + QStringLiteral("/KVR-ETemp")).isEmpty());
}

// Both files are called Family.mdb, so a target built from the data folder and the name would look
// right and overwrite the wrong one. The markers read at the end tell the two apart.
TEST_F(BackupTest, ReplacingUsesTheOpenDatabasesPathNotTheDataFolder) {
    // The open database lives outside the data folder; a same-named file in the data folder stays.
    const QString elsewhere = path(QStringLiteral("elsewhere/Family.mdb"));
    makeDatabase(elsewhere, QStringLiteral("elsewhere"));
    ASSERT_TRUE(workspace().openDatabase(elsewhere));
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"));
    const auto details = backup::GetZipComments(zip);
    ASSERT_TRUE(details);
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    ASSERT_TRUE(backup::RestoreRVDatabase(
        workspace(), {zip, details->memberName, backup::RestoreOption::ReplaceOpen, {}, details->archivedName, true}));
    EXPECT_EQ(markerOf(elsewhere), QStringLiteral("archived"));
    EXPECT_EQ(markerOf(dbPath()), QStringLiteral("open"));
    EXPECT_EQ(session().gDBPath, elsewhere);
}

// Opening a database moves the data folder to its folder, except for one in the program folder (the
// demo's place): a cancelled File > Open then leaves the data folder apart from the open database.
struct NoStartupWindows : StartupWindows {
    // The test needs only the paths left behind by a cancelled open, so the window calls do
    // nothing.
    void showRecentList(const sessions::RecentDatabaseList&) override {}
    void showGreeting() override {}
    void setBusy(bool) override {}
    void chooseSwimmer() override {}
    void openAthleteList() override {}
    void openUpdatePage() override {}
    void showStatus(const QString&) override {}
};

// The database lies in the program folder while its notes lie in the data folder. The restore must
// put the notes where the planner looks for them, and must collect the old notes from there for
// the safety archive; taking the database's own folder for either would lose them without a
// message.
TEST_F(BackupTest, RestoredNotesLandWhereThePlannerReadsThemAndTheSafetyArchiveHoldsThem) {
    const QString demo = programFolder() + QStringLiteral("/Family.mdb");
    makeDatabase(demo, QStringLiteral("demo"));
    ASSERT_TRUE(workspace().openDatabase(demo));
    kvrtest::script().clear();
    // This cancels the file choice in the open below, which must then fail and leave the demo
    // database as the session's path.
    kvrtest::script().answerCancel();
    NoStartupWindows windows;
    ASSERT_FALSE(Startup::OpenNewDatabase(workspace(), windows));
    ASSERT_EQ(session().gDBPath, demo);
    const QString notes = basDKUtil::NotesFileName(session(), QStringLiteral("W"));
    // Guards the test itself: the notes path joins the data folder with the open database's base
    // name. If both lay in one folder, the checks below would prove nothing.
    ASSERT_EQ(notes, dataDir() + QStringLiteral("/Family-DKNotes.txt"));
    writeFile(notes, "notes before");
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"), QStringLiteral("Family.mdb"), {{"Family-DKNotes.txt", "archived notes"}});
    const auto details = backup::GetZipComments(zip);
    ASSERT_TRUE(details);
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    ASSERT_TRUE(backup::RestoreRVDatabase(
        workspace(), {zip, details->memberName, backup::RestoreOption::ReplaceOpen, {}, details->archivedName, true}));
    EXPECT_EQ(readFile(notes), "archived notes");
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/Family-DKNotes.txt")));
    // The safety archive goes beside the database it replaces, here the program folder, even
    // though the notes inside it came from the data folder.
    archive::ZipReader safety(programFolder() + QStringLiteral("/KVR-EArchive-Family-01.zip"));
    ASSERT_TRUE(safety.extract(path(QStringLiteral("safety")), {QStringLiteral("Family-DKNotes.txt")}).ok());
    EXPECT_EQ(readFile(path(QStringLiteral("safety/Family-DKNotes.txt"))), "notes before");
}

TEST_F(BackupTest, AnswerNoLeavesTheDatabaseAndMakesNoArchive) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"));
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::No);
    // The No has to take effect before the safety archive is made, so that a cancelled restore
    // leaves no new file in the data folder.
    EXPECT_FALSE(backup::RestoreRVDatabase(
        workspace(), {zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ReplaceOpen, {}, QStringLiteral("Family"), true}));
    EXPECT_EQ(kvrtest::script().messages().last(), QStringLiteral("Restore Canceled."));
    EXPECT_EQ(markerOf(dbPath()), QStringLiteral("open"));
    EXPECT_FALSE(QFile::exists(dataDir() + QStringLiteral("/KVR-EArchive-Family-01.zip")));
    EXPECT_EQ(session().gDBPath, dbPath()); // the previous database is opened again
}

// No answer is queued because nothing is overwritten, and the single closing message confirms that
// no question came up. The session's path must stay on the open database.
TEST_F(BackupTest, BesideTheArchiveUnderANewNameKeepsTheOpenDatabaseCurrent) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"), QStringLiteral("Family.mdb"), {{"Family-DKNotes.txt", "n"}});
    kvrtest::script().clear();
    const backup::RestorePlan plan{zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ToArchiveFolder, {},
                                   QStringLiteral("Copy2024"), false};
    EXPECT_EQ(backup::RestoreTargetPath(session(), plan), backups() + QStringLiteral("/Copy2024.mdb"));
    ASSERT_TRUE(backup::RestoreRVDatabase(workspace(), plan));
    EXPECT_EQ(kvrtest::script().messages(), QStringList({QStringLiteral("Restore completed successfully...")}));
    EXPECT_EQ(markerOf(backups() + QStringLiteral("/Copy2024.mdb")), QStringLiteral("archived"));
    // The notes take the restored database's new base name. Under their old name they would not be
    // found for Copy2024 and might pass for notes of a Family.mdb in the same folder.
    EXPECT_EQ(readFile(backups() + QStringLiteral("/Copy2024-DKNotes.txt")), "n");
    EXPECT_EQ(session().gDBPath, dbPath());
    EXPECT_EQ(markerOf(dbPath()), QStringLiteral("open"));
}

TEST_F(BackupTest, ASelectedFolderWithTheSameFileAsksAndArchivesIt) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"));
    const QString chosen = path(QStringLiteral("Chosen"));
    makeDatabase(chosen + QStringLiteral("/Family.mdb"), QStringLiteral("there"));
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    // The last field of the plan is true here and the session's path moves to the restored file;
    // in the test above it is false and the path stays.
    const backup::RestorePlan plan{zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ToSelectedFolder, chosen,
                                   QStringLiteral("Family"), true};
    ASSERT_TRUE(backup::RestoreRVDatabase(workspace(), plan));
    EXPECT_EQ(kvrtest::script().messages().first(),
              QStringLiteral("Overwrite existing database: ") + chosen + QStringLiteral("/Family.mdb ?"));
    // The safety archive is placed in the chosen folder, next to the file it was made from, and
    // not in the data folder.
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/KVR-EArchive-Family-01.zip")));
    EXPECT_EQ(markerOf(chosen + QStringLiteral("/Family.mdb")), QStringLiteral("archived"));
    EXPECT_EQ(session().gDBPath, chosen + QStringLiteral("/Family.mdb"));
}

// A replacement without a safety archive could not be undone, so a failure to write the archive
// has to end the restore while the old database is still in place.
TEST_F(BackupTest, AFailedSafetyArchiveStopsTheRestore) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"));
    // A folder where the silent archive would go: the archive cannot be written.
    writeFile(dataDir() + QStringLiteral("/KVR-EArchive-Family-01.zip/in-the-way"), "x");
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    EXPECT_FALSE(backup::RestoreRVDatabase(
        workspace(), {zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ReplaceOpen, {}, QStringLiteral("Family"), true}));
    // At least three messages are expected: the overwrite question, the reason the archive failed
    // and the cancel notice. The reason is matched by its start because the rest comes from the
    // archive code.
    ASSERT_GE(kvrtest::script().messages().size(), 3);
    EXPECT_TRUE(kvrtest::script().messages().at(1).startsWith(QStringLiteral("There was an error creating silent backup file.  Error: ")));
    EXPECT_EQ(kvrtest::script().messages().last(), QStringLiteral("Restore Canceled."));
    EXPECT_EQ(markerOf(dbPath()), QStringLiteral("open"));
}

TEST_F(BackupTest, ADamagedArchiveLeavesEverythingAsItWas) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"));
    // Flip bytes in the middle of the stored database: its check sum no longer matches.
    QByteArray bytes = readFile(zip);
    // An exclusive or with a value other than zero changes each of the 60 bytes for certain;
    // writing a fixed value might match what was there.
    for (int i = 200; i < 260; ++i) bytes[i] = char(bytes[i] ^ 0x5a);
    writeFile(zip, bytes);
    writeFile(dataDir() + QStringLiteral("/Family-DKNotes.txt"), "kept");
    const QStringList before = filesUnder(dataDir());
    const QByteArray dbBefore = readFile(dbPath());
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    EXPECT_FALSE(backup::RestoreRVDatabase(
        workspace(), {zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ReplaceOpen, {}, QStringLiteral("Family"), true}));
    // A single message shows that extraction comes before the overwrite question. The queued Yes
    // is there so that a restore which asked too early would go on and do visible harm.
    ASSERT_EQ(kvrtest::script().messages().size(), 1);
    EXPECT_TRUE(kvrtest::script().messages().at(0).startsWith(QStringLiteral("There was an error extracting the backup file.  Error: ")));
    EXPECT_EQ(filesUnder(dataDir()), before);
    EXPECT_EQ(readFile(dbPath()), dbBefore);
    EXPECT_EQ(session().gDBPath, dbPath());
}

// The comment and the member's name are in order here, so only a look at the content can refuse
// it. The extracted copy must be gone from the work folder afterwards.
TEST_F(BackupTest, AMemberThatIsNoDatabaseIsNotRestored) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    craftArchive(zip, {{"Family.mdb", "plain text, no database"}}, backup::BackupZipComment(QString()).toUtf8());
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    EXPECT_FALSE(backup::RestoreRVDatabase(
        workspace(), {zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ReplaceOpen, {}, QStringLiteral("Family"), true}));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("There was an error extracting the backup file.  Error: Family.mdb in the archive "
                                          "is not a KVR-E database.")}));
    EXPECT_TRUE(filesUnder(programFolder() + QStringLiteral("/KVR-ETemp")).isEmpty());
    EXPECT_EQ(markerOf(dbPath()), QStringLiteral("open"));
}

// A backup whose database this program could not use (a newer version, a damaged page) replaces
// nothing: the restore says what it found before it asks to overwrite anything or archives anything.
TEST_F(BackupTest, ADatabaseThatCannotBeUsedReplacesNothing) {
    // The spoil function gets an open database and has to close it, because the file is read into
    // the archive straight after. The found text is only the start of the reason, since the
    // engine's own words follow it for a damaged page.
    struct Case {
        const char* label;
        std::function<void(db::Database&, const QString& file)> spoil;
        QString found;
    };
    const auto damagePage = [](db::Database& d, const QString& file) {
        // The root page number and the page size can be read only while the database is open, so
        // both are fetched before it is closed and the file is changed directly.
        const qint64 root = d.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'JOURNAL'"))
                                .toLongLong();
        const qint64 pageSize = d.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        d.close();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1, so page n starts at (n - 1) times the page size: with pages
        // of 4096 bytes, page 5 starts at byte 16384. The first page with the file header stays
        // whole, so the damage is not plain from the header alone.
        ASSERT_TRUE(f.seek((root - 1) * pageSize));
        ASSERT_EQ(f.write(QByteArray(int(pageSize), '\x5a')), pageSize);
    };
    const Case cases[] = {
        {"newer version",
         [](db::Database& d, const QString&) {
             // The update reports how many rows it changed. Zero means that Options has no row
             // yet, and then one is inserted; without that the version would stay unset and the
             // case would test nothing.
             if (d.execute(QStringLiteral("UPDATE Options SET DbVersion = '9.9Zz'")) == 0)
                 d.execute(QStringLiteral("INSERT INTO Options (DbVersion) VALUES ('9.9Zz')"));
             d.close();
         },
         QStringLiteral("it is version 9.9Zz, made by a newer program; this program knows versions up to 2.1Da.")},
        {"damaged page", damagePage, QStringLiteral("it is damaged (the database engine's check says: ")},
    };
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString source = path(QStringLiteral("spoilt/Family.mdb"));
        // The file spoilt by the case before is removed so that each case begins with a sound
        // database.
        QFile::remove(source);
        makeDatabase(source, QStringLiteral("archived"));
        {
            // The block lets go of the database before its file is read into the archive.
            std::shared_ptr<db::Database> d = db::Database::open(source);
            c.spoil(*d, source);
        }
        craftArchive(zip, {{"Family.mdb", readFile(source)}},
                     backup::BackupZipComment(QStringLiteral("weekly")).toUtf8());
        const QStringList before = filesUnder(dataDir());
        const QByteArray dbBefore = readFile(dbPath());
        kvrtest::script().clear();
        kvrtest::script().answer(MsgResult::Yes);
        EXPECT_FALSE(backup::RestoreRVDatabase(workspace(), {zip, QStringLiteral("Family.mdb"),
                                                             backup::RestoreOption::ReplaceOpen, {},
                                                             QStringLiteral("Family"), true}));
        // Again one message although a Yes is queued: the database is judged before the user is
        // asked to give up the old one.
        ASSERT_EQ(kvrtest::script().messages().size(), 1);
        const QString text = kvrtest::script().messages().first();
        const QString start = QStringLiteral("The database Family.mdb in the backup was not restored: ");
        EXPECT_TRUE(text.startsWith(start + c.found))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\rNothing has been replaced."))) << text.toStdString();
        EXPECT_EQ(filesUnder(dataDir()), before);
        EXPECT_EQ(readFile(dbPath()), dbBefore);
        EXPECT_EQ(session().gDBPath, dbPath());
        EXPECT_TRUE(filesUnder(programFolder() + QStringLiteral("/KVR-ETemp")).isEmpty());
    }
}

TEST_F(BackupTest, ARestoreNameThatLeavesTheFolderIsRefused) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"));
    // The name is typed by the user and becomes part of a path, so a parent folder, an absolute
    // path, a wildcard and an empty name are all refused. The listing at the end shows that
    // nothing was written beside the archive.
    for (const QString& name : {QStringLiteral("../Family"), QStringLiteral("/tmp/x"), QStringLiteral("a*b"), QString()}) {
        kvrtest::script().clear();
        EXPECT_FALSE(backup::RestoreRVDatabase(
            workspace(), {zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ToArchiveFolder, {}, name, false}))
            << name.toStdString();
        EXPECT_EQ(kvrtest::script().messages(), QStringList({QStringLiteral("Not a valid KVR-E backup.")}));
    }
    EXPECT_EQ(filesUnder(path(QStringLiteral("Backups"))), QStringList({"KVR-EBkupFamily-01.zip"}));
}

// --- Unzip ---------------------------------------------------------------------------------------

TEST_F(BackupTest, UnzipKeepsHostileNamesOutOfEveryOtherFolder) {
    // One good member stands among five bad ones. The good one is still unpacked, but the call
    // returns false and names those it refused, in the order of the archive.
    const QString zip = path(QStringLiteral("in/best.zip"));
    craftArchive(zip,
                 {{"BEST.TXT", "best"},
                  {"../escape.txt", "no"},
                  {"/tmp/kvr-absolute.txt", "no"},
                  {"C:\\drive.txt", "no"},
                  {"sub/../../up.txt", "no"},
                  {"link", "/etc", true}},
                 {});
    const QString folder = backup::UnzipFolder();
    EXPECT_EQ(folder, programFolder() + QStringLiteral("/ZIPTemp"));
    // This file must be gone at the end, which shows that the folder was emptied before the unzip.
    writeFile(folder + QStringLiteral("/old.txt"), "old");
    backup::ClearZipDirectory(folder);
    EXPECT_FALSE(backup::UnZIPFile(zip, zip.toUpper(), folder));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("There was an error Unzipping the file.  Error: ") +
                           archive::errorText(archive::code::EntriesRefused) +
                           QStringLiteral(" ../escape.txt, /tmp/kvr-absolute.txt, C:\\drive.txt, sub/../../up.txt, link\r")}));
    EXPECT_EQ(filesUnder(folder), QStringList({"BEST.TXT"}));
    EXPECT_EQ(filesUnder(path(QStringLiteral("in"))), QStringList({"best.zip"}));
    // From the unzip folder, ../escape.txt would land right here in the program folder.
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/escape.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/kvr-absolute.txt")));
}

TEST_F(BackupTest, UnzipOfAGoodArchiveSaysWhereItWent) {
    const QString zip = path(QStringLiteral("in/best.zip"));
    // The second member has a folder in its name, yet it arrives as B.TXT directly in the unzip
    // folder: members are laid out flat.
    craftArchive(zip, {{"A.TXT", "a"}, {"folder/B.TXT", "b"}}, {});
    const QString folder = backup::UnzipFolder();
    EXPECT_TRUE(backup::UnZIPFile(zip, zip.toUpper(), folder));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({zip.toUpper() + QStringLiteral("\r\rSuccessfully Unzipped to ") + folder + QLatin1Char('.')}));
    EXPECT_EQ(filesUnder(folder), QStringList({"A.TXT", "B.TXT"}));
    kvrtest::script().clear();
    // A name that does not end in .zip gives an empty string and a message; a good one comes back
    // in capitals. The capitals are for display, so on a file system that tells cases apart the
    // file must be opened by its own name, which is why the unzip takes both.
    EXPECT_EQ(backup::CheckZipFileName(QStringLiteral("/x/best.txt")), QString());
    EXPECT_EQ(kvrtest::script().messages(), QStringList({QStringLiteral("Not a valid filename/X/BEST.TXT")}));
    EXPECT_EQ(backup::CheckZipFileName(QStringLiteral("/x/best.zip")), QStringLiteral("/X/BEST.ZIP"));
}

// --- Limits, leftovers and true messages -----------------------------------------------------------

archive::ExtractLimits diskWithFree(qint64 bytes) {
    // Only the free space figure is replaced; the other limits keep their defaults. The number is
    // captured by value because the function stored in the limits outlives this call.
    archive::ExtractLimits limits;
    limits.freeBytes = [bytes](const QString&) { return bytes; };
    return limits;
}

// An archive that would not fit the disk, or a bomb, is refused with its reason before anything
// is written, by the unzip and by the restore.
TEST_F(BackupTest, UnzipAndRestoreRefuseArchivesThatWouldFillTheDisk) {
    const QString bomb = path(QStringLiteral("in/bomb.zip"));
    // 24 times 1,048,576 zero bytes are 25,165,824 bytes, shown as 25.2 MB in decimal units. Zeros
    // pack to very little, and it is this ratio that gives the archive away.
    craftArchive(bomb, {{"ZEROS.TXT", QByteArray(24 << 20, '\0')}}, {});
    const QString folder = backup::UnzipFolder();
    EXPECT_FALSE(backup::UnZIPFile(bomb, bomb.toUpper(), folder));
    ASSERT_EQ(kvrtest::script().messages().size(), 1);
    EXPECT_TRUE(kvrtest::script().messages().first().startsWith(
        QStringLiteral("There was an error Unzipping the file.  Error: ") + archive::errorText(archive::code::TooLarge) +
        QStringLiteral(" ZEROS.TXT unpacks to 25.2 MB from ")))
        << kvrtest::script().messages().first().toStdString();
    EXPECT_TRUE(filesUnder(folder).isEmpty());

    kvrtest::script().clear();
    const QString best = path(QStringLiteral("in/best.zip"));
    craftArchive(best, {{"BEST.TXT", QByteArray(200000, 'b')}}, {});
    // 200,000 bytes would fit into 1,100,000 and leave 900,000 over, yet the unzip is refused: the
    // check keeps a reserve on the disk beyond the size of the files.
    EXPECT_FALSE(backup::UnZIPFile(best, best.toUpper(), folder, {}, diskWithFree(1100000)));
    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("There was an error Unzipping the file.  Error: ") +
                           archive::errorText(archive::code::NoRoom) + QStringLiteral(" Its files unpack to 200 KB, and ") +
                           QStringLiteral("1.1 MB are free in ") + folder + QStringLiteral(".\r")}));
    EXPECT_TRUE(filesUnder(folder).isEmpty());

    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"));
    kvrtest::script().clear();
    // With 1000 bytes free the work folder cannot take the extracted copy, so the restore ends
    // before any question and before the open database is touched.
    EXPECT_FALSE(backup::RestoreRVDatabase(
        workspace(), {zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ReplaceOpen, {}, QStringLiteral("Family"), true},
        {}, diskWithFree(1000)));
    ASSERT_EQ(kvrtest::script().messages().size(), 1);
    EXPECT_TRUE(kvrtest::script().messages().first().startsWith(
        QStringLiteral("There was an error extracting the backup file.  Error: ") + archive::errorText(archive::code::NoRoom)));
    EXPECT_EQ(markerOf(dbPath()), QStringLiteral("open"));
    EXPECT_TRUE(filesUnder(programFolder() + QStringLiteral("/KVR-ETemp")).isEmpty());
}

// However a restore ends, the copy it extracted does not stay in the work folder.
TEST_F(BackupTest, ARestoreThatFailsLeavesNoCopyInTheWorkFolder) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"), QStringLiteral("Family.mdb"), {{"Family-DKNotes.txt", "n"}});
    // The cases fail at different steps, one at the question and one when the target is written.
    // Both come after extraction, so a copy exists that has to be cleared away.
    struct Case {
        const char* label;
        backup::RestorePlan plan;
        QList<MsgResult> answers;
        QString lastMessage;
    };
    const QString missing = path(QStringLiteral("no such folder"));
    const QList<Case> cases = {
        {"answered No", {zip, "Family.mdb", backup::RestoreOption::ReplaceOpen, {}, "Family", true}, {MsgResult::No},
         QStringLiteral("Restore Canceled.")},
        {"target cannot be written", {zip, "Family.mdb", backup::RestoreOption::ToSelectedFolder, missing, "Family", true}, {},
         QStringLiteral("There was an error restoring the database: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The restore before may have left the workspace closed, so each case opens the database
        // anew.
        ASSERT_TRUE(workspace().openDatabase(dbPath()));
        kvrtest::script().clear();
        for (MsgResult a : c.answers) kvrtest::script().answer(a);
        EXPECT_FALSE(backup::RestoreRVDatabase(workspace(), c.plan));
        EXPECT_TRUE(kvrtest::script().messages().last().startsWith(c.lastMessage))
            << kvrtest::script().messages().join('|').toStdString();
        EXPECT_TRUE(filesUnder(programFolder() + QStringLiteral("/KVR-ETemp")).isEmpty());
        EXPECT_EQ(markerOf(dbPath()), QStringLiteral("open"));
    }
}

// The closing message says the previous database was archived only when it was; a replaced file
// keeps its permissions.
TEST_F(BackupTest, TheRestoreSaysWhatItDidAndKeepsTheReplacedFilesPermissions) {
    const QString zip = backups() + QStringLiteral("/KVR-EBkupFamily-01.zip");
    makeBackupOf(zip, QStringLiteral("archived"));
    // The open database's file is gone before the restore: there is nothing to archive.
    QFile::remove(dbPath());
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    ASSERT_TRUE(backup::RestoreRVDatabase(
        workspace(), {zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ReplaceOpen, {}, QStringLiteral("Family"), true}));
    EXPECT_EQ(kvrtest::script().messages().last(), QStringLiteral("Restore completed successfully..."));
    EXPECT_FALSE(QFile::exists(dataDir() + QStringLiteral("/KVR-EArchive-Family-01.zip")));
    EXPECT_EQ(markerOf(dbPath()), QStringLiteral("archived"));

    const QString chosen = path(QStringLiteral("Chosen"));
    const QString target = chosen + QStringLiteral("/Family.mdb");
    makeDatabase(target, QStringLiteral("there"));
    // The file's owner may read it but not write it. The restore must still replace it, and
    // afterwards the new file must carry the same permissions and not those of the extracted copy.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, readOnly));
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    ASSERT_TRUE(backup::RestoreRVDatabase(
        workspace(), {zip, QStringLiteral("Family.mdb"), backup::RestoreOption::ToSelectedFolder, chosen, QStringLiteral("Family"), false}));
    EXPECT_EQ(kvrtest::script().messages().last(),
              QStringLiteral("Restore completed successfully and your previous database has been archived."));
    EXPECT_EQ(markerOf(target), QStringLiteral("archived"));
    EXPECT_FALSE(QFile::permissions(target) & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadGroup);
}

// A backup killed while it writes leaves the archive's temporary file; the next backup removes it,
// and so does the next start. The start also empties the restore's and the update's work folders.
TEST_F(BackupTest, WhatKilledBackupsAndRestoresLeftIsRemoved) {
    QDir().mkpath(backups());
    backup::BackupHooks hooks;
    // A value far above any need keeps the space check out of this test. The cast comes before the
    // shift because an int is too narrow for a shift by 40.
    hooks.freeBytes = [](const QString&) { return qint64(1) << 40; };
    // The child gets a copy of the output buffers, so text still waiting in them could be printed
    // twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        kvrtest::script().answer(MsgResult::Yes);
        // SIGKILL cannot be caught, so no destructor or clean-up code runs, just as in a real
        // kill. The hook is set in the child alone; the parent's copy of the hooks stays without
        // it and can be used for the second backup.
        hooks.progress = [](archive::ProgressLevel, const QString&, int, int&) { ::raise(SIGKILL); };
        backup::BackupRVDatabase(workspace(), backups(), QStringLiteral("killed"), hooks);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the progress hook were not called, the child would leave through _exit and this check
    // would fail. That exit also keeps the child from running the rest of the test program.
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = filesUnder(backups());
    ASSERT_EQ(left.size(), 1);
    // The archive is written under its final name plus a dot and six characters, and the half file
    // has no name ending in .zip. The number 01 is therefore still free for the next backup.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^KVR-EBkupFamily-01\\.zip\\.\\w{6}$")).match(left.first()).hasMatch())
        << left.first().toStdString();

    kvrtest::script().answer(MsgResult::Yes);
    ASSERT_TRUE(backup::BackupRVDatabase(workspace(), backups(), QStringLiteral("again"), hooks).done);
    EXPECT_EQ(filesUnder(backups()), QStringList({"KVR-EBkupFamily-01.zip"}));

    // What the start removes, and what it keeps.
    const QString work = programFolder() + QStringLiteral("/KVR-ETemp");
    // The files made from here on fall into two groups, told apart by the two listings at the end.
    // Files under restore and update and the loose import files in the work folder go, while the
    // converter's database beside them stays.
    writeFile(work + QStringLiteral("/restore/Family.mdb"), "extracted");
    writeFile(work + QStringLiteral("/update/KVR-E.ex_"), "staged");
    writeFile(work + QStringLiteral("/KVR1.MDB"), "the converter's");
    writeFile(work + QStringLiteral("/CFILE01.PX2"), "unzipped for an import");
    writeFile(work + QStringLiteral("/HFILE001.OV3"), "unzipped for an import");
    writeFile(dataDir() + QStringLiteral("/KVR-EBkupFamily-02.zip.Ab12Cd"), "half");
    writeFile(dataDir() + QStringLiteral("/KVR-EArchive-Family-01.zip.x9Y8z7"), "half");
    writeFile(dataDir() + QStringLiteral("/KVR-EArchive-Family-02.zip"), "whole");
    // Six characters after .zip are not enough to have a file deleted: the name must also begin
    // like a backup or a silent archive. This one does not, so it stays, and so does the finished
    // archive above it.
    writeFile(dataDir() + QStringLiteral("/notes.zip.abcdef"), "not ours");
    // The whole copy of a repair or of the reports database's compaction, killed before it took the
    // database's place, with a journal.
    for (const char* name : {"/KVRNEW.MDB", "/KVRNEW.MDB-journal", "/Reports/KVRNEWRPT.MDB"})
        writeFile(programFolder() + QLatin1String(name), "a copy left by a killed repair");
    // The folders to search for half-written archives are passed in; the work folder and the
    // repair copies are found without being named.
    backup::RemoveLeftoversAtStart({dataDir()});
    for (const char* name : {"/KVRNEW.MDB", "/KVRNEW.MDB-journal", "/Reports/KVRNEWRPT.MDB"})
        EXPECT_FALSE(QFile::exists(programFolder() + QLatin1String(name))) << name;
    EXPECT_EQ(filesUnder(work), QStringList({"KVR1.MDB"}));
    EXPECT_EQ(filesUnder(dataDir()), QStringList({"Family.mdb", "KVR-EArchive-Family-02.zip", "notes.zip.abcdef"}));
}

} // namespace
