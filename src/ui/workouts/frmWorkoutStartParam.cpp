/*
 * Edits the defaults the workout planner starts from. The stored parameters are read into m_params
 * and turned into a form of texts and switches that fills the boxes; on OK the boxes are gathered
 * into a new form and stored together with m_params. Loading therefore has to come before saving,
 * and m_start keeps track of whether it has happened. A refused save leaves the dialog open with
 * the focus on the box concerned.
 */
#include "ui/workouts/frmWorkoutStartParam.h"

#include "core/services/Workspace.h"
#include "core/workouts/editor/StartParamForm.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmWorkoutStartParam.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace kvr {

namespace {

// The whole text must match the pattern, and the patterns used here begin at zero characters, so a
// box may be left empty. The box is the validator's parent and deletes it.
void allowOnly(QLineEdit* box, const QString& allowed) {
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), box));
}

} // namespace

frmWorkoutStartParam::frmWorkoutStartParam(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutStartParam) {
    m_ui->setupUi(this);
    nameArrays(this);
    Ui::frmWorkoutStartParam& ui = *m_ui;
    // Whole numbers only: the planner reads these as numbers each time it opens.
    // As many digits as the line editor's repetitions take.
    for (QLineEdit* e : {ui.txtNumReps__0, ui.txtNumReps__1})
        allowOnly(e, QStringLiteral("[0-9]{0,3}"));
    allowOnly(ui.txtSetDist, QStringLiteral("[0-9]{0,5}"));
    for (QLineEdit* e : {ui.txtRestPeriod__0, ui.txtRestPeriod__1}) {
        allowOnly(e, QStringLiteral("[: 0-9]{0,5}"));
        // Tidies the rest text when the user leaves the box, so the form that will be saved is
        // visible before OK is pressed.
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(workouts::NormaliseRestText(e->text())); });
    }
    // Enter in a box moves on; the move ends on OK, where Enter saves.
    for (QLineEdit* e : {ui.txtStartTime, ui.txtRestPeriod__0, ui.txtNumReps__0, ui.txtSetDist,
                         ui.txtRestPeriod__1, ui.txtNumReps__1, ui.txtDesc})
        enterMovesOn(e);
    basDKUtil::LayoutButtonBar(*this);
    connect(ui.cmdSave__0, &QPushButton::clicked, this, &frmWorkoutStartParam::save);
    acceptOnEnter(ui.cmdSave__0);
    connect(ui.cmdSave__1, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

frmWorkoutStartParam::~frmWorkoutStartParam() = default;

// m_params stays filled after this, because save passes it back along with the edited form.
void frmWorkoutStartParam::load() {
    basDKUtil::LoadStartParams(m_ws.session(), m_params);
    const workouts::StartParamForm f = workouts::StartParamFormOf(m_params);
    m_ui->txtStartTime->setText(f.startTime);
    m_ui->txtRestPeriod__0->setText(f.rest);
    (f.yards ? m_ui->optYards__1 : m_ui->optYards__0)->setChecked(true);
    (f.base100 ? m_ui->optBaseInterval__1 : m_ui->optBaseInterval__0)->setChecked(true);
    m_ui->txtNumReps__0->setText(f.reps);
    m_ui->txtSetDist->setText(f.dist);
    m_ui->txtRestPeriod__1->setText(f.interval);
    m_ui->txtNumReps__1->setText(f.circuitReps);
    m_ui->txtDesc->setText(f.desc);
    // Marks the set-up as done here as well, so that if save was the one to load, a later show
    // does not load again over the boxes.
    m_start.begin();
}

void frmWorkoutStartParam::showEvent(QShowEvent* event) {
    // Only the first show loads; later ones keep what the boxes hold.
    if (m_start.begin()) load();
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
}

void frmWorkoutStartParam::save() {
    // Without a load m_params would be empty when it is handed to SaveStartParamForm. Loading also
    // fills the boxes, so what is saved then is the stored values.
    if (!m_start.begun()) load();
    Ui::frmWorkoutStartParam& ui = *m_ui;
    // Done again here because a save must not depend on both boxes having reported the end of
    // editing.
    for (QLineEdit* e : {ui.txtRestPeriod__0, ui.txtRestPeriod__1})
        e->setText(workouts::NormaliseRestText(e->text()));
    workouts::StartParamForm f;
    f.startTime = ui.txtStartTime->text();
    f.rest = ui.txtRestPeriod__0->text();
    f.yards = ui.optYards__1->isChecked();
    f.base100 = ui.optBaseInterval__1->isChecked();
    f.reps = ui.txtNumReps__0->text();
    f.dist = ui.txtSetDist->text();
    f.interval = ui.txtRestPeriod__1->text();
    f.circuitReps = ui.txtNumReps__1->text();
    f.desc = ui.txtDesc->text();
    const workouts::StartParamOutcome out = workouts::SaveStartParamForm(m_ws.session(), m_params, f);
    if (!out.message.isEmpty()) {
        MsgBox(out.message);
        using F = workouts::StartParamOutcome;
        // Leads from the field named in the outcome to its box. A field not listed ends at the
        // start time, so a new kind of outcome needs its own branch here.
        QLineEdit* at = out.field == F::Rest          ? ui.txtRestPeriod__0
                        : out.field == F::Interval    ? ui.txtRestPeriod__1
                        : out.field == F::Reps        ? ui.txtNumReps__0
                        : out.field == F::Distance    ? ui.txtSetDist
                        : out.field == F::CircuitReps ? ui.txtNumReps__1
                                                      : ui.txtStartTime;
        at->setFocus();
        return;
    }
    ui.txtRestPeriod__0->setText(f.rest);
    ui.txtRestPeriod__1->setText(f.interval);
    accept();
}

} // namespace kvr
