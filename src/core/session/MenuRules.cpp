#include "core/session/MenuRules.h"

#include "core/app/Session.h"

namespace kvr {

namespace {

struct Setting {
    const char* name;
    int index;
    bool on;
};

// The menus of a database without a current swimmer: only what is needed to add one, to change
// databases and to get help.
constexpr Setting kNoSwimmerMenus[] = {
    {"mnuFile", 7, false},
    {"mnuFile", 8, false},
    {"mnuFile", 10, false},
    {"mnuFile", 18, false},
    {"mnuFile", 20, false},
    {"mnuFiles", -1, true},
    {"mnuHelps", -1, true},
    {"mnuOptions", -1, true},
    {"mnuAthlete", -1, true},
    {"mnuTeam", -1, false},
    {"mnuPref", 0, false},
    {"mnuPref", 3, false},
    {"mnuPref", 4, false},
    {"mnuFavorites", -1, false},
    {"mnuCodes", -1, false},
    {"mnuConvert", -1, false},
    {"mnuWkWorkoutSetup", -1, false},
    {"mnuMeets", -1, false},
    {"mnuStandards", -1, false},
    {"mnuReports", -1, false},
    {"mnuWkmgr", -1, false},
    {"mnuCalendar", -1, false},
    {"mnuGoals", -1, false},
    {"mnuHealth", -1, false},
    {"mnuResults", -1, false},
    {"mnuInternet", -1, true},
};

const QHash<QString, bool>& noSwimmerMenus() {
    static const QHash<QString, bool> byKey = [] {
        QHash<QString, bool> h;
        for (const Setting& s : kNoSwimmerMenus)
            h.insert(MenuRules::key(QString::fromLatin1(s.name), s.index), s.on);
        return h;
    }();
    return byKey;
}

const QString kFile = QStringLiteral("mnuFile");

} // namespace

QString MenuRules::key(const QString& name, int index) {
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

void MenuRules::set(const QString& name, int index, bool on) { m_wanted.insert(key(name, index), on); }

void MenuRules::ActivateMainMenu(bool TurnOn) {
    const bool on = TurnOn;
    for (int index : {0, 1, 2, 6})
        set(kFile, index, true);
    for (int index : {3, 5, 8, 10, 11, 18, 20})
        set(kFile, index, on);
    set(QStringLiteral("mnuFiles"), true);
    set(QStringLiteral("mnuHelps"), true);
    for (const char* name : {"mnuOptions", "mnuAthlete", "mnuGoals", "mnuHealth", "mnuResults", "mnuMeets",
                             "mnuStandards", "mnuReports", "mnuInternet", "mnuWkmgr", "mnuWkWorkoutSetup",
                             "mnuCalendar", "mnuTeam", "mnuFavorites", "mnuCodes", "mnuConvert"})
        set(QString::fromLatin1(name), on);
    for (int index : {0, 3, 4})
        set(QStringLiteral("mnuPref"), index, on);
}

void MenuRules::ActivateMenuForNoAthletes() {
    for (const Setting& s : kNoSwimmerMenus)
        set(QString::fromLatin1(s.name), s.index, s.on);
}

void MenuRules::EnableMainMenus(bool On) {
    for (const char* name : {"mnuOptions", "mnuAthlete", "mnuCalendar", "mnuMeets", "mnuStandards",
                             "mnuHealth", "mnuGoals", "mnuReports", "mnuWkmgr"})
        set(QString::fromLatin1(name), On);
}

void MenuRules::EnableDatabaseMenus(bool On, const Session& s) {
    for (int index : {7, 8, 10, 11, 13, 14, 18})
        set(kFile, index, On);
    set(kFile, 5, On && !s.gDemoOpen);
    set(kFile, 6, !s.gDemoOpen);
    if (!s.gDBOpen) {
        set(kFile, 12, true);
        set(kFile, 20, false);
    }
    for (const char* name : {"mnuCalendar", "mnuResults", "mnuGoals", "mnuHealth"})
        set(QString::fromLatin1(name), On);
}

void MenuRules::swimmerChosen(qint32 athlete, int athleteCount) {
    if (athlete != 0) {
        ActivateMainMenu(true);
        swimmersCounted(athlete, athleteCount);
    } else {
        ActivateMenuForNoAthletes();
        set(QStringLiteral("mnuAthlete"), true);
    }
}

void MenuRules::swimmerChanged(const Session& s, qint32 athlete, int athleteCount, bool databaseOpen) {
    if (athlete != 0) {
        ActivateMainMenu(true);
        EnableDatabaseMenus(!s.gDBPath.isEmpty(), s);
        swimmersCounted(athlete, athleteCount);
    } else if (databaseOpen) {
        ActivateMenuForNoAthletes();
        set(QStringLiteral("mnuAthlete"), true);
    }
}

void MenuRules::swimmersCounted(qint32 athlete, int athleteCount) {
    // The swimmer choice has a use only with more than one swimmer.
    if (athlete != 0) set(kFile, 20, athleteCount != 1);
}

bool MenuRules::isOn(const QString& key, const Session& s, qint32 athlete) const {
    if (s.gDBOpen && athlete == 0) {
        const auto it = noSwimmerMenus().constFind(key);
        if (it != noSwimmerMenus().constEnd()) return *it;
    }
    return m_wanted.value(key, true);
}

} // namespace kvr
