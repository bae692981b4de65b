#include "ui/workouts/MemorisedSetBar.h"

#include "platform_gui/help/HelpWindow.h"
#include "ui/widgets/ToolButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace kvr {

MemorisedSetBar makeMemorisedSetBar(QDialog* dialog, const std::function<void()>& add,
                                    const std::function<void()>& edit, const std::function<void()>& remove) {
    MemorisedSetBar bar;
    bar.menu = new QMenuBar(dialog);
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
    dialog->layout()->setMenuBar(bar.menu);
    if (auto* row = qobject_cast<QBoxLayout*>(strip->layout())) row->insertWidget(0, bar.tools);
}

MemorisedSetStrip makeMemorisedSetStrip(QDialog* dialog, const std::function<void()>& add,
                                        const std::function<void()>& edit, const std::function<void()>& remove) {
    const MemorisedSetBar bar = makeMemorisedSetBar(dialog, add, edit, remove);
    MemorisedSetStrip strip;
    strip.menu = bar.menu;
    strip.strip = new QWidget(dialog);
    strip.strip->setObjectName(QStringLiteral("vsETools"));
    strip.stripLayout = new QHBoxLayout(strip.strip);
    strip.stripLayout->setContentsMargins(0, 0, 0, 0);
    strip.stripLayout->addWidget(bar.tools);
    return strip;
}

QPushButton* addSelectButton(const MemorisedSetStrip& bar, const QString& hint, const QString& hintName) {
    auto* select = new QPushButton(QStringLiteral("&Select"), bar.strip);
    select->setObjectName(QStringLiteral("cmdAccept"));
    select->setToolTip(QStringLiteral("Select Highlighted Set"));
    select->setAutoDefault(false);
    bar.stripLayout->addWidget(select);
    auto* label = new QLabel(hint, bar.strip);
    label->setObjectName(hintName);
    bar.stripLayout->addWidget(label);
    bar.stripLayout->addStretch();
    return select;
}

} // namespace kvr
