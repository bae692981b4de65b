/*
 * Lets the user choose the date for a workout's copy, with a fresh answer each time the dialog is
 * shown. The caller sets WorkoutNumber before showing it and reads Accept and TodaysDate after it
 * closes.
 */
#include "ui/workouts/frmWorkoutSaveAs.h"

#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui_frmWorkoutSaveAs.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kvr {

frmWorkoutSaveAs::frmWorkoutSaveAs(QWidget* parent) : QDialog(parent), m_ui(new Ui::frmWorkoutSaveAs) {
    m_ui->setupUi(this);
    nameArrays(this);
    basDKUtil::LayoutButtonBar(*this);
    connect(m_ui->cmdSave__0, &QPushButton::clicked, this, &frmWorkoutSaveAs::ok);
    connect(m_ui->cmdSave__1, &QPushButton::clicked, this, &QDialog::reject);
    acceptOnEnter(m_ui->cmdSave__0);
    installHelpKey(this);
}

frmWorkoutSaveAs::~frmWorkoutSaveAs() = default;

void frmWorkoutSaveAs::showEvent(QShowEvent* event) {
    // A dialog shown again may still hold true from an earlier save, and Cancel does not reset it,
    // so without this a cancelled second show would read as accepted.
    m_accept = false;
    m_ui->lblTitle->setText(QStringLiteral("Save Workout  # %1  As").arg(WorkoutNumber));
    m_ui->optDate__0->setChecked(true);
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this);
    basDKUtil::PositionForm(*this, 0.3f, 0.45f);
}

void frmWorkoutSaveAs::ok() {
    m_accept = true;
    m_today = m_ui->optDate__0->isChecked();
    accept();
}

} // namespace kvr
