#pragma once

#include "ui/app/BrowserWindows.h"
#include "ui/app/ProgramModule.h"

#include <QString>

namespace kvr {

// The browser windows of the web module: the browser and the web engine are a library of their own
// beside the program, loaded when the first browser window opens, so that the program starts
// without the engine. When the module cannot be loaded, opening a browser says so and opens nothing.
class BrowserModule final : public BrowserWindows {
public:
    // folder: where the module is looked for; the program's own folder when empty.
    explicit BrowserModule(QString folder = {});

    QWidget* createBrowser(Workspace& workspace, QObject* receiver, const update::UpdateTargets& targets,
                           std::function<void(const QString&)> onUpdatePrepared) override;

    // Loads the module once; false when it cannot be loaded, with the reason in errorString().
    bool load();
    QString errorString() const { return m_module.errorString(); }
    // The module's full path.
    QString path() const { return m_module.path(); }
    // The module's file name, the same in the build tree and beside an installed program.
    static QString fileName();

private:
    ProgramModule m_module;
    BrowserWindows* m_windows = nullptr;
};

} // namespace kvr
