#include "ui/widgets/ToolButtons.h"
#include "ui/meets/frmMeets.h"

#include "ui/reports/frmRptMeets.h"
#include "ui/reports/times/frmRptMeet.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/session/SqlClauses.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/meets/OpeningWait.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmMeetMaint.h"
#include "ui/results/frmResNa.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/GridFit.h"
#include "ui/widgets/GridPlace.h"
#include "ui/widgets/WindowFit.h"
#include "ui/widgets/ComboLoaders.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/MergeChooser.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/FixedPartView.h"
#include "ui_frmMeets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

namespace kvr {

namespace {
constexpr int kFixedColumns = 3; // Meet Name, Start Date, Course
} // namespace

QList<GridColumn> frmMeets::gridColumns() { return MeetListModel::columns(); }

frmMeets::frmMeets(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws), m_ui(new Ui::frmMeets) {
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    const OpeningWait wait(QStringLiteral("Opening Meets..."));

    QToolBar* toolbar = makeCommands();

    // The filters and the grid come from the form, after the menus and the toolbar as before in the
    // focus chain; the toolbar goes above them.
    m_ui->setupUi(this);
    m_ui->layout->setMenuBar(m_menu);
    m_ui->layout->insertWidget(0, toolbar);
    m_fixed = m_ui->TDBGMeetsFixed;
    TDBGMeets = m_ui->TDBGMeets;

    // Letter bar.
    nameArrays(this);
    const QList<QAbstractButton*> letters = findArray(this, QStringLiteral("cmdLetter"));
    for (int i = 0; i < letters.size(); ++i) {
        letters[i]->setFixedWidth(letters[i]->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 4);
        connect(letters[i], &QAbstractButton::clicked, this, [this, i] { letterClicked(i); });
        // The letters take no focus: typing a letter in the list presses its button.
        for (QWidget* list : {static_cast<QWidget*>(m_fixed), static_cast<QWidget*>(TDBGMeets)})
            pressedByKey(letters[i], QKeySequence(letters[i]->text()), list);
    }

    // The grid: a fixed left part and the scrolling right part over one model and one selection.
    m_model = new MeetListModel(this);
    m_fixed->setModel(m_model);
    TDBGMeets->setModel(m_model);
    m_fixed->setSelectionModel(TDBGMeets->selectionModel());
    connect(TDBGMeets->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
    // A click on the empty grid below the last row, or a Ctrl+click, clears the selection but not the
    // current row the commands act on: the highlight stays on that meet.
    connect(TDBGMeets->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QItemSelectionModel* selection = TDBGMeets->selectionModel();
        const QModelIndex current = selection->currentIndex();
        if (current.isValid() && !selection->isRowSelected(current.row(), QModelIndex()))
            selection->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
    connect(m_model, &MeetListModel::dropped, this, [this](qint32 key, int row) {
        // The merge runs once the drag is over, on the two meets of the drop (the list may be read
        // again meanwhile), and not on a closing window.
        if (row < 0 || row >= rows().size()) return;
        const qint32 target = rows()[row].Meet;
        QTimer::singleShot(0, this, [this, key, target] {
            if (!m_child->isClosing()) dragDrop(m_model->rowOf(key), m_model->rowOf(target));
        });
    });
    for (QTableView* v : {m_fixed, TDBGMeets}) {
        connect(v, &QTableView::doubleClicked, this, [this] { Edit(); });
        connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmMeets::headerClicked);
    }
    // The name, start date and course headings sort; Ctrl+1 to Ctrl+3 do so from anywhere in the window.
    sortsByKeys(m_fixed, kFixedColumns, this);
    for (auto [from, to] : {std::pair(TDBGMeets, m_fixed), std::pair(m_fixed, TDBGMeets)})
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to->verticalScrollBar(), &QScrollBar::setValue);
    // The keyboard starts in the list of meets, not on the tool bar above it.
    startsAt(TDBGMeets);
    // The left part leaves the room of the right part's horizontal scroll bar, so rows line up.
    m_ui->fixedColumn->addSpacing(TDBGMeets->horizontalScrollBar()->sizeHint().height());

    // Hosting, activation (the offer of an empty list) and the keys: Esc and Alt+C close, F1 help,
    // Delete deletes the selected meet. The list follows the open database, the meets others change
    // and the current meet.
    m_child = new ChildWindow(this, &m_ws, Follow::Database | Follow::Meet);
    m_child->showsTables({QStringLiteral("MEET"), QStringLiteral("CODE")});
    m_child->onActivate([this] { Form_Activate(); })
        .onChange([this](Follow what) { changed(int(what)); })
        .onDelete([this] {
            if (!rows().isEmpty()) DeleteOneMeet();
        });

    // Opening: the filters (with the default favourite), then newest first.
    loadFilters();
    ConfigureMeetGrid();
    m_sort = meets::MeetSort::opening();
    m_model->setSortedColumn(m_sort.mSortedColumn);
    GetMeets();
    FindCurrentMeet();

    connect(m_ui->cboCourse, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(m_ui->cboMeetType, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(m_ui->chkSince, &QCheckBox::toggled, this, [this] { filterChanged(); });
    connect(m_ui->txtSince, &DateBox::dateChanged, this, [this] {
        if (m_ui->chkSince->isChecked()) filterChanged();
    });
    resize(sizeHint());
    // The filters apply as they change: Enter in one moves on.
    enterMovesOnIn(this);
}

frmMeets::~frmMeets() = default;

const QList<meets::MeetRow>& frmMeets::rows() const { return m_model->rows(); }

void frmMeets::ConfigureMeetGrid() {
    // The form sets the grids' font (not their headings'), selection, drag and drop and scroll bars.
    const QFont font = TDBGMeets->font();
    const double dpi = logicalDpiX();
    const QList<GridColumn> columns = gridColumns();
    for (QTableView* v : {m_fixed, TDBGMeets}) {
        v->viewport()->setAcceptDrops(true);
        v->horizontalHeader()->setFont(QApplication::font(v->horizontalHeader()));
        v->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
        v->horizontalHeader()->setSectionsClickable(true);
        v->horizontalHeader()->setSectionsMovable(false);
        QPalette palette = v->palette(); // the selection's colours in every colour group
        palette.setColor(QPalette::Highlight, QColor(0, 0, 0xC0));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        v->setPalette(palette);
        for (int c = 0; c < columns.size(); ++c) v->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, dpi));
        // The yellow heading shows whatever the platform's header style.
        v->horizontalHeader()->setMinimumHeight(2 * QFontMetrics(font).height() + 8);
    }
    for (int c = 0; c < columns.size(); ++c) {
        m_fixed->setColumnHidden(c, c >= kFixedColumns);
        TDBGMeets->setColumnHidden(c, c < kFixedColumns);
    }
    // The left part's columns can be neither resized nor moved; its name column gives way to a narrow
    // window (FixedPartView) and grows back with it.
    m_fixed->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The scrolling part gives its width to the fixed part first, down to its least (it scrolls
    // sideways): its minimum, widened to its columns by the window's fitting, comes down by what the
    // fixed part lacks, or by what the window is too wide for its room.
    const auto shareWidth = [this](int excess) {
        excess = narrowWidenedGrids({TDBGMeets}, excess);
        const int spare = TDBGMeets->minimumWidth() - TDBGMeets->minimumSizeHint().width();
        if (const int cut = std::min(excess, spare); cut > 0)
            TDBGMeets->setMinimumWidth(TDBGMeets->minimumWidth() - cut);
        invalidateLayoutsUpTo(TDBGMeets, window());
    };
    const auto lack = [this] { return std::max(0, m_fixed->sizeHint().width() - m_fixed->width()); };
    connect(m_ui->TDBGMeetsFixed, &FixedPartView::narrowed, this, [this, shareWidth, lack] {
        QTimer::singleShot(0, this, [shareWidth, lack] { shareWidth(lack()); });
    });
    // Grown once shown (a long meet name), the window grows by what the fixed part lacks as far as the
    // workspace allows, and keeps inside it.
    const auto keepInside = [this, shareWidth, lack] {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!sub || !sub->mdiArea() || !isVisible() || sub->isMaximized()) return;
        const int room = sub->mdiArea()->viewport()->width();
        invalidateLayoutsUpTo(m_fixed, sub);
        shareWidth(sub->minimumSizeHint().width() - room);
        if (const int need = std::min(room, std::max(sub->minimumSizeHint().width(), sub->width() + lack()));
            sub->width() < need) {
            sub->resize(need, sub->height());
            if (sub->geometry().right() >= room) sub->move(std::max(0, room - sub->width()), sub->y());
        }
    };
    // A column widened to its heading or cells once shown widens the fixed part with it.
    connect(m_ui->TDBGMeetsFixed, &FixedPartView::ownWidthChanged, this, [this, keepInside] {
        invalidateLayoutsUpTo(m_fixed, this);
        QTimer::singleShot(0, this, keepInside);
    });
}

QSize frmMeets::sizeHint() const {
    const int width = m_fixed->sizeHint().width() + TDBGMeets->horizontalHeader()->length() +
                      2 * TDBGMeets->frameWidth() +
                      TDBGMeets->verticalScrollBar()->sizeHint().width();
    const int rowsHeight = TDBGMeets->verticalHeader()->defaultSectionSize() * 14 +
                           TDBGMeets->horizontalHeader()->minimumHeight() +
                           TDBGMeets->horizontalScrollBar()->sizeHint().height() + 2 * TDBGMeets->frameWidth();
    const QSize chrome = QWidget::sizeHint();
    return {std::max(width, chrome.width()), std::max(chrome.height(), 150 + rowsHeight)};
}

void frmMeets::filterChanged() {
    GetMeets();
    FindCurrentMeet();
}

void frmMeets::LoadMeetTypes() {
    const QSignalBlocker block(m_ui->cboMeetType);
    const auto types = m_ws.isOpen() ? sessions::LoadMeetTypeCombo(m_ws.database()) : std::nullopt;
    kvr::LoadMeetTypes(m_ui->cboMeetType, types, true);
}

void frmMeets::loadFilters() {
    // The database's own favourites choose the course and the meet type; no since date.
    const Session& s = m_ws.session();
    const QSignalBlocker course(m_ui->cboCourse), type(m_ui->cboMeetType), since(m_ui->chkSince);
    m_ui->cboCourse->clear();
    for (const QString& c : sessions::LoadCourseCombo(s)) m_ui->cboCourse->addItem(c);
    LoadMeetTypes();
    kvr::SelectFavourite(m_ui->cboCourse, s.gFavCourse, false);
    kvr::SelectFavourite(m_ui->cboMeetType, s.gFavMeetType.trimmed(), true);
    m_ui->chkSince->setChecked(false);
}

void frmMeets::changed(int what) {
    switch (Follow(what)) {
    case Follow::Database:
        // Another database: its filters, its meet types, its meets from the newest, no meet current yet.
        loadFilters();
        GetMeets();
        FindCurrentMeet();
        break;
    case Follow::Rows: {
        // Meets or meet types written anywhere: the list stands on the meet it stood on (in its column),
        // else on its neighbour, and makes no other meet current.
        const GridPlace place = GridPlace::of(TDBGMeets);
        const qint32 shown = selectedRow() >= 0 ? rows()[selectedRow()].Meet : 0;
        if (m_child->changedTables().contains(QStringLiteral("CODE"))) LoadMeetTypes();
        GetMeets();
        m_positioning = true;
        selectRow(place.rowAfter(m_model->rowOf(shown), int(rows().size())));
        m_positioning = false;
        break;
    }
    case Follow::Meet:
        if (!m_positioning) showCurrentMeet();
        break;
    default:
        break;
    }
}

void frmMeets::GetMeets() {
    if (!m_ws.isOpen()) {
        m_model->setRows({});
        return;
    }
    meets::MeetFilter filter;
    filter.courseIndex = std::max(0, m_ui->cboCourse->currentIndex());
    filter.meetType = m_ui->cboMeetType->currentIndex() > 0 ? m_ui->cboMeetType->currentData().toString() : QString();
    filter.useSince = m_ui->chkSince->isChecked();
    filter.since = m_ui->txtSince->date();
    QList<meets::MeetRow> list;
    const bool ok = basErrors::guarded(
        QStringLiteral("frmMeets.GetMeets"),
        [&] {
            list = meets::GetMeets(m_ws.database(), filter, m_sort.mSortOrder);
            return true;
        },
        [] { return false; });
    if (!ok) {
        if (m_ws.session().gErrResult == basErrors::Leave) QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    m_positioning = true;
    m_model->setRows(std::move(list));
    if (!rows().isEmpty()) selectRow(0);
    m_positioning = false;
}

void frmMeets::selectRow(int row) {
    if (row < 0 || row >= rows().size()) return;
    const QModelIndex current = TDBGMeets->currentIndex();
    const int column = current.isValid() && current.column() >= kFixedColumns ? current.column() : kFixedColumns;
    TDBGMeets->setCurrentIndex(m_model->index(row, column));
    TDBGMeets->selectRow(row);
}

int frmMeets::selectedRow() const {
    const QModelIndex i = TDBGMeets->currentIndex();
    return i.isValid() && i.row() < rows().size() ? i.row() : -1;
}

void frmMeets::FindCurrentMeet() {
    if (rows().isEmpty()) return;
    const int row = meets::FindCurrentMeet(rows(), m_ws.currentMeet());
    selectRow(row);
    // The selected meet is the current meet, so the editor and the other meet windows agree with it.
    rowChanged();
}

void frmMeets::showCurrentMeet() {
    const qint32 meet = m_ws.currentMeet();
    if (meet == 0) return;
    int row = m_model->rowOf(meet);
    if (row < 0) {
        // A meet saved elsewhere that the list does not hold yet.
        GetMeets();
        row = m_model->rowOf(meet);
    }
    // The list never makes another meet current in answer to a change made elsewhere.
    m_positioning = true;
    if (row >= 0) selectRow(row);
    m_positioning = false;
}

void frmMeets::rowChanged() {
    if (m_positioning) return;
    const int row = selectedRow();
    if (row < 0) return;
    const qint32 meet = rows()[row].Meet;
    if (meet == m_ws.currentMeet()) return;
    m_positioning = true;
    m_ws.setCurrentMeet(meet);
    m_positioning = false;
}

void frmMeets::SetHeaderColor(int column) {
    m_sort.mSortedColumn = column;
    m_model->setSortedColumn(column);
}

void frmMeets::headerClicked(int column) {
    if (!m_sort.clickHeader(column)) return;
    SetHeaderColor(m_sort.mSortedColumn);
    GetMeets();
    FindCurrentMeet();
}

void frmMeets::letterClicked(int index) {
    const int row = meets::findLetter(rows(), QChar('A' + index));
    if (row < 0) return;
    selectRow(row);
}

void frmMeets::Form_Activate() {
    if (!rows().isEmpty() || m_adding || !m_ws.isOpen()) return;
    if (MsgBox(meets::emptyListOffer(), mb::OKCancel) != MsgResult::Cancel) Add();
}

void frmMeets::closeEvent(QCloseEvent* event) {
    event->accept();
}

} // namespace kvr
