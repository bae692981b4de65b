#include "ui/results/frmResults.h"

#include "core/athletes/Athletes.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/results/HeldSwimmers.h"
#include "core/results/WindowRank.h"
#include "core/session/SqlClauses.h"
#include "core/session/Standards.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/frmCalc.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/widgets/GridFit.h"
#include "ui/results/frmComments.h"
#include "ui/results/frmReRank.h"
#include "ui/results/frmSplits.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/GridPlace.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/GridHeader.h"
#include "ui/widgets/GridPictures.h"
#include "ui/widgets/TextCellDelegate.h"
#include "ui/widgets/ToolButtons.h"
#include "ui_frmResults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include "ui/reports/GraphWindows.h"
#include "ui/reports/frmGraph.h"
#include "ui/reports/frmRptOneSwimmer.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"

#include <QSignalBlocker>
#include <QTableView>
#include <QHash>
#include <QTimer>
#include <QToolBar>

namespace kvr {

namespace {
const QString kNoResults = QStringLiteral("No Results Available");

// The list's cells as text cells, but for the check boxes of the DQ column: the few looks these
// take (ticked or not, on a row plain, coloured or chosen) are painted once and copied from then on.
class ResultCells : public TextCellDelegate {
public:
    using TextCellDelegate::TextCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() == ResultsGridModel::DQ) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            const auto paint = [&](QPainter* own) { TextCellDelegate::paint(own, option, index); };
            if (drawCheckCellPicture(painter, opt, paint)) return;
        }
        TextCellDelegate::paint(painter, option, index);
    }
};

// The rows a fit of the columns measures: those of the top of the list, where a new list shows.
constexpr int kFitRows = kGridFitRows;
} // namespace

