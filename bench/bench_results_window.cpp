// The clicks of the results browser as the shown window does them, on a family of four swimmers
// with 100,000 results (about 25,000 each; bench/FamilyGenerator.h), beside one swimmer with 25,000
// results (the same rows listed, the events all hers): opening it from the menu, "Fastest" on and
// off, the course filter to Yards and back to all, "Show Goals" off and on, and a switch to another
// swimmer. Each figure is the CPU time of the process (all threads) from the click until the window
// is idle, the median of 5 rounds; targets 150 ms for the opening, 100 ms for each other click.
// Beside them, in the same rounds: the floor (the statements the opening ran, run again through
// SQLite itself on a connection of its own opened as the program opens its database, each value
// taken as the list takes it and nothing made of them), the statements each click ran, and the
// openings of the Meet Browser and of the Top Times options window (target 100 ms each).
// bench_results_window <results> runs the family at another size (10,000 to 300,000) as well.
// The first round's opening reads the rows (what the user meets first after start, with what the
// process and the database make once); later openings and switches to a swimmer read before find
// the rows held, the data unchanged; "open after a change" opens the list after a write, which lets
// the held rows go, beside its floor. After the first opening the user pauses (3 s, longer while the
// program still works): the program reads the other swimmers' rows ahead then ("read ahead", the CPU
// time of the pause), and the first switch finds them held. The program waits for the user idle: a
// wait it spent working starts over, so under callgrind too the read ahead falls in the pause.
// KVR_BENCH_INSTRUCTIONS=1 (valgrind installed): after the timed rounds the program runs itself
// again under callgrind and prints each click's instructions beside the times: the first opening,
// its floor and the first switch of each case, then the second round's clicks; the ratios hold on a
// loaded machine. Under callgrind by hand (valgrind --tool=callgrind --instr-atstart=no
// bench_results_window) set KVR_BENCH_CALLGRIND=1: two rounds of each case, those clicks
// instrumented alone and dumped under their name and case
// (callgrind.out.<pid>.<n>, "Desc: Trigger: Client Request: <click>@<case>"). KVR_BENCH_ONLY=1 runs
// only the families of the sizes given (a quick profile of one size).

#include "FamilyGenerator.h"
#include "support/StatementCount.h"
#include "support/SessionDatabase.h"
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/schema/SystemDatabase.h"
#include "core/schema/UserTables.h"
#include "core/session/DatabaseSession.h"
#include "core/services/Workspace.h"
#include "support/ScriptedPrompt.h"
#include "ui/app/frmMDI.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmResults.h"

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <sqlite3.h>
#include <valgrind/callgrind.h>

