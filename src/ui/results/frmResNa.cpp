#include "ui/results/frmResNa.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/GridFit.h"
#include "ui/widgets/GridPlace.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/MediumDate.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/frmCalc.h"
#include "ui/widgets/frmWait.h"
#include "ui/results/ResNaModels.h"
#include "ui/results/ResultEditors.h"
#include "ui/results/frmRelayLegs.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/KeyHandling.h"
#include "ui/widgets/KeyboardFocus.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmResNa.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <optional>

namespace kvr {

namespace {

void layOut(QTableView* view, const QList<GridColumn>& columns) {
    view->horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < columns.size(); ++c)
        view->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, view->logicalDpiX()));
    view->verticalHeader()->setVisible(false);
    askGridRoom(view, 0);
    view->horizontalHeader()->setHighlightSections(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
}
} // namespace

frmResNa::frmResNa(Workspace& ws, qint32 meet, QWidget* parent) : QWidget(parent), m_ws(ws), m_ui(new Ui::frmResNa) {
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    frmWait wait;
    // Information only: the window the user works in keeps the keyboard.
    wait.setAttribute(Qt::WA_ShowWithoutActivating);
    wait.setText(QStringLiteral("Opening Results by Name..."));
    wait.show();
    wait.repaint();

    if (m_ws.isOpen()) m_meet = meets::loadResultMeet(m_ws.database(), meet);

    // The menu and the tool bar come first, in the tab order too.
    auto* menu = new QMenuBar(this);
    menu->setNativeMenuBar(false);
    const auto item = [this, menu](const char* name, const char* caption, auto slot) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("mnuSplits", "&Splits", [this] { ShowSplits(TDBGMtEvents->currentIndex().column()); });
    item("mnuRelay", "&Relay Legs", [this] { RelayLegs(); });
    item("mnuPrint", "&Print", [this] { Print(); });
    item("mnuCalc", "&Time Calc", [this] { TimeCalc(); });
    item("mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    QToolBar* toolbar = makeToolButtons(
        this, {{0, QStringLiteral("Add/Edit Splits"), QStringLiteral("Add/Edit Splits"), QStyle::SP_FileDialogDetailedView,
                [this] { ShowSplits(TDBGMtEvents->currentIndex().column()); }},
               {1, QStringLiteral("Exit to Main Form"), QStringLiteral("Exit to Main Form"), QStyle::SP_ArrowBack,
                [this] { ExitToMainForm(); }},
               {2, QStringLiteral("Relay Legs"), QStringLiteral("Relay Legs"), QStyle::SP_FileDialogListView,
                [this] { RelayLegs(); }},
               {5, QStringLiteral("Print"), QStringLiteral("Print"), QStyle::SP_DialogSaveButton, [this] { Print(); }},
               {8, QStringLiteral("Time Calculator"), QStringLiteral("Time Calculator"), QStyle::SP_ComputerIcon,
                [this] { TimeCalc(); }},
               {6, QStringLiteral("Exit this Form"), QStringLiteral("Exit this Form"), QStyle::SP_DialogCloseButton,
                [this] { close(); }, true}});

    m_ui->setupUi(this);
    m_ui->layout->setMenuBar(menu);
    m_ui->layout->insertWidget(0, toolbar);

    TDBGAthlete = m_ui->TDBGAthlete;
    m_athletes = new ResNaAthleteModel(this);
    TDBGAthlete->setModel(m_athletes);
    layOut(TDBGAthlete, ResNaAthleteModel::columns());
    QFont arial(QStringLiteral("Arial"), 8);
    TDBGAthlete->setFont(arial);
    TDBGAthlete->horizontalHeader()->setFont(arial);
    TDBGAthlete->verticalHeader()->setDefaultSectionSize(QFontMetrics(arial).height() + 6);
    // The family (up to four swimmers) shows whole, with room for one more row.
    keepRowsInSight(TDBGAthlete, 4, 5);
    connect(TDBGAthlete->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_reverting) return;
                // What was typed for the swimmer shown is stored for that swimmer before another is shown.
                if (!flushPending()) return showSelectedSwimmer();
                selectAthlete(current.row());
            });
    // A click on another swimmer ends the cell edit first: the cell is stored, or refused and the
    // click goes nowhere.
    TDBGAthlete->viewport()->installEventFilter(this);

    lblCaption = m_ui->lblCaption;
    lblCaption->setText(mediumDate(m_meet.Start) + QStringLiteral("  ") + m_meet.MName);

    TDBGMtEvents = m_ui->TDBGMtEvents;
    m_events = new ResNaEventModel(this);
    TDBGMtEvents->setModel(m_events);
    // The widths of the column table are made for a small font.
    QFont small = TDBGMtEvents->font();
    small.setPointSize(8);
    TDBGMtEvents->setFont(small);
    TDBGMtEvents->horizontalHeader()->setFont(small);
    TDBGMtEvents->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 6);
    layOut(TDBGMtEvents, ResNaEventModel::columns());
    connect(TDBGMtEvents->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                closeSplitsEditor();
                if (current.row() != previous.row()) selectEvent(current.row());
            });
    connect(TDBGMtEvents, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (const auto cell = meets::cellColumn(i.column()); cell && cell->kind == meets::CellKind::DQ)
            clickDQ(i.row(), i.column());
    });
    // Space on a DQ cell ticks or clears it as a click does.
    spaceToggles(
        TDBGMtEvents,
        [](const QModelIndex& i) {
            const auto cell = meets::cellColumn(i.column());
            return cell && cell->kind == meets::CellKind::DQ;
        },
        [this](const QModelIndex& i) { clickDQ(i.row(), i.column()); });
    connect(TDBGMtEvents, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex under = TDBGMtEvents->indexAt(pos);
        if (under.isValid()) ShowSplits(under.column());
    });
    // A typed cell keeps what it was typed for; it is stored once the grid's own handling is over.
    connect(m_events, &ResNaEventModel::cellTyped, this, [this](const ResultCellEdit& edit) {
        m_pending << edit;
        QMetaObject::invokeMethod(this, [this] { flushPending(); }, Qt::QueuedConnection);
    });

    keyRuns(this, QKeySequence(Qt::Key_F4), [this] { previousSwimmer(); });
    keyRuns(this, QKeySequence(Qt::Key_F5), [this] { nextSwimmer(); });

    // The window keeps to its meet: another database closes it; the swimmers, the meet's record, its
    // events and the results are read again when anyone changes them.
    m_child = new ChildWindow(this, &m_ws, Follow::Swimmer);
    m_child->showsTables({QStringLiteral("ATHLETE"), QStringLiteral("MEET"), QStringLiteral("MTEVENT"),
                          QStringLiteral("RESULT")});
    // Closing stores what was typed; a refused entry is said, and the window closes all the same.
    m_child->onChange([this](Follow what) { followed(int(what)); }).onCommit([this] {
        commitPending();
        return true;
    });

    // The keyboard: the swimmers first, Tab on to the events, then the commands (the program's key
    // handling lets Tab leave each grid and frames the control with the keyboard).
    setKeyboardOrder({TDBGAthlete, TDBGMtEvents}, toolbar);

    if (m_ws.isOpen() && m_meet.Meet != 0) m_ws.setCurrentMeet(m_meet.Meet);
    GetAthletes();
    // The keyboard starts on the events, whose current cell is the one shown selected: the first
    // arrow moves among the events and a typed time goes into the cell, never to another swimmer.
    startsAt(TDBGMtEvents);
}