frmResults::frmResults(Workspace& ws, GraphWindows& graphs, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_graphs(graphs), m_ui(new Ui::frmResults) {
    setAttribute(Qt::WA_DeleteOnClose);
    Session& s = m_ws.session();
    m_swimmer = results::shownSwimmer(m_ws.swimmer());

    // Menus: each repeats a toolbar button.
    m_menu = new QMenuBar(this);
    m_menu->setNativeMenuBar(false);
    addCommand(m_menu, this, "mnuDelete", "&Delete", [this] { SSCTool_Click(2); });
    addCommand(m_menu, this, "mnuSplits", "&Splits", [this] { SSCTool_Click(5); });
    addCommand(m_menu, this, "mnuComments", "&Comments", [this] { SSCTool_Click(0); });
    addCommand(m_menu, this, "mnuCalculator", "Ca&lculator", [this] { SSCTool_Click(8); });
    addCommand(m_menu, this, "mnuGraph", "&Graph", [this] { SSCTool_Click(7); });
    QMenu* view = m_menu->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    mnuShowFilters = addCommand(view, this, "mnuShowFilters", "Show &Filters", [this] { SSCTool_Click(6); });
    mnuMeetDetails = addCommand(view, this, "mnuMeetDetails", "&Meet Details", [this] {
        ShowMeetDetails(mnuMeetDetails->isChecked());
    });
    mnuLastEntered = addCommand(view, this, "mnuLastEntered", "&Last Entered First", [this] { LastEnteredFirst(); });
    mnuShowFilters->setCheckable(true);
    mnuShowFilters->setChecked(true);
    mnuMeetDetails->setCheckable(true);
    mnuMeetDetails->setChecked(true);
    addCommand(m_menu, this, "mnuPrint", "&Print", [this] { SSCTool_Click(3); });
    addCommand(m_menu, this, "mnuHelp", "&Help", [this] { basErrors::ShowHelpTopic(this); });

    // Toolbar.
    QToolBar* toolbar = makeToolButtons(
        this, {{0, "Comment", "Add Comment", QStyle::SP_FileDialogContentsView, [this] { SSCTool_Click(0); }},
               {2, "Delete", "Delete Current Result", QStyle::SP_TrashIcon, [this] { SSCTool_Click(2); }},
               {3, "Print", "Print", QStyle::SP_DialogSaveButton, [this] { SSCTool_Click(3); }},
               {5, "Splits", "Add/Edit Splits", QStyle::SP_FileDialogDetailedView, [this] { SSCTool_Click(5); }},
               {6, "Filters", "Show/Hide Filters", QStyle::SP_FileDialogListView, [this] { SSCTool_Click(6); }},
               {7, "Graph", "Graph Results", QStyle::SP_FileDialogInfoView, [this] { SSCTool_Click(7); }},
               {8, "Calculator", "Time Calculator", QStyle::SP_ComputerIcon, [this] { SSCTool_Click(8); }},
               {4, "Exit", "Exit this Form", QStyle::SP_DialogCloseButton, [this] { SSCTool_Click(4); }, true}});
    toolbar->setObjectName(QStringLiteral("vsETools"));

    // The filters, the caption and the grid come from the form, after the menus and the toolbar as
    // before in the focus chain; the toolbar goes above them.
    m_ui->setupUi(this);
    nameArrays(this);
    m_ui->layout->setMenuBar(m_menu);
    m_ui->layout->insertWidget(0, toolbar);
    vsEFilter = m_ui->vsEFilter;
    cboMeets = m_ui->cboMeets;
    CSCboCourse = m_ui->CSCboCourse;
    CSCboMeetType = m_ui->CSCboMeetType;
    cboStroke = m_ui->ComboArray__4;
    cboDistance = m_ui->ComboArray__1;
    cboStandards = m_ui->cboStandards;
    SSDateSince = m_ui->SSDateSince;
    txtFastest = m_ui->txtFastest;
    SSCFilter = {m_ui->SSCFilter__0, m_ui->SSCFilter__1, m_ui->SSCFilter__2,
                 m_ui->SSCFilter__3, m_ui->SSCFilter__4, m_ui->SSCFilter__5};
    chkStandards = m_ui->chkStandards;
    chkUseCurrentAge = m_ui->chkUseCurrentAge;
    SSRibCvt = {m_ui->SSRibCvt__0, m_ui->SSRibCvt__1, m_ui->SSRibCvt__2};
    // A push button asks for a new layout as its polish request comes in: taken now, before the
    // window shows, it costs the shown window and its frame no second layout pass.
    for (QPushButton* b : SSRibCvt) QCoreApplication::sendPostedEvents(b, QEvent::PolishRequest);
    TDBGResults = m_ui->TDBGResults;
    // The caption in blue, in a palette of its own: a style sheet would have the label laid out and
    // painted through a style of its own.
    QPalette blue = m_ui->lblCaption->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_ui->lblCaption->setPalette(blue);

    // The grid; its rows have no headings of their own.
    TDBGResults->setHorizontalHeader(new GridHeader(Qt::Horizontal, TDBGResults));
    TDBGResults->setVerticalHeader(new RowHeader(TDBGResults));
    m_model = new ResultsGridModel(s, this);
    TDBGResults->setModel(m_model);
    TDBGResults->setItemDelegate(new ResultCells(TDBGResults));
    TDBGResults->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    TDBGResults->horizontalHeader()->setSectionsClickable(true);
    // The refit after each read measures as many rows as the window's own fit, not a thousand of a
    // family's 25,000 at every click.
    TDBGResults->horizontalHeader()->setResizeContentsPrecision(kFitRows);
    const QList<GridColumn> cols = ResultsGridModel::columns();
    {
        const QSignalBlocker unshown(unshownColumns());
        const int dpi = logicalDpiX();
        for (int c = 0; c < cols.size(); ++c) TDBGResults->setColumnWidth(c, twipsToPixels(cols[c].widthTwips, dpi));
        TDBGResults->setColumnHidden(ResultsGridModel::Standard, true);
        TDBGResults->setColumnHidden(ResultsGridModel::Converted, true);
    }
    connect(TDBGResults->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmResults::HeadClick);
    // The distance, stroke, date and meet headings sort; Ctrl+1 to Ctrl+4 do so too.
    sortsByKeys(TDBGResults, {ResultsGridModel::Distance, ResultsGridModel::Stroke, ResultsGridModel::StartDate,
                              ResultsGridModel::Meet});
    connect(TDBGResults, &QWidget::customContextMenuRequested, this, [this] { SSCTool_Click(5); });
    connect(TDBGResults->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [] { frmSplits::CloseOpen(); });

    // Hosting, activation, the workspace it follows and the common keys (Delete deletes the current result).
    m_child = new ChildWindow(this, &m_ws, Follow::Database | Follow::Swimmer | Follow::Standard | Follow::Standards);
    m_child->showsTables({QStringLiteral("RESULT"), QStringLiteral("MTEVENT"), QStringLiteral("tblComments"),
                          QStringLiteral("CODE"), QStringLiteral("MEET")});
    m_child->onActivate([this] { Form_Activate(); })
        .onChange([this](Follow what) { followed(int(what)); })
        .onDelete([this] {
            if (m_model->rowCount() > 0) DeleteOneResult();
        });

    loadFilters();
    wireFilters();

    // Tab runs along the toolbar, then from the list through the filters in the order of the filter
    // table (the form's tab order), and round; the window passes the keyboard to no control of its
    // own, or Tab from the last filter would go back to the list and never reach the toolbar.

    CurrentAge = m_swimmer.age;
    m_loading = false;
    ShowMeetDetails(true);
    HeadClick(ResultsGridModel::Stroke); // opens sorted by stroke
    swimmerChanged();
    resize(std::min(1000, twipsToPixels(15000, logicalDpiX())), 560);
    // The keyboard starts in the list of results, not on the tool bar above it.
    startsAt(TDBGResults);
    // The filters apply as they change: Enter in one moves on.
    enterMovesOnIn(this);
}

frmResults::~frmResults() = default;

void frmResults::fitColumns() {
    // The twips widths of the layout, widened where the font needs more for the headings or texts.
    const QList<GridColumn> cols = ResultsGridModel::columns();
    QHeaderView* header = TDBGResults->horizontalHeader();
    const QFontMetrics fm = TDBGResults->fontMetrics();
    // The widths of the texts measured, kept for the process in the grid's font: the lists repeat
    // their strokes, courses, meets and times from one opening to the next.
    static QString widthsFont;
    static QHash<QString, int> widths;
    const int dpi = logicalDpiX();
    const QString font = TDBGResults->font().key() + QLatin1Char('@') + QString::number(TDBGResults->logicalDpiX());
    if (font != widthsFont || widths.size() > 20000) {
        widths.clear();
        widthsFont = font;
    }
    const QSignalBlocker unshown(unshownColumns());
    // The rows a new list shows at its top: those the grid can hold at its screen's height.
    const int sample = std::min(gridRowsInView(TDBGResults), m_model->rowCount());
    for (int c = 0; c < cols.size(); ++c) {
        const int base = twipsToPixels(cols[c].widthTwips, dpi);
        int wanted = std::max(base, header->sectionSizeHint(c));
        for (int r = 0; r < sample; ++r) {
            const QString text = m_model->text(r, c);
            if (text.isEmpty()) continue;
            auto width = widths.constFind(text);
            if (width == widths.cend()) width = widths.insert(text, fm.horizontalAdvance(text));
            wanted = std::max(wanted, *width + 12);
        }
        // The long texts (meet name, comment) grow to twice their width at most.
        if (c == ResultsGridModel::Meet || c == ResultsGridModel::Comment) wanted = std::min(wanted, 2 * base);
        TDBGResults->setColumnWidth(c, wanted);
    }
    // Fitted to these rows: the window's showing measures them no second time.
    markGridFitted(TDBGResults);
}

QHeaderView* frmResults::unshownColumns() const {
    // The grid repaints the columns resized a moment later, after its first paint when it is about to
    // show; a grid not yet shown is laid out and painted whole at its showing, with the widths of now.
    return TDBGResults->isVisible() || !TDBGResults->testAttribute(Qt::WA_PendingResizeEvent)
               ? nullptr
               : TDBGResults->horizontalHeader();
}

QString frmResults::caption() const { return QStringLiteral("Results for: ") + m_swimmer.name; }

void frmResults::followed(int what) {
    switch (Follow(what)) {
    case Follow::Database: // another database: its meets, meet types, standards and current swimmer
        SSCFilter[3]->setEnabled(m_ws.session().gUseLeadOff);
        loadMeetTypes();
        loadStandards();
        courseChanged();
        swimmerChanged();
        break;
    case Follow::Swimmer:
        swimmerChanged();
        break;
    case Follow::Standards:
        loadStandards();
        refreshDisplay();
        break;
    case Follow::Rows: { // swims, events, comments, meets or meet types written anywhere
        const QSet<QString>& tables = m_child->changedTables();
        if (tables.contains(QStringLiteral("CODE"))) { // the meet type chosen stays chosen while it is listed
            const QString type = CSCboMeetType->currentData().toString();
            loadMeetTypes();
            CSCboMeetType->setCurrentIndex(type.isEmpty() ? 0 : std::max(0, CSCboMeetType->findData(type)));
        }
        if (tables.contains(QStringLiteral("MEET"))) { // the meet chosen stays chosen while it is listed
            const int entry = cboMeets->currentIndex();
            const qint32 chosen = entry > 0 && entry < m_meetIds.size() ? m_meetIds.at(entry) : 0;
            courseChanged();
            const int again = chosen ? int(m_meetIds.indexOf(chosen)) : -1;
            if (again > 0) cboMeets->setCurrentIndex(again);
        }
        // The user stays on the result shown, in its column, or goes to its neighbour where it is gone.
        const GridPlace place = GridPlace::of(TDBGResults);
        const qint32 shown =
            place.row >= 0 && place.row < m_model->rowCount() ? m_model->list().record(place.row).Result : 0;
        m_held.reset();
        GetResults();
        int keyRow = -1;
        for (int i = 0; i < m_model->rowCount() && keyRow < 0; ++i)
            if (m_model->list().record(i).Result == shown) keyRow = i;
        if (const int row = place.rowAfter(keyRow, m_model->rowCount()); row >= 0)
            TDBGResults->setCurrentIndex(m_model->index(row, place.columnOr(0)));
        break;
    }
    default: // the current standard
        showCurrentStandard();
        refreshDisplay();
        break;
    }
}

void frmResults::swimmerChanged() {
    m_held.reset();
    m_swimmer = results::shownSwimmer(m_ws.swimmer());
    CurrentAge = m_swimmer.age;
    m_ui->lblCaption->setText(caption());
    refreshDisplay();
    GetResults();
    // Fitted to the swimmer's rows here, with the widths measured before: the grid's own refit
    // after a new list would measure every cell again.
    fitColumns();
}

results::ResultsFilter frmResults::filter() const {
    results::ResultsFilter f;
    const int meetEntry = cboMeets->currentIndex();
    if (meetEntry > 0 && meetEntry < m_meetIds.size()) f.meet = m_meetIds.at(meetEntry);
    f.courseIndex = CSCboCourse->currentIndex();
    f.meetType = CSCboMeetType->currentIndex() >= 1 ? CSCboMeetType->currentData().toString() : QString();
    f.stroke = std::max(0, cboStroke->currentIndex());
    f.distanceIndex = std::max(0, cboDistance->currentIndex());
    f.useSince = SSCFilter[4]->isChecked();
    f.since = SSDateSince->date();
    f.fastest = SSCFilter[0]->isChecked();
    f.fastestText = txtFastest->text();
    f.chronological = SSCFilter[1]->isChecked();
    f.showLegs = SSCFilter[3]->isChecked();
    f.showGoals = SSCFilter[5]->isChecked();
    f.sort = m_sort;
    return f;
}

void frmResults::GetResults() {
    if (m_loading || m_inQuery || !m_ws.isOpen()) return;
    m_inQuery = true;
    const results::ResultsFilter f = filter();
    Session& s = m_ws.session();
    if (f.meet > 0) m_ws.setCurrentMeet(f.meet); // the chosen meet becomes the current meet
    const auto ranker = [this](const results::WindowRankSettings& w) { frmReRank::Rank(m_ws, w, this); };
    bool ok = true;
    results::ResultList rows = basErrors::guarded(
        QStringLiteral("frmResults.GetResults"),
        [&] {
            // The fastest of a period or meet type are chosen by window ranks written just now.
            if (results::NeedsWindowRanking(s, f)) {
                results::RankWindow(m_ws.database(), s, m_swimmer.athlete, f, ranker);
                m_held.reset();
            }
            // The swimmer's rows as read before while the data is unchanged (another swimmer of the
            // family chosen again, or the list opened again), else read now.
            if (!m_held || !(readFrom() == m_heldFrom)) {
                m_held.reset();
                m_held = m_ws.heldSwimmers().rows(m_ws.database(), m_swimmer.athlete);
                m_heldFrom = readFrom();
            }
            return m_held->choose(s, f);
        },
        [&] {
            ok = false;
            m_held.reset();
            return results::ResultList();
        });
    m_readFrom = ok ? m_heldFrom : ReadFrom();
    frmSplits::CloseOpen();
    m_model->setList(std::move(rows));
    if (m_model->rowCount() > 0) selectRow(0);
    m_inQuery = false;
    if (!ok) QTimer::singleShot(0, this, &QWidget::close);
}

void frmResults::refreshDisplay() {
    ResultsGridModel::Display d;
    d.showStandards = chkStandards->isChecked() && chkStandards->isEnabled();
    d.useCurrentAge = chkUseCurrentAge->isChecked();
    d.currentAge = CurrentAge;
    d.standard = m_ws.standard();
    static const char* const letters[] = {"L", "S", "Y"};
    for (int i = 0; i < SSRibCvt.size(); ++i)
        if (SSRibCvt[i]->isEnabled() && SSRibCvt[i]->isChecked()) {
            d.convertTo = QString::fromLatin1(letters[i]);
            break;
        }
    m_model->setDisplay(d);
}

void frmResults::ShowMeetDetails(bool on) {
    for (int c = ResultsGridModel::MeetEvent; c <= ResultsGridModel::Meet; ++c) TDBGResults->setColumnHidden(c, !on);
    TDBGResults->horizontalHeader()->setMinimumHeight(on ? 2 * fontMetrics().height() + 8 : 0);
}

void frmResults::SetHeaderColor(int column) { m_model->setSortedColumn(column); }

void frmResults::HeadClick(int column) {
    using S = results::ResultSort;
    switch (column) {
    case ResultsGridModel::Distance:
        m_sort = S::Distance;
        SSCFilter[1]->setEnabled(true);
        break;
    case ResultsGridModel::Stroke:
        m_sort = S::Stroke;
        SSCFilter[1]->setEnabled(true);
        break;
    case ResultsGridModel::StartDate:
        m_oldestFirst = !m_oldestFirst;
        m_sort = m_oldestFirst ? S::StartOldest : S::StartNewest;
        SSCFilter[1]->setChecked(false);
        SSCFilter[1]->setEnabled(false);
        break;
    case ResultsGridModel::Meet:
        m_sort = S::MeetName;
        SSCFilter[1]->setChecked(false);
        SSCFilter[1]->setEnabled(false);
        break;
    default:
        return;
    }
    SetHeaderColor(column);
    sortShown();
}

void frmResults::sortShown() {
    // The rows shown are ordered again; the filters (and window ranks) stay as they were.
    if (m_loading || m_inQuery) return;
    frmSplits::CloseOpen();
    m_model->sortRows(m_sort, SSCFilter[1]->isChecked() && !SSCFilter[0]->isChecked());
    if (m_model->rowCount() > 0) selectRow(0);
}

void frmResults::LastEnteredFirst() {
    SSCFilter[1]->setChecked(false);
    SSCFilter[1]->setEnabled(false);
    m_model->setSortedColumn(-1);
    m_sort = results::ResultSort::LastEntered;
    sortShown();
}

int frmResults::currentRow() const {
    const QModelIndex i = TDBGResults->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmResults::selectRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const int column = std::max(0, TDBGResults->currentIndex().column());
    TDBGResults->setCurrentIndex(m_model->index(row, column));
}

void frmResults::findResult(qint32 result) {
    const results::ResultList& rows = m_model->list();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.record(i).Result == result) return selectRow(i);
}

