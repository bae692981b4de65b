/*
 * Checks how a user database is created, how the first open completes it, and how single tables,
 * codes, fields and the results-to-splits relation are added. A new database starts with the core
 * tables from CreateNewDatabase; CheckUserTables then adds whatever is missing, including the
 * relation. The helpers createUserDatabase and completeUserDatabase stand for these two stages and
 * share m_db and m_dbPath. Failures are provoked with a file size limit, a view holding a table's
 * name, a dropped table or a closed database, and are then checked through the return value and
 * the recorded messages.
 */
#include "core/app/AppPaths.h"
#include "support/SessionDatabase.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/UserTables.h"
#include "core/schema/WorkoutTables.h"
#include "platform/db/RowSet.h"

#include "SchemaTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

using namespace kvr;
using namespace schematest;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The core tables a new database gets; the rest come with its first open.
const QStringList kCoreTables = {"CUSTOMAGEGROUP", "ATHINFO", "ATHLETE",  "ATHRECR", "CODE",
                                 "ENTRY",          "JOURNAL", "MEET",     "MTEVENT", "MTEVENTE",
                                 "OPTIONS",        "RESULT",  "SPLITS",   "STDNAME", "FAVORITES"};
// These names are in upper case because tables() returns them that way, whatever spelling the
// database stores.
const QStringList kOpenTables = {"TEAM", "TBLCOMMENTS", "TBLEVENTS", "TBLHEALTH", "CUSTOMRPTS", "TBLWEBPAGES"};

struct Creator {
    const char* table;
    // A plain function pointer is enough, since a lambda without captures converts to one. That
    // lets creators with an extra flag, and CODE with its separate filling step, stand in the same
    // list.
    bool (*create)(db::Database&);
};
// Every user table with a creator that builds it as a new database has it.
const Creator kCreators[] = {
    {"ATHINFO", basSetup::CreateAthInfoTable},
    {"ATHLETE", basSetup::CreateAthleteTable},
    {"ATHRECR", [](db::Database& d) { return basSetup::CreateAthRecrTable(d, false); }},
    {"CODE", [](db::Database& d) { return basSetup::CreateCodeTable(d, false) && basSetup::PopulateCodeTable(d); }},
    {"CUSTOMAGEGROUP", basSetup::CreateCustomAgeGroupTable},
    {"ENTRY", basSetup::CreateEntryTable},
    {"JOURNAL", basSetup::CreateJournalTable},
    {"MEET", [](db::Database& d) { return basSetup::CreateMeetTable(d, false); }},
    {"MTEVENT", basSetup::CreateMtEventTable},
    {"MTEVENTE", basSetup::CreateMtEventETable},
    {"OPTIONS", basSetup::CreateOptionsTable},
    {"FAVORITES", basSetup::CreateFavoritesTable},
    {"TEAM", [](db::Database& d) { return basSetup::CreateTeamTable(d, false); }},
    {"TBLCOMMENTS", basSetup::CreatetblComments},
    {"TBLEVENTS", basSetup::CreatetblEvents},
    {"TBLHEALTH", basSetup::CreatetblHealth},
    {"RESULT", basSetup::CreateResultTable},
    {"SPLITS", basSetup::CreateSplitsTable},
    {"STDNAME", basSetup::CreateStdNameTable},
    {"CUSTOMRPTS", basSetup::CreateCustomRptsTable},
    {"TBLWEBPAGES", basSetup::CreateWebPagesTable},
};

// "TYPE ABBR DESC" of the CODE rows in stored order.
QStringList codeRows(db::Database& database) {
    QStringList out;
    // Ordering by the CODE column returns the rows in the order they were added, so the expected
    // lists also fix the order in which the defaults are written.
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT * FROM CODE ORDER BY CODE"));
    if (rows.recordCount() == 0) return out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << rows.value(QStringLiteral("TYPE")).toString() + QLatin1Char(' ') +
                   rows.value(QStringLiteral("ABBR")).toString() + QLatin1Char(' ') +
                   rows.value(QStringLiteral("DESC")).toString();
    return out;
}

