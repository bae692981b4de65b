#include "ReportTablesExpected.h"
#include "ReportsDatabaseTexts.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/StatusTarget.h"
#include "core/schema/ReportTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

using namespace kvr;

namespace {

// Every table of a complete reports database: the work tables, the copies of user tables, the
// report header, and the workout report tables.
const QStringList kAllTables = {
    "RATHINFO", "ATHRECR", "REVENT",  "RPTTSTD", "RMEETI",   "RTT4ONE",  "MEET",      "CALENDAR",   "TEAM",
    "IMPRULES", "RSPLITS", "RSPREAD", "HEALTH",  "RPTWINRV", "RPTISDIN", "DKLOGBOOK", "PARAMETERS", "DKSTATS",
};

// Keeps the status texts it is shown.
struct RecordedStatus : StatusTarget {
    QStringList texts;
    void showStatus(const QString& text) override { texts << text; }
};

class ReportCheckTest : public kvrtest::TempHomeTest {
protected:

    QString reportsFile() const { return programFolder() + QStringLiteral("/Reports/KVRReports.MDB"); }
    QString scratchFile() const { return programFolder() + QStringLiteral("/Reports/KVRNEWRPT.MDB"); }
    db::Database& reports() { return *session().gReportsDB; }

    // Ends the session's hold on the reports database, as the program's end does.
    void closeReports() {
        session().gReportsDB->close();
        session().gReportsDB.reset();
        kvrtest::script().clear();
    }

    static ino_t inode(const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
    }

    static void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QStringList storedTables() {
        QStringList names;
        for (const QString& n : reports().tableNames()) names << n.toUpper();
        names.sort();
        return names;
    }

    qint64 count(const QString& table) {
        return reports().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
};

TEST_F(ReportCheckTest, FirstCheckCreatesFolderEveryTableAndCompactsTheNewFile) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    // No Reports folder yet (the shipped templates go there too).
    QDir(programFolder() + QStringLiteral("/Reports")).removeRecursively();
    RecordedStatus status;
    const QStringList& shown = status.texts;

    ASSERT_TRUE(basSetup::CheckReportTables(session(), &status));

    EXPECT_TRUE(kvrtest::script().messages().isEmpty()) << kvrtest::script().messages().join('|').toStdString();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Checking Report tables..."));
    // The workout report tables are checked under the same target.
    EXPECT_TRUE(shown.contains(QStringLiteral("Checking DK Report tables...")));
    EXPECT_TRUE(QFileInfo(reportsFile()).isFile());
    EXPECT_FALSE(QFileInfo::exists(scratchFile()));
    ASSERT_TRUE(session().gReportsDB && session().gReportsDB->isOpen());
    EXPECT_EQ(QFileInfo(reports().path()).canonicalFilePath(), QFileInfo(reportsFile()).canonicalFilePath());

