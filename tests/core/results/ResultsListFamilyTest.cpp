#include "core/results/ResultsTestSupport.h"
#include "support/ListedResults.h"

#include "core/results/ResultComments.h"
#include "core/results/HeldSwimmers.h"
#include "core/results/ResultsList.h"

#include "support/StatementCount.h"

#include <QRandomGenerator>

using namespace kvr;
using namespace kvr::results;
using resultstest::Swim;

namespace {

// The results list of each swimmer of a family of four, whose events are a small share of the
// event table (the meets list many events nobody of the family swam), for the filters and sort
// orders together: the list must hold exactly the rows of one plain joined query in its order.
class ResultsListFamilyTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // Written in one transaction: the family is made in a moment.
        db::Transaction writing(userDb());
        session().gDistances = {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800", "1000", "1500", "1650",
                                "1 Meter", "3 Meter", "Platform"};
        for (const char* first : {"Mary", "Ann", "Tom", "Joe"})
            swimmers << addRow("ATHLETE", {{"Last", "Reed"}, {"First", first}, {"Sex", first[0] == 'M' || first[0] == 'A' ? "F" : "M"}},
                               "Athlete");
        const QStringList types = {"AG", "HS", "ZQ"};
        for (int m = 0; m < 6; ++m)
            meets << addMeet(QStringLiteral("%1 Meet %2").arg(m % 2 ? "spring" : "Winter").arg(m), QDate(2020, 1, 1).addDays(m * 40),
                             types[m % 3]);
        QRandomGenerator random(56);
        static const int distances[] = {50, 100, 200};
        static const char* const kinds[] = {"I", "I", "I", "L", "N", "G"};
        static const char* const courses[] = {"Y", "S", "L", "", " "};
        int eventNo = 0;
        for (int i = 0; i < 160; ++i) {
            const qint32 meet = meets[random.bounded(int(meets.size()))];
            // Events of the meet that nobody of the family swam.
            for (int k = 0; k < 3; ++k) addEvent(QStringLiteral("MTEVENT"), meet, ++eventNo, QString(), 100, 1, "I");
            Swim s;
            s.athlete = swimmers[i % 4];
            s.meet = meet;
            s.kind = QString::fromLatin1(kinds[random.bounded(6)]);
            s.course = QString::fromLatin1(courses[random.bounded(5)]);
            s.stroke = 1 + random.bounded(i % 10 == 0 ? 7 : 5);
            s.distance = distances[random.bounded(3)];
            s.nt = random.bounded(10) == 0 ? 3 : (random.bounded(12) == 0 ? -1 : 0);
            s.score = 3000 + random.bounded(8) * 100; // scores repeat: ties
            s.round = random.bounded(2) ? QStringLiteral("F") : QStringLiteral("P");
            const bool leg = s.kind == u"L" || s.kind == u"N";
            s.mtEvent = addEvent(QStringLiteral("MTEVENT"), meet, ++eventNo, i % 7 == 0 ? QStringLiteral("X") : QString(),
                                 leg ? s.distance * 4 : s.distance, s.stroke, leg ? QStringLiteral("R") : QStringLiteral("I"));
            const qint32 r = addResult(s);
            if (i % 9 == 0) {
                ASSERT_TRUE(WriteComment(userDb(), r, QStringLiteral("note %1").arg(i)));
            }
        }
        writing.commit();
        results::AddRank(userDb(), true, nullptr);
    }

    // The rows of the plain joined query, each as its fields joined in one text.
    QStringList joined(qint32 athlete, const QString& where, const db::Params& params, const QString& order) {
        QStringList rows;
        db::Params all{athlete};
        all += params;
        db::RowSet read = userDb().openRowSet(
            "SELECT RESULT.Result, RESULT.I_R, RESULT.Score, RESULT.Course, RESULT.NT, MTEVENT.MtEv, MTEVENT.MtEvX, "
            "MTEVENT.Stroke, MTEVENT.Distance, MTEVENT.Lo_Hi, MEET.MName, MEET.Start, tblComments.Comment "
            "FROM RESULT INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent INNER JOIN MEET ON MEET.Meet = RESULT.Meet "
            "LEFT JOIN tblComments ON tblComments.ResultID = RESULT.Result WHERE RESULT.Athlete = ? " + where +
                " ORDER BY " + order,
            all);
        if (read.recordCount() > 0)
            for (read.moveFirst(); !read.eof(); read.moveNext()) {
                QStringList values;
                for (int i = 0; i < 13; ++i) values << read.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        return rows;
    }

    QStringList listed(qint32 athlete, const ResultsFilter& f) {
        const ResultList list = kvrtest::listedResults(userDb(), session(), athlete, f);
        QStringList rows;
        for (int i = 0; i < list.size(); ++i) {
            const ResultRow r = list.row(i);
            rows << QStringList{QString::number(r.Result), r.I_R, QString::number(r.Score), r.Course,
                                r.NTNull ? QString() : QString::number(r.NT), QString::number(r.MtEv), r.MtEvX,
                                QString::number(r.EventStroke), QString::number(r.EventDistance), QString::number(r.Lo_Hi),
                                r.MName, r.Start.toString(Qt::ISODate), r.Comment}
                        .join(QLatin1Char('|'));
        }
        return rows;
    }

    QList<qint32> swimmers;
    QList<qint32> meets;
};