QStringList meetTypes(db::Database& database) {
    QStringList out;
    // Only the codes of TYPE 3 are taken, sorted by abbreviation. AG therefore comes before HS
    // here, while codeRows lists HS first.
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT * FROM CODE WHERE TYPE = 3 ORDER BY ABBR"));
    if (rows.recordCount() == 0) return out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out << rows.value(QStringLiteral("ABBR")).toString();
    return out;
}

class UserDatabaseTest : public kvrtest::TempHomeTest {
protected:
    QString dbPath(const char* name = "Smith.mdb") const { return path(QString::fromLatin1(name)); }
    db::Database& userDb() { return *m_db; }
    QStringList tables() { return upperNames(userDb().tableNames()); }

    // The database under test, made and checked by the schema code alone (no session holds it).
    std::shared_ptr<db::Database> m_db;
    QString m_dbPath;
    // Creates a new user database at path with its core tables as m_db.
    bool createUserDatabase(const QString& file) {
        // The path is remembered even if creation fails or throws, so that completeUserDatabase
        // can be pointed at the same file afterwards.
        m_dbPath = file;
        m_db = basSetup::CreateNewDatabase(file);
        return m_db != nullptr;
    }
    // Opens (or creates) the file at m_dbPath into m_db and creates every missing user table.
    bool completeUserDatabase() {
        // A missing file is created empty, without the core tables. CheckUserTables then has to
        // build CODE itself, which gives other rows than CreateNewDatabase does, so the two ways
        // in are tested separately.
        m_db = QFile::exists(m_dbPath) ? db::Database::open(m_dbPath, db::OpenMode::Exclusive)
                                       : db::Database::create(m_dbPath);
        return basSetup::CheckUserTables(*m_db);
    }
};

// --- CreateNewDatabase ---

TEST_F(UserDatabaseTest, ANewDatabaseHasTheCoreTablesAndFourCodes) {
    ASSERT_TRUE(createUserDatabase(dbPath()));
    EXPECT_EQ(m_db->path(), dbPath());
    ASSERT_TRUE(m_db && m_db->isOpen());
    EXPECT_TRUE(QFile::exists(dbPath()));

    EXPECT_EQ(tables(), upperNames(kCoreTables));
    // The relation is not part of creation; it is added when the database is first opened and
    // checked.
    EXPECT_FALSE(userDb().relationExists(QStringLiteral("ResultsSplits")));
    EXPECT_EQ(codeRows(userDb()),
              QStringList({"3 HS High School", "3 AG Age Group", "4 JV Junior Varsity", "4 VR Varsity"}));
    EXPECT_EQ(meetTypes(userDb()), QStringList({"AG", "HS"}));
    // The marker the open looks for.
    EXPECT_EQ(userDb().fieldNames(QStringLiteral("ATHLETE")).last(), QStringLiteral("KVR2000"));
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(UserDatabaseTest, AnExistingFileIsLeftToTheCaller) {
    ASSERT_TRUE(createUserDatabase(dbPath()));
    // Only the handle is let go; the file stays on disk and is what the second creation runs into.
    m_db.reset();
    // An existing file is answered with an exception and not with a message, which leaves it to
    // the caller to decide what the user is told.
    EXPECT_THROW(createUserDatabase(dbPath()), Error);
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

// Limits the size of any file the process writes, as a full disk would, until destroyed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write
        // fails with an error instead, and the database engine can report it.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary
        // process could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the old handler returns. In the other order a write in
        // between could still raise the signal with its default action in force.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the saved limit when it is destroyed, while the original is still meant
    // to hold it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(UserDatabaseTest, ADiskFullWhileCreatingNamesTheTableThatFailed) {
    // Room for an empty database file, none for its first table.
    db::Database::create(dbPath("Empty.mdb"))->close();
    // The limit is measured from a real empty database, so it follows the engine's file format and
    // needs no fixed number here.
    const qint64 emptySize = QFileInfo(dbPath("Empty.mdb")).size();
    bool created = true;
    {
        // The limit is confined to this block, so the checks afterwards can open the file and
        // write as usual.
        FileSizeLimit limit{static_cast<rlim_t>(emptySize)};
        created = createUserDatabase(dbPath());
    }
    EXPECT_FALSE(created);
    // The refused database is handed to no one; its file is left without the table.
    EXPECT_FALSE(m_db);
    const std::shared_ptr<db::Database> left = db::Database::open(dbPath(), db::OpenMode::Exclusive);
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->tableExists(QStringLiteral("CUSTOMAGEGROUP")));
    left->close();
    const QStringList messages = kvrtest::script().messages();
    // Two layers report the one failure: first the table's creator with its own name as the
    // source, then the creation of the database with the name of the table. CUSTOMAGEGROUP is
    // named because it is the first table to be created.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(kvrtest::script().calls().at(0).title, QStringLiteral("Program Error"));
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("basSetup.CreateCustomAgeGroupTable")));
    EXPECT_EQ(messages.at(1), QStringLiteral("Problem Creating the Age Group Table Table") + kCRLF);
    EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("KVR-E"));
}

