// Which queries give rows that can be edited: a plain SELECT of one table, however it is written;
// never one with DISTINCT, grouping, an aggregate or a compound part, which would still run with the
// row's id put in front of its columns.
#include "DbTestUtil.h"

using namespace kvrtest::db;

namespace {

class RowSetEditableTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TableDef meet;
        meet.name = QStringLiteral("MEET");
        meet.fields = {textField(QStringLiteral("Name"), 30), field(QStringLiteral("Score"), FieldType::Long),
                       field(QStringLiteral("Distinctive"), FieldType::Long), autoField(QStringLiteral("Meet"))};
        db->createTable(meet);
        db->execute(QStringLiteral("INSERT INTO MEET (Name, Score, Distinctive) VALUES ('Count', 3, 1), ('Open', 5, 2)"));
    }
};

TEST_F(RowSetEditableTest, PlainSelectsOfOneTableOnly) {
    struct Case {
        const char* sql;
        bool editable;
    };
    const Case cases[] = {
        {"SELECT Name FROM MEET", true},
        {" \n\tselect\tName FROM MEET", true},
        {"SELECT\r\nName FROM MEET WHERE Name <> 'Count' ORDER BY Score", true},
        {"SELECT Name AS Summary, Score AS Minimum, Score AS Counted FROM MEET", true},
        {"SELECT Distinctive FROM MEET", true},
        {"SELECT Name FROM MEET WHERE Score > ?", true},
        {"SELECT DISTINCT Name FROM MEET", false},
        {"select\tdistinct Name FROM MEET", false},
        {"SELECT COUNT (*) FROM MEET", false},
        {"select max(Score) from MEET", false},
        {"SELECT min( Score) FROM MEET", false},
        {"SELECT avg\n(Score) FROM MEET", false},
        {"SELECT Sum(Score) FROM MEET", false},
        {"SELECT total(Score) FROM MEET", false},
        {"SELECT group_concat(Name) FROM MEET", false},
        {"SELECT Name FROM MEET GROUP\n  BY Name", false},
        {"SELECT Name FROM MEET group by Name having Name <> ''", false},
        {"SELECT Name FROM MEET UNION SELECT Name FROM MEET", false},
        {"SELECT Name FROM MEET EXCEPT SELECT Name FROM MEET WHERE Score > 4", false},
        {"SELECT Name FROM MEET INTERSECT SELECT Name FROM MEET", false},
        {"WITH m AS (SELECT Name FROM MEET) SELECT Name FROM m", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        RowSet rs = sql.contains(QLatin1Char('?')) ? db->openRowSet(sql, {0}) : db->openRowSet(sql);
        EXPECT_EQ(editable(rs), c.editable);
        EXPECT_GT(rs.recordCount(), 0);
    }
}

// The rows of an editable query keep their columns as the query names them.
TEST_F(RowSetEditableTest, EditedRowKeepsTheQueryColumns) {
    RowSet rs = db->openRowSet(QStringLiteral("  select Name, Score FROM MEET ORDER BY Score"));
    ASSERT_TRUE(editable(rs));
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("Count"));
    rs.edit();
    rs.setValue(QStringLiteral("Score"), 7);
    rs.update();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Score FROM MEET WHERE Name = 'Count'")).toInt(), 7);
}

} // namespace
