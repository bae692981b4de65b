/*
 * Checks how a swimmer's results are ranked, listed, sorted, deleted and commented on, and how
 * split times are edited and stored. The database tests enter swims through swim(), run one core
 * call and read the effect back, as rank columns through trank() or as result numbers in list
 * order through keys(list(f)). Ranks are stored values, so a test that asks for them first runs a
 * ranking over the swims already entered. Two tests compare the list with a second way of getting
 * the same rows: a fresh sorted read, or one joined SQL query. The SplitsEditor tests work in
 * memory through editor() and need no database.
 */
#include "core/results/ResultsTestSupport.h"
#include "support/ListedResults.h"

#include "core/results/ResultComments.h"
#include "core/results/ResultsList.h"
#include "core/results/SplitsEditor.h"
#include "core/results/WindowRank.h"
#include "platform/base/Error.h"
#include "platform/db/RowSet.h"

#include <limits>
#include <tuple>

using namespace kvr;
using namespace kvr::results;
using resultstest::Swim;

namespace {

class ResultsBrowserCoreTest : public resultstest::ResultsTest {
protected:
    // The base SetUp runs first because the lines after it already use the session and write rows.
    // Mary owns the swims unless a test says otherwise; Ann is there to show that one swimmer's
    // work leaves or clears another's rows.
    void SetUp() override {
        ResultsTest::SetUp();
        // ResultsFilter::distanceIndex counts into this list from 0, with a blank first entry, so
        // 3 is 100 and 13 is Platform. Inserting or moving an entry changes what the indexes in
        // the tests select.
        session().gDistances = {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800", "1000", "1500", "1650",
                                "1 Meter", "3 Meter", "Platform"};
        mary = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Mary"}, {"Sex", "F"}}, "Athlete");
        ann = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete");
        meet = addMeet("Spring", QDate(2024, 3, 2), "ZQ");
    }

    // A swim of Mary at `meet` with an event row of its own, so that it is listed: a relay's for a
    // relay or a leg (four legs long), an individual one otherwise.
    qint32 swim(qint32 score, Swim s = Swim()) {
        // In a Swim, athlete 1 or meet 1 is taken as not chosen and replaced by Mary or the Spring
        // meet. A test that wants another swimmer or meet sets the key that addRow or addMeet
        // returned.
        if (s.athlete == 1) s.athlete = mary;
        if (s.meet == 1) s.meet = meet;
        s.score = score;
        const bool leg = s.kind == u"L" || s.kind == u"N";
        // The event number rises with each call, so no two swims made here share an event row. A
        // leg of 100 gets an event of 400, which makes the event's distance differ from the
        // result's; EventOrder sorts by the first, Distance by the second.
        s.mtEvent = addEvent(QStringLiteral("MTEVENT"), s.meet, ++eventNo, QString(), leg ? s.distance * 4 : s.distance,
                             s.stroke, leg || s.kind == u"R" ? QStringLiteral("R") : QStringLiteral("I"));
        return addResult(s);
    }
    // Returned as a QVariant so that a test can tell an empty rank (not valid) from a stored
    // number such as -1.
    QVariant trank(qint32 r) { return field("RESULT", "Result", r, "TRank"); }
    QList<qint32> keys(const QList<ResultRow>& rows) {
        QList<qint32> out;
        for (const ResultRow& r : rows) out << r.Result;
        return out;
    }
    // The rows of a list read, each whole.
    static QList<ResultRow> rowsOf(const ResultList& held) {
        // Copies each row out through row(i), so a comparison also covers the fields the list
        // fills in for a row, not just its order.
        QList<ResultRow> rows;
        for (int i = 0; i < held.size(); ++i) rows << held.row(i);
        return rows;
    }
    QList<ResultRow> list(const ResultsFilter& f) {
        return rowsOf(kvrtest::listedResults(userDb(), session(), mary, f));
    }

