// The converter's new database: its tables, code rows, defaults and shared operations.
#include "ConverterTestSupport.h"

#include "core/app/Session.h"
#include "core/converter/ConvertDatabase.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace convtest {
namespace {

using kvr::MsgResult;
using kvrtest::script;

// Names are raised to upper case before the sort. Sorting mixed case first would put tblEvents
// after the capitalised names and break the match with the sorted expected list.
QStringList upperTables(kvr::db::Database& d) {
    QStringList names = d.tableNames();
    for (QString& n : names) n = n.toUpper();
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ConverterTest, NewDatabaseReplacesALeftoverFileWithNineteenTables) {
    // The leftover holds plain text, not a database, so opening it in place of replacing it could
    // not give the tables checked below.
    const QString leftover = workFolder() + "/KVRTEMP.MDB";
    {
        // The inner block ends the QFile, which flushes and closes it before the new database
        // takes the same path.
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left by an earlier run");
    }
    QString path;
    auto db = kvr::converter::OpenNewKVRFile(workFolder(), &path);
    ASSERT_TRUE(db);
    EXPECT_EQ(path, leftover);
    // The error log's current database while a conversion runs (ConversionLogTest).
    EXPECT_EQ(kvr::converter::NewKVRFilePath(workFolder()), leftover);
    QStringList expected = kvr::converter::convertTableNames();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(upperTables(*db), expected);
    // Desc is quoted because DESC is an SQL keyword. The sort column Code is not in the output;
    // the order CHP, HS, AG is not alphabetical, so it shows that the codes follow the order of
    // insertion wanted here.
    EXPECT_EQ(rows(*db, "SELECT Type, Abbr, \"Desc\" FROM CODE ORDER BY Code"),
              (QStringList{"3|CHP|Championship", "3|HS|High School", "3|AG|Age Group"}));

    // The defaults pass leaves 0 as the default of every Byte field; the course default stays.
    db->execute("INSERT INTO OPTIONS (Line1) VALUES ('x')");
    // The insert names just Line1, so the values read here are the column defaults: Y for Course
    // and 0 for the other five.
    EXPECT_EQ(rows(*db, "SELECT NoAge, BackupCheck, UpdateCheck, Course, RptUCase, UseLeadOff FROM OPTIONS"),
              QStringList{"0|0|0|Y|0|0"});
    EXPECT_FALSE(db->fieldExists("OPTIONS", "DbVersion"));
    EXPECT_TRUE(script().messages().isEmpty());
}

// At the converter's start the files of a conversion that was killed go; the restored first-edition
// files stay, and so does a new database that a running conversion holds open.
TEST_F(ConverterTest, LeftoversOfAKilledConversionGoUnlessInUse) {
    auto write = [&](const QString& name) {
        QFile file(workFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    // Two first-edition files that must stay are mixed with a work copy and its journal that must
    // go.
    for (const char* name : {"KVR1.MDB", "DRELLAN.MDB", "KVR2-work.db", "KVR2-work.db-journal"})
        write(QString::fromLatin1(name));
    // Keeping this handle open is what marks KVRTEMP.MDB as in use during the first clean-up.
    auto running = kvr::db::Database::create(workFolder() + "/KVRTEMP.MDB");
    kvr::converter::RemoveConversionLeftovers(workFolder());
    // The patterns catch the work copies and their journals, but neither matches a name such as
    // KVRTEMP.MDB-journal, so a side file of the open database would not disturb this comparison.
    const QStringList databases{"*.MDB", "*.db*"};
    EXPECT_EQ(QDir(workFolder()).entryList(databases, QDir::Files, QDir::Name),
              (QStringList{"DRELLAN.MDB", "KVR1.MDB", "KVRTEMP.MDB"}));
    // With the handle closed, the same call must now delete the new database and its journal. The
    // second listing has no name filter, so a remaining side file would fail it.
    running->close();
    write("KVRTEMP.MDB-journal");
    kvr::converter::RemoveConversionLeftovers(workFolder());
    EXPECT_EQ(QDir(workFolder()).entryList(QDir::Files, QDir::Name), (QStringList{"DRELLAN.MDB", "KVR1.MDB"}));
}

TEST_F(ConverterTest, ConversionLayoutsCarryTheConversionFieldsWithoutLaterIndexes) {
    QString path;
    auto db = kvr::converter::OpenNewKVRFile(workFolder(), &path);
    ASSERT_TRUE(db);
    // Field and index names are comma-joined in table order and compared with their letter case;
    // an empty index string means that the table has no index.
    struct Case {
        const char* table;
        const char* fields;
        const char* indexes;
    };
    const Case cases[] = {
        {"MEET", "Meet,MName,Start,End,AgeUp,Since,Course,Location,Remarks,Type,MeetID", ""},
        {"RESULT",
         "MEET,ATHLETE,I_R,SCORE,F_P,SPLIT,EX,ORIGIN,NT,RESULT,MISC,AGE,DISTANCE,STROKE,MTEVENT,PLACE,RANK,TRANK,"
         "COURSE,RESULTID,RELAY",
         ""},
        {"SPLITS", "SplitID,SplitIndex,Split", ""},
        {"tblEvents", "Athlete,DATE,Type,StartTime,EndTime,Comment,ID,OLDID", "BY_DATE"},
        {"tblComments", "Athlete,ResultID,Comment,OldResultID", "ResultID"},
        {"tblHealth", "Athlete,DATE,HR,SLEEP,WEIGHT,WELLNESS,CALORIES,BODYFAT,EXTRA1,EXTRA2,ID,OLDID", "BY_DATE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db->fieldNames(c.table).join(','), QString::fromLatin1(c.fields)) << c.table;
        QStringList indexes;
        // Only index names are collected, so a change to the columns of an index would pass
        // unnoticed here.
        for (const auto& i : db->tableDef(c.table).indexes) indexes << i.name;
        EXPECT_EQ(indexes.join(','), QString::fromLatin1(c.indexes)) << c.table;
    }
}

TEST_F(ConverterTest, ExistingFileGetsOnlyItsMissingTables) {
    const QString path = workFolder() + "/existing.mdb";
    {
        // Both tables get a single field, unlike the layouts the conversion creates, so a rebuilt
        // or extended table would show.
        auto d = kvr::db::Database::create(path);
        kvr::db::TableDef code;
        code.name = "Code";
        code.fields = {kvr::db::textField("ABBR", 3)};
        d->createTable(code);
        kvr::db::TableDef comments;
        comments.name = "tblComments";
        comments.fields = {kvr::db::field("X", kvr::db::FieldType::Long)};
        d->createTable(comments);
        d->close();
    }
    auto db = kvr::converter::CreateConvertDatabase(path);
    ASSERT_TRUE(db);
    // Two of the nineteen tables were there already, so seventeen are added.
    EXPECT_EQ(db->tableNames().size(), 19);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Code").toInt(), 0); // no code rows for an existing table
    EXPECT_EQ(db->fieldNames("tblComments"), QStringList{"X"});
}

TEST_F(ConverterTest, AddConversionFieldAddsOnceInAnyLetterCase) {
    auto old = kvr::db::Database::create(workFolder() + "/KVR1-work.db");
    kvr::test::WriteFixtureToDatabase(kvr::test::FirstEditionFamily().swimmers[0], *old);
    // The type is a number: 10 gives a Text field, as checked after the loop, and size is then its
    // length. fieldsAfter is the complete field list expected after the call.
    struct Case {
        const char* table;
        int type;
        const char* field;
        int size;
        const char* fieldsAfter;
    };
    // The cases share one database and depend on their order. The second repeats the first field
    // in other letter case, and must report success while the list keeps a single NEWRESULTID.
    const Case cases[] = {
        {"tblResults", 4, "NEWRESULTID", 0,
         "MeetID,RESULTID,LongTime,DistanceCode,Stroke,Place,Prelim,Relay,NEWRESULTID"},
        {"tblResults", 4, "newResultId", 0,
         "MeetID,RESULTID,LongTime,DistanceCode,Stroke,Place,Prelim,Relay,NEWRESULTID"},
        {"tblComments", 10, "NOTE", 12, "RESULTID,COMMENT,NOTE"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(kvr::converter::AddConversionField(*old, c.table, c.type, c.field, c.size)) << c.field;
        EXPECT_EQ(old->fieldNames(c.table).join(','), QString::fromLatin1(c.fieldsAfter)) << c.field;
    }
    // New fields go to the end of the table, so the last one is the NOTE just added.
    const auto note = old->tableDef("tblComments").fields.last();
    EXPECT_EQ(note.type, kvr::db::FieldType::Text);
    EXPECT_EQ(note.size, 12);
    EXPECT_TRUE(note.allowZeroLength);

    // A missing table gives false and one message. Comparing the whole message list also proves
    // that the three successful calls were silent.
    EXPECT_FALSE(kvr::converter::AddConversionField(*old, "tblMissing", 4, "NEWRESULTID", 0));
    EXPECT_EQ(script().messages(), QStringList{"Problem adding Field: NEWRESULTID to Table: tblMissing."});
}

TEST_F(ConverterTest, LeftoverThatCannotBeDeletedFollowsTheErrorHandlersAnswer) {
    // A folder in the new file's place cannot be removed as a file.
    ASSERT_TRUE(QDir().mkpath(workFolder() + "/KVRTEMP.MDB/inside"));
    // Retry runs the deletion again, which fails again because the folder is still there; Abort
    // then ends the call without a database. That makes two prompts, and no answer is left
    // pending.
    script().answer(MsgResult::Retry).answer(MsgResult::Abort);
    QString path;
    EXPECT_FALSE(kvr::converter::OpenNewKVRFile(workFolder(), &path));
    ASSERT_EQ(script().calls().size(), 2);
    EXPECT_EQ(script().calls()[0].title, QStringLiteral("Program Error"));
    EXPECT_TRUE(script().calls()[0].text.contains("Error Source: basRVConvert.OpenNewKVRFile"));
    EXPECT_EQ(script().pending(), 0);
}


TEST_F(ConverterTest, FailingCreatorStopsTheCreationWithOneMessage) {
    const QString path = workFolder() + "/blocked.mdb";
    {
        // A view of the new MEET table's name keeps that table from being created.
        auto d = kvr::db::Database::create(path);
        // A view and a table cannot share a name in the database, so creating MEET fails while the
        // tables before it succeed.
        d->execute("CREATE VIEW MEET AS SELECT 1 AS X");
        d->close();
    }
    EXPECT_FALSE(kvr::converter::CreateConvertDatabase(path));
    const QStringList messages = script().messages();
    // The failing creator reports its own error first, then the caller adds the closing message;
    // no later creator may add a third.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("Error Source: basSetup.CreateMeetTable")) << messages[0].toStdString();
    EXPECT_EQ(messages[1], QStringLiteral("Didn't create Database"));
    // The file stays on disk after the failure, so reopening it shows how far the creation got.
    auto d = kvr::db::Database::open(path);
    EXPECT_TRUE(d->tableExists("JOURNAL"));  // made before the failure
    EXPECT_FALSE(d->tableExists("MTEVENT")); // never reached
}

} // namespace
} // namespace convtest
