/*
 * Runs the step sequences for program start, change of database and exit, with a Workspace holding
 * the open database and StartupWindows doing what the user sees. RunStart and OpenThroughSetup
 * both go through runSetupWindow, which leads by default to PrepareStart or OpenNamedDatabase and
 * from there to Workspace::openDatabase. Results travel back mainly as state in the workspace and
 * its Session (gDBOpen, gDBPath, gDemoOpen), so later steps ask that state again. Most steps are
 * wrapped one by one, so that a failure does not stop those after it.
 */
#include "core/services/Startup.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SystemDatabase.h"
#include "core/schema/Upgrade.h"
#include "core/athletes/CurrentSwimmer.h"
#include "core/session/DatabaseSession.h"
#include "core/session/PrinterMemory.h"
#include "core/session/RecentDatabases.h"
#include "core/services/Reminders.h"
#include "core/services/SampleDatabase.h"
#include "core/session/UserName.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <exception>

namespace kvr {

// The result of either call is dropped. RunStart and OpenThroughSetup read the outcome from the
// workspace, so an override must leave it there too.
void StartupWindows::runSetupWindow(Workspace& workspace, const QString& openPath) {
    if (!openPath.isEmpty())
        Startup::OpenNamedDatabase(workspace, *this, openPath);
    else
        Startup::PrepareStart(workspace, *this);
}

} // namespace kvr

namespace kvr::Startup {

namespace {

// Runs one statement of the start-up window's work; a failure is skipped and the next one runs.
template <class F> void ignoringErrors(F&& statement) {
    // A variable assigned inside the statement keeps its earlier value when the statement throws,
    // so callers set the failure value first, as with opened = false in OpenNamedDatabase.
    // Exceptions not derived from std::exception pass through.
    try {
        statement();
    } catch (const std::exception&) {
    }
}

// Runs one step of a sequence; an error is reported under source and the next step runs.
template <class F> void reportingErrors(const QString& source, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(source, basErrors::toError(e), false);
    }
}

const QString kStartSource = QStringLiteral("frmMDI.Form_Activate");
const QString kSwitchSource = QStringLiteral("frmMDI.mnuFile_Click");

} // namespace

// The position in each list is the code, so an entry inserted in the middle would rename those
// after it: stroke 1 is Free and 5 is IM, distance 3 is 100 and 11 is 1 Meter. Code 0 stands for
// no choice, and swimming distances are padded to four characters.
void SetStartValues(Session& s) {
    s.gReportsChecked = false;
    s.gStrokes = {QString(),
                  QStringLiteral("Free"),
                  QStringLiteral("Back"),
                  QStringLiteral("Breast"),
                  QStringLiteral("Fly"),
                  QStringLiteral("IM"),
                  QStringLiteral("Free R"),
                  QStringLiteral("Medley R")};
    s.gDistances = {QStringLiteral(" "),       QStringLiteral("  25"),    QStringLiteral("  50"),
                    QStringLiteral(" 100"),    QStringLiteral(" 200"),    QStringLiteral(" 400"),
                    QStringLiteral(" 500"),    QStringLiteral(" 800"),    QStringLiteral("1000"),
                    QStringLiteral("1500"),    QStringLiteral("1650"),    QStringLiteral("1 Meter"),
                    QStringLiteral("3 Meter"), QStringLiteral("Platform")};
    s.gCourses = {QString(), QStringLiteral("Yards"), QStringLiteral("SCM"), QStringLiteral("LCM")};
    s.gReportFormulas = QStringList{QString()};
}

