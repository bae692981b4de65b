#include "ui/workouts/frmWorkoutSaveAs.h"

#include "platform_gui/help/HelpKey.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

frmWorkoutSaveAs::frmWorkoutSaveAs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWorkoutSaveAs"));
    setWindowTitle(QStringLiteral("Save As"));
    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTitle);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraLogBook"));
    auto* options = new QVBoxLayout(frame);
    optDate[0] = new QRadioButton(QStringLiteral("Today's Date"), frame);
    optDate[1] = new QRadioButton(QStringLiteral("Workout Date"), frame);
    for (int i = 0; i < 2; ++i) {
        optDate[i]->setObjectName(QStringLiteral("optDate(%1)").arg(i));
        options->addWidget(optDate[i]);
    }
    layout->addWidget(frame);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("vsBottom"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), bar);
    ok->setObjectName(QStringLiteral("cmdSave(0)"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), bar);
    cancel->setObjectName(QStringLiteral("cmdSave(1)"));
    layout->addWidget(bar);
    basDKUtil::LayoutButtonBar(*this);
    connect(ok, &QPushButton::clicked, this, &frmWorkoutSaveAs::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
    setMinimumWidth(280);
}

void frmWorkoutSaveAs::showEvent(QShowEvent* event) {
    m_accept = false;
    lblTitle->setText(QStringLiteral("Save Workout  # %1  As").arg(WorkoutNumber));
    optDate[0]->setChecked(true);
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this);
    basDKUtil::PositionForm(*this, 0.3f, 0.45f);
}

void frmWorkoutSaveAs::ok() {
    m_accept = true;
    m_today = optDate[0]->isChecked();
    accept();
}

} // namespace kvr
