// The results list of one swimmer with 20,000 results (in a database of 40,000): the query with
// its rows read, with and without the window ranking of "Fastest" in a meet-type window, and the
// grid model filled with the texts of a screen of rows.

#include "core/app/Session.h"
#include "core/results/Ranking.h"
#include "core/results/ResultsList.h"
#include "core/results/WindowRank.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "ui/results/ResultsGridModel.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <string>
#include <algorithm>
#include <map>
#include <vector>
#include <memory>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPerSwimmer = 20000;
constexpr int kMeets = 400;

QTemporaryDir* gHome = nullptr;

struct Event {
    int distance, stroke, seconds;
};
const Event kEvents[] = {{50, 1, 28},  {100, 1, 62},  {200, 1, 135}, {500, 1, 360}, {100, 2, 70},
                         {200, 2, 150}, {100, 3, 78}, {200, 3, 170}, {100, 4, 68},  {200, 5, 150}};

void buildDatabase() {
    gHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", gHome->path().toUtf8());
    kvr::Session& s = kvr::session();
    if (!kvr::basSetup::CreateNewDatabase(s, gHome->path() + QStringLiteral("/Family.mdb")) ||
        !kvr::basSetup::CheckUserTables(s))
        qFatal("could not create the database");
    s.gUseLeadOff = true;
    s.gConvert = {1.0, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11};
    s.gDistances = {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800", "1000", "1500", "1650",
                    "1 Meter", "3 Meter", "Platform"};
    kvr::db::Database& db = *s.gDB;
    QRandomGenerator random(2024);
    kvr::db::Transaction transaction(db);
    for (int a = 1; a <= 2; ++a)
        db.execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex) VALUES ('Reed', ?, 'F')"),
                   {a == 1 ? QStringLiteral("Mary") : QStringLiteral("Ann")});
    static const char* const types[] = {"AG", "HS", "ZQ", "OP"};
    for (int m = 1; m <= kMeets; ++m)
        db.execute(QStringLiteral("INSERT INTO MEET (MName, Start, Course, Type) VALUES (?, ?, 'Y', ?)"),
                   {QStringLiteral("Meet %1").arg(m), QDate(2005, 1, 1).addDays(m * 9), types[m % 4]});
    const QString event = QStringLiteral("INSERT INTO MTEVENT (Meet, MtEv, Distance, Stroke, I_R, Sex, Lo_Hi) "
                                         "VALUES (?, ?, ?, ?, 'I', 'F', 1314)");
    const QString result = QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, STROKE, "
                                          "MTEVENT, COURSE, RANK, AGE, PLACE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 12, ?)");
    static const char* const courses[] = {"Y", "Y", "S", "L"};
    for (int i = 0; i < 2 * kPerSwimmer; ++i) {
        const Event& e = kEvents[random.bounded(int(std::size(kEvents)))];
        const int meet = 1 + random.bounded(kMeets);
        db.execute(event, {meet, i % 60 + 1, e.distance, e.stroke});
        const qint64 mtEvent = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        const int roll = random.bounded(100);
        const char* kind = roll < 88 ? "I" : roll < 94 ? "L" : roll < 98 ? "N" : "G";
        const int nt = random.bounded(100) < 5 ? random.bounded(1, 6) : 0;
        const qint32 score = nt ? 0 : e.seconds * 100 + random.bounded(e.seconds * 12) - e.seconds * 4;
        db.execute(result, {meet, 1 + i % 2, kind, score, random.bounded(3) ? "F" : "P", nt, e.distance, e.stroke,
                            mtEvent, courses[random.bounded(4)], kind[0] == 'G' ? -1 : 0, random.bounded(9)});
    }
    transaction.commit();
    kvr::basUtil::AddRank(db, s.gUseLeadOff, nullptr);
    // One list read first, so that every figure is taken with the database's pages in memory.
    kvr::results::GetResults(db, s, 1, kvr::results::ResultsFilter());
}

kvr::results::ResultsFilter filter(bool fastestInWindow) {
    kvr::results::ResultsFilter f;
    f.sort = kvr::results::ResultSort::Stroke;
    f.showGoals = true;
    if (fastestInWindow) {
        f.fastest = true;
        f.fastestText = QStringLiteral("3");
        f.meetType = QStringLiteral("ZQ");
    }
    return f;
}

