/*
 * Builds the menu and tool buttons of a set window and later fits them into its form. Both offer
 * the caller's add, edit and remove callbacks, so a menu command and its button do the same thing.
 * The work is split in two because the widgets are made before the form is set up, while placing
 * them needs the form's layouts.
 */
#include "ui/workouts/MemorisedSetBar.h"

#include "platform_gui/help/HelpWindow.h"
#include "ui/widgets/ToolButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QMenuBar>
#include <QToolBar>

namespace kvr {

MemorisedSetBar makeMemorisedSetBar(QDialog* dialog, const std::function<void()>& add,
                                    const std::function<void()>& edit, const std::function<void()>& remove) {
    MemorisedSetBar bar;
    bar.menu = new QMenuBar(dialog);
    // Keeps the menu inside the dialog on platforms that would move it to a system-wide menu bar.
    bar.menu->setNativeMenuBar(false);
    addCommand(bar.menu, dialog, "mnuAdd", "&Add", add);
    addCommand(bar.menu, dialog, "mnuEdit", "&Edit", edit);
    addCommand(bar.menu, dialog, "mnuDelete", "&Delete", remove);
    addCommand(bar.menu, dialog, "mnuHelp", "&Help", [dialog] { basErrors::ShowHelpTopic(dialog); });

    bar.tools = makeToolButtons(
        dialog, {{0, QStringLiteral("Add"), QStringLiteral("Add Set"), QStyle::SP_FileDialogNewFolder, add},
                 {1, QStringLiteral("Edit"), QStringLiteral("Edit Highlighted Set"),
                  QStyle::SP_FileDialogDetailedView, edit},
                 {2, QStringLiteral("Delete"), QStringLiteral("Delete Highlighted Set"), QStyle::SP_TrashIcon,
                  remove},
                 {6, QStringLiteral("Exit"), QStringLiteral("Exit this Form"), QStyle::SP_DialogCloseButton,
                  [dialog] { dialog->reject(); }, true}});
    bar.tools->setMinimumWidth(bar.tools->sizeHint().width()); // all four buttons stay visible
    return bar;
}

void placeMemorisedSetBar(const MemorisedSetBar& bar, QDialog* dialog, QWidget* strip) {
    // The dialog must have its layout by now, as the pointer is used unchecked.
    dialog->layout()->setMenuBar(bar.menu);
    // The buttons are inserted only when the strip has a horizontal or vertical box layout.
    if (auto* row = qobject_cast<QBoxLayout*>(strip->layout())) row->insertWidget(0, bar.tools);
}

} // namespace kvr
