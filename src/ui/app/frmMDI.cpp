#include "ui/app/frmMDI.h"
#include "ui/widgets/ChildWindow.h"

#include "core/session/Workspace.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/athletes/Athletes.h"
#include "platform/grid/Twips.h"
#include "platform/help/HelpWindow.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "core/session/SampleDatabase.h"
#include "ui/app/LinkOpener.h"
#include "ui/app/ProgramStart.h"
#include "ui/app/FileMenu.h"
#include "ui/app/frmConvt.h"
#include "ui/app/frmDemoInfo.h"
#include "ui/app/frmDirectories.h"
#include "ui/app/frmReptPref.h"
#include "ui/app/frmSystem.h"
#include "ui/interchange/frmExpEnt.h"
#include "ui/handheld/frmPalm.h"
#include "ui/handheld/frmPalmImport.h"
#include "core/handheld/HandheldFolders.h"
#include "ui/interchange/frmExpRes.h"
#include "ui/athletes/frmAthlete.h"
#include "ui/meets/frmCodes.h"
#include "ui/meets/frmFav.h"
#include "ui/meets/frmMeets.h"
#include "ui/results/frmResults.h"
#include "ui/results/frmGoals.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/calendar/frmHealth.h"
#include "ui/calendar/frmJourn.h"
#include "ui/athletes/frmTeamMaint.h"
#include "ui/interchange/frmImpEv.h"
#include "ui/interchange/frmImpPX.h"
#include "ui/interchange/frmRVOInfo.h"
#include "ui/app/frmExit.h"
#include "ui/app/frmHelpAbout.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmSetup.h"
#include "ui/app/frmTechSupport.h"
#include "ui/app/frmWait.h"
#include "core/backup/UpdateInstall.h"
#include "core/session/Startup.h"
#include "ui/app/BrowserWindows.h"
#include "ui/backup/frmBackup.h"
#include "ui/backup/frmRestore.h"
#include "ui/backup/frmUnZip.h"
#include "ui/standards/frmExStd.h"
#include "ui/standards/frmImpSt.h"
#include "ui/standards/frmRptStandards.h"
#include "ui/reports/frmRptMeets.h"
#include "ui/reports/frmRptCustom.h"
#include "ui/reports/times/frmRptMeet.h"
#include "ui/reports/times/frmRptTopTimes.h"
#include "ui/standards/frmStan.h"
#include "ui/workouts/frmWorkout.h"
#include "ui/workouts/frmWorkoutImportWorkouts.h"
#include "ui/workouts/frmWorkoutSetupEnergy.h"
#include "ui/workouts/frmWorkoutSetupStokeCat.h"
#include "ui/workouts/frmWorkoutStartParam.h"
#include "ui/workouts/frmWorkoutRptLogBook.h"
#include "ui/workouts/frmWorkoutRptStats.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTimer>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>