void frmResults::SSCTool_Click(int index) {
    if (index != 4 && index != 8 && m_model->rowCount() == 0) {
        // A refused command changes nothing: the menu's tick keeps showing the panel's state.
        mnuShowFilters->setChecked(!vsEFilter->isHidden());
        MsgBox(kNoResults);
        return;
    }
    switch (index) {
    case 0: {
        const int row = currentRow();
        if (row < 0) return;
        const qint32 result = m_model->list().record(row).Result;
        ShowComments();
        GetResults();
        findResult(result);
        m_child->upToDate();
        break;
    }
    case 2: DeleteOneResult(); break;
    case 4: close(); break;
    case 5:
        if (currentRow() >= 0) ShowSplits();
        break;
    case 6: {
        const bool show = vsEFilter->isHidden();
        mnuShowFilters->setChecked(show);
        vsEFilter->setVisible(show);
        break;
    }
    case 3: // the one-swimmer report of the swims listed, beside this window
        // The report reads the list again at each Create Report.
        frmRptOneSwimmer::showFor(m_ws, ResultsListSource([this] { return listView(); }), this);
        break;
    case 7: { // the graph of the chosen row's event
        const int row = std::max(0, currentRow());
        const results::ResultRow& r = m_model->rows().at(row);
        ResultsListChoice choice;
        choice.useSinceDate = SSCFilter[4]->isChecked() && SSDateSince->hasDate();
        choice.sinceDate = SSDateSince->date();
        choice.stroke = r.Stroke;
        choice.distance = r.Distance;
        choice.course = r.Course;
        choice.last = m_swimmer.last;
        choice.first = m_swimmer.first;
        if (athletes::AthleteRow shown; athletes::FindAthlete(m_ws.database(), m_swimmer.athlete, shown))
            choice.initial = shown.initial;
        choice.nonLeadLegs = SSCFilter[3]->isChecked();
        const int meetIndex = cboMeets->currentIndex();
        choice.meet = meetIndex > 0 && meetIndex < m_meetIds.size() ? m_meetIds.at(meetIndex) : 0;
        m_graphs.showResultsGraph(m_ws, choice, this);
        break;
    }
    case 8: {
        auto* calc = new frmCalc(this);
        calc->setAttribute(Qt::WA_DeleteOnClose);
        calc->show();
        break;
    }
    default: break;
    }
}

