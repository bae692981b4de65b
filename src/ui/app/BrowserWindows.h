#pragma once

#include <functional>

class QObject;
class QString;
class QWidget;

namespace kvr {

class Workspace;
namespace update {
struct UpdateTargets;
}

// Makes the embedded browser window. The browser lives in a library of its own (the only one on
// the web engine), which the program loads as a module at the first browser window (BrowserModule);
// the program hands the main window one of these. The window it makes emits
// updatePrepared(QString version) when an update it downloaded is ready to be swapped in; it checks
// and prepares that update for the installation `targets` names.
class BrowserWindows {
public:
    virtual ~BrowserWindows() = default;
    virtual QWidget* createBrowser(Workspace& workspace, QObject* receiver, const update::UpdateTargets& targets,
                                   std::function<void(const QString&)> onUpdatePrepared) = 0;
};

} // namespace kvr
