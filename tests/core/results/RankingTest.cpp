/*
 * Checks the places that the ranking passes write into RESULT, first on small tables with known
 * answers, then on random tables whose answers are worked out again here by a second method. Rows
 * go in, a pass ranks the whole table, one run, several runs or one swimmer, and the stored places
 * are read back and compared by row key. A run is one swimmer's swims of the same distance, stroke
 * and course; legs of kind N are numbered apart, and an option decides whether lead-off legs (L)
 * rank with individual swims (I). A few tests watch the progress panel and the prompts after an
 * error instead.
 */
#include "ResultsTestSupport.h"

#include "platform/prompt/Prompt.h"

#include <QMap>
#include <QRandomGenerator>
#include <algorithm>
#include <tuple>
#include <vector>

using namespace kvr;
using namespace resultstest;

namespace {

struct Row {
    Swim swim;
    int expected;
};

// One small table and the option it is ranked under. The rows are inserted in the order listed,
// which matters for N legs: equal times there are told apart by the order of their keys.
struct RankCase {
    const char* name;
    bool leadOff;
    std::vector<Row> rows;
};

// The defaults describe a plain timed swim without a status code, so a case spells out just what
// differs. The rank is the place stored before the pass, which lets a case show that a row is left
// alone.
Swim swim(const char* kind, const char* course, qint32 score, int nt = 0, int stroke = 1, int distance = 100,
          int rank = 0) {
    Swim s;
    s.kind = QString::fromLatin1(kind);
    s.course = QString::fromLatin1(course);
    s.score = score;
    s.nt = nt;
    s.stroke = stroke;
    s.distance = distance;
    s.rank = rank;
    return s;
}

// Places follow the usual sports rule: after a tie the next place is skipped. Times 5000, 5100,
// 5100, 5200 give 1, 2, 2, 4. Rows listed slowest first show that the place comes from the time
// and not from the order of entry, and negative scores work unchanged because -30000 sorts before
// -25000. N legs differ twice: equal times get consecutive numbers, and legs without a time are
// numbered after the timed ones instead of getting 999.
const RankCase kCases[] = {
    {"equal times share a place",
     true,
     {{swim("I", "Y", 5000), 1},
      {swim("I", "Y", 5100), 2},
      {swim("I", "Y", 5100), 2},
      {swim("I", "Y", 5200), 4}}},
    {"two equal fastest times",
     true,
     {{swim("I", "Y", 5000), 1}, {swim("I", "Y", 5000), 1}, {swim("I", "Y", 5300), 3}}},
    {"status codes get 999 and move nothing",
     true,
     {{swim("I", "Y", 5000), 1},
      {swim("I", "Y", 4900, 5), 999},
      {swim("I", "Y", 5100), 2},
      {swim("I", "Y", 0, 1), 999},
      {swim("I", "Y", 0, 3), 999}}},
    {"a swim without a time takes no place",
     true,
     {{swim("I", "Y", 0), 999}, {swim("I", "Y", 5300), 1}, {swim("I", "Y", 5400), 2}}},
    {"an empty status counts as none", true, {{swim("I", "Y", 5300, -1), 2}, {swim("I", "Y", 5200), 1}}},
    {"lead-off legs ranked with individual swims",
     true,
     {{swim("L", "Y", 4900), 1},
      {swim("I", "Y", 5000), 2},
      {swim("I", "Y", 5100), 3},
      {swim("L", "Y", 5100), 3}}},
    {"lead-off legs ranked apart",
     false,
     {{swim("L", "Y", 4900), 1},
      {swim("I", "Y", 5000), 1},
      {swim("I", "Y", 5100), 2},
      {swim("L", "Y", 5000), 2}}},
    {"first lead-off leg equal to the last individual time",
     false,
     {{swim("I", "Y", 5000), 1}, {swim("I", "Y", 5100), 2}, {swim("L", "Y", 5100), 1}}},
    {"courses, strokes and distances are separate runs",
     true,
     {{swim("I", "Y", 5000), 1},
      {swim("I", "Y", 5500), 2},
      {swim("I", "S", 5600), 1},
      {swim("I", "L", 5900), 1},
      {swim("I", "Y", 6000, 0, 2), 1},
      {swim("I", "Y", 11000, 0, 1, 200), 1}}},
    {"goals and relay results keep their places",
     true,
     {{swim("G", "Y", 4000, 0, 1, 100, -1), -1},
      {swim("R", "Y", 3000, 0, 1, 100, 7), 7},
      {swim("I", "Y", 5000), 1}}},
    {"diving points rank highest first",
     true,
     {{swim("I", "Y", -25000, 0, 6, 1), 2},
      {swim("I", "Y", -30000, 0, 6, 1), 1},
      {swim("I", "Y", 0, 0, 6, 1), 999}}},
    {"other relay legs are numbered without ties",
     true,
     {{swim("N", "Y", 3000), 1},
      {swim("N", "Y", 3000), 2},
      {swim("N", "Y", 0, 5), 4},
      {swim("N", "Y", 3100), 3},
      {swim("N", "S", 0, 2), 2},
      {swim("N", "S", 3200), 1},
      {swim("I", "Y", 5000), 1}}},
    {"other relay legs without a time come after the timed ones",
     true,
     {{swim("N", "Y", 0), 2}, {swim("N", "Y", 3300), 1}}},
};

// The two ways to reach the same places: both whole-table passes once, or a single-run pass for
// the run of each row.
enum class Pass { WholeTable, PerRun };

class RankingCases : public ResultsTest, public ::testing::WithParamInterface<std::tuple<int, Pass>> {};

// Each case must give the same places through either way, so a rule changed in the whole-table
// pass but not in the single-run pass fails here.
TEST_P(RankingCases, PlacesFollowTheRule) {
    const auto [index, pass] = GetParam();
    const RankCase& c = kCases[index];
    session().gUseLeadOff = c.leadOff;
    std::vector<qint32> ids;
    for (const Row& row : c.rows)
        ids.push_back(addResult(row.swim));

    if (pass == Pass::WholeTable) {
        results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
        results::AddRankIndividualRelayLeg(*session().gDB, nullptr);
    } else {
        // Rows of one run call the pass for that run again, so this also shows that ranking an
        // already ranked run changes nothing. Rows of kind G and R take the second branch and must
        // still keep their rank.
        for (const Row& row : c.rows) {
            const Swim& s = row.swim;
            if (s.kind == QLatin1String("N"))
                results::AddRankForOneRelayLeg(*session().gDB, s.athlete, s.stroke, s.distance, s.course);
            else
                results::AddRankForOne(*session().gDB, session().gUseLeadOff, s.athlete, s.stroke, s.distance,
                                       s.course);
        }
    }
    // The ids were collected in row order, so index i names the same row in both lists.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(rankOf(ids[i]), c.rows[i].expected) << c.name << ", row " << i;
    // A pass that fails reports through a message box, so an empty list shows that the passes ran
    // without an error.
    EXPECT_TRUE(script().messages().isEmpty());
}

// The range ends before the size of the table, so a case added to kCases is picked up without a
// change here. Each case index is combined with both ways of ranking.
INSTANTIATE_TEST_SUITE_P(All, RankingCases,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCases))),
                                            ::testing::Values(Pass::WholeTable, Pass::PerRun)));