namespace kvr {

namespace {

DesktopLinkOpener s_desktopLinks;

// The program's own background, shipped into the program folder.
const QString kDefaultPicture = QStringLiteral("KVR-E.png");
const QString kDesignPicture = QStringLiteral(":/program/KVR-E.png");

// A window wider than this many twips gets a picture box narrower than itself by kPictureMargin.
constexpr int kFullWidthLimit = 3000;
constexpr int kPictureMargin = 720;

struct Setting {
    const char* name;
    int index;
    bool on;
};

// The menus of a database without a current swimmer: only what is needed to add one, to change
// databases and to get help.
constexpr Setting kNoSwimmerMenus[] = {
    {"mnuFile", 7, false},
    {"mnuFile", 8, false},
    {"mnuFile", 10, false},
    {"mnuFile", 18, false},
    {"mnuFile", 20, false},
    {"mnuFiles", -1, true},
    {"mnuHelps", -1, true},
    {"mnuOptions", -1, true},
    {"mnuAthlete", -1, true},
    {"mnuTeam", -1, false},
    {"mnuPref", 0, false},
    {"mnuPref", 3, false},
    {"mnuPref", 4, false},
    {"mnuFavorites", -1, false},
    {"mnuCodes", -1, false},
    {"mnuConvert", -1, false},
    {"mnuWkWorkoutSetup", -1, false},
    {"mnuMeets", -1, false},
    {"mnuStandards", -1, false},
    {"mnuReports", -1, false},
    {"mnuWkmgr", -1, false},
    {"mnuCalendar", -1, false},
    {"mnuGoals", -1, false},
    {"mnuHealth", -1, false},
    {"mnuResults", -1, false},
    {"mnuInternet", -1, true},
};

const QHash<QString, bool>& noSwimmerMenus() {
    static const QHash<QString, bool> byKey = [] {
        QHash<QString, bool> h;
        for (const Setting& s : kNoSwimmerMenus)
            h.insert(MainMenu::key(QString::fromLatin1(s.name), s.index), s.on);
        return h;
    }();
    return byKey;
}

} // namespace

frmMDI::frmMDI(Workspace& workspace, QWidget* parent)
    : QMainWindow(parent), m_workspace(workspace), m_links(&s_desktopLinks), m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("KVR-E"));
    setWindowIcon(ProgramStart::ProgramIcon());
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setFrameShape(QFrame::NoFrame);
    m_mdi->setBackground(QColor(0x12, 0x2b, 0x45));
    // On a small screen the work area scrolls to the parts of child windows outside it.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    buildMenus();
    buildBackground();

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    SSPProgress = new QProgressBar(bar);
    SSPProgress->setObjectName(QStringLiteral("SSPProgress"));
    SSPProgress->setRange(0, 100);
    SSPProgress->setValue(0);
    SSPProgress->setMaximumWidth(twipsToPixels(3000, logicalDpiX()));
    SSPProgress->setVisible(false);
    bar->addPermanentWidget(SSPProgress);
    setStatusBar(bar);

    // Caption, menus, picture and status follow what is open and who is current.
    connect(&m_workspace, &Workspace::captionChanged, this, [this](const QString& text) { setWindowTitle(text); });
    connect(&m_workspace, &Workspace::swimmerChanged, this, &frmMDI::followSwimmer);
    connect(&m_workspace, &Workspace::swimmersChanged, this, [this] { applyMenuState(); });
    connect(&m_workspace, &Workspace::statusChanged, this, &frmMDI::showStatus);
    resize(1024, 720);
    Form_Load();
}

frmMDI::~frmMDI() {
    // Child windows still open go down with the window; nothing is left to show the picture for.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) disconnect(sub, nullptr, this, nullptr);
}

void frmMDI::setLinkOpener(LinkOpener* opener) { m_links = opener ? opener : &s_desktopLinks; }

// The menus and picture for the current swimmer: the full menus with one, the menus of a database
// without swimmers (Athletes usable) when an open database has none.
void frmMDI::followSwimmer(qint32 athlete) {
    const Session& s = m_workspace.session();
    if (athlete != 0) {
        ActivateMainMenu(true);
        EnableDatabaseMenus(!s.gDBPath.isEmpty());
        // The swimmer choice has a use only with more than one swimmer.
        setItem(QStringLiteral("mnuFile"), 20, s.gAthleteCount != 1);
    } else if (m_workspace.isOpen()) {
        ActivateMenuForNoAthletes();
        setItem(QStringLiteral("mnuAthlete"), true);
    }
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
    using MainMenu::Kind;
    QHash<QString, QMenu*> menus;
    const auto& entries = MainMenu::entries();
    m_items.reserve(entries.size());
    for (const MainMenu::Entry& e : entries) {
        Item item;
        item.entry = e;
        item.available = MainMenu::isAvailable(e.name, e.index);
        const QString key = MainMenu::key(e.name, e.index);
        switch (e.kind) {
        case Kind::Menu:
        case Kind::Submenu: {
            QMenu* m = e.kind == Kind::Menu ? menuBar()->addMenu(e.caption)
                                            : menus.value(e.parent)->addMenu(e.caption);
            m->setObjectName(key);
            menus.insert(key, m);
            item.menu = m;
            item.action = m->menuAction();
            break;
        }
        case Kind::BarCommand:
            item.action = menuBar()->addAction(e.caption);
            break;
        case Kind::Command:
            item.action = menus.value(e.parent)->addAction(e.caption);
            item.action->setShortcut(e.shortcut);
            break;
        case Kind::Separator:
            item.action = menus.value(e.parent)->addSeparator();
            break;
        }
        item.action->setObjectName(key);
        item.action->setVisible(e.visible);
        if (e.kind == Kind::Command || e.kind == Kind::BarCommand) {
            const size_t at = m_items.size();
            connect(item.action, &QAction::triggered, this, [this, at] { runCommand(m_items[at]); });
        }
        m_byKey.insert(key, m_items.size());
        m_items.push_back(item);
    }
}

QAction* frmMDI::menuItem(const QString& name, int index) const {
    const auto it = m_byKey.constFind(MainMenu::key(name, index));
    return it == m_byKey.constEnd() ? nullptr : m_items[*it].action;
}

