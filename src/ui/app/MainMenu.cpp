#include "ui/app/MainMenu.h"

#include "core/session/MenuRules.h"
#include "core/session/RecentDatabases.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace kvr::MainMenu {

QString key(const QString& name, int index) { return MenuRules::key(name, index); }

const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = [] {
        using K = Kind;
        const QString files = QStringLiteral("mnuFiles");
        const QString imports = key(QStringLiteral("mnuFile"), 10);
        const QString exports = key(QStringLiteral("mnuFile"), 11);
        const QString setup = QStringLiteral("mnuOptions");
        const QString workoutSetup = QStringLiteral("mnuWkWorkoutSetup");
        const QString goals = QStringLiteral("mnuGoals");
        const QString standards = QStringLiteral("mnuStandards");
        const QString reports = QStringLiteral("mnuReports");
        const QString helps = QStringLiteral("mnuHelps");
        const QString file = QStringLiteral("mnuFile");
        const QString sep = QStringLiteral("-");

        return std::vector<Entry>{
            {{}, files, -1, QStringLiteral("&File"), K::Menu},
            {files, file, 0, QStringLiteral("&Open/New"), K::Command},
            {files, file, 1, QStringLiteral("Open &Demo Database"), K::Command},
            {files, file, 2, QStringLiteral("&Convert KVR Database to New KVR-E format"), K::Command},
            {files, file, 3, QStringLiteral("&Install KVR-E Mobile"), K::Command},
            {files, file, 4, sep, K::Separator},
            {files, file, 5, QStringLiteral("&Backup"), K::Command, QKeySequence(Qt::CTRL | Qt::Key_B)},
            {files, file, 6, QStringLiteral("&Restore"), K::Command, QKeySequence(Qt::CTRL | Qt::Key_R)},
            {files, file, 7, QStringLiteral("&Unzip File"), K::Command},
            {files, file, 8, QStringLiteral("Repair/&Compact Database"), K::Command},
            {files, file, 9, sep, K::Separator},
            {files, file, 10, QStringLiteral("&Import"), K::Submenu},
            {imports, QStringLiteral("mnuImport"), 0, QStringLiteral("Meet &Results"), K::Command},
            {imports, QStringLiteral("mnuImport"), 1, QStringLiteral("Meet Results from &VA Dovide"),
             K::Command},
            {imports, QStringLiteral("mnuImport"), 2, QStringLiteral("Meet Results from &KVR-E Mobile"),
             K::Command},
            {imports, QStringLiteral("mnuImport"), 3, QStringLiteral("&Meet Events"), K::Command},
            {imports, QStringLiteral("mnuWkImpWorkouts"), -1, QStringLiteral("&Workouts"), K::Command},
            {files, file, 11, QStringLiteral("&Export"), K::Submenu},
            {exports, QStringLiteral("mnuExport"), 2, QStringLiteral("Meet &Entries"), K::Command},
            {exports, QStringLiteral("mnuExport"), 3, QStringLiteral("&Meet Results"), K::Command},
            {exports, QStringLiteral("mnuExport"), 4, QStringLiteral("&Best Times"), K::Command},
            {exports, QStringLiteral("mnuExport"), 5, QStringLiteral("&Proof of Time"), K::Command},
            {exports, QStringLiteral("mnuExport"), 9, QStringLiteral("Export / Hot Sync to &KVR-E Mobile"),
             K::Command},
            {files, file, 12, sep, K::Separator},
            {files, file, 13, QStringLiteral("Install &Update"), K::Command},
            {files, file, 14, QStringLiteral("Crea&te Update"), K::Command},
            {files, file, 15, sep, K::Separator},
            {files, file, 18, QStringLiteral("&Journal"), K::Command},
            {files, file, 19, sep, K::Separator},
            {files, file, 20, QStringLiteral("&Login"), K::Command},
            {files, file, 21, QStringLiteral("E&xit"), K::Command, QKeySequence(Qt::CTRL | Qt::Key_Q)},
            // The recent-database list: shown once databases have been opened.
            {files, file, 22, sep, K::Separator, {}, false},
            {files, QStringLiteral("mnuLastFile"), 0, {}, K::Command, {}, false},
            {files, QStringLiteral("mnuLastFile"), 1, {}, K::Command, {}, false},
            {files, QStringLiteral("mnuLastFile"), 2, {}, K::Command, {}, false},
            {files, QStringLiteral("mnuLastFile"), 3, {}, K::Command, {}, false},
            {files, QStringLiteral("mnuLastFile"), 4, {}, K::Command, {}, false},

            {{}, setup, -1, QStringLiteral("Set-&up"), K::Menu},
            {setup, QStringLiteral("mnuAthlete"), -1, QStringLiteral("&Athletes "), K::Command},
            {setup, QStringLiteral("mnuTeam"), -1, QStringLiteral("&Team"), K::Command},
            {setup, QStringLiteral("mnuPref"), 0, QStringLiteral("&System Preferences"), K::Command},
            {setup, QStringLiteral("mnuPref"), 3, QStringLiteral("Report &Preferences"), K::Command},
            {setup, QStringLiteral("mnuPref"), 4, QStringLiteral("&Directory Preferences"), K::Command},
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
            {goals, QStringLiteral("mnuGoal"), 0, QStringLiteral("&Yards"), K::Command},
            {goals, QStringLiteral("mnuGoal"), 1, QStringLiteral("&Short Course Meters"), K::Command},
            {goals, QStringLiteral("mnuGoal"), 2, QStringLiteral("&Long Course Meters"), K::Command},

            {{}, QStringLiteral("mnuHealth"), -1, QStringLiteral("&Health"), K::BarCommand},

            {{}, standards, -1, QStringLiteral("&Standards"), K::Menu},
            {standards, QStringLiteral("mnuStandard"), 0, QStringLiteral("&Add/Edit Standards"), K::Command},
            {standards, QStringLiteral("mnuStandard"), 1, QStringLiteral("&Import Standards"), K::Command},
            {standards, QStringLiteral("mnuStandard"), 2, QStringLiteral("&Export Standards"), K::Command},

            {{}, QStringLiteral("mnuWkmgr"), -1, QStringLiteral("Wor&kouts"), K::BarCommand},

            {{}, reports, -1, QStringLiteral("Rep&orts"), K::Menu},
            {reports, QStringLiteral("mnuAdminRpt"), 2, QStringLiteral("&Meets"), K::Command},
            {reports, QStringLiteral("mnuAdminRpt"), 4, QStringLiteral("Time &Standards"), K::Command},
            {reports, QStringLiteral("mnublank"), -1, sep, K::Separator},
            {reports, QStringLiteral("mnuPerfRpt"), 0, QStringLiteral("&Top Times"), K::Command},
            {reports, QStringLiteral("mnuPerfRpt"), 2, QStringLiteral("Meet Res&ults"), K::Command},
            {reports, QStringLiteral("mnuPerfRpt"), 4, QStringLiteral("Meet &Entries"), K::Command},
            {reports, QStringLiteral("mnublank2"), -1, sep, K::Separator},
            {reports, QStringLiteral("mnuWkRptLogBook"), -1, QStringLiteral("&LogBooks"), K::Command},
            {reports, QStringLiteral("mnuWkRptWorkoutStats"), -1, QStringLiteral("&Workout Statistics"),
             K::Command},
            {reports, QStringLiteral("mnublank3"), -1, sep, K::Separator},
            {reports, QStringLiteral("mnuReport"), 4, QStringLiteral("&Memorized Reports"), K::Command},
            {reports, QStringLiteral("mnuReport"), 5, QStringLiteral("&Import/Export Files"), K::Command},

            {{}, QStringLiteral("mnuInternet"), -1, QStringLiteral("&Web Browser"), K::BarCommand},

            {{}, helps, -1, QStringLiteral("&Help"), K::Menu},
            {helps, QStringLiteral("mnuHelp"), 0, QStringLiteral("&Contents"), K::Command},
            {helps, QStringLiteral("mnuHelp"), 1, QStringLiteral("&Release Notes"), K::Command},
            {helps, QStringLiteral("mnuHelp"), 2, QStringLiteral("&About"), K::Command},
            {helps, QStringLiteral("mnuHelp"), 3, QStringLiteral("&Tech Support"), K::Command},
        };
    }();
    return table;
}