frmResNa::~frmResNa() = default;

void frmResNa::GetAthletes() {
    if (!m_ws.isOpen()) return;
    const qint32 keep = mAthlete;
    m_athletes->setRows(meets::resultSwimmers(m_ws.database(), m_meet), m_ws.currentSwimmer());
    if (m_athletes->rows().isEmpty()) {
        mAthlete = 0;
        mAge = 0;
        mSex.clear();
        GetEvents();
        return;
    }
    int row = rowOfSwimmer(keep);
    if (row < 0) row = std::max(0, rowOfSwimmer(m_ws.currentSwimmer()));
    {
        QSignalBlocker block(TDBGAthlete->selectionModel());
        TDBGAthlete->setCurrentIndex(m_athletes->index(row, 0));
    }
    TDBGAthlete->viewport()->update();
    selectAthlete(row);
}

int frmResNa::rowOfSwimmer(qint32 athlete) const {
    if (athlete == 0) return -1;
    for (int r = 0; r < m_athletes->rows().size(); ++r)
        if (m_athletes->rows()[r].Athlete == athlete) return r;
    return -1;
}

void frmResNa::showSelectedSwimmer() {
    const int row = rowOfSwimmer(mAthlete);
    if (row < 0) return;
    m_reverting = true;
    TDBGAthlete->setCurrentIndex(m_athletes->index(row, 0));
    m_reverting = false;
}

