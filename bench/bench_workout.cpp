// The workout planner's engine: laying out and analysing a 60-line workout (the editor does this
// on every change), and compacting the notes file of 2,000 workouts (after a database repair).

#include "core/app/Session.h"
#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/engine/WorkoutAnalysis.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/schema/WorkoutTables.h"
#include "platform/db/Database.h"
#include "support/SessionDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Also fixes the expected layout size: the benchmark on workout 1 accepts only kLines + 1 = 61
// rows, so the fill loop and that check must change together.
constexpr int kLines = 60;
constexpr int kWorkouts = 2000;
// Both the length of workout 2 and the number of the line that is moved, so the move starts from
// the last line.
constexpr int kMoveLines = 200;

QTemporaryDir* gHome = nullptr;
// Shares the database that buildDatabase opens in the session; the benchmarks use it directly and
// pass the session alongside.
std::shared_ptr<kvr::db::Database> gDb;

// Must run before the benchmarks: it fills the session's lists, workouts 1 and 2 and the notes
// file, all of which they take as given. A failure to make the database or open the notes file
// ends the program through qFatal.
void buildDatabase() {
    gHome = new QTemporaryDir;
    qputenv("KVR_E_HOME", (gHome->path() + QStringLiteral("/program")).toUtf8());
    kvr::Session& s = kvr::session();
    // The database "Bench" of the data folder, made and opened as File > New does.
    QDir().mkpath(gHome->path() + QStringLiteral("/data"));
    if (!kvrtest::openNewDatabase(s, gHome->path() + QStringLiteral("/data/Bench.mdb")))
        qFatal("could not make the database");
    gDb = s.gDB;
    s.gDKEnergy = QList<kvr::DKEnergyEntry>(10);
    const char* const abbrs[] = {" ", "REC", "EN1", "EN2", "EN3", "SP1", "SP2", "SP3"};
    for (int i = 1; i < 8; ++i)
        s.gDKEnergy[i] = {QString::fromLatin1(abbrs[i]), QStringLiteral("Level %1").arg(i), i};
    s.gDKCategories = {{QStringLiteral("S"), QStringLiteral("Swim"), 1}, {QStringLiteral("K"), QStringLiteral("Kick"), 1},
                       {QStringLiteral("FR"), QStringLiteral("Free"), 2}, {QStringLiteral("BK"), QStringLiteral("Back"), 2}};

    // One transaction covers the 260 workout lines, the circuit_tot update and the 2,000 WkParam
    // rows, so they are committed together.
    kvr::db::Transaction transaction(*gDb);
    // The eleven bound values must follow the column order; circuit_tot, set_desc, set_note,
    // tot_yards and set_starttime are fixed in the text.
    const QString insert = QStringLiteral("INSERT INTO Workout (wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, "
                                          "circuit_reps, set_reps, set_dist, set_interval, set_desc, set_note, "
                                          "set_energyno, set_type, set_categoryabbr, tot_yards, set_starttime) "
                                          "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, 'Free', NULL, ?, ?, ?, 0, 0)");
    // Workout 1: 60 lines, every sixth a circuit of three lines, every tenth a note.
    for (int line = 1; line <= kLines; ++line) {
        const int inCircuit = line % 6;
        const bool circuit = inCircuit >= 3;
        const bool note = line % 10 == 0;
        gDb->execute(insert, {1, line, circuit ? QStringLiteral("C") : QStringLiteral("S"), circuit ? inCircuit - 2 : 0,
                              circuit ? 3 : 0, note ? 0 : 4, note ? 0 : 50 * (1 + line % 4), 40 + line % 50,
                              line % 8, line % 2 ? QStringLiteral("SK") : QStringLiteral("S"),
                              line % 3 ? QStringLiteral("FR") : QStringLiteral("BK")});
    }
    // Workout 2: 200 lines, every tenth starting a circuit of four lines.
    for (int line = 1; line <= kMoveLines; ++line) {
        const int inCircuit = line % 10;
        const bool circuit = inCircuit >= 1 && inCircuit <= 4;
        gDb->execute(insert, {2, line, circuit ? QStringLiteral("C") : QStringLiteral("S"), circuit ? inCircuit : 0,
                              circuit ? 3 : 0, 4, 100, 90, line % 8, QStringLiteral("S"), QStringLiteral("FR")});
    }
    // The shared insert writes 0 for circuit_tot, so the 80 circuit lines of workout 2 get their
    // circuit length here.
    gDb->execute(QStringLiteral("UPDATE Workout SET circuit_tot = 4 WHERE wk_ptr = 2 AND wk_type = 'C'"));
    QByteArray notes = "<#0000000#>\r\n \r\n";
    for (int wk = 1; wk <= kWorkouts; ++wk) {
        gDb->execute(QStringLiteral("INSERT INTO WkParam (wk_ptr, wk_num) VALUES (?, ?)"), {wk, wk});
        // Three blocks a workout, as after repeated saves.
        for (int save = 0; save < 3; ++save)
            notes += kvr::basDKUtil::NotesMarker(wk).toUtf8() + " 1/2/2026 10:00:00 AM\r\nSaved " +
                     QByteArray::number(save) + "\r\nAnother line of the workout's note\r\n\r\n";
    }
    transaction.commit();
    QFile file(kvr::basDKUtil::NotesFileName(s, QStringLiteral("W")));
    if (!file.open(QIODevice::WriteOnly)) qFatal("could not write the notes file");
    // The local QFile flushes and closes when the function returns, before a benchmark opens the
    // same path.
    file.write(notes);
}

