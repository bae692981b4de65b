#include "ui/app/BrowserModule.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's own (exported, undocumented in the public headers): the context every shared OpenGL context
// shares with.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace kvr {

namespace {

const QString kModule = QStringLiteral("web");

// The web engine draws through an OpenGL context shared with Qt's, and ends the program without one.
// Qt makes that context at start only when asked (Qt::AA_ShareOpenGLContexts), which every start
// pays for; it is made here instead, as Qt makes it, before the engine's library is loaded. It lives
// as long as the program (the engine uses it until the end).
void makeGlobalShareContext() {
    if (QOpenGLContext::globalShareContext()) return;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

BrowserModule::BrowserModule(QString folder) : m_module(kModule, "kvr_browser_windows", std::move(folder)) {}

bool BrowserModule::load() {
    if (m_windows) return true;
    makeGlobalShareContext();
    m_windows = static_cast<BrowserWindows*>(m_module.entry());
    return m_windows != nullptr;
}

QWidget* BrowserModule::createBrowser(Workspace& workspace, QObject* receiver, const update::UpdateTargets& targets,
                                      std::function<void(const QString&)> onUpdatePrepared) {
    if (!load()) {
        m_module.reportFailure(QStringLiteral("The browser"));
        return nullptr;
    }
    return m_windows->createBrowser(workspace, receiver, targets, std::move(onUpdatePrepared));
}

} // namespace kvr