    QStringList expected = kAllTables;
    expected.sort();
    EXPECT_EQ(storedTables(), expected);
    for (const reporttest::ExpectedTable& table : reporttest::expectedTables())
        reporttest::expectTableAsSpecified(reports(), table);
    EXPECT_EQ(count(QStringLiteral("RPTWINRV")), 0);
    EXPECT_GT(count(QStringLiteral("IMPRULES")), 0);
}

TEST_F(ReportCheckTest, NewFileIsCompactedThroughTheScratchFile) {
    QDir().mkpath(programFolder() + QStringLiteral("/Reports"));
    writeFile(scratchFile(), "left over");
    AppPaths::installProgramFiles();

    ASSERT_TRUE(basSetup::CheckReportTables(session()));

    // The stale scratch file was cleared for the copy, and the copy took the database's place.
    EXPECT_FALSE(QFileInfo::exists(scratchFile()));
    EXPECT_TRUE(reports().integrityCheck());
    EXPECT_EQ(storedTables().size(), kAllTables.size());
}

TEST_F(ReportCheckTest, ExistingFileLackingOneTableGetsOnlyThatTableWithoutCompaction) {
    AppPaths::installProgramFiles();
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    reports().execute(QStringLiteral("INSERT INTO RMEETI (SPLIT, MEET) VALUES (1, 'Kept')"));
    reports().dropTable(QStringLiteral("RSPREAD"));
    closeReports();
    writeFile(scratchFile(), "left over");
    const ino_t before = inode(reportsFile());
    RecordedStatus status;
    const QStringList& shown = status.texts;

    ASSERT_TRUE(basSetup::CheckReportTables(session()));

    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_TRUE(shown.isEmpty()); // no status texts without the flag
    EXPECT_EQ(inode(reportsFile()), before);
    EXPECT_TRUE(QFileInfo::exists(scratchFile()));
    EXPECT_EQ(storedTables().size(), kAllTables.size());
    const auto tables = reporttest::expectedTables();
    const auto spread = std::find_if(tables.begin(), tables.end(), [](const auto& t) { return t.name == "RSPREAD"; });
    ASSERT_NE(spread, tables.end());
    reporttest::expectTableAsSpecified(reports(), *spread);
    EXPECT_EQ(reports().scalar(QStringLiteral("SELECT MEET FROM RMEETI WHERE SPLIT = 1")).toString(),
              QStringLiteral("Kept"));
}

TEST_F(ReportCheckTest, FilesAreFoundWhateverTheirLetterCase) {
    AppPaths::installProgramFiles();
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    closeReports();
    ASSERT_TRUE(QDir(programFolder()).rename(QStringLiteral("Reports"), QStringLiteral("reports")));
    const QString lower = programFolder() + QStringLiteral("/reports/kvrreports.mdb");
    ASSERT_TRUE(QFile::rename(programFolder() + QStringLiteral("/reports/KVRReports.MDB"), lower));
    const ino_t before = inode(lower);

    ASSERT_TRUE(basSetup::CheckReportTables(session()));

    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter("reports", Qt::CaseInsensitive),
              QStringList{QStringLiteral("reports")});
    EXPECT_EQ(QDir(programFolder() + QStringLiteral("/reports")).entryList({QStringLiteral("*.mdb")}, QDir::Files),
              QStringList{"kvrreports.mdb"});
    EXPECT_EQ(inode(lower), before);
}

TEST_F(ReportCheckTest, CompactionReplacesTheFileOnlyWithAGoodCopy) {
    AppPaths::installProgramFiles();
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    reports().execute(QStringLiteral("INSERT INTO RMEETI (SPLIT, MEET) VALUES (1, 'Kept')"));

    const ino_t before = inode(reportsFile());
    EXPECT_TRUE(schema::compactReportsDatabase(session()));
    EXPECT_NE(inode(reportsFile()), before);
    EXPECT_FALSE(QFileInfo::exists(scratchFile()));
    ASSERT_TRUE(session().gReportsDB->isOpen());
    EXPECT_EQ(count(QStringLiteral("RMEETI")), 1);

    // A scratch name that cannot be written: the old file stays and is open again.
    ASSERT_TRUE(QDir().mkpath(scratchFile()));
    const ino_t kept = inode(reportsFile());
    EXPECT_FALSE(schema::compactReportsDatabase(session()));
    EXPECT_EQ(inode(reportsFile()), kept);
    ASSERT_TRUE(session().gReportsDB->isOpen());
    EXPECT_EQ(count(QStringLiteral("RMEETI")), 1);
    EXPECT_EQ(storedTables().size(), kAllTables.size());
}

TEST_F(ReportCheckTest, ImportReasonsAreLoadedWhenEverTheTableIsEmpty) {
    // No reasons file: the check says so, names the load, and still makes the later tables.
    ASSERT_FALSE(basSetup::CheckReportTables(session()));
    EXPECT_EQ(kvrtest::script().messages(),
              (QStringList{QStringLiteral("Required KVR-Eimprul.txt file not found."),
                           QStringLiteral("Problem Creating the Report Import Reasons Table\r\n")}));
    EXPECT_EQ(storedTables().size(), kAllTables.size());
    EXPECT_EQ(count(QStringLiteral("IMPRULES")), 0);
    closeReports();

    // The file is back: the empty table is loaded at the next check.
    ASSERT_TRUE(AppPaths::installProgramFiles());
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    QStringList codes;
    for (db::RowSet rows = reports().openRowSet(QStringLiteral("SELECT REASON FROM IMPRULES")); !rows.eof();
         rows.moveNext())
        codes << rows.value(0).toString();
    codes.sort();
    // The reason codes the results-file import writes.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("1"), QStringLiteral("Y")}));
    closeReports();

    // A loaded table is not read again, so the file may go.
    QFile::remove(programFolder() + QStringLiteral("/KVR-Eimprul.txt"));
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    EXPECT_EQ(count(QStringLiteral("IMPRULES")), 2);
}