ResultsListView frmResults::listView() const {
    ResultsListView view;
    const results::ResultList& rows = m_model->list();
    for (int i = 0; i < rows.size(); ++i) view.resultKeys << rows.record(i).Result;
    view.courseFilter = CSCboCourse->currentText();
    view.fastest = SSCFilter[0]->isChecked();
    view.fastestCount = txtFastest->text().trimmed().toInt();
    view.showConversion = SSCFilter[2]->isChecked();
    view.showStandards = chkStandards->isChecked();
    view.standard = m_model->display().standard;
    view.standardsByCurrentAge = chkUseCurrentAge->isChecked();
    view.currentAge = CurrentAge;
    return view;
}

void frmResults::ShowSplits() {
    const int row = currentRow();
    if (row < 0) return;
    const results::ResultRow& r = m_model->rows().at(row);
    const results::SplitsSource source{r.Result, r.Distance, r.Split, r.Course.left(1), r.Score};
    frmSplits::Open(m_ws, source, results::EventLine(m_model->eventTexts(row), r.F_P),
                    results::MeetLine(m_model->text(row, ResultsGridModel::StartDate), r.MName), this);
}

void frmResults::ShowComments() {
    const int row = currentRow();
    if (row < 0) return;
    const results::ResultRow& r = m_model->rows().at(row);
    frmComments window(m_ws, r.Result, this);
    window.setEventText(results::EventLine(m_model->eventTexts(row), r.F_P, m_swimmer.sex));
    window.setMeetText(results::MeetLine(m_model->text(row, ResultsGridModel::StartDate), r.MName));
    window.exec();
}