const std::vector<Command>& commands() {
    // Each row: the item, whether its command runs in this build, and what it leads to.
    static const std::vector<Command> table = {
        {QStringLiteral("mnuFile"), 0, true},     // Open/New: database switching
        {QStringLiteral("mnuFile"), 1, true},      // Open Demo Database: the sample database
        {QStringLiteral("mnuFile"), 2, true},      // Convert: starts the converter program
        {QStringLiteral("mnuFile"), 3, true},      // Install KVR-E Mobile: the handheld installer
        {QStringLiteral("mnuFile"), 5, true},     // Backup: frmBackup
        {QStringLiteral("mnuFile"), 6, true},     // Restore: frmRestore
        {QStringLiteral("mnuFile"), 7, true},     // Unzip File: frmUnZip
        {QStringLiteral("mnuFile"), 8, true},      // Repair/Compact Database: RepairDB
        {QStringLiteral("mnuFile"), 13, true},    // Install Update: frmRestore
        {QStringLiteral("mnuFile"), 14, true},    // Create Update: frmBackup
        {QStringLiteral("mnuFile"), 18, true},     // Journal: frmJourn
        {QStringLiteral("mnuFile"), 20, true},    // Login: frmLogin
        {QStringLiteral("mnuFile"), 21, true},     // Exit: closes the main window
        {QStringLiteral("mnuLastFile"), 0, true}, // the recent databases
        {QStringLiteral("mnuLastFile"), 1, true},
        {QStringLiteral("mnuLastFile"), 2, true},
        {QStringLiteral("mnuLastFile"), 3, true},
        {QStringLiteral("mnuLastFile"), 4, true},
        {QStringLiteral("mnuImport"), 0, true},              // frmImpPX
        {QStringLiteral("mnuImport"), 1, true},              // frmRVOInfo, then frmImpPX
        {QStringLiteral("mnuImport"), 2, true},              // frmPalmImport
        {QStringLiteral("mnuImport"), 3, true},              // frmImpEv
        {QStringLiteral("mnuWkImpWorkouts"), -1, true},     // frmWorkoutImportWorkouts
        {QStringLiteral("mnuExport"), 2, true},              // frmExpEnt
        {QStringLiteral("mnuExport"), 3, true},              // frmExpRes, results
        {QStringLiteral("mnuExport"), 4, true},              // frmExpRes, best times
        {QStringLiteral("mnuExport"), 5, true},              // frmExpRes, proof of time
        {QStringLiteral("mnuExport"), 9, true},              // frmPalm
        {QStringLiteral("mnuAthlete"), -1, true},            // frmAthlete (child)
        {QStringLiteral("mnuTeam"), -1, true},               // frmTeamMaint
        {QStringLiteral("mnuPref"), 0, true},                // frmSystem
        {QStringLiteral("mnuPref"), 3, true},                // frmReptPref
        {QStringLiteral("mnuPref"), 4, true},                // frmDirectories
        {QStringLiteral("mnuFavorites"), -1, true},          // frmFav
        {QStringLiteral("mnuCodes"), -1, true},              // frmCodes
        {QStringLiteral("mnuConvert"), -1, true},           // frmConvtSetup
        {QStringLiteral("mnuWkStartParam"), -1, true},      // frmWorkoutStartParam
        {QStringLiteral("mnuWkSetDesc"), -1, true},         // frmWorkoutSetupStokeCat "D"
        {QStringLiteral("mnuWkEnergyCat"), -1, true},       // the workout energy categories list
        {QStringLiteral("mnuWkStrokeCat"), -1, true},       // frmWorkoutSetupStokeCat "C"
        {QStringLiteral("mnuWkWorkCat"), -1, true},         // frmWorkoutSetupStokeCat "T"
        {QStringLiteral("mnuCalendar"), -1, true},           // frmCalendar (child)
        {QStringLiteral("mnuResults"), -1, true},            // frmResults (child)
        {QStringLiteral("mnuMeets"), -1, true},              // frmMeets (child)
        {QStringLiteral("mnuGoal"), 0, true},                // frmGoals (child), "Y"
        {QStringLiteral("mnuGoal"), 1, true},                // frmGoals (child), "S"
        {QStringLiteral("mnuGoal"), 2, true},                // frmGoals (child), "L"
        {QStringLiteral("mnuHealth"), -1, true},             // frmHealth
        {QStringLiteral("mnuStandard"), 0, true},            // frmStan (child)
        {QStringLiteral("mnuStandard"), 1, true},            // frmImpSt
        {QStringLiteral("mnuStandard"), 2, true},            // frmExStd
        {QStringLiteral("mnuWkmgr"), -1, true},              // frmWorkout (child)
        {QStringLiteral("mnuAdminRpt"), 2, true},            // frmRptMeets
        {QStringLiteral("mnuAdminRpt"), 4, true},            // frmRptStandards
        {QStringLiteral("mnuPerfRpt"), 0, true},            // frmRptTopTimes
        {QStringLiteral("mnuPerfRpt"), 2, true},            // frmRptMeet, results
        {QStringLiteral("mnuPerfRpt"), 4, true},            // frmRptMeet, entries
        {QStringLiteral("mnuWkRptLogBook"), -1, true},       // frmWorkoutRptLogBook
        {QStringLiteral("mnuWkRptWorkoutStats"), -1, true},  // frmWorkoutRptStats
        {QStringLiteral("mnuReport"), 4, true},              // frmRptCustom
        {QStringLiteral("mnuReport"), 5, true},              // frmImpPX, file reports
        {QStringLiteral("mnuInternet"), -1, true},           // frmKVRBrowser (child)
        {QStringLiteral("mnuHelp"), 0, true},                // help contents
        {QStringLiteral("mnuHelp"), 1, true},                // release notes
        {QStringLiteral("mnuHelp"), 2, true},                // frmHelpAbout
        {QStringLiteral("mnuHelp"), 3, true},                // frmTechSupport
    };
    return table;
}

