// The database layer's heavy paths: bulk insert through a table cursor (beside the floor: plain
// SQLite with one prepared statement on a table of the same columns, keys and indexes), Seek on a
// five-field index, and FindFirst over a row set.

#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace kvr::db;

namespace {

// The product i * 7919 in fillRow and rawInsert is int arithmetic: the last row reaches
// 791,892,081, and the product overflows once i passes 271181. The 100k in the benchmark names
// also stands for this count.
constexpr int Rows = 100000;
const char* const Sexes[] = {"F", "M"};
const char* const Courses[] = {"Y", "S", "L"};

// rawInsert repeats these columns and both indexes by hand in its CREATE statements, so a change
// here must be made there too, or xRaw compares unlike work.
TableDef resultTable() {
    TableDef t;
    t.name = QStringLiteral("RESULT");
    t.fields = {field(QStringLiteral("Athlete"), FieldType::Long), textField(QStringLiteral("Sex"), 1),
                textField(QStringLiteral("Course"), 1),         field(QStringLiteral("Distance"), FieldType::Integer),
                field(QStringLiteral("Stroke"), FieldType::Byte), field(QStringLiteral("Score"), FieldType::Long),
                textField(QStringLiteral("Note"), 20, true),     autoField(QStringLiteral("Result"))};
    IndexDef zid;
    zid.name = QStringLiteral("ZID");
    zid.fields = {{QStringLiteral("Result")}};
    zid.primary = zid.unique = true;
    // Not unique, unlike ZID. The field order is the order in which BM_Seek100kOnFiveFields lists
    // its key values.
    IndexDef fast;
    fast.name = QStringLiteral("Fast");
    fast.fields = {{QStringLiteral("Athlete")}, {QStringLiteral("Sex")}, {QStringLiteral("Course")},
                   {QStringLiteral("Distance")}, {QStringLiteral("Stroke")}};
    t.indexes = {zid, fast};
    return t;
}

// Row i of the benchmark data: 1000 athletes, each with 100 distinct keys.
void fillRow(TableCursor& c, int i) {
    // Course, distance and stroke together repeat only every 120 rows (3 x 10 x 4), longer than an
    // athlete's 100, which keeps the keys distinct. Row 12345 gives athlete 123, M, Y, distance
    // 300, stroke 4 and score 13055.
    c.setValue(QStringLiteral("Athlete"), i / 100);
    c.setValue(QStringLiteral("Sex"), QString::fromLatin1(Sexes[(i / 100) % 2]));
    c.setValue(QStringLiteral("Course"), QString::fromLatin1(Courses[i % 3]));
    c.setValue(QStringLiteral("Distance"), 50 * (1 + (i / 3) % 10));
    c.setValue(QStringLiteral("Stroke"), 1 + (i / 30) % 4);
    c.setValue(QStringLiteral("Score"), 3000 + (i * 7919) % 50000);
    c.setValue(QStringLiteral("Note"), QStringLiteral("row %1").arg(i));
}

// One transaction spans all the rows, so the run pays for a single commit, as rawInsert does.
// Result, the auto field, is left unset.
void insertRows(Database& db, int count) {
    Transaction t(db);
    TableCursor c = db.openTable(QStringLiteral("RESULT"));
    for (int i = 0; i < count; ++i) {
        c.addNew();
        fillRow(c, i);
        c.update();
    }
    t.commit();
}

// One database with the rows, made once for the Seek and FindFirst runs.
struct Filled {
    // Declared before db: members are destroyed in reverse order, so the database handle goes
    // before its folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    Filled() {
        db = Database::create(dir.filePath(QStringLiteral("bench.mdb")));
        db->createTable(resultTable());
        insertRows(*db, Rows);
    }
};

Filled& filled() {
    // Built at the first call, which the benchmarks make ahead of their timed loops; later calls,
    // also when the library reruns a function to settle its iteration count, reuse the rows.
    static Filled f;
    return f;
}

// The floor: the same rows into a plain SQLite table of the same columns (types and text
// collation), keys and indexes, without the layer's rules, through one prepared statement in one
// transaction. Returns the seconds taken from the BEGIN to the COMMIT done.
double rawInsert(const QString& path, int count) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE RESULT (Athlete INTEGER, Sex VARCHAR(1) COLLATE NOCASE, Course VARCHAR(1) COLLATE NOCASE, "
                 "Distance SMALLINT, Stroke TINYINT, Score INTEGER, Note VARCHAR(20) COLLATE NOCASE, Result INTEGER);"
                 "CREATE UNIQUE INDEX \"RESULT$ZID\" ON RESULT (Result);"
                 "CREATE INDEX \"RESULT$Fast\" ON RESULT (Athlete, Sex, Course, Distance, Stroke);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO RESULT (Athlete, Sex, Course, Distance, Stroke, Score, Note, Result) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    QElapsedTimer timer;
    // Started after the table is made and the statement prepared, so neither counts in the
    // returned seconds.
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_int64(insert, 1, i / 100);
        sqlite3_bind_text(insert, 2, Sexes[(i / 100) % 2], 1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, Courses[i % 3], 1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 4, 50 * (1 + (i / 3) % 10));
        sqlite3_bind_int64(insert, 5, 1 + (i / 30) % 4);
        sqlite3_bind_int64(insert, 6, 3000 + (i * 7919) % 50000);
        const QByteArray note = QStringLiteral("row %1").arg(i).toUtf8();
        // The binding outlasts this pass's note, since sqlite3_reset keeps bindings, so SQLite is
        // told to take its own copy. The Sexes and Courses literals live as long as the program
        // and can be bound as SQLITE_STATIC.
        sqlite3_bind_text(insert, 7, note.constData(), static_cast<int>(note.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 8, i + 1);
        if (sqlite3_step(insert) != SQLITE_DONE) qFatal("raw insert failed: %s", sqlite3_errmsg(db));
        // A stepped statement must be reset before its parameters can be bound again for the next
        // row.
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized one.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return seconds;
}

void BM_RawSqliteInsert100k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each iteration, so CREATE TABLE meets no RESULT table from the one
        // before.
        QTemporaryDir dir;
        state.ResumeTiming();
        // The benchmark's clock covers the whole call, with opening, table creation and closing;
        // the narrower time the function returns is not used here.
        rawInsert(dir.filePath(QStringLiteral("raw.db")), Rows);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_RawSqliteInsert100k)->Unit(benchmark::kMillisecond);

