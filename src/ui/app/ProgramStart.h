#pragma once

class QIcon;

namespace kvr {

class SingleInstance;
struct Session;
class frmMDI;

// The start procedure's pieces that come before the main window.
namespace ProgramStart {

// Takes the program's single-instance lock; when another copy holds it, "KVR-E is already running."
// is shown and false returned: the program then ends at once. A program folder the lock cannot be
// written in is named as the problem instead.
bool ClaimSingleInstance(SingleInstance& lock);

// Sets the program's icon, copies the program's own files into the program folder and routes the
// reports to the report engine.
void PrepareProgram(Session& session);

// The program's icon, which the application and every window carry.
QIcon ProgramIcon();

} // namespace ProgramStart

} // namespace kvr
