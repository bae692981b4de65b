#pragma once

#include "core/session/MenuItems.h"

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
// A Menu::Setup::Preferences item.
void openPreferences(frmMDI& mdi, Menu::Setup::Preferences index);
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
// A Menu::Import item.
void openImport(Workspace& workspace, QWidget* parent, Menu::Import::Item index);
// An open planner imports itself so that its lists follow.
void importWorkouts(frmMDI& mdi);
// A Menu::Export item.
void openExport(Workspace& workspace, QWidget* parent, Menu::Export::Item index);
// The import window, modal, for an import or a file report; a fresh instance each time.
void showImportWindow(Workspace& workspace, QWidget* parent, bool forReports, bool forRVO = false);
} // namespace InterchangeMenu

// The record windows of the menu bar.
namespace RecordMenus {
void openCalendar(frmMDI& mdi);
void openResults(frmMDI& mdi);
void openMeets(frmMDI& mdi);
// A Menu::Goals item: goals for yards, short course or long course.
void openGoals(frmMDI& mdi, Menu::Goals::Item index);
void openHealth(frmMDI& mdi);
// A Menu::Standards item: the standards browser, Import or Export Standards.
void openStandards(frmMDI& mdi, Menu::Standards::Item index);
void openWorkouts(frmMDI& mdi);
} // namespace RecordMenus

// Reports
namespace ReportsMenu {
// A Menu::Reports::AdminReport item.
void openAdminReport(Workspace& workspace, QWidget* parent, Menu::Reports::AdminReport index);
// A Menu::Reports::PerformanceReport item.
void openPerformanceReport(Workspace& workspace, QWidget* parent, Menu::Reports::PerformanceReport index);
void openLogBook(Workspace& workspace, QWidget* parent);
void openWorkoutStats(Workspace& workspace, QWidget* parent);
// A Menu::Reports::Report item: Memorized Reports or a file report.
void openReport(Workspace& workspace, QWidget* parent, Menu::Reports::Report index);
} // namespace ReportsMenu

// Internet: the browser window, brought forward when open; without browsers (none given to the
// main window) the update page goes to the desktop's browser.
namespace InternetMenu {
void openBrowser(frmMDI& mdi, BrowserWindows* browsers);
} // namespace InternetMenu

// Help: a Menu::Help item.
namespace HelpMenu {
void open(Workspace& workspace, QWidget* parent, Menu::Help::Item index);
} // namespace HelpMenu

} // namespace kvr
