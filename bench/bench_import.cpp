// Certifying and importing a results file: a 14,000-record SDIF file of a two-day championship
// (bench/SdifGenerator.h), four family swimmers among 1,500, read, checked and imported into a
// user database (matching, storing, splits, lead-offs, ranking, commit), as the import window runs it.
// BM_MeetIntoFamily: the whole run (read, check, import, rank, commit) of a 389-record meet file
// into a family's history of 300,000 results (goal 250 ms CPU). Under callgrind (valgrind
// --tool=callgrind --instr-atstart=no bench_import --benchmark_filter=MeetIntoFamily) set
// KVR_BENCH_CALLGRIND=1: each run's whole pipeline is instrumented alone and dumped as "meet import".

#include "core/app/AppPaths.h"
#include "SdifGenerator.h"
#include "support/SessionDatabase.h"
#include "core/app/Session.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"
#include "core/results/Ranking.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QTemporaryDir* gHome = nullptr;
QString gTemplate;
benchgen::GeneratedFile gFile;

void buildTemplate() {
    gHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", gHome->path().toUtf8());
    // The files the program ships (the import's reasons among them), as the program installs them at start.
    if (!kvr::AppPaths::installProgramFiles()) qFatal("could not install the program files");
    gTemplate = gHome->path() + QStringLiteral("/Template.mdb");
    if (!kvrtest::openNewDatabase(kvr::session(), gTemplate))
        qFatal("could not create the database");
    kvr::db::Database& db = *kvr::session().gDB;
    for (const char* first : {"John", "Mary", "Peter", "Anna"})
        db.execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex) VALUES ('Smith', ?, ?)"),
                   {QString::fromLatin1(first), QString::fromLatin1(first[0] == 'J' || first[0] == 'P' ? "M" : "F")});
    kvr::session().gDB->close();
    kvr::session() = kvr::Session{};
    gFile = benchgen::generateChampionship(14000);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_CertifyAndImport(benchmark::State& state) {
    const QString work = gHome->path() + QStringLiteral("/Family.mdb");
    kvr::Session session;
    session.gUseLeadOff = true;
    kvr::import::ImportOptions options;
    options.familyMode = true;
    options.saveLeadOff = true;
    int results = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(work);
        QFile::copy(gTemplate, work);
        auto database = kvr::db::Database::open(work);
        kvr::import::CurrentSwimmer swimmer;
        swimmer.Athlete = 1;
        swimmer.First = QStringLiteral("JOHN");
        swimmer.Last = QStringLiteral("SMITH");
        swimmer.Sex = QStringLiteral("M");
        kvr::import::ImportWindow window;
        kvr::import::ImportState s;
        state.ResumeTiming();

        const kvr::import::LineRead read = kvr::import::readImportData(gFile.bytes, kvr::import::FileKind::SDIF);
        kvr::import::BeginImportFile(s, swimmer, true, kvr::import::LoadFamily(*database), QStringLiteral("champs.sd3"));
        if (!read.ok() || !kvr::import::AcceptSdifHeader(s, read.lines, false, false) ||
            !kvr::import::SDIFCheck(s, read.lines, false, window))
            state.SkipWithError("the file was refused");
        const kvr::import::ImportOutcome outcome =
            kvr::import::SDIFImport(s, read.lines, *database, session, window, options);
        if (!outcome.ok) state.SkipWithError("the import failed");

        state.PauseTiming();
        results = database->scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT")).toInt();
        database->close();
        state.ResumeTiming();
    }
    state.counters["records"] = gFile.lines.size();
    state.counters["results"] = results;
    state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_CertifyAndImport)->Unit(benchmark::kMillisecond)->Iterations(10);

// The parts of the run on their own: reading the lines, and the check pass over them.
void BM_ReadLines(benchmark::State& state) {
    for (auto _ : state) {
        const kvr::import::LineRead read = kvr::import::readImportData(gFile.bytes, kvr::import::FileKind::SDIF);
        benchmark::DoNotOptimize(read.lines.size());
    }
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CheckPass(benchmark::State& state) {
    const kvr::import::LineRead read = kvr::import::readImportData(gFile.bytes, kvr::import::FileKind::SDIF);
    kvr::import::CurrentSwimmer swimmer;
    swimmer.Athlete = 1;
    swimmer.First = QStringLiteral("JOHN");
    swimmer.Last = QStringLiteral("SMITH");
    swimmer.Sex = QStringLiteral("M");
    kvr::import::ImportWindow window;
    for (auto _ : state) {
        kvr::import::ImportState s;
        kvr::import::BeginImportFile(s, swimmer, false, {}, QStringLiteral("champs.sd3"));
        kvr::import::AcceptSdifHeader(s, read.lines, false, false);
        if (!kvr::import::SDIFCheck(s, read.lines, false, window)) state.SkipWithError("the file was refused");
    }
}
BENCHMARK(BM_CheckPass)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same file imported into a family database that already holds `history` results of its
// swimmers: an import costs what it writes, the results it stores and the places they move (each
// slower swim of a run a faster one joins moves down; `moved` counts them), not what the history holds.
QString historyTemplate(int history) {
    const QString path = gHome->path() + QStringLiteral("/History%1.mdb").arg(history);
    if (QFile::exists(path)) return path;
    QFile::copy(gTemplate, path);
    auto database = kvr::db::Database::open(path);
    kvr::db::Database& db = *database;
    kvr::db::Transaction transaction(db);
    QRandomGenerator random(history);
    static const int distances[] = {50, 100, 200, 400, 500, 1650};
    static const char* const courses[] = {"Y", "S", "L"};
    const QString insert = QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, "
                                          "STROKE, MTEVENT, COURSE, RANK, TRANK, AGE)"
                                          " VALUES (?, ?, ?, ?, 'F', 0, ?, ?, ?, ?, 0, 0, 12)");
    for (int i = 0; i < history; ++i)
        db.execute(insert, {1 + i / 40, 1 + i % 4, random.bounded(10) ? "I" : "N", 3000 + random.bounded(20000),
                            distances[random.bounded(6)], 1 + random.bounded(5), i + 1, courses[random.bounded(3)]});
    transaction.commit();
    kvr::results::AddRank(db, true, nullptr);
    kvr::results::AddRankIndividualRelayLeg(db, nullptr);
    db.close();
    return path;
}