void BM_LayOutAndAnalyse60Lines(benchmark::State& state) {
    // Declared outside the loop, so their construction is not timed and later iterations reuse
    // them.
    kvr::XArray lines, energy, work, stroke;
    for (auto _ : state) {
        qint32 stress = 0, distance = 0;
        int rows = 0;
        kvr::basDKUtil::gGetWorkoutLines(*gDb, lines, false, 1, stress, distance, rows, 100, QStringLiteral("Y"),
                                         40, true, 960, kvr::session());
        const bool analysed = kvr::basDKUtil::AnalyzeWorkout(*gDb, 1, energy, work, stroke, kvr::session());
        if (rows != kLines + 1 || !analysed) state.SkipWithError("wrong layout");
        // Keeps the compiler from treating the computed distance as unused.
        benchmark::DoNotOptimize(distance);
    }
}
BENCHMARK(BM_LayOutAndAnalyse60Lines)->Unit(benchmark::kMicrosecond);

// Dragging the last line of a 200-line workout to the top: every line is renumbered in one
// transaction and the workout is laid out again for the grid.
void BM_MoveLineIn200LineWorkout(benchmark::State& state) {
    kvr::XArray lines;
    for (auto _ : state) {
        // The planner writes the move and the new layout in one transaction.
        kvr::db::Transaction transaction(*gDb);
        if (kvr::workouts::StoreMoveLine(*gDb, 2, kMoveLines, 1) != 1) state.SkipWithError("line not moved");
        qint32 stress = 0, distance = 0;
        int rows = 0;
        kvr::basDKUtil::gGetWorkoutLines(*gDb, lines, true, 2, stress, distance, rows, 50, QStringLiteral("Y"), 30,
                                         true, 960, kvr::session());
        if (rows != kMoveLines + 1) state.SkipWithError("wrong layout");
        transaction.commit();
    }
}
BENCHMARK(BM_MoveLineIn200LineWorkout)->Unit(benchmark::kMillisecond);

void BM_CompactNotes2000Workouts(benchmark::State& state) {
    const QString path = kvr::basDKUtil::NotesFileName(kvr::session(), QStringLiteral("W"));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray original = file.readAll();
    file.close();
    for (auto _ : state) {
        // Writing the file is kept off the clock; out is closed before timing resumes, so its
        // bytes are flushed when CompactNotesFile starts.
        state.PauseTiming();
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(original);
        out.close();
        state.ResumeTiming();
        if (!kvr::basDKUtil::CompactNotesFile(true, *gDb, kvr::session())) state.SkipWithError("compaction failed");
    }
}
BENCHMARK(BM_CompactNotes2000Workouts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDb.reset();
    // Deleting the QTemporaryDir removes the folder and its contents, so this comes after the last
    // benchmark.
    delete gHome;
    return 0;
}
