#pragma once

#include <QString>

namespace kvr {

class Workspace;
namespace basUtil {
struct RecentDatabaseList;
}

// What the start-up and the change of database ask of the windows. The sequences themselves live
// in Startup; the main window and the start-up window carry these out.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // A progress text of the start-up window.
    virtual void showStatus(const QString& text) = 0;
    // The recent-database list under the File menu.
    virtual void showRecentList(const basUtil::RecentDatabaseList& list) = 0;
    // The first run's greeting; the start-up window waits for the user afterwards.
    virtual void showGreeting() = 0;
    // The main window takes no commands while busy (the backup reminder closes the database).
    virtual void setBusy(bool busy) = 0;
    // The swimmer choice, modal; it makes the chosen swimmer current through the workspace.
    virtual void chooseSwimmer() = 0;
    // The athlete list, for a database without swimmers.
    virtual void openAthleteList() = 0;
    // The update page, when the update reminder is answered Yes.
    virtual void openUpdatePage() = 0;
    // At the exit, before the databases close: every window that reads them closes.
    virtual void closeChildWindows() {}
};

// The start-up of the program and the steps that follow a change of database, on the workspace.
namespace Startup {

// What the start-up window's work found.
enum class Outcome {
    FirstRun,   // no data folder: it was made and the greeting shown; no database was opened
    Opened,     // the last database is open
    NoDatabase, // no last database, or it could not be opened
};

// The reports database check, then the system database check, each failure with its message.
void CheckAllTables(Workspace& workspace, StartupWindows& windows);

// The start-up window's work at the program's start: revision date, table checks, the user's name,
// the recent list and the last database. On a first run the data folder is made, the checks run
// again and the greeting is shown; a database remembered from elsewhere is not opened then (gDBPath
// is emptied), so nothing later works on a closed database. Otherwise the last database is opened.
Outcome PrepareStart(Workspace& workspace, StartupWindows& windows);

// Opens the database at path through the workspace, upgrades it and loads its settings. On failure
// the database that was open stays open (gDBPath back on it); with none open gDBPath is emptied.
bool OpenNamedDatabase(Workspace& workspace, StartupWindows& windows, const QString& path);

// The backup reminder for an open database; true when it knows a last backup date.
bool RunBackupReminder(Workspace& workspace, StartupWindows& windows);

// For an open database without a current swimmer: the swimmer choice, then (withUpdateReminder) the
// update reminder; with still no swimmer the swimmer count becomes 0 and the athlete list opens.
// Nothing happens without an open database or with a current swimmer. True when a swimmer is
// current afterwards.
bool ChooseSwimmer(Workspace& workspace, StartupWindows& windows, bool withUpdateReminder);

// After another database has become the open one: it is recorded in the recent list, the list is
// shown again, and a sample database that was open before (wasSample) is let go.
void RecordOpenedDatabase(Workspace& workspace, StartupWindows& windows, bool wasSample);

// The shutdown: the open database is recorded in the recent list (unless recordDatabase is false,
// as when the converter takes over; the sample database never is),
// the child windows close, then the user, reports and system databases, and the sample database's
// working copy is let go. Each step runs whatever happened in the one before.
void CloseForExit(Workspace& workspace, StartupWindows& windows, bool recordDatabase = true);

} // namespace Startup

} // namespace kvr
