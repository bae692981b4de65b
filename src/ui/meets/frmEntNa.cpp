#include "ui/meets/frmEntNa.h"

#include "ui/reports/times/frmRptMeet.h"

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
#include "ui/meets/EntryTimeDelegate.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/KeyboardFocus.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmEntNa.h"

#include <QBrush>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace kvr {

namespace {
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

void sizeColumns(QTableView* view, const QList<GridColumn>& columns, int rows) {
    for (int c = 0; c < columns.size(); ++c)
        view->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, view->logicalDpiX()));
    askGridRoom(view, rows);
}

// The headings stay centred whatever the alignment of their cells.
QList<GridColumn> centredHeadings(QList<GridColumn> columns) {
    for (GridColumn& c : columns) c.headingAlignment = Qt::AlignCenter;
    return columns;
}
} // namespace

QList<GridColumn> EntryAthleteModel::columns() {
    return centredHeadings({GridColumn(QStringLiteral("Last Name"), Last, 1500, kLeft), GridColumn(QStringLiteral("First Name"), First, 1200, kLeft),
            GridColumn(QStringLiteral("Mid"), Initial, 400, kCentre),   GridColumn(QStringLiteral("Gen"), Sex, 400, kCentre),
            GridColumn(QStringLiteral("Birth"), Birth, 1150, kCentre),  GridColumn(QStringLiteral("Age"), Age, 500, kRight),
            GridColumn(QStringLiteral("Preffered Name"), Pref, 1500, kLeft), GridColumn(QString(), Spare, 45, kLeft)});
}

void EntryAthleteModel::setRows(QList<meets::SwimmerRow> rows, qint32 current) {
    resetRows(std::move(rows), [&] { m_current = current; });
}

void EntryAthleteModel::setCurrent(qint32 current) {
    if (current == m_current) return;
    m_current = current;
    if (!m_rows.isEmpty()) emit dataChanged(index(0, Last), index(int(m_rows.size()) - 1, First));
}

QVariant EntryAthleteModel::data(const QModelIndex& index, int role) const {
    const meets::SwimmerRow* row = rowAt(index);
    if (!row) return {};
    const meets::SwimmerRow& a = *row;
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[column].alignment);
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
    case Birth: return mediumDate(a.Birth);
    case Age: return a.age > 0 ? QVariant(a.age) : QVariant(QString());
    case Pref: return a.Pref;
    default: return {};
    }
}

QList<GridColumn> EntryGridModel::columns() {
    return centredHeadings({GridColumn(QStringLiteral("Event"), MtEv, 600, kRight),       GridColumn(QString(), MtEvX, 200, kLeft),
            GridColumn(QStringLiteral("Gen"), Sex, 420, kCentre),         GridColumn(QStringLiteral("Distance"), Distance, 900, kRight),
            GridColumn(QStringLiteral("Stroke"), Stroke, 800, kLeft),     GridColumn(QStringLiteral("Age"), Age, 1000, kRight),
            GridColumn(QStringLiteral("Entered"), Entered, 800, kCentre), GridColumn(QStringLiteral("Best Time"), BestTime, 1100, kRight),
            GridColumn(QStringLiteral("Custom Time"), CustomTime, 1350, kRight), GridColumn(QStringLiteral("Exhib"), Exhib, 650, kCentre),
            GridColumn(QString(), Spare, 45, kLeft)});
}

void EntryGridModel::refreshRows(QList<meets::EntryGridRow> rows) {
    bool same = rows.size() == m_rows.size();
    for (int r = 0; same && r < rows.size(); ++r) same = rows[r].event.MtEvent == m_rows[r].event.MtEvent;
    if (!same) return setRows(std::move(rows));
    m_rows = std::move(rows);
    if (!m_rows.isEmpty()) emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

QVariant EntryGridModel::data(const QModelIndex& index, int role) const {
    const meets::EntryGridRow* row = rowAt(index);
    if (!row) return {};
    const meets::EntryGridRow& r = *row;
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[column].alignment);
    // An entered event's row is yellow, the others white.
    if (role == Qt::BackgroundRole) return QBrush(r.entered ? QColor(Qt::yellow) : QColor(Qt::white));
    if (role == Qt::ForegroundRole) return QBrush(QColor(Qt::black));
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

Qt::ItemFlags EntryGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == CustomTime) f |= Qt::ItemIsEditable;
    return f;
}