QMenu* frmMDI::menu(const QString& name, int index) const {
    const auto it = m_byKey.constFind(MainMenu::key(name, index));
    return it == m_byKey.constEnd() ? nullptr : m_items[*it].menu;
}

void frmMDI::setItem(const QString& name, int index, bool on) {
    const auto it = m_byKey.constFind(MainMenu::key(name, index));
    if (it != m_byKey.constEnd()) m_items[*it].wanted = on;
}

void frmMDI::applyMenuState() {
    const Session& s = m_workspace.session();
    const bool noSwimmer = s.gDBOpen && s.gAthlete == 0;
    const auto& restricted = noSwimmerMenus();
    for (Item& item : m_items) {
        bool on = item.wanted;
        if (noSwimmer) {
            const auto it = restricted.constFind(item.action->objectName());
            if (it != restricted.constEnd()) on = *it;
        }
        item.action->setEnabled(!m_busy && item.available && on);
    }
}

void frmMDI::ActivateMainMenu(bool TurnOn) {
    const bool on = TurnOn;
    const QString file = QStringLiteral("mnuFile");
    setItem(file, 0, true);
    setItem(file, 1, true);
    setItem(file, 2, true);
    setItem(file, 3, on);
    setItem(file, 5, on);
    setItem(file, 6, true);
    setItem(QStringLiteral("mnuFiles"), true);
    setItem(QStringLiteral("mnuOptions"), on);
    setItem(QStringLiteral("mnuAthlete"), on);
    setItem(QStringLiteral("mnuGoals"), on);
    setItem(QStringLiteral("mnuHealth"), on);
    setItem(QStringLiteral("mnuResults"), on);
    setItem(QStringLiteral("mnuMeets"), on);
    setItem(QStringLiteral("mnuStandards"), on);
    setItem(QStringLiteral("mnuReports"), on);
    setItem(QStringLiteral("mnuInternet"), on);
    setItem(QStringLiteral("mnuHelps"), true);
    setItem(QStringLiteral("mnuWkmgr"), on);
    setItem(QStringLiteral("mnuWkWorkoutSetup"), on);
    setItem(QStringLiteral("mnuCalendar"), on);
    for (int index : {8, 10, 11, 18, 20})
        setItem(file, index, on);
    setItem(QStringLiteral("mnuTeam"), on);
    for (int index : {0, 3, 4})
        setItem(QStringLiteral("mnuPref"), index, on);
    setItem(QStringLiteral("mnuFavorites"), on);
    setItem(QStringLiteral("mnuCodes"), on);
    setItem(QStringLiteral("mnuConvert"), on);
    applyMenuState();
}

void frmMDI::ActivateMenuForNoAthletes() {
    for (const Setting& s : kNoSwimmerMenus)
        setItem(QString::fromLatin1(s.name), s.index, s.on);
    applyMenuState();
}

void frmMDI::EnableMainMenus(bool On) {
    for (const char* name : {"mnuOptions", "mnuAthlete", "mnuCalendar", "mnuMeets", "mnuStandards",
                             "mnuHealth", "mnuGoals", "mnuReports", "mnuWkmgr"})
        setItem(QString::fromLatin1(name), On);
    applyMenuState();
}

void frmMDI::EnableDatabaseMenus(bool On) {
    const Session& s = m_workspace.session();
    const QString file = QStringLiteral("mnuFile");
    for (int index : {5, 6, 7, 8, 10, 11, 13, 14, 18})
        setItem(file, index, On);
    setItem(file, 5, On && !s.gDemoOpen);
    setItem(file, 6, !s.gDemoOpen);
    if (!s.gDBOpen) {
        setItem(file, 12, true);
        setItem(file, 20, false);
    }
    for (const char* name : {"mnuCalendar", "mnuResults", "mnuGoals", "mnuHealth"})
        setItem(QString::fromLatin1(name), On);
    applyMenuState();
}

void frmMDI::setMenuItemEnabled(const QString& name, int index, bool on) {
    setItem(name, index, on);
    applyMenuState();
}

void frmMDI::setBusy(bool busy) {
    m_busy = busy;
    applyMenuState();
}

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

bool frmMDI::hasHandler(const QString& name, int index) {
    for (const Handler& h : handlers())
        if (name == QLatin1String(h.name)) return index >= 0 ? h.forElement != nullptr : h.forItem != nullptr;
    return false;
}

