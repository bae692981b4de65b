#include "core/app/AppPaths.h"
#include "core/backup/SafeFiles.h"
#include "support/SessionDatabase.h"
#include "core/services/Repair.h"
#include "core/results/Ranking.h"
#include "platform/db/RowSet.h"

#include "core/session/SessionTestSupport.h"
#include "support/FullDisk.h"
#include "support/NamedRows.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

using kvr::MsgResult;
using kvr::services::RepairStep;
using kvrtest::script;

const QString kCompleted = QStringLiteral("Database Optimization Completed.");

// A family database with one swimmer who stays and one whose swimmer row has been deleted, leaving
// individual and relay rows behind.
class RepairTest : public sessiontest::SessionTest {
protected:
    // The hooks with the workspace as the owner that closes the file and opens it again.
    kvr::services::RepairHooks owned(kvr::services::RepairHooks hooks = {}) {
        hooks.database.owner = &workspace();
        return hooks;
    }
    void SetUp() override {
        sessiontest::SessionTest::SetUp();
        // The reports database is rebuilt from the shipped files.
        ASSERT_TRUE(kvr::AppPaths::installProgramFiles());
        m_file = openNew(QStringLiteral("Family.mdb"));
        fill();
    }

    void fill() {
        m_kept = qint32(addRow(QStringLiteral("ATHLETE"), {{"Last", "Reed"}, {"First", "Ann"}}, "Athlete"));
        m_gone = qint32(addRow(QStringLiteral("ATHLETE"), {{"Last", "Marsh"}, {"First", "Ben"}}, "Athlete"));
        addResult(m_kept, "I", 6500, 1);
        addResult(m_kept, "I", 6200, 2);
        addResult(m_gone, "I", 7000, 3);
        addResult(m_gone, "R", 25000, 4);
        addResult(m_gone, "N", 6100, 5);
        addEntry(m_kept, "I", 1);
        addEntry(m_gone, "I", 3);
        addEntry(m_gone, "R", 4);
        addRow(QStringLiteral("ATHINFO"), {{"Athlete", m_kept}});
        addRow(QStringLiteral("ATHINFO"), {{"Athlete", m_gone}});
        userDb().execute(QStringLiteral("DELETE FROM ATHLETE WHERE Athlete = ?"), {m_gone});
        ASSERT_TRUE(workspace().setCurrentSwimmer(m_kept));
        workspace().setSwimmerCount(1);
    }

    // A swim and an entry of the swimmer in meet 1, after the meet and event they name.
    void addResult(qint32 athlete, const char* kind, qint32 score, qint32 event) {
        kvrtest::addNamedRows(userDb(), QStringLiteral("MTEVENT"), athlete, 1, event, QString::fromLatin1(kind));
        addRow(QStringLiteral("RESULT"), {{"Athlete", athlete},
                                          {"I_R", kind},
                                          {"Course", "Y"},
                                          {"Score", score},
                                          {"Stroke", 1},
                                          {"Distance", 100},
                                          {"Meet", 1},
                                          {"MtEvent", event},
                                          {"F_P", "F"},
                                          {"Rank", 0}});
    }
    void addEntry(qint32 athlete, const char* kind, qint32 event) {
        kvrtest::addNamedRows(userDb(), QStringLiteral("MTEVENTE"), athlete, 1, event, QString::fromLatin1(kind));
        addRow(QStringLiteral("ENTRY"), {{"Athlete", athlete}, {"I_R", kind}, {"Meet", 1}, {"MtEvent", event}});
    }

    qint64 count(const QString& from, const kvr::db::Params& params = {}) {
        return userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from, params).toLongLong();
    }
    qint64 rowsOf(const QString& table, qint32 athlete, const QString& kind = QString()) {
        if (kind.isEmpty()) return count(table + QStringLiteral(" WHERE Athlete = ?"), {athlete});
        return count(table + QStringLiteral(" WHERE Athlete = ? AND I_R = ?"), {athlete, kind});
    }

    // Free bytes that leave margin kilobytes beyond the database's size.
    std::function<qint32(const QString&)> freeWithMargin(int margin) const {
        const qint64 sizeKb = qRound64(double(QFileInfo(m_file).size()) / 1024.0);
        return [=](const QString&) { return qint32((sizeKb + margin) * 1024); };
    }

    QByteArray fileBytes() const {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString m_file;
    qint32 m_kept = 0;
    qint32 m_gone = 0;
};

