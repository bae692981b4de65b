#pragma once

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

namespace kvrtest {

// The help window while it shows, or null.
inline QWidget* shownHelp() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmHelp") && w->isVisible()) return w;
    return nullptr;
}

// The file of the page the shown help window shows; empty when none shows.
inline QString helpPage() {
    QWidget* help = shownHelp();
    auto* browser = help ? help->findChild<QTextBrowser*>() : nullptr;
    return browser ? browser->source().toLocalFile() : QString();
}

} // namespace kvrtest
