/*
 * Exercises the relay-leg functions against a database that SetUp fills with one meet, one swimmer
 * and three relay events. Some tests call the pure helpers that list relays, read strokes, work
 * out leg distances and check input. The others pass a leg to SaveRelayLeg and read the RESULT
 * table back to see kind, distance, age and rank. Questions to the user go through a prompt
 * script, so an answer must be queued before the save that asks.
 */
#include "ResultsTestSupport.h"

#include "core/meets/RelayLegs.h"
#include "platform/prompt/Prompt.h"

using namespace kvr;
using namespace resultstest;

namespace {

// Keeps the keys of the seeded records for the tests. The key of the men's relay is dropped
// because it matters only to the relay list.
class RelayLegsTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        meet = addMeet(QStringLiteral("Relay Meet"), QDate(2025, 11, 1));
        swimmer = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete");
        // Added out of number order: 2, 1, 3. A Lo_Hi of 1112 shows up in the list as "11-12" and
        // 1314 as "13-14".
        free200 = relay(2, "F", 200, 1, 1112);
        relay(1, "M", 200, 1, 99);
        medley400 = relay(3, "X", 400, 5, 1314);
        // Empties the script after seeding, so that a later check for no messages speaks only of
        // the test's own calls.
        script().clear();
    }
    qint32 relay(int number, const char* sex, int distance, int stroke, int loHi) {
        return addRow("MTEVENT",
                      {{"Meet", meet}, {"MtEv", number}, {"Sex", sex}, {"I_R", "R"}, {"Distance", distance},
                       {"Stroke", stroke}, {"Lo_Hi", loHi}, {"Course", "Y"}},
                      "MtEvent");
    }
    // Builds a finals leg in yards. It carries the distance of the whole relay, not of the leg;
    // the save works out the latter, so 200 is stored as 50.
    meets::RelayLeg leg(qint32 event, int relayDistance, const char* kind, int stroke, qint32 score) {
        meets::RelayLeg l;
        l.athlete = swimmer;
        l.meet = meet;
        l.mtEvent = event;
        l.relayDistance = relayDistance;
        l.kind = QString::fromLatin1(kind);
        l.round = QStringLiteral("F");
        l.stroke = stroke;
        l.score = score;
        l.course = QStringLiteral("Y");
        return l;
    }
    // "kind stroke distance score rank" of the swimmer's rows in an event, by key.
    QStringList rows(qint32 event) {
        QStringList out;
        db::RowSet r = userDb().openRowSet(
            "SELECT I_R, Stroke, Distance, Score, Rank FROM RESULT WHERE MtEvent = ? ORDER BY Result", {event});
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.value(0).toString()).arg(r.value(1).toInt())
                       .arg(r.value(2).toInt()).arg(r.value(3).toInt()).arg(r.value(4).toInt());
        return out;
    }
    qint32 meet = 0, swimmer = 0, free200 = 0, medley400 = 0;
};

// Of the three relays, "F" gets numbers 2 and 3 and "M" gets 1 and 3. The mixed relay counts for
// both, which is why both lists have two entries.
TEST_F(RelayLegsTest, TheListHoldsTheSexsAndMixedRelaysInEventOrder) {
    const QList<meets::RelayChoice> list = meets::LoadRelayCombo(userDb(), meet, "F");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].text, "Female 11-12 200 Free Relay");
    EXPECT_EQ(list[0].MtEvent, free200);
    EXPECT_EQ(list[0].Distance, 200);
    EXPECT_EQ(list[1].text, "Mixed 13-14 400 Medley Relay");
    EXPECT_EQ(meets::LoadRelayCombo(userDb(), meet, "M").size(), 2);
}

TEST_F(RelayLegsTest, StrokesDistancesAndChecks) {
    struct StrokeCase {
        const char* text;
        int stroke;
    };
    for (const StrokeCase& c : {StrokeCase{"Female 11-12 200 Free Relay", 1}, StrokeCase{"Mixed Open 400 Medley Relay", 0},
                                StrokeCase{"Male Open 200 Back Relay", 2}, StrokeCase{"Male Open 200 Fly Relay", 4}})
        EXPECT_EQ(meets::relayStroke(QString::fromLatin1(c.text)), c.stroke) << c.text;
    // A leg is a quarter of the relay, and a half goes to the even neighbour: 150 / 4 = 37.5 gives
    // 38, but 250 / 4 = 62.5 gives 62. Plain rounding up would break the last case.
    for (const auto& [relayDistance, leg] : {std::pair{200, 50}, {400, 100}, {800, 200}, {150, 38}, {250, 62}})
        EXPECT_EQ(meets::legDistance(relayDistance), leg) << relayDistance;
    // The checks run in a fixed order, leg kind, then round, then stroke, and the first gap
    // decides the message. Stroke 0 means none chosen, and an empty string means the input is
    // complete.
    EXPECT_EQ(meets::relayChoiceMessage("", "", 0), "Please select Leadoff or Non-Leadoff");
    EXPECT_EQ(meets::relayChoiceMessage("L", "", 0), "Please select Final or Prelim");
    EXPECT_EQ(meets::relayChoiceMessage("L", "F", 0), "Please select a stroke");
    EXPECT_EQ(meets::relayChoiceMessage("N", "P", 3), "");
    // Only the characters are judged here, so empty text passes, while a letter, a space or a
    // minus sign fails.
    for (const char* ok : {"1:02.50", "29.9", ""}) EXPECT_TRUE(meets::timeCharactersOk(ok)) << ok;
    for (const char* bad : {"1:02.5a", "29 9", "-30"}) EXPECT_FALSE(meets::timeCharactersOk(bad)) << bad;
}

