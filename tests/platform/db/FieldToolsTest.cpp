/*
 * Checks that deleting a field leaves the table's other fields, rows, indexes, counter and
 * relations intact, and that a field still used by an index or a relation is refused with its own
 * error number.
 */
#include "platform/db/FieldTools.h"

#include "DbTestUtil.h"

namespace kvrtest::db {
namespace {

TEST_F(DbTest, DeleteFieldKeepsRowsIndexesAndCounters) {
    TableDef t;
    t.name = QStringLiteral("Work");
    t.fields = {autoField(QStringLiteral("ID")), textField(QStringLiteral("Name"), 20),
                field(QStringLiteral("OldKey"), FieldType::Long), field(QStringLiteral("Kept"), FieldType::Long)};
    IndexDef zid;
    zid.name = QStringLiteral("ZID");
    zid.primary = zid.unique = true;
    zid.fields = {{QStringLiteral("ID")}};
    IndexDef kept;
    kept.name = QStringLiteral("Kept");
    kept.fields = {{QStringLiteral("Kept")}};
    t.indexes = {zid, kept};
    db->createTable(t);
    db->execute(QStringLiteral("INSERT INTO Work (Name, OldKey, Kept) VALUES ('a', 10, 1), ('b', 20, 2)"));

    // The names differ in case from those the table was created with, so the lookup has to ignore
    // case. OldKey is in neither index, so nothing blocks its removal.
    deleteField(*db, QStringLiteral("work"), QStringLiteral("oldkey"));
    EXPECT_EQ(db->fieldNames(QStringLiteral("Work")), (QStringList{"ID", "Name", "Kept"}));
    EXPECT_EQ(db->tableDef(QStringLiteral("Work")).indexes.size(), 2);
    // ID is left out so that the counter supplies it: after rows 1 and 2 it must give 3.
    db->execute(QStringLiteral("INSERT INTO Work (Name, Kept) VALUES ('c', 3)"));
    // Each row is joined as ID, Name, Kept, so 1a1 also shows that Kept still holds 1 and did not
    // take OldKey's 10.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT GROUP_CONCAT(ID || Name || Kept, ',') FROM Work")).toString(),
              QStringLiteral("1a1,2b2,3c3"));

    // The index on Kept blocks this one with 3280, while an unknown field and an unknown table
    // both give 3265.
    EXPECT_EQ(errorOf([&] { deleteField(*db, QStringLiteral("Work"), QStringLiteral("Kept")); }), 3280);
    EXPECT_EQ(errorOf([&] { deleteField(*db, QStringLiteral("Work"), QStringLiteral("Nope")); }), 3265);
    EXPECT_EQ(errorOf([&] { deleteField(*db, QStringLiteral("Nope"), QStringLiteral("Name")); }), 3265);

    TableDef child;
    child.name = QStringLiteral("Child");
    child.fields = {field(QStringLiteral("WorkID"), FieldType::Long), textField(QStringLiteral("Note"), 10)};
    db->createTable(child);
    RelationDef r;
    r.name = QStringLiteral("WorkChild");
    r.table = QStringLiteral("Work");
    r.foreignTable = QStringLiteral("Child");
    r.fields = {{QStringLiteral("ID"), QStringLiteral("WorkID")}};
    db->createRelation(r);
    // WorkID has no index defined here, so the relation alone causes 3303. Note, outside the
    // relation, can go from the same table.
    EXPECT_EQ(errorOf([&] { deleteField(*db, QStringLiteral("Child"), QStringLiteral("WorkID")); }), 3303);
    deleteField(*db, QStringLiteral("Child"), QStringLiteral("Note"));
    EXPECT_TRUE(db->relationExists(QStringLiteral("WorkChild")));
}

} // namespace
} // namespace kvrtest::db
