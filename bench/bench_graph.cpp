// The results graph of one swimmer's 500 swims of one event: from opening the graph window to the
// painted chart (selection, axis, series, the first paint of the chart view).

#include "core/app/AppPaths.h"
#include "support/SessionDatabase.h"
#include "core/app/Session.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "support/ScriptedPrompt.h"
#include "ui/reports/frmGraph.h"

#include <QApplication>
#include <QChartView>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSwims = 500;

QTemporaryDir* gHome = nullptr;
kvr::ScriptedPrompt gPrompt;

void buildDatabase() {
    gHome = new QTemporaryDir;
    const QByteArray root = gHome->path().toUtf8();
    qputenv("HOME", root);
    qputenv("KVR_E_HOME", root + "/program");
    QDir().mkpath(QString::fromUtf8(root + "/program"));
    kvr::setPrompt(&gPrompt);
    kvr::AppPaths::installProgramFiles();
    const QString file = gHome->path() + QStringLiteral("/Family.mdb");
    kvr::Session& s = kvr::session();
    if (!kvrtest::openNewDatabase(kvr::session(), file)) qFatal("could not create the database");
    kvr::db::Database& db = *s.gDB;
    // The swimmer of the swims (key 1).
    db.execute(QStringLiteral("INSERT INTO ATHLETE (Athlete, Last, First, Sex) VALUES (1, 'Swimmer', 'One', 'F')"));
    kvr::db::Transaction transaction(db);
    QRandomGenerator random(500);
    for (int i = 0; i < kSwims; ++i) {
        db.execute(QStringLiteral("INSERT INTO MEET (MName, Start, End) VALUES (?, ?, ?)"),
                   {QStringLiteral("Meet %1").arg(i), QDate(2010, 1, 1).addDays(7 * i), QDate(2010, 1, 1).addDays(7 * i)});
        db.execute(QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, STROKE, MTEVENT, "
                                  "COURSE) VALUES (?, 1, 'I', ?, 'F', 0, 100, 1, ?, 'Y')"),
                   {i + 1, 5500 + random.bounded(800), i + 1});
    }
    transaction.commit();
}

// A workspace on the session's database with the swimmer of the swims current.
void chooseSwimmer(kvr::Workspace& workspace, benchmark::State& state) {
    if (!workspace.setCurrentSwimmer(1)) state.SkipWithError("no swimmer");
}

// True when the window's chart holds a series, as a drawn graph does.
bool drewSeries(const QWidget& window) {
    const auto* view = window.findChild<QChartView*>();
    return view && view->chart() && !view->chart()->series().isEmpty();
}

void BM_ResultsGraph500(benchmark::State& state) {
    kvr::Workspace workspace(kvr::session());
    chooseSwimmer(workspace, state);
    kvr::ResultsListChoice choice;
    choice.course = QStringLiteral("Y");
    for (auto _ : state) {
        kvr::frmGraph window(workspace);
        window.resultsList = choice;
        window.Load();
        const QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture);
        if (!drewSeries(window)) state.SkipWithError("nothing drawn");
    }
}
BENCHMARK(BM_ResultsGraph500)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same without the paint: the window, the selection and the chart's series and axes.
void BM_ResultsGraph500NoPaint(benchmark::State& state) {
    kvr::Workspace workspace(kvr::session());
    chooseSwimmer(workspace, state);
    kvr::ResultsListChoice choice;
    choice.course = QStringLiteral("Y");
    for (auto _ : state) {
        kvr::frmGraph window(workspace);
        window.resultsList = choice;
        window.Load();
        if (!drewSeries(window)) state.SkipWithError("nothing drawn");
    }
}
BENCHMARK(BM_ResultsGraph500NoPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The session's database closes while the application and the temporary home are still there.
    kvr::session() = kvr::Session{};
    delete gHome;
    return 0;
}
