/*
 * Lists the meet codes and lets the user add, edit, delete and sort them, with a small modal
 * editor for a single code. The commands follow one pattern: act on the selected row, read the
 * whole list again with GetCodes, then restore the selection, by code after a save or a sort and
 * by row number after a delete. Database calls run inside basErrors::guarded, whose second
 * function supplies false as the result of a failure, so a failed read leaves the old rows in the
 * grid.
 */
#include "ui/widgets/ToolButtons.h"
#include "ui/meets/frmCodes.h"
#include "ui/widgets/ControlRoom.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/DialogKeys.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmCodMt.h"
#include "ui_frmCodes.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace kvr {

QList<GridColumn> CodeListModel::columns() {
    QList<GridColumn> c = {GridColumn(QStringLiteral("Code"), Abbr, 900), GridColumn(QStringLiteral("Description"), Desc, 3600)};
    for (GridColumn& column : c) column.headingAlignment = Qt::AlignCenter;
    return c;
}

QVariant CodeListModel::data(const QModelIndex& index, int role) const {
    const meets::CodeRow* r = rowAt(index);
    // Only the text is answered here; for other roles the view uses its defaults. A column other
    // than Abbr gives the description.
    if (!r || role != Qt::DisplayRole) return {};
    return index.column() == Abbr ? r->Abbr : r->Desc;
}

frmCodes::frmCodes(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmCodes) {
    setWindowIcon(ProgramIcon());

    // The menu and the tool bar come first, in the tab order too.
    auto* menu = new QMenuBar(this);
    // Keeps the menu inside the dialog on platforms that would move it to a shared bar at the top
    // of the screen.
    menu->setNativeMenuBar(false);
    addCommand(menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(menu, this, "mnuDelete", "&Delete", [this] { DeleteOneCode(); });
    addCommand(menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Add", "Add New Code", QStyle::SP_FileDialogNewFolder, [this] { Add(); }},
               {1, "Edit", "Edit Current Code", QStyle::SP_FileDialogDetailedView, [this] { Edit(); }},
               {2, "Delete", "Delete Current Code", QStyle::SP_TrashIcon, [this] { DeleteOneCode(); }},
               {4, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { close(); }, true}});

    m_ui->setupUi(this);
    // The menu and tool bar were created before setupUi, but can only be placed now, because the
    // layout does not exist until setupUi has run.
    m_ui->layout->setMenuBar(menu);
    m_ui->layout->insertWidget(0, toolbar);

    lblInfo = m_ui->lblInfo;
    lblInfo->setText(meets::codesInfoText());
    TDBGCodes = m_ui->TDBGCodes;
    m_model = new CodeListModel(this);
    // The model must be set before ConfigureCodeGrid: the header has no sections to size until the
    // view knows its columns.
    TDBGCodes->setModel(m_model);
    connect(TDBGCodes, &QTableView::doubleClicked, this, [this] { Edit(); });
    connect(TDBGCodes->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmCodes::headerClicked);
    // The abbreviation and description headings sort; Ctrl+1 and Ctrl+2 do so too.
    sortsByKeys(TDBGCodes, 2);

    ConfigureCodeGrid();
    GetCodes();
    if (!rows().isEmpty()) selectRow(0);
    // The keyboard starts in the list, not on the tool bar.
    startsAt(TDBGCodes);
}

frmCodes::~frmCodes() = default;

void frmCodes::ConfigureCodeGrid() {
    TDBGCodes->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGCodes->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGCodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGCodes->verticalHeader()->setVisible(false);
    TDBGCodes->horizontalHeader()->setHighlightSections(false);
    TDBGCodes->horizontalHeader()->setStretchLastSection(true);
    const QList<GridColumn> columns = CodeListModel::columns();
    // Twips are 1/1440 inch, so at 96 dpi the code column of 900 twips is 60 pixels wide. The
    // description is the last section and stretches over the remaining room, whatever its width
    // here.
    for (int c = 0; c < columns.size(); ++c) TDBGCodes->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, logicalDpiX()));
    askGridRoom(TDBGCodes, 8);
}

// Fills the grid in the order held by m_sortOrder. The rows are gathered in a local list and
// handed over only on success. The selection is not restored here, so callers do that afterwards.
void frmCodes::GetCodes() {
    if (!m_ws.isOpen()) return;
    QList<meets::CodeRow> list;
    const bool ok = basErrors::guarded(
        QStringLiteral("frmCodes.GetCodes"),
        [&] {
            list = meets::GetCodes(m_ws.database(), m_sortOrder);
            return true;
        },
        [] { return false; });
    if (ok) m_model->setRows(std::move(list));
}

int frmCodes::selectedRow() const {
    const QModelIndex i = TDBGCodes->currentIndex();
    // The current index is checked against the rows as well, so callers can use any result of 0 or
    // more directly as an index; -1 means no row.
    return i.isValid() && i.row() < rows().size() ? i.row() : -1;
}

void frmCodes::selectRow(int row) {
    // Out-of-range rows are ignored, so callers may pass 0 for an empty list or -1 after the last
    // row is gone.
    if (row < 0 || row >= rows().size()) return;
    TDBGCodes->setCurrentIndex(m_model->index(row, 0));
    TDBGCodes->selectRow(row);
}

