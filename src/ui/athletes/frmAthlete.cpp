#include "ui/widgets/ToolButtons.h"
#include "ui/athletes/frmAthlete.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/results/Merge.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/frmWait.h"
#include "ui/athletes/AthleteListModel.h"
#include "ui/athletes/frmAthMt.h"
#include "ui/athletes/frmRecr.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/MergeChooser.h"
#include "ui_frmAthlete.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <utility>

namespace kvr {

QList<GridColumn> frmAthlete::gridColumns() { return AthleteListModel::columns(); }

frmAthlete::frmAthlete(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws), m_ui(new Ui::frmAthlete) {
    setAttribute(Qt::WA_DeleteOnClose);

    // The menu and the tool bar come first, in the tab order too.
    m_menu = new QMenuBar(this);
    m_menu->setNativeMenuBar(false);
    addCommand(m_menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(m_menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(m_menu, this, "mnuDelete", "&Delete", [this] { DeleteOneAthlete(); });
    // The keyboard's way to the drag that merges two swimmers: Ctrl+M (no access key, Alt+M is the main window's).
    QAction* merge = addCommand(m_menu, this, "mnuMerge", "Merge...", [this] { Merge(); });
    commandKey(merge, QKeySequence(Qt::CTRL | Qt::Key_M), this);
    // Alt+C closes the window, so Recruit has a key of its own, named in its tool tip.
    QAction* recruit = addCommand(m_menu, this, "mnuRecruit", "Re&cruit", [this] { Recruit(); });
    recruit->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    recruit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    recruit->setToolTip(QStringLiteral("Recruit (Ctrl+Shift+R)"));
    addAction(recruit);
    addCommand(m_menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Add", "Add New Athlete", QStyle::SP_FileDialogNewFolder, [this] { Add(); }},
               {1, "Edit", "Edit Current Athlete", QStyle::SP_FileDialogDetailedView, [this] { Edit(); }},
               {2, "Delete", "Delete Current Athlete", QStyle::SP_TrashIcon, [this] { DeleteOneAthlete(); }},
               {6, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { close(); }, true}});

    m_ui->setupUi(this);
    m_ui->layout->setMenuBar(m_menu);
    m_ui->layout->insertWidget(0, toolbar);

    TDBGAthlete = m_ui->TDBGAthlete;
    m_model = new AthleteListModel(this);
    TDBGAthlete->setModel(m_model);
    connect(TDBGAthlete->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { TDBGAthlete_RowColChange(); });
    connect(TDBGAthlete, &QTableView::doubleClicked, this, [this] { Edit(); });
    // The merge: a row is dragged onto another by the model's drag data.
    connect(m_model, &AthleteListModel::dropped, this, &frmAthlete::dropped);

    // The list follows the open database, the swimmers written anywhere and the current swimmer;
    // each activation with an empty list opens the add window; the helper gives Esc, Alt+C, Delete
    // and F1.
    m_helper = new ChildWindow(this, &m_ws, Follow::Database | Follow::Swimmer);
    m_helper->showsTables({QStringLiteral("ATHLETE")});
    m_helper->onActivate([this] { Form_Activate(); })
        .onChange([this](Follow what) {
            if (what == Follow::Swimmer) {
                // A swimmer chosen elsewhere (Login) is shown current and highlighted here; one chosen
                // on the Active column keeps the cursor where it is.
                const qint32 current = m_ws.currentSwimmer();
                const bool another = current != m_model->current();
                m_model->setCurrent(current);
                if (another && current > 0 && m_model->rowOf(current) != selectedRow()) positionOn(current);
                TDBGAthlete->viewport()->update();
            } else {
                // Another database is read: bringing the list forward may offer its add window again.
                m_databaseRead = m_databaseRead || what == Follow::Database;
                GetAthletes();
            }
        })
        .onDelete([this] {
            if (!rows().isEmpty()) DeleteOneAthlete();
        });

    // Opening.
    frmWait wait;
    wait.setText(QStringLiteral("Opening Athletes..."));
    wait.show();
    wait.repaint();
    ConfigureAthleteGrid();
    GetAthletes();
    resize(sizeHint());
    // The keyboard starts in the list of swimmers, not on the tool bar.
    startsAt(TDBGAthlete);
}

frmAthlete::~frmAthlete() = default;

const QList<athletes::AthleteRow>& frmAthlete::rows() const { return m_model->rows(); }

void frmAthlete::ConfigureAthleteGrid() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    TDBGAthlete->setFont(font);
    TDBGAthlete->viewport()->setAcceptDrops(true);
    TDBGAthlete->verticalHeader()->setVisible(false);
    TDBGAthlete->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    QPalette palette = TDBGAthlete->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 0xC0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 0, 0xC0));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    TDBGAthlete->setPalette(palette);
    const double dpi = logicalDpiX();
    const QList<GridColumn> columns = gridColumns();
    for (int c = 0; c < columns.size(); ++c)
        TDBGAthlete->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, dpi));
    TDBGAthlete->horizontalHeader()->setStretchLastSection(false);
}

