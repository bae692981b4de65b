/*
 * Checks the silent backup: the name and number each archive gets, what it contains, and what is
 * left on disk when writing stops early. The fixture supplies a data folder, a closed database and
 * paths for numbered archives, and placeArchive fills those paths with small zips whose file times
 * are set by hand, since age decides which of five is replaced. Hashes taken before a backup are
 * compared afterwards, to show which files changed. The kill scenario spans two tests: the parent
 * starts this same executable again, filtered to the child test, and hands it the database path
 * through an environment variable.
 */
#include "core/app/Session.h"
#include "support/SessionDatabase.h"
#include "core/backup/SilentArchive.h"
#include "core/schema/UserTables.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "platform/db/Database.h"
#include "support/TestEnv.h"
#include "BackupTestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdio>

using namespace kvr;
using backuptest::writeFile;

namespace {

// Expected directly after the four characters "KVRE" in the comment of an archive made by
// SilentBackup; placeArchive writes other text, so this also tells a new archive from an old one.
const QString kSilentText = QStringLiteral("Silent Backup");

// Gives an empty array when the file cannot be opened, which differs from the hash of an empty
// file.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// ReadWrite opens the file without truncating it, so the contents survive; setFileTime works only
// on an open file.
void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// An archive under the silent name with its own comment, written at the given time.
void placeArchive(const QString& path, const QString& marker, const QDateTime& when) {
    // The temporary source sits beside the archive and its name also begins with the archive's
    // name, so it must be gone before a test counts the files matching "KVR-EArchive-*".
    const QString source = path + QStringLiteral(".src");
    writeFile(source, marker.toUtf8());
    archive::ZipWriter w(path);
    w.setComment(marker);
    w.addFile(source, QStringLiteral("marker.txt"));
    ASSERT_TRUE(w.write().ok());
    QFile::remove(source);
    // Has to come last: writing the zip gives it the current time, which would undo the age the
    // test wants.
    setModified(path, when);
}

class SilentArchiveTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        QDir().mkpath(dataDir());
    }
    QString dataDir() const { return path(QStringLiteral("KVR-E-Data")); }
    QString dbPath() const { return dataDir() + QStringLiteral("/Family.mdb"); }
    // The zero is part of the text, so this suits single digits only: 3 gives
    // KVR-EArchive-Family-03.zip.
    QString archive(int n) const { return dataDir() + QStringLiteral("/KVR-EArchive-Family-0%1.zip").arg(n); }

    // A user database created as File > Open/New creates one, with rowCount journal rows, closed afterwards.
    void makeDatabase(int rowCount = 0) {
        ASSERT_TRUE(workspace().createDatabase(dbPath()));
        const auto database = db::Database::open(dbPath(), db::OpenMode::Exclusive);
        db::Database& d = *database;
        if (rowCount > 0) {
            // One transaction covers all rows, so thousands of inserts are committed once. The
            // 255-character comments give the file bulk: 2000 rows carry 510,000 characters,
            // enough work for a backup to be stopped midway. Dates repeat after 300 rows.
            db::Transaction t(d);
            const QString comment(255, QLatin1Char('x'));
            for (int i = 0; i < rowCount; ++i)
                d.execute(QStringLiteral("INSERT INTO JOURNAL (JDate, Subject, Comment) VALUES (?, ?, ?)"),
                          {QDate(2024, 1, 1).addDays(i % 300), QStringLiteral("Row %1").arg(i), comment});
            t.commit();
        }
        // Closed so that the tests hash and archive a file this helper no longer holds open.
        d.close();
    }
};

TEST_F(SilentArchiveTest, TheFirstArchiveHoldsTheDatabaseItsFilesAndTheComment) {
    makeDatabase();
    writeFile(dataDir() + QStringLiteral("/Family-DKNotes.txt"), "notes");
    writeFile(programFolder() + QStringLiteral("/KVRError.Log"), "log entry");
    const QByteArray dbBefore = fileHash(dbPath());

    ASSERT_TRUE(backup::SilentBackup(dbPath()));

    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    archive::ZipReader reader(archive(1));
    ASSERT_TRUE(reader.open().ok());
    const QString comment = reader.comment();
    // The prefix takes 4 characters and "Silent Backup" 13, so the remaining 143 must be blanks,
    // which the trimmed comparison below confirms.
    ASSERT_EQ(comment.size(), 160);
    EXPECT_EQ(comment.left(4), QStringLiteral("KVRE"));
    EXPECT_EQ(comment.mid(4, kSilentText.size()), kSilentText);
    EXPECT_EQ(comment.mid(4 + kSilentText.size()).trimmed(), QString());

    QStringList names;
    for (const archive::ArchiveEntry& e : reader.entries()) names << e.name;
    // List equality includes order: database first, then the log, then the notes file.
    EXPECT_EQ(names, QStringList({"Family.mdb", "KVRError.Log", "Family-DKNotes.txt"}));

    // The stored database is the file itself; the database and the log are left in place.
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(reader.extract(out, {QStringLiteral("Family.mdb")}).ok());
    EXPECT_EQ(fileHash(out + QStringLiteral("/Family.mdb")), dbBefore);
    EXPECT_EQ(fileHash(dbPath()), dbBefore);
    EXPECT_TRUE(QFile::exists(programFolder() + QStringLiteral("/KVRError.Log")));
}

