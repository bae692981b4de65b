#include "core/app/Session.h"
#include "core/session/RecentDatabases.h"
#include "support/ScriptedPrompt.h"
#include "support/WindowTest.h"
#include "ui/app/FileMenu.h"
#include "ui/app/MainMenu.h"
#include "ui/app/MenuCommands.h"
#include "ui/app/frmMDI.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <vector>

using namespace kvr;

namespace {

// The menu switches take their menu's own enum: a bare index does not compile, a named item does.
template <class I> constexpr bool takesPreferences = requires(frmMDI& m, I i) { SetupMenu::openPreferences(m, i); };
template <class I> constexpr bool takesFile = requires(frmMDI& m, I i) { FileMenu::Run(m, i); };
template <class I> constexpr bool takesRestore = requires(frmMDI& m, I i) { FileMenu::Restore(m, i); };
template <class I> constexpr bool takesGoals = requires(frmMDI& m, I i) { RecordMenus::openGoals(m, i); };
template <class I> constexpr bool takesStandards = requires(frmMDI& m, I i) { RecordMenus::openStandards(m, i); };
template <class I>
constexpr bool takesImport = requires(Workspace& w, I i) { InterchangeMenu::openImport(w, nullptr, i); };
template <class I>
constexpr bool takesExport = requires(Workspace& w, I i) { InterchangeMenu::openExport(w, nullptr, i); };
template <class I>
constexpr bool takesAdminReport = requires(Workspace& w, I i) { ReportsMenu::openAdminReport(w, nullptr, i); };
template <class I>
constexpr bool takesPerformanceReport = requires(Workspace& w, I i) {
    ReportsMenu::openPerformanceReport(w, nullptr, i);
};
template <class I> constexpr bool takesReport = requires(Workspace& w, I i) { ReportsMenu::openReport(w, nullptr, i); };
template <class I> constexpr bool takesHelp = requires(Workspace& w, I i) { HelpMenu::open(w, nullptr, i); };
static_assert(takesPreferences<Menu::Setup::Preferences> && !takesPreferences<int>);
static_assert(takesFile<Menu::File::Item> && !takesFile<int>);
static_assert(takesRestore<Menu::File::Item> && !takesRestore<int>);
static_assert(takesGoals<Menu::Goals::Item> && !takesGoals<int>);
static_assert(takesStandards<Menu::Standards::Item> && !takesStandards<int>);
static_assert(takesImport<Menu::Import::Item> && !takesImport<int>);
static_assert(takesExport<Menu::Export::Item> && !takesExport<int>);
static_assert(takesAdminReport<Menu::Reports::AdminReport> && !takesAdminReport<int>);
static_assert(takesPerformanceReport<Menu::Reports::PerformanceReport> && !takesPerformanceReport<int>);
static_assert(takesReport<Menu::Reports::Report> && !takesReport<int>);
static_assert(takesHelp<Menu::Help::Item> && !takesHelp<int>);
// Nor does another menu's item.
static_assert(!takesPreferences<Menu::Goals::Item> && !takesReport<Menu::Reports::AdminReport>);

// The menu bar as the user sees it: parent menu, item, caption, shortcut. "" parent is the bar.
struct Row {
    const char* parent;
    const char* key;
    const char* caption; // "-" for a separator
    const char* shortcut = "";
    bool visible = true;
};

const std::vector<Row>& menuTable() {
    static const std::vector<Row> rows = {
        {"", "mnuFiles", "&File"},
        {"mnuFiles", "mnuFile(0)", "&Open/New"},
        {"mnuFiles", "mnuFile(1)", "Open &Demo Database"},
        {"mnuFiles", "mnuFile(2)", "&Convert KVR Database to New KVR-E format"},
        {"mnuFiles", "mnuFile(3)", "&Install KVR-E Mobile", "Ctrl+Shift+I"},
        {"mnuFiles", "mnuFile(4)", "-"},
        {"mnuFiles", "mnuFile(5)", "&Backup", "Ctrl+B"},
        {"mnuFiles", "mnuFile(6)", "&Restore", "Ctrl+R"},
        {"mnuFiles", "mnuFile(7)", "&Unzip File"},
        {"mnuFiles", "mnuFile(8)", "Repair/&Compact Database", "Ctrl+Shift+C"},
        {"mnuFiles", "mnuFile(9)", "-"},
        {"mnuFiles", "mnuFile(10)", "&Import"},
        {"mnuFile(10)", "mnuImport(0)", "Meet &Results"},
        {"mnuFile(10)", "mnuImport(1)", "Meet Results from &VA Dovide"},
        {"mnuFile(10)", "mnuImport(2)", "Meet Results from &KVR-E Mobile"},
        {"mnuFile(10)", "mnuImport(3)", "&Meet Events"},
        {"mnuFile(10)", "mnuWkImpWorkouts", "&Workouts"},
        {"mnuFiles", "mnuFile(11)", "&Export"},
        {"mnuFile(11)", "mnuExport(2)", "Meet &Entries"},
        {"mnuFile(11)", "mnuExport(3)", "&Meet Results"},
        {"mnuFile(11)", "mnuExport(4)", "&Best Times"},
        {"mnuFile(11)", "mnuExport(5)", "&Proof of Time"},
        {"mnuFile(11)", "mnuExport(9)", "Export / Hot Sync to &KVR-E Mobile"},
        {"mnuFiles", "mnuFile(12)", "-"},
        {"mnuFiles", "mnuFile(13)", "Install &Update", "Ctrl+Shift+U"},
        {"mnuFiles", "mnuFile(14)", "Crea&te Update"},
        {"mnuFiles", "mnuFile(15)", "-"},
        {"mnuFiles", "mnuFile(18)", "&Journal"},
        {"mnuFiles", "mnuFile(19)", "-"},
        {"mnuFiles", "mnuFile(20)", "&Login"},
        {"mnuFiles", "mnuFile(21)", "E&xit", "Ctrl+Q"},
        {"mnuFiles", "mnuFile(22)", "-", "", false},
        {"mnuFiles", "mnuLastFile(0)", "", "", false},
        {"mnuFiles", "mnuLastFile(1)", "", "", false},
        {"mnuFiles", "mnuLastFile(2)", "", "", false},
        {"mnuFiles", "mnuLastFile(3)", "", "", false},
        {"mnuFiles", "mnuLastFile(4)", "", "", false},
        {"", "mnuOptions", "Set-&up"},
        {"mnuOptions", "mnuAthlete", "&Athletes "},
        {"mnuOptions", "mnuTeam", "&Team"},
        {"mnuOptions", "mnuPref(0)", "&System Preferences"},
        {"mnuOptions", "mnuPref(3)", "Report &Preferences"},
        {"mnuOptions", "mnuPref(4)", "&Directory Preferences"},
        {"mnuOptions", "mnuFavorites", "&Favorite Filters"},
        {"mnuOptions", "mnuCodes", "&Meet Types"},
        {"mnuOptions", "mnuConvert", "&Course Conversion"},
        {"mnuOptions", "mnuWkWorkoutSetup", "&Workouts"},
        {"mnuWkWorkoutSetup", "mnuWkStartParam", "&Start Parameters"},
        {"mnuWkWorkoutSetup", "mnuWkSetDesc", "Set &Descriptions"},
        {"mnuWkWorkoutSetup", "mnuWkEnergyCat", "&Energy Categories"},
        {"mnuWkWorkoutSetup", "mnuWkStrokeCat", "S&troke Categories"},
        {"mnuWkWorkoutSetup", "mnuWkWorkCat", "&Work Type Categories"},
        {"", "mnuCalendar", "&Calendar"},
        {"", "mnuResults", "&Results"},
        {"", "mnuMeets", "&Meets"},
        {"", "mnuGoals", "&Goals"},
        {"mnuGoals", "mnuGoal(0)", "&Yards"},
        {"mnuGoals", "mnuGoal(1)", "&Short Course Meters"},
        {"mnuGoals", "mnuGoal(2)", "&Long Course Meters"},
        {"", "mnuHealth", "&Health"},
        {"", "mnuStandards", "&Standards"},
        {"mnuStandards", "mnuStandard(0)", "&Add/Edit Standards"},
        {"mnuStandards", "mnuStandard(1)", "&Import Standards"},
        {"mnuStandards", "mnuStandard(2)", "&Export Standards"},
        {"", "mnuWkmgr", "Wor&kouts"},
        {"", "mnuReports", "Rep&orts"},
        {"mnuReports", "mnuAdminRpt(2)", "&Meets"},
        {"mnuReports", "mnuAdminRpt(4)", "Time &Standards"},
        {"mnuReports", "mnublank", "-"},
        {"mnuReports", "mnuPerfRpt(0)", "&Top Times"},
        {"mnuReports", "mnuPerfRpt(2)", "Meet Res&ults"},
        {"mnuReports", "mnuPerfRpt(4)", "Meet &Entries"},
        {"mnuReports", "mnublank2", "-"},
        {"mnuReports", "mnuWkRptLogBook", "&LogBooks"},
        {"mnuReports", "mnuWkRptWorkoutStats", "&Workout Statistics"},
        {"mnuReports", "mnublank3", "-"},
        {"mnuReports", "mnuReport(4)", "&Memorized Reports", "Ctrl+Shift+M"},
        {"mnuReports", "mnuReport(5)", "&Import/Export Files"},
        {"", "mnuInternet", "&Web Browser"},
        {"", "mnuHelps", "&Help"},
        {"mnuHelps", "mnuHelp(0)", "&Contents"},
        {"mnuHelps", "mnuHelp(1)", "&Release Notes"},
        {"mnuHelps", "mnuHelp(2)", "&About"},
        {"mnuHelps", "mnuHelp(3)", "&Tech Support"},
    };
    return rows;
}

const Row* rowOf(const QString& key) {
    for (const Row& r : menuTable())
        if (key == QLatin1String(r.key)) return &r;
    return nullptr;
}

// "mnuFile(5)" -> ("mnuFile", 5); "mnuAthlete" -> ("mnuAthlete", -1).
std::pair<QString, int> split(const QString& key) {
    const qsizetype open = key.indexOf(QLatin1Char('('));
    if (open < 0) return {key, -1};
    return {key.left(open), key.mid(open + 1, key.size() - open - 2).toInt()};
}

// The main window's menus as the user finds them: the window shown, databases opened and swimmers
// chosen as File > Open/New, Open Demo Database and the Login window do.
class MainMenuTest : public kvrtest::WindowTest {
protected:
    QAction* item(const QString& key) {
        const auto [name, index] = split(key);
        return main().menuItem(name, index);
    }

