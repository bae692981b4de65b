#pragma once

#include "core/session/MenuRules.h"
#include "core/services/Startup.h"
#include "ui/app/MainMenu.h"
#include "ui/app/MdiBackground.h"
#include "ui/app/MenuCommands.h"
#include "ui/app/StatusPanel.h"
#include "ui/reports/InstalledPrinters.h"

#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;

namespace kvr {

namespace sessions {
struct RecentDatabaseList;
}
namespace update {
struct UpdateTargets;
}
class BrowserWindows;
class GraphWindows;
class frmExit;
class LinkOpener;
class Workspace;

// What the main window hands, of this machine, to the windows opened from its menus.
struct MachineServices {
    GraphWindows* graphs = nullptr; // opens the graph windows (none: graphWindows()); outlives the window
    PrinterList printers;           // lists the installed printers (none: installedPrinters())
    LinkOpener* links = nullptr;    // sends web addresses, starts programs (none: the desktop's); outlives the window
    // Where Install Update puts the files and whose signature it accepts (none: the running program's)
    std::function<update::UpdateTargets()> updateTargets;
};

// The main window: the program's only menu bar, the background picture, the progress panel and
// status bar, and the MDI area that holds every child window. Its caption, menus and picture follow
// the workspace; it carries out what the start-up sequence asks of the windows.
class frmMDI : public QMainWindow, public StartupWindows {
    Q_OBJECT
public:
    explicit frmMDI(Workspace& workspace, MachineServices machine = {}, QWidget* parent = nullptr);
    ~frmMDI() override;

    Workspace& workspace() const { return m_workspace; }
    QMdiArea* mdiArea() const { return m_mdi; }

    // Where web addresses go and the system's other programs start (MachineServices::links).
    LinkOpener& links() const { return *m_links; }
    // What makes the embedded browser window (the program sets it; without one the update page
    // goes to the desktop's browser). It must outlive the window.
    void setBrowserWindows(BrowserWindows* browsers) { m_browsers = browsers; }
    // What opens the graph windows and what lists the printers: those given, else the program's own.
    GraphWindows& graphs() const;
    PrinterList printers() const;
    // MachineServices::updateTargets, else the running program's: File > Install Update and the
    // browser's offer use them.
    update::UpdateTargets installTargets() const;
    // Opens the browser window, or brings the open one forward.
    void openBrowser();

    // The menu item named name (element index of an item array, -1 for a single item); for a menu or
    // submenu this is the action that stands for it in its parent. nullptr when there is none.
    QAction* menuItem(const QString& name, int index = -1) const;

    // The menus after a swimmer choice: all of them with a swimmer, else those of a database
    // without swimmers with Athletes usable; then the picture.
    void showSwimmerMenus() override;

    // Loads the current swimmer's picture (the first name with ".bmp" in the program folder), else
    // the program's own background; with neither the picture stays as it is.
    void ShowPicture();

    // Caption "KVR-E for " and the current swimmer's name, or none when there is no name.
    void setSwimmerCaption();

    // The start procedure's step: once the window has shown, its first activation runs from the
    // event loop.
    void startWhenShown();

    // The program ends: programEnded is emitted and any later close is accepted as it stands.
    void endProgram();
    // The exit steps; with recordDatabase false the open database is not recorded in Settings.
    void closeForExit(bool recordDatabase = true);
    // The swimmer choice (File > Login); a failure is reported, the menus are set again either way.
    void showSwimmerChoice();

    // Shows the recent-database list under the File menu.
    void showRecentList(const sessions::RecentDatabaseList& list) override;

