/*
 * Tests the database layer from outside: each test builds small tables, drives them through SQL,
 * cursors, relations and maintenance calls, and compares the error numbers and stored rows with
 * fixed expectations. The DbTest fixture supplies an open database and its path, and errorOf turns
 * a thrown error into its number, 0 meaning that nothing was thrown. RelationTest adds a parent
 * and a child table for the tests of relations, commits, rebuilds and compaction. File locks
 * between processes are tested by starting this same executable again with an environment
 * variable, which a static initializer answers before the tests run. The last tests cover bulk
 * updates and check that indexes and connection settings come back as they were.
 */
#include "DbTestUtil.h"

#include "platform/db/IndexTools.h"
#include "platform/db/Statement.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

using namespace kvrtest::db;

namespace {

// Started as a second process by the lock tests: KVR_DB_CHILD_OPEN="exclusive|shared:path" opens the
// file, prints the error number (0 when the open worked) and ends before the tests run.
const int childHook = [] {
    // This runs while the program's static objects are set up, so it must do without a
    // QCoreApplication. In an ordinary run the variable is unset, the function returns 0 and the
    // tests start as usual.
    const QByteArray ask = qgetenv("KVR_DB_CHILD_OPEN");
    if (ask.isEmpty()) return 0;
    const QString text = QString::fromLocal8Bit(ask);
    // The text is split at the first colon only: section 0 is the mode and everything from section
    // 1 on is the path, so a path with colons of its own stays whole. Any mode other than "shared"
    // opens the file exclusively.
    const OpenMode mode = text.section(QLatin1Char(':'), 0, 0) == u"shared" ? OpenMode::Shared : OpenMode::Exclusive;
    // Opening and closing happen inside the same errorOf call, so the child gives up its hold on
    // the file before it reports.
    const int number = errorOf([&] { Database::open(text.section(QLatin1Char(':'), 1), mode)->close(); });
    std::printf("%d\n", number);
    // _Exit need not flush the C streams, so without this flush the number could stay in the
    // buffer and the parent would read nothing. _Exit also keeps main, and with it the tests, from
    // starting in the child.
    std::fflush(stdout);
    std::_Exit(0);
}();

// Tries the open from a real second process, since handles in one process do not keep each other
// out here. It returns the number the child printed, or -1 when the output is not a number; as -1
// is no expected value, the caller's comparison then fails as well.
int openInOtherProcess(const QString& path, OpenMode mode) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The mode prefix must match what childHook parses: "shared:" or "exclusive:", followed
    // directly by the path. The rest of the environment is passed on so that the child finds its
    // libraries as the parent did.
    env.insert(QStringLiteral("KVR_DB_CHILD_OPEN"),
               (mode == OpenMode::Shared ? QStringLiteral("shared:") : QStringLiteral("exclusive:")) + path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    // False both when the child did not start and when it was still running after 60 seconds.
    EXPECT_TRUE(child.waitForFinished(60000));
    bool ok = false;
    // The child ends its number with a line break, so the output is trimmed before the conversion;
    // empty output leaves ok false and is reported as a failure, not taken for error 0.
    const int number = child.readAllStandardOutput().trimmed().toInt(&ok);
    EXPECT_TRUE(ok);
    return ok ? number : -1;
}

// The table that most tests share, with a field of each kind they need. Last accepts empty text
// and First does not, and both hold at most 20 characters, which the range and rollback tests rely
// on. The field order is compared literally in the definitions test, so a new field has to be
// added there too.
TableDef peopleTable() {
    TableDef t;
    t.name = QStringLiteral("People");
    t.fields = {autoField(QStringLiteral("ID")),
                textField(QStringLiteral("Last"), 20, true),
                textField(QStringLiteral("First"), 20),
                field(QStringLiteral("Birth"), FieldType::Date),
                field(QStringLiteral("Age"), FieldType::Byte),
                field(QStringLiteral("Points"), FieldType::Integer),
                field(QStringLiteral("Total"), FieldType::Long),
                field(QStringLiteral("Speed"), FieldType::Single),
                field(QStringLiteral("Ratio"), FieldType::Double),
                field(QStringLiteral("Active"), FieldType::Boolean),
                field(QStringLiteral("Notes"), FieldType::Memo)};
    // The two flags after the field list are unique and primary. ZID is both; LastName is neither
    // and sorts Last ascending and First descending, so tests can tell whether a rebuilt index
    // kept its direction.
    t.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("ID")}}, true, true),
                 index(QStringLiteral("LastName"), {{QStringLiteral("Last")}, {QStringLiteral("First"), true}})};
    return t;
}

} // namespace

// --- Create and open ---

TEST_F(DbTest, CreateRefusesAnExistingFile) {
    // The fixture has already made dbPath, so this is a create over a real database. The second
    // half uses an empty file, which shows that the mere existence of the file is enough for the
    // refusal.
    EXPECT_EQ(errorOf([&] { Database::create(dbPath); }), 3204);
    QFile other(path(QStringLiteral("other.mdb")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_EQ(errorOf([&] { Database::create(other.fileName()); }), 3204);
}

// Four files that must not open, with two different numbers: 3024 when there is no file at all and
// 3049 when there is one that is not a usable database of this kind.
TEST_F(DbTest, OpenRefusesMissingForeignAndDamagedFiles) {
    EXPECT_EQ(errorOf([&] { Database::open(path(QStringLiteral("missing.mdb"))); }), 3024);

    QFile text(path(QStringLiteral("text.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The 47-byte line repeated 200 times gives 9400 bytes, well past the 100 bytes of an SQLite
    // header, so the file is refused for its content and not for being too short.
    text.write(QByteArray("This is not a database at all, just some text.\n").repeated(200));
    text.close();
    EXPECT_EQ(errorOf([&] { Database::open(text.fileName()); }), 3049);

    // An SQLite file that is not one of ours.
    const QString foreign = path(QStringLiteral("foreign.mdb"));
    // The file is made with the plain SQLite API, bypassing Database, so it is valid SQLite
    // without anything Database::create would add. The refusal therefore has to come from a check
    // beyond SQLite's own file format.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    EXPECT_EQ(errorOf([&] { Database::open(foreign); }), 3049);

    // One of ours with its header overwritten.
    db->createTable(peopleTable());
    // Closed first, so that the overwrite meets a finished file and the open below really reads it
    // from disk.
    db->close();
    QFile damaged(dbPath);
    // ReadWrite keeps the existing content, whereas WriteOnly alone would truncate the file. Only
    // the first 64 bytes are replaced, which covers the 16-byte signature at the start of an
    // SQLite file; the pages behind it stay as they were.
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.write(QByteArray(64, '\x5a'));
    damaged.close();
    EXPECT_EQ(errorOf([&] { Database::open(dbPath); }), 3049);
}

// Within one process, handles of either mode may coexist on one file, and a row written through
// one is seen through the others. Towards other processes the strictest handle still open decides.
TEST_F(DbTest, SameProcessMayOpenAnExclusiveFileAgain) {
    db->createTable(peopleTable());
    auto second = Database::open(dbPath, OpenMode::Exclusive);
    auto third = Database::open(dbPath, OpenMode::Shared);
    // The insert is committed at once, as no transaction is open, so the fixture's handle and the
    // shared one both see it in the next two checks.
    second->execute(QStringLiteral("INSERT INTO People (Last) VALUES (?)"), {QStringLiteral("Ames")});
    EXPECT_EQ(count(QStringLiteral("People")), 1);
    EXPECT_EQ(third->scalar(QStringLiteral("SELECT Last FROM People")).toString(), QStringLiteral("Ames"));
    // Each handle keeps the way it was opened: the second holds the file alone, the third shares it.
    db->close();
    // With the fixture's handle closed, second is the only exclusive holder left and is enough to
    // keep a shared open out. Once it closes, only third remains: a shared open then works, but an
    // exclusive one is still refused.
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Shared), 3045);
    second->close();
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Shared), 0);
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Exclusive), 3045);
}

// Walks through the combinations of holder and newcomer: exclusive against either mode fails,
// shared against shared works, shared against exclusive fails. The steps build on one another,
// because each one changes which handles this process holds.
TEST_F(DbTest, OtherProcessIsKeptOutWhileHeldExclusively) {
    // Held exclusively here: another process can open it neither way.
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Exclusive), 3045);
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Shared), 3045);

    // Held shared here: another process may share it but not take it exclusively.
    db->close();
    auto shared = Database::open(dbPath, OpenMode::Shared);
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Shared), 0);
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Exclusive), 3045);

    // A second handle here that takes it exclusively; closing it goes back to shared.
    auto exclusive = Database::open(dbPath, OpenMode::Exclusive);
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Shared), 3045);
    // Closing the exclusive handle must lower the hold to shared, not drop it: shared is still
    // open and would otherwise lose its protection.
    exclusive->close();
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Shared), 0);

    // With the last handle gone nothing of the hold may remain, so even an exclusive open from the
    // other process succeeds.
    shared->close();
    EXPECT_EQ(openInOtherProcess(dbPath, OpenMode::Exclusive), 0);
}