void frmMDI::runCommand(const Item& item) {
    if (!item.available || m_busy) return;
    const int index = item.entry.index;
    for (const Handler& h : handlers()) {
        if (item.entry.name != QLatin1String(h.name)) continue;
        if (index >= 0 && h.forElement) (this->*h.forElement)(index);
        else if (index < 0 && h.forItem) (this->*h.forItem)();
        return;
    }
}

void frmMDI::setSwimmerCaption() {
    const QString& name = m_workspace.session().gAthleteName;
    m_workspace.setCaption(name.isEmpty() ? QString() : QStringLiteral("KVR-E for ") + name);
}

// ---------------------------------------------------------------------------------------------
// Background picture

void frmMDI::buildBackground() {
    PicRVII = new QFrame(m_mdi->viewport());
    PicRVII->setObjectName(QStringLiteral("PicRVII"));
    PicRVII->setFrameShape(QFrame::NoFrame);
    ImgRVII = new QLabel(PicRVII);
    ImgRVII->setObjectName(QStringLiteral("ImgRVII"));
    ImgRVII->setAlignment(Qt::AlignCenter);
    lblOrvane = new QLabel(QStringLiteral("Orvane's KVR ENCORE"), PicRVII);
    lblOrvane->setObjectName(QStringLiteral("lblOrvane"));
    lblOrvane->setAlignment(Qt::AlignCenter);
    QFont font = lblOrvane->font();
    font.setPointSize(28);
    font.setBold(true);
    lblOrvane->setFont(font);
    // A dark band keeps the name readable over any picture.
    lblOrvane->setStyleSheet(QStringLiteral("color: white; background: rgba(8, 34, 68, 170);"
                                            " border-radius: 12px; padding: 10px 32px;"));
    PicRVII->lower();
    // The program's own picture, from the program folder when it is installed there, so that the
    // swimmer's choice that follows finds it shown already.
    const QString installed = AppPaths::findNoCase(AppPaths::programFolder(), kDefaultPicture);
    m_pictureFile = QFileInfo(installed).isFile() ? installed : kDesignPicture;
    m_pictureStamp = QFileInfo(m_pictureFile).lastModified();
    m_picture.load(m_pictureFile);
    m_mdi->viewport()->installEventFilter(this);
}

int frmMDI::PictureBoxWidth(int windowWidthTwips) {
    return windowWidthTwips > kFullWidthLimit ? windowWidthTwips - kPictureMargin : windowWidthTwips;
}

void frmMDI::ShowPicture() {
    const QString folder = AppPaths::programFolder();
    QString file;
    // The swimmer's own picture, kept under the swimmer's key.
    if (m_workspace.session().gAthlete != 0) {
        const QString own = athletes::AthletePicturePath(m_workspace.session(), m_workspace.session().gAthlete);
        if (QFileInfo(own).isFile()) file = own;
    }
    // Else a picture named by the first name in the program folder: the name comes from what the
    // user typed, so without separators and points it stays a plain file name there.
    const QString first = basUtil::RemoveBadCharacters(m_workspace.session().gAthleteFirst);
    if (file.isEmpty() && !first.trimmed().isEmpty()) {
        const QString candidate = AppPaths::findNoCase(folder, first + QStringLiteral(".bmp"));
        if (QFileInfo(candidate).isFile()) file = candidate;
    }
    if (file.isEmpty()) {
        const QString fallback = AppPaths::findNoCase(folder, kDefaultPicture);
        if (QFileInfo(fallback).isFile()) file = fallback;
    }
    // The picture shown already is not read again (a swimmer change, a child window closing).
    const QDateTime stamp = QFileInfo(file).lastModified();
    QPixmap picture;
    if (!file.isEmpty() && (file != m_pictureFile || stamp != m_pictureStamp) && picture.load(file)) {
        m_picture = picture;
        m_pictureFile = file;
        m_pictureStamp = stamp;
        m_fittedSize = QSize();
        fitImage();
    }
    // The current swimmer may have changed with the picture.
    applyMenuState();
}

void frmMDI::layoutPicture() {
    const double dpi = logicalDpiX();
    const int boxWidth = twipsToPixels(PictureBoxWidth(pixelsToTwips(width(), dpi)), dpi);
    const QWidget* viewport = m_mdi->viewport();
    const int left = std::max(0, (viewport->width() - boxWidth) / 2);
    const int top = boxWidth < width() ? left : 0;
    PicRVII->setGeometry(left, top, boxWidth, std::max(0, viewport->height() - 2 * top));
    fitImage();
}

