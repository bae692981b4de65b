/*
 * Checks that standards tables are built with the right layout, that the field-defaults pass
 * changes only certain field types, and that a standard's definition is stored once in STDNAME and
 * then updated. Tests call the schema functions on the fixture's user database, or on the
 * session's system database, and read the outcome back through layouts, table definitions or row
 * sets. Refusals by the engine are caught as numbers by errorOf, with 0 meaning the call went
 * through. Messages shown to the user are collected in the test script, so a test can also prove
 * that a failure stayed silent.
 */
#include "core/schema/SystemDatabase.h"
#include "core/schema/StandardsTables.h"
#include "core/schema/UserTables.h"
#include "platform/db/RowSet.h"

#include "SchemaTestSupport.h"

using namespace kvr;
using namespace schematest;

namespace {

class StandardsTablesTest : public SchemaTest {};

TEST_F(StandardsTablesTest, AStandardsTableHasItsSeventyNineFieldsInOrder) {
    ASSERT_TRUE(schema::CreateStandardsTable(*m_db, QStringLiteral("AG2024")));
    const QStringList layout = layoutOf(userDb(), QStringLiteral("AG2024"));
    ASSERT_EQ(layout.size(), 79);
    // The two time series each hold 36 fields, so F(i) sits at 3 + i and S(i) at 39 + i. F(35) is
    // therefore at 38 and S(35) at 74, and 3 + 36 + 36 + 4 trailing fields gives 79.
    const std::pair<int, const char*> positions[] = {
        {0, "Std:L+"},    {1, "Lo_Age:I"},   {2, "Hi_age:I"},     {3, "F(0):L"},  {14, "F(11):L"},
        {38, "F(35):L"},  {39, "S(0):L"},    {74, "S(35):L"},     {75, "Distance:I"},
        {76, "Stroke:I"}, {77, "Sex:T1"},    {78, "I_R:T1"},
    };
    for (const auto& [pos, token] : positions) EXPECT_EQ(layout.at(pos), QString::fromLatin1(token)) << pos;
    for (int i = 0; i <= 35; ++i) {
        EXPECT_EQ(layout.at(3 + i), QStringLiteral("F(%1):L").arg(i));
        EXPECT_EQ(layout.at(39 + i), QStringLiteral("S(%1):L").arg(i));
    }
    // The unique index over event, sex, I_R and both ages is what turns a repeated row into a
    // duplicate-key error in the next test.
    EXPECT_EQ(indexesOf(userDb(), QStringLiteral("AG2024")),
              indexList("ZID=STD PU; Hi_Age=DISTANCE,STROKE,SEX,I_R,HI_AGE,-LO_AGE U"));
}

TEST_F(StandardsTablesTest, OneRowPerEventAndAgeRangeWithDefaults) {
    ASSERT_TRUE(schema::CreateStandardsTable(*m_db, QStringLiteral("AG2024")));
    const QVariantMap row{{"Distance", 100}, {"Stroke", 1}, {"Sex", "F"}, {"I_R", "I"}, {"Hi_age", 10}, {"Lo_Age", 9}};
    addRow(userDb(), QStringLiteral("AG2024"), row);
    // Repeating all six key values is refused. Changing only Lo_Age from 9 to 0 makes a new key,
    // so two ranges may share an upper age.
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("AG2024"), row); }), err::DuplicateKey);
    QVariantMap younger = row;
    younger[QStringLiteral("Lo_Age")] = 0;
    EXPECT_EQ(errorOf([&] { addRow(userDb(), QStringLiteral("AG2024"), younger); }), 0);

    // Only the text parts of the key are given, so the remaining key fields must come from their
    // defaults. The rows added above have Sex F, which leaves this one alone in the query for an
    // empty Sex.
    addRow(userDb(), QStringLiteral("AG2024"), {{"Sex", ""}, {"I_R", ""}});
    db::RowSet r = userDb().openRowSet(QStringLiteral("SELECT * FROM AG2024 WHERE Sex = ''"));
    ASSERT_EQ(r.recordCount(), 1);
    r.moveFirst();
    for (const char* f : {"Lo_Age", "Hi_age", "Distance", "Stroke"}) {
        // A null value also converts to 0, so toInt() by itself would not prove that a default was
        // stored.
        EXPECT_FALSE(r.value(QString::fromLatin1(f)).isNull()) << f;
        EXPECT_EQ(r.value(QString::fromLatin1(f)).toInt(), 0) << f;
    }
    // The time fields get no default: a time that was not given stays null and can be told from a
    // time of 0.
    EXPECT_TRUE(r.value(QStringLiteral("F(0)")).isNull());
    EXPECT_TRUE(r.value(QStringLiteral("S(35)")).isNull());
}