TEST_F(DbTest, ClosedDatabaseAndItsCursorsRefuseWork) {
    db->createTable(peopleTable());
    // The cursor and the row set are made before the close on purpose: they outlive the connection
    // they read from and have to notice this themselves, giving 3420 like the database does.
    TableCursor cursor = db->openTable(QStringLiteral("People"));
    RowSet rows = db->openRowSet(QStringLiteral("SELECT * FROM People"));
    db->close();
    EXPECT_FALSE(db->isOpen());
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("DELETE FROM People")); }), 3420);
    EXPECT_EQ(errorOf([&] { cursor.moveFirst(); }), 3420);
    EXPECT_EQ(errorOf([&] { cursor.addNew(); }), 3420);
    // Both calls stand in one lambda, so the test requires that the pair is refused but does not
    // say which of the two does it.
    EXPECT_EQ(errorOf([&] { rows.addNew(); rows.update(); }), 3420);
    // The file is free again for a fresh exclusive open.
    EXPECT_EQ(errorOf([&] { Database::open(dbPath)->close(); }), 0);
}

// --- Definitions ---

TEST_F(DbTest, DefinitionsComeBackInCreationOrderWithTypesAndIndexes) {
    // Reads the definition back and compares it with a freshly built peopleTable(). The lookup
    // uses "people" in lower case, yet the definition must come back with the spelling used at
    // creation.
    db->createTable(peopleTable());
    const TableDef def = db->tableDef(QStringLiteral("people"));
    EXPECT_EQ(def.name, QStringLiteral("People"));
    const TableDef made = peopleTable();
    // Stops the test when the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(def.fields.size(), made.fields.size());
    for (int i = 0; i < def.fields.size(); ++i) {
        SCOPED_TRACE(made.fields[i].name.toStdString());
        EXPECT_EQ(def.fields[i].name, made.fields[i].name);
        EXPECT_EQ(def.fields[i].type, made.fields[i].type);
        EXPECT_EQ(def.fields[i].autoIncrement, made.fields[i].autoIncrement);
        EXPECT_EQ(def.fields[i].allowZeroLength, made.fields[i].allowZeroLength);
        // The size is compared for Text fields only, the one type for which peopleTable gives a
        // length.
        if (made.fields[i].type == FieldType::Text) {
            EXPECT_EQ(def.fields[i].size, made.fields[i].size);
        }
    }
    EXPECT_EQ(db->fieldNames(QStringLiteral("People")).join(QLatin1Char(',')),
              QStringLiteral("ID,Last,First,Birth,Age,Points,Total,Speed,Ratio,Active,Notes"));
    ASSERT_EQ(def.indexes.size(), 2);
    EXPECT_EQ(def.indexes[0].name, QStringLiteral("ZID"));
    EXPECT_TRUE(def.indexes[0].primary);
    EXPECT_TRUE(def.indexes[0].unique);
    EXPECT_EQ(def.indexes[1].name, QStringLiteral("LastName"));
    EXPECT_FALSE(def.indexes[1].unique);
    ASSERT_EQ(def.indexes[1].fields.size(), 2);
    EXPECT_FALSE(def.indexes[1].fields[0].descending);
    EXPECT_TRUE(def.indexes[1].fields[1].descending);
    EXPECT_EQ(db->tableNames(), QStringList{QStringLiteral("People")}); // hidden tables not listed
}

// Lookups of tables and fields ignore case, and so does the check for duplicates. Creating an
// existing table gives 3010, while asking for the definition of an unknown one gives 3265.
TEST_F(DbTest, NamesAreFoundWithoutRegardToCase) {
    db->createTable(peopleTable());
    EXPECT_TRUE(db->tableExists(QStringLiteral("PEOPLE")));
    EXPECT_FALSE(db->tableExists(QStringLiteral("Persons")));
    EXPECT_TRUE(db->fieldExists(QStringLiteral("people"), QStringLiteral("LAST")));
    EXPECT_FALSE(db->fieldExists(QStringLiteral("people"), QStringLiteral("Middle")));
    EXPECT_EQ(errorOf([&] { db->createTable(peopleTable()); }), 3010);
    EXPECT_EQ(errorOf([&] { db->tableDef(QStringLiteral("Nobody")); }), 3265);
}

// SQLite keeps index names unique across the whole database, not per table. The layer gets round
// this by storing a name made of table and index, such as People$ZID further down, and showing
// callers only the short name. This test holds that mapping in place for two tables that both use
// ZID.
TEST_F(DbTest, EveryTableMayHaveItsOwnZidIndex) {
    for (const QString& name : {QStringLiteral("MEET"), QStringLiteral("ATHLETE")}) {
        TableDef t;
        t.name = name;
        t.fields = {autoField(QStringLiteral("ZKey")), textField(QStringLiteral("Name"), 30)};
        t.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("ZKey")}}, true, true)};
        db->createTable(t);
    }
    EXPECT_EQ(db->tableDef(QStringLiteral("MEET")).indexes.value(0).name, QStringLiteral("ZID"));
    EXPECT_EQ(db->tableDef(QStringLiteral("ATHLETE")).indexes.value(0).name, QStringLiteral("ZID"));
    // Within one table the short name must still be unique, ignoring case: "zid" collides with
    // "ZID" and gives 3284.
    EXPECT_EQ(errorOf([&] { db->createIndex(QStringLiteral("MEET"), index(QStringLiteral("zid"), {{QStringLiteral("Name")}})); }),
              3284);
    TableCursor c = db->openTable(QStringLiteral("ATHLETE"));
    c.setIndex(QStringLiteral("zid"));
    // The index was set as "zid", but the cursor reports the name as it was defined.
    EXPECT_EQ(c.index(), QStringLiteral("ZID"));
    EXPECT_EQ(errorOf([&] { c.setIndex(QStringLiteral("Nope")); }), 3015);
}

TEST_F(DbTest, AnIndexCanBeDeletedAndMadeAgain) {
    TableDef t;
    t.name = QStringLiteral("RMEETI");
    t.fields = {textField(QStringLiteral("Name"), 30), textField(QStringLiteral("Place"), 30)};
    t.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("Name")}}, true, true)};
    db->createTable(t);
    db->createIndex(QStringLiteral("RMEETI"), index(QStringLiteral("CONVERT"), {{QStringLiteral("Place")}}));
    // Both names are given in another case than at creation, so deletion has to look them up and
    // cannot simply join them into the stored name and compare exactly.
    deleteIndex(*db, QStringLiteral("rmeeti"), QStringLiteral("convert"));
    EXPECT_EQ(db->tableDef(QStringLiteral("RMEETI")).indexes.size(), 1);
    // An index already deleted and a table that does not exist give the same number, 3265.
    EXPECT_EQ(errorOf([&] { deleteIndex(*db, QStringLiteral("RMEETI"), QStringLiteral("CONVERT")); }), 3265);
    EXPECT_EQ(errorOf([&] { deleteIndex(*db, QStringLiteral("NOPE"), QStringLiteral("CONVERT")); }), 3265);
    // The name is used again over a different field. Finding Name and not Place in the definition
    // shows that nothing of the old index was left behind; value(1) is the index after ZID.
    db->createIndex(QStringLiteral("RMEETI"), index(QStringLiteral("CONVERT"), {{QStringLiteral("Name")}}));
    EXPECT_EQ(db->tableDef(QStringLiteral("RMEETI")).indexes.value(1).fields.value(0).name, QStringLiteral("Name"));
}

