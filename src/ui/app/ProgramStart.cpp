#include "ui/app/ProgramStart.h"

#include "core/app/AppPaths.h"
#include "core/backup/UpdateInstall.h"
#include "ui/widgets/ProgramIcon.h"

#include <QApplication>
#include <QIcon>

namespace kvr::ProgramStart {

void PrepareProgram() {
    // The program's own icon on every window, child windows included.
    QApplication::setWindowIcon(ProgramIcon());
    // An update cut off at its last run is finished or undone before any program file is read.
    update::CompleteUpdateAtStart(update::CurrentTargets());
    AppPaths::installProgramFiles();
}


} // namespace kvr::ProgramStart