    qint32 mary = 0, ann = 0, meet = 0;
    int eventNo = 0;
};

TEST_F(ResultsBrowserCoreTest, WindowRanksShareTiesAndSkip) {
    const QList<qint32> scores = {5210, 5300, 5300, 5420, 5500};
    QList<qint32> ids;
    for (qint32 s : scores) ids << swim(s);
    AddTRank(userDb(), WindowRankSettings());
    // A rank is one more than the number of faster swims: both 5300 swims have one ahead of them
    // and get 2, and 5420 has three ahead and gets 4, so 3 is not given out.
    const QList<int> expected = {1, 2, 2, 4, 5};
    for (int i = 0; i < ids.size(); ++i) EXPECT_EQ(trank(ids[i]).toInt(), expected[i]) << i;
}

TEST_F(ResultsBrowserCoreTest, WindowRankGroupsByCourseAndKind) {
    Swim y;
    const qint32 yards = swim(6000, y);
    Swim l;
    l.course = "L";
    const qint32 longCourse = swim(7000, l);
    Swim lead;
    lead.kind = "L";
    const qint32 leadOff = swim(5900, lead);
    WindowRankSettings w;
    AddTRank(userDb(), w);
    // Long course is the slowest time of the three yet ranks 1, because it is compared only within
    // its own course. In yards the lead-off leg of 5900 beats the individual 6000, which gets 2.
    EXPECT_EQ(trank(longCourse).toInt(), 1);
    EXPECT_EQ(trank(leadOff).toInt(), 1);
    EXPECT_EQ(trank(yards).toInt(), 2);
    // Without lead-off legs the individual swim moves from 2 to 1. The lead-off row reads 1 in
    // both runs, so it is the individual swim that shows the two no longer compete.
    w.useLeadOff = false;
    AddTRank(userDb(), w);
    EXPECT_EQ(trank(leadOff).toInt(), 1);
    EXPECT_EQ(trank(yards).toInt(), 1);
}

TEST_F(ResultsBrowserCoreTest, WindowRankLeavesUntimedAndOutsideEmpty) {
    Swim dq;
    // The status has to be what keeps this swim out: its 5000 is lower than the timed 6000 and
    // would otherwise rank first.
    dq.nt = 5;
    const qint32 disqualified = swim(5000, dq);
    const qint32 noTime = swim(0);
    const qint32 timed = swim(6000);
    Swim other;
    other.athlete = ann;
    const qint32 anns = swim(6100, other);
    Swim goal;
    goal.kind = "G";
    goal.rank = -1;
    const qint32 goalRow = swim(5500, goal);
    // Puts a known mark in the goal's window rank. It still reads -1 after two rankings, one of
    // them for Mary alone, so neither ranking nor emptying touches goal rows.
    userDb().execute("UPDATE RESULT SET TRank = -1 WHERE Result = ?", {goalRow});
    // A first run over all swimmers gives Ann a rank of 1. Without it her rank would be empty from
    // the start and the later check that it is emptied would prove nothing.
    AddTRank(userDb(), WindowRankSettings());
    EXPECT_EQ(trank(anns).toInt(), 1);
    WindowRankSettings w;
    w.athlete = mary;
    AddTRank(userDb(), w);
    EXPECT_FALSE(trank(disqualified).isValid());
    EXPECT_FALSE(trank(noTime).isValid()); // a swim without a time is never the fastest
    EXPECT_EQ(trank(timed).toInt(), 1);
    EXPECT_FALSE(trank(anns).isValid()); // every other swimmer's window ranks are emptied
    EXPECT_EQ(trank(goalRow).toInt(), -1);
}

TEST_F(ResultsBrowserCoreTest, WindowRankDatesAndMeetTypeAreBound) {
    const qint32 early = addMeet("Early", QDate(2023, 1, 5), "O'B");
    Swim s;
    s.meet = early;
    const qint32 old = swim(5000, s);
    const qint32 recent = swim(6000);
    WindowRankSettings w;
    w.until = QDate(2023, 1, 5); // on the day counts
    AddTRank(userDb(), w);
    EXPECT_EQ(trank(old).toInt(), 1);
    EXPECT_FALSE(trank(recent).isValid());
    w = WindowRankSettings();
    w.until = QDate(1899, 12, 30); // never assigned: no bound
    w.since = QDate(1900, 1, 1);
    w.meetType = "O'B"; // a quote mark is a value like any other
    // Here the recent swim drops out by meet type, not by date: its meet is of type ZQ and lies
    // after the since date.
    AddTRank(userDb(), w);
    EXPECT_EQ(trank(old).toInt(), 1);
    EXPECT_FALSE(trank(recent).isValid());
}

TEST_F(ResultsBrowserCoreTest, ListKindsAndOpeningOrder) {
    const qint32 back = swim(7000, [] { Swim s; s.stroke = 2; return s; }());
    const qint32 free200 = swim(13000, [] { Swim s; s.distance = 200; return s; }());
    const qint32 freeSlow = swim(6500);
    const qint32 freeFast = swim(6000);
    const qint32 dq = swim(0, [] { Swim s; s.nt = 5; return s; }());
    const qint32 lead = swim(5900, [] { Swim s; s.kind = "L"; return s; }());
    const qint32 leg = swim(5800, [] { Swim s; s.kind = "N"; return s; }());
    const qint32 goal = swim(5000, [] { Swim s; s.kind = "G"; return s; }());
    ResultsFilter f;
    f.sort = ResultSort::Stroke;
    // Rows go by stroke, distance, status and then time. The swim with status 5 has score 0, yet
    // it follows the timed 100s because the status is compared before the score; the 200 comes
    // after all the 100s, and stroke 2 comes last.
    EXPECT_EQ(keys(list(f)), (QList<qint32>{lead, freeFast, freeSlow, dq, free200, back}));
    f.showLegs = true;
    f.showGoals = true;
    EXPECT_EQ(keys(list(f)), (QList<qint32>{goal, leg, lead, freeFast, freeSlow, dq, free200, back}));
    // The filter still asks for legs, but both the lead-off and the other leg leave the list.
    // Goals do not depend on this setting and stay.
    session().gUseLeadOff = false; // legs only count while lead-off legs do
    EXPECT_EQ(keys(list(f)), (QList<qint32>{goal, freeFast, freeSlow, dq, free200, back}));
}

TEST_F(ResultsBrowserCoreTest, FiltersAndFastest) {
    session().gUseLeadOff = true;
    const qint32 other = addMeet("Other", QDate(2024, 5, 1), "AB");
    QList<qint32> ids;
    for (qint32 s : {6000, 6100, 6200, 6300}) ids << swim(s);
    Swim elsewhere;
    elsewhere.meet = other;
    const qint32 fastestElsewhere = swim(5900, elsewhere);
    const qint32 platform = swim(-24550, [] { Swim s; s.stroke = 6; s.distance = 9993; return s; }());
    // Writes the stored Rank over the whole 100 freestyle in yards: 5900 gets 1, 6000 gets 2, 6100
    // gets 3 and 6200 gets 4. A fastest filter with no meet type or since date chooses by these.
    results::AddRankForOne(userDb(), session().gUseLeadOff, mary, 1, 100, "Y");
    ResultsFilter f;
    // Index 13 is Platform, and the row it finds is stored with distance 9993, so the index cannot
    // be compared with the distance column as it stands.
    f.distanceIndex = 13;
    EXPECT_EQ(keys(list(f)), (QList<qint32>{platform}));
    f = ResultsFilter();
    f.fastest = true;
    f.fastestText = "2";
    f.stroke = 1;
    EXPECT_EQ(keys(list(f)), (QList<qint32>{fastestElsewhere, ids[0]}));
    f.fastestText = "0"; // an empty or zero n is 1
    EXPECT_EQ(keys(list(f)), (QList<qint32>{fastestElsewhere}));
    f.fastestText = "3";
    f.meetType = "ZQ"; // the window ranking runs for the meet type
    // Among ZQ meets alone 6000, 6100 and 6200 rank 1, 2 and 3. By the stored Rank the 6200 swim
    // is fourth, behind the 5900 from the other meet, and would be missing here.
    EXPECT_EQ(keys(list(f)), (QList<qint32>{ids[0], ids[1], ids[2]}));
    f.meetType.clear();
    f.meet = other;
    EXPECT_EQ(keys(list(f)), (QList<qint32>{fastestElsewhere}));
}

TEST_F(ResultsBrowserCoreTest, SinceDateAnyValidDateAndOffIgnored) {
    const qint32 today = addMeet("Today", QDate::currentDate(), "ZQ");
    Swim s;
    s.meet = today;
    const qint32 todays = swim(6500, s);
    const qint32 older = swim(6000);
    ResultsFilter f;
    f.useSince = true;
    f.since = QDate::currentDate(); // a since date of today filters too
    EXPECT_EQ(keys(list(f)), (QList<qint32>{todays}));
    // The 6500 swim is slower than the older 6000, but it is the only one inside the window, so it
    // ranks 1 there and is listed as the fastest.
    f.fastest = true;
    f.fastestText = "1";
    EXPECT_EQ(keys(list(f)), (QList<qint32>{todays}));
    EXPECT_EQ(trank(todays).toInt(), 1);
    f.useSince = false; // a date left in the box with the box off changes nothing
    // Both meets are of type ZQ, so the window ranking still runs and rewrites the ranks. With the
    // date ignored the older 6000 takes 1 and today's 6500 falls to 2.
    f.meetType = "ZQ";
    EXPECT_EQ(keys(list(f)), (QList<qint32>{older}));
    EXPECT_EQ(trank(older).toInt(), 1);
    EXPECT_EQ(trank(todays).toInt(), 2);
}

TEST_F(ResultsBrowserCoreTest, SortOrders) {
    const qint32 early = addMeet("Beta", QDate(2023, 1, 5));
    const qint32 late = addMeet("Alpha", QDate(2025, 1, 5));
    Swim a;
    a.meet = early;
    const qint32 first = swim(6000, a);
    a.meet = late;
    const qint32 second = swim(6100, a);
    const qint32 middle = swim(6200);
    ResultsFilter f;
    f.sort = ResultSort::StartOldest;
    EXPECT_EQ(keys(list(f)), (QList<qint32>{first, middle, second}));
    f.sort = ResultSort::StartNewest;
    EXPECT_EQ(keys(list(f)), (QList<qint32>{second, middle, first}));
    f.sort = ResultSort::MeetName;
    EXPECT_EQ(keys(list(f)), (QList<qint32>{second, first, middle}));
    f.sort = ResultSort::LastEntered;
    // Goes by result number, highest first, which is the reverse of the order in which the three
    // swims were entered. Neither meet date nor time would give this order.
    EXPECT_EQ(keys(list(f)), (QList<qint32>{middle, second, first}));
    f.sort = ResultSort::Stroke;
    // Stroke, distance and status are equal for all three, so the newest meet decides before the
    // time does. By time alone the order would be first, second, middle.
    f.chronological = true;
    EXPECT_EQ(keys(list(f)), (QList<qint32>{second, middle, first}));
}

// A heading's sort orders the rows held: the same order and fields as reading them again sorted,
// for every order, with meet names that differ only in case, an empty status, legs and comments.
TEST_F(ResultsBrowserCoreTest, SortingTheRowsHeldMatchesReadingThemSorted) {
    session().gUseLeadOff = true;
    const qint32 upper = addMeet("ALPHA", QDate(2023, 1, 5));
    const qint32 lower = addMeet("alpha", QDate(2022, 6, 1));
    const qint32 noDate = addMeet("Gamma", QDate(2021, 2, 2));
    // addMeet takes a date, so the start is emptied afterwards to get a meet without one.
    userDb().execute(QStringLiteral("UPDATE MEET SET Start = NULL WHERE Meet = ?"), {noDate});
    qint32 n = 0;
    // Four meets, two strokes and four kinds make the 32 rows that the checks by position at the
    // end rely on.
    for (qint32 m : {upper, lower, noDate, meet})
        for (int stroke : {1, 2})
            for (const char* kind : {"I", "L", "N", "G"}) {
                Swim s;
                s.meet = m;
                s.stroke = stroke;
                s.kind = QString::fromLatin1(kind);
                s.distance = ++n % 2 ? 100 : 200;
                // Multiples of 5 get -1, the empty status, and other multiples of 7 get 5; so swim
                // 10 has no status, swim 14 has 5 and swim 11 has 0.
                s.nt = n % 5 == 0 ? -1 : (n % 7 == 0 ? 5 : 0);
                // The scores jump about instead of rising with entry: swim 13 gets 6481 and swim
                // 14 gets 6018, as 518 wraps at 500. They stay distinct for the 32 swims, so time
                // settles what the earlier keys leave equal.
                const qint32 r = swim(6000 + (n * 37) % 500, s);
                if (n % 3 == 0) {
                    ASSERT_TRUE(WriteComment(userDb(), r, QStringLiteral("note %1").arg(n)));
                }
            }
    ResultsFilter f;
    f.showLegs = true;
    f.showGoals = true;
    for (bool chronological : {false, true})
        for (ResultSort order : {ResultSort::EventOrder, ResultSort::Distance, ResultSort::Stroke, ResultSort::StartOldest,
                                 ResultSort::StartNewest, ResultSort::MeetName, ResultSort::LastEntered}) {
            SCOPED_TRACE(int(order) * 10 + chronological);
            f.chronological = chronological;
            // The rows are held newest entry first and only then sorted, so for the other orders
            // sort() has real work to do and cannot pass by leaving the rows where they were.
            f.sort = ResultSort::LastEntered;
            ResultList held = kvrtest::listedResults(userDb(), session(), mary, f);
            held.sort(order, chronological);
            f.sort = order;
            const QList<ResultRow> read = list(f);
            ASSERT_EQ(held.size(), read.size());
            EXPECT_EQ(keys(rowsOf(held)), keys(read));
            for (int i = 0; i < read.size(); ++i) {
                const ResultRow row = held.row(i);
                EXPECT_EQ(row.MName, read[i].MName);
                EXPECT_EQ(row.Comment, read[i].Comment);
                EXPECT_EQ(row.I_R, read[i].I_R);
                EXPECT_EQ(row.Start, read[i].Start);
                EXPECT_EQ(row.NTNull, read[i].NTNull);
            }
        }
    // The meet names that differ in case share their place, so their rows follow stroke and distance.
    f.chronological = false;
    f.sort = ResultSort::MeetName;
    const QList<ResultRow> byName = list(f);
    ASSERT_EQ(byName.size(), 32);
    EXPECT_TRUE(byName.first().MName.compare(QStringLiteral("alpha"), Qt::CaseInsensitive) == 0);
    // Both spellings together have eight rows of stroke 1, at 0 to 7, then eight of stroke 2, at 8
    // to 15. If case counted, ALPHA's four rows of stroke 2 would come before any row of alpha,
    // and position 7 would hold stroke 2.
    EXPECT_EQ(byName.at(7).Stroke, 1);
    EXPECT_EQ(byName.at(8).Stroke, 2);
    EXPECT_TRUE(byName.at(15).MName.compare(QStringLiteral("alpha"), Qt::CaseInsensitive) == 0);
}

// The list read in passes (the swimmer's results, then their meets and events) holds the rows of the
// one joined and ordered query, in its order: two swimmers, ties, relay legs and goals, an empty status
// and date, a result whose event is gone; with the events read in one pass, keys far apart, and the
// events looked up one by one.
TEST_F(ResultsBrowserCoreTest, TheListHoldsTheRowsOfTheJoinedQueryInItsOrder) {
    checkStoredData = false; // a result whose event is gone
    session().gUseLeadOff = true;
    const qint32 other = addMeet("alpha", QDate(2023, 4, 1));
    const qint32 noDate = addMeet("ALPHA", QDate(2021, 2, 2));
    // SQLite orders NULL below every other value, so this meet's rows come first by MEET.Start and
    // last by MEET.Start DESC. The list must place them the same way.
    userDb().execute(QStringLiteral("UPDATE MEET SET Start = NULL WHERE Meet = ?"), {noDate});
    int n = 0;
    qint32 lost = 0;
    for (qint32 athlete : {mary, ann})
        for (qint32 m : {meet, other, noDate})
            for (const char* kind : {"I", "L", "N", "G"})
                for (int stroke : {1, 2}) {
                    Swim s;
                    s.athlete = athlete;
                    s.meet = m;
                    s.kind = QString::fromLatin1(kind);
                    s.stroke = stroke;
                    s.distance = ++n % 3 ? 100 : 200;
                    s.nt = n % 5 == 0 ? -1 : (n % 7 == 0 ? 5 : 0);
                    // Only four scores occur, 6000 to 6300, so rows equal in the earlier keys also
                    // meet with equal times, and the result number has to settle their order.
                    const qint32 r = swim(6000 + (n % 4) * 100, s); // the scores repeat: ties
                    if (n % 3 == 0) {
                        ASSERT_TRUE(WriteComment(userDb(), r, QStringLiteral("note %1").arg(n)));
                    }
                    // Swim 10 is one of Mary's, as the first 24 swims are hers. Its event is
                    // deleted after the loop, which leaves the result row with no event to join.
                    if (n == 10) lost = r;
                }
    userDb().execute(QStringLiteral("DELETE FROM MTEVENT WHERE MtEvent = (SELECT MtEvent FROM RESULT WHERE Result = ?)"),
                     {lost});
    // Each order is paired with the leading keys of its SQL form. The keys that follow, the
    // optional newest-first date and then score and result number, are added in compare.
    const QList<std::pair<ResultSort, QString>> orders = {
        {ResultSort::EventOrder, "MTEVENT.Stroke, MTEVENT.Distance, RESULT.NT"},
        {ResultSort::Distance, "RESULT.Distance, RESULT.Stroke, RESULT.NT"},
        {ResultSort::Stroke, "RESULT.Stroke, RESULT.Distance, RESULT.NT"},
        {ResultSort::StartOldest, "MEET.Start, RESULT.Stroke, RESULT.Distance, RESULT.NT"},
        {ResultSort::StartNewest, "MEET.Start DESC, RESULT.Stroke, RESULT.Distance, RESULT.NT"},
        {ResultSort::MeetName, "MEET.MName COLLATE NOCASE, RESULT.Stroke, RESULT.Distance, RESULT.NT"},
    };
    // The expected side: the engine joins and sorts Mary's rows, and each row becomes one text.
    // The columns selected here and the fields written in held must stay the same and in the same
    // order, or rows that agree would compare as different.
    const auto joined = [&](const QString& order) {
        QStringList rows;
        db::RowSet read = userDb().openRowSet(
            "SELECT RESULT.Result, MTEVENT.MtEv, MTEVENT.Stroke, MTEVENT.Distance, MTEVENT.Lo_Hi, MEET.MName, "
            "tblComments.Comment FROM RESULT INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent "
            "INNER JOIN MEET ON MEET.Meet = RESULT.Meet LEFT JOIN tblComments ON tblComments.ResultID = RESULT.Result "
            "WHERE RESULT.Athlete = ? ORDER BY " + order, {mary});
        if (read.recordCount() > 0)
            for (read.moveFirst(); !read.eof(); read.moveNext()) {
                QStringList values;
                for (int i = 0; i < 7; ++i) values << read.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        return rows;
    };
    // The side under test. Legs and goals are both switched on because the joined query does not
    // filter by kind.
    const auto held = [&](ResultSort order, bool chronological) {
        ResultsFilter f;
        f.showLegs = true;
        f.showGoals = true;
        f.sort = order;
        f.chronological = chronological;
        const ResultList list = kvrtest::listedResults(userDb(), session(), mary, f);
        QStringList rows;
        for (int i = 0; i < list.size(); ++i) {
            const ResultRow r = list.row(i);
            rows << QStringList{QString::number(r.Result), QString::number(r.MtEv), QString::number(r.EventStroke),
                                QString::number(r.EventDistance), QString::number(r.Lo_Hi), r.MName, r.Comment}
                        .join(QLatin1Char('|'));
        }
        return rows;
    };
    // Run again after each change to the tables below, so the same orders are checked for each way
    // of finding the events and comparing the keys. The result number closes each order, which
    // leaves no ties open and lets the two lists be compared exactly.
    const auto compare = [&] {
        for (const auto& [order, sql] : orders) {
            SCOPED_TRACE(int(order));
            EXPECT_EQ(held(order, false), joined(sql + ", RESULT.Score, RESULT.Result"));
            EXPECT_EQ(held(order, true), joined(sql + ", MEET.Start DESC, RESULT.Score, RESULT.Result"));
        }
        EXPECT_EQ(held(ResultSort::LastEntered, false), joined("RESULT.Result DESC"));
    };
    // Mary has 24 swims, and the one whose event is gone falls out of the inner join. The count
    // also makes sure that the comparisons do not pass on empty lists.
    ASSERT_EQ(joined("RESULT.Result").size(), 23);
    compare();
    // An event numbered far from the others (its key looked up by hash).
    const qint32 far = 5000000;
    userDb().execute(QStringLiteral("INSERT INTO MTEVENT (Meet, MtEv, MtEvent, Distance, Stroke, I_R, Sex, Lo_Hi) "
                                    "VALUES (?, 77, ?, 50, 4, 'I', 'F', 1112)"),
                     {meet, far});
    // Entered with addResult and not swim(), since swim() would give it a new event in place of
    // the far one.
    Swim s;
    s.mtEvent = far;
    s.athlete = mary;
    s.meet = meet;
    s.score = 6100;
    s.stroke = 4;
    s.distance = 50;
    addResult(s);
    compare();
    // A table of events far longer than the swimmer's: each event is looked up.
    userDb().execute(QStringLiteral("INSERT INTO MTEVENT (rowid, Meet, MtEv, Distance, Stroke, I_R, Sex) "
                                    "VALUES (10000000, ?, 78, 50, 1, 'I', 'F')"),
                     {meet});
    compare();
    // Keys at the ends of their ranges: scores, distances, dates and result numbers together too
    // wide to be packed into one number per row in the date orders (compared key by key there).
    const qint32 past = addMeet("far past", QDate(100, 1, 1));
    const qint32 future = addMeet("Far future", QDate(9999, 12, 31));
    qint32 last = 0;
    // The lowest and highest scores lie 32 bits apart and the distances 16. The last of the three
    // has a score of 0 and is the one renumbered after the loop.
    for (const auto& [score, distance, stroke, at] :
         {std::tuple{std::numeric_limits<qint32>::min(), -32768, 7, past},
          std::tuple{std::numeric_limits<qint32>::max(), 32767, 1, future}, std::tuple{0, 32767, 7, future}}) {
        Swim w;
        w.athlete = mary;
        w.meet = at;
        w.distance = distance;
        w.stroke = stroke;
        w.nt = -1;
        last = swim(score, w);
    }
    // Result numbers now reach up to about 31 bits. With 32 for the score and 16 for the distance
    // that is 79 bits before date, stroke or status, more than a 64-bit number holds. The swim has
    // no comment, so no row is left under its old number.
    userDb().execute(QStringLiteral("UPDATE RESULT SET Result = 2147483000 WHERE Result = ?"), {last});
    compare();
}

TEST_F(ResultsBrowserCoreTest, RoundWordsAndLines) {
    const QList<QPair<QString, QString>> cases = {{"F", "Finals"},      {"P", "Prelims"},
                                                  {"I", "Semi-Final"},   {"S", "Swimoff"},
                                                  {"T", "Time Trial"},   {"L", "Relay Leadoff"},
                                                  {"Y", "Relay Split"},  {"f", ""},
                                                  {"", ""},              {"Q", ""}};
    // The code is matched by case: F is Finals but f gives nothing, and an empty or unknown code
    // gives an empty word, not an error.
    for (const auto& [code, word] : cases) EXPECT_EQ(RoundWord(code), word) << code.toStdString();
    // The time carries its own leading blank, which is why two blanks follow "Time:" in the
    // expected lines.
    EventTexts t{"12", "13-14", "100", "Free", " 1:02.34Y"};
    EXPECT_EQ(EventLine(t, "F"), "Event: 12 [13-14 100 Free] - Time:  1:02.34Y  Finals");
    // The optional last text goes between the ages and the distance. When it is left out, as
    // above, no extra blank remains in its place.
    EXPECT_EQ(EventLine(t, "F", "F"), "Event: 12 [13-14 F 100 Free] - Time:  1:02.34Y  Finals");
    // An unknown round leaves the word out but keeps the two blanks before it at the end of the
    // line.
    EXPECT_EQ(EventLine(t, "z"), "Event: 12 [13-14 100 Free] - Time:  1:02.34Y  ");
    EXPECT_EQ(MeetLine("02-Mar-24", "Spring"), "02-Mar-24   Meet: Spring");
    EXPECT_EQ(DeleteResultQuestion(t, "L", "02-Mar-24", "Spring", "Mary Reed"),
              "Warning: This action will remove the selected result and any splits and comment associated with it.\r\n\r\n"
              "Event: \t100 Free Relay Lead Off\r\nScore: \t 1:02.34Y\r\nDate: \t02-Mar-24\r\nMeet: \tSpring\r\n\r\n"
              "Athlete: \tMary Reed\r\n\r\nDo you still want to remove this result?\r\n");
}

TEST_F(ResultsBrowserCoreTest, DeletionTakesSplitsAndCommentAndPlacesAgain) {
    const qint32 fast = swim(6000);
    const qint32 mid = swim(6100);
    const qint32 slow = swim(6200);
    results::AddRankForOne(userDb(), session().gUseLeadOff, mary, 1, 100, "Y");
    WriteSplits(userDb(), fast, {3000, 6000});
    ASSERT_TRUE(WriteComment(userDb(), fast, "best"));
    // Nothing ranks again between this call and the checks, so the deletion itself moves the other
    // two swims up, from 2 and 3 to 1 and 2. A second deletion of the same result returns false.
    ASSERT_TRUE(DeleteResult(userDb(), session(), fast));
    EXPECT_EQ(count("RESULT WHERE Result = ?", {fast}), 0);
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {fast}), 0);
    EXPECT_EQ(count("tblComments WHERE ResultID = ?", {fast}), 0);
    EXPECT_EQ(rankOf(mid), 1);
    EXPECT_EQ(rankOf(slow), 2);
    EXPECT_FALSE(DeleteResult(userDb(), session(), fast));
}

