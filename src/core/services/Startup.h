#pragma once

#include "core/app/StatusTarget.h"

#include <QString>

namespace kvr {

class Workspace;
struct Session;
namespace sessions {
struct RecentDatabaseList;
}

// What the start-up and the change of database ask of the windows. The sequences themselves live
// in Startup; the main window and the start-up window carry these out. Its status texts
// (showStatus) are the start-up window's progress texts.
class StartupWindows : public StatusTarget {
public:
    ~StartupWindows() override = default;
    // The recent-database list under the File menu.
    virtual void showRecentList(const sessions::RecentDatabaseList& list) = 0;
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

    // The start-up window, modal: with no openPath it does the start-up's work (PrepareStart),
    // with one it opens the database at openPath (OpenNamedDatabase). Without a window the same
    // work runs here, its texts going to showStatus.
    virtual void runSetupWindow(Workspace& workspace, const QString& openPath);
    // Shows (true) or unloads (false) the wait window, whose panel then takes the status texts.
    virtual void showWait(bool /*shown*/) {}
    // The system options window, modal, after a new database has been created and opened.
    virtual void openSystemOptions() {}
    // The name of the system's default printer (empty when there is none); it is only read.
    virtual QString defaultPrinterName() { return QString(); }

    // The main window's menu procedures, in the order the sequences call them.
    virtual void ActivateMainMenu(bool /*TurnOn*/) {}
    virtual void EnableMainMenus(bool /*On*/) {}
    virtual void EnableDatabaseMenus(bool /*On*/) {}
    // The menus after a swimmer choice: all of them with a current swimmer, else those of a
    // database without swimmers with Athletes usable.
    virtual void showSwimmerMenus() {}
};

// The start-up of the program and the steps that follow a change of database, on the workspace.
namespace Startup {

// What the start-up window's work found.
enum class Outcome {
    FirstRun,   // no data folder: it was made and the greeting shown; no database was opened
    Opened,     // the last database is open
    NoDatabase, // no last database, or it could not be opened
};

// The caption while no database is open.
inline const QString kNoDatabaseOpen = QStringLiteral("No Database Open");

// The lists and flags the main window sets as it loads: the stroke, distance and course names by
// code, one empty report formula, and the reports database not yet checked this session.
void SetStartValues(Session& session);

// The start sequence of the main window's first activation: the clock format, the start-up window,
// the menus for its outcome, with an open database its settings and the backup reminder, else the
// caption "No Database Open" and the data folder; the default printer and its memory; the menus;
// and, only with an open database and no current swimmer, the swimmer choice with the update
// reminder and the menus it leaves. A failing step is reported and the next one runs. True when
// the backup reminder knows a last backup date.
bool RunStart(Workspace& workspace, StartupWindows& windows);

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

// Opens path through the start-up window (its open mode); true when it is now the open database. A
// failure keeps the database that was open; with none open gDBPath is emptied, the menus become
// those of a closed database and the caption "No Database Open".
bool OpenThroughSetup(Workspace& workspace, StartupWindows& windows, const QString& path);

// Open/New and the open after a restore: with no reopenPath the user chooses or names the file
// first (the chooser starts in the data folder unless the user has worked elsewhere), else the
// file at reopenPath is opened. A missing file is created first, then opened; after a creation
// the system options window shows once. A database now open is recorded in the recent list. A
// cancel, a failed creation or a failed open keeps the current database; errors go to the error
// handler. The menus follow. True when the chosen database is now open.
bool OpenNewDatabase(Workspace& workspace, StartupWindows& windows, const QString& reopenPath = {});

// After another database has been opened (or the attempt failed): the swimmer choice for an open
// database without a current swimmer, the menus for the outcome and the state's caption.
void AfterDatabaseChange(Workspace& workspace, StartupWindows& windows);

// A recent-list item: a file gone since the list was filled is said and nothing changes; otherwise
// it is opened, recorded and followed by the swimmer choice. An error leaves "No Database Open" when
// no database is open any more. The menus follow.
void OpenRecentDatabase(Workspace& workspace, StartupWindows& windows, const QString& path);

// After work on the database file (a backup) that may have left it closed: the database at path is
// opened again under the wait window with its swimmer (athlete, 0 for none) current again; then the
// menus for the outcome, the swimmer choice when no swimmer is current, and the state's caption.
void ReopenAfterFileWork(Workspace& workspace, StartupWindows& windows, const QString& path, qint32 athlete);

// The shutdown: the open database is recorded in the recent list (unless recordDatabase is false,
// as when the converter takes over; the sample database never is),
// the child windows close, then the user, reports and system databases, and the sample database's
// working copy is let go. Each step runs whatever happened in the one before.
void CloseForExit(Workspace& workspace, StartupWindows& windows, bool recordDatabase = true);

} // namespace Startup

} // namespace kvr
