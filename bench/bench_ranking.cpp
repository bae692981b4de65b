// Ranking of a family database: the whole-table passes over 100,000 results of four swimmers, and
// the per-swimmer pass after single writes as the results windows run it.

#include "core/app/Session.h"
#include "support/SessionDatabase.h"
#include "core/results/Ranking.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kResults = 100000;

struct Event {
    int distance;
    int stroke;
    int seconds; // a typical time in seconds
};

// Events of a club swimmer, roughly as often as they are swum.
const Event kEvents[] = {
    {50, 1, 28},     {50, 1, 28},  {100, 1, 62},  {100, 1, 62},  {200, 1, 135}, {500, 1, 360}, {1000, 1, 740},
    {1650, 1, 1230}, {50, 2, 33},  {100, 2, 70},  {200, 2, 150}, {50, 3, 36},   {100, 3, 78},  {200, 3, 170},
    {50, 4, 30},     {100, 4, 68}, {200, 4, 155}, {100, 5, 72},  {200, 5, 150}, {400, 5, 320}, {1, 6, 0},
};

struct Write {
    qint32 result, athlete;
    int stroke, distance;
    QString course;
};

QTemporaryDir* gHome = nullptr;
std::vector<Write> gWrites;

void buildDatabase() {
    gHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", gHome->path().toUtf8());
    kvr::Session& s = kvr::session();
    if (!kvrtest::openNewDatabase(kvr::session(), gHome->path() + QStringLiteral("/Family.mdb")))
        qFatal("could not create the database");
    s.gUseLeadOff = true;

    QRandomGenerator random(1650);
    kvr::db::Database& db = *s.gDB;
    kvr::db::Transaction transaction(db);
    const QString insert = QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, "
                                          "STROKE, MTEVENT, COURSE, RANK, TRANK, AGE)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 12)");
    static const char* const courses[] = {"Y", "Y", "S", "L"};
    for (int i = 0; i < kResults; ++i) {
        const Event& e = kEvents[random.bounded(int(std::size(kEvents)))];
        const int roll = random.bounded(100);
        const char* kind = roll < 84 ? "I" : roll < 88 ? "L" : roll < 94 ? "N" : roll < 98 ? "R" : "G";
        int nt = random.bounded(100) < 5 ? random.bounded(1, 6) : 0;
        qint32 score = e.stroke == 6 ? -(20000 + random.bounded(15000))
                                     : e.seconds * 100 + random.bounded(e.seconds * 12) - e.seconds * 4;
        if (nt > 0 || random.bounded(200) == 0) score = 0;
        const bool goal = kind[0] == 'G';
        db.execute(insert, {1 + i / 40, 1 + i % 4, kind, score,
                            goal                ? "G"
                            : random.bounded(3) ? "F"
                                                : "P",
                            nt, e.distance, e.stroke, i + 1, courses[random.bounded(4)], goal ? -1 : 0});
    }
    transaction.commit();

    kvr::db::RowSet rows = db.openRowSet(QStringLiteral(
        "SELECT RESULT, ATHLETE, STROKE, DISTANCE, COURSE FROM RESULT WHERE I_R = 'I' AND NT = 0"));
    for (rows.moveFirst(); !rows.eof() && gWrites.size() < 5000; rows.moveNext())
        gWrites.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt(),
                           rows.value(3).toInt(), rows.value(4).toString()});
}

void clearPlaces() {
    kvr::session().gDB->execute(QStringLiteral("UPDATE RESULT SET RANK = 0 WHERE I_R IN ('I', 'L', 'N')"));
}

// Every place written afresh, with the connection's page cache at SQLite's default size (2 MB) and
// at the layer's (32 MB) before the pass: the writes are mostly index upkeep of RESULT.Fast, which
// holds the place.
void BM_AddRank(benchmark::State& state) {
    kvr::db::Database& db = *kvr::session().gDB;
    const QVariant cacheBefore = db.scalar(QStringLiteral("PRAGMA cache_size"));
    db.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(state.range(0) * 1000));
    for (auto _ : state) {
        state.PauseTiming();
        clearPlaces();
        state.ResumeTiming();
        kvr::results::AddRank(*kvr::session().gDB, kvr::session().gUseLeadOff, nullptr);
    }
    db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheBefore.toLongLong()));
}
BENCHMARK(BM_AddRank)->ArgName("cacheMB")->Arg(2)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(5);

