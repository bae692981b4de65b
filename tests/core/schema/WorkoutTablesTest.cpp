/*
 * Checks how basDKUtil builds the workout tables, their indexes and their default codes. The
 * fixture makes an empty database, and the broad tests run CheckDKTables on it and compare the
 * result with kWorkoutTables and kNewRowCounts, which must therefore be kept in step with the
 * schema code. Others call a single creator or default writer directly, to see how it treats rows
 * or indexes that already exist. Failures show up in two ways: as messages collected by script(),
 * or as an Error thrown to the caller.
 */
#include "TableLayout.h"
#include "support/SessionDatabase.h"

#include "core/app/Session.h"
#include "core/schema/UserTables.h"
#include "core/schema/WorkoutTables.h"
#include "platform/db/TableCursor.h"
#include "support/TestEnv.h"

using namespace kvr;
using kvrtest::script;

namespace {

// One expected table in the compact notation of kvrtest::layout, so that a whole table compares as
// two strings.
struct TableLayout {
    const char* table;
    const char* fields;
    const char* indexes;
};

// A field reads name:type, and an index reads name(fields) with optional marks. The + stands, for
// example, on wk_ptr, the key that a later test sees counting up by one. PU stands, among others,
// on the indexes of the four code tables, which a later test shows refusing a second equal key;
// wkptrline has no mark and accepts one.
const TableLayout kWorkoutTables[] = {
    {"WkParam",
     "wk_ptr:L+ wk_num:L wk_date:D start_time:L rest_period:I group_abbr:T5 subgroup_abbr:T3 course_yls:T1 "
     "tot_yards:L tot_stress:L ck_selected:B",
     "wkparameter(wk_ptr)PU wkdate(wk_date,group_abbr,subgroup_abbr,start_time) "
     "wkgroup(group_abbr,subgroup_abbr,wk_date,start_time) wktotyards(tot_yards) wknum(wk_num)"},
    {"Workout",
     "wk_ptr:L wk_line:I wk_type:T1 circuit_line:I circuit_tot:I circuit_reps:I set_reps:L set_dist:L "
     "set_interval:L set_desc:T30 set_note:T55 set_energyno:I set_type:T4 set_categoryabbr:T3 tot_yards:L "
     "set_starttime:L set_finishtime:L",
     "wkptrline(wk_ptr,wk_line)"},
    {"Energy", "energy_no:I energy_abbr:T3 energy_name:T20 stress_index:I", "energyno(energy_no)PU"},
    {"StrokeCategory", "stroke_abbr:T3 stroke_name:T20", "strokeabbr(stroke_abbr)PU"},
    {"WorkCategory", "stroke_abbr:T1 stroke_name:T20", "workabbr(stroke_abbr)PU"},
    {"SetDescriptions", "set_name:T30", "setname(set_name)PU"},
    {"MemSets",
     "set_no:L+ set_reps:L set_dist:L set_interval:L set_desc:T30 set_energyno:I set_type:T4 "
     "set_categoryabbr:T3",
     "memsetorder(set_energyno,set_dist,set_reps,set_interval,set_desc) setno(set_no)"},
    {"MemCirSets",
     "cir_no:L circuit_line:I set_reps:L set_dist:L set_interval:L set_desc:T30 set_energyno:I set_type:T4 "
     "set_categoryabbr:T3",
     "memcirsetorder(cir_no,circuit_line)"},
    {"MemCirName", "cir_no:L+ cir_name:T30 tot_lines:I tot_dist:L tot_seconds:L",
     "memcirno(cir_no) memcirname(cir_name,cir_no)"},
};

// Rows each table holds right after the check created it.
const std::pair<const char*, int> kNewRowCounts[] = {
    {"WkParam", 0},          {"Workout", 0}, {"Energy", 9},     {"StrokeCategory", 12}, {"WorkCategory", 6},
    {"SetDescriptions", 17}, {"MemSets", 0}, {"MemCirSets", 0}, {"MemCirName", 0},
};

// Gives each test its own database, with helpers that read tables back and put obstacles in the
// way of their creation.
class WorkoutTablesTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        m_db = db::Database::create(path(QStringLiteral("swimmer.mdb")));
    }
    // Follows m_db, so a test that assigns another database to m_db makes the helpers below use
    // that one too.
    db::Database& db() { return *m_db; }
    // The database the schema code builds on (no session holds it).
    std::shared_ptr<db::Database> m_db;
    int count(const QString& table) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
    // Every row of a table in stored order, fields joined by "|".
    QStringList rows(const QString& table) {
        QStringList out;
        db::TableCursor cursor = db().openTable(table);
        const int n = int(db().fieldNames(table).size());
        for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext()) {
            // A null field becomes empty text here, so the joined form cannot tell null from an
            // empty string.
            QStringList values;
            for (int i = 0; i < n; ++i)
                values << cursor.value(i).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    // Makes the creation of a table fail: an object of that name that is not a table is in the way.
    void blockCreation(const QString& table) {
        db().execute(QStringLiteral("CREATE VIEW \"%1\" AS SELECT 1 AS x").arg(table));
    }
    void unblockCreation(const QString& table) {
        db().execute(QStringLiteral("DROP VIEW \"%1\"").arg(table));
    }
    bool hasIndex(const QString& table, const QString& index) {
        // Only the name is compared, so an index stored as ATHDKGROUP is found as athDKgroup,
        // whatever fields it covers.
        for (const db::IndexDef& i : db().tableDef(table).indexes)
            if (i.name.compare(index, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
};

TEST_F(WorkoutTablesTest, NewDatabaseGetsEveryWorkoutTableWithItsLayoutAndCodes) {
    // Replaces the fixture's empty database with one that basSetup has already filled with its own
    // tables.
    m_db = basSetup::CreateNewDatabase(path(QStringLiteral("new.mdb")));
    ASSERT_TRUE(m_db);
    // Messages from building the database are dropped here, so that the emptiness check below
    // speaks for CheckDKTables alone.
    script().clear();

    EXPECT_TRUE(basDKUtil::CheckDKTables(*m_db));
    EXPECT_TRUE(script().calls().isEmpty());
    for (const TableLayout& expected : kWorkoutTables) {
        const QString table = QString::fromLatin1(expected.table);
        SCOPED_TRACE(expected.table);
        // contains() on a string list respects letter case, which makes this stricter than looking
        // the table up by name. A missing table ends the test here, before its layout is read.
        ASSERT_TRUE(db().tableNames().contains(table)); // stored under its own spelling
        const db::TableDef def = db().tableDef(table);
        EXPECT_EQ(kvrtest::layout::fields(def), QString::fromLatin1(expected.fields));
        EXPECT_EQ(kvrtest::layout::indexes(def), kvrtest::layout::sortedIndexes(expected.indexes));
        // NewWorkoutRowsTakeTheNextKeyAndIntegerDefaults shows the effect of a default on a row:
        // an Integer field starts at 0, while a Long field stays null.
        EXPECT_EQ(kvrtest::layout::defaultsBroken(def, {db::FieldType::Integer, db::FieldType::Byte}),
                  QStringList());
    }
    for (const auto& [table, rowCount] : kNewRowCounts)
        EXPECT_EQ(count(QString::fromLatin1(table)), rowCount) << table;
    // The swimmers' table of a new database has no group fields, so it gets no group index.
    EXPECT_FALSE(hasIndex(QStringLiteral("ATHLETE"), QStringLiteral("athDKgroup")));

    // A second open changes nothing.
    EXPECT_TRUE(basDKUtil::CheckDKTables(*m_db));
    for (const auto& [table, rowCount] : kNewRowCounts)
        EXPECT_EQ(count(QString::fromLatin1(table)), rowCount) << table;
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(WorkoutTablesTest, DefaultCodesAreWrittenExactly) {
    ASSERT_TRUE(basDKUtil::CheckDKTables(*m_db));
    // The order counts too, since rows() returns stored order. Levels 8 and 9 hold a single blank
    // as abbreviation and name, not empty text, and the exact comparison keeps that difference.
    EXPECT_EQ(rows(QStringLiteral("Energy")),
              QStringList({"1|REC|Warm-up/Recovery|0", "2|EN1|Aerobic Base|1", "3|EN2|Anaerobic Threshold|2",
                           "4|EN3|MaxVO2|6", "5|SP1|Lactate Tolerance|8", "6|SP2|Lactate Peak|10",
                           "7|SP3|Alactate|4", "8| | |0", "9| | |0"}));
    EXPECT_EQ(rows(QStringLiteral("StrokeCategory")),
              QStringList({"FR|Freestyle", "BK|Backstroke", "BR|Breaststroke", "FLY|Butterfly", "IM|IM",
                           "STK|Your Stroke", "FRM|Free-medley", "PAD|Paddles", "FIN|Fins", "DRY|Dry-land",
                           "SUR|Surgical Tubing", "WTS|Weight-Lifting"}));
    EXPECT_EQ(rows(QStringLiteral("WorkCategory")),
              QStringList({"S|Swim", "K|Kick", "P|Pull", "D|Drill", "L|Dryland", "M|Meeting"}));
    EXPECT_EQ(rows(QStringLiteral("SetDescriptions")),
              QStringList({"Freestyle", "Backstroke", "Breaststroke", "Butterfly", "Individual Medley",
                           "Your Stroke", "Free-medley", "Free breathe 3-5-7-9", "Descend 1-3 stroke",
                           "Swim-kick-pull", "Rt-lft-double arm", "Surgical tubing", "Kick your stroke",
                           "Kick side-bk-stomach", "Sprint no breath", "Warm-up", "Recovery / swim-down"}));
}

TEST_F(WorkoutTablesTest, OnlyMissingTablesAreCreatedAndOnlyNewCodeTablesGetCodes) {
    // A table stored in another letter case with another layout counts as present.
    db::TableDef foreign;
    foreign.name = QStringLiteral("energy");
    foreign.fields = {db::textField(QStringLiteral("other"), 5)};
    db().createTable(foreign);
    // The check goes by table name alone: the foreign energy table keeps its one field and gets no
    // codes, while StrokeCategory, created in the same run, gets its 12.
    ASSERT_TRUE(basDKUtil::CheckDKTables(*m_db));
    EXPECT_EQ(db().fieldNames(QStringLiteral("energy")), QStringList{QStringLiteral("other")});
    EXPECT_EQ(count(QStringLiteral("energy")), 0);
    EXPECT_EQ(count(QStringLiteral("StrokeCategory")), 12);

    // Emptied code tables stay empty, and a lone missing table comes back without any codes.
    db().execute(QStringLiteral("DELETE FROM StrokeCategory"));
    // Removes one of the 17 descriptions, so the count must still be 16 after the next check; 17
    // would mean that a user's deletion had been undone.
    db().execute(QStringLiteral("DELETE FROM SetDescriptions WHERE set_name = 'Warm-up'"));
    // A missing table makes the next check create something again, which must not lead it to
    // refill the code tables that exist.
    db().dropTable(QStringLiteral("Workout"));
    EXPECT_TRUE(basDKUtil::CheckDKTables(*m_db));
    EXPECT_TRUE(db().tableExists(QStringLiteral("Workout")));
    EXPECT_EQ(count(QStringLiteral("StrokeCategory")), 0);
    EXPECT_EQ(count(QStringLiteral("SetDescriptions")), 16);
    EXPECT_EQ(count(QStringLiteral("energy")), 0);
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(WorkoutTablesTest, FailedCreatorStopsTheCheckUntilTheNextOpen) {
    // WkParam is created before Workout, so it survives the failure, while the tables later in the
    // order are not reached.
    blockCreation(QStringLiteral("Workout"));
    EXPECT_FALSE(basDKUtil::CheckDKTables(*m_db));

    // The creator reports first, naming itself as the error source; the check then adds its
    // closing message.
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_EQ(script().calls().at(0).title, QStringLiteral("Program Error"));
    EXPECT_TRUE(script().calls().at(0).text.contains(
        QStringLiteral("Error Source: basDKUtil.CreateWorkoutTable\r\n")));
    EXPECT_EQ(script().last().text, QStringLiteral("Didn't create Database"));
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
    EXPECT_EQ(script().last().style, mb::OKOnly);
    EXPECT_TRUE(db().tableExists(QStringLiteral("WkParam")));
    for (const char* later : {"Energy", "StrokeCategory", "MemCirName"})
        EXPECT_FALSE(db().tableExists(QString::fromLatin1(later))) << later;

    unblockCreation(QStringLiteral("Workout"));
    script().clear();
    // The rerun picks up where the failed one stopped: WkParam is kept and the missing tables are
    // created. The code tables are new in this run, so they still get their defaults, for example
    // 9 rows in Energy.
    EXPECT_TRUE(basDKUtil::CheckDKTables(*m_db));
    EXPECT_TRUE(script().calls().isEmpty());
    for (const auto& [table, rowCount] : kNewRowCounts)
        EXPECT_EQ(count(QString::fromLatin1(table)), rowCount) << table;
}

TEST_F(WorkoutTablesTest, KeyIndexesRefuseDuplicatesWithoutRegardToCase) {
    ASSERT_TRUE(basDKUtil::CheckDKTables(*m_db));
    struct Duplicate {
        const char* table;
        const char* field;
        QVariant value;
    };
    // The text keys differ from the stored codes only in case, as "fly" does from "FLY". Energy
    // has a numeric key, so its entry simply repeats level 4, which is in use.
    const Duplicate duplicates[] = {
        {"Energy", "energy_no", 4},
        {"StrokeCategory", "stroke_abbr", QStringLiteral("fly")},
        {"WorkCategory", "stroke_abbr", QStringLiteral("k")},
        {"SetDescriptions", "set_name", QStringLiteral("warm-up")},
    };
    for (const Duplicate& d : duplicates) {
        SCOPED_TRACE(d.table);
        db::TableCursor cursor = db().openTable(QString::fromLatin1(d.table));
        cursor.addNew();
        cursor.setValue(QString::fromLatin1(d.field), d.value);
        try {
            // The refusal is due when the row is stored. An Error from addNew() or setValue()
            // would fall outside this try block and fail the test.
            cursor.update();
            ADD_FAILURE() << "duplicate stored";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::DuplicateKey);
        }
    }
    // Lines and report orders are not unique.
    for (int i = 0; i < 2; ++i)
        db().execute(QStringLiteral("INSERT INTO Workout (wk_ptr, wk_line) VALUES (1, 1)"));
    EXPECT_EQ(count(QStringLiteral("Workout")), 2);
}

TEST_F(WorkoutTablesTest, NewWorkoutRowsTakeTheNextKeyAndIntegerDefaults) {
    ASSERT_TRUE(basDKUtil::CheckDKTables(*m_db));
    db::TableCursor cursor = db().openTable(QStringLiteral("WkParam"));
    QList<qint64> keys;
    for (int i = 0; i < 2; ++i) {
        cursor.addNew();
        cursor.setValue(QStringLiteral("group_abbr"), QString());
        // Read before update(), so the key has to be assigned as soon as addNew() starts the row.
        keys << cursor.value(QStringLiteral("wk_ptr")).toLongLong();
        cursor.update();
    }
    // The keys have to follow each other without a gap; the first value itself is left open.
    EXPECT_EQ(keys.at(1), keys.at(0) + 1);
    // Neither wk_num nor rest_period was set: the Long field stays null and the Integer field gets
    // 0.
    EXPECT_TRUE(cursor.value(QStringLiteral("wk_num")).isNull());
    EXPECT_EQ(cursor.value(QStringLiteral("rest_period")).toInt(), 0);
    // toInt() gives 0 for a null value as well, so this line is needed to prove that a real 0 is
    // there.
    EXPECT_FALSE(cursor.value(QStringLiteral("rest_period")).isNull());
    EXPECT_EQ(cursor.value(QStringLiteral("group_abbr")).toString(), QString());
}

TEST_F(WorkoutTablesTest, GroupIndexGoesOnlyOnAnAthleteTableWithTheGroupFields) {
    // One shape of the Athlete table with the expected outcome; result is the return value of
    // CreateAthleteDKGroupIndex.
    struct Case {
        const char* name;
        QStringList fields;
        const char* existingIndex; // or nullptr
        bool result;
        bool indexAfter;
    };
    const QStringList full = {"Athlete", "DKgroup", "DKSubGr", "Last", "First", "Initial"};
    const Case cases[] = {
        {"without group fields", {"Athlete", "Last", "First", "Initial"}, nullptr, false, false},
        {"with group fields", full, nullptr, true, true},
        {"with the index in capitals", full, "ATHDKGROUP", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the table left by the case before has to go first.
        if (db().tableExists(QStringLiteral("ATHLETE"))) db().dropTable(QStringLiteral("ATHLETE"));
        db::TableDef athlete;
        athlete.name = QStringLiteral("Athlete");
        for (const QString& f : c.fields)
            athlete.fields << db::textField(f, 20, true);
        if (c.existingIndex) {
            db::IndexDef index;
            index.name = QString::fromLatin1(c.existingIndex);
            // This index covers only Last, unlike the one the routine would build. It still counts
            // as present, so the name decides and not the fields.
            index.fields = {{QStringLiteral("Last"), false}};
            athlete.indexes << index;
        }
        db().createTable(athlete);
        // Counted before the first call, so the comparison below covers both calls together.
        const int before = int(db().tableDef(QStringLiteral("ATHLETE")).indexes.size());

        EXPECT_EQ(basDKUtil::CreateAthleteDKGroupIndex(*m_db), c.result);
        EXPECT_EQ(basDKUtil::CreateAthleteDKGroupIndex(*m_db), c.result); // a second run adds nothing more

        const db::TableDef after = db().tableDef(QStringLiteral("ATHLETE"));
        EXPECT_EQ(hasIndex(QStringLiteral("ATHLETE"), QStringLiteral("athDKgroup")), c.indexAfter);
        // One more index is due only when the case ends with the index and did not bring it along.
        // That holds for "with group fields"; in the other two cases the number stays as it was.
        EXPECT_EQ(int(after.indexes.size()), before + (c.indexAfter && !c.existingIndex ? 1 : 0));
        if (c.indexAfter && !c.existingIndex) {
            EXPECT_EQ(kvrtest::layout::indexes(after),
                      QStringLiteral("athDKgroup(DKgroup,DKSubGr,Last,First,Initial)"));
        }
    }
    db().dropTable(QStringLiteral("ATHLETE"));
    // With no Athlete table at all the result is false as well, and again without a message.
    EXPECT_FALSE(basDKUtil::CreateAthleteDKGroupIndex(*m_db));
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(WorkoutTablesTest, EnergyDefaultsKeepALevelThatExists) {
    // The creator alone writes no codes; otherwise the insert of level 3 below would clash.
    ASSERT_TRUE(basDKUtil::CreateEnergyTable(*m_db));
    db().execute(QStringLiteral("INSERT INTO Energy (energy_no, energy_abbr, energy_name, stress_index) "
                                "VALUES (3, 'MIN', 'Mine', 5)"));
    // Level 3 is passed over and the other eight defaults are added, so 1 + 8 = 9 rows remain. The
    // stroke defaults in the next test treat such a clash as an error instead.
    basDKUtil::AddEnergyDefaults(*m_db);
    EXPECT_EQ(count(QStringLiteral("Energy")), 9);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT energy_name FROM Energy WHERE energy_no = 3")).toString(),
              QStringLiteral("Mine"));
}

TEST_F(WorkoutTablesTest, CodeRowsAreWrittenAllOrNothing) {
    ASSERT_TRUE(basDKUtil::CreateStrokeCategoryTable(*m_db));
    // The third default code is already there: the routine fails there and keeps none of its rows.
    db().execute(
        QStringLiteral("INSERT INTO StrokeCategory (stroke_abbr, stroke_name) VALUES ('BR', 'Mine')"));
    try {
        // FR and BK come before BR in the defaults, so the clash comes only after two codes that
        // would have fitted.
        basDKUtil::AddStrokeCategoryDefaults(*m_db);
        ADD_FAILURE() << "duplicate code stored";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::DuplicateKey);
    }
    // FR and BK must not remain, which leaves just the row that was there before the call.
    EXPECT_EQ(rows(QStringLiteral("StrokeCategory")), QStringList{QStringLiteral("BR|Mine")});
}

} // namespace
