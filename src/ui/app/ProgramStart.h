#pragma once

namespace kvr {

struct Session;
class frmMDI;

// The start procedure's pieces that come before the main window.
namespace ProgramStart {

// Sets the program's icon and copies the program's own files into the program folder.
void PrepareProgram();

} // namespace ProgramStart

} // namespace kvr
