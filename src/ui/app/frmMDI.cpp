#include "ui/app/frmMDI.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/backup/UpdateInstall.h"
#include "core/session/BackgroundPicture.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/app/ExitQuestion.h"
#include "ui/app/FileMenu.h"
#include "ui/reports/GraphWindows.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/MenuCommands.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmSetup.h"
#include "ui/app/frmSystem.h"
#include "ui/athletes/frmAthlete.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ProgramIcon.h"

#include <QAction>
#include <QActionEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace kvr {

namespace {

DesktopLinkOpener s_desktopLinks;

// Holds back a drawn menu bar's new layout while many items change state: each change of a menu's
// title would have it measure every title again; it measures them once, as the last change comes.
// A bar of the platform's own takes every change as it comes.
class MenuBarChanges : public QObject {
public:
    explicit MenuBarChanges(QMenuBar* bar) : m_bar(bar) {
        if (!bar->isNativeMenuBar()) bar->installEventFilter(this);
    }
    ~MenuBarChanges() override {
        m_bar->removeEventFilter(this);
        if (!m_changed) return;
        QActionEvent changed(QEvent::ActionChanged, m_changed);
        QCoreApplication::sendEvent(m_bar, &changed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_bar || event->type() != QEvent::ActionChanged) return false;
        m_changed = static_cast<QActionEvent*>(event)->action();
        return true;
    }

private:
    QMenuBar* m_bar;
    QAction* m_changed = nullptr;
};

} // namespace

frmMDI::frmMDI(Workspace& workspace, MachineServices machine, QWidget* parent)
    : QMainWindow(parent), m_workspace(workspace), m_links(machine.links ? machine.links : &s_desktopLinks),
      m_machine(std::move(machine)),
      m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("KVR-E"));
    setWindowIcon(ProgramIcon());
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setFrameShape(QFrame::NoFrame);
    m_mdi->setBackground(QColor(0x12, 0x2b, 0x45));
    // On a small screen the work area scrolls to the parts of child windows outside it.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    buildMenus();
    m_background = std::make_unique<MdiBackground>(m_mdi->viewport());
    PicRVII = m_background->PicRVII;
    ImgRVII = m_background->ImgRVII;
    lblOrvane = m_background->lblOrvane;
    m_mdi->viewport()->installEventFilter(this);
    m_status = std::make_unique<StatusPanel>(this);
    SSPProgress = m_status->SSPProgress;

    // Caption, menus, picture and status follow what is open and who is current.
    connect(&m_workspace, &Workspace::captionChanged, this, [this](const QString& text) { setWindowTitle(text); });
    connect(&m_workspace, &Workspace::swimmerChanged, this, &frmMDI::followSwimmer);
    connect(&m_workspace, &Workspace::swimmersChanged, this, [this] {
        m_rules.swimmersCounted(m_workspace.currentSwimmer(), m_workspace.swimmerCount());
        applyMenuState();
    });
    connect(&m_workspace, &Workspace::statusChanged, this, &frmMDI::showStatus);
    placeInWorkArea();
    Form_Load();
}

GraphWindows& frmMDI::graphs() const { return m_machine.graphs ? *m_machine.graphs : graphWindows(); }

PrinterList frmMDI::printers() const {
    return m_machine.printers ? m_machine.printers : PrinterList(&installedPrinters);
}

frmMDI::~frmMDI() {
    // Child windows still open go down with the window; nothing is left to show the picture for.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) disconnect(sub, nullptr, this, nullptr);
}


// The menus and picture for the current swimmer: the full menus with one, the menus of a database
// without swimmers (Athletes usable) when an open database has none.
void frmMDI::followSwimmer(qint32) {
    m_rules.swimmerChanged(m_workspace.session(), m_workspace.currentSwimmer(), m_workspace.swimmerCount(),
                           m_workspace.isOpen());
    ShowPicture();
}

void frmMDI::Form_Load() {
    ActivateMainMenu(false);
    Startup::SetStartValues(m_workspace.session());
    ShowPicture();
}

// ---------------------------------------------------------------------------------------------
// Menu bar

void frmMDI::buildMenus() {
    m_items = MainMenu::build(menuBar());
    for (size_t at = 0; at < m_items.size(); ++at) {
        Item& item = m_items[at];
        m_byKey.insert(item.action->objectName(), at);
        if (item.entry.kind != MainMenu::Kind::Command && item.entry.kind != MainMenu::Kind::BarCommand) continue;
        // A command without a click handler cannot run: its item stays disabled, and the log says so.
        if (!handlerOf(item.entry.name, item.entry.index)) {
            if (item.available)
                basErrors::WriteErrorLog(QStringLiteral("The menu item %1 has no command; it stays disabled")
                                             .arg(item.action->objectName()));
            item.available = false;
            continue;
        }
        connect(item.action, &QAction::triggered, this, [this, at] { runCommand(m_items[at]); });
    }
}