TEST_F(RepairTest, RemovesOrphansKeepsRelaysRanksAndSaysDoneOnce) {
    // A copy left by an interrupted run is replaced.
    {
        QFile leftover(kvr::services::RepairScratchPath());
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("not a database");
    }
    QList<RepairStep> steps;
    QList<bool> busy;
    kvr::services::RepairHooks hooks;
    hooks.reached = [&](RepairStep step) { steps << step; };
    hooks.setBusy = [&](bool b) { busy << b; };

    ASSERT_TRUE(kvr::services::RepairDB(session(), owned(hooks)));

    const kvr::Session& s = session();
    ASSERT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDBPath, m_file);
    EXPECT_EQ(workspace().currentSwimmer(), m_kept);
    EXPECT_EQ(rowsOf("RESULT", m_gone, "I"), 0);
    EXPECT_EQ(rowsOf("ENTRY", m_gone, "I"), 0);
    EXPECT_EQ(rowsOf("ATHINFO", m_gone), 0);
    EXPECT_EQ(rowsOf("RESULT", m_gone, "R"), 1);
    EXPECT_EQ(rowsOf("RESULT", m_gone, "N"), 1);
    EXPECT_EQ(rowsOf("ENTRY", m_gone, "R"), 1);
    EXPECT_EQ(rowsOf("RESULT", m_kept), 2);
    EXPECT_EQ(rowsOf("ENTRY", m_kept), 1);
    EXPECT_EQ(rowsOf("ATHINFO", m_kept), 1);
    // Ranked again: the faster swim first.
    EXPECT_EQ(userDb().scalar("SELECT Rank FROM RESULT WHERE Athlete = ? AND Score = 6200", {m_kept}).toInt(), 1);
    EXPECT_EQ(userDb().scalar("SELECT Rank FROM RESULT WHERE Athlete = ? AND Score = 6500", {m_kept}).toInt(), 2);

    EXPECT_EQ(script().messages(), QStringList{kCompleted});
    EXPECT_FALSE(QFileInfo::exists(kvr::services::RepairScratchPath()));
    EXPECT_EQ(steps, (QList<RepairStep>{RepairStep::OrphansDeleted, RepairStep::Closed, RepairStep::CopyWritten,
                                        RepairStep::Replaced, RepairStep::Reopened, RepairStep::Ranked}));
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_TRUE(userDb().integrityCheck());
}

TEST_F(RepairTest, CompactsTheWorkoutNotesOfTheDatabase) {
    const kvr::Session& s = session();
    for (int p : {5, 7})
        userDb().execute(QStringLiteral("INSERT INTO WkParam (wk_ptr, wk_num, group_abbr) VALUES (?, 1, ?)"),
                         {p, QString::number(m_kept)});
    const QString notes = s.gDataDir + QLatin1Char('/') + s.gDBName + QStringLiteral("-DKNotes.txt");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<#0000005#> a\r\nA\r\n<#0000007#> b\r\nB\r\n<#0000005#> c\r\nC\r\n<#0000009#> d\r\nD\r\n");
    }
    ASSERT_TRUE(kvr::services::RepairDB(session(), owned()));
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<#0000007#> b\r\nB\r\n<#0000005#> c\r\nC\r\n"));
    EXPECT_TRUE(QFileInfo::exists(s.gDataDir + QLatin1Char('/') + s.gDBName + QStringLiteral("-DKNotesOld.txt")));
}

