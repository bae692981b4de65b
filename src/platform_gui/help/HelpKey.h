#pragma once

class QWidget;

namespace kvr {

// F1 anywhere in the window opens the help at its contents page.
void installHelpKey(QWidget* window);

// Esc closes the window (dialogs do this themselves; child windows of the main window need it).
void installEscapeClose(QWidget* window);

} // namespace kvr
