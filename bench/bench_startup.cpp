// Start-up as a user feels it: from starting the program to its idle main window after the start-up
// window and the swimmer choice (both shown: the run fails when either did not show), on a family
// database of four swimmers and 20,000 results, side by side with bench_bare (a bare Qt Widgets main
// window with a menu bar) and bench_bare --dialogs (the same showing and closing two small modal
// dialogs first, the yardstick of a start with two windows: target 1.25 times its CPU time). Each program runs as its own process, in turns, five
// times; the medians of the time, the CPU time (user and system, all threads: steadier than the
// time on a loaded machine) and the peak memory are printed with their ratios, and the ratios to the bare
// program waiting for its first paint (bench_bare --painted), which KVR-E's start always includes.
// Under a display ($DISPLAY) the programs use it, otherwise the offscreen platform.
// One start of each program under test comes first and is not counted (the program files installed, the
// scaled background picture kept). bench_startup --child runs the program's start once and prints its own figures.
// KVR_BENCH_HOME=<folder> (a new one) builds the home there and keeps it, for running --child under a profiler
// with HOME, KVR_E_HOME and XDG_DATA_HOME set as this program sets them. KVR_BENCH_PHASES=1 makes
// --child print the time since the spawn, the CPU time and the page faults at each step of its start on stderr.

#include "core/app/AppPaths.h"
#include "support/SessionDatabase.h"
#include "core/app/Session.h"
#include "core/schema/SystemDatabase.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "support/ScriptedPrompt.h"
#include "ui/app/BrowserModule.h"
#include "ui/app/ProgramStart.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmMDI.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kResults = 20000;
// KVR_BENCH_ROUNDS=<n> takes more rounds on a loaded machine.
const int kRounds = std::max(1, qEnvironmentVariableIntValue("KVR_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("KVR_BENCH_ROUNDS") : 5);

double monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

// The family database, recorded as the last one opened in the program folder under `root`.
void buildDatabase(const QString& root) {
    kvr::ScriptedPrompt prompt;
    kvr::setPrompt(&prompt);
    kvr::AppPaths::installProgramFiles();
    const QString data = kvr::AppPaths::dataFolder();
    QDir().mkpath(data);
    kvr::Session& s = kvr::session();
    if (!kvrtest::openNewDatabase(s, data + QStringLiteral("/Family.mdb")))
        qFatal("could not create the database");
    kvr::db::Database& db = *s.gDB;
    {
        kvr::db::Transaction transaction(db);
        for (const char* first : {"Anna", "Bo", "Carl", "Dora"})
            db.execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, Birth, KVR2000) VALUES ('Smith', ?, 'F', "
                                      "'2010-05-01', 1)"),
                       {QString::fromLatin1(first)});
        QRandomGenerator random(1650);
        const QString insert = QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, "
                                              "STROKE, MTEVENT, COURSE, RANK, TRANK, AGE)"
                                              " VALUES (?, ?, 'I', ?, 'F', 0, ?, ?, ?, ?, 0, 0, 12)");
        static const int distances[] = {50, 100, 200, 500};
        static const char* const courses[] = {"Y", "S", "L"};
        // Each result's meet and event are written before it (a row naming a missing one is refused).
        for (int meet = 1; meet <= (kResults + 39) / 40; ++meet)
            db.execute(QStringLiteral("INSERT INTO MEET (Meet, MName, Start) VALUES (?, ?, '2020-01-04')"),
                       {meet, QStringLiteral("Meet %1").arg(meet)});
        const QString event = QStringLiteral("INSERT INTO MTEVENT (MtEvent, Meet, MtEv, Distance, Stroke, I_R)"
                                             " VALUES (?, ?, ?, ?, ?, 'I')");
        for (int i = 0; i < kResults; ++i) {
            const int score = 3000 + random.bounded(20000);
            const int distance = distances[random.bounded(4)];
            const int stroke = 1 + random.bounded(5);
            db.execute(event, {i + 1, 1 + i / 40, 1 + i % 40, distance, stroke});
            db.execute(insert, {1 + i / 40, 1 + i % 4, score, distance, stroke, i + 1, courses[random.bounded(3)]});
        }
        transaction.commit();
    }
    if (!kvr::basSetup::OpenSystemDB(s) || !kvr::sessions::SaveLastDatabase(s, QString()))
        qFatal("could not record the database");
    kvrtest::closeUserDatabase(s);
    kvr::session() = kvr::Session{};
    kvr::setPrompt(nullptr);
    Q_UNUSED(root);
}

