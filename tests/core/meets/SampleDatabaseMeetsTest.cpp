/*
 * Checks the one-query best times and the deletion of meets against a freshly built sample
 * database. SetUp writes the database file, opens it in the workspace and loads the session's
 * options, so both tests start from the same data. One test compares two ways to a best time for
 * the same swimmer and race; the other deletes the listed meets and then counts rows that point at
 * nothing.
 */
#include "MeetsTestSupport.h"

#include "core/meets/Entries.h"
#include "core/meets/MeetList.h"
#include "core/results/CourseConversion.h"
#include "core/session/Options.h"
#include "core/services/SampleDatabase.h"

using namespace kvr::meets;
using meetstest::MeetsTest;

namespace {

// The made-up family of the sample database as the session's database.
class SampleDatabaseMeetsTest : public MeetsTest {
protected:
    void SetUp() override {
        MeetsTest::SetUp();
        const QString templatePath = path(QStringLiteral("Sample.mdb"));
        ASSERT_TRUE(kvr::services::BuildSampleDatabase(templatePath));
        ASSERT_TRUE(workspace().openDatabase(templatePath));
        kvr::sessions::GetOptions(session());
    }
};

TEST_F(SampleDatabaseMeetsTest, OneQueryBestTimesMatchTheLookupsOfEachEvent) {
    QList<qint32> swimmers;
    for (const SwimmerRow& r : GetAthletes(db(), {})) swimmers << r.Athlete;
    ASSERT_FALSE(swimmers.isEmpty());
    int compared = 0, found = 0;
    const QList<MeetRow> meets = GetMeets(db(), {}, QStringLiteral("Start"));
    ASSERT_FALSE(meets.isEmpty());
    for (const MeetRow& m : meets) {
        const EntryMeet meet = loadEntryMeet(db(), m.Meet);
        for (qint32 swimmer : swimmers) {
            // One BestTimes is built per swimmer and then answers all 25 pairs of distance and
            // stroke, while GetBest is called anew for each pair.
            const BestTimes times(db(), s(), swimmer, QDate());
            for (int distance : {50, 100, 200, 400, 500}) {
                for (int stroke = 1; stroke <= 5; ++stroke) {
                    const kvr::results::BestTime each =
                        kvr::results::GetBest(session(), swimmer, distance, stroke, meet.mCourse, false, {}, {}, {});
                    const kvr::results::BestTimeRec one =
                        GetBestTimeConverted(times, distance, stroke, meet.mCourse, true);
                    EXPECT_EQ(one.CvtScore, each.converted) << swimmer << ' ' << distance << ' ' << stroke;
                    EXPECT_EQ(one.Course, each.course);
                    ++compared;
                    if (each.converted > 0) ++found;
                }
            }
        }
    }
    // Guards against loops that compare next to nothing: a pair of meet and swimmer adds 25, so
    // five pairs (125) are needed to pass 100.
    EXPECT_GT(compared, 100);
    EXPECT_GT(found, 10);
}

TEST_F(SampleDatabaseMeetsTest, DeletingEveryListedMeetLeavesNoOrphans) {
    EXPECT_EQ(count("MEET WHERE Type = 'G'"),
              value("SELECT COUNT(*) FROM MEET").toLongLong() - GetMeets(db(), {}, "MName").size());
    // The list is fetched once before the loop, so deleting rows does not disturb the walk.
    for (const MeetRow& m : GetMeets(db(), {}, "MName"))
        ASSERT_TRUE(DeleteOneMeet(db(), s(), m.Meet)) << m.MName.toStdString();
    for (const char* table : {"RESULT", "ENTRY", "MTEVENT", "MTEVENTE"})
        EXPECT_EQ(count(QString::fromLatin1(table) + " WHERE Meet NOT IN (SELECT Meet FROM MEET)"), 0) << table;
    EXPECT_EQ(count("SPLITS WHERE SplitID NOT IN (SELECT Result FROM RESULT)"), 0);
    EXPECT_EQ(count("tblComments WHERE ResultID NOT IN (SELECT Result FROM RESULT)"), 0);
    // In rows of Type 2 the Athlete column holds a meet's key, so it is checked against MEET.
    EXPECT_EQ(count("tblEvents WHERE Type = 2 AND Athlete NOT IN (SELECT Meet FROM MEET)"), 0);
    // The goals meets and their goals stay.
    EXPECT_GT(count("MEET WHERE Type = 'G'"), 0);
}

} // namespace
