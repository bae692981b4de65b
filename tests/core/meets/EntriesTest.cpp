/*
 * Follows one swimmer's entries for a meet, from the age worked out for it, through clicks and
 * typed times, to the stored ENTRY row and the grid built from it. The fixture holds an EntryMeet
 * loaded once from the MEET row, and the entry calls work from that copy, so a test that changes
 * the row loads a new one. Clicks and typed times return a result saying what happened or what
 * must be confirmed. Best times come from the swimmer's results, converted or not as the meet's
 * course rule says.
 */
#include "MeetsTestSupport.h"

#include "core/app/basUtil.h"
#include "core/meets/Entries.h"
#include "core/results/CourseConversion.h"
#include "core/session/Options.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;

namespace {

class EntriesTest : public MeetsTest {
protected:
    void SetUp() override {
        MeetsTest::SetUp();
        kvr::sessions::GetOptions(session()); // conversion factors of a new database
        swimmer = addSwimmer("Fish", "F", QDate(1994, 6, 2), 11);
        meetKey = addMeet("Open", QDate(2005, 6, 10), "Y");
        // Must come before loadEntryMeet below: the loaded struct carries the age-up date and does
        // not follow later changes to the row.
        db().execute("UPDATE MEET SET AgeUp = ? WHERE Meet = ?", {QDate(2005, 6, 1), meetKey});
        ev100 = addEvent("MTEVENTE", meetKey, 1, {}, 100, 1, "I", "F", 99);
        ev50 = addEvent("MTEVENTE", meetKey, 2, {}, 50, 1, "I", "F", 910);
        meet = loadEntryMeet(db(), meetKey);
    }
    qint64 entries() { return count("ENTRY"); }
    // The column name is spliced into the SQL because a placeholder can stand for a value but not
    // for a column; the keys are bound as usual.
    QVariant entryField(const QString& field, qint32 event) {
        return value(QStringLiteral("SELECT %1 FROM ENTRY WHERE MtEvent = ? AND Athlete = ?").arg(field),
                     {event, swimmer});
    }
    qint32 swimmer = 0, meetKey = 0, ev100 = 0, ev50 = 0;
    EntryMeet meet;
};

TEST_F(EntriesTest, AgeForTheMeet) {
    // On 1 June 2005 the birthday of 2 June is still a day away, so the age is 10 although 11 is
    // stored. Without an age-up date the stored age is used, and with neither birth date nor
    // stored age the result is 0.
    EXPECT_EQ(swimmerAge(QDate(1994, 6, 2), 11, QDate(2005, 6, 1)), 10);
    EXPECT_EQ(swimmerAge(QDate(1994, 6, 2), 11, QDate()), 11);
    EXPECT_EQ(swimmerAge(QDate(), 0, QDate(2005, 6, 1)), 0);
    const QList<SwimmerRow> swimmers = GetAthletes(db(), meet);
    ASSERT_EQ(swimmers.size(), 1);
    EXPECT_EQ(swimmers[0].age, 10);
    EXPECT_EQ(meet.mCourse, "Y");
    EXPECT_EQ(meet.mAgeUpDate, QDate(2005, 6, 1));
    EXPECT_FALSE(meet.mUseSince);
}

TEST_F(EntriesTest, EligibilityByAgeAndSex) {
    // Clears the fixture's two events so that the numbers 1 to 7 below belong to this test alone.
    db().execute("DELETE FROM MTEVENTE");
    struct Ev {
        int number, loHi;
        const char* sex;
    };
    // The age code holds the low age times 100 plus the high age: 1112 is 11 to 12, 8 is 8 and
    // under, 1399 is 13 and over, and 99 is open to all ages. Sex X takes both sexes, which is why
    // event 6 appears in each list below.
    for (const Ev& e :
         {Ev{1, 99, "F"}, Ev{2, 1112, "F"}, Ev{3, 8, "F"}, Ev{4, 1399, "F"}, Ev{5, 99, "M"}, Ev{6, 99, "X"}})
        addEvent("MTEVENTE", meetKey, e.number, {}, 100, 1, "I", e.sex, e.loHi);
    addEvent("MTEVENTE", meetKey, 7, {}, 200, 1, "R", "F", 99); // relays are not entered here
    auto listed = [&](int age, const char* sex) {
        QStringList out;
        // The rows of the swimmer's entry grid.
        for (const EntryGridRow& r : entryGridRows(db(), session(), meet, swimmer, age, sex))
            out << QString::number(r.event.MtEv);
        return out.join(',');
    };
    EXPECT_EQ(listed(12, "F"), "1,2,6");
    EXPECT_EQ(listed(11, "F"), "1,2,6");
    EXPECT_EQ(listed(8, "F"), "1,3,6");
    EXPECT_EQ(listed(1, "F"), "1,3,6");
    EXPECT_EQ(listed(13, "F"), "1,4,6");
    EXPECT_EQ(listed(40, "F"), "1,4,6");
    // Age 0 means the age is unknown, so no age group shuts the swimmer out and the sex alone
    // decides: 5 is the one individual event missing.
    EXPECT_EQ(listed(0, "F"), "1,2,3,4,6");
    EXPECT_EQ(listed(12, "M"), "5,6");
}

TEST_F(EntriesTest, ClicksEnterRemoveAndMarkExhibition) {
    // The same click works both ways: it adds an entry when there is none and removes it when
    // there is one. A new entry starts with no time, no mark and the meet's course.
    EntryClick c = clickEntered(db(), meet, swimmer, ev100);
    ASSERT_EQ(c.kind, EntryClick::Added);
    EXPECT_EQ(entryField("Score", ev100).toInt(), 0);
    EXPECT_EQ(entryField("Misc", ev100).toString(), "");
    EXPECT_EQ(entryField("Ex", ev100).toString(), "");
    EXPECT_EQ(entryField("Course", ev100).toString(), "Y");
    EXPECT_EQ(clickEntered(db(), meet, swimmer, ev100).kind, EntryClick::Removed); // no time: no question
    EXPECT_EQ(entries(), 0);

    // Marking an event not yet entered also enters it. The second click takes off the mark but
    // keeps the entry, so the count stays at 1.
    ASSERT_EQ(clickExhib(db(), meet, swimmer, ev50).kind, EntryClick::Added);
    EXPECT_EQ(entryField("Ex", ev50).toString(), "X");
    ASSERT_EQ(clickExhib(db(), meet, swimmer, ev50).kind, EntryClick::ExhibChanged);
    EXPECT_EQ(entryField("Ex", ev50).toString(), "");
    EXPECT_EQ(entries(), 1);

    // A timed entry is removed only once confirmed.
    ASSERT_TRUE(typeEntryTime(db(), meet, swimmer, getEvent(db(), false, ev50), "35.20").ok);
    c = clickEntered(db(), meet, swimmer, ev50);
    EXPECT_EQ(c.kind, EntryClick::ConfirmRemove);
    EXPECT_EQ(c.text, QStringLiteral("This entry has an entry time.\r\rDo you still want to remove it?"));
    EXPECT_EQ(entries(), 1);
    // The function does not ask by itself: it hands back the question, and the caller repeats the
    // click with true once the user has agreed.
    EXPECT_EQ(clickEntered(db(), meet, swimmer, ev50, true).kind, EntryClick::Removed);
    EXPECT_EQ(entries(), 0);
}

TEST_F(EntriesTest, TypedTimes) {
    const EventRow event = getEvent(db(), false, ev100);
    // Times are stored in hundredths of a second: 1:05.32 is 65.32 seconds, so 6532. With no
    // course letter typed, the meet's Y is taken.
    TypedEntry t = typeEntryTime(db(), meet, swimmer, event, "1:05.32");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(entryField("Score", ev100).toInt(), 6532);
    EXPECT_EQ(entryField("Course", ev100).toString(), "Y");
    EXPECT_EQ(t.cellText, " 1:05.32Y");

    // A leading X sets the exhibition mark and a trailing letter replaces the meet's course for
    // this entry.
    t = typeEntryTime(db(), meet, swimmer, event, "X1:05.32L");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(entryField("Course", ev100).toString(), "L");
    EXPECT_EQ(entryField("Ex", ev100).toString(), "X");

    // No time is stored as score 0 with N in Misc, which keeps it apart from a new entry, whose
    // Misc is empty. The existing row is changed, so there is still one entry.
    t = typeEntryTime(db(), meet, swimmer, event, "nt");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(entryField("Misc", ev100).toString(), "N");
    EXPECT_EQ(entryField("Score", ev100).toInt(), 0);
    EXPECT_EQ(t.cellText, "NT");
    EXPECT_EQ(entries(), 1);

    EXPECT_EQ(typeEntryTime(db(), meet, swimmer, event, "DQ").message, "Invalid Entry");
    // A decimal comma is answered with the point the time takes.
    EXPECT_EQ(typeEntryTime(db(), meet, swimmer, event, "1:05,43").message,
              "Invalid Entry\rA time takes a point before its hundredths: 1:05.43");
    // Empties the record of message boxes, so the list checked below holds just the one for this
    // time. It is shown in addition to the returned message.
    script().clear();
    EXPECT_EQ(typeEntryTime(db(), meet, swimmer, event, "7.5").message, "Invalid Entry");
    EXPECT_EQ(script().messages(), QStringList{"Time entered is too low."});
    // The refused texts left the row as the last accepted one, nt, had set it.
    EXPECT_EQ(entryField("Misc", ev100).toString(), "N");
}

TEST_F(EntriesTest, EntryStore) {
    ASSERT_TRUE(UpdateEntryScore(db(), meetKey, "Y", "", ev100, "I", 6000, 0, "X", swimmer).ok);
    EXPECT_EQ(entryField("Course", ev100).toString(), ""); // a new row takes the course as given
    ASSERT_TRUE(UpdateEntryScore(db(), meetKey, "Y", "", ev100, "I", 5900, 0, "", swimmer).ok);
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(entryField("Score", ev100).toInt(), 5900);
    EXPECT_EQ(entryField("Course", ev100).toString(), "Y"); // a changed row takes the default
    EXPECT_EQ(entryField("Ex", ev100).toString(), "X");     // "" never clears the mark
    // Code 4 is stored as N. The S given here is passed over, because a changed row takes the
    // default course Y.
    ASSERT_TRUE(UpdateEntryScore(db(), meetKey, "Y", "S", ev100, "I", 0, 4, "", swimmer).ok);
    EXPECT_EQ(entryField("Misc", ev100).toString(), "N");
    EXPECT_EQ(entryField("Course", ev100).toString(), "Y");

    EXPECT_EQ(UpdateEntryScore(db(), 0, "Y", "", ev50, "I", 6000, 0, "", swimmer).message, "Can't add Entry");

    // A store refused by the database answers false.
    EXPECT_FALSE(AddNewEntry(db(), meetKey, 0, "Y", ev100, "I", 0, "", "", swimmer));
    EXPECT_EQ(entries(), 1);
    EXPECT_FALSE(MeetHasResults(db(), meetKey));
    addResult(meetKey, swimmer, 4242, 6000);
    EXPECT_TRUE(MeetHasResults(db(), meetKey));
    EXPECT_TRUE(EventHasResults(db(), 4242));
    EXPECT_FALSE(EventHasResults(db(), ev100));

    // The swimmer's entries of a kind in the meet are counted: none, one, then three.
    EXPECT_EQ(EntryExists(db(), swimmer, meetKey, "R"), 0);
    EXPECT_EQ(EntryExists(db(), swimmer, meetKey, "I"), 1);
    ASSERT_TRUE(UpdateEntryScore(db(), meetKey, "Y", "", ev50, "I", 3000, 0, "", swimmer).ok);
    const qint32 ev200 = addEvent("MTEVENTE", meetKey, 9, {}, 200, 1, "I", "F", 99);
    ASSERT_TRUE(UpdateEntryScore(db(), meetKey, "Y", "", ev200, "I", 0, 4, "", swimmer).ok);
    EXPECT_EQ(EntryExists(db(), swimmer, meetKey, "I"), 3);
    // A neighbouring swimmer or meet key must find nothing, which shows that the count is limited
    // by both.
    EXPECT_EQ(EntryExists(db(), swimmer + 1, meetKey, "I"), 0);
    EXPECT_EQ(EntryExists(db(), swimmer, meetKey + 1, "I"), 0);
}

TEST_F(EntriesTest, ThePinnedMeetKeepsItsEventsAndStore) {
    const qint32 other = addMeet("Other", QDate(2005, 7, 1), "L");
    addEvent("MTEVENTE", other, 1, {}, 100, 1, "I", "F", 99);
    workspace().setCurrentMeet(other); // the meets list moved on
    // Both meets have a 100 numbered 1, so an entry call that followed the workspace's current
    // meet would store under the other one. The meet passed in decides instead.
    ASSERT_EQ(clickEntered(db(), meet, swimmer, ev100).kind, EntryClick::Added);
    EXPECT_EQ(count("ENTRY WHERE Meet = ?", {meetKey}), 1);
    EXPECT_EQ(count("ENTRY WHERE Meet = ?", {other}), 0);
    const QList<EntryGridRow> rows = entryGridRows(db(), s(), meet, swimmer, 10, "F");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].event.Meet, meetKey);
    EXPECT_TRUE(rows[0].entered);
}

