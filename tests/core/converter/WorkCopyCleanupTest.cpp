#include "core/backup/SafeFiles.h"
#include "core/converter/ConvertDatabase.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// The conversion's whole copy of the family never outlives the conversion or a later start.
class WorkCopyCleanupTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        work = programFolder() + QStringLiteral("/KVR-ETemp");
        ASSERT_TRUE(QDir().mkpath(work));
        workCopy = work + QStringLiteral("/KVRTEMP.MDB");
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString work, workCopy;
};

TEST_F(WorkCopyCleanupTest, PlacedOrNotTheWorkCopyGoes) {
    struct Case {
        const char* name;
        QString target;
        bool placed;
    };
    const QList<Case> cases{
        {"placed", path(QStringLiteral("KVR-E-Data/Family.mdb")), true},
        {"target folder missing", path(QStringLiteral("nowhere/at/all/Family.mdb")), false},
    };
    QDir().mkpath(path(QStringLiteral("KVR-E-Data")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(workCopy, "SQLite format 3");
        writeFile(workCopy + QStringLiteral("-journal"), "journal");
        QString why;
        EXPECT_EQ(converter::PlaceConvertedDatabase(workCopy, c.target, &why), c.placed) << why.toStdString();
        EXPECT_EQ(QFileInfo(c.target).isFile(), c.placed);
        EXPECT_FALSE(QFileInfo::exists(workCopy));
        EXPECT_FALSE(QFileInfo::exists(workCopy + QStringLiteral("-journal")));
    }
}

TEST_F(WorkCopyCleanupTest, TheMainProgramsStartRemovesALeftWorkCopyButNotARunningOne) {
    writeFile(workCopy, "SQLite format 3");
    backup::RemoveLeftoversAtStart({});
    EXPECT_FALSE(QFileInfo::exists(workCopy));

    // A conversion running now holds its work copy locked: the start leaves it.
    writeFile(workCopy, "SQLite format 3");
    const int fd = ::open(QFile::encodeName(workCopy).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    backup::RemoveLeftoversAtStart({});
    EXPECT_TRUE(QFileInfo::exists(workCopy));
    ::close(fd);
}

} // namespace
