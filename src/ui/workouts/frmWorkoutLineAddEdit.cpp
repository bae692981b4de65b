/*
 * Edits one workout line, either a note or a set with reps, distance, interval, description and
 * codes. The caller loads the fields with LoadLineEditor, sets CaptionText and runs the dialog;
 * showEvent calls activate, which shows the fields that suit LineType and FromWhere and fills them
 * from values. save gathers the texts into a LineForm and lets CheckLineForm judge them: a message
 * keeps the dialog open, otherwise the checked values replace values and the dialog closes. The
 * caller then reads Accept() and values.
 */
#include "ui/workouts/frmWorkoutLineAddEdit.h"

#include "core/services/Workspace.h"
#include "core/workouts/editor/LineEditorRules.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ControlArray.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmWorkoutLineAddEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace kvr {

namespace {

// Makes combo a code list: its drop-down shows code and name side by side; its text is the code.
void codeCombo(QComboBox* combo, int maxLength, int columns) {
    // The combo box must already be editable, since lineEdit() is null otherwise.
    combo->lineEdit()->setMaxLength(maxLength);
    combo->setModel(new QStandardItemModel(0, columns, combo));
    auto* view = new QTableView(combo);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    view->setMinimumWidth(180);
    combo->setView(view);
    combo->setModelColumn(0);
    // Letters typed into code lists arrive in upper case.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& t) {
        // setText moves the cursor to the end, so its place is kept and put back; without this,
        // typing in the middle of a code would jump. The slot does not call itself, as textEdited
        // is not emitted for setText.
        const int at = combo->lineEdit()->cursorPosition();
        combo->lineEdit()->setText(t.toUpper());
        combo->lineEdit()->setCursorPosition(at);
    });
}

// Replaces the entries of a list. Each item holds its cells separated by semicolons: "a;b" in a
// three column list gives a, b and an empty cell. The cast also holds for the description list,
// because a combo box that was given no model uses a QStandardItemModel with one column.
void fill(QComboBox* combo, const QStringList& items) {
    auto* model = static_cast<QStandardItemModel*>(combo->model());
    // Removes rows only; clear() would also reset the column count, which the loop below relies
    // on.
    model->removeRows(0, model->rowCount());
    for (const QString& item : items) {
        QList<QStandardItem*> row;
        for (const QString& cell : item.split(QLatin1Char(';')))
            row << new QStandardItem(cell.trimmed().isEmpty() ? QString() : cell);
        while (row.size() < model->columnCount())
            row << new QStandardItem;
        model->appendRow(row.mid(0, model->columnCount()));
    }
    if (auto* view = qobject_cast<QTableView*>(combo->view())) {
        view->resizeColumnsToContents();
        // Only the energy list has a third column; it stays in the model but out of sight.
        if (model->columnCount() > 2) view->setColumnHidden(2, true);
    }
    combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

// Gives the first row whose code matches, or -1. Blanks around either text are ignored, since fill
// keeps those in a cell that is not wholly blank; upper and lower case still differ.
int rowOfCode(QComboBox* combo, const QString& code) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).trimmed() == code.trimmed()) return i;
    return -1;
}

} // namespace

// Has to run before the dialog is shown, because activate reads these fields on showing. Later
// changes to them do not reach the boxes until the next showing.
void LoadLineEditor(frmWorkoutLineAddEdit& editor, const QString& lineType, const QString& desc, qint32 reps,
                    qint32 dist, qint32 interval, int cirLine, int cirReps, int energyNo, const QString& workAbbr,
                    const QString& strokeAbbr, const QString& fromWhere) {
    editor.FromWhere = fromWhere;
    editor.LineType = lineType;
    editor.values.desc = desc;
    editor.values.reps = reps;
    editor.values.dist = dist;
    editor.values.interval = interval;
    editor.CirLine = cirLine;
    editor.values.circuitReps = cirReps;
    editor.values.energyNo = energyNo;
    editor.values.workAbbr = workAbbr;
    editor.values.strokeAbbr = strokeAbbr;
}

