#pragma once

#include <initializer_list>

class QBoxLayout;
class QDialog;
class QString;
class QWidget;

namespace kvr {
class DateBox;
}

namespace kvr::basDKUtil {

// True when every box holds a date; otherwise shows message (and the box's range when it holds a date
// outside it), puts the keyboard into the first box that holds none and answers false, so that the
// window stays open with nothing done.
bool DatesRead(std::initializer_list<DateBox*> boxes, const QString& message);
// The same for a workout's date box, with the message that names it and the form it takes (the
// dates it takes when a date outside them was typed).
bool WorkoutDateRead(DateBox* box);
// The same for the start and end dates of a report's range.
bool RangeDatesRead(DateBox* start, DateBox* end);

// Moves window to (free screen width × xFraction, free screen height × yFraction) on its screen:
// 0.5 and 0.5 centre it, 0 puts it against the left or top edge.
void PositionForm(QWidget& window, float xFraction, float yFraction);

// Sizes the window's bottom bar "vsBottom" (480 twips high) and places its buttons "cmdSave(0)"
// (OK) and "cmdSave(1)" (Cancel), 1100 × 360 twips at 60 from the bar's top, side by side and
// centred. Throws kvr::Error 424 when the window lacks one of them.
void LayoutButtonBar(QWidget& window);

} // namespace kvr::basDKUtil
