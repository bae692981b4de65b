/*
 * Ties F1 to the help through a shortcut that the window owns.
 */
#include "platform_gui/help/HelpKey.h"

#include "platform_gui/help/HelpWindow.h"

#include <QShortcut>
#include <QWidget>

namespace kvr {

void installHelpKey(QWidget* window) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // Fires only while the window or a child of it has focus.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, window, [window] { basErrors::ShowHelpTopic(window); });
}

} // namespace kvr
