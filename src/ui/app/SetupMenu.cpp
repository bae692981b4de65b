/*
 * Opens the settings windows behind the Setup menu. Plain dialogs go through runMenuDialog with
 * the workspace and a parent; those whose constructor takes something more are built and run here.
 * The workout settings first look for an open frmWorkout window and hand the request to it, so
 * they open a dialog from here only when there is none.
 */
#include "ui/app/MenuCommands.h"

#include "ui/app/frmConvtSetup.h"
#include "ui/app/frmDirectories.h"
#include "ui/app/frmMDI.h"
#include "ui/app/frmReptPref.h"
#include "ui/app/frmSystem.h"
#include "ui/athletes/frmTeamMaint.h"
#include "ui/meets/frmCodes.h"
#include "ui/meets/frmFav.h"
#include "ui/workouts/frmWorkout.h"
#include "ui/workouts/frmWorkoutSetupEnergy.h"
#include "ui/workouts/frmWorkoutSetupStokeCat.h"
#include "ui/workouts/frmWorkoutStartParam.h"

namespace kvr::SetupMenu {

void openTeam(Workspace& workspace, QWidget* parent) { runMenuDialog<frmTeamMaint>(workspace, parent); }

void openPreferences(frmMDI& mdi, Menu::Setup::Preferences index) {
    switch (index) {
    case Menu::Setup::SystemPreferences: return runMenuDialog<frmSystem>(mdi.workspace(), &mdi);
    case Menu::Setup::ReportPreferences: {
        // Built by hand because the constructor also takes the printers.
        frmReptPref window(mdi.workspace(), mdi.printers(), &mdi);
        window.exec();
        return;
    }
    case Menu::Setup::DirectoryPreferences: return runMenuDialog<frmDirectories>(mdi.workspace(), &mdi);
    default: break;
    }
}

void openFavorites(Workspace& workspace, QWidget* parent) { runMenuDialog<frmFav>(workspace, parent); }
void openMeetTypes(Workspace& workspace, QWidget* parent) { runMenuDialog<frmCodes>(workspace, parent); }
void openCourseConversion(Workspace& workspace, QWidget* parent) { runMenuDialog<frmConvtSetup>(workspace, parent); }

void openStartParameters(frmMDI& mdi) {
    // The return keeps the dialog below from opening as well.
    if (auto* planner = mdi.findChildWindow<frmWorkout>()) return planner->StartParameters();
    runMenuDialog<frmWorkoutStartParam>(mdi.workspace(), &mdi);
}

void openWorkoutCodes(frmMDI& mdi, const QString& kind) {
    if (auto* planner = mdi.findChildWindow<frmWorkout>()) return planner->CodeSetup(kind);
    // Only "E" has its own window; any other kind is passed on to the shared one below.
    if (kind == QLatin1String("E")) return runMenuDialog<frmWorkoutSetupEnergy>(mdi.workspace(), &mdi);
    frmWorkoutSetupStokeCat window(mdi.workspace(), kind, &mdi);
    window.exec();
}

} // namespace kvr::SetupMenu
