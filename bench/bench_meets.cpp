// The meets list of a database with 300 meets: its query and rows as the list fills them, newest
// first and filtered.

#include "core/app/Session.h"
#include "support/SessionDatabase.h"
#include "core/meets/MeetList.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Held by pointer so that main decides when the directory is removed: deleting it deletes the
// database file too.
QTemporaryDir* gHome = nullptr;

void buildDatabase() {
    gHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", gHome->path().toUtf8());
    kvr::Session& s = kvr::session();
    if (!kvrtest::openNewDatabase(kvr::session(), gHome->path() + QStringLiteral("/Family.mdb")))
        qFatal("could not create the database");
    // The fixed seed gives the same meets on every run, which keeps timings and row counts
    // comparable.
    QRandomGenerator random(300);
    kvr::db::Database& db = *s.gDB;
    // One transaction covers all the inserts; otherwise each of the 300 would be committed on its
    // own.
    kvr::db::Transaction transaction(db);
    static const char* const courses[] = {"Y", "YO", "S", "L", "LO"};
    static const char* const types[] = {"", "HS", "USS", "SL"};
    const QDate first(2000, 1, 1);
    for (int i = 0; i < 300; ++i) {
        // Starts never collide and rise with i: meet 0 falls on 1 to 5 January 2000, meet 1 on 10
        // to 14 January.
        const QDate start = first.addDays(i * 9 + random.bounded(5));
        db.execute(QStringLiteral("INSERT INTO MEET (MName, Start, \"End\", AgeUp, Course, Type, Location)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("Meet %1 Invitational").arg(i), start, start.addDays(random.bounded(3)), start,
                    courses[random.bounded(5)], types[random.bounded(4)], QStringLiteral("Pool %1").arg(i % 17)});
    }
    transaction.commit();
}

// The filter and sort order are prepared outside the loop, so an iteration costs the GetMeets call
// and the release of its list.
void BM_MeetListFill(benchmark::State& state) {
    kvr::db::Database& db = *kvr::session().gDB;
    kvr::meets::MeetFilter filter;
    filter.courseIndex = int(state.range(0));
    const QString order = kvr::meets::MeetSort::opening().mSortOrder;
    size_t rows = 0;
    for (auto _ : state) {
        const QList<kvr::meets::MeetRow> list = kvr::meets::GetMeets(db, filter, order);
        rows = size_t(list.size());
        benchmark::DoNotOptimize(list.constData());
    }
    // Reports the list size of the last iteration, showing how many rows the filter let through
    // for the time measured.
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_MeetListFill)->ArgName("course")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Must come before the benchmarks run, as their body dereferences the session's gDB.
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The session lets go of its database before the directory holding the file is removed.
    kvr::session() = kvr::Session{};
    delete gHome;
    return 0;
}
