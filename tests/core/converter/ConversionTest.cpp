// The whole conversion of a three-swimmer first-edition family, checked row by row.
#include "ConverterTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/app/Session.h"
#include "core/converter/Conversion.h"
#include "core/converter/FamilyList.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"

#include <QFileInfo>

namespace convtest {
namespace {

using kvr::MsgResult;
using kvrtest::script;

const QString kSameMeetQuestion =
    QStringLiteral("There is already an existing meet with start date of: 07/15/2000  named: Summer Long Course\r\r"
                   "Would you like to treat this meet, Harbor Invite and Summer Long Course as the same meet?");

QStringList sorted(QStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

class ConversionTest : public ConverterTest {
protected:
    // Converts the fixture family, answering the "Same Meet" question; the new database opened.
    std::shared_ptr<kvr::db::Database> convert(MsgResult sameMeet) {
        script().answer(sameMeet);
        kvr::converter::ConvertJob job = jobFor(kvr::test::FirstEditionFamily(), 3);
        QString newPath;
        EXPECT_TRUE(kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath));
        EXPECT_EQ(newPath, workFolder() + QStringLiteral("/KVRTEMP.MDB"));
        m_path = newPath;
        return kvr::db::Database::open(newPath);
    }
    RecordingProgress progress;
    QString m_path;
};

const QString kResultRows = QStringLiteral(
    "SELECT A.Last, A.First, M.MName, R.DISTANCE, R.STROKE, R.SCORE, R.I_R, R.F_P, R.PLACE, R.\"RANK\", R.TRANK, "
    "R.COURSE, R.AGE, E.MtEv FROM RESULT AS R JOIN ATHLETE AS A ON A.Athlete = R.ATHLETE "
    "JOIN MEET AS M ON M.Meet = R.MEET LEFT JOIN MTEVENT AS E ON E.MtEvent = R.MTEVENT AND E.Meet = R.MEET");

QStringList expectedResults(bool harborMerged) {
    const QString harbor = harborMerged ? QStringLiteral("Summer Long Course") : QStringLiteral("Harbor Invite");
    QStringList rows = {
        // Ann: ties share a place; codes 400, 444, 333 are no places; relays are lead-off or other legs.
        "Reed|Ann|Spring Open|100|1|6000|I|F|2|1|0|Y|9|21",
        "Reed|Ann|Spring Open|100|1|6000|I|P|1|1|0|Y|9|21",
        "Reed|Ann|Spring Open|100|1|6100|I|F|0|3|0|Y|9|21",
        "Reed|Ann|Spring Open|400|2|15000|I|T|0|1|0|Y|9|32",
        "Reed|Ann|Spring Open|50|4|3100|I|S|0|1|0|Y|9|19",
        "Reed|Ann|Summer Long Course|100|1|6500|L|F|0|1|0|L|10|21",
        "Reed|Ann|Summer Long Course|100|1|6400|N|F|0|0|0|L|10|21",
        "Reed|Ann|Summer Long Course|50|3|3000|I|F|332|1|0|L|10|18",
        "Reed|Ann|Summer Long Course|11|2|1000|I|F|5|1|0|L|10|2",
        "Reed|Ann|Goals|100|1|5900|G|G|0|-1|-1|Y|-1|21",
        // Ben: his Spring Open is Ann's.
        "Reed|Ben|Spring Open|100|1|6200|I|F|1|1|0|Y|7|21",
        "Reed|Ben|City Champs|50|1|3000|I|F|1|1|0|S|7|16",
        // Stone: no birth date, so no age; the 250 free takes a free event number.
        "Stone||Fall Classic|0|2|11000|I|F|1|1|0|S|0|2",
        "Stone||Fall Classic|200|1|20000|I|F|1|1|0|S|0|26",
        "Stone||Fall Classic|25|1|1500|I|F|2|1|0|S|0|11",
        "Stone||Fall Classic|250|1|17000|I|F|1|1|0|S|0|61",
        "Stone||Winter Meet|100|1|5800|I|F|1|1|0|Y|0|21",
    };
    if (harborMerged) {
        // In the long-course meet beside Ann's swims, new events follow Ann's.
        rows << "Reed|Ben|Summer Long Course|200|5|12000|I|F|2|1|0|L|8|30"
             << "Reed|Ben|Summer Long Course|50|2|3500|I|F|1|1|0|L|8|17";
    } else {
        rows << "Reed|Ben|" + harbor + "|200|5|12000|I|F|2|1|0|L|8|30"
             << "Reed|Ben|" + harbor + "|50|2|3500|I|F|1|1|0|L|8|17";
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(ConversionTest, EveryNewTableHoldsTheFamilyRowByRow) {
    auto db = convert(MsgResult::No);
    ASSERT_TRUE(db);
    kvr::db::Database& d = *db;

    // The question for the meet on another meet's first day, and nothing else asked.
    ASSERT_EQ(script().messages(), QStringList{kSameMeetQuestion});
    EXPECT_EQ(script().calls().first().title, QStringLiteral("Same Meet"));
    EXPECT_EQ(script().calls().first().style, kvr::mb::YesNo);

    // Swimmers: the day-view fields from the family list row of the same number.
    EXPECT_EQ(sortedRows(d, "SELECT Last, First, Initial, Sex, Birth, StartMonth, StartHealth, EndHealth, StartSwim, "
                            "EndSwim FROM ATHLETE"),
              sorted(QStringList{"Reed|Ann|M|F|1990-03-15|9|06:00|06:30|15:00|17:00",
                           "Reed|Ben||M|1992-06-01|8|05:00|05:30|16:00|18:00",
                           "Stone|||M|NULL|7|07:00|07:30|17:00|19:00"}));
    EXPECT_EQ(sortedRows(d, "SELECT A.Last, A.First, I.Addr, I.City, I.State, I.Zip, I.DayP1 FROM ATHINFO AS I "
                            "JOIN ATHLETE AS A ON A.Athlete = I.Athlete"),
              sorted(QStringList{"Reed|Ann|12 Oak Lane|Springfield|Ill|62701|217-555-0101",
                                 "Reed|Ben|NULL|NULL|TX|NULL|", "Stone||NULL|NULL|NULL|NULL|"}));
    EXPECT_EQ(sortedRows(d, "SELECT A.First, R.HS_Name, R.HS_Addr, R.HS_City, R.HS_State, R.HS_ZIP, R.Grad, "
                            "R.Comments, R.HS_GPA, R.HS_Coach, R.Oth_Team, R.Oth_Coach, R.Oth_Phone, R.T3Name, "
                            "R.T3SName1, R.T3SName2, R.T3Score1, R.T3Score2, R.T1Name, R.T2Name, R.T1Score, R.T2Score "
                            "FROM ATHRECR AS R JOIN ATHLETE AS A ON A.Athlete = R.Athlete"),
              sorted(QStringList{
                  "|NULL|NULL|NULL||NULL|0|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|0|NULL|NULL|0|0",
                  "Ann|Central High|1 School Rd|Springfield|IL|62702|2008|Strong kicker|3.5|Coach Kim|Sharks|"
                  "Lee|217-555-0199|SAT|Verbal|Math|610|640|ACT|PSAT|27|0",
                  "Ben|NULL|NULL|NULL||NULL|0|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|0|NULL|NULL|0|0"}));

    // Meets: a championship typed as CODE lists it, goals meets "G", meets 0 and below left out.
    EXPECT_EQ(rows(d, "SELECT MName, Start, \"End\", AgeUp, Course, Type FROM MEET ORDER BY Meet"),
              (QStringList{"Summer Long Course|2000-07-15|2000-07-16|2000-07-15|L|",
                           "Goals|1990-01-01|1990-01-01|1990-01-01|Y|G",
                           "Spring Open|2000-03-14|2000-03-15|2000-03-14|Y|CHP",
                           "City Champs|2000-05-01|2000-05-02|2000-05-01|S|CHP",
                           "Harbor Invite|2000-07-15|2000-07-15|2000-07-15|L|NULL",
                           "Fall Classic|2001-10-10|2001-10-11|2001-10-10|S|NULL",
                           "Winter Meet|2001-12-01|2001-12-01|2001-12-01|Y|NULL"}));

    // Results with their meets, codes, places, ranks, ages and events; the result of a meet that
    // was not in its database is gone.
    EXPECT_EQ(sortedRows(d, kResultRows), expectedResults(false));
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM RESULT").toInt(), 19);

    // One event per meet, stroke and distance, with the first swim's course and sex.
    EXPECT_EQ(sortedRows(d, "SELECT M.MName, E.MtEv, E.Lo_Hi, E.Stroke, E.Distance, E.Course, E.Sex, E.I_R, E.MtEvX "
                            "FROM MTEVENT AS E JOIN MEET AS M ON M.Meet = E.Meet"),
              sorted(QStringList{"City Champs|16|99|1|50|S|M|I|NULL", "Fall Classic|11|99|1|25|S|M|I|NULL",
                           "Fall Classic|2|99|2|0|S|M|I|NULL", "Fall Classic|26|99|1|200|S|M|I|NULL",
                           "Fall Classic|61|99|1|250|S|M|I|NULL", "Goals|21|99|1|100|Y|F|I|NULL",
                           "Harbor Invite|17|99|2|50|L|M|I|NULL", "Harbor Invite|30|99|5|200|L|M|I|NULL",
                           "Spring Open|19|99|4|50|Y|F|I|NULL", "Spring Open|21|99|1|100|Y|F|I|NULL",
                           "Spring Open|32|99|2|400|Y|F|I|NULL", "Summer Long Course|18|99|3|50|L|F|I|NULL",
                           "Summer Long Course|2|99|2|11|L|F|I|NULL", "Summer Long Course|21|99|1|100|L|F|I|NULL",
                           "Winter Meet|21|99|1|100|Y|M|I|NULL"}));

    // Splits follow their own swimmer's result (old number 15000 is in all three databases).
    EXPECT_EQ(sortedRows(d, "SELECT A.First, M.MName, R.SCORE, R.F_P, S.SplitIndex, S.Split FROM SPLITS AS S "
                            "JOIN RESULT AS R ON R.RESULT = S.SplitID JOIN ATHLETE AS A ON A.Athlete = R.ATHLETE "
                            "JOIN MEET AS M ON M.Meet = R.MEET"),
              sorted(QStringList{"Ann|Spring Open|6000|F|2|3000", "Ann|Spring Open|6000|F|4|6000",
                           "Ann|Spring Open|6000|P|8|6000", "Ann|Summer Long Course|6500|F|4|3100",
                           "Ann|Summer Long Course|6500|F|8|6500", "Ben|Harbor Invite|12000|F|4|6000",
                           "Ben|Harbor Invite|12000|F|8|12000", "Ben|Spring Open|6200|F|2|3000"}));
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM SPLITS").toInt(), 8);

    // Comments, also the later swimmer's whose old result number repeats.
    EXPECT_EQ(
        sortedRows(d, "SELECT A.First, M.MName, R.SCORE, C.Comment, C.Athlete = R.ATHLETE FROM tblComments AS C "
                      "JOIN RESULT AS R ON R.RESULT = C.ResultID JOIN ATHLETE AS A ON A.Athlete = R.ATHLETE "
                      "JOIN MEET AS M ON M.Meet = R.MEET"),
        sorted(QStringList{"Ann|Spring Open|6000|Felt strong|1", "Ann|Summer Long Course|6500|Great relay start|1",
                           "Ben|Spring Open|6200|Second swimmer's comment|1", "|Fall Classic|20000|Fast turn|1"}));
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM tblComments").toInt(), 4);

    // Calendar: the swimmers' own rows (no meet rows, none without a type) and one row per meet,
    // owned by the meet's new key.
    EXPECT_EQ(sortedRows(d, "SELECT A.First, E.\"DATE\", E.StartTime, E.EndTime, E.Type, E.Comment FROM tblEvents AS E "
                            "JOIN ATHLETE AS A ON A.Athlete = E.Athlete WHERE E.Type <> 2"),
              sorted(QStringList{"Ann|2000-03-01|06:00|06:30|6|Health", "Ann|2000-03-21|16:00|18:00|1|Practice",
                           "Ben|2000-04-01|07:00|07:30|6|Health", "Ben|2000-04-02|19:00|20:00|3|Meeting"}));
    EXPECT_EQ(sortedRows(d,
                         "SELECT M.MName, E.\"DATE\" = M.Start, E.StartTime, E.EndTime, E.Comment FROM tblEvents AS E "
                         "JOIN MEET AS M ON M.Meet = E.Athlete WHERE E.Type = 2"),
              sorted(QStringList{"City Champs|1|07:00|12:00|City Champs", "Fall Classic|1|07:00|12:00|Fall Classic",
                                 "Goals|1|07:00|12:00|Goals", "Harbor Invite|1|07:00|12:00|Harbor Invite",
                                 "Spring Open|1|07:00|12:00|Spring Open",
                                 "Summer Long Course|1|07:00|12:00|Summer Long Course",
                                 "Winter Meet|1|07:00|12:00|Winter Meet"}));
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM tblEvents").toInt(), 11);

    // Health records point at their own swimmer's health calendar row (old number 1 in both).
    EXPECT_EQ(sortedRows(d, "SELECT A.First, H.\"DATE\", H.HR, H.SLEEP, H.WEIGHT, H.WELLNESS, H.CALORIES, H.BODYFAT, "
                            "E.\"DATE\", E.Type FROM tblHealth AS H JOIN ATHLETE AS A ON A.Athlete = H.Athlete "
                            "JOIN tblEvents AS E ON E.ID = H.ID AND E.Athlete = H.Athlete"),
              sorted(QStringList{"Ann|2000-03-01|60|8|120|4|2000|18|2000-03-01|6",
                           "Ben|2000-04-01|70|7|150|3|2500|15|2000-04-01|6"}));
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM tblHealth").toInt(), 2);

    // The code rows; the tables the converter creates empty stay empty.
    EXPECT_EQ(rows(d, "SELECT Type, Abbr, \"Desc\" FROM CODE ORDER BY Code"),
              (QStringList{"3|CHP|Championship", "3|HS|High School", "3|AG|Age Group"}));
    for (const char* table : {"ENTRY", "JOURNAL", "MTEVENTE", "OPTIONS", "FAVORITES", "STDNAME", "CUSTOMRPTS",
                              "tblWebPages"})
        EXPECT_EQ(d.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 0) << table;
}

TEST_F(ConversionTest, FinishedDatabaseHasItsKeysIndexesAndNoConversionFields) {
    auto db = convert(MsgResult::No);
    ASSERT_TRUE(db);
    kvr::db::Database& d = *db;
    QStringList tables = d.tableNames();
    for (QString& t : tables) t = t.toUpper();
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (QStringList{"ATHINFO", "ATHLETE", "ATHRECR", "CODE", "CUSTOMRPTS", "ENTRY", "FAVORITES",
                                   "JOURNAL", "MEET", "MTEVENT", "MTEVENTE", "OPTIONS", "RESULT", "SPLITS", "STDNAME",
                                   "TBLCOMMENTS", "TBLEVENTS", "TBLHEALTH", "TBLWEBPAGES"}));
    EXPECT_FALSE(d.fieldExists("RESULT", "RESULTID"));
    EXPECT_TRUE(d.fieldExists("RESULT", "RELAY"));
    EXPECT_FALSE(d.fieldExists("MEET", "MeetID"));
    EXPECT_FALSE(d.fieldExists("tblEvents", "OLDID"));
    EXPECT_FALSE(d.fieldExists("tblHealth", "OLDID"));
    EXPECT_FALSE(d.fieldExists("tblComments", "OldResultID"));
    QStringList resultIndexes, meetIndexes, splitIndexes;
    for (const auto& i : d.tableDef("RESULT").indexes) resultIndexes << i.name;
    for (const auto& i : d.tableDef("MEET").indexes) meetIndexes << i.name;
    for (const auto& i : d.tableDef("SPLITS").indexes) splitIndexes << i.name;
    EXPECT_EQ(resultIndexes, (QStringList{"ZID", "Athlete", "FAST", "Meet"}));
    EXPECT_EQ(meetIndexes, (QStringList{"ZID", "Name", "Start"}));
    EXPECT_EQ(splitIndexes, QStringList{"PrimaryKey"});
    EXPECT_TRUE(d.relationExists("ResultsSplits"));
    EXPECT_TRUE(d.integrityCheck());

    // Deleting a result deletes its splits.
    const int before = d.scalar("SELECT COUNT(*) FROM SPLITS").toInt();
    d.execute("DELETE FROM RESULT WHERE SCORE = 12000");
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM SPLITS").toInt(), before - 2);

    // The status line and progress of the run, and no scratch files left.
    EXPECT_TRUE(progress.statuses.contains("Conversion was successful.|"));
    EXPECT_EQ(progress.statuses.mid(progress.statuses.size() - 2),
              (QStringList{"Optimizing Database|", "Conversion Complete|"}));
    EXPECT_TRUE(progress.statuses.contains("Cleaning up Splits|SPLIT"));
    EXPECT_EQ(progress.started, progress.finished);
    EXPECT_EQ(progress.percents.last(), 100);
    EXPECT_FALSE(QFileInfo::exists(programFolder() + "/REPAIR.MDB"));
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(QFileInfo::exists(workFolder() + QStringLiteral("/KVR%1-work.db").arg(n)));
}

TEST_F(ConversionTest, YesToSameMeetPutsTheResultsIntoTheExistingMeet) {
    auto db = convert(MsgResult::Yes);
    ASSERT_TRUE(db);
    EXPECT_EQ(sortedRows(*db, kResultRows), expectedResults(true));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MEET WHERE MName = 'Harbor Invite'").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tblEvents WHERE Type = 2").toInt(), 6);
}

TEST_F(ConversionTest, ConvertedDatabaseOpensInTheMainProgram) {
    auto db = convert(MsgResult::No);
    ASSERT_TRUE(db);
    db->close();
    kvr::Session& s = session();
    EXPECT_TRUE(workspace().openDatabase(m_path));
    ASSERT_TRUE(s.gDB);
    EXPECT_EQ(s.gDB->scalar("SELECT COUNT(*) FROM RESULT").toInt(), 19);
    workspace().closeDatabase();
}

// A blank row of the family list (a swimmer no longer kept) ends nothing: every swimmer the list
// shows after it is converted from the database of their own row.
TEST_F(ConversionTest, EverySwimmerTheFamilyListShowsIsConverted) {
    kvr::test::FirstEditionFamilyData data = kvr::test::FirstEditionFamily();
    // FAMILY, Ann, blank, Cara: the list shows Ann and Cara, the swimmers of KVR1 and KVR3.
    data.family[0].rows[2][0] = QStringLiteral("   ");
    QStringList names;
    for (const QVariantMap& row : kvr::test::FamilyRows(data.family)) names << row.value("NAME").toString();
    const kvr::converter::FamilyList list = kvr::converter::BuildFamilyList(names);
    ASSERT_EQ(list.swimmers, (QStringList{"Ann", "Cara"}));
    kvr::converter::ConvertJob job = jobFor(data, 0);
    job.databases = list.databases;
    QString newPath;
    ASSERT_TRUE(kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath));
    EXPECT_EQ(opened, (QList<int>{1, 3}));
    auto db = kvr::db::Database::open(newPath);
    EXPECT_EQ(sortedRows(*db, "SELECT Last || '|' || COALESCE(First, '') FROM ATHLETE"),
              sorted(QStringList{"Reed|Ann", "Stone|"}));
    // The first database converted copies its meets; the later one's results join them.
    EXPECT_GT(db->scalar("SELECT COUNT(*) FROM RESULT WHERE ATHLETE = "
                         "(SELECT Athlete FROM ATHLETE WHERE Last = 'Stone')")
                  .toInt(),
              0);
}