TEST_F(EntriesTest, BestTimesByTheMeetsCourseRule) {
    const qint32 past = addMeet("Past", QDate(2005, 1, 1), "L");
    const qint32 recent = addMeet("Recent", QDate(2005, 5, 1), "Y");
    addResult(past, swimmer, 1, 6000, "L", 100, 1);
    addResult(recent, swimmer, 2, 6400, "Y", 100, 1);
    addResult(recent, swimmer, 3, 3000, "Y", 50, 1);

    const qint32 lcm = kvr::results::ConvertTime(session().gConvert, 100, 6000, 1, "L", "Y");
    // The conversion has to beat the 6400 swum in yards; otherwise the next checks could not tell
    // which of the two swims was chosen.
    ASSERT_LT(lcm, 6400);
    QList<EntryGridRow> rows = entryGridRows(db(), s(), meet, swimmer, 10, "F");
    ASSERT_EQ(rows.size(), 2);
    // Rows follow the event number, so row 0 is the 100 and row 1 the 50. The apostrophe after Y
    // marks a time converted from another course.
    EXPECT_EQ(rows[0].bestTime, kvr::basUtil::ScoreToTime(lcm, true) + "Y'");
    EXPECT_EQ(rows[1].bestTime, kvr::basUtil::ScoreToTime(3000, true) + "Y");

    db().execute("UPDATE MEET SET Course = 'YO' WHERE Meet = ?", {meetKey});
    // With YO only swims in yards count, so the slower 6400 wins and carries no apostrophe.
    EntryMeet only = loadEntryMeet(db(), meetKey);
    rows = entryGridRows(db(), s(), only, swimmer, 10, "F");
    EXPECT_EQ(rows[0].bestTime, kvr::basUtil::ScoreToTime(6400, true) + "Y");

    // Since the recent meet: the long-course swim no longer counts.
    db().execute("UPDATE MEET SET Course = 'Y', Since = ? WHERE Meet = ?", {QDate(2005, 4, 1), meetKey});
    // The cut-off of 1 April leaves out the swim of 1 January and keeps the one of 1 May.
    EntryMeet since = loadEntryMeet(db(), meetKey);
    rows = entryGridRows(db(), s(), since, swimmer, 10, "F");
    EXPECT_EQ(rows[0].bestTime, kvr::basUtil::ScoreToTime(6400, true) + "Y");
    // Built with an empty last argument, so no starting date applies and the January swim counts
    // again.
    const BestTimes all(db(), s(), swimmer, {});
    EXPECT_EQ(GetBestTimeByCourse(all, 200, 1, "Y").TimeText, "NT");
    // The last argument decides whether a converted time gets its apostrophe; with false the same
    // time ends in a plain Y.
    EXPECT_EQ(GetBestTimeConverted(all, 100, 1, "Y", false).TimeText, kvr::basUtil::ScoreToTime(lcm, true) + "Y");
    // Swum in yards: no mark; in long course: converted and marked, or by course alone.
    EXPECT_EQ(GetBestTimeConverted(all, 50, 1, "Y", true).TimeText, kvr::basUtil::ScoreToTime(3000, true) + "Y");
    EXPECT_EQ(GetBestTimeByCourse(all, 100, 1, "L").TimeText, kvr::basUtil::ScoreToTime(6000, true) + "L");
    // A lookup by course never converts: swims exist in L and Y, but S still answers NT.
    EXPECT_EQ(GetBestTimeByCourse(all, 100, 1, "S").TimeText, "NT");
}

TEST_F(EntriesTest, GridShowsEntryTimesAndMarks) {
    ASSERT_TRUE(typeEntryTime(db(), meet, swimmer, getEvent(db(), false, ev50), "X35.20").ok);
    const QList<EntryGridRow> rows = entryGridRows(db(), s(), meet, swimmer, 10, "F");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].entered);
    EXPECT_TRUE(rows[0].customTime.isEmpty());
    EXPECT_TRUE(rows[1].entered);
    EXPECT_TRUE(rows[1].exhib);
    // The time is padded to eight characters before the course letter, so short and long times
    // line up in the grid. The typed X is not repeated in the text; it shows as the exhib flag.
    EXPECT_EQ(rows[1].customTime, "   35.20Y");
    EXPECT_EQ(rows[1].bestTime, "NT");
}

} // namespace