void frmResNa::selectAthlete(int row) {
    if (row < 0 || row >= m_athletes->rows().size()) return;
    closeSplitsEditor();
    const meets::SwimmerRow& a = m_athletes->rows()[row];
    mAthlete = a.Athlete;
    mAge = a.age;
    mSex = a.Sex;
    GetEvents();
}

void frmResNa::GetEvents() {
    if (!m_ws.isOpen()) return;
    meets::CellTarget swimmer;
    swimmer.meet = m_meet.Meet;
    swimmer.athlete = mAthlete;
    swimmer.age = mAge;
    m_events->setRows(meets::resultEvents(m_ws.database(), m_meet.Meet, mSex),
                      meets::SwimmerResults(m_ws.database(), m_meet.Meet, mAthlete), swimmer, m_meet.courseLetter);
    m_event = results::MeetEventRec();
    if (!m_events->rows().isEmpty()) {
        QSignalBlocker block(TDBGMtEvents->selectionModel());
        TDBGMtEvents->setCurrentIndex(m_events->index(0, 0));
        selectEvent(0);
    }
}

void frmResNa::selectEvent(int row) {
    if (row < 0 || row >= m_events->rows().size()) return;
    m_event = meets::eventRecord(m_events->rows()[row], m_meet.courseLetter);
}

void frmResNa::previousSwimmer() {
    if (!commitPending()) return;
    const int row = TDBGAthlete->currentIndex().row();
    if (m_athletes->rows().isEmpty() || row <= 0) return;
    TDBGAthlete->setCurrentIndex(m_athletes->index(row - 1, 0));
}

void frmResNa::nextSwimmer() {
    if (!commitPending()) return;
    const int row = TDBGAthlete->currentIndex().row();
    if (m_athletes->rows().isEmpty() || row + 1 >= m_athletes->rows().size()) return;
    TDBGAthlete->setCurrentIndex(m_athletes->index(row + 1, 0));
}

void frmResNa::followed(int what) {
    if (Follow(what) == Follow::Swimmer) {
        // The current swimmer's names are marked; the selection stays.
        m_athletes->setCurrent(m_ws.currentSwimmer());
        return;
    }
    if (!m_ws.isOpen()) return;
    if (m_child->changedTables().contains(QStringLiteral("MEET"))) {
        const meets::ResultMeet meet = meets::loadResultMeet(m_ws.database(), m_meet.Meet);
        if (meet.Meet == 0) {
            // The meet is gone: nothing typed is written for it.
            m_pending.clear();
            m_events->setRows({}, {}, {}, QString());
            close();
            return;
        }
        m_meet = meet;
        lblCaption->setText(mediumDate(m_meet.Start) + QStringLiteral("  ") + m_meet.MName);
    }
    reloadKeepingPlace();
}

