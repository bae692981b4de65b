// The post-processing steps and the rank pass on a new database, case by case.
#include "ConverterTestSupport.h"

#include "core/app/Session.h"
#include "core/converter/ConvertDatabase.h"
#include "core/converter/PostProcess.h"
#include "core/meets/MeetsCommon.h"
#include "platform/db/Database.h"

namespace convtest {
namespace {

// Gives each test a fresh new-format database in the work folder, to be filled with just the rows
// that one step needs.
class PostProcessTest : public ConverterTest {
protected:
    void SetUp() override {
        // Must run first, since it sets and creates the work folder that the database is opened
        // in.
        ConverterTest::SetUp();
        QString path;
        m_db = kvr::converter::OpenNewKVRFile(workFolder(), &path);
        ASSERT_TRUE(m_db);
    }
    void TearDown() override {
        // Closed before the base teardown, so the file in the test home is no longer open by then.
        m_db->close();
        ConverterTest::TearDown();
    }
    kvr::db::Database& d() { return *m_db; }
    std::shared_ptr<kvr::db::Database> m_db;
};

TEST_F(PostProcessTest, MeetEventNumbers) {
    struct Case {
        int distance, stroke, mtEv;
    };
    // The distance gives a base to which the stroke is added: 100 gives 20, so stroke 1 makes 21,
    // and 200 gives 25, so stroke 5 makes 30. A distance of 250 shares base 10 with 25, and 0 adds
    // nothing.
    for (const Case& c : {Case{100, 1, 21}, Case{200, 5, 30}, Case{1650, 1, 56}, Case{150, 2, 8}, Case{25, 1, 11},
                          Case{250, 1, 11}, Case{0, 2, 2}})
        EXPECT_EQ(kvr::meets::eventDistanceCode(c.distance) + c.stroke, c.mtEv) << c.distance << " " << c.stroke;
}

TEST_F(PostProcessTest, DistanceCodesBecomeDistances) {
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // SCORE keeps a copy of the code, because the conversion overwrites DISTANCE and the rows must
    // still be told apart.
    for (int code : codes) d().execute("INSERT INTO RESULT (DISTANCE, SCORE) VALUES (?, ?)", {code, code});
    kvr::converter::ConvertDistanceCodes(d());
    // Codes 1 to 10 are replaced; 0 and 11 lie outside the table and stay as they are.
    EXPECT_EQ(rows(d(), "SELECT SCORE, DISTANCE FROM RESULT ORDER BY SCORE"),
              (QStringList{"0|0", "1|25", "2|50", "3|100", "4|200", "5|400", "6|500", "7|800", "8|1000", "9|1500",
                           "10|1650", "11|11"}));
}

TEST_F(PostProcessTest, RelayAndPlaceCodes) {
    struct Case {
        bool relay;
        const char* round;
        int place;
        const char* expected; // I_R|F_P|PLACE
    };
    // A place can carry a code that moves into the other fields: 666 becomes G in both, 444 turns
    // the round to T and 333 to S, while 400 only clears the place. 332 is still a real place and
    // stays. Relay rows lose their place, and round S turns them into N with round F.
    const Case cases[] = {
        {true, "F", 3, "L|F|0"},    {true, "S", 2, "N|F|0"},    {false, "F", 666, "G|G|0"},
        {false, "F", 444, "I|T|0"}, {false, "P", 333, "I|S|0"}, {false, "P", 400, "I|P|0"},
        {false, "F", 332, "I|F|332"}, {false, "F", 1, "I|F|1"},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        d().execute("INSERT INTO RESULT (SCORE, RELAY, F_P, PLACE) VALUES (?, ?, ?, ?)",
                    {i, cases[i].relay, QString::fromLatin1(cases[i].round), cases[i].place});
    kvr::converter::ConvertResultCodes(d());
    const QStringList got = rows(d(), "SELECT I_R, F_P, PLACE FROM RESULT ORDER BY SCORE");
    ASSERT_EQ(got.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(got[i], QString::fromLatin1(cases[i].expected)) << i;
}

TEST_F(PostProcessTest, SplitPositionsCountLengthsOfTheResultsCourse) {
    struct Case {
        const char* course;
        int index, expected;
    };
    // The old index counts from 0 and becomes (index + 1) times 2 for Y and S, or times 4 for L:
    // index 3 gives 8 or 16. Without a course the index stays 3.
    const Case cases[] = {{"Y", 0, 2}, {"S", 0, 2}, {"L", 0, 4}, {"Y", 3, 8}, {"L", 3, 16}, {"", 3, 3}};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // RESULTID is the old number that the splits refer to. Starting at 1000 keeps it apart
        // from the RESULT key, so the join below matches only if SplitID was rewritten to that
        // key.
        d().execute("INSERT INTO RESULT (RESULTID, COURSE, SCORE) VALUES (?, ?, ?)",
                    {1000 + i, QString::fromLatin1(cases[i].course), i});
        d().execute("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (?, ?, ?)", {1000 + i, cases[i].index, i});
    }
    // A split whose result is unknown keeps no number that could name another result.
    d().execute("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (1, 0, 99)");
    kvr::converter::ConvertSplits(d());
    const QStringList got =
        rows(d(), "SELECT S.SplitIndex FROM SPLITS AS S JOIN RESULT AS R ON R.RESULT = S.SplitID ORDER BY S.Split");
    ASSERT_EQ(got.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(got[i].toInt(), cases[i].expected) << i;
    // No RESULTID is 1, so the number is cleared; left alone, it would join to whichever result
    // has RESULT 1.
    EXPECT_EQ(rows(d(), "SELECT SplitID FROM SPLITS WHERE Split = 99"), QStringList{"NULL"});
}

TEST_F(PostProcessTest, AgesOnTheMeetsFirstDay) {
    d().execute("INSERT INTO ATHLETE (Last, Birth) VALUES ('Reed', ?)", {QDate(1990, 3, 15)});
    d().execute("INSERT INTO ATHLETE (Last) VALUES ('Stone')");
    // Around the tenth birthday, 2000-03-15: the day before gives 9, the day itself 10, an earlier
    // month 9 and a later month 10.
    const QDate starts[] = {QDate(2000, 3, 14), QDate(2000, 3, 15), QDate(2000, 2, 20), QDate(2000, 4, 1)};
    for (const QDate& start : starts) d().execute("INSERT INTO MEET (MName, Start) VALUES ('m', ?)", {start});
    // Relies on the new database numbering meets 1 to 4 and athletes 1 and 2 in the order they
    // were inserted.
    for (int meet = 1; meet <= 4; ++meet) {
        d().execute("INSERT INTO RESULT (ATHLETE, MEET, SCORE) VALUES (1, ?, ?)", {meet, meet});
        d().execute("INSERT INTO RESULT (ATHLETE, MEET, SCORE) VALUES (2, ?, ?)", {meet, 10 + meet});
    }
    kvr::converter::SetResultAges(d());
    // SCORE 1 to 4 are Reed's rows and 11 to 14 Stone's, who has no birth date and so gets age 0.
    EXPECT_EQ(rows(d(), "SELECT AGE FROM RESULT ORDER BY SCORE"),
              (QStringList{"9", "10", "9", "10", "0", "0", "0", "0"}));
}

TEST_F(PostProcessTest, RankPassPlacesTimesAndMarksGoals) {
    struct Row {
        int athlete;
        const char* course;
        int score, nt;
        const char* kind;
        const char* round;
        const char* expected; // RANK|TRANK
    };
    // Athlete 1's Y swims rank together: 5500 takes place 1, the two 6000s share 2, and 6100 gets
    // 4 because a tie uses up its places. The 5000 with NT set gets 999, and neither it nor the N
    // and G rows take a place, though all are faster. The L course and athlete 2 each start again
    // at 1.
    const Row table[] = {
        // The goal kept as an individual swim takes its place first, then -1.
        {1, "Y", 6000, 0, "I", "F", "2|0"},  {1, "Y", 6000, 0, "I", "P", "2|0"}, {1, "Y", 6100, 0, "L", "F", "4|0"},
        {1, "Y", 5000, 5, "I", "F", "999|0"}, {1, "L", 6500, 0, "I", "F", "1|0"}, {2, "Y", 7000, 0, "I", "F", "1|0"},
        {1, "Y", 4000, 0, "N", "F", "0|0"},  {1, "Y", 5500, 0, "I", "G", "-1|-1"}, {1, "Y", 5400, 0, "G", "G", "-1|-1"},
    };
    for (int i = 0; i < int(std::size(table)); ++i) {
        const Row& r = table[i];
        // SPLIT holds the row's index here, so the results can be read back in table order.
        d().execute("INSERT INTO RESULT (ATHLETE, DISTANCE, STROKE, COURSE, SCORE, NT, I_R, F_P, SPLIT) "
                    "VALUES (?, 100, 1, ?, ?, ?, ?, ?, ?)",
                    {r.athlete, QString::fromLatin1(r.course), r.score, r.nt, QString::fromLatin1(r.kind),
                     QString::fromLatin1(r.round), i});
    }
    RecordingProgress progress;
    kvr::converter::RankConvertedResults(d(), &progress);
    const QStringList got = rows(d(), "SELECT \"RANK\", TRANK FROM RESULT ORDER BY SPLIT");
    ASSERT_EQ(got.size(), int(std::size(table)));
    for (int i = 0; i < int(std::size(table)); ++i) EXPECT_EQ(got[i], QString::fromLatin1(table[i].expected)) << i;
    // One start and one finish cover the whole pass, not one pair per athlete or course.
    EXPECT_EQ(progress.started, 1);
    EXPECT_EQ(progress.finished, 1);
}

TEST_F(PostProcessTest, ResultsWithoutTheirMeetAndSplitsWithoutTheirResultAreRemoved) {
    d().execute("INSERT INTO MEET (MName) VALUES ('kept')");
    d().execute("INSERT INTO RESULT (MEET, SCORE) VALUES (1, 100)");
    d().execute("INSERT INTO RESULT (MEET, SCORE) VALUES (NULL, 200)");
    d().execute("INSERT INTO RESULT (MEET, SCORE) VALUES (7, 300)");
    // Split 1 belongs to the kept result, 2 and 3 to results that are about to go, and 9 to none.
    // Only 50 remains if the results are removed before the splits are checked; the other way
    // round, 60 and 70 would survive.
    d().execute("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (1, 2, 50), (2, 2, 60), (3, 2, 70), (9, 2, 80)");
    kvr::converter::DropConversionFields(d());
    RecordingProgress progress;
    kvr::converter::AddConvertedIndexes(d(), &progress);
    EXPECT_EQ(rows(d(), "SELECT SCORE FROM RESULT"), QStringList{"100"});
    EXPECT_EQ(rows(d(), "SELECT Split FROM SPLITS"), QStringList{"50"});
    EXPECT_TRUE(d().relationExists("ResultsSplits"));
    EXPECT_EQ(progress.statuses, QStringList{"Cleaning up Splits|SPLIT"});
}

} // namespace
} // namespace convtest
