#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace kvr::sessions {
struct RecentDatabaseList;
}

// The main window's menu bar as data: its entries in display order, and which commands this build
// can run. The window builds its menus from entries() and enables an item only when its command is
// available, so a new window is brought in by flipping its entry in commands() and writing the
// item's click handler.
namespace kvr::MainMenu {

enum class Kind {
    Menu,       // a title on the bar with items of its own
    BarCommand, // a title on the bar that runs its command when clicked
    Submenu,    // an item that opens a submenu
    Command,    // an item that runs its command
    Separator,
};

struct Entry {
    QString parent;  // key of the menu or submenu holding the entry; empty for the bar itself
    QString name;    // the item's name; the elements of an item array share it
    int index;       // the element's index in its item array, -1 for a single item
    QString caption; // with its "&" key
    Kind kind;
    QKeySequence shortcut = {};
    bool visible = true;
};

// The object name of an item: "mnuFile(5)" for an array element, "mnuAthlete" for a single item.
QString key(const QString& name, int index = -1);

// Every entry of the menu bar, each after the menu that holds it, in display order.
const std::vector<Entry>& entries();

// A command of the menu bar and whether this build can run it.
struct Command {
    QString name;
    int index;
    bool available;
};

// One row per item that runs a command.
const std::vector<Command>& commands();

// Whether the item's command can run. Menus, submenu headers and separators are always available;
// an item with no command at all is not.
bool isAvailable(const QString& name, int index = -1);

// An entry as built on the menu bar: its action (for a menu or submenu the action that stands for
// it in its parent), its menu when it is one, and whether its command can run.
struct Item {
    Entry entry;
    QAction* action = nullptr;
    QMenu* menu = nullptr;
    bool available = true;
};

// Builds every entry on bar in display order, each action and menu named by its key, shortcuts
// and visibility as the entry says.
std::vector<Item> build(QMenuBar* bar);

// Shows the recent-database list under the File menu: one mnuLastFile item per file, the others
// hidden, and the separator above them when the list says so.
void showRecentList(const std::vector<Item>& items, const sessions::RecentDatabaseList& list);

} // namespace kvr::MainMenu