void frmResNa::reloadKeepingPlace() {
    // The user stays on the swimmer and the event shown (by key), in the same column, or goes to
    // their neighbours where they are gone.
    const GridPlace swimmerPlace = GridPlace::of(TDBGAthlete);
    const GridPlace eventPlace = GridPlace::of(TDBGMtEvents);
    const qint32 event = eventPlace.row >= 0 && eventPlace.row < m_events->rows().size()
                             ? m_events->rows()[eventPlace.row].MtEvent
                             : 0;
    const qint32 shown = mAthlete;
    closeSplitsEditor();
    m_athletes->setRows(meets::resultSwimmers(m_ws.database(), m_meet), m_ws.currentSwimmer());
    const int row = swimmerPlace.rowAfter(rowOfSwimmer(shown), int(m_athletes->rows().size()));
    if (row < 0) {
        mAthlete = 0;
        mAge = 0;
        mSex.clear();
        GetEvents();
        return;
    }
    {
        QSignalBlocker block(TDBGAthlete->selectionModel());
        TDBGAthlete->setCurrentIndex(m_athletes->index(row, swimmerPlace.columnOr(0)));
    }
    TDBGAthlete->viewport()->update();
    selectAthlete(row);
    if (mAthlete != shown || m_events->rows().isEmpty()) return;
    const QList<meets::EventRow>& events = m_events->rows();
    const int at = eventPlace.rowAfter(
        int(std::find_if(events.cbegin(), events.cend(), [event](const auto& e) { return e.MtEvent == event; }) -
            events.cbegin()),
        int(events.size()));
    {
        QSignalBlocker block(TDBGMtEvents->selectionModel());
        TDBGMtEvents->setCurrentIndex(m_events->index(at, eventPlace.columnOr(0)));
    }
    TDBGMtEvents->viewport()->update();
    selectEvent(at);
}

void frmResNa::refreshResults() {
    if (!m_ws.isOpen()) return;
    m_events->setResults(meets::SwimmerResults(m_ws.database(), m_meet.Meet, m_events->swimmer().athlete));
    // What this window wrote is shown: the notice of it reads nothing again.
    m_child->upToDate();
}

bool frmResNa::store(const ResultCellEdit& edit) {
    const auto cell = meets::cellColumn(edit.column);
    if (!cell || !m_ws.isOpen()) return true;
    meets::CellWrite write;
    if (cell->kind == meets::CellKind::Time)
        write = meets::typeTime(m_ws.database(), m_ws.session(), edit.target, cell->round, edit.text, edit.previous);
    else if (cell->kind == meets::CellKind::Place)
        write = meets::typePlace(m_ws.database(), edit.target, cell->round, edit.text);
    else
        return true;
    if (!write.ok && !write.message.isEmpty()) MsgBox(write.message);
    return write.ok;
}

bool frmResNa::commitPending() {
    commitOpenEditor(TDBGMtEvents);
    return flushPending();
}

bool frmResNa::flushPending() {
    if (m_pending.isEmpty()) return true;
    bool ok = true;
    std::optional<ResultCellEdit> refused;
    while (!m_pending.isEmpty()) {
        const ResultCellEdit edit = m_pending.takeFirst();
        if (m_child->isClosing()) continue;
        if (!store(edit)) {
            ok = false;
            refused = edit;
        }
    }
    // The cells show what is stored now; a refused entry shows the stored value again.
    refreshResults();
    // A refused time keeps the user in its cell when its swimmer is still shown.
    if (refused && refused->target.athlete == m_events->swimmer().athlete && refused->target.meet == m_meet.Meet) {
        const auto cell = meets::cellColumn(refused->column);
        for (int r = 0; cell && cell->kind == meets::CellKind::Time && r < m_events->rows().size(); ++r)
            if (m_events->rows()[r].MtEvent == refused->target.event.MtEvent) {
                editCell(TDBGMtEvents, r, refused->column);
                break;
            }
    }
    return ok;
}