void frmResults::DeleteOneResult() {
    const int row = currentRow();
    if (m_model->rowCount() == 0 || row < 0) return;
    const results::ResultRow r = m_model->rows().at(row);
    const QString question =
        results::DeleteResultQuestion(m_model->eventTexts(row), r.I_R, m_model->text(row, ResultsGridModel::StartDate),
                                      r.MName, m_swimmer.name);
    if (MsgBox(question, mb::YesNo | mb::DefaultButton2, QStringLiteral("Remove Result")) != MsgResult::Yes) return;
    const bool removed = basErrors::guarded(
        QStringLiteral("frmResults.DeleteOneResult"),
        [&] { return results::DeleteResult(m_ws.database(), m_ws.session(), r.Result); }, [] { return false; });
    if (!removed) return;
    // The row goes from the list; the filters and window ranks stay as they were.
    frmSplits::CloseOpen();
    m_model->removeRow(row);
    selectRow(std::min(row, m_model->rowCount() - 1));
    m_child->upToDate();
}

frmResults::ReadFrom frmResults::readFrom() const {
    const Session& s = m_ws.session();
    ReadFrom from;
    if (m_ws.isOpen()) from.data = results::StampOf(m_ws.database());
    from.athlete = m_swimmer.athlete;
    from.leadOff = s.gUseLeadOff;
    from.distances = s.gDistances;
    from.noDate = s.gNoDate;
    return from;
}

void frmResults::Form_Activate() {
    // The list reads the current swimmer's results again when they may have changed elsewhere: the
    // database's data, the swimmer or the options the list reads.
    m_swimmer = results::shownSwimmer(m_ws.swimmer());
    CurrentAge = m_swimmer.age;
    m_ui->lblCaption->setText(caption());
    if (m_readFrom.data.database && readFrom() == m_readFrom) {
        m_model->followConversionOptions(); // the times converted with the options of now
        return;
    }
    const int row = currentRow();
    const qint32 result = row >= 0 ? m_model->list().record(row).Result : 0;
    GetResults();
    if (result) findResult(result);
}

void frmResults::closeEvent(QCloseEvent* event) {
    frmSplits::CloseOpen();
    event->accept();
}

} // namespace kvr
