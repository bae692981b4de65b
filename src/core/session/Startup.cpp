/*
 * Carries out the program's start, the opening of a named database and the exit as ordered steps
 * on the workspace, while the windows only show or ask. Steps pass their results on through the
 * session, such as gDBPath, gSysDB and gDemoOpen. Many steps run inside ignoringErrors, so one
 * that throws is skipped and the sequence goes on. The order matters: tables are checked before
 * the user's name is read, and at the exit windows go before databases.
 */
#include "core/session/Startup.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/StatusText.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SystemDatabase.h"
#include "core/schema/Upgrade.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/session/Reminders.h"
#include "core/session/SampleDatabase.h"
#include "core/session/UserName.h"
#include "core/session/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <exception>

namespace kvr::Startup {

namespace {

// Runs one statement of the start-up window's work; a failure is skipped and the next one runs.
template <class F> void ignoringErrors(F&& statement) {
    // Only exceptions derived from std::exception are swallowed. An assignment cut short by one
    // leaves its variable as it was, so callers set their result flags to false beforehand.
    try {
        statement();
    } catch (const std::exception&) {
    }
}

// Status texts of the checks show in the start-up window while they run.
class StatusRoute {
public:
    // The previous sink is saved before the body replaces it, and the destructor puts it back on
    // every way out. The new sink refers to windows, which must outlive this object.
    explicit StatusRoute(StartupWindows& windows) : m_previous(statusSink()) {
        setStatusSink([&windows](const QString& text) { windows.showStatus(text); });
    }
    ~StatusRoute() { setStatusSink(m_previous); }
    StatusRoute(const StatusRoute&) = delete;
    StatusRoute& operator=(const StatusRoute&) = delete;

private:
    StatusSink m_previous;
};

} // namespace

// A check that throws and one that returns false end in the same message, and the system check
// runs whatever the reports check gave.
void CheckAllTables(Workspace& workspace, StartupWindows& windows) {
    windows.showStatus(QStringLiteral("Checking System Tables"));
    bool reports = false;
    ignoringErrors([&] { reports = basSetup::CheckReportTables(workspace.session(), true); });
    if (!reports) MsgBox(QStringLiteral("Error checking Report Tables"), mb::OKOnly);
    bool system = false;
    ignoringErrors([&] { system = basSetup::OpenSystemDB(workspace.session()); });
    if (!system) MsgBox(QStringLiteral("Error Checking System Tables"), mb::OKOnly);
}

Outcome PrepareStart(Workspace& workspace, StartupWindows& windows) {
    StatusRoute route(windows);
    Session& s = workspace.session();
    ignoringErrors([&] {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        if (program.exists()) s.gRevisionDate = program.lastModified().date();
    });
    CheckAllTables(workspace, windows);
    // The user's name, asked once and kept in the system database; the swimmers carry it.
    ignoringErrors([&] {
        // Without a system database the name stays as the session holds it and is still copied. If
        // loading throws, the copy is skipped too.
        if (s.gSysDB) basUtil::LoadUserName(s, *s.gSysDB);
        s.gAthleteLast = s.gUserName;
    });
    ignoringErrors([&] { windows.showRecentList(basUtil::GetLastDatabase(s)); });

    // The missing folder is what marks a first run, so this test has to come before mkpath creates
    // it; once the folder exists, later starts take the normal path.
    if (!QFileInfo(AppPaths::dataFolder()).isDir()) {
        // First run: no database is opened, not even one remembered from another installation;
        // it stays in the recent list for the user to open.
        s.gDBPath.clear();
        s.gDataDir = AppPaths::dataFolder();
        QDir().mkpath(s.gDataDir);
        // The earlier checks ran before the data folder existed, so they are repeated now that it
        // has been made.
        CheckAllTables(workspace, windows);
        windows.showGreeting();
        return Outcome::FirstRun;
    }
    if (s.gDBPath.isEmpty()) return Outcome::NoDatabase;
    return OpenNamedDatabase(workspace, windows, s.gDBPath) ? Outcome::Opened : Outcome::NoDatabase;
}

// Returns true once the workspace has opened the path. The upgrade and the settings follow in that
// order, and a failure in either is skipped without changing the result.
bool OpenNamedDatabase(Workspace& workspace, StartupWindows& windows, const QString& path) {
    Session& s = workspace.session();
    if (path.isEmpty()) return false;
    windows.showStatus(QStringLiteral("Opening Database..."));
    bool opened = false;
    ignoringErrors([&] { opened = workspace.openDatabase(path); });
    if (!opened) {
        // The database that was open before stays open under its own path.
        if (!workspace.isOpen()) s.gDBPath.clear();
        return false;
    }
    ignoringErrors([&] { basSetup::UpgradeDatabase(workspace.database()); });
    windows.showStatus(QStringLiteral("Applying Favorite Settings..."));
    ignoringErrors([&s] { basUtil::LoadDatabaseSettings(s); });
    return true;
}

// The hooks let the reminder block the main window and work on the open database through the
// workspace. They hold windows by reference, for use during this call.
bool RunBackupReminder(Workspace& workspace, StartupWindows& windows) {
    if (!workspace.isOpen()) return false;
    reminders::BackupReminderHooks hooks;
    hooks.setBusy = [&windows](bool busy) { windows.setBusy(busy); };
    hooks.database = workspace.databaseHooks();
    return reminders::CheckBackupReminder(workspace.session(), hooks);
}

// The current swimmer is read again after the modal choice, since that choice reports its result
// only through the workspace. The update reminder comes whether or not a swimmer was chosen, but
// not when one was current on entry.
bool ChooseSwimmer(Workspace& workspace, StartupWindows& windows, bool withUpdateReminder) {
    if (!workspace.isOpen()) return false;
    if (workspace.currentSwimmer() != 0) return true;
    windows.chooseSwimmer();
    if (withUpdateReminder) reminders::CheckUpdateReminder(workspace.session(), [&windows] { windows.openUpdatePage(); });
    if (workspace.currentSwimmer() != 0) return true;
    workspace.session().gAthleteCount = 0;
    windows.openAthleteList();
    return false;
}

// The save comes first so that the list read back includes the new entry. Nothing is caught here:
// an exception reaches the caller and skips the remaining steps.
void RecordOpenedDatabase(Workspace& workspace, StartupWindows& windows, bool wasSample) {
    Session& s = workspace.session();
    basUtil::SaveLastDatabase(s);
    windows.showRecentList(basUtil::GetLastDatabase(s));
    if (wasSample) basUtil::LeaveDemoDatabase(s);
}

void CloseForExit(Workspace& workspace, StartupWindows& windows, bool recordDatabase) {
    Session& s = workspace.session();
    if (recordDatabase && !s.gDemoOpen) ignoringErrors([&] { basUtil::SaveLastDatabase(s); });
    // Child windows close before the databases they read.
    ignoringErrors([&] { windows.closeChildWindows(); });
    ignoringErrors([&] { basUtil::CloseGlobalRecordsets(s); });
    ignoringErrors([&] { basUtil::CloseCurrentDB(s, workspace.databaseHooks()); });
    // Set outside the guarded steps, so the session counts the database as closed even when
    // closing it threw.
    s.gDBOpen = false;
    ignoringErrors([&] { basUtil::CloseReportsDB(s); });
    ignoringErrors([&] {
        if (s.gSysDB) {
            s.gSysDB->close();
            s.gSysDB.reset();
        }
    });
    // Comes last, after the database has been closed, because the working copy is in use until
    // then.
    if (s.gDemoOpen) ignoringErrors([&] { basUtil::LeaveDemoDatabase(s); });
}

} // namespace kvr::Startup