TEST_F(ResultsBrowserCoreTest, DeletingAnOtherLegPlacesTheLegs) {
    Swim leg;
    leg.kind = "N";
    const qint32 a = swim(3000, leg);
    const qint32 b = swim(3100, leg);
    const qint32 c = swim(3200, leg);
    // Legs of kind N have a ranking of their own. The deletion below must run that one: with only
    // the individual ranking, b and c would keep 2 and 3.
    results::AddRankForOneRelayLeg(userDb(), mary, 1, 100, "Y");
    ASSERT_EQ(rankOf(c), 3);
    ASSERT_TRUE(DeleteResult(userDb(), session(), a));
    EXPECT_EQ(rankOf(b), 1);
    EXPECT_EQ(rankOf(c), 2);
}

TEST_F(ResultsBrowserCoreTest, CommentsKeepOneRowWithTheSwimmer) {
    const qint32 r = swim(6000);
    EXPECT_EQ(ReadComment(userDb(), r), "");
    ASSERT_TRUE(WriteComment(userDb(), r, "first"));
    ASSERT_TRUE(WriteComment(userDb(), r, "second"));
    EXPECT_EQ(count("tblComments WHERE ResultID = ?", {r}), 1);
    EXPECT_EQ(ReadComment(userDb(), r), "second");
    EXPECT_EQ(field("tblComments", "ResultID", r, "Athlete").toInt(), mary);
    const QString fifty(kCommentLength, QLatin1Char('c'));
    ASSERT_TRUE(WriteComment(userDb(), r, fifty));
    EXPECT_EQ(ReadComment(userDb(), r), fifty);
    // One character past kCommentLength throws, and the read after it shows that the earlier text
    // was not cut or replaced.
    EXPECT_THROW(WriteComment(userDb(), r, fifty + "d"), kvr::Error);
    EXPECT_EQ(ReadComment(userDb(), r), fifty);
    // An empty comment does not remove the row: the count is still 1 afterwards.
    ASSERT_TRUE(WriteComment(userDb(), r, ""));
    EXPECT_EQ(count("tblComments WHERE ResultID = ?", {r}), 1);
    // A result that does not exist is answered with false here, while WriteSplits throws for one.
    EXPECT_FALSE(WriteComment(userDb(), 99999, "x"));
}

