#include "core/app/AppPaths.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

using namespace kvr;

namespace {

class AppPathsTest : public kvrtest::TempHomeTest {};

void touch(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(AppPathsTest, FoldersFollowTheEnvironment) {
    EXPECT_EQ(AppPaths::programFolder(), programFolder());
    EXPECT_EQ(AppPaths::dataFolder(), home() + QStringLiteral("/KVR-E-Data"));

    qunsetenv("KVR_E_HOME");
    EXPECT_EQ(AppPaths::programFolder(), home() + QStringLiteral("/.local/share/KVR-E"));
    EXPECT_TRUE(QDir(AppPaths::programFolder()).exists());
}

TEST_F(AppPathsTest, ProgramFileFindsAnExistingSpellingOfEachPart) {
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

} // namespace
