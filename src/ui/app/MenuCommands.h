#pragma once

#include <QString>

class QWidget;

namespace kvr {

class BrowserWindows;
class frmMDI;
class Workspace;

// The windows the main menu's items open, one namespace per menu. Modal windows run with the main
// window as parent; child windows open in its work area, or come forward when one is open.

// A modal window made from the workspace and its parent, run to its end.
template <class W> void runMenuDialog(Workspace& workspace, QWidget* parent) {
    W window(workspace, parent);
    window.exec();
}

// Set-up
namespace SetupMenu {
void openTeam(Workspace& workspace, QWidget* parent);
// System (0), Report (3) or Directory Preferences (4).
void openPreferences(Workspace& workspace, QWidget* parent, int index);
void openFavorites(Workspace& workspace, QWidget* parent);
void openMeetTypes(Workspace& workspace, QWidget* parent);
void openCourseConversion(Workspace& workspace, QWidget* parent);
// The workout setups: an open planner runs them itself so that its lists and lines follow.
void openStartParameters(frmMDI& mdi);
// Set Descriptions "D", Energy "E", Stroke "C" or Work Categories "T".
void openWorkoutCodes(frmMDI& mdi, const QString& kind);
} // namespace SetupMenu

// File > Import and File > Export
namespace InterchangeMenu {
// Meet Results (0), from VA Dovide (1), from the handheld (2), Meet Events (3).
void openImport(Workspace& workspace, QWidget* parent, int index);
// An open planner imports itself so that its lists follow.
void importWorkouts(frmMDI& mdi);
// Meet Entries (2), Meet Results (3), Best Times (4), the handheld (9).
void openExport(Workspace& workspace, QWidget* parent, int index);
// The import window, modal, for an import or a file report; a fresh instance each time.
void showImportWindow(Workspace& workspace, QWidget* parent, bool forReports, bool forRVO = false);
} // namespace InterchangeMenu

// The record windows of the menu bar.
namespace RecordMenus {
void openCalendar(frmMDI& mdi);
void openResults(frmMDI& mdi);
void openMeets(frmMDI& mdi);
// Goals for yards (0), short course (1) or long course (2).
void openGoals(frmMDI& mdi, int index);
void openHealth(Workspace& workspace, QWidget* parent);
// The standards browser (0), Import (1) or Export Standards (2).
void openStandards(frmMDI& mdi, int index);
void openWorkouts(frmMDI& mdi);
} // namespace RecordMenus

// Reports
namespace ReportsMenu {
// Meets (2), Time Standards (4).
void openAdminReport(Workspace& workspace, QWidget* parent, int index);
// Top Times (0), Meet Results (2), Meet Entries (4).
void openPerformanceReport(Workspace& workspace, QWidget* parent, int index);
void openLogBook(Workspace& workspace, QWidget* parent);
void openWorkoutStats(Workspace& workspace, QWidget* parent);
// Memorized Reports (4), a file report (5).
void openReport(Workspace& workspace, QWidget* parent, int index);
} // namespace ReportsMenu

// Internet: the browser window, brought forward when open; without browsers (none given to the
// main window) the update page goes to the desktop's browser.
namespace InternetMenu {
void openBrowser(frmMDI& mdi, BrowserWindows* browsers);
} // namespace InternetMenu

// Help: Contents (0), Release Notes (1), About (2), Technical Support (3).
namespace HelpMenu {
void open(Workspace& workspace, QWidget* parent, int index);
} // namespace HelpMenu

} // namespace kvr
