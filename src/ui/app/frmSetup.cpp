#include "ui/app/frmSetup.h"

#include "core/app/Session.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "core/session/RecentDatabases.h"
#include "core/services/Workspace.h"
#include "ui_frmSetup.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kvr {

namespace {

void letEventsThrough() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

frmSetup::frmSetup(Workspace& workspace, StartupWindows* main, QWidget* parent)
    : QDialog(parent), m_workspace(workspace), m_main(main), m_ui(new Ui::frmSetup) {
    m_ui->setupUi(this);
    installHelpKey(this);
    SSPanel1 = m_ui->SSPanel1;
    SSFRVII = m_ui->SSFRVII;
    cmdDone = m_ui->cmdDone;
    SSPanel1->setMinimumHeight(twipsToPixels(495, logicalDpiY()));
    // The greeting frame shows on the first run only.
    SSFRVII->setVisible(false);
    // The topic's name is a link that opens it.
    connect(m_ui->lblWhatToDoFirst, &QLabel::linkActivated, this,
            [this](const QString& page) { basErrors::ShowHelpPage(this, page); });
    connect(cmdDone, &QPushButton::clicked, this, &QDialog::accept);
}

frmSetup::~frmSetup() = default;

void frmSetup::Show() {
    m_firstRun = false;
    // Status texts of the workspace's operations show in the window's panel while it works.
    const QMetaObject::Connection following = connect(&m_workspace, &Workspace::statusChanged, this, &frmSetup::showStatus);
    show();
    letEventsThrough();
    if (OpenPath.isEmpty())
        Startup::PrepareStart(m_workspace, *this);
    else
        Startup::OpenNamedDatabase(m_workspace, *this, OpenPath);
    disconnect(following);
    if (m_firstRun)
        exec(); // stays until cmdDone
    else
        accept();
    hide();
}

void frmSetup::showStatus(const QString& text) {
    SSPanel1->setText(text);
    SSPanel1->repaint();
    letEventsThrough();
}

void frmSetup::showRecentList(const sessions::RecentDatabaseList& list) {
    if (m_main) m_main->showRecentList(list);
}

void frmSetup::showGreeting() {
    m_firstRun = true;
    const int width = twipsToPixels(kFirstRunWidthTwips, logicalDpiX());
    // The link is laid out only for the greeting: on every other start the frame stays hidden.
    m_ui->lblWhatToDoFirst->setText(
        QStringLiteral("<a href=\"WhatToDoFirst\">\"What to Do First\"</a>"));
    SSFRVII->setVisible(true);
    // The greeting opens at its designed width, as tall as its wrapped texts need there.
    layout()->activate();
    resize(width, hasHeightForWidth() ? heightForWidth(width) : sizeHint().height());
    if (QWidget* main = parentWidget()) {
        const QRect frame = main->frameGeometry();
        move(frame.left() + (frame.width() - width) / 2, y());
    }
    // The greeting waits for the user in the window's own loop.
    SSPanel1->setText(QStringLiteral("Welcome to Orvane's KVR ENCORE for Linux"));
}

void frmSetup::setBusy(bool busy) {
    if (m_main) m_main->setBusy(busy);
}
void frmSetup::chooseSwimmer() {
    if (m_main) m_main->chooseSwimmer();
}
void frmSetup::openAthleteList() {
    if (m_main) m_main->openAthleteList();
}
void frmSetup::openUpdatePage() {
    if (m_main) m_main->openUpdatePage();
}

} // namespace kvr
