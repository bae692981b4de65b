#include "ui/app/MenuCommands.h"

#include "core/app/AppPaths.h"
#include "core/app/basErrors.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/app/frmHelpAbout.h"
#include "ui/app/frmTechSupport.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace kvr::HelpMenu {

void open(Workspace& workspace, QWidget* parent, int index) {
    switch (index) {
    case 0: // Contents
        basErrors::ShowHelpTopic(parent);
        return;
    case 1: { // Release Notes: their page when the help has one, else the contents
        basErrors::ShowHelpTopic(parent);
        const QString notes = AppPaths::programFile(QStringLiteral("help/releasenotes.html"));
        if (QFileInfo::exists(notes)) HelpWindow::instance(parent)->browser()->setSource(QUrl::fromLocalFile(notes));
        return;
    }
    case 2: return runMenuDialog<frmHelpAbout>(workspace, parent);
    case 3: {
        frmTechSupport support(parent);
        support.exec();
        return;
    }
    default: return;
    }
}

} // namespace kvr::HelpMenu
