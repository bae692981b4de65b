#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/backup/SafeFiles.h"
#include "core/services/Repair.h"
#include "core/session/SingleInstance.h"
#include "core/services/Workspace.h"
#include "platform_gui/prompt/QtPrompt.h"
#include "ui/app/BrowserModule.h"
#include "ui/app/ProgramApplication.h"
#include "ui/app/ProgramStart.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/WindowFit.h"
#include "ui/app/frmMDI.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char* argv[]) {
    // The web engine's sandbox cannot run for root: the browser window would end the program.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // An error that escapes a command is shown and logged; the program goes on.
    kvr::ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVR-E"));
    // Every window fits the screen it opens on.
    kvr::installWindowFitting();
    // The keys every window shares: Enter on buttons and in fields, the closing and help keys, Tab
    // out of grids, the frame around the control with the keyboard.
    kvr::installKeyHandling();

    kvr::QtPrompt prompt;
    kvr::setPrompt(&prompt);

    // A second copy says so and ends before anything is touched.
    kvr::SingleInstance lock;
    if (!kvr::ClaimSingleInstance(lock)) return 0;
    // The program-wide values of this run. Whatever they hold open is closed when main ends, after
    // the windows and before static clean-up.
    kvr::Session& session = kvr::session();
    kvr::SessionCloser closer(session);
    kvr::ProgramStart::PrepareProgram();
    // What a restore, update or backup killed part way left behind.
    kvr::backup::RemoveLeftoversAtStart({kvr::AppPaths::dataFolder()});

    // What is open and who is current, for the whole run; its reports go to the report engine.
    kvr::Workspace workspace(session, kvr::ui::ReportRunner::runner(session));
    // An open that finds a damaged file offers to repair it.
    workspace.setRepair(kvr::services::RepairDatabaseFile);
    kvr::frmMDI main(workspace);
    // The browser and its web engine are loaded when the first browser window opens.
    kvr::BrowserModule browsers;
    main.setBrowserWindows(&browsers);
    // So is the graph window with its chart library, when the first graph opens (GraphModule).
    QObject::connect(&main, &kvr::frmMDI::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The first activation: the start-up work, once the window is on the screen.
    main.startWhenShown();
    main.show();
    return QApplication::exec();
}
