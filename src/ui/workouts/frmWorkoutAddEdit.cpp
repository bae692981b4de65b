/*
 * Edits the header of one workout and has it written to the database. The caller sets the public
 * inputs and shows the dialog; the first show copies them into the controls through load(). OK
 * runs save(), which checks the date, gathers the controls into a HeaderForm, hands it to
 * SaveWorkoutHeader and then stores the two column switches. A refusal keeps the dialog open on
 * the box at fault; after a success WkPtrNew() and Accept() hold the result.
 */
#include "ui/workouts/frmWorkoutAddEdit.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmWorkoutAddEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace kvr {

frmWorkoutAddEdit::frmWorkoutAddEdit(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutAddEdit) {
    m_ui->setupUi(this);
    nameArrays(this);
    Ui::frmWorkoutAddEdit& ui = *m_ui;
    // The range has to stand before load() sets the date, since the box judges the date against
    // it.
    ui.SSDateWkOut->setRange(basDKUtil::kFirstWorkoutDate, basDKUtil::kLastWorkoutDate);
    QLineEdit* rest = ui.txtRestPeriod;
    // This limits only the characters and the length: an empty text or "::" passes too, so
    // NormaliseRestText gives the text its form afterwards. "01:00" uses all five places.
    const QRegularExpression restChars(QStringLiteral("[: 0-9]{0,5}"));
    rest->setValidator(new QRegularExpressionValidator(restChars, rest));
    connect(rest, &QLineEdit::editingFinished, this,
            [rest] { rest->setText(workouts::NormaliseRestText(rest->text())); });
    // The typed boxes select their whole text on receiving the focus.
    for (QLineEdit* e : {ui.txtWkNum, ui.txtStartTime, ui.txtRestPeriod})
        e->installEventFilter(this);
    basDKUtil::LayoutButtonBar(*this);
    connect(ui.cmdSave__0, &QPushButton::clicked, this, &frmWorkoutAddEdit::save);
    connect(ui.cmdSave__1, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
    // Enter in a box moves on as Tab does; anywhere else it presses OK.
    for (QLineEdit* e : {ui.txtWkNum, ui.txtStartTime, ui.SSDateWkOut->lineEdit(), ui.txtRestPeriod}) enterMovesOn(e);
    acceptOnEnter(ui.cmdSave__0);
}

// Defined here, where the Ui class is complete, because the unique_ptr must be able to delete it.
frmWorkoutAddEdit::~frmWorkoutAddEdit() = default;

bool frmWorkoutAddEdit::eventFilter(QObject* watched, QEvent* event) {
    // The selection waits for the event loop: a mouse press that gives the focus goes on to place
    // the cursor, which would undo a selection made at once. With the box as context, the call is
    // dropped if the box is destroyed first.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void frmWorkoutAddEdit::load() {
    m_accept = false;
    setWindowTitle(AddWkOut == QLatin1String("A")   ? QStringLiteral("Add New Workout")
                   : AddWkOut == QLatin1String("S") ? QStringLiteral("Save As New Workout")
                                                    : QStringLiteral("Edit Workout"));
    QStringList params;
    basDKUtil::LoadStartParams(m_ws.session(), params);
    // value() gives an empty string when the list is too short, so a switch missing from the start
    // parameters shows as off; only "-1" means on.
    m_ui->chkDisable__0->setChecked(params.value(9) == QLatin1String("-1"));
    m_ui->chkDisable__1->setChecked(params.value(10) == QLatin1String("-1"));
    m_ui->txtWkNum->setText(QString::number(WkNum));
    m_ui->SSDateWkOut->setDate(WkDate); // a date outside the box's range shows none
    m_ui->txtStartTime->setText(WkStartTime);
    m_ui->txtRestPeriod->setText(WkRestPer);
    (WkYards ? m_ui->optYards__1 : m_ui->optYards__0)->setChecked(true);
    m_start.begin();
}

void frmWorkoutAddEdit::showEvent(QShowEvent* event) {
    if (m_start.begin()) load();
    QDialog::showEvent(event);
    // Applies the pending layout now, so that the button bar is placed by the final width and not
    // by the one before the show.
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this); // centred on the dialog's width as shown
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
    m_ui->txtWkNum->setFocus();
}

void frmWorkoutAddEdit::save() {
    Ui::frmWorkoutAddEdit& ui = *m_ui;
    // A date that is no date is refused before anything is checked or written.
    if (!basDKUtil::WorkoutDateRead(ui.SSDateWkOut)) return;
    // OK pressed by its shortcut leaves the focus in the rest box, so editingFinished may not have
    // run; the text is normalised here as well.
    ui.txtRestPeriod->setText(workouts::NormaliseRestText(ui.txtRestPeriod->text()));
    workouts::HeaderForm f;
    f.mode = AddWkOut;
    f.wkPtr = WkPtr;
    // Both numbers go along: the one the caller proposed and the text as it now stands in the box,
    // which may differ.
    f.proposedNumber = WkNum;
    f.numberText = ui.txtWkNum->text();
    f.date = ui.SSDateWkOut->date();
    f.startTime = ui.txtStartTime->text();
    f.restText = ui.txtRestPeriod->text();
    f.yards = ui.optYards__1->isChecked();
    f.groupAbbr = GroupAbbr;
    // If the write throws, the fallback result carries no message, so the refusal branch below is
    // passed over and the test of wkPtr ends the save with the dialog still open.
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
        // Any field other than start time and rest leads to the number box, so a refusal always
        // puts the focus somewhere.
        QLineEdit* box = outcome.field == workouts::HeaderOutcome::StartTime ? ui.txtStartTime
                         : outcome.field == workouts::HeaderOutcome::Rest    ? ui.txtRestPeriod
                                                                             : ui.txtWkNum;
        box->setFocus();
        return;
    }
    if (outcome.wkPtr == 0) return; // the write failed and was reported
    // From here on the save counts as done. Failing to store the switches only shows a message,
    // because staying open would let a second OK send the same header to be written again.
    m_wkPtrNew = outcome.wkPtr;
    // The header is written; switches the start parameters cannot keep are said so.
    if (QString failure; !workouts::StoreColumnSwitches(m_ws.session(), ui.chkDisable__0->isChecked(),
                                                        ui.chkDisable__1->isChecked(), &failure))
        MsgBox(basDKUtil::files::notSavedMessage("The start parameters", failure));
    m_accept = true;
    accept();
}

} // namespace kvr
