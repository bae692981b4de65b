// Start-up of the main window on a family database: from constructing the window to the end of its
// first activation (checks of the reports and system databases, the last database opened, upgraded
// and loaded, reminders, printer memory and the swimmer choice), with four swimmers and 20,000
// results.

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/app/Session.h"
#include "core/schema/SystemDatabase.h"
#include "platform/db/Database.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "ui/app/frmLogin.h"
#include "core/session/Workspace.h"
#include "ui/app/frmMDI.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kResults = 20000;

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

    const QString data = kvr::AppPaths::dataFolder();
    QDir().mkpath(data);
    const QString file = data + QStringLiteral("/Family.mdb");
    kvr::Session& s = kvr::session();
    if (!kvr::basUtil::CreateDatabaseFile(kvr::session(), file) || !kvr::basUtil::OpenLocalDB(kvr::session())) qFatal("could not create the database");
    kvr::db::Database& db = *s.gDB;
    {
        kvr::db::Transaction transaction(db);
        const char* const firsts[] = {"Anna", "Bo", "Carl", "Dora"};
        for (const char* first : firsts)
            db.execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, Birth, KVR2000) VALUES ('Smith', ?, 'F', "
                                      "'2010-05-01', 1)"),
                       {QString::fromLatin1(first)});
        QRandomGenerator random(1650);
        const QString insert = QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, "
                                              "STROKE, MTEVENT, COURSE, RANK, TRANK, AGE)"
                                              " VALUES (?, ?, 'I', ?, 'F', 0, ?, ?, ?, ?, 0, 0, 12)");
        static const int distances[] = {50, 100, 200, 500};
        static const char* const courses[] = {"Y", "S", "L"};
        for (int i = 0; i < kResults; ++i)
            db.execute(insert, {1 + i / 40, 1 + i % 4, 3000 + random.bounded(20000), distances[random.bounded(4)],
                                1 + random.bounded(5), i + 1, courses[random.bounded(3)]});
        transaction.commit();
    }
    if (!kvr::basSetup::OpenSystemDB(kvr::session()) || !kvr::basUtil::SaveLastDatabase(kvr::session())) qFatal("could not record the database");
    kvr::basUtil::CloseCurrentDB(kvr::session());
    kvr::resetSession();
}

// Answers the swimmer choice with the first swimmer whenever it is up.
void answerSwimmerChoice() {
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setInterval(0);
        QObject::connect(t, &QTimer::timeout, [] {
            auto* login = qobject_cast<kvr::frmLogin*>(QApplication::activeModalWidget());
            if (!login) return;
            login->optAthlete[0]->click();
            login->cmdSave[0]->click();
        });
        t->start();
        return t;
    }();
    (void)timer;
}

void BM_StartToReady(benchmark::State& state) {
    answerSwimmerChoice();
    for (auto _ : state) {
        {
            kvr::Workspace workspace(kvr::session());
            kvr::frmMDI main(workspace);
            main.show();
            main.Form_Activate();
            if (!main.isReady() || kvr::session().gAthlete == 0) state.SkipWithError("start-up did not finish");
            state.PauseTiming();
            main.hide();
        }
        kvr::basUtil::CloseCurrentDB(kvr::session());
        kvr::basUtil::CloseReportsDB(kvr::session());
        kvr::Session& s = kvr::session();
        if (s.gSysDB) s.gSysDB->close();
        kvr::resetSession();
        gPrompt.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToReady)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gHome;
    return 0;
}