// Notes that cannot be compacted (a file that is no text, or its copy that cannot be kept) leave the
// notes file as it was, and the repair says so instead of its completion.
TEST_F(RepairTest, WorkoutNotesThatCannotBeCompactedAreSaidAndKept) {
    const kvr::Session& s = session();
    userDb().execute(QStringLiteral("INSERT INTO WkParam (wk_ptr, wk_num, group_abbr) VALUES (5, 1, ?)"),
                     {QString::number(m_kept)});
    const QString notes = s.gDataDir + QLatin1Char('/') + s.gDBName + QStringLiteral("-DKNotes.txt");
    const QString copy = s.gDataDir + QLatin1Char('/') + s.gDBName + QStringLiteral("-DKNotesOld.txt");
    const struct {
        QByteArray content;
        bool copyBlocked; // a folder where the copy goes
        const char* reason;
    } cases[] = {
        {QByteArray("<#0000005#> a\r\nA") + QByteArray(1, '\0') + "\r\n", false, "it is not a text file"},
        {QByteArray("<#0000005#> a\r\nA\r\n<#0000005#> b\r\nB\r\n"), true, "-DKNotesOld.txt"},
    };
    for (const auto& c : cases) {
        {
            QFile f(notes);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        QDir(copy).removeRecursively();
        QFile::remove(copy);
        if (c.copyBlocked) {
            ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("/x")));
        }
        script().clear();
        ASSERT_TRUE(kvr::services::RepairDB(session(), owned()));
        ASSERT_FALSE(script().messages().isEmpty());
        const QString said = script().messages().last();
        EXPECT_TRUE(said.startsWith(QStringLiteral("The database was optimized, but the workout notes could not be "
                                                   "compacted.\r")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.reason))) << said.toStdString();
        EXPECT_FALSE(script().messages().contains(kCompleted));
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.content);
    }
    QDir(copy).removeRecursively();
}

TEST_F(RepairTest, FreeSpaceMarginOfAThousandKilobytes) {
    struct Case {
        int margin;
        bool repaired;
    };
    for (const Case c : {Case{999, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.margin);
        script().clear();
        const QByteArray before = fileBytes();
        const qint64 sizeKb = qRound64(double(QFileInfo(m_file).size()) / 1024.0);
        kvr::services::RepairHooks hooks;
        hooks.freeDiskSpace = freeWithMargin(c.margin);

        EXPECT_EQ(kvr::services::RepairDB(session(), owned(hooks)), c.repaired);
        ASSERT_TRUE(session().gDBOpen);
        if (c.repaired) {
            EXPECT_EQ(script().last().text, kCompleted);
            continue;
        }
        const QString expected =
            QStringLiteral("There are ") + QLocale(QLocale::English).toString(sizeKb + 999) +
            QStringLiteral(" Kbytes of disk space left on ") + QStorageInfo(kvr::AppPaths::programFolder()).rootPath() +
            QStringLiteral("\r\rThis operation will need at least ") + QLocale(QLocale::English).toString(sizeKb) +
            QStringLiteral(" Kbytes for temporary files.\r\r"
                           "There is not enough extra disk space available to optimize/repair this database.");
        ASSERT_EQ(script().messages(), QStringList{expected});
        EXPECT_EQ(script().last().style, kvr::mb::OKOnly);
        // Nothing changed: the orphans are still there and the file is as it was.
        EXPECT_EQ(rowsOf("RESULT", m_gone, "I"), 1);
        EXPECT_EQ(fileBytes(), before);
    }
}

TEST_F(RepairTest, FailedCompactionKeepsTheOriginalOpen) {
    ASSERT_TRUE(QDir().mkpath(kvr::services::RepairScratchPath()));
    const qint64 results = count(QStringLiteral("RESULT"));
    script().answer(MsgResult::Abort);

    EXPECT_FALSE(kvr::services::RepairDB(session(), owned()));

    const kvr::Session& s = session();
    ASSERT_TRUE(s.gDBOpen);
    EXPECT_EQ(s.gDBPath, m_file);
    EXPECT_EQ(workspace().currentSwimmer(), m_kept);
    EXPECT_EQ(count(QStringLiteral("ATHLETE")), 1);
    // Only the orphan's individual swim has gone.
    EXPECT_EQ(count(QStringLiteral("RESULT")), results - 1);
    EXPECT_TRUE(userDb().integrityCheck());
    EXPECT_EQ(script().last().title, QStringLiteral("Program Error"));
    EXPECT_EQ(script().messages().count(kCompleted), 0);
    EXPECT_TRUE(QFileInfo(kvr::services::RepairScratchPath()).isDir());
}

TEST_F(RepairTest, DamagedFileIsRebuiltFromWhatCanBeRead) {
    for (int i = 0; i < 400; ++i)
        addRow(QStringLiteral("ATHLETE"), {{"Last", QStringLiteral("Swimmer%1").arg(i)}, {"First", "Kim"}});
    // The root page of the swimmers' table is overwritten.
    const qint64 pageSize = userDb().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 root =
        userDb().scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Athlete'")).toLongLong();
    ASSERT_GT(root, 1);
    kvrtest::closeUserDatabase(session());
    {
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((root - 1) * pageSize + 8));
        f.write(QByteArray(int(pageSize) - 8, '\x5a'));
    }
    ASSERT_FALSE(kvr::db::Database::open(m_file)->integrityCheck());

    script().clear();
    ASSERT_TRUE(kvr::services::RepairDatabaseFile(m_file));

    // Every row of the damaged table is read from its leaf pages, which its root no longer reaches; the
    // original is kept.
    EXPECT_EQ(script().messages(), QStringList{kCompleted + QStringLiteral("\r\n\r\nThe damaged original is kept as ") +
                                               path(QStringLiteral("Family (damaged).mdb")) + QLatin1Char('.')});
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Family (damaged).mdb"))));

    std::shared_ptr<kvr::db::Database> database = kvr::db::Database::open(m_file);
    EXPECT_TRUE(database->integrityCheck());
    EXPECT_TRUE(kvr::sessions::IsValidDatabase(*database));
    EXPECT_TRUE(database->tableExists(QStringLiteral("RESULT")));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT")).toInt(), 5);
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM Athlete")).toInt(), 401);
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM Athlete WHERE First = 'Kim'")).toInt(), 400);
    database->close();
    EXPECT_FALSE(QFileInfo::exists(kvr::services::RepairScratchPath()));
    EXPECT_TRUE(open(m_file));
}