void frmMDI::fitImage() {
    const QSize box = PicRVII->size();
    ImgRVII->setGeometry(0, 0, box.width(), box.height());
    // Scaled once per picture and box size.
    if (!m_picture.isNull() && !box.isEmpty() && box != m_fittedSize) {
        m_fittedSize = box;
        // Fill the box, cutting what overhangs on the longer side evenly.
        const QPixmap scaled =
            m_picture.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        ImgRVII->setPixmap(scaled.copy((scaled.width() - box.width()) / 2,
                                       (scaled.height() - box.height()) / 2, box.width(), box.height()));
    }
    const QSize label = lblOrvane->sizeHint().boundedTo(box);
    lblOrvane->setGeometry((box.width() - label.width()) / 2, box.height() / 8, label.width(),
                           label.height());
}

// ---------------------------------------------------------------------------------------------
// Child windows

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

// ---------------------------------------------------------------------------------------------
// Wait window and status texts

frmWait* frmMDI::waitWindow() {
    if (!m_wait) {
        m_wait = new frmWait(this);
        m_wait->adjustSize();
        m_wait->move(mapToGlobal(rect().center()) - m_wait->rect().center());
    }
    return m_wait;
}

void frmMDI::unloadWait() {
    if (m_wait) {
        m_wait->hide();
        m_wait->deleteLater();
        m_wait = nullptr;
    }
}

void frmMDI::showStatus(const QString& text) {
    if (m_wait && m_wait->isVisible()) {
        m_wait->SSPWait->setText(text);
        m_wait->SSPWait->repaint();
    } else {
        statusBar()->showMessage(text);
    }
    // Paint the text now; the user's input waits until the operation is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------------------------------------
// Events

void frmMDI::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutPicture();
}

bool frmMDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize) layoutPicture();
    return QMainWindow::eventFilter(watched, event);
}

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
// Menu commands. An item whose command is not available is disabled, so its handler is not reached.

void frmMDI::mnuFile_Click(int index) {
    switch (index) {
    case 0: // Open/New
        Startup::OpenNewDatabase(m_workspace, *this, false);
        Startup::AfterDatabaseChange(m_workspace, *this);
        break;
    case 1: // Open Demo Database
        if (basUtil::OpenDemoFromMenu(m_workspace.session(), demoDatabaseHooks(this)))
            Startup::AfterDatabaseChange(m_workspace, *this);
        break;
    case 2: // Convert: the converter takes over; this program ends without the exit question
        if (FileMenu::StartConverter([this] { closeForExit(false); },
                                     [this](const QString& program) { return m_links->startProgram(program); },
                                     m_links->programPath(QStringLiteral("KVR-ECONVERT"))))
            endProgram();
        break;
    case 3: // Install KVR-E Mobile
        FileMenu::InstallMobile();
        break;
    case 5: // Backup
        backupCommand(0);
        break;
    case 6: // Restore
        restoreCommand(6);
        break;
    case 7: { // Unzip File
        frmUnZip window(workspace(), this);
        window.exec();
        break;
    }
    case 13: // Install Update: after a report the program is restarted first
        if (FileMenu::UpdateCheck(m_workspace.session(), [this] { return close(); })) restoreCommand(13);
        break;
    case 14: // Create Update
        backupCommand(1);
        break;
    case 8: // Repair/Compact Database
        FileMenu::RepairCompactDatabase(*this);
        m_workspace.showStateCaption();
        break;
    case 18: { // Journal
        frmJourn journal(workspace(), this);
        journal.exec();
        break;
    }
    case 20: // Login
        showSwimmerChoice();
        break;
    case 21: // Exit: the shutdown road; when the user stays, the caption is set again
        if (!close()) setSwimmerCaption();
        break;
    default: // separators, submenu headers and any other index do nothing
        break;
    }
}