    // The user can reach and run the item: it and every menu above it are enabled.
    bool usable(const QString& key) {
        const Row* row = rowOf(key);
        for (; row; row = *row->parent ? rowOf(QLatin1String(row->parent)) : nullptr) {
            QAction* a = item(QLatin1String(row->key));
            if (!a || !a->isVisible() || !a->isEnabled()) return false;
        }
        return true;
    }

    // Compares every item that is not a separator: usable exactly when it is in expected and its
    // command is available in this build.
    void expectUsable(const QSet<QString>& expected, const char* state) {
        for (const Row& r : menuTable()) {
            const QString key = QLatin1String(r.key);
            if (QLatin1String(r.caption) == QLatin1String("-") || !r.visible) continue;
            const auto [name, index] = split(key);
            const bool want = expected.contains(key) && MainMenu::isAvailable(name, index);
            EXPECT_EQ(usable(key), want) << state << ": " << r.key;
        }
    }

    static QSet<QString> everything() {
        QSet<QString> all;
        for (const Row& r : menuTable())
            if (QLatin1String(r.caption) != QLatin1String("-") && r.visible) all.insert(QLatin1String(r.key));
        return all;
    }

    static QSet<QString> helpMenu() {
        return {"mnuHelps", "mnuHelp(0)", "mnuHelp(1)", "mnuHelp(2)", "mnuHelp(3)"};
    }

