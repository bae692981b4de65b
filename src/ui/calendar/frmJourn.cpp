/*
 * Lists the journal's entries and edits them in the same window, which switches between the list
 * and a frame of entry fields. toolAction starts each command, HideGrid makes the switch, and Save
 * or Cancel rereads the entries and switches back. m_editing and m_editKey carry the choice
 * between a new and an existing entry from toolAction to Save. Entries are tracked by key rather
 * than row, because sorting or saving can move them. Whether the frame is hidden is the only
 * record of the current mode.
 */
#include "ui/calendar/frmJourn.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"
#include "ui/calendar/frmKVREVENT.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmJourn.h"

#include <QBrush>
#include <QHeaderView>
#include <QLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

namespace kvr {

QList<GridColumn> JournalListModel::columns() {
    // Cells and headings left-aligned.
    return {GridColumn(QStringLiteral("Date"), Date, 1200), GridColumn(QStringLiteral("Subject"), Subject, 1200),
            GridColumn(QStringLiteral("Comment"), Comment, 5000)};
}

QVariant JournalListModel::data(const QModelIndex& index, int role) const {
    const journal::Entry* row = rowAt(index);
    if (!row) return {};
    const journal::Entry& e = *row;
    // The grid does not wrap text, so the tooltip gives the whole comment when the cell cuts it
    // off.
    if (role == Qt::ToolTipRole && index.column() == Comment) return e.comment;
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case Date: return dates::boxText(e.date);
    case Subject: return e.subject;
    case Comment: return e.comment;
    default: return {};
    }
}

frmJourn::frmJourn(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmJourn) {
    setWindowIcon(ProgramIcon());

    // The menu and the tool bar come first, in the tab order too.
    auto* menu = new QMenuBar(this);
    menu->setNativeMenuBar(false);
    struct Cmd {
        const char* name;
        const char* caption;
        int button;
    };
    static const Cmd commands[] = {{"mnuAdd", "&Add", 0}, {"mnuEdit", "&Edit", 1}, {"mnuDelete", "&Delete ", 2}};
    for (const Cmd& c : commands) {
        QAction* a = menu->addAction(QString::fromLatin1(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        const int button = c.button;
        connect(a, &QAction::triggered, this, [this, button] { toolAction(button); });
        // Collected so that HideGrid can disable them during editing. Help is added later and
        // stays available.
        m_listActions << a;
    }
    QAction* help = menu->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(help, &QAction::triggered, this, [this] { basErrors::ShowHelpTopic(this); });

    m_toolbar = makeToolButtons(
        this, {{0, "Add", "Add a Journal Entry", QStyle::SP_FileDialogNewFolder, [this] { toolAction(0); }},
               {1, "Edit", "Edit the Journal Entry", QStyle::SP_FileDialogDetailedView, [this] { toolAction(1); }},
               {2, "Delete", "Remove the Journal Entry", QStyle::SP_TrashIcon, [this] { toolAction(2); }},
               {5, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { toolAction(5); }, true}});

    m_ui->setupUi(this);
    nameArrays(this);
    m_ui->layout->setMenuBar(menu);
    m_ui->layout->insertWidget(0, m_toolbar);

    TDBGJournal = m_ui->TDBGJournal;
    m_model = new JournalListModel(this);
    TDBGJournal->setModel(m_model);
    connect(TDBGJournal, &QTableView::doubleClicked, this, [this] { toolAction(1); });
    // Return on a row edits it, as a double click does.
    enterOnRow(TDBGJournal, [this] { toolAction(1); });
    connect(TDBGJournal->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmJourn::headerClicked);
    // The date and the subject headings sort; the comment's does not.
    sortsByKeys(TDBGJournal, 2);

    SSFJournal = m_ui->SSFJournal;
    SSDate = m_ui->SSDate;
    txtSubject = m_ui->txtSubject;
    txtSubject->setMaxLength(journal::kSubjectLength);
    showCharacters(txtSubject, 24);
    txtJournal = m_ui->txtJournal;
    limitLength(txtJournal, journal::kCommentLength);
    // The buttons are told apart by index: 0 saves, any other cancels.
    const ButtonArray saveCancel = ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) {
        if (i == 0)
            Save();
        else
            Cancel();
    });
    // Enter in the subject saves; in the entry's text it starts a new line.
    saveCancel.setDefault(0);

    installHelpKey(this);

    ConfigureJournalGrid();
    GetJournalEntries();
    // m_listSize is not valid yet, so this first call only sets what is visible and resizes
    // nothing.
    HideGrid(true);
    selectRow(0);
    // The keyboard starts in the list of entries, not on the tool bar.
    startsAt(TDBGJournal);
}