QAction* frmMDI::menuItem(const QString& name, int index) const {
    const auto it = m_byKey.constFind(MainMenu::key(name, index));
    return it == m_byKey.constEnd() ? nullptr : m_items[*it].action;
}

void frmMDI::applyMenuState() {
    if (m_holdMenus) return;
    const MenuBarChanges changes(menuBar());
    for (Item& item : m_items)
        item.action->setEnabled(!m_busy && item.available &&
                                m_rules.isOn(item.action->objectName(), m_workspace.session(),
                                             m_workspace.currentSwimmer()));
}

void frmMDI::ActivateMainMenu(bool TurnOn) {
    m_rules.ActivateMainMenu(TurnOn);
    applyMenuState();
}

void frmMDI::EnableMainMenus(bool On) {
    m_rules.EnableMainMenus(On);
    applyMenuState();
}

void frmMDI::EnableDatabaseMenus(bool On) {
    m_rules.EnableDatabaseMenus(On, m_workspace.session());
    applyMenuState();
}

void frmMDI::setBusy(bool busy) {
    m_busy = busy;
    applyMenuState();
}


void frmMDI::showSwimmerMenus() {
    m_rules.swimmerChosen(m_workspace.currentSwimmer(), m_workspace.swimmerCount());
    applyMenuState();
    ShowPicture();
}

void frmMDI::showRecentList(const sessions::RecentDatabaseList& list) { MainMenu::showRecentList(m_items, list); }

// ---------------------------------------------------------------------------------------------
// Menu commands. An item whose command is not available, or that has no handler below, is disabled.

// The click handler of each item array (given the element's index) or single item, by item name.
struct frmMDI::Handler {
    const char* name;
    void (frmMDI::*forElement)(int);
    void (frmMDI::*forItem)();
};

const std::vector<frmMDI::Handler>& frmMDI::handlers() {
    static const std::vector<Handler> table = {
        {"mnuFile", &frmMDI::mnuFile_Click, nullptr},
        {"mnuLastFile", &frmMDI::mnuLastFile_Click, nullptr},
        {"mnuImport", &frmMDI::mnuImport_Click, nullptr},
        {"mnuWkImpWorkouts", nullptr, &frmMDI::mnuWkImpWorkouts_Click},
        {"mnuExport", &frmMDI::mnuExport_Click, nullptr},
        {"mnuAthlete", nullptr, &frmMDI::mnuAthlete_Click},
        {"mnuTeam", nullptr, &frmMDI::mnuTeam_Click},
        {"mnuPref", &frmMDI::mnuPref_Click, nullptr},
        {"mnuFavorites", nullptr, &frmMDI::mnuFavorites_Click},
        {"mnuCodes", nullptr, &frmMDI::mnuCodes_Click},
        {"mnuConvert", nullptr, &frmMDI::mnuConvert_Click},
        {"mnuWkStartParam", nullptr, &frmMDI::mnuWkStartParam_Click},
        {"mnuWkSetDesc", nullptr, &frmMDI::mnuWkSetDesc_Click},
        {"mnuWkEnergyCat", nullptr, &frmMDI::mnuWkEnergyCat_Click},
        {"mnuWkStrokeCat", nullptr, &frmMDI::mnuWkStrokeCat_Click},
        {"mnuWkWorkCat", nullptr, &frmMDI::mnuWkWorkCat_Click},
        {"mnuCalendar", nullptr, &frmMDI::mnuCalendar_Click},
        {"mnuResults", nullptr, &frmMDI::mnuResults_Click},
        {"mnuMeets", nullptr, &frmMDI::mnuMeets_Click},
        {"mnuGoal", &frmMDI::mnuGoal_Click, nullptr},
        {"mnuHealth", nullptr, &frmMDI::mnuHealth_Click},
        {"mnuStandard", &frmMDI::mnuStandard_Click, nullptr},
        {"mnuWkmgr", nullptr, &frmMDI::mnuWkmgr_Click},
        {"mnuAdminRpt", &frmMDI::mnuAdminRpt_Click, nullptr},
        {"mnuPerfRpt", &frmMDI::mnuPerfRpt_Click, nullptr},
        {"mnuWkRptLogBook", nullptr, &frmMDI::mnuWkRptLogBook_Click},
        {"mnuWkRptWorkoutStats", nullptr, &frmMDI::mnuWkRptWorkoutStats_Click},
        {"mnuReport", &frmMDI::mnuReport_Click, nullptr},
        {"mnuInternet", nullptr, &frmMDI::mnuInternet_Click},
        {"mnuHelp", &frmMDI::mnuHelp_Click, nullptr},
    };
    return table;
}