    static QSet<QString> noSwimmerMenus() {
        return QSet<QString>{"mnuFiles",     "mnuFile(0)",   "mnuFile(1)",  "mnuFile(2)",   "mnuFile(3)",
                             "mnuFile(5)",   "mnuFile(6)",   "mnuFile(11)", "mnuExport(2)", "mnuExport(3)",
                             "mnuExport(4)", "mnuExport(5)", "mnuExport(9)", "mnuFile(13)", "mnuFile(14)",  "mnuFile(21)",
                             "mnuOptions",   "mnuAthlete",   "mnuInternet"} +
               helpMenu();
    }

    // File > Open/New of a database without swimmers: the swimmer choice has none to offer and the
    // athlete list opens.
    void openWithoutSwimmers() {
        const QString file = path(QStringLiteral("Family.mdb"));
        ASSERT_TRUE(workspace().createDatabase(file));
        kvrtest::script().answerText(file);
        // The athlete record offered for the first swimmer is closed unfilled.
        onNextModal([](QWidget* record) { record->close(); }, QStringLiteral("frmAthMt"));
        menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
        cancelModalWaits();
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        backToMain();
        ASSERT_TRUE(workspace().isOpen());
        ASSERT_EQ(workspace().currentSwimmer(), 0);
    }
    // Two swimmers added, the first chosen.
    void chooseFirstOfTwo() {
        const qint32 first = addSwimmer(QStringLiteral("Smith"), QStringLiteral("Anna"));
        addSwimmer(QStringLiteral("Smith"), QStringLiteral("Ben"));
        chooseSwimmer(first);
    }
    // The start procedure runs the start-up work of the shown window; Done in the start-up window
    // opens no database.
    void startWithoutDatabase() {
        kvrtest::expectModal([](QWidget* setup) { click(find<QPushButton>(setup, QStringLiteral("cmdDone"))); },
                             QStringLiteral("frmSetup"));
        main().startWhenShown();
        ASSERT_TRUE(QTest::qWaitFor([this] { return kvrtest::startFinished(main()); }, 60000));
        backToMain();
        ASSERT_FALSE(workspace().isOpen());
    }

