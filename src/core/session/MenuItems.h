#pragma once

// The elements of the main menu's item arrays by name, one namespace per menu: "mnuReport" element
// MemorizedReports is Reports > Memorized Reports. The values are the elements' indexes, which
// follow the menu's own order; the enums are plain so that an index converts to int (not back).
// Core's menu rules and ui's menu both use them.
namespace kvr::Menu {

// File (mnuFile)
namespace File {
enum Item {
    OpenNew = 0,
    OpenDemoDatabase = 1,
    Convert = 2,
    InstallMobile = 3,
    SeparatorAboveBackup = 4,
    Backup = 5,
    Restore = 6,
    UnzipFile = 7,
    RepairCompactDatabase = 8,
    SeparatorAboveImport = 9,
    Import = 10, // the File > Import submenu
    Export = 11, // the File > Export submenu
    SeparatorAboveInstallUpdate = 12,
    InstallUpdate = 13,
    CreateUpdate = 14,
    SeparatorAboveJournal = 15,
    Journal = 18,
    SeparatorAboveLogin = 19,
    Login = 20,
    Exit = 21,
    SeparatorAboveRecentFiles = 22, // shown with the recent-database list
};
} // namespace File

// The recent databases under the File menu (mnuLastFile), by their place in the list.
namespace RecentFiles {
enum Item { First = 0, Second = 1, Third = 2, Fourth = 3, Fifth = 4 };
} // namespace RecentFiles

// File > Import (mnuImport)
namespace Import {
enum Item { MeetResults = 0, MeetResultsFromVaDovide = 1, MeetResultsFromMobile = 2, MeetEvents = 3 };
} // namespace Import

// File > Export (mnuExport)
namespace Export {
enum Item { MeetEntries = 2, MeetResults = 3, BestTimes = 4, ProofOfTime = 5, HotSyncToMobile = 9 };
} // namespace Export

// Set-up's preferences (mnuPref)
namespace Setup {
enum Preferences { SystemPreferences = 0, ReportPreferences = 3, DirectoryPreferences = 4 };
} // namespace Setup

// Goals (mnuGoal)
namespace Goals {
enum Item { Yards = 0, ShortCourseMeters = 1, LongCourseMeters = 2 };
} // namespace Goals

// Standards (mnuStandard)
namespace Standards {
enum Item { AddEditStandards = 0, ImportStandards = 1, ExportStandards = 2 };
} // namespace Standards

// Reports: its three item arrays.
namespace Reports {
enum AdminReport { Meets = 2, TimeStandards = 4 };                        // mnuAdminRpt
enum PerformanceReport { TopTimes = 0, MeetResults = 2, MeetEntries = 4 }; // mnuPerfRpt
enum Report { MemorizedReports = 4, ImportExportFiles = 5 };               // mnuReport
} // namespace Reports

// Help (mnuHelp)
namespace Help {
enum Item { Contents = 0, ReleaseNotes = 1, About = 2, TechSupport = 3 };
} // namespace Help

// The item array an enum numbers, as its elements' keys name it ("mnuFile(5)").
constexpr const char* arrayName(File::Item) { return "mnuFile"; }
constexpr const char* arrayName(Setup::Preferences) { return "mnuPref"; }

} // namespace kvr::Menu