// A disk that fills while the compacted copy is written: the Program Error box says the disk is
// full and names the folder; the database is opened again as it was.
TEST_F(RepairTest, AFullDiskDuringTheCompactionIsNamedAndTheDatabaseKept) {
    const qint64 results = count(QStringLiteral("RESULT"));
    kvrtest::FullDisk disk(kvr::AppPaths::programFolder());
    disk.fill();
    script().answer(MsgResult::Abort);

    EXPECT_FALSE(kvr::services::RepairDB(session(), owned()));

    EXPECT_GT(disk.refusedWrites(), 0);
    disk.makeRoom();
    ASSERT_EQ(script().messages().size(), 1) << script().messages().join('\n').toStdString();
    EXPECT_EQ(script().last().title, QStringLiteral("Program Error"));
    EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("Disk is full. Continue?\r\n\r\n")));
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("Error Description: The disk that holds the folder ") +
                                              kvr::AppPaths::programFolder() + QStringLiteral(" is full")))
        << script().last().text.toStdString();
    ASSERT_TRUE(session().gDBOpen);
    EXPECT_EQ(count(QStringLiteral("RESULT")), results - 1);
    EXPECT_TRUE(userDb().integrityCheck());
    EXPECT_FALSE(QFileInfo::exists(kvr::services::RepairScratchPath()));
}

// --- A database that cannot be written ---

// The family's database in a folder of its own that is made read-only (a read-only disk where the
// test may mount one, else a folder without write permission), or a read-only file in a folder
// that can be written.
class ReadOnlyRepairTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        kvrtest::closeUserDatabase(session());
        m_folder = path(QStringLiteral("Locked"));
        m_disk = std::make_unique<kvrtest::SmallDisk>(m_folder, 16 * 1024 * 1024);
        m_locked = m_folder + QStringLiteral("/Family.mdb");
        ASSERT_TRUE(QFile::copy(m_file, m_locked));
    }
    void TearDown() override {
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(m_locked, QFile::ReadOwner | QFile::WriteOwner);
        RepairTest::TearDown();
        m_disk.reset();
    }
    // The system's reason given for the locked folder, or empty when it cannot be locked here.
    QString lockFolder() {
        if (m_disk->makeReadOnly()) return QStringLiteral("Read-only file system");
        if (::geteuid() == 0) return {};
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        return QStringLiteral("Permission denied");
    }
    QByteArray lockedBytes() const {
        QFile f(m_locked);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens the locked database, which says it cannot be written, and repairs it, which says why not
    // and changes nothing.
    void openAndRepair(const QString& refusal) {
        script().clear();
        ASSERT_TRUE(open(m_locked));
        EXPECT_EQ(script().messages(),
                  QStringList{refusal +
                              QStringLiteral("\r\n\r\nIt is opened, but nothing can be changed or saved in it.")});
        EXPECT_EQ(script().last().style, kvr::mb::OKOnly + kvr::mb::Exclamation);
        const QByteArray before = lockedBytes();
        script().clear();

        EXPECT_FALSE(kvr::services::RepairDB(session(), owned()));

        EXPECT_EQ(script().messages(), QStringList{refusal + QStringLiteral("\r\rThe database cannot be repaired or "
                                                                            "compacted. Nothing has been changed.")});
        EXPECT_TRUE(session().gDBOpen);
        EXPECT_EQ(session().gDBPath, m_locked);
        EXPECT_EQ(lockedBytes(), before);
        EXPECT_EQ(count(QStringLiteral("RESULT")), 5);
    }
    QString m_folder;
    QString m_locked;
    std::unique_ptr<kvrtest::SmallDisk> m_disk;
};

