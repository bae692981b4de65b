/*
 * Runs the report table creators, the defaults pass, the import reasons loader and the clearing of
 * work tables against a fresh reports database for each test. The fixture puts that database in
 * the session, and the tests hand it to the basSetup functions and then read the tables back
 * through cursors, definitions or queries. Message boxes are seen through the test script, so a
 * test can tell a silent refusal from a reported one. Tables are not there at the start: each test
 * creates the ones it needs first.
 */
#include "ReportTablesExpected.h"

#include "core/app/Session.h"
#include "core/schema/ReportTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "support/TestEnv.h"

#include <QFile>
#include <functional>
#include <map>

using namespace kvr;

namespace {

// The base SetUp has to run first, as the database is created under the temporary home it
// prepares. reports() dereferences the session's pointer, so it can be used only after SetUp.
class ReportTablesTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        session().gReportsDB = db::Database::create(path(QStringLiteral("reports.mdb")));
    }
    db::Database& reports() { return *session().gReportsDB; }

    // Opening with WriteOnly truncates the file, so each call replaces the content of the one
    // before. Without the Text flag the bytes go out unchanged, which keeps the difference between
    // \r\n and \n in the cases. The file is closed when f goes out of scope, so the content is
    // complete before the loader reads it.
    void writeReasonsFile(const QByteArray& content) {
        QFile f(programFolder() + QStringLiteral("/KVR-Eimprul.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // IMPRULES rows in stored order as "code=text".
    QStringList reasonRows() {
        // An empty table gives an empty list. A DESC that was never set reads as empty text, so
        // such a row appears as "Z=".
        QStringList rows;
        db::TableCursor rules = reports().openTable(QStringLiteral("IMPRULES"));
        for (rules.moveFirst(); !rules.eof(); rules.moveNext())
            rows << rules.value(QStringLiteral("REASON")).toString() + QLatin1Char('=') +
                        rules.value(QStringLiteral("DESC")).toString();
        return rows;
    }
};

TEST_F(ReportTablesTest, EachCreatorMakesItsTableAsSpecified) {
    // Keyed by table name, so the order here need not follow the order of the expected list.
    const std::map<QString, std::function<bool(db::Database&)>> creators = {
        {"RATHINFO", basSetup::CreateRptAthInfoTable}, {"REVENT", basSetup::CreateRptEventTable},
        {"RPTTSTD", basSetup::CreateRptStandardsTable}, {"RMEETI", basSetup::CreateRptIndivMeetTable},
        {"RTT4ONE", basSetup::CreateRptOneSwimmer},     {"CALENDAR", basSetup::CreateRptCalendarTable},
        {"IMPRULES", basSetup::CreateImpRulesTable},    {"RSPLITS", basSetup::CreateRptSplitsTable},
        {"RSPREAD", basSetup::CreateRptSpreadTable},    {"HEALTH", basSetup::CreateRptHealthTable},
        {"RPTWINRV", basSetup::CreateRptParamTable},    {"RPTISDIN", basSetup::CreateRptSdifTable},
    };
    const auto expected = reporttest::expectedTables();
    // Equal sizes, together with the name lookup below, make sure no creator is left without an
    // expected layout and no layout without a creator.
    ASSERT_EQ(expected.size(), int(creators.size()));
    for (const reporttest::ExpectedTable& table : expected) {
        // Checked before at(), which would throw for an unknown name.
        ASSERT_TRUE(creators.count(table.name)) << table.name.toStdString();
        EXPECT_TRUE(creators.at(table.name)(*session().gReportsDB)) << table.name.toStdString();
        reporttest::expectTableAsSpecified(reports(), table);
    }
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
}

TEST_F(ReportTablesTest, IndexesKeepOneSplitsRowPerResultButListMayRepeatAKey) {
    ASSERT_TRUE(basSetup::CreateRptIndivMeetTable(*session().gReportsDB));
    ASSERT_TRUE(basSetup::CreateRptSplitsTable(*session().gReportsDB));

    db::TableCursor listing = reports().openTable(QStringLiteral("RMEETI"));
    // Both rows carry SPLIT 7, and the second update must not be refused: the listing may hold the
    // same key twice, unlike RSPLITS below.
    for (int i = 0; i < 2; ++i) {
        listing.addNew();
        listing.setValue(QStringLiteral("SPLIT"), 7);
        listing.setValue(QStringLiteral("MEET"), QString());
        listing.update();
    }
    listing.moveFirst();
    // Fields left unset show the defaults by type: the Integer fields read 0, while the Long CONVT
    // and the Single POINTS stay null.
    EXPECT_EQ(listing.value(QStringLiteral("AGE")).toInt(), 0);
    EXPECT_EQ(listing.value(QStringLiteral("SORTORDER")).toInt(), 0);
    EXPECT_TRUE(listing.value(QStringLiteral("CONVT")).isNull());
    EXPECT_TRUE(listing.value(QStringLiteral("POINTS")).isNull());
    EXPECT_EQ(listing.value(QStringLiteral("MEET")).toString(), QString());
    EXPECT_EQ(listing.recordCount(), 2);

    db::TableCursor splits = reports().openTable(QStringLiteral("RSPLITS"));
    splits.addNew();
    splits.setValue(QStringLiteral("SPLITID"), 7);
    splits.setValue(QStringLiteral("F(0)"), QString());
    splits.update();
    splits.moveFirst();
    EXPECT_TRUE(splits.value(QStringLiteral("SR(32)")).isNull());
    splits.addNew();
    splits.setValue(QStringLiteral("SPLITID"), 7);
    // The duplicate is refused when the row is stored, so only update() is inside the try.
    // Reaching the line after it means the key was accepted.
    try {
        splits.update();
        ADD_FAILURE() << "a second row for one result was stored";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::DuplicateKey);
    }
}

TEST_F(ReportTablesTest, DefaultsPassSetsTextAndIntegerOnlyAndFindsTheNameInAnyCase) {
    db::TableDef def;
    def.name = QStringLiteral("TEAM");
    // One field for each outcome: Text must come to accept "", Integer must get 0, and Byte and
    // Long must stay without a default.
    def.fields = {db::textField(QStringLiteral("TCode"), 5), db::field(QStringLiteral("Level"), db::FieldType::Byte),
                  db::field(QStringLiteral("Count"), db::FieldType::Integer),
                  db::field(QStringLiteral("Total"), db::FieldType::Long)};
    reports().createTable(def);

    EXPECT_TRUE(basSetup::FixReportFieldDefaults(*session().gReportsDB, QStringLiteral("Team")));
    // Read again from the database, because the local def is only what the table was created from.
    const db::TableDef stored = reports().tableDef(QStringLiteral("TEAM"));
    ASSERT_EQ(stored.fields.size(), 4);
    EXPECT_TRUE(stored.fields[0].allowZeroLength);
    EXPECT_FALSE(stored.fields[1].defaultValue.isValid()); // Byte left alone
    EXPECT_EQ(stored.fields[2].defaultValue.toString(), QStringLiteral("0"));
    EXPECT_FALSE(stored.fields[3].defaultValue.isValid());

    // An unknown table is answered with false alone, without a message box.
    EXPECT_FALSE(basSetup::FixReportFieldDefaults(*session().gReportsDB, QStringLiteral("NOSUCH")));
    EXPECT_TRUE(kvrtest::script().messages().isEmpty());
}

TEST_F(ReportTablesTest, ImportReasonsAreReadAsSequentialFields) {
    struct Case {
        const char* what;
        QByteArray file;
        QStringList rows;
        bool answer;
        bool boxShown;
    };
    // Fields are taken in pairs, and a line end separates them just as a comma does:
    // "A\nFirst\nB,Second\n" gives A=First and B=Second. A bad pair costs only its own row: "AB"
    // does not fit the one-character REASON, yet B=Second is still stored. A repeated code keeps
    // its first text. An empty file is a success that leaves no rows.
    const QList<Case> cases = {
        {"three lines", "A,First\r\nB,\"Second\"\r\n\"C\",\"Third\"\r\n", {"A=First", "B=Second", "C=Third"}, true, false},
        {"quoted comma", "X,\"Late, no time\"\n", {"X=Late, no time"}, true, false},
        {"blanks before fields, no final line end", "  Y,   spaced text", {"Y=spaced text"}, true, false},
        {"two fields taken over a line end", "A\nFirst\nB,Second\n", {"A=First", "B=Second"}, true, false},
        {"empty file", "", {}, true, false},
        {"repeated code", "A,First\nA,Again\nB,Second\n", {"A=First", "B=Second"}, false, true},
        {"code too long", "AB,First\nB,Second\n", {"B=Second"}, false, true},
        {"last line holds only a code", "A,First\nB\n", {"A=First"}, false, true},
    };
    ASSERT_TRUE(basSetup::CreateImpRulesTable(*session().gReportsDB));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table and the script live on through all cases, so earlier messages are dropped
        // here; otherwise boxShown would also count those of a previous case.
        kvrtest::script().clear();
        reports().execute(QStringLiteral("INSERT INTO IMPRULES (REASON) VALUES ('Z')"));
        writeReasonsFile(c.file);
        EXPECT_EQ(basSetup::LoadImportRules(*session().gReportsDB), c.answer);
        EXPECT_EQ(reasonRows(), c.rows); // the row there before is replaced
        EXPECT_EQ(!kvrtest::script().messages().isEmpty(), c.boxShown);
    }
}