// With KVR_BENCH_PHASES set: the CPU milliseconds and minor page faults so far, after a step.
void phase(const char* step) {
    static const bool shown = qEnvironmentVariableIsSet("KVR_BENCH_PHASES");
    if (!shown) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    const double wall = (monotonicNs() - qEnvironmentVariable("KVR_BENCH_SPAWN_NS").toDouble()) / 1e6;
    std::fprintf(stderr, "phase %-18s time %7.1f ms, CPU %7.1f ms, %6ld page faults\n", step, wall, cpu, usage.ru_minflt);
}

// Counts the start's windows shown on the screen (the start-up window and the swimmer choice) and
// answers the swimmer choice with the first swimmer once it has painted, as bench_bare closes its
// dialogs: nothing polls while the start works or waits for the screen.
class ShownWindows : public QObject {
public:
    int setup = 0, login = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            if (watched->objectName() == QLatin1String("frmSetup")) ++setup;
            if (watched->objectName() == QLatin1String("frmLogin")) ++login;
        }
        if (event->type() == QEvent::Paint && !m_answered) {
            if (auto* login = qobject_cast<kvr::frmLogin*>(watched)) {
                m_answered = true;
                QTimer::singleShot(0, login, [login] {
                    login->findChild<QAbstractButton*>(QStringLiteral("optAthlete(0)"))->click();
                    login->findChild<QAbstractButton*>(QStringLiteral("cmdSave(0)"))->click();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_answered = false;
};

// The program's start as its main() runs it, the swimmer choice answered with the first swimmer;
// prints the milliseconds since the spawn and the peak memory once the main window is idle.
int runChild(int argc, char** argv) {
    phase("main");
    QApplication app(argc, argv);
    phase("QApplication");
    ShownWindows shown;
    app.installEventFilter(&shown);
    QApplication::setApplicationName(QStringLiteral("KVR-E"));
    kvr::ScriptedPrompt prompt;
    kvr::setPrompt(&prompt);
    kvr::Session& session = kvr::session();
    kvr::SessionCloser closer(session);
    kvr::ProgramStart::PrepareProgram();
    phase("PrepareProgram");
    kvr::Workspace workspace(session, kvr::ui::ReportRunner::runner(session));
    kvr::frmMDI main(workspace);
    phase("frmMDI");
    kvr::BrowserModule browsers(QStringLiteral(KVR_WEB_MODULE_DIR));
    main.setBrowserWindows(&browsers);
    // The start-up work runs from the event loop once the window shows, as in the program.
    QTimer::singleShot(0, &main, [] { phase("event loop"); });
    main.startWhenShown();
    main.show();
    phase("show");

    int code = 0;
    // The start is over when the menu bar offers what the start turns on (the Web Browser menu),
    // which it does as the first activation's work ends.
    QAction* web = main.menuItem(QStringLiteral("mnuInternet"));
    bool started = false;
    QObject::connect(web, &QAction::changed, &main, [&] {
        if (started || !web->isEnabled() || QApplication::activeModalWidget()) return;
        started = true;
        phase("Form_Activate");
        QTimer::singleShot(0, &app, [&] {
            const double ms = (monotonicNs() - qEnvironmentVariable("KVR_BENCH_SPAWN_NS").toDouble()) / 1e6;
            phase("idle");
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            if (workspace.currentSwimmer() == 0) {
                std::fprintf(stderr, "start-up did not finish\n");
                code = 1;
            }
            if (shown.setup == 0 || shown.login == 0) {
                std::fprintf(stderr, "the start-up window (%d) or the swimmer choice (%d) did not show\n", shown.setup,
                             shown.login);
                code = 1;
            }
            const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            std::printf("%.3f %.1f %.3f\n", ms, usage.ru_maxrss / 1024.0, cpu);
            std::fflush(stdout);
            // Leaves the event loop without closing the windows (a close asks whether to exit).
            QCoreApplication::exit(code);
        });
    });
    QApplication::exec();
    kvr::setPrompt(nullptr);
    return code;
}

struct Figures {
    double ms = 0, mib = 0, cpu = 0;
};

Figures spawn(const QString& program, const QStringList& args, const QProcessEnvironment& own = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : own.keys()) env.insert(name, own.value(name));
    env.insert(QStringLiteral("KVR_BENCH_SPAWN_NS"), QString::number(monotonicNs(), 'f', 0));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s did not end cleanly", qPrintable(program));
    const QStringList parts = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    // An older build prints no CPU time.
    if (parts.size() < 2 || parts.size() > 3) qFatal("%s printed no figures", qPrintable(program));
    return {parts[0].toDouble(), parts[1].toDouble(), parts.size() == 3 ? parts[2].toDouble() : 0.0};
}

// Copies the folder from into to (made), files and subfolders.
void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target)) qFatal("could not copy %s", qPrintable(source));
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each figure's median over the runs, taken on its own.
Figures medians(const std::vector<Figures>& runs) {
    std::vector<double> ms, mib, cpu;
    for (const Figures& f : runs) {
        ms.push_back(f.ms);
        mib.push_back(f.mib);
        cpu.push_back(f.cpu);
    }
    return {median(ms), median(mib), median(cpu)};
}

