/*
 * Checks the calendar's rules with and without a database. The plain tests hand literal values to
 * the functions that mark dates, format and parse times and build day entries. The fixture tests
 * write through saveEvent, changeInPlace and deleteEvent, then read the rows back to see what was
 * really stored. Refused saves are judged by the returned outcome, and several tests also compare
 * the table before and after. Steps inside a fixture test build on the rows left by earlier steps,
 * so their order matters.
 */
#include "core/calendar/CalendarTestSupport.h"
#include "support/DataCheck.h"

#include "core/calendar/Calendar.h"

using namespace kvr;
using namespace kvr::calendar;
using calendartest::CalendarTest;
using kvrtest::script;

namespace {

const QDate kDay(2026, 12, 7);

// Fields other than date and type keep EventRow's defaults, so a test that needs times or a
// comment sets them itself.
EventRow row(const QDate& date, int type) {
    EventRow r;
    r.date = date;
    r.type = type;
    return r;
}

} // namespace

TEST(CalendarRules, MarksOfDates) {
    struct Case {
        // The event types that fall on one day. Types 0 and 1 have no style, so {0, 1} leaves the
        // day unmarked, yet {0, 5} gives "Multiple": a row without a style still counts beside one
        // that has it.
        QList<int> types;
        QString style, text;
    } cases[] = {
        {{2}, "Meet", "Meet"},          {{6}, "Health", "Health"},        {{0}, "", ""},
        {{0, 1}, "", ""},               {{0, 5}, "Multiple", "Multi"},    {{5, 0}, "Multiple", "Multi"},
        {{3, 4, 7}, "Multiple", "Multi"}, {{-1}, "", ""},
    };
    for (const Case& c : cases) {
        QList<EventRow> rows;
        for (int t : c.types) rows << row(kDay, t);
        const QMap<QDate, Mark> marks = marksOf(rows);
        EXPECT_EQ(marks.value(kDay).style, c.style) << c.types.size();
        EXPECT_EQ(marks.value(kDay).text, c.text);
        // value() returns a default Mark for a missing key, so this separate check is what proves
        // that an unmarked day has no entry at all.
        EXPECT_EQ(marks.contains(kDay), !c.style.isEmpty());
    }
}

TEST(CalendarRules, NamesColoursAndTimeTexts) {
    // The position in the list is the event type number (2 is Meet, 5 is Note), so inserting a
    // name would shift the types after it. "Multiple" at the end marks a day, not an event.
    EXPECT_EQ(StyleArray(), (QStringList{"", "", "Meet", "Goal", "Meeting", "Note", "Health", "Vacation", "Multiple"}));
    EXPECT_EQ(filterEntries().size(), 7);
    EXPECT_EQ(addMenuCaption(4), "Add M&eeting");
    EXPECT_EQ(dayColor(4), 0x0000FFu);
    EXPECT_EQ(dayColor(6), 0xFF0000u);
    // The day view pads the hour and joins AM to it, while the editor does neither. The parser
    // below has to read both forms back.
    EXPECT_EQ(dayViewTimeText(QTime(8, 0), true), "08:00AM");
    EXPECT_EQ(dayViewTimeText(QTime(20, 15), false), "20:15");
    EXPECT_EQ(editorTimeText(QTime(8, 0), true), "8:00 AM");
    struct Parse {
        const char* text;
        QTime time;
    } parses[] = {{"9:30", QTime(9, 30)},       {"1:30PM", QTime(13, 30)}, {"1:30 pm", QTime(13, 30)},
                  {"08:00AM", QTime(8, 0)},     {"12:00 AM", QTime(0, 0)}, {"8:00:00 PM", QTime(20, 0)},
                  {"x", QTime()},               {"", QTime()}};
    for (const Parse& p : parses) {
        const auto t = parseTimeText(QString::fromLatin1(p.text));
        // A failed parse becomes an invalid QTime, which is what "x" and the empty text expect.
        // Midnight, from "12:00 AM", is a valid time and so stays distinct from a failure.
        EXPECT_EQ(t.value_or(QTime()), p.time) << p.text;
    }
}

