/*
 * Describes the whole menu bar as data and builds the Qt menus from it. entries() lists the rows
 * in display order, commands() says which commands can run, and isAvailable() joins the two by
 * name and index. build() walks the rows once, creates the menus and actions, and returns an Item
 * for each row, which showRecentList() later uses to fill in the recent databases. The tables are
 * made once at first use and don't change afterwards, so what varies at run time lives in the
 * actions.
 */
#include "ui/app/MainMenu.h"

#include "core/session/MenuItems.h"

#include "core/session/MenuRules.h"
#include "core/session/RecentDatabases.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace kvr::MainMenu {

// The one form in which name and index are joined, used for object names, parent links and the
// availability lookup alike; all of them must go through it to match.
QString key(const QString& name, int index) { return MenuRules::key(name, index); }

// The order of rows is the order on screen, and a parent's row must come before its children,
// because build() finds the parent among the menus it has already made.
const std::vector<Entry>& entries() {
    // The lambda runs once, at the first call, and the static table then lives until the program
    // ends, so the returned reference stays good.
    static const std::vector<Entry> table = [] {
        using K = Kind;
        using namespace Menu;
        // Parents are given by the key of their row. A top-level menu has index -1 and is looked
        // up by its plain name, so key() has to leave the name unchanged for -1.
        const QString files = QStringLiteral("mnuFiles");
        // Import and Export share the name mnuFile with the other File items, so their children
        // must name them by the key with the index; the plain name would find no menu.
        const QString imports = key(QStringLiteral("mnuFile"), File::Import);
        const QString exports = key(QStringLiteral("mnuFile"), File::Export);
        const QString setup = QStringLiteral("mnuOptions");
        const QString workoutSetup = QStringLiteral("mnuWkWorkoutSetup");
        const QString goals = QStringLiteral("mnuGoals");
        const QString standards = QStringLiteral("mnuStandards");
        const QString reports = QStringLiteral("mnuReports");
        const QString helps = QStringLiteral("mnuHelps");
        const QString file = QStringLiteral("mnuFile");
        // Only fills the caption field: build() adds the line because of the Separator kind and
        // doesn't use this text.
        const QString sep = QStringLiteral("-");

        // The fields are parent, name, index, caption, kind, shortcut and visible, the last two
        // being optional. An empty parent belongs to the Menu and BarCommand kinds, which go
        // straight onto the bar; the other kinds need a parent. The "&" in a caption marks the
        // access key, so a new item should take a letter its menu doesn't use yet, or get a
        // shortcut.
        return std::vector<Entry>{
            {{}, files, -1, QStringLiteral("&File"), K::Menu},
            {files, file, File::OpenNew, QStringLiteral("&Open/New"), K::Command},
            {files, file, File::OpenDemoDatabase, QStringLiteral("Open &Demo Database"), K::Command},
            {files, file, File::Convert, QStringLiteral("&Convert KVR Database to New KVR-E format"), K::Command},
            // Items whose access key another item of their menu shares have a shortcut of their own.
            {files, file, File::InstallMobile, QStringLiteral("&Install KVR-E Mobile"), K::Command,
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
            {files, file, File::SeparatorAboveBackup, sep, K::Separator},
            {files, file, File::Backup, QStringLiteral("&Backup"), K::Command, QKeySequence(Qt::CTRL | Qt::Key_B)},
            {files, file, File::Restore, QStringLiteral("&Restore"), K::Command, QKeySequence(Qt::CTRL | Qt::Key_R)},
            {files, file, File::UnzipFile, QStringLiteral("&Unzip File"), K::Command},
            {files, file, File::RepairCompactDatabase, QStringLiteral("Repair/&Compact Database"), K::Command,
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
            {files, file, File::SeparatorAboveImport, sep, K::Separator},
            {files, file, File::Import, QStringLiteral("&Import"), K::Submenu},
            {imports, QStringLiteral("mnuImport"), Import::MeetResults, QStringLiteral("Meet &Results"), K::Command},
            {imports, QStringLiteral("mnuImport"), Import::MeetResultsFromVaDovide,
             QStringLiteral("Meet Results from &VA Dovide"), K::Command},
            {imports, QStringLiteral("mnuImport"), Import::MeetResultsFromMobile,
             QStringLiteral("Meet Results from &KVR-E Mobile"), K::Command},
            {imports, QStringLiteral("mnuImport"), Import::MeetEvents, QStringLiteral("&Meet Events"), K::Command},
            {imports, QStringLiteral("mnuWkImpWorkouts"), -1, QStringLiteral("&Workouts"), K::Command},
            {files, file, File::Export, QStringLiteral("&Export"), K::Submenu},
            {exports, QStringLiteral("mnuExport"), Export::MeetEntries, QStringLiteral("Meet &Entries"), K::Command},
            {exports, QStringLiteral("mnuExport"), Export::MeetResults, QStringLiteral("&Meet Results"), K::Command},
            {exports, QStringLiteral("mnuExport"), Export::BestTimes, QStringLiteral("&Best Times"), K::Command},
            {exports, QStringLiteral("mnuExport"), Export::ProofOfTime, QStringLiteral("&Proof of Time"), K::Command},
            {exports, QStringLiteral("mnuExport"), Export::HotSyncToMobile,
             QStringLiteral("Export / Hot Sync to &KVR-E Mobile"), K::Command},
            {files, file, File::SeparatorAboveInstallUpdate, sep, K::Separator},
            {files, file, File::InstallUpdate, QStringLiteral("Install &Update"), K::Command,
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)},
            {files, file, File::CreateUpdate, QStringLiteral("Crea&te Update"), K::Command},
            {files, file, File::SeparatorAboveJournal, sep, K::Separator},
            {files, file, File::Journal, QStringLiteral("&Journal"), K::Command},
            {files, file, File::SeparatorAboveLogin, sep, K::Separator},
            {files, file, File::Login, QStringLiteral("&Login"), K::Command},
            {files, file, File::Exit, QStringLiteral("E&xit"), K::Command, QKeySequence(Qt::CTRL | Qt::Key_Q)},
            // The recent-database list: shown once databases have been opened.
            {files, file, File::SeparatorAboveRecentFiles, sep, K::Separator, {}, false},
            {files, QStringLiteral("mnuLastFile"), RecentFiles::First, {}, K::Command, {}, false},
            {files, QStringLiteral("mnuLastFile"), RecentFiles::Second, {}, K::Command, {}, false},
            {files, QStringLiteral("mnuLastFile"), RecentFiles::Third, {}, K::Command, {}, false},
            {files, QStringLiteral("mnuLastFile"), RecentFiles::Fourth, {}, K::Command, {}, false},
            {files, QStringLiteral("mnuLastFile"), RecentFiles::Fifth, {}, K::Command, {}, false},

            {{}, setup, -1, QStringLiteral("Set-&up"), K::Menu},
            {setup, QStringLiteral("mnuAthlete"), -1, QStringLiteral("&Athletes "), K::Command},
            {setup, QStringLiteral("mnuTeam"), -1, QStringLiteral("&Team"), K::Command},
            {setup, QStringLiteral("mnuPref"), Setup::SystemPreferences, QStringLiteral("&System Preferences"),
             K::Command},
            {setup, QStringLiteral("mnuPref"), Setup::ReportPreferences, QStringLiteral("Report &Preferences"),
             K::Command},
            {setup, QStringLiteral("mnuPref"), Setup::DirectoryPreferences, QStringLiteral("&Directory Preferences"),
             K::Command},
            {setup, QStringLiteral("mnuFavorites"), -1, QStringLiteral("&Favorite Filters"), K::Command},
            {setup, QStringLiteral("mnuCodes"), -1, QStringLiteral("&Meet Types"), K::Command},
            {setup, QStringLiteral("mnuConvert"), -1, QStringLiteral("&Course Conversion"), K::Command},
            {setup, workoutSetup, -1, QStringLiteral("&Workouts"), K::Submenu},
            {workoutSetup, QStringLiteral("mnuWkStartParam"), -1, QStringLiteral("&Start Parameters"),
             K::Command},
            {workoutSetup, QStringLiteral("mnuWkSetDesc"), -1, QStringLiteral("Set &Descriptions"),
             K::Command},
            {workoutSetup, QStringLiteral("mnuWkEnergyCat"), -1, QStringLiteral("&Energy Categories"),
             K::Command},
            {workoutSetup, QStringLiteral("mnuWkStrokeCat"), -1, QStringLiteral("S&troke Categories"),
             K::Command},
            {workoutSetup, QStringLiteral("mnuWkWorkCat"), -1, QStringLiteral("&Work Type Categories"),
             K::Command},

            {{}, QStringLiteral("mnuCalendar"), -1, QStringLiteral("&Calendar"), K::BarCommand},
            {{}, QStringLiteral("mnuResults"), -1, QStringLiteral("&Results"), K::BarCommand},
            {{}, QStringLiteral("mnuMeets"), -1, QStringLiteral("&Meets"), K::BarCommand},

            {{}, goals, -1, QStringLiteral("&Goals"), K::Menu},
            {goals, QStringLiteral("mnuGoal"), Goals::Yards, QStringLiteral("&Yards"), K::Command},
            {goals, QStringLiteral("mnuGoal"), Goals::ShortCourseMeters, QStringLiteral("&Short Course Meters"),
             K::Command},
            {goals, QStringLiteral("mnuGoal"), Goals::LongCourseMeters, QStringLiteral("&Long Course Meters"),
             K::Command},

            {{}, QStringLiteral("mnuHealth"), -1, QStringLiteral("&Health"), K::BarCommand},

            {{}, standards, -1, QStringLiteral("&Standards"), K::Menu},
            {standards, QStringLiteral("mnuStandard"), Standards::AddEditStandards,
             QStringLiteral("&Add/Edit Standards"), K::Command},
            {standards, QStringLiteral("mnuStandard"), Standards::ImportStandards, QStringLiteral("&Import Standards"),
             K::Command},
            {standards, QStringLiteral("mnuStandard"), Standards::ExportStandards, QStringLiteral("&Export Standards"),
             K::Command},

            {{}, QStringLiteral("mnuWkmgr"), -1, QStringLiteral("Wor&kouts"), K::BarCommand},

            {{}, reports, -1, QStringLiteral("Rep&orts"), K::Menu},
            {reports, QStringLiteral("mnuAdminRpt"), Reports::Meets, QStringLiteral("&Meets"), K::Command},
            {reports, QStringLiteral("mnuAdminRpt"), Reports::TimeStandards, QStringLiteral("Time &Standards"),
             K::Command},
            {reports, QStringLiteral("mnublank"), -1, sep, K::Separator},
            {reports, QStringLiteral("mnuPerfRpt"), Reports::TopTimes, QStringLiteral("&Top Times"), K::Command},
            {reports, QStringLiteral("mnuPerfRpt"), Reports::MeetResults, QStringLiteral("Meet Res&ults"), K::Command},
            {reports, QStringLiteral("mnuPerfRpt"), Reports::MeetEntries, QStringLiteral("Meet &Entries"), K::Command},
            {reports, QStringLiteral("mnublank2"), -1, sep, K::Separator},
            {reports, QStringLiteral("mnuWkRptLogBook"), -1, QStringLiteral("&LogBooks"), K::Command},
            {reports, QStringLiteral("mnuWkRptWorkoutStats"), -1, QStringLiteral("&Workout Statistics"),
             K::Command},
            {reports, QStringLiteral("mnublank3"), -1, sep, K::Separator},
            {reports, QStringLiteral("mnuReport"), Reports::MemorizedReports, QStringLiteral("&Memorized Reports"),
             K::Command, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)},
            {reports, QStringLiteral("mnuReport"), Reports::ImportExportFiles, QStringLiteral("&Import/Export Files"),
             K::Command},

            {{}, QStringLiteral("mnuInternet"), -1, QStringLiteral("&Web Browser"), K::BarCommand},

            // Alt+H is Health's, so the Help menu opens by a key of its own too.
            {{}, helps, -1, QStringLiteral("&Help"), K::Menu, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
            {helps, QStringLiteral("mnuHelp"), Help::Contents, QStringLiteral("&Contents"), K::Command},
            {helps, QStringLiteral("mnuHelp"), Help::ReleaseNotes, QStringLiteral("&Release Notes"), K::Command},
            {helps, QStringLiteral("mnuHelp"), Help::About, QStringLiteral("&About"), K::Command},
            {helps, QStringLiteral("mnuHelp"), Help::TechSupport, QStringLiteral("&Tech Support"), K::Command},
        };
    }();
    return table;
}

// Rows are matched to entries() by name and index, not by position. A new Command or BarCommand
// needs a row here as well, since isAvailable() gives false for one that has none.
const std::vector<Command>& commands() {
    using namespace Menu;
    // Each row: the item, whether its command runs in this build, and what it leads to.
    static const std::vector<Command> table = {
        {QStringLiteral("mnuFile"), File::OpenNew, true}, // Open/New: database switching
        {QStringLiteral("mnuFile"), File::OpenDemoDatabase, true}, // Open Demo Database: the sample database
        {QStringLiteral("mnuFile"), File::Convert, true}, // Convert: starts the converter program
        {QStringLiteral("mnuFile"), File::InstallMobile, true}, // Install KVR-E Mobile: the handheld installer
        {QStringLiteral("mnuFile"), File::Backup, true}, // Backup: frmBackup
        {QStringLiteral("mnuFile"), File::Restore, true}, // Restore: frmRestore
        {QStringLiteral("mnuFile"), File::UnzipFile, true}, // Unzip File: frmUnZip
        {QStringLiteral("mnuFile"), File::RepairCompactDatabase, true}, // Repair/Compact Database: RepairDB
        {QStringLiteral("mnuFile"), File::InstallUpdate, true}, // Install Update: frmRestore
        {QStringLiteral("mnuFile"), File::CreateUpdate, true}, // Create Update: frmBackup
        {QStringLiteral("mnuFile"), File::Journal, true}, // Journal: frmJourn
        {QStringLiteral("mnuFile"), File::Login, true}, // Login: frmLogin
        {QStringLiteral("mnuFile"), File::Exit, true}, // Exit: closes the main window
        {QStringLiteral("mnuLastFile"), RecentFiles::First, true}, // the recent databases
        {QStringLiteral("mnuLastFile"), RecentFiles::Second, true},
        {QStringLiteral("mnuLastFile"), RecentFiles::Third, true},
        {QStringLiteral("mnuLastFile"), RecentFiles::Fourth, true},
        {QStringLiteral("mnuLastFile"), RecentFiles::Fifth, true},
        {QStringLiteral("mnuImport"), Import::MeetResults, true}, // frmImpPX
        {QStringLiteral("mnuImport"), Import::MeetResultsFromVaDovide, true}, // frmRVOInfo, then frmImpPX
        {QStringLiteral("mnuImport"), Import::MeetResultsFromMobile, true}, // frmPalmImport
        {QStringLiteral("mnuImport"), Import::MeetEvents, true}, // frmImpEv
        {QStringLiteral("mnuWkImpWorkouts"), -1, true}, // frmWorkoutImportWorkouts
        {QStringLiteral("mnuExport"), Export::MeetEntries, true}, // frmExpEnt
        {QStringLiteral("mnuExport"), Export::MeetResults, true}, // frmExpRes, results
        {QStringLiteral("mnuExport"), Export::BestTimes, true}, // frmExpRes, best times
        {QStringLiteral("mnuExport"), Export::ProofOfTime, true}, // frmExpRes, proof of time
        {QStringLiteral("mnuExport"), Export::HotSyncToMobile, true}, // frmPalm
        {QStringLiteral("mnuAthlete"), -1, true}, // frmAthlete (child)
        {QStringLiteral("mnuTeam"), -1, true}, // frmTeamMaint
        {QStringLiteral("mnuPref"), Setup::SystemPreferences, true}, // frmSystem
        {QStringLiteral("mnuPref"), Setup::ReportPreferences, true}, // frmReptPref
        {QStringLiteral("mnuPref"), Setup::DirectoryPreferences, true}, // frmDirectories
        {QStringLiteral("mnuFavorites"), -1, true}, // frmFav
        {QStringLiteral("mnuCodes"), -1, true}, // frmCodes
        {QStringLiteral("mnuConvert"), -1, true}, // frmConvtSetup
        {QStringLiteral("mnuWkStartParam"), -1, true}, // frmWorkoutStartParam
        {QStringLiteral("mnuWkSetDesc"), -1, true}, // frmWorkoutSetupStokeCat "D"
        {QStringLiteral("mnuWkEnergyCat"), -1, true}, // the workout energy categories list
        {QStringLiteral("mnuWkStrokeCat"), -1, true}, // frmWorkoutSetupStokeCat "C"
        {QStringLiteral("mnuWkWorkCat"), -1, true}, // frmWorkoutSetupStokeCat "T"
        {QStringLiteral("mnuCalendar"), -1, true}, // frmCalendar (child)
        {QStringLiteral("mnuResults"), -1, true}, // frmResults (child)
        {QStringLiteral("mnuMeets"), -1, true}, // frmMeets (child)
        {QStringLiteral("mnuGoal"), Goals::Yards, true}, // frmGoals (child), "Y"
        {QStringLiteral("mnuGoal"), Goals::ShortCourseMeters, true}, // frmGoals (child), "S"
        {QStringLiteral("mnuGoal"), Goals::LongCourseMeters, true}, // frmGoals (child), "L"
        {QStringLiteral("mnuHealth"), -1, true}, // frmHealth
        {QStringLiteral("mnuStandard"), Standards::AddEditStandards, true}, // frmStan (child)
        {QStringLiteral("mnuStandard"), Standards::ImportStandards, true}, // frmImpSt
        {QStringLiteral("mnuStandard"), Standards::ExportStandards, true}, // frmExStd
        {QStringLiteral("mnuWkmgr"), -1, true}, // frmWorkout (child)
        {QStringLiteral("mnuAdminRpt"), Reports::Meets, true}, // frmRptMeets
        {QStringLiteral("mnuAdminRpt"), Reports::TimeStandards, true}, // frmRptStandards
        {QStringLiteral("mnuPerfRpt"), Reports::TopTimes, true}, // frmRptTopTimes
        {QStringLiteral("mnuPerfRpt"), Reports::MeetResults, true}, // frmRptMeet, results
        {QStringLiteral("mnuPerfRpt"), Reports::MeetEntries, true}, // frmRptMeet, entries
        {QStringLiteral("mnuWkRptLogBook"), -1, true}, // frmWorkoutRptLogBook
        {QStringLiteral("mnuWkRptWorkoutStats"), -1, true}, // frmWorkoutRptStats
        {QStringLiteral("mnuReport"), Reports::MemorizedReports, true}, // frmRptCustom
        {QStringLiteral("mnuReport"), Reports::ImportExportFiles, true}, // frmImpPX, file reports
        {QStringLiteral("mnuInternet"), -1, true}, // frmKVRBrowser (child)
        {QStringLiteral("mnuHelp"), Help::Contents, true}, // help contents
        {QStringLiteral("mnuHelp"), Help::ReleaseNotes, true}, // release notes
        {QStringLiteral("mnuHelp"), Help::About, true}, // frmHelpAbout
        {QStringLiteral("mnuHelp"), Help::TechSupport, true}, // frmTechSupport
    };
    return table;
}

// Answers in two steps: the flag from commands() when there is a row for the item, otherwise the
// kind of its entry.
bool isAvailable(const QString& name, int index) {
    // Built once from commands(), so later calls cost one hash lookup. If two rows had the same
    // key, the later one would count.
    static const QHash<QString, bool> byKey = [] {
        QHash<QString, bool> h;
        for (const Command& c : commands())
            h.insert(key(c.name, c.index), c.available);
        return h;
    }();
    const QString k = key(name, index);
    const auto it = byKey.constFind(k);
    if (it != byKey.constEnd()) return *it;
    // Reached by items without a command row. Menus, submenus and separators run nothing
    // themselves and count as available: mnuFile with File::Import is a Submenu and gives true. A
    // command that has an entry but no row gives false.
    for (const Entry& e : entries())
        if (e.name == name && e.index == index) return e.kind != Kind::Command && e.kind != Kind::BarCommand;
    // A name and index found in neither table is not available.
    return false;
}

namespace {
// key opens menu of bar from anywhere in bar's window (an action of the window, which shows none);
// the menu's tool tip names the key.
void opensByKey(QMenuBar* bar, QMenu* menu, const QKeySequence& key) {
    // Owned by the bar, so it goes when the bar goes. It is separate from the menu's own action
    // because it only opens the menu.
    auto* opener = new QAction(bar);
    // Follows from the menu's object name, which build() must therefore set before calling this:
    // mnuHelps gives mnuHelpsKey.
    opener->setObjectName(menu->objectName() + QStringLiteral("Key"));
    opener->setShortcut(key);
    opener->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only while its action belongs to a widget. window() is asked at this
    // moment, so the bar must already sit in its main window; a bar without a parent would be its
    // own window.
    bar->window()->addAction(opener);
    // Making the menu's action the active one opens the menu below it. With bar as the context
    // object the connection ends with the bar, which also owns the menu.
    QObject::connect(opener, &QAction::triggered, bar, [bar, menu] { bar->setActiveAction(menu->menuAction()); });
    // remove() changes the string it is called on, so it works on a copy and the title keeps its
    // access key. "&Help" with Ctrl+Shift+H becomes "Help (Ctrl+Shift+H)" where the platform
    // writes keys that way.
    menu->menuAction()->setToolTip(QString(menu->title()).remove(QLatin1Char('&')) + QStringLiteral(" (") +
                                   key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
}
} // namespace

// Makes the menus in one pass over entries(). The returned items keep the order of the table and
// hold plain pointers to menus and actions that the bar and its menus own, so they must not be
// used after the bar is gone.
std::vector<Item> build(QMenuBar* bar) {
    // The menus made so far, by key, for the rows below that name them as parent.
    QHash<QString, QMenu*> menus;
    std::vector<Item> items;
    items.reserve(entries().size());
    for (const Entry& e : entries()) {
        Item item;
        item.entry = e;
        // Only recorded in the item: nothing here disables or hides a command that isn't
        // available.
        item.available = isAvailable(e.name, e.index);
        const QString name = key(e.name, e.index);
        switch (e.kind) {
        case Kind::Menu:
        case Kind::Submenu: {
            // value() gives a null pointer for an unknown key, so a misspelt parent, or one listed
            // further down, would be a call through null. The same holds for commands and
            // separators below.
            QMenu* m = e.kind == Kind::Menu ? bar->addMenu(e.caption) : menus.value(e.parent)->addMenu(e.caption);
            m->setObjectName(name);
            // Must be stored before the next row is read, as that may already be a child of this
            // menu.
            menus.insert(name, m);
            item.menu = m;
            // A menu is shown on its parent by its menuAction(), so the steps after the switch can
            // treat all kinds alike.
            item.action = m->menuAction();
            // A menu's action can't open it by a shortcut, hence the extra action. A shortcut on a
            // Submenu row is ignored.
            if (!e.shortcut.isEmpty() && e.kind == Kind::Menu) opensByKey(bar, m, e.shortcut);
            break;
        }
        case Kind::BarCommand:
            // Sits on the bar itself and runs at a click. A shortcut in such a row would not be
            // set.
            item.action = bar->addAction(e.caption);
            break;
        case Kind::Command:
            item.action = menus.value(e.parent)->addAction(e.caption);
            // An empty key sequence, the case for most rows, simply means no shortcut.
            item.action->setShortcut(e.shortcut);
            break;
        case Kind::Separator:
            item.action = menus.value(e.parent)->addSeparator();
            break;
        }
        // Each kind above has set item.action by now; a new kind must do so too, or this would use
        // a null pointer. A menu and its action end up with the same object name.
        item.action->setObjectName(name);
        // Hides the recent-database rows and their separator until showRecentList() has something
        // to show.
        item.action->setVisible(e.visible);
        items.push_back(item);
    }
    return items;
}

// Sets text, data and visibility anew for each recent item, so it can be called again whenever the
// list changes, including with an empty list, which hides them all.
void showRecentList(const std::vector<Item>& items, const sessions::RecentDatabaseList& list) {
    for (const Item& item : items) {
        // The separator follows a flag of its own in the list, not the number of files.
        if (item.entry.name == QLatin1String("mnuFile") && item.entry.index == Menu::File::SeparatorAboveRecentFiles)
            item.action->setVisible(list.showSeparator);
        if (item.entry.name != QLatin1String("mnuLastFile")) continue;
        // Items beyond the list are hidden, so none names a file that has left the list.
        const int k = item.entry.index;
        // The item's index is its position in the list, counted from 0: with two files, the items
        // of index 0 and 1 are shown and one of index 2 is hidden.
        const bool shown = k < list.files.size();
        // The text shows the path as it is: "&" is no access key there.
        QString text = shown ? list.files.at(k) : QString();
        // Doubling makes Qt draw a single "&": a folder named "A&B" is set as "A&&B" and shown as
        // "A&B". Undoubled, the B would be underlined and the sign lost.
        item.action->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The data holds the path without the doubling, so code that opens the file must read it
        // from here and not from the text. A hidden item gets an empty string.
        item.action->setData(shown ? list.files.at(k) : QString());
        item.action->setVisible(shown);
    }
}

} // namespace kvr::MainMenu