// --- splits ---

// The slots apart that the grid shows a split: the first column it shows.
int shownStep(const SplitsEditor& e) {
    for (int column = 1; column <= e.slotCount(); ++column)
        if (e.columnVisible(column)) return column;
    return 0;
}

// Stored splits are pairs of slot and time, with slots counted from 1 and times in hundredths of a
// second.
SplitsEditor editor(int distance, int size, const QString& course, qint32 time, const QList<QPair<int, qint32>>& stored = {}) {
    SplitsEditor e;
    e.load({7, distance, size, course, time}, stored);
    return e;
}

TEST(SplitsEditorTest, SlotsStepsAndDefaults) {
    struct Case {
        int distance, size;
        const char* course;
        int slotTotal, step;
    };
    // The slot count is the distance over 25, rounded to the nearest: 62 gives 2.48 and so 2
    // slots, 63 gives 2.52 and so 3. A size of 0 takes a default, 4 slots in course L and 2 in S
    // and Y, and the odd size 7 ends up at 2 as well.
    const Case cases[] = {{100, 50, "Y", 4, 2}, {100, 0, "L", 4, 4}, {100, 0, "S", 4, 2}, {1650, 100, "Y", 66, 4},
                          {50, 25, "Y", 2, 1},  {62, 7, "Y", 2, 2},  {63, 0, "Y", 3, 2}};
    for (const Case& c : cases) {
        SplitsEditor e = editor(c.distance, c.size, c.course, 6000);
        EXPECT_EQ(e.slotCount(), c.slotTotal) << c.distance;
        EXPECT_EQ(shownStep(e), c.step) << c.distance;
    }
    SplitsEditor mile = editor(1650, 100, "Y", 100000);
    EXPECT_TRUE(mile.columnVisible(64));
    // With steps of 4 the last shown column is 64. The finish slot 66 is no multiple of 4 and
    // stays hidden.
    EXPECT_FALSE(mile.columnVisible(66));
}

