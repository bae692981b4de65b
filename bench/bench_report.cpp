// A grouped list of 1,000 swims laid out and written to PDF with the shipped sample template.
// KVR_BENCH_PDF=<path> keeps a copy of the PDF to look at.

#include "platform/report/DataSource.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportRun.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kvr::report;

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

} // namespace

BENCHMARK(BM_ReportLayout1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLayoutAndPdf1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts and painting need it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
