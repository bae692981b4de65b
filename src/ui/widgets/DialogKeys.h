#pragma once

#include <functional>

class QAbstractItemView;
class QPushButton;
class QWidget;

namespace kvr {

// What each form declares once about its keys; the program's key handling (KeyHandling.h) acts on it.

// Makes ok the default button of its window, its main action: Enter in a field of the window presses it
// once (the program's key handling does the press).
void acceptOnEnter(QPushButton* ok);

// Where the keyboard starts when the window of control shows: the field the user types into first, or
// the list or grid the window is about (never a tool bar or a command that deletes). Set now and again
// at the window's first show.
void startsAt(QWidget* control);

// Enter in box moves on as Tab does. Where the move reaches the window's default button, the keyboard
// stays there and Enter on it presses it.
void enterMovesOn(QWidget* box);
// A form whose fields apply as they change, without a default button: Enter in whichever one-line field
// of it has the keyboard (a text, number or date box, a list box, an option) moves on as Tab does, once
// the field has had the key, so that Enter never does nothing there.
void enterMovesOnIn(QWidget* form);

// Enter on a row of view (one is current) runs run: what a double click on the row does.
void enterOnRow(QAbstractItemView* view, std::function<void()> run);

} // namespace kvr