// Follows values through three stages: written as parameters, read back with the type of their
// field, and looked at as SQLite stores them. Three rows carry a plain date, a date with a time,
// and a date with the time 00:00.
TEST_F(DbTest, ValuesRoundTripTypedByTheirFields) {
    db->createTable(peopleTable());
    const QDate birth(2001, 2, 3);
    const QDateTime stamp(QDate(2020, 5, 6), QTime(7, 8, 9));
    db->execute(QStringLiteral("INSERT INTO People (Last, Birth, Age, Points, Total, Speed, Ratio, Active, Notes) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("Ames"), birth, 12, -300, 100000, 0.1, 2.5, true, QStringLiteral("x").repeated(1000)});
    db->execute(QStringLiteral("INSERT INTO People (Last, Birth) VALUES (?, ?)"), {QStringLiteral("Bell"), stamp});
    db->execute(QStringLiteral("INSERT INTO People (Last, Birth) VALUES (?, ?)"),
                {QStringLiteral("Cole"), QDateTime(QDate(2020, 5, 7), QTime(0, 0))});

    // A cursor just opened already stands on its first row, so Ames can be read without a
    // moveFirst; the two moves below go on to Bell and Cole.
    TableCursor c = db->openTable(QStringLiteral("People"));
    EXPECT_EQ(c.value(QStringLiteral("Birth")), QVariant(birth));
    EXPECT_EQ(c.value(QStringLiteral("Age")).typeId(), QMetaType::Int);
    EXPECT_EQ(c.value(QStringLiteral("Age")).toInt(), 12);
    EXPECT_EQ(c.value(QStringLiteral("Points")).toInt(), -300);
    EXPECT_EQ(c.value(QStringLiteral("Total")).toInt(), 100000);
    // A Single field comes back as float. The 0.1 written as a double is therefore compared with
    // 0.1f; compared with the double 0.1 it would differ.
    EXPECT_EQ(c.value(QStringLiteral("Speed")).typeId(), QMetaType::Float);
    EXPECT_EQ(c.value(QStringLiteral("Speed")).toFloat(), 0.1f);
    EXPECT_EQ(c.value(QStringLiteral("Ratio")).toDouble(), 2.5);
    EXPECT_EQ(c.value(QStringLiteral("Active")), QVariant(true));
    EXPECT_EQ(c.value(QStringLiteral("Notes")).toString().size(), 1000);
    c.moveNext();
    EXPECT_EQ(c.value(QStringLiteral("Birth")), QVariant(stamp));
    EXPECT_EQ(c.value(QStringLiteral("Active")), QVariant(false)); // Yes/No fields are never Null
    c.moveNext();
    // Cole was written as a QDateTime at midnight but comes back as a plain QDate. Date and time
    // at 00:00 are not told apart from a date alone, so code that needs a QDateTime has to
    // convert.
    EXPECT_EQ(c.value(QStringLiteral("Birth")).typeId(), QMetaType::QDate);

    // As stored: ISO text for dates, 0/1 for Boolean.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Birth || '' FROM People WHERE Last = 'Ames'")).toString(),
              QStringLiteral("2001-02-03"));
    // Appending an empty string turns the column into an expression, which belongs to no field, so
    // the result is the stored text and not a QDate or QDateTime. Adding 0 to Active does the same
    // for the Boolean.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Birth || '' FROM People WHERE Last = 'Bell'")).toString(),
              QStringLiteral("2020-05-06 07:08:09"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Active + 0 FROM People WHERE Last = 'Ames'")).toInt(), 1);
    // Every digit of the year, month and day in its place, at both ends of the four-digit years.
    for (const QDate& day : {QDate(1, 1, 1), QDate(100, 1, 9), QDate(1999, 10, 31), QDate(9999, 12, 31)}) {
        // Removes the row of the previous round, so that each scalar below finds exactly one Dale;
        // in the first round there is nothing to delete.
        db->execute(QStringLiteral("DELETE FROM People WHERE Last = 'Dale'"));
        db->execute(QStringLiteral("INSERT INTO People (Last, Birth) VALUES ('Dale', ?)"), {day});
        // The year must be padded to four digits: QDate(1, 1, 1) is stored as 0001-01-01. Without
        // the zeros, dates compared as text would sort wrongly.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Birth || '' FROM People WHERE Last = 'Dale'")).toString(),
                  day.toString(QStringLiteral("yyyy-MM-dd")));
        // The same column read without the appended string is typed by its field again and gives
        // the date.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Birth FROM People WHERE Last = 'Dale'")), QVariant(day));
    }
    db->execute(QStringLiteral("DELETE FROM People WHERE Last = 'Dale'"));
    // Date parameters compare with stored dates.
    EXPECT_EQ(count(QStringLiteral("People"), QStringLiteral("Birth < ?"), {QDate(2020, 1, 1)}), 1);
    // The parameter is "ames" while the row holds "Ames", so the comparison ignores case for bound
    // values too.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Birth FROM People WHERE Last = ?"), {QStringLiteral("ames")}),
              QVariant(birth));
}

// One value tried on one field, with the error number it must give; 0 means that the value is
// accepted.
struct RangeCase {
    const char* field;
    QVariant value;
    int error;
};

// Sends each case through an INSERT, a cursor and, when it is refused, an UPDATE as well, so that
// no way of writing escapes the limits. Accepted cases leave their rows behind, two for each case.
TEST_F(DbTest, NumericRangesAndTextSizesAreEnforcedForSqlAndCursors) {
    db->createTable(peopleTable());
    // Each limit is tried on both sides: Byte takes 0 to 255, Integer -32768 to 32767, Long up to
    // 2147483647, and Last exactly 20 letters but not 21. A number out of range gives 3349, text
    // too long 3163, and text that is no number 3421.
    const RangeCase cases[] = {
        {"Age", 0, 0},         {"Age", 255, 0},         {"Age", 256, 3349},       {"Age", -1, 3349},
        {"Points", 32767, 0},  {"Points", -32768, 0},   {"Points", 32768, 3349},  {"Points", -32769, 3349},
        {"Total", 2147483647LL, 0}, {"Total", 2147483648LL, 3349},
        {"Last", QStringLiteral("abcdefghijklmnopqrst"), 0}, {"Last", QStringLiteral("abcdefghijklmnopqrstu"), 3163},
        {"Age", QStringLiteral("abc"), 3421},
    };
    for (const RangeCase& rc : cases) {
        const QString f = QString::fromLatin1(rc.field);
        SCOPED_TRACE(f.toStdString() + " = " + rc.value.toString().toStdString());
        EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO People (\"%1\") VALUES (?)").arg(f), {rc.value}); }),
                  rc.error);
        TableCursor c = db->openTable(QStringLiteral("People"));
        c.addNew();
        // setValue and update are wrapped together, so a value may be refused at either call as
        // long as the number is right.
        EXPECT_EQ(errorOf([&] {
                      c.setValue(f, rc.value);
                      c.update();
                  }),
                  rc.error);
        if (rc.error != 0) {
            EXPECT_TRUE(c.editing()); // a refused update keeps the new row for correction
            // The UPDATE needs rows to act on. The first refused case, 256, follows two accepted
            // ones, so the table already holds four rows; with an empty table a check made row by
            // row would have nothing to refuse.
            EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("UPDATE People SET \"%1\" = ?").arg(f), {rc.value}); }),
                      rc.error);
        }
    }
    // Over-long text is refused, never cut.
    EXPECT_EQ(count(QStringLiteral("People"), QStringLiteral("length(Last) > 20")), 0);
}