double loadAverage() {
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--child") return runChild(argc, argv);

    // A home of its own: the program folder and the data folder follow HOME and KVR_E_HOME. The
    // caches (fonts) stay the user's, or every start would build them afresh.
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QDir::homePath().toUtf8() + "/.cache");
    QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("KVR_BENCH_HOME");
    if (!kept.isEmpty()) temporary.setAutoRemove(false);
    const QString homePath = kept.isEmpty() ? temporary.path() : QDir(kept).absolutePath();
    QDir().mkpath(homePath);
    const QByteArray root = homePath.toUtf8();
    qputenv("HOME", root);
    qputenv("KVR_E_HOME", root + "/program");
    qputenv("XDG_DATA_HOME", root + "/share");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QDir().mkpath(QString::fromUtf8(root + "/program"));
    {
        QCoreApplication app(argc, argv);
        buildDatabase(homePath);
        const QString self = QCoreApplication::applicationFilePath();
        const QString bare = QFileInfo(self).absolutePath() + QStringLiteral("/bench_bare");
        // KVR_BENCH_BEFORE=<another build's bench_startup> runs that build's start in the same rounds.
        const QString before = qEnvironmentVariable("KVR_BENCH_BEFORE");
        // The other build gets a program folder and a cache of its own: each build stamps the program
        // files it installs with its own times, and the scaled background picture kept in the cache
        // is made again whenever they change, so sharing them would have both starts decode the picture.
        QProcessEnvironment beforeEnv;
        if (!before.isEmpty()) {
            copyFolder(QString::fromUtf8(root + "/program"), QString::fromUtf8(root + "/program-before"));
            beforeEnv.insert(QStringLiteral("KVR_E_HOME"), QString::fromUtf8(root + "/program-before"));
            beforeEnv.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromUtf8(root + "/cache-before"));
        }
        // One start of each first, not counted: it installs the program files and keeps the scaled
        // picture, as any start after the first finds them.
        spawn(self, {QStringLiteral("--child")});
        if (!before.isEmpty()) spawn(before, {QStringLiteral("--child")}, beforeEnv);
        std::vector<Figures> bareRuns, paintedRuns, dialogRuns, kvrRuns, beforeRuns;
        const double loadBefore = loadAverage();
        for (int round = 0; round < kRounds; ++round) {
            const Figures b = spawn(bare, {});
            const Figures p = spawn(bare, {QStringLiteral("--painted")});
            const Figures d = spawn(bare, {QStringLiteral("--dialogs")});
            const Figures k = spawn(self, {QStringLiteral("--child")});
            bareRuns.push_back(b);
            paintedRuns.push_back(p);
            dialogRuns.push_back(d);
            kvrRuns.push_back(k);
            std::printf("round %d: bare %.1f ms (CPU %.1f) %.1f MiB, bare painted %.1f ms (CPU %.1f), bare with two dialogs "
                        "%.1f ms (CPU %.1f) %.1f MiB, KVR-E %.1f ms (CPU %.1f) %.1f MiB",
                        round + 1, b.ms, b.cpu, b.mib, p.ms, p.cpu, d.ms, d.cpu, d.mib, k.ms, k.cpu, k.mib);
            if (!before.isEmpty()) {
                const Figures o = spawn(before, {QStringLiteral("--child")}, beforeEnv);
                beforeRuns.push_back(o);
                std::printf(", before %.1f ms (CPU %.1f) %.1f MiB", o.ms, o.cpu, o.mib);
            }
            std::printf("\n");
        }
        const Figures bareMedian = medians(bareRuns), paintedMedian = medians(paintedRuns), kvrMedian = medians(kvrRuns);
        const Figures dialogMedian = medians(dialogRuns);
        std::printf("platform %s, load %.2f -> %.2f\n",
                    qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData(),
                    loadBefore, loadAverage());
        if (!before.isEmpty()) {
            const Figures o = medians(beforeRuns);
            std::printf("before (median of %d): %.1f ms, ratio %.2f; CPU %.1f ms, ratio %.2f; %.1f MiB; with the first "
                        "paint in both: ratio %.2f, CPU ratio %.2f\n",
                        kRounds, o.ms, o.ms / bareMedian.ms, o.cpu, o.cpu / bareMedian.cpu, o.mib,
                        o.ms / paintedMedian.ms, o.cpu / paintedMedian.cpu);
        }
        std::printf("start to idle (median of %d): bare %.1f ms, KVR-E %.1f ms, ratio %.2f (target <= 1.5)\n", kRounds,
                    bareMedian.ms, kvrMedian.ms, kvrMedian.ms / bareMedian.ms);
        std::printf("CPU time to idle (median of %d): bare %.1f ms, KVR-E %.1f ms, ratio %.2f\n", kRounds,
                    bareMedian.cpu, kvrMedian.cpu, kvrMedian.cpu / bareMedian.cpu);
        // KVR-E's start paints its main window (the setup window's status texts are painted while it
        // works); the bare program's first idle moment may come before its first paint.
        std::printf("with the first paint in both (median of %d): bare %.1f ms, ratio %.2f; CPU %.1f ms, ratio %.2f\n",
                    kRounds, paintedMedian.ms, kvrMedian.ms / paintedMedian.ms, paintedMedian.cpu,
                    kvrMedian.cpu / paintedMedian.cpu);
        std::printf("peak memory (median of %d): bare %.1f MiB, bare with two dialogs %.1f MiB, KVR-E %.1f MiB (target < 60)\n",
                    kRounds, bareMedian.mib, dialogMedian.mib, kvrMedian.mib);
        std::printf("start with its two windows, CPU to idle (median of %d): KVR-E %.1f ms; bare with two dialogs %.1f ms, "
                    "ratio %.2f (target <= 1.25); bare main window %.1f ms, ratio %.2f; time %.1f ms against %.1f ms, "
                    "ratio %.2f\n",
                    kRounds, kvrMedian.cpu, dialogMedian.cpu, kvrMedian.cpu / dialogMedian.cpu, bareMedian.cpu,
                    kvrMedian.cpu / bareMedian.cpu, kvrMedian.ms, dialogMedian.ms, kvrMedian.ms / dialogMedian.ms);
    }
    return 0;
}