// A repair of a table whose places are already right.
void BM_AddRankUnchanged(benchmark::State& state) {
    kvr::results::AddRank(*kvr::session().gDB, kvr::session().gUseLeadOff, nullptr);
    for (auto _ : state)
        kvr::results::AddRank(*kvr::session().gDB, kvr::session().gUseLeadOff, nullptr);
}
BENCHMARK(BM_AddRankUnchanged)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddRankIndividualRelayLeg(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        clearPlaces();
        state.ResumeTiming();
        kvr::results::AddRankIndividualRelayLeg(*kvr::session().gDB, nullptr);
    }
}
BENCHMARK(BM_AddRankIndividualRelayLeg)->Unit(benchmark::kMillisecond)->Iterations(5);

// One written time, then its run placed again: what each typed time costs, each write and each
// ranking committed on its own (inTransaction false) or all inside one open transaction (true),
// which shows the cost of the commits themselves.
void BM_AddRankForOneAfterWrite(benchmark::State& state) {
    kvr::results::AddRank(*kvr::session().gDB, kvr::session().gUseLeadOff, nullptr);
    QRandomGenerator random(25);
    kvr::db::Database& db = *kvr::session().gDB;
    if (state.range(0)) db.beginTrans();
    size_t next = 0;
    for (auto _ : state) {
        const Write& w = gWrites[next++ % gWrites.size()];
        db.execute(QStringLiteral("UPDATE RESULT SET SCORE = SCORE + ? WHERE RESULT = ?"),
                   {random.bounded(-50, 50), w.result});
        kvr::results::AddRankForOne(*kvr::session().gDB, kvr::session().gUseLeadOff, w.athlete, w.stroke, w.distance,
                                    w.course);
    }
    if (state.range(0)) db.commitTrans();
}
BENCHMARK(BM_AddRankForOneAfterWrite)
    ->ArgName("inTransaction")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

// The relay-leg pass over tables of 30,000 to 300,000 results with every place cleared: the cost
// per result (per_row) stays flat as the table grows (vs_smallest: its ratio to the smallest table).
std::map<int, std::unique_ptr<kvr::Session>> gSized;

kvr::Session& sizedSession(int results) {
    auto& slot = gSized[results];
    if (slot) return *slot;
    slot = std::make_unique<kvr::Session>();
    kvr::Session& s = *slot;
    if (!kvrtest::openNewDatabase(s, gHome->path() + QStringLiteral("/Sized%1.mdb").arg(results)))
        qFatal("could not create the database");
    QRandomGenerator random(results);
    kvr::db::Database& db = *s.gDB;
    kvr::db::Transaction transaction(db);
    const QString insert = QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, "
                                          "STROKE, MTEVENT, COURSE, RANK, TRANK, AGE)"
                                          " VALUES (?, ?, ?, ?, 'F', 0, ?, ?, ?, ?, 0, 0, 12)");
    static const char* const courses[] = {"Y", "Y", "S", "L"};
    for (int i = 0; i < results; ++i) {
        const Event& e = kEvents[random.bounded(int(std::size(kEvents)))];
        const int roll = random.bounded(100);
        const char* kind = roll < 84 ? "I" : roll < 88 ? "L" : roll < 94 ? "N" : roll < 98 ? "R" : "G";
        db.execute(insert, {1 + i / 40, 1 + i % 4, kind, e.seconds * 100 + random.bounded(e.seconds * 12 + 1),
                            e.distance, e.stroke, i + 1, courses[random.bounded(4)]});
    }
    transaction.commit();
    return s;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::map<int, double> gPerRowNs;

void BM_RelayLegPassPerRow(benchmark::State& state) {
    kvr::Session& s = sizedSession(int(state.range(0)));
    kvr::db::Database& db = *s.gDB;
    double cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.execute(QStringLiteral("UPDATE RESULT SET RANK = 0 WHERE I_R = 'N'"));
        state.ResumeTiming();
        const double cpuStart = threadCpuMs();
        kvr::results::AddRankIndividualRelayLeg(db, nullptr);
        cpuMs += threadCpuMs() - cpuStart;
    }
    state.counters["legs"] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE I_R = 'N'")).toDouble();
    state.counters["per_row"] = benchmark::Counter(double(state.range(0)) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The CPU time per result against that of the smallest table: flat is 1.
    const double perRowNs = cpuMs * 1e6 / (double(state.range(0)) * double(state.iterations()));
    gPerRowNs[int(state.range(0))] = perRowNs;
    state.counters["vs_smallest"] = perRowNs / gPerRowNs.begin()->second;
}
// About the same work at each size (more passes over the smaller tables), so that the small
// tables' figures are not a few milliseconds of a loaded machine.
BENCHMARK(BM_RelayLegPassPerRow)->ArgName("results")->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_RelayLegPassPerRow)->ArgName("results")->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_RelayLegPassPerRow)->ArgName("results")->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gSized.clear();
    kvr::session() = kvr::Session{};
    delete gHome;
    return 0;
}
