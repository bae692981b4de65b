#pragma once

class QPushButton;
class QWidget;

namespace kvr {

// Enter on a focused push button presses it in every window of the program, auto-default or not,
// once the window's own handling let the key through (a window that gives Enter another meaning
// keeps it). Installed once for the application; later calls do nothing.
void installButtonEnterKey();

// Makes ok the default button of its dialog: Enter in a field of the dialog presses it.
void acceptOnEnter(QPushButton* ok);

// Enter in box moves on as Tab does, and goes no further (it never presses the dialog's default button).
void enterMovesOn(QWidget* box);

} // namespace kvr
