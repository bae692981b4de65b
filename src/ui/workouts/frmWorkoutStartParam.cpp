#include "ui/workouts/frmWorkoutStartParam.h"

#include "core/session/Workspace.h"
#include "core/workouts/editor/StartParamForm.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace kvr {

namespace {

QLineEdit* box(QWidget* parent, const QString& name, const QString& allowed, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (!allowed.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), e));
    return e;
}

QWidget* optionPair(QWidget* parent, QRadioButton* (&options)[2], const char* name, const char* first,
                    const char* second) {
    auto* frame = new QGroupBox(parent);
    auto* row = new QHBoxLayout(frame);
    options[0] = new QRadioButton(QString::fromLatin1(first), frame);
    options[1] = new QRadioButton(QString::fromLatin1(second), frame);
    for (int i = 0; i < 2; ++i) {
        options[i]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        row->addWidget(options[i]);
    }
    return frame;
}

} // namespace

frmWorkoutStartParam::frmWorkoutStartParam(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutStartParam"));
    setWindowTitle(QStringLiteral("Workout Start Parameters"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QGroupBox(QStringLiteral("Default Workout Header Settings"), this);
    auto* headerForm = new QFormLayout(header);
    txtStartTime = box(header, QStringLiteral("txtStartTime"), {}, 8);
    txtStartTime->setInputMask(QStringLiteral("99:99 >AM"));
    headerForm->addRow(QStringLiteral("Standard Workout Start Time :"), txtStartTime);
    txtRestPeriod[0] = box(header, QStringLiteral("txtRestPeriod(0)"), QStringLiteral("[: 0-9]{0,5}"), 5);
    headerForm->addRow(QStringLiteral("Rest Period Between Sets (MM:SS) :"), txtRestPeriod[0]);
    headerForm->addRow(optionPair(header, optYards, "optYards", "Meters :", "Yards :"));
    headerForm->addRow(optionPair(header, optBaseInterval, "optBaseInterval", "50 Base Interval :", "100 Base Interval :"));
    layout->addWidget(header);
    auto* sets = new QGroupBox(QStringLiteral("Default Settings for Workout Sets"), this);
    auto* setForm = new QFormLayout(sets);
    // Whole numbers only: the planner reads these as numbers each time it opens.
    // As many digits as the line editor's repetitions take.
    txtNumReps[0] = box(sets, QStringLiteral("txtNumReps(0)"), QStringLiteral("[0-9]{0,3}"), 3);
    setForm->addRow(QStringLiteral("Number of Reps for Set :"), txtNumReps[0]);
    txtSetDist = box(sets, QStringLiteral("txtSetDist"), QStringLiteral("[0-9]{0,5}"), 5);
    setForm->addRow(QStringLiteral("Distance for Set :"), txtSetDist);
    txtRestPeriod[1] = box(sets, QStringLiteral("txtRestPeriod(1)"), QStringLiteral("[: 0-9]{0,5}"), 5);
    setForm->addRow(QStringLiteral("Interval for Set (MM:SS) :"), txtRestPeriod[1]);
    txtNumReps[1] = box(sets, QStringLiteral("txtNumReps(1)"), QStringLiteral("[0-9]{0,3}"), 3);
    setForm->addRow(QStringLiteral("Number of Reps for Circuit Set :"), txtNumReps[1]);
    txtDesc = box(sets, QStringLiteral("txtDesc"), {}, 30);
    setForm->addRow(QStringLiteral("Description for Set"), txtDesc);
    layout->addWidget(sets);

    const ButtonPair buttons = addSaveBar(*this, *layout, QStringLiteral("&OK"));
    connect(buttons.ok, &QPushButton::clicked, this, &frmWorkoutStartParam::save);
    for (QLineEdit* e : {txtRestPeriod[0], txtRestPeriod[1]})
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(workouts::NormaliseRestText(e->text())); });
    for (QLineEdit* e : {txtStartTime, txtRestPeriod[0], txtNumReps[0], txtSetDist, txtRestPeriod[1], txtNumReps[1], txtDesc})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    installHelpKey(this);
}

void frmWorkoutStartParam::load() {
    basDKUtil::LoadStartParams(m_ws.session(), m_params);
    const workouts::StartParamForm f = workouts::StartParamFormOf(m_params);
    txtStartTime->setText(f.startTime);
    txtRestPeriod[0]->setText(f.rest);
    optYards[f.yards ? 1 : 0]->setChecked(true);
    optBaseInterval[f.base100 ? 1 : 0]->setChecked(true);
    txtNumReps[0]->setText(f.reps);
    txtSetDist->setText(f.dist);
    txtRestPeriod[1]->setText(f.interval);
    txtNumReps[1]->setText(f.circuitReps);
    txtDesc->setText(f.desc);
    m_loaded = true;
}

void frmWorkoutStartParam::showEvent(QShowEvent* event) {
    if (!m_loaded) load();
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
}

void frmWorkoutStartParam::save() {
    if (!m_loaded) load();
    for (QLineEdit* e : {txtRestPeriod[0], txtRestPeriod[1]})
        e->setText(workouts::NormaliseRestText(e->text()));
    workouts::StartParamForm f;
    f.startTime = txtStartTime->text();
    f.rest = txtRestPeriod[0]->text();
    f.yards = optYards[1]->isChecked();
    f.base100 = optBaseInterval[1]->isChecked();
    f.reps = txtNumReps[0]->text();
    f.dist = txtSetDist->text();
    f.interval = txtRestPeriod[1]->text();
    f.circuitReps = txtNumReps[1]->text();
    f.desc = txtDesc->text();
    const workouts::StartParamOutcome out = workouts::SaveStartParamForm(m_ws.session(), m_params, f);
    if (!out.message.isEmpty()) {
        MsgBox(out.message);
        using F = workouts::StartParamOutcome;
        QLineEdit* at = out.field == F::Rest          ? txtRestPeriod[0]
                        : out.field == F::Interval    ? txtRestPeriod[1]
                        : out.field == F::Reps        ? txtNumReps[0]
                        : out.field == F::Distance    ? txtSetDist
                        : out.field == F::CircuitReps ? txtNumReps[1]
                                                      : txtStartTime;
        at->setFocus();
        return;
    }
    txtRestPeriod[0]->setText(f.rest);
    txtRestPeriod[1]->setText(f.interval);
    accept();
}

} // namespace kvr
