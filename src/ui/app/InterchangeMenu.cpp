/*
 * Opens the import and export windows for the chosen menu item. Windows that need settings are
 * built here, given their fields and then run; the others go through runMenuDialog. The handheld
 * items first ask whether their work folder can be used and otherwise show a message from
 * FileMenu.
 */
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

void openImport(Workspace& workspace, QWidget* parent, Menu::Import::Item index) {
    switch (index) {
    case Menu::Import::MeetResults: return showImportWindow(workspace, parent, false);
    case Menu::Import::MeetResultsFromVaDovide: { // the file comes from the other program: its notes first
        frmRVOInfo info(parent);
        info.exec();
        // Cancelling the notes cancels the import as well.
        if (!info.Canceled()) showImportWindow(workspace, parent, false, true);
        return;
    }
    case Menu::Import::MeetResultsFromMobile:
        if (handheld::HasPdbImport())
            runMenuDialog<frmPalmImport>(workspace, parent);
        else
            MsgBox(FileMenu::HandheldImportMissingText(), mb::OKOnly);
        return;
    case Menu::Import::MeetEvents: return runMenuDialog<frmImpEv>(workspace, parent);
    default: return;
    }
}

void importWorkouts(frmMDI& mdi) {
    // An open workout planner does the import itself; the separate dialog is run only when there
    // is none.
    if (auto* planner = mdi.findChildWindow<frmWorkout>()) return planner->ImportWorkouts();
    runMenuDialog<frmWorkoutImportWorkouts>(mdi.workspace(), &mdi);
}

void openExport(Workspace& workspace, QWidget* parent, Menu::Export::Item index) {
    switch (index) {
    case Menu::Export::MeetEntries: return runMenuDialog<frmExpEnt>(workspace, parent);
    case Menu::Export::MeetResults:
    case Menu::Export::BestTimes:
    case Menu::Export::ProofOfTime: {
        frmExpRes window(workspace, parent);
        // One window serves three items: MeetResults gives forBest and forProof false, BestTimes
        // sets only forBest, and ProofOfTime sets both.
        window.forBest = index != Menu::Export::MeetResults;
        window.forProof = index == Menu::Export::ProofOfTime;
        window.exec();
        return;
    }
    case Menu::Export::HotSyncToMobile:
        if (handheld::HasPdbDev())
            runMenuDialog<frmPalm>(workspace, parent);
        else
            MsgBox(FileMenu::HandheldExportMissingText(), mb::OKOnly);
        return;
    default: return;
    }
}

void showImportWindow(Workspace& workspace, QWidget* parent, bool forReports, bool forRVO) {
    // The fields must be set before exec(), which returns only when the window has closed.
    frmImpPX window(workspace, parent);
    window.forReports = forReports;
    window.forRVO = forRVO;
    window.exec();
}

} // namespace kvr::InterchangeMenu