TEST(CalendarRules, HealthValuesFromTypedText) {
    struct Case {
        const char* text;
        // The leading number counts and the text after it is dropped, so "148.5lb" gives 148.5.
        // Text without a number gives 0, but blank text gives an invalid QVariant, meaning no
        // value was entered.
        QVariant value;
    } cases[] = {{"72 bpm", 72.0}, {"abc", 0.0}, {"", QVariant()}, {"   ", QVariant()}, {" 7.5", 7.5},
                 {"148.5lb", 148.5}, {".5", 0.5}, {"-3", -3.0}};
    for (const Case& c : cases) {
        const QVariant v = healthValue(QString::fromLatin1(c.text));
        EXPECT_EQ(v.isValid(), c.value.isValid()) << c.text;
        if (c.value.isValid()) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value.toDouble()) << c.text;
        }
    }
}

TEST(CalendarRules, DayEntriesShowDefaultsAndAdjustWithoutWriting) {
    CalendarOptions options;
    // The array holds start and end times in turn, so even slots are starts and odd slots are
    // ends.
    for (size_t i = 0; i < options.times.size(); ++i) options.times[i] = i % 2 ? QTime(21, 0) : QTime(5, 0);
    EventRow r = row(kDay, 5);
    // An end before its start is replaced by the start plus one hour: 10:00 to 9:00 becomes 10:00
    // to 11:00, and adjusted is set.
    r.start = QTime(10, 0);
    r.end = QTime(9, 0);
    DayEntry e = dayEntryOf(r, options);
    EXPECT_TRUE(e.adjusted);
    EXPECT_EQ(e.end, QTime(11, 0));
    EXPECT_EQ(e.text, "Note"); // no comment: the style name
    // An equal end is moved too, but 23:15 plus an hour would pass midnight, so the end stops at
    // 23:59.
    r.start = QTime(23, 15);
    r.end = QTime(23, 15);
    EXPECT_EQ(dayEntryOf(r, options).end, QTime(23, 59));
    // Missing times take the type's defaults, here 5:00 and 21:00. Filling in a default does not
    // count as an adjustment.
    r.start.reset();
    r.end.reset();
    r.comment = "Bring the forms";
    // Whether there is a comment is kept in a flag beside the text, so both are set together.
    r.commentNull = false;
    e = dayEntryOf(r, options);
    EXPECT_FALSE(e.adjusted);
    EXPECT_EQ(e.start, QTime(5, 0));
    EXPECT_EQ(e.end, QTime(21, 0));
    EXPECT_EQ(e.text, "Bring the forms");
    EXPECT_EQ(dayListLine(e, true), "05:00AM Bring the forms\r\n");
    EXPECT_EQ(dayMark({e}).style, "Note");
    // Two entries of the same type already count as multiple. The text here is the full word,
    // where marksOf gives "Multi".
    EXPECT_EQ(dayMark({e, e}).text, "Multiple");
}

TEST(CalendarRules, AddQuestionHasSevenLines) {
    // Seven counts the lines that have text; the two blank lines between the paragraphs are extra.
    const QString q = addQuestion("Note", "12/07/2026", "8:00 AM");
    EXPECT_EQ(q, "There is already a Note record for 12/07/2026 at 8:00 AM\r\n"
                 "If you add a new Note, the start and end times will be incremented by 15 minutes.\r\n"
                 "You should adjust those times to what you need.\r\n\r\n"
                 "Do you wish to add a new Note record?\r\n\r\n"
                 "Yes = Add new Note\r\nNo = Edit existing record\r\nCancel = do nothing\r\n");
}

TEST_F(CalendarTest, OptionsDefaultWhenNullAndStartMonth) {
    // Nothing has been set for this swimmer yet, so the values come from the fallbacks: 5:00,
    // 21:00 and January.
    CalendarOptions o = GetOptions(userDb(), a);
    EXPECT_EQ(o.times[0], QTime(5, 0));
    EXPECT_EQ(o.times[1], QTime(21, 0));
    EXPECT_EQ(o.defaultStart(Health), QTime(5, 0));
    EXPECT_EQ(o.defaultEnd(Health), QTime(21, 0));
    EXPECT_EQ(o.firstMonth, 1);
    // StartMonth is stored counting from zero, so 8 is read back as month 9. Only the Note columns
    // are filled, which lets the Goal check below show that each type falls back by itself.
    userDb().execute("UPDATE ATHLETE SET StartMonth = 8, StartNote = ?, EndNote = ? WHERE Athlete = ?",
                     {storedTime(QTime(8, 0)), storedTime(QTime(8, 30)), a});
    o = GetOptions(userDb(), a);
    EXPECT_EQ(o.firstMonth, 9);
    EXPECT_EQ(o.defaultStart(Note), QTime(8, 0));
    EXPECT_EQ(o.defaultEnd(Note), QTime(8, 30));
    EXPECT_EQ(o.defaultStart(Goal), QTime(5, 0));
}

