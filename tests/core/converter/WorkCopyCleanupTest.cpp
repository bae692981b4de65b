#include "core/app/AppPaths.h"
#include "core/backup/SafeFiles.h"
#include "core/converter/Compaction.h"
#include "core/converter/ConvertDatabase.h"
#include "platform/db/Database.h"
#include "support/FirstEditionFamily.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

// Runs work in a child process that the system kills once it writes more than limit bytes into a
// file, as a kill part way through a file step would. True when the child was killed that way.
bool killedPartWay(rlim_t limit, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        std::signal(SIGXFSZ, SIG_DFL);
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

TEST_F(WorkCopyCleanupTest, AKillInTheCompactionOrTheCopyIntoPlaceIsCleanedAtTheNextStart) {
    // A converted database large enough to be cut short.
    {
        auto d = db::Database::create(workCopy);
        kvr::test::WriteFixtureToDatabase(kvr::test::LargeFirstEditionFamily(2, 2000).swimmers[0], *d);
        d->close();
    }
    ASSERT_GT(QFileInfo(workCopy).size(), 256 * 1024);
    const QString data = AppPaths::dataFolder();
    ASSERT_TRUE(QDir().mkpath(data));
    const QString target = data + QStringLiteral("/Family.MDB");
    writeFile(target, "the family's database");

    // The compaction killed while it writes the compacted copy.
    ASSERT_TRUE(killedPartWay(64 * 1024, [&] {
        converter::RepairCompactNewDatabase(workCopy, programFolder(), [](const QString&) { return 2000000000; });
    }));
    ASSERT_TRUE(QFileInfo::exists(programFolder() + QStringLiteral("/REPAIR.MDB")));
    // The copy into place killed part way.
    ASSERT_TRUE(killedPartWay(64 * 1024, [&] {
        QString why;
        converter::PlaceConvertedDatabase(workCopy, target, &why);
    }));
    // Where the file system names the copy as it is written, it is the converter's by its name.
    const QStringList left = QDir(data).entryList(QDir::Files);
    for (const QString& name : left) {
        if (name == QStringLiteral("Family.MDB")) continue;
        EXPECT_TRUE(name.startsWith(QStringLiteral("Family.MDB.KVR-ECONVERT-"))) << name.toStdString();
    }

    converter::RemoveConverterLeftoversAtStart(work);
    EXPECT_EQ(QDir(programFolder()).entryList({QStringLiteral("REPAIR.MDB*")}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{QStringLiteral("Family.MDB")});
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the family's database"));
}

TEST_F(WorkCopyCleanupTest, EitherProgramsStartRemovesOnlyTheConvertersOwnLeftovers) {
    const QString data = AppPaths::dataFolder();
    const QString repair = programFolder() + QStringLiteral("/REPAIR.MDB");
    const QString copy = data + QStringLiteral("/Family.MDB.KVR-ECONVERT-a1B2c3");
    // The user's files, whatever their names look like.
    const QStringList users{data + QStringLiteral("/Family.MDB"), data + QStringLiteral("/Family.MDB.backup"),
                            data + QStringLiteral("/Family.MDB.a1B2c3"),
                            data + QStringLiteral("/Family.MDB.KVR-ECONVERT-notes.txt"),
                            programFolder() + QStringLiteral("/REPAIR.MDB.old")};
    struct Start {
        const char* name;
        std::function<void()> run;
    };
    const QList<Start> starts{
        {"converter", [this] { converter::RemoveConverterLeftoversAtStart(work); }},
        {"main program", [] { backup::RemoveLeftoversAtStart({}); }},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        for (const QString& f : users) writeFile(f, "the user's");
        writeFile(repair, "SQLite format 3");
        writeFile(repair + QStringLiteral("-journal"), "journal");
        writeFile(copy, "SQLite format 3");
        start.run();
        EXPECT_FALSE(QFileInfo::exists(repair));
        EXPECT_FALSE(QFileInfo::exists(repair + QStringLiteral("-journal")));
        EXPECT_FALSE(QFileInfo::exists(copy));
        for (const QString& f : users) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

        // A journal left without its database goes too.
        writeFile(repair + QStringLiteral("-journal"), "journal");
        start.run();
        EXPECT_FALSE(QFileInfo::exists(repair + QStringLiteral("-journal")));

        // While a conversion runs (its new database held open) and copies into place, its files stay.
        writeFile(workCopy, "SQLite format 3");
        writeFile(repair, "SQLite format 3");
        writeFile(copy, "SQLite format 3");
        const int running = ::open(QFile::encodeName(workCopy).constData(), O_RDONLY);
        const int copying = ::open(QFile::encodeName(copy).constData(), O_RDONLY);
        ASSERT_EQ(::flock(running, LOCK_EX), 0);
        ASSERT_EQ(::flock(copying, LOCK_EX), 0);
        start.run();
        EXPECT_TRUE(QFileInfo::exists(workCopy));
        EXPECT_TRUE(QFileInfo::exists(repair));
        EXPECT_TRUE(QFileInfo::exists(copy));
        ::close(running);
        ::close(copying);
        QFile::remove(workCopy);
        QFile::remove(repair);
        QFile::remove(copy);
    }
}

} // namespace
