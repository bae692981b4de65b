/*
 * Covers the list of a meet's events and the commands that start from it: filtering, sorting,
 * deleting, copying entry events to result events, and opening the entries or results. Entry
 * events live in MTEVENTE and result events in MTEVENT, and a boolean argument chooses between
 * them. The tests for opening begin with a meet that lacks the events needed, set the scripted
 * answer, and then check both the outcome and the rows. Steps within a test build on the rows left
 * by earlier ones, so their order matters.
 */
#include "MeetsTestSupport.h"

#include "core/meets/DefaultEvents.h"
#include "core/meets/Events.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;
using kvr::MsgResult;

namespace {

// Joins number and letter, as in 3A, and keeps the order of the rows, so one comparison checks
// both the selection and the sorting.
QStringList numbers(const QList<EventRow>& rows) {
    QStringList out;
    for (const EventRow& e : rows) out << QString::number(e.MtEv) + e.MtEvX;
    return out;
}

class EventsTest : public MeetsTest {};

TEST_F(EventsTest, ListFiltersAndSorts) {
    const qint32 meet = addMeet("M", QDate(2024, 1, 1));
    // An entry event numbered 0 is left out of the list, while a result event numbered 0 is shown;
    // the first two checks below depend on this.
    addEvent("MTEVENTE", meet, 0);
    addEvent("MTEVENTE", meet, 2, {}, 50, 2, "I", "M", 1112);
    addEvent("MTEVENTE", meet, 1, {}, 100, 1, "I", "F", 99);
    addEvent("MTEVENTE", meet, 3, "A", 9991, 6, "I", "X", 99);
    addEvent("MTEVENT", meet, 0);

    EXPECT_EQ(numbers(GetEvents(db(), false, meet)), (QStringList{"1", "2", "3A"}));
    EXPECT_EQ(numbers(GetEvents(db(), true, meet)), QStringList{"0"});

    EventFilter f;
    f.sex = "M";
    EXPECT_EQ(numbers(GetEvents(db(), false, meet, f)), QStringList{"2"});
    // Resets the filter so that the next condition is tested alone and not together with the sex.
    f = {};
    f.loHi = 1112;
    EXPECT_EQ(numbers(GetEvents(db(), false, meet, f)), QStringList{"2"});
    f = {};
    f.stroke = 1;
    EXPECT_EQ(numbers(GetEvents(db(), false, meet, f)), QStringList{"1"});
    f = {};
    f.distanceItem = 3; // " 100"
    EXPECT_EQ(numbers(GetEvents(db(), false, meet, f)), QStringList{"1"});
    f.distanceItem = 11; // "1 Meter": a diving board, not a broken query
    EXPECT_EQ(numbers(GetEvents(db(), false, meet, f)), QStringList{"3A"});
    f.distanceItem = 13;
    EXPECT_TRUE(GetEvents(db(), false, meet, f).isEmpty());

    EventSort sort;
    // The first click on a column sorts it downwards and the second upwards. Descending by sex
    // gives X, M, F, hence 3A, 2, 1; number and letter settle ties.
    ASSERT_TRUE(sort.clickHeader(2));
    EXPECT_EQ(sort.order, "Sex Desc,MtEv,MtEvX");
    EXPECT_EQ(numbers(GetEvents(db(), false, meet, {}, sort.order)), (QStringList{"3A", "2", "1"}));
    ASSERT_TRUE(sort.clickHeader(2));
    EXPECT_EQ(sort.order, "Sex,MtEv,MtEvX");
    ASSERT_TRUE(sort.clickHeader(3));
    EXPECT_EQ(numbers(GetEvents(db(), false, meet, {}, sort.order)), (QStringList{"2", "1", "3A"}));
    EXPECT_FALSE(sort.clickHeader(1));
    EXPECT_FALSE(sort.clickHeader(6));
    // The refused clicks on columns 1 and 6 leave the sort on column 3.
    EXPECT_EQ(sort.highlighted, 3);
}

TEST_F(EventsTest, AgeGroupItemsFromEntryEvents) {
    const qint32 meet = addMeet("M", QDate(2024, 1, 1));
    int number = 0;
    // 99 occurs twice but must give one item.
    for (int loHi : {1399, 99, 8, 910, 99})
        addEvent("MTEVENTE", meet, ++number, {}, 100, 1, "I", "F", loHi);
    addEvent("MTEVENT", meet, 1, {}, 100, 1, "I", "F", 1112); // result events never make items
    QStringList texts, codes;
    for (const AgeGroupItem& a : LoadAgeGroups(db(), meet)) {
        texts << a.text;
        codes << a.code;
    }
    EXPECT_EQ(texts, (QStringList{"08 & Under", "Open", "09 - 10", "13 & Over"}));
    // Codes are padded to four digits, so that sorting them as text gives the same order as
    // sorting by number: 0099 comes before 0910.
    EXPECT_EQ(codes, (QStringList{"0008", "0099", "0910", "1399"}));
}

TEST_F(EventsTest, KindShownWhenAskedForEntryEvents) {
    const qint32 a = addMeet("A", QDate(2024, 1, 1));
    // The answer changes as the meet fills up: no events gives false, result events alone true,
    // entry events beside them false again, and a first result turns it back to true.
    EXPECT_FALSE(IsForResults(db(), a));
    addEvent("MTEVENT", a, 1);
    EXPECT_TRUE(IsForResults(db(), a));
    addEvent("MTEVENTE", a, 1);
    EXPECT_FALSE(IsForResults(db(), a));
    addResult(a, addSwimmer("S"), 1, 6000);
    EXPECT_TRUE(IsForResults(db(), a));
    // The first date must lie before the second; the same day does not count.
    EXPECT_TRUE(eventsForResults(QDate(2024, 1, 1), QDate(2024, 1, 2)));
    EXPECT_FALSE(eventsForResults(QDate(2024, 1, 2), QDate(2024, 1, 2)));
}

TEST_F(EventsTest, DeleteRefusesLinkedEventsAndAsks) {
    const qint32 meet = addMeet("M", QDate(2024, 1, 1));
    const qint32 linked = addEvent("MTEVENT", meet, 1);
    const qint32 free = addEvent("MTEVENT", meet, 2, "B", 50, 2);
    addResult(meet, addSwimmer("S"), linked, 6000);

    // A linked event is refused before any question is put, which the count of zero calls below
    // confirms. Result events are checked against results and entry events against entries.
    EXPECT_EQ(DeleteOneEvent(db(), script(), true, getEvent(db(), true, linked)).message,
              "That event has at least one Result linked to it.  Can't delete.");
    const qint32 entryEvent = addEvent("MTEVENTE", meet, 1);
    insert("ENTRY", {{"Meet", meet}, {"Athlete", 1}, {"MtEvent", entryEvent}, {"I_R", QStringLiteral("I")}});
    EXPECT_EQ(DeleteOneEvent(db(), script(), false, getEvent(db(), false, entryEvent)).message,
              "That event has at least one Entry linked to it.  Can't delete.");
    EXPECT_EQ(script().calls().size(), 0);

    script().answer(MsgResult::No);
    EXPECT_FALSE(DeleteOneEvent(db(), script(), true, getEvent(db(), true, free)).ok);
    EXPECT_EQ(script().last().title, "Remove Event");
    EXPECT_EQ(script().last().text,
              "Remove Event for:\r\nEvent Number: 2B\r\nSex: F\r\nAge Group: 99\r\nEvent: 50 Back?");
    script().answer(MsgResult::Yes);
    EXPECT_TRUE(DeleteOneEvent(db(), script(), true, getEvent(db(), true, free)).ok);
    // The one row left is the event with the linked result.
    EXPECT_EQ(count("MTEVENT"), 1);
}

TEST_F(EventsTest, OnlyDivingResultEventsWithResultsMayBeEdited) {
    const qint32 meet = addMeet("M", QDate(2024, 1, 1));
    const qint32 swim = addEvent("MTEVENT", meet, 1);
    const qint32 dive = addEvent("MTEVENT", meet, 2, {}, 9991, 6);
    const qint32 swimmer = addSwimmer("S");
    addResult(meet, swimmer, swim, 6000);
    // Distance 9991 with stroke 6 makes this a diving event, the one kind that may still be
    // changed once it has results.
    addResult(meet, swimmer, dive, -25000, "Y", 9991, 6);
    EXPECT_EQ(canEditEvent(db(), true, getEvent(db(), true, swim)).message,
              "This event has at least one Result linked to it so it can't be changed.\r\r"
              "Changes are allowed only for Diving Events to change between 6 and 11 dives.");
    EXPECT_TRUE(canEditEvent(db(), true, getEvent(db(), true, dive)).ok);
    // The same event with a result passes when the first flag is false, so the check for linked
    // results applies to result events alone.
    EXPECT_TRUE(canEditEvent(db(), false, getEvent(db(), true, swim)).ok);
}

TEST_F(EventsTest, CopyOfEntryEventsToResultEvents) {
    const qint32 meet = addMeet("M", QDate(2024, 1, 1));
    addEvent("MTEVENTE", meet, 1);
    addEvent("MTEVENTE", meet, 2, {}, 200, 1, "R");
    addEvent("MTEVENTE", meet, 3, "A");
    // Number 0 is not copied, so three of the four events reach the result table.
    addEvent("MTEVENTE", meet, 0);
    // The copy is offered for the results side only, and just as long as the meet has no result
    // events; after the copy the same call answers false.
    EXPECT_TRUE(offerCopyToResults(db(), true, meet));
    EXPECT_FALSE(offerCopyToResults(db(), false, meet));
    EXPECT_EQ(CopyEntryEventsToResults(db(), meet), 3);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 3);
    EXPECT_EQ(count("MTEVENT WHERE I_R = 'R'"), 1);
    EXPECT_EQ(count("MTEVENT WHERE MtEvX = 'A'"), 1);
    EXPECT_FALSE(offerCopyToResults(db(), true, meet));
    // Existing numbers are not copied twice.
    EXPECT_EQ(CopyEntryEventsToResults(db(), meet), 3);
    // The second call answers 3 again although no row was added, so the return value must not be
    // read as the number of new rows.
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 3);
    EXPECT_EQ(CopyEntryEventsToResults(db(), addMeet("Empty", QDate(2024, 1, 2))), 0);
}