// Finds the code without regard to case. A code that is not in the list, such as the empty one
// used when nothing was selected, leads to the first row.
void frmCodes::positionOn(const QString& code) {
    for (int r = 0; r < rows().size(); ++r)
        if (rows()[r].Abbr.compare(code, Qt::CaseInsensitive) == 0) return selectRow(r);
    selectRow(0);
}

void frmCodes::headerClicked(int column) {
    // The code is copied before the list is read again, since the selected row number will mean
    // another code in the new order.
    const QString keep = selectedRow() >= 0 ? rows()[selectedRow()].Abbr : QString();
    if (column == 0 || column == 1) {
        // The current order is passed in along with the column, so the new order can depend on
        // both.
        m_sortOrder = meets::codeSortForHeader(column, m_sortOrder);
        m_model->setSortedColumn(column);
    }
    GetCodes();
    positionOn(keep);
}

void frmCodes::Add() {
    frmCodMt editor(m_ws, this);
    editor.ForEdit = false;
    if (editor.exec() != QDialog::Accepted) return;
    GetCodes();
    // The editor is closed but still exists, so its field can be read for the code to select.
    positionOn(editor.savedCode());
}

void frmCodes::Edit() {
    const int row = selectedRow();
    if (row < 0) return;
    frmCodMt editor(m_ws, this);
    editor.ForEdit = true;
    // Must come before exec(): it fills the fields and notes the code under which the row is
    // stored.
    editor.LoadFields(rows()[row]);
    if (editor.exec() != QDialog::Accepted) return;
    GetCodes();
    positionOn(editor.savedCode());
}

void frmCodes::DeleteOneCode() {
    const int row = selectedRow();
    if (row < 0) return;
    // A copy and not a reference, because the row is still needed while the question is open and
    // during the deletion.
    const meets::CodeRow target = rows()[row];
    if (MsgBox(meets::deleteCodeQuestion(target), mb::YesNo | mb::DefaultButton2, QStringLiteral("Remove Meet Type")) !=
        MsgResult::Yes)
        return;
    const bool deleted = basErrors::guarded(
        QStringLiteral("frmCodes.DeleteOneCode"),
        [&] { return meets::DeleteOneCode(m_ws.database(), m_ws.session(), target.Abbr); }, [] { return false; });
    if (!deleted) return;
    GetCodes();
    // The selection stays at the same position, or moves up when the last row was deleted: row 4
    // of 5 rows leaves 4, and min(4, 3) selects row 3. When the only row goes, min(0, -1) is -1
    // and selectRow does nothing.
    selectRow(std::min(row, int(rows().size()) - 1));
}

frmCodMt::frmCodMt(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmCodMt) {
    m_ui->setupUi(this);
    nameArrays(this);
    setWindowIcon(ProgramIcon());
    txtCode = m_ui->txtCode;
    fitBoxTo(txtCode, QStringLiteral("WWWW"));
    txtDesc = m_ui->txtDesc;
    showCharacters(txtDesc, 32);
    // Button 1 leaves without saving. Button 0 closes the window only when SaveCode succeeds, so
    // after a refusal the typed text stays for correction.
    ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) {
        if (i == 1) return reject();
        if (SaveCode()) accept();
    });
    // Enter in a field presses OK.
    acceptOnEnter(findChild<QPushButton*>(QStringLiteral("cmdSave(0)")));
}

frmCodMt::~frmCodMt() = default;

void frmCodMt::LoadFields(const meets::CodeRow& row) {
    txtCode->setText(row.Abbr);
    txtDesc->setText(row.Desc);
    // Kept apart from the field, because the user may change the code itself and the save must
    // still know which row was meant.
    m_loadedCode = row.Abbr;
}

// Trimmed so that positionOn can match it: " SC " typed in the field is looked for as "SC".
QString frmCodMt::savedCode() const { return txtCode->text().trimmed(); }

// Returns true only when the code was stored. Two failures are told apart: ran is false when the
// guarded call failed, while outcome.ok is false when the save itself refused the input.
bool frmCodMt::SaveCode() {
    if (!m_ws.isOpen()) return false;
    meets::Outcome outcome;
    const bool ran = basErrors::guarded(
        QStringLiteral("frmCodMt.SaveCode"),
        [&] {
            // An empty first code stands for a new entry; an edit passes the code that LoadFields
            // noted.
            outcome = meets::SaveCode(m_ws.database(), m_ws.session(), prompt(), ForEdit ? m_loadedCode : QString(),
                                      txtCode->text(), txtDesc->text());
            return true;
        },
        [] { return false; });
    if (!ran) return false;
    if (!outcome.ok) {
        // An empty message means there is nothing to tell the user, and the focus then stays where
        // it is. Otherwise the focus goes to the field at fault, chosen by the exact wording, so
        // this text must stay equal to the one meets::SaveCode returns.
        if (!outcome.message.isEmpty()) {
            MsgBox(outcome.message);
            if (outcome.message == u"You must enter a Description")
                txtDesc->setFocus();
            else
                txtCode->setFocus();
        }
        return false;
    }
    return true;
}

} // namespace kvr
