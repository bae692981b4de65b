/*
 * Tests the adding and editing of a meet's events, from the number typed in the box to the saved
 * row and the records that hang on it. An EventInput carries the form's values; EventOK checks
 * them, and SaveEvent checks them again together with the database before it writes. SaveEvent
 * takes the listed events and the key of the event being edited, where 0 means a new one.
 * Questions go to the scripted message box, so a test sets the answer before it saves. The boolean
 * argument picks the table, MTEVENT for true and MTEVENTE for false.
 */
#include "MeetsTestSupport.h"

#include "core/meets/EventEditor.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;
using kvr::MsgResult;

namespace {

class EventEditorTest : public MeetsTest {
protected:
    void SetUp() override {
        MeetsTest::SetUp();
        meet = addMeet("M", QDate(2024, 6, 1), "SO");
    }
    // The defaults make a complete input, so a test changes just the field it is about. Age option
    // 11 stands for typed ages and needs lowText and highText as well.
    EventInput input(const QString& number, int ageOption = 4, int distance = 50, int stroke = 1,
                     const QString& sex = "F") {
        EventInput in;
        in.numberText = number;
        in.ageOption = ageOption;
        in.distance = distance;
        in.stroke = stroke;
        in.sex = sex;
        return in;
    }
    qint32 meet = 0;
};

TEST_F(EventEditorTest, NextNumberCountsEveryEventOfTheTable) {
    EXPECT_EQ(GetHighestMtEv(db(), true, meet), 1);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15}) addEvent("MTEVENT", meet, n);
    // The next number is one above the highest, 15 + 1 = 16, and does not fill the gap at 11. The
    // two tables are numbered apart, so the other one still starts at 1.
    EXPECT_EQ(GetHighestMtEv(db(), true, meet), 16);
    EXPECT_EQ(GetHighestMtEv(db(), false, meet), 1);
}

