#include "ui/meets/frmEntNa.h"

#include "ui/reports/times/frmRptMeet.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/session/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/help/HelpKey.h"
#include "platform/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/meets/MeetListModel.h"

#include <QBrush>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvr {

namespace {
constexpr quint32 kFormFlag = 1u << 4;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

void sizeColumns(QTableView* view, const QList<GridColumn>& columns) {
    int width = 0;
    for (int c = 0; c < columns.size(); ++c) {
        view->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, view->logicalDpiX()));
        width += view->columnWidth(c);
    }
    view->setMinimumWidth(width + 2 * view->frameWidth() + 20);
    view->verticalHeader()->setVisible(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setHighlightSections(false);
}
} // namespace

QList<GridColumn> EntryAthleteModel::columns() {
    return {GridColumn(QStringLiteral("Last Name"), Last, 1500, kLeft), GridColumn(QStringLiteral("First Name"), First, 1200, kLeft),
            GridColumn(QStringLiteral("Mid"), Initial, 400, kCentre),   GridColumn(QStringLiteral("Gen"), Sex, 400, kCentre),
            GridColumn(QStringLiteral("Birth"), Birth, 1150, kCentre),  GridColumn(QStringLiteral("Age"), Age, 500, kRight),
            GridColumn(QStringLiteral("Preffered Name"), Pref, 1500, kLeft), GridColumn(QString(), Spare, 45, kLeft)};
}

void EntryAthleteModel::setRows(QList<meets::SwimmerRow> rows, qint32 current) {
    beginResetModel();
    m_rows = std::move(rows);
    m_current = current;
    endResetModel();
}

int EntryAthleteModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int EntryAthleteModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EntryAthleteModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const meets::SwimmerRow& a = m_rows[index.row()];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(columns()[column].alignment);
    // The names of the current swimmer are marked yellow when there is more than one swimmer.
    const bool mark = (column == Last || column == First) && m_rows.size() > 1 && a.Athlete == m_current;
    if (role == Qt::BackgroundRole) return mark ? QVariant(QBrush(Qt::yellow)) : QVariant();
    if (role == Qt::ForegroundRole) return mark ? QVariant(QBrush(Qt::black)) : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (Column(column)) {
    case Last: return basUtil::ProperCaseName(a.Last);
    case First: return basUtil::ProperCaseName(a.First);
    case Initial: return a.Initial;
    case Sex: return a.Sex;
    case Birth: return MeetListModel::mediumDate(a.Birth);
    case Age: return a.age > 0 ? QVariant(a.age) : QVariant(QString());
    case Pref: return a.Pref;
    default: return {};
    }
}

QVariant EntryAthleteModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return columns()[section].caption;
    return {};
}

QList<GridColumn> EntryGridModel::columns() {
    return {GridColumn(QStringLiteral("Event"), MtEv, 600, kRight),       GridColumn(QString(), MtEvX, 200, kLeft),
            GridColumn(QStringLiteral("Gen"), Sex, 420, kCentre),         GridColumn(QStringLiteral("Distance"), Distance, 900, kRight),
            GridColumn(QStringLiteral("Stroke"), Stroke, 800, kLeft),     GridColumn(QStringLiteral("Age"), Age, 1000, kRight),
            GridColumn(QStringLiteral("Entered"), Entered, 800, kCentre), GridColumn(QStringLiteral("Best Time"), BestTime, 1100, kRight),
            GridColumn(QStringLiteral("Custom Time"), CustomTime, 1350, kRight), GridColumn(QStringLiteral("Exhib"), Exhib, 650, kCentre),
            GridColumn(QString(), Spare, 45, kLeft)};
}

void EntryGridModel::setRows(QList<meets::EntryGridRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int EntryGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int EntryGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EntryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const meets::EntryGridRow& r = m_rows[index.row()];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(columns()[column].alignment);
    if (role == Qt::CheckStateRole) {
        if (column == Entered) return r.entered ? Qt::Checked : Qt::Unchecked;
        if (column == Exhib) return r.exhib ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (Column(column)) {
    case MtEv: return r.event.MtEv;
    case MtEvX: return r.event.MtEvX;
    case Sex: return r.event.Sex;
    case Distance: return r.event.Distance;
    case Stroke: return basUtil::StrokeText(r.event.Stroke, QStringLiteral("I"));
    case Age: return basUtil::AgeGroupText(r.event.Lo_Hi);
    case BestTime: return r.bestTime;
    case CustomTime: return r.customTime;
    default: return {};
    }
}

QVariant EntryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return columns()[section].caption;
    return {};
}

Qt::ItemFlags EntryGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == CustomTime) f |= Qt::ItemIsEditable;
    return f;
}

bool EntryGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() != CustomTime) return false;
    emit timeTyped(index.row(), value.toString());
    return true;
}