TEST_F(EventsTest, EntriesCommandOffersDefaults) {
    const qint32 withEvents = addMeet("A", QDate(2024, 1, 1));
    addEvent("MTEVENTE", withEvents, 1);
    EXPECT_TRUE(OpenEntries(db(), script(), withEvents, "Y").ok);
    EXPECT_EQ(script().calls().size(), 0);

    const qint32 bare = addMeet("B", QDate(2024, 1, 2), "LO");
    // Declining returns the explanation as the outcome's message; accepting loads the default
    // events and lets the command go on.
    script().answer(MsgResult::No);
    const Outcome declined = OpenEntries(db(), script(), bare, "LO");
    EXPECT_EQ(declined.message, "No events have been setup yet for this meet.\r\n"
                                "You must have at least one event defined before you can do entries.\r\r"
                                "Select Events from the menu to add Events for this meet.");
    script().answer(MsgResult::Yes);
    EXPECT_TRUE(OpenEntries(db(), script(), bare, "LO").ok);
    // LO loads the same 34 events as L.
    EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {bare}), 34);
}

TEST_F(EventsTest, ResultsCommandAlwaysMakesTheSelectedMeetCurrent) {
    // A key that differs from the meet opened below, so a result that merely echoed the current
    // meet would fail.
    workspace().setCurrentMeet(77); // another meet is current
    const qint32 meet = addMeet("A", QDate(2024, 1, 1));
    addEvent("MTEVENTE", meet, 1);
    addEvent("MTEVENTE", meet, 2, {}, 0, 1); // no distance: not copied by this command
    addEvent("MTEVENTE", meet, 3, {}, 100, 0);

    // The three answers lead to different places: Cancel opens nothing, No opens the events window
    // without copying, and Yes copies the events and opens the results.
    script().answer(MsgResult::Cancel);
    EXPECT_EQ(OpenResults(db(), script(), meet, "Y").window, ResultsOpen::None);
    EXPECT_TRUE(script().last().text.startsWith("No Result events have been setup yet for this meet.\r"));
    EXPECT_EQ(script().last().style & kvr::mb::ButtonsMask, kvr::mb::YesNoCancel);

    script().answer(MsgResult::No);
    ResultsOpen r = OpenResults(db(), script(), meet, "Y");
    EXPECT_EQ(r.window, ResultsOpen::EventsForResults);
    EXPECT_EQ(count("MTEVENT"), 0);

    script().answer(MsgResult::Yes);
    r = OpenResults(db(), script(), meet, "Y");
    EXPECT_EQ(r.window, ResultsOpen::Results);
    EXPECT_EQ(r.currentMeet, meet);
    // Of the three entry events just the first has both a distance and a stroke, so one row is
    // copied.
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {meet}), 1);

    // With result events in place the command goes straight to the results, and the emptied record
    // proves that nothing was asked.
    script().clear();
    r = OpenResults(db(), script(), meet, "Y");
    EXPECT_EQ(r.window, ResultsOpen::Results);
    EXPECT_EQ(r.currentMeet, meet);
    EXPECT_EQ(script().calls().size(), 0);

    // This meet has no entry events to copy either, so No ends with a message and no window, where
    // it opened the events window before.
    const qint32 bare = addMeet("B", QDate(2024, 1, 2));
    script().answer(MsgResult::No);
    r = OpenResults(db(), script(), bare, "Y");
    EXPECT_EQ(r.window, ResultsOpen::None);
    EXPECT_TRUE(r.message.contains("before you can enter Results."));
}

} // namespace