const frmMDI::Handler* frmMDI::handlerOf(const QString& name, int index) {
    for (const Handler& h : handlers())
        if (name == QLatin1String(h.name)) {
            const bool runs = index >= 0 ? h.forElement != nullptr : h.forItem != nullptr;
            return runs ? &h : nullptr;
        }
    return nullptr;
}

void frmMDI::runCommand(const Item& item) {
    const Handler* h = handlerOf(item.entry.name, item.entry.index);
    if (!item.available || m_busy || !h) return;
    // An error the command did not handle ends here, in the error box and the log, before it could
    // unwind through the menu's event handling; the program goes on.
    try {
        if (item.entry.index >= 0) (this->*h->forElement)(item.entry.index);
        else (this->*h->forItem)();
    } catch (const std::exception& e) {
        basErrors::ReportUncaughtError(QStringLiteral("frmMDI.") + item.entry.name, basErrors::toError(e));
    }
}

void frmMDI::mnuFile_Click(int index) { FileMenu::Run(*this, Menu::File::Item(index)); }
void frmMDI::mnuLastFile_Click(int index) {
    if (QAction* item = menuItem(QStringLiteral("mnuLastFile"), index))
        Startup::OpenRecentDatabase(m_workspace, *this, item->data().toString());
}

void frmMDI::setSwimmerCaption() {
    const QString name = m_workspace.swimmer().name;
    m_workspace.setCaption(name.isEmpty() ? QString() : QStringLiteral("KVR-E for ") + name);
}

// ---------------------------------------------------------------------------------------------
// Background picture and child windows

void frmMDI::ShowPicture() {
    m_background->show(BackgroundPicture::forSwimmer(m_workspace.session(), m_workspace.currentSwimmer(),
                                                     m_workspace.swimmer().first));
    // The current swimmer may have changed with the picture.
    applyMenuState();
}

void frmMDI::layoutPicture() { m_background->layout(width(), logicalDpiX()); }

QMdiSubWindow* frmMDI::showChild(QWidget* window) {
    PicRVII->setVisible(false);
    QMdiSubWindow* sub = ChildWindow::host(window, m_mdi);
    m_children.insert(sub);
    connect(sub, &QObject::destroyed, this, &frmMDI::childClosed);
    return sub;
}

void frmMDI::bringForward(QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub) return;
    if (sub->isMinimized()) sub->showNormal();
    PicRVII->setVisible(false);
    m_mdi->setActiveSubWindow(sub);
    sub->raise();
}

void frmMDI::childClosed(QObject* child) {
    m_children.remove(child);
    if (m_children.isEmpty()) PicRVII->setVisible(true);
}

void frmMDI::closeChildWindows() {
    m_mdi->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void frmMDI::showAthleteList() {
    frmAthlete* open = findChildWindow<frmAthlete>();
    const bool active = open && m_mdi->activeSubWindow() && m_mdi->activeSubWindow()->widget() == open;
    openChild<frmAthlete>();
    // A list that was the active window already is activated by nothing: it offers what it offers then.
    if (active) open->activatedAgain();
}

void frmMDI::openBrowser() { InternetMenu::openBrowser(*this, m_browsers); }

// ---------------------------------------------------------------------------------------------
// Events

void frmMDI::placeInWorkArea() {
    const QSize wanted(1024, 720);
    QScreen* where = screen();
    if (!where || isMaximized() || isFullScreen()) {
        if (!where) resize(wanted);
        return;
    }
    const QRect area = where->availableGeometry();
    // The window manager's frame once the window has one; before, room for a usual title bar and border.
    QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    if (frame.isNull() && !isVisible()) frame = QMargins(4, 28, 4, 4);
    const QSize size = wanted.boundedTo(area.size().shrunkBy(frame)).expandedTo(minimumSize());
    resize(size);
    m_placedSize = size;
    const QSize framed = size.grownBy(frame);
    // Centred in the area; never with its title bar or left edge outside it.
    const int x = std::max(area.left(), area.left() + (area.width() - framed.width()) / 2);
    const int y = std::max(area.top(), area.top() + (area.height() - framed.height()) / 2);
    move(x, y);
}

void frmMDI::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_startWhenShown && !event->spontaneous()) startWhenShown();
    if (m_placedWithFrame || event->spontaneous()) return;
    m_placedWithFrame = true;
    // Placed again once the window manager has framed it, unless the program gave it another size.
    QTimer::singleShot(0, this, [this] {
        const QRect area = screen() ? screen()->availableGeometry() : QRect();
        if (size() == m_placedSize && area.isValid() && !area.contains(frameGeometry())) placeInWorkArea();
    });
}

