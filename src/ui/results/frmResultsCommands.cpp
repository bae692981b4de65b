// The results list's commands: the menus and the toolbar, the sort orders of the headings, and
// comment, splits, delete, print, graph and calculator on the result chosen.
#include "ui/results/frmResults.h"

#include "core/athletes/Athletes.h"
#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/reports/GraphWindows.h"
#include "ui/reports/frmGraph.h"
#include "ui/reports/frmRptOneSwimmer.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmComments.h"
#include "ui/results/frmSplits.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/widgets/frmCalc.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

namespace kvr {

namespace {
// The toolbar buttons and their matching menu entries share one dispatcher, SSCTool_Click, which
// refuses the commands that need rows while the list is empty and then acts on the selected row of
// m_model. Sorting takes another path: HeadClick and LastEnteredFirst store the order in m_sort,
// and sortShown reorders the rows the model already holds. Editing a comment reads the list again
// through GetResults, while a delete takes just its own row out of the model. Commands find their
// result by row position, so a position must not be relied on after a sort or a new read.
const QString kNoResults = QStringLiteral("No Results Available");
} // namespace

QToolBar* frmResults::makeCommands() {
    m_menu = new QMenuBar(this);
    // Keeps the menu inside this window; with a global menu bar, as on macOS, Qt would otherwise
    // move it out.
    m_menu->setNativeMenuBar(false);
    addCommand(m_menu, this, "mnuDelete", "&Delete", [this] { SSCTool_Click(2); });
    addCommand(m_menu, this, "mnuSplits", "&Splits", [this] { SSCTool_Click(5); });
    addCommand(m_menu, this, "mnuComments", "&Comments", [this] { SSCTool_Click(0); });
    addCommand(m_menu, this, "mnuCalculator", "Ca&lculator", [this] { SSCTool_Click(8); });
    addCommand(m_menu, this, "mnuGraph", "&Graph", [this] { SSCTool_Click(7); });
    QMenu* view = m_menu->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    mnuShowFilters = addCommand(view, this, "mnuShowFilters", "Show &Filters", [this] { SSCTool_Click(6); });
    // The handler reads mnuMeetDetails through this when it runs, so the member need only be set
    // by the first click, not while the lambda is made.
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
    return toolbar;
}

void frmResults::SetHeaderColor(int column) { m_model->setSortedColumn(column); }

// Only Distance and Stroke leave SSCFilter[1] usable; Start Date and Meet clear and disable it, so
// no tick from an earlier order reaches sortRows. Clearing it with setChecked does not emit
// clicked, the signal wireFilters connects, so no query starts. Other headings return before the
// mark or the rows change.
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
        // The flag starts false, so the first click gives oldest first and the second newest
        // first. Other headings leave it alone: after oldest first and then Stroke, the next Start
        // Date click gives newest first.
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
    // The second argument is true only with SSCFilter[1] ticked and SSCFilter[0], the fastest
    // filter, clear.
    m_model->sortRows(m_sort, SSCFilter[1]->isChecked() && !SSCFilter[0]->isChecked());
    if (m_model->rowCount() > 0) selectRow(0);
}

void frmResults::LastEnteredFirst() {
    SSCFilter[1]->setChecked(false);
    SSCFilter[1]->setEnabled(false);
    // -1 matches no column: this order belongs to no heading.
    m_model->setSortedColumn(-1);
    m_sort = results::ResultSort::LastEntered;
    sortShown();
}

// Finds the result by key, as a new read can move it to another row. If the filters no longer list
// it, the loop ends without touching the selection.
void frmResults::findResult(qint32 result) {
    const results::ResultList& rows = m_model->list();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.record(i).Result == result) return selectRow(i);
}

void frmResults::SSCTool_Click(int index) {
    // Exit (4) and the calculator (8) need no result, so they still work on an empty list.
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
        // The key is taken before the comment window opens, because GetResults may renumber the
        // rows and findResult needs something that outlasts that.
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
        // isHidden tells whether the panel itself was hidden; isVisible would also be false while
        // the window is not showing. Tick and panel are set from one value, so the toolbar button
        // keeps the menu right too.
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
        // With no row selected the first row is graphed; the check at the top guarantees that row
        // 0 exists.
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
        // m_meetIds runs parallel to the entries of cboMeets. With ids 0, 17, 23, entry 2 gives
        // 23, while entry 0 (all meets) and -1 (nothing selected) both give 0.
        choice.meet = meetIndex > 0 && meetIndex < m_meetIds.size() ? m_meetIds.at(meetIndex) : 0;
        m_graphs.showResultsGraph(m_ws, choice, this);
        break;
    }
    case 8: {
        auto* calc = new frmCalc(this);
        // The calculator is shown without blocking; without this attribute each closed one would
        // stay in memory until this window is destroyed.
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
    // The keys go out in the order shown, so the report receives the current sort as well as the
    // current filters.
    for (int i = 0; i < rows.size(); ++i) view.resultKeys << rows.record(i).Result;
    view.courseFilter = CSCboCourse->currentText();
    view.fastest = SSCFilter[0]->isChecked();
    // toInt gives 0 for empty or non-numeric text.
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
    // The window lives on the stack and exec blocks until it closes, so the caller can read the
    // list again straight afterwards.
    frmComments window(m_ws, r.Result, this);
    window.setEventText(results::EventLine(m_model->eventTexts(row), r.F_P, m_swimmer.sex));
    window.setMeetText(results::MeetLine(m_model->text(row, ResultsGridModel::StartDate), r.MName));
    window.exec();
}

void frmResults::DeleteOneResult() {
    const int row = currentRow();
    if (m_model->rowCount() == 0 || row < 0) return;
    // A copy, not a reference: the key is still needed after the question has been answered.
    const results::ResultRow r = m_model->rows().at(row);
    const QString question =
        results::DeleteResultQuestion(m_model->eventTexts(row), r.I_R, m_model->text(row, ResultsGridModel::StartDate),
                                      r.MName, m_swimmer.name);
    // The second button, No, is the default, so pressing Enter does not delete.
    if (MsgBox(question, mb::YesNo | mb::DefaultButton2, QStringLiteral("Remove Result")) != MsgResult::Yes) return;
    // An error yields false through the fallback, and the row then stays listed; it leaves the
    // model only after the database delete has succeeded.
    const bool removed = basErrors::guarded(
        QStringLiteral("frmResults.DeleteOneResult"),
        [&] { return results::DeleteResult(m_ws.database(), m_ws.session(), r.Result); }, [] { return false; });
    if (!removed) return;
    // The row goes from the list; the filters and window ranks stay as they were.
    frmSplits::CloseOpen();
    m_model->removeRow(row);
    // Selects the row that moved up into the gap, or the new last one: deleting row 4 of 0 to 4
    // leaves four rows and selects 3. Deleting the only row passes -1.
    selectRow(std::min(row, m_model->rowCount() - 1));
    m_child->upToDate();
}

} // namespace kvr
