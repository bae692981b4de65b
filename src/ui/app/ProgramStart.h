#pragma once

namespace kvr {

struct Session;
class frmMDI;

// The start procedure's pieces that come before the main window.
namespace ProgramStart {

// Sets the program's icon, copies the program's own files into the program folder and routes the
// reports to the report engine.
void PrepareProgram(Session& session);

} // namespace ProgramStart

} // namespace kvr