// Covers three kinds of text field: Free takes both Null and empty text, NoEmpty takes Null but
// not empty text (3315), and Must takes empty text but not Null (3314). SQL and cursors have to
// give the same numbers.
TEST_F(DbTest, NullAndEmptyTextStayDistinct) {
    TableDef t;
    t.name = QStringLiteral("Codes");
    t.fields = {textField(QStringLiteral("Free"), 10, true), textField(QStringLiteral("NoEmpty"), 10, false),
                required(textField(QStringLiteral("Must"), 10, true))};
    db->createTable(t);
    db->execute(QStringLiteral("INSERT INTO Codes (Free, Must) VALUES ('', 'a')"));
    db->execute(QStringLiteral("INSERT INTO Codes (Free, Must) VALUES (?, 'b')"), {QVariant()});
    EXPECT_EQ(count(QStringLiteral("Codes"), QStringLiteral("Free IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("Codes"), QStringLiteral("Free = ''")), 1);
    TableCursor c = db->openTable(QStringLiteral("Codes"));
    // The Null test on the variant carries the distinction: in Qt a null QString compares equal to
    // an empty one, so the comparison of strings on the next line could not show it.
    EXPECT_FALSE(c.value(QStringLiteral("Free")).isNull());
    EXPECT_EQ(c.value(QStringLiteral("Free")).toString(), QString());
    c.moveNext();
    EXPECT_TRUE(c.value(QStringLiteral("Free")).isNull());

    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO Codes (NoEmpty, Must) VALUES ('', 'c')")); }), 3315);
    // Must is left out and has no default, so it would become Null and is refused like an explicit
    // Null.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO Codes (Free) VALUES ('x')")); }), 3314);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("UPDATE Codes SET Must = NULL")); }), 3314);
    // One new row is corrected step by step. Each refused update leaves the row in edit, so the
    // later setValue calls go on with the same row and no second addNew is needed.
    c.addNew();
    c.setValue(QStringLiteral("Must"), QVariant());
    EXPECT_EQ(errorOf([&] { c.update(); }), 3314);
    c.setValue(QStringLiteral("Must"), QStringLiteral("d"));
    // A QString() passed in counts as empty text and not as Null, which is why the refusal is
    // 3315. A caller who wants Null passes an empty QVariant, as done for Must above.
    c.setValue(QStringLiteral("NoEmpty"), QString());
    EXPECT_EQ(errorOf([&] { c.update(); }), 3315);
    c.setValue(QStringLiteral("NoEmpty"), QStringLiteral("ok"));
    EXPECT_EQ(errorOf([&] { c.update(); }), 0);
    // Rows a, b and d; the refused inserts and the two refused updates of the new row left nothing
    // behind.
    EXPECT_EQ(count(QStringLiteral("Codes")), 3);
}

TEST_F(DbTest, TextComparesWithoutRegardToCaseAndUniqueIndexesToo) {
    db->createTable(peopleTable());
    // The single flag after the field list makes this index unique without making it the primary
    // key.
    db->createIndex(QStringLiteral("People"), index(QStringLiteral("UniqueFirst"), {{QStringLiteral("First")}}, true));
    db->execute(QStringLiteral("INSERT INTO People (Last, First) VALUES ('Smith', 'Ann')"));
    EXPECT_EQ(count(QStringLiteral("People"), QStringLiteral("Last = ?"), {QStringLiteral("SMITH")}), 1);
    EXPECT_EQ(count(QStringLiteral("People"), QStringLiteral("Last IN ('smith')")), 1);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO People (Last, First) VALUES ('Jones', 'ANN')")); }),
              3022);
    TableCursor c = db->openTable(QStringLiteral("People"));
    c.addNew();
    c.setValue(QStringLiteral("First"), QStringLiteral("ann"));
    // Only First is set, and "ann" equals the stored "Ann" when case is ignored, so the unique
    // index refuses it just as it refused the INSERT.
    EXPECT_EQ(errorOf([&] { c.update(); }), 3022);
    // Creating a unique index over existing duplicates is refused the same way.
    db->execute(QStringLiteral("INSERT INTO People (Last, First) VALUES ('smith', 'Bo')"));
    EXPECT_EQ(errorOf([&] { db->createIndex(QStringLiteral("People"), index(QStringLiteral("U"), {{QStringLiteral("Last")}}, true)); }),
              3022);
    // ZID, LastName and UniqueFirst: the refused index U must not show up in the definition.
    EXPECT_EQ(db->tableDef(QStringLiteral("People")).indexes.size(), 3);
}

// Autonumber fields must work where SQLite's own integer key cannot provide them: beside a key of
// two text and number fields, and in a table without an index. Numbers come from a counter that
// deleting rows does not turn back.
TEST_F(DbTest, AutonumberBesideTheKeyIsAssignedAndNeverReused) {
    // A code table keyed on two fields with an autonumber beside them, and an event table with an
    // autonumber and no index at all.
    TableDef code;
    code.name = QStringLiteral("CODE");
    code.fields = {textField(QStringLiteral("ABBR"), 4), field(QStringLiteral("TYPE"), FieldType::Byte),
                   autoField(QStringLiteral("CodeID"))};
    code.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("ABBR")}, {QStringLiteral("TYPE")}}, true, true)};
    db->createTable(code);
    TableDef events;
    events.name = QStringLiteral("tblEvents");
    events.fields = {autoField(QStringLiteral("ID")), textField(QStringLiteral("Title"), 30, true)};
    db->createTable(events);

    TableCursor c = db->openTable(QStringLiteral("CODE"));
    c.addNew();
    EXPECT_EQ(c.value(QStringLiteral("CodeID")).toInt(), 1); // readable before the update
    c.setValue(QStringLiteral("ABBR"), QStringLiteral("HS"));
    c.setValue(QStringLiteral("TYPE"), 0);
    c.update();
    EXPECT_EQ(c.value(QStringLiteral("CodeID")).toInt(), 1);
    // A stored autonumber cannot be changed, hence 3164. The edit was begun before the refusal, so
    // it is cancelled on the next line before the test goes on.
    EXPECT_EQ(errorOf([&] { c.edit(); c.setValue(QStringLiteral("CodeID"), 5); }), 3164);
    c.cancelUpdate();

    // The SQL insert draws from the same counter as the cursor: HS took 1, so AG gets 2.
    db->execute(QStringLiteral("INSERT INTO CODE (ABBR, TYPE) VALUES ('AG', 3)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CodeID FROM CODE WHERE ABBR = 'AG'")).toInt(), 2);
    // The key refuses a Null part.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO CODE (ABBR) VALUES ('JV')")); }), 3058);
    // The table is emptied, yet VR gets 3. This also shows that the refused JV row used up no
    // number.
    db->execute(QStringLiteral("DELETE FROM CODE"));
    db->execute(QStringLiteral("INSERT INTO CODE (ABBR, TYPE) VALUES ('VR', 4)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CodeID FROM CODE")).toInt(), 3); // 1 and 2 are not reused

    // The three rows get the IDs 1 to 3. Deleting 3 and then inserting an explicit 10 moves the
    // counter on to 10, so the cursor's new row becomes 11 and neither 3 nor 4.
    for (int i = 0; i < 3; ++i) db->execute(QStringLiteral("INSERT INTO tblEvents (Title) VALUES (?)"), {i});
    db->execute(QStringLiteral("DELETE FROM tblEvents WHERE ID = 3"));
    db->execute(QStringLiteral("INSERT INTO tblEvents (ID, Title) VALUES (10, 'given')"));
    TableCursor e = db->openTable(QStringLiteral("tblEvents"));
    e.addNew();
    e.setValue(QStringLiteral("Title"), QStringLiteral("next"));
    e.update();
    EXPECT_EQ(e.value(QStringLiteral("ID")).toInt(), 11);
    // The inner query sorts before group_concat joins, so the expected text does not depend on the
    // order in which the rows are stored.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM tblEvents ORDER BY ID)")).toString(),
              QStringLiteral("1,2,10,11"));
}

