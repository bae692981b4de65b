// The compaction of the converted database: the space test, and a file that is replaced only by
// a compacted copy that checks out.
#include "ConverterTestSupport.h"

#include "core/converter/Compaction.h"
#include "support/FullDisk.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace convtest {
namespace {

using kvrtest::script;

class CompactionTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        m_path = workFolder() + "/KVRTEMP.MDB";
        auto d = kvr::db::Database::create(m_path);
        kvr::test::WriteFixtureToDatabase(kvr::test::FirstEditionFamily().swimmers[0], *d);
        // Deleted rows leave free pages for the compaction to drop.
        d->execute("DELETE FROM tblResults WHERE RESULTID > 20");
        d->close();
        m_sizeKb = qRound(double(QFileInfo(m_path).size()) / 1024.0);
    }
    QByteArray bytes() const {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    kvr::converter::FreeSpaceFn freeKb(qint64 kb) const {
        return [kb](const QString&) { return qint32(kb * 1024); };
    }
    QString m_path;
    qint64 m_sizeKb = 0;
};

TEST_F(CompactionTest, TooLittleRoomLeavesTheFileUntouched) {
    const QByteArray before = bytes();
    // 999 Kbytes to spare beyond the file's size (and the file counted as its own size).
    EXPECT_TRUE(kvr::converter::RepairCompactNewDatabase(m_path, programFolder(), freeKb(m_sizeKb + 999)));
    EXPECT_EQ(bytes(), before);
    ASSERT_EQ(script().messages().size(), 1);
    const QString expected =
        QStringLiteral("There are ") + QLocale(QLocale::English).toString(m_sizeKb + 999) +
        QStringLiteral(" Kbytes of disk space left on ") + QStorageInfo(programFolder()).rootPath() +
        QStringLiteral("\r\n\r\nThis operation will need at least ") + QLocale(QLocale::English).toString(m_sizeKb) +
        QStringLiteral(" Kbytes for temporary files.\r\n\r\n"
                       "There is not enough extra disk space available to optimize/repair this database.");
    EXPECT_EQ(script().messages().first(), expected);
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-ECONVERT"));
}

TEST_F(CompactionTest, ExactlyEnoughRoomCompactsInPlace) {
    // A scratch file of an earlier run is not what ends up in the database's place.
    {
        QFile old(programFolder() + "/REPAIR.MDB");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old scratch");
    }
    const qint64 sizeBefore = QFileInfo(m_path).size();
    EXPECT_TRUE(kvr::converter::RepairCompactNewDatabase(m_path, programFolder(), freeKb(m_sizeKb + 1000)));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(programFolder() + "/REPAIR.MDB"));
    EXPECT_LE(QFileInfo(m_path).size(), sizeBefore);
    auto d = kvr::db::Database::open(m_path);
    EXPECT_TRUE(d->integrityCheck());
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM tblResults").toInt(), 8);
}

TEST_F(CompactionTest, FailedCompactionLeavesTheOriginalUntouched) {
    // A folder where the scratch file goes makes the compacted copy impossible.
    ASSERT_TRUE(QDir().mkpath(programFolder() + "/REPAIR.MDB/x"));
    const QByteArray before = bytes();
    EXPECT_TRUE(kvr::converter::RepairCompactNewDatabase(m_path, programFolder(), freeKb(1000000)));
    EXPECT_EQ(bytes(), before);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith("RepairDB: ")) << script().messages().first().toStdString();
    EXPECT_TRUE(script().messages().first().endsWith(" Error Number: 3204"));
    auto d = kvr::db::Database::open(m_path);
    EXPECT_TRUE(d->integrityCheck());
}

// A disk that fills while the compacted copy is written is named as full; the file stays as it was.
TEST_F(CompactionTest, AFullDiskIsNamedAndTheFileKept) {
    kvrtest::FullDisk disk(programFolder());
    disk.fill();
    const QByteArray before = bytes();
    EXPECT_TRUE(kvr::converter::RepairCompactNewDatabase(m_path, programFolder(), freeKb(1000000)));
    EXPECT_GT(disk.refusedWrites(), 0);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("RepairDB: The disk that holds the folder ") + programFolder() +
                          QStringLiteral(" is full: there is no room left there for the copy of the database. "
                                         "Error Number: 61")});
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-ECONVERT"));
    EXPECT_FALSE(QFileInfo::exists(programFolder() + "/REPAIR.MDB"));
}

TEST_F(CompactionTest, DamagedFileIsRefusedAndKept) {
    QByteArray damaged = bytes();
    // Scribble over the pages after the first, where the tables live.
    for (int i = 4096; i < damaged.size(); i += 7) damaged[i] = char(0x5A);
    {
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    // With room for the compaction, and without: the file is checked either way.
    for (const qint64 freeKbytes : {qint64(1000000), m_sizeKb + 999}) {
        SCOPED_TRACE(freeKbytes);
        script().clear();
        EXPECT_FALSE(kvr::converter::RepairCompactNewDatabase(m_path, programFolder(), freeKb(freeKbytes)));
        EXPECT_EQ(bytes(), damaged);
        ASSERT_FALSE(script().messages().isEmpty());
        EXPECT_TRUE(script().messages().last().startsWith("RepairDB: "));
        EXPECT_EQ(script().last().title, QStringLiteral("KVR-ECONVERT"));
        EXPECT_FALSE(QFileInfo::exists(programFolder() + "/REPAIR.MDB"));
    }
}

} // namespace
} // namespace convtest
