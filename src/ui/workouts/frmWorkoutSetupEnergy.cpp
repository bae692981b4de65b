/*
 * Shows nine energy levels in a grid and lets the user edit or blank one at a time. Array rows
 * count from 1, so a row's number is also its level number, and that number is what the edit and
 * delete calls hand to the database. The list never changes a row itself: the edit dialog or the
 * clear call writes to the database, and SetEnergyLevels then reads all levels again. The edit
 * dialog takes its values through public fields, which must be filled before it is shown.
 */
#include "ui/workouts/frmWorkoutSetupEnergy.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/grid/XArrayTableModel.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/workouts/WorkoutGrids.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmWorkoutSetupEnergyEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvr {

namespace {
// The second number of each entry is the array column shown there, so these must stay in step with
// the columns SetEnergyLevels fills; column 4 has no heading and holds only a space.
QList<GridColumn> energyColumns() {
    return {{QStringLiteral("Level"), 0, 700, Qt::AlignCenter},
            {QStringLiteral("Code"), 1, 800, Qt::AlignCenter},
            {QStringLiteral("Name"), 2, 2400, Qt::AlignLeft | Qt::AlignVCenter},
            {QStringLiteral("Stress Index"), 3, 1100, Qt::AlignCenter},
            {QString(), 4, 100}};
}
} // namespace

