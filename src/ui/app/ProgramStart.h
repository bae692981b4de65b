#pragma once

namespace kvr {

class SingleInstance;
class frmMDI;

// The start procedure's pieces that come before the main window.
namespace ProgramStart {

// Takes the program's single-instance lock; when another copy holds it, "KVR-E is already running."
// is shown and false returned: the program then ends at once.
bool ClaimSingleInstance(SingleInstance& lock);

// Copies the program's own files into the program folder and routes the reports to the report
// engine.
void PrepareProgram();

// Connects the main window's start-up and database-change steps to the windows they lead to: the
// athlete list when there is no swimmer, the system options after a new database.
void ConnectWindows(frmMDI& main);

} // namespace ProgramStart

} // namespace kvr
