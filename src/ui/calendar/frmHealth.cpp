/*
 * Shows one swimmer's health records in a grid with add, edit, delete, graph and print commands,
 * and runs the printed report from a second dialog. Menu entries and tool bar buttons meet in
 * toolAction by button number, apart from the menu's Graph and Help. The two date pickers set
 * m_since and m_until, which fill passes to the query before handing the rows to the model. While
 * m_loading is true, picker signals are ignored, so dates can be set from code without starting a
 * query. The report dialog keeps its own dates and does not use the list's bounds.
 */
#include "ui/calendar/frmHealth.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/calendar/frmKVREVENT.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/KeepPlace.h"
#include "ui/widgets/ProgramIcon.h"
#include "ui/widgets/ToolButtons.h"

#include <QBrush>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include "ui/reports/GraphWindows.h"
#include "ui/reports/frmGraph.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmHealth.h"
#include "ui_frmRptHealth.h"
#include "platform/text/DateOrder.h"

#include <QToolBar>
#include <QToolButton>

namespace kvr {

namespace {
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// A missing value gives an empty cell rather than 0. Others show up to six significant digits in
// the default locale, so 72.50 reads 72.5, and a value such as 1234567 switches to exponent form.
QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    return QLocale().toString(v.toDouble(), 'g', 6);
}
} // namespace

// --- HealthListModel ---

QList<GridColumn> HealthListModel::columns() {
    // The order must follow the Column enum, because data() and ConfigureHealthGrid() use the
    // column's position as its enum value. Widths are in twips.
    QList<GridColumn> c = {GridColumn(QStringLiteral("Date"), Date, 1000, kRight),
                           GridColumn(QStringLiteral("Start Time"), Start, 1000, kRight),
                           GridColumn(QStringLiteral("Heart Rate"), Hr, 1000, kRight),
                           GridColumn(QStringLiteral("Sleep"), Sleep, 1000, kRight),
                           GridColumn(QStringLiteral("Weight"), Weight, 1000, kRight),
                           GridColumn(QStringLiteral("Wellness"), Wellness, 1000, kRight),
                           GridColumn(QStringLiteral("Comment"), Comment, 3500),
                           GridColumn(QString(), Closing, 45)};
    // Centres the headings from Date to Wellness; Comment and the narrow closing column keep the
    // default.
    for (int i = 0; i < 6; ++i) c[i].headingAlignment = Qt::AlignCenter;
    return c;
}

QVariant HealthListModel::data(const QModelIndex& index, int role) const {
    const health::HealthRow* row = rowAt(index);
    if (!row) return {};
    const health::HealthRow& r = *row;
    if (role == Qt::TextAlignmentRole) return cellAlignment(index.column());
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case Date: return kvr::dates::numericText(r.date);
    case Start:
        // A record without a start time shows an empty cell. Five past three in the afternoon
        // reads 3:05 PM with the 12-hour clock and 15:05 without it.
        return r.start ? (m_clock12 ? r.start->toString(QStringLiteral("h:mm AP")) : r.start->toString(QStringLiteral("hh:mm")))
                       : QString();
    case Hr:
    case Sleep:
    case Weight:
    // The values are stored in the order of these four columns, so the offset from Hr is the
    // index: Weight is column 4 and Hr is 2, which reads values[2]. Reordering the enum would show
    // values under the wrong headings.
    case Wellness: return valueText(r.values[size_t(index.column() - Hr)]);
    case Comment: return r.comment;
    default: return {};
    }
}

// --- frmHealth ---

