// The calendar's month view of a swimmer with 3,000 calendar rows: reading the marks of the shown
// range (one query) and painting the month.

#include "core/app/Session.h"
#include "support/SessionDatabase.h"
#include "core/calendar/Calendar.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "ui/calendar/CalendarViews.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* gHome = nullptr;
const QDate kFirst(2020, 1, 1);
qint32 gSwimmer = 0; // the swimmer whose calendar is shown

void buildDatabase() {
    gHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", gHome->path().toUtf8());
    kvr::Session& s = kvr::session();
    if (!kvrtest::openNewDatabase(s, gHome->path() + QStringLiteral("/Family.mdb")))
        qFatal("could not create the database");
    kvr::db::Database& db = *s.gDB;
    db.execute(QStringLiteral("INSERT INTO ATHLETE (Last, First) VALUES ('Swimmer', 'One')"));
    const qint32 athlete = db.scalar(QStringLiteral("SELECT MAX(Athlete) FROM ATHLETE")).toInt();
    QRandomGenerator random(3000);
    kvr::db::Transaction transaction(db);
    // 3,000 rows over about six years: workouts, goals, notes, health records and meets.
    for (int i = 0; i < 3000; ++i) {
        const int type = int(random.bounded(8));
        const QDate date = kFirst.addDays(random.bounded(6 * 365));
        const QTime start(5 + int(random.bounded(14)), 15 * int(random.bounded(4)));
        db.execute(QStringLiteral("INSERT INTO tblEvents (Athlete, \"DATE\", Type, StartTime, EndTime, Comment)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   {type == 2 ? 100 + i : athlete, date, type, kvr::calendar::storedTime(start),
                    kvr::calendar::storedTime(start.addSecs(3600)), QStringLiteral("Event %1").arg(i)});
    }
    transaction.commit();
    gSwimmer = athlete;
}

// One month shown: the marks of its six weeks read and the view painted.
void BM_MonthViewRedraw(benchmark::State& state) {
    kvr::CalendarModel model;
    kvr::MonthView view(&model);
    view.resize(840, 600);
    QImage image(view.size(), QImage::Format_ARGB32);
    int month = 0;
    for (auto _ : state) {
        view.setSelectedDate(kFirst.addMonths(12 + month++ % 48));
        model.load(*kvr::session().gDB, gSwimmer, -1, view.firstShown(), view.lastShown());
        view.render(&image);
    }
    // The rows of the last month read (one query a redraw: the model reads its range once).
    const auto rows = kvr::calendar::loadEvents(*kvr::session().gDB, gSwimmer, -1, view.firstShown(), view.lastShown());
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_MonthViewRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kvr::session() = kvr::Session{};
    delete gHome;
    return 0;
}