frmEntNa::frmEntNa(Workspace& ws, qint32 meet, QWidget* parent) : QWidget(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmEntNa"));
    setWindowTitle(QStringLiteral("Entries by Name"));
    setWindowIcon(QIcon(QStringLiteral(":/program/KVR-E.png")));
    setAttribute(Qt::WA_DeleteOnClose);
    m_ws.session().gFormOpen |= kFormFlag;
    if (m_ws.isOpen()) m_meet = meets::loadEntryMeet(m_ws.database(), meet);

    auto* menu = new QMenuBar(this);
    menu->setNativeMenuBar(false);
    QAction* print = menu->addAction(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    connect(print, &QAction::triggered, this, [this] { PrintEntries(); });
    QAction* help = menu->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(help, &QAction::triggered, this, [this] { basErrors::ShowHelpTopic(this); });
    auto* toolbar = new QToolBar(this);
    auto* printTool = new QToolButton(toolbar);
    printTool->setObjectName(QStringLiteral("SSCTool(5)"));
    printTool->setText(QStringLiteral("Print"));
    printTool->setToolTip(QStringLiteral("Print Entries"));
    printTool->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    printTool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(printTool, &QToolButton::clicked, this, [this] { PrintEntries(); });
    toolbar->addWidget(printTool);
    auto* exit = new QToolButton(toolbar);
    exit->setObjectName(QStringLiteral("SSCTool(6)"));
    exit->setText(QStringLiteral("Exit"));
    exit->setToolTip(QStringLiteral("Exit this Form"));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    toolbar->addWidget(exit);

    auto* caption = new QLabel(m_meet.MName + QStringLiteral("  ") + MeetListModel::mediumDate(m_meet.Start), this);
    caption->setObjectName(QStringLiteral("lblMeet"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);

    TDBGAthlete = new QTableView(this);
    TDBGAthlete->setObjectName(QStringLiteral("TDBGAthlete"));
    m_athletes = new EntryAthleteModel(this);
    TDBGAthlete->setModel(m_athletes);
    sizeColumns(TDBGAthlete, EntryAthleteModel::columns());
    TDBGAthlete->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGAthlete->setMaximumHeight(TDBGAthlete->verticalHeader()->defaultSectionSize() * 5 +
                                  TDBGAthlete->horizontalHeader()->sizeHint().height() + 4);
    connect(TDBGAthlete->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { selectAthlete(current.row()); });

    TDBGEntry = new QTableView(this);
    TDBGEntry->setObjectName(QStringLiteral("TDBGEntry"));
    m_entries = new EntryGridModel(this);
    TDBGEntry->setModel(m_entries);
    sizeColumns(TDBGEntry, EntryGridModel::columns());
    TDBGEntry->setSelectionBehavior(QAbstractItemView::SelectItems);
    TDBGEntry->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    connect(TDBGEntry, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == EntryGridModel::Entered) clickEntered(i.row());
        else if (i.column() == EntryGridModel::Exhib) clickExhib(i.row());
    });
    connect(m_entries, &EntryGridModel::timeTyped, this, &frmEntNa::typeTime, Qt::QueuedConnection);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu);
    layout->addWidget(toolbar);
    layout->addWidget(caption);
    layout->addWidget(TDBGAthlete);
    layout->addWidget(TDBGEntry, 1);
    installHelpKey(this);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_C)}) {
        auto* sc = new QShortcut(key, this);
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        connect(sc, &QShortcut::activated, this, &QWidget::close);
    }
    GetAthletes();
}

frmEntNa::~frmEntNa() = default;

void frmEntNa::GetAthletes() {
    if (!m_ws.isOpen()) return;
    m_athletes->setRows(meets::GetAthletes(m_ws.database(), m_meet), m_ws.currentSwimmer());
    int row = 0;
    for (int r = 0; r < m_athletes->rows().size(); ++r)
        if (m_athletes->rows()[r].Athlete == m_ws.currentSwimmer()) row = r;
    if (m_athletes->rows().isEmpty()) return;
    TDBGAthlete->setCurrentIndex(m_athletes->index(row, 0));
    selectAthlete(row);
}

void frmEntNa::selectAthlete(int row) {
    if (row < 0 || row >= m_athletes->rows().size()) return;
    const meets::SwimmerRow& a = m_athletes->rows()[row];
    mAthlete = a.Athlete;
    mAge = a.age;
    mSex = a.Sex;
    GetEntries();
}

void frmEntNa::GetEntries() {
    if (!m_ws.isOpen() || mAthlete == 0) return;
    m_entries->setRows(meets::entryGridRows(m_ws.database(), m_ws.session(), m_meet, mAthlete, mAge, mSex));
}

void frmEntNa::clickEntered(int row) {
    if (row < 0 || row >= m_entries->rows().size()) return;
    const qint32 event = m_entries->rows()[row].event.MtEvent;
    meets::EntryClick click = meets::clickEntered(m_ws.database(), m_meet, mAthlete, event);
    if (click.kind == meets::EntryClick::ConfirmRemove) {
        if (MsgBox(click.text, mb::YesNo) != MsgResult::Yes) return;
        click = meets::clickEntered(m_ws.database(), m_meet, mAthlete, event, true);
    }
    if (click.kind == meets::EntryClick::Failed && !click.text.isEmpty()) MsgBox(click.text);
    GetEntries();
}

void frmEntNa::clickExhib(int row) {
    if (row < 0 || row >= m_entries->rows().size()) return;
    const meets::EntryClick click = meets::clickExhib(m_ws.database(), m_meet, mAthlete, m_entries->rows()[row].event.MtEvent);
    if (click.kind == meets::EntryClick::Failed && !click.text.isEmpty()) MsgBox(click.text);
    GetEntries();
}

void frmEntNa::typeTime(int row, const QString& text) {
    if (row < 0 || row >= m_entries->rows().size()) return;
    const meets::TypedEntry typed = meets::typeEntryTime(m_ws.database(), m_meet, mAthlete, m_entries->rows()[row].event, text);
    if (!typed.ok && !typed.message.isEmpty()) MsgBox(typed.message);
    GetEntries();
}

void frmEntNa::closeEvent(QCloseEvent* event) {
    m_ws.session().gFormOpen &= ~kFormFlag;
    event->accept();
    emit closed();
}

// The meet entries report, opened on this window's meet.
void frmEntNa::PrintEntries() {
    if (m_meet.Meet > 0) m_ws.setCurrentMeet(m_meet.Meet);
    frmRptMeet window(m_ws, true, true, nullptr, this);
    window.exec();
}

} // namespace kvr
