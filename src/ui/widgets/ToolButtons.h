#pragma once

#include <QList>
#include <QString>
#include <QStyle>
#include <functional>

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

} // namespace kvr