TEST_F(DbTest, AutonumbersInsideATransactionFollowOnAndARollbackUndoesThem) {
    TableDef events;
    events.name = QStringLiteral("tblEvents");
    events.fields = {autoField(QStringLiteral("ID")), textField(QStringLiteral("Title"), 30, true)};
    db->createTable(events);
    // Adds a row through a cursor of its own and returns its number. After update() the cursor
    // stands on the new row, so the number read is the stored one.
    auto add = [&] {
        TableCursor c = db->openTable(QStringLiteral("tblEvents"));
        c.addNew();
        c.setValue(QStringLiteral("Title"), QStringLiteral("x"));
        c.update();
        return c.value(QStringLiteral("ID")).toInt();
    };
    EXPECT_EQ(add(), 1);
    {
        Transaction t(*db);
        EXPECT_EQ(add(), 2);
        EXPECT_EQ(add(), 3);
        t.commit();
    }
    {
        Transaction t(*db); // rolled back: its rows and its numbers are gone
        // Number 4 is handed out here and again after the block: a rollback takes the counter back
        // together with the row, unlike a delete, after which numbers are not used again.
        EXPECT_EQ(add(), 4);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM tblEvents")).toInt(), 3);
    EXPECT_EQ(add(), 4);
}

// Defaults have to apply in both ways of adding a row: SQL that leaves the fields out, and addNew,
// which must show them before anything is stored.
TEST_F(DbTest, DefaultsFillFieldsLeftOut) {
    TableDef t;
    t.name = QStringLiteral("OPTIONS");
    t.fields = {withDefault(textField(QStringLiteral("Course"), 1), QStringLiteral("Y")),
                withDefault(field(QStringLiteral("RptUCase"), FieldType::Boolean), false),
                withDefault(field(QStringLiteral("UseLeadOff"), FieldType::Boolean), true),
                withDefault(field(QStringLiteral("Count"), FieldType::Integer), 0),
                withDefault(field(QStringLiteral("LastBackup"), FieldType::Date), QDate(1900, 1, 1)),
                textField(QStringLiteral("Title"), 10, true)};
    db->createTable(t);
    db->execute(QStringLiteral("INSERT INTO OPTIONS (Title) VALUES ('sql')"));
    TableCursor c = db->openTable(QStringLiteral("OPTIONS"));
    EXPECT_EQ(c.value(QStringLiteral("Course")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(c.value(QStringLiteral("UseLeadOff")), QVariant(true));
    EXPECT_EQ(c.value(QStringLiteral("RptUCase")), QVariant(false));
    EXPECT_EQ(c.value(QStringLiteral("Count")).toInt(), 0);
    EXPECT_EQ(c.value(QStringLiteral("LastBackup")), QVariant(QDate(1900, 1, 1)));
    c.addNew(); // defaults readable in the new row at once
    EXPECT_EQ(c.value(QStringLiteral("Course")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(c.value(QStringLiteral("UseLeadOff")), QVariant(true));
    EXPECT_TRUE(c.value(QStringLiteral("Title")).isNull());
    // No field was set since addNew, so the stored row consists of the defaults, with Title left
    // Null.
    c.update();
    EXPECT_EQ(c.value(QStringLiteral("LastBackup")), QVariant(QDate(1900, 1, 1)));
    // The default is also part of the definition that is read back, which the rebuild and copy
    // functions need in order to keep it.
    EXPECT_EQ(db->tableDef(QStringLiteral("OPTIONS")).fields[0].defaultValue.toString(), QStringLiteral("Y"));
}

// --- Relations and table changes ---

class RelationTest : public DbTest {
protected:
    // Makes the parent RESULT with rows a and b and the child SPLITS with three rows for each, six
    // in all. No relation is created here, because the tests differ in whether it cascades. The
    // base SetUp must run first, as it provides db.
    void SetUp() override {
        DbTest::SetUp();
        TableDef result;
        result.name = QStringLiteral("RESULT");
        result.fields = {textField(QStringLiteral("Name"), 20, true), autoField(QStringLiteral("Result"))};
        result.indexes = {index(QStringLiteral("ZID"), {{QStringLiteral("Result")}}, true, true)};
        db->createTable(result);
        TableDef splits;
        splits.name = QStringLiteral("SPLITS");
        splits.fields = {field(QStringLiteral("Result"), FieldType::Long), field(QStringLiteral("SplitIndex"), FieldType::Byte),
                         textField(QStringLiteral("Time"), 10, true)};
        splits.indexes = {index(QStringLiteral("PrimaryKey"), {{QStringLiteral("Result")}, {QStringLiteral("SplitIndex")}}, true, true)};
        db->createTable(splits);
        // The autonumber gives a the number 1 and b the number 2; the loops below write those
        // numbers straight into SPLITS.
        for (const char* name : {"a", "b"}) db->execute(QStringLiteral("INSERT INTO RESULT (Name) VALUES (?)"), {QString::fromLatin1(name)});
        for (int r = 1; r <= 2; ++r)
            for (int s = 1; s <= 3; ++s)
                db->execute(QStringLiteral("INSERT INTO SPLITS VALUES (?, ?, ?)"), {r, s, QStringLiteral("00:3%1").arg(s)});
    }

    // Describes the relation without creating it. Each pair in fields names the parent's field
    // first and the child's second. The table names are in another case than at creation, so
    // createRelation has to find the real tables.
    RelationDef relation(bool cascade) const {
        RelationDef r;
        r.name = QStringLiteral("ResultsSplits");
        r.table = QStringLiteral("Result");
        r.foreignTable = QStringLiteral("Splits");
        r.fields = {{QStringLiteral("Result"), QStringLiteral("Result")}};
        r.cascadeDelete = cascade;
        return r;
    }
};

TEST_F(RelationTest, CascadeDeleteAndRelatedRecordRequired) {
    // SQLite cannot add a foreign key to an existing table, so SPLITS is built again with it; the
    // checks that follow make sure that its rows and its key came through.
    db->createRelation(relation(true));
    EXPECT_TRUE(db->relationExists(QStringLiteral("resultssplits")));
    ASSERT_EQ(db->relations().size(), 1);
    // The definition said "Result" and "Splits"; what comes back are the tables' own names.
    EXPECT_EQ(db->relations()[0].table, QStringLiteral("RESULT"));
    EXPECT_EQ(db->relations()[0].foreignTable, QStringLiteral("SPLITS"));
    EXPECT_TRUE(db->relations()[0].cascadeDelete);
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 6); // rows and key kept by the rebuild
    EXPECT_EQ(db->tableDef(QStringLiteral("SPLITS")).indexes.value(0).name, QStringLiteral("PrimaryKey"));

    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO SPLITS VALUES (99, 1, 'x')")); }), 3201);
    // Moving a child to a parent that does not exist is refused like inserting one, and the cursor
    // below meets the same rule at update().
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("UPDATE SPLITS SET Result = 99 WHERE SplitIndex = 1 AND Result = 1")); }), 3201);
    TableCursor c = db->openTable(QStringLiteral("SPLITS"));
    c.addNew();
    c.setValue(QStringLiteral("Result"), 42);
    c.setValue(QStringLiteral("SplitIndex"), 1);
    EXPECT_EQ(errorOf([&] { c.update(); }), 3201);

    db->execute(QStringLiteral("DELETE FROM RESULT WHERE Name = 'a'"));
    // Row a has the number 1, so its three splits go with it and the three of row b remain.
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 3);
    EXPECT_EQ(count(QStringLiteral("SPLITS"), QStringLiteral("Result = 1")), 0);
}

// Without cascade the parent row is kept as long as it has children (3200), and the parent table
// cannot be dropped while the relation names it (3303).
TEST_F(RelationTest, DeletingARowWithRelatedRowsNeedsCascade) {
    db->createRelation(relation(false));
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("DELETE FROM RESULT WHERE Name = 'a'")); }), 3200);
    EXPECT_EQ(count(QStringLiteral("RESULT")), 2);
    EXPECT_EQ(errorOf([&] { db->dropTable(QStringLiteral("RESULT")); }), 3303);
}

// Every way rows change reaches the commit listener once per commit, with the tables changed:
// plain SQL, cursors, cascades, whole-table deletes, and nothing for a rollback or a read.
TEST_F(RelationTest, CommitsTellTheTablesTheyChanged) {
    db->createRelation(relation(true));
    QList<QStringList> told;
    db->setCommitListener([&](const QStringList& tables) {
        // The lists are sorted because the order of the tables within one commit is not what is
        // tested here.
        QStringList sorted = tables;
        sorted.sort();
        told << sorted;
    });
    // Takes the oldest report off the queue, so a missing or a surplus report shows up in the next
    // comparison. An empty queue gives "(none)", since takeFirst must not be called on an empty
    // list.
    const auto next = [&] { return told.isEmpty() ? QStringList{QStringLiteral("(none)")} : told.takeFirst(); };
    const QStringList both{QStringLiteral("RESULT"), QStringLiteral("SPLITS")};

    db->execute(QStringLiteral("UPDATE RESULT SET Name = 'c' WHERE Name = 'b'"));
    EXPECT_EQ(next(), QStringList{QStringLiteral("RESULT")});
    db->execute(QStringLiteral("DELETE FROM RESULT WHERE Name = 'a'")); // its splits go by cascade
    EXPECT_EQ(next(), both);
    {
        Transaction t(*db);
        TableCursor c = db->openTable(QStringLiteral("RESULT"));
        c.addNew();
        c.setValue(QStringLiteral("Name"), QStringLiteral("d"));
        c.update();
        // The cursor still stands on the row it has just stored, so its Result is a valid parent
        // for the split. Both tables are changed in one transaction and must arrive as one report.
        db->execute(QStringLiteral("INSERT INTO SPLITS VALUES (?, 1, 'x')"), {c.value(QStringLiteral("Result"))});
        EXPECT_TRUE(told.isEmpty()); // nothing before the commit
        t.commit();
    }
    EXPECT_EQ(next(), both);
    {
        Transaction t(*db);
        db->execute(QStringLiteral("DELETE FROM SPLITS"));
    } // rolled back
    db->scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT"));
    EXPECT_TRUE(told.isEmpty());
    // A DELETE without WHERE can clear a table in one step, and SQLite then calls no update hook
    // for the single rows. A listener fed by that hook alone would miss this change.
    db->execute(QStringLiteral("DELETE FROM SPLITS")); // every row at once
    EXPECT_EQ(next(), QStringList{QStringLiteral("SPLITS")});
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 0);
    // The statement commits but matches no row, so there is nothing to report.
    db->execute(QStringLiteral("UPDATE RESULT SET Name = Name WHERE Name = 'nobody'"));
    EXPECT_TRUE(told.isEmpty());

    // Definitions go on as without a listener: a table dropped is gone.
    db->dropTable(QStringLiteral("SPLITS"));
    EXPECT_FALSE(db->tableExists(QStringLiteral("SPLITS")));
    // Whether dropping a table is reported is left open here; clearing the queue keeps it out of
    // the last check.
    told.clear();

    // An empty function takes the listener away. The lambda refers to told, a local of this test,
    // while db belongs to the fixture, so the listener must not stay behind.
    db->setCommitListener({});
    db->execute(QStringLiteral("DELETE FROM RESULT"));
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(RelationTest, RelationIsRefusedOverOrphansOrWithoutAUniqueKey) {
    // There is no RESULT row 77, so the existing data already break the relation. Creating it must
    // fail with 3201 and leave all seven rows in place.
    db->execute(QStringLiteral("INSERT INTO SPLITS VALUES (77, 1, 'orphan')"));
    EXPECT_EQ(errorOf([&] { db->createRelation(relation(true)); }), 3201);
    EXPECT_FALSE(db->relationExists(QStringLiteral("ResultsSplits")));
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 7); // unchanged

    RelationDef byName = relation(true);
    byName.name = QStringLiteral("ByName");
    // Name has no unique index in RESULT, so it cannot serve as the parent key, and the relation
    // is refused with 3173.
    byName.fields = {{QStringLiteral("Name"), QStringLiteral("Time")}};
    EXPECT_EQ(errorOf([&] { db->createRelation(byName); }), 3173);

    // With the orphan gone the same relation can be created; a second one with that name gives
    // 3012.
    db->execute(QStringLiteral("DELETE FROM SPLITS WHERE Result = 77"));
    db->createRelation(relation(true));
    EXPECT_EQ(errorOf([&] { db->createRelation(relation(true)); }), 3012);
}

