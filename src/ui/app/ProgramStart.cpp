#include "ui/app/ProgramStart.h"

#include "core/app/AppPaths.h"
#include "core/backup/UpdateInstall.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QApplication>
#include <QIcon>

namespace kvr::ProgramStart {

// One small picture shared by every window: a window icon is drawn at 16 to 64 pixels, and a
// shared icon keeps the pixmaps it has drawn for all of them.
QIcon ProgramIcon() {
    static const QIcon icon(QStringLiteral(":/program/KVR-E-icon.png"));
    return icon;
}

void PrepareProgram(Session& session) {
    // The program's own icon on every window, child windows included.
    QApplication::setWindowIcon(ProgramIcon());
    // An update cut off at its last run is finished or undone before any program file is read.
    update::CompleteUpdateAtStart(update::CurrentTargets());
    AppPaths::installProgramFiles();
    ui::ReportRunner::install(session);
}


} // namespace kvr::ProgramStart
