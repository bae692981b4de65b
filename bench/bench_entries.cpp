// The entry grid of one swimmer in a meet with 60 entry events, best times included, for a swimmer
// with 5,000 results over the three courses.

#include "core/app/Session.h"
#include "support/SessionDatabase.h"
#include "core/meets/Entries.h"
#include "core/schema/UserTables.h"
#include "core/session/Options.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Owned here: made by buildDatabase, deleted at the end of main, which also removes the folder.
QTemporaryDir* gHome = nullptr;
qint32 gMeetKey = 0;
qint32 gSwimmer = 0;

// Must run before the benchmarks, which use the session's open database and the two keys set here.
// The seed is fixed, so the rows are the same in each run.
void buildDatabase() {
    gHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", gHome->path().toUtf8());
    kvr::Session& s = kvr::session();
    if (!kvrtest::openNewDatabase(kvr::session(), gHome->path() + QStringLiteral("/Family.mdb")))
        qFatal("could not create the database");
    kvr::sessions::GetOptions(kvr::session());
    kvr::db::Database& db = *s.gDB;
    QRandomGenerator random(5000);
    // One transaction spares a commit per insert; without the commit at the end the rows would be
    // rolled back.
    kvr::db::Transaction transaction(db);
    db.execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, Age) VALUES ('Fish', 'Ann', 'F', 12)"));
    gSwimmer = db.scalar(QStringLiteral("SELECT MAX(Athlete) FROM ATHLETE")).toInt();
    // The meets are 10 days apart and end in June 2015, so all of them come before the Big Meet.
    for (int m = 0; m < 200; ++m)
        db.execute(QStringLiteral("INSERT INTO MEET (MName, Start, Course) VALUES (?, ?, ?)"),
                   {QStringLiteral("Meet %1").arg(m), QDate(2010, 1, 1).addDays(m * 10), m % 3 ? "Y" : "L"});
    db.execute(QStringLiteral("INSERT INTO MEET (MName, Start, Course) VALUES ('Big Meet', ?, 'Y')"), {QDate(2016, 6, 1)});
    // The Big Meet was inserted last, so the highest key is its own.
    gMeetKey = db.scalar(QStringLiteral("SELECT MAX(Meet) FROM MEET")).toInt();

    static const int distances[] = {25, 50, 100, 200, 400, 500, 1000, 1650};
    // Distance and stroke together repeat after 40 events, so events 41 to 60 ask for the same
    // swims as 1 to 20.
    for (int e = 1; e <= 60; ++e)
        db.execute(QStringLiteral("INSERT INTO MTEVENTE (Meet, MtEv, Lo_Hi, Course, Distance, Stroke, Sex, I_R)"
                                  " VALUES (?, ?, 99, 'Y', ?, ?, ?, 'I')"),
                   {gMeetKey, e, distances[e % 8], 1 + e % 5, e % 2 ? "F" : "X"});
    static const char* const courses[] = {"Y", "S", "L"};
    // Meet keys 1 to 200 are those of a new database, with 25 results each. A 100 scores 11000 to
    // 12999 hundredths, and the course is drawn apart from the meet's own.
    for (int r = 0; r < 5000; ++r) {
        const int distance = distances[random.bounded(8)];
        db.execute(QStringLiteral("INSERT INTO RESULT (Meet, Athlete, I_R, Score, F_P, NT, Distance, Stroke, MtEvent,"
                                  " Course, Rank, TRank, Age) VALUES (?, ?, 'I', ?, 'F', 0, ?, ?, ?, ?, 0, 0, 12)"),
                   {1 + r % 200, gSwimmer, distance * 110 + random.bounded(distance * 20), distance,
                    1 + random.bounded(5), 100000 + r, courses[random.bounded(3)]});
    }
    transaction.commit();
}

// The grid's rows as the window fills them: events, entries and the best-time texts.
void BM_EntryGridRows(benchmark::State& state) {
    kvr::db::Database& db = *kvr::session().gDB;
    // Set or cleared on each run, so neither case depends on the order of the runs, and done
    // before the meet is loaded so that the loaded meet reflects it. From 2012 on, 127 of the 200
    // earlier meets remain.
    if (state.range(0)) db.execute(QStringLiteral("UPDATE MEET SET Since = ? WHERE Meet = ?"), {QDate(2012, 1, 1), gMeetKey});
    else db.execute(QStringLiteral("UPDATE MEET SET Since = NULL WHERE Meet = ?"), {gMeetKey});
    const kvr::meets::EntryMeet meet = kvr::meets::loadEntryMeet(db, gMeetKey);
    size_t rows = 0;
    for (auto _ : state) {
        // The age and sex passed are those the swimmer was inserted with.
        const auto grid = kvr::meets::entryGridRows(db, kvr::session(), meet, gSwimmer, 12, QStringLiteral("F"));
        rows = size_t(grid.size());
        benchmark::DoNotOptimize(grid.constData());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_EntryGridRows)->ArgName("since")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The session goes first, as its database file lies in the folder that deleting gHome removes.
    kvr::session() = kvr::Session{};
    delete gHome;
    return 0;
}