// Each iteration also runs the floor once, untimed, and reports the layer's time over it
// ("xRaw", from the best of each).
void BM_CursorInsert100k(benchmark::State& state) {
    // Starting values in seconds, far above a real run, so the first iteration replaces both.
    double bestCursor = 1e9, bestRaw = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = Database::create(dir.filePath(QStringLiteral("insert.mdb")));
        db->createTable(resultTable());
        // A second clock beside the benchmark's own, because the minimum needs the time of each
        // single iteration.
        QElapsedTimer timer;
        timer.start();
        state.ResumeTiming();
        insertRows(*db, Rows);
        state.PauseTiming();
        bestCursor = std::min(bestCursor, static_cast<double>(timer.nsecsElapsed()) / 1e9);
        db->close();
        bestRaw = std::min(bestRaw, rawInsert(dir.filePath(QStringLiteral("raw.db")), Rows));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["rawMs"] = bestRaw * 1000;
    // A ratio of two minimums, which may come from different iterations: 0.6 s over 0.2 s reports
    // 3.
    state.counters["xRaw"] = bestCursor / bestRaw;
}
BENCHMARK(BM_CursorInsert100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// state.range(0) = 1: the seeks run inside one transaction, which holds the file's read lock
// for the whole series instead of taking it again for every lookup.
void BM_Seek100kOnFiveFields(benchmark::State& state) {
    Database& db = *filled().db;
    TableCursor c = db.openTable(QStringLiteral("RESULT"));
    c.setIndex(QStringLiteral("Fast"));
    const int seeks = 100000;
    qint64 found = 0;
    for (auto _ : state) {
        if (state.range(0)) db.beginTrans();
        for (int k = 0; k < seeks; ++k) {
            // 7577 shares no factor with 100000, so k visits each row once, in scattered order. k
            // = 1 gives row 7577 and the key 75, "m", "L", 300, 1.
            const int i = (k * 7577) % Rows;
            // Sex is stored in capitals and sought in lower case, so a hit depends on the index
            // comparing text without regard to case.
            const QVariantList key{i / 100, QString::fromLatin1(Sexes[(i / 100) % 2]).toLower(),
                                   QString::fromLatin1(Courses[i % 3]), 50 * (1 + (i / 3) % 10), 1 + (i / 30) % 4};
            if (c.seek(QStringLiteral("="), key)) ++found;
        }
        if (state.range(0)) db.commitTrans();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * seeks);
    // Hits per iteration; a value below 100000 means that some seeks missed.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Seek100kOnFiveFields)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RowSetFindFirst(benchmark::State& state) {
    Database& db = *filled().db;
    // Opened once, outside the timing, and sorted by Score, so a note's number does not tell its
    // position in the set.
    RowSet rs = db.openRowSet(QStringLiteral("SELECT * FROM RESULT WHERE Result <= 10000 ORDER BY Score"));
    const int finds = 1000;
    qint64 found = 0;
    for (auto _ : state) {
        for (int k = 0; k < finds; ++k)
            if (rs.findFirst(QStringLiteral("Note"), QStringLiteral("ROW %1").arg((k * 37) % 10000))) ++found;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * finds);
    // The size of the set searched, not the number of hits.
    state.counters["rows"] = static_cast<double>(rs.recordCount());
}
BENCHMARK(BM_RowSetFindFirst)->Unit(benchmark::kMillisecond);

void BM_RowSetFindFirstPredicate(benchmark::State& state) {
    Database& db = *filled().db;
    RowSet rs = db.openRowSet(QStringLiteral("SELECT * FROM RESULT WHERE Result <= 10000 ORDER BY Score"));
    const int finds = 1000;
    qint64 found = 0;
    for (auto _ : state) {
        for (int k = 0; k < finds; ++k) {
            // 13 shares no factor with 100, so 100 finds cover athletes 0 to 99, and the 1000
            // finds repeat 100 pairs ten times. k = 7 looks for athlete 91 at distance 400.
            const int athlete = (k * 13) % 100;
            const int distance = 50 * (1 + k % 10);
            if (rs.findFirst([&](const RowSet& r) {
                    return r.value(QStringLiteral("Athlete")).toInt() == athlete &&
                           r.value(QStringLiteral("Distance")).toInt() == distance;
                }))
                ++found;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * finds);
}
BENCHMARK(BM_RowSetFindFirstPredicate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
