/*
 * Follows what a user types into the results grid from the cell to the stored row. Columns are
 * mapped to a round and a kind of cell, then typed times, DQ ticks and places are written through
 * a target that names meet, swimmer and event. Each write reports back success, a message and the
 * cell's new text, and the tests read the row again to compare time, status code, course, mark,
 * place and rank. The lists of swimmers and events that the window offers are checked too.
 */
#include "ResultsTestSupport.h"

#include "core/meets/ResultEntry.h"

using namespace kvr;
using namespace resultstest;

namespace {

// A yards meet with one 100 Back event, a swimmer and the entry target of that event.
class ResultEntryTest : public ResultsTest {
protected:
    // The order matters: the meet's key goes into the event row, and both must be stored before
    // they are loaded back to build the target. Age 12 is set by hand, as the swimmer has no birth
    // date.
    void SetUp() override {
        ResultsTest::SetUp();
        meet = addMeet(QStringLiteral("Fall Open"), QDate(2025, 10, 3), QStringLiteral("AG"), QStringLiteral("YO"));
        swimmer = addRow(QStringLiteral("ATHLETE"), {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}}, QStringLiteral("Athlete"));
        event = addRow(QStringLiteral("MTEVENT"),
                       {{"Meet", meet}, {"MtEv", 1}, {"Distance", 100}, {"Stroke", 2}, {"I_R", "I"}, {"Sex", "F"}, {"Course", "Y"}},
                       QStringLiteral("MtEvent"));
        const meets::ResultMeet m = meets::loadResultMeet(userDb(), meet);
        target.meet = meet;
        target.athlete = swimmer;
        target.age = 12;
        // The course letter comes from the meet's rule "YO" and is handed on to the event record,
        // which supplies the course when a typed time has no letter.
        target.event = meets::eventRecord(meets::getEvent(userDb(), true, event), m.courseLetter);
        script().clear();
    }
    // "Score NT Course Ex Place Rank" of the swimmer's swim in a round; "none" without one.
    QString row(const QString& round) {
        // Looks for individual results only. An empty exhibition mark leaves two blanks in a row,
        // so a plain 1:05.32 reads "6532 0 Y  0 1".
        const auto r = meets::findResult(userDb(), meet, swimmer, QStringLiteral("I"), event, round);
        if (!r) return QStringLiteral("none");
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(r->Score).arg(r->NT).arg(r->Course, r->Ex).arg(r->Place).arg(rankOf(r->Result));
    }
    // The previous text is what the cell showed before the edit. It matters only when the new text
    // is blank, since that is how an attempt to delete a time is recognised.
    meets::CellWrite type(const QString& text, const QString& round = QStringLiteral("F"),
                          const QString& previous = {}) {
        return meets::typeTime(userDb(), session(), target, round, text, previous);
    }
    qint32 meet = 0, swimmer = 0, event = 0;
    meets::CellTarget target;
};

// Finals, prelims and semi-finals take three columns each, for time, DQ and place, from 6 to 14.
// Swimoff and time trial have no place column, so they take two each, from 15 to 18.
TEST_F(ResultEntryTest, TheCellMapGivesRoundAndKind) {
    struct Case {
        int column;
        const char* round;
        meets::CellKind kind;
    };
    const Case cases[] = {
        {6, "F", meets::CellKind::Time},  {7, "F", meets::CellKind::DQ},  {8, "F", meets::CellKind::Place},
        {9, "P", meets::CellKind::Time},  {10, "P", meets::CellKind::DQ}, {11, "P", meets::CellKind::Place},
        {12, "I", meets::CellKind::Time}, {13, "I", meets::CellKind::DQ}, {14, "I", meets::CellKind::Place},
        {15, "S", meets::CellKind::Time}, {16, "S", meets::CellKind::DQ}, {17, "T", meets::CellKind::Time},
        {18, "T", meets::CellKind::DQ}};
    for (const Case& c : cases) {
        const auto cell = meets::cellColumn(c.column);
        ASSERT_TRUE(cell.has_value()) << c.column;
        EXPECT_EQ(cell->round, QLatin1String(c.round)) << c.column;
        EXPECT_EQ(cell->kind, c.kind) << c.column;
    }
    // 5 and 19 are the neighbours just outside the mapped range, so a shift by one column at
    // either end fails here.
    for (int column : {0, 5, 19, 20}) EXPECT_FALSE(meets::cellColumn(column).has_value()) << column;
    EXPECT_EQ(meets::roundName("F"), "Finals");
    EXPECT_EQ(meets::roundName("P"), "Prelims");
    EXPECT_EQ(meets::roundName("I"), "Semi-Final");
    EXPECT_EQ(meets::roundName("S"), "Swimoff");
    EXPECT_EQ(meets::roundName("T"), "Time Trial");
}

