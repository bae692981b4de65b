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

    // Menus.
    m_menu = new QMenuBar(this);
    m_menu->setNativeMenuBar(false);
    addCommand(m_menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(m_menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(m_menu, this, "mnuDelete", "&Delete", [this] { DeleteOneMeet(); });
    // The keyboard's way to the drag that merges two meets: Ctrl+M (no access key, Alt+M is the main window's).
    QAction* merge = addCommand(m_menu, this, "mnuMerge", "Merge...", [this] { Merge(); });
    commandKey(merge, QKeySequence(Qt::CTRL | Qt::Key_M), this);
    addCommand(m_menu, this, "mnuEvents", "E&vents", [this] { Events(); });
    // Alt+E is Edit's, so Entries has a key of its own, named in its tool tip.
    QAction* entries = addCommand(m_menu, this, "mnuEntries", "&Entries", [this] { Entries(); });
    entries->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    entries->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    entries->setToolTip(QStringLiteral("Entries (Ctrl+Shift+E)"));
    addAction(entries);
    addCommand(m_menu, this, "mnuResults", "&Results", [this] { Results(); });
    QMenu* print = m_menu->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    addCommand(print, this, "mnuMeetReports", "&Meet Reports", [this] { MeetListReport(); });
    addCommand(print, this, "mnuEntryReport", "&Entry Report", [this] { MeetReport(true); });
    addCommand(print, this, "mnuResultsReport", "&Results Report", [this] { MeetReport(false); });
    QMenu* window = m_menu->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    addCommand(window, this, "mnuCascade", "&Cascade", [this] {
        arrangeWindows(ChildWindow::areaOf(this));
    });
    addCommand(window, this, "mnuTile", "&Tile", [this] {
        arrangeWindows(ChildWindow::areaOf(this), true);
    });
    addCommand(window, this, "mnuOneWindow", "&One Window", [] {});
    addCommand(m_menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    // Toolbar.
    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Add", "Add New Meet", QStyle::SP_FileDialogNewFolder, [this] { Add(); }},
               {1, "Edit", "Edit Current Meet", QStyle::SP_FileDialogDetailedView, [this] { Edit(); }},
               {2, "Delete", "Delete Current Meet", QStyle::SP_TrashIcon, [this] { DeleteOneMeet(); }},
               {3, "Events", "Events", QStyle::SP_FileDialogListView, [this] { Events(); }},
               {4, "Entries", "Entries", QStyle::SP_FileDialogContentsView, [this] { Entries(); }},
               {5, "Results", "Results", QStyle::SP_FileDialogInfoView, [this] { Results(); }},
               {6, "Print", "Print", QStyle::SP_DialogSaveButton, [this] { MeetListReport(); }},
               {7, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { close(); }, true}});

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
    // The left part keeps its width: its columns can be neither resized nor moved.
    m_fixed->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Grown once shown (a long meet name), the window keeps inside the workspace: the scrolling part
    // gives back width down to its least (it scrolls sideways), then the name column what is still
    // too much. Looked at once the fitting of the window's first showing is done.
    const auto keepInside = [this] {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!sub || !sub->mdiArea() || !isVisible() || sub->isMaximized()) return;
        QHeaderView* header = m_fixed->horizontalHeader();
        const int room = sub->mdiArea()->viewport()->width();
        invalidateLayoutsUpTo(m_fixed, sub);
        int excess = narrowWidenedGrids({TDBGMeets}, sub->minimumSizeHint().width() - room);
        const int spare = TDBGMeets->minimumWidth() - TDBGMeets->minimumSizeHint().width();
        if (const int cut = std::min(excess, spare); cut > 0) {
            TDBGMeets->setMinimumWidth(TDBGMeets->minimumWidth() - cut);
            invalidateLayoutsUpTo(TDBGMeets, sub);
            excess -= cut;
        }
        if (excess > 0) {
            header->resizeSection(0, std::max(gridHeadingSize(m_fixed, 0).width(), header->sectionSize(0) - excess));
            invalidateLayoutsUpTo(m_fixed, sub);
        }
        if (const int need = std::min(room, sub->minimumSizeHint().width()); sub->width() < need) {
            sub->resize(need, sub->height());
            if (sub->geometry().right() >= room) sub->move(std::max(0, room - sub->width()), sub->y());
        }
    };
    const auto fitFixedPart = [this, keepInside] {
        m_fixed->setFixedWidth(m_fixed->horizontalHeader()->length() + 2 * m_fixed->frameWidth());
        QTimer::singleShot(0, this, keepInside);
    };
    fitFixedPart();
    // A column widened to its heading or cells once shown widens the fixed part with it.
    connect(m_fixed->horizontalHeader(), &QHeaderView::sectionResized, this, fitFixedPart);
}