frmHealth::frmHealth(Workspace& ws, GraphWindows& graphs, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_graphs(graphs), m_athlete(ws.currentSwimmer()), m_ui(new Ui::frmHealth) {
    setWindowIcon(ProgramIcon());

    // The menu and the tool bar come first, in the tab order too.
    auto* menu = new QMenuBar(this);
    // Keeps the menu inside the dialog on platforms that would otherwise move it to a shared bar
    // at the top of the screen.
    menu->setNativeMenuBar(false);
    struct Cmd {
        const char* name;
        const char* caption;
        int button;
    };
    // The last number is the button number toolAction switches on, so a menu entry and its tool
    // bar button must carry the same one.
    static const Cmd commands[] = {{"mnuAdd", "&Add", 0}, {"mnuEdit", "&Edit", 1}, {"mnuDelete", "&Delete", 2},
                                   {"mnuGraph", "&Graph", 7}, {"mnuPrint", "&Print", 5}};
    for (const Cmd& c : commands) {
        QAction* a = menu->addAction(QString::fromLatin1(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        const int button = c.button;
        // The menu's Graph goes straight to the graph; the others run their button's action.
        connect(a, &QAction::triggered, this, [this, button] { button == 7 ? graph() : toolAction(button); });
    }
    QAction* help = menu->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(help, &QAction::triggered, this, [this] { basErrors::ShowHelpTopic(this); });

    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Add", "Add New Health Record", QStyle::SP_FileDialogNewFolder, [this] { toolAction(0); }},
               {1, "Edit", "Edit Current Health Record", QStyle::SP_FileDialogDetailedView, [this] { toolAction(1); }},
               {2, "Delete", "Delete Current Health Record", QStyle::SP_TrashIcon, [this] { toolAction(2); }},
               {5, "Print", "Print", QStyle::SP_FileIcon, [this] { toolAction(5); }, true},
               {7, "Graph", "Graph Health Items", QStyle::SP_ComputerIcon, [this] { toolAction(7); }},
               {6, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { toolAction(6); }, true}});

    m_ui->setupUi(this);
    nameArrays(this);
    // The layout exists only after setupUi, so the menu and tool bar built earlier can be placed
    // only here.
    m_ui->layout->setMenuBar(menu);
    m_ui->layout->insertWidget(0, toolbar);

    SSDateCombo1[0] = m_ui->SSDateCombo1__0;
    SSDateCombo1[1] = m_ui->SSDateCombo1__1;
    for (int i = 0; i < 2; ++i) {
        // Today is a starting value, set before the signals are connected. takeDateRange replaces
        // it when the log has records.
        SSDateCombo1[i]->setDate(QDate::currentDate());
        connect(SSDateCombo1[i], &DateBox::dateChanged, this, [this, i] { pickerChanged(i); });
        connect(SSDateCombo1[i], &DateBox::editingFinished, this, [this, i] { pickerLeft(i); });
    }
    // graphRequest reads these by index: heart rate, sleep, weight, wellness.
    chkHealth[0] = m_ui->chkHealth__0;
    chkHealth[1] = m_ui->chkHealth__1;
    chkHealth[2] = m_ui->chkHealth__2;
    chkHealth[3] = m_ui->chkHealth__3;

    TDBGHealth = m_ui->TDBGHealth;
    m_model = new HealthListModel(this);
    TDBGHealth->setModel(m_model);
    connect(TDBGHealth, &QTableView::doubleClicked, this, [this] { toolAction(1); });
    // Return on a row edits it, as a double click does.
    enterOnRow(TDBGHealth, [this] { toolAction(1); });

    installHelpKey(this);

    // The order matters: takeDateRange reads the rows that fill has just loaded, and m_loading is
    // cleared only afterwards so that setting the pickers does not start a filtered query. With an
    // empty log both bounds stay unset.
    fill(true);
    takeDateRange();
    ConfigureHealthGrid();
    m_loading = false;
    // The keyboard starts in the list; the dates above choose what it shows as they change.
    startsAt(TDBGHealth);
    // The dates apply as they change: Enter in one moves on.
    enterMovesOnIn(this);
}

frmHealth::~frmHealth() = default;

// After loading and after an add every record of the swimmer is listed: the pickers and the
// filter bounds take the first and the last date, so a later refresh keeps every listed record.
void frmHealth::takeDateRange() {
    if (rows().isEmpty()) return;
    // The old state is put back rather than set to false, because the constructor calls this while
    // it is still loading and must stay so until it has finished.
    const bool loading = m_loading;
    m_loading = true;
    // Takes the first row as the earliest and the last as the latest, so it depends on healthRows
    // returning the records in ascending date order.
    m_since = rows().first().date;
    m_until = rows().last().date;
    SSDateCombo1[0]->setDate(*m_since);
    SSDateCombo1[1]->setDate(*m_until);
    m_loading = loading;
    selectRow(0);
}

void frmHealth::graph() {
    // Nothing more is said when there is no request, as graphRequest has already told the user
    // why.
    if (const auto g = graphRequest())
        m_graphs.showHealthGraph(m_ws, g->SinceDate, g->EndDate, g->Hr, g->Sleep, g->Weight, g->Wellness, this);
}

void frmHealth::ConfigureHealthGrid() {
    TDBGHealth->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGHealth->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGHealth->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGHealth->verticalHeader()->setVisible(false);
    TDBGHealth->horizontalHeader()->setHighlightSections(false);
    QPalette p = TDBGHealth->palette();
    p.setColor(QPalette::Highlight, QColor(Qt::blue));
    p.setColor(QPalette::HighlightedText, QColor(Qt::white));
    TDBGHealth->setPalette(p);
    const QList<GridColumn> columns = HealthListModel::columns();
    // Each column at least as wide as its heading and a date or time as the grid shows them.
    const QFontMetrics fm = TDBGHealth->fontMetrics();
    const QString widest[] = {kvr::dates::numericText(QDate(2026, 12, 28)), QStringLiteral("12:45 PM")};
    for (int c = 0; c < columns.size(); ++c) {
        // Twips are 1440 to the inch, so 1000 of them at 96 dpi come to about 67 pixels. The
        // heading and sample texts below can only widen that.
        int width = twipsToPixels(columns[c].widthTwips, logicalDpiX());
        if (c < HealthListModel::Comment) {
            width = std::max(width, fm.horizontalAdvance(columns[c].caption) + 16);
            // widest has entries for Date and Start only, so this test also keeps the index within
            // the array.
            if (c <= HealthListModel::Start) width = std::max(width, fm.horizontalAdvance(widest[c]) + 16);
        }
        TDBGHealth->setColumnWidth(c, width);
    }
    TDBGHealth->setWordWrap(false);
    askGridRoom(TDBGHealth, 10);
}

// Loads the rows for m_athlete, the swimmer current when the window opened. A null QDate stands
// for no bound: allDates sends two of them, and an unset m_since or m_until becomes one as well.
void frmHealth::fill(bool allDates) {
    if (!m_ws.isOpen()) return;
    QList<health::HealthRow> list;
    const bool ok = basErrors::guarded(
        QStringLiteral("frmHealth.RefreshGrid"),
        [&] {
            list = health::healthRows(m_ws.database(), m_athlete,
                                      allDates ? QDate() : m_since.value_or(QDate()),
                                      allDates ? QDate() : m_until.value_or(QDate()));
            return true;
        },
        [] { return false; });
    // The query fills a local list first, so a failed read leaves the grid showing its previous
    // rows.
    if (ok) m_model->setRows(std::move(list), m_ws.session().gClock12);
}

void frmHealth::RefreshGrid() {
    fill(false);
    // The record last edited is found again by id, since an edit or a new date range can move it
    // to another row. With no remembered id, or one no longer listed, the first row is selected.
    int row = 0;
    if (m_reselect != 0)
        for (int r = 0; r < rows().size(); ++r)
            if (rows()[r].id == m_reselect) row = r;
    selectRow(row);
}

// A typed date filters once it is whole or the box is left; an emptied box leaves its bound open.
void frmHealth::pickerChanged(int picker) {
    if (m_loading) return;
    const DateBox* box = SSDateCombo1[picker];
    // Text that cannot yet be read as a date leaves the bound and the list alone while the user is
    // still typing.
    if (box->hasUnreadText()) return;
    std::optional<QDate>& bound = picker == 0 ? m_since : m_until;
    const std::optional<QDate> now = box->hasDate() ? std::optional<QDate>(box->date()) : std::nullopt;
    // Both dateChanged and editingFinished lead here, so leaving a box whose date has already been
    // applied must not query again and move the selection.
    if (now == bound) return;
    bound = now;
    RefreshGrid();
}

QString frmHealth::pickerRefusal(int picker) {
    return picker == 0 ? QStringLiteral("Invalid Start Date") : QStringLiteral("Invalid End Date");
}

void frmHealth::pickerLeft(int picker) {
    // A refused box stops here, with the bound and the list unchanged. Otherwise pickerChanged
    // applies whatever the box now holds.
    if (m_loading || SSDateCombo1[picker]->refuseNoDate(pickerRefusal(picker))) return;
    pickerChanged(picker);
}

int frmHealth::selectedRow() const {
    const QModelIndex i = TDBGHealth->currentIndex();
    // Gives -1 when no row is current or the index lies beyond the list; callers test for a
    // negative row before using it.
    return i.isValid() && i.row() < rows().size() ? i.row() : -1;
}

void frmHealth::selectRow(int row) {
    // A row outside the list is ignored, so callers may pass 0 for an empty list.
    if (row < 0 || row >= rows().size()) return;
    TDBGHealth->setCurrentIndex(m_model->index(row, 0));
    TDBGHealth->selectRow(row);
}

void frmHealth::toolAction(int button) {
    // Only Add and Exit make sense on an empty log; the other buttons show the message instead.
    if (button != 0 && button != 6 && rows().isEmpty()) {
        MsgBox(health::kEmptyLog);
        return;
    }
    switch (button) {
    case 0: {
        {
            // The inner block destroys the editor before the list is read again. Its result is not
            // looked at: the list is reloaded even if nothing was added.
            frmKVREVENTHealth editor(m_ws, false, 0, this);
            editor.exec();
        }
        // Every record of the swimmer after an add, whatever the pickers show.
        fill(true);
        takeDateRange();
        break;
    }
    case 1: {
        const int row = selectedRow();
        if (row < 0) return;
        // The id is taken before the editor opens, because RefreshGrid replaces the rows and the
        // row number may then belong to another record.
        m_reselect = rows()[row].id;
        {
            frmKVREVENTHealth editor(m_ws, true, m_reselect, this);
            editor.exec();
        }
        RefreshGrid();
        break;
    }
    case 2:
        if (DeleteHealth()) {
            // Forgets the last edited record, which may be the one just deleted, so the refresh
            // selects the first row.
            m_reselect = 0;
            RefreshGrid();
        }
        break;
    case 5: {
        frmRptHealth report(m_ws, this);
        report.exec();
        break;
    }
    case 6: close(); break;
    case 7: graph(); break;
    default: break;
    }
}

bool frmHealth::DeleteHealth() {
    const int row = selectedRow();
    if (row < 0) return false;
    // A copy, so the question and the delete concern the same record even if the model's list
    // changes in between.
    const health::HealthRow target = rows()[row];
    // The second button, No, is the default, and any answer but Yes keeps the record. False tells
    // toolAction not to refresh.
    if (MsgBox(health::deleteQuestion(target), mb::YesNo | mb::DefaultButton2) != MsgResult::Yes) return false;
    return basErrors::guarded(
        QStringLiteral("frmHealth.DeleteHealth"),
        [&] {
            health::deleteHealth(m_ws.database(), target.id);
            return true;
        },
        [] { return false; });
}

std::optional<health::GraphRequest> frmHealth::graphRequest() {
    health::GraphRequest g;
    g.Hr = chkHealth[0]->isChecked();
    g.Sleep = chkHealth[1]->isChecked();
    g.Weight = chkHealth[2]->isChecked();
    g.Wellness = chkHealth[3]->isChecked();
    if (!(g.Hr || g.Sleep || g.Weight || g.Wellness)) {
        MsgBox(health::kNoGraphValue);
        return std::nullopt;
    }
    // A refused date also ends the request, start date first, so date() is read only once both
    // pickers have passed.
    for (int i = 0; i < 2; ++i)
        if (SSDateCombo1[i]->refuseNoDate(pickerRefusal(i))) return std::nullopt;
    // The dates come from the pickers themselves, not from the bounds used to filter the list.
    g.SinceDate = SSDateCombo1[0]->date();
    g.EndDate = SSDateCombo1[1]->date();
    g.GraphType = 99;
    return g;
}

// --- frmRptHealth ---

frmRptHealth::frmRptHealth(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmRptHealth) {
    m_ui->setupUi(this);
    nameArrays(this);
    setWindowIcon(ProgramIcon());

    chkSince = m_ui->chkSince;
    chkUntil = m_ui->chkUntil;
    SSDateSince = m_ui->SSDateSince;
    SSDateUntil = m_ui->SSDateUntil;
    for (DateBox* d : {SSDateSince, SSDateUntil}) d->setDate(QDate::currentDate());
    // These connections act only when a tick changes; whether the date boxes start enabled is
    // decided by the form.
    connect(chkSince, &QCheckBox::toggled, SSDateSince, &QWidget::setEnabled);
    connect(chkUntil, &QCheckBox::toggled, SSDateUntil, &QWidget::setEnabled);
    // The index is the sort order handed to HealthReport, so element 0 stays null and must not be
    // used.
    optSort[1] = m_ui->optSort__1;
    optSort[2] = m_ui->optSort__2;

    SSPProgress = m_ui->SSPProgress;
    SSPProgress->setVisible(false);
    keepPlaceWhenHidden(SSPProgress);

    cmdOk = m_ui->cmdOk;
    cmdCancel = m_ui->cmdCancel;
    connect(cmdOk, &QPushButton::clicked, this, [this] { HealthReport(optSort[1]->isChecked() ? 1 : 2); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

frmRptHealth::~frmRptHealth() = default;

health::ReportSelection frmRptHealth::selection(int sortOrder) const {
    health::ReportSelection s;
    // A bound that is not ticked keeps the default values of ReportSelection. Each bound is stored
    // twice, as a date and as display text.
    s.sortOrder = sortOrder;
    // A ticked box that holds no date adds no bound.
    if (chkSince->isChecked() && SSDateSince->hasDate()) {
        s.since = SSDateSince->date();
        s.sinceText = DateBox::displayText(s.since);
    }
    if (chkUntil->isChecked() && SSDateUntil->hasDate()) {
        s.until = SSDateUntil->date();
        s.untilText = DateBox::displayText(s.until);
    }
    return s;
}

bool frmRptHealth::refuseDates() {
    // An unticked box is not checked. If the since date is refused, the until date is not
    // examined, so the user deals with one box at a time.
    return (chkSince->isChecked() && SSDateSince->refuseNoDate(QStringLiteral("Invalid Health Since Date"))) ||
           (chkUntil->isChecked() && SSDateUntil->refuseNoDate(QStringLiteral("Invalid Health Until Date")));
}

bool frmRptHealth::HealthReport(int sortOrder) {
    if (!m_ws.isOpen() || refuseDates()) return false;
    // The dialog stays open for further reports, so the bar may still hold the value of the
    // previous run.
    SSPProgress->setValue(0);
    const bool ran = basErrors::guarded(
        QStringLiteral("frmRptHealth.HealthReport"),
        [&] {
            // The bar shows once records are being written, never behind a message that there are none.
            const basUtil::SwimmerValues swimmer = m_ws.swimmer();
            // The value is set before the bar is shown, so it appears with its first percentage.
            const auto progress = [this](int percent) {
                SSPProgress->setValue(percent);
                SSPProgress->setVisible(true);
            };
            return health::HealthReport(m_ws.database(), m_ws.session(), m_ws.reportRunner(), swimmer.key,
                                        swimmer.name, selection(sortOrder), progress);
        },
        // The report clears its formulas itself however it ends.
        [] { return false; });
    // Hides the bar after a failed run as well as a completed one.
    SSPProgress->setVisible(false);
    return ran;
}

} // namespace kvr
