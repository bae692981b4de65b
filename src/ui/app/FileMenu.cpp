#include "ui/app/FileMenu.h"

#include "core/app/AppPaths.h"
#include "core/handheld/HandheldFolders.h"
#include "core/app/Session.h"
#include "core/session/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/ProgressBarPanel.h"
#include "ui/app/frmMDI.h"
#include "ui/app/frmWait.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

namespace kvr::FileMenu {

namespace {
const QString CR = QStringLiteral("\r");
}

bool RepairCompactDatabase(Workspace& workspace, const basUtil::RepairHooks& hooks, const std::function<void()>& openNew) {
    const MsgResult answer =
        MsgBox(QStringLiteral("You should do a backup before the optimize/repair operation.") + CR +
                   QStringLiteral("Do you still want to optimize/repair?") + CR,
               mb::YesNo, QStringLiteral("Repair/Optimize Database"));
    if (answer != MsgResult::Yes) return false;
    if (workspace.repairCompact(hooks)) return true;
    // A failed repair opens the original again; only when that failed too is a database chosen.
    if (!workspace.isOpen() && openNew) openNew();
    return false;
}

bool RepairCompactDatabase(frmMDI& mdi) {
    ProgressBarPanel progress(mdi.SSPProgress);
    basUtil::RepairHooks hooks;
    hooks.SSPProgress = &progress;
    hooks.setBusy = [&mdi](bool busy) {
        mdi.setBusy(busy);
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    hooks.showWait = [&mdi](bool shown) {
        if (shown)
            mdi.waitWindow()->show();
        else
            mdi.unloadWait();
    };
    return RepairCompactDatabase(mdi.workspace(), hooks, [&mdi] { mdi.mnuFile_Click(0); });
}

QString MobileInstallerPath() { return AppPaths::programFile(QStringLiteral("KVR-E-Mobile.exe")); }

void InstallMobile(const std::function<bool(const QString& program)>& start) {
    const QString installer = MobileInstallerPath();
    if (!QFileInfo(installer).isFile()) {
        MsgBox(QStringLiteral("Installation file for KVR-E Mobile was not found.") + CR +
                   QStringLiteral("Please contact Orvane support."),
               mb::OKOnly);
        return;
    }
    const bool started = start ? start(installer) : QProcess::startDetached(installer, {});
    if (!started)
        MsgBox(QStringLiteral("Could not execute the Mobile install program.") + CR +
                   QStringLiteral("Please contact Orvane support."),
               mb::OKOnly);
}

QString HandheldExportMissingText() {
    return QStringLiteral("KVR-E Mobile files can not be prepared on this computer.") + CR +
           QStringLiteral("The folder ") + handheld::ExportFolder() + QStringLiteral(" could not be created or is not writable.");
}

QString HandheldImportMissingText() {
    return QStringLiteral("Results from KVR-E Mobile can not be imported on this computer.") + CR +
           QStringLiteral("The folder ") + handheld::ImportFolder() + QStringLiteral(" could not be created or is not writable.");
}

QString ConverterProgramPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/KVR-ECONVERT"); }

bool StartConverter(const std::function<void()>& closeProgram, const std::function<bool(const QString&)>& start,
                    const QString& program) {
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        MsgBox(QStringLiteral("The conversion program KVR-ECONVERT was not found: ") + program, mb::OKOnly);
        return false;
    }
    // The databases are closed and the sample copy removed before the converter runs.
    if (closeProgram) closeProgram();
    const bool started = start ? start(program) : QProcess::startDetached(program, {});
    if (!started) MsgBox(QStringLiteral("The conversion program could not be started: ") + program, mb::OKOnly);
    return true;
}

bool UpdateCheck(const Session& session, const std::function<bool()>& exitProgram) {
    if (!session.gReportsChecked) return true;
    const MsgResult answer =
        MsgBox(QStringLiteral("You must Exit and Restart KVR-E before Installing the Maintenance Update.") + CR +
                   QStringLiteral("Would you like to Exit KVR-E now ?"),
               mb::YesNo);
    if (answer != MsgResult::Yes) return false;
    // Whether the program ends or the user stays, the install does not go on.
    if (exitProgram) exitProgram();
    return false;
}

} // namespace kvr::FileMenu