// The query and its rows (with the window ranking over the whole database when arg is 1).
void BM_GetResults(benchmark::State& state) {
    kvr::Session& s = kvr::session();
    const kvr::results::ResultsFilter f = filter(state.range(0) != 0);
    qint64 rows = 0;
    for (auto _ : state) rows = kvr::results::GetResults(*s.gDB, s, 1, f).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_GetResults)->ArgName("fastestInWindow")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The window ranking alone, for every swimmer.
void BM_AddTRank(benchmark::State& state) {
    kvr::results::WindowRankSettings w;
    w.meetType = QStringLiteral("ZQ");
    for (auto _ : state) kvr::results::AddTRank(*kvr::session().gDB, w);
}
BENCHMARK(BM_AddTRank)->Unit(benchmark::kMillisecond)->Iterations(10);

// The window ranking with a window that changes at each run (two meet types in turn).
void BM_AddTRankChanging(benchmark::State& state) {
    kvr::results::WindowRankSettings w;
    int run = 0;
    for (auto _ : state) {
        w.meetType = run++ % 2 ? QStringLiteral("ZQ") : QStringLiteral("AG");
        kvr::results::AddTRank(*kvr::session().gDB, w);
    }
}
BENCHMARK(BM_AddTRankChanging)->Unit(benchmark::kMillisecond)->Iterations(10);

// A fill of the list as the window does it: query, model, the texts of the first screen of rows.
void BM_FillList(benchmark::State& state) {
    kvr::Session& s = kvr::session();
    const kvr::results::ResultsFilter f = filter(state.range(0) != 0);
    kvr::ResultsGridModel model(s);
    for (auto _ : state) {
        model.setList(kvr::results::ReadResults(*s.gDB, s, 1, f));
        for (int r = 0; r < std::min(40, model.rowCount()); ++r)
            for (int c = 0; c < kvr::ResultsGridModel::ColumnCount; ++c) benchmark::DoNotOptimize(model.text(r, c));
    }
    state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_FillList)->ArgName("fastestInWindow")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The results browser of a swimmer with `rows` results: opening (query, rows, model, the texts
// of a screen of rows), each heading's sort and the "Fastest" filter. The per-row figure
// (per_row) stays flat from 10,000 to 300,000 results when the cost follows what is shown.
struct Sized {
    std::unique_ptr<kvr::Session> session;
};
std::map<int, Sized> gSized;

kvr::Session& sizedSession(int rows) {
    Sized& sized = gSized[rows];
    if (sized.session) return *sized.session;
    sized.session = std::make_unique<kvr::Session>();
    kvr::Session& s = *sized.session;
    if (!kvr::basSetup::CreateNewDatabase(s, gHome->path() + QStringLiteral("/Sized%1.mdb").arg(rows)) ||
        !kvr::basSetup::CheckUserTables(s))
        qFatal("could not create the database");
    s.gUseLeadOff = true;
    s.gConvert = {1.0, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11};
    s.gDistances = kvr::session().gDistances;
    kvr::db::Database& db = *s.gDB;
    QRandomGenerator random(rows);
    kvr::db::Transaction transaction(db);
    db.execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex) VALUES ('Reed', 'Mary', 'F')"));
    static const char* const types[] = {"AG", "HS", "ZQ", "OP"};
    const int meets = std::max(40, rows / 100);
    for (int m = 1; m <= meets; ++m)
        db.execute(QStringLiteral("INSERT INTO MEET (MName, Start, Course, Type) VALUES (?, ?, 'Y', ?)"),
                   {QStringLiteral("%1 Meet %2").arg(random.bounded(2) ? QStringLiteral("spring") : QStringLiteral("Winter")).arg(m),
                    QDate(1990, 1, 1).addDays(m * 3), types[m % 4]});
    // Each result in an event of its own, as in the list above.
    const QString event = QStringLiteral("INSERT INTO MTEVENT (Meet, MtEv, Distance, Stroke, I_R, Sex, Lo_Hi) "
                                         "VALUES (?, ?, ?, ?, 'I', 'F', 1314)");
    static const char* const courses[] = {"Y", "Y", "S", "L"};
    const QString result = QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, STROKE, "
                                          "MTEVENT, COURSE, RANK, AGE, PLACE) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 0, 12, ?)");
    for (int i = 0; i < rows; ++i) {
        const Event& e = kEvents[random.bounded(int(std::size(kEvents)))];
        const int meet = 1 + random.bounded(meets);
        db.execute(event, {meet, i % 60 + 1, e.distance, e.stroke});
        const qint64 mtEvent = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        const int roll = random.bounded(100);
        const char* kind = roll < 90 ? "I" : roll < 96 ? "L" : "G";
        const int nt = random.bounded(100) < 5 ? random.bounded(1, 6) : 0;
        const qint32 score = nt ? 0 : e.seconds * 100 + random.bounded(e.seconds * 12) - e.seconds * 4;
        db.execute(result, {meet, kind, score, random.bounded(3) ? "F" : "P", nt, e.distance, e.stroke, mtEvent,
                            courses[random.bounded(4)], random.bounded(9)});
    }
    transaction.commit();
    kvr::basUtil::AddRank(db, s.gUseLeadOff, nullptr);
    kvr::results::GetResults(db, s, 1, kvr::results::ResultsFilter());
    return s;
}