TEST_F(StandardsTablesTest, AnExistingNameIsReportedAndKept) {
    ASSERT_TRUE(schema::CreateStandardsTable(*m_db, QStringLiteral("AG2024")));
    addRow(userDb(), QStringLiteral("AG2024"), {{"Distance", 50}});
    // The name differs only in letter case and still counts as taken. The row added before the
    // call must survive, which shows that the table was not dropped and rebuilt.
    EXPECT_FALSE(schema::CreateStandardsTable(*m_db, QStringLiteral("ag2024")));
    EXPECT_EQ(session().gErrSource, QStringLiteral("basUtil.CreateStandardsTable"));
    EXPECT_EQ(kvrtest::script().messages().size(), 1);
    EXPECT_EQ(rowCount(userDb(), QStringLiteral("AG2024")), 1);
}

TEST_F(StandardsTablesTest, TheDefaultsPassTreatsTextByteAndIntegerOnly) {
    db::TableDef t;
    t.name = QStringLiteral("Loose");
    db::FieldDef age = db::field(QStringLiteral("Age"), db::FieldType::Integer);
    // Starting from 5 shows that the pass overwrites a default already present and does not merely
    // fill in missing ones.
    age.defaultValue = 5;
    t.fields = {db::textField(QStringLiteral("Name"), 10), age, db::field(QStringLiteral("Kind"), db::FieldType::Byte),
                db::field(QStringLiteral("Notes"), db::FieldType::Memo),
                db::field(QStringLiteral("Key"), db::FieldType::Long)};
    userDb().createTable(t);

    // The table is stored as Loose, so this call also shows that the lookup ignores letter case.
    ASSERT_TRUE(schema::SetFieldDefaults(*m_db, QStringLiteral("LOOSE")));
    const db::TableDef after = userDb().tableDef(QStringLiteral("Loose"));
    EXPECT_TRUE(after.fields.at(0).allowZeroLength);
    EXPECT_EQ(after.fields.at(1).defaultValue.toInt(), 0);
    EXPECT_FALSE(after.fields.at(2).defaultValue.isNull());
    EXPECT_EQ(after.fields.at(2).defaultValue.toInt(), 0);
    // Memo and Long are the control cases: the pass must leave the Memo without zero-length text
    // and the Long without a default.
    EXPECT_FALSE(after.fields.at(3).allowZeroLength);
    EXPECT_TRUE(after.fields.at(4).defaultValue.isNull());
    // Running it again changes nothing.
    EXPECT_TRUE(schema::SetFieldDefaults(*m_db, QStringLiteral("Loose")));
    EXPECT_EQ(layoutOf(userDb(), QStringLiteral("Loose")).size(), 5);
}