bool frmResNa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TDBGAthlete->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) && !flushPending())
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmResNa::clickDQ(int row, int column) {
    const auto cell = meets::cellColumn(column);
    if (!cell || cell->kind != meets::CellKind::DQ || !m_ws.isOpen() || row < 0 || row >= m_events->rows().size())
        return;
    // The click acts on the cell clicked, which is the grid's cursor from now on (a click on a tick
    // box's mark leaves the cursor where it was).
    const QModelIndex clicked = m_events->index(row, column);
    if (TDBGMtEvents->currentIndex() != clicked) TDBGMtEvents->setCurrentIndex(clicked);
    // Cells typed before the click are stored first, in order.
    const meets::CellTarget target = m_events->target(row);
    flushPending();
    const meets::StoredResult* stored = m_events->result(row, column);
    const bool ticked = stored && meets::dqTicked(stored);
    const meets::CellWrite write = meets::storeDQ(m_ws.database(), m_ws.session(), target, !ticked, cell->round);
    if (!write.ok && !write.message.isEmpty()) MsgBox(write.message);
    refreshResults();
}

void frmResNa::ShowSplits(int column) {
    commitPending();
    const auto cell = meets::cellColumn(column);
    if (!cell || cell->kind != meets::CellKind::Time) {
        MsgBox(QStringLiteral("You must be in a Time column to show splits."));
        return;
    }
    const int row = TDBGMtEvents->currentIndex().row();
    if (!m_ws.isOpen() || row < 0 || row >= m_events->rows().size()) return;
    const auto found = meets::findResult(m_ws.database(), m_meet.Meet, m_events->swimmer().athlete, QStringLiteral("I"),
                                           m_events->rows()[row].MtEvent, cell->round);
    if (!found) return;
    SplitsEditorSettings settings;
    settings.Distance = found->Distance;
    settings.SplitSize = found->Split;
    settings.Course = found->Course.left(1);
    settings.ResultID = found->Result;
    settings.ResultTime = found->Score;
    const int swimmer = TDBGAthlete->currentIndex().row();
    const auto text = [this, row](int c) { return m_events->cellText(row, c); };
    settings.Title = meets::resultSplitsTitle(
        m_athletes->index(swimmer, ResNaAthleteModel::First).data().toString(),
        m_athletes->index(swimmer, ResNaAthleteModel::Last).data().toString(),
        text(ResNaEventModel::MtEv) + text(ResNaEventModel::MtEvX), text(ResNaEventModel::LoHi),
        m_events->rows()[row].Sex, text(ResNaEventModel::Distance), text(ResNaEventModel::Stroke), text(column),
        meets::roundName(cell->round));
    openSplitsEditor(m_ws, settings, this);
}

void frmResNa::RelayLegs() {
    commitPending();
    if (!m_ws.isOpen()) return;
    // The relay-leg window works for the current swimmer.
    if (!meets::hasRelayEvents(m_ws.database(), m_meet.Meet, m_ws.swimmer().sex)) {
        MsgBox(QStringLiteral("No relay events have been setup for this meet yet.") + QLatin1Char('\r') +
               QStringLiteral("From the Meet Form select Events to add Relay Events"));
        return;
    }
    frmRelayLegs legs(m_ws, m_meet.Meet, m_meet.courseLetter, this);
    legs.exec();
}

void frmResNa::Print() {
    commitPending();
    // The report window opens on this window's meet; the current meet is as it was afterwards.
    const qint32 saved = m_ws.currentMeet();
    if (m_ws.isOpen() && m_meet.Meet != 0) m_ws.setCurrentMeet(m_meet.Meet);
    showMeetResultsReport(m_ws, this);
    if (m_ws.currentMeet() != saved) m_ws.setCurrentMeet(saved);
}

void frmResNa::TimeCalc() {
    auto* calc = new frmCalc(this);
    calc->setAttribute(Qt::WA_DeleteOnClose);
    calc->show();
}

void frmResNa::ExitToMainForm() {
    commitPending();
    emit exitToMainForm();
    close();
}

void frmResNa::closeEvent(QCloseEvent* event) {
    closeSplitsEditor();
    m_pending.clear();
    event->accept();
}

} // namespace kvr
