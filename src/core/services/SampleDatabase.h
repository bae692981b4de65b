#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kvr {
class Workspace;
struct Session;
}

// The sample database: its template "KVR-E-Util.ovs", built in the program folder from the data
// script the program ships, and the working copy "DEMO.MDB" that File > Open Demo Database opens
// and that is thrown away when the user leaves it.
namespace kvr::services {

// The template and the working copy in the program folder.
QString SampleTemplatePath();
QString DemoCopyPath();
// The data script: the copy in the program folder ("sample/demo-data.txt") when there is one,
// else the one built into the program.
QString SampleScriptPath();

// One table's rows of a data script: the lines of its name and of its column names, the column
// names and, per row, one text per column with the script line it came from.
struct SampleSection {
    QString table;
    int tableLine = 0;
    int columnsLine = 0;
    QStringList columns;
    QList<QStringList> rows;
    QList<int> lines;
};

// Reads a data script (format described at the top of resources/sample/demo-data.txt). A line that
// does not fit the format throws kvr::Error (13) naming the line.
QList<SampleSection> ParseSampleScript(const QString& text);

// Builds the template at templatePath from the data script at scriptPath: a new user database made
// by the schema code, the standards it names, the script's rows added in one transaction, and the
// swims ranked. The file is built beside the target and moved over it only when complete, so a
// failed build leaves any older template as it was. The session's database is not disturbed.
// False after the failure has been logged.
bool BuildSampleDatabase(const QString& templatePath, const QString& scriptPath = SampleScriptPath());

// Builds the template when it is missing or older than the data script. True when a template
// exists afterwards.
bool EnsureSampleTemplate();

// The steps of opening the sample database that belong to windows; an empty step is skipped.
struct DemoHooks {
    // Opens the file at path as the current database (the start-up window in its open mode); true
    // when opened. Empty: the workspace's open, then the version upgrade and LoadDatabaseSettings.
    std::function<bool(const QString& path)> openDatabase;
    std::function<void()> showWelcome;   // frmDemoInfo, modal
    std::function<void()> chooseSwimmer; // frmLogin, modal
    // EnableMainMenus with gDBOpen, then EnableDatabaseMenus with (gDBPath not empty).
    std::function<void(bool dbOpen, bool pathSet)> enableMenus;
};

// Opens a fresh working copy of the template as the current database, welcomes the user and lets
// the user choose a swimmer. Without a template (and none can be built): "No Demo File available"
// and false. A copy that cannot be made or opened leaves the current database as it was and gives
// false. Does not set gDemoOpen and records nothing in the recent list.
bool OpenDemoDatabase(Workspace& workspace, const DemoHooks& hooks = {});

// File > Open Demo Database: "Demo Database is already opened." when it is (false: nothing else
// follows); otherwise OpenDemoDatabase, setting gDemoOpen when it succeeded, and true: the menu's
// follow-up runs.
bool OpenDemoFromMenu(Workspace& workspace, const DemoHooks& hooks = {});

// Leaving the sample database, for the exit and for switching to another database once the other
// one is open: "Changes to the KVR-E Demo Database have not beed saved.", the working copy deleted
// (errors ignored) and gDemoOpen cleared. Nothing happens when the sample database is not open or
// its working copy is still the current database (a switch that was cancelled keeps it). True when
// the working copy was let go.
bool LeaveDemoDatabase(Session& s);

} // namespace kvr::services
