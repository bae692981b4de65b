/*
 * Shows one swimmer's goal times for one course and stores what the user types. GoalsModel only
 * announces a typed goal; the window queues it in m_pending and flushPending() writes it, after
 * which GetEvents() reads the rows again. Form_Activate() settles the goals meet and course, and
 * followed() reacts to another database, another swimmer or rows written elsewhere. Each queued
 * goal carries the target it was typed for, and commands that use stored goals call
 * commitPending() first.
 */
#include "ui/results/frmGoals.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/schema/ReportTables.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/frmCalc.h"
#include "ui/results/ResultEditors.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/GridPlace.h"
#include "ui/widgets/KeyboardFocus.h"
#include "ui/widgets/ToolButtons.h"
#include "ui_frmGoals.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <optional>

namespace kvr {

namespace {
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

// data() casts the column number to Column, so this list must keep the order of that enum.
QList<GridColumn> GoalsModel::columns() {
    GridColumn goal(QStringLiteral("Goal\nTime"), GoalTime, 1100, kRight);
    goal.editable = true;
    QList<GridColumn> c = {GridColumn(QStringLiteral("Distance"), Distance, 900, kRight),
                           GridColumn(QStringLiteral("Stroke"), Stroke, 900, kLeft), goal,
                           GridColumn(QStringLiteral("Comments"), Comments, 4600, kLeft)};
    for (GridColumn& column : c) column.headingAlignment = Qt::AlignCenter;
    return c;
}

// The same events for the same target are updated in place, which keeps the user's cell; anything
// else resets the model. Events 11, 12, 13 read again stay in place, while 11, 13 or 12, 11, 13
// cause a reset.
void GoalsModel::setRows(const GoalsTarget& target, QList<meets::GoalRow> rows) {
    bool sameEvents = target == m_target && rows.size() == m_rows.size();
    // With different sizes sameEvents is already false and the loop does not run, so i stays
    // inside both lists.
    for (int i = 0; sameEvents && i < rows.size(); ++i) sameEvents = rows[i].event.MtEvent == m_rows[i].event.MtEvent;
    if (sameEvents) {
        m_rows = std::move(rows);
        columnsChanged(0, ColumnCount - 1);
        return;
    }
    resetRows(std::move(rows), [&] { m_target = target; });
}

void GoalsModel::clear() {
    resetRows({}, [this] { m_target = GoalsTarget(); });
}

// Callers take a result below 0 as "event not in the list".
int GoalsModel::rowOf(qint32 mtEvent) const {
    return rowWhere([mtEvent](const meets::GoalRow& r) { return r.event.MtEvent == mtEvent; });
}

QString GoalsModel::cellText(int row, int column) const { return data(index(row, column)).toString(); }

QVariant GoalsModel::data(const QModelIndex& index, int role) const {
    const meets::GoalRow* row = rowAt(index);
    if (!row) return {};
    const meets::GoalRow& r = *row;
    if (role == Qt::TextAlignmentRole) return cellAlignment(index.column());
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (Column(index.column())) {
    case Distance: return basUtil::DistanceText(r.event.Distance);
    case Stroke: return basUtil::StrokeText(r.event.Stroke, QStringLiteral("I"));
    case GoalTime: return meets::goalTimeText(r);
    case Comments: return r.comment;
    default: return {};
    }
}

Qt::ItemFlags GoalsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == GoalTime) f |= Qt::ItemIsEditable;
    return f;
}

// The row itself is not changed: the cell shows the stored goal until the window has written the
// new one and read the rows again. Unchanged text is refused, so it causes no write.
bool GoalsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() != GoalTime) return false;
    if (value.toString() == cellText(index.row(), GoalTime)) return false;
    emit goalTyped({m_target, m_rows[index.row()].event, value.toString()});
    return true;
}

