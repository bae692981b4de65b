#include "DbTestUtil.h"

#include <tuple>

using namespace kvrtest::db;

namespace {

// Standards-like rows with a five-field index whose last field is descending; "m" and "M" are the
// same key, Nulls sort last in the descending field.
class CursorTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TableDef t;
        t.name = QStringLiteral("STD");
        t.fields = {textField(QStringLiteral("Sex"), 1), textField(QStringLiteral("Course"), 1),
                    field(QStringLiteral("Distance"), FieldType::Integer), field(QStringLiteral("Stroke"), FieldType::Byte),
                    field(QStringLiteral("Lo_Age"), FieldType::Byte), textField(QStringLiteral("Tag"), 4, true)};
        t.indexes = {index(QStringLiteral("Hi_Age"), {{QStringLiteral("Sex")},
                                                      {QStringLiteral("Course")},
                                                      {QStringLiteral("Distance")},
                                                      {QStringLiteral("Stroke")},
                                                      {QStringLiteral("Lo_Age"), true}})};
        db->createTable(t);
        const QList<QVariantList> rows = {
            {"F", "Y", 50, 1, 10, "r1"},  {"F", "Y", 50, 1, 12, "r2"},  {"F", "Y", 100, 1, 8, "r3"},
            {"M", "Y", 50, 1, 10, "r4"},  {"m", "Y", 50, 1, 14, "r5"},  {"M", "Y", 50, 2, 10, "r6"},
            {"M", "L", 50, 1, 10, "r7"},  {"M", "Y", 100, 1, QVariant(), "r8"},
        };
        for (const QVariantList& r : rows) db->execute(QStringLiteral("INSERT INTO STD VALUES (?, ?, ?, ?, ?, ?)"), r);
    }

    static QStringList walk(TableCursor& c) {
        QStringList tags;
        for (c.moveFirst(); !c.eof(); c.moveNext()) tags << c.value(QStringLiteral("Tag")).toString();
        return tags;
    }
};

TEST_F(CursorTest, WalksInIndexOrder) {
    TableCursor c = db->openTable(QStringLiteral("STD"));
    EXPECT_EQ(walk(c).join(QLatin1Char(' ')), QStringLiteral("r1 r2 r3 r4 r5 r6 r7 r8")); // stored order
    c.setIndex(QStringLiteral("Hi_Age"));
    EXPECT_EQ(walk(c).join(QLatin1Char(' ')), QStringLiteral("r2 r1 r3 r7 r5 r4 r6 r8"));
    EXPECT_EQ(c.recordCount(), 8);
    c.moveFirst(); // from past the last row to the first
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("r2"));
}

struct SeekCase {
    const char* op;
    QVariantList keys;
    const char* tag; // nullptr: no match
};

TEST_F(CursorTest, SeekWithEveryOperatorOnAPrefixOfTheIndex) {
    const SeekCase cases[] = {
        {"=", {"m", "y", 50, 1}, "r5"},        // first of the equal keys, text without regard to case
        {"=", {"M", "Y", 50, 1, 10}, "r4"},
        {"=", {"M", "Y", 50, 1, 11}, nullptr},
        {"=", {"X"}, nullptr},
        {">=", {"M", "Y", 50, 1, 12}, "r4"}, // descending: 12 comes after 14, before 10
        {">=", {"M", "Y", 50, 1, 14}, "r5"},
        {">=", {"m", "Y", 50, 1, 15}, "r5"},
        {">", {"M", "Y", 50, 1, 14}, "r4"},
        {">", {"M", "Y", 50, 1, 10}, "r6"},
        {">", {"M", "Y", 50, 1}, "r6"},
        {">=", {"G"}, "r7"},
        {">=", {"M", "Y", 100}, "r8"},
        {">", {"M"}, nullptr},
        {"<=", {"M", "Y", 50, 1, 12}, "r5"},
        {"<=", {"F"}, "r3"},
        {"<=", {"M", "Y", 50, 1}, "r4"},     // last of the equal keys
        {"<", {"M", "Y", 50, 1, 14}, "r7"},
        {"<", {"M", "Y", 50, 1, 9}, "r4"},
        {"<", {"F"}, nullptr},
        {"<", {"f", "Y", 50, 1, 12}, nullptr},
    };
    TableCursor c = db->openTable(QStringLiteral("STD"));
    c.setIndex(QStringLiteral("Hi_Age"));
    for (const SeekCase& sc : cases) {
        QStringList keyText;
        for (const QVariant& k : sc.keys) keyText << k.toString();
        SCOPED_TRACE(std::string(sc.op) + " " + keyText.join(QLatin1Char(',')).toStdString());
        const bool found = c.seek(QString::fromLatin1(sc.op), sc.keys);
        EXPECT_EQ(found, sc.tag != nullptr);
        if (sc.tag)
            EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QString::fromLatin1(sc.tag));
        else
            EXPECT_EQ(errorOf([&] { c.value(QStringLiteral("Tag")); }), 3021);
    }
}

