/*
 * Checks what the write functions leave in the RESULT table for one swimmer and one event when
 * times, status codes, disqualifications, goals and places are stored. The usual pattern is a
 * write through a small helper, then a comparison of the whole row as one string, often for a
 * second round as well, since a write can change the rank of other rows. Some tests run a
 * fastest-time lookup between writes because it shares a cursor with the session.
 */
#include "ResultsTestSupport.h"

#include "core/results/Fastest.h"
#include "core/meets/ResultEntry.h"
#include "core/results/ResultStore.h"
#include "platform/prompt/Prompt.h"

using namespace kvr;
using namespace resultstest;

namespace {

class ResultStoreTest : public ResultsTest {
protected:
    // The event record is filled by hand and has to agree with the MTEVENT row added along with
    // it: distance 100, stroke 2, same meet. The meet comes first because both need its key.
    void SetUp() override {
        ResultsTest::SetUp();
        meet = addMeet(QStringLiteral("Spring Open"), QDate(2005, 3, 5));
        event.Meet = meet;
        event.Course = QStringLiteral("Y");
        event.Distance = 100;
        event.Stroke = 2;
        event.MtEvent = addEvent(QStringLiteral("MTEVENT"), meet, 7, QString(), 100, 2); // 100 back
        event.Sex = QStringLiteral("F");
        event.I_R = QStringLiteral("I");
        kvrtest::addSwimmerIfMissing(userDb(), kSwimmer);
    }

    // The writes of the results windows, for the fixture's swimmer at the fixture's meet.
    meets::CellTarget target(int age = 12) const { return {meet, kSwimmer, age, event}; }
    // Builds a new target on each call, so a test that edits the event record first changes what
    // is written. An empty course means the event's own, and status is the code stored in NT.
    bool writeTime(qint32 score, const QString& course = QString(),
                   const QString& round = QStringLiteral("F"), quint8 status = 0, const QString& ex = QString()) {
        return meets::storeScore(userDb(), session(), target(), score, course, status, ex, round, event.I_R).ok;
    }
    bool writeDQ(bool dq, const QString& round) { return meets::storeDQ(userDb(), session(), target(), dq, round).ok; }

    // The stored row of a round as "Score NT Course Ex Place Rank".
    QString row(const QString& round, const QString& kind = QStringLiteral("I")) {
        // Reads the table directly with SQL. The kind is a parameter because goals are stored
        // under "G" and would not be found as "I".
        db::RowSet rs = userDb().openRowSet(
            QStringLiteral(
                "SELECT Score, NT, Course, Ex, Place, Rank FROM RESULT WHERE Meet = ? AND Athlete = ? "
                "AND I_R = ? AND MtEvent = ? AND F_P = ?"),
            {meet, kSwimmer, kind, event.MtEvent, round});
        if (rs.recordCount() == 0) return QStringLiteral("none");
        rs.moveFirst();
        QStringList values;
        for (int i = 0; i < 6; ++i)
            values << rs.value(i).toString();
        return values.join(QLatin1Char(' '));
    }