// One typed entry with the outcome expected of it. The text in the cell is compared only when the
// write succeeds.
struct TypedCase {
    const char* text;
    const char* previous;
    bool ok;
    const char* message;  // the window's message, or the parser's box when the window has none
    const char* stored;   // row("F") afterwards
    const char* cellText; // on success
};

// Joins the seeded meet with the parameter, so each case starts from SetUp's state and no stored
// time carries over to the next.
class TypedTimeTest : public ResultEntryTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedTimeTest, ATypedTimeIsCheckedAndStored) {
    const TypedCase& c = GetParam();
    const meets::CellWrite w = type(QString::fromLatin1(c.text), QStringLiteral("F"), QString::fromLatin1(c.previous));
    EXPECT_EQ(w.ok, c.ok) << c.text;
    // A refusal can be reported in the returned message or in a box shown by the parser, and the
    // returned message takes precedence. For a success both must be empty, so an unexpected box
    // fails the case as well.
    const QString box = script().messages().isEmpty() ? QString() : script().messages().last();
    EXPECT_EQ(w.message.isEmpty() ? box : w.message, QLatin1String(c.message)) << c.text;
    EXPECT_EQ(row("F"), QLatin1String(c.stored)) << c.text;
    if (c.ok) {
        EXPECT_EQ(w.cellText, QLatin1String(c.cellText)) << c.text;
    }
}

// Times are stored in hundredths: 1:05.32 is 65.32 seconds, hence 6532. The smallest time accepted
// for this event lies at 8.00, as 7.99 is refused. A leading x becomes the mark and a trailing L
// replaces the event's Y. The words dq and ns store no time, only code 5 or 2, and rank 999. Blank
// text writes nothing, and is refused only if the cell held a time before.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedTimeTest,
    ::testing::Values(TypedCase{"1:05.32", "", true, "", "6532 0 Y  0 1", "01:05.32"},
                      TypedCase{"8.00", "", true, "", "800 0 Y  0 1", "00:08.00"},
                      TypedCase{"7.99", "", false, "Invalid Time", "none", ""},
                      TypedCase{"abc", "", false, "Invalid Time", "none", ""},
                      TypedCase{"dq", "", true, "", "0 5 Y  0 999", "DQ"},
                      TypedCase{"ns", "", true, "", "0 2 Y  0 999", "NS"},
                      TypedCase{"x59.99", "", true, "", "5999 0 Y X 0 1", "00:59.99"},
                      TypedCase{"59.99L", "", true, "", "5999 0 L  0 1", "00:59.99"},
                      TypedCase{"X", "", false, "Invalid Time", "none", ""},
                      TypedCase{"", "", true, "", "none", ""},
                      TypedCase{"  ", "", true, "", "none", ""},
                      TypedCase{"  ", "59.99Y", false, "Please use the Results Browser to Delete a Meet Result.", "none", ""}));

TEST_F(ResultEntryTest, TheCellsShowTimesWordsMarksAndPlaces) {
    ASSERT_TRUE(type("x1:01.50").ok);
    ASSERT_TRUE(type("dq", "P").ok);
    // Created after both writes so that it holds them. A round without a row gives a null pointer,
    // which the text function shows as an empty cell.
    const meets::SwimmerResults stored(userDb(), meet, swimmer);
    // Reading back joins mark, time and course letter and drops the leading zero that the text
    // returned by a typed time has, as in "01:05.32".
    EXPECT_EQ(meets::timeCellText(stored.find(event, "F")), "X1:01.50Y");
    EXPECT_EQ(meets::timeCellText(stored.find(event, "P")), "DQ");
    EXPECT_TRUE(meets::dqTicked(stored.find(event, "P")));
    EXPECT_FALSE(meets::dqTicked(stored.find(event, "F")));
    // A place of 0 stands for no place and is shown as blank.
    EXPECT_EQ(meets::placeCellText(stored.find(event, "F")), "");
    EXPECT_EQ(meets::timeCellText(stored.find(event, "I")), "");
    EXPECT_EQ(stored.find(event, "I"), nullptr);
}