bool isAvailable(const QString& name, int index) {
    static const QHash<QString, bool> byKey = [] {
        QHash<QString, bool> h;
        for (const Command& c : commands())
            h.insert(key(c.name, c.index), c.available);
        return h;
    }();
    const QString k = key(name, index);
    const auto it = byKey.constFind(k);
    if (it != byKey.constEnd()) return *it;
    for (const Entry& e : entries())
        if (e.name == name && e.index == index) return e.kind != Kind::Command && e.kind != Kind::BarCommand;
    return false;
}

std::vector<Item> build(QMenuBar* bar) {
    QHash<QString, QMenu*> menus;
    std::vector<Item> items;
    items.reserve(entries().size());
    for (const Entry& e : entries()) {
        Item item;
        item.entry = e;
        item.available = isAvailable(e.name, e.index);
        const QString name = key(e.name, e.index);
        switch (e.kind) {
        case Kind::Menu:
        case Kind::Submenu: {
            QMenu* m = e.kind == Kind::Menu ? bar->addMenu(e.caption) : menus.value(e.parent)->addMenu(e.caption);
            m->setObjectName(name);
            menus.insert(name, m);
            item.menu = m;
            item.action = m->menuAction();
            break;
        }
        case Kind::BarCommand:
            item.action = bar->addAction(e.caption);
            break;
        case Kind::Command:
            item.action = menus.value(e.parent)->addAction(e.caption);
            item.action->setShortcut(e.shortcut);
            break;
        case Kind::Separator:
            item.action = menus.value(e.parent)->addSeparator();
            break;
        }
        item.action->setObjectName(name);
        item.action->setVisible(e.visible);
        items.push_back(item);
    }
    return items;
}

void showRecentList(const std::vector<Item>& items, const basUtil::RecentDatabaseList& list) {
    for (const Item& item : items) {
        if (item.entry.name == QLatin1String("mnuFile") && item.entry.index == 22)
            item.action->setVisible(list.showSeparator);
        if (item.entry.name != QLatin1String("mnuLastFile")) continue;
        // Items beyond the list are hidden, so none names a file that has left the list.
        const int k = item.entry.index;
        const bool shown = k < list.files.size();
        // The text shows the path as it is: "&" is no access key there.
        QString text = shown ? list.files.at(k) : QString();
        item.action->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        item.action->setData(shown ? list.files.at(k) : QString());
        item.action->setVisible(shown);
    }
}

} // namespace kvr::MainMenu