bool RunStart(Workspace& workspace, StartupWindows& windows) {
    Session& s = workspace.session();
    // Stays false when no database is open or when the reminder throws.
    bool backupKnown = false;
    reportingErrors(kStartSource, [&] {
        // The system's own time text decides: one like 2:05:09 PM sets the 12-hour flag, one like
        // 14:05:09 leaves it false.
        const QString now = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
        s.gClock12 = now.contains(QStringLiteral("AM")) || now.contains(QStringLiteral("PM"));
    });
    reportingErrors(kStartSource, [&] { windows.runSetupWindow(workspace, {}); });
    reportingErrors(kStartSource, [&] { windows.ActivateMainMenu(true); });
    if (workspace.isOpen()) {
        // OpenNamedDatabase loads these settings too but ignores a failure; a failure here reaches
        // the error handler.
        reportingErrors(kStartSource, [&] { sessions::LoadDatabaseSettings(s); });
        reportingErrors(kStartSource, [&] {
            backupKnown = RunBackupReminder(workspace, windows);
            // Lets repaints and queued calls run, such as a change notice the workspace has
            // posted, while clicks and keys wait until the start sequence is over.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } else {
        workspace.setCaption(kNoDatabaseOpen);
        // A successful open sets gDataDir to the folder of the database; without one it gets its
        // value here.
        s.gDataDir = AppPaths::dataFolder();
    }
    reportingErrors(kStartSource, [&] {
        // The default printer is only read: nothing here or at exit changes it. It is asked for only
        // when there is no printer memory to take the report printer from (the first start): the
        // print system loads a library stack of its own, a good part of a start's time and memory.
        sessions::PrinterId printer;
        if (!QFileInfo::exists(sessions::PrinterMemoryFile())) {
            s.gStartPrinter = windows.defaultPrinterName();
            s.gCurPrinter = s.gStartPrinter;
            printer.device = s.gStartPrinter;
        }
        sessions::GetPrinterInfo(s, printer);
    });
    reportingErrors(kStartSource, [&] { windows.EnableMainMenus(workspace.isOpen()); });
    reportingErrors(kStartSource, [&] { windows.EnableDatabaseMenus(!s.gDBPath.isEmpty()); });
    // The swimmer choice needs an open database.
    if (!workspace.isOpen() || workspace.currentSwimmer() != 0) return backupKnown;
    reportingErrors(kStartSource, [&] { ChooseSwimmer(workspace, windows, true); });
    // Runs whether the choice succeeded, was left without a swimmer or failed, as the menus go by
    // the swimmer that is current now.
    reportingErrors(kStartSource, [&] { windows.showSwimmerMenus(); });
    return backupKnown;
}

// A check that throws counts as failed, the same as one that returns false, and a failed reports
// check does not keep the system check from running.
void CheckAllTables(Workspace& workspace, StartupWindows& windows) {
    windows.showStatus(QStringLiteral("Checking System Tables"));
    bool reports = false;
    ignoringErrors([&] { reports = basSetup::CheckReportTables(workspace.session(), &windows); });
    if (!reports) MsgBox(QStringLiteral("Error checking Report Tables"), mb::OKOnly);
    bool system = false;
    ignoringErrors([&] { system = basSetup::OpenSystemDB(workspace.session()); });
    if (!system) MsgBox(QStringLiteral("Error Checking System Tables"), mb::OKOnly);
}

Outcome PrepareStart(Workspace& workspace, StartupWindows& windows) {
    Session& s = workspace.session();
    ignoringErrors([&] {
        // The revision date is the modification date of the program file; if the file is not
        // found, gRevisionDate keeps its value.
        const QFileInfo program(QCoreApplication::applicationFilePath());
        if (program.exists()) s.gRevisionDate = program.lastModified().date();
    });
    CheckAllTables(workspace, windows);
    // The user's name, asked once and kept in the system database; the swimmers carry it.
    ignoringErrors([&] {
        // Needs CheckAllTables before it, which opens the system database; without gSysDB the name
        // is not loaded.
        if (s.gSysDB) sessions::LoadUserName(s, *s.gSysDB);
    });
    // Declared outside the step because the choice of the last database below reads it. If reading
    // the list fails it stays empty, and the start ends with NoDatabase.
    sessions::RecentDatabaseList recent;
    ignoringErrors([&] {
        recent = sessions::GetLastDatabase(s);
        windows.showRecentList(recent);
    });

    // The missing folder is the sign of a first run, so it must be tested before anything here
    // creates it. Once mkpath has made it, the next start takes the normal path.
    if (!QFileInfo(AppPaths::dataFolder()).isDir()) {
        // First run: no database is opened, not even one remembered from another installation;
        // it stays in the recent list for the user to open.
        workspace.nameClosedDatabase({});
        s.gDataDir = AppPaths::dataFolder();
        QDir().mkpath(s.gDataDir);
        CheckAllTables(workspace, windows);
        windows.showGreeting();
        return Outcome::FirstRun;
    }
    // The newest database of the list opens, unless one is open already.
    const QString last = workspace.isOpen() ? s.gDBPath : recent.files.value(0);
    if (last.isEmpty()) return Outcome::NoDatabase;
    return OpenNamedDatabase(workspace, windows, last) ? Outcome::Opened : Outcome::NoDatabase;
}

bool OpenNamedDatabase(Workspace& workspace, StartupWindows& windows, const QString& path) {
    Session& s = workspace.session();
    if (path.isEmpty()) return false;
    windows.showStatus(QStringLiteral("Opening Database..."));
    bool opened = false;
    // If the open throws, opened stays false and the failure path below is taken.
    ignoringErrors([&] { opened = workspace.openDatabase(path); });
    // The database that was open before stays open under its own path; with none, none is named.
    if (!opened) {
        // A refused open can leave the failed path in gDBPath. This call clears it only when no
        // database is open, so it needs no test of its own.
        workspace.nameClosedDatabase({});
        return false;
    }
    // From here the result is true whatever happens: a failed upgrade or settings load leaves the
    // database open. The upgrade comes first, so the settings are read from the upgraded tables.
    ignoringErrors([&] { basSetup::UpgradeDatabase(workspace.database()); });
    windows.showStatus(QStringLiteral("Applying Favorite Settings..."));
    ignoringErrors([&s] { sessions::LoadDatabaseSettings(s); });
    return true;
}

bool RunBackupReminder(Workspace& workspace, StartupWindows& windows) {
    if (!workspace.isOpen()) return false;
    reminders::BackupReminderHooks hooks;
    hooks.setBusy = [&windows](bool busy) { windows.setBusy(busy); };
    // These hooks let the reminder close and reopen the database through the workspace, which
    // keeps its own state in step.
    hooks.database = workspace.databaseHooks();
    return reminders::CheckBackupReminder(workspace.session(), hooks);
}

bool ChooseSwimmer(Workspace& workspace, StartupWindows& windows, bool withUpdateReminder) {
    if (!workspace.isOpen()) return false;
    if (workspace.currentSwimmer() != 0) return true;
    // The window returns nothing; a choice shows only as a changed current swimmer, which is why
    // it is asked again below.
    windows.chooseSwimmer();
    if (withUpdateReminder) reminders::CheckUpdateReminder(workspace.session(), [&windows] { windows.openUpdatePage(); });
    if (workspace.currentSwimmer() != 0) return true;
    // The count is zeroed before the list opens. When swimmers are added there, the commit to
    // ATHLETE makes the workspace count again.
    workspace.setSwimmerCount(0);
    windows.openAthleteList();
    return false;
}

void RecordOpenedDatabase(Workspace& workspace, StartupWindows& windows, bool wasSample) {
    Session& s = workspace.session();
    // Saving comes before reading the list back, so the list shown already contains the new
    // database.
    sessions::SaveLastDatabase(s, workspace.currentStandard());
    windows.showRecentList(sessions::GetLastDatabase(s));
    if (wasSample) services::LeaveDemoDatabase(s);
}

bool OpenThroughSetup(Workspace& workspace, StartupWindows& windows, const QString& path) {
    windows.runSetupWindow(workspace, path);
    // An open database alone proves nothing, since a failed open keeps the previous one. With A
    // open and B refused, isOpen is true but the path is still A's, so the result is false.
    const bool opened = workspace.isOpen() && AppPaths::sameFile(workspace.database().path(), path);
    if (!opened && !workspace.isOpen()) {
        workspace.nameClosedDatabase({});
        windows.ActivateMainMenu(false);
        workspace.setCaption(kNoDatabaseOpen);
    }
    return opened;
}

bool OpenNewDatabase(Workspace& workspace, StartupWindows& windows, const QString& reopenPath) {
    Session& s = workspace.session();
    bool opened = false;
    try {
        QString chosen = reopenPath;
        if (reopenPath.isEmpty()) {
            // The chooser starts in the data folder unless the user has worked elsewhere.
            const QString data = AppPaths::dataFolder();
            // A folder within the program folder does not count as the user's choice and is
            // replaced by the data folder, provided that exists.
            if ((s.gDataDir.isEmpty() || s.gDataDir.contains(AppPaths::programFolder())) && QFileInfo(data).isDir())
                s.gDataDir = data;
            chosen = sessions::GetRVFileName(s);
        }
        if (chosen.isEmpty()) {
            // Cancelled or refused: the current database and swimmer stay as they are.
            windows.EnableMainMenus(s.gDBOpen);
            return false;
        }
        // Read before the open, because RecordOpenedDatabase needs to know about the database
        // being left, not the new one.
        const bool wasSample = s.gDemoOpen;
        bool created = false;
        if (!QFileInfo::exists(chosen)) {
            // The creation says why it failed and keeps the current database and caption.
            if (!workspace.createDatabase(chosen)) {
                windows.EnableMainMenus(s.gDBOpen);
                return false;
            }
            created = true;
        }
        opened = OpenThroughSetup(workspace, windows, chosen);
        if (opened) {
            if (created) windows.openSystemOptions();
            RecordOpenedDatabase(workspace, windows, wasSample);
        }
        windows.EnableDatabaseMenus(!s.gDBPath.isEmpty());
        windows.EnableMainMenus(s.gDBOpen);
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmMDI.OpenNewDatabase"), basErrors::toError(e), false);
        if (!s.gDBOpen) {
            workspace.nameClosedDatabase({});
            workspace.setCaption(kNoDatabaseOpen);
        }
        windows.EnableMainMenus(s.gDBOpen);
    }
    // Still true when the error came after the open, for instance from the options window, because
    // the chosen database is then open.
    return opened;
}

void AfterDatabaseChange(Workspace& workspace, StartupWindows& windows) {
    if (!workspace.isOpen()) {
        windows.EnableDatabaseMenus(false);
        workspace.showStateCaption();
        return;
    }
    if (workspace.currentSwimmer() != 0) {
        windows.ActivateMainMenu(true);
        // Then the items that depend on the database: the demo database has no backup or restore.
        windows.EnableDatabaseMenus(!workspace.session().gDBPath.isEmpty());
        workspace.showStateCaption();
        return;
    }
    // The update reminder belongs to the program start, so it is left out here. The caption needs
    // no call, as setCurrentSwimmer refreshes it.
    reportingErrors(kSwitchSource, [&] { ChooseSwimmer(workspace, windows, false); });
    windows.showSwimmerMenus();
}

void OpenRecentDatabase(Workspace& workspace, StartupWindows& windows, const QString& path) {
    Session& s = workspace.session();
    try {
        // A file gone since the list was filled: said so; the current database stays as it is.
        if (!sessions::CheckRecentFile(path)) return;
        const bool wasSample = s.gDemoOpen;
        // After a failed open AfterDatabaseChange is skipped, so a database that stayed open keeps
        // its swimmer without a new choice.
        if (OpenThroughSetup(workspace, windows, path)) {
            RecordOpenedDatabase(workspace, windows, wasSample);
            AfterDatabaseChange(workspace, windows);
        }
        windows.EnableMainMenus(s.gDBOpen);
        windows.EnableDatabaseMenus(!s.gDBPath.isEmpty());
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmMDI.mnuLastFile_Click"), basErrors::toError(e), false);
        if (!s.gDBOpen) {
            workspace.nameClosedDatabase({});
            workspace.setCaption(kNoDatabaseOpen);
        }
    }
}

void ReopenAfterFileWork(Workspace& workspace, StartupWindows& windows, const QString& path, qint32 athlete) {
    // When the file work left the database open, nothing is reopened and only the menus and
    // caption are refreshed.
    if (!workspace.isOpen() && !path.isEmpty()) {
        windows.showWait(true);
        windows.showStatus(QStringLiteral("Opening Files..."));
        reportingErrors(kSwitchSource, [&] {
            // Opening clears the current swimmer, so it is set afterwards. If that athlete is not
            // found, none is current and AfterDatabaseChange below offers the choice.
            if (OpenNamedDatabase(workspace, windows, path) && athlete != 0) workspace.setCurrentSwimmer(athlete);
        });
        // Outside the reported step, so the wait window goes away even when the open throws.
        windows.showWait(false);
    }
    if (workspace.isOpen() && workspace.currentSwimmer() != 0)
        windows.ActivateMainMenu(true);
    else
        AfterDatabaseChange(workspace, windows);
    workspace.showStateCaption();
}

void CloseForExit(Workspace& workspace, StartupWindows& windows, bool recordDatabase) {
    Session& s = workspace.session();
    // Must come before closeDatabase, which resets the current standard that is saved here.
    if (recordDatabase && !s.gDemoOpen)
        ignoringErrors([&] { sessions::SaveLastDatabase(s, workspace.currentStandard()); });
    // Child windows close before the databases they read.
    ignoringErrors([&] { windows.closeChildWindows(); });
    ignoringErrors([&] { workspace.closeDatabase(); });
    // Done while the reports database has not yet been closed by the next step.
    ignoringErrors([&] { basSetup::RememberReportTables(s); });
    ignoringErrors([&] { sessions::CloseReportsDB(s); });
    ignoringErrors([&] {
        if (s.gSysDB) {
            s.gSysDB->close();
            // Emptying the pointer makes later tests of gSysDB find no system database.
            s.gSysDB.reset();
        }
    });
    // Comes last, after the sample database has been closed, so its working copy is no longer in
    // use by the workspace.
    if (s.gDemoOpen) ignoringErrors([&] { services::LeaveDemoDatabase(s); });
}

} // namespace kvr::Startup