using RankingTest = ResultsTest;

// With no rows the first pass still hides the panel but never shows it. The list is not cleared
// before the second pass, so the unchanged single entry means that the relay leg pass made no call
// at all.
TEST_F(RankingTest, EmptyTableNeverShowsThePanel) {
    RecordingPanel panel;
    results::AddRank(*session().gDB, session().gUseLeadOff, &panel);
    EXPECT_EQ(panel.calls, QStringList{"hide"});
    results::AddRankIndividualRelayLeg(*session().gDB, &panel);
    EXPECT_EQ(panel.calls, QStringList{"hide"});
}

TEST_F(RankingTest, WholeTablePassesShowTheirProgress) {
    addResult(swim("I", "Y", 5000));
    addResult(swim("N", "Y", 3000));
    RecordingPanel panel;
    results::AddRank(*session().gDB, session().gUseLeadOff, &panel);
    EXPECT_EQ(panel.calls, (QStringList{"show", "0", "100", "hide"}));
    // Without this the calls of the first pass would stand in front of those of the second.
    panel.calls.clear();
    results::AddRankIndividualRelayLeg(*session().gDB, &panel);
    EXPECT_EQ(panel.calls, (QStringList{"show", "0", "100"})); // its caller closes the window
}

// The leg at 4900 beats the swim at 5000 while they share a run, giving 1 and 2. With the option
// off each is alone in its group, so both get 1. The second pass starts from the stored places of
// the first and has to replace the 2.
TEST_F(RankingTest, ChangingTheLeadOffOptionMovesThePlaces) {
    const qint32 leg = addResult(swim("L", "Y", 4900));
    const qint32 best = addResult(swim("I", "Y", 5000));
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    EXPECT_EQ(std::make_pair(rankOf(leg), rankOf(best)), std::make_pair(1, 2));
    session().gUseLeadOff = false;
    results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
    EXPECT_EQ(std::make_pair(rankOf(leg), rankOf(best)), std::make_pair(1, 1));
}

