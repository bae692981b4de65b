#include "ui/app/frmSetup.h"

#include "core/app/Session.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "core/session/RecentDatabases.h"
#include "core/session/Workspace.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

namespace {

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

frmSetup::frmSetup(Workspace& workspace, StartupWindows* main, QWidget* parent)
    : QDialog(parent), m_workspace(workspace), m_main(main) {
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
    // The topic's name is a link that opens it.
    QLabel* topic = frameText(SSFRVII, QStringLiteral("<a href=\"WhatToDoFirst\">\"What to Do First\"</a>"), true);
    topic->setObjectName(QStringLiteral("lblWhatToDoFirst"));
    topic->setTextFormat(Qt::RichText);
    topic->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(topic, &QLabel::linkActivated, this, [this](const QString& page) { basErrors::ShowHelpPage(this, page); });
    texts->addWidget(topic);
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
    m_firstRun = false;
    // Status texts of the workspace's operations show in the window's panel while it works.
    const QMetaObject::Connection following = connect(&m_workspace, &Workspace::statusChanged, this, &frmSetup::showStatus);
    show();
    letEventsThrough();
    if (!FromOpen)
        Startup::PrepareStart(m_workspace, *this);
    else
        Startup::OpenNamedDatabase(m_workspace, *this, m_workspace.session().gDBPath);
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

void frmSetup::CheckAllTables() { Startup::CheckAllTables(m_workspace, *this); }

void frmSetup::showRecentList(const basUtil::RecentDatabaseList& list) {
    if (m_main) m_main->showRecentList(list);
}

void frmSetup::showGreeting() {
    m_firstRun = true;
    const double dpi = logicalDpiX();
    const int width = twipsToPixels(kFirstRunWidthTwips, dpi);
    setMinimumWidth(width);
    setMaximumWidth(width);
    SSFRVII->setVisible(true);
    adjustSize();
    if (QWidget* main = parentWidget()) {
        const QRect frame = main->frameGeometry();
        move(frame.left() + (frame.width() - width) / 2, y());
    }
    // The greeting waits for the user in the window's own loop.
    SSPanel1->setText(QStringLiteral("Welcome to Orvane's KVR ENCORE for Windows"));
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