TEST_F(RelayLegsTest, ALegIsStoredAndRanked) {
    // An individual 50 free of the same meet, slower than the lead-off leg.
    addResult({.athlete = swimmer, .score = 3100, .stroke = 1, .distance = 50, .meet = meet});
    ASSERT_TRUE(meets::SaveRelayLeg(userDb(), session(), prompt(), leg(free200, 200, "L", 1, 3000)));
    EXPECT_EQ(rows(free200), (QStringList{"L 1 50 3000 1"}));
    // The individual swim and the lead-off leg share one ranking for the 50 free: 3000 takes rank
    // 1 and 3100 rank 2. Saving a leg therefore has to update the rank of rows other than its own.
    EXPECT_EQ(userDb().scalar("SELECT Rank FROM RESULT WHERE I_R = 'I'").toInt(), 2);
    EXPECT_EQ(userDb().scalar("SELECT Course FROM RESULT WHERE I_R = 'L'").toString(), "Y");
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(RelayLegsTest, ALegCarriesTheSwimmersAgeAtTheMeet) {
    // Born 15 December 2013, the swimmer has not had the 2025 birthday by the age-up date of 1
    // November: 2025 - 2013 - 1 = 11.
    userDb().execute("UPDATE ATHLETE SET Birth = ? WHERE Athlete = ?", {QDate(2013, 12, 15), swimmer});
    userDb().execute("UPDATE MEET SET AgeUp = ? WHERE Meet = ?", {QDate(2025, 11, 1), meet});
    ASSERT_TRUE(meets::SaveRelayLeg(userDb(), session(), prompt(), leg(free200, 200, "L", 1, 3000)));
    EXPECT_EQ(userDb().scalar("SELECT Age FROM RESULT WHERE I_R = 'L'").toInt(), 11);
    // An overwritten leg takes it too.
    userDb().execute("UPDATE RESULT SET Age = 0");
    // The answer is needed because the event already holds a leg in this round. That the old one
    // is "L" and the new one "N" makes no difference.
    script().answer(MsgResult::Yes);
    ASSERT_TRUE(meets::SaveRelayLeg(userDb(), session(), prompt(), leg(free200, 200, "N", 1, 2900)));
    EXPECT_EQ(userDb().scalar("SELECT Age FROM RESULT WHERE I_R = 'N'").toInt(), 11);
}

TEST_F(RelayLegsTest, OverwritingAsksAndTouchesOnlyLegs) {
    ASSERT_TRUE(meets::SaveRelayLeg(userDb(), session(), prompt(), leg(free200, 200, "L", 1, 3000)));
    // No keeps the stored leg and still lets the window close.
    script().answer(MsgResult::No);
    ASSERT_TRUE(meets::SaveRelayLeg(userDb(), session(), prompt(), leg(free200, 200, "N", 1, 2900)));
    EXPECT_EQ(script().messages().last(),
              "There is already a Relay leg entered for this event.Do you want to overwrite it?");
    EXPECT_EQ(rows(free200), (QStringList{"L 1 50 3000 1"}));
    // Yes turns the lead-off leg into another leg.
    script().answer(MsgResult::Yes);
    ASSERT_TRUE(meets::SaveRelayLeg(userDb(), session(), prompt(), leg(free200, 200, "N", 1, 2900)));
    // Still a single row: the overwrite changed kind and score in place instead of adding a second
    // leg.
    EXPECT_EQ(rows(free200), (QStringList{"N 1 50 2900 1"}));

    // A relay row of the swimmer in the same event and round is not a leg: a new leg is added beside it.
    script().clear();
    addResult({.athlete = swimmer, .kind = "R", .score = 24000, .stroke = 5, .distance = 400, .meet = meet,
               .mtEvent = medley400});
    ASSERT_TRUE(meets::SaveRelayLeg(userDb(), session(), prompt(), leg(medley400, 400, "N", 3, 7000)));
    EXPECT_TRUE(script().messages().isEmpty());
    // The relay row keeps its 24000 and rank 0, while the new leg gets 400 / 4 = 100 as its
    // distance and is ranked by itself.
    EXPECT_EQ(rows(medley400), (QStringList{"R 5 400 24000 0", "N 3 100 7000 1"}));
}

} // namespace