// The process's CPU time in seconds.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU time per run and per row of each browser figure by its size (the median of its repetitions),
// for the summary printed at the end.
struct Figure {
    double msPerRun = 0;
    double usPerRow = 0;
    double faultsPerRow = 0; // pages the process was given (memory touched for the first time)
};
std::map<std::string, std::map<int, std::vector<Figure>>> gFigures;

// The page faults of the process so far.
long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void record(const std::string& name, int size, double cpu, long faults, benchmark::IterationCount runs, int rows) {
    if (runs <= 0) return;
    const double perRow = double(runs) * std::max(1, rows);
    gFigures[name][size].push_back({cpu * 1e3 / double(runs), cpu * 1e6 / perRow, double(faults) / perRow});
}

// The CPU time the process spends on a page of memory touched for the first time (a page fault),
// in microseconds: what a figure's faults per row cost on this machine.
double pageFaultMicroseconds() {
    constexpr size_t kBytes = size_t(16) << 20;
    void* memory = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    const long before = pageFaults();
    const double start = cpuSeconds();
    for (size_t at = 0; at < kBytes; at += size_t(pageSize)) static_cast<volatile char*>(memory)[at] = 1;
    const double cpu = cpuSeconds() - start;
    const long faults = pageFaults() - before;
    munmap(memory, kBytes);
    return faults > 0 ? cpu * 1e6 / double(faults) : 0;
}

Figure median(std::vector<Figure> runs) {
    std::sort(runs.begin(), runs.end(), [](const Figure& a, const Figure& b) { return a.msPerRun < b.msPerRun; });
    return runs[runs.size() / 2];
}

// Per figure: CPU ms per run at each size, µs and page faults per row, and the per-row ratio of 300,000 to 10,000
// results (flat = 1.0); the opening at 100,000 against its 150 ms target.
void printSummary() {
    if (gFigures.empty()) return;
    std::printf("\nResults browser, CPU time (per run / per row):\n");
    for (const auto& [name, sizes] : gFigures) {
        std::printf("  %-32s", name.c_str());
        std::map<int, Figure> at;
        for (const auto& [size, runs] : sizes) {
            at[size] = median(runs);
            std::printf("  %dk: %7.1f ms %6.3f us/row %5.3f faults/row", size / 1000, at[size].msPerRun, at[size].usPerRow,
                        at[size].faultsPerRow);
        }
        if (at.count(10000) && at.count(300000) && at[10000].usPerRow > 0)
            std::printf("  per-row 300k/10k = %.2f", at[300000].usPerRow / at[10000].usPerRow);
        std::printf("\n");
    }
    std::printf("  a page fault costs %.1f us of CPU here\n", pageFaultMicroseconds());
    if (const auto open = gFigures.find("BM_BrowserOpen"); open != gFigures.end())
        if (const auto at = open->second.find(100000); at != open->second.end())
            std::printf("  opening at 100,000 results: %.1f ms CPU (target under 150 ms)\n", median(at->second).msPerRun);
}

