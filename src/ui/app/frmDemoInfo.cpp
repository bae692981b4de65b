#include "ui/app/frmDemoInfo.h"

#include "core/session/CurrentSwimmer.h"
#include "core/app/Session.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmMDI.h"
#include "ui/app/frmSetup.h"
#include "core/session/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

frmDemoInfo::frmDemoInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDemoInfo"));
    installHelpKey(this);
    setWindowTitle(QStringLiteral("Demonstration Database"));
    setModal(true);

    // A raised 3D panel holding the welcome text.
    pnlInfo = new QLabel(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setFrameShape(QFrame::Panel);
    pnlInfo->setFrameShadow(QFrame::Raised);
    pnlInfo->setLineWidth(2);
    pnlInfo->setWordWrap(true);
    pnlInfo->setMargin(12);
    pnlInfo->setMinimumWidth(360);
    pnlInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlInfo);
    layout->addLayout(buttons);

    // Load
    pnlInfo->setText(InfoText());
}

QString frmDemoInfo::InfoText() {
    return QStringLiteral(
               "Welcome to the KVR-E Demo Database.  This database has been pre-loaded with three ") +
           QStringLiteral("swimmers and their associated administrative and performance data, including meet "
                          "results.  You may add a fourth swimmer if you wish and edit ") +
           QStringLiteral("or add new meet results, health data, print reports, graph performances, etc.") +
           QStringLiteral("\n\n") + QStringLiteral("When you exit KVR-E, ") +
           QStringLiteral("changes to the Demo Database will NOT be saved.");
}

basUtil::DemoHooks demoDatabaseHooks(frmMDI* mdi) {
    basUtil::DemoHooks hooks;
    if (!mdi) return hooks;
    hooks.openDatabase = [mdi] {
        frmSetup setup(mdi->workspace(), mdi, mdi);
        setup.FromOpen = true;
        setup.Show();
        return mdi->workspace().isOpen();
    };
    hooks.showWelcome = [mdi] {
        frmDemoInfo info(mdi);
        info.exec();
    };
    hooks.chooseSwimmer = [mdi] {
        frmLogin login(mdi->workspace(), mdi);
        login.Show();
    };
    hooks.enableMenus = [mdi](bool dbOpen, bool pathSet) {
        mdi->EnableMainMenus(dbOpen);
        mdi->EnableDatabaseMenus(pathSet);
    };
    return hooks;
}

} // namespace kvr
