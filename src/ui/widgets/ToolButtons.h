#pragma once

#include <QList>
#include <QString>
#include <QStyle>
#include <functional>

class QAction;
class QObject;
class QToolBar;
class QWidget;

namespace kvr {

// One button of a window's toolbar, the element `SSCTool(index)` of its button array.
struct ToolCommand {
    int index;
    QString caption;
    QString tip;
    QStyle::StandardPixmap icon;
    std::function<void()> run; // empty: shown disabled
    bool separatorBefore = false;
};

// A toolbar of owner with the buttons in the given order, captions under their icons.
QToolBar* makeToolButtons(QWidget* owner, const QList<ToolCommand>& tools);

// A command of a menu bar or menu: an action with the object name tests and shortcuts look up,
// running run in window's context; an empty run shows it disabled.
QAction* addCommand(QWidget* owner, QObject* window, const char* name, const char* caption, std::function<void()> run);

} // namespace kvr
