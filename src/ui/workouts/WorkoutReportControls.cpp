#include "ui/workouts/WorkoutReportControls.h"

#include "core/session/Workspace.h"
#include "core/workouts/engine/GroupSelection.h"
#include "core/workouts/reports/WorkoutReportSetup.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/ControlArray.h"
#include "ui/workouts/frmWorkoutGroupsSelect.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

QRadioButton* reportOption(QWidget* owner, const QString& name, int index, const char* caption) {
    auto* b = new QRadioButton(QString::fromLatin1(caption), owner);
    b->setObjectName(arrayName(name, index));
    return b;
}

ReportUsersBox buildReportUsersBox(QGroupBox* box, const std::function<void()>& choose) {
    ReportUsersBox users;
    users.all = reportOption(box, QStringLiteral("optGroup"), 0, "All Users");
    users.selected = reportOption(box, QStringLiteral("optGroup"), 5, "Selected Users");
    users.all->setChecked(true);
    users.button = new QPushButton(QStringLiteral("&Users..."), box);
    users.button->setObjectName(arrayName(QStringLiteral("cmdGrpSubGrp"), 5));
    users.button->setAutoDefault(false);
    QObject::connect(users.button, &QPushButton::clicked, box, choose);
    QObject::connect(users.selected, &QRadioButton::clicked, box, choose);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(users.all);
    layout->addWidget(users.selected);
    layout->addWidget(users.button);
    return users;
}

void wireReportUsers(QRadioButton* selected, QPushButton* button, const std::function<void()>& choose) {
    QObject::connect(button, &QPushButton::clicked, button, choose);
    QObject::connect(selected, &QRadioButton::clicked, selected, choose);
}

void chooseReportUsers(Workspace& ws, QRadioButton* selected, XArrayObject& users, QWidget* parent) {
    if (!selected->isChecked()) selected->setChecked(true);
    const QString path = basDKReports::LoadReportUsers(ws.database(), ws.session(), users);
    frmWorkoutGroupsSelect groups(users, 5, parent);
    groups.exec();
    if (!groups.Accept()) return;
    users = groups.GrpNew_();
    basDKUtil::SaveGroupSelection(users, path);
}

void buildReportButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(QStringLiteral("Create &Report"), dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void layoutReportWindow(QDialog* dialog, QLayout* left, QLayout* right, QPushButton* ok, QPushButton* cancel) {
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(body);
    layout->addLayout(centredRow({ok, cancel}));
    installHelpKey(dialog);
}

} // namespace kvr
