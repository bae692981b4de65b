#include "ui/workouts/frmWorkoutLineAddEdit.h"

#include "core/session/Workspace.h"
#include "core/workouts/editor/LineEditorRules.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kvr {

namespace {

// A combo whose drop-down shows code and name side by side; its text is the code.
QComboBox* codeCombo(QWidget* parent, const QString& name, int maxLength, int columns) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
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
        const int at = combo->lineEdit()->cursorPosition();
        combo->lineEdit()->setText(t.toUpper());
        combo->lineEdit()->setCursorPosition(at);
    });
    return combo;
}

void fill(QComboBox* combo, const QStringList& items) {
    auto* model = static_cast<QStandardItemModel*>(combo->model());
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
        if (model->columnCount() > 2) view->setColumnHidden(2, true);
    }
    combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

int rowOfCode(QComboBox* combo, const QString& code) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).trimmed() == code.trimmed()) return i;
    return -1;
}

class SelectingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        QTimer::singleShot(0, this, [this] { setSelection(0, int(text().trimmed().size())); });
    }
};

} // namespace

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

frmWorkoutLineAddEdit::frmWorkoutLineAddEdit(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutLineAddEdit"));
    auto* outer = new QVBoxLayout(this);
    auto* row = new QGridLayout;
    const int lengths[] = {3, 5, 5, workouts::kNoteLength, 3};
    for (int i = 0; i < 5; ++i) {
        txtSet[i] = new SelectingEdit(this);
        txtSet[i]->setObjectName(QStringLiteral("txtSet(%1)").arg(i));
        txtSet[i]->setMaxLength(lengths[i]);
        connect(txtSet[i], &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    txtSet[2]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[: 0-9]{0,5}")), txtSet[2]));
    connect(txtSet[2], &QLineEdit::editingFinished, this,
            [this] { txtSet[2]->setText(workouts::NormaliseIntervalText(txtSet[2]->text())); });
    for (int i : {4, 0, 1})
        txtSet[i]->setFixedWidth(48);
    txtSet[2]->setFixedWidth(56);
    lblSet[0] = new QLabel(QStringLiteral("x"), this);
    lblSet[0]->setObjectName(QStringLiteral("lblSet(0)"));
    lblSet[1] = new QLabel(QStringLiteral("on"), this);
    lblSet[1]->setObjectName(QStringLiteral("lblSet(1)"));
    cboSetDesc = new QComboBox(this);
    cboSetDesc->setObjectName(QStringLiteral("cboSetDesc"));
    cboSetDesc->setEditable(true);
    cboSetDesc->setInsertPolicy(QComboBox::NoInsert);
    cboSetDesc->lineEdit()->setMaxLength(workouts::kDescLength);
    cboSetDesc->setMinimumWidth(220);
    cboWkCombo[0] = codeCombo(this, QStringLiteral("cboWkCombo(0)"), workouts::kStrokeLength, 3);
    cboWkCombo[1] = codeCombo(this, QStringLiteral("cboWkCombo(1)"), workouts::kWorkLength, 2);
    cboWkCombo[2] = codeCombo(this, QStringLiteral("cboWkCombo(2)"), workouts::kStrokeLength, 2);
    const QStringList heads = {QStringLiteral("Cir Reps"), QStringLiteral("Reps"), QString(), QStringLiteral("Dist"),
                               QString(), QStringLiteral("Interval"), QStringLiteral("Set Description"),
                               QStringLiteral("Energy"), QStringLiteral("Work"), QStringLiteral("Stroke")};
    QList<QWidget*> fields = {txtSet[4], txtSet[0], lblSet[0], txtSet[1], lblSet[1], txtSet[2],
                              cboSetDesc, cboWkCombo[0], cboWkCombo[1], cboWkCombo[2]};
    for (int c = 0; c < fields.size(); ++c) {
        if (!heads[c].isEmpty()) row->addWidget(new QLabel(heads[c], this), 0, c);
        row->addWidget(fields[c], 1, c);
    }
    for (int i : {0, 1, 2})
        cboWkCombo[i]->setMinimumWidth(70);
    // Enter in a list moves on to the next field, as in the boxes.
    for (QComboBox* combo : {cboSetDesc, cboWkCombo[0], cboWkCombo[1], cboWkCombo[2]})
        connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    row->addWidget(txtSet[3], 2, 0, 1, int(fields.size()));
    outer->addLayout(row);
    const ButtonPair buttons = addSaveBar(*this, *outer, QStringLiteral("&OK"));
    connect(buttons.ok, &QPushButton::clicked, this, &frmWorkoutLineAddEdit::save);
    // Tab and Enter go along the row as it reads: circuit repetitions first, the note last.
    const QList<QWidget*> order = {txtSet[4],  txtSet[0],     txtSet[1],     txtSet[2],
                                   cboSetDesc, cboWkCombo[0], cboWkCombo[1], cboWkCombo[2],
                                   txtSet[3],  buttons.ok,    buttons.cancel};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Alt+C is the access key of "&Cancel".
    installHelpKey(this);
}

void frmWorkoutLineAddEdit::activate() {
    m_accept = false;
    const Session& s = m_ws.session();
    setWindowTitle(CaptionText);
    const bool note = LineType == QLatin1String("N");
    txtSet[4]->setVisible(FromWhere == QLatin1String("W") && !note);
    txtSet[4]->setEnabled(false);
    txtSet[4]->clear();
    txtSet[3]->setVisible(note);
    txtSet[3]->setMaxLength(FromWhere == QLatin1String("C") ? workouts::kMemNoteLength : workouts::kNoteLength);
    for (QWidget* w : {static_cast<QWidget*>(txtSet[0]), static_cast<QWidget*>(txtSet[1]),
                       static_cast<QWidget*>(txtSet[2]), static_cast<QWidget*>(lblSet[0]),
                       static_cast<QWidget*>(lblSet[1]), static_cast<QWidget*>(cboSetDesc)})
        w->setVisible(!note);
    cboWkCombo[0]->setVisible(!note && !s.gDisableEnergyColumn);
    cboWkCombo[1]->setVisible(!note && !s.gDisableStrokeColumn);
    cboWkCombo[2]->setVisible(!note && !s.gDisableStrokeColumn);
    if (note) {
        txtSet[3]->setText(values.desc.trimmed());
        txtSet[3]->setFocus();
        return;
    }
    const bool circuitFirst = LineType == QLatin1String("C") && CirLine == 1;
    if (LineType == QLatin1String("C")) txtSet[4]->setText(QString::number(values.circuitReps));
    txtSet[4]->setEnabled(circuitFirst);
    txtSet[0]->setText(QString::number(values.reps));
    txtSet[1]->setText(QString::number(values.dist));
    txtSet[2]->setText(workouts::IntervalFieldText(values.interval));
    fill(cboWkCombo[0], basDKUtil::EnergyComboItems(s));
    fill(cboWkCombo[1], basDKUtil::CategoryComboItems(s, 1));
    fill(cboWkCombo[2], basDKUtil::CategoryComboItems(s, 2));
    fill(cboSetDesc, basDKUtil::SetDescComboItems(s));
    const int energy = rowOfCode(cboWkCombo[0], basDKUtil::EnergyEntryOf(s, values.energyNo).abbr);
    cboWkCombo[0]->setCurrentIndex(std::max(energy, 0));
    if (values.workAbbr.size() == 1 && rowOfCode(cboWkCombo[1], values.workAbbr) >= 0)
        cboWkCombo[1]->setCurrentIndex(rowOfCode(cboWkCombo[1], values.workAbbr));
    else
        cboWkCombo[1]->setEditText(values.workAbbr.trimmed().isEmpty() ? QString() : values.workAbbr);
    const int stroke = rowOfCode(cboWkCombo[2], values.strokeAbbr);
    if (stroke >= 0 && !values.strokeAbbr.trimmed().isEmpty()) cboWkCombo[2]->setCurrentIndex(stroke);
    else cboWkCombo[2]->setEditText(values.strokeAbbr.trimmed());
    const int desc = cboSetDesc->findText(values.desc);
    if (desc >= 0) cboSetDesc->setCurrentIndex(desc);
    else cboSetDesc->setEditText(values.desc);
    (circuitFirst ? txtSet[4] : txtSet[0])->setFocus();
}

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
    f.energyNo = values.energyNo;
    f.energyShown = !m_ws.session().gDisableEnergyColumn;
    f.categoriesShown = !m_ws.session().gDisableStrokeColumn;
    f.workText = cboWkCombo[1]->currentText();
    f.strokeText = cboWkCombo[2]->currentText();
    const workouts::LineCheck check = workouts::CheckLineForm(m_ws.session(), f);
    if (!check.message.isEmpty()) {
        MsgBox(check.message);
        using F = workouts::LineCheck::Field;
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
    values = check.values;
    m_accept = true;
    accept();
}

} // namespace kvr