TEST_F(CursorTest, WalksOnFromTheSoughtRowAndSeesOtherChanges) {
    TableCursor c = db->openTable(QStringLiteral("STD"));
    EXPECT_EQ(errorOf([&] { c.seek(QStringLiteral("="), {"M"}); }), 3019);
    c.setIndex(QStringLiteral("Hi_Age"));
    ASSERT_TRUE(c.seek(QStringLiteral(">="), {"M", "Y", 50, 1, 12}));
    c.moveNext();
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("r6"));

    // Other statements change the table between moves: the walk follows the table as it is now.
    db->execute(QStringLiteral("INSERT INTO STD VALUES ('M', 'Y', 50, 3, 10, 'r9')"));
    db->execute(QStringLiteral("DELETE FROM STD WHERE Tag = 'r8'"));
    db->execute(QStringLiteral("UPDATE STD SET Lo_Age = 11 WHERE Tag = 'r6'"));
    EXPECT_EQ(c.value(QStringLiteral("Lo_Age")).toInt(), 11); // current row read again

    // The current row deleted by another statement: the walk goes on from its place.
    db->execute(QStringLiteral("DELETE FROM STD WHERE Tag = 'r6'"));
    EXPECT_EQ(errorOf([&] { c.value(QStringLiteral("Tag")); }), 3167);
    c.moveNext();
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("r9"));
    c.moveNext();
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(errorOf([&] { c.moveNext(); }), 3021);
}

TEST_F(CursorTest, EditingNeedsAddNewOrEditAndACurrentRow) {
    TableCursor c = db->openTable(QStringLiteral("STD"));
    c.setIndex(QStringLiteral("Hi_Age"));
    EXPECT_EQ(errorOf([&] { c.setValue(QStringLiteral("Tag"), QStringLiteral("x")); }), 3020);
    EXPECT_EQ(errorOf([&] { c.update(); }), 3020);
    EXPECT_EQ(errorOf([&] { c.cancelUpdate(); }), 3020);
    EXPECT_EQ(errorOf([&] { c.value(QStringLiteral("Nope")); }), 3265);

    ASSERT_TRUE(c.seek(QStringLiteral("="), {"F", "Y", 100}));
    c.edit();
    c.setValue(QStringLiteral("Sex"), QStringLiteral("M"));
    EXPECT_EQ(c.value(QStringLiteral("Sex")).toString(), QStringLiteral("M")); // the edit buffer
    c.cancelUpdate();
    EXPECT_EQ(c.value(QStringLiteral("Sex")).toString(), QStringLiteral("F"));
    c.edit();
    c.setValue(QStringLiteral("Sex"), QStringLiteral("M"));
    c.update();
    EXPECT_FALSE(c.editing());
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("r3")); // still the edited row
    c.moveNext(); // on from its new place in the index
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("r8"));

    c.addNew();
    c.setValue(QStringLiteral("Sex"), QStringLiteral("A"));
    c.setValue(QStringLiteral("Tag"), QStringLiteral("new"));
    c.update();
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("new")); // the new row is current
    EXPECT_TRUE(c.value(QStringLiteral("Distance")).isNull());
    c.moveNext();
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("r2"));
    EXPECT_EQ(c.recordCount(), 9);
}

TEST_F(DbTest, EmptyTableHasNoCurrentRow) {
    TableDef t;
    t.name = QStringLiteral("Empty");
    t.fields = {autoField(QStringLiteral("ID")), textField(QStringLiteral("Name"), 10, true)};
    db->createTable(t);
    TableCursor c = db->openTable(QStringLiteral("Empty"));
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.recordCount(), 0);
    EXPECT_EQ(errorOf([&] { c.value(QStringLiteral("Name")); }), 3021);
    EXPECT_EQ(errorOf([&] { c.edit(); }), 3021);
    c.addNew();
    const int id = c.value(QStringLiteral("ID")).toInt();
    EXPECT_EQ(id, 1);
    c.update();
    EXPECT_EQ(c.value(QStringLiteral("ID")).toInt(), id);
    EXPECT_FALSE(c.eof());
    // A long-lived cursor keeps working across other handles' changes.
    db->execute(QStringLiteral("UPDATE Empty SET Name = 'changed'"));
    EXPECT_EQ(c.value(QStringLiteral("Name")).toString(), QStringLiteral("changed"));
    c.edit();
    c.setValue(QStringLiteral("Name"), QStringLiteral("mine"));
    c.update();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Name FROM Empty")).toString(), QStringLiteral("mine"));
}

