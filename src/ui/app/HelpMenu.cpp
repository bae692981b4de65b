/*
 * Opens the help topics, the release notes or one of the help windows for the chosen Help menu
 * item.
 */
#include "ui/app/MenuCommands.h"

#include "core/app/basErrors.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/app/frmHelpAbout.h"
#include "ui/app/frmTechSupport.h"

namespace kvr::HelpMenu {

void open(Workspace& workspace, QWidget* parent, Menu::Help::Item index) {
    switch (index) {
    case Menu::Help::Contents:
        basErrors::ShowHelpTopic(parent);
        return;
    case Menu::Help::ReleaseNotes: // the page of what this version does
        basErrors::ShowHelpPage(parent, QStringLiteral("releasenotes"));
        return;
    case Menu::Help::About: return runMenuDialog<frmHelpAbout>(workspace, parent);
    // The braces give support a scope of its own; without them the jump to default would cross its
    // initialisation and not compile.
    case Menu::Help::TechSupport: {
        frmTechSupport support(parent);
        support.exec();
        return;
    }
    default: return;
    }
}

} // namespace kvr::HelpMenu
