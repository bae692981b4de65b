// The results list of the first swimmer of a family of four with 100,000 results (about 25,000
// each), beside one swimmer with all 100,000: the query with its rows read, with and without the
// window ranking of "Fastest" in a meet-type window, and the grid model filled with the texts of a
// screen of rows; then the browser's opening, sorts and "Fastest" from 10,000 to 300,000 results.

#include "FamilyGenerator.h"
#include "support/ListedResults.h"
#include "support/SessionDatabase.h"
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

QTemporaryDir* gHome = nullptr;

// The lists are read from generated families (bench/FamilyGenerator.h): a family of four swimmers,
// whose swimmer's events are a small share of the event table, beside one swimmer with every result.
struct Sized {
    std::unique_ptr<kvr::Session> session;
};
std::map<std::pair<int, int>, Sized> gSized;

kvr::Session& sizedSession(int rows, int swimmers) {
    Sized& sized = gSized[{rows, swimmers}];
    if (sized.session) return *sized.session;
    sized.session = std::make_unique<kvr::Session>();
    kvr::Session& s = *sized.session;
    if (!kvrtest::openNewDatabase(s, gHome->path() + QStringLiteral("/Family%1x%2.mdb").arg(rows).arg(swimmers)))
        qFatal("could not create the database");
    benchfamily::fill(s, rows, swimmers, quint32(rows + swimmers));
    // One list read first, so that every figure is taken with the database's pages in memory.
    kvrtest::listedResults(*s.gDB, s, 1, kvr::results::ResultsFilter());
    return s;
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

// The query and its rows of the first swimmer of 100,000 results, as the results window reads them
// (with the window ranking over the whole database when fastestInWindow is 1).
void BM_GetResults(benchmark::State& state) {
    kvr::Session& s = sizedSession(100000, int(state.range(1)));
    const kvr::results::ResultsFilter f = filter(state.range(0) != 0);
    qint64 rows = 0;
    for (auto _ : state) rows = kvrtest::listedResults(*s.gDB, s, 1, f).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_GetResults)->ArgNames({"fastestInWindow", "swimmers"})->ArgsProduct({{0, 1}, {1, 4}})
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// The window ranking alone, for every swimmer.
void BM_AddTRank(benchmark::State& state) {
    kvr::Session& s = sizedSession(100000, int(state.range(0)));
    kvr::results::WindowRankSettings w;
    w.meetType = QStringLiteral("ZQ");
    for (auto _ : state) kvr::results::AddTRank(*s.gDB, w);
}
BENCHMARK(BM_AddTRank)->ArgName("swimmers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(10);

// The window ranking with a window that changes at each run (two meet types in turn).
void BM_AddTRankChanging(benchmark::State& state) {
    kvr::Session& s = sizedSession(100000, int(state.range(0)));
    kvr::results::WindowRankSettings w;
    int run = 0;
    for (auto _ : state) {
        w.meetType = run++ % 2 ? QStringLiteral("ZQ") : QStringLiteral("AG");
        kvr::results::AddTRank(*s.gDB, w);
    }
}
BENCHMARK(BM_AddTRankChanging)->ArgName("swimmers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(10);

// A fill of the list as the window does it: query, model, the texts of the first screen of rows.
void BM_FillList(benchmark::State& state) {
    kvr::Session& s = sizedSession(100000, int(state.range(1)));
    const kvr::results::ResultsFilter f = filter(state.range(0) != 0);
    kvr::ResultsGridModel model(s);
    for (auto _ : state) {
        model.setList(kvrtest::listedResults(*s.gDB, s, 1, f));
        for (int r = 0; r < std::min(40, model.rowCount()); ++r)
            for (int c = 0; c < kvr::ResultsGridModel::ColumnCount; ++c) benchmark::DoNotOptimize(model.text(r, c));
    }
    state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_FillList)->ArgNames({"fastestInWindow", "swimmers"})->ArgsProduct({{0, 1}, {1, 4}})
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// The results browser of a database of `results` results (one swimmer's, or a family of four's):
// opening (query, rows, model, the texts of a screen of rows), each heading's sort and the
// "Fastest" filter. The per-row figure (per_row) stays flat from 10,000 to 300,000 results when the
// cost follows what is shown.
using benchfamily::cpuSeconds;

// The swimmers of a browser figure's family: its last argument.
int swimmersOf(const benchmark::State& state, int at) { return int(state.range(at)); }
std::string withSwimmers(const std::string& name, int swimmers) { return name + "/swimmers:" + std::to_string(swimmers); }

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
    for (const int swimmers : {1, 4})
        if (const auto open = gFigures.find(withSwimmers("BM_BrowserOpen", swimmers)); open != gFigures.end())
            if (const auto at = open->second.find(100000); at != open->second.end())
                std::printf("  opening at 100,000 results, %d swimmer(s): %.1f ms CPU (target under 150 ms)\n", swimmers,
                            median(at->second).msPerRun);
    std::printf("  load %.2f\n", benchfamily::loadAverage());
}

void fillAndShow(benchmark::State& state, kvr::results::ResultsFilter f, const std::string& name, int swimmersAt = 1) {
    kvr::Session& s = sizedSession(int(state.range(0)), swimmersOf(state, swimmersAt));
    kvr::ResultsGridModel model(s);
    const double start = cpuSeconds();
    const long faults = pageFaults();
    for (auto _ : state) {
        model.setList(kvrtest::listedResults(*s.gDB, s, 1, f));
        for (int r = 0; r < std::min(40, model.rowCount()); ++r)
            for (int c = 0; c < kvr::ResultsGridModel::ColumnCount; ++c) benchmark::DoNotOptimize(model.text(r, c));
    }
    record(withSwimmers(name, swimmersOf(state, swimmersAt)), int(state.range(0)), cpuSeconds() - start, pageFaults() - faults, state.iterations(), model.rowCount());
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
    kvr::Session& s = sizedSession(int(state.range(0)), swimmersOf(state, 2));
    kvr::results::ResultsFilter f;
    f.showGoals = true;
    kvr::ResultsGridModel model(s);
    model.setList(kvrtest::listedResults(*s.gDB, s, 1, f));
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
    record(withSwimmers("BM_BrowserSort/sort:" + std::to_string(state.range(1)), swimmersOf(state, 2)), int(state.range(0)), cpu, faults, state.iterations(),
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
    fillAndShow(state, f, "BM_BrowserSortReread/sort:" + std::to_string(state.range(1)), 2);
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
        benchmark::RegisterBenchmark("BM_BrowserOpen", BM_BrowserOpen)->ArgNames({"results", "swimmers"})
            ->ArgsProduct({{size}, {1, 4}})->Unit(benchmark::kMillisecond)->Iterations(kRowsPerFigure / size);
    for (int size : kSizes)
        benchmark::RegisterBenchmark("BM_BrowserSort", BM_BrowserSort)->ArgNames({"results", "sort", "swimmers"})
            ->ArgsProduct({{size}, {1, 2, 3, 4, 5, 6}, {1, 4}})->Unit(benchmark::kMillisecond)->Iterations(kRowsPerFigure / size);
    for (int size : kSizes)
        benchmark::RegisterBenchmark("BM_BrowserSortReread", BM_BrowserSortReread)->ArgNames({"results", "sort", "swimmers"})
            ->ArgsProduct({{size}, {2, 5}, {1, 4}})->Unit(benchmark::kMillisecond)->Iterations(kRowsPerFigure / size);
    for (int size : kSizes)
        benchmark::RegisterBenchmark("BM_BrowserFastest", BM_BrowserFastest)->ArgNames({"results", "swimmers"})
            ->ArgsProduct({{size}, {1, 4}})->Unit(benchmark::kMillisecond)->Iterations(kRowsPerFigure / size);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", gHome->path().toUtf8());
    benchfamily::setUp(kvr::session());
    registerBrowser();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    gSized.clear();
    kvr::session() = kvr::Session{};
    delete gHome;
    return 0;
}