TEST_F(ReadOnlyRepairTest, AReadOnlyFolderIsNamedWhenOpenedAndRepaired) {
    const QString reason = lockFolder();
    if (reason.isEmpty()) GTEST_SKIP() << "a folder cannot be made read-only here";
    openAndRepair(QStringLiteral("The database ") + m_locked + QStringLiteral(" cannot be written: its folder ") +
                  m_folder + QStringLiteral(" does not allow changes (") + reason + QStringLiteral(")."));
}

TEST_F(ReadOnlyRepairTest, AReadOnlyFileIsNamedWhenOpenedAndRepaired) {
    if (::geteuid() == 0) GTEST_SKIP() << "the file's permissions do not hold for the superuser";
    QFile::setPermissions(m_locked, QFile::ReadOwner);
    openAndRepair(QStringLiteral("The database ") + m_locked +
                  QStringLiteral(" cannot be written: the file is read-only (Permission denied)."));
}

// --- A damaged page ---

// The family with 1,200 more swims of the kept swimmer, two splits each: the results table spans
// many pages. One of its leaf pages is overwritten with random bytes in the closed file.
class DamagedPageRepairTest : public RepairTest {
protected:
    struct Swim {
        qint32 athlete;
        QString kind;
        qint32 score;
        bool operator==(const Swim&) const = default;
    };

    void SetUp() override {
        RepairTest::SetUp();
        kvr::db::Transaction transaction(userDb());
        for (int i = 0; i < 1200; ++i) addResult(m_kept, "I", 5000 + i, 10 + i);
        for (int split = 1; split <= 2; ++split)
            userDb().execute(QStringLiteral("INSERT INTO SPLITS (SplitID, SplitIndex, Split) "
                                            "SELECT Result, ?, Score / 2 FROM RESULT"),
                             {split});
        transaction.commit();
        m_results = count(QStringLiteral("RESULT"));
        m_lastRowid = userDb().scalar(QStringLiteral("SELECT MAX(rowid) FROM RESULT")).toLongLong();
    }

