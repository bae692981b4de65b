/*
 * Maintains one of three code lists, chosen by the catType text, in a grid with add, edit and
 * delete. SetCategoryList is the centre: it reads the entries, sorts them, copies them to the
 * array and restores the row, and it runs again after every edit, deletion or change of sort
 * order. m_entries and the array keep the same order, except that an empty list gets one
 * placeholder row in the array, so the commands test m_entries before they trust a row. Set
 * descriptions have no code, so their text serves as the key instead. The edit dialog writes to
 * the database itself and returns no values to the list.
 */
#include "ui/workouts/frmWorkoutSetupStokeCat.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/grid/XArrayTableModel.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/workouts/WorkoutGrids.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmWorkoutSetupStokeCatEdit.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kvr {

namespace {

using workouts::CodeList;

// The second number is the array column. Columns 2 and 3 hold sort keys and are not shown in
// either layout.
QList<GridColumn> catColumns(CodeList list) {
    if (list == CodeList::SetDescription)
        return {{QStringLiteral("Set Description"), 1, 3200, Qt::AlignLeft | Qt::AlignVCenter}};
    return {{QStringLiteral("Code"), 0, 800, Qt::AlignCenter},
            {QStringLiteral("Category Name"), 1, 2600, Qt::AlignLeft | Qt::AlignVCenter}};
}

QString captionOf(CodeList list) {
    switch (list) {
    case CodeList::Stroke: return QStringLiteral("Stroke Categories");
    case CodeList::Work: return QStringLiteral("Work Categories");
    case CodeList::SetDescription: return QStringLiteral("Set Descriptions");
    }
    return {};
}

} // namespace

