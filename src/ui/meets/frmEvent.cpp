/*
 * Shows one meet's entry or result events in a grid that can be filtered and sorted, and runs the
 * commands that act on them. GetEvents is the central path: it turns the filter boxes and sort
 * order into a read, hands the rows to the model and puts the cursor back by event key. While
 * m_loading is set, changes the code makes to the filters or the kind buttons start no read. While
 * m_modal is above zero, workspace changes are held back and delivered once by modal().
 */
#include "ui/widgets/ToolButtons.h"
#include "ui/meets/frmEvent.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/meets/DefaultEvents.h"
#include "core/meets/MeetEditor.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/meets/OpeningWait.h"
#include "ui/meets/frmCopyEvents.h"
#include "ui/meets/frmEvntAdd.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/GridPlace.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/KeyHandling.h"

#include "ui_frmEvent.h"

#include <QBrush>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace kvr {

// The list must stay in the order of the Column enum: ConfigureEventGrid sets widths by position
// and data() switches on the column index. Widths are in twips, 1440 to the inch, so 780 comes to
// 52 pixels at 96 dpi.
QList<GridColumn> EventListModel::columns(bool forResults) {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    // The number and the age columns are a little wider than the stored layout so that their
    // headings show whole in the program's font.
    QList<GridColumn> columns = {GridColumn(QStringLiteral("Event #"), MtEv, 780, right),
                                 GridColumn(QString(), MtEvX, 195, left),
                                 GridColumn(QStringLiteral("Gen"), Sex, 420, centre),
                                 GridColumn(QStringLiteral("Distance"), Distance, 900, right),
                                 GridColumn(QStringLiteral("Stroke"), Stroke, forResults ? 1400 : 900, left),
                                 GridColumn(QStringLiteral("Age"), Age, 1050, right),
                                 GridColumn(QString(), Spare, 45, left)};
    // Every heading is centred.
    for (GridColumn& c : columns) c.headingAlignment = Qt::AlignCenter;
    return columns;
}

void EventListModel::setSortedColumn(int column) {
    m_sorted = column;
    // The whole heading row is announced, since the old sorted heading must lose its yellow as the
    // new one gains it.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QVariant EventListModel::data(const QModelIndex& index, int role) const {
    const meets::EventRow* e = rowAt(index);
    if (!e) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[index.column()].alignment);
    if (role != Qt::DisplayRole) return {};
    switch (Column(index.column())) {
    case MtEv: return e->MtEv;
    case MtEvX: return e->MtEvX;
    case Sex: return e->Sex;
    case Distance: return basUtil::DistanceText(e->Distance);
    // Strokes 6 and 7 are the diving events, whose stroke cell stays blank.
    case Stroke: return e->Stroke == 6 || e->Stroke == 7 ? QString() : basUtil::StrokeText(e->Stroke, e->I_R);
    case Age: return basUtil::AgeGroupText(e->Lo_Hi);
    default: return {};
    }
}

QVariant EventListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // m_sorted starts at 0, so "Event #" is yellow before any heading has been clicked.
    if (role == Qt::BackgroundRole && orientation == Qt::Horizontal && section == m_sorted)
        return QBrush(QColor(Qt::yellow));
    return RowTableModel::headerData(section, orientation, role);
}

