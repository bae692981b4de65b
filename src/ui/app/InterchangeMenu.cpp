#include "ui/app/MenuCommands.h"

#include "core/handheld/HandheldFolders.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/FileMenu.h"
#include "ui/app/frmMDI.h"
#include "ui/handheld/frmPalm.h"
#include "ui/handheld/frmPalmImport.h"
#include "ui/interchange/frmExpEnt.h"
#include "ui/interchange/frmExpRes.h"
#include "ui/interchange/frmImpEv.h"
#include "ui/interchange/frmImpPX.h"
#include "ui/interchange/frmRVOInfo.h"
#include "ui/workouts/frmWorkout.h"
#include "ui/workouts/frmWorkoutImportWorkouts.h"

namespace kvr::InterchangeMenu {

void openImport(Workspace& workspace, QWidget* parent, int index) {
    switch (index) {
    case 0: return showImportWindow(workspace, parent, false);
    case 1: { // the file comes from the other program: its notes first
        frmRVOInfo info(parent);
        info.exec();
        if (!info.Canceled()) showImportWindow(workspace, parent, false, true);
        return;
    }
    case 2:
        if (basUtil::HasPdbImport())
            runMenuDialog<frmPalmImport>(workspace, parent);
        else
            MsgBox(FileMenu::HandheldImportMissingText(), mb::OKOnly);
        return;
    case 3: return runMenuDialog<frmImpEv>(workspace, parent);
    default: return;
    }
}

void importWorkouts(frmMDI& mdi) {
    if (auto* planner = mdi.findChildWindow<frmWorkout>()) return planner->ImportWorkouts();
    runMenuDialog<frmWorkoutImportWorkouts>(mdi.workspace(), &mdi);
}

void openExport(Workspace& workspace, QWidget* parent, int index) {
    switch (index) {
    case 2: return runMenuDialog<frmExpEnt>(workspace, parent);
    case 3:
    case 4:
    case 5: {
        frmExpRes window(workspace, parent);
        window.forBest = index != 3;
        window.forProof = index == 5;
        window.exec();
        return;
    }
    case 9:
        if (basUtil::HasPdbDev())
            runMenuDialog<frmPalm>(workspace, parent);
        else
            MsgBox(FileMenu::HandheldExportMissingText(), mb::OKOnly);
        return;
    default: return;
    }
}

void showImportWindow(Workspace& workspace, QWidget* parent, bool forReports, bool forRVO) {
    frmImpPX window(workspace, parent);
    window.forReports = forReports;
    window.forRVO = forRVO;
    window.exec();
}

} // namespace kvr::InterchangeMenu