frmJourn::~frmJourn() = default;

void frmJourn::ConfigureJournalGrid() {
    TDBGJournal->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGJournal->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGJournal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGJournal->verticalHeader()->setVisible(false);
    TDBGJournal->horizontalHeader()->setHighlightSections(false);
    TDBGJournal->horizontalHeader()->setStretchLastSection(true);
    QPalette p = TDBGJournal->palette();
    p.setColor(QPalette::Highlight, QColor(Qt::blue));
    p.setColor(QPalette::HighlightedText, QColor(Qt::white));
    TDBGJournal->setPalette(p);
    const QList<GridColumn> columns = JournalListModel::columns();
    const QFontMetrics fm = TDBGJournal->fontMetrics();
    // Sample texts give the least widths for date and subject, one entry per column. The comment
    // needs none, as the last section stretches over the remaining space.
    const int minimum[] = {fm.horizontalAdvance(QStringLiteral("May 28, 2026")) + 16,
                           fm.horizontalAdvance(QStringLiteral("Holiday Invitational")) + 16, 0};
    for (int c = 0; c < columns.size(); ++c)
        TDBGJournal->setColumnWidth(c, std::max(minimum[c], twipsToPixels(columns[c].widthTwips, logicalDpiX())));
    TDBGJournal->setWordWrap(false);
    askGridRoom(TDBGJournal, 8);
}

void frmJourn::GetJournalEntries() {
    if (!m_ws.isOpen()) return;
    // The key must be read before the rows are replaced, as the row number means nothing in the
    // new list. 0 stands for no selection.
    const qint64 keep = selectedRow() >= 0 ? rows()[selectedRow()].key : 0;
    QList<journal::Entry> list;
    const bool ok = basErrors::guarded(
        QStringLiteral("frmJourn.GetJournalEntries"),
        [&] {
            list = journal::entries(m_ws.database(), m_sort);
            return true;
        },
        [] { return false; });
    // A failed read keeps the old rows and selection.
    if (!ok) return;
    m_model->setRows(std::move(list));
    // Falls back to the first row when the kept entry is gone, for instance after another user of
    // this method has reloaded a changed list.
    int row = 0;
    for (int r = 0; r < rows().size(); ++r)
        if (rows()[r].key == keep) row = r;
    selectRow(row);
}

int frmJourn::selectedRow() const {
    const QModelIndex i = TDBGJournal->currentIndex();
    return i.isValid() && i.row() < rows().size() ? i.row() : -1;
}

void frmJourn::selectRow(int row) {
    if (row < 0 || row >= rows().size()) return;
    TDBGJournal->setCurrentIndex(m_model->index(row, 0));
    TDBGJournal->selectRow(row);
}

// Uses isHidden rather than isVisible, which would also be false while the dialog itself is not on
// screen.
bool frmJourn::editMode() const { return !SSFJournal->isHidden(); }

// True shows the list and hides the entry fields; false does the reverse.
void frmJourn::HideGrid(bool Show) {
    const bool wasEditing = editMode();
    // The size is taken only on the way from the visible list to the fields. A repeated call while
    // editing must not replace it with the enlarged size.
    if (!Show && !wasEditing && isVisible()) m_listSize = size();
    TDBGJournal->setVisible(Show);
    m_toolbar->setVisible(Show);
    for (QAction* a : m_listActions) a->setEnabled(Show);
    SSFJournal->setVisible(!Show);
    // Back in the list, the window takes the size it had before the entry fields made it grow.
    if (Show && wasEditing && m_listSize.isValid()) {
        // Recalculates the layout without the entry fields first; otherwise the larger minimum
        // size they needed could still hold the window open.
        if (layout()) layout()->activate();
        resize(m_listSize.expandedTo(minimumSize()));
        // Cleared so that the size is used for one return only.
        m_listSize = QSize();
    }
}

