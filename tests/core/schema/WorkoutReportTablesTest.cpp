/*
 * Exercises basDKUtil::CheckDKReportTables against a database file created in a temporary home.
 * The fixture stores that database in session().gReportsDB, and check() hands it to the routine,
 * with a recording status target when a test asks for one. The tests then read back layouts,
 * indexes and rows, while messages raised on the way are collected by script(). A view that
 * occupies a table name, or a closed database, drives the failure paths.
 */
#include "TableLayout.h"

#include "core/app/Session.h"
#include "core/app/StatusTarget.h"
#include "core/schema/WorkoutTables.h"
#include "platform/db/TableCursor.h"
#include "support/TestEnv.h"

using namespace kvr;
using kvrtest::script;

namespace {

// Builds a run of fields in the layout notation, counting from 1: numbered("col_", "T9", 3) gives
// "col_1:T9 col_2:T9 col_3:T9". There is no blank at either end, so the caller adds the
// separators, and a last below 1 gives an empty string.
QString numbered(const char* stem, const char* type, int last) {
    QStringList out;
    for (int i = 1; i <= last; ++i)
        out << QStringLiteral("%1%2:%3").arg(QLatin1String(stem)).arg(i).arg(QLatin1String(type));
    return out.join(QLatin1Char(' '));
}

// Keeps the status texts it is shown.
struct RecordedStatus : StatusTarget {
    QStringList texts;
    void showStatus(const QString& text) override { texts << text; }
};

class WorkoutReportTablesTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        session().gReportsDB = db::Database::create(path(QStringLiteral("KVRReports.MDB")));
    }
    db::Database& db() { return *session().gReportsDB; }
    // Without status the routine receives a null target and has to work without one.
    bool check(bool status = false) { return basDKUtil::CheckDKReportTables(db(), status ? &m_target : nullptr); }

    RecordedStatus m_target;
    // Refers into m_target, so it has to stay declared after it: members are initialised in
    // declaration order.
    QStringList& m_status = m_target.texts;
};

TEST_F(WorkoutReportTablesTest, CreatesTheThreeTablesWithTheReportsDefaults) {
    EXPECT_TRUE(check());
    EXPECT_TRUE(script().calls().isEmpty());
    EXPECT_TRUE(db().tableNames().contains(QStringLiteral("parameters")));

    // The fields member is a QString because the PARAMETERS entry is joined at run time; the other
    // two can stay plain literals.
    struct Layout {
        const char* table;
        QString fields;
        const char* indexes;
    };
    const Layout layouts[] = {
        {"DKLOGBOOK",
         QStringLiteral(
             "seq_no:S look_ahead:S wk_ptr:L wk_numltr:T4 wk_name:T100 event_change:L div_Header:T70 "
             "item_type:T1 text_line:T140"),
         "seqplain(event_change,seq_no)"},
        {"DKSTATS",
         QStringLiteral("seq_no:S look_ahead:S group_name:T100 event_change:L item_type:T1 text_line:T140"),
         "seqplain(event_change,seq_no)"},
        {"PARAMETERS",
         QStringLiteral(
             "num_columns:I incl_datetime:T1 sep_pages:B page_length:I course_yls:T1 attend_type:T1 "
             "percent_dist:T4 ") +
             numbered("percent_dist", "T4", 11) + QLatin1Char(' ') + numbered("col_", "T9", 13),
         ""},
    };
    for (const Layout& expected : layouts) {
        SCOPED_TRACE(expected.table);
        const db::TableDef def = db().tableDef(QString::fromLatin1(expected.table));
        EXPECT_EQ(kvrtest::layout::fields(def), expected.fields);
        EXPECT_EQ(kvrtest::layout::indexes(def), QString::fromLatin1(expected.indexes));
        EXPECT_EQ(kvrtest::layout::defaultsBroken(def, {db::FieldType::Integer}), QStringList());
        // Creation writes no rows, not even a first row of settings in PARAMETERS.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(expected.table))
                      .toInt(),
                  0);
    }
    // 7 single fields, 11 numbered percent_dist fields and 13 col_ fields make 31.
    EXPECT_EQ(db().fieldNames(QStringLiteral("parameters")).size(), 31);
}

