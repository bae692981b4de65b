#include "ui/results/frmResults.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/results/WindowRank.h"
#include "core/services/Workspace.h"
#include "platform/grid/Twips.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmReRank.h"
#include "ui/results/frmSplits.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/GridPlace.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmResults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

// The results list: its making, what it follows and the read of its rows. The grid is in
// frmResultsGrid.cpp, the filters in frmResultsFilters.cpp, the commands in frmResultsCommands.cpp.
namespace kvr {

frmResults::frmResults(Workspace& ws, GraphWindows& graphs, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_graphs(graphs), m_ui(new Ui::frmResults) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_swimmer = results::shownSwimmer(m_ws.swimmer());

    // The menus and the toolbar: each menu command repeats a toolbar button.
    QToolBar* toolbar = makeCommands();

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

    setUpGrid();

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
                m_held = m_ws.heldRows(m_swimmer.athlete);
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