frmWorkoutLineAddEdit::frmWorkoutLineAddEdit(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutLineAddEdit) {
    m_ui->setupUi(this);
    nameArrays(this);
    Ui::frmWorkoutLineAddEdit& ui = *m_ui;
    // The boxes by index are 0 reps, 1 distance, 2 interval, 3 note and 4 circuit repeats; the
    // lists cboWkCombo are 0 energy, 1 work and 2 stroke. The rest of the code relies on these
    // numbers.
    txtSet[0] = ui.txtSet__0;
    txtSet[1] = ui.txtSet__1;
    txtSet[2] = ui.txtSet__2;
    txtSet[3] = ui.txtSet__3;
    txtSet[4] = ui.txtSet__4;
    lblSet[0] = ui.lblSet__0;
    lblSet[1] = ui.lblSet__1;
    cboSetDesc = ui.cboSetDesc;
    cboWkCombo[0] = ui.cboWkCombo__0;
    cboWkCombo[1] = ui.cboWkCombo__1;
    cboWkCombo[2] = ui.cboWkCombo__2;
    txtSet[0]->setMaxLength(workouts::kRepsChars);
    txtSet[1]->setMaxLength(workouts::kDistChars);
    txtSet[2]->setMaxLength(workouts::kIntervalChars);
    txtSet[3]->setMaxLength(workouts::kNoteLength);
    txtSet[4]->setMaxLength(workouts::kRepsChars);
    for (QLineEdit* e : txtSet) {
        // A box selects its text on receiving the focus; Enter moves on.
        e->installEventFilter(this);
        enterMovesOn(e);
    }
    // The validator limits only the characters and the length, so an unfinished or empty entry can
    // still be left; NormaliseIntervalText then rewrites the text when editing ends.
    const QRegularExpression intervalChars(QStringLiteral("[: 0-9]{0,%1}").arg(workouts::kIntervalChars));
    txtSet[2]->setValidator(new QRegularExpressionValidator(intervalChars, txtSet[2]));
    connect(txtSet[2], &QLineEdit::editingFinished, this,
            [this] { txtSet[2]->setText(workouts::NormaliseIntervalText(txtSet[2]->text())); });
    cboSetDesc->lineEdit()->setMaxLength(workouts::kDescLength);
    // The description typed is the one stored: no entry of the list completes it unasked; a longer
    // entry is taken by picking it from the list.
    cboSetDesc->setCompleter(nullptr);
    codeCombo(cboWkCombo[0], workouts::kStrokeLength, 3);
    codeCombo(cboWkCombo[1], workouts::kWorkLength, 2);
    codeCombo(cboWkCombo[2], workouts::kStrokeLength, 2);
    // Enter in a list moves on to the next field, as in the boxes.
    // The move ends on OK, where Enter saves.
    for (QComboBox* combo : {cboSetDesc, cboWkCombo[0], cboWkCombo[1], cboWkCombo[2]}) enterMovesOn(combo);
    // On a narrow screen the description and the codes go below the numbers, the description whole.
    stackWhenShort(ui.row);
    basDKUtil::LayoutButtonBar(*this);
    connect(ui.cmdSave__0, &QPushButton::clicked, this, &frmWorkoutLineAddEdit::save);
    acceptOnEnter(ui.cmdSave__0);
    connect(ui.cmdSave__1, &QPushButton::clicked, this, &QDialog::reject);
    // Alt+C is the access key of "&Cancel".
    installHelpKey(this);
}

frmWorkoutLineAddEdit::~frmWorkoutLineAddEdit() = default;

bool frmWorkoutLineAddEdit::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the box does, so the selection waits for the next turn of
    // the event loop; made at once, it could be undone by the box's own handling of the focus or
    // the mouse click. The box is the timer's context, so nothing runs if it has been destroyed.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->setSelection(0, int(box->text().trimmed().size())); });
    return QDialog::eventFilter(watched, event);
}

