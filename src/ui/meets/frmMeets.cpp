#include "ui/widgets/ToolButtons.h"
#include "ui/meets/frmMeets.h"

#include "ui/reports/frmRptMeets.h"
#include "ui/reports/times/frmRptMeet.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/session/SqlClauses.h"
#include "core/session/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/meets/OpeningWait.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmMeetMaint.h"
#include "ui/results/frmResNa.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DateBox.h"
#include "ui/app/ProgramStart.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvr {

namespace {
constexpr quint32 kFormFlag = 1u << 7;
constexpr int kFixedColumns = 3; // Meet Name, Start Date, Course
} // namespace

QList<GridColumn> frmMeets::gridColumns() { return MeetListModel::columns(); }

frmMeets::frmMeets(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmMeets"));
    setWindowTitle(QStringLiteral("Meet Browser"));
    setWindowIcon(ProgramStart::ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    const OpeningWait wait(QStringLiteral("Opening Meets..."));

    // Menus.
    m_menu = new QMenuBar(this);
    m_menu->setNativeMenuBar(false);
    addCommand(m_menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(m_menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(m_menu, this, "mnuDelete", "&Delete", [this] { DeleteOneMeet(); });
    addCommand(m_menu, this, "mnuEvents", "E&vents", [this] { Events(); });
    addCommand(m_menu, this, "mnuEntries", "&Entries", [this] { Entries(); });
    addCommand(m_menu, this, "mnuResults", "&Results", [this] { Results(); });
    QMenu* print = m_menu->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    addCommand(print, this, "mnuMeetReports", "&Meet Reports", [this] { MeetListReport(); });
    addCommand(print, this, "mnuEntryReport", "&Entry Report", [this] { MeetReport(true); });
    addCommand(print, this, "mnuResultsReport", "&Results Report", [this] { MeetReport(false); });
    QMenu* window = m_menu->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    const auto area = [this]() -> QMdiArea* {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* a = qobject_cast<QMdiArea*>(w)) return a;
        return nullptr;
    };
    addCommand(window, this, "mnuCascade", "&Cascade", [area] {
        if (QMdiArea* a = area()) a->cascadeSubWindows();
    });
    addCommand(window, this, "mnuTile", "&Tile", [area] {
        if (QMdiArea* a = area()) a->tileSubWindows();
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

    // Filters.
    auto* filters = new QGridLayout;
    filters->setContentsMargins(6, 4, 6, 4);
    filters->setHorizontalSpacing(8);
    auto* filterBy = new QLabel(QStringLiteral("Filter by:"), this);
    QFont bold = filterBy->font();
    bold.setBold(true);
    filterBy->setFont(bold);
    cboCourse = new QComboBox(this);
    cboCourse->setObjectName(QStringLiteral("cboCourse"));
    cboCourse->setMinimumContentsLength(6);
    cboMeetType = new QComboBox(this);
    cboMeetType->setObjectName(QStringLiteral("cboMeetType"));
    cboMeetType->setMinimumContentsLength(18);
    txtSince = new DateBox(this);
    txtSince->setObjectName(QStringLiteral("txtSince"));
    chkSince = new QCheckBox(QStringLiteral("Use Since Date"), this);
    chkSince->setObjectName(QStringLiteral("chkSince"));
    filters->addWidget(filterBy, 0, 0);
    filters->setColumnMinimumWidth(1, 60);
    filters->addWidget(new QLabel(QStringLiteral("Course:"), this), 0, 1, Qt::AlignRight);
    filters->addWidget(cboCourse, 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("Meet Type:"), this), 0, 3, Qt::AlignRight);
    filters->addWidget(cboMeetType, 0, 4);
    filters->addWidget(new QLabel(QStringLiteral("Meets Since:"), this), 0, 5, Qt::AlignRight);
    filters->addWidget(txtSince, 0, 6);
    filters->addWidget(chkSince, 0, 7);
    filters->setColumnStretch(8, 1);

    // Letter bar.
    auto* letters = new QHBoxLayout;
    letters->setContentsMargins(6, 0, 6, 4);
    letters->setSpacing(1);
    for (int i = 0; i < 26; ++i) {
        auto* b = new QPushButton(QString(QChar('A' + i)), this);
        b->setObjectName(QStringLiteral("cmdLetter(%1)").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 4);
        connect(b, &QPushButton::clicked, this, [this, i] { letterClicked(i); });
        letters->addWidget(b);
    }
    letters->addStretch(1);

    // The grid: a fixed left part and the scrolling right part over one model and one selection.
    m_model = new MeetListModel(this);
    m_fixed = new QTableView(this);
    m_fixed->setObjectName(QStringLiteral("TDBGMeetsFixed"));
    TDBGMeets = new QTableView(this);
    TDBGMeets->setObjectName(QStringLiteral("TDBGMeets"));
    m_fixed->setModel(m_model);
    TDBGMeets->setModel(m_model);
    m_fixed->setSelectionModel(TDBGMeets->selectionModel());
    connect(TDBGMeets->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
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
    connect(TDBGMeets->verticalScrollBar(), &QScrollBar::valueChanged, m_fixed->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_fixed->verticalScrollBar(), &QScrollBar::valueChanged, TDBGMeets->verticalScrollBar(),
            &QScrollBar::setValue);
    auto* gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->setSpacing(0);
    // The left part leaves the room of the right part's horizontal scroll bar, so rows line up.
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(m_fixed, 1);
    left->addSpacing(TDBGMeets->horizontalScrollBar()->sizeHint().height());
    gridRow->addLayout(left);
    gridRow->addWidget(TDBGMeets, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menu);
    layout->addWidget(toolbar);
    layout->addLayout(filters);
    layout->addLayout(letters);
    layout->addLayout(gridRow, 1);

    // Hosting, activation (the offer of an empty list) and the keys: Esc and Alt+C close, F1 help,
    // Delete deletes the selected meet. The list follows the open database, the meets others change
    // and the current meet.
    m_child = new ChildWindow(this, &m_ws, Follow::Database | Follow::Meets | Follow::Meet);
    m_child->onActivate([this] { Form_Activate(); })
        .onChange([this](Follow what) { changed(int(what)); })
        .onDelete([this] {
            if (!rows().isEmpty()) DeleteOneMeet();
        });

    // Opening: the filters (with the default favourite), then newest first.
    Session& s = m_ws.session();
    s.gFormOpen |= kFormFlag;
    for (const QString& c : basUtil::LoadCourseCombo(m_ws.session())) cboCourse->addItem(c);
    LoadMeetTypes();
    if (!s.gFavCourse.isEmpty()) {
        const int i = cboCourse->findText(s.gFavCourse, Qt::MatchFixedString);
        if (i > 0) cboCourse->setCurrentIndex(i);
    }
    ConfigureMeetGrid();
    if (!s.gFavMeetType.isEmpty()) {
        const int i = cboMeetType->findData(s.gFavMeetType.trimmed(), Qt::UserRole, Qt::MatchFixedString);
        if (i > 0) cboMeetType->setCurrentIndex(i);
    }
    m_sort = meets::MeetSort::opening();
    m_model->setSortedColumn(m_sort.mSortedColumn);
    GetMeets();
    FindCurrentMeet();

    connect(cboCourse, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(cboMeetType, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(chkSince, &QCheckBox::toggled, this, [this] { filterChanged(); });
    connect(txtSince, &DateBox::dateChanged, this, [this] {
        if (chkSince->isChecked()) filterChanged();
    });
    resize(sizeHint());
}

frmMeets::~frmMeets() = default;

const QList<meets::MeetRow>& frmMeets::rows() const { return m_model->rows(); }

void frmMeets::ConfigureMeetGrid() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    const double dpi = logicalDpiX();
    const QList<GridColumn> columns = gridColumns();
    for (QTableView* v : {m_fixed, TDBGMeets}) {
        v->setFont(font);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setDragEnabled(true);
        v->setAcceptDrops(true);
        v->viewport()->setAcceptDrops(true);
        v->setDragDropMode(QAbstractItemView::DragDrop);
        v->setDragDropOverwriteMode(true);
        v->setDefaultDropAction(Qt::MoveAction);
        v->verticalHeader()->setVisible(false);
        v->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
        v->horizontalHeader()->setSectionsClickable(true);
        v->horizontalHeader()->setHighlightSections(false);
        v->horizontalHeader()->setStretchLastSection(false);
        v->horizontalHeader()->setSectionsMovable(false);
        QPalette palette = v->palette();
        palette.setColor(QPalette::Highlight, QColor(0, 0, 0xC0));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 0, 0xC0));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
        v->setPalette(palette);
        for (int c = 0; c < columns.size(); ++c) v->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, dpi));
    }
    // The yellow heading shows whatever the platform's header style.
    const QFontMetrics fm(font);
    for (QTableView* v : {m_fixed, TDBGMeets})
        v->horizontalHeader()->setMinimumHeight(2 * fm.height() + 8);
    for (int c = 0; c < columns.size(); ++c) {
        m_fixed->setColumnHidden(c, c >= kFixedColumns);
        TDBGMeets->setColumnHidden(c, c < kFixedColumns);
    }
    // The left part keeps its width: its columns can be neither resized nor moved.
    m_fixed->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setFixedWidth(m_fixed->horizontalHeader()->length() + 2 * m_fixed->frameWidth());
    TDBGMeets->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    const QSignalBlocker block(cboMeetType);
    const QString chosen = cboMeetType->currentIndex() > 0 ? cboMeetType->currentData().toString() : QString();
    QStringList before;
    for (int i = 1; i < cboMeetType->count(); ++i) before << cboMeetType->itemData(i).toString();
    cboMeetType->clear();
    cboMeetType->addItem(QString(), QString());
    QStringList after;
    if (m_ws.isOpen()) {
        if (const auto types = basUtil::LoadMeetTypeCombo(m_ws.database())) {
            for (qsizetype i = 1; i < types->size(); ++i) {
                const QString abbr = types->at(i).section(QLatin1Char(';'), 0, 0);
                const QString desc = types->at(i).section(QLatin1Char(';'), 1);
                cboMeetType->addItem(abbr + QStringLiteral("  ") + desc, abbr);
                after << abbr;
            }
        }
    }
    if (chosen.isEmpty()) return;
    int index = cboMeetType->findData(chosen, Qt::UserRole, Qt::MatchFixedString);
    if (index < 0) {
        // A renamed type: the one code that went and the one that came.
        QStringList gone, added;
        for (const QString& code : before)
            if (!after.contains(code, Qt::CaseInsensitive)) gone << code;
        for (const QString& code : after)
            if (!before.contains(code, Qt::CaseInsensitive)) added << code;
        if (gone.size() == 1 && added.size() == 1) index = cboMeetType->findData(added[0], Qt::UserRole, Qt::MatchFixedString);
    }
    cboMeetType->setCurrentIndex(std::max(0, index));
}

void frmMeets::changed(int what) {
    switch (Follow(what)) {
    case Follow::Database:
        // Another database: its meet types, its meets from the newest, no meet current yet.
        LoadMeetTypes();
        GetMeets();
        FindCurrentMeet();
        break;
    case Follow::Meets:
        if (m_notifying) return;
        LoadMeetTypes();
        GetMeets();
        showCurrentMeet();
        break;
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
    filter.courseIndex = std::max(0, cboCourse->currentIndex());
    filter.meetType = cboMeetType->currentIndex() > 0 ? cboMeetType->currentData().toString() : QString();
    filter.useSince = chkSince->isChecked();
    filter.since = txtSince->date();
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
    const auto find = [this, meet] {
        for (int r = 0; r < rows().size(); ++r)
            if (rows()[r].Meet == meet) return r;
        return -1;
    };
    int row = find();
    if (row < 0) {
        // A meet saved elsewhere that the list does not hold yet.
        GetMeets();
        row = find();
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

bool frmMeets::noMeets() {
    if (!rows().isEmpty()) return false;
    MsgBox(meets::noMeetsMessage());
    return true;
}

void frmMeets::meetsChanged() {
    m_notifying = true;
    m_ws.notifyMeetsChanged();
    m_notifying = false;
}

void frmMeets::Add() {
    if (!m_ws.isOpen()) return;
    m_adding = true;
    bool saved = false;
    {
        frmMeetMaint editor(m_ws, this);
        editor.ForEdit = false;
        editor.load();
        saved = editor.exec() == QDialog::Accepted;
    }
    GetMeets();
    FindCurrentMeet();
    if (saved) meetsChanged();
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
    meetsChanged();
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
    meetsChanged();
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
    meetsChanged();
}

QWidget* frmMeets::eventsWindow() const { return m_events.data(); }

void frmMeets::Events() {
    if (noMeets()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const meets::MeetRow meet = rows()[row];
    m_ws.setCurrentMeet(meet.Meet);
    openEvents(meet.Meet, meets::eventsForResults(meet.Start));
}

void frmMeets::Results() {
    if (noMeets()) return;
    const int row = selectedRow();
    if (row < 0 || !m_ws.isOpen()) return;
    const meets::MeetRow meet = rows()[row];
    const meets::ResultsOpen open = meets::OpenResults(m_ws.database(), prompt(), meet.Meet, meet.Course);
    if (!open.message.isEmpty()) MsgBox(open.message);
    // The results are always written under the meet the list shows.
    if (open.currentMeet != 0) m_ws.setCurrentMeet(open.currentMeet);
    if (open.window == meets::ResultsOpen::EventsForResults) openEvents(meet.Meet, true);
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
    if (noMeets()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const meets::MeetRow meet = rows()[row];
    m_ws.setCurrentMeet(meet.Meet);
    const meets::Outcome open = meets::OpenEntries(m_ws.database(), prompt(), meet.Meet, meet.Course);
    if (!open.ok) {
        if (!open.message.isEmpty()) MsgBox(open.message);
        return;
    }
    // One entries window, on the meet it was opened for.
    if (m_entries) m_entries->close();
    auto* entries = new frmEntNa(m_ws, meet.Meet);
    m_entries = entries;
    connect(entries, &frmEntNa::exitToMainForm, this, &QWidget::close);
    ChildWindow::host(entries, this);
}

void frmMeets::closeEvent(QCloseEvent* event) {
    m_ws.session().gFormOpen &= ~kFormFlag;
    event->accept();
}

// The meet report window for the entries or the results of the current meet.
void frmMeets::MeetReport(bool entries) {
    frmRptMeet window(m_ws, entries, entries, nullptr, this);
    window.exec();
}

// The meet list report; a window made anew each time.
void frmMeets::MeetListReport() {
    if (noMeets() || !m_ws.isOpen()) return;
    frmRptMeets window(m_ws, this);
    window.exec();
}

} // namespace kvr