void frmMDI::mnuLastFile_Click(int index) {
    if (QAction* item = menuItem(QStringLiteral("mnuLastFile"), index))
        Startup::OpenRecentDatabase(m_workspace, *this, item->data().toString());
}
void frmMDI::mnuImport_Click(int index) {
    if (index == 0) showImportWindow(false);
    if (index == 1) {
        frmRVOInfo info(this);
        info.exec();
        if (!info.Canceled()) showImportWindow(false, true);
    }
    if (index == 2) {
        if (basUtil::HasPdbImport())
            frmPalmImport(workspace(), this).exec();
        else
            MsgBox(FileMenu::HandheldImportMissingText(), mb::OKOnly);
    }
    if (index == 3) {
        frmImpEv window(workspace(), this);
        window.exec();
    }
}
void frmMDI::mnuWkImpWorkouts_Click() {
    if (auto* planner = findChildWindow<frmWorkout>()) return planner->ImportWorkouts();
    frmWorkoutImportWorkouts window(workspace(), this);
    window.exec();
}
void frmMDI::mnuExport_Click(int index) {
    if (index == 9) {
        if (basUtil::HasPdbDev())
            frmPalm(workspace(), this).exec();
        else
            MsgBox(FileMenu::HandheldExportMissingText(), mb::OKOnly);
        return;
    }
    if (index == 2) {
        frmExpEnt(workspace(), this).exec();
    } else if (index == 3 || index == 4) {
        frmExpRes window(workspace(), this);
        window.forBest = index == 4;
        window.exec();
    }
}
void frmMDI::mnuAthlete_Click() { showAthleteList(); }

void frmMDI::showAthleteList() { openChild<frmAthlete>(); }

void frmMDI::openAthleteList() { showAthleteList(); }

void frmMDI::openSystemOptions() {
    frmSystem dialog(m_workspace, this);
    dialog.exec();
}

void frmMDI::openUpdatePage() { openBrowser(); }

void frmMDI::openBrowser() {
    if (!m_browsers) {
        m_links->open(updatePageUrl());
        return;
    }
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmKVRBrowser")) return bringForward(sub->widget());
    QWidget* browser = m_browsers->createBrowser(
        m_workspace, this, [this](const QString& version) { installPreparedUpdate(version); });
    // None when the browser could not be made (it has said why).
    if (browser) showChild(browser);
}

// Backup (0) or Create Update (1); a backup leaves the database closed, so it is opened again with
// its swimmer.
void frmMDI::backupCommand(int mode) {
    Session& s = m_workspace.session();
    const QString path = s.gDBPath;
    const qint32 athlete = s.gAthlete;
    {
        frmBackup window(m_workspace, this);
        window.Backup = mode;
        window.exec();
    }
    Startup::ReopenAfterFileWork(m_workspace, *this, path, athlete);
}

void frmMDI::showWait(bool shown) {
    if (shown)
        waitWindow()->show();
    else
        unloadWait();
}

// Restore (6) or Install Update (13). After a restore the database of gDBPath is opened and, with
// no swimmer current, the swimmer chosen.
void frmMDI::restoreCommand(int mode) {
    Session& s = m_workspace.session();
    QString version;
    update::UpdateTargets targets;
    bool prepared = false;
    {
        frmRestore window(m_workspace, this);
        window.Backup = mode;
        if (m_updateTargets) window.setUpdateTargets(*m_updateTargets);
        window.exec();
        prepared = mode == 13 && window.updatePrepared();
        version = window.updateVersion();
        targets = window.updateTargets();
    }
    if (prepared) return finishUpdate(version, targets);
    if (mode == 13) return;
    if (!m_workspace.isOpen() && !s.gDBPath.isEmpty()) Startup::OpenNewDatabase(m_workspace, *this, true);
    Startup::AfterDatabaseChange(m_workspace, *this);
}

void frmMDI::setUpdateTargets(const update::UpdateTargets& targets) {
    m_updateTargets = std::make_unique<update::UpdateTargets>(targets);
}

void frmMDI::installPreparedUpdate(const QString& version) { finishUpdate(version, update::CurrentTargets()); }

void frmMDI::finishUpdate(const QString& version, const update::UpdateTargets& targets) {
    // The databases are closed and the open one recorded as at any exit; then the swap.
    closeForExit();
    if (update::ApplyPreparedUpdate(targets))
        MsgBox(QStringLiteral("KVR-E ") + version + QStringLiteral(" has been installed.") + QLatin1Char('\r') +
                   QStringLiteral("Start KVR-E again to use it."),
               mb::OKOnly);
    endProgram();
}

void frmMDI::chooseSwimmer() {
    frmLogin login(m_workspace, this);
    login.Show();
}

void frmMDI::mnuTeam_Click() {
    frmTeamMaint dialog(workspace(), this);
    dialog.exec();
}