    // The main window loses the keyboard to another window and gets it back, as a click on it does.
    void comeBackToMain() {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.hide();
        main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
        settle();
    }
};

TEST_F(MainMenuTest, EveryMenuHoldsItsItemsInOrderWithCaptionsAndShortcuts) {
    QStringList bar;
    for (QAction* a : main().menuBar()->actions())
        bar << a->objectName();
    QStringList barExpected;
    for (const Row& r : menuTable())
        if (!*r.parent) barExpected << QLatin1String(r.key);
    EXPECT_EQ(bar, barExpected);

    for (const Row& r : menuTable()) {
        const QString key = QLatin1String(r.key);
        QAction* a = item(key);
        ASSERT_NE(a, nullptr) << r.key;
        EXPECT_EQ(main().findChild<QAction*>(key), a) << r.key;
        if (QLatin1String(r.caption) == QLatin1String("-"))
            EXPECT_TRUE(a->isSeparator()) << r.key;
        else
            EXPECT_EQ(a->text(), QLatin1String(r.caption)) << r.key;
        EXPECT_EQ(a->shortcut().toString(), QLatin1String(r.shortcut)) << r.key;
        EXPECT_EQ(a->isVisible(), r.visible) << r.key;
    }

    // Each menu and submenu holds exactly its rows, in order.
    for (const Row& r : menuTable()) {
        const auto [name, index] = split(QLatin1String(r.key));
        const QAction* item = main().menuItem(name, index);
        QMenu* m = item ? item->menu() : nullptr;
        if (!m) continue;
        EXPECT_EQ(m->objectName(), QLatin1String(r.key));
        QStringList held, expected;
        for (QAction* a : m->actions())
            held << a->objectName();
        for (const Row& child : menuTable())
            if (QLatin1String(child.parent) == QLatin1String(r.key)) expected << QLatin1String(child.key);
        EXPECT_EQ(held, expected) << r.key;
    }
}

TEST_F(MainMenuTest, MenuStatesFollowTheSession) {
    // Loaded, before any database.
    expectUsable(QSet<QString>{"mnuFiles", "mnuFile(0)", "mnuFile(1)", "mnuFile(2)", "mnuFile(6)",
                               "mnuFile(7)", "mnuFile(13)", "mnuFile(14)", "mnuFile(21)"} +
                     helpMenu(),
                 "loaded");

    // The start-up found no database it could open.
    startWithoutDatabase();
    const QSet<QString> noDatabase = QSet<QString>{"mnuFiles",   "mnuFile(0)", "mnuFile(1)",  "mnuFile(2)",
                                                   "mnuFile(3)", "mnuFile(6)", "mnuFile(21)", "mnuInternet"} +
                                     helpMenu();
    expectUsable(noDatabase, "no database");

    openWithoutSwimmers();
    expectUsable(noSwimmerMenus(), "database without swimmers");

    chooseFirstOfTwo();
    expectUsable(everything(), "database with swimmers");

    QSet<QString> sample = everything();
    sample.remove(QStringLiteral("mnuFile(5)"));
    sample.remove(QStringLiteral("mnuFile(6)"));
    openDemo();
    backToMain();
    expectUsable(sample, "sample database");
}

TEST_F(MainMenuTest, NoCurrentSwimmerKeepsTheNoSwimmerMenusThroughLaterActivations) {
    startWithoutDatabase();
    openWithoutSwimmers();
    // A later activation of the window sets the database menus again.
    comeBackToMain();
    expectUsable(noSwimmerMenus(), "later activation");
    // File > Open/New cancelled sets the main menus again for the open database.
    kvrtest::script().answerCancel();
    menu(QStringLiteral("mnuFile"), Menu::File::OpenNew);
    backToMain();
    ASSERT_TRUE(workspace().isOpen());
    expectUsable(noSwimmerMenus(), "open cancelled");
    // A box opened from the menus and closed again: the window comes back active.
    onNextModal([](QWidget* about) { about->close(); }, QStringLiteral("frmHelpAbout"));
    menu(QStringLiteral("mnuHelp"), Menu::Help::About);
    backToMain();
    expectUsable(noSwimmerMenus(), "back from a box");

    // A swimmer is chosen: the full menus come back.
    chooseFirstOfTwo();
    expectUsable(everything(), "swimmer chosen");
}

TEST_F(MainMenuTest, BusyWindowDisablesEveryItemUntilDone) {
    openNewDatabase();
    chooseFirstOfTwo();
    // A long operation holds the window busy meanwhile: File > Repair/Compact Database, answered Yes,
    // closes the database file while it lets events through. The menus are read then, and again
    // after the main window was activated meanwhile.
    QStringList enabledWhileBusy, enabledAfterActivation;
    bool seen = false;
    QTimer whileClosed;
    whileClosed.setInterval(0);
    QObject::connect(&whileClosed, &QTimer::timeout, [&] {
        if (workspace().isOpen()) return;
        whileClosed.stop();
        seen = true;
        for (const Row& r : menuTable())
            if (item(QLatin1String(r.key))->isEnabled()) enabledWhileBusy << QLatin1String(r.key);
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&main());
        for (const Row& r : menuTable())
            if (item(QLatin1String(r.key))->isEnabled()) enabledAfterActivation << QLatin1String(r.key);
    });
    whileClosed.start();
    kvrtest::script().answer(MsgResult::Yes);
    menu(QStringLiteral("mnuFile"), Menu::File::RepairCompactDatabase);
    backToMain();
    ASSERT_TRUE(seen) << "the repair never closed the database";
    EXPECT_EQ(enabledWhileBusy, QStringList());
    // A menu procedure run meanwhile changes nothing the user can reach.
    EXPECT_EQ(enabledAfterActivation, QStringList());
    ASSERT_TRUE(workspace().isOpen());
    expectUsable(everything(), "after the long operation");
}

// With a database, a swimmer and a full recent-database list every command's item is enabled exactly
// when its command is available in this build: an item whose command has no click handler stays disabled.
TEST_F(MainMenuTest, EveryCommandHasItsClickHandlerAndUnavailableOnesStayDisabled) {
    openNewDatabase();
    chooseFirstOfTwo();
    main().showRecentList({true, {path("A.mdb"), path("B.mdb"), path("C.mdb"), path("D.mdb"), path("E.mdb")}});
    QSet<QString> commandKeys;
    for (const MainMenu::Command& c : MainMenu::commands()) {
        const QByteArray signature = MainMenu::key(c.name, c.index).toLatin1();
        commandKeys.insert(MainMenu::key(c.name, c.index));
        QAction* item = main().menuItem(c.name, c.index);
        ASSERT_NE(item, nullptr) << signature.constData();
        EXPECT_EQ(item->isEnabled(), c.available) << signature.constData();
    }
    for (const MainMenu::Entry& e : MainMenu::entries()) {
        const bool command = e.kind == MainMenu::Kind::Command || e.kind == MainMenu::Kind::BarCommand;
        EXPECT_EQ(commandKeys.contains(MainMenu::key(e.name, e.index)), command) << e.name.toStdString();
    }
}

} // namespace
