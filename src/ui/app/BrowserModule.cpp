#include "ui/app/BrowserModule.h"

#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's own (exported, undocumented in the public headers): the context every shared OpenGL context
// shares with.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace kvr {

namespace {

// The module's one entry point: the browser windows it makes, owned by the module.
using BrowserWindowsEntry = BrowserWindows* (*)();
constexpr char kEntry[] = "kvr_browser_windows";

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

BrowserModule::BrowserModule(QString folder) : m_folder(std::move(folder)) {}

QString BrowserModule::fileName() { return QStringLiteral("KVR-E-web.so"); }

QString BrowserModule::path() const {
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    return QDir(folder).filePath(fileName());
}

bool BrowserModule::load() {
    if (m_windows) return true;
    makeGlobalShareContext();
    // Never unloaded: the web engine keeps threads and handlers of its own until the program ends.
    QLibrary library(path());
    auto entry = reinterpret_cast<BrowserWindowsEntry>(library.resolve(kEntry));
    m_windows = entry ? entry() : nullptr;
    if (!m_windows) m_error = library.errorString();
    return m_windows != nullptr;
}

QWidget* BrowserModule::createBrowser(Workspace& workspace, QObject* receiver,
                                      std::function<void(const QString&)> onUpdatePrepared) {
    if (!load()) {
        MsgBox(QStringLiteral("The browser cannot be opened: its module %1 could not be loaded.\n\n%2")
                   .arg(QDir::toNativeSeparators(path()), m_error),
               mb::Exclamation);
        return nullptr;
    }
    return m_windows->createBrowser(workspace, receiver, std::move(onUpdatePrepared));
}

} // namespace kvr