void frmMDI::mnuPref_Click(int index) {
    switch (index) {
    case 0: { // System Preferences
        frmSystem dialog(workspace(), this);
        dialog.exec();
        break;
    }
    case 3: { // Report Preferences
        frmReptPref dialog(workspace(), this);
        dialog.exec();
        break;
    }
    case 4: { // Directory Preferences
        frmDirectories dialog(workspace(), this);
        dialog.exec();
        break;
    }
    default:
        break;
    }
}
void frmMDI::mnuFavorites_Click() {
    frmFav favorites(workspace(), this);
    favorites.exec();
}
void frmMDI::mnuCodes_Click() {
    frmCodes codes(workspace(), this);
    codes.exec();
}
void frmMDI::mnuConvert_Click() {
    frmConvt convert(workspace(), this);
    convert.exec();
}
// The workout setups: an open planner runs them itself so that its lists and lines follow.
void frmMDI::mnuWkStartParam_Click() {
    if (auto* planner = findChildWindow<frmWorkout>()) return planner->StartParameters();
    frmWorkoutStartParam dialog(workspace(), this);
    dialog.exec();
}
void frmMDI::runWorkoutCodeSetup(const QString& kind) {
    if (auto* planner = findChildWindow<frmWorkout>()) return planner->CodeSetup(kind);
    if (kind == QLatin1String("E")) {
        frmWorkoutSetupEnergy window(workspace(), this);
        window.exec();
    } else {
        frmWorkoutSetupStokeCat window(workspace(), kind, this);
        window.exec();
    }
}
void frmMDI::mnuWkSetDesc_Click() { runWorkoutCodeSetup(QStringLiteral("D")); }
void frmMDI::mnuWkEnergyCat_Click() { runWorkoutCodeSetup(QStringLiteral("E")); }
void frmMDI::mnuWkStrokeCat_Click() { runWorkoutCodeSetup(QStringLiteral("C")); }
void frmMDI::mnuWkWorkCat_Click() { runWorkoutCodeSetup(QStringLiteral("T")); }
void frmMDI::mnuCalendar_Click() { openChild<frmCalendar>(); }
void frmMDI::mnuResults_Click() {
    if (auto* open = findChildWindow<frmResults>()) return bringForward(open);
    auto* list = new frmResults(workspace());
    QMdiSubWindow* sub = showChild(list);
    connect(sub, &QObject::destroyed, this, [this] { ShowPicture(); });
}
void frmMDI::mnuMeets_Click() {
    if (auto* open = findChildWindow<frmMeets>()) return bringForward(open);
    auto* list = new frmMeets(workspace());
    QMdiSubWindow* sub = showChild(list);
    connect(sub, &QObject::destroyed, this, [this] { ShowPicture(); });
}
void frmMDI::mnuGoal_Click(int index) {
    static const char* const courses[] = {"Y", "S", "L"};
    if (index < 0 || index > 2) return;
    const QString course = QString::fromLatin1(courses[index]);
    // An open goals window takes the course and reads it when it comes forward.
    auto* goals = openChild<frmGoals>([course](frmGoals& w) { w.CurrCourse = course; });
    if (goals) goals->Form_Activate();
}
void frmMDI::mnuHealth_Click() {
    frmHealth log(workspace(), this);
    log.exec();
}

void frmMDI::mnuStandard_Click(int index) {
    switch (index) {
    case 0: // the standards browser
        if (frmStan* open = findChildWindow<frmStan>()) bringForward(open);
        else showChild(new frmStan(workspace()));
        break;
    case 1: { // Import Standards
        frmImpSt window(workspace(), this);
        if (window.OpenStandardFile()) window.exec();
        break;
    }
    case 2: { // Export Standards
        frmExStd window(workspace(), this);
        window.exec();
        break;
    }
    default: break;
    }
}
void frmMDI::mnuWkmgr_Click() { openChild<frmWorkout>(); }
void frmMDI::mnuAdminRpt_Click(int index) {
    if (index == 2 && workspace().isOpen()) { // Meets
        frmRptMeets window(workspace(), this);
        window.exec();
    }
    if (index == 4) { // Time Standards
        frmRptStandards window(workspace(), false, 0, this);
        window.exec();
    }
}
void frmMDI::mnuPerfRpt_Click(int index) {
    switch (index) {
    case 0: { // Top Times: a fresh window with no current meet
        workspace().setCurrentMeet(0);
        frmRptTopTimes window(workspace(), nullptr, this);
        window.exec();
        break;
    }
    case 2: { // Meet Results
        frmRptMeet window(workspace(), false, false, nullptr, this);
        window.exec();
        break;
    }
    case 4: { // Meet Entries
        frmRptMeet window(workspace(), true, true, nullptr, this);
        window.exec();
        break;
    }
    default: break;
    }
}
void frmMDI::mnuWkRptLogBook_Click() { frmWorkoutRptLogBook::showLogBook(m_workspace, this); }
void frmMDI::mnuWkRptWorkoutStats_Click() { frmWorkoutRptStats::showStats(m_workspace, this); }
void frmMDI::mnuReport_Click(int index) {
    if (index == 4 && workspace().isOpen()) { // Memorized Reports: closes at once when none is memorised
        frmRptCustom window(workspace(), this);
        if (window.Activate()) window.exec();
    }
    if (index == 5) showImportWindow(true);
}

