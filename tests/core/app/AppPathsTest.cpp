/*
 * Checks where the program and data folders lie, how a file name is matched to a different
 * spelling on disk, and how installing program files treats copies that are already there. The
 * tests write real files below the folders the fixture supplies and compare them with the files
 * built into the program's resources, by content and by modification time.
 */
#include "core/app/AppPaths.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>

using namespace kvr;

namespace {

class AppPathsTest : public kvrtest::TempHomeTest {};

// Creates missing folders first: the section call drops the last part, so /a/b/c.txt gives /a/b. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void touch(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(AppPathsTest, FoldersFollowTheEnvironment) {
    EXPECT_EQ(AppPaths::programFolder(), programFolder());
    EXPECT_EQ(AppPaths::dataFolder(), home() + QStringLiteral("/KVR-E-Data"));

    // Without the variable the program folder falls back to a place under the home folder, and it
    // must already exist once its path has been asked for.
    qunsetenv("KVR_E_HOME");
    EXPECT_EQ(AppPaths::programFolder(), home() + QStringLiteral("/.local/share/KVR-E"));
    EXPECT_TRUE(QDir(AppPaths::programFolder()).exists());
}

TEST_F(AppPathsTest, ProgramFileFindsAnExistingSpellingOfEachPart) {
    // The file on disk differs from the name asked for in the case of both the folder and the
    // file, so each part has to be matched separately.
    touch(programFolder() + QStringLiteral("/reports/KVRREPORTS.mdb"));
    EXPECT_EQ(AppPaths::programFile(QStringLiteral("Reports/KVRReports.MDB")),
              programFolder() + QStringLiteral("/reports/KVRREPORTS.mdb"));
    // Nothing on disk: the name as given.
    EXPECT_EQ(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), programFolder() + QStringLiteral("/KVR-Esys.mdb"));
}

TEST_F(AppPathsTest, InstallCopiesShippedFilesAndRestoresChangedOnes) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    const QString help = programFolder() + QStringLiteral("/help/index.html");
    ASSERT_TRUE(QFile::exists(help));
    QFile shipped(QStringLiteral(":/program/help/index.html"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();

    touch(help, "changed");
    ASSERT_TRUE(AppPaths::installProgramFiles());
    QFile f(help);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
}

// A file that cannot be opened gives the same empty result as an empty one, so the test below
// first makes sure that the shipped bytes are not empty.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Qt sets a file's time only through an open file, hence the opening without any write.
void setTime(const QString& path, const QDateTime& time) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// An installed file carries the shipped file's time, which tells later starts it is unchanged; an
// edit of the same size (a new time) is still found and restored.
TEST_F(AppPathsTest, InstallStampsCopiesAndRestoresSameSizeEdits) {
    const QString shippedFile = QStringLiteral(":/program/help/index.html");
    const QDateTime shipped = QFileInfo(shippedFile).lastModified();
    ASSERT_TRUE(shipped.isValid());
    const QByteArray original = contents(shippedFile);
    ASSERT_FALSE(original.isEmpty());
    ASSERT_TRUE(AppPaths::installProgramFiles());
    const QString help = programFolder() + QStringLiteral("/help/index.html");
    EXPECT_EQ(QFileInfo(help).lastModified(), shipped);

    QByteArray edited = original;
    // Changes one byte and keeps the length: x becomes y and anything else becomes x, so the edit
    // differs whatever the page starts with. Size alone cannot reveal it.
    edited[0] = edited[0] == 'x' ? 'y' : 'x';
    touch(help, edited);
    ASSERT_TRUE(AppPaths::installProgramFiles());
    EXPECT_EQ(contents(help), original);
    EXPECT_EQ(QFileInfo(help).lastModified(), shipped);

    // The shipped bytes under another time (copied by hand): kept, and given the shipped time.
    setTime(help, shipped.addDays(-3));
    // The bytes are already right here and only the time is three days early, so this install has
    // to correct the time and leave the content equal.
    ASSERT_TRUE(AppPaths::installProgramFiles());
    EXPECT_EQ(contents(help), original);
    EXPECT_EQ(QFileInfo(help).lastModified(), shipped);
}

} // namespace
