#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QMenuBar;
class QPushButton;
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

// The bar with a tool strip "vsETools" of its own, for a window that builds its strip in code; the
// caller adds its own boxes to the strip before addSelectButton.
struct MemorisedSetStrip {
    QMenuBar* menu = nullptr;
    QWidget* strip = nullptr;
    QHBoxLayout* stripLayout = nullptr;
};
MemorisedSetStrip makeMemorisedSetStrip(QDialog* dialog, const std::function<void()>& add,
                                        const std::function<void()>& edit, const std::function<void()>& remove);

// Ends the strip with the "&Select" button "cmdAccept" and the hint label hintName; answers the
// button for the caller to connect.
QPushButton* addSelectButton(const MemorisedSetStrip& bar, const QString& hint, const QString& hintName);

} // namespace kvr
