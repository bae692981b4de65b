/*
 * Tests the list of meets and the actions started from it. GetMeets reads the meets by filter and
 * sort order, and small helpers then pick a row of that list by letter, by key or after a
 * deletion. DeleteMeetAsked and MergeMeets ask through script(), so an answer must be queued
 * first, and then change the meet together with the rows that refer to it. DeleteOneMeet does the
 * deletion without a question.
 */
#include "MeetsTestSupport.h"

#include "core/meets/MeetList.h"
#include "core/results/Ranking.h"

using namespace kvr::meets;
using meetstest::MeetsTest;
using kvrtest::script;
using kvr::MsgResult;

namespace {

// Keeps the order of the rows, so one comparison checks both which meets are listed and how they
// are sorted.
QStringList names(const QList<MeetRow>& rows) {
    QStringList out;
    for (const MeetRow& r : rows) out << r.MName;
    return out;
}

class MeetListTest : public MeetsTest {};

TEST_F(MeetListTest, GoalsMeetsAreKnownByTypeAloneSoAMeetOnNewYearsDay1990IsListed) {
    // The two meets of type G have different dates and both stay out. New Year Splash shares 1
    // January 1990 with one of them and is listed, because its type is not G.
    addMeet("Goals - Yard Pools", QDate(2000, 1, 1), "Y", "G");
    addMeet("Old goals", QDate(1990, 1, 1), "Y", "G");
    addMeet("New Year Splash", QDate(1990, 1, 1), "Y");
    addMeet("Spring", QDate(2005, 3, 1), "YO", "HS");
    EXPECT_EQ(names(GetMeets(db(), {}, "MName")), (QStringList{"New Year Splash", "Spring"}));
}

TEST_F(MeetListTest, FiltersByCourseLetterTypeAndSinceDate) {
    const QDate today(2024, 6, 10);
    addMeet("Yards", QDate(2024, 6, 1), "Y", "HS");
    addMeet("Yards only", QDate(2024, 6, 8), "YO");
    addMeet("Short", QDate(2024, 6, 9), "S", "HS");
    addMeet("Long", QDate(2024, 6, 10), "L");

    MeetFilter f;
    // The since rule below is measured from this day, not from the clock.
    f.today = today;
    // Index 1 takes in Y and YO, which share their first letter. Index 0 filters by no course.
    f.courseIndex = 1;
    EXPECT_EQ(names(GetMeets(db(), f, "MName")), (QStringList{"Yards", "Yards only"}));
    f.courseIndex = 0;
    // Typed in lower case while the meets store HS: the type is matched whatever the case.
    f.meetType = "hs";
    EXPECT_EQ(names(GetMeets(db(), f, "MName")), (QStringList{"Short", "Yards"}));
    f.meetType.clear();

    // Since today or yesterday filters nothing; two days ago keeps the meets on or after it.
    f.useSince = true;
    f.since = today.addDays(-1);
    // Applied as a filter, 9 June would leave out the meets of 1 and 8 June; four rows show that
    // it is ignored.
    EXPECT_EQ(GetMeets(db(), f, "MName").size(), 4);
    f.since = today.addDays(-2);
    // The day itself counts: Yards only is on 8 June and stays, Yards on 1 June goes.
    EXPECT_EQ(names(GetMeets(db(), f, "MName")), (QStringList{"Long", "Short", "Yards only"}));
    // The date stays in the filter, but without the tick it has no effect.
    f.useSince = false;
    EXPECT_EQ(GetMeets(db(), f, "MName").size(), 4);
}

TEST_F(MeetListTest, TypedMeetTypeIsBoundNotSpliced) {
    addMeet("Quoted", QDate(2024, 1, 1), "Y", "O'B");
    addMeet("Other", QDate(2024, 1, 2), "Y", "X");
    MeetFilter f;
    // Inside a quoted SQL text this apostrophe would end the text early. As a bound value it is an
    // ordinary character and matches the stored type.
    f.meetType = "O'B";
    EXPECT_EQ(names(GetMeets(db(), f, "MName")), QStringList{"Quoted"});
    // As part of the statement this text would change its condition. Bound, it is just a type that
    // no meet has, so the list is empty.
    f.meetType = "' OR '1'='1";
    EXPECT_TRUE(GetMeets(db(), f, "MName").isEmpty());
}

TEST_F(MeetListTest, SortOrdersFollowHeaderClicks) {
    addMeet("B", QDate(2024, 1, 2), "S");
    addMeet("a", QDate(2024, 1, 3), "Y");
    addMeet("C", QDate(2024, 1, 1), "Y");

    // The state of a newly opened list: newest meet first, with column 1 as the sorted one.
    MeetSort sort = MeetSort::opening();
    EXPECT_EQ(sort.mSortOrder, "Start Desc");
    EXPECT_EQ(sort.mSortedColumn, 1);
    EXPECT_EQ(names(GetMeets(db(), {}, sort.mSortOrder)), (QStringList{"a", "B", "C"}));
    ASSERT_TRUE(sort.clickHeader(1)); // first click after opening: oldest first
    EXPECT_EQ(names(GetMeets(db(), {}, sort.mSortOrder)), (QStringList{"C", "B", "a"}));
    ASSERT_TRUE(sort.clickHeader(2));
    EXPECT_EQ(sort.mSortOrder, "Course,Start Desc");
    // Within a course the newest comes first: B is the one S meet, then a of 3 January goes before
    // C of 1 January.
    EXPECT_EQ(names(GetMeets(db(), {}, sort.mSortOrder)), (QStringList{"B", "a", "C"}));
    // These columns have no sort order. A click there returns false and leaves the sorted column
    // at 2.
    for (int column : {3, 4, 5, 6, 7}) EXPECT_FALSE(sort.clickHeader(column));
    EXPECT_EQ(sort.mSortedColumn, 2);
    ASSERT_TRUE(sort.clickHeader(0));
    // The name order ignores case; by character code the lower-case a would come last.
    EXPECT_EQ(names(GetMeets(db(), {}, sort.mSortOrder)), (QStringList{"a", "B", "C"}));
    ASSERT_TRUE(sort.clickHeader(1)); // continues from the last direction: newest first
    // Column 1 was last sorted oldest first, and the clicks on columns 2 and 0 since then have not
    // reset that, so this click turns it round.
    EXPECT_EQ(sort.mSortOrder, "Start Desc");
}

TEST_F(MeetListTest, LetterBarAndCurrentMeet) {
    addMeet("Alpha", QDate(2024, 1, 1));
    const qint32 mid = addMeet("midwinter", QDate(2024, 1, 2));
    addMeet("Zone", QDate(2024, 1, 3));
    // By name the rows are Alpha 0, midwinter 1 and Zone 2. M finds midwinter in spite of its
    // small letter, and N, which no meet starts with, gives the next row after it, Zone.
    const QList<MeetRow> rows = GetMeets(db(), {}, "MName");
    EXPECT_EQ(findLetter(rows, 'M'), 1);
    EXPECT_EQ(findLetter(rows, 'N'), 2);
    EXPECT_EQ(findLetter(rows, 'Z'), 2);
    const QList<MeetRow> one = GetMeets(db(), {}, "MName").mid(0, 1);
    // Alpha is the one row here and comes before M, so there is no row to go to.
    EXPECT_EQ(findLetter(one, 'M'), -1);
    EXPECT_EQ(FindCurrentMeet(rows, mid), 1);
    // An unknown key falls back to the first row; an empty list has none and gives -1.
    EXPECT_EQ(FindCurrentMeet(rows, 999), 0);
    EXPECT_EQ(FindCurrentMeet({}, mid), -1);
    // The second number is the count of rows left. With 2 left, row 1 still exists and stays
    // selected, row 2 is past the end and becomes 1, and with none left the result is -1.
    EXPECT_EQ(rowAfterDelete(1, 2), 1);
    EXPECT_EQ(rowAfterDelete(2, 2), 1);
    EXPECT_EQ(rowAfterDelete(0, 0), -1);
}

TEST_F(MeetListTest, DeletionRemovesEveryRowOfTheMeetAndPlacesTheSwimmersAgain) {
    const qint32 keep = addMeet("Keep", QDate(2024, 1, 1));
    const qint32 gone = addMeet("Gone", QDate(2024, 2, 1), "Y", QString(), QDate(2024, 2, 2));
    const qint32 swimmer = addSwimmer("Fish");
    const qint32 ev = addEvent("MTEVENT", gone, 1);
    const qint32 evKeep = addEvent("MTEVENT", keep, 1);
    addEvent("MTEVENTE", gone, 1);
    // The faster swim is in the meet to be deleted, so the slower one moves from 2 to 1 only if
    // the deletion ranks the swimmer again.
    const qint32 fast = addResult(gone, swimmer, ev, 5000);
    const qint32 slow = addResult(keep, swimmer, evKeep, 6000);
    kvr::results::rankSwimmer(db(), swimmer, true);
    ASSERT_EQ(value("SELECT Rank FROM RESULT WHERE Result = ?", {slow}).toInt(), 2);
    // Splits and comments name the result, not the meet, so they have to be found through the
    // meet's results.
    insert("SPLITS", {{"SplitID", fast}, {"SplitIndex", 1}, {"Split", 2500}});
    insert("tblComments", {{"ResultID", fast}, {"Comment", QStringLiteral("good")}, {"Athlete", swimmer}});
    insert("ENTRY", {{"Meet", gone}, {"Athlete", swimmer}, {"MtEvent", 1}, {"I_R", QStringLiteral("I")}});
    for (const QDate& d : {QDate(2024, 2, 1), QDate(2024, 2, 2)})
        insert("tblEvents", {{"Athlete", gone}, {"DATE", d}, {"Type", 2}});
    // A row of the swimmer whose key is the meet's.
    kvrtest::addSwimmerIfMissing(db(), gone);
    // Type 1 rows hold a swimmer's key in the Athlete column, Type 2 rows a meet's. This row has
    // the same number and date as one of the meet's days, so a deletion that did not look at Type
    // would take it too.
    insert("tblEvents", {{"Athlete", gone}, {"DATE", QDate(2024, 2, 1)}, {"Type", 1}});

    MeetRow row;
    row.Meet = gone;
    // The padding shows that the question trims the name, as in "Gone on ".
    row.MName = " Gone ";
    row.Start = QDate(2024, 2, 1);
    script().answer(MsgResult::No);
    EXPECT_FALSE(DeleteMeetAsked(db(), s(), script(), row));
    EXPECT_EQ(count("MEET"), 2);
    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().title, "Remove Meet");
    EXPECT_TRUE(script().last().text.startsWith(
        "Warning: This action will remove the selected Meet and ALL of the results and entries.\r\n\r\n"
        "Do you still want to remove: Gone on "));