TEST_F(RelationTest, AddAndAlterFieldKeepRowsIndexesRelationsAndCounters) {
    db->createRelation(relation(true));
    db->addField(QStringLiteral("RESULT"), textField(QStringLiteral("Course"), 1, true));
    db->addField(QStringLiteral("RESULT"), withDefault(field(QStringLiteral("Rank"), FieldType::Integer), 0));
    // A required field can be added to a table with rows only because its default fills them; left
    // Null, they would break the rule at once.
    db->addField(QStringLiteral("RESULT"), required(withDefault(textField(QStringLiteral("Kind"), 2), QStringLiteral("I"))));
    EXPECT_EQ(errorOf([&] { db->addField(QStringLiteral("RESULT"), textField(QStringLiteral("course"), 1)); }), 3191);
    EXPECT_EQ(db->fieldNames(QStringLiteral("RESULT")).join(QLatin1Char(',')), QStringLiteral("Name,Result,Course,Rank,Kind"));
    // Old rows take the default where there is one, 'I' and 0, and are Null in Course, which has
    // none.
    EXPECT_EQ(count(QStringLiteral("RESULT"), QStringLiteral("Kind = 'I' AND Rank = 0 AND Course IS NULL")), 2);

    // Text without zero length, then required: existing rows must fit.
    FieldDef time = db->tableDef(QStringLiteral("SPLITS")).fields[2];
    // alterField is given the whole field, so the test starts from the current definition and
    // changes only what it means to change. The stored times such as 00:31 are not empty, so the
    // rows fit the stricter rule.
    time.allowZeroLength = false;
    time.defaultValue = QStringLiteral("NT");
    db->alterField(QStringLiteral("SPLITS"), time);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO SPLITS (Result, SplitIndex, Time) VALUES (1, 9, '')")); }),
              3315);
    db->execute(QStringLiteral("INSERT INTO SPLITS (Result, SplitIndex) VALUES (1, 9)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Time FROM SPLITS WHERE SplitIndex = 9")).toString(), QStringLiteral("NT"));
    // Puts a Null into the column on purpose, so that making the field required must fail with
    // 3314.
    db->execute(QStringLiteral("UPDATE SPLITS SET Time = NULL WHERE SplitIndex = 9"));
    time.required = true;
    EXPECT_EQ(errorOf([&] { db->alterField(QStringLiteral("SPLITS"), time); }), 3314);
    EXPECT_FALSE(db->tableDef(QStringLiteral("SPLITS")).fields[2].required); // left as it was

    // Everything else survived the rebuilds.
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 7);
    EXPECT_TRUE(db->relationExists(QStringLiteral("ResultsSplits")));
    EXPECT_EQ(db->tableDef(QStringLiteral("SPLITS")).indexes.value(0).name, QStringLiteral("PrimaryKey"));
    // The rebuilds must keep the rules as well as the rows: the key still refuses a second (1, 1),
    // and the relation still refuses the missing parent 55.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO SPLITS VALUES (1, 1, 'dup')")); }), 3022);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("INSERT INTO SPLITS VALUES (55, 1, 'x')")); }), 3201);
    db->execute(QStringLiteral("INSERT INTO RESULT (Name) VALUES ('c')"));
    // RESULT was built with the numbers 1 and 2 and has been changed three times since; getting 3
    // shows that the counter was carried along.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Result FROM RESULT WHERE Name = 'c'")).toInt(), 3);
    db->execute(QStringLiteral("DELETE FROM RESULT WHERE Name = 'b'"));
    EXPECT_EQ(count(QStringLiteral("SPLITS"), QStringLiteral("Result = 2")), 0); // cascade still there
}

// A new autonumber field numbers the rows already there from 1 in their stored order, and the
// counter goes on behind them, so the next row gets 4.
TEST_F(DbTest, NewAutonumberFieldNumbersExistingRows) {
    TableDef t;
    t.name = QStringLiteral("Old");
    t.fields = {textField(QStringLiteral("Name"), 10, true)};
    db->createTable(t);
    for (const char* n : {"x", "y", "z"}) db->execute(QStringLiteral("INSERT INTO Old VALUES (?)"), {QString::fromLatin1(n)});
    db->addField(QStringLiteral("Old"), autoField(QStringLiteral("ID")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(ID) FROM Old")).toString(), QStringLiteral("1,2,3"));
    db->execute(QStringLiteral("INSERT INTO Old (Name) VALUES ('w')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM Old WHERE Name = 'w'")).toInt(), 4);
}

// --- SQL ---

TEST_F(DbTest, SqlErrorsMapToEngineNumbers) {
    db->createTable(peopleTable());
    // An unknown table gives 3078 and a misspelt keyword 3075. An unknown column and a missing
    // parameter share 3061, as the next two lines show.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("SELECT * FROM Nowhere")); }), 3078);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("SELEKT * FROM People")); }), 3075);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("SELECT Nope FROM People")); }), 3061);
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {}); }), 3061);
    // The number depends on the call: opening an unknown table gives 3078 as in SQL, dropping it
    // gives 3265.
    EXPECT_EQ(errorOf([&] { db->openTable(QStringLiteral("Nowhere")); }), 3078);
    EXPECT_EQ(errorOf([&] { db->dropTable(QStringLiteral("Nowhere")); }), 3265);
}

TEST_F(DbTest, ExecuteBindsEveryValueAndCountsRows) {
    db->createTable(peopleTable());
    // Holds both kinds of quote and a semicolon. Were values pasted into the SQL text, it would
    // end the string early; as a bound value it has to come back unchanged.
    const QString tricky = QStringLiteral("O'B\"; DROP TABLE P;");
    for (int i = 0; i < 3; ++i)
        db->execute(QStringLiteral("INSERT INTO People (Last, Active, Birth) VALUES (?, ?, ?)"),
                    {i == 0 ? tricky : QStringLiteral("P%1").arg(i), i == 1, QVariant()});
    // Row 1 (the tricky text) and row 3 (P2) are not active; ordering by ID makes row 1 the
    // answer.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Last FROM People WHERE Active = ? ORDER BY ID"), {false}).toString(), tricky);
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE People SET Age = ? WHERE Birth IS NULL"), {7}), 3);
    // Two statements in one call: the parameters are handed out in order, P1 to the first and P2
    // to the second, and the result adds up their rows, 1 + 1 = 2.
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE People SET Age = 1 WHERE Last = ?; DELETE FROM People WHERE Last = ?"),
                          {QStringLiteral("P1"), QStringLiteral("P2")}),
              2);
    EXPECT_EQ(count(QStringLiteral("People")), 2);
    // A scalar over no rows gives Null and not an error, so a caller cannot tell a missing row
    // from a Null field.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Last FROM People WHERE ID = 99")).isNull());
}

// --- Transactions ---