TEST_F(SilentArchiveTest, TheCommentLayoutIsFixedAt160Characters) {
    EXPECT_EQ(backup::BackupZipComment(QString()), QStringLiteral("KVRE") + QString(156, QLatin1Char(' ')));
    // Of 200 characters 150 are kept, at positions 4 to 153, and six blanks fill 154 to 159.
    const QString longText(200, QLatin1Char('a'));
    const QString comment = backup::BackupZipComment(longText);
    EXPECT_EQ(comment.size(), 160);
    EXPECT_EQ(comment.mid(4, 150), longText.left(150));
    EXPECT_EQ(comment.right(6), QString(6, QLatin1Char(' ')));
}

// Which number the next archive takes, from the archives already there (number and minutes past
// noon of their file time on one day).
struct NumberingCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    QList<QPair<int, int>> existing;
    int expected;
};

class SilentArchiveNumbering : public SilentArchiveTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(SilentArchiveNumbering, ChoosesTheNumber) {
    const NumberingCase& c = GetParam();
    const QDate day(2024, 5, 2);
    for (const auto& [number, minutes] : c.existing)
        placeArchive(archive(number), QStringLiteral("old %1").arg(number),
                     QDateTime(day, QTime(12, 0)).addSecs(60 * minutes));
    // Only the path is computed, so no database is needed. With 1, 2 and 4 present the gap at 3 is
    // taken; in HandMade06 number 3 is free too, but five archives exist, so 6, the oldest at
    // 12:20, is reused.
    EXPECT_EQ(backup::SilentArchivePath(dbPath()), archive(c.expected)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentArchiveNumbering,
    ::testing::Values(
        NumberingCase{"None", {}, 1},
        NumberingCase{"Gap", {{1, 0}, {2, 5}, {4, 10}}, 3},
        NumberingCase{"FourInOrder", {{1, 0}, {2, 5}, {3, 6}, {4, 7}}, 5},
        // 12:30 is older than 13:10 on the same day.
        NumberingCase{"FiveOldestByTime", {{1, 70}, {2, 80}, {3, 30}, {4, 90}, {5, 100}}, 3},
        // A number given by hand counts towards the five and is reused when oldest.
        NumberingCase{"HandMade06", {{1, 70}, {2, 80}, {6, 20}, {4, 90}, {5, 100}}, 6}),
    [](const ::testing::TestParamInfo<NumberingCase>& info) { return std::string(info.param.label); });

TEST_F(SilentArchiveTest, ADatabaseAtAFolderRootIsNamedWithoutADoubledSeparator) {
    EXPECT_EQ(backup::SilentArchivePath(QStringLiteral("/Data.mdb")), QStringLiteral("/KVR-EArchive-Data-01.zip"));
}

TEST_F(SilentArchiveTest, FiveArchivesRotateByReplacingTheOldest) {
    makeDatabase();
    const QDate day(2024, 5, 2);
    // Indexed by number minus one. The oldest, 9:15, belongs to number 3, so picking simply the
    // first or last number would fail.
    const QTime times[] = {QTime(11, 0), QTime(12, 30), QTime(9, 15), QTime(13, 10), QTime(10, 0)};
    for (int n = 1; n <= 5; ++n)
        placeArchive(archive(n), QStringLiteral("old %1").arg(n), QDateTime(day, times[n - 1]));
    QList<QByteArray> before;
    for (int n = 1; n <= 5; ++n) before << fileHash(archive(n));

    ASSERT_TRUE(backup::SilentBackup(dbPath()));

    // Number 3 was the oldest.
    archive::ZipReader replaced(archive(3));
    EXPECT_EQ(replaced.comment().mid(4, kSilentText.size()), kSilentText);
    for (int n : {1, 2, 4, 5}) EXPECT_EQ(fileHash(archive(n)), before[n - 1]) << n;
    EXPECT_EQ(QDir(dataDir()).entryList({QStringLiteral("KVR-EArchive-*")}, QDir::Files).size(), 5);
}

TEST_F(SilentArchiveTest, AFailedArchiveIsReportedAndLeavesTheOldOneInPlace) {
    makeDatabase(2000);
    const QDate day(2024, 5, 2);
    // Times run from 10:00 to 14:00, which makes number 1 the one to be replaced.
    for (int n = 1; n <= 5; ++n)
        placeArchive(archive(n), QStringLiteral("old %1").arg(n), QDateTime(day, QTime(9 + n, 0)));
    const QByteArray oldest = fileHash(archive(1));

    // The write stops partway, as a full disk or a read error would stop it.
    const archive::ProgressHandler stop = [](archive::ProgressLevel level, const QString&, int percent, int& cancel) {
        // Cancel is a reference, and setting it asks the writer to stop.
        if (level == archive::ProgressLevel::Minor && percent >= 30) cancel = 1;
    };
    EXPECT_FALSE(backup::SilentBackup(dbPath(), stop));

    EXPECT_EQ(kvrtest::script().messages(),
              QStringList({QStringLiteral("There was an error creating silent backup file.  Error: The operation was "
                                          "cancelled. ") +
                           archive(1)}));
    // The old archive must survive byte for byte, and the count below shows that no partial file
    // remains under an archive name.
    EXPECT_EQ(fileHash(archive(1)), oldest);
    EXPECT_EQ(QDir(dataDir()).entryList({QStringLiteral("KVR-EArchive-*")}, QDir::Files).size(), 5);
}

// --- A program killed while it writes the archive ---

const char* const kChildEnv = "KVR_SILENT_ARCHIVE_CHILD_DB";
// Printed by the child just before it dies and searched for by the parent, proving that the kill
// came at the intended point.
const char* const kChildMarker = "killed partway";

// Runs only in the child process that the test below starts: writes the archive and kills itself
// once a third of the database has been read.
TEST(SilentArchiveKillChild, ArchiveUntilKilled) {
    // Unset in an ordinary run of the suite, where this test skips itself.
    const QString db = qEnvironmentVariable(kChildEnv);
    if (db.isEmpty()) GTEST_SKIP() << "runs only as the child of KilledWhileArchivingLeavesTheDatabaseIntact";
    backup::SilentBackup(db, [](archive::ProgressLevel level, const QString& item, int percent, int&) {
        if (level == archive::ProgressLevel::Minor && item.endsWith(QStringLiteral(".mdb")) && percent >= 30) {
            std::fputs(kChildMarker, stdout);
            // SIGKILL ends the process without flushing stdio buffers, so the marker would be lost
            // without this.
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    });
    // Reached only if the kill never happened; the child then exits normally and the parent's
    // CrashExit check fails as well.
    FAIL() << "the archive was written completely";
}

TEST_F(SilentArchiveTest, KilledWhileArchivingLeavesTheDatabaseIntact) {
    makeDatabase(6000);
    const QDate day(2024, 5, 2);
    for (int n = 1; n <= 5; ++n)
        placeArchive(archive(n), QStringLiteral("old %1").arg(n), QDateTime(day, QTime(9 + n, 0)));
    QList<QByteArray> archivesBefore;
    for (int n = 1; n <= 5; ++n) archivesBefore << fileHash(archive(n));
    const QByteArray dbBefore = fileHash(dbPath());

    QProcess child;
    // Starts from the parent's environment so the child keeps its settings, with the database path
    // added.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), dbPath());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SilentArchiveKillChild.ArchiveUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(-1));
    ASSERT_TRUE(child.waitForFinished(-1));
    // Death by a signal is reported as CrashExit; the marker check then rules out a crash at some
    // earlier point.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(child.readAllStandardOutput().contains(kChildMarker));

    // The database is untouched and opens as a sound database of the program.
    EXPECT_EQ(fileHash(dbPath()), dbBefore);
    auto opened = db::Database::open(dbPath());
    EXPECT_TRUE(opened->integrityCheck());
    EXPECT_EQ(opened->scalar(QStringLiteral("SELECT COUNT(*) FROM JOURNAL")).toInt(), 6000);
    opened->close();

    // No archive was lost, not even the oldest that was being replaced.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(fileHash(archive(n)), archivesBefore[n - 1]) << n;

    // The next archive replaces the oldest as usual.
    ASSERT_TRUE(backup::SilentBackup(dbPath()));
    archive::ZipReader replaced(archive(1));
    EXPECT_EQ(replaced.comment().mid(4, kSilentText.size()), kSilentText);
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(replaced.extract(out, {QStringLiteral("Family.mdb")}).ok());
    // The hash from before the kill still matches, so the new archive holds the same database the
    // killed run was reading.
    EXPECT_EQ(fileHash(out + QStringLiteral("/Family.mdb")), dbBefore);
}

} // namespace