void frmJourn::toolAction(int button) {
    switch (button) {
    case 0:
    case 1:
        // Adding works on an empty journal, editing does not. The test comes before HideGrid so
        // that the list stays in view behind the message.
        if (button == 1 && rows().isEmpty()) {
            MsgBox(journal::kEditEmpty);
            return;
        }
        HideGrid(false);
        // Save reads this later to decide whether m_editKey applies.
        m_editing = button == 1;
        if (m_editing)
            LoadFields();
        else
            ClearFields();
        break;
    case 2:
        // On an empty journal this does nothing and shows no message, unlike Edit.
        if (!rows().isEmpty()) DeleteOneEntry();
        break;
    case 5: close(); break;
    default: break;
    }
}

void frmJourn::ClearFields() {
    // Key 0 marks an entry that is not stored yet.
    m_editKey = 0;
    txtSubject->clear();
    txtJournal->clear();
    SSDate->setDate(QDate::currentDate());
    txtSubject->setFocus();
}

void frmJourn::LoadFields() {
    // Without a current row the first entry is loaded.
    const int row = std::max(0, selectedRow());
    if (row >= rows().size()) return;
    const journal::Entry& e = rows()[row];
    m_editKey = e.key;
    txtSubject->setText(e.subject);
    SSDate->setDate(e.date);
    txtJournal->setPlainText(e.comment);
    txtSubject->setFocus();
}

void frmJourn::Save() {
    QString message;
    qint64 key = 0;
    const bool ran = basErrors::guarded(
        QStringLiteral("frmJourn.Save"),
        [&] {
            // Errors come back in two ways: a returned message for input that was not accepted,
            // and the failure lambda for an operation that failed. saveEntry receives the address
            // of key, which is used below to find the entry again.
            message = journal::saveEntry(m_ws.database(), m_editing ? m_editKey : 0, SSDate->date(),
                                         txtSubject->text(), txtJournal->toPlainText(), &key);
            return true;
        },
        [] { return false; });
    // The fields stay open with what was typed, here and after each message below, so the user can
    // correct it or try again.
    if (!ran) return;
    if (message == journal::kNoDate) {
        // Empty, or typed text that is no date: the box says how a date is typed and takes the focus.
        SSDate->refuseNoDate(message, false);
        return;
    }
    if (!message.isEmpty()) {
        MsgBox(message);
        return;
    }
    // The list is reread before the search because a new or changed entry may sort to a different
    // place. If the key is not found, the row chosen by GetJournalEntries stays selected.
    GetJournalEntries();
    for (int r = 0; r < rows().size(); ++r)
        if (rows()[r].key == key) selectRow(r);
    HideGrid(true);
}

void frmJourn::Cancel() {
    // The typed text is dropped, and the entry selected before editing is selected again by its
    // key.
    GetJournalEntries();
    HideGrid(true);
}

void frmJourn::headerClicked(int column) {
    // A click that does not change the sort ends here. Otherwise the heading is marked and the
    // entries are read again in the new order, with the selected entry kept.
    if (!m_sort.click(column)) return;
    m_model->setMarked(m_sort.marked);
    GetJournalEntries();
}

void frmJourn::DeleteOneEntry() {
    const int row = selectedRow();
    if (row < 0) return;
    // A copy, because target is used after the question has been answered and must not depend on
    // the model's list.
    const journal::Entry target = rows()[row];
    if (MsgBox(journal::deleteQuestion(target), mb::YesNo | mb::DefaultButton2,
               QStringLiteral("Remove Journal Entry")) != MsgResult::Yes)
        return;
    const bool deleted = basErrors::guarded(
        QStringLiteral("frmJourn.DeleteOneEntry"),
        [&] {
            journal::deleteEntry(m_ws.database(), target.key);
            return true;
        },
        [] { return false; });
    if (!deleted) return;
    // Sets the rows directly instead of calling GetJournalEntries, which would no longer find the
    // removed key and would jump to the first row.
    m_model->setRows(journal::entries(m_ws.database(), m_sort));
    // The next row becomes current, or the new last row when the last was removed.
    selectRow(std::min(row, int(rows().size()) - 1));
}

void frmJourn::keyPressEvent(QKeyEvent* event) {
    // Delete removes an entry only while the list is shown, not while one is being typed: the key
    // reaches the window only when the box with the keyboard lets it go, which a declared key (taken
    // before the box) cannot say.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // The key counts as handled even when nothing is removed, so it goes no further.
        if (!editMode() && !rows().isEmpty()) DeleteOneEntry();
        return;
    }
    // Other keys keep QDialog's handling, such as Escape closing the window.
    QDialog::keyPressEvent(event);
}

} // namespace kvr