TEST_F(DbTest, TransactionsCommitRollBackAndNestByCount) {
    db->createTable(peopleTable());
    const auto insert = [&](const char* name) {
        db->execute(QStringLiteral("INSERT INTO People (Last) VALUES (?)"), {QString::fromLatin1(name)});
    };
    db->beginTrans();
    insert("a");
    db->rollback();
    EXPECT_EQ(count(QStringLiteral("People")), 0);

    // Two begins need two commits. The inner commit only lowers the count; the row is stored at
    // the outer one.
    db->beginTrans();
    db->beginTrans();
    insert("b");
    db->commitTrans();
    EXPECT_TRUE(db->inTransaction());
    db->commitTrans();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("People")), 1);

    // A rollback at any depth undoes everything since the outermost begin.
    db->beginTrans();
    insert("c");
    db->beginTrans();
    insert("d");
    // The one rollback ends both levels and drops c and d. The count is back at zero, so a further
    // commit or rollback has nothing to act on and gives 3034.
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("People")), 1);
    EXPECT_EQ(errorOf([&] { db->commitTrans(); }), 3034);
    EXPECT_EQ(errorOf([&] { db->rollback(); }), 3034);

    {
        // A Transaction that is destroyed without commit() rolls back, so e is gone after the
        // block.
        Transaction t(*db);
        insert("e");
    }
    EXPECT_EQ(count(QStringLiteral("People")), 1);
    {
        Transaction t(*db);
        insert("f");
        t.commit();
    }
    EXPECT_EQ(count(QStringLiteral("People")), 2);
    // The last name has 27 characters where 20 are allowed, so the second insert throws before
    // commit() is reached. Unwinding destroys t, which takes g back too.
    EXPECT_THROW(
        {
            Transaction t(*db);
            insert("g");
            insert("an over-long last name here");
            t.commit();
        },
        kvr::Error);
    EXPECT_EQ(count(QStringLiteral("People")), 2);
    // Definitions cannot be rebuilt inside a transaction.
    db->beginTrans();
    EXPECT_EQ(errorOf([&] { db->alterField(QStringLiteral("People"), required(textField(QStringLiteral("First"), 20))); }), 3211);
    // The refused alterField must leave the transaction open, or this rollback would itself fail
    // with 3034.
    db->rollback();
}

// --- Maintenance ---

TEST_F(RelationTest, CompactCopyKeepsDefinitionsCountersAndRelations) {
    db->createRelation(relation(true));
    // Deleting b leaves 1 as the highest number in RESULT, although 2 was given out. Only a copy
    // that carries the counter over gives the next row 3; one that counted the rows would give 2.
    db->execute(QStringLiteral("DELETE FROM RESULT WHERE Name = 'b'"));
    db->close();
    const QString copyPath = path(QStringLiteral("KVRNEW.MDB"));
    Database::compact(dbPath, copyPath);
    // The copy from the line before is now in the way: an existing target is not overwritten
    // (3204), and a missing source gives 3024.
    EXPECT_EQ(errorOf([&] { Database::compact(dbPath, copyPath); }), 3204);
    EXPECT_EQ(errorOf([&] { Database::compact(path(QStringLiteral("none.mdb")), path(QStringLiteral("x.mdb"))); }), 3024);

    auto copy = Database::open(copyPath);
    auto original = Database::open(dbPath);
    for (const QString& table : {QStringLiteral("RESULT"), QStringLiteral("SPLITS")}) {
        const TableDef a = original->tableDef(table);
        const TableDef b = copy->tableDef(table);
        ASSERT_EQ(a.fields.size(), b.fields.size());
        for (int i = 0; i < a.fields.size(); ++i) {
            EXPECT_EQ(a.fields[i].name, b.fields[i].name);
            EXPECT_EQ(a.fields[i].type, b.fields[i].type);
        }
        EXPECT_EQ(a.indexes.size(), b.indexes.size());
    }
    EXPECT_TRUE(copy->relationExists(QStringLiteral("ResultsSplits")));
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT COUNT(*) FROM SPLITS")).toInt(), 3);
    copy->execute(QStringLiteral("INSERT INTO RESULT (Name) VALUES ('c')"));
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT Result FROM RESULT WHERE Name = 'c'")).toInt(), 3);
    // Checks that the relation works in the copy and is not just listed: a split without a parent
    // is refused, and deleting the parents below removes their splits.
    EXPECT_EQ(errorOf([&] { copy->execute(QStringLiteral("INSERT INTO SPLITS VALUES (9, 1, 'x')")); }), 3201);
    copy->execute(QStringLiteral("DELETE FROM RESULT"));
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT COUNT(*) FROM SPLITS")).toInt(), 0);
}

TEST_F(RelationTest, IntegrityCheckReportsBrokenRelations) {
    db->createRelation(relation(false));
    // Starts with some text, so that the empty report after a clean check proves that the function
    // cleared it.
    QString report = QStringLiteral("unset");
    EXPECT_TRUE(db->integrityCheck(&report));
    EXPECT_TRUE(report.isEmpty());
    // Only a connection that switched enforcement off can leave an orphan behind.
    db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db->execute(QStringLiteral("DELETE FROM RESULT WHERE Name = 'a'"));
    // Switching enforcement on again does not examine existing rows, so the three splits of row a
    // stay as orphans for the check to find.
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    EXPECT_FALSE(db->integrityCheck(&report));
    EXPECT_TRUE(report.contains(QStringLiteral("SPLITS"))) << report.toStdString();
}

namespace {
// Returns the CREATE INDEX text SQLite keeps for an index, or an empty string when there is none,
// as the scalar is then Null. Equal texts before and after therefore mean the same definition. The
// name is the stored one, table and index joined by a dollar sign.
QString indexSql(Database& db, const QString& name) {
    return db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {name})
        .toString();
}
} // namespace

// A bulk change of one column: the indexes holding it are built again with the same definitions,
// inside the transaction; a rollback brings them back as they were.
TEST_F(DbTest, BulkChangeBuildsTheColumnsIndexesAgainAsTheyWere) {
    db->createTable(peopleTable());
    for (int i = 0; i < 50; ++i)
        db->execute(QStringLiteral("INSERT INTO People (Last, First, Points) VALUES (?, ?, ?)"),
                    {QStringLiteral("L%1").arg(i % 7), QStringLiteral("F%1").arg(i), i});
    const QString lastName = indexSql(*db, QStringLiteral("People$LastName"));
    const QString zid = indexSql(*db, QStringLiteral("People$ZID"));
    // If the name were wrong, both texts would be empty and the comparisons below would pass
    // without testing anything.
    ASSERT_FALSE(lastName.isEmpty());
    {
        BulkChange outside(*db, QStringLiteral("People"), QStringLiteral("First"));
        // Outside a transaction nothing is dropped.
        EXPECT_EQ(indexSql(*db, QStringLiteral("People$LastName")), lastName);
    }
    {
        Transaction t(*db);
        // The column is given as "first", so finding the indexes that hold it must ignore case.
        BulkChange bulk(*db, QStringLiteral("People"), QStringLiteral("first"));
        // LastName holds First; the unique ZID is left alone.
        EXPECT_TRUE(indexSql(*db, QStringLiteral("People$LastName")).isEmpty());
        EXPECT_EQ(indexSql(*db, QStringLiteral("People$ZID")), zid);
        Statement change(*db, QStringLiteral("UPDATE People SET First = ? WHERE ID = ?"));
        // One prepared statement serves all 50 rows; bind and run are chained, and each round
        // binds both values anew.
        for (qint64 id = 1; id <= 50; ++id) change.bind(1, QStringLiteral("G%1").arg(id)).bind(2, id).run();
        // Builds the dropped indexes again and has to come before the commit, so that other
        // connections never see the table without them.
        bulk.finish();
        t.commit();
    }
    EXPECT_EQ(indexSql(*db, QStringLiteral("People$LastName")), lastName);
    EXPECT_EQ(indexSql(*db, QStringLiteral("People$ZID")), zid);
    EXPECT_TRUE(db->integrityCheck());
    EXPECT_EQ(db->tableDef(QStringLiteral("People")).indexes.size(), 2);
    {
        Transaction t(*db); // rolled back
        // finish() is not called. The objects are destroyed in reverse order, bulk before t, and
        // the rollback restores both the dropped index and the old values.
        BulkChange bulk(*db, QStringLiteral("People"), QStringLiteral("First"));
        db->execute(QStringLiteral("UPDATE People SET First = 'x'"));
    }
    EXPECT_EQ(indexSql(*db, QStringLiteral("People$LastName")), lastName);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM People WHERE First = 'x'")).toInt(), 0);
    {
        // A statement still running keeps the indexes where they are.
        Transaction t(*db);
        Statement reading(*db, QStringLiteral("SELECT ID FROM People"));
        // After one step the SELECT is still under way. SQLite refuses to drop an index while a
        // statement is reading, so BulkChange has to leave LastName in place and let the update
        // maintain it.
        ASSERT_TRUE(reading.next());
        BulkChange bulk(*db, QStringLiteral("People"), QStringLiteral("First"));
        EXPECT_EQ(indexSql(*db, QStringLiteral("People$LastName")), lastName);
        reading.reset();
        t.commit();
    }
    // Statements refuse work once their database is closed.
    Statement after(*db, QStringLiteral("SELECT COUNT(*) FROM People"));
    // The statement is stepped once while the database is open, so the refusal at the end comes
    // from the close and not from a statement that never worked.
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.integer(0), 50);
    db->close();
    EXPECT_EQ(errorOf([&] { after.next(); }), 3420);
}