TEST(SplitsEditorTest, NoStoredSplitsShowTheFinalTime) {
    // Row 0 of a cell holds the time since the start and row 1 the lap. With nothing stored before
    // the finish, the lap there is the whole 6234. Filling in the finish on load does not count as
    // an edit.
    SplitsEditor e = editor(100, 50, "Y", 6234);
    EXPECT_EQ(e.cell(0, 4), 6234);
    EXPECT_EQ(e.cell(1, 4), 6234);
    EXPECT_EQ(e.cell(0, 2), 0);
    EXPECT_EQ(e.cell(1, 2), 0);
    EXPECT_FALSE(e.isDirty());
    EXPECT_EQ(SplitsEditor::displayText(e.cell(0, 4)), " 1:02.34");
    EXPECT_EQ(SplitsEditor::displayText(0), "");
}

TEST(SplitsEditorTest, EditsOfSplitsAndLaps) {
    SplitsEditor e = editor(200, 50, "Y", 12000, {{2, 2900}, {4, 6000}, {6, 9100}});
    EXPECT_EQ(e.cell(0, 8), 12000); // the finish takes the final time
    EXPECT_FALSE(e.isDirty());
    EXPECT_EQ(e.cell(1, 4), 3100);
    // 2900 at slot 2 plus the new lap of 3200 gives 6100 at slot 4. Later splits are not shifted:
    // slot 6 is still 9100 further down.
    e.edit(1, 4, "32.00"); // a lap adds to the split before it
    EXPECT_EQ(e.cell(0, 4), 6100);
    EXPECT_TRUE(e.isDirty());
    e.edit(1, 8, "10.00"); // the finish lap stays as it is
    EXPECT_EQ(e.cell(0, 8), 12000);
    e.edit(0, 8, "1:00.00"); // the finish split is the final time
    EXPECT_EQ(e.cell(0, 8), 12000);
    e.edit(0, 4, "abc"); // no time clears the slot
    EXPECT_EQ(e.cell(0, 4), 0);
    // The emptied slot 4 is passed over, so the lap is measured from slot 2: 9100 - 2900 = 6200.
    // Once slot 2 is cleared too, it is measured from the start.
    EXPECT_EQ(e.cell(1, 6), 9100 - 2900);
    e.edit(0, 2, "0");
    EXPECT_EQ(e.cell(1, 6), 9100);
    e.edit(1, 4, "31.00"); // the split before is empty: the lap is the split
    EXPECT_EQ(e.cell(0, 4), 3100);
    e.edit(0, 6, "30.00"); // lower than the one before: a negative lap
    // Slot 4 now holds 3100 and slot 6 holds 3000, which makes the lap -100.
    EXPECT_EQ(e.cell(1, 6), -100);
    EXPECT_EQ(SplitsEditor::displayText(-100), "-100");
    EXPECT_EQ(SplitsEditor::displayText(500), "500");
}

