#include "ui/results/frmGoals.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/session/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform/help/HelpKey.h"
#include "platform/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/frmCalc.h"
#include "ui/results/ResultEditors.h"
#include "ui/widgets/ToolButtons.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvr {

namespace {
constexpr quint32 kFormFlag = 1u << 11; // shared with the results-entry window
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

QList<GridColumn> GoalsModel::columns() {
    GridColumn goal(QStringLiteral("Goal\nTime"), GoalTime, 1100, kRight);
    goal.editable = true;
    return {GridColumn(QStringLiteral("Distance"), Distance, 900, kRight),
            GridColumn(QStringLiteral("Stroke"), Stroke, 900, kLeft), goal,
            GridColumn(QStringLiteral("Comments"), Comments, 4600, kLeft)};
}

void GoalsModel::setRows(QList<results::GoalRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString GoalsModel::cellText(int row, int column) const { return data(index(row, column)).toString(); }

int GoalsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int GoalsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant GoalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const results::GoalRow& r = m_rows[index.row()];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(columns()[index.column()].alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (Column(index.column())) {
    case Distance: return basUtil::DistanceText(r.event.Distance);
    case Stroke: return basUtil::StrokeText(r.event.Stroke, QStringLiteral("I"));
    case GoalTime: return results::goalTimeText(r);
    case Comments: return r.comment;
    default: return {};
    }
}

QVariant GoalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return columns()[section].caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GoalsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == GoalTime) f |= Qt::ItemIsEditable;
    return f;
}

bool GoalsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() != GoalTime) return false;
    if (value.toString() == cellText(index.row(), GoalTime)) return false;
    emit goalTyped(index.row(), value.toString());
    return true;
}

frmGoals::frmGoals(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmGoals"));
    setWindowTitle(QStringLiteral("Goals"));
    setWindowIcon(QIcon(QStringLiteral(":/program/KVR-E.png")));
    setAttribute(Qt::WA_DeleteOnClose);
    m_ws.session().gFormOpen |= kFormFlag;

    auto* menu = new QMenuBar(this);
    menu->setNativeMenuBar(false);
    const auto item = [this, menu](const char* name, const char* caption, auto slot) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("mnuSplits", "Goal &Splits", [this] { ShowSplits(GoalsModel::GoalTime); });
    item("mnuComments", "&Comments", [this] { ShowGoalComments(); });
    item("mnuPrint", "&Print", [this] { Print(); });
    item("mnuCalc", "&Time Calc", [this] { TimeCalc(); });
    item("mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    QToolBar* toolbar = makeToolButtons(
        this, {{0, QStringLiteral("Add/Edit Goal Splits"), QStringLiteral("Add/Edit Goal Splits"),
                QStyle::SP_FileDialogDetailedView, [this] { ShowSplits(GoalsModel::GoalTime); }},
               {1, QStringLiteral("Add Comment"), QStringLiteral("Add Comment"), QStyle::SP_FileDialogInfoView,
                [this] { ShowGoalComments(); }},
               {5, QStringLiteral("Print"), QStringLiteral("Print"), QStyle::SP_DialogSaveButton, [this] { Print(); }},
               {8, QStringLiteral("Time Calculator"), QStringLiteral("Time Calculator"), QStyle::SP_ComputerIcon,
                [this] { TimeCalc(); }},
               {6, QStringLiteral("Exit this Form"), QStringLiteral("Exit this Form"), QStyle::SP_DialogCloseButton,
                [this] { close(); }, true}});

    auto* caption = new QLabel(QStringLiteral("Goals"), this);
    caption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setStyleSheet(QStringLiteral("color: #0000ff"));
    caption->setAlignment(Qt::AlignCenter);

    TDBGMtEvents = new QTableView(this);
    TDBGMtEvents->setObjectName(QStringLiteral("TDBGMtEvents"));
    m_model = new GoalsModel(this);
    TDBGMtEvents->setModel(m_model);
    int width = 0;
    const QList<GridColumn> columns = GoalsModel::columns();
    for (int c = 0; c < columns.size(); ++c) {
        TDBGMtEvents->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, logicalDpiX()));
        width += TDBGMtEvents->columnWidth(c);
    }
    TDBGMtEvents->setMinimumWidth(width + 2 * TDBGMtEvents->frameWidth() + 20);
    TDBGMtEvents->setMinimumHeight(TDBGMtEvents->verticalHeader()->defaultSectionSize() * 12);
    TDBGMtEvents->verticalHeader()->setVisible(false);
    TDBGMtEvents->horizontalHeader()->setHighlightSections(false);
    TDBGMtEvents->horizontalHeader()->setStretchLastSection(true);
    TDBGMtEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGMtEvents->setSelectionBehavior(QAbstractItemView::SelectItems);
    TDBGMtEvents->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    TDBGMtEvents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TDBGMtEvents->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [](const QModelIndex&, const QModelIndex&) { closeSplitsEditor(); });
    connect(TDBGMtEvents, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex under = TDBGMtEvents->indexAt(pos);
        if (under.isValid()) ShowSplits(under.column());
    });
    connect(m_model, &GoalsModel::goalTyped, this, &frmGoals::typeGoal, Qt::QueuedConnection);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu);
    layout->addWidget(toolbar);
    layout->addWidget(caption);
    layout->addWidget(TDBGMtEvents, 1);
    installHelpKey(this);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_C)}) {
        auto* sc = new QShortcut(key, this);
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        connect(sc, &QShortcut::activated, this, &QWidget::close);
    }
}