// A user's database lies on disk before an import: the fresh copy is written out first, or the
// commit's sync would write the whole copy, which grows with the history.
void flushToDisk(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadWrite)) ::fdatasync(file.handle());
}

// The history's fresh copy at work, on disk as a user's database lies before an import, opened.
std::shared_ptr<kvr::db::Database> freshCopy(const QString& source, const QString& work) {
    QFile::remove(work);
    QFile::copy(source, work);
    flushToDisk(work);
    return kvr::db::Database::open(work);
}

// The swimmer current in the family's imports: the first of the four.
kvr::import::CurrentSwimmer firstOfFamily() {
    kvr::import::CurrentSwimmer swimmer;
    swimmer.Athlete = 1;
    swimmer.First = QStringLiteral("JOHN");
    swimmer.Last = QStringLiteral("SMITH");
    swimmer.Sex = QStringLiteral("M");
    return swimmer;
}

// Database pages that differ between two files (the pages an import wrote), and the pages of the first.
std::pair<int, int> changedPages(const QString& beforePath, const QString& afterPath) {
    QFile before(beforePath), after(afterPath);
    if (!before.open(QIODevice::ReadOnly) || !after.open(QIODevice::ReadOnly)) return {0, 0};
    const QByteArray a = before.readAll(), b = after.readAll();
    const qsizetype page = qsizetype(quint8(a.at(16))) << 8 | quint8(a.at(17)); // the header's page size
    int changed = 0;
    for (qsizetype at = 0; at < std::max(a.size(), b.size()); at += page)
        changed += a.sliced(std::min(at, a.size()), std::clamp(a.size() - at, qsizetype(0), page)) !=
                   b.sliced(std::min(at, b.size()), std::clamp(b.size() - at, qsizetype(0), page));
    return {changed, int(a.size() / page)};
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One round's set-up: a fresh work copy of the history, its result count, the family's first
// swimmer as the current one and the family list, with an import state and window to run in.
struct ImportRound {
    ImportRound(const QString& source, const QString& work)
        : database(freshCopy(source, work)),
          before(database->scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT")).toInt()), swimmer(firstOfFamily()),
          family(kvr::import::LoadFamily(*database)) {}
    std::shared_ptr<kvr::db::Database> database;
    int before = 0;
    kvr::import::CurrentSwimmer swimmer;
    QList<kvr::import::FamilyMember> family;
    kvr::import::ImportWindow window;
    kvr::import::ImportState state;
};

// The import's CPU time and the places it moved per history size, for the ratio to the smallest history.
std::map<int, double> gImportCpuMs;
std::map<int, double> gImportMedianMs; // the median run of each history
std::map<int, int> gMoved;

void BM_ImportIntoHistory(benchmark::State& state) {
    const QString source = historyTemplate(int(state.range(0)));
    const QString work = gHome->path() + QStringLiteral("/Work.mdb");
    kvr::Session session;
    session.gUseLeadOff = true;
    kvr::import::ImportOptions options;
    options.familyMode = true;
    options.saveLeadOff = true;
    const kvr::import::LineRead read = kvr::import::readImportData(gFile.bytes, kvr::import::FileKind::SDIF);
    int written = 0, moved = 0;
    std::pair<int, int> pages;
    double cpuMs = 0;
    std::vector<double> runs;
    for (auto _ : state) {
        state.PauseTiming();
        ImportRound round(source, work);
        const auto& database = round.database;
        const int before = round.before;
        kvr::import::ImportWindow& window = round.window;
        kvr::import::ImportState& s = round.state;
        kvr::import::BeginImportFile(s, round.swimmer, true, round.family, QStringLiteral("champs.sd3"));
        if (!kvr::import::AcceptSdifHeader(s, read.lines, false, false) ||
            !kvr::import::SDIFCheck(s, read.lines, false, window))
            state.SkipWithError("the file was refused");
        database->execute(QStringLiteral("CREATE TEMP TABLE placesBefore AS SELECT rowid AS keptId, \"RANK\" AS keptPlace FROM RESULT"));
        state.ResumeTiming();
        const double cpuStart = threadCpuMs();
        const kvr::import::ImportOutcome outcome =
            kvr::import::SDIFImport(s, read.lines, *database, session, window, options);
        runs.push_back(threadCpuMs() - cpuStart);
        cpuMs += runs.back();
        if (!outcome.ok) state.SkipWithError("the import failed");
        state.PauseTiming();
        written = database->scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT")).toInt() - before;
        // Places the import moved: every slower swim of a run a faster swim joined moves down one.
        moved = database->scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT JOIN temp.placesBefore ON keptId = RESULT.rowid "
                                                "WHERE \"RANK\" IS NOT keptPlace")).toInt();
        database->close();
        pages = changedPages(source, work);
        state.ResumeTiming();
    }
    state.counters["written"] = written;
    state.counters["moved"] = moved;
    // The pages the import wrote (each also copied to the journal first), of the file's pages.
    state.counters["pages_written"] = pages.first;
    state.counters["file_pages"] = pages.second;
    // The import's own CPU time (the thread's), and its ratio to that at the smallest history.
    const int history = int(state.range(0));
    gImportCpuMs[history] = cpuMs / double(state.iterations());
    std::sort(runs.begin(), runs.end());
    if (!runs.empty()) gImportMedianMs[history] = runs[runs.size() / 2];
    state.counters["cpu_ms"] = gImportCpuMs[history];
    state.counters["vs_smallest"] = gImportCpuMs[history] / gImportCpuMs.begin()->second;
    // The CPU time of each place moved beyond those of the smallest history, in microseconds.
    gMoved[history] = moved;
    const auto& [smallest, smallestMoved] = *gMoved.begin();
    if (history != smallest && moved != smallestMoved)
        state.counters["us_per_moved"] =
            (gImportCpuMs[history] - gImportCpuMs[smallest]) * 1000.0 / double(moved - smallestMoved);
}
BENCHMARK(BM_ImportIntoHistory)->ArgName("history")->Arg(10000)->Arg(100000)->Arg(300000)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole run of a small meet's file into the family's history of `history` results: the file's
// lines read, checked, imported, the runs it touched ranked again and the transaction committed.
void BM_MeetIntoFamily(benchmark::State& state) {
    const QString source = historyTemplate(int(state.range(0)));
    const QString work = gHome->path() + QStringLiteral("/Meet.mdb");
    static const benchgen::GeneratedFile meet = benchgen::generateChampionship(389);
    kvr::Session session;
    session.gUseLeadOff = true;
    kvr::import::ImportOptions options;
    options.familyMode = true;
    options.saveLeadOff = true;
    const bool callgrind = !qEnvironmentVariableIsEmpty("KVR_BENCH_CALLGRIND") && RUNNING_ON_VALGRIND;
    std::vector<double> runs;
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImportRound round(source, work);
        const auto& database = round.database;
        const int before = round.before;
        kvr::import::ImportWindow& window = round.window;
        kvr::import::ImportState& s = round.state;
        state.ResumeTiming();
        if (callgrind) {
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
        }
        const double cpuStart = threadCpuMs();
        const kvr::import::LineRead read = kvr::import::readImportData(meet.bytes, kvr::import::FileKind::SDIF);
        kvr::import::BeginImportFile(s, round.swimmer, true, round.family, QStringLiteral("meet.sd3"));
        if (!read.ok() || !kvr::import::AcceptSdifHeader(s, read.lines, false, false) ||
            !kvr::import::SDIFCheck(s, read.lines, false, window))
            state.SkipWithError("the file was refused");
        const kvr::import::ImportOutcome outcome =
            kvr::import::SDIFImport(s, read.lines, *database, session, window, options);
        runs.push_back(threadCpuMs() - cpuStart);
        if (callgrind) {
            CALLGRIND_DUMP_STATS_AT("meet import");
            CALLGRIND_STOP_INSTRUMENTATION;
        }
        if (!outcome.ok) state.SkipWithError("the import failed");
        state.PauseTiming();
        written = database->scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT")).toInt() - before;
        database->close();
        state.ResumeTiming();
    }
    std::sort(runs.begin(), runs.end());
    state.counters["records"] = meet.lines.size();
    state.counters["written"] = written;
    state.counters["cpu_ms"] = runs.empty() ? 0 : runs[runs.size() / 2];
}
BENCHMARK(BM_MeetIntoFamily)->ArgName("history")->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    buildTemplate();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!gImportMedianMs.empty()) {
        double load = 0;
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &load) != 1) load = 0;
            std::fclose(f);
        }
        std::printf("\nImport into a history, the import's CPU time (median of its runs), load %.2f:\n", load);
        for (const auto& [history, ms] : gImportMedianMs)
            std::printf("  %7d results: %7.1f ms%s\n", history, ms, history == 300000 ? "  (goal under 250 ms)" : "");
    }
    delete gHome;
    return 0;
}
