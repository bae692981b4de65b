#include "ui/app/frmSetup.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/app/Session.h"
#include "core/app/StatusText.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SystemDatabase.h"
#include "core/schema/Upgrade.h"
#include "platform/grid/Twips.h"
#include "platform/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/frmMDI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace kvr {

namespace {

// Runs one statement of the window's work; a failure is skipped and the next statement runs.
template <class F> void ignoringErrors(F&& statement) {
    try {
        statement();
    } catch (const std::exception&) {
    }
}

void letEventsThrough() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

QLabel* frameText(QWidget* parent, const QString& text, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

frmSetup::frmSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("KVR-E"));
    setWindowModality(Qt::ApplicationModal);
    installHelpKey(this);

    SSPanel1 = new QLabel(QStringLiteral("Setting Up Database for KVR-E"), this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    SSPanel1->setMinimumHeight(twipsToPixels(495, logicalDpiY()));

    SSFRVII = new QFrame(this);
    SSFRVII->setObjectName(QStringLiteral("SSFRVII"));
    SSFRVII->setFrameShape(QFrame::StyledPanel);
    auto* texts = new QVBoxLayout(SSFRVII);
    texts->addWidget(frameText(SSFRVII, QStringLiteral("You have two ways to enter information into your KVR-E Database:"), true));
    texts->addWidget(frameText(
        SSFRVII, QStringLiteral("1. Click on 'File' then 'Open/New' Database and enter a Database name.  Then enter your "
                                "Family's Swimmers (up to 4), their administrative information and meet results.")));
    texts->addWidget(frameText(
        SSFRVII,
        QStringLiteral("2. Click on 'File' then 'Convert KVR Database to New KVR-E format' if you have the original "
                       "version of KVR.")));
    texts->addWidget(frameText(SSFRVII, QStringLiteral("Please follow the steps in the OnLine Help under:")));
    texts->addWidget(frameText(SSFRVII, QStringLiteral("\"What to Do First\""), true));
    texts->addWidget(frameText(SSFRVII, QStringLiteral("You are now ready to setup your Database.")));
    texts->addWidget(frameText(SSFRVII, QStringLiteral("Enjoy your new Orvane Product!")));
    texts->addWidget(frameText(SSFRVII, QStringLiteral("The Orvane Team")));
    SSFRVII->setVisible(false);

    cmdDone = new QPushButton(QStringLiteral("&Done"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    connect(cmdDone, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDone);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1);
    layout->addWidget(SSFRVII);
    layout->addLayout(buttons);
}

void frmSetup::Show() {
    // Status texts of the checks show in the window's panel while it works.
    setStatusSink([this](const QString& text) { setStatus(text); });
    show();
    letEventsThrough();
    Form_Activate();
    if (frmMDI* main = frmMDI::instance())
        main->installStatusSink();
    else
        setStatusSink({});
    if (m_firstRun)
        exec(); // stays until cmdDone
    else
        accept();
    hide();
}

void frmSetup::setStatus(const QString& text) {
    SSPanel1->setText(text);
    SSPanel1->repaint();
    letEventsThrough();
}

void frmSetup::CheckAllTables() {
    setStatus(QStringLiteral("Checking System Tables"));
    bool reports = false;
    ignoringErrors([&] { reports = basSetup::CheckReportTables(true); });
    if (!reports) MsgBox(QStringLiteral("Error checking Report Tables"), mb::OKOnly);
    bool system = false;
    ignoringErrors([&] { system = basSetup::OpenSystemDB(); });
    if (!system) MsgBox(QStringLiteral("Error Checking System Tables"), mb::OKOnly);
}

void frmSetup::Form_Activate() {
    Session& s = session();
    m_firstRun = false;
    if (!FromOpen) {
        ignoringErrors([&] {
            const QFileInfo program(QCoreApplication::applicationFilePath());
            if (program.exists()) s.gRevisionDate = program.lastModified().date();
        });
        CheckAllTables();
        ignoringErrors([&] {
            const basUtil::RecentDatabaseList recent = basUtil::GetLastDatabase();
            if (frmMDI* main = frmMDI::instance()) main->showRecentList(recent);
        });
        // The greeting belongs to the program's start only: opening a database never shows it.
        if (!QFileInfo(AppPaths::dataFolder()).isDir()) {
            firstRun();
            return;
        }
    }
    openDatabase();
}

void frmSetup::firstRun() {
    Session& s = session();
    m_firstRun = true;
    s.gDataDir = AppPaths::dataFolder();
    QDir().mkpath(s.gDataDir);
    CheckAllTables();
    frmMDI* main = frmMDI::instance();
    if (main) main->EnableDatabaseMenus(false);
    const double dpi = logicalDpiX();
    const int width = twipsToPixels(kFirstRunWidthTwips, dpi);
    setMinimumWidth(width);
    setMaximumWidth(width);
    SSFRVII->setVisible(true);
    adjustSize();
    if (main) {
        const QRect frame = main->frameGeometry();
        move(frame.left() + (frame.width() - width) / 2, y());
    }
    // The greeting waits for the user in the window's own loop.
    SSPanel1->setText(QStringLiteral("Welcome to Orvane's KVR ENCORE for Windows"));
}

void frmSetup::openDatabase() {
    Session& s = session();
    if (s.gDBPath.isEmpty()) return;
    setStatus(QStringLiteral("Opening Database..."));
    bool opened = false;
    ignoringErrors([&] { opened = basUtil::OpenLocalDB(); });
    if (!opened) {
        // The database that was open before stays open under its own path.
        if (!s.gDBOpen) s.gDBPath.clear();
        return;
    }
    ignoringErrors([] { basSetup::UpgradeDatabase(); });
    setStatus(QStringLiteral("Applying Favorite Settings..."));
    ignoringErrors([] { basUtil::LoadDatabaseSettings(); });
}

} // namespace kvr