// m_loading is true from its initializer until just before the first GetEvents, so filling the
// boxes and checking the kind button below cannot read events for a half-built window.
frmEvent::frmEvent(Workspace& ws, qint32 meet, bool forResults, QWidget* parent)
    : QWidget(parent), ForResults(forResults), m_ws(ws), m_ui(new Ui::frmEvent) {
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    // A local object, so it lasts until the constructor returns and spans the first reads.
    const OpeningWait wait(QStringLiteral("Opening Events..."));

    auto* menu = new QMenuBar(this);
    // Keeps the menu inside this child window on platforms that would move it to the system's menu
    // bar.
    menu->setNativeMenuBar(false);
    addCommand(menu, this, "mnuAdd", "&Add", [this] { Add(); });
    addCommand(menu, this, "mnuEdit", "&Edit", [this] { Edit(); });
    addCommand(menu, this, "mnuDelete", "&Delete", [this] {
        DeleteOneEvent();
        // The deleted event may have been the last of its age group, so the list of groups is read
        // anew.
        LoadAgeGroups();
    });
    addCommand(menu, this, "mnuCopy", "&Copy Events", [this] { CopyEvents(); });
    QMenu* view = menu->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    QAction* filters = addCommand(view, this, "mnuViews(0)", "&Filters", [] {});
    filters->setCheckable(true);
    filters->setChecked(true);
    // Connected after setChecked(true): vsEFilter is still null here, and the toggle would
    // otherwise call through it. setupUi further down supplies the widget.
    connect(filters, &QAction::toggled, this, [this](bool on) { vsEFilter->setVisible(on); });
    for (const auto& [name, caption] : {std::pair{"mnuViews(1)", "Fa&st Cuts"}, std::pair{"mnuViews(2)", "Slo&w Cuts"}})
        addCommand(view, this, name, caption, [] {})->setCheckable(true);
    addCommand(menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    // The Filters button triggers the menu's action instead of hiding the panel itself, so the
    // menu's check mark and the panel change together.
    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Add", "Add New Event", QStyle::SP_FileDialogNewFolder, [this] { Add(); }},
               {1, "Edit", "Edit Current Event", QStyle::SP_FileDialogDetailedView, [this] { Edit(); }},
               {2, "Delete", "Delete Current Event", QStyle::SP_TrashIcon,
                [this] {
                    DeleteOneEvent();
                    LoadAgeGroups();
                }},
               {5, "Copy", "Copy Events from another Meet", QStyle::SP_FileDialogBack, [this] { CopyEvents(); }},
               {7, "Filters", "Show/Hide Filters", QStyle::SP_FileDialogContentsView, [filters] { filters->trigger(); }},
               {4, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { close(); }, true},
               {6, "Main", "Exit to Main Form", QStyle::SP_DirHomeIcon, [this] { ExitToMainForm(); }}});

    // The kind, the filters, the caption and the grid come from the form.
    m_ui->setupUi(this);
    nameArrays(this);
    // The cast relies on the form's top layout being a QVBoxLayout, and on setupUi having created
    // it. Position 0 puts the tool bar above everything the form holds.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->setMenuBar(menu);
    layout->insertWidget(0, toolbar);
    SSOType[0] = m_ui->SSOType__0;
    SSOType[1] = m_ui->SSOType__1;
    for (QRadioButton* option : SSOType)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // Moving the choice toggles both buttons, one off and one on. Only the one turned on
            // reacts, so a switch reads the events once.
            if (on) typeChanged();
        });
    vsEFilter = m_ui->vsEFilter;
    cboSex = m_ui->cboSex;
    cboAgeGroup = m_ui->cboAgeGroup;
    ComboArray[4] = m_ui->ComboArray__4;
    ComboArray[1] = m_ui->ComboArray__1;
    const Session& s = m_ws.session();
    // GetEvents passes the index of the chosen item as the filter's stroke, so the order of these
    // names matters. At most the first six are offered.
    ComboArray[4]->addItems(s.gStrokes.mid(0, 6));
    ComboArray[1]->addItems(s.gDistances);
    for (QComboBox* c : {cboSex, cboAgeGroup, ComboArray[4], ComboArray[1]})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_loading) GetEvents();
        });
    lblCaption = m_ui->lblCaption;
    TDBGEvents = m_ui->TDBGEvents;
    m_model = new EventListModel(this);
    TDBGEvents->setModel(m_model);
    connect(TDBGEvents->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmEvent::headerClicked);
    // Every heading but the second sorts; Ctrl+1 to Ctrl+5 do so too, from anywhere in the window.
    sortsByKeys(TDBGEvents, {0, 2, 3, 4, 5}, this);
    // The keyboard starts in the list of events, not on the tool bar; the filters apply as they
    // change, so Enter in one moves on.
    startsAt(TDBGEvents);
    enterMovesOnIn(this);
    connect(TDBGEvents, &QTableView::doubleClicked, this, &frmEvent::Edit);

    // Hosting, activation, the common keys; the window follows the current meet (the meets list's
    // selection) and the meets and events written anywhere, and closes with the database or when its
    // meet is gone.
    m_child = new ChildWindow(this, &m_ws, Follow::Meet);
    m_child->showsTables({QStringLiteral("MEET"), QStringLiteral("MTEVENT"), QStringLiteral("MTEVENTE")});
    m_child->onActivate([this] { Form_Activate(); })
        .onChange([this](Follow what) { changed(what == Follow::Meet); })
        .onDelete([this] {
            if (!rows().isEmpty()) DeleteOneEvent();
        });

    // The meet shown, then the kind: entry events give way to result events when the meet has results.
    if (m_ws.isOpen()) loadMeet(meet);
    // Must be settled before the button is checked and the columns are sized, as both depend on
    // ForResults.
    if (!ForResults && m_ws.isOpen()) ForResults = meets::IsForResults(m_ws.database(), m_meet.Meet);
    SSOType[ForResults ? 1 : 0]->setChecked(true);
    ConfigureEventGrid();
    m_loading = false;
    GetEvents();
    LoadAgeGroups();
}