TEST_F(ResultsListFamilyTest, EachSwimmersListIsTheJoinedQueryForEveryFilterAndOrder) {
    struct Case {
        const char* name;
        std::function<void(ResultsFilter&)> set;
        QString where;
        db::Params params;
    };
    const QString kinds = QStringLiteral("AND RESULT.I_R IN ('I','L'");
    const QList<Case> cases = {
        {"plain", [](ResultsFilter&) {}, kinds + ")", {}},
        {"goals", [](ResultsFilter& f) { f.showGoals = true; }, kinds + ",'G')", {}},
        {"legs and goals",
         [](ResultsFilter& f) {
             f.showLegs = true;
             f.showGoals = true;
         },
         kinds + ",'N','G')", {}},
        {"yards",
         [](ResultsFilter& f) { f.courseIndex = 1; },
         kinds + ") AND (RESULT.Course = 'Y' OR (TRIM(COALESCE(RESULT.Course, '')) = '' AND (COALESCE(RESULT.NT, 0) > 0 "
                 "OR RESULT.Stroke IN (6, 7))))",
         {}},
        {"stroke and distance",
         [](ResultsFilter& f) {
             f.stroke = 2;
             f.distanceIndex = 3;
         },
         kinds + ") AND RESULT.Stroke = 2 AND RESULT.Distance = 100", {}},
        {"one meet", [this](ResultsFilter& f) { f.meet = meets[2]; }, kinds + ") AND RESULT.Meet = ?", {meets[2]}},
        {"meet type and since",
         [](ResultsFilter& f) {
             f.meetType = QStringLiteral("ZQ");
             f.useSince = true;
             f.since = QDate(2020, 2, 1);
         },
         kinds + ") AND MEET.Type = 'ZQ' AND MEET.Start >= '2020-02-01'", {}},
        {"fastest 2",
         [](ResultsFilter& f) {
             f.fastest = true;
             f.fastestText = QStringLiteral("2");
         },
         kinds + ") AND RESULT.Rank <= 2", {}},
    };
    const QList<std::pair<ResultSort, QString>> orders = {
        {ResultSort::EventOrder, "MTEVENT.Stroke, MTEVENT.Distance, RESULT.NT"},
        {ResultSort::Distance, "RESULT.Distance, RESULT.Stroke, RESULT.NT"},
        {ResultSort::Stroke, "RESULT.Stroke, RESULT.Distance, RESULT.NT"},
        {ResultSort::StartNewest, "MEET.Start DESC, RESULT.Stroke, RESULT.Distance, RESULT.NT"},
        {ResultSort::MeetName, "MEET.MName COLLATE NOCASE, RESULT.Stroke, RESULT.Distance, RESULT.NT"},
    };
    int compared = 0;
    for (const qint32 athlete : swimmers)
        for (const Case& c : cases)
            for (const auto& [order, sql] : orders)
                for (const bool chronological : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "swimmer " << athlete << ", " << c.name << ", order " << int(order)
                                                    << (chronological ? ", newest first" : ""));
                    ResultsFilter f;
                    c.set(f);
                    f.sort = order;
                    f.chronological = chronological;
                    const QString tail = chronological && !f.fastest ? QStringLiteral(", MEET.Start DESC") : QString();
                    const QStringList expected = joined(athlete, c.where, c.params, sql + tail + ", RESULT.Score, RESULT.Result");
                    EXPECT_EQ(listed(athlete, f), expected);
                    compared += int(expected.size());
                }
    EXPECT_GT(compared, 1000); // the cases list rows, not empty lists
}