// --- CheckUserTables ---

TEST_F(UserDatabaseTest, TheFirstOpenCompletesANewDatabase) {
    ASSERT_TRUE(createUserDatabase(dbPath()));
    // The new database is closed first, so that the next call works on what was stored in the
    // file.
    m_db.reset();
    ASSERT_TRUE(completeUserDatabase());

    const QStringList after = tables();
    for (const QString& t : kCoreTables + kOpenTables) EXPECT_TRUE(after.contains(t)) << t.toStdString();
    // Creation left the relation out, so its presence here is the work of the first open.
    EXPECT_TRUE(userDb().relationExists(QStringLiteral("ResultsSplits")));
    // Codes of the new database are kept as they were.
    EXPECT_EQ(codeRows(userDb()).size(), 4);
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(UserDatabaseTest, NoFileMakesACompleteDatabaseWithTheRebuiltCodes) {
    // Only the path is set and no file is made, which sends completeUserDatabase down its creating
    // branch.
    m_dbPath = dbPath();
    ASSERT_TRUE(completeUserDatabase());
    EXPECT_TRUE(QFile::exists(dbPath()));
    const QStringList after = tables();
    for (const QString& t : kCoreTables + kOpenTables) EXPECT_TRUE(after.contains(t)) << t.toStdString();
    EXPECT_TRUE(userDb().relationExists(QStringLiteral("ResultsSplits")));
    // Built by the check of a database without CODE, the table holds two HS rows, under TYPE 0 and
    // TYPE 3, and not the four codes of a new database. Later tests tell a rebuilt CODE from a
    // kept one by this difference, 2 rows against 4.
    EXPECT_EQ(codeRows(userDb()), QStringList({"0 HS High School", "3 HS High School"}));
    EXPECT_EQ(meetTypes(userDb()), QStringList({"HS"}));
}

TEST_F(UserDatabaseTest, AMissingTableComesBackAloneAndTheRestIsUntouched) {
    // Every table built by its own creator (CODE with the four codes of a new database), a meet
    // row to show that nothing else is rebuilt, and the workout tables.
    const QString full = dbPath("Full.mdb");
    m_db = db::Database::create(full);
    for (const Creator& c : kCreators) ASSERT_TRUE(c.create(*m_db));
    addRow(userDb(), QStringLiteral("MEET"), {{"MName", "Kept"}});
    ASSERT_TRUE(basDKUtil::CheckDKTables(*m_db));
    // Taken after the workout tables are in, so this list is what every repaired copy has to
    // match.
    const QStringList complete = tables();
    m_db.reset();

    for (const Creator& missing : kCreators) {
        SCOPED_TRACE(missing.table);
        const QString file = dbPath("Partial.mdb");
        // The handle from the previous round is dropped before its file is removed and replaced.
        m_db.reset();
        // QFile::copy does not overwrite, so the second round would fail if the previous copy were
        // still there.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(full, file));
        m_dbPath = file;
        m_db = db::Database::open(file);
        userDb().dropTable(QString::fromLatin1(missing.table));
        // Confirms that the table is really gone; otherwise the round would pass without testing
        // any repair.
        ASSERT_FALSE(basSetup::TableExists(*m_db, QString::fromLatin1(missing.table)));

        ASSERT_TRUE(completeUserDatabase());
        EXPECT_EQ(tables(), complete);
        const QLatin1String name(missing.table);
        // The MEET row is lost only in the round that drops MEET itself. In all other rounds it
        // must survive, which shows that tables already present are not rebuilt.
        EXPECT_EQ(rowCount(userDb(), QStringLiteral("MEET")), name == QLatin1String("MEET") ? 0 : 1);
        // When CODE is the missing table it comes back with the two rebuilt rows; otherwise the
        // four original ones are kept.
        EXPECT_EQ(codeRows(userDb()).size(), name == QLatin1String("CODE") ? 2 : 4);
        // This also has to hold in the rounds that drop RESULT or SPLITS, the two tables the
        // relation joins.
        EXPECT_TRUE(userDb().relationExists(QStringLiteral("ResultsSplits")));
    }
    m_db.reset();
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(UserDatabaseTest, ACompleteDatabaseOnlyPassesTheChecks) {
    m_dbPath = dbPath();
    ASSERT_TRUE(completeUserDatabase());
    addRow(userDb(), QStringLiteral("ATHLETE"), {{"Last", "Smith"}});
    const QStringList before = tables();
    // Holding on to the first handle keeps its object alive. Otherwise the second one could be
    // created at the same address, and the comparison below would say nothing.
    const auto firstHandle = m_db;

    ASSERT_TRUE(completeUserDatabase());
    EXPECT_NE(m_db, firstHandle); // its own open of the file
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(rowCount(userDb(), QStringLiteral("ATHLETE")), 1);
    // Two rows, since this database began without a file and had its codes built by the check. A
    // second pass must neither add to them nor replace them.
    EXPECT_EQ(codeRows(userDb()).size(), 2);
    EXPECT_TRUE(userDb().relationExists(QStringLiteral("ResultsSplits")));
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(UserDatabaseTest, AFailingCreatorIsReportedOnce) {
    ASSERT_TRUE(createUserDatabase(dbPath()));
    // Something that is not a table holds the name, so creating the table fails.
    userDb().execute(QStringLiteral("CREATE VIEW tblWebPages AS SELECT 1 AS x"));
    // The view is now stored in the file, and the handle is dropped so that the check opens it
    // anew.
    m_db.reset();

    EXPECT_FALSE(completeUserDatabase());
    const QStringList messages = kvrtest::script().messages();
    // Exactly two messages are expected: the creator's own error and one closing message from the
    // check. A third would mean that the same failure was reported again on its way up.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(kvrtest::script().calls().at(0).title, QStringLiteral("Program Error"));
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("basSetup.CreateWebPagesTable")));
    EXPECT_EQ(messages.at(1), QStringLiteral("Didn't create Database"));
    EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("KVR-E"));
    EXPECT_EQ(kvrtest::script().last().style, mb::OKOnly);
    // An error number of 0 in a message would mean that it was composed after the error had
    // already been cleared.
    EXPECT_FALSE(messages.join(QString()).contains(QStringLiteral("Error Number: 0")));
}