    // What the start-up and the database commands open: the swimmer choice, the athlete list
    // (Set-up > Athletes), the update page (update reminder; the desktop's browser for now) and the
    // system options window (after a new database).
    void chooseSwimmer() override;
    void openAthleteList() override { showAthleteList(); }
    void openUpdatePage() override { openBrowser(); }
    void openSystemOptions() override;
    // The start-up window (frmSetup), modal, for the start or to open openPath.
    void runSetupWindow(Workspace& workspace, const QString& openPath) override;
    // The system's default printer, read through the print support.
    QString defaultPrinterName() override;
    // Shows (true) or unloads (false) the wait window.
    void showWait(bool shown) override { m_status->showWait(shown); }
    // A progress text in the status bar (or the wait window while it shows); the workspace's status
    // texts come here.
    void showStatus(const QString& text) override { m_status->showStatus(text); }
    // The greeting belongs to the start-up window.
    void showGreeting() override {}
    // At the exit: every child window closes.
    void closeChildWindows() override;

    // Shows window as a child window, hiding the background picture, which shows again once the
    // last child window has closed.
    QMdiSubWindow* showChild(QWidget* window);
    // Makes an open child window the active one.
    void bringForward(QWidget* window);

    // The open child window of type W, or nullptr.
    template <class W> W* findChildWindow() const {
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (!sub->isHidden())
                if (auto* w = dynamic_cast<W*>(sub->widget())) return w;
        return nullptr;
    }

    // Brings the open W forward, or creates and shows a new one; before(W&) runs first either way
    // (the window's public settings).
    template <class W, class Before> W* openChild(Before&& before) {
        W* window = findChildWindow<W>();
        const bool fresh = window == nullptr;
        if (fresh) {
            if constexpr (std::is_constructible_v<W, Workspace&>)
                window = new W(m_workspace);
            else
                window = new W;
        }
        before(*window);
        if (fresh)
            showChild(window);
        else
            bringForward(window);
        return window;
    }
    template <class W> W* openChild() {
        return openChild<W>([](W&) {});
    }

    // The progress panel of the status bar, for the long file operations of the File menu.
    QProgressBar* progressBar() const { return SSPProgress; }

    // After an update has been prepared: the normal shutdown, then the new files swapped in and
    // the outcome said; the program ends.
    void installPreparedUpdate(const QString& version);

signals:
    // The shutdown is done: the program ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Handler;

    // Menu state for the session: a closed or open database, with or without swimmers, the sample
    // database. Each sets the items it is responsible for; the others keep their state. Whatever was
    // set, a database open with no current swimmer shows the no-swimmer menus, items whose command
    // is not available stay disabled, and a busy window has every item disabled. The start-up and
    // database sequences reach them through StartupWindows.
    void ActivateMainMenu(bool TurnOn) override;
    void EnableMainMenus(bool On) override;
    void EnableDatabaseMenus(bool On) override;
    // Long operations that close the database while they let events through set busy meanwhile.
    void setBusy(bool busy) override;

    // The closing question and, when the user goes on, the shutdown. True when the program is to
    // keep running (the user cancelled or chose another swimmer).
    bool Form_QueryUnload();

    // The progress panel of the status bar.
    QProgressBar* SSPProgress;

    // The background picture's box (hidden while child windows are open).
    QFrame* PicRVII;

    // The window's activation. The first one does the start-up work once: the start-up window, the
    // menus for its outcome, the backup reminder, the printer memory, the swimmer choice and the
    // update reminder; a failing step is reported and the others still run. Later activations
    // set the database menus again. The start procedure runs the first one once the window shows.
    void Form_Activate();

