#pragma once

class QWidget;

namespace kvr {

// F1 anywhere in the window opens the help at its contents page.
void installHelpKey(QWidget* window);

} // namespace kvr