TEST_F(ConversionTest, UnreadableOldDatabaseFailsWithItsMessage) {
    kvr::test::FirstEditionFamilyData data = kvr::test::FirstEditionFamily();
    data.swimmers.removeLast(); // KVR3 cannot be read
    kvr::converter::ConvertJob job = jobFor(data, 3);
    script().answer(MsgResult::No).answer(MsgResult::OK);
    QString newPath = QStringLiteral("unchanged");
    EXPECT_FALSE(kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath));
    EXPECT_EQ(newPath, QStringLiteral("unchanged"));
    // The reason, then what it means for the conversion.
    ASSERT_GE(script().messages().size(), 2);
    EXPECT_EQ(script().messages().at(script().messages().size() - 2), QStringLiteral("KVR3.MDB is missing."));
    EXPECT_EQ(script().messages().last(),
              QStringLiteral("The conversion did not complete because of the error reported.\r"
                             "The new database was discarded and no existing database was changed."));
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-ECONVERT"));
    EXPECT_FALSE(progress.statuses.contains("Conversion Complete|"));
    EXPECT_FALSE(QFileInfo::exists(workFolder() + "/KVR3-work.db"));
    // A failed conversion leaves no new database behind.
    EXPECT_FALSE(QFileInfo::exists(workFolder() + "/KVRTEMP.MDB"));
}