// No file is written here. The row put in beforehand must survive, which shows that the file is
// looked for before the old rows are removed.
TEST_F(ReportTablesTest, MissingReasonsFileIsReportedAndTableLeftAlone) {
    ASSERT_TRUE(basSetup::CreateImpRulesTable(*session().gReportsDB));
    reports().execute(QStringLiteral("INSERT INTO IMPRULES (REASON) VALUES ('Z')"));
    EXPECT_FALSE(basSetup::LoadImportRules(*session().gReportsDB));
    EXPECT_EQ(kvrtest::script().messages(), QStringList{QStringLiteral("Required KVR-Eimprul.txt file not found.")});
    EXPECT_EQ(kvrtest::script().last().title, QStringLiteral("KVR-E"));
    EXPECT_EQ(reasonRows(), QStringList{QStringLiteral("Z=")});
}

TEST_F(ReportTablesTest, ClearingEmptiesTheThreeWorkTablesAndPassesOverMissingOnes) {
    ASSERT_TRUE(basSetup::CreateRptAthInfoTable(*session().gReportsDB));
    ASSERT_TRUE(basSetup::CreateRptSpreadTable(*session().gReportsDB));
    ASSERT_TRUE(basSetup::CreateRptEventTable(*session().gReportsDB));
    // One row in each table, so that a count of 0 afterwards can only come from the clearing.
    reports().execute(QStringLiteral("INSERT INTO RATHINFO DEFAULT VALUES"));
    reports().execute(QStringLiteral("INSERT INTO RSPREAD DEFAULT VALUES"));
    reports().execute(QStringLiteral("INSERT INTO REVENT DEFAULT VALUES"));

    basSetup::ClearReportTables(reports()); // RMEETI is missing

    auto rows = [&](const char* table) {
        return reports().openRowSet(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).value(0).toInt();
    };
    EXPECT_EQ(rows("RATHINFO"), 0);
    EXPECT_EQ(rows("RSPREAD"), 0);
    EXPECT_EQ(rows("REVENT"), 1); // not one of the three
}

} // namespace
