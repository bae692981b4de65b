#pragma once

#include <QString>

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

// A form, or one field of it, where Enter means something other than pressing the default button (a
// grid where Enter edits, a note where it starts a new line); what says what it does.
void enterMeans(QWidget* formOrField, const QString& what);
// What Enter means in w or the form that holds it (enterMeans); empty where it presses the default.
QString enterMeaning(const QWidget* w);

// Enter in box moves on as Tab does. Where the move reaches the window's default button, the keyboard
// stays there and Enter on it presses it.
void enterMovesOn(QWidget* box);

} // namespace kvr