QSize frmMeets::sizeHint() const {
    const int width = m_fixed->width() + TDBGMeets->horizontalHeader()->length() + 2 * TDBGMeets->frameWidth() +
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

std::optional<meets::MeetRow> frmMeets::chosenMeet() {
    const int row = noMeets() ? -1 : selectedRow();
    return row >= 0 ? std::optional(rows()[row]) : std::nullopt;
}

bool frmMeets::noMeets() {
    if (!rows().isEmpty()) return false;
    MsgBox(meets::noMeetsMessage());
    return true;
}


void frmMeets::Add() {
    if (!m_ws.isOpen()) return;
    m_adding = true;
    {
        frmMeetMaint editor(m_ws, this);
        editor.ForEdit = false;
        editor.load();
        editor.exec();
    }
    GetMeets();
    FindCurrentMeet();
    m_child->upToDate();
    // The activation that follows the editor's closing does not offer it again.
    QTimer::singleShot(0, this, [this] { m_adding = false; });
}

void frmMeets::Edit() {
    if (noMeets()) return;
    const int row = selectedRow();
    if (row < 0) return;
    m_ws.setCurrentMeet(rows()[row].Meet);
    bool saved = false;
    {
        frmMeetMaint editor(m_ws, this);
        editor.ForEdit = true;
        editor.load(rows()[row].Meet);
        saved = editor.exec() == QDialog::Accepted;
    }
    if (!saved) return;
    GetMeets();
    FindCurrentMeet();
    m_child->upToDate();
}

void frmMeets::DeleteOneMeet() {
    if (noMeets()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const meets::MeetRow target = rows()[row];
    if (!meets::DeleteMeetAsked(m_ws.database(), m_ws.session(), prompt(), target)) return;
    GetMeets();
    const int next = meets::rowAfterDelete(row, int(rows().size()));
    if (next < 0) {
        m_ws.setCurrentMeet(0);
    } else {
        selectRow(next);
        m_ws.setCurrentMeet(rows()[next].Meet);
    }
    m_child->upToDate();
}

void frmMeets::dragDrop(int from, int to) {
    if (from < 0 || to < 0 || from >= rows().size() || to >= rows().size() || from == to) return;
    const meets::MeetRow dragged = rows()[from];
    const meets::MeetRow target = rows()[to];
    selectRow(to);
    qint32 kept = 0;
    const meets::Outcome outcome = meets::MergeMeets(m_ws.session(), m_ws.database(), prompt(), dragged, target, &kept);
    if (!outcome.ok) {
        if (!outcome.message.isEmpty()) MsgBox(outcome.message);
        return;
    }
    if (kept != 0) m_ws.setCurrentMeet(kept);
    GetMeets();
    FindCurrentMeet();
    m_child->upToDate();
}

void frmMeets::Merge() {
    const std::optional<meets::MeetRow> meet = chosenMeet();
    if (!meet) return;
    QStringList targets;
    QList<qint32> keys;
    for (const meets::MeetRow& row : rows())
        if (row.Meet != meet->Meet) {
            targets << meets::dragMeetText(row);
            keys << row.Meet;
        }
    const int chosen = MergeChooser::choose(this, QStringLiteral("Merge Meet"), meets::dragMeetText(*meet), targets);
    // The chosen meet is the drop's target, with the drop's checks and question.
    if (chosen >= 0) dragDrop(m_model->rowOf(meet->Meet), m_model->rowOf(keys[chosen]));
}

void frmMeets::Events() {
    const std::optional<meets::MeetRow> meet = chosenMeet();
    if (!meet) return;
    m_ws.setCurrentMeet(meet->Meet);
    openEvents(meet->Meet, meets::eventsForResults(meet->Start));
}

void frmMeets::Results() {
    const std::optional<meets::MeetRow> meet = chosenMeet();
    if (!meet || !m_ws.isOpen()) return;
    const meets::ResultsOpen open = meets::OpenResults(m_ws.database(), prompt(), meet->Meet, meet->Course);
    if (!open.message.isEmpty()) MsgBox(open.message);
    // The results are always written under the meet the list shows.
    if (open.currentMeet != 0) m_ws.setCurrentMeet(open.currentMeet);
    if (open.window == meets::ResultsOpen::EventsForResults) openEvents(meet->Meet, true);
    if (open.window != meets::ResultsOpen::Results) return;
    // One results window, on the meet it was opened for.
    if (m_results) m_results->close();
    auto* results = new frmResNa(m_ws, open.currentMeet);
    m_results = results;
    connect(results, &frmResNa::exitToMainForm, this, &QWidget::close);
    ChildWindow::host(results, this);
}

void frmMeets::openEvents(qint32 meet, bool forResults) {
    if (auto* events = qobject_cast<frmEvent*>(m_events.data()); events && !ChildWindow::of(events)->isClosing()) {
        // One events window: it shows this meet and comes forward (its activation makes the offers).
        events->showMeet(meet, forResults);
        if (QMdiSubWindow* sub = ChildWindow::of(events)->frame(); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        else
            events->activateWindow();
        return;
    }
    auto* events = new frmEvent(m_ws, meet, forResults);
    m_events = events;
    connect(events, &frmEvent::exitToMainForm, this, &QWidget::close);
    ChildWindow::host(events, this);
}

void frmMeets::Entries() {
    const std::optional<meets::MeetRow> meet = chosenMeet();
    if (!meet) return;
    m_ws.setCurrentMeet(meet->Meet);
    const meets::Outcome open = meets::OpenEntries(m_ws.database(), prompt(), meet->Meet, meet->Course);
    if (!open.ok) {
        if (!open.message.isEmpty()) MsgBox(open.message);
        return;
    }
    // One entries window, on the meet it was opened for.
    if (m_entries) m_entries->close();
    auto* entries = new frmEntNa(m_ws, meet->Meet);
    m_entries = entries;
    connect(entries, &frmEntNa::exitToMainForm, this, &QWidget::close);
    ChildWindow::host(entries, this);
}

void frmMeets::closeEvent(QCloseEvent* event) {
    event->accept();
}

void frmMeets::MeetReport(bool entries) {
    frmRptMeet window(m_ws, entries, entries, nullptr, this);
    window.exec();
}

void frmMeets::MeetListReport() {
    if (noMeets() || !m_ws.isOpen()) return;
    frmRptMeets window(m_ws, this);
    window.exec();
}

} // namespace kvr