// A file found complete is recorded; the next start finds it unchanged and does not check its
// tables (the workout tables' step is not shown), yet every table is there when used. A change by
// anything else makes the next start check it again.
TEST_F(ReportCheckTest, AFileFoundCompleteIsNotCheckedAgainUntilItChanges) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    const QString dkStep = QStringLiteral("Checking DK Report tables...");
    const auto check = [&] {
        RecordedStatus status;
        EXPECT_TRUE(basSetup::CheckReportTables(session(), &status));
        EXPECT_EQ(status.texts.value(0), QStringLiteral("Checking Report tables..."));
        return status.texts.contains(dkStep);
    };
    EXPECT_TRUE(check());
    closeReports();

    EXPECT_FALSE(check());
    ASSERT_TRUE(session().gReportsDB && session().gReportsDB->isOpen());
    EXPECT_EQ(storedTables().size(), kAllTables.size());
    EXPECT_EQ(count(QStringLiteral("IMPRULES")), 2);
    reports().execute(QStringLiteral("INSERT INTO RMEETI (SPLIT, MEET) VALUES (1, 'Unrecorded')"));
    closeReports();

    // Changed after the record (the row above): checked again, and recorded again.
    EXPECT_TRUE(check());
    closeReports();
    EXPECT_FALSE(check());
    closeReports();

    // Another program takes a table away.
    {
        auto other = db::Database::open(reportsFile());
        other->dropTable(QStringLiteral("RSPREAD"));
        other->close();
    }
    EXPECT_TRUE(check());
    EXPECT_EQ(storedTables().size(), kAllTables.size());
}

// The program's end records a file its reports changed, unless a table or the import reasons went.
TEST_F(ReportCheckTest, TheEndRecordsAFileStillComplete) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    struct Case {
        const char* label;
        const char* sql; // the session's change
        bool recorded;
    };
    const Case cases[] = {
        {"report rows", "INSERT INTO RMEETI (SPLIT, MEET) VALUES (1, 'Filled')", true},
        {"a table dropped", "DROP TABLE RSPLITS", false},
        {"reasons emptied", "DELETE FROM IMPRULES", false},
        {"a reason lost", "DELETE FROM IMPRULES WHERE REASON = 'Y'", false},
        {"a reason changed", "UPDATE IMPRULES SET \"DESC\" = 'Changed' WHERE REASON = '1'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(basSetup::CheckReportTables(session()));
        reports().execute(QString::fromLatin1(c.sql));
        basSetup::RememberReportTables(session());
        closeReports();

        RecordedStatus status;
        ASSERT_TRUE(basSetup::CheckReportTables(session(), &status));
        EXPECT_EQ(status.texts.contains(QStringLiteral("Checking DK Report tables...")), !c.recorded);
        EXPECT_EQ(storedTables().size(), kAllTables.size());
        EXPECT_EQ(count(QStringLiteral("IMPRULES")), 2);
        EXPECT_EQ(count(QStringLiteral("IMPRULES WHERE \"DESC\" = 'Changed'")), 0);
        closeReports();
    }
}

// A file damaged after it was recorded, its time put back, is trusted at the start; the first report
// finds the damage before it writes there, drops the record and offers to build the file anew, and
// on No makes the offer again at the next report, not a program error.
TEST_F(ReportCheckTest, AReportFindsAFileDamagedSinceTheStartTrustedIt) {
    ASSERT_TRUE(AppPaths::installProgramFiles());
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    const qint64 root =
        reports().scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'CALENDAR'")).toLongLong();
    const qint64 pageSize = reports().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    closeReports();
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(reportsFile()).constData(), &before), 0);
    {
        QFile f(reportsFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((root - 1) * pageSize));
        QByteArray noise(int(pageSize), '\0');
        for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = char((i * 37 + 11) % 251);
        ASSERT_EQ(f.write(noise), pageSize);
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(reportsFile()).constData(), times, 0), 0);
    const QString record = reportsFile() + QStringLiteral(".checked");

    RecordedStatus status;
    ASSERT_TRUE(basSetup::CheckReportTables(session(), &status));
    EXPECT_FALSE(status.texts.contains(QStringLiteral("Checking DK Report tables...")));

    const QString offer = QStringLiteral("Build it anew now? Only the report work tables are kept there; your "
                                         "databases are not touched.");
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        kvrtest::script().clear();
        kvrtest::script().answer(answer);
        db::Database* ready = basSetup::ReportTablesForRun(session());
        ASSERT_EQ(kvrtest::script().messages().size(), 1);
        const QString text = kvrtest::script().messages().first();
        EXPECT_TRUE(text.startsWith(QStringLiteral("The reports database cannot be used:\r\n") + reportsFile() +
                                    QStringLiteral("\r\nThe file is damaged")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(offer)) << text.toStdString();
        if (answer == MsgResult::No) {
            EXPECT_EQ(ready, nullptr);
            EXPECT_FALSE(QFileInfo::exists(record));
            continue;
        }
        ASSERT_NE(ready, nullptr);
        ready->execute(QStringLiteral("DELETE FROM CALENDAR"));
        EXPECT_TRUE(ready->integrityCheck());
        EXPECT_EQ(storedTables().size(), kAllTables.size());
        EXPECT_EQ(count(QStringLiteral("IMPRULES")), 2);
    }
}