    static constexpr qint32 kSwimmer = 3;
    qint32 meet = 0;
    results::MeetEventRec event;
};

TEST_F(ResultStoreTest, FirstTimeAddsTheRowAndPlacesIt) {
    // The typed L wins over the event's Y. The prelims written below fall back to Y, so the two
    // times are in different courses and both rank first.
    ASSERT_TRUE(writeTime(6532, QStringLiteral("L")));
    EXPECT_EQ(row("F"), QStringLiteral("6532 0 L  0 1"));
    EXPECT_EQ(count(QStringLiteral("RESULT WHERE Stroke = 2 AND Distance = 100 AND Age = 12")), 1);

    ASSERT_TRUE(writeTime(6600, QString(), QStringLiteral("P"))); // no course typed: the event's
    EXPECT_EQ(row("P"), QStringLiteral("6600 0 Y  0 1"));
}

TEST_F(ResultStoreTest, RowsAreKeptUnderTheMeetTheyAreFoundBy) {
    // Only the record inside the target is wrong; the target's own meet is right. If the row were
    // stored under the record's meet, the second write would not find it and would add another,
    // making the count 2.
    event.Meet = meet + 1; // a stale event record
    ASSERT_TRUE(writeTime(6100));
    ASSERT_TRUE(writeTime(6000));
    EXPECT_EQ(count(QStringLiteral("RESULT")), 1);
    EXPECT_EQ(row("F"), QStringLiteral("6000 0 Y  0 1"));
}

TEST_F(ResultStoreTest, StatusCodeStoresNoTimeAndLosesThePlace) {
    ASSERT_TRUE(writeTime(6000, QStringLiteral("Y"), QStringLiteral("P")));
    ASSERT_TRUE(writeTime(6100, QStringLiteral("Y"), QStringLiteral("F")));
    EXPECT_EQ(row("F"), QStringLiteral("6100 0 Y  0 2"));

    // Typed with another course letter: the stored course stays.
    ASSERT_TRUE(writeTime(0, QStringLiteral("L"), QStringLiteral("P"), 5));
    EXPECT_EQ(row("P"), QStringLiteral("0 5 Y  0 999"));
    // With the prelims out of the ranking, the finals move from 2 to 1 although their own row was
    // not written.
    EXPECT_EQ(row("F"), QStringLiteral("6100 0 Y  0 1"));
}

TEST_F(ResultStoreTest, MovingATimeToAnotherCoursePlacesBothCourses) {
    ASSERT_TRUE(writeTime(6000, QStringLiteral("Y"), QStringLiteral("P")));
    ASSERT_TRUE(writeTime(6100, QStringLiteral("Y"), QStringLiteral("F")));
    // 6200 is slower than the finals' 6100 but ranks first, since it is now the only time in
    // course S.
    ASSERT_TRUE(writeTime(6200, QStringLiteral("S"), QStringLiteral("P")));
    EXPECT_EQ(row("P"), QStringLiteral("6200 0 S  0 1"));
    EXPECT_EQ(row("F"), QStringLiteral("6100 0 Y  0 1"));
}

TEST_F(ResultStoreTest, DisqualificationReplacesTheFastestTime) {
    ASSERT_TRUE(writeTime(6000, QStringLiteral("Y"), QStringLiteral("P")));
    ASSERT_TRUE(writeTime(6100, QStringLiteral("Y"), QStringLiteral("F")));
    // Sets a mark directly, so that the DQ write can be seen to leave it alone.
    userDb().execute(QStringLiteral("UPDATE RESULT SET Ex = 'X' WHERE F_P = 'P'"));

    // A lookup leaves the shared cursor on another index; the writer sets its own.
    EXPECT_EQ(results::GetFastestByCourse(session(), kSwimmer, 100, 2, QStringLiteral("Y")).Score, 6000);
    ASSERT_TRUE(writeDQ(true, QStringLiteral("P")));
    EXPECT_EQ(row("P"), QStringLiteral("6000 5 Y X 0 999")); // time, course and mark stay
    EXPECT_EQ(row("F"), QStringLiteral("6100 0 Y  0 1"));
    // The lookup passes over the disqualified 6000 and finds the next time, 6100.
    EXPECT_EQ(results::GetFastestByCourse(session(), kSwimmer, 100, 2, QStringLiteral("Y")).Score, 6100);

    ASSERT_TRUE(writeDQ(false, QStringLiteral("P")));
    EXPECT_EQ(row("P"), QStringLiteral("6000 0 Y X 0 1"));
    EXPECT_EQ(row("F"), QStringLiteral("6100 0 Y  0 2"));
}

TEST_F(ResultStoreTest, GoalsKeepFixedPlacesAndAreNotRanked) {
    // The write helper takes the kind from the event record, so this turns the next write into a
    // goal.
    event.I_R = QStringLiteral("G");
    ASSERT_TRUE(writeTime(5800, QString(), QStringLiteral("G")));
    // Goals carry -1 in both rank columns instead of a position.
    EXPECT_EQ(row("G", "G"), QStringLiteral("5800 0 Y  0 -1"));
    EXPECT_EQ(field("RESULT", "Athlete", kSwimmer, "TRank").toInt(), -1);

    // Calls the store function directly because the helper always uses age 12. The second write
    // replaces time, course and mark in the existing row, but the age stays 12 although the target
    // says 14.
    ASSERT_TRUE(meets::storeScore(userDb(), session(), target(14), 5700, QStringLiteral("S"), 0, QStringLiteral("X"),
                                    QStringLiteral("G"), QStringLiteral("G"))
                    .ok);
    EXPECT_EQ(row("G", "G"), QStringLiteral("5700 0 S X 0 -1"));
    EXPECT_EQ(field("RESULT", "Athlete", kSwimmer, "Age").toInt(), 12);
    EXPECT_EQ(count(QStringLiteral("RESULT")), 1);
}

TEST_F(ResultStoreTest, PlaceNeedsAResultFirst) {
    const meets::CellWrite refused = meets::storePlace(userDb(), target(), 3, QStringLiteral("F"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, QStringLiteral("You must enter a result before assigning a place."));
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);

    ASSERT_TRUE(writeTime(6000));
    // Moves the shared cursor between the two writes; the place must still reach the right row.
    results::GetFastestByCourse(session(), kSwimmer, 100, 2, QStringLiteral("Y"));
    EXPECT_TRUE(meets::storePlace(userDb(), target(), 3, QStringLiteral("F")).ok);
    // The entered place 3 and the computed rank 1 are independent of each other.
    EXPECT_EQ(row("F"), QStringLiteral("6000 0 Y  3 1"));
}

TEST_F(ResultStoreTest, HasMeetsTellsWhetherAnyMeetExists) {
    EXPECT_TRUE(results::HasMeets(*session().gDB));
    userDb().execute(QStringLiteral("DELETE FROM MEET"));
    EXPECT_FALSE(results::HasMeets(*session().gDB));
}

TEST_F(ResultStoreTest, AFailedWriteReportsFailure) {
    // Queued before the write because the failure brings up a box that waits for an answer.
    script().answer(MsgResult::Abort);
    // An exhibition mark longer than its field is refused by the engine.
    EXPECT_FALSE(writeTime(6000, QString(), QStringLiteral("F"), 0, QStringLiteral("XX")));
    // Exactly one box may appear, its text must name the routine that failed, and no half-written
    // row may remain.
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("basUtil.UpdateResultScore")));
    EXPECT_EQ(count(QStringLiteral("RESULT")), 0);
}

} // namespace
