/*
 * Keeps a map from item key to on or off, which the menu procedures fill and isOn reads. The
 * procedures write over each other, so the last one to set a key decides; swimmerChosen and
 * swimmerChanged rely on this by making the broad settings first and the narrower ones after. With
 * a database open and no current swimmer, isOn asks the no-swimmer table first and the map just
 * for keys that table lacks. An item found in neither is on.
 */
#include "core/session/MenuRules.h"

#include "core/app/Session.h"

#include <vector>

namespace kvr {

namespace {

struct Setting {
    QString key;
    bool on;
};

// The menus of a database without a current swimmer: only what is needed to add one, to change
// databases and to get help.
const std::vector<Setting>& noSwimmerMenus() {
    using namespace Menu;
    // Both ActivateMenuForNoAthletes and the lookup in isOn draw on this list, so a change here
    // reaches the two together.
    static const std::vector<Setting> settings = {
        {MenuRules::key(File::UnzipFile), false},
        {MenuRules::key(File::RepairCompactDatabase), false},
        {MenuRules::key(File::Import), false},
        {MenuRules::key(File::Journal), false},
        {MenuRules::key(File::Login), false},
        {QStringLiteral("mnuFiles"), true},
        {QStringLiteral("mnuHelps"), true},
        {QStringLiteral("mnuOptions"), true},
        {QStringLiteral("mnuAthlete"), true},
        {QStringLiteral("mnuTeam"), false},
        {MenuRules::key(Setup::SystemPreferences), false},
        {MenuRules::key(Setup::ReportPreferences), false},
        {MenuRules::key(Setup::DirectoryPreferences), false},
        {QStringLiteral("mnuFavorites"), false},
        {QStringLiteral("mnuCodes"), false},
        {QStringLiteral("mnuConvert"), false},
        {QStringLiteral("mnuWkWorkoutSetup"), false},
        {QStringLiteral("mnuMeets"), false},
        {QStringLiteral("mnuStandards"), false},
        {QStringLiteral("mnuReports"), false},
        {QStringLiteral("mnuWkmgr"), false},
        {QStringLiteral("mnuCalendar"), false},
        {QStringLiteral("mnuGoals"), false},
        {QStringLiteral("mnuHealth"), false},
        {QStringLiteral("mnuResults"), false},
        {QStringLiteral("mnuInternet"), true},
    };
    return settings;
}

const QHash<QString, bool>& noSwimmerMenusByKey() {
    // Built once, at the first lookup. A key listed twice would take its later value, as it does
    // in ActivateMenuForNoAthletes.
    static const QHash<QString, bool> byKey = [] {
        QHash<QString, bool> h;
        for (const Setting& s : noSwimmerMenus()) h.insert(s.key, s.on);
        return h;
    }();
    return byKey;
}

} // namespace

// A negative index stands for a single item: "mnuAthlete" stays as it is, while File::Backup
// becomes "mnuFile(5)". A key spelled differently from the one that was set is not found in the
// map and so reads as on.
QString MenuRules::key(const QString& name, int index) {
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

void MenuRules::ActivateMainMenu(bool TurnOn) {
    using namespace Menu;
    const bool on = TurnOn;
    // On for either value of TurnOn, so a database can still be opened or restored when none is
    // open.
    for (File::Item item : {File::OpenNew, File::OpenDemoDatabase, File::Convert, File::Restore})
        set(item, true);
    for (File::Item item : {File::InstallMobile, File::Backup, File::RepairCompactDatabase, File::Import, File::Export,
                            File::Journal, File::Login})
        set(item, on);
    set(QStringLiteral("mnuFiles"), true);
    set(QStringLiteral("mnuHelps"), true);
    for (const char* name : {"mnuOptions", "mnuAthlete", "mnuGoals", "mnuHealth", "mnuResults", "mnuMeets",
                             "mnuStandards", "mnuReports", "mnuInternet", "mnuWkmgr", "mnuWkWorkoutSetup",
                             "mnuCalendar", "mnuTeam", "mnuFavorites", "mnuCodes", "mnuConvert"})
        set(QString::fromLatin1(name), on);
    for (Setup::Preferences item : {Setup::SystemPreferences, Setup::ReportPreferences, Setup::DirectoryPreferences})
        set(item, on);
}

void MenuRules::ActivateMenuForNoAthletes() {
    // These values go into the map too, so they outlast the no-swimmer state until another
    // procedure sets the same key.
    for (const Setting& s : noSwimmerMenus()) m_wanted.insert(s.key, s.on);
}

void MenuRules::EnableMainMenus(bool On) {
    for (const char* name : {"mnuOptions", "mnuAthlete", "mnuCalendar", "mnuMeets", "mnuStandards",
                             "mnuHealth", "mnuGoals", "mnuReports", "mnuWkmgr"})
        set(QString::fromLatin1(name), On);
}

// Backup needs both On and a database other than the demo one. Restore does not depend on On, so
// it stays usable with no database open.
void MenuRules::EnableDatabaseMenus(bool On, const Session& s) {
    using namespace Menu;
    for (File::Item item : {File::UnzipFile, File::RepairCompactDatabase, File::Import, File::Export,
                            File::InstallUpdate, File::CreateUpdate, File::Journal})
        set(item, On);
    set(File::Backup, On && !s.gDemoOpen);
    set(File::Restore, !s.gDemoOpen);
    // Login is only ever switched off here; with a database open its value is left as the other
    // procedures set it.
    if (!s.gDBOpen) {
        // The separator above Install Update, as the menu procedure has always set it (a separator
        // shows no state).
        set(File::SeparatorAboveInstallUpdate, true);
        set(File::Login, false);
    }
    for (const char* name : {"mnuCalendar", "mnuResults", "mnuGoals", "mnuHealth"})
        set(QString::fromLatin1(name), On);
}

void MenuRules::swimmerChosen(qint32 athlete, int athleteCount) {
    if (athlete != 0) {
        ActivateMainMenu(true);
        // Has to follow ActivateMainMenu, which turns Login on: with a count of 1 this call turns
        // it off again.
        swimmersCounted(athlete, athleteCount);
    } else {
        ActivateMenuForNoAthletes();
        set(QStringLiteral("mnuAthlete"), true);
    }
}

void MenuRules::swimmerChanged(const Session& s, qint32 athlete, int athleteCount, bool databaseOpen) {
    if (athlete != 0) {
        ActivateMainMenu(true);
        // Has to follow ActivateMainMenu, which turns Backup and Restore on even for the demo
        // database; this call turns them off there. With an empty gDBPath the database items go
        // off as well.
        EnableDatabaseMenus(!s.gDBPath.isEmpty(), s);
        swimmersCounted(athlete, athleteCount);
    } else if (databaseOpen) {
        ActivateMenuForNoAthletes();
        set(QStringLiteral("mnuAthlete"), true);
    }
}

void MenuRules::swimmersCounted(qint32 athlete, int athleteCount) {
    // The swimmer choice has a use only with more than one swimmer.
    if (athlete != 0) set(Menu::File::Login, athleteCount != 1);
}

bool MenuRules::isOn(const QString& key, const Session& s, qint32 athlete) const {
    // The table outranks the map here, so EnableMainMenus(true) cannot bring back mnuReports while
    // no swimmer is current. File::Backup is not in the table and takes its value from the map.
    if (s.gDBOpen && athlete == 0) {
        const auto it = noSwimmerMenusByKey().constFind(key);
        if (it != noSwimmerMenusByKey().constEnd()) return *it;
    }
    return m_wanted.value(key, true);
}

} // namespace kvr
