/*
 * Builds the calendar window and keeps its month, year and day views on one date. The month view's
 * selected date leads: the year view hands its choice over to it, and monthDateChanged carries a
 * new date on to the year view and the day. Marks come through LoadEvents into a model that both
 * views share, while UpdateDayView reads the chosen day's entries with a query of its own. The
 * swimmer's options must be taken before either is filled, as they give the shown hours and the
 * year's first month. Changes made elsewhere come in through reload.
 */
#include "ui/calendar/frmCalendar.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/calendar/CalendarPrint.h"
#include "core/services/Workspace.h"
#include "platform/base/Error.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmKVREVENT.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/DialogKeys.h"
#include "platform/text/DateOrder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvr {

// The label runs straight into the description, so callers pass it with its own colon and space,
// as in "LoadEvents: ".
void frmCalendar::showRunError(const QString& label, const std::exception& e) {
    const Error error = basErrors::toError(e);
    MsgBox(label + error.description() + QStringLiteral(" Error Number: ") + QString::number(error.number()));
}

// Signals are connected before the first load, so the loading steps at the end already set off
// handlers. The widgets have the window or one of its parts as parent, and Qt deletes them with
// it.
frmCalendar::frmCalendar(Workspace& ws, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_athlete(ws.currentSwimmer()) {
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    setWindowIcon(ProgramIcon());
    m_model = new CalendarModel(this);

    // Menus: the add menu with one item per type, Edit, Delete, Print.
    auto* menu = new QMenuBar(this);
    // Keeps the menu bar inside this window; on macOS it would otherwise go to the bar at the top
    // of the screen.
    menu->setNativeMenuBar(false);
    mnuAdds = new QMenu(QStringLiteral("&Add Event"), this);
    mnuAdds->setObjectName(QStringLiteral("mnuAdds"));
    // The type number is captured by value, as the loop variable is gone by the time an item is
    // chosen. It also names the action: type 2 becomes "mnuAdd(2)".
    for (int type = 2; type <= 7; ++type) {
        QAction* a = mnuAdds->addAction(calendar::addMenuCaption(type));
        a->setObjectName(QStringLiteral("mnuAdd(%1)").arg(type));
        connect(a, &QAction::triggered, this, [this, type] {
            CurEvent = type;
            AddEvent(type);
        });
    }
    menu->addMenu(mnuAdds);
    QAction* edit = menu->addAction(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(edit, &QAction::triggered, this, &frmCalendar::ModifyTask);
    QAction* del = menu->addAction(QStringLiteral("&Delete"));
    del->setObjectName(QStringLiteral("mnuDelete"));
    connect(del, &QAction::triggered, this, &frmCalendar::DeleteTask);
    QAction* print = menu->addAction(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    connect(print, &QAction::triggered, this, &frmCalendar::PrintCalendar);
    // Alt+H stays the main menu's Health while the calendar is active.
    QAction* help = menu->addAction(QStringLiteral("He&lp"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(help, &QAction::triggered, this, [this] { basErrors::ShowHelpTopic(this); });

    // The buttons call the same handlers as the menu, so both ways go through the same checks. Add
    // opens the very menu of the menu bar, at the mouse pointer.
    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Add", "Add an Event", QStyle::SP_FileDialogNewFolder,
                [this] { mnuAdds->popup(QCursor::pos()); }},
               {1, "Edit", "Edit the selected Event", QStyle::SP_FileDialogDetailedView, [this] { ModifyTask(); }},
               {2, "Delete", "Delete the selected Event", QStyle::SP_TrashIcon, [this] { DeleteTask(); }},
               {5, "Print", "Print the Month", QStyle::SP_FileIcon, [this] { PrintCalendar(); }, true},
               {6, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { closeWindow(); }, true}});
    ComboEvent = new QComboBox(this);
    ComboEvent->setObjectName(QStringLiteral("ComboEvent"));
    auto* showLabel = new QLabel(QStringLiteral("Show:"), this);
    showLabel->setBuddy(ComboEvent);
    toolbar->addSeparator();
    toolbar->addWidget(showLabel);
    toolbar->addWidget(ComboEvent);

    // Month and year views on two tabs; the day view beside them.
    vsIndexYrMon = new QTabWidget(this);
    vsIndexYrMon->setObjectName(QStringLiteral("vsIndexYrMon"));
    // Month and year view get the same model, so one load serves both.
    SSMonth1 = new MonthView(m_model, vsIndexYrMon);
    SSMonth1->setObjectName(QStringLiteral("SSMonth1"));
    SSYear1 = new YearView(m_model, vsIndexYrMon);
    SSYear1->setObjectName(QStringLiteral("SSYear1"));
    vsIndexYrMon->addTab(SSMonth1, QStringLiteral("&Month View"));
    vsIndexYrMon->addTab(SSYear1, QStringLiteral("&Year View"));

    auto* dayBox = new QWidget(this);
    auto* dayLayout = new QVBoxLayout(dayBox);
    // Room around the hours for the frame that shows they have the keyboard.
    const int ringX = style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    const int ringY = style()->pixelMetric(QStyle::PM_FocusFrameVMargin);
    dayLayout->setContentsMargins(ringX, 0, ringX, ringY);
    lblDayCaption = new QLabel(dayBox);
    lblDayCaption->setObjectName(QStringLiteral("lblDayCaption"));
    QFont bold = lblDayCaption->font();
    bold.setBold(true);
    lblDayCaption->setFont(bold);
    lblDayCaption->setAlignment(Qt::AlignCenter);
    SSDay1 = new DayView(dayBox);
    SSDay1->setObjectName(QStringLiteral("SSDay1"));
    m_dayScroll = new QScrollArea(dayBox);
    m_dayScroll->setObjectName(QStringLiteral("dayScroll"));
    m_dayScroll->setWidget(SSDay1);
    m_dayScroll->setWidgetResizable(true);
    // The day view inside takes the keyboard: the area around it is no Tab stop of its own.
    m_dayScroll->setFocusPolicy(Qt::NoFocus);
    // The day shows across its whole width: only its hours scroll.
    m_dayScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar off, anything cut off at the side could not be reached. The least
    // width therefore holds the day view's own minimum, the vertical bar and the frame on both
    // sides.
    m_dayScroll->setMinimumWidth(SSDay1->minimumSizeHint().width() +
                                 m_dayScroll->verticalScrollBar()->sizeHint().width() + 2 * m_dayScroll->frameWidth());
    txtEvents = new QPlainTextEdit(dayBox);
    txtEvents->setObjectName(QStringLiteral("txtEvents"));
    txtEvents->setReadOnly(true);
    txtEvents->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for four lines and 12 pixels more: a line spacing of 16 gives a height of 76. Longer
    // lists scroll.
    txtEvents->setFixedHeight(txtEvents->fontMetrics().lineSpacing() * 4 + 12);
    dayLayout->addWidget(lblDayCaption);
    dayLayout->addWidget(m_dayScroll, 1);
    dayLayout->addWidget(txtEvents);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(vsIndexYrMon);
    splitter->addWidget(dayBox);
    // Width gained by enlarging the window is shared 3 to 2 between the month or year and the day;
    // the sizes below only set the start.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({600, 420});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setMenuBar(menu);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    // Hosting, activation, Esc, Alt+C and F1; the swimmer and the database, and the events, health
    // records, meets and swimmers' times it shows, whoever writes them.
    m_child = new ChildWindow(this, &ws, Follow::Database | Follow::Swimmer);
    m_child->showsTables({QStringLiteral("tblEvents"), QStringLiteral("tblHealth"), QStringLiteral("MEET"),
                          QStringLiteral("ATHLETE")});
    m_child->onActivate([this] { activated(); }).onChange([this](Follow what) { reload(what); });

    connect(SSMonth1, &MonthView::selectionChanged, this, &frmCalendar::monthDateChanged);
    // Pending work such as repaints is done first, with clicks and keys held back. ModifyTask then
    // edits the entry selected in the day view, which is the day's first one unless another was
    // picked since the day was filled.
    connect(SSMonth1, &MonthView::dayDoubleClicked, this, [this] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ModifyTask();
    });
    connect(SSMonth1, &MonthView::contextMenuAt, this, [this](const QPoint& p) { mnuAdds->popup(p); });
    // The year view does not load the day itself: it passes the date to the month view, whose
    // selectionChanged is connected to monthDateChanged.
    connect(SSYear1, &YearView::dateChosen, this, [this](const QDate& d) {
        lblDayCaption->setText(kvr::dates::longText(d));
        SSMonth1->setSelectedDate(d);
    });
    // A change of tab brings the month view to the year view's date; the comparison spares setting
    // a date it already has.
    connect(vsIndexYrMon, &QTabWidget::currentChanged, this, [this] {
        if (SSMonth1->selectedDate() != SSYear1->selectedDate()) SSMonth1->setSelectedDate(SSYear1->selectedDate());
    });
    connect(SSDay1, &DayView::slotPicked, this, &frmCalendar::slotPicked);
    connect(SSDay1, &DayView::entryActivated, this, [this] { ModifyTask(); });
    // The position of the click is not used: the entry selected at that moment is edited, and -1
    // means that none is.
    connect(SSDay1, &DayView::rightClicked, this, [this] {
        CurTask = SSDay1->selectedIndex();
        if (CurTask != -1)
            ModifyTask();
        else
            MsgBox(QStringLiteral("Please select a task to modify"));
    });
    connect(SSDay1, &DayView::deleteRequested, this, &frmCalendar::DeleteTask);
    connect(SSDay1, &DayView::retypeRequested, this, &frmCalendar::retype);
    connect(SSDay1, &DayView::entryChanged, this, &frmCalendar::entryChanged);
    connect(ComboEvent, &QComboBox::currentIndexChanged, this, &frmCalendar::filterChosen);

    // Loading.
    m_loading = true;
    StyleArray = calendar::StyleArray();
    // Adding to an empty combo box makes its first entry current and so calls filterChosen. That
    // returns while m_loading is set, and the flag stays set until activated runs, so the first
    // load is left to LoadCalendar below.
    ComboEvent->addItems(calendar::filterEntries());
    SSDay1->setClock12(m_ws.session().gClock12);
    // Must come before LoadCalendar and UpdateDayView: the year's first month decides which range
    // is loaded, and the hours and default times are needed to fill the day.
    takeOptions();
    ComboEvent->setCurrentIndex(0);
    LoadCalendar();
    lblDayCaption->setText(kvr::dates::longText(SSMonth1->selectedDate()));
    UpdateDayView();
    // At least 980 by 620, in each direction on its own: a hint of 1000 by 500 gives 1000 by 620.
    resize(sizeHint().expandedTo(QSize(980, 620)));
    // The keyboard starts in the month shown; the choices above apply as they change.
    startsAt(SSMonth1);
    // The choices above the month apply as they change: Enter in one moves on.
    enterMovesOnIn(this);
}

frmCalendar::~frmCalendar() = default;

bool frmCalendar::open() const { return m_ws.isOpen(); }

void frmCalendar::closeWindow() { close(); }

// Without an open database the options read before stay in force.
void frmCalendar::GetOptions() {
    if (!open()) return;
    m_options = calendar::GetOptions(m_ws.database(), m_athlete);
}

// Sets the hours back to the swimmer's own. UpdateDayView only widens MinTime and MaxTime, so they
// become narrower again only here.
void frmCalendar::takeOptions() {
    GetOptions();
    MinTime = m_options.times[0];
    MaxTime = m_options.times[1];
    SSDay1->setTimeRange(MinTime, MaxTime);
    SSYear1->setFirstMonth(m_options.firstMonth);
}

// Follow::Rows means that shown tables changed under the same swimmer, and the selection is kept.
// Anything else is treated as a new swimmer or database and starts afresh, though with the filter
// in use.
void frmCalendar::reload(Follow what) {
    if (what == Follow::Rows) {
        // Set while the event editor is open. The commands that open it read the day again
        // afterwards, so reloading here would do the work twice.
        if (m_ownChange) return;
        // The swimmer's default times may have changed with the swimmers.
        if (m_child->changedTables().contains(QStringLiteral("ATHLETE"))) GetOptions();
        followChange();
        return;
    }
    // Another swimmer, or another database: the calendar is that swimmer's, or closes without one.
    const qint32 swimmer = m_ws.isOpen() ? m_ws.currentSwimmer() : 0;
    // 0 stands both for a closed database and for no current swimmer.
    if (swimmer == 0) {
        close();
        return;
    }
    m_athlete = swimmer;
    // The ids belong to the calendar shown so far. Dropping the picked slot below lets the next
    // added event start from the new swimmer's default times.
    m_warned.clear();
    m_slotPicked = false;
    takeOptions();
    LoadEvents(m_filter);
    UpdateDayView();
}

// The selection is remembered by id, as positions shift: an event at index 1 moves to 2 when an
// earlier one is added. The id must be read before UpdateDayView empties the list. With nothing
// selected, value() gives a default entry with id 0, and nothing is restored; if the event is
// gone, the first entry stays selected.
void frmCalendar::followChange() {
    const qint32 selected = SSDay1->entries().value(SSDay1->selectedIndex()).id;
    LoadEvents(m_filter);
    UpdateDayView();
    for (int i = 0; i < SSDay1->entries().size(); ++i)
        if (selected != 0 && SSDay1->entries()[i].id == selected) SSDay1->setSelectedIndex(i);
}

void frmCalendar::eventsChanged() { m_child->upToDate(); }

// The range runs from the earlier first day to the later last day of the two views. If the month
// shows days from 29 December and the year starts on 1 January, loading starts on 29 December.
void frmCalendar::loadShownRange() {
    if (!open()) return;
    const QDate from = std::min(SSMonth1->firstShown(), SSYear1->firstShown());
    const QDate to = std::max(SSMonth1->lastShown(), SSYear1->lastShown());
    try {
        m_model->load(m_ws.database(), m_athlete, m_filter, from, to);
    } catch (const std::exception& e) {
        showRunError(QStringLiteral("LoadEvents: "), e);
    }
}

// Any filter of 0 or less is kept as -1, which stands for all types. It is stored because
// loadShownRange uses it again when only the dates move.
void frmCalendar::LoadEvents(int filter) {
    m_filter = filter > 0 ? filter : -1;
    loadShownRange();
}

void frmCalendar::LoadCalendar() { LoadEvents(-1); }

// From the first activation on, choices in the filter box take effect.
void frmCalendar::activated() {
    LoadEvents(-1);
    m_loading = false;
}

// Entry 0 shows everything. The others are one behind the type numbers, which start at 2: entry 1
// is type 2 and entry 6 is type 7.
void frmCalendar::filterChosen(int entry) {
    if (m_loading) return;
    LoadEvents(entry <= 0 ? -1 : entry + 1);
}

// The year view is moved first, as its range counts in the check. Marks are loaded again only when
// a shown day lies outside the loaded range: with a whole year loaded, going from 10 to 11 May
// reads only the day, while a step into the next year loads anew.
void frmCalendar::monthDateChanged(const QDate& date) {
    SSYear1->setSelectedDate(date);
    if (date < m_model->from() || date > m_model->to() || SSMonth1->firstShown() < m_model->from() ||
        SSMonth1->lastShown() > m_model->to() || SSYear1->firstShown() < m_model->from() ||
        SSYear1->lastShown() > m_model->to())
        loadShownRange();
    UpdateDayView();
}

// Reads the selected day from the database and rebuilds everything that shows it. The filter is
// not passed on, so the day lists its events whatever types are marked; ModifyTask and DeleteTask
// check the filter themselves. The views are emptied first, so with a closed database or a failed
// read the day stays blank.
void frmCalendar::UpdateDayView() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    SSDay1->clearEntries();
    m_shown.clear();
    const QDate date = SSMonth1->selectedDate();
    if (SSYear1->selectedDate() != date) SSYear1->setSelectedDate(date);
    lblDayCaption->setText(kvr::dates::longText(date));
    txtEvents->clear();
    if (!open()) return;
    QList<calendar::EventRow> rows;
    try {
        rows = calendar::dayEvents(m_ws.database(), m_athlete, date);
    } catch (const std::exception& e) {
        return showRunError(QStringLiteral("UpdateDayView: "), e);
    }
    const bool clock12 = m_ws.session().gClock12;
    QList<calendar::DayEntry> entries;
    QString lines;
    for (const calendar::EventRow& row : rows) {
        const calendar::DayEntry e = calendar::dayEntryOf(row, m_options);
        aStartTime = calendar::dayViewTimeText(e.start, clock12);
        aEndTime = calendar::dayViewTimeText(e.end, clock12);
        aComment = e.text;
        lines += calendar::dayListLine(e, clock12);
        // The hours grow to hold each event: with 5:00 to 21:00 shown, one from 4:30 to 6:00 moves
        // the start to 4:30. The day view gets the new range after the loop.
        if (e.start < MinTime) MinTime = e.start;
        if (e.end > MaxTime) MaxTime = e.end;
        // Shown and stored an hour long, as the message says; it comes once per event.
        if (e.adjusted && !m_warned.contains(e.id)) {
            // Noted before the message opens, so that reading the day again in the meantime would
            // not bring it up twice.
            m_warned.insert(e.id);
            try {
                calendar::storeAdjustedEnd(m_ws.database(), e.id, e.end);
            } catch (const std::exception& error) {
                return showRunError(QStringLiteral("UpdateDayView: "), error);
            }
            MsgBox(calendar::adjustMessage(e, clock12));
        }
        SSDay1->addEntry({e.start, e.end, e.text, e.type, e.id});
        entries << e;
    }
    txtEvents->setPlainText(lines);
    // Taken after the last entry was added, so its positions match the indexes that entryChanged
    // receives.
    m_shown = SSDay1->entries();
    SSDay1->setTimeRange(MinTime, MaxTime);
    // Renews the mark of this one day from the entries just read, without loading the whole range.
    m_model->setMark(date, calendar::dayMark(entries));
    if (!entries.isEmpty()) {
        SSDay1->setSelectedIndex(0);
        scrollToEntry(0);
    }
}

void frmCalendar::scrollToEntry(int index) {
    // The day view takes the height of its widened hours now, before it is scrolled.
    QEvent request(QEvent::LayoutRequest);
    // sendEvent is handled before it returns. A posted event would come after the scrolling, and
    // the bar would cut the value to its old maximum.
    QCoreApplication::sendEvent(m_dayScroll, &request);
    // Leaves 20 pixels free above the entry: a top of 300 scrolls to 280, a top of 12 to 0.
    m_dayScroll->verticalScrollBar()->setValue(std::max(0, SSDay1->entryRect(index).top() - 20));
}

void frmCalendar::PrintCalendar() {
    if (!open()) return;
    basErrors::guarded(
        QStringLiteral("frmCalendar.PrintCalendar"),
        [&] {
            return calendar::PrintCalendar(m_ws.database(), m_ws.session(), m_ws.reportRunner(), m_athlete,
                                           m_ws.swimmer().name, SSMonth1->selectedDate());
        },
        [] { return false; });
}

} // namespace kvr