TEST_F(StandardsTablesTest, TheDefaultsPassReachesTheSystemDatabase) {
    // The session has to open its system database first, because the test works through gSysDB
    // from here on.
    ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    db::TableDef t;
    t.name = QStringLiteral("Extra");
    t.fields = {db::textField(QStringLiteral("Note"), 10), db::field(QStringLiteral("Count"), db::FieldType::Integer)};
    session().gSysDB->createTable(t);
    ASSERT_TRUE(schema::SetFieldDefaults(*session().gSysDB, QStringLiteral("Extra")));
    const db::TableDef after = session().gSysDB->tableDef(QStringLiteral("Extra"));
    EXPECT_TRUE(after.fields.at(0).allowZeroLength);
    EXPECT_EQ(after.fields.at(1).defaultValue.toInt(), 0);
    EXPECT_FALSE(schema::SetFieldDefaults(*m_db, QStringLiteral("Extra"))); // not in the user database
}

TEST_F(StandardsTablesTest, TheDefaultsPassFailsSilentlyOnAMissingTable) {
    EXPECT_FALSE(schema::SetFieldDefaults(*m_db, QStringLiteral("NOSUCH")));
    // A database that is not open.
    std::shared_ptr<db::Database> closed = db::Database::create(path(QStringLiteral("Closed.mdb")));
    closed->close();
    EXPECT_FALSE(schema::SetFieldDefaults(*closed, QStringLiteral("Settings")));
    // Checked once at the end, so it covers both failures: the missing table and the closed
    // database return false without a message.
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

TEST_F(StandardsTablesTest, TheStandardsRowIsAddedThenUpdated) {
    ASSERT_TRUE(basSetup::CreateStdNameTable(*m_db));
    QStringList desig;
    // Twelve designations are passed, six codes and six blanks, and they fill columns 3 to 14 of
    // the row.
    for (const char* code : {"B", "BB", "A", "AA", "AAA", "AAAA", "", "", "", "", "", ""}) desig << QString::fromLatin1(code);
    // The blanks around the year and the description are there to be trimmed: " 2024 " must come
    // back as "2024".
    schema::AddstandardDefinitionr(*m_db, desig, QStringLiteral("AG2024"), QStringLiteral(" 2024 "),
                                   QStringLiteral("  Age Group  "));

    // Reads the row by column position: 0 to 2 are name, year and description, 3 to 14 the
    // designations, and 15 is D1Des. The row count inside makes the second use prove that the
    // later call updated the row and did not add another.
    auto readRow = [&] {
        db::RowSet r = userDb().openRowSet(QStringLiteral("SELECT * FROM STDNAME"));
        EXPECT_EQ(r.recordCount(), 1);
        r.moveFirst();
        QStringList values;
        for (int i = 0; i < 27; ++i) values << r.value(i).toString();
        return values;
    };
    QStringList row = readRow();
    EXPECT_EQ(row.mid(0, 3), QStringList({"AG2024", "2024", "Age Group"}));
    EXPECT_EQ(row.mid(3, 12), desig);

    // D1Des is not among the values passed to AddstandardDefinitionr. Setting it by hand lets the
    // check on column 15 show that an update leaves such columns alone.
    userDb().execute(QStringLiteral("UPDATE STDNAME SET D1Des = 'Bronze'"));
    desig[0] = QStringLiteral("C");
    // The lower-case name must find the AG2024 row, and the stored spelling of the name must stay
    // as it was.
    schema::AddstandardDefinitionr(*m_db, desig, QStringLiteral("ag2024"), QStringLiteral("2025"),
                                   QStringLiteral("Renewed"));
    row = readRow();
    EXPECT_EQ(row.mid(0, 3), QStringList({"AG2024", "2025", "Renewed"}));
    EXPECT_EQ(row.at(3), QStringLiteral("C"));
    EXPECT_EQ(row.at(15), QStringLiteral("Bronze"));

    // A quote mark in the name is just a character.
    schema::AddstandardDefinitionr(*m_db, desig, QStringLiteral("O'Hare"), QStringLiteral("2024"), QString());
    EXPECT_EQ(rowCount(userDb(), QStringLiteral("STDNAME")), 2);
    EXPECT_EQ(kvrtest::script().messages(), QStringList());
}

} // namespace