TEST(SplitsEditorTest, SwitchingSplitSizeKeepsSlots) {
    SplitsEditor e = editor(100, 25, "Y", 6000, {{1, 1400}, {2, 2900}, {3, 4400}});
    e.setSplitSize(100);
    EXPECT_EQ(shownStep(e), 4);
    // Slots 1 to 3 still hold times but are hidden at this size. The lap is taken from the
    // previous shown column, and as there is none it is the full 6000.
    EXPECT_EQ(e.cell(1, 4), 6000);
    e.setSplitSize(25);
    EXPECT_EQ(e.cell(0, 1), 1400);
    EXPECT_EQ(e.cell(1, 3), 1500);
    // Saving covers all slots, whatever size is shown, and includes the finish that was filled in
    // from the final time.
    EXPECT_EQ(e.slotsToSave(), (QList<qint32>{1400, 2900, 4400, 6000}));
}

TEST(SplitsEditorTest, StoredRowsBeyondTheRaceAreDropped) {
    SplitsEditor e = editor(50, 25, "Y", 3000, {{1, 1400}, {2, 2950}, {5, 9999}});
    // A 50 has two slots, so the row for slot 5 is dropped. The stored finish of 2950 is kept
    // although the final time is 3000; the final time fills the finish only when none is stored.
    EXPECT_EQ(e.slotsToSave(), (QList<qint32>{1400, 2950}));
}

TEST_F(ResultsBrowserCoreTest, WriteSplitsReplacesTheResultsRows) {
    const qint32 r = swim(6000);
    // The position in the list gives the slot, counted from 1. The 0 at the second place writes no
    // row, so slots 1, 3 and 4 are read back.
    WriteSplits(userDb(), r, {1400, 0, 4400, 6000});
    EXPECT_EQ(ReadSplits(userDb(), r), (QList<QPair<int, qint32>>{{1, 1400}, {3, 4400}, {4, 6000}}));
    // Only slot 2 is left after this write, so the earlier rows are removed and not merged with
    // the new ones.
    WriteSplits(userDb(), r, {0, 2900});
    EXPECT_EQ(ReadSplits(userDb(), r), (QList<QPair<int, qint32>>{{2, 2900}}));
    // A result that is gone takes no splits, and nothing is half written.
    EXPECT_THROW(WriteSplits(userDb(), 99999, {100, 200}), kvr::Error);
    EXPECT_EQ(count("SPLITS WHERE SplitID = 99999"), 0);
}

} // namespace
