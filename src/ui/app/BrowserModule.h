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

    // Loads the module once; false when it cannot be loaded.
    bool load();

private:
    ProgramModule m_module;
    BrowserWindows* m_windows = nullptr;
};

} // namespace kvr