namespace {

int kRounds = 5;
// The user's pause after the first opening, in which the program reads the other swimmers ahead.
constexpr int kPauseMs = 3000;

// Under callgrind with KVR_BENCH_CALLGRIND: each click's instructions counted alone.
bool callgrindClicks() {
    static const bool on = !qEnvironmentVariableIsEmpty("KVR_BENCH_CALLGRIND") && RUNNING_ON_VALGRIND;
    return on;
}

// The round and case whose clicks are dumped under callgrind; empty: none of this round.
std::string gDumpCase;
// The first round: only its opening and that opening's floor are dumped ("first open", "first floor").
bool gFirstRound = false;

struct Instrumented {
    explicit Instrumented(const std::string& name)
        : m_on(callgrindClicks() && !gDumpCase.empty() && (!gFirstRound || name.rfind("first ", 0) == 0)) {
        if (!m_on) return;
        m_name = name + "@" + gDumpCase;
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    }
    ~Instrumented() {
        if (!m_on) return;
        CALLGRIND_DUMP_STATS_AT(m_name.c_str());
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    bool m_on;
    std::string m_name;
};

// Lets the events through until none is left: the posted events, the repaints and the timers due now.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The CPU milliseconds from the click until the window is idle.
double timed(const std::function<void()>& click, const std::string& name) {
    settle();
    Instrumented counted(name);
    const double start = benchfamily::cpuSeconds();
    click();
    settle();
    return (benchfamily::cpuSeconds() - start) * 1e3;
}

// The opening clicks and their floors, against which the other clicks are put, and the user's pause.
bool isOpening(const std::string& click) {
    return click == "read ahead" || click == "floor" || click == "open" || click == "first floor" ||
           click == "first open" ||
           click == "open after a change";
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The floor of the opening: the statements it ran, run again on a connection of the floor's own,
// opened and set up as the program opens its database (the same flags, lock mode and cache size),
// each value taken as the list takes it, nothing kept. The statements stay prepared from one round
// to the next, as the program's do.
class Floor {
public:
    Floor(kvr::db::Database& program, const QString& path) {
        sqlite3* own = program.impl().db;
        // A connection opened without its own lock has no mutex (SQLITE_OPEN_NOMUTEX).
        const int threading = sqlite3_db_mutex(own) ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | threading, nullptr) != SQLITE_OK)
            qFatal("could not open the database for the floor");
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 3000);
        const std::string setUp = "PRAGMA foreign_keys = " + pragma(own, "foreign_keys") + "; PRAGMA cache_size = " +
                                  pragma(own, "cache_size") + ";";
        if (sqlite3_exec(m_db, setUp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("the floor's set-up failed");
    }
    ~Floor() {
        for (auto& [sql, st] : m_prepared) sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // The CPU milliseconds of the statements run again.
    double read(const std::vector<std::string>& statements) {
        const double start = benchfamily::cpuSeconds();
        qint64 sum = 0;
        for (const std::string& sql : statements) {
            sqlite3_stmt*& st = m_prepared[sql];
            if (!st && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                qFatal("the floor's statement failed: %s", sql.c_str());
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0, n = sqlite3_column_count(st); c < n; ++c)
                    sum += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                                      : sqlite3_column_int64(st, c);
            sqlite3_reset(st);
        }
        if (sum == 42) std::printf(" ");
        return (benchfamily::cpuSeconds() - start) * 1e3;
    }

private:
    static std::string pragma(sqlite3* db, const char* name) {
        sqlite3_stmt* st = nullptr;
        std::string value = "0";
        if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            value = std::to_string(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return value;
    }
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_prepared;
};

QString makeFamily(const QString& folder, int results, int swimmers) {
    const QString path = folder + QStringLiteral("/Family%1x%2.mdb").arg(results).arg(swimmers);
    kvr::Session s;
    if (!kvrtest::openNewDatabase(s, path))
        qFatal("could not create the database");
    benchfamily::fill(s, results, swimmers, quint32(results + swimmers));
    kvrtest::closeUserDatabase(s);
    return path;
}

struct Case {
    QString label;
    int results = 0;
    int swimmers = 0;
};

// The rounds of one database: each click's CPU milliseconds by name; statements: the most
// statements one click of each name ran.
std::map<std::string, std::vector<double>> runCase(kvr::Workspace& ws, kvr::frmMDI& main, const Case& c,
                                                   const QString& path, int& rows,
                                                   std::map<std::string, int>& statements) {
    std::map<std::string, std::vector<double>> ms;
    if (!ws.openDatabase(path)) qFatal("could not open the database");
    // A click timed and its statements counted; ran: the statements themselves.
    const auto counted = [&](const std::string& name, const std::function<void()>& click,
                             std::vector<std::string>* ran = nullptr) {
        kvrtest::StatementCount log(ws.database());
        const double t = timed(click, name);
        statements[name] = std::max(statements[name], log.count);
        if (ran) *ran = std::move(log.withValues);
        return t;
    };
    benchfamily::setUp(ws.session());
    const int swimmers = ws.database().scalar(QStringLiteral("SELECT COUNT(*) FROM ATHLETE")).toInt();
    ws.setCurrentSwimmer(1);
    settle();
    Floor floor(ws.database(), path);
    for (int round = 0; round < kRounds; ++round) {
        // Under callgrind the first round's opening is counted (what the user meets first, with what
        // the process and this database make once) and the second round's clicks.
        gDumpCase = round <= 1 ? c.label.toStdString() : std::string();
        gFirstRound = round == 0;
        settle();
        QAction* item = main.menuItem(QStringLiteral("mnuResults"));
        if (!item || !item->isEnabled()) qFatal("no Results menu item");
        // The first opening reads the rows; later ones find them held (nothing changed since).
        std::vector<std::string> opening;
        const std::string open = round == 0 ? "first open" : "open";
        ms[open].push_back(counted(open, [&] { item->trigger(); }, &opening));
        if (round == 0) {
            Instrumented counted("first floor");
            ms["first floor"].push_back(floor.read(opening));
        }
        if (round == 0 && swimmers > 1) {
            // The user looks at the list for a moment: the program reads the other swimmers' rows
            // ahead meanwhile, each from the event loop (the CPU time of the whole pause).
            // The pause lasts at least kPauseMs, and goes on while the program works (under callgrind).
            const double start = benchfamily::cpuSeconds();
            for (int slice = 0; slice < 600; ++slice) {
                const double sliceStart = benchfamily::cpuSeconds();
                QEventLoop pause;
                QTimer::singleShot(250, &pause, &QEventLoop::quit);
                pause.exec();
                if ((slice + 1) * 250 >= kPauseMs && benchfamily::cpuSeconds() - sliceStart < 0.01) break;
            }
            ms["read ahead"].push_back((benchfamily::cpuSeconds() - start) * 1e3);
        }
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        auto* window = sub ? qobject_cast<kvr::frmResults*>(sub->widget()) : nullptr;
        if (!window) qFatal("the results window did not open");
        auto* grid = window->findChild<QTableView*>(QStringLiteral("TDBGResults"));
        if (!grid) qFatal("the results grid is missing");
        rows = grid->model()->rowCount();
        auto* fastest = window->findChild<QCheckBox*>(QStringLiteral("SSCFilter(0)"));
        auto* goals = window->findChild<QCheckBox*>(QStringLiteral("SSCFilter(5)"));
        auto* course = window->findChild<QComboBox*>(QStringLiteral("CSCboCourse"));
        if (!fastest || !goals || !course) qFatal("a filter is missing");
        const auto choose = [](QComboBox* box, int index) {
            box->setCurrentIndex(index);
            emit box->activated(index);
        };
        if (fastest->isChecked()) fastest->click();
        ms["Fastest on"].push_back(counted("Fastest on", [&] { fastest->click(); }));
        ms["Fastest off"].push_back(counted("Fastest off", [&] { fastest->click(); }));
        const int courseWas = course->currentIndex();
        ms["course Yards"].push_back(counted("course Yards", [&] { choose(course, 1); }));
        ms["course all"].push_back(counted("course all", [&] { choose(course, 0); }));
        if (courseWas != 0) choose(course, courseWas), settle();
        for (int twice = 0; twice < 2; ++twice) {
            const std::string name = goals->isChecked() ? "Show Goals off" : "Show Goals on";
            ms[name].push_back(counted(name, [&] { goals->click(); }));
        }
        if (swimmers > 1) {
            // The first switch reads the other swimmer's rows; later ones find them held.
            const std::string name = round == 0 ? "first switch" : "swimmer switch";
            ms[name].push_back(counted(name, [&] { ws.setCurrentSwimmer(2); }));
            ws.setCurrentSwimmer(1);
            settle();
        }
        sub->close();
        settle();
        // The Meet Browser from the menu, closed again.
        QAction* meetsItem = main.menuItem(QStringLiteral("mnuMeets"));
        if (!meetsItem || !meetsItem->isEnabled()) qFatal("no Meets menu item");
        ms["Meet Browser"].push_back(counted("Meet Browser", [&] { meetsItem->trigger(); }));
        if (QMdiSubWindow* meetsSub = main.mdiArea()->activeSubWindow()) meetsSub->close();
        settle();
        // The Top Times options window (modal): from the menu until it shows and is idle.
        QAction* topItem = main.menuItem(QStringLiteral("mnuPerfRpt"), 0);
        if (!topItem || !topItem->isEnabled()) qFatal("no Top Times menu item");
        double shown = 0;
        {
            kvrtest::StatementCount count(ws.database());
            settle();
            const double start = benchfamily::cpuSeconds();
            QTimer::singleShot(0, [&] {
                settle();
                shown = (benchfamily::cpuSeconds() - start) * 1e3;
                statements["Top Times options"] = std::max(statements["Top Times options"], count.count);
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            topItem->trigger();
        }
        settle();
        ms["Top Times options"].push_back(shown);
    }
    // The list opened after a change to the data (a swimmer's row written again): the rows held go
    // and are read again, beside the floor of the statements that opening ran.
    for (int round = 0; round < kRounds; ++round) {
        gDumpCase = round == 1 ? c.label.toStdString() : std::string();
        gFirstRound = false;
        ws.database().execute(QStringLiteral("UPDATE ATHLETE SET Last = Last WHERE Athlete = 1"));
        settle();
        QAction* item = main.menuItem(QStringLiteral("mnuResults"));
        if (!item || !item->isEnabled()) qFatal("no Results menu item");
        std::vector<std::string> opening;
        ms["open after a change"].push_back(counted("open after a change", [&] { item->trigger(); }, &opening));
        {
            Instrumented counted("floor");
            ms["floor"].push_back(floor.read(opening));
        }
        if (QMdiSubWindow* sub = main.mdiArea()->activeSubWindow()) sub->close();
        settle();
    }
    gDumpCase.clear();
    gFirstRound = false;
    ws.closeDatabase();
    settle();
    return ms;
}

} // namespace

// Runs this program again under callgrind on the same cases and reads each click's instructions
// from its dumps ("<click>@<case>"); empty when valgrind could not run it.
std::map<std::string, double> instructionsUnderCallgrind(int argc, char** argv, const QString& folder) {
    QStringList args = {QStringLiteral("--tool=callgrind"), QStringLiteral("--instr-atstart=no"),
                        QStringLiteral("--callgrind-out-file=%1/cg.out").arg(folder),
                        QCoreApplication::applicationFilePath()};
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KVR_BENCH_CALLGRIND"), QStringLiteral("1"));
    env.remove(QStringLiteral("KVR_BENCH_INSTRUCTIONS"));
    run.setProcessEnvironment(env);
    run.start(QStringLiteral("valgrind"), args);
    if (!run.waitForFinished(-1) || run.exitCode() != 0) {
        std::fprintf(stderr, "callgrind did not run: %s\n%s\n", qPrintable(run.errorString()),
                     run.readAllStandardError().right(2000).constData());
        return {};
    }
    std::map<std::string, double> counted;
    for (const QFileInfo& dump : QDir(folder).entryInfoList({QStringLiteral("cg.out.*")}, QDir::Files)) {
        QFile file(dump.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        std::string name;
        double instructions = -1;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("desc: Trigger: Client Request: "))
                name = line.mid(int(qstrlen("desc: Trigger: Client Request: "))).toStdString();
            else if (line.startsWith("summary:") || line.startsWith("totals:"))
                instructions = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
        }
        if (!name.empty() && instructions >= 0) counted[name] = instructions;
    }
    return counted;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    benchfamily::useHome(home.path());
    QApplication app(argc, argv);
    kvr::ScriptedPrompt prompt;
    kvr::setPrompt(&prompt);
    if (!kvr::AppPaths::installProgramFiles()) qFatal("could not install the program files");
    QDir().mkpath(kvr::AppPaths::dataFolder());
    kvr::Session& s = kvr::session();
    if (!kvr::basSetup::OpenSystemDB(s)) qFatal("could not open the system database");

    std::vector<Case> cases = {{QStringLiteral("family of 4, 100k"), 100000, 4}, {QStringLiteral("1 swimmer, 25k"), 25000, 1}};
    if (callgrindClicks()) kRounds = 2;
    if (!qEnvironmentVariableIsEmpty("KVR_BENCH_ONLY") && argc > 1) cases.clear();
    for (int i = 1; i < argc; ++i)
        if (const int n = QString::fromLatin1(argv[i]).toInt(); n > 0 &&
            std::none_of(cases.begin(), cases.end(), [n](const Case& c) { return c.results == n && c.swimmers == 4; }))
            cases.push_back({QStringLiteral("family of 4, %1k").arg(n / 1000), n, 4});
    {
        kvr::Workspace ws(s);
        kvr::frmMDI main(ws);
        main.resize(1024, 700);
        main.show();
        settle();
        const double loadBefore = benchfamily::loadAverage();
        std::vector<std::pair<Case, std::map<std::string, std::vector<double>>>> figures;
        std::vector<std::map<std::string, int>> statementsOf;
        std::vector<int> rowsOf;
        for (const Case& c : cases) {
            const QString path = makeFamily(home.path(), c.results, c.swimmers);
            int rows = 0;
            std::map<std::string, int> statements;
            figures.emplace_back(c, runCase(ws, main, c, path, rows, statements));
            rowsOf.push_back(rows);
            statementsOf.push_back(statements);
        }
        std::printf("\nResults browser clicks, CPU ms from the click to idle (median of %d), load %.2f -> %.2f, platform %s\n",
                    kRounds, loadBefore, benchfamily::loadAverage(),
                    qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData());
        const char* const clicks[] = {"first floor",    "first open",    "floor",          "open after a change",
                                      "open",           "read ahead",    "Fastest on",     "Fastest off",
                                      "course Yards",   "course all",    "Show Goals off", "Show Goals on",
                                      "first switch",   "swimmer switch", "Meet Browser",  "Top Times options"};
        std::printf("  %-18s", "click");
        for (size_t i = 0; i < figures.size(); ++i)
            std::printf("  %18s", qPrintable(figures[i].first.label + QStringLiteral(" (%1 rows)").arg(rowsOf[i])));
        std::printf("  target\n");
        for (const char* click : clicks) {
            std::printf("  %-18s", click);
            for (const auto& [c, ms] : figures) {
                const auto it = ms.find(click);
                if (it == ms.end()) std::printf("  %18s", "-");
                else std::printf("  %15.1f ms", median(it->second));
            }
            const std::string name(click);
            std::printf("  %s", name == "floor" || name == "first floor" ? "" :
                                name == "read ahead" ? "(the user's pause of 3 s after the first opening)" :
                                name == "first open" ? "150 ms, <= 1.3x first floor" :
                                name == "open after a change" ? "150 ms, <= 1.2x floor" :
                                name == "open" ? "150 ms (the rows held)" :
                                name == "swimmer switch" || name == "first switch" ? "100 ms" :
                                (name == "Meet Browser" || name == "Top Times options") ? "100 ms" : "<= 0.25x open, 0 statements");
            std::printf("\n");
        }
        // Against the floor and the opening that reads the rows, and the statements each click ran
        // (the most of a round).
        const char* const reading = "open after a change";
        for (size_t i = 0; i < figures.size(); ++i) {
            const auto& ms = figures[i].second;
            const double open = median(ms.at(reading));
            std::printf("  %s: first open / its floor %.2f; open after a change / floor %.2f; open (rows held) / floor "
                        "%.2f;", qPrintable(figures[i].first.label),
                        median(ms.at("first open")) / std::max(0.001, median(ms.at("first floor"))),
                        open / std::max(0.001, median(ms.at("floor"))),
                        median(ms.at("open")) / std::max(0.001, median(ms.at("floor"))));
            for (const char* click : clicks)
                if (ms.count(click) && !isOpening(click))
                    std::printf(" %s %.2fx open,", click, median(ms.at(click)) / std::max(0.001, open));
            std::printf("\n    statements:");
            for (const auto& [name, n] : statementsOf[i]) std::printf(" %s %d,", name.c_str(), n);
            std::printf("\n");
        }
        if (figures.size() >= 2) {
            const auto& family = figures[0].second;
            const auto& one = figures[1].second;
            std::printf("  family / one swimmer (same rows listed):");
            for (const char* click : {reading, "Fastest off", "course Yards", "Show Goals on"})
                if (family.count(click) && one.count(click))
                    std::printf("  %s %.2f", click, median(family.at(click)) / std::max(0.001, median(one.at(click))));
            std::printf("\n");
        }
        for (size_t i = 2; i < figures.size(); ++i) {
            std::printf("  %s against family of 4, 100k:", qPrintable(figures[i].first.label));
            for (const char* click : clicks)
                if (figures[i].second.count(click) && figures[0].second.count(click))
                    std::printf(" %s %.2f,", click, median(figures[i].second.at(click)) /
                                                        std::max(0.001, median(figures[0].second.at(click))));
            std::printf("\n");
        }
        for (size_t i = 2; i < figures.size(); ++i)
            std::printf("  open after a change per row at %s: %.2f us (family of 4, 100k: %.2f us)\n",
                        qPrintable(figures[i].first.label),
                        median(figures[i].second.at(reading)) * 1e3 / std::max(1, rowsOf[i]),
                        median(figures[0].second.at(reading)) * 1e3 / std::max(1, rowsOf[0]));
        if (!qEnvironmentVariableIsEmpty("KVR_BENCH_INSTRUCTIONS") && !RUNNING_ON_VALGRIND) {
            QTemporaryDir dumps;
            const std::map<std::string, double> counted = instructionsUnderCallgrind(argc, argv, dumps.path());
            const auto of = [&](const char* click, size_t i) {
                const auto it = counted.find(std::string(click) + "@" + figures[i].first.label.toStdString());
                return it == counted.end() ? -1.0 : it->second;
            };
            std::printf("\nThe same clicks in instructions (millions; callgrind: the first opening, switch and floor,"
                        " then the second round)\n  %-18s", "click");
            for (size_t i = 0; i < figures.size(); ++i) std::printf("  %18s", qPrintable(figures[i].first.label));
            std::printf("\n");
            for (const char* click : clicks) {
                std::printf("  %-18s", click);
                for (size_t i = 0; i < figures.size(); ++i)
                    if (of(click, i) < 0) std::printf("  %18s", "-");
                    else std::printf("  %16.1f M", of(click, i) / 1e6);
                std::printf("\n");
            }
            for (size_t i = 0; i < figures.size(); ++i) {
                const double open = std::max(1.0, of(reading, i));
                const int rowsRead = std::max(1, rowsOf[i]);
                std::printf("  %s: first open / its floor %.2f (target 1.3), open after a change / floor %.2f (target "
                            "1.2), open (rows held) / floor %.2f, open after a change per row %.1fk, beyond the floor "
                            "per row %.1fk, first open per row %.1fk;",
                            qPrintable(figures[i].first.label),
                            of("first open", i) / std::max(1.0, of("first floor", i)),
                            open / std::max(1.0, of("floor", i)), of("open", i) / std::max(1.0, of("floor", i)),
                            open / 1e3 / rowsRead, (open - of("floor", i)) / 1e3 / rowsRead,
                            of("first open", i) / 1e3 / rowsRead);
                for (const char* click : clicks)
                    if (of(click, i) >= 0 && !isOpening(click))
                        std::printf(" %s %.2fx open,", click, of(click, i) / open);
                std::printf("\n");
            }
            // Per row against the family of 100k (target within 1.5 from 10k to 300k).
            for (size_t i = 2; i < figures.size(); ++i)
                std::printf("  per row at %s against family of 4, 100k: open after a change %.2f, first open %.2f\n",
                            qPrintable(figures[i].first.label),
                            of(reading, i) / std::max(1, rowsOf[i]) /
                                std::max(1.0, of(reading, 0) / std::max(1, rowsOf[0])),
                            of("first open", i) / std::max(1, rowsOf[i]) /
                                std::max(1.0, of("first open", 0) / std::max(1, rowsOf[0])));
        }
    }
    kvrtest::closeUserDatabase(s);
    if (s.gSysDB) s.gSysDB->close();
    s.gSysDB.reset();
    kvr::setPrompt(nullptr);
    kvr::session() = kvr::Session{};
    return 0;
}