// Defined here, where ui_frmEvent.h is included, because unique_ptr needs the complete
// Ui::frmEvent to delete it.
frmEvent::~frmEvent() = default;

void frmEvent::ConfigureEventGrid() {
    TDBGEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGEvents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGEvents->verticalHeader()->setVisible(false);
    TDBGEvents->horizontalHeader()->setHighlightSections(false);
    TDBGEvents->horizontalHeader()->setStretchLastSection(false);
    const QList<GridColumn> columns = EventListModel::columns(ForResults);
    for (int c = 0; c < columns.size(); ++c)
        TDBGEvents->setColumnWidth(c, twipsToPixels(columns[c].widthTwips, logicalDpiX()));
    askGridRoom(TDBGEvents, 12);
}

// Reads the events for the present filters, kind and sort order, keeping the cursor on the same
// event where it is still listed. Does nothing while no database is open.
void frmEvent::GetEvents() {
    if (!m_ws.isOpen()) return;
    meets::EventFilter filter;
    static const char* sexes[] = {"", "F", "M", "X"};
    // An index of -1 (no item) is clamped to 0, which sends an empty gender.
    filter.sex = QString::fromLatin1(sexes[std::clamp(cboSex->currentIndex(), 0, 3)]);
    const int age = cboAgeGroup->currentIndex();
    // Item 0 is the blank one, so item 3 is m_ageGroups[2]. With the blank item, or an index
    // beyond the list, -1 is sent.
    filter.loHi = age > 0 && age <= m_ageGroups.size() ? m_ageGroups[age - 1].Lo_Hi : -1;
    filter.stroke = std::max(0, ComboArray[4]->currentIndex());
    filter.distanceItem = std::max(0, ComboArray[1]->currentIndex());
    // The event's key is kept and not its row number, since a new order or filter moves the rows.
    const qint32 keep = selectedRow() >= 0 ? rows()[selectedRow()].MtEvent : 0;
    QList<meets::EventRow> list;
    const bool ok = basErrors::guarded(
        QStringLiteral("frmEvent.GetEvents"),
        [&] {
            list = meets::GetEvents(m_ws.database(), ForResults, m_meet.Meet, filter, m_sort.order);
            return true;
        },
        [] { return false; });
    // After a failed read the old rows stay on show.
    if (!ok) return;
    m_model->setRows(std::move(list));
    // Row 0 is the fallback when the kept event is no longer listed. With an empty list selectRow
    // ignores it.
    int row = 0;
    for (int r = 0; r < rows().size(); ++r)
        if (rows()[r].MtEvent == keep) row = r;
    selectRow(row);
}

// Fills m_ageGroups and the box together, as GetEvents maps one to the other by position. The
// choice goes back to blank, so a caller that wants to keep it must restore it, as changed() does.
void frmEvent::LoadAgeGroups() {
    if (!m_ws.isOpen()) return;
    // The former value is put back at the end, so a call made while m_loading is already set does
    // not clear it early.
    const bool loading = m_loading;
    m_loading = true;
    m_ageGroups = meets::LoadAgeGroups(m_ws.database(), m_meet.Meet);
    cboAgeGroup->clear();
    cboAgeGroup->addItem(QString());
    for (const meets::AgeGroupItem& item : m_ageGroups) cboAgeGroup->addItem(item.text, item.code);
    cboAgeGroup->setCurrentIndex(0);
    m_loading = loading;
}

