// A conversion onto a program folder whose disk fills at each of its steps, with each answer to the
// error boxes: the database of the chosen name is either replaced by a whole conversion or left
// byte for byte as it was, and a conversion that did not complete says so.
#include "ConverterTestSupport.h"
#include "support/FullDisk.h"

#include "core/app/Session.h"
#include "core/converter/Conversion.h"
#include "core/converter/ConvertDatabase.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace convtest {
namespace {

using kvr::MsgResult;
using kvrtest::script;

const QString kIncomplete =
    QStringLiteral("The conversion did not complete because of the error reported.\r"
                   "The new database was discarded and no existing database was changed.");

// Counts the conversion's steps as the window sees them and fills the disk at one of them.
class FillingProgress final : public kvr::converter::ConvertProgress {
public:
    FillingProgress(kvrtest::FullDisk& disk, int fillAt) : m_disk(disk), m_fillAt(fillAt) {}
    void status(const QString& text, const QString&) override {
        if (!text.isEmpty()) statuses << text;
        tick();
    }
    void copyStarted() override { tick(); }
    void percent(int) override { tick(); }
    void copyFinished() override {}
    int steps = 0;
    QStringList statuses;

private:
    void tick() {
        if (++steps == m_fillAt) m_disk.fill();
    }
    kvrtest::FullDisk& m_disk;
    int m_fillAt;
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a whole conversion of the fixture family holds.
QStringList counts(const QString& path) {
    auto d = kvr::db::Database::open(path);
    QStringList out;
    for (const char* table : {"ATHLETE", "MEET", "RESULT", "SPLITS", "tblComments", "tblEvents", "tblHealth"})
        out << QString::fromLatin1(table) + QLatin1Char('=') +
                   d->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toString();
    d->close();
    return out;
}

class FullDiskConversionTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        QDir().mkpath(path("KVR-E-Data"));
        m_target = path("KVR-E-Data/Family.MDB");
        // The family's database from an earlier conversion, which the user chose to overwrite.
        auto existing = kvr::db::Database::create(m_target);
        existing->execute("CREATE TABLE ATHLETE (Athlete INTEGER, Last TEXT)");
        existing->execute("INSERT INTO ATHLETE VALUES (1, 'Reed')");
        existing->close();
        m_existing = bytesOf(m_target);
    }

    // Converts with the disk filling at step fillAt (before the first when 0, never when -1 or past
    // the last step) and, as
    // the window does, copies a completed conversion over the target. True when it completed.
    bool convert(kvrtest::FullDisk& disk, int fillAt, int* steps = nullptr, QStringList* statuses = nullptr) {
        kvr::converter::ConvertJob job = jobFor(kvr::test::FirstEditionFamily(), 3);
        job.freeDiskSpace = [&disk](const QString&) { return qint32(disk.full() ? 0 : 2000000000); };
        FillingProgress progress(disk, fillAt);
        if (fillAt == 0) disk.fill();
        QString newPath;
        const bool completed = kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath);
        if (steps) *steps = progress.steps;
        if (statuses) *statuses = progress.statuses;
        if (!completed) return false;
        QString why;
        EXPECT_TRUE(kvr::converter::PlaceConvertedDatabase(newPath, m_target, &why)) << why.toStdString();
        return true;
    }
    void restoreTarget() {
        QFile::remove(m_target);
        QFile f(m_target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(m_existing);
    }
    void fillAtEachStep(const QList<MsgResult>& pattern, int stride);
    QString m_target;
    QByteArray m_existing;
};

// The disk fills at each step in turn (every stride-th); every error box gets the answers of
// pattern in turn. A conversion completes whole or the target stays as it was.
void FullDiskConversionTest::fillAtEachStep(const QList<MsgResult>& pattern, int stride) {
    kvrtest::FullDisk disk(programFolder());
    // A run with room: its steps, and what a whole conversion holds.
    script().answer(MsgResult::No);
    int steps = 0;
    ASSERT_TRUE(convert(disk, -1, &steps));
    const QStringList whole = counts(m_target);
    ASSERT_EQ(whole, (QStringList{"ATHLETE=3", "MEET=7", "RESULT=19", "SPLITS=8", "tblComments=4", "tblEvents=11",
                                  "tblHealth=2"}));
    ASSERT_GT(steps, 20);
    restoreTarget();

    int failed = 0, runs = 0;
    // From a disk full before the conversion starts to one that fills after its last step.
    for (int fillAt = 0; fillAt <= steps + 1; fillAt += stride) {
        SCOPED_TRACE("disk full at step " + std::to_string(fillAt) + " of " + std::to_string(steps));
        ++runs;
        script().clear();
        for (int i = 0; i < 40; ++i)
            for (MsgResult a : pattern) script().answer(a);
        QStringList statuses;
        const bool completed = convert(disk, fillAt, nullptr, &statuses);
        const bool filled = disk.full();
        disk.makeRoom();
        if (completed) {
            // Only a conversion whose every step ran replaces the database, and it is whole.
            EXPECT_EQ(counts(m_target), whole);
            EXPECT_EQ(statuses.last(), QStringLiteral("Conversion Complete"));
            restoreTarget();
        } else {
            ++failed;
            EXPECT_TRUE(filled);
            EXPECT_EQ(bytesOf(m_target), m_existing);
            ASSERT_FALSE(script().messages().isEmpty());
            EXPECT_TRUE(script().messages().join(' ').contains(QStringLiteral("Not enough space on disk")));
            // The new database that could not be made says so itself; any later failure is
            // summed up.
            const QString last = script().messages().last();
            EXPECT_TRUE(fillAt == 0 ? last.startsWith(QStringLiteral("Didn't create Database")) : last == kIncomplete)
                << last.toStdString();
            EXPECT_EQ(script().last().title, QStringLiteral("KVR-ECONVERT"));
            EXPECT_FALSE(statuses.contains(QStringLiteral("Conversion Complete")));
            EXPECT_TRUE(fillAt == 0 || statuses.last() == QStringLiteral("Conversion did not complete"));
        }
        // Nothing of the run stays in the work or program folder.
        EXPECT_EQ(QDir(workFolder()).entryList(QDir::Files), QStringList());
        EXPECT_FALSE(QFileInfo::exists(programFolder() + "/REPAIR.MDB"));
    }
    // A disk that fills before the last steps leaves the conversion incomplete; one that fills at
    // the compaction leaves a whole conversion, not compacted.
    EXPECT_GT(failed, runs / 2);
    EXPECT_LT(failed, runs);
}

TEST_F(FullDiskConversionTest, IgnoreAtEveryBox) { fillAtEachStep({MsgResult::Ignore}, 1); }
TEST_F(FullDiskConversionTest, AbortAtEveryBox) { fillAtEachStep({MsgResult::Abort}, 3); }
TEST_F(FullDiskConversionTest, RetryThenIgnore) { fillAtEachStep({MsgResult::Retry, MsgResult::Ignore}, 3); }
TEST_F(FullDiskConversionTest, RetryThenAbort) { fillAtEachStep({MsgResult::Retry, MsgResult::Abort}, 3); }

} // namespace
} // namespace convtest