TEST_F(UserDatabaseTest, TableNamesAreTestedInUpperCase) {
    m_db = db::Database::create(dbPath());
    ASSERT_TRUE(basSetup::CreateAthleteTable(*m_db));
    ASSERT_TRUE(basSetup::CreateWebPagesTable(*m_db));
    EXPECT_TRUE(basSetup::TableExists(*m_db, QStringLiteral("ATHLETE")));
    EXPECT_TRUE(basSetup::TableExists(*m_db, QStringLiteral("TBLWEBPAGES")));
    // Only the spelling in full upper case is found, so callers have to pass names that way; a
    // mixed-case name is answered as missing even when the table exists.
    EXPECT_FALSE(basSetup::TableExists(*m_db, QStringLiteral("athlete")));
    EXPECT_FALSE(basSetup::TableExists(*m_db, QStringLiteral("Athlete")));
    EXPECT_FALSE(basSetup::TableExists(*m_db, QStringLiteral("tblWebPages")));
}

// --- CODE rows ---

TEST_F(UserDatabaseTest, CodesAreUniqueWithinTheirSet) {
    m_db = db::Database::create(dbPath());
    ASSERT_TRUE(basSetup::CreateCodeTable(*m_db, false));
    ASSERT_TRUE(basSetup::PopulateCodeTable(*m_db));
    // A code is identified by its abbreviation and TYPE together, ignoring letter case. HS and hs
    // clash under TYPE 3, while HS under TYPE 5 is a different code.
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("CODE"), {{"ABBR", "HS"}, {"TYPE", 3}}); }),
              err::DuplicateKey);
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("CODE"), {{"ABBR", "hs"}, {"TYPE", 3}}); }),
              err::DuplicateKey);
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("CODE"), {{"ABBR", "HS"}, {"TYPE", 5}}); }), 0);
    // TYPE is left out here and must read back as 0.
    addRow(userDb(), QStringLiteral("CODE"), {{"ABBR", "XX"}, {"DESC", ""}});
    db::RowSet row = userDb().openRowSet(QStringLiteral("SELECT TYPE FROM CODE WHERE ABBR = 'XX'"));
    ASSERT_EQ(row.recordCount(), 1);
    row.moveFirst();
    EXPECT_EQ(row.value(0).toInt(), 0);
}