TEST_F(CalendarTest, FilterSelectsRows) {
    event(a, kDay, 5, "08:00", "08:15");
    event(b, kDay, 5, "09:00", "09:15");
    event(77, kDay.addDays(1), 2, "07:00", "17:00", "Other meet"); // a meet: Athlete holds its number
    event(a, kDay.addDays(2), 0, "05:30", "07:00");
    // Swimmer b's note is left out throughout, so -1 finds a's two events and the meet. Filter 0
    // also gives 3: it means no filter rather than events of type 0.
    struct Case {
        int filter;
        int count;
    } cases[] = {{-1, 3}, {2, 1}, {5, 1}, {3, 0}, {0, 3}};
    for (const Case& c : cases) EXPECT_EQ(loadEvents(userDb(), a, c.filter).size(), c.count) << c.filter;
    // A range reads only its dates, bounds inclusive.
    EXPECT_EQ(loadEvents(userDb(), a, -1, kDay.addDays(1), kDay.addDays(2)).size(), 2);
    EXPECT_EQ(loadEvents(userDb(), a, -1, kDay, kDay).size(), 1);
}

TEST_F(CalendarTest, SaveEventRules) {
    script().clear();
    EventInput in;
    in.type = Note;
    in.date = kDay;
    in.startText = "8:00";
    // An end equal to the start is accepted and stored as typed. The one-hour correction belongs
    // to dayEntryOf, not to saving.
    in.endText = "8:00";
    in.comment = "Same start and end";
    SaveOutcome out = saveEvent(userDb(), a, in);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    const auto saved = eventById(userDb(), out.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->start, QTime(8, 0));
    EXPECT_EQ(saved->end, QTime(8, 0));
    EXPECT_EQ(saved->athlete, a);

    // The same type and time again is refused; another type, or another swimmer, is not.
    out = saveEvent(userDb(), a, in);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, "Invalid Start Time\r\nYou can't have two events of the same type start at the same "
                           "time on the same day.");
    EXPECT_EQ(out.focus, 0);
    EventInput meeting = in;
    meeting.type = Meeting;
    EXPECT_TRUE(saveEvent(userDb(), a, meeting).ok);
    EXPECT_TRUE(saveEvent(userDb(), b, in).ok);

    struct Refusal {
        const char* start;
        const char* end;
        const char* message;
        // 0 points at the start text, 1 at the end text and -1 at neither.
        int focus;
        bool noDate = false; // a new event without a date
    } refusals[] = {{"", "9:00", "Invalid Start Time", 0},
                    {"10:00", "", "Invalid End Time", 1},
                    {"10:00", "9:00", "Error: End Time can not be earlier than Start Time", -1},
                    {"10:00", "11:00", "Invalid Date", -1, true}};
    // Counted after the accepted saves above, so an equal count at the end shows that no refused
    // save left a row.
    const qint64 before = rows("tblEvents");
    for (const Refusal& r : refusals) {
        // Each case spoils a copy of the valid input. The starts are at 10:00 because 8:00 is
        // already taken by a note, and the duplicate refusal could hide the message being tested.
        EventInput bad = in;
        bad.startText = r.start;
        bad.endText = r.end;
        if (r.noDate) bad.date = QDate();
        out = saveEvent(userDb(), a, bad);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, r.message);
        EXPECT_EQ(out.focus, r.focus);
    }
    EXPECT_EQ(rows("tblEvents"), before);

    // A change keeps date and owner and is not a duplicate of itself.
    EventInput change = in;
    change.addNew = false;
    change.id = saved->id;
    change.startText = "8:00";
    change.endText = "9:00";
    change.comment = "Changed";
    ASSERT_TRUE(saveEvent(userDb(), a, change).ok);
    EXPECT_EQ(eventById(userDb(), saved->id)->comment, "Changed");
    EXPECT_EQ(eventById(userDb(), saved->id)->end, QTime(9, 0));
}

