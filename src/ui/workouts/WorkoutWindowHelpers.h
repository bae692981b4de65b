#pragma once

class QBoxLayout;
class QDialog;
class QWidget;

namespace kvr::basDKUtil {

// Moves window to (free screen width × xFraction, free screen height × yFraction) on its screen:
// 0.5 and 0.5 centre it, 0 puts it against the left or top edge.
void PositionForm(QWidget& window, float xFraction, float yFraction);

// Sizes the window's bottom bar "vsBottom" (480 twips high) and places its buttons "cmdSave(0)"
// (OK) and "cmdSave(1)" (Cancel), 1100 × 360 twips at 60 from the bar's top, side by side and
// centred. Throws kvr::Error 424 when the window lacks one of them.
void LayoutButtonBar(QWidget& window);

} // namespace kvr::basDKUtil
