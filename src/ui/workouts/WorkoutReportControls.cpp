#include "ui/workouts/WorkoutReportControls.h"

#include "core/services/Workspace.h"
#include "core/workouts/engine/GroupSelection.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "core/workouts/reports/WorkoutReportSetup.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/frmWorkoutGroupsSelect.h"
#include "ui/widgets/DialogKeys.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

namespace kvr {

void wireReportUsers(QRadioButton* selected, QPushButton* button, const std::function<void()>& choose) {
    QObject::connect(button, &QPushButton::clicked, button, choose);
    QObject::connect(selected, &QRadioButton::clicked, selected, choose);
}

void wireReportButtons(QDialog* dialog, QPushButton* ok, QPushButton* cancel, const std::function<void()>& create) {
    QObject::connect(ok, &QPushButton::clicked, dialog, create);
    // "Create Report" is the main action: Enter in a field runs it.
    acceptOnEnter(ok);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    installHelpKey(dialog);
}

void chooseReportUsers(Workspace& ws, QRadioButton* selected, XArrayObject& users, QWidget* parent) {
    if (!selected->isChecked()) selected->setChecked(true);
    const QString path = basDKReports::LoadReportUsers(ws.database(), ws.session(), users);
    frmWorkoutGroupsSelect groups(users, 5, parent);
    groups.exec();
    if (!groups.Accept()) return;
    users = groups.GrpNew_();
    // The choice holds for this window even when the file that keeps it for later cannot be written.
    if (QString failure; !basDKUtil::SaveGroupSelection(users, path, &failure))
        MsgBox(basDKUtil::files::notSavedMessage("The group selection", failure));
}

} // namespace kvr