TEST_F(DbTest, BulkInsertThroughACursorInOneTransaction) {
    TableDef t;
    t.name = QStringLiteral("Bulk");
    t.fields = {autoField(QStringLiteral("ID")), field(QStringLiteral("N"), FieldType::Long)};
    t.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("ID")}}, true, true)};
    db->createTable(t);
    {
        Transaction tr(*db);
        TableCursor c = db->openTable(QStringLiteral("Bulk"));
        for (int i = 0; i < 2000; ++i) {
            c.addNew();
            c.setValue(QStringLiteral("N"), i);
            c.update();
        }
        tr.commit();
    }
    EXPECT_EQ(count(QStringLiteral("Bulk")), 2000);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(ID) FROM Bulk")).toInt(), 2000);
    TableCursor c = db->openTable(QStringLiteral("Bulk"));
    c.setIndex(QStringLiteral("ZID"));
    ASSERT_TRUE(c.seek(QStringLiteral("="), {1500}));
    EXPECT_EQ(c.value(QStringLiteral("N")).toInt(), 1499);
}

// A table as imports fill it: an autonumber key, a text field with its size and a SQL default, a
// ranged number and a unique index.
TableDef importTable() {
    TableDef t;
    t.name = QStringLiteral("Imported");
    t.fields = {autoField(QStringLiteral("ID")), textField(QStringLiteral("Name"), 8, true),
                withDefault(textField(QStringLiteral("Kind"), 1), QStringLiteral("I")),
                field(QStringLiteral("Age"), FieldType::Byte)};
    t.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("ID")}}, true, true),
                 index(QStringLiteral("Name"), {{QStringLiteral("Name")}}, true)};
    return t;
}

QString triggerText(Database& db) {
    return db.scalar(QStringLiteral("SELECT group_concat(sql, '; ') FROM (SELECT sql FROM sqlite_master "
                                    "WHERE type = 'trigger' ORDER BY name)"))
        .toString();
}

qint32 addImported(TableCursor& c, const QVariant& name, const QVariant& age = 9) {
    c.addNew();
    const qint32 id = c.value(QStringLiteral("ID")).toInt();
    c.setValue(QStringLiteral("Name"), name);
    c.setValue(QStringLiteral("Age"), age);
    c.update();
    return id;
}

// Many rows in one transaction (enough for the layer to take its autonumber triggers off while
// they go in): the numbers follow on, the rules of the fields hold, plain SQL in between still
// gets the next numbers and obeys the rules, and everything is as before once committed.
TEST_F(DbTest, LongInsertRunsKeepEveryRuleAndTheNumbers) {
    db->createTable(importTable());
    const QString triggers = triggerText(*db);
    ASSERT_FALSE(triggers.isEmpty());
    {
        Transaction tr(*db);
        TableCursor c = db->openTable(QStringLiteral("Imported"));
        for (int i = 1; i <= 700; ++i) ASSERT_EQ(addImported(c, QStringLiteral("n%1").arg(i)), i);
        // Refused rows: too long, out of range, a duplicate; each edit stays open for correction.
        for (const auto& [name, age, number] :
             {std::tuple{QVariant("123456789"), QVariant(1), 3163}, std::tuple{QVariant("ok1"), QVariant(300), 3349},
              std::tuple{QVariant("N5"), QVariant(1), 3022}}) {
            c.addNew();
            c.setValue(QStringLiteral("Name"), name);
            c.setValue(QStringLiteral("Age"), age);
            EXPECT_EQ(errorOf([&] { c.update(); }), number);
            EXPECT_TRUE(c.editing());
            c.cancelUpdate();
        }
        for (int i = 0; i < 400; ++i) addImported(c, QStringLiteral("m%1").arg(i));
        // Null and "" stay apart; the field left out takes its default; the row written is current.
        const qint32 empty = addImported(c, QString(""));
        EXPECT_EQ(c.value(QStringLiteral("Name")), QVariant(QString("")));
        EXPECT_EQ(c.value(QStringLiteral("Kind")).toString(), QStringLiteral("I"));
        const qint32 null = addImported(c, QVariant());
        EXPECT_TRUE(c.value(QStringLiteral("Name")).isNull());
        EXPECT_EQ(c.value(QStringLiteral("ID")).toInt(), null);
        EXPECT_GT(null, empty);

        // Plain SQL in the same transaction: the next number, never one handed out before.
        db->execute(QStringLiteral("INSERT INTO Imported (Name, Age) VALUES ('sql', 3)"));
        const qint32 sqlId = db->scalar(QStringLiteral("SELECT ID FROM Imported WHERE Name = 'sql'")).toInt();
        EXPECT_GT(sqlId, null);
        EXPECT_EQ(triggerText(*db), triggers);
        EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO Imported (Name, Age) VALUES ('x', 256)")); }),
                  3349);
        // A number given by plain SQL moves the counter on.
        db->execute(QStringLiteral("INSERT INTO Imported (ID, Name, Age) VALUES (5000, 'given', 3)"));
        EXPECT_EQ(addImported(c, QStringLiteral("after")), 5001);
        tr.commit();
    }
    EXPECT_EQ(triggerText(*db), triggers);
    EXPECT_EQ(count(QStringLiteral("Imported")), 1100 + 2 + 3);
    // Numbers are never used again: not those of refused rows, not after the last row is deleted.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Imported")).toInt(), 1105);
    db->execute(QStringLiteral("DELETE FROM Imported WHERE ID = 5001"));
    db->execute(QStringLiteral("INSERT INTO Imported (Name, Age) VALUES ('last', 3)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM Imported WHERE Name = 'last'")).toInt(), 5002);
    QString problems;
    EXPECT_TRUE(db->integrityCheck(&problems)) << problems.toStdString();
}

