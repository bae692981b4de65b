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

void open(Workspace& workspace, QWidget* parent, Menu::Help::Item index) {
    switch (index) {
    case Menu::Help::Contents:
        basErrors::ShowHelpTopic(parent);
        return;
    case Menu::Help::ReleaseNotes: { // their page when the help has one, else the contents
        basErrors::ShowHelpTopic(parent);
        const QString notes = AppPaths::programFile(QStringLiteral("help/releasenotes.html"));
        if (QFileInfo::exists(notes)) HelpWindow::instance(parent)->browser()->setSource(QUrl::fromLocalFile(notes));
        return;
    }
    case Menu::Help::About: return runMenuDialog<frmHelpAbout>(workspace, parent);
    case Menu::Help::TechSupport: {
        frmTechSupport support(parent);
        support.exec();
        return;
    }
    default: return;
    }
}

} // namespace kvr::HelpMenu