// An event late in the day stored ending at 11:59 PM saves again unchanged from either editor's
// text; a time typed anew still keeps to 15-minute steps.
TEST_F(CalendarTest, AChangedEventKeepsTheTimesItWasOpenedWith) {
    EventInput in;
    in.type = Note;
    in.date = kDay;
    in.startText = "23:30";
    in.endText = "23:30";
    const SaveOutcome added = saveEvent(userDb(), a, in);
    ASSERT_TRUE(added.ok);
    CalendarOptions options;
    // The stored 23:30 to 23:30 is shown with a corrected end, capped at 23:59 because an hour
    // more would pass midnight.
    const DayEntry shown = dayEntryOf(*eventById(userDb(), added.id), options);
    ASSERT_TRUE(shown.adjusted);
    // This puts 23:59 in the table, which is not on a 15-minute step. Saving the event again would
    // then be refused if unchanged times were not exempt from that rule.
    storeAdjustedEnd(userDb(), added.id, shown.end);
    ASSERT_EQ(eventById(userDb(), added.id)->end, QTime(23, 59));
    script().clear();
    const struct {
        QString start, end;
        const char* message; // empty: saved
    } cases[] = {
        {editorTimeText(QTime(23, 30), true), editorTimeText(QTime(23, 59), true), ""}, // the event editor
        {dayViewTimeText(QTime(23, 30), false), dayViewTimeText(QTime(23, 59), false), ""}, // the health editor
        {"11:30 PM", "11:50 PM", "Invalid End Time"},
    };
    for (const auto& c : cases) {
        EventInput change = in;
        change.addNew = false;
        change.id = added.id;
        change.startText = c.start;
        change.endText = c.end;
        const SaveOutcome out = saveEvent(userDb(), a, change);
        EXPECT_EQ(out.message, QString::fromLatin1(c.message)) << c.end.toStdString();
        // The stored end is the same after every case: the first two write back 23:59 and the
        // third is refused before it changes the row.
        EXPECT_EQ(eventById(userDb(), added.id)->end, QTime(23, 59)) << c.end.toStdString();
    }
    // A single message shows that the two unchanged saves raised no prompt. The refused one both
    // prompts and returns "Invalid End Time".
    EXPECT_EQ(script().messages(), QStringList{"Time must be in 15 minute intervals."});
}

TEST_F(CalendarTest, DuplicateTestReadsTheTableAndKeepsMeetOwner) {
    const qint32 meet = event(55, kDay, MeetEvent, "07:00", "17:00", "Winter Classic");
    // The row holds 55 as its Athlete, yet the search for swimmer a finds it, since a meet is not
    // matched by owner. Passing the row's own ID, as in the next check, leaves it out, and 0 means
    // no duplicate.
    EXPECT_EQ(findDuplicate(userDb(), a, kDay, MeetEvent, QTime(7, 0)), meet); // any swimmer's view
    EXPECT_EQ(findDuplicate(userDb(), a, kDay, MeetEvent, QTime(7, 0), meet), 0);
    EventInput change;
    change.addNew = false;
    change.id = meet;
    change.type = MeetEvent;
    change.startText = "8:00";
    change.endText = "18:00";
    change.comment = "Winter Classic (day 1)";
    // The change sets no date, which is refused only for a new event. Although a is passed in, the
    // row must keep 55, because for a meet that column holds the meet's number.
    ASSERT_TRUE(saveEvent(userDb(), a, change).ok);
    EXPECT_EQ(eventById(userDb(), meet)->athlete, 55);
}