    // Overwrites a leaf page of the results table (by default one in the middle) with random bytes in the
    // closed file, which is then opened again.
    void damageResultsPage(bool firstLeaf = false) {
        QList<qint64> leaves;
        kvr::db::RowSet pages = userDb().openRowSet(
            QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'RESULT' AND pagetype = 'leaf' ORDER BY pageno"));
        for (; !pages.eof(); pages.moveNext()) leaves << pages.value(0).toLongLong();
        ASSERT_GT(leaves.size(), 6);
        const qint64 pageSize = userDb().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        kvrtest::closeUserDatabase(session());
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 leaf = firstLeaf ? leaves.first() : leaves[leaves.size() / 2];
        m_rowsPerLeaf = m_results / leaves.size();
        ASSERT_TRUE(f.seek((leaf - 1) * pageSize));
        m_noiseAt = (leaf - 1) * pageSize;
        m_noise = QByteArray(int(pageSize), '\0');
        QRandomGenerator random(81);
        for (char& c : m_noise) c = char(random.bounded(256));
        ASSERT_EQ(f.write(m_noise), pageSize);
        f.close();
        ASSERT_TRUE(open(m_file));
        ASSERT_TRUE(workspace().setCurrentSwimmer(m_kept));
        script().clear();
    }

    // Overwrites the root page of the results table, an interior page, and the middle one of its leaves
    // with random bytes in the closed file, which is then opened again; the swims on that leaf are
    // m_leafSwims.
    void damageRootAndLeaf() {
        const qint64 root =
            userDb().scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'RESULT'")).toLongLong();
        ASSERT_EQ(userDb().scalar(QStringLiteral("SELECT pagetype FROM dbstat WHERE pageno = ?"), {root}).toString(),
                  QStringLiteral("internal"));
        QList<std::pair<qint64, qint64>> leaves; // page and rows, in the order of the keys
        kvr::db::RowSet pages = userDb().openRowSet(QStringLiteral(
            "SELECT pageno, ncell FROM dbstat WHERE name = 'RESULT' AND pagetype = 'leaf' ORDER BY path"));
        for (; !pages.eof(); pages.moveNext())
            leaves.append({pages.value(0).toLongLong(), pages.value(1).toLongLong()});
        ASSERT_GT(leaves.size(), 6);
        const qsizetype middle = leaves.size() / 2;
        qint64 before = 0;
        for (qsizetype i = 0; i < middle; ++i) before += leaves[i].second;
        kvr::db::RowSet lost = userDb().openRowSet(
            QStringLiteral("SELECT Result FROM RESULT ORDER BY rowid LIMIT ? OFFSET ?"),
            {leaves[middle].second, before});
        for (; !lost.eof(); lost.moveNext()) m_leafSwims << lost.value(0).toInt();
        ASSERT_EQ(m_leafSwims.size(), leaves[middle].second);
        const qint64 pageSize = userDb().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        kvrtest::closeUserDatabase(session());
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QRandomGenerator random(89);
        for (const qint64 page : {root, leaves[middle].first}) {
            QByteArray noise(int(pageSize), '\0');
            for (char& c : noise) c = char(random.bounded(256));
            ASSERT_TRUE(f.seek((page - 1) * pageSize));
            ASSERT_EQ(f.write(noise), pageSize);
        }
        f.close();
        ASSERT_TRUE(open(m_file));
        ASSERT_TRUE(workspace().setCurrentSwimmer(m_kept));
        script().clear();
    }

    // The swim of a row read as Result, Athlete, I_R, Score.
    static Swim swimOf(const kvr::db::RowSet& row) {
        return {row.value(1).toInt(), row.value(2).toString(), row.value(3).toInt()};
    }

    // The swims of the file that a read of each row on its own can return, by key.
    QMap<qint32, Swim> readableSwims(const QString& file) const {
        QMap<qint32, Swim> swims;
        std::shared_ptr<kvr::db::Database> database = kvr::db::Database::open(file, kvr::db::OpenMode::Shared);
        for (qint64 rowid = 1; rowid <= m_lastRowid; ++rowid) {
            try {
                kvr::db::RowSet row = database->openRowSet(
                    QStringLiteral("SELECT Result, Athlete, I_R, Score FROM RESULT WHERE rowid = ?"), {rowid});
                if (row.eof()) continue;
                swims.insert(row.value(0).toInt(), swimOf(row));
            } catch (const kvr::Error&) {
            }
        }
        database->close();
        return swims;
    }

    QMap<qint32, Swim> swimsNow() {
        QMap<qint32, Swim> swims;
        kvr::db::RowSet rows = userDb().openRowSet(QStringLiteral("SELECT Result, Athlete, I_R, Score FROM RESULT"));
        for (; !rows.eof(); rows.moveNext())
            swims.insert(rows.value(0).toInt(), swimOf(rows));
        return swims;
    }

    qint64 m_results = 0;
    qint64 m_lastRowid = 0;
    qint64 m_noiseAt = 0;
    qint64 m_rowsPerLeaf = 0;
    QByteArray m_noise;
    QList<qint32> m_leafSwims;
};

// A damaged root page hides every leaf of the results table: the rows of each intact leaf are all kept,
// and the message counts exactly the rows of the damaged leaf and their splits.
TEST_F(DamagedPageRepairTest, ADamagedRootAndLeafCostOnlyTheLeafsRows) {
    QMap<qint32, Swim> expected = swimsNow();
    damageRootAndLeaf();
    for (const qint32 swim : std::as_const(m_leafSwims)) expected.remove(swim);
    for (auto it = expected.begin(); it != expected.end();)
        it = it->athlete == m_gone && it->kind == QStringLiteral("I") ? expected.erase(it) : std::next(it);

    ASSERT_TRUE(kvr::services::RepairDB(session(), owned()));

    const QString report =
        QStringLiteral("The database was repaired, but not all of it could be read. These rows are not in the repaired "
                       "database:\rRESULT: %1 rows that could not be read\r"
                       "SPLITS: %2 rows that belonged to rows of RESULT that could not be read\r\r"
                       "The damaged original is kept as %3.")
            .arg(m_leafSwims.size())
            .arg(2 * m_leafSwims.size())
            .arg(path(QStringLiteral("Family (damaged).mdb")));
    EXPECT_EQ(script().messages(), QStringList{report});
    ASSERT_TRUE(session().gDBOpen);
    EXPECT_EQ(swimsNow(), expected);
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 2 * expected.size());
    EXPECT_TRUE(userDb().integrityCheck());
}