// The places of the rule, walked row by row as the rule reads: per run in time order, a new time
// takes place + 1 + ties, an equal time shares the place.
QMap<qint32, int> referencePlaces(db::Database& database, bool leadOff) {
    struct R {
        qint32 id, athlete, score;
        int distance, stroke, nt;
        QString course, kind;
    };
    std::vector<R> rows;
    db::RowSet rs = database.openRowSet(QStringLiteral("SELECT * FROM RESULT"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back({rs.value("Result").toInt(), rs.value("Athlete").toInt(), rs.value("Score").toInt(),
                        rs.value("Distance").toInt(), rs.value("Stroke").toInt(), rs.value("NT").toInt(),
                        rs.value("Course").toString(), rs.value("I_R").toString()});
    // Two rows belong to the same run exactly when their keys are equal. The second part is 2 for
    // N legs; for the rest it is 0 while lead-off legs count with individual swims, and otherwise
    // 1 for L and 0 for I.
    const auto key = [&](const R& r) {
        return std::make_tuple(r.athlete,
                               r.kind == QLatin1String("N") ? 2
                               : leadOff                    ? 0
                                                            : r.kind == QLatin1String("L"),
                               r.distance, r.stroke, r.course);
    };
    // The key comes first so that a run lies in one unbroken stretch, which the walk below relies
    // on. Within a run the timed rows lead, then status and time decide, and the id settles equal
    // times, which fixes the numbers of N legs.
    std::sort(rows.begin(), rows.end(), [&](const R& a, const R& b) {
        const bool ta = a.nt == 0 && a.score != 0, tb = b.nt == 0 && b.score != 0;
        return std::make_tuple(key(a), !ta, a.nt, a.score, a.id) <
               std::make_tuple(key(b), !tb, b.nt, b.score, b.id);
    });
    QMap<qint32, int> places;
    // The step to the next run is taken at the bottom of the body, where i jumps to the end of the
    // stretch just handled.
    for (size_t i = 0; i < rows.size();) {
        size_t end = i;
        while (end < rows.size() && key(rows[end]) == key(rows[i]))
            ++end;
        int place = 0, ties = 0, count = 0;
        qint32 previous = 0;
        for (size_t j = i; j < end; ++j) {
            const R& r = rows[j];
            // N legs take the next number whatever their time or status, because the sort has
            // already put the untimed ones last.
            if (r.kind == QLatin1String("N")) {
                places[r.id] = ++count;
                continue;
            }
            if (r.nt != 0 || r.score == 0) {
                // Place and ties stay as they are, so a row without a time never pushes another
                // one down.
                places[r.id] = 999;
            } else if (place == 0) {
                // A place of 0 means that no timed swim of this run has been seen yet.
                place = 1, previous = r.score, ties = 0;
            } else if (r.score != previous) {
                // For 5000, 5100, 5100, 5200 the place goes 1, then 2, stays 2 with ties at 1, and
                // becomes 2 + 1 + 1 = 4. The tie count starts again at each new time.
                place += 1 + ties, previous = r.score, ties = 0;
            } else {
                ++ties;
            }
            if (r.nt == 0 && r.score != 0) places[r.id] = place;
        }
        i = end;
    }
    return places;
}

// Rows of other kinds are left out. An empty place would read as 0, which is no place a pass gives
// to these kinds.
QMap<qint32, int> storedPlaces(db::Database& database) {
    QMap<qint32, int> places;
    db::RowSet rs =
        database.openRowSet(QStringLiteral("SELECT Result, Rank FROM RESULT WHERE I_R IN ('I', 'L', 'N')"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        places[rs.value(0).toInt()] = rs.value(1).toInt();
    return places;
}

// The seed is fixed, so a failure comes back with the same rows. The whole-table result is held
// against the reference first, and then serves as the expected result for the runs ranked one by
// one.
TEST_F(RankingTest, WholeTableEqualsEachRunRankedAlone) {
    QRandomGenerator random(20240611);
    static const char* const kinds[] = {"I", "I", "I", "I", "L", "N"};
    static const char* const courses[] = {"Y", "S", "L"};
    db::Transaction fixture(userDb());
    for (int i = 0; i < 400; ++i) {
        Swim s;
        // The upper bound is exclusive: swimmers are 1 to 3, strokes 1 and 2. So few values spread
        // 400 rows over a small number of runs, each long enough to hold ties.
        s.athlete = random.bounded(1, 4);
        s.kind = QString::fromLatin1(kinds[random.bounded(6)]);
        s.course = QString::fromLatin1(courses[random.bounded(3)]);
        s.stroke = random.bounded(1, 3);
        s.distance = random.bounded(2) ? 50 : 100;
        s.score = 2500 + random.bounded(40) * 10; // plenty of ties
        s.nt = random.bounded(10) == 0 ? random.bounded(1, 6) : 0;
        // Applied after the status is drawn, so a row can lack a time and carry a status code as
        // well.
        if (random.bounded(25) == 0) s.score = 0;
        addResult(s);
    }
    fixture.commit();
    for (bool leadOff : {true, false}) {
        SCOPED_TRACE(leadOff ? "lead-off on" : "lead-off off");
        session().gUseLeadOff = leadOff;
        // Clears the places of the previous round, so that a row the pass skips shows up as 0
        // instead of passing with an old value.
        userDb().execute(QStringLiteral("UPDATE RESULT SET Rank = 0"));
        results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
        results::AddRankIndividualRelayLeg(*session().gDB, nullptr);
        const QMap<qint32, int> whole = storedPlaces(userDb());
        EXPECT_EQ(whole, referencePlaces(userDb(), leadOff));

        userDb().execute(QStringLiteral("UPDATE RESULT SET Rank = 0"));
        db::RowSet runs = userDb().openRowSet(
            QStringLiteral("SELECT DISTINCT Athlete, Stroke, Distance, Course, I_R = 'N' FROM RESULT"));
        for (runs.moveFirst(); !runs.eof(); runs.moveNext()) {
            const qint32 athlete = runs.value(0).toInt();
            const int stroke = runs.value(1).toInt(), distance = runs.value(2).toInt();
            const QString course = runs.value(3).toString();
            if (runs.value(4).toBool())
                results::AddRankForOneRelayLeg(*session().gDB, athlete, stroke, distance, course);
            else
                results::AddRankForOne(*session().gDB, session().gUseLeadOff, athlete, stroke, distance, course);
        }
        EXPECT_EQ(storedPlaces(userDb()), whole);
    }
}

// One RESULT row written with plain SQL, so that Nulls go in, after the swimmer, meet and event it names.
void insertResult(db::Database& database, qint32 meet, qint32 athlete, const QString& kind, const QVariant& score,
                  const QVariant& nt, int distance, int stroke, qint32 event, const QString& course,
                  const QVariant& rank) {
    kvrtest::addNamedRows(database, QStringLiteral("MTEVENT"), athlete, meet, event, kind, distance, stroke);
    database.execute(QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, STROKE, "
                                    "MTEVENT, COURSE, RANK) VALUES (?, ?, ?, ?, 'F', ?, ?, ?, ?, ?, ?)"),
                     {meet, athlete, kind, score, nt, distance, stroke, event, course, rank});
}

// A mixed table as files and hands leave it: several swimmers, kinds written in either case,
// courses in either case, status codes and empty statuses, swims without a time, diving points,
// plenty of equal times, a few goals and relay results. Written with plain SQL so that Nulls go in.
void fillMixedResults(db::Database& database, int rows, quint32 seed) {
    QRandomGenerator random(seed);
    static const char* const kinds[] = {"I", "I", "I", "i", "L", "l", "N", "n", "G", "R"};
    static const char* const courses[] = {"Y", "y", "S", "s", "L", "l"};
    static const int distances[] = {50, 100, 200};
    db::Transaction fixture(database);
    for (int i = 0; i < rows; ++i) {
        const char* kind = kinds[random.bounded(int(std::size(kinds)))];
        const int stroke = random.bounded(1, 7);
        // Stroke 6 holds negated points from 20000 to 22900, so the highest points are the
        // smallest score and the rule for times ranks them unchanged.
        QVariant score = stroke == 6 ? -(20000 + random.bounded(30) * 100) : 2500 + random.bounded(30) * 10;
        // One draw of 40 decides the odd cases, so they never meet in one row: 0 gives a zero
        // score, 1 an empty score, 2 to 5 a status code from 1 to 5, and 6 an empty status.
        const int roll = random.bounded(40);
        if (roll == 0) score = 0;
        if (roll == 1) score = QVariant();
        QVariant nt = 0;
        if (roll >= 2 && roll < 6) nt = random.bounded(1, 6);
        if (roll == 6) nt = QVariant();
        const qint32 athlete = random.bounded(1, 5);
        const int distance = distances[random.bounded(3)];
        const QString course = QString::fromLatin1(courses[random.bounded(int(std::size(courses)))]);
        // About a third of the rows start with an empty place and the rest with 0, so a pass has
        // to cope with both as the old value.
        insertResult(database, 1, athlete, QString::fromLatin1(kind), score, nt, distance, stroke, i + 1, course,
                     random.bounded(3) ? QVariant(0) : QVariant());
    }
    fixture.commit();
}

// The places worked out the plain way, straight from the rules: rows read in any order, each
// run collected under its key (text compared without regard to case), sorted and counted.
QMap<qint32, QVariant> plainPlaces(db::Database& database, bool leadOff) {
    struct R {
        qint32 id;
        bool scoreNull, timed;
        double score; // a fraction only from plain SQL
        qint64 status;
        QVariant oldRank;
    };
    QMap<QString, std::vector<R>> runs;
    QMap<qint32, QVariant> places;
    // The time as stored (a fraction would be cut when read through the Long field).
    db::RowSet rs = database.openRowSet(QStringLiteral("SELECT *, SCORE * 1.0 AS StoredScore FROM RESULT"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString kind = rs.value("I_R").toString().toUpper();
        const qint32 id = rs.value("Result").toInt();
        if (kind != QLatin1String("I") && kind != QLatin1String("L") && kind != QLatin1String("N")) {
            places[id] = rs.value("Rank");
            continue;
        }
        const QVariant score = rs.value("StoredScore");
        const qint64 status = rs.value("NT").toLongLong(); // an empty status counts as 0
        // An empty score converts to 0 and so counts as no time. A status of 0 or below counts as
        // none, which is why -1 does not cost a swim its place.
        R r{id, score.isNull(), status <= 0 && score.toDouble() != 0, score.toDouble(), status, rs.value("Rank")};
        const QString group = kind == QLatin1String("N") ? QStringLiteral("N") : leadOff ? QStringLiteral("T") : kind;
        // The group has to stay the second part of the key, since the loop below reads it back by
        // that position to recognise the N runs. Upper case brings y and Y into the same run.
        runs[QStringList{rs.value("Athlete").toString(), group, rs.value("Distance").toString(),
                         rs.value("Stroke").toString(), rs.value("Course").toString().toUpper()}
                 .join(QLatin1Char('|'))]
            .push_back(r);
    }
    for (auto it = runs.begin(); it != runs.end(); ++it) {
        std::vector<R>& run = *it;
        if (it.key().section(QLatin1Char('|'), 1, 1) == QLatin1String("N")) {
            // Timed legs first, then by status, time (an empty time first) and key.
            std::sort(run.begin(), run.end(), [](const R& a, const R& b) {
                return std::make_tuple(!a.timed, a.status, !a.scoreNull, a.score, a.id) <
                       std::make_tuple(!b.timed, b.status, !b.scoreNull, b.score, b.id);
            });
            // Numbers run on through the untimed legs, so none of them gets 999.
            for (size_t i = 0; i < run.size(); ++i)
                places[run[i].id] = int(i + 1);
            continue;
        }
        for (const R& r : run) {
            if (!r.timed) {
                places[r.id] = 999;
                continue;
            }
            // The place is one more than the number of strictly faster timed swims, which needs
            // neither order nor a tie count. With 5000, 5100, 5100, 5200 both swims at 5100 have
            // one faster and get 2, and 5200 has three and gets 4.
            int faster = 0;
            for (const R& other : run)
                faster += other.timed && other.score < r.score;
            places[r.id] = faster + 1;
        }
    }
    return places;
}

// Covers rows of every kind and hands the place on without converting it to a number, unlike
// storedPlaces.
QMap<qint32, QVariant> placesNow(db::Database& database) {
    QMap<qint32, QVariant> places;
    db::RowSet rs = database.openRowSet(QStringLiteral("SELECT Result, Rank FROM RESULT"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        places[rs.value(0).toInt()] = rs.value(1);
    return places;
}

// The keys are compared first, so a row missing on either side is noticed. After ten differing
// places the listing stops, which keeps the output readable when a pass goes wrong for a table of
// thousands of rows.
void expectSamePlaces(const QMap<qint32, QVariant>& got, const QMap<qint32, QVariant>& expected) {
    EXPECT_EQ(got.keys(), expected.keys());
    int shown = 0;
    for (auto it = expected.cbegin(); it != expected.cend() && shown < 10; ++it)
        if (got.value(it.key()) != *it) {
            ADD_FAILURE() << "result " << it.key() << ": place " << got.value(it.key()).toString().toStdString()
                          << ", expected " << it->toString().toStdString();
            ++shown;
        }
}

// Joins the definitions into one string in name order, so that two calls can be compared directly.
// An index that SQLite made itself has no SQL text; its joined value is Null and group_concat
// leaves it out.
QString indexDefinitions(db::Database& database) {
    return database
        .scalar(QStringLiteral("SELECT group_concat(name || ': ' || sql, '; ') FROM "
                               "(SELECT name, sql FROM sqlite_master WHERE tbl_name = 'RESULT' AND type = 'index' "
                               "ORDER BY name)"))
        .toString();
}

// Enough rows for the whole-table pass to build the index that holds the place afterwards.
TEST_F(RankingTest, EveryPassGivesThePlacesOfThePlainRules) {
    fillMixedResults(userDb(), 20000, 7);
    // Taken before the first pass: whatever a pass does to the indexes while it works, the same
    // definitions must be there afterwards.
    const QString indexes = indexDefinitions(userDb());
    for (bool leadOff : {true, false}) {
        SCOPED_TRACE(leadOff ? "lead-off on" : "lead-off off");
        session().gUseLeadOff = leadOff;
        // Worked out before the pass, so goals and relay results are held to the places they had
        // beforehand.
        const QMap<qint32, QVariant> expected = plainPlaces(userDb(), leadOff);

        results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
        results::AddRankIndividualRelayLeg(*session().gDB, nullptr);
        expectSamePlaces(placesNow(userDb()), expected);
        EXPECT_EQ(indexDefinitions(userDb()), indexes);
        QString problems;
        EXPECT_TRUE(userDb().integrityCheck(&problems)) << problems.toStdString();
        // Places already right: nothing to write, the same places.
        results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
        results::AddRankIndividualRelayLeg(*session().gDB, nullptr);
        expectSamePlaces(placesNow(userDb()), expected);

        // Each run on its own, and each swimmer on its own (one outer transaction keeps it quick).
        db::Transaction quick(userDb());
        // Empties the places the whole-table pass just wrote; otherwise a single-run pass that
        // wrote nothing would still match.
        userDb().execute(QStringLiteral("UPDATE RESULT SET Rank = NULL WHERE I_R IN ('I', 'L', 'N')"));
        db::RowSet runs = userDb().openRowSet(QStringLiteral(
            "SELECT DISTINCT Athlete, Stroke, Distance, Course, I_R = 'N' FROM RESULT WHERE I_R IN ('I', 'L', 'N')"));
        for (runs.moveFirst(); !runs.eof(); runs.moveNext()) {
            const qint32 athlete = runs.value(0).toInt();
            const int stroke = runs.value(1).toInt(), distance = runs.value(2).toInt();
            const QString course = runs.value(3).toString();
            if (runs.value(4).toBool())
                results::AddRankForOneRelayLeg(*session().gDB, athlete, stroke, distance, course);
            else
                results::AddRankForOne(*session().gDB, session().gUseLeadOff, athlete, stroke, distance, course);
        }
        expectSamePlaces(placesNow(userDb()), expected);
        // This time the places start from 0 instead of empty. One rankSwimmer call must then fill
        // in individual swims, lead-off legs and N legs alike.
        userDb().execute(QStringLiteral("UPDATE RESULT SET Rank = 0 WHERE I_R IN ('I', 'L', 'N')"));
        // Matches the swimmers 1 to 4 that fillMixedResults draws.
        for (qint32 athlete = 1; athlete <= 4; ++athlete) {
            db::Transaction t(userDb());
            results::rankSwimmer(userDb(), athlete, leadOff);
            t.commit();
        }
        expectSamePlaces(placesNow(userDb()), expected);
        quick.commit();
        EXPECT_TRUE(script().messages().isEmpty());
    }
}

// A pass over a few long runs of a much larger table (an import into a long history): many places
// of those runs move, each written by its key, and the places are those of the plain rules; the
// other runs keep theirs.
TEST_F(RankingTest, LongRunsOfALargeTablePlacedByTheirKeys) {
    fillMixedResults(userDb(), 12000, 5);
    {
        // Long runs of swimmer 1 (individual swims with lead-off legs, other relay legs) with plenty of
        // equal times, slower than the swims added below.
        QRandomGenerator random(9);
        db::Transaction fixture(userDb());
        // Distance 400 does not occur in the mixed rows, so these 700 rows form runs of their own:
        // 70 lead-off legs, 93 N legs and 537 individual swims. Their times take just 60 values
        // from 30000 to 30590, hence the ties. Event numbers from 20001 stay clear of those
        // already used.
        for (int i = 0; i < 700; ++i)
            insertResult(userDb(), 2, 1,
                         i % 10 == 0  ? QStringLiteral("L")
                         : i % 6 == 0 ? QStringLiteral("N")
                                      : QStringLiteral("I"),
                         30000 + random.bounded(60) * 10, 0, 400, 1, 20000 + i + 1, QStringLiteral("Y"), 0);
        fixture.commit();
    }
    for (bool leadOff : {true, false}) {
        SCOPED_TRACE(leadOff ? "lead-off on" : "lead-off off");
        session().gUseLeadOff = leadOff;
        results::AddRank(*session().gDB, leadOff, nullptr);
        results::AddRankIndividualRelayLeg(*session().gDB, nullptr);
        // Faster swims of each kind join the long runs: every slower swim moves down.
        db::Transaction pass(userDb());
        int event = 30000;
        // At 29000 these five are faster than any row of the long runs. With lead-off legs counted
        // in, three of them share place 1 and the old individual swims and lead-off legs move down
        // by 3; the N legs move down by 2.
        for (const char* kind : {"I", "I", "L", "N", "N"})
            insertResult(userDb(), 3, 1, QString::fromLatin1(kind), 29000, 0, 400, 1, ++event, QStringLiteral("Y"), 0);
        // Read after the insert but before the ranking, so the new rows are in both maps and count
        // as moved from 0.
        const QMap<qint32, QVariant> before = placesNow(userDb());
        results::rankRun(userDb(), 1, 1, 400, QStringLiteral("Y"), leadOff);
        results::rankLegRun(userDb(), 1, 1, 400, QStringLiteral("Y"));
        pass.commit();
        const QMap<qint32, QVariant> now = placesNow(userDb());
        expectSamePlaces(now, plainPlaces(userDb(), leadOff));
        int moved = 0;
        for (auto it = now.cbegin(); it != now.cend(); ++it) moved += before.value(it.key()) != *it;
        // All 700 old rows move and the five new ones get a place, 705 in all. The bound makes
        // sure the pass really had many rows to write.
        EXPECT_GT(moved, 600);
        QString problems;
        EXPECT_TRUE(userDb().integrityCheck(&problems)) << problems.toStdString();
        // Takes the fast swims out again, so the next round starts from the same long runs; their
        // places are set right by the whole-table passes at its top.
        userDb().execute(QStringLiteral("DELETE FROM RESULT WHERE MEET = 3"));
    }
}

// Several runs placed in one pass (the runs an import wrote into), named with the course in either
// case and one of them empty: their swims and lead-off legs get the places of the plain rules, and
// every other row, their other relay legs too, keeps the place it had. Then again with a time
// holding a fraction, which sends the pass to the statement.
TEST_F(RankingTest, SeveralRunsInOnePassGetThePlacesOfThePlainRules) {
    fillMixedResults(userDb(), 4000, 11);
    checkStoredData = false; // the fraction
    // The rounds with a fraction come last because the update is not undone: once it has run, the
    // table holds a fraction for good.
    for (const auto& [leadOff, fraction] : {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
        SCOPED_TRACE(std::string(leadOff ? "lead-off on" : "lead-off off") + (fraction ? ", a fraction" : ""));
        if (fraction)
            userDb().execute(QStringLiteral("UPDATE RESULT SET SCORE = 2555.5 WHERE Result = (SELECT MIN(Result) "
                                            "FROM RESULT WHERE Athlete = 1 AND I_R = 'I' AND SCORE > 0)"));
        // No pass gives the place -1, so a row that still holds it afterwards was not written.
        userDb().execute(QStringLiteral("UPDATE RESULT SET Rank = -1"));
        const QMap<qint32, QVariant> plain = plainPlaces(userDb(), leadOff);
        // The first run named is the empty one: the mixed rows have neither stroke 9 nor distance
        // 25.
        std::vector<results::RunKey> runs{{2, 9, 25, QStringLiteral("Y")}};
        // Courses are named in lower case while the rows hold both cases, so a run is placed in
        // full only if case is ignored.
        db::RowSet named = userDb().openRowSet(QStringLiteral(
            "SELECT DISTINCT Athlete, Stroke, Distance, lower(Course) FROM RESULT WHERE Athlete IN (1, 3)"));
        for (named.moveFirst(); !named.eof(); named.moveNext())
            runs.push_back({named.value(0).toInt(), named.value(1).toInt(), named.value(2).toInt(),
                            named.value(3).toString()});
        QMap<qint32, QVariant> expected;
        db::RowSet all =
            userDb().openRowSet(QStringLiteral("SELECT Result, Athlete IN (1, 3) AND I_R IN ('I', 'L') FROM RESULT"));
        for (all.moveFirst(); !all.eof(); all.moveNext())
            expected[all.value(0).toInt()] = all.value(1).toBool() ? plain.value(all.value(0).toInt()) : QVariant(-1);
        db::Transaction pass(userDb());
        results::rankRuns(userDb(), runs, leadOff);
        pass.commit();
        expectSamePlaces(placesNow(userDb()), expected);
    }
}

// A time holding a fraction (only plain SQL can put one there) is placed by the same rules.
TEST_F(RankingTest, FractionsOfTimesArePlacedByTheSameRules) {
    fillMixedResults(userDb(), 400, 11);
    // Fractions as a damaged or foreign database holds them, not as the program stores times.
    userDb().execute(QStringLiteral("UPDATE RESULT SET SCORE = SCORE + 0.5 WHERE rowid % 7 = 0 AND SCORE <> 0"));
    checkStoredData = false;
    for (bool leadOff : {true, false}) {
        SCOPED_TRACE(leadOff ? "lead-off on" : "lead-off off");
        session().gUseLeadOff = leadOff;
        results::AddRank(*session().gDB, session().gUseLeadOff, nullptr);
        results::AddRankIndividualRelayLeg(*session().gDB, nullptr);
        expectSamePlaces(placesNow(userDb()), plainPlaces(userDb(), leadOff));
    }
}

// The name serves twice: it labels the case and is the procedure name looked for in the error
// text.
struct FailureCase {
    const char* name;
    void (*run)(db::Database&);
    const char* message;
};

// Messages are compared letter for letter, and the whole-table passes word theirs differently from
// the single-run passes. The lambdas capture nothing, which is what lets them convert to the plain
// function pointer.
const FailureCase kFailures[] = {
    {"AddRank", [](db::Database& d) { results::AddRank(d, session().gUseLeadOff, nullptr); },
     "You fastest times may not be correct.  Run Repair."},
    {"AddRankIndividualRelayLeg", [](db::Database& d) { results::AddRankIndividualRelayLeg(d, nullptr); },
     "You fastest times may not be correct.  Run Repair."},
    {"AddRankForOne",
     [](db::Database& d) { results::AddRankForOne(d, session().gUseLeadOff, 1, 1, 100, QStringLiteral("Y")); },
     "Your fastest times may not be correct.  Run Repair."},
    {"AddRankForOneRelayLeg",
     [](db::Database& d) { results::AddRankForOneRelayLeg(d, 1, 1, 100, QStringLiteral("Y")); },
     "Your fastest times may not be correct.  Run Repair."},
};

// Two prompts must follow each failure: the program error, answered here with Abort, and then the
// advice to run a repair, which offers just an OK button.
TEST_F(RankingTest, LeavingAfterAnErrorAsksForARepair) {
    // A database that is not open: every statement fails.
    const std::shared_ptr<db::Database> closed = db::Database::create(path(QStringLiteral("Closed.mdb")));
    closed->close();
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        // Empties the record of the previous case, so the count of two below covers this case
        // alone.
        script().clear();
        script().answer(MsgResult::Abort);
        c.run(*closed);
        // Asserted and not merely expected, because the lines below read the first and last call
        // and need them to exist.
        ASSERT_EQ(script().calls().size(), 2);
        EXPECT_EQ(script().calls()[0].title, QStringLiteral("Program Error"));
        EXPECT_TRUE(script().calls()[0].text.contains(QStringLiteral("basUtil.") + QLatin1String(c.name)));
        EXPECT_EQ(script().last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(script().last().style, mb::OKOnly);
    }
}

} // namespace