frmEntNa::frmEntNa(Workspace& ws, qint32 meet, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_ui(new Ui::frmEntNa) {
    setObjectName(QStringLiteral("frmEntNa"));
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // Hosting, the common keys, a pending time stored before the window closes; the window follows
    // the rows it shows whoever writes them (swimmers, its meet, its events, entries and the results
    // of the best times) and the current swimmer, and closes with the database.
    m_child = new ChildWindow(this, &m_ws, Follow::Swimmer);
    m_child->showsTables({QStringLiteral("ATHLETE"), QStringLiteral("MEET"), QStringLiteral("MTEVENTE"),
                          QStringLiteral("ENTRY"), QStringLiteral("RESULT")});
    m_child->onCommit([this] { return commitEdit(); }).onChange([this](Follow what) { changed(int(what)); });
    // The meet is pinned now: its course, since and age-up dates and the rows stored are its own.
    if (m_ws.isOpen()) {
        m_meet = meets::loadEntryMeet(m_ws.database(), meet);
        if (m_meet.Meet != 0) m_ws.setCurrentMeet(m_meet.Meet);
    }

    auto* menu = new QMenuBar(this);
    menu->setNativeMenuBar(false);
    addCommand(menu, this, "mnuPrint", "&Print", [this] { PrintEntries(); });
    addCommand(menu, this, "mnuCalc", "&Time Calc", [this] { showCalculator(); });
    addCommand(menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });
    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Main", "Exit to Main Form", QStyle::SP_DirHomeIcon, [this] { ExitToMainForm(); }},
               {5, "Print", "Print", QStyle::SP_DialogSaveButton, [this] { PrintEntries(); }, true},
               {8, "Calc", "Time Calculator", QStyle::SP_FileDialogInfoView, [this] { showCalculator(); }},
               {6, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { close(); }, true}});
    // The grids and the caption come from the form, after the menus and the toolbar as before in the
    // focus chain; the toolbar goes above them.
    m_ui->setupUi(this);
    m_ui->layout->setMenuBar(menu);
    m_ui->layout->insertWidget(0, toolbar);
    TDBGAthlete = m_ui->TDBGAthlete;
    TDBGEntry = m_ui->TDBGEntry;
    lblCaption = m_ui->lblCaption;
    lblCaption->setText(mediumDate(m_meet.Start) + QStringLiteral("  ") + m_meet.MName);

    // Both grids show the selected row in blue with white text (the form's style).
    m_athletes = new EntryAthleteModel(this);
    TDBGAthlete->setModel(m_athletes);
    sizeColumns(TDBGAthlete, EntryAthleteModel::columns(), 0);
    // The family (up to four swimmers) shows whole, with room for one more row.
    keepRowsInSight(TDBGAthlete, 4, 5);
    connect(TDBGAthlete->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { selectAthlete(current.row()); });

    m_entries = new EntryGridModel(this);
    TDBGEntry->setModel(m_entries);
    sizeColumns(TDBGEntry, EntryGridModel::columns(), 10);
    // Only "Custom Time" is typed in; the window opens its editor itself (cursorMove, beginEdit),
    // and a typed character opens it too (the form's edit triggers).
    m_delegate = new EntryTimeDelegate({[this](int key) { noteKey(key); },
                                        [this](const QModelIndex& index) { editStarted(index); },
                                        [this](const QString& text) { editEnded(text); }},
                                       TDBGEntry);
    TDBGEntry->setItemDelegate(m_delegate);
    TDBGEntry->installEventFilter(this);
    TDBGEntry->viewport()->installEventFilter(this);
    connect(TDBGEntry->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { cursorMove(current); });
    connect(TDBGEntry, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // A click on the cell that was already current begins its edit.
        if (m_pressOnCurrent && index == TDBGEntry->currentIndex()) beginEdit(index);
        m_pressOnCurrent = false;
    });

    // F4 and F5 move through the swimmers wherever the focus is, storing the time typed first; a press
    // on the swimmers ends a time edit.
    for (const int step : {-1, 1})
        keyRuns(this, QKeySequence(step < 0 ? Qt::Key_F4 : Qt::Key_F5), [this, step] {
            commitEdit();
            if (const int count = int(m_athletes->rows().size()); count > 0) {
                const int row = std::clamp(TDBGAthlete->currentIndex().row() + step, 0, count - 1);
                TDBGAthlete->setCurrentIndex(m_athletes->index(row, std::max(0, TDBGAthlete->currentIndex().column())));
            }
        });
    TDBGAthlete->viewport()->installEventFilter(this);

    // The keyboard: the swimmers first, Tab on to the events, then the commands (the program's key
    // handling lets Tab leave each grid and frames the control with the keyboard).
    setKeyboardOrder({TDBGAthlete, TDBGEntry}, toolbar);
    GetAthletes();
    // The keyboard starts on the events, whose current cell is the one shown selected: the first
    // arrow moves among the events, never to another swimmer.
    TDBGEntry->setFocus(Qt::OtherFocusReason);
}