frmGoals::frmGoals(Workspace& ws, QWidget* parent) : QWidget(parent), m_ws(ws), m_ui(new Ui::frmGoals) {
    setWindowIcon(ProgramIcon());
    // Closing deletes the window, so it has to be created with new, and its owner must not use the
    // pointer after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    m_swimmer = results::shownSwimmer(m_ws.swimmer());

    // The menu and the tool bar come first, in the tab order too.
    auto* menu = new QMenuBar(this);
    // Keeps the menu inside the window on platforms that would otherwise move it to a shared bar
    // at the top of the screen.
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

    m_ui->setupUi(this);
    m_ui->layout->setMenuBar(menu);
    m_ui->layout->insertWidget(0, toolbar);

    TDBGMtEvents = m_ui->TDBGMtEvents;
    m_model = new GoalsModel(this);
    TDBGMtEvents->setModel(m_model);
    // Widths are kept in twips, 1440 to the inch, and converted for the screen: 900 twips are 60
    // pixels at 96 dots per inch.
    const QList<GridColumn> columns = GoalsModel::columns();
    for (int c = 0; c < columns.size(); ++c)
        TDBGMtEvents->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, logicalDpiX()));
    TDBGMtEvents->verticalHeader()->setVisible(false);
    TDBGMtEvents->horizontalHeader()->setHighlightSections(false);
    askGridRoom(TDBGMtEvents, 12);
    // This must come after setModel, which gives the view a new selection model. An open splits
    // editor belongs to one goal, so it closes when the current cell moves.
    connect(TDBGMtEvents->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [](const QModelIndex&, const QModelIndex&) { closeSplitsEditor(); });
    connect(TDBGMtEvents, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex under = TDBGMtEvents->indexAt(pos);
        if (under.isValid()) ShowSplits(under.column());
    });
    // A typed goal keeps what it was typed for; it is stored once the grid's own handling is over.
    connect(m_model, &GoalsModel::goalTyped, this, [this](const GoalEdit& edit) {
        m_pending << edit;
        // The write runs from the event queue because flushPending() reads the rows again and may
        // reset the model, which must not happen while the grid is still inside setData.
        QMetaObject::invokeMethod(this, [this] { flushPending(); }, Qt::QueuedConnection);
    });

    // The window follows the database, the current swimmer, and the goals, their events, comments and
    // meet written anywhere.
    m_child = new ChildWindow(this, &m_ws, Follow::Database | Follow::Swimmer);
    m_child->showsTables({QStringLiteral("RESULT"), QStringLiteral("MTEVENT"), QStringLiteral("MEET"),
                          QStringLiteral("tblComments")});
    // A false from commitPending() tells the ChildWindow that a typed goal was refused.
    m_child->onActivate([this] { Form_Activate(); })
        .onChange([this](Follow what) { followed(int(what)); })
        .onCommit([this] { return commitPending(); });
    // The keyboard: the goals first, Tab on to the commands; the control with the keyboard is framed.
    tabLeavesGrid(TDBGMtEvents);
    setKeyboardOrder({TDBGMtEvents}, toolbar);
    showKeyboardFocus(this);
}

frmGoals::~frmGoals() = default;

void frmGoals::setCourse(const QString& course) {
    CurrCourse = course;
    // A hidden window only remembers the course; Form_Activate() picks it up when the window is
    // activated.
    if (isVisible()) Form_Activate();
}

GoalsTarget frmGoals::target() const { return {m_goalsMeet, m_course, m_swimmer}; }

// May run repeatedly: it settles the meet for CurrCourse and reads the goals again. The swimmer is
// not read here, so m_swimmer must be up to date before the call.
void frmGoals::Form_Activate() {
    if (!m_ws.isOpen() || m_child->isClosing()) return;
    const QString course = CurrCourse;
    if (m_swimmer.athlete == 0) {
        // No swimmer, no goals: nothing is written (a new database keeps its first meet for the user).
        m_model->clear();
        m_goalsMeet = 0;
        m_course = course;
        return;
    }
    const qint32 meet = meets::GetGoalMeet(m_ws.database(), course);
    if (meet == 0) {
        MsgBox(QStringLiteral("Problem getting Goal Meet"));
        close();
        return;
    }
    // A goal still being typed belongs to the course it was typed for.
    if (course != m_course || meet != m_goalsMeet) commitPending();
    // These fields change only after the commit above, because flushPending() calls GetEvents(),
    // which still needs the old meet and course.
    m_course = course;
    m_goalsMeetName = meets::goalsMeetName(course);
    m_goalsMeet = meet;
    GetEvents();
}

