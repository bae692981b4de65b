// The clicks of the results browser as the shown window does them, on a family of four swimmers
// with 100,000 results (about 25,000 each; bench/FamilyGenerator.h), beside one swimmer with 25,000
// results (the same rows listed, the events all hers): opening it from the menu, "Fastest" on and
// off, the course filter to Yards and back to all, "Show Goals" off and on, and a switch to another
// swimmer. Each figure is the CPU time of the process (all threads) from the click until the window
// is idle, the median of 5 rounds; targets 150 ms for the opening, 100 ms for each other click.
// bench_results_window <results> runs the family at another size (10,000 to 300,000) as well.

#include "FamilyGenerator.h"
#include "support/SessionDatabase.h"
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/schema/SystemDatabase.h"
#include "core/schema/UserTables.h"
#include "core/session/DatabaseSession.h"
#include "core/services/Workspace.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "ui/app/frmMDI.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmResults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;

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
double timed(const std::function<void()>& click) {
    settle();
    const double start = benchfamily::cpuSeconds();
    click();
    settle();
    return (benchfamily::cpuSeconds() - start) * 1e3;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString makeFamily(const QString& folder, int results, int swimmers) {
    const QString path = folder + QStringLiteral("/Family%1x%2.mdb").arg(results).arg(swimmers);
    kvr::Session s;
    if (!kvrtest::createUserDatabase(s, path) || !kvrtest::completeUserDatabase(s))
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

// The rounds of one database: each click's CPU milliseconds by name.
std::map<std::string, std::vector<double>> runCase(kvr::Workspace& ws, kvr::frmMDI& main, const QString& path, int& rows) {
    std::map<std::string, std::vector<double>> ms;
    if (!ws.openDatabase(path)) qFatal("could not open the database");
    benchfamily::setUp(ws.session());
    const int swimmers = ws.database().scalar(QStringLiteral("SELECT COUNT(*) FROM ATHLETE")).toInt();
    ws.setCurrentSwimmer(1);
    settle();
    for (int round = 0; round < kRounds; ++round) {
        QAction* item = main.menuItem(QStringLiteral("mnuResults"));
        if (!item || !item->isEnabled()) qFatal("no Results menu item");
        ms["open"].push_back(timed([&] { item->trigger(); }));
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
        ms["Fastest on"].push_back(timed([&] { fastest->click(); }));
        ms["Fastest off"].push_back(timed([&] { fastest->click(); }));
        const int courseWas = course->currentIndex();
        ms["course Yards"].push_back(timed([&] { choose(course, 1); }));
        ms["course all"].push_back(timed([&] { choose(course, 0); }));
        if (courseWas != 0) choose(course, courseWas), settle();
        ms[goals->isChecked() ? "Show Goals off" : "Show Goals on"].push_back(timed([&] { goals->click(); }));
        ms[goals->isChecked() ? "Show Goals off" : "Show Goals on"].push_back(timed([&] { goals->click(); }));
        if (swimmers > 1) {
            ms["swimmer switch"].push_back(timed([&] { ws.setCurrentSwimmer(2); }));
            ws.setCurrentSwimmer(1);
            settle();
        }
        sub->close();
        settle();
    }
    ws.closeDatabase();
    settle();
    return ms;
}

} // namespace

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
    for (int i = 1; i < argc; ++i)
        if (const int n = QString::fromLatin1(argv[i]).toInt(); n > 0)
            cases.push_back({QStringLiteral("family of 4, %1k").arg(n / 1000), n, 4});
    {
        kvr::Workspace ws(s);
        kvr::frmMDI main(ws);
        main.resize(1024, 700);
        main.show();
        settle();
        const double loadBefore = benchfamily::loadAverage();
        std::vector<std::pair<Case, std::map<std::string, std::vector<double>>>> figures;
        std::vector<int> rowsOf;
        for (const Case& c : cases) {
            const QString path = makeFamily(home.path(), c.results, c.swimmers);
            int rows = 0;
            figures.emplace_back(c, runCase(ws, main, path, rows));
            rowsOf.push_back(rows);
        }
        std::printf("\nResults browser clicks, CPU ms from the click to idle (median of %d), load %.2f -> %.2f, platform %s\n",
                    kRounds, loadBefore, benchfamily::loadAverage(),
                    qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData());
        const char* const clicks[] = {"open",       "Fastest on",    "Fastest off",     "course Yards",
                                      "course all", "Show Goals off", "Show Goals on", "swimmer switch"};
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
            std::printf("  %s\n", std::string(click) == "open" ? "150 ms" : "100 ms");
        }
        if (figures.size() >= 2) {
            const auto& family = figures[0].second;
            const auto& one = figures[1].second;
            std::printf("  family / one swimmer (same rows listed):");
            for (const char* click : {"open", "Fastest off", "course Yards", "Show Goals on"})
                if (family.count(click) && one.count(click))
                    std::printf("  %s %.2f", click, median(family.at(click)) / std::max(0.001, median(one.at(click))));
            std::printf("\n");
        }
        for (size_t i = 2; i < figures.size(); ++i)
            std::printf("  open per row at %s: %.2f us (family of 4, 100k: %.2f us)\n", qPrintable(figures[i].first.label),
                        median(figures[i].second.at("open")) * 1e3 / std::max(1, rowsOf[i]),
                        median(figures[0].second.at("open")) * 1e3 / std::max(1, rowsOf[0]));
    }
    kvrtest::closeUserDatabase(s);
    if (s.gSysDB) s.gSysDB->close();
    s.gSysDB.reset();
    kvr::setPrompt(nullptr);
    kvr::resetSession();
    return 0;
}