QSize frmAthlete::sizeHint() const {
    // Every column, the grid's frame and a vertical scroll bar's room; four rows and the header.
    const int width = TDBGAthlete->horizontalHeader()->length() + 2 * TDBGAthlete->frameWidth() +
                      TDBGAthlete->verticalScrollBar()->sizeHint().width();
    const int rowsHeight = TDBGAthlete->verticalHeader()->defaultSectionSize() * (athletes::kMaxAthletes + 1) +
                           TDBGAthlete->horizontalHeader()->sizeHint().height() + 2 * TDBGAthlete->frameWidth();
    const QSize chrome = QWidget::sizeHint();
    return {std::max(width, chrome.width()), m_menu->sizeHint().height() + 60 + rowsHeight};
}

void frmAthlete::GetAthletes() {
    Session& s = m_ws.session();
    if (!m_ws.isOpen()) {
        m_model->setRows({}, 0);
        return;
    }
    QList<athletes::AthleteRow> list;
    const bool ok = basErrors::guarded(
        QStringLiteral("frmAthlete.GetAthletes"),
        [&] {
            list = athletes::GetAthletes(m_ws.database());
            m_ws.setSwimmerCount(int(list.size()));
            return true;
        },
        [] { return false; });
    if (!ok) {
        // Leave: the window unloads.
        if (s.gErrResult == basErrors::Leave) QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    m_model->setRows(std::move(list), m_ws.currentSwimmer());
    // The list read again stands on the current swimmer (or its first row) in the Last Name column:
    // a grid without a current cell would take its first cell, the Active one, with the keyboard, and
    // choose that swimmer.
    if (!rows().isEmpty()) positionOn(m_ws.currentSwimmer(), AthleteListModel::LastName);
}

void frmAthlete::positionOn(qint32 key, int column) {
    const int row = std::max(0, m_model->rowOf(key));
    if (row >= rows().size()) return;
    if (column < 0) column = TDBGAthlete->currentIndex().isValid() ? TDBGAthlete->currentIndex().column() : 1;
    // Positioning moves the selection only; the current swimmer stays. The row is selected through
    // the selection itself: the grid's own row selection puts its cursor on the row's first cell.
    const QModelIndex cell = m_model->index(row, column == AthleteListModel::Active ? 1 : column);
    QItemSelectionModel* selection = TDBGAthlete->selectionModel();
    {
        const QSignalBlocker block(selection);
        selection->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    TDBGAthlete->scrollTo(cell);
    TDBGAthlete->viewport()->update();
}

int frmAthlete::selectedRow() const {
    const QModelIndex i = TDBGAthlete->currentIndex();
    return i.isValid() && i.row() < rows().size() ? i.row() : -1;
}

void frmAthlete::Form_Activate() {
    m_databaseRead = false;
    if (rows().isEmpty() && !m_adding && m_ws.isOpen()) Add();
}

void frmAthlete::activatedAgain() {
    // Once per database read while the list was open (the start asks for the list more than once).
    if (!std::exchange(m_databaseRead, false)) return;
    QTimer::singleShot(0, this, [this] {
        if (!m_helper->isClosing()) Form_Activate();
    });
}

bool frmAthlete::listEmptyMessage() {
    if (!rows().isEmpty()) return false;
    MsgBox(QStringLiteral("No Athletes have been added yet."));
    return true;
}

void frmAthlete::swimmersChanged() {
    GetAthletes();
    m_helper->upToDate();
}

void frmAthlete::Add() {
    if (rows().size() >= athletes::kMaxAthletes) {
        MsgBox(QStringLiteral("KVR-E allows a maximum of 4 Athletes."));
        return;
    }
    m_adding = true;
    const qsizetype before = rows().size();
    qint32 added = 0;
    {
        frmAthMt record(m_ws, this);
        record.ForEdit = false;
        if (record.exec() == QDialog::Accepted) added = record.athlete();
    }
    GetAthletes();
    if (rows().size() != before) {
        // Without a current swimmer the one just added becomes current, so a family of one can work
        // at once (menus, caption and picture follow).
        if (m_ws.currentSwimmer() == 0 && !rows().isEmpty()) {
            const qint32 key = m_model->rowOf(added) >= 0 ? added : rows().constFirst().key;
            if (m_ws.setCurrentSwimmer(key)) {
                m_model->setCurrent(key);
                positionOn(key);
            }
        }
        swimmersChanged();
    }
    // The activation that follows the record window's closing does not open it again.
    QTimer::singleShot(0, this, [this] { m_adding = false; });
}

void frmAthlete::Edit() {
    if (listEmptyMessage()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const qint32 key = rows()[row].key;
    qint32 record = key;
    {
        frmAthMt window(m_ws, this);
        window.ForEdit = true;
        window.setAthlete(key);
        window.exec();
        record = window.athlete();
    }
    // A merge in the record window may have removed the row: the list stands on the swimmer kept.
    // (The current swimmer's values follow an edit of its names through the workspace.)
    swimmersChanged();
    positionOn(m_model->rowOf(record) >= 0 ? record : key);
}

void frmAthlete::DeleteOneAthlete() {
    if (listEmptyMessage()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const athletes::AthleteRow target = rows()[row];
    if (MsgBox(athletes::DeleteQuestion(target), mb::YesNo | mb::DefaultButton2, QStringLiteral("Remove Athlete")) !=
        MsgResult::Yes)
        return;
    if (!athletes::RemoveOneAthletesRecords(m_ws.session(), m_ws.database(), target.key)) return;
    const bool wasCurrent = m_ws.currentSwimmer() == target.key;
    GetAthletes();
    if (rows().isEmpty()) {
        m_ws.clearCurrentSwimmer();
    } else {
        // The next row, or the new last row; it becomes the current swimmer when the deleted one was.
        const int next = std::min(row, int(rows().size()) - 1);
        const qint32 nextKey = rows()[next].key;
        if (wasCurrent || m_model->rowOf(m_ws.currentSwimmer()) < 0) m_ws.setCurrentSwimmer(nextKey);
        positionOn(nextKey);
    }
    swimmersChanged();
    // The last swimmer gone: the list leads to the add window, as its activation does.
    if (rows().isEmpty()) Form_Activate();
}

void frmAthlete::Recruit() {
    if (listEmptyMessage()) return;
    const int row = selectedRow();
    if (row < 0) return;
    frmRecr recruiting(m_ws, this);
    recruiting.theAthlete = rows()[row].key;
    recruiting.exec();
}

void frmAthlete::TDBGAthlete_RowColChange() {
    if (rows().isEmpty()) {
        m_ws.clearCurrentSwimmer();
        return;
    }
    const QModelIndex current = TDBGAthlete->currentIndex();
    if (!current.isValid() || current.column() != AthleteListModel::Active || current.row() >= rows().size()) return;
    const athletes::AthleteRow row = rows()[current.row()];
    if (!m_ws.setCurrentSwimmer(row.key)) return;
    m_model->setCurrent(row.key);
}

void frmAthlete::startDrag(int row) {
    const athletes::AthleteRow& a = rows()[row];
    m_dragKey = a.key;
    m_dragSex = a.sex;
    m_dragDescription = athletes::MergeDescription(a, false);
}

void frmAthlete::Merge() {
    if (listEmptyMessage()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const qint32 source = rows()[row].key;
    QStringList targets;
    QList<qint32> keys;
    for (const athletes::AthleteRow& other : rows())
        if (other.key != source) {
            targets << athletes::MergeDescription(other, false);
            keys << other.key;
        }
    const int chosen = MergeChooser::choose(this, QStringLiteral("Merge Athlete"),
                                            athletes::MergeDescription(rows()[row], false), targets);
    if (chosen < 0 || m_model->rowOf(source) < 0) return;
    // The selected swimmer is dragged onto the chosen one: the drop's checks and question follow.
    startDrag(m_model->rowOf(source));
    TDBGAthlete_DragDrop(m_model->rowOf(keys[chosen]));
}

void frmAthlete::dropped(qint32 key, int row) {
    const int source = m_model->rowOf(key);
    if (source < 0) return;
    startDrag(source);
    // The question is asked once the drag has ended, for the swimmers dropped on: the call carries
    // their keys, and a window closed meanwhile asks nothing.
    const qint32 target = row >= 0 && row < rows().size() ? rows()[row].key : 0;
    QTimer::singleShot(0, this, [this, key, target] {
        if (m_helper->isClosing() || m_dragKey != key) return;
        TDBGAthlete_DragDrop(m_model->rowOf(target));
    });
}

void frmAthlete::TDBGAthlete_DragDrop(int row) {
    // A drop below the last row, or without a drag, offers no merge.
    if (row < 0 || row >= rows().size() || m_dragKey == 0) return;
    const QModelIndex current = TDBGAthlete->currentIndex();
    {
        const QSignalBlocker block(TDBGAthlete->selectionModel());
        TDBGAthlete->setCurrentIndex(
            m_model->index(row, current.isValid() && current.column() > 0 ? current.column() : 1));
    }
    const athletes::AthleteRow target = rows()[row];
    const qint32 source = m_dragKey;
    m_dragKey = 0;
    // Without a merge the keyboard goes back to the row it was on: the move above is not painted,
    // and the next key must act on the row the grid shows.
    bool merged = false;
    const auto back = qScopeGuard([&] {
        if (merged || !current.isValid()) return;
        const QSignalBlocker block(TDBGAthlete->selectionModel());
        TDBGAthlete->setCurrentIndex(current);
    });
    if (target.key == source) return;
    if (target.sex != m_dragSex) {
        MsgBox(QStringLiteral("Can't merge with swimmer of a different sex."));
        return;
    }
    const QString question = QStringLiteral("Operation is not reversible!  Backup is recommended first.") +
                             QStringLiteral("\r\r") + QStringLiteral("Merge all Athlete info, results and entries for : ") +
                             QLatin1Char('\r') + m_dragDescription + QLatin1Char('\r') + QStringLiteral("into : ") +
                             QLatin1Char('\r') + athletes::MergeDescription(target, true);
    if (MsgBox(question, mb::YesNo | mb::DefaultButton2) != MsgResult::Yes) return;
    if (results::MergeAthlete(m_ws.session(), m_ws.database(), source, target.key)) {
        merged = true;
        m_ws.setCurrentSwimmer(target.key);
        swimmersChanged();
        positionOn(target.key);
    } else {
        MsgBox(QStringLiteral("Merge Failed."));
    }
}

void frmAthlete::closeEvent(QCloseEvent* event) {
    event->accept();
}

} // namespace kvr