void frmGoals::followed(int what) {
    if (Follow(what) == Follow::Database) {
        // Nothing typed for the other database is written into this one.
        m_pending.clear();
        m_model->clear();
        m_goalsMeet = 0;
        m_course.clear();
        // Read before Form_Activate(), which uses m_swimmer to decide whether there are goals to
        // show.
        m_swimmer = results::shownSwimmer(m_ws.swimmer());
        Form_Activate();
        return;
    }
    if (Follow(what) == Follow::Rows) {
        // Written anywhere (what was typed here is stored already): the goals meet, found again or
        // made anew when it is gone, and its goals read again.
        Form_Activate();
        return;
    }
    // Another swimmer: what was typed for the one shown is stored for that one first.
    commitPending();
    m_swimmer = results::shownSwimmer(m_ws.swimmer());
    // GetEvents() does nothing without a goals meet, as after a time with no swimmer, so the meet
    // has to be found first.
    if (m_goalsMeet == 0)
        Form_Activate();
    else
        GetEvents();
}

// Loads the course's events into the goals meet, reads the swimmer's goals and puts the current
// cell back where it makes sense.
void frmGoals::GetEvents() {
    if (!m_ws.isOpen() || m_goalsMeet == 0) return;
    meets::loadGoalEvents(m_ws.database(), prompt(), m_goalsMeet, m_course);
    // The place and its event are noted before setRows, since a reset makes the grid forget its
    // current cell.
    const GridPlace place = GridPlace::of(TDBGMtEvents);
    const qint32 event =
        place.row >= 0 && place.row < m_model->rows().size() ? m_model->rows()[place.row].event.MtEvent : 0;
    // Compared before setRows too, because that call gives the model the new target and the two
    // would then be equal.
    const bool refilled = !(m_model->target() == target());
    m_model->setRows(target(), meets::goalRows(m_ws.database(), m_goalsMeet, m_swimmer.athlete, m_swimmer.sex));
    const int count = int(m_model->rows().size());
    // After an update in place the current cell is still valid and is left alone. Otherwise, for a
    // new target, the old row number is held within the list: row 7 in a list of 5 becomes row 4.
    if (count == 0 || (!refilled && TDBGMtEvents->currentIndex().isValid())) return;
    // Another swimmer or course starts in the same row; the same goals read again (their events
    // changed) keep the user on the event shown, else on its neighbour, in the same column.
    const QModelIndex at = refilled ? m_model->index(qBound(0, place.row, count - 1), GoalsModel::Distance)
                                    : m_model->index(place.rowAfter(m_model->rowOf(event), count),
                                                     place.columnOr(GoalsModel::Distance));
    // Putting the cell back is not a move by the user; with signals on, it would close an open
    // splits editor.
    QSignalBlocker block(TDBGMtEvents->selectionModel());
    TDBGMtEvents->setCurrentIndex(at);
}

int frmGoals::currentRow() const { return TDBGMtEvents->currentIndex().row(); }

// Ending the cell edit sends its text through setData and goalTyped into m_pending at once, so the
// flush that follows includes it. The flush queued by the same signal later finds the list empty.
// False means a goal was refused.
bool frmGoals::commitPending() {
    commitOpenEditor(TDBGMtEvents);
    return flushPending();
}

