#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QMenuBar;
class QPushButton;
class QWidget;

namespace kvr {

// The menu and the tool strip "vsETools" at the top of the memorised single and circuit set
// windows.
struct MemorisedSetBar {
    QMenuBar* menu = nullptr;
    QWidget* strip = nullptr;
    QHBoxLayout* stripLayout = nullptr;
};

// The menu commands Add, Edit, Delete and Help and the tool buttons Add, Edit, Delete and Exit
// (rejects) of dialog; the caller adds its own boxes to the strip before addSelectButton.
MemorisedSetBar makeMemorisedSetBar(QDialog* dialog, const std::function<void()>& add,
                                    const std::function<void()>& edit, const std::function<void()>& remove);

// Ends the strip with the "&Select" button "cmdAccept" and the hint label hintName; answers the
// button for the caller to connect.
QPushButton* addSelectButton(const MemorisedSetBar& bar, const QString& hint, const QString& hintName);

} // namespace kvr
