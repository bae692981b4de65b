/*
 * Shows the help pages in a single modeless window shared by its callers. ShowHelpTopic() gets the
 * window from HelpWindow::instance(), which builds it on first use with the contents page or a
 * short notice, then picks the page for the calling form and brings the window to the front.
 */
#include "platform/help/HelpWindow.h"

#include "core/app/AppPaths.h"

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
    // The QPointer turns null when the window is destroyed, for instance together with its owner,
    // and the next call then builds a new one. The owner counts only at that moment.
    if (!window) window = new HelpWindow(owner ? owner->window() : nullptr);
    return window;
}

} // namespace kvr

namespace kvr::basErrors {

void ShowHelpTopic(QWidget* form) {
    HelpWindow* help = HelpWindow::instance(form);
    // The window's own page (help/<window name>.html) when there is one, else the contents.
    const QString own = form && form->window() ? AppPaths::programFile(QStringLiteral("help/%1.html").arg(form->window()->objectName())) : QString();
    // When neither page exists the browser keeps what it shows, such as the constructor's notice.
    const QString contents = AppPaths::programFile(QStringLiteral("help/index.html"));
    if (!own.isEmpty() && QFileInfo::exists(own))
        help->browser()->setSource(QUrl::fromLocalFile(own));
    else if (QFileInfo::exists(contents))
        help->browser()->setSource(QUrl::fromLocalFile(contents));
    help->show();
    help->raise();
    help->activateWindow();
}

} // namespace kvr::basErrors