// The import window, modal, for an import or a file report; a fresh instance each time.
void frmMDI::showImportWindow(bool forReports, bool forRVO) {
    frmImpPX window(workspace(), this);
    window.forReports = forReports;
    window.forRVO = forRVO;
    window.exec();
}
void frmMDI::mnuInternet_Click() { openBrowser(); }

void frmMDI::mnuHelp_Click(int index) {
    switch (index) {
    case 0: // Contents
        basErrors::ShowHelpTopic(this);
        break;
    case 1: { // Release Notes: their page when the help has one, else the contents
        basErrors::ShowHelpTopic(this);
        const QString notes = AppPaths::programFile(QStringLiteral("help/releasenotes.html"));
        if (QFileInfo::exists(notes))
            HelpWindow::instance(this)->browser()->setSource(QUrl::fromLocalFile(notes));
        break;
    }
    case 2: {
        frmHelpAbout about(m_workspace, this);
        about.exec();
        break;
    }
    case 3: {
        frmTechSupport support(this);
        support.exec();
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

namespace {

// The text of a menu item shows a path as it is: "&" is no access key there.
QString menuText(const QString& path) {
    QString text = path;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void frmMDI::Form_Activate() {
    ++m_activationCount;
    if (m_firstActivation) {
        m_firstActivation = false;
        Startup::RunStart(m_workspace, *this);
        m_ready = true;
        emit ready();
        return;
    }
    // The swimmer choice belongs to the start and to a change of database; later activations
    // only set the database menus again (the no-swimmer menus stay while there is no swimmer).
    EnableDatabaseMenus(!m_workspace.session().gDBPath.isEmpty());
}

void frmMDI::runSetupWindow(Workspace& workspace, bool fromOpen) {
    frmSetup setup(workspace, this, this);
    setup.FromOpen = fromOpen;
    setup.Show();
}

QString frmMDI::defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

void frmMDI::showSwimmerChoice() {
    try {
        chooseSwimmer();
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmMDI.mnuFile_Click"), basErrors::toError(e), false);
    }
    applyMenuState();
}

// The menus after a swimmer choice: all of them with a swimmer, else those of a database without
// swimmers with Athletes usable.
void frmMDI::showSwimmerMenus() {
    if (m_workspace.session().gAthlete != 0) {
        ActivateMainMenu(true);
        setItem(QStringLiteral("mnuFile"), 20, m_workspace.session().gAthleteCount != 1);
        applyMenuState();
    } else {
        ActivateMenuForNoAthletes();
        setMenuItemEnabled(QStringLiteral("mnuAthlete"), -1, true);
    }
    ShowPicture();
}

void frmMDI::showRecentList(const basUtil::RecentDatabaseList& list) {
    if (QAction* separator = menuItem(QStringLiteral("mnuFile"), 22)) separator->setVisible(list.showSeparator);
    for (int k = 0; k < 5; ++k) {
        QAction* item = menuItem(QStringLiteral("mnuLastFile"), k);
        if (!item) continue;
        // Items beyond the list are hidden, so none names a file that has left the list.
        const bool shown = k < list.files.size();
        item->setText(shown ? menuText(list.files.at(k)) : QString());
        item->setData(shown ? list.files.at(k) : QString());
        item->setVisible(shown);
    }
}

// ---------------------------------------------------------------------------------------------
// Shutdown

bool frmMDI::Form_QueryUnload() {
    Session& s = m_workspace.session();
    if (s.gAthleteCount > 1) {
        if (!m_exitDialog) m_exitDialog = new frmExit(this);
        m_exitDialog->exec();
        const quint8 choice = m_exitDialog->Login;
        if (choice == 2) return true; // the dialog is kept with its choice
        delete m_exitDialog;
        if (choice == 1) {
            showSwimmerChoice();
            return true;
        }
    } else if (MsgBox(QStringLiteral("Exit Orvane's KVR ENCORE?"), mb::YesNo, QStringLiteral("Orvane's KVR ENCORE")) ==
               MsgResult::No) {
        return true;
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

void frmMDI::closeChildWindows() {
    m_mdi->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace kvr