bool frmGoals::flushPending() {
    if (m_pending.isEmpty()) return true;
    // One refused goal makes the whole call return false, even if later ones are stored; refused
    // keeps the last of them.
    bool ok = true;
    std::optional<GoalEdit> refused;
    while (!m_pending.isEmpty()) {
        // Each goal leaves the list before it is written: a message box runs its own event loop,
        // in which a queued flush can start, and that one must not write the same goal twice.
        const GoalEdit edit = m_pending.takeFirst();
        // With the database closed or the window closing, the remaining goals are dropped rather
        // than kept for later.
        if (!m_ws.isOpen() || m_child->isClosing()) continue;
        // Meet, course and swimmer come from the edit, not from the window's fields, which may
        // have moved on since the goal was typed.
        const meets::CellWrite write =
            meets::typeGoal(m_ws.database(), m_ws.session(), edit.target.goalsMeet, edit.target.course,
                              edit.target.swimmer.athlete, edit.event, edit.target.swimmer.sex, edit.text);
        if (!write.ok) {
            if (!write.message.isEmpty()) MsgBox(write.message);
            ok = false;
            refused = edit;
        }
    }
    // The grid shows what is stored now; a refused goal shows the stored one again.
    GetEvents();
    // A refused goal keeps the user in its cell.
    if (refused && refused->target == target())
        if (const int row = m_model->rowOf(refused->event.MtEvent); row >= 0)
            editCell(TDBGMtEvents, row, GoalsModel::GoalTime);
    return ok;
}

void frmGoals::ShowGoalComments() {
    commitPending();
    // Read after the commit, which may have refilled the grid and moved the current cell.
    const int row = currentRow();
    if (!m_ws.isOpen() || row < 0 || row >= m_model->rows().size()) return;
    // A reference into the model's rows, which GetEvents() replaces, so it must not be used after
    // the next read.
    const meets::GoalRow& goal = m_model->rows()[row];
    // A comment is stored with a result, so an event without a goal has nothing to attach it to
    // and the user is told so.
    if (!goal.goal) {
        MsgBox(meets::commentWithoutGoal());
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
    // The context menu passes the column under the mouse, so only the goal column opens the
    // editor; the menu and tool bar pass GoalTime themselves. The row is that of the current cell.
    if (column != GoalsModel::GoalTime) return;
    commitPending();
    const int row = currentRow();
    if (!m_ws.isOpen() || row < 0 || row >= m_model->rows().size()) return;
    const meets::GoalRow& goal = m_model->rows()[row];
    // Without a goal there is no result to hold splits; unlike the comments command, this one
    // returns without a message.
    if (!goal.goal) return;
    SplitsEditorSettings settings;
    settings.Distance = goal.goal->Distance;
    settings.SplitSize = goal.goal->Split;
    // The editor takes a course letter, so only the first character of the stored course is
    // passed.
    settings.Course = goal.goal->Course.left(1);
    settings.ResultID = goal.goal->Result;
    settings.ResultTime = goal.goal->Score;
    settings.Title = QStringLiteral("Event: ") + m_model->cellText(row, GoalsModel::Distance) + QLatin1Char(' ') +
                     m_model->cellText(row, GoalsModel::Stroke) + QStringLiteral(" - Time: ") +
                     m_model->cellText(row, GoalsModel::GoalTime) + QStringLiteral("  ") + QStringLiteral("Goal");
    openSplitsEditor(m_ws, settings, this);
}

void frmGoals::Print() {
    // The report is made from the database, so a goal still being typed has to be stored first.
    commitPending();
    if (!m_ws.isOpen()) return;
    db::Database* reports = basSetup::ReportTablesForRun(m_ws.session());
    // Without report tables for this run nothing is printed.
    if (!reports) return;
    meets::PrintGoalReport(m_ws.database(), *reports, m_ws.session(), m_ws.reportRunner(), m_swimmer, m_goalsMeet,
                           m_goalsMeetName, m_course);
}

void frmGoals::TimeCalc() {
    // Each call opens another calculator beside the window; it deletes itself on closing, or goes
    // with this window as its child.
    auto* calc = new frmCalc(this);
    calc->setAttribute(Qt::WA_DeleteOnClose);
    calc->show();
}

void frmGoals::closeEvent(QCloseEvent* event) {
    closeSplitsEditor();
    // Goals still waiting are dropped, so a flush already queued finds nothing to write, and with
    // the meet at 0 a late GetEvents() returns at once.
    m_pending.clear();
    m_goalsMeetName.clear();
    m_goalsMeet = 0;
    event->accept();
}

} // namespace kvr