TEST_F(DbTest, ARolledBackInsertRunLeavesTriggersAndCountersAsTheyWere) {
    db->createTable(importTable());
    const QString triggers = triggerText(*db);
    {
        TableCursor c = db->openTable(QStringLiteral("Imported"));
        addImported(c, QStringLiteral("first"));
    }
    {
        Transaction tr(*db);
        TableCursor c = db->openTable(QStringLiteral("Imported"));
        for (int i = 0; i < 600; ++i) addImported(c, QStringLiteral("r%1").arg(i));
    }
    EXPECT_EQ(triggerText(*db), triggers);
    EXPECT_EQ(count(QStringLiteral("Imported")), 1);
    TableCursor c = db->openTable(QStringLiteral("Imported"));
    EXPECT_EQ(addImported(c, QStringLiteral("second")), 2);
    db->execute(QStringLiteral("INSERT INTO Imported (Name, Age) VALUES ('sql', 3)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM Imported WHERE Name = 'sql'")).toInt(), 3);
}

// A number handed out by AddNew is the cursor's even when other statements run before its Update.
TEST_F(DbTest, AHandedOutNumberIsNeverTakenByPlainSql) {
    db->createTable(importTable());
    Transaction tr(*db);
    TableCursor c = db->openTable(QStringLiteral("Imported"));
    addImported(c, QStringLiteral("a"));
    c.addNew();
    const qint32 mine = c.value(QStringLiteral("ID")).toInt();
    c.setValue(QStringLiteral("Name"), QStringLiteral("mine"));
    db->execute(QStringLiteral("INSERT INTO Imported (Name, Age) VALUES ('sql', 3)"));
    c.update();
    EXPECT_EQ(c.value(QStringLiteral("ID")).toInt(), mine);
    EXPECT_NE(db->scalar(QStringLiteral("SELECT ID FROM Imported WHERE Name = 'sql'")).toInt(), mine);
    // A cancelled AddNew's number is not given again either.
    addImported(c, QStringLiteral("b"));
    c.addNew();
    const qint32 cancelled = c.value(QStringLiteral("ID")).toInt();
    c.cancelUpdate();
    tr.commit();
    db->execute(QStringLiteral("INSERT INTO Imported (Name, Age) VALUES ('later', 3)"));
    EXPECT_GT(db->scalar(QStringLiteral("SELECT ID FROM Imported WHERE Name = 'later'")).toInt(), cancelled);
}

