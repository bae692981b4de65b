#pragma once

#include "core/services/Repair.h"
#include "core/session/MenuItems.h"

#include <QString>
#include <functional>

namespace kvr {

namespace update {
struct UpdateTargets;
}
class frmMDI;
class Workspace;
struct Session;

// The commands of the File menu, as the main window's mnuFile_Click runs them.
namespace FileMenu {

// Runs the File menu item of index: the database hand-over (Open/New, the demo, backup, restore,
// updates, repair), the converter, the journal, the swimmer choice and the exit. Separators and
// submenu headers do nothing.
void Run(frmMDI& mdi, Menu::File::Item index);

// Backup (0) or Create Update (1); a backup leaves the database closed, so it is opened again
// with its swimmer.
void Backup(frmMDI& mdi, int mode);
// Restore or Install Update (their Menu::File items). A prepared update is installed and the program ends; after a
// restore the database of gDBPath is opened and, with no swimmer current, the swimmer chosen.
void Restore(frmMDI& mdi, Menu::File::Item mode);
// After an update has been prepared for targets: the exit steps, then the new files swapped in and
// the outcome said; the program ends.
void InstallPreparedUpdate(frmMDI& mdi, const QString& version, const update::UpdateTargets& targets);

// Repair/Compact Database: asks whether to go on (a backup first is advised); Yes runs RepairDB.
// When the repair failed and left no database open, openNew is called (the Open/New dialog).
// True when the database was repaired.
bool RepairCompactDatabase(Workspace& workspace, const services::RepairHooks& hooks,
                           const std::function<void()>& openNew);
// The same with the main window's busy state, wait window and progress panel; Open/New is its
// mnuFile_Click(0).
bool RepairCompactDatabase(frmMDI& mdi);

// The handheld installer in the program folder: KVR-E-Mobile.exe.
QString MobileInstallerPath();

// Install KVR-E Mobile: without the installer says so; otherwise starts it (no shell) through
// start, which returns whether it started, and says so when it could not be started.
void InstallMobile(const std::function<bool(const QString& program)>& start = {});

// What the handheld export and import items say when their work folder cannot be made here.
QString HandheldExportMissingText();
QString HandheldImportMissingText();
// The converter program KVR-ECONVERT beside the running program.
QString ConverterProgramPath();

// File > Convert: without the converter program says so and gives false (the program goes on).
// Otherwise closeProgram() shuts this program down (databases closed, the sample copy removed),
// then the converter is started (no shell) through start, which returns whether it started; a
// failed start is said. True when this program is to end.
bool StartConverter(const std::function<void()>& closeProgram,
                    const std::function<bool(const QString& program)>& start = {},
                    const QString& program = ConverterProgramPath());

// The check before Install Update: after a report has been run in this session the program must
// be restarted first. Asks whether to exit now; exitProgram runs the exit and returns whether the
// program is ending. True only when there is no need to ask; No, or an exit the user cancelled,
// cancels the install.
bool UpdateCheck(const Session& session, const std::function<bool()>& exitProgram);

} // namespace FileMenu

} // namespace kvr
