#include "ui/app/ProgramStart.h"

#include "core/app/AppPaths.h"
#include "core/session/Repair.h"
#include "core/session/SingleInstance.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/frmMDI.h"
#include "ui/app/frmSystem.h"
#include "ui/reports/engine/ReportRunner.h"

namespace kvr::ProgramStart {

bool ClaimSingleInstance(SingleInstance& lock) {
    if (lock.acquire()) return true;
    MsgBox(QStringLiteral("KVR-E is already running."), mb::OKOnly);
    return false;
}

void PrepareProgram() {
    AppPaths::installProgramFiles();
    ui::ReportRunner::install();
    basUtil::InstallRepairHook();
}

void ConnectWindows(frmMDI& main) {
    main.openAthleteList = [&main] { main.showAthleteList(); };
    main.openSystemOptions = [&main] {
        frmSystem dialog(main.workspace(), &main);
        dialog.exec();
    };
}

} // namespace kvr::ProgramStart
