/*
 * Shows a modal welcome text and supplies the callbacks through which the sample database is
 * opened on the main window. The dialog's text is fixed, and its one button closes it. The
 * callbacks build their windows on the stack, so each window lasts for one call, and what the user
 * did there is left in the main window's workspace.
 */
#include "ui/app/frmDemoInfo.h"

#include "core/athletes/CurrentSwimmer.h"
#include "core/app/Session.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/app/frmLogin.h"
#include "ui/app/frmMDI.h"
#include "ui/app/frmSetup.h"
#include "core/services/Workspace.h"
#include "ui_frmDemoInfo.h"

#include <QLabel>
#include <QPushButton>

namespace kvr {

frmDemoInfo::frmDemoInfo(QWidget* parent) : QDialog(parent), m_ui(new Ui::frmDemoInfo) {
    m_ui->setupUi(this);
    installHelpKey(this);
    pnlInfo = m_ui->pnlInfo;
    cmdOK = m_ui->cmdOK;
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Load
    pnlInfo->setText(InfoText());
}

// Defined here, where ui_frmDemoInfo.h makes the type complete, because the unique_ptr must be
// able to delete it.
frmDemoInfo::~frmDemoInfo() = default;

QString frmDemoInfo::InfoText() {
    return QStringLiteral(
               "Welcome to the KVR-E Demo Database.  This database has been pre-loaded with three ") +
           QStringLiteral("swimmers and their associated administrative and performance data, including meet "
                          "results.  You may add a fourth swimmer if you wish and edit ") +
           QStringLiteral("or add new meet results, health data, print reports, graph performances, etc.") +
           QStringLiteral("\n\n") + QStringLiteral("When you exit KVR-E, ") +
           QStringLiteral("changes to the Demo Database will NOT be saved.");
}

services::DemoHooks demoDatabaseHooks(frmMDI* mdi) {
    services::DemoHooks hooks;
    // Without a main window the hooks go back as constructed, with none of the steps below
    // assigned.
    if (!mdi) return hooks;
    // The lambdas keep the bare pointer, so the main window must outlive the hooks.
    hooks.openDatabase = [mdi](const QString& path) {
        frmSetup setup(mdi->workspace(), mdi, mdi);
        setup.OpenPath = path;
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
        StartupWindows& windows = *mdi;
        windows.EnableMainMenus(dbOpen);
        windows.EnableDatabaseMenus(pathSet);
    };
    return hooks;
}

} // namespace kvr