void frmMDI::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutPicture();
}

bool frmMDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize) layoutPicture();
    return QMainWindow::eventFilter(watched, event);
}

// F1 opens the main window's help only where no child window took the key for its own page: a
// declared key of the main window would be taken before its children's.
void frmMDI::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        basErrors::ShowHelpTopic(this);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMDI::changeEvent(QEvent* event) {
    // Coming back to the window (a dialog closed) may find the current swimmer changed; the
    // start-up work itself is started by the start procedure once the window shows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (m_firstActivation)
            applyMenuState();
        else
            Form_Activate();
    }
    QMainWindow::changeEvent(event);
}

void frmMDI::closeEvent(QCloseEvent* event) {
    // The program has ended (exit, update, converter): the application's closing of its windows
    // asks nothing and runs no second shutdown.
    if (m_ended) {
        event->accept();
        return;
    }
    if (Form_QueryUnload())
        event->ignore();
    else
        event->accept();
}

// ---------------------------------------------------------------------------------------------
// Hand-over to the start-up and exit sequences

void frmMDI::Form_Activate() {
    if (m_firstActivation) {
        m_firstActivation = false;
        // Behind the start's own windows the menus keep their states, and take the states the start
        // leaves once it is done: the menu bar, held back since startWhenShown, is laid out and painted once.
        m_holdMenus = true;
        {
            const auto release = qScopeGuard([this] {
                m_holdMenus = false;
                applyMenuState();
                menuBar()->setUpdatesEnabled(true);
            });
            Startup::RunStart(m_workspace, *this);
        }
        return;
    }
    // The swimmer choice belongs to the start and to a change of database; later activations
    // only set the database menus again (the no-swimmer menus stay while there is no swimmer).
    EnableDatabaseMenus(!m_workspace.session().gDBPath.isEmpty());
}

void frmMDI::startWhenShown() {
    // The menu bar is first painted with the states the start leaves, not with those it starts from.
    if (m_firstActivation) menuBar()->setUpdatesEnabled(false);
    m_startWhenShown = !isVisible();
    if (m_startWhenShown || !m_firstActivation) return;
    QTimer::singleShot(0, this, [this] {
        if (m_firstActivation) Form_Activate();
    });
}

void frmMDI::runSetupWindow(Workspace& workspace, const QString& openPath) {
    frmSetup setup(workspace, this, this);
    setup.OpenPath = openPath;
    setup.Show();
}

QString frmMDI::defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

void frmMDI::openSystemOptions() { runMenuDialog<frmSystem>(m_workspace, this); }

void frmMDI::chooseSwimmer() {
    frmLogin login(m_workspace, this);
    login.Show();
}

void frmMDI::showSwimmerChoice() {
    try {
        chooseSwimmer();
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmMDI.mnuFile_Click"), basErrors::toError(e), false);
    }
    applyMenuState();
}

update::UpdateTargets frmMDI::installTargets() const {
    return m_machine.updateTargets ? m_machine.updateTargets() : update::CurrentTargets();
}

void frmMDI::installPreparedUpdate(const QString& version) {
    FileMenu::InstallPreparedUpdate(*this, version, installTargets());
}

bool frmMDI::Form_QueryUnload() {
    switch (ExitQuestion::Ask(m_workspace.swimmerCount(), m_exitDialog, this)) {
    case ExitQuestion::Answer::Stay:
        return true;
    case ExitQuestion::Answer::ChooseSwimmer:
        showSwimmerChoice();
        return true;
    case ExitQuestion::Answer::Exit:
        break;
    }
    shutDown();
    return false;
}

void frmMDI::shutDown() {
    closeForExit();
    endProgram();
}

void frmMDI::endProgram() {
    // From here on the window closes without a question: the databases are closed.
    m_ended = true;
    emit programEnded();
}

void frmMDI::closeForExit(bool recordDatabase) { Startup::CloseForExit(m_workspace, *this, recordDatabase); }

} // namespace kvr
