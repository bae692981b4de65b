// The table names a connection reports follow every change of its tables, however it was made:
// the names are kept between calls and must never be read stale.
#include "DbTestUtil.h"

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

// A closed connection reports its state rather than names kept from before.
TEST_F(TableNamesTest, ClosedConnectionFails) {
    db->createTable(oneFieldTable(QStringLiteral("Any")));
    EXPECT_EQ(names().size(), 1);
    db->close();
    EXPECT_EQ(errorOf([&] { db->tableNames(); }), 3420);
}

} // namespace