TEST_F(EventEditorTest, NumberBox) {
    addEvent("MTEVENTE", meet, 12, {}, 50, 1, "I", "F", 10);
    // Event 12 has a null letter and 13 an empty one; both mean no letter, and the box must find
    // either number taken.
    addEvent("MTEVENTE", meet, 13, QString(""), 50, 1, "I", "F", 10);
    const QList<EventRow> listed = GetEvents(db(), false, meet);
    struct Case {
        const char* text;
        const char* message;
    };
    // The number comes first and one letter may follow, so A12 is refused. 12a passes although 12
    // is taken, because number and letter together identify an event.
    const Case cases[] = {
        {"  ", "Event number required !"},
        {"A12", "Invalid event number !\r3 digits and one alpha character permitted."},
        {"1000", "Event number range is 1 to 999 !"},
        {"0", "Event number range is 1 to 999 !"},
        {"12", "Event Number: 12 already exists for:\r\n10 & Under Female 50 Free"},
        {"13", "Event Number: 13 already exists for:\r\n10 & Under Female 50 Free"},
        {"12a", ""},
        {"14", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(checkNumberBox(c.text, listed, 0).message, QString::fromLatin1(c.message)) << c.text;
    EXPECT_TRUE(checkNumberBox("12", listed, listed[0].MtEvent).ok); // the edited event itself
    int number = 0;
    QString letter;
    ASSERT_TRUE(ValidEvent("12A", number, letter));
    EXPECT_EQ(number, 12);
    EXPECT_EQ(letter, "A");
}

TEST_F(EventEditorTest, ChecksInOrder) {
    EventInput other = input("5", 11);
    other.lowText = "14";
    other.highText = "12";
    EventInput noAges = input("5", 11);
    struct Case {
        EventInput in;
        const char* message;
    };
    // Each input breaks one rule and is valid otherwise, so the message shows which check stopped
    // it. For the age option and the stroke, -1 means nothing chosen; for the distance it is 0.
    const Case cases[] = {
        {input("0"), "Event Number must be greater than 0"},
        {input("5", -1), "Please set the age range."},
        {noAges, "Please set the age range."},
        {input("5", 4, 0), "Please select a Distance for the event."},
        {input("5", 4, 50, -1), "Please select a Stroke for the event."},
        {input("5", 4, 50, 1, ""), "Please select a sex for the event."},
        {other, "High Age must be greater than Low Age."},
    };
    for (const Case& c : cases) EXPECT_EQ(EventOK(c.in).message, QString::fromLatin1(c.message));
    EXPECT_EQ(SaveEvent(db(), script(), false, meet, "SO", {}, 0, input("A5")).message, "Bad Event Number");
}

TEST_F(EventEditorTest, AddedEventsCarryTheMeetsCourseAndAgeCodes) {
    // Typed ages become one code, low times 100 plus high: 0 and 12 give 12, and further down 12
    // and 99 give 1299, where 99 means no upper limit.
    EventInput in = input("3", 11);
    in.lowText = "0";
    in.highText = "12";
    SaveEventResult r = SaveEvent(db(), script(), true, meet, "SO", {}, 0, in);
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.nextNumber, 4);
    EventRow stored = getEvent(db(), true, r.mtEvent);
    // The meet's course is SO, but an event stores its first letter alone.
    EXPECT_EQ(stored.Course, "S");
    EXPECT_EQ(stored.Lo_Hi, 12);
    EXPECT_EQ(stored.I_R, "I");

    in.numberText = "4";
    in.lowText = "12";
    in.highText = "99";
    in.relay = true;
    r = SaveEvent(db(), script(), true, meet, "SO", GetEvents(db(), true, meet), 0, in);
    ASSERT_TRUE(r.saved);
    stored = getEvent(db(), true, r.mtEvent);
    EXPECT_EQ(stored.Lo_Hi, 1299);
    EXPECT_EQ(stored.I_R, "R");
}

TEST_F(EventEditorTest, DuplicateEventAsks) {
    addEvent("MTEVENTE", meet, 1, {}, 50, 1, "I", "F", 99);
    const QList<EventRow> listed = GetEvents(db(), false, meet);
    script().answer(MsgResult::No);
    // Number 2 is free; the question comes from the listed event having the same make-up. It is a
    // warning that the user may override, unlike a number already taken.
    EXPECT_FALSE(SaveEvent(db(), script(), false, meet, "S", listed, 0, input("2")).saved);
    EXPECT_EQ(script().last().text, "That event already exists as event number 1 .\r\rDo you still want to add this event?");
    script().answer(MsgResult::Yes);
    EXPECT_TRUE(SaveEvent(db(), script(), false, meet, "S", listed, 0, input("2")).saved);
    EXPECT_EQ(count("MTEVENTE"), 2);
}

TEST_F(EventEditorTest, SavingRefusesANumberAnotherEventHoldsWhateverTheListShows) {
    // Event 5 stored without a letter once as Null and once (by an import) as empty text.
    const qint32 five = addEvent("MTEVENTE", meet, 5, {}, 100, 2);
    addEvent("MTEVENTE", meet, 6, QString(""), 100, 3);
    const QString used5 = "Event Number: 5 already exists for:\r\n";
    // The list passed to SaveEvent is empty, so each refusal of a taken number must come from the
    // database. Event 5 may keep its own number but may not move to 6, and 5A is free because its
    // letter sets it apart from 5.
    struct Case {
        const char* typed;
        qint32 editing;
        bool saved;
    } cases[] = {{"5", 0, false}, {"6", 0, false}, {"6", five, false}, {"5", five, true}, {"5A", 0, true}, {"1000", 0, false}};
    for (const Case& c : cases) {
        // Names the typed text in a failure report, since all cases share the same checks.
        SCOPED_TRACE(c.typed);
        script().clear();
        const SaveEventResult r = SaveEvent(db(), script(), false, meet, "S", {}, c.editing, input(c.typed, 4, 100, 2));
        EXPECT_EQ(r.saved, c.saved);
        if (!c.saved) {
            EXPECT_FALSE(r.message.isEmpty());
        }
    }
    EXPECT_TRUE(SaveEvent(db(), script(), false, meet, "S", {}, 0, input("5", 4, 100, 2)).message.startsWith(used5));
    // COALESCE turns Null into empty text, because in SQL a comparison with Null is never true and
    // such rows would not be counted.
    EXPECT_EQ(count("MTEVENTE WHERE MtEv = 5 AND COALESCE(MtEvX, '') = ''"), 1);
    EXPECT_EQ(count("MTEVENTE WHERE MtEv = 6"), 1);
    EXPECT_EQ(count("MTEVENTE WHERE MtEvX = ''"), 1); // the saves write no empty letters
}

TEST_F(EventEditorTest, EditingRemovesEntriesOnlyForChangedEventsAndCarriesTheStrokeIntoResults) {
    const qint32 ev = addEvent("MTEVENTE", meet, 1, {}, 50, 1, "I", "F", 99);
    insert("ENTRY", {{"Meet", meet}, {"Athlete", 1}, {"MtEvent", ev}, {"I_R", QStringLiteral("I")}});
    EventInput in = loadEventInput(getEvent(db(), false, ev));
    in.numberText = "1A"; // number only: no question, entries stay
    SaveEventResult r = SaveEvent(db(), script(), false, meet, "S", GetEvents(db(), false, meet), ev, in);
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(r.message, "Event Updated");
    EXPECT_EQ(count("ENTRY"), 1);

    // A new distance makes it a different event, so its entries would no longer fit. Answering No
    // must leave both the event and the entries as they were.
    in.distance = 100;
    script().answer(MsgResult::No);
    EXPECT_FALSE(SaveEvent(db(), script(), false, meet, "S", GetEvents(db(), false, meet), ev, in).saved);
    EXPECT_EQ(script().last().text, "This will remove any entries you have for this event.\r\rDo you still want to continue?");
    EXPECT_EQ(script().last().style & kvr::mb::DefaultButton2, kvr::mb::DefaultButton2); // Enter keeps the entries
    EXPECT_EQ(getEvent(db(), false, ev).Distance, 50);
    script().answer(MsgResult::Yes);
    ASSERT_TRUE(SaveEvent(db(), script(), false, meet, "S", GetEvents(db(), false, meet), ev, in).saved);
    EXPECT_EQ(count("ENTRY"), 0);
    EXPECT_EQ(getEvent(db(), false, ev).Distance, 100);

    const qint32 rev = addEvent("MTEVENT", meet, 1, {}, 50, 1);
    addResult(meet, 1, rev, 4000, "S", 50, 1);
    // For a result event the new stroke is also written to the results linked to it, so the two
    // stay in step.
    EventInput back = loadEventInput(getEvent(db(), true, rev));
    back.stroke = 2;
    ASSERT_TRUE(SaveEvent(db(), script(), true, meet, "S", GetEvents(db(), true, meet), rev, back).saved);
    EXPECT_EQ(value("SELECT Stroke FROM RESULT WHERE MtEvent = ?", {rev}).toInt(), 2);
}

TEST_F(EventEditorTest, Texts) {
    EXPECT_EQ(strGetEvent(50, 1, 10, "F", "I"), "10 & Under Female 50 Free");
    // In captions a doubled ampersand stands for one visible character, so the pair is reduced to
    // one for plain text.
    EXPECT_EQ(StripAmpersand("6 && Under"), "6 & Under");
    EXPECT_EQ(ageOptionCaptions().size(), 24);
    EXPECT_EQ(loadEventInput(EventRow{1, 1, 7, "B", 1314, "Y", 100, 2, "M", "I"}).numberText, "7B");
    // The stored code is turned back into a form choice: 1314 matches a ready-made age group,
    // option 8, and does not need typed ages.
    EXPECT_EQ(loadEventInput(EventRow{1, 1, 7, "", 1314, "Y", 100, 2, "M", "I"}).ageOption, 8);
}

} // namespace
