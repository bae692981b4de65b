#pragma once

#include <functional>

class QDialog;
class QMenuBar;
class QToolBar;
class QWidget;

namespace kvr {

// The menu and the tool buttons at the top of the memorised single and circuit set windows.
struct MemorisedSetBar {
    QMenuBar* menu = nullptr;
    QToolBar* tools = nullptr;
};

// The menu commands Add, Edit, Delete and Help and the tool buttons Add, Edit, Delete and Exit
// (rejects) of dialog. Made before the dialog's form is set up, so the tool buttons come first
// in the tab order.
MemorisedSetBar makeMemorisedSetBar(QDialog* dialog, const std::function<void()>& add,
                                    const std::function<void()>& edit, const std::function<void()>& remove);

// Puts the menu on the dialog's layout and the tool buttons at the front of the form's tool strip
// "vsETools".
void placeMemorisedSetBar(const MemorisedSetBar& bar, QDialog* dialog, QWidget* strip);

} // namespace kvr