    // Click handlers, one per item or item array, run from the menu items only; each hands its
    // item to its menu's commands.
    void mnuFile_Click(int index);
    void mnuLastFile_Click(int index);
    void mnuImport_Click(int index) { InterchangeMenu::openImport(m_workspace, this, Menu::Import::Item(index)); }
    void mnuWkImpWorkouts_Click() { InterchangeMenu::importWorkouts(*this); }
    void mnuExport_Click(int index) { InterchangeMenu::openExport(m_workspace, this, Menu::Export::Item(index)); }
    void mnuAthlete_Click() { showAthleteList(); }
    void mnuTeam_Click() { SetupMenu::openTeam(m_workspace, this); }
    void mnuPref_Click(int index) { SetupMenu::openPreferences(*this, Menu::Setup::Preferences(index)); }
    void mnuFavorites_Click() { SetupMenu::openFavorites(m_workspace, this); }
    void mnuCodes_Click() { SetupMenu::openMeetTypes(m_workspace, this); }
    void mnuConvert_Click() { SetupMenu::openCourseConversion(m_workspace, this); }
    void mnuWkStartParam_Click() { SetupMenu::openStartParameters(*this); }
    void mnuWkSetDesc_Click() { SetupMenu::openWorkoutCodes(*this, QStringLiteral("D")); }
    void mnuWkEnergyCat_Click() { SetupMenu::openWorkoutCodes(*this, QStringLiteral("E")); }
    void mnuWkStrokeCat_Click() { SetupMenu::openWorkoutCodes(*this, QStringLiteral("C")); }
    void mnuWkWorkCat_Click() { SetupMenu::openWorkoutCodes(*this, QStringLiteral("T")); }
    void mnuCalendar_Click() { RecordMenus::openCalendar(*this); }
    void mnuResults_Click() { RecordMenus::openResults(*this); }
    void mnuMeets_Click() { RecordMenus::openMeets(*this); }
    void mnuGoal_Click(int index) { RecordMenus::openGoals(*this, Menu::Goals::Item(index)); }
    void mnuHealth_Click() { RecordMenus::openHealth(*this); }
    void mnuStandard_Click(int index) { RecordMenus::openStandards(*this, Menu::Standards::Item(index)); }
    void mnuWkmgr_Click() { RecordMenus::openWorkouts(*this); }
    void mnuAdminRpt_Click(int index) {
        ReportsMenu::openAdminReport(m_workspace, this, Menu::Reports::AdminReport(index));
    }
    void mnuPerfRpt_Click(int index) {
        ReportsMenu::openPerformanceReport(m_workspace, this, Menu::Reports::PerformanceReport(index));
    }
    void mnuWkRptLogBook_Click() { ReportsMenu::openLogBook(m_workspace, this); }
    void mnuWkRptWorkoutStats_Click() { ReportsMenu::openWorkoutStats(m_workspace, this); }
    void mnuReport_Click(int index) { ReportsMenu::openReport(m_workspace, this, Menu::Reports::Report(index)); }
    void mnuInternet_Click() { openBrowser(); }
    void mnuHelp_Click(int index) { HelpMenu::open(m_workspace, this, Menu::Help::Item(index)); }

    static const std::vector<Handler>& handlers();
    // The click handler of the menu item (an element of an item array when index >= 0); null when it
    // has none, and the item stays disabled.
    static const Handler* handlerOf(const QString& name, int index);

    using Item = MainMenu::Item;

    // Opens the athlete list, or brings the open one forward.
    void showAthleteList();
    void Form_Load();
    void buildMenus();
    void applyMenuState();
    void runCommand(const Item& item);
    void layoutPicture();
    // Sizes and places the window inside its screen's work area, frame included: 1024 x 720 where
    // there is room, else as large as the area lets it.
    void placeInWorkArea();
    void childClosed(QObject* child);
    void followSwimmer(qint32 athlete);
    void shutDown();

    // The background picture and the maker's line.
    QLabel* ImgRVII;
    QLabel* lblOrvane;

    Workspace& m_workspace;
    LinkOpener* m_links;
    BrowserWindows* m_browsers = nullptr;
    MachineServices m_machine;
    QMdiArea* m_mdi;
    std::vector<Item> m_items;
    QHash<QString, size_t> m_byKey;
    MenuRules m_rules;
    bool m_busy = false;
    bool m_holdMenus = false; // the start runs: menu states are applied as it ends
    std::unique_ptr<MdiBackground> m_background;
    std::unique_ptr<StatusPanel> m_status;
    QSet<QObject*> m_children;
    QPointer<frmExit> m_exitDialog;
    bool m_firstActivation = true;
    bool m_startWhenShown = false;
    bool m_placedWithFrame = false;
    QSize m_placedSize; // the size placeInWorkArea gave the window
    bool m_ended = false;
};

} // namespace kvr
