// A grouped list of 1,000 swims laid out and written to PDF with the shipped sample template.
// KVR_BENCH_PDF=<path> keeps a copy of the PDF to look at.
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no bench_report
// --benchmark_filter=FamilySwimmer) set KVR_BENCH_CALLGRIND=1: the first round's fill, layout and
// preview (and the table written after its first page) are instrumented alone and dumped under their names.

#include "FamilyGenerator.h"
#include "core/app/AppPaths.h"
#include "support/SessionDatabase.h"
#include "core/app/Session.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/reports/times/RmeetiRow.h"
#include "core/reports/times/TopTimesReport.h"
#include "core/results/Ranking.h"
#include "core/schema/ReportTables.h"
#include "core/schema/UserTables.h"
#include "core/schema/WorkoutTables.h"
#include "core/workouts/reports/LogbookBuilder.h"
#include "platform/base/FreedMemory.h"
#include "platform/db/Database.h"
#include "support/MemoryDataSource.h"
#include "platform_gui/report/Layout.h"
#include "platform_gui/report/ReportPainter.h"
#include "platform_gui/report/ReportPreview.h"
#include "platform_gui/report/ReportRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <valgrind/callgrind.h>

using namespace kvr::report;
using kvrtest::MemoryDataSource;

namespace {

const QString kTemplate = QStringLiteral(":/program/Reports/KVRSampleList.rpt");

std::shared_ptr<MemoryDataSource> swims(int rows) {
    auto data = std::make_shared<MemoryDataSource>();
    data->addTable(QStringLiteral("RMEETI"),
                   {QStringLiteral("LAST"), QStringLiteral("FIRST"), QStringLiteral("STROKE"), QStringLiteral("DISTANCE"),
                    QStringLiteral("CONVT"), QStringLiteral("MEETSTART"), QStringLiteral("MEET"),
                    QStringLiteral("INTSTROKE"), QStringLiteral("INTDIST")});
    data->addTable(QStringLiteral("RPTWINRV"),
                   {QStringLiteral("license"), QStringLiteral("header1"), QStringLiteral("Title"), QStringLiteral("MeetLine")},
                   {{QStringLiteral("Licensed to the Benchmark Family"), QStringLiteral("Spring Season"),
                     QStringLiteral("Swims by Swimmer"), QStringLiteral("All meets")}});
    static const char* strokes[] = {"Free", "Back", "Breast", "Fly", "IM"};
    static const int distances[] = {50, 100, 200, 400};
    for (int i = 0; i < rows; ++i) {
        const int swimmer = i % 10;
        const int stroke = (i / 10) % 5;
        const int distance = distances[(i / 50) % 4];
        data->addRow(QStringLiteral("RMEETI"),
                     {QStringLiteral("Swimmer%1").arg(swimmer), QStringLiteral("First%1").arg(swimmer),
                      QString::fromUtf8(strokes[stroke]), QString::number(distance), 2500 + (i * 37) % 30000,
                      QDate(2003, 1, 1).addDays(i % 365), QStringLiteral("Meet number %1").arg(i % 40), stroke + 1,
                      distance});
    }
    return data;
}

ReportRequest request(const std::shared_ptr<MemoryDataSource>& data) {
    ReportRequest r;
    r.templatePath = kTemplate;
    r.destination = Destination::Pdf;
    r.resolver = resolveByLocation(data, data);
    r.printDate = QDate(2024, 2, 29);
    return r;
}

void BM_ReportLayout1000(benchmark::State& state) {
    const auto data = swims(1000);
    for (auto _ : state) {
        ReportResult result;
        auto doc = ReportRun::layout(request(data), &result);
        if (!doc)
            state.SkipWithError(result.message.toUtf8().constData());
        benchmark::DoNotOptimize(doc);
    }
}

void BM_ReportLayoutAndPdf1000(benchmark::State& state) {
    const auto data = swims(1000);
    QTemporaryDir dir;
    ReportRequest r = request(data);
    r.pdfPath = dir.filePath(QStringLiteral("bench.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportResult result = ReportRun::run(r);
        if (!result.ok)
            state.SkipWithError(result.message.toUtf8().constData());
        pages = result.pageCount;
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = QFile(r.pdfPath).size() / 1024.0;
    const QString keep = qEnvironmentVariable("KVR_BENCH_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(r.pdfPath, keep);
    }
}

// A top-times style list of 20,000 swims of one swimmer: expression formulas, items shown by
// expression, collapsing lines and group totals on every row, laid out and written as a PDF.
const char* kExpressionTemplate = R"TPL([report]
name = Top Times
font = Arial 8
[table RMEETI]
location = PROG/Reports/KVRReports.MDB
[table RPTWINRV]
location = PROG/Reports/KVRReports.MDB
join = one-row
[formulas]
event := RMEETI.DISTANCE & ' ' & RMEETI.STROKE
course := if mid(RPTWINRV.MeetLine, 1, 1) = 'A' then 'All courses' else 'One course'
[sort]
+RMEETI.CONVT
[group 1]
field = @event
[page-header]
height = 600
text x=0 y=0 w=10800 h=300 align=center value="{Title} - {@course}"
text x=0 y=300 w=10800 h=300 align=center field=RPTWINRV.license
[group-header 1]
height = 300
text x=0 y=60 w=6000 h=240 font=bold value="{@event}: {= count()} swims, best {= min(RMEETI.CONVT)|time}"
[detail]
height = 400
collapse-lines = yes
text x=0 y=0 w=1400 h=200 align=right field=RMEETI.CONVT format=time
text x=1600 y=0 w=1200 h=200 field=RMEETI.MEETSTART format=date:MM/dd/yy
text x=3000 y=0 w=4000 h=200 value="{= upper(left(RMEETI.MEET, 20))}"
text x=7200 y=0 w=1000 h=200 value="PB" show-if="RMEETI.CONVT < 3000"
text x=1600 y=200 w=4000 h=200 value="{= if RMEETI.INTSTROKE = 5 then 'Medley' else ''}"
[page-footer]
height = 240
text x=0 y=0 w=10800 h=240 align=right value="Page {PageNumber} of {PageCount}"
)TPL";

QString writeExpressionTemplate(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("TopTimes.rpt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(kExpressionTemplate);
    return path;
}

void BM_ReportExpressionsLayout20000(benchmark::State& state) {
    const auto data = swims(20000);
    QTemporaryDir dir;
    ReportRequest r = request(data);
    r.templatePath = writeExpressionTemplate(dir);
    for (auto _ : state) {
        ReportResult result;
        auto doc = ReportRun::layout(r, &result);
        if (!doc)
            state.SkipWithError((result.message + QLatin1Char(' ') + result.detail).toUtf8().constData());
        benchmark::DoNotOptimize(doc);
    }
}

void BM_ReportExpressionsAndPdf20000(benchmark::State& state) {
    const auto data = swims(20000);
    QTemporaryDir dir;
    ReportRequest r = request(data);
    r.templatePath = writeExpressionTemplate(dir);
    r.pdfPath = dir.filePath(QStringLiteral("bench.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportResult result = ReportRun::run(r);
        if (!result.ok)
            state.SkipWithError((result.message + QLatin1Char(' ') + result.detail).toUtf8().constData());
        pages = result.pageCount;
    }
    state.counters["pages"] = pages;
}

// The top-times report of a swimmer with 20,000 results in the three courses, from the options to
// the PDF file: the selection, the work table, the header record, the layout and the PDF writer.
constexpr int kSwimmerResults = 20000;

QTemporaryDir* gTimesHome = nullptr;
int gTimesResults = 0;
int gTimesSwimmers = 0;

// swimmers > 1: a family (bench/FamilyGenerator.h) sharing the results, the first swimmer's reported.
void buildSwimmer(int results = kSwimmerResults, int swimmers = 1) {
    if (gTimesHome && gTimesResults == results && gTimesSwimmers == swimmers) return;
    if (gTimesHome) {
        kvr::session() = kvr::Session{};
        delete gTimesHome;
    }
    gTimesResults = results;
    gTimesSwimmers = swimmers;
    gTimesHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", gTimesHome->path().toUtf8());
    kvr::Session& s = kvr::session();
    if (!kvr::AppPaths::installProgramFiles() ||
        !kvrtest::openNewDatabase(s, gTimesHome->path() + QStringLiteral("/Family.mdb")) ||
        !kvr::basSetup::CheckReportTables(s))
        qFatal("could not create the databases");
    s.gUseLeadOff = true;
    s.gConvert = {1.11, 0.8, 0.6, 1.0, 0.7, 0.8, 0.0, 0.875, 1.006, 2, 0};
    s.gUserName = QStringLiteral("BENCH");
    kvr::db::Database& db = *s.gDB;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO OPTIONS (Line1) VALUES ('Bench Swim Club')"));
    if (swimmers > 1) {
        benchfamily::fill(s, results, swimmers, quint32(results + swimmers));
        s.gConvert = {1.11, 0.8, 0.6, 1.0, 0.7, 0.8, 0.0, 0.875, 1.006, 2, 0};
        return;
    }
    kvr::db::Transaction transaction(db);
    db.execute(QStringLiteral("INSERT INTO ATHLETE (Athlete, Last, First, Sex, Birth) VALUES (1, 'Bench', 'Sam', 'F', '1990-05-01')"));
    static const char* const courses[] = {"Y", "S", "L"};
    static const int events[][3] = {{50, 1, 28},  {100, 1, 62}, {200, 1, 135}, {400, 1, 300}, {500, 1, 360},
                                    {800, 1, 620}, {1000, 1, 740}, {1500, 1, 1150}, {1650, 1, 1230}, {50, 2, 33},
                                    {100, 2, 70}, {200, 2, 150}, {50, 3, 36}, {100, 3, 78}, {200, 3, 170},
                                    {50, 4, 30},  {100, 4, 68}, {200, 4, 155}, {100, 5, 72}, {200, 5, 150},
                                    {400, 5, 320}};
    constexpr int meets = 500;
    for (int m = 1; m <= meets; ++m)
        db.execute(QStringLiteral("INSERT INTO MEET (Meet, MName, Start, End, Course) VALUES (?, ?, ?, ?, ?)"),
                   {m, QStringLiteral("Meet number %1").arg(m), QDate(2000, 1, 1).addDays(m * 9),
                    QDate(2000, 1, 1).addDays(m * 9), QString::fromLatin1(courses[m % 3])});
    QRandomGenerator random(2025);
    for (int i = 1; i <= results; ++i) {
        const auto& e = events[random.bounded(int(std::size(events)))];
        const int m = 1 + random.bounded(meets);
        db.execute(QStringLiteral("INSERT INTO MTEVENT (MtEvent, Meet, MtEv, Distance, Stroke, Sex, I_R, Lo_Hi) "
                                  "VALUES (?, ?, ?, ?, ?, 'F', 'I', 1314)"),
                   {i, m, 1 + i % 60, e[0], e[1]});
        db.execute(QStringLiteral("INSERT INTO RESULT (Result, Meet, Athlete, MtEvent, I_R, Score, F_P, NT, Distance, "
                                  "Stroke, Course, Age, Place, Rank, TRank) VALUES (?, ?, 1, ?, 'I', ?, 'F', 0, ?, ?, ?, "
                                  "14, 3, 0, 0)"),
                   {i, m, i, e[2] * 100 + random.bounded(e[2] * 20), e[0], e[1], QString::fromLatin1(courses[m % 3])});
    }
    kvr::results::rankSwimmer(db, 1, true);
    transaction.commit();
}

// The process's CPU time in milliseconds: the machine is shared, so wall time is noisy.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The peak resident memory is counted again from now (the swimmer's database was built before).
void resetPeakMemory() {
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// A memory figure of the process in MiB, from its line in /proc/self/status ("VmHWM:", the peak
// since the last reset; "VmRSS:", now).
double statusMiB(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double peakMemoryMiB() { return statusMiB("VmHWM:"); }
double currentMemoryMiB() { return statusMiB("VmRSS:"); }

// The resident memory now and at its peak, on stderr when KVR_BENCH_MEMORY is set.
void traceMemory(const char* step) {
    if (qEnvironmentVariableIsEmpty("KVR_BENCH_MEMORY"))
        return;
    fprintf(stderr, "%-8s rss %.1f MiB  peak %.1f MiB\n", step, currentMemoryMiB(), peakMemoryMiB());
}

// A step of the first round counted alone under callgrind with KVR_BENCH_CALLGRIND.
struct Instrumented {
    Instrumented(const char* name, bool first) : m_name(name) {
        m_on = first && !qEnvironmentVariableIsEmpty("KVR_BENCH_CALLGRIND") && RUNNING_ON_VALGRIND;
        if (!m_on) return;
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    }
    ~Instrumented() {
        if (!m_on) return;
        CALLGRIND_DUMP_STATS_AT(m_name);
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    const char* m_name;
    bool m_on = false;
};

QStringList gSummary; // the lines printed once every figure is taken
double gCpuPerRowAt10000 = 0; // the per-row CPU cost of the 10,000-result run, for the ratio

// One whole build; the milliseconds of its steps go into the counters. withPreview: the laid-out
// document also goes into the preview window (its first page painted), as the user sees it.
void topTimesRun(benchmark::State& state, int topN, int courseOption, int results = kSwimmerResults,
                 bool withPreview = false, int swimmers = 1) {
    buildSwimmer(results, swimmers);
    kvr::Session& s = kvr::session();
    kvr::times::TopTimesOptions o;
    o.swimmer.key = 1;
    o.swimmer.name = QStringLiteral("Sam Bench");
    o.Course = courseOption;
    o.TopN = topN;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("toptimes.pdf"));
    double fillMs = 0, layoutMs = 0, pdfMs = 0, previewMs = 0, firstPageMs = 0;
    bool first = true;
    double fillCpu = 0, layoutCpu = 0, pdfCpu = 0, previewCpu = 0, tableCpu = 0;
    int rows = 0, pages = 0;
    const double startMiB = currentMemoryMiB();
    resetPeakMemory();
    traceMemory("start");
    for (auto _ : state) {
        QElapsedTimer t, whole;
        t.start();
        whole.start();
        double firstPageWait = 0; // the wall time of the steps the preview waits for
        double c = cpuMs();
        std::optional<Instrumented> counted(std::in_place, "fill", first && withPreview);
        // With the preview, the fill serves a progress bar and the events as the top-times window does.
        kvr::times::FillProgress progress;
        if (withPreview) {
            progress.progress = [](int) { QCoreApplication::processEvents(); };
            progress.cancelled = [] {
                QCoreApplication::processEvents();
                return false;
            };
        }
        // With the preview, RMEETI is written once the first page shows, as the top-times window does.
        const kvr::times::TopTimesBuild b =
            kvr::times::BuildTopTimes(*s.gDB, *s.gReportsDB, s, o, progress, withPreview);
        if (b.status != kvr::times::TopTimesBuild::Ready) state.SkipWithError(b.message.toUtf8().constData());
        kvr::basReport::FillReportHeader(s, b.titles.titleLine, b.optionCode, QString(), b.titles.dateLine, b.miscLine,
                                         QString());
        counted.reset();
        fillMs += t.nsecsElapsed() / 1e6;
        firstPageWait += t.nsecsElapsed() / 1e6;
        fillCpu += cpuMs() - c;
        traceMemory("fill");
        t.restart();
        c = cpuMs();
        counted.emplace("layout", first && withPreview);
        ReportRequest r;
        r.templatePath = kvr::AppPaths::programFile(QStringLiteral("Reports/") + b.titles.reportFile);
        r.destination = Destination::Pdf;
        r.pdfPath = pdf;
        r.title = b.titles.reportTitle;
        r.resolver = kvr::times::KeptRowsResolver(s, b.rows); // as the top-times window runs it
        r.onDemand = true; // as ReportRun::run lays a report out: the pages' items as they are painted
        ReportResult result;
        auto doc = ReportRun::layout(r, &result);
        if (!doc) {
            state.SkipWithError((result.message + QLatin1Char(' ') + result.detail).toUtf8().constData());
            break;
        }
        counted.reset();
        layoutMs += t.nsecsElapsed() / 1e6;
        firstPageWait += t.nsecsElapsed() / 1e6;
        layoutCpu += cpuMs() - c;
        traceMemory("layout");
        // The preview before the PDF: its first page is painted from a layout nothing else has painted yet.
        std::unique_ptr<ReportPreview> preview;
        if (withPreview) {
            t.restart();
            c = cpuMs();
            counted.emplace("preview", first);
            preview = std::make_unique<ReportPreview>(*doc); // shares the layout of the pages it paints
            preview->show();
            QCoreApplication::processEvents();
            counted.reset();
            previewMs += t.nsecsElapsed() / 1e6;
            firstPageMs += firstPageWait + t.nsecsElapsed() / 1e6;
            previewCpu += cpuMs() - c;
            traceMemory("preview");
            t.restart();
            c = cpuMs();
            counted.emplace("table", first);
            if (b.rows) b.rows->writeTable(*s.gReportsDB);
            counted.reset();
            tableCpu += cpuMs() - c;
        }
        const kvr::report::Document& written = *doc;
        t.restart();
        c = cpuMs();
        QString error;
        if (!writePdf(written, pdf, &error)) state.SkipWithError(error.toUtf8().constData());
        pdfMs += t.nsecsElapsed() / 1e6;
        pdfCpu += cpuMs() - c;
        traceMemory("pdf");
        pages = written.pageCount();
        const QString keep = qEnvironmentVariable("KVR_BENCH_PDF");
        if (!keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(pdf, keep);
        }
        preview.reset();
        doc.reset();
        rows = s.gReportsDB->scalar(QStringLiteral("SELECT COUNT(*) FROM RMEETI")).toInt();
        // As the program does once the preview has closed or the PDF is written.
        kvr::releaseFreedMemory();
        traceMemory("closed");
        first = false;
    }
    const double n = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["fill_ms"] = fillMs / n;
    state.counters["layout_ms"] = layoutMs / n;
    state.counters["pdf_ms"] = pdfMs / n;
    state.counters["us_per_row"] = rows ? (fillMs + layoutMs + pdfMs) / n * 1000 / rows : 0;
    state.counters["cpu_fill_ms"] = fillCpu / n;
    state.counters["cpu_layout_ms"] = layoutCpu / n;
    state.counters["cpu_pdf_ms"] = pdfCpu / n;
    const double cpuPerRow = rows ? (fillCpu + layoutCpu + pdfCpu) / n * 1000 / rows : 0;
    state.counters["cpu_us_per_row"] = cpuPerRow;
    if (withPreview) {
        state.counters["preview_ms"] = previewMs / n;
        // RMEETI written after the first page is shown (not in first_page_ms).
        state.counters["cpu_table_after_ms"] = tableCpu / n;
        // Wall time from the options to the preview's first page painted (the PDF not counted).
        state.counters["first_page_ms"] = firstPageMs / n;
        // What the user waits for from the filled table: the layout and then the preview or the PDF.
        state.counters["cpu_layout_preview_ms"] = (layoutCpu + previewCpu) / n;
        state.counters["cpu_layout_pdf_ms"] = (layoutCpu + pdfCpu) / n;
        if (results == 10000)
            gCpuPerRowAt10000 = cpuPerRow;
        else if (gCpuPerRowAt10000 > 0)
            state.counters["per_row_vs_10k"] = cpuPerRow / gCpuPerRowAt10000;
    }
    // The peak of the whole program while the report was built, and since the process began;
    // keptMiB: what the program holds more than before the report, once its preview has closed.
    state.counters["peakMiB"] = peakMemoryMiB();
    if (withPreview) state.counters["keptMiB"] = currentMemoryMiB() - startMiB;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["processPeakMiB"] = usage.ru_maxrss / 1024.0;
    if (withPreview)
        gSummary.push_back(QString::asprintf("  all times, %s (%d rows, %d pages): fill %.0f ms, layout + preview %.0f ms "
                                             "(goal 1,000 at 100,000), whole preview to its first page %.0f ms, fill + "
                                             "layout + PDF %.0f ms (PDF alone %.0f), peak %.1f MiB (goal < 150), CPU; "
                                             "first page shown %.0f ms wall",
                                             qPrintable(swimmers > 1 ? QStringLiteral("one swimmer of a family of %1 sharing %2 results")
                                                                           .arg(swimmers).arg(results)
                                                                     : QStringLiteral("%1 results").arg(results)),
                                             rows, pages, fillCpu / n, (layoutCpu + previewCpu) / n,
                                             (fillCpu + layoutCpu + previewCpu) / n, (fillCpu + layoutCpu + pdfCpu) / n,
                                             pdfCpu / n, peakMemoryMiB(), firstPageMs / n));
}

// Top 3 per event over all courses, converted to yards (the usual report).
void BM_TopTimes20000Top3AllCourses(benchmark::State& state) { topTimesRun(state, 3, 3); }
// Every swim of the swimmer in yards: thousands of rows through the layout and the PDF writer.
void BM_TopTimes20000AllTimesYards(benchmark::State& state) { topTimesRun(state, 0, 0); }
// Every swim over all courses, of a swimmer with 10,000 to 100,000 results: the cost per row
// (us_per_row) stays flat. Run it alone (--benchmark_filter=AllTimesPerRow) for the peak memory.
// per_row_vs_10k is the ratio of the CPU cost per row at 100,000 to that at 10,000 (target: within
// 1.1); cpu_layout_preview_ms and cpu_layout_pdf_ms are the preview's and the PDF's time from the
// filled table; peakMiB is the peak of the whole program through the report, keptMiB what it
// holds more than before once the preview has closed (the report tables stay in the database's cache).
void BM_TopTimesAllTimesPerRow(benchmark::State& state) { topTimesRun(state, 0, 3, int(state.range(0)), true); }
// Every swim over all courses of one swimmer of a family of four sharing 100,000 results (about
// 25,000 hers): the whole preview (goal 1 s), fill and PDF (goal 2 s) and the peak (goal 150 MiB).
void BM_TopTimesFamilySwimmer(benchmark::State& state) { topTimesRun(state, 0, 3, int(state.range(0)), true, 4); }

// The workout logbook of a year: 365 workouts of 12 sets and a note each, built from a database,
// laid out with the one-column template and written as PDF.
std::shared_ptr<MemoryDataSource> logbookYear(QTemporaryDir& dir) {
    kvr::Session& s = kvr::session();
    s.gDKEnergy = QList<kvr::DKEnergyEntry>(10);
    const char* const abbrs[] = {" ", "REC", "EN1", "EN2", "EN3", "SP1", "SP2", "SP3"};
    for (int i = 1; i < 8; ++i)
        s.gDKEnergy[i] = {QString::fromLatin1(abbrs[i]), QStringLiteral("Level %1").arg(i), i};
    // The database "Bench" of the folder, made and opened as File > New does.
    if (!kvrtest::openNewDatabase(s, dir.filePath(QStringLiteral("Bench.mdb")))) qFatal("could not make the database");
    const std::shared_ptr<kvr::db::Database> db = s.gDB;
    {
        kvr::db::Transaction t(*db);
        for (int w = 1; w <= 365; ++w) {
            db->execute(QStringLiteral("INSERT INTO WkParam (wk_ptr, wk_num, wk_date, group_abbr, subgroup_abbr, "
                                       "start_time, rest_period, course_yls, tot_yards, tot_stress) "
                                       "VALUES (?, ?, ?, '1', ' ', 960, 15, 'Y', 0, 0)"),
                        {w, w, QDate(2026, 1, 1).addDays(w - 1)});
            for (int l = 1; l <= 13; ++l)
                db->execute(QStringLiteral("INSERT INTO Workout (wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, "
                                           "circuit_reps, set_reps, set_dist, set_interval, set_desc, set_note, "
                                           "set_energyno, set_type, set_categoryabbr) "
                                           "VALUES (?, ?, 'S', 0, 0, 0, ?, ?, ?, ?, ?, ?, 'S', 'FR')"),
                            {w, l, l == 7 ? 0 : 4 + l % 5, l == 7 ? 0 : 50 * (1 + l % 4), 60 + 5 * l,
                             QStringLiteral("Freestyle"), l == 7 ? QVariant(QStringLiteral("Main set: hold the pace")) : QVariant(),
                             1 + l % 7});
        }
        t.commit();
    }
    kvr::basDKReports::LogbookRequest r;
    r.startDate = QDate(2026, 1, 1);
    r.endDate = QDate(2026, 12, 31);
    const kvr::basDKReports::LogbookBuild build = kvr::basDKReports::BuildLogbook(*db, s, r);
    auto data = std::make_shared<MemoryDataSource>();
    data->addTable(QStringLiteral("DKLOGBOOK"),
                   {QStringLiteral("text_line"), QStringLiteral("item_type"), QStringLiteral("event_change")});
    for (const auto& row : build.rows)
        data->addRow(QStringLiteral("DKLOGBOOK"), {row.text, row.itemType, row.eventChange});
    data->addTable(QStringLiteral("parameters"),
                   {QStringLiteral("page_length"), QStringLiteral("incl_datetime"), QStringLiteral("num_columns")},
                   {{61, QStringLiteral("B"), 1}});
    data->addTable(QStringLiteral("RPTWINRV"), {QStringLiteral("Title"), QStringLiteral("header1"), QStringLiteral("header2")},
                   {{QString(), QString(), QString()}});
    return data;
}

void BM_LogbookYearBuild(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        auto data = logbookYear(dir);
        benchmark::DoNotOptimize(data);
        state.PauseTiming();
        QFile::remove(dir.filePath(QStringLiteral("Bench.mdb")));
        state.ResumeTiming();
    }
}

void BM_LogbookYearLayoutAndPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const auto data = logbookYear(dir);
    ReportRequest r;
    r.templatePath = QStringLiteral(":/program/Reports/KVRdklogbooks1col.rpt");
    r.destination = Destination::Pdf;
    r.resolver = resolveByLocation(data, data);
    r.pdfPath = dir.filePath(QStringLiteral("logbook.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportResult result = ReportRun::run(r);
        if (!result.ok)
            state.SkipWithError(result.message.toUtf8().constData());
        pages = result.pageCount;
    }
    state.counters["pages"] = pages;
    const QString keep = qEnvironmentVariable("KVR_BENCH_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(r.pdfPath, keep);
    }
}


} // namespace
BENCHMARK(BM_TopTimes20000Top3AllCourses)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TopTimes20000AllTimesYards)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TopTimesAllTimesPerRow)->ArgName("results")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TopTimesFamilySwimmer)->ArgName("results")->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LogbookYearBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogbookYearLayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportLayout1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportExpressionsLayout20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportExpressionsAndPdf20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportLayoutAndPdf1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // fonts, painting and the preview window need it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!gSummary.isEmpty()) {
        double load = 0;
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &load) != 1) load = 0;
            std::fclose(f);
        }
        std::printf("\nTop times report (load %.2f):\n%s\n", load, qPrintable(gSummary.join(QLatin1Char('\n'))));
    }
    // The databases of the top-times case close before the application goes.
    kvr::session() = kvr::Session{};
    delete gTimesHome;
    return 0;
}