frmGoals::~frmGoals() = default;

void frmGoals::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_activationHooked) return;
    m_activationHooked = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { QTimer::singleShot(0, this, &frmGoals::Form_Activate); });
    Form_Activate();
}

void frmGoals::Form_Activate() {
    if (!m_ws.isOpen()) return;
    m_goalsMeetName = results::goalsMeetName(CurrCourse);
    m_goalsMeet = results::GetGoalMeet(m_ws.database(), CurrCourse);
    if (m_goalsMeet == 0) {
        MsgBox(QStringLiteral("Problem getting Goal Meet"));
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    GetEvents();
}

void frmGoals::GetEvents() {
    if (!m_ws.isOpen() || m_goalsMeet == 0) return;
    results::loadGoalEvents(m_ws.database(), prompt(), m_goalsMeet, CurrCourse);
    const int row = currentRow();
    m_model->setRows(results::goalRows(m_ws.database(), m_goalsMeet, m_ws.currentSwimmer(), m_ws.session().gAthleteSex));
    if (!m_model->rows().isEmpty()) {
        QSignalBlocker block(TDBGMtEvents->selectionModel());
        TDBGMtEvents->setCurrentIndex(m_model->index(qBound(0, row, int(m_model->rows().size()) - 1), GoalsModel::Distance));
    }
}

int frmGoals::currentRow() const { return TDBGMtEvents->currentIndex().row(); }

void frmGoals::typeGoal(int row, const QString& text) {
    if (!m_ws.isOpen() || row < 0 || row >= m_model->rows().size()) return;
    const results::CellWrite write =
        results::typeGoal(m_ws.database(), m_ws.session(), m_goalsMeet, CurrCourse, m_ws.currentSwimmer(),
                          m_model->rows()[row].event, m_ws.session().gAthleteSex, text);
    if (!write.ok && !write.message.isEmpty()) MsgBox(write.message);
    // A refused goal shows the stored one again.
    GetEvents();
    TDBGMtEvents->setCurrentIndex(m_model->index(row, GoalsModel::GoalTime));
}

void frmGoals::ShowGoalComments() {
    const int row = currentRow();
    if (!m_ws.isOpen() || row < 0 || row >= m_model->rows().size()) return;
    const results::GoalRow& goal = m_model->rows()[row];
    if (!goal.goal) {
        MsgBox(results::commentWithoutGoal());
        return;
    }
    const QString eventLine = QStringLiteral("Event: ") + m_model->cellText(row, GoalsModel::Distance) +
                              QLatin1Char(' ') + m_model->cellText(row, GoalsModel::Stroke) +
                              QStringLiteral(" - Time: ") + m_model->cellText(row, GoalsModel::GoalTime);
    showResultComments(m_ws, goal.goal->Result, eventLine, m_goalsMeetName, this);
    // The comments are read again: the comment window may have changed one.
    GetEvents();
}

void frmGoals::ShowSplits(int column) {
    if (column != GoalsModel::GoalTime) return;
    const int row = currentRow();
    if (!m_ws.isOpen() || row < 0 || row >= m_model->rows().size()) return;
    const results::GoalRow& goal = m_model->rows()[row];
    if (!goal.goal) return;
    SplitsEditorSettings settings;
    settings.Distance = goal.goal->Distance;
    settings.SplitSize = goal.goal->Split;
    settings.Course = goal.goal->Course.left(1);
    settings.ResultID = goal.goal->Result;
    settings.ResultTime = goal.goal->Score;
    settings.Title = QStringLiteral("Event: ") + m_model->cellText(row, GoalsModel::Distance) + QLatin1Char(' ') +
                     m_model->cellText(row, GoalsModel::Stroke) + QStringLiteral(" - Time: ") +
                     m_model->cellText(row, GoalsModel::GoalTime) + QStringLiteral("  ") + QStringLiteral("Goal");
    openSplitsEditor(m_ws, settings, this);
}

void frmGoals::Print() {
    if (!m_ws.isOpen() || !m_ws.session().gReportsDB) return;
    results::PrintGoalReport(m_ws.database(), *m_ws.session().gReportsDB, m_ws.session(), m_goalsMeet,
                             m_goalsMeetName, CurrCourse);
}

void frmGoals::TimeCalc() {
    auto* calc = new frmCalc(this);
    calc->setAttribute(Qt::WA_DeleteOnClose);
    calc->show();
}

void frmGoals::closeEvent(QCloseEvent* event) {
    closeSplitsEditor();
    m_ws.session().gFormOpen &= ~kFormFlag;
    m_goalsMeetName.clear();
    m_goalsMeet = 0;
    event->accept();
    emit closed();
}

} // namespace kvr
