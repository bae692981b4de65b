#pragma once

class QPushButton;
class QWidget;

namespace kvr {

// Makes ok the default button of its window: Enter in a field of the window presses it (the
// program's key handling, KeyHandling.h, does the press).
void acceptOnEnter(QPushButton* ok);

// Enter in box moves on as Tab does, and goes no further (it never presses the dialog's default button).
void enterMovesOn(QWidget* box);

} // namespace kvr