TEST_F(CalendarTest, MeetsMayShareAStartTimeAndARowSharingItsTimeTakesANewComment) {
    const qint32 first = event(55, kDay, MeetEvent, "07:00", "17:00", "Winter Classic");
    const qint32 second = event(56, kDay, MeetEvent, "08:00", "17:00", "Time Trial");
    EventInput change;
    change.addNew = false;
    change.id = second;
    change.type = MeetEvent;
    change.startText = "7:00";
    change.endText = "12:00";
    change.comment = "Time Trial";
    // The second meet moves from 8:00 to 7:00, exactly onto the first one's start, and is accepted
    // where a note would be refused.
    ASSERT_TRUE(saveEvent(userDb(), a, change).ok);
    // The input is reused, so type and start carry over: the first meet is saved at its own 7:00,
    // which the second now shares.
    change.id = first;
    change.endText = "17:00";
    change.comment = "Winter Classic (heats)";
    ASSERT_TRUE(saveEvent(userDb(), a, change).ok);
    EXPECT_EQ(eventById(userDb(), first)->comment, "Winter Classic (heats)");

    // Two notes of the swimmer that already share a time: a comment change is kept; moving another
    // note onto that time is still refused.
    const qint32 note = event(a, kDay, Note, "09:00", "09:30", "One");
    event(a, kDay, Note, "09:00", "09:30", "Two");
    const qint32 third = event(a, kDay, Note, "10:00", "10:30", "Three");
    EventInput retyped;
    retyped.addNew = false;
    retyped.id = note;
    retyped.type = Note;
    retyped.startText = "9:00";
    retyped.endText = "9:30";
    retyped.comment = "One, retyped";
    EXPECT_TRUE(saveEvent(userDb(), a, retyped).ok);
    // With the third note's ID the same input becomes a move from 10:00 to 9:00. The save above
    // passed because its start did not change.
    retyped.id = third;
    EXPECT_EQ(saveEvent(userDb(), a, retyped).message,
              "Invalid Start Time\r\nYou can't have two events of the same type start at the same time on the same day.");
}

TEST_F(CalendarTest, HealthValuesAreStoredAsTheirColumnsHoldThem) {
    EventInput in;
    in.type = Health;
    in.date = kDay;
    in.startText = "6:30";
    in.endText = "6:45";
    in.health = {"61.5", "7.25", "60.4", "7.6"};
    const SaveOutcome out = saveEvent(userDb(), a, in);
    ASSERT_TRUE(out.ok);
    // typeof() gives SQLite's storage class, so "integer 8" proves that the typed 7.6 was rounded
    // and stored as a whole number. The second value, 7.25, keeps its fraction.
    EXPECT_EQ(userDb().scalar("SELECT typeof(WELLNESS) || ' ' || WELLNESS FROM tblHealth WHERE ID = ?", {out.id}).toString(),
              "integer 8");
    EXPECT_DOUBLE_EQ(healthValuesOf(userDb(), out.id)[1].toDouble(), 7.25);
    EXPECT_EQ(kvrtest::dataProblems(userDb()), QStringList());
}

TEST_F(CalendarTest, HealthEventWritesBothRowsInOneTransaction) {
    EventInput in;
    in.type = Health;
    in.date = kDay;
    in.startText = "6:30";
    in.endText = "6:45";
    in.health = {"72 bpm", "abc", "", "8"};
    SaveOutcome out = saveEvent(userDb(), a, in);
    ASSERT_TRUE(out.ok);
    // Tells a missing health row from one whose values are all empty.
    bool found = false;
    HealthValues v = healthValuesOf(userDb(), out.id, &found);
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(v[0].toDouble(), 72.0);
    EXPECT_DOUBLE_EQ(v[1].toDouble(), 0.0);
    EXPECT_FALSE(v[2].isValid());
    EXPECT_EQ(v[3].toInt(), 8);
    // The health row has the same ID as its event and carries the swimmer's number itself.
    EXPECT_EQ(userDb().scalar("SELECT Athlete FROM tblHealth WHERE ID = ?", {out.id}).toInt(), a);
    EXPECT_EQ(eventById(userDb(), out.id)->type, Health);

    // A changed health event without its health row gets one under its own ID; other rows stay.
    const qint32 bare = event(a, kDay.addDays(1), Health, "06:30", "06:45");
    // Same day and time as the bare event but another swimmer's, so a write not limited to the
    // changed ID could show up in its value of 60.
    const qint32 other = event(b, kDay.addDays(1), Health, "06:30", "06:45");
    health(other, b, kDay.addDays(1), 60);
    EventInput change = in;
    change.addNew = false;
    change.id = bare;
    change.health = {"55", "", "", ""};
    ASSERT_TRUE(saveEvent(userDb(), a, change).ok);
    EXPECT_DOUBLE_EQ(healthValuesOf(userDb(), bare, &found)[0].toDouble(), 55.0);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(healthValuesOf(userDb(), other)[0].toDouble(), 60.0);

    // A health row that cannot be written leaves no event row behind.
    userDb().dropTable("tblHealth");
    const qint64 before = rows("tblEvents");
    // 6:30 is already taken on this day, so a new start gets the save past the duplicate check and
    // lets it fail on the dropped table instead.
    in.startText = "7:00";
    in.endText = "7:15";
    EXPECT_ANY_THROW(saveEvent(userDb(), a, in));
    // The event insert has to be rolled back when the health insert throws, or the calendar would
    // keep a health event without values.
    EXPECT_EQ(rows("tblEvents"), before);
}