// A long list is in the engine's order too, ties of every key included, its keys packed into 64 bits
// and, once one time lies far beyond the others, into 128.
TEST_F(ResultsListFamilyTest, ALongListIsInTheJoinedQuerysOrder) {
    const qint32 mary = swimmers[0];
    {
        db::Transaction writing(userDb());
        QRandomGenerator random(4711);
        static const int distances[] = {50, 100, 200, 500, 1650};
        for (int i = 0; i < 5000; ++i) {
            Swim s;
            s.athlete = mary;
            s.meet = meets[random.bounded(int(meets.size()))];
            s.stroke = 1 + random.bounded(5);
            s.distance = distances[random.bounded(5)];
            s.nt = random.bounded(20) == 0 ? 3 : 0;
            s.score = 2500 + random.bounded(3000);
            s.mtEvent = addEvent(QStringLiteral("MTEVENT"), s.meet, 1000 + i, QString(), s.distance, s.stroke, "I");
            addResult(s);
        }
        writing.commit();
    }
    const QString kinds = QStringLiteral("AND RESULT.I_R IN ('I','L')");
    // Then with one time so long that the keys no longer fit in 64 bits.
    for (const bool wide : {false, true}) {
        if (wide) {
            Swim s;
            s.athlete = mary;
            s.meet = meets[0];
            s.score = 2000000000;
            s.mtEvent = addEvent(QStringLiteral("MTEVENT"), s.meet, 9999, QString(), s.distance, s.stroke, "I");
            addResult(s);
        }
        for (const auto& [order, sql] : QList<std::pair<ResultSort, QString>>{
                 {ResultSort::Stroke, "RESULT.Stroke, RESULT.Distance, RESULT.NT"},
                 {ResultSort::StartNewest, "MEET.Start DESC, RESULT.Stroke, RESULT.Distance, RESULT.NT"},
                 {ResultSort::MeetName, "MEET.MName COLLATE NOCASE, RESULT.Stroke, RESULT.Distance, RESULT.NT"}})
            for (const bool chronological : {false, true}) {
                SCOPED_TRACE(testing::Message() << "order " << int(order) << (chronological ? ", newest first" : "")
                                                << (wide ? ", wide keys" : ""));
                ResultsFilter f;
                f.sort = order;
                f.chronological = chronological;
                const QString tail = chronological ? QStringLiteral(", MEET.Start DESC") : QString();
                const QStringList expected = joined(mary, kinds, {}, sql + tail + ", RESULT.Score, RESULT.Result");
                ASSERT_GT(expected.size(), 5000);
                EXPECT_EQ(listed(mary, f), expected);
            }
    }
}

// A swimmer's rows held once give every filter's list, the same as a read for that filter, without
// running a statement; the data's stamp too is read without one and moves with a write.
TEST_F(ResultsListFamilyTest, AHeldListChoosesEveryFilterWithoutAStatement) {
    const QList<std::function<void(ResultsFilter&)>> filters = {
        [](ResultsFilter&) {},
        [](ResultsFilter& f) { f.showLegs = f.showGoals = true; },
        [](ResultsFilter& f) { f.courseIndex = 3; },
        [](ResultsFilter& f) { f.stroke = 1, f.distanceIndex = 4, f.sort = ResultSort::StartNewest; },
        [this](ResultsFilter& f) { f.meet = meets[1], f.chronological = true; },
        [](ResultsFilter& f) { f.meetType = QStringLiteral("hs"), f.sort = ResultSort::MeetName; },
        [](ResultsFilter& f) { f.useSince = true, f.since = QDate(2020, 3, 11); },
        [](ResultsFilter& f) { f.fastest = true, f.fastestText = QStringLiteral("1"), f.courseIndex = 1; },
        // The fastest of a period: chosen by the window ranks written before the rows were held.
        [](ResultsFilter& f) { f.fastest = true, f.fastestText = QStringLiteral("1"), f.useSince = true,
                               f.since = QDate(2020, 2, 20); },
    };
    for (const qint32 athlete : swimmers) {
        ResultsFilter window;
        filters.last()(window);
        ASSERT_TRUE(NeedsWindowRanking(session(), window));
        RankWindow(userDb(), session(), athlete, window, {});
        const HeldResults held = HoldResults(userDb(), athlete);
        for (int i = 0; i < filters.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "swimmer " << athlete << ", filter " << i);
            ResultsFilter f;
            filters[i](f);
            ResultList chosen;
            {
                kvrtest::StatementCount statements(userDb());
                chosen = held.choose(session(), f);
                EXPECT_EQ(statements.count, 0) << statements.texts.join(QLatin1Char('\n')).toStdString();
            }
            const ResultList read = kvrtest::listedResults(userDb(), session(), athlete, f);
            ASSERT_EQ(chosen.size(), read.size());
            for (int r = 0; r < read.size(); ++r) ASSERT_EQ(chosen.record(r).Result, read.record(r).Result) << r;
        }
    }
    DataStamp before;
    {
        kvrtest::StatementCount statements(userDb());
        before = StampOf(userDb());
        EXPECT_EQ(statements.count, 0);
    }
    userDb().execute(QStringLiteral("UPDATE RESULT SET Score = Score + 1 WHERE Result = (SELECT MIN(Result) FROM RESULT)"));
    EXPECT_FALSE(StampOf(userDb()) == before);
}