frmWorkoutSetupEnergy::frmWorkoutSetupEnergy(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutSetupEnergy"));
    setWindowTitle(QStringLiteral("Energy Categories"));
    auto* menu = new QMenuBar(this);
    // Keeps the menu inside the dialog on platforms that would otherwise move it to a shared menu
    // bar.
    menu->setNativeMenuBar(false);
    addCommand(menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(menu, this, "mnuDelete", "&Delete", [this] { DeleteOneCode(); });
    addCommand(menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(makeToolButtons(
        this, {{1, QStringLiteral("Edit"), QStringLiteral("Edit Current Energy Level"), QStyle::SP_FileDialogDetailedView,
                [this] { Edit(); }},
               {2, QStringLiteral("Delete"), QStringLiteral("Delete Current Code"), QStyle::SP_TrashIcon,
                [this] { DeleteOneCode(); }},
               {6, QStringLiteral("Exit"), QStringLiteral("Exit this Form"), QStyle::SP_DialogCloseButton,
                [this] { reject(); }, true}}));
    TDBGridEnergy = MakeWorkoutGrid(this, QStringLiteral("TDBGridEnergy"));
    m_model = new XArrayTableModel(&m_array, energyColumns(), this);
    TDBGridEnergy->setModel(m_model);
    layout->addWidget(TDBGridEnergy);
    connect(TDBGridEnergy, &QTableView::doubleClicked, this, &frmWorkoutSetupEnergy::Edit);
    installHelpKey(this);
    // Filling the list uses both the grid and the model, so it can only run once they exist.
    SetEnergyLevels();
    setCurrentRow(1);
    // The starting height is at least 330 pixels: 20 for each of nine rows and 150 for the rest.
    resize(twipsToPixels(6600), std::max(twipsToPixels(3610), 9 * 20 + 150));
    basDKUtil::PositionForm(*this, 0.5f, 0.15f);
    // The keyboard starts in the list, not on the tool bar.
    startsAt(TDBGridEnergy);
}

void frmWorkoutSetupEnergy::SetEnergyLevels() {
    // Nine default levels stand ready, so a read that fails still leaves something for the loop
    // below to index and the grid shows nine blank rows. A read that succeeds replaces them and
    // must bring at least nine.
    std::vector<workouts::EnergyLevel> levels(9);
    basErrors::guarded(
        QStringLiteral("frmWorkoutSetupEnergy.SetEnergyLevels"),
        [&] {
            levels = workouts::ReadEnergyLevels(m_ws.database());
            return true;
        },
        [] { return false; });
    m_array.redim(1, 9, 0, 4);
    for (int i = 0; i < 9; ++i) {
        const workouts::EnergyLevel& e = levels[std::size_t(i)];
        m_array.setValue(i + 1, 0, QString::number(i + 1));
        // An empty code or name is stored as one space. Whoever takes it back out has to trim it
        // before testing for a blank level, as DeleteOneCode does.
        m_array.setValue(i + 1, 1, e.abbr.isEmpty() ? QStringLiteral(" ") : e.abbr);
        m_array.setValue(i + 1, 2, e.name.isEmpty() ? QStringLiteral(" ") : e.name);
        m_array.setValue(i + 1, 3, QString::number(e.stress));
        m_array.setValue(i + 1, 4, QStringLiteral(" "));
    }
    // The row is taken before the reload and set again after the layout, so the user's place in
    // the list does not depend on what the reload does to the current index.
    const int row = currentRow();
    m_model->reload();
    LayOutWorkoutGrid(TDBGridEnergy, energyColumns());
    setCurrentRow(row);
}

// The view counts rows from 0 and the array from 1, so view row 3 is level 4. With no current
// index row() is -1, and level 1 is used.
int frmWorkoutSetupEnergy::currentRow() const {
    const int r = TDBGridEnergy->currentIndex().row();
    return r < 0 ? 1 : r + 1;
}
void frmWorkoutSetupEnergy::setCurrentRow(int row) { TDBGridEnergy->setCurrentIndex(m_model->index(row - 1, 0)); }

// The dialog's result is not looked at: the list is read again after Cancel too, which merely
// shows the same levels.
void frmWorkoutSetupEnergy::Edit() {
    const int level = currentRow();
    frmWorkoutSetupEnergyEdit dialog(m_ws, this);
    dialog.EnergyLevel = level;
    dialog.EnergyAbbr = m_array.value(level, 1).toString();
    dialog.EnergyName = m_array.value(level, 2).toString();
    dialog.EnergyStress = m_array.value(level, 3).toString();
    dialog.exec();
    SetEnergyLevels();
}

void frmWorkoutSetupEnergy::DeleteOneCode() {
    const int level = currentRow();
    const QString code = m_array.value(level, 1).toString().trimmed();
    // A blank level holds a single space, which trims to nothing, so there is no question and no
    // database call for it.
    if (code.isEmpty()) return;
    const QString question = QStringLiteral("Warning: This action will remove the ") + code +
                             QStringLiteral(" Code and clear that code from all workouts using it.\r\n\r\n"
                                            "Do you still want to remove it ?");
    // The second button, No, is the default, so a hasty Enter does not clear the code.
    if (MsgBox(question, mb::YesNo | mb::DefaultButton2, QStringLiteral("Remove Code")) != MsgResult::Yes) return;
    basErrors::guarded(
        QStringLiteral("frmWorkoutSetupEnergy.DeleteOneCode"),
        [&] { return workouts::ClearEnergyLevel(m_ws.database(), level); }, [] { return false; });
    // Runs whether or not the clearing succeeded, so the list shows what the database holds rather
    // than what was asked for.
    SetEnergyLevels();
}

frmWorkoutSetupEnergyEdit::frmWorkoutSetupEnergyEdit(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutSetupEnergyEdit) {
    m_ui->setupUi(this);
    nameArrays(this);
    QLineEdit* code = m_ui->txtEnergy__0;
    // textEdited fires for the user's typing but not for setText, so the call inside does not
    // start this again. setText moves the cursor to the end: typing b between A and C leaves it at
    // 2, the new text ABC would put it at 3, and the saved position brings it back to 2.
    connect(code, &QLineEdit::textEdited, this, [code](const QString& t) {
        const int at = code->cursorPosition();
        code->setText(t.toUpper());
        code->setCursorPosition(at);
    });
    basDKUtil::LayoutButtonBar(*this);
    connect(m_ui->cmdSave__0, &QPushButton::clicked, this, &frmWorkoutSetupEnergyEdit::save);
    acceptOnEnter(m_ui->cmdSave__0);
    connect(m_ui->cmdSave__1, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

frmWorkoutSetupEnergyEdit::~frmWorkoutSetupEnergyEdit() = default;

// The boxes are filled here and not in the constructor, because the caller sets the public fields
// between construction and exec.
void frmWorkoutSetupEnergyEdit::showEvent(QShowEvent* event) {
    m_ui->lblTitle->setText(QStringLiteral("Level %1").arg(EnergyLevel));
    // A blank level shows empty boxes: the list's blank stand-in would take a place of the code.
    m_ui->txtEnergy__0->setText(EnergyAbbr.trimmed());
    m_ui->txtEnergy__1->setText(EnergyName.trimmed());
    m_ui->txtStress->setText(EnergyStress);
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this);
    basDKUtil::PositionForm(*this, 0.5f, 0.6f);
}

// Hands over the old code along with the new texts. EnergyAbbr goes in as the list held it, so for
// a blank level the old code is one space.
void frmWorkoutSetupEnergyEdit::save() {
    const workouts::SetupOutcome out = basErrors::guarded(
        QStringLiteral("frmWorkoutSetupEnergyEdit.cmdSave_Click"),
        [&] {
            return workouts::SaveEnergyLevel(m_ws.database(), EnergyLevel, EnergyAbbr,
                                             m_ui->txtEnergy__0->text(), m_ui->txtEnergy__1->text(),
                                             m_ui->txtStress->text());
        },
        [] { return workouts::SetupOutcome{workouts::SetupOutcome::Code, QStringLiteral(" ")}; });
    // An empty message means the level was saved. The fallback's single space is not empty, so the
    // dialog stays open with the user's text, but it trims to nothing, so no empty message box
    // appears.
    if (!out.message.isEmpty()) {
        if (!out.message.trimmed().isEmpty()) MsgBox(out.message);
        (out.field == workouts::SetupOutcome::Name ? m_ui->txtEnergy__1 : m_ui->txtEnergy__0)->setFocus();
        return;
    }
    accept();
}

} // namespace kvr