TEST_F(CalendarTest, ChangeInPlaceWritesWhatChangedAndAMeetsTextAsItsRemarks) {
    // The number of this MEET row is stored as the Athlete of the meet events below, which is how
    // a retyped meet reaches its Remarks.
    const qint32 meetNo = addRow(userDb(), "MEET", {{"MName", "Winter Classic"}, {"Start", kDay}, {"Course", "Y"},
                                                    {"Remarks", "Bring the team tent"}},
                                 "Meet")
                              .toInt();
    // Longer than 30 characters on purpose: a meet keeps just "Winter Classic at the Lakeview" in
    // both places, while a note keeps the whole text.
    const QString text = "Winter Classic at the Lakeview Natatorium, warm-ups at seven";
    // A time or text left invalid or empty is not changed.
    struct Case {
        const char* what;
        int type;
        QTime newStart, newEnd;
        QString newText;
        QTime start, end;
        QString comment, remarks;
    };
    const Case cases[] = {
        {"a meet moved: its times alone", MeetEvent, QTime(7, 30), QTime(17, 30), {}, QTime(7, 30), QTime(17, 30),
         "Winter Classic", "Bring the team tent"},
        {"a meet stretched: its end alone", MeetEvent, {}, QTime(18, 0), {}, QTime(7, 0), QTime(18, 0),
         "Winter Classic", "Bring the team tent"},
        {"a meet retyped: 30 characters, its Remarks too", MeetEvent, {}, {}, text, QTime(7, 0), QTime(17, 0),
         text.left(30), text.left(30)},
        {"a note retyped: its text, the meet alone", Note, {}, {}, text, QTime(7, 0), QTime(17, 0), text,
         "Bring the team tent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The retyped meet overwrites Remarks, so the text is put back before each case to keep
        // the cases independent.
        userDb().execute("UPDATE MEET SET Remarks = 'Bring the team tent'");
        const qint32 id = event(c.type == MeetEvent ? meetNo : a, kDay, c.type, "07:00", "17:00", "Winter Classic");
        EntryChange change;
        if (c.newStart.isValid()) change.start = c.newStart;
        if (c.newEnd.isValid()) change.end = c.newEnd;
        if (!c.newText.isEmpty()) change.text = c.newText;
        const std::optional<QString> stored = changeInPlace(userDb(), id, change);
        // The return value is the text as stored, after any cut, so a caller can show what was
        // really kept. With only times changed there is no text to report.
        EXPECT_EQ(stored.value_or(QString()), c.newText.isEmpty() ? QString() : c.comment);
        const auto r = eventById(userDb(), id);
        EXPECT_EQ(r->comment, c.comment);
        EXPECT_EQ(r->start, c.start);
        EXPECT_EQ(r->end, c.end);
        EXPECT_EQ(userDb().scalar("SELECT Remarks FROM MEET WHERE Meet = ?", {meetNo}).toString(), c.remarks);
    }
    EntryChange retyped;
    retyped.text = text;
    // An ID without a row gives no value instead of an error.
    EXPECT_FALSE(changeInPlace(userDb(), 9999, retyped).has_value());
}

TEST_F(CalendarTest, DeleteHealthEventRemovesBothRows) {
    const qint32 h = event(a, kDay, Health, "06:30", "06:45");
    health(h, a, kDay, 55);
    const qint32 n = event(a, kDay, Note, "08:00", "08:15");
    deleteEvent(userDb(), h);
    EXPECT_EQ(rows("tblHealth"), 0);
    // The note is still there, so the delete went by ID and not by swimmer or day.
    EXPECT_EQ(rows("tblEvents"), 1);
    deleteEvent(userDb(), n);
    EXPECT_EQ(rows("tblEvents"), 0);
    // Only the opening is compared: "Event: Note on 12/07" is exactly 20 characters.
    EXPECT_EQ(deleteQuestion(row(kDay, Note), "12/07/2026", "Bring forms").left(20), "Event: Note on 12/07");
}