TEST_F(DamagedPageRepairTest, AFirstDamagedPageCostsOnlyItsOwnRowsAndNoneOfItsNoise) {
    // The swim of the deleted swimmer, among the first rows, is on the damaged page: it counts as unread.
    const QMap<qint32, Swim> before = swimsNow();
    damageResultsPage(true);

    ASSERT_TRUE(kvr::services::RepairDB(session(), owned()));

    // Every kept swim is one the file held (no bytes of the damaged page taken for a row), the rows after
    // the damaged page are all there, and what is missing is what the message counts.
    const QMap<qint32, Swim> after = swimsNow();
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) EXPECT_EQ(before.value(it.key()), *it);
    const qint64 lost = before.size() - after.size();
    EXPECT_GT(lost, 0);
    EXPECT_LE(lost, 2 * m_rowsPerLeaf);
    ASSERT_EQ(script().messages().size(), 1);
    const QString unread = QStringLiteral("RESULT: %1 rows that could not be read").arg(lost);
    EXPECT_TRUE(script().messages().first().contains(unread))
        << script().messages().first().toStdString();
}

TEST_F(DamagedPageRepairTest, KeepsEveryReadableRowAndTheOriginalAndSaysWhatIsLost) {
    damageResultsPage();
    QMap<qint32, Swim> expected = readableSwims(m_file);
    const qint64 unread = m_results - expected.size();
    ASSERT_GT(unread, 20);
    ASSERT_LT(unread, m_results / 4);
    // The repair removes the swim of the deleted swimmer as always.
    for (auto it = expected.begin(); it != expected.end();)
        it = it->athlete == m_gone && it->kind == QStringLiteral("I") ? expected.erase(it) : std::next(it);

    ASSERT_TRUE(kvr::services::RepairDB(session(), owned()));

    // The damaged page has cost no Program Error box, only the rows on it.
    const QString kept = path(QStringLiteral("Family (damaged).mdb"));
    const QString report =
        QStringLiteral("The database was repaired, but not all of it could be read. These rows are not in the repaired "
                       "database:\rRESULT: %1 rows that could not be read\r"
                       "SPLITS: %2 rows that belonged to rows of RESULT that could not be read\r\r"
                       "The damaged original is kept as %3.")
            .arg(unread)
            .arg(2 * unread)
            .arg(kept);
    EXPECT_EQ(script().messages(), QStringList{report});
    ASSERT_TRUE(session().gDBOpen);
    EXPECT_EQ(swimsNow(), expected);
    // Every split of a kept swim is kept, and the relation holds.
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 2 * expected.size());
    EXPECT_EQ(count(QStringLiteral("SPLITS WHERE SplitID NOT IN (SELECT Result FROM RESULT)")), 0);
    EXPECT_TRUE(userDb().relationExists(QStringLiteral("ResultsSplits")));
    EXPECT_TRUE(userDb().integrityCheck());
    EXPECT_EQ(count(QStringLiteral("ATHLETE")), 1);
    // The original is kept with its damaged page, and what could be read of it still can be.
    QFile original(kept);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.seek(m_noiseAt));
    EXPECT_EQ(original.read(m_noise.size()), m_noise);
    original.close();
    EXPECT_EQ(readableSwims(kept).size(), m_results - unread);
    EXPECT_FALSE(QFileInfo::exists(kvr::services::RepairScratchPath()));
}