void fillAndShow(benchmark::State& state, kvr::results::ResultsFilter f, const std::string& name) {
    kvr::Session& s = sizedSession(int(state.range(0)));
    kvr::ResultsGridModel model(s);
    const double start = cpuSeconds();
    const long faults = pageFaults();
    for (auto _ : state) {
        model.setList(kvr::results::ReadResults(*s.gDB, s, 1, f));
        for (int r = 0; r < std::min(40, model.rowCount()); ++r)
            for (int c = 0; c < kvr::ResultsGridModel::ColumnCount; ++c) benchmark::DoNotOptimize(model.text(r, c));
    }
    record(name, int(state.range(0)), cpuSeconds() - start, pageFaults() - faults, state.iterations(), model.rowCount());
    state.counters["rows"] = double(model.rowCount());
    state.counters["per_row"] = benchmark::Counter(double(model.rowCount()) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BrowserOpen(benchmark::State& state) {
    kvr::results::ResultsFilter f;
    f.showGoals = true;
    fillAndShow(state, f, "BM_BrowserOpen");
}
// A heading's sort as the window does it: the rows read at opening ordered again, then the texts
// of a screen of rows. Each run starts from the opening order (not timed).
void BM_BrowserSort(benchmark::State& state) {
    kvr::Session& s = sizedSession(int(state.range(0)));
    kvr::results::ResultsFilter f;
    f.showGoals = true;
    kvr::ResultsGridModel model(s);
    model.setList(kvr::results::ReadResults(*s.gDB, s, 1, f));
    const auto sort = kvr::results::ResultSort(state.range(1));
    double cpu = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.sortRows(kvr::results::ResultSort::EventOrder, false);
        state.ResumeTiming();
        const double start = cpuSeconds();
        const long before = pageFaults();
        model.sortRows(sort, false);
        for (int r = 0; r < std::min(40, model.rowCount()); ++r)
            for (int c = 0; c < kvr::ResultsGridModel::ColumnCount; ++c) benchmark::DoNotOptimize(model.text(r, c));
        cpu += cpuSeconds() - start;
        faults += pageFaults() - before;
    }
    record("BM_BrowserSort/sort:" + std::to_string(state.range(1)), int(state.range(0)), cpu, faults, state.iterations(),
           model.rowCount());
    state.counters["rows"] = double(model.rowCount());
    state.counters["per_row"] = benchmark::Counter(double(model.rowCount()) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The same sort read again from the database with the sort order (as the window did before it
// sorted the rows it holds).
void BM_BrowserSortReread(benchmark::State& state) {
    kvr::results::ResultsFilter f;
    f.showGoals = true;
    f.sort = kvr::results::ResultSort(state.range(1));
    fillAndShow(state, f, "BM_BrowserSortReread/sort:" + std::to_string(state.range(1)));
}
void BM_BrowserFastest(benchmark::State& state) {
    kvr::results::ResultsFilter f;
    f.fastest = true;
    f.fastestText = QStringLiteral("3");
    fillAndShow(state, f, "BM_BrowserFastest");
}
// Each size runs over the same number of rows (3 runs at 300,000 results, 90 at 10,000): the small
// sizes' figures are then not a few milliseconds taken at one moment of a shared machine's load.
constexpr int kRowsPerFigure = 900000;
const int kSizes[] = {10000, 100000, 300000};

void registerBrowser() {
    for (int size : kSizes)
        benchmark::RegisterBenchmark("BM_BrowserOpen", BM_BrowserOpen)->ArgName("results")->Arg(size)
            ->Unit(benchmark::kMillisecond)->Iterations(kRowsPerFigure / size);
    for (int size : kSizes)
        benchmark::RegisterBenchmark("BM_BrowserSort", BM_BrowserSort)->ArgNames({"results", "sort"})
            ->ArgsProduct({{size}, {1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMillisecond)->Iterations(kRowsPerFigure / size);
    for (int size : kSizes)
        benchmark::RegisterBenchmark("BM_BrowserSortReread", BM_BrowserSortReread)->ArgNames({"results", "sort"})
            ->ArgsProduct({{size}, {2, 5}})->Unit(benchmark::kMillisecond)->Iterations(kRowsPerFigure / size);
    for (int size : kSizes)
        benchmark::RegisterBenchmark("BM_BrowserFastest", BM_BrowserFastest)->ArgName("results")->Arg(size)
            ->Unit(benchmark::kMillisecond)->Iterations(kRowsPerFigure / size);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    buildDatabase();
    registerBrowser();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    gSized.clear();
    kvr::resetSession();
    delete gHome;
    return 0;
}
