/*
 * Carries out the File menu's commands, with Run as the dispatcher from a menu index to the
 * function or window that does the work. Commands that touch the database follow a pattern: the
 * window does its work inside a block, is destroyed, and only then is the database opened again or
 * the main window told of the change. The converter and a prepared update end the program instead,
 * and they close the databases before anything else is started or replaced. Functions that take
 * callbacks receive their links to the main window from Run or from the overload for frmMDI.
 */
#include "ui/app/FileMenu.h"

#include "core/app/AppPaths.h"
#include "core/app/basUtil.h"
#include "core/backup/UpdateInstall.h"
#include "core/services/SampleDatabase.h"
#include "core/session/MenuItems.h"
#include "core/services/Startup.h"
#include "core/handheld/HandheldFolders.h"
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/ProgressBarPanel.h"
#include "ui/app/frmDemoInfo.h"
#include "ui/app/frmMDI.h"
#include "ui/backup/frmBackup.h"
#include "ui/backup/frmRestore.h"
#include "ui/backup/frmUnZip.h"
#include "ui/calendar/frmJourn.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

namespace kvr::FileMenu {

namespace {
// A bare carriage return, the line break these message texts hand to MsgBox.
const QString CR = QStringLiteral("\r");
}

void Run(frmMDI& mdi, Menu::File::Item index) {
    Workspace& workspace = mdi.workspace();
    switch (index) {
    case Menu::File::OpenNew:
        Startup::OpenNewDatabase(workspace, mdi);
        // Runs without a check on what was chosen, whereas the demo case below has a result to go
        // by.
        Startup::AfterDatabaseChange(workspace, mdi);
        break;
    case Menu::File::OpenDemoDatabase:
        if (services::OpenDemoFromMenu(workspace, demoDatabaseHooks(&mdi)))
            Startup::AfterDatabaseChange(workspace, mdi);
        break;
    case Menu::File::Convert: // the converter takes over; this program ends without the exit question
        // The three arguments are the shutdown, the way to start a program and the program's path.
        // Since closeForExit has already run when this gives true, endProgram must follow.
        if (StartConverter([&mdi] { mdi.closeForExit(false); },
                           [&mdi](const QString& program) { return mdi.links().startProgram(program); },
                           mdi.links().programPath(QStringLiteral("KVR-ECONVERT"))))
            mdi.endProgram();
        break;
    case Menu::File::InstallMobile: // the installer is started as the main window starts other programs
        InstallMobile([&mdi](const QString& installer) { return mdi.links().startProgram(installer); });
        break;
    case Menu::File::Backup:
        Backup(mdi, 0);
        break;
    case Menu::File::Restore:
        Restore(mdi, Menu::File::Restore);
        break;
    case Menu::File::UnzipFile: {
        frmUnZip window(workspace, &mdi);
        window.exec();
        break;
    }
    case Menu::File::InstallUpdate: // after a report the program is restarted first
        // close() can be refused, but UpdateCheck gives false in that case too, so Restore is
        // reached only when no restart was needed.
        if (UpdateCheck(workspace.session(), [&mdi] { return mdi.close(); })) Restore(mdi, Menu::File::InstallUpdate);
        break;
    case Menu::File::CreateUpdate:
        Backup(mdi, 1);
        break;
    case Menu::File::RepairCompactDatabase:
        RepairCompactDatabase(mdi);
        // The caption is set again whether the repair was done, failed or was declined.
        workspace.showStateCaption();
        break;
    case Menu::File::Journal: {
        frmJourn journal(workspace, &mdi);
        journal.exec();
        break;
    }
    case Menu::File::Login:
        mdi.showSwimmerChoice();
        break;
    case Menu::File::Exit: // the shutdown road; when the user stays, the caption is set again
        if (!mdi.close()) mdi.setSwimmerCaption();
        break;
    default: // separators, submenu headers and any other index do nothing
        break;
    }
}

void Backup(frmMDI& mdi, int mode) {
    Workspace& workspace = mdi.workspace();
    // The path and the swimmer are taken before the window runs, so the reopening goes back to
    // what was open then, whatever the session holds afterwards.
    const QString path = workspace.session().gDBPath;
    const qint32 athlete = workspace.currentSwimmer();
    {
        // The inner block destroys the window before the database is opened again.
        frmBackup window(workspace, &mdi);
        window.Backup = mode;
        window.setUpdateTargets(mdi.installTargets());
        window.exec();
    }
    Startup::ReopenAfterFileWork(workspace, mdi, path, athlete);
}

void Restore(frmMDI& mdi, Menu::File::Item mode) {
    Workspace& workspace = mdi.workspace();
    QString version;
    update::UpdateTargets targets;
    bool prepared = false;
    {
        frmRestore window(workspace, &mdi);
        // Here the Backup field carries the File menu index, while in frmBackup it is the 0 or 1
        // given to Backup().
        window.Backup = mode;
        window.setUpdateTargets(mdi.installTargets());
        window.exec();
        // The window's results are copied out here because they are needed after the block has
        // destroyed it. A prepared update counts only in Install Update mode, so a plain restore
        // can't lead to the swap.
        prepared = mode == Menu::File::InstallUpdate && window.updatePrepared();
        version = window.updateVersion();
        targets = window.updateTargets();
    }
    // This path ends the program, so nothing is opened again after it.
    if (prepared) return InstallPreparedUpdate(mdi, version, targets);
    // Install Update with nothing prepared leaves the database and the main window as they are.
    if (mode == Menu::File::InstallUpdate) return;
    // Opens the recorded database only when none is open; with an empty gDBPath there is nothing
    // to open and only the step below runs.
    if (!workspace.isOpen() && !workspace.session().gDBPath.isEmpty())
        Startup::OpenNewDatabase(workspace, mdi, workspace.session().gDBPath);
    Startup::AfterDatabaseChange(workspace, mdi);
}

// Needs no frmMDI: everything it asks of the main window comes through hooks and openNew, and an
// empty openNew is skipped.
bool RepairCompactDatabase(Workspace& workspace, const services::RepairHooks& hooks,
                           const std::function<void()>& openNew) {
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
    // The hooks point at this local panel and capture mdi by reference, so they may be used only
    // until this function returns.
    ProgressBarPanel progress(mdi.progressBar());
    services::RepairHooks hooks;
    hooks.SSPProgress = &progress;
    // Qt stacks override cursors, so each setBusy(true) needs its own setBusy(false); a missing
    // one would leave the wait cursor showing.
    hooks.setBusy = [&windows = static_cast<StartupWindows&>(mdi)](bool busy) {
        windows.setBusy(busy);
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    hooks.showWait = [&mdi](bool shown) { mdi.showWait(shown); };
    // Going through Run gives the fallback the same AfterDatabaseChange step as the menu item.
    return RepairCompactDatabase(mdi.workspace(), hooks, [&mdi] { Run(mdi, Menu::File::OpenNew); });
}

void InstallPreparedUpdate(frmMDI& mdi, const QString& version, const update::UpdateTargets& targets) {
    // The databases are closed and the open one recorded as at any exit; then the swap.
    mdi.closeForExit();
    if (update::ApplyPreparedUpdate(targets))
        MsgBox(QStringLiteral("KVR-E ") + version + QStringLiteral(" has been installed.") + CR +
                   QStringLiteral("Start KVR-E again to use it."),
               mb::OKOnly);
    // Ends the program whether or not the swap succeeded, since closeForExit has already done the
    // exit steps.
    mdi.endProgram();
}

QString MobileInstallerPath() { return AppPaths::programFile(QStringLiteral("KVR-E-Mobile.exe")); }

void InstallMobile(const std::function<bool(const QString& program)>& start) {
    const QString installer = MobileInstallerPath();
    // isFile() is false for a missing path and also for a folder of that name.
    if (!QFileInfo(installer).isFile()) {
        MsgBox(QStringLiteral("Installation file for KVR-E Mobile was not found.") + CR +
                   QStringLiteral("Please contact Orvane support."),
               mb::OKOnly);
        return;
    }
    // An empty start falls back to QProcess. The path is passed as the program with a separate,
    // empty argument list, so spaces in it need no quoting.
    const bool started = start ? start(installer) : QProcess::startDetached(installer, {});
    if (!started)
        MsgBox(QStringLiteral("Could not execute the Mobile install program.") + CR +
                   QStringLiteral("Please contact Orvane support."),
               mb::OKOnly);
}

// The folder is asked for at each call, so the text names the one in force when the message is
// shown.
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
    // Checked before closeProgram, so a missing or non-executable converter leaves the databases
    // open and this program running.
    if (!file.isFile() || !file.isExecutable()) {
        MsgBox(QStringLiteral("The conversion program KVR-ECONVERT was not found: ") + program, mb::OKOnly);
        return false;
    }
    // The databases are closed and the sample copy removed before the converter runs.
    if (closeProgram) closeProgram();
    const bool started = start ? start(program) : QProcess::startDetached(program, {});
    if (!started) MsgBox(QStringLiteral("The conversion program could not be started: ") + program, mb::OKOnly);
    // True even after a failed start: closeProgram has already shut things down, so the program
    // can't simply go on.
    return true;
}

bool UpdateCheck(const Session& session, const std::function<bool()>& exitProgram) {
    // Without a report in this session the install goes on and no question is shown.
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