TEST_F(ConversionTest, AFailingCopyStepFollowsTheAnswerButTheConversionDoesNotComplete) {
    const QString incomplete =
        QStringLiteral("The conversion did not complete because of the error reported.\r"
                       "The new database was discarded and no existing database was changed.");
    struct Case {
        const char* name;
        MsgResult answer;
    };
    // Going on copies Ben's calendar rows and everything after him; leaving ends only Ben's copy.
    // Either way the copy of a database that failed is not whole and Stone's database is still read.
    const QList<Case> cases{{"Ignore", MsgResult::Ignore}, {"Abort", MsgResult::Abort}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().clear();
        progress = RecordingProgress();
        opened.clear();
        kvr::test::FirstEditionFamilyData data = kvr::test::FirstEditionFamily();
        // Ben's database has no health table: his health copy fails.
        data.swimmers[1].removeAt(5);
        kvr::converter::ConvertJob job = jobFor(data, 3);
        script().answer(MsgResult::No).answer(c.answer);
        QString newPath = QStringLiteral("unchanged");
        EXPECT_FALSE(kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath));
        EXPECT_EQ(newPath, QStringLiteral("unchanged"));
        EXPECT_EQ(opened, (QList<int>{1, 2, 3}));
        ASSERT_EQ(script().calls().size(), 3);
        EXPECT_EQ(script().calls()[1].title, QStringLiteral("Program Error"));
        EXPECT_TRUE(script().calls()[1].text.contains("Error Source: frmConvt.ImportFromKVR"));
        EXPECT_EQ(script().calls()[2].text, incomplete);
        EXPECT_EQ(script().calls()[2].title, QStringLiteral("KVR-ECONVERT"));
        // Ann's and Stone's copies succeeded, Ben's did not; nothing is optimised or completed.
        EXPECT_EQ(progress.statuses.count("Conversion was successful.|"), 2);
        EXPECT_EQ(progress.statuses.last(), QStringLiteral("Conversion did not complete|"));
        EXPECT_FALSE(progress.statuses.contains("Optimizing Database|"));
        EXPECT_FALSE(QFileInfo::exists(workFolder() + "/KVRTEMP.MDB"));
    }
}

TEST_F(ConversionTest, MissingFamilyDatabaseConvertsNothing) {
    kvr::converter::ConvertJob job;
    job.workFolder = workFolder();
    job.firstEditionFolder = path("no-kvr-here");
    job.databases = {1, 2};
    QString newPath = QStringLiteral("unchanged");
    EXPECT_FALSE(kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath));
    EXPECT_EQ(newPath, QStringLiteral("unchanged"));
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(progress.statuses.isEmpty());
    EXPECT_EQ(progress.started, 0);
    EXPECT_FALSE(QFileInfo::exists(workFolder() + "/KVRTEMP.MDB"));
}

} // namespace
} // namespace convtest