TEST_F(WorkoutReportTablesTest, StatusTextOnlyWhenAsked) {
    EXPECT_TRUE(check(false));
    EXPECT_TRUE(m_status.isEmpty());
    EXPECT_TRUE(check(true)); // all three present now: nothing created, no message
    // One text after two checks: the first ran with a null target, and the second announces itself
    // once, not once per table.
    EXPECT_EQ(m_status, QStringList{QStringLiteral("Checking DK Report tables...")});
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(WorkoutReportTablesTest, ExistingTablesInAnyCaseAreLeftAlone) {
    // The two tables made here have a single field that the normal layout lacks, so a check that
    // rebuilt or extended them would show in the field lists below.
    db::TableDef params;
    params.name = QStringLiteral("Parameters");
    params.fields = {db::field(QStringLiteral("mine"), db::FieldType::Long)};
    db().createTable(params);
    db().execute(QStringLiteral("INSERT INTO Parameters (mine) VALUES (7)"));
    db::TableDef stats;
    stats.name = QStringLiteral("dkStats");
    stats.fields = {db::textField(QStringLiteral("line"), 10)};
    db().createTable(stats);

    EXPECT_TRUE(check());
    // The one table that was missing is still created beside the two that are kept.
    EXPECT_TRUE(db().tableExists(QStringLiteral("DKLOGBOOK")));
    EXPECT_EQ(db().fieldNames(QStringLiteral("parameters")), QStringList{QStringLiteral("mine")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT mine FROM Parameters")).toInt(), 7);
    EXPECT_EQ(db().fieldNames(QStringLiteral("DKSTATS")), QStringList{QStringLiteral("line")});
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(WorkoutReportTablesTest, LogbookLinesKeepUnsetFieldsEmptyAndMayShareABlock) {
    ASSERT_TRUE(check());
    db::TableCursor cursor = db().openTable(QStringLiteral("DKLOGBOOK"));
    for (const char* line : {"first", "second"}) {
        cursor.addNew();
        cursor.setValue(QStringLiteral("text_line"), QString::fromLatin1(line));
        cursor.setValue(QStringLiteral("item_type"), QStringLiteral("N"));
        // Both lines get event_change 1 and no seq_no, so seqplain has to accept two entries with
        // the same values.
        cursor.setValue(QStringLiteral("event_change"), 1);
        cursor.update();
    }
    EXPECT_EQ(cursor.recordCount(), 2);
    // Null, rather than 0 or empty text, shows that no default was filled in, for the numeric
    // fields as well as the text fields.
    for (const char* unset : {"seq_no", "look_ahead", "wk_ptr", "wk_numltr", "wk_name", "div_Header"})
        EXPECT_TRUE(cursor.value(QString::fromLatin1(unset)).isNull()) << unset;
    cursor.edit();
    // Empty text has to be accepted as a value here, not refused by update().
    cursor.setValue(QStringLiteral("wk_name"), QString());
    cursor.update();
    EXPECT_EQ(cursor.value(QStringLiteral("wk_name")).toString(), QString());
}

TEST_F(WorkoutReportTablesTest, FailedCreatorNamesItsTableAndStopsTheCheck) {
    // The view takes the name without counting as a table, so the check still calls the creator,
    // and the creator fails.
    db().execute(QStringLiteral("CREATE VIEW DKLOGBOOK AS SELECT 1 AS x"));
    EXPECT_FALSE(check());

    // Two messages are due in this order: the creator's own error report, then the check's message
    // about the table.
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_EQ(script().calls().at(0).title, QStringLiteral("Program Error"));
    EXPECT_TRUE(script().calls().at(0).text.contains(
        QStringLiteral("Error Source: basDKUtil.CreateRptLogBookTable\r\n")));
    EXPECT_EQ(script().last().text, QStringLiteral("Problem Creating the Report Logbooks Table\r\n"));
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
    EXPECT_EQ(script().last().style, mb::OKOnly);
    // DKLOGBOOK is created before the other two, so stopping there leaves both of them missing.
    EXPECT_FALSE(db().tableExists(QStringLiteral("PARAMETERS")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("DKSTATS")));
}

TEST_F(WorkoutReportTablesTest, ATableThatCannotBeLookedForIsReportedAndNotCountedAsPresent) {
    db().close();
    EXPECT_FALSE(check());
    const QStringList messages = script().messages();
    // Here the check goes on after a failure and gives three messages, where a failed creator ends
    // it at once. The table name in the text is empty, hence the two blanks before "Table".
    ASSERT_EQ(messages.size(), 3);
    for (const QString& text : messages)
        EXPECT_TRUE(text.startsWith(QStringLiteral("Problem Creating the  Table\r\n")));
    EXPECT_GT(messages.first().size(),
              QStringLiteral("Problem Creating the  Table\r\n").size()); // the description
}

} // namespace
