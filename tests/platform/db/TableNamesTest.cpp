// The table names and table definitions a connection reports follow every change of its tables,
// however it was made: both are kept between calls and must never be read stale.
#include "DbTestUtil.h"

#include "platform/db/Statement.h"

using namespace kvrtest::db;

namespace {

TableDef oneFieldTable(const QString& name) {
    TableDef t;
    t.name = name;
    t.fields = {field(QStringLiteral("Value"), FieldType::Long)};
    return t;
}

class TableNamesTest : public DbTest {
protected:
    QStringList names() { return db->tableNames(); }
};

TEST_F(TableNamesTest, FollowDefinitionsAndPlainSql) {
    EXPECT_TRUE(names().isEmpty());
    db->createTable(oneFieldTable(QStringLiteral("Beta")));
    EXPECT_EQ(names(), QStringList({QStringLiteral("Beta")}));
    db->createTable(oneFieldTable(QStringLiteral("alpha")));
    EXPECT_EQ(names(), QStringList({QStringLiteral("alpha"), QStringLiteral("Beta")}));
    db->execute(QStringLiteral("CREATE TABLE Gamma (x INTEGER)"));
    EXPECT_EQ(names(), QStringList({QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    db->execute(QStringLiteral("ALTER TABLE Gamma RENAME TO Delta"));
    EXPECT_EQ(names(), QStringList({QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Delta")}));
    db->dropTable(QStringLiteral("Beta"));
    db->execute(QStringLiteral("DROP TABLE Delta"));
    EXPECT_EQ(names(), QStringList({QStringLiteral("alpha")}));
}

// A rolled-back table goes, and the schema version it had may be reached again by another table:
// the names read inside the undone transaction must not come back.
TEST_F(TableNamesTest, RollbackThenAnotherTableAtTheSameVersion) {
    struct Case {
        const char* label;
        bool plainSql; // the transaction begun and undone by SQL rather than by the database's calls
    };
    for (const Case c : {Case{"calls", false}, Case{"plain SQL", true}}) {
        SCOPED_TRACE(c.label);
        const QStringList before = names();
        if (c.plainSql)
            db->execute(QStringLiteral("BEGIN"));
        else
            db->beginTrans();
        db->execute(QStringLiteral("CREATE TABLE Undone (x INTEGER)"));
        EXPECT_TRUE(names().contains(QStringLiteral("Undone")));
        if (c.plainSql)
            db->execute(QStringLiteral("ROLLBACK"));
        else
            db->rollback();
        const QString kept = QStringLiteral("Kept") + QString::fromLatin1(c.plainSql ? "Sql" : "Calls");
        db->execute(QStringLiteral("CREATE TABLE %1 (x INTEGER)").arg(kept));
        QStringList expected = before;
        expected << kept;
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(names(), expected);
    }
}

// The same for a definition read inside the undone transaction.
TEST_F(TableNamesTest, RolledBackFieldDoesNotComeBackAtTheSameVersion) {
    db->createTable(oneFieldTable(QStringLiteral("Kept")));
    EXPECT_EQ(db->fieldNames(QStringLiteral("Kept")), QStringList({QStringLiteral("Value")}));
    db->execute(QStringLiteral("BEGIN"));
    db->execute(QStringLiteral("ALTER TABLE Kept ADD COLUMN Undone INTEGER"));
    EXPECT_EQ(db->fieldNames(QStringLiteral("Kept")), QStringList({QStringLiteral("Value"), QStringLiteral("Undone")}));
    db->execute(QStringLiteral("ROLLBACK"));
    db->execute(QStringLiteral("CREATE TABLE Later (x INTEGER)"));
    EXPECT_EQ(db->fieldNames(QStringLiteral("Kept")), QStringList({QStringLiteral("Value")}));
}

// Another connection's new table shows at once.
TEST_F(TableNamesTest, ChangeByAnotherConnection) {
    db.reset();
    auto first = Database::open(dbPath, OpenMode::Shared);
    auto second = Database::open(dbPath, OpenMode::Shared);
    EXPECT_TRUE(first->tableNames().isEmpty());
    second->createTable(oneFieldTable(QStringLiteral("Shared")));
    EXPECT_EQ(first->tableNames(), QStringList({QStringLiteral("Shared")}));
    second->execute(QStringLiteral("DROP TABLE Shared"));
    EXPECT_TRUE(first->tableNames().isEmpty());
}

// Another connection's new field shows in the definition read before it; its table made inside a
// transaction shows only once committed.
TEST_F(TableNamesTest, DefinitionsFollowAnotherConnection) {
    db->createTable(oneFieldTable(QStringLiteral("Kept")));
    db.reset();
    auto first = Database::open(dbPath, OpenMode::Shared);
    auto second = Database::open(dbPath, OpenMode::Shared);
    EXPECT_EQ(first->fieldNames(QStringLiteral("Kept")), QStringList({QStringLiteral("Value")}));
    second->execute(QStringLiteral("ALTER TABLE Kept ADD COLUMN Added INTEGER"));
    EXPECT_EQ(first->fieldNames(QStringLiteral("Kept")), QStringList({QStringLiteral("Value"), QStringLiteral("Added")}));

    second->beginTrans();
    second->execute(QStringLiteral("CREATE TABLE Pending (x INTEGER)"));
    EXPECT_FALSE(first->tableExists(QStringLiteral("Pending")));
    EXPECT_FALSE(first->tableNames().contains(QStringLiteral("Pending")));
    second->commitTrans();
    EXPECT_TRUE(first->tableExists(QStringLiteral("Pending")));
    EXPECT_TRUE(first->tableNames().contains(QStringLiteral("Pending")));
}

// Reading a table's definition for the first time while a statement is being stepped leaves that
// statement running to its last row, in and out of a transaction.
TEST_F(TableNamesTest, FirstDefinitionReadDuringAStatement) {
    db->execute(QStringLiteral("CREATE TABLE Rows (x INTEGER)"));
    for (int i = 0; i < 5; ++i) db->execute(QStringLiteral("INSERT INTO Rows VALUES (?)"), {i});
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        const QString other = QStringLiteral("Other") + QString::number(int(inTransaction));
        db->createTable(oneFieldTable(other));
        if (inTransaction) db->beginTrans();
        kvr::db::Statement rows(*db, QStringLiteral("SELECT x FROM Rows ORDER BY x"));
        int seen = 0;
        while (rows.next()) {
            EXPECT_EQ(rows.integer(0), seen);
            if (seen++ == 1) {
                EXPECT_EQ(db->fieldNames(other), QStringList({QStringLiteral("Value")}));
            }
        }
        EXPECT_EQ(seen, 5);
        if (inTransaction) {
            EXPECT_TRUE(db->inTransaction());
            db->commitTrans();
        }
        EXPECT_FALSE(db->inTransaction());
    }
}

// A file opened as known reads nothing until its first use, then is set up as any open: its tables,
// definitions and connection settings are there.
TEST_F(TableNamesTest, KnownFileIsSetUpAtItsFirstUse) {
    db->createTable(oneFieldTable(QStringLiteral("Kept")));
    db.reset();
    auto known = Database::openKnown(dbPath);
    EXPECT_EQ(known->fieldNames(QStringLiteral("Kept")), QStringList({QStringLiteral("Value")}));
    EXPECT_EQ(known->scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    EXPECT_LT(known->scalar(QStringLiteral("PRAGMA cache_size")).toInt(), -2000);
    EXPECT_EQ(known->tableNames(), QStringList({QStringLiteral("Kept")}));
}

// A closed connection reports its state rather than names kept from before.
TEST_F(TableNamesTest, ClosedConnectionFails) {
    db->createTable(oneFieldTable(QStringLiteral("Any")));
    EXPECT_EQ(names().size(), 1);
    db->close();
    EXPECT_EQ(errorOf([&] { db->tableNames(); }), 3420);
}

} // namespace
