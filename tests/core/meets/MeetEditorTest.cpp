/*
 * Tests saving a meet against a real user database. Each test passes a MeetRecord to SaveMeet,
 * with key 0 to add a meet or an existing key to edit one, and reads the tables back. Refusals
 * come back in the result's message and focus, while questions go through script(), whose answer
 * must be queued before the call that asks. A save also keeps the meet's calendar days, which are
 * tblEvents rows of Type 2 with the meet's key in the Athlete column. The last test works on the
 * date defaults alone, without saving a meet.
 */
#include "MeetsTestSupport.h"

#include "core/athletes/CurrentSwimmer.h"
#include <QDateTime>

#include "core/meets/DefaultEvents.h"
#include "core/meets/MeetEditor.h"
#include "core/results/Ranking.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;
using kvr::MsgResult;

namespace {

class MeetEditorTest : public MeetsTest {
protected:
    // Fills a record in memory; SaveMeet is what stores it. Without an end argument End stays an
    // invalid QDate, which is how these tests say "no end date".
    MeetRecord meet(const QString& name, const QDate& start, const QString& course = "Y", const QDate& end = {}) {
        MeetRecord r;
        r.MName = name;
        r.Start = start;
        r.End = end;
        r.Course = course;
        return r;
    }
};

TEST_F(MeetEditorTest, Refusals) {
    // The last case collides with this name and start, so the row must be there before the loop.
    addMeet("Spring Open", QDate(2024, 3, 3));
    addMeet("Other", QDate(2024, 3, 1)); // not the first meet: no defaults offered
    struct Case {
        MeetRecord input;
        const char* message;
        MeetSaveResult::Focus focus;
        bool dateForm = false; // the window adds the form of a typed date
    };
    // Since is ticked but was never given a date. It is refused with the same message as
    // unreadable text, though no noDate flag is set.
    MeetRecord noSince = meet("X", QDate(2024, 1, 1));
    noSince.useSince = true;
    // Text typed in a date box that reads as no date: refused, the box's own name said.
    const auto typedNoDate = [this](int box) {
        // Box 0 is Start, 1 End, 2 Age-up and 3 Since, as the cases below show. Box 0 also needs
        // the start cleared, because meet() has filled it, and box 3 needs Since ticked, because
        // its text counts only when the box is used.
        MeetRecord r = meet("X", QDate(2024, 1, 1));
        r.noDate[box] = true;
        r.useSince = box == 3;
        if (box == 0) r.Start = QDate();
        return r;
    };
    MeetRecord sinceNotUsed = typedNoDate(3);
    // The flag for the unreadable text stays set while the box is unticked, so this record passes
    // the date checks and gets as far as the duplicate check. Its lower-case name shows that
    // duplicates are found whatever the case.
    sinceNotUsed.useSince = false;
    sinceNotUsed.MName = "spring open";
    sinceNotUsed.Start = QDate(2024, 3, 3);
    // A name of three spaces counts as missing. An invalid start alone gives "Start Date is
    // required.", while the same invalid start with noDate[0] set gives "Invalid Start Date", so
    // the flag tells an empty box from an unreadable one.
    const Case cases[] = {
        {meet("   ", QDate(2024, 1, 1)), "Meet Name is required.", MeetSaveResult::Name},
        {meet("X", QDate(2024, 1, 1), ""), "Please select a course", MeetSaveResult::Course},
        {meet("X", QDate()), "Start Date is required.", MeetSaveResult::Start},
        {noSince, "Invalid Since Date", MeetSaveResult::Since, true},
        {typedNoDate(0), "Invalid Start Date", MeetSaveResult::Start, true},
        {typedNoDate(1), "Invalid End Date", MeetSaveResult::End, true},
        {typedNoDate(2), "Invalid Age-up Date", MeetSaveResult::AgeUp, true},
        {typedNoDate(3), "Invalid Since Date", MeetSaveResult::Since, true},
        // The since box is not used: its text is not looked at.
        {sinceNotUsed,
         "There is already a meet named 'spring open with a start date of Mar 03, 2024\r"
         "Duplicates are not allowed so please change the meet name or start date.",
         MeetSaveResult::None},
    };
    for (const Case& c : cases) {
        const MeetSaveResult r = SaveMeet(db(), s(), script(), {}, 0, c.input);
        EXPECT_FALSE(r.saved) << c.message;
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        EXPECT_EQ(r.focus, c.focus) << c.message;
        EXPECT_EQ(r.dateForm, c.dateForm) << c.message;
    }
    // Just the two meets added at the top are there, and nothing was asked: a refusal is returned
    // to the caller, not shown through script().
    EXPECT_EQ(count("MEET"), 2);
    EXPECT_EQ(script().calls().size(), 0);
}

TEST_F(MeetEditorTest, CalendarDaysKeepTheUsersTimesAndTakeTheSwimmersDefaultTimes) {
    // The swimmer's default meet times, as the athlete form stores them: times on the zero date.
    const QDate zero(1899, 12, 30);
    const qint32 ann = insert("ATHLETE", {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete");
    db().execute("UPDATE ATHLETE SET StartMeet = ?, EndMeet = ? WHERE Athlete = ?",
                 {QDateTime(zero, QTime(7, 30)), QDateTime(zero, QTime(17, 0)), ann});
    const std::optional<kvr::basUtil::SwimmerValues> swimmer =
        kvr::athletes::SwimmerValuesByKey(db(), ann, s().gNoDate);
    ASSERT_TRUE(swimmer);
    // SaveMeet does not look up the swimmer's times here; the caller reads them and hands them
    // over as this pair.
    const MeetDayTimes days{swimmer->dayStart, swimmer->dayEnd};
    const MeetSaveResult added = SaveMeet(db(), s(), script(), days, 0, meet("Spring", QDate(2024, 3, 3), "Y", QDate(2024, 3, 4)));
    ASSERT_TRUE(added.saved);
    // Gives one string a day in date order, such as "03-03 07:30-17:00 Spring", so one comparison
    // covers the date, both times and the comment. The query runs again at each call, so the same
    // lambda serves after each save.
    auto times = [&] {
        QStringList out;
        kvr::db::RowSet rows = db().openRowSet("SELECT \"DATE\", StartTime, EndTime, Comment FROM tblEvents"
                                               " WHERE Type = 2 AND Athlete = ? ORDER BY \"DATE\"", {added.meet});
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            out << rows.value(0).toDate().toString("MM-dd") + " " + rows.value(1).toDateTime().toString("hh:mm") + "-" +
                       rows.value(2).toDateTime().toString("hh:mm") + " " + rows.value(3).toString();
        return out;
    };
    EXPECT_EQ(times(), (QStringList{"03-03 07:30-17:00 Spring", "03-04 07:30-17:00 Spring"}));

    // The user moves the first day in the calendar; saving the meet again keeps it.
    db().execute("UPDATE tblEvents SET StartTime = ?, Comment = 'Heats' WHERE Type = 2 AND Athlete = ? AND \"DATE\" < ?",
                 {QDateTime(zero, QTime(9, 0)), added.meet, QDate(2024, 3, 4)});
    // Loading the stored record keeps the fields this test does not name as they are in the
    // database.
    MeetRecord edit = *loadMeet(db(), added.meet);
    edit.Location = "Pool";
    // The default times are passed again on purpose: 07:30 must not replace the 09:00 set by hand.
    ASSERT_TRUE(SaveMeet(db(), s(), script(), days, added.meet, edit).saved);
    EXPECT_EQ(times(), (QStringList{"03-03 09:00-17:00 Heats", "03-04 07:30-17:00 Spring"}));

    // A day more and a new name: the edited day stays, the renamed default follows, the new day comes.
    edit.End = QDate(2024, 3, 5);
    edit.MName = "Spring Open";
    ASSERT_TRUE(SaveMeet(db(), s(), script(), days, added.meet, edit).saved);
    EXPECT_EQ(times(), (QStringList{"03-03 09:00-17:00 Heats", "03-04 07:30-17:00 Spring Open",
                                    "03-05 07:30-17:00 Spring Open"}));
    // The range is now 03-04 to 03-05, two days. A day edited by hand is kept only while it lies
    // within the meet, so the 09:00 row of 03-03 goes.
    edit.Start = QDate(2024, 3, 4);
    ASSERT_TRUE(SaveMeet(db(), s(), script(), days, added.meet, edit).saved);
    EXPECT_EQ(times().size(), 2);
}

TEST_F(MeetEditorTest, AddAndEditWriteTheRowAndTheCalendarDays) {
    // With a meet already on file the add below is not the first one, so no default events are
    // offered and no answer has to be queued. The last step of this test also uses this row as its
    // duplicate.
    addMeet("Existing", QDate(2020, 1, 1));
    // The spaces around the name are trimmed by the save. Both ends of the range count, so 3 to 5
    // March makes three calendar days.
    MeetRecord input = meet(" Spring ", QDate(2024, 3, 3), "YO", QDate(2024, 3, 5));
    input.Type = "HS";
    input.useSince = false;
    input.Since = QDate(2023, 1, 1); // not ticked: stored as Null
    const MeetSaveResult added = SaveMeet(db(), s(), script(), {}, 0, input);
    ASSERT_TRUE(added.saved) << added.message.toStdString();
    EXPECT_GT(added.meet, 0);
    EXPECT_FALSE(added.firstMeet);
    const auto loaded = loadMeet(db(), added.meet);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->MName, "Spring");
    EXPECT_EQ(loaded->Course, "YO");
    EXPECT_FALSE(loaded->Since.isValid());
    EXPECT_EQ(count("tblEvents WHERE Type = 2 AND Athlete = ?", {added.meet}), 3);

    // An end before the start is stored as typed with the start day alone; editing itself is no
    // duplicate, and no end date gives the start day alone too.
    MeetRecord edit = *loaded;
    edit.End = QDate(2024, 3, 1);
    ASSERT_TRUE(SaveMeet(db(), s(), script(), {}, added.meet, edit).saved);
    EXPECT_EQ(loadMeet(db(), added.meet)->End, QDate(2024, 3, 1));
    // Counted by date first: the one row left must be that of 3 March, the start, and not that of
    // the earlier end.
    EXPECT_EQ(count("tblEvents WHERE Type = 2 AND Athlete = ? AND \"DATE\" = ?", {added.meet, QDate(2024, 3, 3)}),
              1);
    EXPECT_EQ(count("tblEvents WHERE Type = 2 AND Athlete = ?", {added.meet}), 1);
    // Back to three days, so that the save without an end date has two rows to take away.
    edit.End = QDate(2024, 3, 5);
    ASSERT_TRUE(SaveMeet(db(), s(), script(), {}, added.meet, edit).saved);
    EXPECT_EQ(count("tblEvents WHERE Type = 2 AND Athlete = ?", {added.meet}), 3);
    edit.End = QDate();
    const MeetSaveResult edited = SaveMeet(db(), s(), script(), {}, added.meet, edit);
    ASSERT_TRUE(edited.saved);
    EXPECT_EQ(edited.meet, added.meet);
    EXPECT_EQ(count("tblEvents WHERE Type = 2 AND Athlete = ?", {added.meet}), 1);

    // Editing into another meet's name and start is refused.
    edit.MName = "existing";
    edit.Start = QDate(2020, 1, 1);
    // The match ignores case, so "existing" with the same start is a duplicate of the other meet.
    // The key passed in excuses the edited meet alone.
    EXPECT_FALSE(SaveMeet(db(), s(), script(), {}, added.meet, edit).saved);
}

TEST_F(MeetEditorTest, FirstMeetIsOfferedDefaultsByDate) {
    // Passed to SaveMeet as the current day, so the result does not depend on when the test runs.
    const QDate today(2024, 6, 10);
    struct Case {
        QDate start, end;
        const char* table;
    };
    // The meet's last day decides the table, and the start stands in when there is no end. A meet
    // over before today gets MTEVENT; one that ends today or later gets MTEVENTE. The third case
    // runs from 9 to 11 June, so it gets MTEVENTE although it has begun.
    const Case cases[] = {
        {today.addDays(-1), {}, "MTEVENT"},
        {today, {}, "MTEVENTE"},
        {today.addDays(-1), today.addDays(1), "MTEVENTE"},
    };
    for (const Case& c : cases) {
        // Each case needs an empty MEET table: a meet left from the round before would make the
        // next one the second, and nothing would be offered.
        db().execute("DELETE FROM MTEVENT; DELETE FROM MTEVENTE; DELETE FROM MEET");
        script().clear();
        script().answer(MsgResult::Yes);
        const MeetSaveResult r = SaveMeet(db(), s(), script(), {}, 0, meet("First", c.start, "L", c.end), today);
        ASSERT_TRUE(r.saved);
        EXPECT_TRUE(r.firstMeet);
        EXPECT_EQ(script().last().text,
                  QStringLiteral("No events have been setup for the selected Meet.\r\rDo you want KVR-E to automatically load the default events ?"));
        // The table name is put into the text because SQL cannot bind a name as a parameter; the
        // meet's key is bound.
        EXPECT_EQ(count(QString::fromLatin1(c.table) + " WHERE Meet = ?", {r.meet}), 34) << c.table;
    }
    // A second meet is offered nothing.
    script().clear();
    ASSERT_TRUE(SaveMeet(db(), s(), script(), {}, 0, meet("Second", today), today).saved);
    EXPECT_EQ(script().calls().size(), 0);
}

TEST_F(MeetEditorTest, CourseChangeRewritesResultsAndEventsAfterTheSaveAndPlacesBothCourses) {
    const qint32 swimmer = addSwimmer("Fish");
    const qint32 m1 = addMeet("Yard meet", QDate(2024, 1, 1), "Y");
    const qint32 m2 = addMeet("Other yard meet", QDate(2024, 2, 1), "Y");
    const qint32 m3 = addMeet("Short meet", QDate(2024, 3, 1), "S");
    // The event is put in both tables, so the course change can be checked in MTEVENT and in
    // MTEVENTE.
    const qint32 e1 = addEvent("MTEVENT", m1, 1);
    addEvent("MTEVENTE", m1, 1);
    // The three swims share distance and stroke, and a lower score is faster. In yards 5000 comes
    // before 6000, so yardLeft starts second; the 5500 is alone in short course.
    const qint32 moved = addResult(m1, swimmer, e1, 5000, "Y");
    const qint32 yardLeft = addResult(m2, swimmer, addEvent("MTEVENT", m2, 1), 6000, "Y");
    const qint32 shortOne = addResult(m3, swimmer, addEvent("MTEVENT", m3, 1, {}, 100, 1, "I", "F", 99, "S"), 5500, "S");
    // addResult stores rank 0, so the places have to be worked out once before a change in them
    // can be seen.
    kvr::results::rankSwimmer(db(), swimmer, true);
    ASSERT_EQ(value("SELECT Rank FROM RESULT WHERE Result = ?", {yardLeft}).toInt(), 2);

    MeetRecord edit = *loadMeet(db(), m1);
    // Y to YO keeps the letter: no question.
    edit.Course = "YO";
    ASSERT_TRUE(SaveMeet(db(), s(), script(), {}, m1, edit).saved);
    EXPECT_EQ(script().calls().size(), 0);

    // A refused save after Yes leaves the results as they were.
    edit.Course = "S";
    // The name and start of the second meet make this save a duplicate, which refuses it although
    // the question was answered with Yes.
    edit.MName = "Other yard meet";
    edit.Start = QDate(2024, 2, 1);
    script().answer(MsgResult::Yes);
    EXPECT_FALSE(SaveMeet(db(), s(), script(), {}, m1, edit).saved);
    EXPECT_EQ(script().last().text,
              QStringLiteral("You have changed this meet's Course.\rThis can result is some events having incorrect distances."
                             "  For example, a 500 Yard result would become 500 Meters.\rSaving this change will edit all "
                             "the results already on file for this meet.\rDo you still want to save this change?"));
    EXPECT_TRUE(script().last().text.contains("500 Yard result would become 500 Meters."));
    EXPECT_EQ(value("SELECT Course FROM RESULT WHERE Result = ?", {moved}).toString(), "Y");

    // No saves nothing.
    edit = *loadMeet(db(), m1);
    edit.Course = "S";
    script().answer(MsgResult::No);
    const MeetSaveResult declined = SaveMeet(db(), s(), script(), {}, m1, edit);
    EXPECT_FALSE(declined.saved);
    // An empty message sets a No apart from a refusal: there is nothing to tell the user.
    EXPECT_TRUE(declined.message.isEmpty());
    EXPECT_EQ(value("SELECT Course FROM MEET WHERE Meet = ?", {m1}).toString(), "YO");

    script().answer(MsgResult::Yes);
    ASSERT_TRUE(SaveMeet(db(), s(), script(), {}, m1, edit).saved);
    // Results and both event tables hold their own copy of the course, so each has to be rewritten
    // along with the meet.
    EXPECT_EQ(value("SELECT Course FROM RESULT WHERE Result = ?", {moved}).toString(), "S");
    EXPECT_EQ(count("MTEVENT WHERE Meet = ? AND Course <> 'S'", {m1}), 0);
    EXPECT_EQ(count("MTEVENTE WHERE Meet = ? AND Course <> 'S'", {m1}), 0);
    // Both courses placed again: the yard swim left is first, the moved swim first among short course.
    EXPECT_EQ(value("SELECT Rank FROM RESULT WHERE Result = ?", {yardLeft}).toInt(), 1);
    EXPECT_EQ(value("SELECT Rank FROM RESULT WHERE Result = ?", {moved}).toInt(), 1);
    // The save changed nothing else in this swim, which was alone in its course until the 5000
    // came in ahead of its 5500. Its new place shows that the course moved to is ranked too, not
    // just the one left.
    EXPECT_EQ(value("SELECT Rank FROM RESULT WHERE Result = ?", {shortOne}).toInt(), 2);
    EXPECT_FALSE(courseChangeQuestion("S", "L").contains("Yard"));
}

TEST_F(MeetEditorTest, AgeUpDefaultsAndDateRules) {
    db().execute("DELETE FROM OPTIONS");
    // Without an OPTIONS row the setting reads -1, which keeps "not set" apart from 0.
    EXPECT_EQ(GetDefaults(db()).MtAgeUp, -1);
    db().execute("INSERT INTO OPTIONS (MtAgeUp, MtDate) VALUES (2, ?)", {QDate(2024, 5, 1)});
    EXPECT_EQ(GetDefaults(db()).ageUp, QDate(2024, 5, 1));

    MeetRecord r;
    r.Start = QDate(2024, 3, 3);
    // With 0 and 0 a lone start date fills both empty boxes.
    applyDateRules(r, 0, 0);
    EXPECT_EQ(r.AgeUp, r.Start);
    EXPECT_EQ(r.End, r.Start);

    MeetRecord e;
    e.End = QDate(2024, 3, 5);
    // With 1 and 1 the age-up date is taken from the end; the start is empty here and cannot
    // supply it.
    applyDateRules(e, 1, 1);
    EXPECT_EQ(e.AgeUp, QDate(2024, 3, 5));

    MeetRecord k;
    k.Start = QDate(2024, 3, 3);
    k.End = QDate(2024, 3, 9);
    applyDateRules(k, 0, 5);
    EXPECT_EQ(k.End, QDate(2024, 3, 9)); // a box that holds a date is never overwritten
    EXPECT_FALSE(k.AgeUp.isValid());
}

} // namespace
