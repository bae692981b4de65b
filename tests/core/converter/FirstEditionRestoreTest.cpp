/*
 * Tests restoring a first-edition backup: which file names are accepted, what is shown of an
 * archive, and what extraction does to the work folder. Ordinary archives come from makeBackup,
 * while the one with climbing member names is built directly with libzip. Message boxes are
 * checked through the script, whose list grows during a test, so the order of the calls matters to
 * the counts. Restore results are codes: 0 is success and a positive number is an error.
 */
#include "core/converter/ConverterFolders.h"
#include "core/converter/FirstEditionRestore.h"
#include "platform/archive/ZipWriter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <zip.h>

using namespace kvr;
using namespace kvr::converter;
using kvrtest::script;

namespace {

// The fatal assertion returns from this helper only, so a caller goes on after a failed open. It
// also requires the helper to return void. The file is closed, and its bytes flushed, when f goes
// out of scope.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

class FirstEditionRestoreTest : public kvrtest::TempHomeTest {
protected:
    // A backup archive holding the family file and two swimmer files, with a comment.
    QString makeBackup(const QString& name, const QString& comment) {
        // The sources lie in their own folder, so the *.MDB pattern picks up just these three
        // files and not the archive or work files.
        const QString source = path(QStringLiteral("src"));
        write(source + QStringLiteral("/DRELLAN.MDB"), "family");
        write(source + QStringLiteral("/KVR1.MDB"), "one");
        write(source + QStringLiteral("/KVR2.MDB"), "two");
        const QString zipPath = path(name);
        QDir().mkpath(QFileInfo(zipPath).absolutePath());
        archive::ZipWriter writer(zipPath);
        writer.setComment(comment);
        writer.addItem(source + QStringLiteral("/*.MDB"));
        EXPECT_TRUE(writer.write().ok());
        return zipPath;
    }
};

TEST_F(FirstEditionRestoreTest, OnlyNamesEndingInKvrbackZipAreAccepted) {
    for (const char* good : {"/media/a/KVRBACK.ZIP", "/media/a/kvrback.zip", "/media/a/OldKvrBack.Zip"})
        EXPECT_EQ(CheckBackupFileName(QString::fromLatin1(good)), QString::fromLatin1(good));
    // Accepted names bring up no box, whatever their letter case.
    EXPECT_TRUE(script().calls().isEmpty());

    EXPECT_EQ(CheckBackupFileName(QStringLiteral("/media/a/backup.zip")), QString());
    // The box shows the path in capitals, although it was given in small letters.
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Not a valid filename: /MEDIA/A/BACKUP.ZIP")});
    EXPECT_EQ(CheckBackupFileName(QString()), QString());
    // An empty name is turned down silently: the count is still the 1 left by backup.zip.
    EXPECT_EQ(script().messages().size(), 1);
}

TEST_F(FirstEditionRestoreTest, TheCommentStartsAtItsHundredthCharacter) {
    // The first 99 characters are skipped: 99 of them leave nothing, and text placed after them
    // starts at index 99 and comes back whole.
    EXPECT_EQ(BackupCommentText(QString(99, QLatin1Char('x'))), QString());
    EXPECT_EQ(BackupCommentText(QString(99, QLatin1Char('x')) + QStringLiteral("Summer meets")),
              QStringLiteral("Summer meets"));
}

TEST_F(FirstEditionRestoreTest, TheInformationShownOfAnArchive) {
    // The folder and file name alone make 57 characters (5 + 40 + 12), so the test home's path in
    // front takes the whole past 60.
    const QString longFolder = QStringLiteral("deep/") + QString(40, QLatin1Char('f'));
    const QString zipPath = makeBackup(longFolder + QStringLiteral("/KVRBACK.ZIP"),
                                       QString(99, QLatin1Char(' ')) + QStringLiteral("Before the move"));
    ASSERT_GT(zipPath.size(), 60);
    const FirstEditionBackupInfo info = ReadBackupInfo(zipPath);
    // A long path keeps its first 3 and last 60 characters around three dots, 66 in all.
    EXPECT_EQ(info.shownPath, zipPath.left(3) + QStringLiteral("...") + zipPath.right(60));
    EXPECT_EQ(info.comment, QStringLiteral("Before the move"));
    EXPECT_TRUE(info.created.isValid());

    const QString shortPath = QStringLiteral("/a/KVRBACK.ZIP");
    // At 14 characters the path is shown uncut. The test creates no such file, and the comment
    // then comes back empty.
    EXPECT_EQ(ReadBackupInfo(shortPath).shownPath, shortPath);
    EXPECT_EQ(ReadBackupInfo(shortPath).comment, QString());
}

TEST_F(FirstEditionRestoreTest, TheRestoreEmptiesTheWorkFolderAndExtractsEveryMember) {
    const QString zipPath = makeBackup(QStringLiteral("KVRBACK.ZIP"), QStringLiteral("x"));
    const QString work = ConverterWorkFolder();
    // KVRTEMP.MDB is not in the archive, so only emptying the folder removes it; KVR1.MDB is, so
    // its content shows which copy won.
    write(work + QStringLiteral("/KVRTEMP.MDB"), "left over");
    write(work + QStringLiteral("/KVR1.MDB"), "older copy");

    EXPECT_EQ(RestoreFirstEditionBackup(zipPath, work), 0);

    QStringList files = QDir(work).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("DRELLAN.MDB"), QStringLiteral("KVR1.MDB"), QStringLiteral("KVR2.MDB")}));
    QFile one(work + QStringLiteral("/KVR1.MDB"));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), QByteArray("one"));
}