// Gives -1 when there is no current cell or its row lies beyond the rows held; callers test for
// that before indexing rows().
int frmEvent::selectedRow() const {
    const QModelIndex i = TDBGEvents->currentIndex();
    return i.isValid() && i.row() < rows().size() ? i.row() : -1;
}

void frmEvent::selectRow(int row) {
    // Rows out of range are ignored, so callers may pass -1, as happens after the last remaining
    // event is deleted.
    if (row < 0 || row >= rows().size()) return;
    TDBGEvents->setCurrentIndex(m_model->index(row, 0));
    TDBGEvents->selectRow(row);
}

void frmEvent::headerClicked(int column) {
    // The yellow heading moves only when the sort takes the click, but the events are read again
    // either way.
    if (m_sort.clickHeader(column)) m_model->setSortedColumn(m_sort.highlighted);
    GetEvents();
}

void frmEvent::DeleteOneEvent() {
    const int row = selectedRow();
    if (row < 0 || !m_ws.isOpen()) return;
    const meets::Outcome outcome = meets::DeleteOneEvent(m_ws.database(), prompt(), ForResults, rows()[row]);
    if (!outcome.ok) {
        // An outcome can fail without a message; then nothing is shown and the list stays as it
        // is.
        if (!outcome.message.isEmpty()) MsgBox(outcome.message);
        return;
    }
    GetEvents();
    // The deleted key cannot be found again, so GetEvents falls back to row 0. This moves to the
    // row that took its place: deleting row 4 of 0 to 4 leaves four rows, and min(4, 3) selects
    // the new last one.
    selectRow(std::min(row, int(rows().size()) - 1));
    m_child->upToDate();
}

template <class F> void frmEvent::modal(F&& run) {
    // A count and not a flag, so that with one modal window inside another only the closing of the
    // outer one delivers the change.
    ++m_modal;
    run();
    --m_modal;
    if (m_modal == 0 && m_changedMeanwhile) {
        // Both marks are cleared before changed() does its work, so a change arriving during it is
        // not lost. However many changes came in meanwhile, changed() runs once.
        m_changedMeanwhile = false;
        changed(std::exchange(m_meetChangedMeanwhile, false));
    }
}

void frmEvent::Add() {
    if (!m_ws.isOpen() || m_meet.Meet == 0) return;
    modal([this] {
        frmEvntAdd editor(m_ws, *this, false, this);
        editor.exec();
    });
    // The editor has the events read itself after each save, so only the age groups remain to be
    // read.
    LoadAgeGroups();
}

void frmEvent::Edit() {
    const int row = selectedRow();
    if (row < 0 || !m_ws.isOpen()) return;
    // A result event with results may change only between the two diving events.
    const meets::Outcome allowed = meets::canEditEvent(m_ws.database(), ForResults, rows()[row]);
    if (!allowed.ok) {
        if (!allowed.message.isEmpty()) MsgBox(allowed.message);
        return;
    }
    // Taken before the editor opens, because stepping in it moves this window's selection and a
    // save replaces the rows.
    const qint32 edited = rows()[row].MtEvent;
    modal([this] {
        frmEvntAdd editor(m_ws, *this, true, this);
        editor.exec();
    });
    LoadAgeGroups();
    // Back on the event the editor was opened for, wherever its stepping ended.
    for (int r = 0; r < rows().size(); ++r)
        if (rows()[r].MtEvent == edited) selectRow(r);
}

void frmEvent::ExitToMainForm() {
    // Sent before close(), while this window is still open.
    emit exitToMainForm();
    close();
}

void frmEvent::CopyEvents() {
    if (!m_ws.isOpen() || m_meet.Meet == 0) return;
    modal([this] {
        frmCopyEvents copy(m_ws, m_meet.Meet, this);
        copy.exec();
    });
    GetEvents();
    LoadAgeGroups();
}

// ForResults is set first because copyOffer passes it on, and the events are read last so that
// copied ones appear at once.
void frmEvent::typeChanged() {
    if (m_loading) return;
    ForResults = SSOType[1]->isChecked();
    if (ForResults) copyOffer();
    GetEvents();
}

