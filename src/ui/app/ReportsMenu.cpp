/*
 * Turns a choice in the Reports menu into its report window. Windows built here live on the stack,
 * so exec() holds the call until the user closes them. An index that matches no branch does
 * nothing. The meets list and the memorised reports are skipped while the workspace is not open;
 * the other choices go ahead without that check.
 */
#include "ui/app/MenuCommands.h"

#include "core/services/Workspace.h"
#include "ui/reports/frmRptCustom.h"
#include "ui/reports/frmRptMeets.h"
#include "ui/reports/times/frmRptMeet.h"
#include "ui/reports/times/frmRptTopTimes.h"
#include "ui/standards/frmRptStandards.h"
#include "ui/workouts/frmWorkoutRptLogBook.h"
#include "ui/workouts/frmWorkoutRptStats.h"

namespace kvr::ReportsMenu {

void openAdminReport(Workspace& workspace, QWidget* parent, Menu::Reports::AdminReport index) {
    if (index == Menu::Reports::Meets && workspace.isOpen()) runMenuDialog<frmRptMeets>(workspace, parent);
    if (index == Menu::Reports::TimeStandards) {
        frmRptStandards window(workspace, false, 0, parent);
        window.exec();
    }
}

void openPerformanceReport(Workspace& workspace, QWidget* parent, Menu::Reports::PerformanceReport index) {
    switch (index) {
    case Menu::Reports::TopTimes: { // a fresh window with no current meet
        // The current meet is workspace state, not an argument, so it is reset before the
        // constructor receives the workspace.
        workspace.setCurrentMeet(0);
        frmRptTopTimes window(workspace, nullptr, parent);
        window.exec();
        return;
    }
    case Menu::Reports::MeetResults:
    case Menu::Reports::MeetEntries: {
        // One window serves both choices: MeetEntries passes true for both flags, MeetResults
        // false for both.
        const bool entries = index == Menu::Reports::MeetEntries;
        frmRptMeet window(workspace, entries, entries, nullptr, parent);
        window.exec();
        return;
    }
    default: return;
    }
}

void openLogBook(Workspace& workspace, QWidget* parent) { frmWorkoutRptLogBook::showLogBook(workspace, parent); }
void openWorkoutStats(Workspace& workspace, QWidget* parent) { frmWorkoutRptStats::showStats(workspace, parent); }

void openReport(Workspace& workspace, QWidget* parent, Menu::Reports::Report index) {
    if (index == Menu::Reports::MemorizedReports && workspace.isOpen()) { // closes at once when none is memorised
        frmRptCustom window(workspace, parent);
        window.exec();
    }
    if (index == Menu::Reports::ImportExportFiles) InterchangeMenu::showImportWindow(workspace, parent, true);
}

} // namespace kvr::ReportsMenu
