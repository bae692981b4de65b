/*
 * Checks how a RowSet opened from a SELECT moves, finds, bookmarks and edits its rows, and which
 * queries refuse edits. SetUp fills the same two small tables before each test, so the expected
 * names, dates and Meet numbers all trace back to those rows. Changes made through a row set are
 * read back both from the row set and, for edits, with separate SQL on the same database. Failures
 * are checked by number through errorOf, and the tests then carry on with the same row set to show
 * what state it was left in.
 */
#include "DbTestUtil.h"

#include <QDate>

using namespace kvrtest::db;

namespace {

class RowSetTest : public DbTest {
protected:
    // The base SetUp must run first, since the tables are created through db.
    void SetUp() override {
        DbTest::SetUp();
        TableDef meet;
        meet.name = QStringLiteral("MEET");
        // The size of 30 is the limit that the edit test exceeds with a name of 31 characters.
        meet.fields = {textField(QStringLiteral("Name"), 30, true), field(QStringLiteral("Start"), FieldType::Date),
                       field(QStringLiteral("Done"), FieldType::Boolean), autoField(QStringLiteral("Meet"))};
        meet.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("Meet")}}, true, true)};
        db->createTable(meet);
        TableDef result;
        result.name = QStringLiteral("RESULT");
        result.fields = {field(QStringLiteral("Meet"), FieldType::Long), textField(QStringLiteral("Score"), 10, true)};
        db->createTable(result);
        const QList<QVariantList> meets = {{"Spring Open", QDate(2020, 3, 1), true},
                                           {"Summer Cup", QDate(2020, 6, 1), false},
                                           {"Autumn Trials", QDate(2020, 9, 1), true},
                                           {"Winter Meet", QDate(2020, 12, 1), false}};
        // Meet is left out, so the autonumber follows the list order: Spring Open 1, Summer Cup 2,
        // Autumn Trials 3, Winter Meet 4. Tests look rows up by these numbers, so reordering the
        // list breaks them.
        for (const QVariantList& m : meets) db->execute(QStringLiteral("INSERT INTO MEET (Name, Start, Done) VALUES (?, ?, ?)"), m);
        db->execute(QStringLiteral("INSERT INTO RESULT VALUES (1, '30.1'), (2, '31.5'), (2, '29.9')"));
    }
};

TEST_F(RowSetTest, NavigatesWithCountBofAndEof) {
    // Three meets start on or after 1 June; descending order gives Winter Meet, Autumn Trials,
    // Summer Cup.
    RowSet rs = db->openRowSet(QStringLiteral("SELECT * FROM MEET WHERE Start >= ? ORDER BY Start DESC"), {QDate(2020, 6, 1)});
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldNames().join(QLatin1Char(',')), QStringLiteral("Name,Start,Done,Meet"));
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.value(QStringLiteral("name")).toString(), QStringLiteral("Winter Meet")); // first row is current
    EXPECT_EQ(rs.value(1), QVariant(QDate(2020, 12, 1)));
    EXPECT_EQ(rs.value(QStringLiteral("Done")), QVariant(false));
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Summer Cup"));
    // One step past the last row is allowed and sets eof; reading or stepping further from there
    // is error 3021, and moveFirst makes a row current again.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("Name")); }), 3021);
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), 3021);
    rs.moveFirst();
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Winter Meet"));
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("Nope")); }), 3265);

    // With no rows, bof and eof are both true at once.
    RowSet none = db->openRowSet(QStringLiteral("SELECT * FROM MEET WHERE Name = ?"), {QStringLiteral("nothing")});
    EXPECT_TRUE(none.bof());
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.recordCount(), 0);
}

TEST_F(RowSetTest, BookmarksKeepTheirPlace) {
    RowSet rs = db->openRowSet(QStringLiteral("SELECT Name, Meet FROM MEET ORDER BY Name"));
    // By name the order is Autumn Trials, Spring Open, Summer Cup, Winter Meet, so this lands on
    // Meet 1.
    rs.moveNext();
    rs.edit();
    // The name is set to what it already was; the update still gives lastModified a row to mark.
    rs.setValue(QStringLiteral("Name"), QStringLiteral("Spring Open"));
    rs.update();
    const RowSet::Bookmark mark = rs.lastModified();
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Spring Open"));
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Winter Meet"));
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value(QStringLiteral("Meet")).toInt(), 1);
    EXPECT_EQ(errorOf([&] { rs.setBookmark(99); }), 3159);
}