TEST_F(UserDatabaseTest, DefaultCodesAreWrittenAllOrNothing) {
    m_db = db::Database::create(dbPath());
    ASSERT_TRUE(basSetup::CreateCodeTable(*m_db, false));
    // This row clashes with the AG code among the defaults. HS comes before AG in that set, so if
    // rows were kept one by one, HS would be left behind after the failure.
    addRow(userDb(), QStringLiteral("CODE"), {{"ABBR", "AG"}, {"TYPE", 3}, {"DESC", "Mine"}});

    EXPECT_FALSE(basSetup::PopulateCodeTable(*m_db));
    EXPECT_EQ(session().gErrSource, QStringLiteral("basSetup.PopulateCodeTable"));
    EXPECT_EQ(kvrtest::script().messages().size(), 1);
    // Only the row added by the test remains, so the defaults written before the clash were taken
    // back.
    EXPECT_EQ(codeRows(userDb()), QStringList({"3 AG Mine"}));

    // The first half has recorded a message. Clearing it lets the second half prove that its own
    // failure is silent.
    kvrtest::script().clear();
    addRow(userDb(), QStringLiteral("CODE"), {{"ABBR", "HS"}, {"TYPE", 3}, {"DESC", "Mine"}});
    // The inner function only returns false on a clash; the message and the error source come from
    // PopulateCodeTable, which the first half called.
    EXPECT_FALSE(basSetup::InsertDefaultCodeRows(*m_db));
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
    EXPECT_EQ(codeRows(userDb()).size(), 2);
}

// --- The relation between results and splits ---

class ResultsSplitsTest : public UserDatabaseTest {
protected:
    void SetUp() override {
        UserDatabaseTest::SetUp();
        // The database is created but not completed, so both tables exist while the relation
        // between them does not.
        ASSERT_TRUE(createUserDatabase(dbPath()));
    }
    qint32 addResult(int event) {
        addRow(userDb(), QStringLiteral("RESULT"),
               {{"MEET", 1}, {"ATHLETE", 1}, {"I_R", "I"}, {"MTEVENT", event}, {"F_P", "F"}});
        // The highest key is that of the row just added, because the keys are numbered upwards.
        // RESULT names both the table and its key column.
        return userDb().scalar(QStringLiteral("SELECT MAX(RESULT) FROM RESULT")).toInt();
    }
    void addSplit(qint32 result, int index) {
        addRow(userDb(), QStringLiteral("SPLITS"),
               {{"SplitID", result}, {"SplitIndex", index}, {"Split", 1000 * index}});
    }
    qint64 splitsOf(qint32 result) {
        return userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM SPLITS WHERE SplitID = ?"), {result}).toLongLong();
    }
};

