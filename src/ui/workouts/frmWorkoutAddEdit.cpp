#include "ui/workouts/frmWorkoutAddEdit.h"

#include "core/app/basErrors.h"
#include "core/session/Workspace.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace kvr {

namespace {

// A box that selects its whole text when it receives the focus.
class SelectingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        QTimer::singleShot(0, this, [this] { selectAll(); });
    }
};

} // namespace

frmWorkoutAddEdit::frmWorkoutAddEdit(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutAddEdit"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    txtWkNum = new SelectingEdit(this);
    txtWkNum->setObjectName(QStringLiteral("txtWkNum"));
    txtWkNum->setMaxLength(9);
    form->addRow(QStringLiteral("Workout Number :"), txtWkNum);
    txtStartTime = new SelectingEdit(this);
    txtStartTime->setObjectName(QStringLiteral("txtStartTime"));
    txtStartTime->setInputMask(QStringLiteral("99:99 >AM"));
    form->addRow(QStringLiteral("Start Time :"), txtStartTime);
    SSDateWkOut = new DateBox(this);
    SSDateWkOut->setObjectName(QStringLiteral("SSDateWkOut"));
    form->addRow(QStringLiteral("Workout Date :"), SSDateWkOut);
    txtRestPeriod = new SelectingEdit(this);
    txtRestPeriod->setObjectName(QStringLiteral("txtRestPeriod"));
    txtRestPeriod->setMaxLength(5);
    txtRestPeriod->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[: 0-9]{0,5}")), txtRestPeriod));
    connect(txtRestPeriod, &QLineEdit::editingFinished, this,
            [this] { txtRestPeriod->setText(workouts::NormaliseRestText(txtRestPeriod->text())); });
    form->addRow(QStringLiteral("Rest between sets (mm:ss) :"), txtRestPeriod);
    auto* course = new QHBoxLayout;
    optMeters = new QRadioButton(QStringLiteral("Meters :"), this);
    optMeters->setObjectName(QStringLiteral("optYards(0)"));
    optYards = new QRadioButton(QStringLiteral("Yards :"), this);
    optYards->setObjectName(QStringLiteral("optYards(1)"));
    optMeters->setChecked(true);
    course->addWidget(optMeters);
    course->addWidget(optYards);
    course->addStretch();
    form->addRow(QString(), course);
    outer->addLayout(form);
    chkEnergy = new QCheckBox(QStringLiteral("Disable Energy Column"), this);
    chkEnergy->setObjectName(QStringLiteral("chkDisable(0)"));
    chkCategories = new QCheckBox(QStringLiteral("Disable Stroke Category Column"), this);
    chkCategories->setObjectName(QStringLiteral("chkDisable(1)"));
    outer->addWidget(chkEnergy);
    outer->addWidget(chkCategories);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("vsBottom"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), bar);
    ok->setObjectName(QStringLiteral("cmdSave(0)"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), bar);
    cancel->setObjectName(QStringLiteral("cmdSave(1)"));
    outer->addWidget(bar);
    basDKUtil::LayoutButtonBar(*this);
    connect(ok, &QPushButton::clicked, this, &frmWorkoutAddEdit::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
    // Enter in a box moves on as Tab does.
    for (QLineEdit* e : {txtWkNum, txtStartTime, SSDateWkOut->lineEdit(), txtRestPeriod})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
}

void frmWorkoutAddEdit::load() {
    m_accept = false;
    setWindowTitle(AddWkOut == QLatin1String("A")   ? QStringLiteral("Add New Workout")
                   : AddWkOut == QLatin1String("S") ? QStringLiteral("Save As New Workout")
                                                    : QStringLiteral("Edit Workout"));
    QStringList params;
    basDKUtil::LoadStartParams(m_ws.session(), params);
    chkEnergy->setChecked(params.value(9) == QLatin1String("-1"));
    chkCategories->setChecked(params.value(10) == QLatin1String("-1"));
    txtWkNum->setText(QString::number(WkNum));
    if (WkDate >= QDate(1960, 1, 1) && WkDate <= QDate(2050, 1, 1)) SSDateWkOut->setDate(WkDate);
    txtStartTime->setText(WkStartTime);
    txtRestPeriod->setText(WkRestPer);
    (WkYards ? optYards : optMeters)->setChecked(true);
    m_loaded = true;
}

void frmWorkoutAddEdit::showEvent(QShowEvent* event) {
    if (!m_loaded) load();
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this); // centred on the dialog's width as shown
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
    txtWkNum->setFocus();
}

void frmWorkoutAddEdit::save() {
    txtRestPeriod->setText(workouts::NormaliseRestText(txtRestPeriod->text()));
    workouts::HeaderForm f;
    f.mode = AddWkOut;
    f.wkPtr = WkPtr;
    f.proposedNumber = WkNum;
    f.numberText = txtWkNum->text();
    f.date = SSDateWkOut->date().isValid() ? SSDateWkOut->date() : QDate::currentDate();
    f.startTime = txtStartTime->text();
    f.restText = txtRestPeriod->text();
    f.yards = optYards->isChecked();
    f.groupAbbr = GroupAbbr;
    const auto outcome = basErrors::guarded(
        QStringLiteral("frmWorkoutAddEdit.cmdSave_Click"),
        [&] { return workouts::SaveWorkoutHeader(m_ws.database(), f); },
        [] {
            workouts::HeaderOutcome failed;
            failed.field = workouts::HeaderOutcome::Number;
            return failed;
        });
    if (!outcome.message.isEmpty()) {
        MsgBox(outcome.message);
        QLineEdit* box = outcome.field == workouts::HeaderOutcome::StartTime ? txtStartTime
                         : outcome.field == workouts::HeaderOutcome::Rest    ? txtRestPeriod
                                                                             : txtWkNum;
        box->setFocus();
        return;
    }
    if (outcome.wkPtr == 0) return; // the write failed and was reported
    m_wkPtrNew = outcome.wkPtr;
    workouts::StoreColumnSwitches(m_ws.session(), chkEnergy->isChecked(), chkCategories->isChecked());
    m_accept = true;
    accept();
}

} // namespace kvr
