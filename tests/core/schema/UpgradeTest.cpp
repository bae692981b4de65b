/*
 * Checks the version comparison and the upgrade that brings an older user database up to the
 * current version. The fixture builds an OPTIONS table without its DbVersion field, and the tests
 * add meets and events before calling UpgradeDatabase. The upgrade adds the field, adds missing
 * goal events to certain meets and stamps the new version, and the stored version decides which of
 * these steps run. Results are read back as one text line per event. Several tests run the upgrade
 * more than once, because it has to be repeatable without adding anything twice.
 */
#include "SchemaTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/Upgrade.h"
#include "core/schema/UserTables.h"
#include "platform/db/RowSet.h"

#include <QFile>

using namespace kvr;
using kvrtest::script;

namespace {

class UpgradeTest : public schematest::SchemaTest {
protected:
    void SetUp() override {
        // The base class has to run first, since the tables below are created in the m_db it
        // provides.
        SchemaTest::SetUp();
        ASSERT_TRUE(basSetup::CreateMeetTable(*m_db, false));
        ASSERT_TRUE(basSetup::CreateMtEventTable(*m_db));
        // OPTIONS as a database made before versions were stamped has it.
        db::TableDef options = schema::optionsTableDef();
        // Without this field the upgrade has to add it, which is the starting point most of these
        // tests need.
        options.fields.removeIf([](const db::FieldDef& f) { return f.name == QLatin1String("DbVersion"); });
        // The defaults are put on the definition before the table is created from it, so that they
        // become part of the stored table.
        schema::applyUserFieldDefaults(options);
        userDb().createTable(options);
    }

    // The version is a column of this single row. A test that expects a stamp has to add the row
    // first, because an update of an empty table stores nothing.
    void addOptionsRow() { userDb().execute(QStringLiteral("INSERT INTO OPTIONS (Line1) VALUES ('')")); }
    void setVersion(const QString& version) {
        // SetUp leaves DbVersion out, so the update below would fail without this call. On later
        // calls the field is found and nothing is added.
        ASSERT_TRUE(
            basSetup::AddFieldIfMissing(*m_db, QStringLiteral("Options"), 10, QStringLiteral("DbVersion"), 5));
        userDb().execute(QStringLiteral("UPDATE OPTIONS SET DbVersion = ?"), {version});
    }
    QVariant version() { return userDb().scalar(QStringLiteral("SELECT DbVersion FROM OPTIONS")); }

    qint32 addMeet(const QString& name, const QString& course, const QString& type) {
        db::TableCursor cursor = userDb().openTable(QStringLiteral("MEET"));
        cursor.addNew();
        cursor.setValue(QStringLiteral("MName"), name);
        cursor.setValue(QStringLiteral("Start"), QDate(1990, 1, 1));
        cursor.setValue(QStringLiteral("Course"), course);
        cursor.setValue(QStringLiteral("Type"), type);
        // The key is read while the new row is still being edited, since addNew() has already
        // given it one. After update() the cursor is no longer relied on to stand on that row.
        const qint32 key = cursor.value(QStringLiteral("Meet")).toInt();
        cursor.update();
        return key;
    }
    // An event as "number sex distance stroke course".
    void addEvent(qint32 meet, const char* event) {
        // The parts are taken by position, so "1 M 50 1 Y" is event 1, sex M, distance 50, stroke
        // 1, course Y. Lo_Hi and I_R are fixed, which is why such an event reads back with " 99 I"
        // at its end.
        const QStringList p = QString::fromLatin1(event).split(QLatin1Char(' '));
        schematest::addRow(userDb(), QStringLiteral("MTEVENT"),
                           {{QStringLiteral("Meet"), meet},
                            {QStringLiteral("MtEv"), p[0].toInt()},
                            {QStringLiteral("Sex"), p[1]},
                            {QStringLiteral("Distance"), p[2].toInt()},
                            {QStringLiteral("Stroke"), p[3].toInt()},
                            {QStringLiteral("Course"), p[4]},
                            {QStringLiteral("Lo_Hi"), 99},
                            {QStringLiteral("I_R"), QStringLiteral("I")}});
    }
    // A meet's events as "number sex distance stroke course age kind", by number.
    QStringList events(qint32 meet) {
        QStringList out;
        // Ordering by number makes the list independent of the order of insertion, so tests can
        // compare it as a whole.
        db::RowSet rows = userDb().openRowSet(
            QStringLiteral(
                "SELECT MtEv, Sex, Distance, Stroke, Course, Lo_Hi, I_R FROM MTEVENT WHERE Meet = ? "
                "ORDER BY MtEv"),
            {meet});
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            QStringList values;
            for (int i = 0; i < 7; ++i)
                values << rows.value(i).toString();
            out << values.join(QLatin1Char(' '));
        }
        return out;
    }
    int dbVersionFields() {
        // Counts the matching fields and does not just look for one, so a second upgrade that
        // added the field again would give 2.
        return int(userDb().fieldNames(QStringLiteral("OPTIONS")).filter(QStringLiteral("DbVersion")).size());
    }
};