// Does not refresh the grid; both callers read the events afterwards.
void frmEvent::copyOffer() {
    if (!m_ws.isOpen() || m_meet.Meet == 0 || !meets::offerCopyToResults(m_ws.database(), ForResults, m_meet.Meet)) return;
    if (MsgBox(meets::copyToResultsQuestion(), mb::YesNo) == MsgResult::Yes)
        meets::CopyEntryEventsToResults(m_ws.database(), m_meet.Meet);
}

// On failure m_meet and the caption stay untouched. changed() relies on this when it falls back to
// the meet already shown.
bool frmEvent::loadMeet(qint32 meet) {
    std::optional<meets::MeetRecord> record;
    if (m_ws.isOpen() && meet != 0) record = meets::loadMeet(m_ws.database(), meet);
    if (!record) return false;
    m_meet = *record;
    lblCaption->setText(meets::eventsCaption(m_meet.Start, m_meet.MName, m_meet.Course));
    return true;
}

void frmEvent::showMeet(qint32 meet, bool forResults) {
    if (!loadMeet(meet)) return;
    const bool kind = forResults || meets::IsForResults(m_ws.database(), m_meet.Meet);
    // Checking the button would otherwise run typeChanged, with its copy offer and a read of its
    // own.
    m_loading = true;
    ForResults = kind;
    SSOType[kind ? 1 : 0]->setChecked(true);
    m_loading = false;
    GetEvents();
    LoadAgeGroups();
}

void frmEvent::changed(bool meetChanged) {
    // An editor or the copy window of this one works on the meet it was opened for: the window
    // takes the change once it is closed.
    if (m_modal > 0) {
        m_changedMeanwhile = true;
        // Once set, the mark stays, so a later change to events alone does not hide that the
        // current meet moved.
        m_meetChangedMeanwhile = m_meetChangedMeanwhile || meetChanged;
        return;
    }
    const qint32 shownMeet = m_meet.Meet;
    // The window follows the current meet only when that is what changed and there is one;
    // otherwise it reloads its own.
    const qint32 target = meetChanged && m_ws.currentMeet() != 0 ? m_ws.currentMeet() : m_meet.Meet;
    if (!loadMeet(target) && !loadMeet(m_meet.Meet)) {
        // The meet shown is gone.
        close();
        return;
    }
    if (m_meet.Meet != shownMeet) {
        // Another meet is shown as the window opens on it: its result events where it has results.
        showMeet(m_meet.Meet, false);
        return;
    }
    // The same meet's events written anywhere: the age group chosen stays while it is listed, and the
    // user stays on the event shown, else on its neighbour.
    const QVariant age = cboAgeGroup->currentData();
    LoadAgeGroups();
    // Index 0 is the blank item and -1 means not found, so only a group that is still listed is
    // chosen again.
    if (const int again = age.isValid() ? cboAgeGroup->findData(age) : -1; again > 0) {
        m_loading = true;
        cboAgeGroup->setCurrentIndex(again);
        m_loading = false;
    }
    // Taken before GetEvents replaces the rows, as it describes where the cursor stood among the
    // old ones.
    const GridPlace place = GridPlace::of(TDBGEvents);
    const qint32 shown = selectedRow() >= 0 ? rows()[selectedRow()].MtEvent : 0;
    GetEvents();
    if (std::none_of(rows().cbegin(), rows().cend(), [shown](const auto& e) { return e.MtEvent == shown; }))
        selectRow(place.rowAfter(-1, int(rows().size())));
}

// The order matters: the list is brought up to date behind the questions, entry events are offered
// for copying before the default program is considered, and the last read shows what either has
// added.
void frmEvent::Form_Activate() {
    if (!m_ws.isOpen() || m_meet.Meet == 0) return;
    GetEvents();
    LoadAgeGroups();
    copyOffer();
    meets::LoadDefaultEvents(m_ws.database(), prompt(), m_meet.Meet, meets::courseLetter(m_meet.Course), ForResults, false);
    GetEvents();
}

// Closes without a question; WA_DeleteOnClose then destroys the window.
void frmEvent::closeEvent(QCloseEvent* event) {
    event->accept();
}

} // namespace kvr