TEST_F(ResultsSplitsTest, OrphanSplitsGoAndTheRelationCascades) {
    const qint32 kept = addResult(1);
    const qint32 gone = addResult(2);
    for (int i = 1; i <= 4; ++i) addSplit(kept, i);
    addSplit(gone, 2);
    // With no relation in place, deleting the result leaves its split behind as an orphan. The
    // split for 99999 is a second kind of orphan, one whose result never existed.
    userDb().execute(QStringLiteral("DELETE FROM RESULT WHERE RESULT = ?"), {gone}); // no relation yet
    addSplit(99999, 2);
    const auto handle = m_db;

    ASSERT_TRUE(basSetup::AddResultsSplitsRelation(*m_db));
    // The relation is added on the open database: the caller's handle stays the same and stays
    // open, so other holders of it are not cut off.
    EXPECT_EQ(m_db, handle);
    EXPECT_TRUE(handle->isOpen());
    EXPECT_TRUE(userDb().relationExists(QStringLiteral("ResultsSplits")));
    // Six splits were added, four for the kept result and two orphans. The orphans have to go
    // first, as the relation could not hold with them in the table.
    EXPECT_EQ(rowCount(userDb(), QStringLiteral("SPLITS")), 4);
    EXPECT_EQ(splitsOf(kept), 4);

    // A split must belong to a result, and goes with it.
    EXPECT_EQ(errorOf([&] { addSplit(12345, 1); }), err::IntegrityViolation);
    // Deleting the result is enough to remove its four splits, now that the relation cascades.
    userDb().execute(QStringLiteral("DELETE FROM RESULT WHERE RESULT = ?"), {kept});
    EXPECT_EQ(rowCount(userDb(), QStringLiteral("SPLITS")), 0);

    // Present already: nothing changes.
    const qint32 again = addResult(3);
    addSplit(again, 2);
    ASSERT_TRUE(basSetup::AddResultsSplitsRelation(*m_db));
    EXPECT_EQ(splitsOf(again), 1);
    // The second call finds the relation by name and succeeds without adding another.
    EXPECT_EQ(userDb().relations().size(), 1);
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(ResultsSplitsTest, AFailureIsShownLoggedAndAnswered) {
    // Without one of its two tables the relation cannot be made, which is a simple way to force
    // the failure.
    userDb().dropTable(QStringLiteral("SPLITS"));
    EXPECT_FALSE(basSetup::AddResultsSplitsRelation(*m_db));
    ASSERT_EQ(kvrtest::script().messages().size(), 1);
    EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("KVR-E"));
    EXPECT_FALSE(kvrtest::script().last().text.isEmpty());
    // The failure is written to the log file as well as shown, and the function still returns
    // false to its caller.
    EXPECT_TRUE(QFile::exists(AppPaths::programFile(QStringLiteral("KVRError.Log"))));
    EXPECT_FALSE(userDb().relationExists(QStringLiteral("ResultsSplits")));
}

// --- AddFieldIfMissing ---