// The family's rows read once are held while the data stays as read: choosing a swimmer again reads
// nothing; a change by this connection lets them go; past the bound the swimmer used longest ago goes.
TEST_F(ResultsListFamilyTest, HeldSwimmersReadEachSwimmerOncePerChange) {
    HeldSwimmers held;
    const auto rowsOf = [&](qint32 athlete, int statementsRun) {
        kvrtest::StatementCount statements(userDb());
        const std::shared_ptr<const HeldResults> rows = held.rows(userDb(), athlete);
        EXPECT_EQ(statements.count > 0, statementsRun > 0) << athlete;
        return rows->choose(session(), ResultsFilter()).size();
    };
    QList<int> sizes;
    for (const qint32 athlete : swimmers) sizes << int(rowsOf(athlete, 1));
    for (int i = 0; i < swimmers.size(); ++i) EXPECT_EQ(rowsOf(swimmers[i], 0), sizes[i]);
    EXPECT_EQ(held.held(), QList<qint32>({swimmers[3], swimmers[2], swimmers[1], swimmers[0]}));

    Swim s;
    s.athlete = swimmers[1];
    s.meet = meets[0];
    s.mtEvent = addEvent(QStringLiteral("MTEVENT"), meets[0], 9999, QString(), 100, 1, "I");
    addResult(s);
    EXPECT_EQ(rowsOf(swimmers[1], 1), sizes[1] + 1);
    EXPECT_EQ(held.held(), QList<qint32>{swimmers[1]});

    // Room for about two swimmers' rows: the third read lets the first go.
    HeldSwimmers bounded(sizes[0] + sizes[1]);
    for (const qint32 athlete : {swimmers[0], swimmers[2], swimmers[3]}) bounded.rows(userDb(), athlete);
    EXPECT_FALSE(bounded.held().contains(swimmers[0]));
    EXPECT_EQ(bounded.held().first(), swimmers[3]);
}

// Rows read ahead are held as if read for the list, but never at the cost of a swimmer used: past the
// bound nothing is read; after a change of the data nothing is read until the list reads again.
TEST_F(ResultsListFamilyTest, ReadingAheadKeepsWithinTheBoundAndTheData) {
    using Ahead = HeldSwimmers::Ahead;
    QList<int> sizes;
    for (const qint32 athlete : swimmers) sizes << int(HoldResults(userDb(), athlete).size());
    HeldSwimmers held(sizes[0] + sizes[1] + sizes[2]);
    EXPECT_EQ(held.readAhead(userDb(), swimmers[1]), Ahead::Stale); // nothing read for the list yet
    held.rows(userDb(), swimmers[0]);
    EXPECT_EQ(held.readAhead(userDb(), swimmers[0]), Ahead::Held);
    EXPECT_EQ(held.readAhead(userDb(), swimmers[1]), Ahead::Read);
    EXPECT_EQ(held.readAhead(userDb(), swimmers[2]), Ahead::Read);
    EXPECT_EQ(held.readAhead(userDb(), swimmers[3]), Ahead::Full);
    // The swimmer used stays first; those read ahead follow in their order and are found without a read.
    EXPECT_EQ(held.held(), QList<qint32>({swimmers[0], swimmers[1], swimmers[2]}));
    {
        kvrtest::StatementCount statements(userDb());
        EXPECT_EQ(int(held.rows(userDb(), swimmers[2])->size()), sizes[2]);
        EXPECT_EQ(statements.count, 0);
    }
    userDb().execute(
        QStringLiteral("UPDATE RESULT SET Score = Score + 1 WHERE Result = (SELECT MIN(Result) FROM RESULT)"));
    EXPECT_EQ(held.readAhead(userDb(), swimmers[3]), Ahead::Stale);
    EXPECT_EQ(held.held().size(), 3);
}

// The list is read inside a read transaction of its own, which ends with the read; inside a caller's
// transaction it is part of that one and leaves it open, its writes neither committed nor undone.
TEST_F(ResultsListFamilyTest, ReadingKeepsToItsOwnTransactionOrTheCallers) {
    const qint32 mary = swimmers[0];
    const int before = int(kvrtest::listedResults(userDb(), session(), mary, ResultsFilter()).size());
    EXPECT_FALSE(userDb().inTransaction());

    userDb().beginTrans();
    Swim s;
    s.athlete = mary;
    s.meet = meets[0];
    s.score = 2900;
    s.mtEvent = addEvent(QStringLiteral("MTEVENT"), meets[0], 999, QString(), 100, 1, "I");
    addResult(s);
    EXPECT_EQ(kvrtest::listedResults(userDb(), session(), mary, ResultsFilter()).size(), before + 1);
    EXPECT_TRUE(userDb().inTransaction());
    userDb().rollback();
    EXPECT_EQ(kvrtest::listedResults(userDb(), session(), mary, ResultsFilter()).size(), before);
}

} // namespace