// Sets up the whole dialog for the line now loaded. It runs at each showing, so it must undo
// whatever an earlier line type left hidden, disabled or filled in.
void frmWorkoutLineAddEdit::activate() {
    m_accept = false;
    const Session& s = m_ws.session();
    setWindowTitle(CaptionText);
    const bool note = LineType == QLatin1String("N");
    // Circuit repeats appear only for a set line opened from the workout, and stay disabled until
    // the line proves to be the first of a circuit.
    txtSet[4]->setVisible(FromWhere == QLatin1String("W") && !note);
    txtSet[4]->setEnabled(false);
    txtSet[4]->clear();
    txtSet[3]->setVisible(note);
    txtSet[3]->setMaxLength(FromWhere == QLatin1String("C") ? workouts::kMemNoteLength : workouts::kNoteLength);
    // The note box shows a whole note: the dialog is as wide as the note can be long.
    txtSet[3]->setMinimumWidth(std::max(txtSet[3]->fontMetrics().averageCharWidth() * txtSet[3]->maxLength() + 12,
                                        boxWidthForWide(txtSet[3], std::min(txtSet[3]->maxLength(), kBoxChars))));
    for (QWidget* w : {static_cast<QWidget*>(txtSet[0]), static_cast<QWidget*>(txtSet[1]),
                       static_cast<QWidget*>(txtSet[2]), static_cast<QWidget*>(lblSet[0]),
                       static_cast<QWidget*>(lblSet[1]), static_cast<QWidget*>(cboSetDesc)})
        w->setVisible(!note);
    cboWkCombo[0]->setVisible(!note && !s.gDisableEnergyColumn);
    cboWkCombo[1]->setVisible(!note && !s.gDisableStrokeColumn);
    cboWkCombo[2]->setVisible(!note && !s.gDisableStrokeColumn);
    // Each heading shows with its field only.
    const std::pair<const char*, QWidget*> headings[] = {
        {"lblCirReps", txtSet[4]},   {"lblReps", txtSet[0]},        {"lblDist", txtSet[1]},
        {"lblInterval", txtSet[2]},  {"lblSetDesc", cboSetDesc},    {"lblEnergy", cboWkCombo[0]},
        {"lblWork", cboWkCombo[1]},  {"lblStroke", cboWkCombo[2]}};
    // isHidden tells how the field itself was set, whatever the state of its parents, so this must
    // follow the setVisible calls above.
    for (const auto& [name, field] : headings)
        if (auto* heading = findChild<QLabel*>(QLatin1String(name))) heading->setVisible(!field->isHidden());
    if (note) {
        txtSet[3]->setText(values.desc.trimmed());
        txtSet[3]->setFocus();
        return;
    }
    // Repeats belong to the circuit as a whole, so they can be changed on its first line only;
    // with CirLine 2 the box is filled but disabled.
    const bool circuitFirst = LineType == QLatin1String("C") && CirLine == 1;
    if (LineType == QLatin1String("C")) txtSet[4]->setText(QString::number(values.circuitReps));
    txtSet[4]->setEnabled(circuitFirst);
    txtSet[0]->setText(QString::number(values.reps));
    txtSet[1]->setText(QString::number(values.dist));
    txtSet[2]->setText(workouts::IntervalFieldText(values.interval));
    // The lists are filled before any code is looked up in them. fill also makes the first entry
    // current, so each list needs its own value set afterwards, even a blank one.
    fill(cboWkCombo[0], basDKUtil::EnergyComboItems(s));
    fill(cboWkCombo[1], basDKUtil::CategoryComboItems(s, 1));
    fill(cboWkCombo[2], basDKUtil::CategoryComboItems(s, 2));
    fill(cboSetDesc, basDKUtil::SetDescComboItems(s));
    const int energy = rowOfCode(cboWkCombo[0], basDKUtil::EnergyEntryOf(s, values.energyNo).abbr);
    // An energy code missing from the list gives -1, which becomes 0, the first entry.
    cboWkCombo[0]->setCurrentIndex(std::max(energy, 0));
    // A single character found in the list is picked there; any other text is put in the edit
    // field as it stands, and one of blanks only becomes empty. save reads currentText, so both
    // ways reach it alike.
    if (values.workAbbr.size() == 1 && rowOfCode(cboWkCombo[1], values.workAbbr) >= 0)
        cboWkCombo[1]->setCurrentIndex(rowOfCode(cboWkCombo[1], values.workAbbr));
    else
        cboWkCombo[1]->setEditText(values.workAbbr.trimmed().isEmpty() ? QString() : values.workAbbr);
    const int stroke = rowOfCode(cboWkCombo[2], values.strokeAbbr);
    // A blank stroke takes the second branch, which clears the entry that fill had made current.
    if (stroke >= 0 && !values.strokeAbbr.trimmed().isEmpty()) cboWkCombo[2]->setCurrentIndex(stroke);
    else cboWkCombo[2]->setEditText(values.strokeAbbr.trimmed());
    // The match is exact, including case; a description not in the list stays as free text.
    const int desc = cboSetDesc->findText(values.desc);
    if (desc >= 0) cboSetDesc->setCurrentIndex(desc);
    else cboSetDesc->setEditText(values.desc);
    (circuitFirst ? txtSet[4] : txtSet[0])->setFocus();
}