// The list is worked out from catType once, but the text is kept as well, since runEditor passes
// it on to the edit dialog, which works out the list for itself.
frmWorkoutSetupStokeCat::frmWorkoutSetupStokeCat(Workspace& ws, const QString& catType, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_catType(catType), m_list(workouts::CodeListOf(catType)) {
    setObjectName(QStringLiteral("frmWorkoutSetupStokeCat"));
    setWindowTitle(captionOf(m_list));
    // This is an array column, not a grid column: 2 stands for the code's sort key and 3 for the
    // name's.
    m_sortColumn = m_list == CodeList::SetDescription ? 3 : 2;
    auto* menu = new QMenuBar(this);
    menu->setNativeMenuBar(false);
    addCommand(menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(menu, this, "mnuDelete", "&Delete", [this] { DeleteOneCode(); });
    addCommand(menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(makeToolButtons(
        this, {{0, QStringLiteral("Add"), QStringLiteral("Add"), QStyle::SP_FileDialogNewFolder, [this] { Add(); }},
               {1, QStringLiteral("Edit"), QStringLiteral("Edit"), QStyle::SP_FileDialogDetailedView, [this] { Edit(); }},
               {2, QStringLiteral("Delete"), QStringLiteral("Delete Selected Row"), QStyle::SP_TrashIcon,
                [this] { DeleteOneCode(); }},
               {6, QStringLiteral("Exit"), QStringLiteral("Exit this Form"), QStyle::SP_DialogCloseButton,
                [this] { reject(); }, true}}));
    TDBGridStroke = MakeWorkoutGrid(this, QStringLiteral("TDBGridStroke"));
    m_model = new XArrayTableModel(&m_array, catColumns(m_list), this);
    TDBGridStroke->setModel(m_model);
    TDBGridStroke->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(TDBGridStroke);
    connect(TDBGridStroke, &QTableView::doubleClicked, this, &frmWorkoutSetupStokeCat::Edit);
    // The code and name headings sort (Ctrl+1, Ctrl+2 too); set descriptions show one column, always
    // in the order of their names, so their heading has nothing to sort.
    if (m_list != CodeList::SetDescription) {
        connect(TDBGridStroke->horizontalHeader(), &QHeaderView::sectionClicked, this,
                &frmWorkoutSetupStokeCat::sortBy);
        sortsByKeys(TDBGridStroke, 2);
    }
    installHelpKey(this);
    // Needs the grid, the model and m_sortColumn, so it comes after all three are set up.
    SetCategoryList();
    setCurrentRow(1);
    resize(twipsToPixels(5200), twipsToPixels(5000));
    basDKUtil::PositionForm(*this, 0.2f, 0.15f);
    // The keyboard starts in the list, not on the tool bar.
    startsAt(TDBGridStroke);
}

void frmWorkoutSetupStokeCat::SetCategoryList() {
    // Emptied before the read, so a failed read shows the placeholder row and not entries from the
    // time before.
    m_entries.clear();
    basErrors::guarded(
        QStringLiteral("frmWorkoutSetupStokeCat.SetCategoryList"),
        [&] {
            m_entries = workouts::ReadCodeList(m_ws.database(), m_list);
            return true;
        },
        [] { return false; });
    const int keyColumn = m_sortColumn;
    // The sort is stable, so entries with equal keys stay in the order in which they were read.
    // Any sort column other than 2 sorts by name.
    std::stable_sort(m_entries.begin(), m_entries.end(), [keyColumn](const auto& a, const auto& b) {
        return keyColumn == 2 ? workouts::CodeSortKey(a.code) < workouts::CodeSortKey(b.code)
                              : workouts::NameSortKey(a.name) < workouts::NameSortKey(b.name);
    });
    // There is at least one row, even for an empty list, to hold the placeholder text: no entries
    // give 1 row, five entries give 5.
    m_array.redim(1, std::max<int>(1, int(m_entries.size())), 0, 3);
    if (m_entries.empty()) {
        m_array.setValue(1, 0, QStringLiteral(" "));
        m_array.setValue(1, 1, m_list == CodeList::SetDescription ? QStringLiteral("No set descriptions setup")
                                                                  : QStringLiteral("No categories setup"));
        m_array.setValue(1, 2, QStringLiteral(" "));
        m_array.setValue(1, 3, QStringLiteral(" "));
    }
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const workouts::CodeEntry& e = m_entries[std::size_t(i)];
        // The code column is blanked for set descriptions, which is why DeleteOneCode takes its
        // key from column 1 for them.
        m_array.setValue(i + 1, 0, m_list == CodeList::SetDescription ? QStringLiteral(" ") : e.code);
        m_array.setValue(i + 1, 1, e.name);
        m_array.setValue(i + 1, 2, workouts::CodeSortKey(e.code));
        m_array.setValue(i + 1, 3, workouts::NameSortKey(e.name));
    }
    // The row number is kept across the reload but held to the new length: if row 5 was current
    // and four entries remain, row 4 becomes current.
    const int row = currentRow();
    m_model->reload();
    LayOutWorkoutGrid(TDBGridStroke, catColumns(m_list));
    setCurrentRow(std::min(row, m_array.count(XArray::Rows)));
}

// Turns a clicked heading into its sort key column: Code, heading 0, gives 2 and Category Name,
// heading 1, gives 3. This works only while catColumns lists code and name in that order.
void frmWorkoutSetupStokeCat::sortBy(int column) {
    m_sortColumn = m_list == CodeList::SetDescription ? 3 : column + 2;
    SetCategoryList();
}

// Array rows start at 1 and view rows at 0. With no current index the view gives -1, which is
// taken as row 1.
int frmWorkoutSetupStokeCat::currentRow() const {
    const int r = TDBGridStroke->currentIndex().row();
    return r < 0 ? 1 : r + 1;
}
void frmWorkoutSetupStokeCat::setCurrentRow(int row) { TDBGridStroke->setCurrentIndex(m_model->index(row - 1, 0)); }

// When adding, the dialog's fields keep their single spaces, which its showEvent trims to empty
// boxes. The list is read again even after Cancel, so callers need not know how the dialog ended.
void frmWorkoutSetupStokeCat::runEditor(bool adding) {
    frmWorkoutSetupStokeCatEdit dialog(m_ws, m_catType, adding, this);
    if (!adding) {
        if (m_entries.empty()) return; // the placeholder row holds nothing to edit
        const int r = currentRow();
        dialog.StrokeAbbr = m_array.value(r, 0).toString();
        dialog.StrokeName = m_array.value(r, 1).toString();
    }
    dialog.exec();
    SetCategoryList();
}

void frmWorkoutSetupStokeCat::Add() { runEditor(true); }
void frmWorkoutSetupStokeCat::Edit() { runEditor(false); }

void frmWorkoutSetupStokeCat::DeleteOneCode() {
    // An empty list still has its placeholder row, whose text would otherwise be taken as the key
    // of a set description.
    if (m_entries.empty()) return;
    int r = currentRow();
    const bool desc = m_list == CodeList::SetDescription;
    // The key is the code, or the text itself for a set description; a blank one ends the command
    // before the question.
    const QString key = m_array.value(r, desc ? 1 : 0).toString().trimmed();
    if (key.isEmpty()) return;
    const QString question =
        desc ? QStringLiteral("Warning: This action will remove the selected set description.\r\n\r\nDo you still want to remove it ?")
             : QStringLiteral("Warning: This action will remove the ") + key +
                   QStringLiteral(" Code and clear that code from all workouts using it.\r\n\r\nDo you still want to remove it ?");
    if (MsgBox(question, mb::YesNo | mb::DefaultButton2,
               desc ? QStringLiteral("Remove Set Description") : QStringLiteral("Remove Code")) != MsgResult::Yes)
        return;
    basErrors::guarded(
        QStringLiteral("frmWorkoutSetupStokeCat.DeleteOneCode"),
        [&] { return workouts::DeleteCodeEntry(m_ws.database(), m_list, key); }, [] { return false; });
    // Counted before the list is read again, so this is still the old length. Deleting row 4 of 4
    // moves the selection to row 3, deleting row 2 of 4 stays on row 2, and the only row stays at
    // 1, where the placeholder appears.
    const int rows = m_array.count(XArray::Rows);
    if (r == rows && rows > 1) --r;
    SetCategoryList();
    setCurrentRow(r);
}

frmWorkoutSetupStokeCatEdit::frmWorkoutSetupStokeCatEdit(Workspace& ws, const QString& catType, bool adding,
                                                         QWidget* parent)
    : QDialog(parent), m_ws(ws), m_list(workouts::CodeListOf(catType)),
      m_ui(new Ui::frmWorkoutSetupStokeCatEdit) {
    m_ui->setupUi(this);
    nameArrays(this);
    // Indexed by the number of the CodeList value, so the rows must stay in the order of that
    // enumeration, and a new list needs a row here. The second index is 0 for editing and 1 for
    // adding.
    const char* titles[3][2] = {{"Edit Stroke Category", "Add Stroke Category"},
                                {"Edit Work Type Category", "Add Work Type Category"},
                                {"Edit Set Description", "Add Set Description"}};
    setWindowTitle(QString::fromLatin1(titles[int(m_list)][adding ? 1 : 0]));
    QLineEdit* code = m_ui->txtStroke__0;
    // Work categories take a code of one character, the others up to three.
    code->setMaxLength(m_list == CodeList::Work ? 1 : 3);
    // Changes typed letters to capitals. setText does not fire textEdited, so this does not call
    // itself, but it does send the cursor to the end, so the position is saved and put back.
    connect(code, &QLineEdit::textEdited, this, [code](const QString& t) {
        const int at = code->cursorPosition();
        code->setText(t.toUpper());
        code->setCursorPosition(at);
    });
    // A set description is one text without a code.
    if (m_list == CodeList::SetDescription) {
        // The code row is only hidden. Its box still exists, and save still reads it for a set
        // description.
        m_ui->form->setRowVisible(0, false);
        m_ui->lblName->setText(QStringLiteral("Description :"));
        m_ui->txtStroke__1->setMaxLength(30);
    }
    // Takes the box's limit as it stands now, so it has to follow the change to 30 above.
    showCharacters(m_ui->txtStroke__1, m_ui->txtStroke__1->maxLength());
    basDKUtil::LayoutButtonBar(*this);
    connect(m_ui->cmdSave__0, &QPushButton::clicked, this, &frmWorkoutSetupStokeCatEdit::save);
    acceptOnEnter(m_ui->cmdSave__0);
    connect(m_ui->cmdSave__1, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

frmWorkoutSetupStokeCatEdit::~frmWorkoutSetupStokeCatEdit() = default;

// Copies the public fields into the boxes at show time, after the caller has set them. Trimming
// removes the space that stands for blank, which would use up one of the few places in the code
// box.
void frmWorkoutSetupStokeCatEdit::showEvent(QShowEvent* event) {
    m_ui->txtStroke__0->setText(StrokeAbbr.trimmed());
    m_ui->txtStroke__1->setText(StrokeName.trimmed());
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this);
    basDKUtil::PositionForm(*this, 0.5f, 0.4f);
}

// Passes the old values beside the new ones. The old name is given only for a set description,
// which has no code to be known by; the other lists pass an empty name and rely on StrokeAbbr.
void frmWorkoutSetupStokeCatEdit::save() {
    const workouts::SetupOutcome out = basErrors::guarded(
        QStringLiteral("frmWorkoutSetupStokeCatEdit.cmdSave_Click"),
        [&] {
            return workouts::SaveCodeEntry(m_ws.database(), m_list, StrokeAbbr,
                                           m_list == CodeList::SetDescription ? StrokeName : QString(),
                                           m_ui->txtStroke__0->text(), m_ui->txtStroke__1->text());
        },
        [] { return workouts::SetupOutcome{workouts::SetupOutcome::Code, QStringLiteral(" ")}; });
    // A message of only spaces is the fallback's sign of failure: the dialog stays open, but no
    // message box is shown.
    if (!out.message.isEmpty()) {
        if (!out.message.trimmed().isEmpty()) MsgBox(out.message);
        // The fallback names the code field, and for a set description that box is hidden, so the
        // focus goes to the text box for that list whatever field is named.
        const bool name = out.field == workouts::SetupOutcome::Name || m_list == CodeList::SetDescription;
        (name ? m_ui->txtStroke__1 : m_ui->txtStroke__0)->setFocus();
        return;
    }
    accept();
}

} // namespace kvr