TEST_F(UserDatabaseTest, AddFieldIfMissingAddsOnlyWhatIsMissing) {
    m_db = db::Database::create(dbPath());
    session().gReportsDB = db::Database::create(dbPath("Reports.mdb"));
    ASSERT_TRUE(basSetup::CreateOptionsTable(*m_db));
    ASSERT_TRUE(basSetup::CreateTeamTable(*session().gReportsDB, true));

    // Present in another letter case: nothing added.
    EXPECT_TRUE(
        basSetup::AddFieldIfMissing(*m_db, QStringLiteral("Options"), 10, QStringLiteral("DBVERSION"), 5));
    // The count stays at the full 33 fields; a comparison that minded letter case would have tried
    // to add a 34th.
    EXPECT_EQ(userDb().fieldNames(QStringLiteral("OPTIONS")).size(), 33);

    // An older OPTIONS without the version field gets a Text 5 field that takes "".
    db::TableDef older = schema::optionsTableDef();
    older.name = QStringLiteral("OLDOPTIONS");
    // DbVersion is the last field of the definition, so removing the last one gives the older
    // layout. The table also gets a name of its own, because OPTIONS already exists in this
    // database.
    older.fields.removeLast();
    userDb().createTable(older);
    EXPECT_TRUE(
        basSetup::AddFieldIfMissing(*m_db, QStringLiteral("OldOptions"), 10, QStringLiteral("DbVersion"), 5));
    const db::FieldDef added = userDb().tableDef(QStringLiteral("OLDOPTIONS")).fields.last();
    EXPECT_EQ(describe(added), QStringLiteral("DbVersion:T5"));
    EXPECT_TRUE(added.allowZeroLength);
    // An empty text is accepted, which a new text field allows only when zero-length values are
    // switched on for it.
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("OLDOPTIONS"), {{"DbVersion", ""}}); }), 0);

    // Other types take the engine's size; the reports database is kind 1.
    EXPECT_TRUE(basSetup::AddFieldIfMissing(*m_db, QStringLiteral("OPTIONS"), 4, QStringLiteral("Extra"), 99));
    // The size of 99 passed for this Long field has no effect; the size counts for text only, as
    // with Coach below.
    EXPECT_EQ(describe(userDb().tableDef(QStringLiteral("OPTIONS")).fields.last()), QStringLiteral("Extra:L"));
    EXPECT_TRUE(
        basSetup::AddFieldIfMissing(*session().gReportsDB, QStringLiteral("Team"), 10, QStringLiteral("Coach"), 30));
    EXPECT_EQ(describe(session().gReportsDB->tableDef(QStringLiteral("TEAM")).fields.last()),
              QStringLiteral("Coach:T30"));
    // Team was extended in the reports database, and nothing of it may appear in the user
    // database.
    EXPECT_FALSE(userDb().tableExists(QStringLiteral("TEAM")));
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(UserDatabaseTest, AddFieldIfMissingReportsWhatItCannotDo) {
    m_db = db::Database::create(dbPath());
    ASSERT_TRUE(basSetup::CreateOptionsTable(*m_db));
    // A database that is not open, as the reports database before start-up has opened it.
    std::shared_ptr<db::Database> closed = db::Database::create(path(QStringLiteral("Closed.mdb")));
    closed->close();
    struct Case {
        db::Database* database;
        const char* table;
        int type;
    };
    // Three different causes: a table that does not exist, a database that is closed, and a type
    // number the function does not know.
    const Case cases[] = {{m_db.get(), "Nope", 10}, {closed.get(), "Options", 10},
                          {m_db.get(), "Options", 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The record is cleared for each case, so the count of one message below belongs to this
        // call alone.
        kvrtest::script().clear();
        EXPECT_FALSE(basSetup::AddFieldIfMissing(*c.database, QString::fromLatin1(c.table), c.type,
                                                 QStringLiteral("NewField"), 5));
        ASSERT_EQ(kvrtest::script().messages().size(), 1);
        // The text is the same whatever the cause and repeats the table name exactly as it was
        // passed in.
        EXPECT_EQ(kvrtest::script().last().text, QStringLiteral("Problem adding Field: NewField to Table: ") +
                                                     QString::fromLatin1(c.table) + QLatin1Char('.'));
        EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("KVR-E"));
    }
    // The refused type was tried on a real table, so this shows that nothing was added to it
    // before the failure.
    EXPECT_EQ(userDb().fieldNames(QStringLiteral("OPTIONS")).size(), 33);
}

} // namespace
