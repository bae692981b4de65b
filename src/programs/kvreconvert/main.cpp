#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/converter/ConvertDatabase.h"
#include "core/converter/ConverterFolders.h"
#include "core/services/Workspace.h"
#include "platform_gui/prompt/QtPrompt.h"
#include "ui/app/ProgramApplication.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/WindowFit.h"
#include "ui/converter/frmConvt.h"

#include <QApplication>

// KVR-ECONVERT: converts a first-edition family into one database of the main program.
int main(int argc, char* argv[]) {
    // An error that escapes a command is shown and logged; the program goes on.
    kvr::ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVR-ECONVERT"));
    // Every window fits the screen it opens on.
    kvr::installWindowFitting();
    // The keys every window shares: Enter on buttons and in fields, the closing and help keys, Tab
    // out of grids, the frame around the control with the keyboard.
    kvr::installKeyHandling();
    QApplication::setWindowIcon(kvr::ProgramIcon());

    kvr::QtPrompt prompt;
    kvr::setPrompt(&prompt);
    // The help pages and other shipped files, as the main program installs them.
    kvr::AppPaths::installProgramFiles();

    // What a conversion killed part way left behind (one still running keeps its files).
    kvr::converter::RemoveConverterLeftoversAtStart(kvr::converter::ConverterWorkFolder());
    // Whatever the session holds open is closed when main ends, before static clean-up.
    kvr::SessionCloser closer(kvr::session());
    kvr::Workspace workspace(kvr::session());
    kvr::converter::frmConvt window(workspace);
    QObject::connect(&window, &kvr::converter::frmConvt::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