// The row an Update wrote is read back when it is needed: its place in the index for a move, and
// values changed by others since.
TEST_F(CursorTest, TheWrittenRowIsReadWhenNeeded) {
    TableCursor c = db->openTable(QStringLiteral("STD"));
    c.setIndex(QStringLiteral("Hi_Age"));
    c.addNew();
    c.setValue(QStringLiteral("Sex"), QStringLiteral("F"));
    c.setValue(QStringLiteral("Course"), QStringLiteral("Y"));
    c.setValue(QStringLiteral("Distance"), 50);
    c.setValue(QStringLiteral("Stroke"), 1);
    c.setValue(QStringLiteral("Lo_Age"), 11);
    c.setValue(QStringLiteral("Tag"), QStringLiteral("new"));
    c.update();
    c.moveNext(); // 12, 11, 10 in the descending field
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("r1"));
    ASSERT_TRUE(c.seek(QStringLiteral("="), {"F", "Y", 50, 1, 11}));
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("new"));

    c.edit();
    c.setValue(QStringLiteral("Tag"), QStringLiteral("edit"));
    c.update();
    db->execute(QStringLiteral("UPDATE STD SET Tag = 'oth' WHERE Tag = 'edit'"));
    EXPECT_EQ(c.value(QStringLiteral("Tag")).toString(), QStringLiteral("oth"));
    c.addNew();
    c.setValue(QStringLiteral("Tag"), QStringLiteral("gone"));
    c.update();
    db->execute(QStringLiteral("DELETE FROM STD WHERE Tag = 'gone'"));
    EXPECT_EQ(errorOf([&] { c.value(QStringLiteral("Tag")); }), 3167);
}

// Rows added one after another through one cursor: each starts from the field defaults (nothing of
// the row before), and text of every kind (short, long, non-ASCII, empty) is stored as given.
TEST_F(DbTest, EachAddedRowStartsAfreshAndKeepsItsText) {
    TableDef t;
    t.name = QStringLiteral("Notes");
    t.fields = {autoField(QStringLiteral("ID")), textField(QStringLiteral("Name"), 255, true),
                withDefault(textField(QStringLiteral("Kind"), 1), QStringLiteral("I")),
                field(QStringLiteral("N"), FieldType::Long), field(QStringLiteral("Memo"), FieldType::Memo)};
    t.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("ID")}}, true, true)};
    db->createTable(t);
    const QString nonAscii = QStringLiteral("Zo\u00EB \u00C5ngstr\u00F6m \u2713 \U0001F3CA");
    struct Row {
        QVariant name, kind, n, memo;
    };
    const QList<Row> rows = {
        {QStringLiteral("plain"), QStringLiteral("R"), 5, QStringLiteral("note")},
        {QVariant(), QVariant(), QVariant(), QVariant()}, // nothing set: defaults and Nulls
        {nonAscii, QVariant(), -7, nonAscii},
        {QString(255, QLatin1Char('x')), QVariant(), 2147483647, QString(256, QLatin1Char('y'))},
        {QString(""), QVariant(), QVariant(), QString(5000, QLatin1Char('z')) + nonAscii},
        {QStringLiteral("last"), QVariant(), 0, QString(257, QChar(0x00E9))},
    };
    {
        Transaction tr(*db);
        TableCursor c = db->openTable(QStringLiteral("Notes"));
        for (int round = 0; round < 100; ++round)
            for (const Row& r : rows) {
                c.addNew();
                if (r.name.isValid()) c.setValue(QStringLiteral("Name"), r.name);
                if (r.kind.isValid()) c.setValue(QStringLiteral("Kind"), r.kind);
                if (r.n.isValid()) c.setValue(QStringLiteral("N"), r.n);
                if (r.memo.isValid()) c.setValue(QStringLiteral("Memo"), r.memo);
                c.update();
            }
        c.addNew();
        c.setValue(QStringLiteral("Name"), QString(256, QLatin1Char('x')));
        EXPECT_EQ(errorOf([&] { c.update(); }), 3163);
        c.cancelUpdate();
        tr.commit();
    }
    RowSet rs = db->openRowSet(QStringLiteral("SELECT ID, Name, Kind, N, Memo FROM Notes ORDER BY ID"));
    int i = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
        const Row& r = rows[i % rows.size()];
        SCOPED_TRACE(i);
        EXPECT_EQ(rs.value(0).toInt(), i + 1);
        EXPECT_EQ(rs.value(1), r.name);
        EXPECT_EQ(rs.value(1).isNull(), r.name.isNull());
        EXPECT_EQ(rs.value(2).toString(), r.kind.isValid() ? r.kind.toString() : QStringLiteral("I"));
        EXPECT_EQ(rs.value(3), r.n);
        EXPECT_EQ(rs.value(4), r.memo);
    }
    EXPECT_EQ(i, 100 * rows.size());
    EXPECT_EQ(count(QStringLiteral("Notes"), QStringLiteral("Name = ?"), {nonAscii}), 100);
}

} // namespace