TEST_F(RowSetTest, FindsTheFirstMatch) {
    RowSet rs = db->openRowSet(QStringLiteral("SELECT * FROM MEET ORDER BY Start"));
    const auto done = [](const RowSet& r) { return r.value(QStringLiteral("Done")).toBool(); };
    EXPECT_TRUE(rs.findFirst(done));
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Spring Open"));
    // No name is empty, so the search fails and must leave the earlier match current.
    EXPECT_FALSE(rs.findFirst([](const RowSet& r) { return r.value(QStringLiteral("Name")).toString().isEmpty(); }));
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Spring Open")); // place kept

    // Text matches without regard to case, but as a whole: "Autumn" alone finds nothing further
    // down.
    EXPECT_TRUE(rs.findFirst(QStringLiteral("Name"), QStringLiteral("AUTUMN trials")));
    EXPECT_EQ(rs.value(QStringLiteral("Meet")).toInt(), 3);
    // The current row is Meet 3 and the match is Meet 2, so the search has to start from the first
    // row, not the current one.
    EXPECT_TRUE(rs.findFirst(QStringLiteral("Start"), QDate(2020, 6, 1)));
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Summer Cup"));
    EXPECT_TRUE(rs.findFirst(QStringLiteral("Meet"), 4));
    EXPECT_FALSE(rs.findFirst(QStringLiteral("Name"), QStringLiteral("Autumn")));
    EXPECT_EQ(rs.value(QStringLiteral("Meet")).toInt(), 4);
}

TEST_F(RowSetTest, EditsAddsAndDeletesRowsOfOneTable) {
    // A table alias and a computed column leave the row set editable; only the computed column
    // itself refuses a value, with 3164. The rows are Summer Cup and Winter Meet.
    RowSet rs = db->openRowSet(QStringLiteral("SELECT Name, Meet, upper(Name) AS Big FROM MEET AS m WHERE Done = ?"), {false});
    EXPECT_TRUE(editable(rs));
    EXPECT_EQ(rs.recordCount(), 2);
    rs.edit();
    rs.setValue(QStringLiteral("Name"), QStringLiteral("Summer Cup Final"));
    EXPECT_EQ(errorOf([&] { rs.setValue(QStringLiteral("Big"), QStringLiteral("x")); }), 3164);
    // The error may come from either call, as both are inside the lambda. The edit stays open
    // afterwards, so a shorter name can be set and saved without a new edit().
    EXPECT_EQ(errorOf([&] { rs.setValue(QStringLiteral("Name"), QStringLiteral("x").repeated(31)); rs.update(); }), 3163);
    rs.setValue(QStringLiteral("Name"), QStringLiteral("Summer Cup Final"));
    rs.update();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Name FROM MEET WHERE Meet = 2")).toString(), QStringLiteral("Summer Cup Final"));

    rs.addNew();
    // The number is readable before update(): four meets exist, so it is 5.
    const int newMeet = rs.value(QStringLiteral("Meet")).toInt();
    EXPECT_EQ(newMeet, 5);
    rs.setValue(QStringLiteral("Name"), QStringLiteral("Extra"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Extra"));
    rs.moveFirst();
    // After an added row is saved, lastModified marks it, so the bookmark leads from the first row
    // back to Extra.
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Extra"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Done + 0 FROM MEET WHERE Meet = ?"), {newMeet}).toInt(), 0);

    rs.moveFirst();
    // Deleting leaves no current row but keeps the place: reading fails with 3021, and moveNext
    // goes to Winter Meet without skipping it. The table then holds 4 + 1 - 1 = 4 rows.
    rs.deleteRow();
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("Name")); }), 3021);
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("Winter Meet"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM MEET")).toInt(), 4);

    // No edit or addNew is open at this point, hence 3020.
    EXPECT_EQ(errorOf([&] { rs.update(); }), 3020);
}

TEST_F(RowSetTest, QueriesOverSeveralTablesAreReadOnly) {
    // A join, a grouping, a DISTINCT and a UNION: in none of them does a result row stand for one
    // row of one table. The last three show that reading a single table in each SELECT is not
    // enough to allow edits.
    const QString sqls[] = {
        QStringLiteral("SELECT m.Name, r.Score FROM RESULT r JOIN MEET m ON m.Meet = r.Meet"),
        QStringLiteral("SELECT Meet, COUNT(*) AS N FROM RESULT GROUP BY Meet"),
        QStringLiteral("SELECT DISTINCT Meet FROM RESULT"),
        QStringLiteral("SELECT Name FROM MEET UNION SELECT Score FROM RESULT"),
    };
    for (const QString& sql : sqls) {
        SCOPED_TRACE(sql.toStdString());
        RowSet rs = db->openRowSet(sql);
        // Having a current row ensures that 3027 comes from the kind of query and not from an
        // empty result.
        EXPECT_GT(rs.recordCount(), 0);
        EXPECT_EQ(errorOf([&] { rs.edit(); }), 3027);
        EXPECT_EQ(errorOf([&] { rs.addNew(); }), 3027);
        EXPECT_EQ(errorOf([&] { rs.deleteRow(); }), 3027);
    }
    // Score is text, so "29.9" sorts first; it belongs to Meet 2, whose start is 1 June.
    RowSet joined = db->openRowSet(QStringLiteral("SELECT m.Start, r.Score FROM RESULT r JOIN MEET m ON m.Meet = r.Meet "
                                                  "ORDER BY r.Score"));
    EXPECT_EQ(joined.value(QStringLiteral("Start")), QVariant(QDate(2020, 6, 1))); // typed by the field
}

} // namespace