    script().answer(MsgResult::Yes);
    ASSERT_TRUE(DeleteMeetAsked(db(), s(), script(), row));
    EXPECT_EQ(count("MEET WHERE Meet = ?", {gone}), 0);
    for (const char* table : {"RESULT", "ENTRY", "MTEVENT", "MTEVENTE"})
        EXPECT_EQ(count(QString::fromLatin1(table) + " WHERE Meet = ?", {gone}), 0) << table;
    EXPECT_EQ(count("SPLITS"), 0);
    EXPECT_EQ(count("tblComments"), 0);
    EXPECT_EQ(count("tblEvents WHERE Type = 2"), 0);
    EXPECT_EQ(count("tblEvents WHERE Type = 1"), 1);
    // The swim left is the swimmer's fastest now.
    EXPECT_EQ(value("SELECT Rank FROM RESULT WHERE Result = ?", {slow}).toInt(), 1);
    // No orphan: every row of the result and event tables names a meet that exists.
    for (const char* table : {"RESULT", "ENTRY", "MTEVENT", "MTEVENTE"})
        EXPECT_EQ(count(QString::fromLatin1(table) + " WHERE Meet NOT IN (SELECT Meet FROM MEET)"), 0) << table;
}

TEST_F(MeetListTest, DeletionFailureChangesNothing) {
    const qint32 gone = addMeet("Gone", QDate(2024, 2, 1));
    addEvent("MTEVENT", gone, 1);
    // The trigger makes SQLite abort the removal of the MEET row. The event must still be there
    // afterwards, so the deletion has to succeed or be undone as a whole.
    db().execute("CREATE TRIGGER refuse BEFORE DELETE ON MEET BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_FALSE(DeleteOneMeet(db(), s(), gone));
    EXPECT_EQ(count("MTEVENT"), 1);
    EXPECT_EQ(count("MEET"), 1);
}

// text holds just the beginning of the expected message, since the check uses startsWith.
struct MergeCase {
    const char* dragCourse;
    QDate dragStart;
    const char* targetCourse;
    QDate targetStart;
    MergeCheck::Kind kind;
    const char* text;
};

TEST_F(MeetListTest, MergeChecks) {
    // Courses are compared by letter, so YO and Y may be merged. One day apart is still allowed,
    // after a question; 1 and 3 June are two days apart and refused.
    const MergeCase cases[] = {
        {"Y", QDate(2024, 6, 1), "S", QDate(2024, 6, 1), MergeCheck::Refused,
         "You can't merge meets for different courses."},
        {"YO", QDate(2024, 6, 1), "Y", QDate(2024, 6, 2), MergeCheck::Ask,
         "Operation is not reversible!  Backup is recommended first."},
        {"Y", QDate(2024, 6, 1), "Y", QDate(2024, 6, 3), MergeCheck::Refused,
         "You can't merge meets that are more than one day apart."},
    };
    for (const MergeCase& c : cases) {
        // The keys must differ: a meet dropped on itself gives Nothing, as the last check shows.
        MeetRow a{1, "A", c.dragStart, c.dragCourse, {}, {}, {}, {}, {}};
        MeetRow b{2, "B", c.targetStart, c.targetCourse, {}, {}, {}, {}, {}};
        const MergeCheck check = checkMerge(a, b);
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_TRUE(check.text.startsWith(QString::fromLatin1(c.text))) << check.text.toStdString();
    }
    MeetRow a{1, "A", QDate(2024, 6, 1), "Y", {}, {}, {}, {}, {}};
    EXPECT_EQ(checkMerge(a, a).kind, MergeCheck::Nothing);
}

TEST_F(MeetListTest, MergeKeepsTheKeptMeetsEventAndMovesTheRest) {
    const qint32 away = addMeet("Away", QDate(2024, 6, 1));
    const qint32 keep = addMeet("Keep", QDate(2024, 6, 2));
    // Both meets have an event 5, but for different races: 200 of stroke 2 here, 100 of stroke 1
    // in Away.
    const qint32 keep5 = addEvent("MTEVENT", keep, 5, QVariant(), 200, 2);
    addEvent("MTEVENT", away, 5, QVariant(), 100, 1);
    addEvent("MTEVENT", away, 6);
    // Sorted by name, rows[0] is Away and rows[1] is Keep, so the calls below merge Away into
    // Keep.
    const QList<MeetRow> rows = GetMeets(db(), {}, "MName");
    ASSERT_EQ(rows.size(), 2);

    script().answer(MsgResult::No);
    EXPECT_FALSE(MergeMeets(session(), *session().gDB, script(), rows[0], rows[1]).ok);
    EXPECT_EQ(count("MEET"), 2);

    script().answer(MsgResult::Yes);
    qint32 current = 0;
    const Outcome merged = MergeMeets(session(), *session().gDB, script(), rows[0], rows[1], &current);
    ASSERT_TRUE(merged.ok) << merged.message.toStdString();
    EXPECT_EQ(current, keep);
    EXPECT_EQ(count("MEET"), 1);
    EXPECT_EQ(value("SELECT Distance FROM MTEVENT WHERE MtEvent = ?", {keep5}).toInt(), 200);
    // The merged-away event 5 is another race: it moves under the next free number.
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {keep}), 3);
    // Away's event 6 keeps its number, as Keep has no 6, and that leaves 7 for its event 5. Both
    // are 100 of stroke 1, so the query has to rule out number 6 to find the one that was
    // renumbered.
    EXPECT_EQ(value("SELECT MtEv FROM MTEVENT WHERE Meet = ? AND Distance = 100 AND Stroke = 1 AND MtEv <> 6", {keep})
                  .toInt(),
              7);
}

} // namespace