// The order matters: activate decides which fields show, the layout is then recomputed, and only
// after that can adjustSize find the right size. The button bar and the position depend on that
// size and come last.
void frmWorkoutLineAddEdit::showEvent(QShowEvent* event) {
    activate();
    layout()->activate();
    adjustSize(); // a note shows one field, a set the whole row
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this); // centred on the dialog's width as shown
    const bool workout = FromWhere == QLatin1String("W");
    basDKUtil::PositionForm(*this, workout ? 0.1f : 0.5f,
                            workout ? 0.75f : FromWhere == QLatin1String("S") ? 0.5f : 0.65f);
}

void frmWorkoutLineAddEdit::save() {
    // Repeated here so that the check gets the normalised text even if the box has not finished
    // editing.
    txtSet[2]->setText(workouts::NormaliseIntervalText(txtSet[2]->text()));
    workouts::LineForm f;
    f.lineType = LineType;
    f.fromWhere = FromWhere;
    f.circuitRepsText = txtSet[4]->text();
    f.repsText = txtSet[0]->text();
    f.distText = txtSet[1]->text();
    f.intervalText = txtSet[2]->text();
    f.desc = cboSetDesc->currentText();
    f.noteText = txtSet[3]->text();
    f.energyText = cboWkCombo[0]->currentText();
    // The energy number and interval as loaded go along with the texts, so the check has the
    // opening values as well as what the boxes now say.
    f.energyNo = values.energyNo;
    f.openedInterval = values.interval;
    f.energyShown = !m_ws.session().gDisableEnergyColumn;
    // One setting hides both the work and the stroke list, so one flag covers the two.
    f.categoriesShown = !m_ws.session().gDisableStrokeColumn;
    f.workText = cboWkCombo[1]->currentText();
    f.strokeText = cboWkCombo[2]->currentText();
    const workouts::LineCheck check = workouts::CheckLineForm(m_ws.session(), f);
    if (!check.message.isEmpty()) {
        MsgBox(check.message);
        using F = workouts::LineCheck::Field;
        // The focus goes to the field the message is about; a field not named here leads to the
        // reps box.
        QWidget* box = check.field == F::Interval ? static_cast<QWidget*>(txtSet[2])
                       : check.field == F::Note   ? static_cast<QWidget*>(txtSet[3])
                       : check.field == F::Energy ? static_cast<QWidget*>(cboWkCombo[0])
                       : check.field == F::Work   ? static_cast<QWidget*>(cboWkCombo[1])
                       : check.field == F::Stroke ? static_cast<QWidget*>(cboWkCombo[2])
                       : check.field == F::Desc   ? static_cast<QWidget*>(cboSetDesc)
                                                  : static_cast<QWidget*>(txtSet[0]);
        box->setFocus();
        return;
    }
    // The only place where the dialog changes values, so after a cancel or a failed check they are
    // still those the caller loaded.
    values = check.values;
    m_accept = true;
    accept();
}

} // namespace kvr