frmEntNa::~frmEntNa() = default;

void frmEntNa::GetAthletes() {
    if (!m_ws.isOpen()) return;
    m_athletes->setRows(meets::GetAthletes(m_ws.database(), m_meet), m_ws.currentSwimmer());
    if (m_athletes->rows().isEmpty()) {
        mAthlete = 0;
        mAge = 0;
        mSex.clear();
        m_entries->setRows({});
        return;
    }
    int row = 0;
    for (int r = 0; r < m_athletes->rows().size(); ++r)
        if (m_athletes->rows()[r].Athlete == m_ws.currentSwimmer()) row = r;
    TDBGAthlete->setCurrentIndex(m_athletes->index(row, 0));
    selectAthlete(row);
}

void frmEntNa::selectAthlete(int row) {
    if (row < 0 || row >= m_athletes->rows().size()) return;
    const meets::SwimmerRow a = m_athletes->rows()[row];
    if (a.Athlete == mAthlete && !m_entries->rows().isEmpty()) return; // a move within the row
    // A time typed for the swimmer shown so far is stored (or refused) first.
    commitEdit();
    mAthlete = a.Athlete;
    mAge = a.age;
    mSex = a.Sex;
    GetEntries();
}

void frmEntNa::GetEntries() {
    if (!m_ws.isOpen() || mAthlete == 0) return;
    m_entries->setRows(meets::entryGridRows(m_ws.database(), m_ws.session(), m_meet, mAthlete, mAge, mSex));
    // The grid's own move onto the new rows changes nothing.
    mSkipCursorMove = true;
    if (!m_entries->rows().isEmpty()) TDBGEntry->setCurrentIndex(m_entries->index(0, EntryGridModel::MtEv));
    mSkipCursorMove = false;
}

void frmEntNa::refresh() {
    if (!m_ws.isOpen() || mAthlete == 0) return;
    m_entries->refreshRows(meets::entryGridRows(m_ws.database(), m_ws.session(), m_meet, mAthlete, mAge, mSex));
    // What this window wrote is shown: the notice of it reads nothing again.
    m_child->upToDate();
}

void frmEntNa::toCustomTime(int row, bool edit) {
    if (row < 0 || row >= m_entries->rows().size()) return;
    const QModelIndex cell = m_entries->index(row, EntryGridModel::CustomTime);
    mSkipCursorMove = true;
    TDBGEntry->setCurrentIndex(cell);
    mSkipCursorMove = false;
    if (edit) TDBGEntry->edit(cell);
}

