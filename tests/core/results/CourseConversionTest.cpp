/*
 * Checks the conversion of swim times between yards (Y), short course metres (S) and long course
 * metres (L), and the choice of a best time across the three. Times are whole hundredths of a
 * second, so 12000 is 2:00.00. The fixture puts a known set of factors into the session, and the
 * tests pass that set to ConvertTime and GetBest, changing single entries where another rule is
 * wanted. GetBest gets its swims through a callback, so its test supplies them from a map and
 * needs no stored results.
 */
#include "core/results/CourseConversion.h"
#include "core/app/Session.h"
#include "support/TestEnv.h"

#include <QMap>

using namespace kvr;
using kvrtest::script;

namespace {

class CourseConversionTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        // Set after the base SetUp, so that the expected numbers rest on these factors and not on
        // what the session starts with. Entry 0 is the yards factor, 0.8 the seconds a turn is
        // worth in strokes 1 and 5, entry 6 the straight factor (0 means count turns), and 0.875
        // and 1.006 serve the long distances.
        session().gConvert = {1.11, 0.8, 0.6, 1, 0.7, 0.8, 0, 0.875, 1.006, 2, 0};
    }
};

struct ConvertCase {
    int distance;
    qint32 score;
    int stroke;
    const char* from;
    const char* to;
    qint32 expected;
};

TEST_F(CourseConversionTest, ConversionsWithTheDefaultFactors) {
    // Results are rounded to the nearest hundredth: 97120 / 1.006 is 96540.75 and gives 96541. A
    // time of 0 stays 0, with no turns added.
    const ConvertCase cases[] = {
        {100, 5000, 1, "Y", "L", 5710},   // 5000 x 1.11 + 2 turns x 0.80
        {100, 5710, 1, "L", "Y", 5000},
        {200, 12000, 1, "S", "L", 12320}, // 2:00.00 SC is 2:03.20 LC
        {200, 12000, 1, "L", "S", 11680},
        {100, 6000, 2, "S", "Y", 5405},   // 5405.4
        {500, 30000, 1, "Y", "L", 27210}, // 30000 x 0.875 + 12 turns
        {500, 30000, 1, "Y", "S", 26570}, // 30000 x 0.875 + 4 turns
        {400, 27000, 1, "S", "Y", 30491}, // (27000 - 4 turns) / 0.875
        {400, 27000, 1, "L", "Y", 29760}, // (27000 - 12 turns) / 0.875
        {1500, 100000, 1, "L", "Y", 96541}, // (100000 - 36 x 80) / 1.006
        {1650, 100000, 1, "Y", "S", 101080}, // 100000 x 1.006 + 6 turns
        {400, 30000, 5, "Y", "L", 33940},    // a 400 IM converts as a short distance: x 1.11 + 8 turns
        {400, 27000, 1, "Y", "S", 29970},    // a yard time over 400 is scaled by the yards factor
        {400, 27000, 1, "Y", "L", 30610},    // ... and gains its turns going to long course
        {50, 3000, 1, "Y", "Y", 3000},
        {100, 0, 1, "Y", "L", 0},
        {100, 0, 1, "L", "S", 0},
        {1650, 0, 1, "Y", "L", 0},
    };
    for (const ConvertCase& c : cases)
        EXPECT_EQ(results::ConvertTime(session().gConvert, c.distance, c.score, c.stroke, QString::fromLatin1(c.from),
                                       QString::fromLatin1(c.to)),
                  c.expected)
            << c.distance << " " << c.score << " " << c.from << "->" << c.to;
    EXPECT_EQ(script().messages(), QStringList());
}

TEST_F(CourseConversionTest, ConversionsWithAStraightFactorAndAnotherYardsFactor) {
    // A straight factor other than 0 replaces the turns: 12000 x 1.02 = 12240, where counting four
    // turns would give 12320.
    session().gConvert[6] = 0.02;
    EXPECT_EQ(results::ConvertTime(session().gConvert, 200, 12000, 1, QStringLiteral("S"), QStringLiteral("L")), 12240);
    // The way back takes 2 % off the long course time instead of dividing by 1.02, so 12000 does
    // not come back exactly.
    EXPECT_EQ(results::ConvertTime(session().gConvert, 200, 12240, 1, QStringLiteral("L"), QStringLiteral("S")),
              11995); // 12240 - 244.8
    // The 2 % is taken of the yards time, 30000 x 0.02 = 600, not of the scaled 26250.
    EXPECT_EQ(results::ConvertTime(session().gConvert, 500, 30000, 1, QStringLiteral("Y"), QStringLiteral("L")),
              26850); // 26250 + 600

    session().gConvert[6] = 0;
    session().gConvert[0] = 1.2;
    // The user's yards factor applies to a yard time over 400 as to any other.
    EXPECT_EQ(results::ConvertTime(session().gConvert, 400, 27000, 1, QStringLiteral("Y"), QStringLiteral("S")), 32400);
    EXPECT_EQ(results::ConvertTime(session().gConvert, 100, 5000, 1, QStringLiteral("Y"), QStringLiteral("S")), 6000);
}

TEST_F(CourseConversionTest, TheBestTimeAcrossCourses) {
    QMap<QString, results::FastestSwim> swims;
    QList<results::FastestQuery> asked;
    // Records each query and answers from the map. A course without an entry yields a default
    // swim, which GetBest has to treat as no time.
    const results::FastestLookup lookup = [&](const results::FastestQuery& q) {
        asked << q;
        return swims.value(q.course);
    };

    // 50.00 yards and 55.50 SCM convert to the same yards time: the earlier course wins.
    swims[QStringLiteral("Y")] = {5000, QStringLiteral("Y"), 11};
    swims[QStringLiteral("S")] = {5550, QStringLiteral("S"), 12};
    // (6000 - 160) / 1.11 is 5261 in yards, slower than the other two.
    swims[QStringLiteral("L")] = {6000, QStringLiteral("L"), 13};
    results::BestTime best = results::GetBest(session().gConvert, lookup, 1, 100, 1, QStringLiteral("Y"), false, {},
                                              {}, QString());
    EXPECT_EQ(best.score, 5000);
    EXPECT_EQ(best.converted, 5000);
    EXPECT_EQ(best.course, QStringLiteral("Y"));
    EXPECT_EQ(best.meet, 11);

    swims[QStringLiteral("L")] = {5600, QStringLiteral("L"), 13}; // (5600 - 160) / 1.11 = 4901
    best = results::GetBest(session().gConvert, lookup, 1, 100, 1, QStringLiteral("Y"), false, {}, {}, QString());
    EXPECT_EQ(best.course, QStringLiteral("L"));
    EXPECT_EQ(best.converted, 4901);
    EXPECT_EQ(best.meet, 13);

    // The long distances are asked for in each course's own distance.
    asked.clear();
    swims.clear();
    best =
        results::GetBest(session().gConvert, lookup, 1, 400, 1, QStringLiteral("L"), true, QDate(2024, 1, 1), {},
                         QStringLiteral("HS"));
    // Yards are asked first, and there the 400 becomes a 500. The size is asserted because the
    // lines below index the list.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].distance, 500);
    EXPECT_EQ(asked[1].distance, 400);
    EXPECT_EQ(asked[2].distance, 400);
    EXPECT_TRUE(asked[0].window);
    EXPECT_EQ(asked[0].meetType, QStringLiteral("HS"));
    EXPECT_EQ(best.score, 0);
    EXPECT_EQ(best.course, QString());
    EXPECT_EQ(script().messages(), QStringList());
}

} // namespace