TEST_F(FirstEditionRestoreTest, MembersThatWouldLeaveTheWorkFolderAreRefused) {
    // An archive whose member names climb out of the folder.
    const QString zipPath = path(QStringLiteral("evil/KVRBACK.ZIP"));
    QDir().mkpath(QFileInfo(zipPath).absolutePath());
    int error = 0;
    zip_t* z = zip_open(zipPath.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // With a last argument of 0, libzip neither copies nor frees the buffer and reads it only in
    // zip_close, so the bytes must live until then.
    static const char evil[] = "evil";
    static const char good[] = "good";
    zip_file_add(z, "../../outside.MDB", zip_source_buffer(z, evil, 4, 0), ZIP_FL_ENC_UTF_8);
    zip_file_add(z, "DRELLAN.MDB", zip_source_buffer(z, good, 4, 0), ZIP_FL_ENC_UTF_8);
    ASSERT_EQ(zip_close(z), 0);

    const QString work = ConverterWorkFolder();
    const int code = RestoreFirstEditionBackup(zipPath, work);
    EXPECT_GT(code, 0);
    EXPECT_EQ(RestoreErrorMessage(code),
              QStringLiteral("There was an error extracting the backup file.  Error: ") + QString::number(code));
    // The member name climbs two levels, so the file is looked for there, one level up, and inside
    // the folder in case the dots were merely stripped.
    EXPECT_FALSE(QFile::exists(QDir(work).filePath(QStringLiteral("../../outside.MDB"))));
    EXPECT_FALSE(QFile::exists(QDir(work).filePath(QStringLiteral("../outside.MDB"))));
    EXPECT_FALSE(QFile::exists(QDir(work).filePath(QStringLiteral("outside.MDB"))));
}

TEST_F(FirstEditionRestoreTest, ADamagedArchiveLeavesTheWorkFolderAsItWas) {
    const QString zipPath = path(QStringLiteral("KVRBACK.ZIP"));
    write(zipPath, "not a zip archive");
    const QString work = ConverterWorkFolder();
    write(work + QStringLiteral("/DRELLAN.MDB"), "kept");
    // The kept file shows that an unreadable archive is found out before the work folder is
    // emptied.
    EXPECT_GT(RestoreFirstEditionBackup(zipPath, work), 0);
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/DRELLAN.MDB")));
}

} // namespace
