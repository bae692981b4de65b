#pragma once

#include "core/session/MenuItems.h"

#include <QHash>
#include <QString>

namespace kvr {

struct Session;

// Which items of the main menu the session leaves usable. The menu procedures switch items on or
// off; with a database open and no current swimmer only the no-swimmer menus apply, whatever was
// switched. Items are named by their key, "mnuFile(5)" for an array element, "mnuAthlete" else.
class MenuRules {
public:
    static QString key(const QString& name, int index = -1);
    // The key of an element of an item array, by its name in the menu (Menu::File::Backup).
    template <typename Item>
    static QString key(Item item) {
        return key(QString::fromLatin1(Menu::arrayName(item)), int(item));
    }

    // One item as a menu procedure sets it: an element of an item array by its menu's name for it,
    // any other item by its name ("mnuAthlete"). Items never set are on.
    void set(Menu::File::Item item, bool on) { m_wanted.insert(key(item), on); }
    void set(Menu::Setup::Preferences item, bool on) { m_wanted.insert(key(item), on); }
    void set(const QString& name, bool on) { m_wanted.insert(name, on); }

    // The menus of a closed (false) or open database (true).
    void ActivateMainMenu(bool TurnOn);
    // The menus of a database without a current swimmer: only adding one, changing databases, help.
    void ActivateMenuForNoAthletes();
    void EnableMainMenus(bool On);
    // The items that need a database; the demo database has no backup or restore.
    void EnableDatabaseMenus(bool On, const Session& s);
    // After a swimmer choice of athlete (0: none) among athleteCount swimmers: all menus with a
    // swimmer (the choice itself only with more than one swimmer), else those of a database without
    // swimmers with Athletes usable.
    void swimmerChosen(qint32 athlete, int athleteCount);
    // The current swimmer changed: as swimmerChosen with the database items set again; with no
    // swimmer and no database open nothing changes.
    void swimmerChanged(const Session& s, qint32 athlete, int athleteCount, bool databaseOpen);
    // The number of swimmers changed (one added or deleted): with a current swimmer the choice of
    // another is offered only when there is more than one.
    void swimmersCounted(qint32 athlete, int athleteCount);

    // Whether the item is on for the session and its current swimmer (0: none), before its command's
    // availability and a busy window.
    bool isOn(const QString& key, const Session& s, qint32 athlete) const;

private:
    QHash<QString, bool> m_wanted;
};

} // namespace kvr