// A large pass lets the page cache grow while it runs and gives the size set before back at its end,
// also when the transaction inside it fails.
TEST_F(DbTest, ALargePassGivesTheCacheSizeBackAtItsEnd) {
    // SQLite reports a negative cache_size as a size in KiB, so a smaller number means a larger
    // cache: -32 * 1024 stands for 32 MiB, and the check asks for at least that.
    const auto cacheSize = [&] { return db->scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(); };
    EXPECT_LE(cacheSize(), -32 * 1024); // a new connection holds a whole family's results
    // An odd value that no code would set by itself, so finding it again proves that it was
    // restored and not replaced by a default.
    db->execute(QStringLiteral("PRAGMA cache_size = -1234"));
    {
        const LargePass pass(*db);
        EXPECT_LT(cacheSize(), -1234);
    }
    EXPECT_EQ(cacheSize(), -1234);
    // The unknown table throws inside both scopes. The transaction is rolled back first, then pass
    // is destroyed and puts the size back.
    EXPECT_NE(errorOf([&] {
                  const LargePass pass(*db);
                  Transaction t(*db);
                  db->execute(QStringLiteral("SELECT * FROM NoSuchTable"));
              }),
              0);
    EXPECT_EQ(cacheSize(), -1234);
}

namespace {

// People with the rowids 1 to 1000 but for 500 to 509, their points 0.
void peopleWithAGap(Database& db) {
    db.createTable(peopleTable());
    {
        Transaction t(db);
        // The inserts share one transaction, as otherwise each of the 1000 would be committed to
        // the file on its own.
        for (int i = 0; i < 1000; ++i) db.execute(QStringLiteral("INSERT INTO People (Last, Points) VALUES ('L', 0)"));
        t.commit();
    }
    // Leaves 990 rows. The gap lies in the middle, so a walk through the table has to go on
    // correctly after rowids it was given but does not find.
    db.execute(QStringLiteral("DELETE FROM People WHERE ID BETWEEN 500 AND 509"));
}

} // namespace

// Values by rowid: only the rows given are written, rowids missing from the table are passed over,
// and the count tells the rows changed.
TEST_F(DbTest, UpdateByRowidWritesTheGivenRowsOnly) {
    peopleWithAGap(*db);
    std::vector<std::pair<qint64, qint64>> values;
    // Gives 400 rowids: 1, 4 and so on to 1198. Of these 66 lie beyond the last row, and 502, 505
    // and 508 fall into the gap. Rowid 1000 gets 1000 % 1000 = 0, the value it already has, and
    // still counts among the 331.
    for (qint64 rowid = 1; rowid <= 1200; rowid += 3) values.emplace_back(rowid, rowid % 1000);
    EXPECT_EQ(updateByRowid(*db, QStringLiteral("People"), QStringLiteral("Points"), values), 331); // 334 given up to 1000, three of them deleted
    EXPECT_EQ(updateByRowid(*db, QStringLiteral("People"), QStringLiteral("Points"), {}), 0);
    RowSet rows = db->openRowSet(QStringLiteral("SELECT rowid, Points FROM People ORDER BY rowid"));
    int seen = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++seen) {
        const qint64 rowid = rows.value(0).toLongLong();
        // Rows whose rowid was not given must still hold 0; this would show a value written to the
        // neighbour of a missing row.
        EXPECT_EQ(rows.value(1).toLongLong(), rowid % 3 == 1 ? rowid % 1000 : 0) << rowid;
    }
    // Guards the loop itself: if the row set ended early, the checks inside it would pass on fewer
    // rows.
    EXPECT_EQ(seen, 990);
}

// Rows sought by their keys get the same values as the walk: only the rows given, rowids missing
// from the table passed over, the rows changed counted.
TEST_F(DbTest, UpdateByRowidSoughtWritesWhatTheWalkWrites) {
    peopleWithAGap(*db);
    std::vector<std::pair<qint64, qint64>> values;
    // Gives 1, 8 and so on, with values from -499 to 495. None of them is 0, because rowid 500 is
    // not in the series, so a row that was written always differs from one that was left alone.
    for (qint64 rowid = 1; rowid <= 1200; rowid += 7) values.emplace_back(rowid, rowid % 1000 - 500);
    EXPECT_EQ(updateByRowid(*db, QStringLiteral("People"), QStringLiteral("Points"), values, RowsVisited::Sought),
              142); // 143 given up to 1000, one of them (rowid 505) deleted
    EXPECT_EQ(updateByRowid(*db, QStringLiteral("People"), QStringLiteral("Points"), {}, RowsVisited::Sought), 0);
    RowSet rows = db->openRowSet(QStringLiteral("SELECT rowid, Points FROM People ORDER BY rowid"));
    int seen = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++seen) {
        const qint64 rowid = rows.value(0).toLongLong();
        EXPECT_EQ(rows.value(1).toLongLong(), rowid % 7 == 1 ? rowid % 1000 - 500 : 0) << rowid;
    }
    EXPECT_EQ(seen, 990);
}

// A bulk change of a table whose keys outgrow the sorter's smallest run: the index is built again
// in runs (on worker threads where there are cores for them), holds every row in its order, and
// the connection's cache, spill and thread settings are as before.
TEST_F(DbTest, BulkChangeOfALargeTableGivesTheSameIndexAndTheSettingsBack) {
    db->createTable(peopleTable());
    constexpr int kRows = 60000;
    {
        Transaction t(*db);
        Statement insert(*db, QStringLiteral("INSERT INTO People (Last, First) VALUES (?, ?)"));
        // 7919 and 1000 share no factor, so the 1000 last names each occur 60 times and arrive in
        // scattered order, which leaves the sorter real work. Padding to four digits gives names
        // such as "Last name 0919", 14 characters and within the field's 20.
        for (int i = 0; i < kRows; ++i)
            insert.bind(1, QStringLiteral("Last name %1").arg((i * 7919) % 1000, 4, 10, QLatin1Char('0')))
                .bind(2, QStringLiteral("First %1").arg(i))
                .run();
        t.commit();
    }
    const auto pragma = [&](const char* name) {
        return db->scalar(QStringLiteral("PRAGMA ") + QLatin1String(name)).toLongLong();
    };
    db->execute(QStringLiteral("PRAGMA cache_size = -4321"));
    // Read before the bulk change, as these two have to be back right after finish(); the cache
    // size is checked only after the block has ended.
    const qint64 spill = pragma("cache_spill"), threads = pragma("threads");
    {
        Transaction t(*db);
        BulkChange bulk(*db, QStringLiteral("People"), QStringLiteral("First"));
        // Stops here if the index was not dropped, since the rest would then test ordinary index
        // upkeep and not the rebuild.
        ASSERT_TRUE(indexSql(*db, QStringLiteral("People$LastName")).isEmpty());
        // Rows with the same last name have IDs 1000 apart, and two of them would share ID % 977
        // only at a distance of 977000. With 60000 rows each pair of Last and First is therefore
        // unique, so the order compared below has no ties.
        db->execute(QStringLiteral("UPDATE People SET First = 'Given ' || (ID % 977)"));
        bulk.finish();
        EXPECT_EQ(pragma("cache_spill"), spill);
        EXPECT_EQ(pragma("threads"), threads);
        t.commit();
    }
    EXPECT_EQ(pragma("cache_size"), -4321);
    EXPECT_TRUE(db->integrityCheck());
    // The index gives the rows in its order: Last ascending, First descending.
    Statement byIndex(*db, QStringLiteral("SELECT Last, First FROM People INDEXED BY \"People$LastName\" "
                                          "WHERE Last >= '' ORDER BY Last, First DESC"));
    // The same rows, but sorted without any index, as the yardstick. INDEXED BY in the other query
    // makes SQLite fail rather than quietly choose another plan.
    Statement bySort(*db, QStringLiteral("SELECT Last, First FROM People NOT INDEXED ORDER BY Last, First DESC"));
    int rows = 0;
    while (byIndex.next()) {
        // Fails when the index gives more rows than the table holds; the check after the loop
        // finds the opposite case, rows missing from the index.
        ASSERT_TRUE(bySort.next());
        ASSERT_EQ(byIndex.value(0), bySort.value(0)) << rows;
        ASSERT_EQ(byIndex.value(1), bySort.value(1)) << rows;
        ++rows;
    }
    EXPECT_FALSE(bySort.next());
    EXPECT_EQ(rows, kRows);
}