TEST_F(UpgradeTest, VersionComparison) {
    struct Case {
        const char* version;
        const char* reference;
        bool older;
    };
    // Equal versions are not older, and a version that is only the beginning of the other, such as
    // 2.1B against 2.1Bc, is. Letter case counts: 2.1bA is not older than 2.1Bc because b sorts
    // after B. Ignoring case would compare ba with bc and give the opposite answer.
    const Case cases[] = {
        {"", "2.1Bc", true},       {"2.0Zz", "2.1Bc", true},  {"2.1Ac", "2.1Bc", true},
        {"2.1Ba", "2.1Bc", true},  {"2.1B", "2.1Bc", true},   {"2.1", "2.1Bc", true},
        {"2.1Bc", "2.1Bc", false}, {"2.1Da", "2.1Bc", false}, {"2.2Aa", "2.1Bc", false},
        {"2.1bA", "2.1Bc", false}, {"2.1Bc", "2.1Da", true},  {"2.2Aa", "2.1Da", false},
        {"2.1Db", "2.1Da", false}, {"2.1Da", "2.1Da", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(basSetup::VersionOlder(QString::fromLatin1(c.version), QString::fromLatin1(c.reference)),
                  c.older)
            << c.version << " vs " << c.reference;
}

TEST_F(UpgradeTest, OldDatabaseGetsItsVersionFieldStampAndGoalEventsOnce) {
    addOptionsRow();
    // Named like a goal meet but without type G, so it must get no events. "My SCM goals" below is
    // the reverse case: its type qualifies it whatever it is called.
    const qint32 namedOnly =
        addMeet(QStringLiteral("Goals - Old Yard Pools"), QStringLiteral("Y"), QString());
    const qint32 yards =
        addMeet(QStringLiteral("Goals - Yard Pools"), QStringLiteral("Y"), QStringLiteral("G"));
    const qint32 shortCourse =
        addMeet(QStringLiteral("My SCM goals"), QStringLiteral("S"), QStringLiteral("G"));
    // A goal meet on the long course has the right type, yet the upgrade has no events for that
    // course.
    const qint32 longCourse =
        addMeet(QStringLiteral("Goals - Long Course Meter Pools"), QStringLiteral("L"), QStringLiteral("G"));
    addEvent(yards, "1 M 50 1 Y");

    // The second run starts from a stamped database and must leave the field count, the version
    // and the events exactly as the first run did.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(basSetup::UpgradeDatabase(*m_db));
        EXPECT_EQ(dbVersionFields(), 1);
        EXPECT_EQ(version().toString(), QStringLiteral("2.1Da"));
        EXPECT_EQ(events(yards), QStringList({"1 M 50 1 Y 99 I", "37 M 200 4 Y 99 I", "38 F 200 4 Y 99 I"}));
        EXPECT_EQ(events(shortCourse), QStringList({"37 M 200 4 S 99 I", "38 F 200 4 S 99 I"}));
        EXPECT_EQ(events(longCourse), QStringList());
        EXPECT_EQ(events(namedOnly), QStringList());
    }
    const db::TableDef options = userDb().tableDef(QStringLiteral("OPTIONS"));
    // The new field is appended after the existing ones, so it is expected in the last place.
    const db::FieldDef& added = options.fields.constLast();
    EXPECT_EQ(added.name, QStringLiteral("DbVersion"));
    EXPECT_EQ(added.type, db::FieldType::Text);
    EXPECT_EQ(added.size, 5);
    EXPECT_TRUE(added.allowZeroLength);
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(UpgradeTest, GoalEventsAreAddedOnlyWhereMissingWithFreeNumbers) {
    struct Case {
        QList<const char*> existing;
        QStringList added;
    };
    // Numbering starts at 37 for M and 38 for F and moves up to the next free number. With 37
    // taken, M gets 38 and F then 39; with only 38 taken, M keeps 37 and F moves to 39. If M
    // already has its event under number 12, F still starts at 38. A far higher number such as 999
    // has no influence, so the search is not based on the highest number in use.
    const Case cases[] = {
        {{"37 M 100 1 Y"}, {"38 M 200 4 Y 99 I", "39 F 200 4 Y 99 I"}},
        {{"38 X 100 1 Y"}, {"37 M 200 4 Y 99 I", "39 F 200 4 Y 99 I"}},
        {{"12 M 200 4 Y"}, {"38 F 200 4 Y 99 I"}},
        {{"12 M 200 4 Y", "13 F 200 4 Y"}, {}},
        {{"12 M 200 4 S"},
         {"37 M 200 4 Y 99 I", "38 F 200 4 Y 99 I"}}, // another course's event does not count
        {{"999 M 50 1 Y", "37 F 50 1 Y", "38 F 50 2 Y"}, {"39 M 200 4 Y 99 I", "40 F 200 4 Y 99 I"}},
    };
    addOptionsRow();
    QList<qint32> meets;
    // Every case gets a meet of its own, so one upgrade handles them all and the cases also show
    // that numbers are searched per meet.
    for (const Case& c : cases) {
        const qint32 meet =
            addMeet(QStringLiteral("Goals %1").arg(meets.size()), QStringLiteral("Y"), QStringLiteral("G"));
        for (const char* e : c.existing)
            addEvent(meet, e);
        meets << meet;
    }
    ASSERT_TRUE(basSetup::UpgradeDatabase(*m_db));
    for (int i = 0; i < meets.size(); ++i) {
        SCOPED_TRACE(i);
        // Taking the prepared events out of the list leaves just the added ones. Each removal has
        // to succeed, which also proves that the prepared events were not renumbered or changed.
        QStringList added = events(meets[i]);
        for (const char* e : cases[i].existing)
            EXPECT_TRUE(added.removeOne(QString::fromLatin1(e) + QStringLiteral(" 99 I"))) << e;
        EXPECT_EQ(added, cases[i].added);
    }
}

TEST_F(UpgradeTest, StoredVersionDecidesTheStepsAndIsNeverLowered) {
    struct Case {
        const char* stored;
        const char* after;
        bool eventsAdded;
    };
    // Two thresholds are at work. A version older than 2.1Bc gets the events, and one older than
    // 2.1Da gets the stamp. So 2.1Ba gets both, 2.1Bc only the stamp, and 2.1Da or anything later
    // is left alone.
    const Case cases[] = {
        {"2.1Ba", "2.1Da", true},  {"2.1Bc", "2.1Da", false}, {"2.1Da", "2.1Da", false},
        {"2.2Aa", "2.2Aa", false}, {"2.1Db", "2.1Db", false},
    };
    addOptionsRow();
    const qint32 goals =
        addMeet(QStringLiteral("Goals - Yard Pools"), QStringLiteral("Y"), QStringLiteral("G"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The cases share one goal meet. Clearing the events and writing the version again gives
        // each case the same start, so the count afterwards is due to this upgrade only.
        userDb().execute(QStringLiteral("DELETE FROM MTEVENT"));
        setVersion(QString::fromLatin1(c.stored));
        EXPECT_TRUE(basSetup::UpgradeDatabase(*m_db));
        EXPECT_EQ(version().toString(), QString::fromLatin1(c.after));
        EXPECT_EQ(events(goals).size(), c.eventsAdded ? 2 : 0);
    }
    EXPECT_TRUE(script().calls().isEmpty());
}

TEST_F(UpgradeTest, FailedStepKeepsTheOldVersionAndAddsNothingUntilTheNextStart) {
    addOptionsRow();
    const qint32 yards =
        addMeet(QStringLiteral("Goals - Yard Pools"), QStringLiteral("Y"), QStringLiteral("G"));
    const qint32 shortCourse =
        addMeet(QStringLiteral("Goals - Short Course Meter Pools"), QStringLiteral("S"), QStringLiteral("G"));
    // The short-course events are refused after the yard events have been written.
    userDb().execute(
        QStringLiteral("CREATE TRIGGER refuse_scm BEFORE INSERT ON MTEVENT WHEN NEW.Course = 'S' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    // The failure is returned and written to the log, but no message is shown to the user.
    EXPECT_FALSE(basSetup::UpgradeDatabase(*m_db));
    EXPECT_TRUE(script().calls().isEmpty());
    // The stamp must not be written when a step fails. It is the only sign that the work is done,
    // and with it the next start would skip the events for good.
    EXPECT_TRUE(version().isNull());
    // The yard events were inserted before the refusal and are gone again, so the events of all
    // meets are written as one unit.
    EXPECT_EQ(events(yards), QStringList());
    QFile log(AppPaths::programFile(QStringLiteral("KVRError.Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Error Source: basSetup.UpgradeDatabase"));

    // With the trigger gone, the same call completes the work left open: both meets get their two
    // events and the version is stamped.
    userDb().execute(QStringLiteral("DROP TRIGGER refuse_scm"));
    EXPECT_TRUE(basSetup::UpgradeDatabase(*m_db));
    EXPECT_EQ(version().toString(), QStringLiteral("2.1Da"));
    EXPECT_EQ(events(yards).size(), 2);
    EXPECT_EQ(events(shortCourse).size(), 2);
}

TEST_F(UpgradeTest, WithoutAnOptionsRowNothingIsStampedAndEventsAreNotRepeated) {
    const qint32 yards =
        addMeet(QStringLiteral("Goals - Yard Pools"), QStringLiteral("Y"), QStringLiteral("G"));
    // With no row to stamp, the second run again sees an old database and repeats the event step.
    // Only the check for events already present keeps the count at 2.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(basSetup::UpgradeDatabase(*m_db));
        EXPECT_EQ(schematest::rowCount(userDb(), QStringLiteral("OPTIONS")), 0);
        EXPECT_EQ(events(yards).size(), 2);
    }
}

TEST_F(UpgradeTest, MissingOptionsTableStopsAfterItsMessage) {
    // Adding the version field is the first step and fails without its table. The upgrade has to
    // stop there, so the goal meet below must stay without events.
    userDb().dropTable(QStringLiteral("OPTIONS"));
    const qint32 yards =
        addMeet(QStringLiteral("Goals - Yard Pools"), QStringLiteral("Y"), QStringLiteral("G"));
    EXPECT_FALSE(basSetup::UpgradeDatabase(*m_db));
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("Problem adding Field: DbVersion to Table: Options.")});
    EXPECT_EQ(events(yards), QStringList());
}

} // namespace
