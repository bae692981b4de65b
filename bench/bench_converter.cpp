// The whole conversion of a first-edition family: three swimmers with a few thousand results
// (with two splits each), read from work copies, converted, ranked and compacted.

#include "core/app/Session.h"
#include "core/converter/Conversion.h"
#include "platform/db/Database.h"
#include "support/ScriptedPrompt.h"
#include "support/FirstEditionFamily.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Discards the progress reports, so no display work is added to the measured time.
class QuietProgress final : public kvr::converter::ConvertProgress {
public:
    void status(const QString&, const QString&) override {}
    void copyStarted() override {}
    void percent(int) override {}
    void copyFinished() override {}
};

// The fixture data, folder and job are made once, outside the timed loop. The job's callbacks hold
// references to data, so it must outlive every conversion.
void BM_ConvertFamily(benchmark::State& state) {
    const int perSwimmer = int(state.range(0));
    const kvr::test::FirstEditionFamilyData data = kvr::test::LargeFirstEditionFamily(3, perSwimmer);
    QTemporaryDir home;
    qputenv("KVR_E_HOME", home.path().toUtf8());
    kvr::ScriptedPrompt prompt; // meets of one day are asked about; the default answer is Yes
    kvr::setPrompt(&prompt);
    kvr::converter::ConvertJob job;
    job.workFolder = home.path() + QStringLiteral("/KVR-ETEMP");
    QDir().mkpath(job.workFolder);
    job.programFolder = home.path();
    job.databases = {1, 2, 3};
    job.readFamilyList = [&](QList<QVariantMap>* rows, QString*) {
        *rows = kvr::test::FamilyRows(data.family);
        return true;
    };
    // Database numbers start at 1 and the fixture's list at 0, hence n - 1. The work copy is
    // filled from memory, and the path is ignored; the time this takes falls inside the timed
    // loop.
    job.openOldDatabase = [&](int n, const QString&, kvr::db::Database& workCopy, QString*) {
        kvr::test::WriteFixtureToDatabase(data.swimmers[n - 1], workCopy);
        return true;
    };
    QuietProgress progress;
    for (auto _ : state) {
        QString path;
        if (!kvr::converter::ConvertFromKVR_I(kvr::session(), job, progress, &path)) state.SkipWithError("failed");
    }
    state.counters["results"] = 3.0 * perSwimmer;
    // The prompt is a local object, so the global pointer to it must be cleared before the
    // function returns.
    kvr::setPrompt(nullptr);
}
// The argument is per swimmer, so the runs convert 3,000 and 9,000 results. The fixed count of
// three iterations replaces the library's own search for one.
BENCHMARK(BM_ConvertFamily)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops what the last conversion left in the session while the application object still
    // exists.
    kvr::session() = kvr::Session{};
    return 0;
}