TEST_F(ReportCheckTest, AFileThatIsNoDatabaseIsNamedWithItsCauseAndBuiltAnewOnYes) {
    AppPaths::installProgramFiles();
    writeFile(reportsFile(), QByteArray(4096, 'x'));
    const QString expected = reporttest::unusableReportsDatabase(reportsFile());

    // No: nothing is changed and the start goes on without it.
    kvrtest::script().answer(MsgResult::No);
    EXPECT_FALSE(basSetup::CheckReportTables(session()));
    ASSERT_EQ(kvrtest::script().messages(), QStringList{expected});
    EXPECT_EQ(kvrtest::script().last().style, mb::YesNo + mb::Exclamation);
    EXPECT_FALSE(session().gReportsDB);
    EXPECT_EQ(QFileInfo(reportsFile()).size(), 4096);

    // Yes: the file is built anew with every table, as the repair of a database does.
    kvrtest::script().clear();
    kvrtest::script().answer(MsgResult::Yes);
    EXPECT_TRUE(basSetup::CheckReportTables(session()));
    EXPECT_EQ(kvrtest::script().messages(), QStringList{expected});
    ASSERT_TRUE(session().gReportsDB && session().gReportsDB->isOpen());
    EXPECT_EQ(storedTables().size(), kAllTables.size());
    EXPECT_EQ(count(QStringLiteral("IMPRULES")), 2);
}

TEST_F(ReportCheckTest, AReportMakesAWorkTableDroppedByAnotherProgramAgain) {
    AppPaths::installProgramFiles();
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    const QString record = reportsFile() + QStringLiteral(".checked");
    ASSERT_TRUE(QFileInfo::exists(record));
    for (const char* table : {"MEET", "RPTWINRV", "IMPRULES", "DKSTATS"})
        reports().execute(QStringLiteral("DROP TABLE ") + QString::fromLatin1(table));

    db::Database* ready = basSetup::ReportTablesForRun(session());
    EXPECT_EQ(ready, session().gReportsDB.get());
    EXPECT_TRUE(kvrtest::script().messages().isEmpty()) << kvrtest::script().messages().join('|').toStdString();
    EXPECT_EQ(storedTables().size(), kAllTables.size());
    EXPECT_EQ(count(QStringLiteral("IMPRULES")), 2);
    // The file is not the one found complete: the next start reads its tables.
    EXPECT_FALSE(QFileInfo::exists(record));

    // A report's run with every table in place reads the names only.
    EXPECT_EQ(basSetup::ReportTablesForRun(session()), session().gReportsDB.get());
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
}

TEST_F(ReportCheckTest, RebuildStartsAnEmptyDatabaseWithEveryTable) {
    AppPaths::installProgramFiles();
    ASSERT_TRUE(basSetup::CheckReportTables(session()));
    reports().execute(QStringLiteral("INSERT INTO RMEETI (SPLIT, MEET) VALUES (1, 'Gone')"));

    basSetup::RebuildReportsDB(session());

    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
    ASSERT_TRUE(session().gReportsDB && session().gReportsDB->isOpen());
    EXPECT_EQ(storedTables().size(), kAllTables.size());
    EXPECT_EQ(count(QStringLiteral("RMEETI")), 0);
    EXPECT_EQ(count(QStringLiteral("IMPRULES")), 2);
    EXPECT_FALSE(QFileInfo::exists(scratchFile()));
}

} // namespace
