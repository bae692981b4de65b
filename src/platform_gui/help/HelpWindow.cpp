#include "platform_gui/help/HelpWindow.h"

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
    if (!window) window = new HelpWindow(owner ? owner->window() : nullptr);
    return window;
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