TEST(FreeDiskSpace, IsALongOrTwoThousandMillion) {
    // Tests running beside this one write to the same disk, so the free space is read on either side of
    // the call and the answer must lie between the two readings, give or take what a test writes.
    const auto available = [] { return QStorageInfo(QDir::tempPath()).bytesAvailable(); };
    const qint64 before = available();
    const qint32 free = kvr::services::FreeDiskSpace(QDir::tempPath());
    const qint64 after = available();
    EXPECT_GT(free, 0);
    constexpr qint64 kLong = std::numeric_limits<qint32>::max();
    constexpr qint64 kSlack = 256LL << 20;
    if (std::min(before, after) > kLong) {
        EXPECT_EQ(free, 2000000000);
    } else if (std::max(before, after) <= kLong) {
        EXPECT_GE(free, std::min(before, after) - kSlack);
        EXPECT_LE(free, std::max(before, after) + kSlack);
    } else {
        // The free space crossed the largest Long while it was read: either answer is right.
        EXPECT_TRUE(free == 2000000000 || free >= kLong - kSlack);
    }
}

// --- Killing the program in the middle of a repair ---

// Runs in a child process only: repairs the database named by the parent and stops for good at the
// step it names, where the parent kills it.
TEST(RepairKillChild, RepairUntilKilled) {
    const QByteArray at = qgetenv("KVR_REPAIR_KILL_AT");
    if (at.isEmpty()) GTEST_SKIP() << "runs as the child of RepairKillTest";
    kvr::Workspace owner(kvr::session());
    ASSERT_TRUE(owner.openDatabase(QString::fromLocal8Bit(qgetenv("KVR_REPAIR_DB"))));
    kvr::services::RepairHooks hooks;
    hooks.reached = [&](RepairStep step) {
        if (int(step) != at.toInt()) return;
        std::fputs("REACHED\n", stdout);
        std::fflush(stdout);
        for (;;) ::pause();
    };
    hooks.database.owner = &owner;
    kvr::services::RepairDB(kvr::session(), hooks);
    ADD_FAILURE() << "the step was never reached";
}

class RepairKillTest : public RepairTest {};

TEST_F(RepairKillTest, DatabaseSurvivesSigkillAtEveryStep) {
    const qint64 results = count(QStringLiteral("RESULT"));
    kvrtest::closeUserDatabase(session());
    for (const RepairStep step : {RepairStep::OrphansDeleted, RepairStep::Closed, RepairStep::CopyWritten,
                                  RepairStep::Replaced, RepairStep::Reopened, RepairStep::Ranked}) {
        SCOPED_TRACE(int(step));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KVR_REPAIR_KILL_AT"), QString::number(int(step)));
        env.insert(QStringLiteral("KVR_REPAIR_DB"), m_file);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RepairKillChild.RepairUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        while (!out.contains("REACHED") && child.state() == QProcess::Running) {
            child.waitForReadyRead(60000);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("REACHED")) << out.toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished());
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        // The whole copy a repair killed after writing it left goes at the next start.
        if (step == RepairStep::CopyWritten) {
            EXPECT_TRUE(QFileInfo::exists(kvr::services::RepairScratchPath()));
        }
        kvr::backup::RemoveLeftoversAtStart({});
        EXPECT_FALSE(QFileInfo::exists(kvr::services::RepairScratchPath()));

        // The file is whole and opens as the session's database with every swimmer and swim kept
        // (only the orphan's individual swim is gone).
        std::shared_ptr<kvr::db::Database> database = kvr::db::Database::open(m_file);
        EXPECT_TRUE(kvr::sessions::IsValidDatabase(*database));
        EXPECT_TRUE(database->integrityCheck());
        EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM ATHLETE")).toInt(), 1);
        EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT")).toLongLong(), results - 1);
        database->close();
        ASSERT_TRUE(open(m_file));
        kvrtest::closeUserDatabase(session());
    }
    // A copy left behind by a killed run does not stop the next repair.
    ASSERT_TRUE(open(m_file));
    script().clear();
    EXPECT_TRUE(kvr::services::RepairDB(session(), owned()));
    EXPECT_EQ(script().messages(), QStringList{kCompleted});
    EXPECT_FALSE(QFileInfo::exists(kvr::services::RepairScratchPath()));
}

} // namespace
