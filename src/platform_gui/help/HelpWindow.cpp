#include "platform_gui/help/HelpWindow.h"

#include "core/app/AppPaths.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kvr {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("KVR-E Help"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(false);
    resize(640, 520);
    const QString contents = AppPaths::programFile(QStringLiteral("help/index.html"));
    if (QFileInfo::exists(contents))
        m_browser->setSource(QUrl::fromLocalFile(contents));
    else
        m_browser->setHtml(QStringLiteral("<h1>KVR-E Help</h1><p>The help pages are not installed.</p>"));
}

HelpWindow* HelpWindow::instance(QWidget* owner) {
    static QPointer<HelpWindow> window;
    // The help belongs to the first window under the owner that is not modal (a modal one goes).
    QWidget* home = owner ? owner->window() : nullptr;
    if (window && home == window.data()) home = window->m_home;
    while (home && home->isModal() && home->parentWidget()) home = home->parentWidget()->window();
    if (!window) {
        window = new HelpWindow(home);
        window->m_home = home;
    }
    // A modal window blocks every window that is not its own: the help then goes over it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window && !window->isAncestorOf(modal)) window->moveOver(modal);
    return window;
}

void HelpWindow::moveOver(QWidget* host) {
    QWidget* was = parentWidget();
    if (host == was) return;
    if (was && was != m_home) was->removeEventFilter(this);
    const bool shown = isVisible();
    const QRect place = geometry();
    setParent(host, windowFlags());
    if (host && host != m_home) host->installEventFilter(this);
    if (shown) {
        setGeometry(place);
        show();
    }
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // The modal window closes: the help stays open over its own window.
    if (watched == parentWidget() && event->type() == QEvent::Hide) {
        QWidget* next = QApplication::activeModalWidget();
        moveOver(next && next != parentWidget() ? next : m_home.data());
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvr

namespace kvr::basErrors {

void ShowHelpTopic(QWidget* form) {
    HelpWindow* help = HelpWindow::instance(form);
    // The page of the nearest window that has one (help/<window name>.html): a child window inside
    // the main window finds its own page before the main window's; else the contents.
    QString page = AppPaths::programFile(QStringLiteral("help/index.html"));
    for (QWidget* w = form; w; w = w->parentWidget()) {
        const QString name = w->property(kHelpPageProperty).isValid() ? w->property(kHelpPageProperty).toString()
                                                                       : w->objectName();
        if (name.isEmpty()) continue;
        const QString own = AppPaths::programFile(QStringLiteral("help/%1.html").arg(name));
        if (QFileInfo::exists(own)) {
            page = own;
            break;
        }
    }
    if (QFileInfo::exists(page)) help->browser()->setSource(QUrl::fromLocalFile(page));
    help->show();
    help->raise();
    help->activateWindow();
}

void ShowHelpPage(QWidget* form, const QString& name) {
    HelpWindow* help = HelpWindow::instance(form);
    QString page = AppPaths::programFile(QStringLiteral("help/%1.html").arg(name));
    if (!QFileInfo::exists(page)) page = AppPaths::programFile(QStringLiteral("help/index.html"));
    if (QFileInfo::exists(page)) help->browser()->setSource(QUrl::fromLocalFile(page));
    help->show();
    help->raise();
    help->activateWindow();
}

} // namespace kvr::basErrors