// Uses one row twice: with stroke 6 the letter L is overruled by Y, and with stroke 5 the same L
// is taken over.
TEST_F(ResultEntryTest, ADivingEventTakesYardsWhateverTheMeetsCourse) {
    meets::EventRow diving;
    diving.Stroke = 6;
    diving.Distance = 9991;
    EXPECT_EQ(meets::eventRecord(diving, "L").Course, "Y");
    diving.Stroke = 5;
    EXPECT_EQ(meets::eventRecord(diving, "L").Course, "L");
    EXPECT_EQ(meets::eventRecord(diving, "L").I_R, "I");
    // The meet's course rule "YO" gives its first letter.
    EXPECT_EQ(target.event.Course, "Y");
}

TEST_F(ResultEntryTest, PlacesNeedAResultAndReadTheLeadingNumber) {
    meets::CellWrite w = meets::typePlace(userDb(), target, "F", "3");
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.message, "You must enter a result before assigning a place.");
    EXPECT_EQ(row("F"), "none");
    // Gives the finals a row to hold the places tried below.
    ASSERT_TRUE(type("1:00.00").ok);
    struct Case {
        const char* text;
        bool ok;
        int place;
    };
    // Only the leading number counts, so "3rd" is 3, and text without a number is 0, which clears
    // the place. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 40000 and -1 are
    // refused.
    for (const Case& c : {Case{"3rd", true, 3}, Case{"abc", true, 0}, Case{"2.5", true, 2}, Case{"3.5", true, 4},
                          Case{"", true, 0}, Case{"40000", false, 0}, Case{"-1", false, 0}}) {
        // Resets the place before each case, so that a 0 after a refusal shows that nothing was
        // written and not what an earlier case left.
        userDb().execute("UPDATE RESULT SET Place = 0");
        w = meets::typePlace(userDb(), target, "F", QString::fromLatin1(c.text));
        EXPECT_EQ(w.ok, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(w.message, "Invalid Place") << c.text;
        }
        EXPECT_EQ(meets::findResult(userDb(), meet, swimmer, "I", event, "F")->Place, c.place) << c.text;
    }
}

TEST_F(ResultEntryTest, DisqualificationRanksAgainAndClearingKeepsOtherCodes) {
    ASSERT_TRUE(type("1:00.00", "F").ok);
    ASSERT_TRUE(type("1:01.00", "P").ok);
    // Rounds of one event are ranked together, so the swimmer's finals and prelims compete for
    // ranks 1 and 2.
    EXPECT_EQ(row("F"), "6000 0 Y  0 1");
    EXPECT_EQ(row("P"), "6100 0 Y  0 2");
    // Ticking DQ keeps the time but takes the place away.
    ASSERT_TRUE(meets::storeDQ(userDb(), session(), target, true, "F").ok);
    EXPECT_EQ(row("F"), "6000 5 Y  0 999");
    // The prelims move up because a row with a status code drops out of the ranking. Clearing the
    // code below puts them back to 2.
    EXPECT_EQ(row("P"), "6100 0 Y  0 1");
    ASSERT_TRUE(meets::storeDQ(userDb(), session(), target, false, "F").ok);
    EXPECT_EQ(row("F"), "6000 0 Y  0 1");
    EXPECT_EQ(row("P"), "6100 0 Y  0 2");
    // A round without a result gets one with NT 5; clearing leaves neither time nor code.
    ASSERT_TRUE(meets::storeDQ(userDb(), session(), target, true, "T").ok);
    EXPECT_EQ(row("T"), "0 5 Y  0 999");
    ASSERT_TRUE(meets::storeDQ(userDb(), session(), target, false, "T").ok);
    // The row stays after clearing, and without a time it keeps rank 999.
    EXPECT_EQ(row("T"), "0 0 Y  0 999");
    // An earlier "NS" survives a tick and a clear of the DQ box only as far as the DQ code goes.
    ASSERT_TRUE(type("ns", "S").ok);
    ASSERT_TRUE(meets::storeDQ(userDb(), session(), target, false, "S").ok);
    EXPECT_EQ(row("S"), "0 2 Y  0 999");
}

