#pragma once

#include <QKeySequence>
#include <QList>
#include <functional>

class QAbstractButton;
class QAction;
class QAbstractItemView;
class QModelIndex;
class QTableView;
class QWidget;

namespace kvr {

// The keys every window of a program shares. A program installs them once in its main(), before its
// first window; later calls do nothing. Each key acts only once the focused control and its window
// let it through, so a window that gives a key another meaning keeps it:
// - Enter on a focused push or tool button presses it; Enter in a field presses the default button
//   its window declares (DialogKeys.h), once: the field is left first, so its checks on leaving run,
//   and the keyboard stays in it where the window stays open; no other button becomes the default;
// - in a dialog Alt+C closes it (unless one of its buttons takes Alt+C), F1 opens the help; in another
//   secondary window Esc and Alt+C close it (child windows of the main window have their own keys);
// - F10 opens the main window's first menu, from any window inside it; the arrows go on from there;
// - the arrows on a radio button choose the next option of its group, as a click does;
// - Tab leaves every grid for the next control, and a frame marks the control with the keyboard;
// - when a message box closes, the keyboard goes back to the control the user was in.
void installKeyHandling();

// True when window gives Alt+C to a command of its own (a button's access key or key, or an item of its
// menu bar without a key of its own): the key then runs that command and does not close the window.
bool altCTaken(const QWidget* window);

// Space on a cell of grid for which isTick answers true runs toggle on it, as a click on the tick does.
void spaceToggles(QAbstractItemView* grid, std::function<bool(const QModelIndex&)> isTick,
                  std::function<void(const QModelIndex&)> toggle);

// A button that takes no focus is pressed by key while the keyboard is in scope (or a control inside
// it), as a click presses it; while the button is disabled or hidden the key is left to the control.
void pressedByKey(QAbstractButton* button, const QKeySequence& key, QWidget* scope);

// key runs run while the keyboard is in scope (or a control inside it): the key of a command the mouse
// reaches by a drag or a click on a heading or a picture.
void keyRuns(QWidget* scope, const QKeySequence& key, std::function<void()> run);

// Ctrl+1 to Ctrl+9 in view sort it by its first to ninth shown column, as a click on that heading does;
// the headings' tool tip names the keys. Where only the first few headings sort, columns says how many
// (the keys of the others are left out). The keys work while the keyboard is in scope (the view itself
// when none is given), for a list shown as two views side by side, and only while the view has rows
// and the key's heading is shown (otherwise the key is left to the control).
void sortsByKeys(QTableView* view, int columns = 9, QWidget* scope = nullptr);
// As above where only some headings sort (sorting: their columns): Ctrl+1 to Ctrl+9 sort by the first
// to ninth of them shown, left to right, wherever they stand; the tool tip names each key's heading.
void sortsByKeys(QTableView* view, const QList<int>& sorting, QWidget* scope = nullptr);

// The menu command item runs by key too while the keyboard is in scope (or a control inside it), the
// menu showing the key: a command the mouse otherwise reaches by a drag.
void commandKey(QAction* item, const QKeySequence& key, QWidget* scope);

} // namespace kvr
