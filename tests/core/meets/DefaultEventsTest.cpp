/*
 * Checks how a standard programme of events is loaded into a meet: which rows are stored, when the
 * user is asked first, and when nothing is added. LoadDefaultEvents fills MTEVENT when its fifth
 * argument is true and MTEVENTE when it is false, and a true sixth argument skips the question.
 * Where a question is expected, the test gives the scripted answer before the call that consumes
 * it.
 */
#include "MeetsTestSupport.h"

#include "core/meets/DefaultEvents.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;
using kvr::MsgResult;

namespace {

class DefaultEventsTest : public MeetsTest {};

struct CourseCase {
    const char* course;
    int events;
    int lastDistance;
    int lastStroke;
};

TEST_F(DefaultEventsTest, ProgrammeByCourse) {
    const CourseCase cases[] = {{"Y", 44, 400, 5}, {"S", 44, 400, 5}, {"L", 34, 400, 5}};
    for (const CourseCase& c : cases) {
        const qint32 meet = addMeet(QStringLiteral("Meet %1").arg(c.course), QDate(2024, 1, 1), c.course);
        ASSERT_TRUE(LoadDefaultEvents(db(), script(), meet, c.course, true, true));
        EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), c.events) << c.course;
        // Numbers start at 1 in a fresh meet, so the event count is also the last event's number:
        // for Y, event 44 is a 400 of stroke 5.
        EXPECT_EQ(value("SELECT Distance FROM MTEVENT WHERE Meet = ? AND MtEv = ?", {meet, c.events}).toInt(),
                  c.lastDistance);
        EXPECT_EQ(value("SELECT Sex FROM MTEVENT WHERE Meet = ? AND MtEv = ?", {meet, c.events}).toString(), "F");
        EXPECT_EQ(value("SELECT Sex FROM MTEVENT WHERE Meet = ? AND MtEv = 1", {meet}).toString(), "M");
        // Counts rows with a differing value, so zero is the passing result.
        EXPECT_EQ(count("MTEVENT WHERE Meet = ? AND (Course <> ? OR Lo_Hi <> 99 OR I_R <> 'I')", {meet, c.course}), 0);
    }
    EXPECT_EQ(script().calls().size(), 0); // loaded without asking
    EXPECT_EQ(defaultEventPairs("S")[5], qMakePair(800, 1));
    EXPECT_EQ(defaultEventPairs("Y")[6], qMakePair(1650, 1));
    EXPECT_TRUE(defaultEventPairs("").isEmpty());
}

TEST_F(DefaultEventsTest, AsksFirstAndNumbersAfterExistingRelays) {
    const qint32 meet = addMeet("Relays", QDate(2024, 1, 1));
    addEvent("MTEVENTE", meet, 1, {}, 200, 1, "R");
    addEvent("MTEVENTE", meet, 2, {}, 200, 5, "R");

    script().answer(MsgResult::No);
    EXPECT_FALSE(LoadDefaultEvents(db(), script(), meet, "Y", false, false));
    EXPECT_EQ(script().last().text,
              QStringLiteral("No events have been setup for the selected Meet.\r\rDo you want KVR-E to automatically load the default events ?"));
    EXPECT_EQ(count("MTEVENTE"), 2);

    script().answer(MsgResult::Yes);
    ASSERT_TRUE(LoadDefaultEvents(db(), script(), meet, "Y", false, false));
    EXPECT_EQ(count("MTEVENTE WHERE I_R = 'I'"), 44);
    // The two relays hold 1 and 2, so the 44 individual events run from 3 to 2 + 44 = 46.
    EXPECT_EQ(value("SELECT MIN(MtEv) FROM MTEVENTE WHERE I_R = 'I'").toInt(), 3);
    EXPECT_EQ(value("SELECT MAX(MtEv) FROM MTEVENTE").toInt(), 46);
    // Each table on its own: the result events stay empty.
    EXPECT_EQ(count("MTEVENT"), 0);

    // With individual events present nothing is asked or added.
    script().clear();
    EXPECT_TRUE(LoadDefaultEvents(db(), script(), meet, "Y", false, false));
    EXPECT_EQ(script().calls().size(), 0);
    EXPECT_EQ(count("MTEVENTE"), 46);
}

TEST_F(DefaultEventsTest, NoCourseLetterLoadsNothing) {
    const qint32 meet = addMeet("Nowhere", QDate(2024, 1, 1), "");
    // The sixth argument permits the question, yet none is asked: an empty course ends the call
    // before it.
    EXPECT_FALSE(LoadDefaultEvents(db(), script(), meet, "", true, false));
    EXPECT_EQ(script().calls().size(), 0);
    EXPECT_EQ(count("MTEVENT"), 0);
}

} // namespace