// Each pass blanks one of the three keys in a copy of the target. Both writers must refuse before
// adding anything, which the final count of 0 confirms.
TEST_F(ResultEntryTest, WritesAreRefusedWithoutSwimmerOrMeetAndLeaveNothing) {
    for (int which = 0; which < 3; ++which) {
        meets::CellTarget t = target;
        if (which == 0) t.athlete = 0;
        if (which == 1) t.meet = 0;
        if (which == 2) t.event.MtEvent = 0;
        EXPECT_EQ(meets::typeTime(userDb(), session(), t, "F", "1:00.00", {}).message, "Can't add result");
        EXPECT_EQ(meets::storeDQ(userDb(), session(), t, true, "F").message, "Can't add result");
    }
    EXPECT_EQ(count("RESULT"), 0);
}

TEST_F(ResultEntryTest, ACourseChangePlacesTheRunItLeft) {
    ASSERT_TRUE(type("1:00.00", "F").ok);
    ASSERT_TRUE(type("1:01.00", "P").ok);
    // The typed S takes the finals out of the yards ranking. Both rankings must be renumbered, or
    // the prelims would keep the rank 2 they had behind the 6000.
    ASSERT_TRUE(type("59.00S", "F").ok);
    EXPECT_EQ(row("F"), "5900 0 S  0 1");
    EXPECT_EQ(row("P"), "6100 0 Y  0 1"); // alone in yards now
}

TEST_F(ResultEntryTest, SwimmersAndEventsOfTheWindow) {
    // Quinn is marked inactive and must not appear, which leaves Adams and Reed in order of last
    // name.
    addRow(QStringLiteral("ATHLETE"), {{"Last", "Quinn"}, {"First", "Bo"}, {"Sex", "M"}, {"Inactive", true}}, "Athlete");
    const qint32 cara = addRow(QStringLiteral("ATHLETE"),
                               {{"Last", "Adams"}, {"First", "Cara"}, {"Sex", "F"}, {"Birth", QDate(2012, 5, 1)}, {"Age", 7}},
                               QStringLiteral("Athlete"));
    userDb().execute("UPDATE MEET SET AgeUp = ? WHERE Meet = ?", {QDate(2025, 12, 31), meet});
    // Loaded only after the update, so that the record is not older than the new age-up date.
    const meets::ResultMeet m = meets::loadResultMeet(userDb(), meet);
    const QList<meets::SwimmerRow> swimmers = meets::resultSwimmers(userDb(), m);
    ASSERT_EQ(swimmers.size(), 2);
    EXPECT_EQ(swimmers[0].Athlete, cara);
    // Born 1 May 2012, Cara is 13 on 31 December 2025. The stored age of 7 loses to the one worked
    // out from the birth date.
    EXPECT_EQ(swimmers[0].age, 13);
    EXPECT_EQ(swimmers[1].age, 0); // no birth date, no stored age

    addRow("MTEVENT", {{"Meet", meet}, {"MtEv", 3}, {"Sex", "M"}, {"I_R", "I"}, {"Distance", 50}, {"Stroke", 1}});
    addRow("MTEVENT", {{"Meet", meet}, {"MtEv", 2}, {"MtEvX", "A"}, {"Sex", "X"}, {"I_R", "I"}, {"Distance", 50}, {"Stroke", 1}});
    addRow("MTEVENT", {{"Meet", meet}, {"MtEv", 4}, {"Sex", "F"}, {"I_R", "R"}, {"Distance", 200}, {"Stroke", 1}});
    QStringList numbers;
    for (const meets::EventRow& e : meets::resultEvents(userDb(), meet, "F"))
        numbers << QString::number(e.MtEv) + e.MtEvX;
    // The girls get the fixture's event 1 and the mixed 2A. Number 3 is for men and number 4 is a
    // relay, which is left out here but makes hasRelayEvents true for "F".
    EXPECT_EQ(numbers, (QStringList{"1", "2A"}));
    EXPECT_TRUE(meets::hasRelayEvents(userDb(), meet, "F"));
    EXPECT_FALSE(meets::hasRelayEvents(userDb(), meet, "M"));
}

TEST_F(ResultEntryTest, TheSplitsTitle) {
    // The sex letter is spelled out, so "F" becomes "Female", and two blanks separate the time
    // from the round.
    EXPECT_EQ(meets::resultSplitsTitle("Ann", "Reed", "4A", "11-12", "F", "100", "Back", "1:05.32Y", "Prelims"),
              "Ann Reed - Event: 4A [11-12 Female 100 Back] - Time: 1:05.32Y  Prelims");
}

} // namespace