void frmEntNa::noteKey(int key) {
    // Every key that moves the cursor: the arrows, Home, End and the page keys.
    mArrowPressed = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down ||
                    key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    mTabPressed = key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

void frmEntNa::cursorMove(const QModelIndex& index) {
    const bool byKey = mArrowPressed || mTabPressed;
    mArrowPressed = mTabPressed = false;
    if (mSkipCursorMove || !index.isValid() || index.row() >= m_entries->rows().size()) return;
    const int row = index.row();
    const int column = index.column();
    // A move by keys only moves, so that every column can be reached: it never enters, removes or
    // marks, nor jumps to "Custom Time". A click, or a key typed on the cell, does.
    if (byKey) return;
    if (column == EntryGridModel::Entered) return clickEntered(row);
    if (column == EntryGridModel::Exhib) return clickExhib(row);
    toCustomTime(row, true);
}

void frmEntNa::beginEdit(const QModelIndex& index) {
    if (!index.isValid()) return;
    if (index.column() == EntryGridModel::CustomTime) {
        TDBGEntry->edit(index);
        return;
    }
    if (index.column() == EntryGridModel::Spare) return;
    // Any other cell cannot be typed in: it acts as a move onto it.
    mArrowPressed = mTabPressed = false;
    cursorMove(index);
}

void frmEntNa::clickEntered(int row) {
    if (row < 0 || row >= m_entries->rows().size() || !m_ws.isOpen()) return;
    const qint32 event = m_entries->rows()[row].event.MtEvent;
    meets::EntryClick click = meets::clickEntered(m_ws.database(), m_meet, mAthlete, event);
    if (click.kind == meets::EntryClick::ConfirmRemove) {
        if (MsgBox(click.text, mb::YesNo | mb::Question | mb::DefaultButton2) != MsgResult::Yes) return refresh();
        click = meets::clickEntered(m_ws.database(), m_meet, mAthlete, event, true);
    }
    if (click.kind == meets::EntryClick::Failed && !click.text.isEmpty()) MsgBox(click.text);
    refresh();
}

void frmEntNa::clickExhib(int row) {
    if (row < 0 || row >= m_entries->rows().size() || !m_ws.isOpen()) return;
    const meets::EntryClick click = meets::clickExhib(m_ws.database(), m_meet, mAthlete, m_entries->rows()[row].event.MtEvent);
    if (click.kind == meets::EntryClick::Failed && !click.text.isEmpty()) MsgBox(click.text);
    refresh();
}

void frmEntNa::editStarted(const QModelIndex& index) {
    m_edit.reset();
    if (!index.isValid() || index.row() >= m_entries->rows().size()) return;
    const meets::EntryGridRow& row = m_entries->rows()[index.row()];
    m_edit = TimeEdit{mAthlete, row.event, row.customTime, QString()};
}

void frmEntNa::editEnded(const QString& text) {
    if (!m_edit) return;
    TimeEdit edit = *m_edit;
    m_edit.reset();
    // Only a changed text is an entry time. It is stored once the grid is done moving (or at once
    // before the swimmer changes, a key steps or the window closes), for the cell it was typed in.
    if (text == edit.before) return;
    edit.text = text;
    m_pending = edit;
    QTimer::singleShot(0, this, [this] { storePending(); });
}

bool frmEntNa::storePending() {
    if (!m_pending) return true;
    const TimeEdit edit = *m_pending;
    m_pending.reset();
    return storeTime(edit.athlete, edit.event, edit.text);
}

bool frmEntNa::commitEdit() {
    m_delegate->commitAndClose();
    return storePending();
}

bool frmEntNa::storeTime(qint32 athlete, meets::EventRow event, const QString& text) {
    if (!m_ws.isOpen() || athlete == 0) return true;
    const meets::TypedEntry typed = meets::typeEntryTime(m_ws.database(), m_meet, athlete, event, text);
    if (!typed.ok && !typed.message.isEmpty()) MsgBox(typed.message);
    if (athlete != mAthlete) return typed.ok; // the grid shows another swimmer now
    refresh();
    // The cursor goes back to "Custom Time" (unless the grid is already editing another time).
    for (const QLineEdit* editor : TDBGEntry->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) return typed.ok;
    int row = -1;
    for (int r = 0; r < m_entries->rows().size(); ++r)
        if (m_entries->rows()[r].event.MtEvent == event.MtEvent) row = r;
    const QModelIndex current = TDBGEntry->currentIndex();
    toCustomTime(typed.ok && current.isValid() ? current.row() : row, false);
    return typed.ok;
}

void frmEntNa::changed(int what) {
    if (what == int(Follow::Swimmer)) {
        m_athletes->setCurrent(m_ws.currentSwimmer());
        return;
    }
    commitEdit();
    if (!m_ws.isOpen()) return;
    if (m_child->changedTables().contains(QStringLiteral("MEET"))) {
        // The meet may have been changed (course, dates) or removed.
        const meets::EntryMeet meet = meets::loadEntryMeet(m_ws.database(), m_meet.Meet);
        if (meet.Meet == 0) {
            close();
            return;
        }
        m_meet = meet;
        lblCaption->setText(mediumDate(m_meet.Start) + QStringLiteral("  ") + m_meet.MName);
    }
    // The swimmers and the events again, the user kept on the swimmer and the event shown (by key)
    // and in the same column, or on their neighbours where they are gone.
    const GridPlace swimmerPlace = GridPlace::of(TDBGAthlete);
    const GridPlace eventPlace = GridPlace::of(TDBGEntry);
    const qint32 event = eventPlace.row >= 0 && eventPlace.row < m_entries->rows().size()
                             ? m_entries->rows()[eventPlace.row].event.MtEvent
                             : 0;
    const qint32 shown = mAthlete;
    m_athletes->setRows(meets::GetAthletes(m_ws.database(), m_meet), m_ws.currentSwimmer());
    const QList<meets::SwimmerRow>& swimmers = m_athletes->rows();
    const int row = swimmerPlace.rowAfter(
        int(std::find_if(swimmers.cbegin(), swimmers.cend(), [shown](const auto& a) { return a.Athlete == shown; }) -
            swimmers.cbegin()),
        int(swimmers.size()));
    if (row < 0) {
        mAthlete = 0;
        mAge = 0;
        mSex.clear();
        m_entries->setRows({});
        return;
    }
    {
        const QSignalBlocker block(TDBGAthlete->selectionModel());
        TDBGAthlete->setCurrentIndex(m_athletes->index(row, swimmerPlace.columnOr(0)));
    }
    TDBGAthlete->viewport()->update();
    const meets::SwimmerRow& a = swimmers[row];
    mAthlete = a.Athlete;
    mAge = a.age;
    mSex = a.Sex;
    m_entries->setRows(meets::entryGridRows(m_ws.database(), m_ws.session(), m_meet, mAthlete, mAge, mSex));
    const QList<meets::EntryGridRow>& events = m_entries->rows();
    const int at = (a.Athlete == shown ? eventPlace : GridPlace{})
                       .rowAfter(int(std::find_if(events.cbegin(), events.cend(),
                                                  [event](const auto& e) { return e.event.MtEvent == event; }) -
                                     events.cbegin()),
                                 int(events.size()));
    if (at < 0) return;
    // Putting the cursor back acts on nothing (no entry, no mark).
    mSkipCursorMove = true;
    TDBGEntry->setCurrentIndex(m_entries->index(at, a.Athlete == shown ? eventPlace.columnOr(0) : 0));
    mSkipCursorMove = false;
}

void frmEntNa::ExitToMainForm() {
    emit exitToMainForm();
    close();
}

void frmEntNa::showCalculator() {
    auto* calc = new frmCalc(this);
    calc->setAttribute(Qt::WA_DeleteOnClose);
    calc->show();
}

bool frmEntNa::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Typing on a cell is the grid's editing, which no key declaration can say.
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == TDBGEntry) {
            noteKey(key->key());
            const QModelIndex current = TDBGEntry->currentIndex();
            // A character typed on a cell that cannot be edited acts as a click on it.
            const QString text = key->text();
            if (current.isValid() && current.column() != EntryGridModel::CustomTime && !text.isEmpty() &&
                text.at(0) >= QLatin1Char(' ')) {
                const bool onCheck = current.column() == EntryGridModel::Entered || current.column() == EntryGridModel::Exhib;
                beginEdit(current);
                // On another cell the typing goes on in the "Custom Time" editor that opened.
                if (QWidget* editor = onCheck ? nullptr : m_delegate->openEditor()) {
                    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text);
                    QCoreApplication::sendEvent(editor, &typed);
                }
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == TDBGAthlete->viewport()) {
        // The time typed is stored before the user works among the swimmers.
        commitEdit();
    } else if (event->type() == QEvent::MouseButtonPress && watched == TDBGEntry->viewport()) {
        mArrowPressed = mTabPressed = false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_pressOnCurrent = TDBGEntry->indexAt(at) == TDBGEntry->currentIndex();
    }
    return QWidget::eventFilter(watched, event);
}

void frmEntNa::closeEvent(QCloseEvent* event) {
    event->accept();
}

// The meet entries report, opened on this window's meet; the current meet is as before afterwards,
// whatever meet the report window chose.
void frmEntNa::PrintEntries() {
    commitEdit();
    const qint32 before = m_ws.currentMeet();
    if (m_meet.Meet > 0) m_ws.setCurrentMeet(m_meet.Meet);
    {
        frmRptMeet window(m_ws, true, true, nullptr, this);
        window.exec();
    }
    if (m_ws.isOpen() && m_ws.currentMeet() != before) m_ws.setCurrentMeet(before);
}

} // namespace kvr
