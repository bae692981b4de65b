/*
 * Runs the meet results and meet entries reports from one window, whose two flags decide the
 * layout and the kind of report. Two sets of settings live side by side: m_record follows the
 * controls through their signals and is what gets memorised, while options() reads the controls
 * directly for a run. A run makes the chosen meet current, fills the report rows under a progress
 * bar that can be cancelled, writes the header and then starts the report. Events are processed
 * during the fill, so clicks can arrive in the middle of a run.
 */
#include "ui/reports/times/frmRptMeet.h"

#include "core/schema/ReportTables.h"
#include "ui/reports/frmRptSaveCustom.h"

#include "ui_frmRptMeet.h"

#include "core/schema/ReportTables.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/meets/Entries.h"
#include "core/reports/engine/MeetTeamRows.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/reports/engine/ReportText.h"
#include "core/reports/times/RmeetiRow.h"
#include "core/results/WindowRank.h"
#include "core/services/Workspace.h"
#include "core/results/ResultStore.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/reports/times/ReportWindowSupport.h"
#include "ui/standards/StandardsCombo.h"
#include "ui/widgets/ChildWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <optional>

namespace kvr {

using namespace times;

frmRptMeet::frmRptMeet(Workspace& ws, bool eligibility, bool entry, const ReportOptionsRecord* fromCustom,
                       QWidget* parent)
    : QDialog(parent), forEligibility(eligibility), forEntry(entry), m_ws(ws),
      m_ui(std::make_unique<Ui::frmRptMeet>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    setObjectName(QStringLiteral("frmRptMeet"));
    // A fresh window starts from the session's record, cleared but for the name and sex of the
    // memorised report last run and the two dates.
    m_record = ws.session().CustomReportOptions;
    ResetCustomReportOptions(m_record);
    optSort = OptionArray::find(this, QStringLiteral("optSort"));
    SSOSplits = OptionArray::find(this, QStringLiteral("SSOSplits"));
    // Positions 0 to 3 of this list stand for the Prelim values 0, 1, 2 and 4; there is no button
    // for 3. Code that goes between button and value must convert the last one.
    SSOPrelim = {m_ui->SSOPrelim__0, m_ui->SSOPrelim__1, m_ui->SSOPrelim__2, m_ui->SSOPrelim__4};
    SSCPrint = ButtonArray::find(this, QStringLiteral("SSCPrint"), [this](int i) { SSCPrint_Click(i); });
    // "Create Report" is pressed by Enter in a field.
    SSCPrint.setDefault(0);
    optSort.select(0);
    SSOSplits.select(0);
    m_ui->SSOPrelim__0->setChecked(true);
    m_ui->SSPInfo->setVisible(false);
    m_ui->SSPWait->setVisible(false);
    // The building notice and bar show in the buttons' place while a report builds: the window keeps
    // its size and has no empty room for them the rest of the time.
    m_ui->buttonStack->setCurrentWidget(m_ui->buttonPage);
    m_ui->SSPInfo->setAlignment(Qt::AlignCenter);
    m_ui->SSFOptions->setVisible(false);
    m_ui->chkIncLeadOffs->setVisible(false);
    // Memorise: the ticked date goes into the record, then the record is saved under a name.
    connect(m_ui->cmdSaveRpt, &QPushButton::clicked, this, [this] {
        // Without a tick or a date in the box, the record keeps the since date it already has.
        if (m_ui->chkSince->isChecked() && m_ui->SSDateSince->hasDate()) m_record.SinceDate = m_ui->SSDateSince->date();
        frmRptSaveCustom save(m_ws, forEntry ? basReport::TypeMeetEntries : basReport::TypeMeetResults, m_record, this);
        save.exec();
    });

    isLoading = true;
    m_meetIds = reportwindow::loadMeets(ws, m_ui->cboMeets, false);
    // Any meet stored, and one the list can offer (goals meets are not listed).
    hasMeets = ws.isOpen() && results::HasMeets(ws.database()) && !m_meetIds.isEmpty() && m_meetIds.first() != 0;
    reportwindow::loadStrokeAndDistance(ws, m_ui->ComboArray__4, m_ui->ComboArray__1);
    // Eligibility without entry is the one variant that leaves this list unfilled; the frame for
    // standards is hidden for it below.
    if (!(forEligibility && !forEntry)) fillStandardsCombo(m_ui->cboStandards, ws, ws.currentStandard());
    // The meet types an unconverted improvement may be restricted to; blank for every type.
    reportwindow::loadMeetTypes(ws, m_ui->CSCboMeetType);
    const qint32 current = ws.currentMeet();
    if (current > 0) {
        // A current meet that is not in the list leaves the first item selected.
        const int i = int(m_meetIds.indexOf(current));
        if (i >= 0) m_ui->cboMeets->setCurrentIndex(i);
    }
    m_ui->SSFSplits->setVisible(true);
    // Eligibility hides the splits, improvement and prelim frames and shows the options frame
    // instead. The standards frame stays only when entries are reported too.
    if (forEligibility) {
        setWindowTitle(QStringLiteral("Meet Entries..."));
        m_ui->chkNoTimes->setText(QStringLiteral("Include Proof of Time"));
        m_ui->SSFStd->setVisible(forEntry);
        m_ui->SSFSplits->setVisible(false);
        m_ui->SSFImprove->setVisible(false);
        m_ui->SSFPrelim->setVisible(false);
        m_ui->SSFOptions->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("Meet Results"));
        m_ui->chkIncLeadOffs->setVisible(ws.session().gUseLeadOff);
    }
    isLoading = false;
    if (fromCustom) {
        const ReportOptionsRecord& r = *fromCustom;
        // The record is taken over whole, including settings that have no control here. The
        // signals are not connected yet, so setting the controls below does not write back into
        // it.
        m_record = r;
        // Values outside 0 to 4, and 3, leave the default button checked. Prelim 4 selects
        // position 3, and 0 to 2 select their own position.
        if (r.Prelim >= 0 && r.Prelim <= 4 && r.Prelim != 3)
            SSOPrelim.at(r.Prelim == 4 ? 3 : r.Prelim)->setChecked(true);
        reportwindow::loadSharedOptions(ws, r, {SSOSplits, m_ui->ComboArray__1, m_ui->ComboArray__4, m_ui->chkStandards,
                                                m_ui->cboStandards, m_ui->chkSince, m_ui->SSDateSince});
        m_ui->chkActual->setChecked(r.chkActual);
        m_ui->chkImprove->setChecked(r.chkImprove != 0);
        optSort.select(r.SortBy);
    } else if (!ws.session().gFavorite.isEmpty()) {
        ResetCustomReportOptions(m_record);
    }
    // The standard the list shows is the one a memorised report keeps.
    const bool standard = !ws.currentStandard().isEmpty();
    // Read after the memorised settings are loaded, since loading them may have changed the
    // current standard.
    m_ui->chkStandards->setEnabled(standard);
    m_record.StdName = ws.currentStandard();

    // The connections come after all the loading above. Made earlier, filling the combos would
    // overwrite the stroke and distance in the record and change the current meet.
    connect(m_ui->cboMeets, &QComboBox::currentIndexChanged, this, [this] { cboMeets_Click(); });
    connect(m_ui->cboStandards, &QComboBox::activated, this, [this] { cboStandards_Click(); });
    connect(m_ui->ComboArray__4, &QComboBox::currentIndexChanged, this, [this](int i) { m_record.Stroke = i; });
    connect(m_ui->ComboArray__1, &QComboBox::currentIndexChanged, this, [this](int i) { m_record.Distance = i; });
    connect(m_ui->chkStandards, &QCheckBox::toggled, this, [this](bool on) { m_record.chkStandards = on; });
    connect(m_ui->chkSince, &QCheckBox::toggled, this, [this](bool on) { m_record.chkSince = on; });
    connect(m_ui->chkActual, &QCheckBox::toggled, this, [this](bool on) { m_record.chkActual = on; });
    connect(m_ui->chkImprove, &QCheckBox::toggled, this, [this](bool on) { m_record.chkImprove = on ? 1 : 0; });
    connect(optSort.group(), &QButtonGroup::idClicked, this, [this](int i) { m_record.SortBy = i; });
    connect(SSOSplits.group(), &QButtonGroup::idClicked, this, [this](int i) { m_record.Splits = i; });
    // The reverse of the loading above: position 3 is stored as Prelim 4, the others as their own
    // number.
    for (int k = 0; k < 4; ++k)
        connect(SSOPrelim.at(k), &QRadioButton::clicked, this, [this, k] { m_record.Prelim = k == 3 ? 4 : k; });
    connect(m_ui->SSDateSince, &DateBox::dateChanged, this, [this] {
        // Clearing the date box does not clear the record; the last date stays in it.
        if (m_ui->SSDateSince->hasDate()) m_record.SinceDate = m_ui->SSDateSince->date();
    });
    connect(m_ui->cmdCancelPrint, &QPushButton::clicked, this, [this] { cmdCancelPrint_Click(); });
    // Its activation makes the chosen meet current, or closes the window when there is no meet.
    (new ChildWindow(this, &ws))->onActivate([this] { Form_Activate(); });
}

frmRptMeet::~frmRptMeet() = default;

// Answers false after the window has been rejected for lack of meets. Otherwise the chosen meet is
// made current again, as another window may have changed it in the meantime.
bool frmRptMeet::Form_Activate() {
    if (!hasMeets) {
        MsgBox(QStringLiteral("No meets available to report."));
        reject();
        return false;
    }
    cboMeets_Click();
    return true;
}

void frmRptMeet::cboMeets_Click() {
    if (isLoading || !hasMeets) return;
    // With no item selected the index is -1 and the lookup gives 0, which the next line turns
    // away.
    const qint32 meet = m_meetIds.value(m_ui->cboMeets->currentIndex());
    if (meet <= 0) return;
    // The meet must still be there; otherwise there is no current meet.
    const meets::EntryMeet m = meets::loadEntryMeet(m_ws.database(), meet);
    m_ws.setCurrentMeet(m.Meet == meet ? meet : 0);
}

void frmRptMeet::cboStandards_Click() {
    const bool on = reportwindow::chooseStandard(m_ws, m_ui->cboStandards->currentData().toString());
    m_record.StdName = m_ws.currentStandard();
    m_ui->chkStandards->setEnabled(on);
    // Unticking also fires the toggled signal, which clears chkStandards in the record.
    if (!on) m_ui->chkStandards->setChecked(false);
}

// Takes a snapshot of the controls. A button group or combo without a selection would give -1, so
// those values are raised to 0. The since date is copied even when its box is unticked, so readers
// must test chkSince first.
MeetReportOptions frmRptMeet::options() const {
    MeetReportOptions o;
    o.athlete = m_ws.currentSwimmer();
    o.meet = m_meetIds.value(m_ui->cboMeets->currentIndex());
    // Both flags are needed: eligibility without entry still goes down the results path.
    o.forEntry = forEligibility && forEntry;
    o.SortBy = std::max(0, optSort.selected());
    // Falls back to 0 when none of the other three buttons is checked.
    o.Prelim = m_ui->SSOPrelim__1->isChecked() ? 1 : m_ui->SSOPrelim__2->isChecked() ? 2 : m_ui->SSOPrelim__4->isChecked() ? 4 : 0;
    o.Splits = std::max(0, SSOSplits.selected());
    o.Stroke = std::max(0, m_ui->ComboArray__4->currentIndex());
    o.Distance = std::max(0, m_ui->ComboArray__1->currentIndex());
    o.chkAllAthletes = m_ui->chkAllAthletes->isChecked();
    o.chkIncLeadOffs = m_ui->chkIncLeadOffs->isChecked();
    o.chkSince = m_ui->chkSince->isChecked();
    o.SinceDate = m_ui->SSDateSince->date();
    o.chkImprove = m_ui->chkImprove->isChecked();
    o.improveMeetType = m_ui->CSCboMeetType->currentData().toString();
    // A tick on a disabled box does not count, so standards are used only while one is current.
    o.chkStandards = m_ui->chkStandards->isChecked() && m_ui->chkStandards->isEnabled();
    // The standard chosen in the window is the workspace's current one.
    o.standard = m_ws.standard();
    o.chkActual = m_ui->chkActual->isChecked();
    o.chkNoTimes = m_ui->chkNoTimes->isChecked();
    o.chkShowConversion = m_ui->chkShowConversion->isChecked();
    return o;
}

void frmRptMeet::SSCPrint_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // Disabled for the whole run because the fill processes events: a second click could otherwise
    // start another run inside the first.
    SSCPrint.setEnabled(false);
    PrintMeetReports();
    SSCPrint.setEnabled(true);
}

void frmRptMeet::showWait(bool on) {
    m_ui->buttonStack->setCurrentWidget(on ? m_ui->waitPage : m_ui->buttonPage);
    reportwindow::showWait(m_ui->SSPWait, m_ui->SSPWaitBar, m_ui->SSPInfo, on);
}

// Answers false for each run that stops before the report is started, and otherwise what the
// report run answers.
bool frmRptMeet::PrintMeetReports() {
    if (!m_ws.isOpen()) return false;
    Session& s = m_ws.session();
    db::Database* reports = basSetup::ReportTablesForRun(s);
    if (!reports) return false;
    // The options are read once, before events are processed, so changing a control during the
    // fill does not alter this run.
    MeetReportOptions o = options();
    const QString meetText = m_ui->cboMeets->currentText();
    // The meet copy and the header line below read the workspace's current meet, not o.meet, so
    // the two have to agree first.
    if (o.meet > 0 && m_ws.currentMeet() != o.meet) m_ws.setCurrentMeet(o.meet);
    if (o.meet <= 0 && o.forEntry) {
        MsgBox(QStringLiteral("No meet found."));
        MsgBox(QStringLiteral("There are no entries for the selected meet: ") + meetText);
        return false;
    }
    // Cleared so that a cancel left over from an earlier run does not stop this one.
    cancelPrint = false;
    FillProgress progress;
    progress.progress = [this](int p) {
        m_ui->SSPWaitBar->setValue(p);
        QApplication::processEvents();
    };
    progress.cancelled = [this] {
        // Lets a waiting click on the cancel button, and its question, be handled before the flag
        // is read. The flag is cleared as it is read, so one "Yes" is reported once.
        QApplication::processEvents();
        const bool c = cancelPrint;
        cancelPrint = false;
        return c;
    };
    showWait(true);
    // The build up to the run: a message to show, or the titles to print with.
    struct Built {
        // Any text here, even a single blank, means the report is not run.
        QString message;
        MeetReportTitles titles;
        // A shared pointer, because the same rows go both to the resolver and to the later write
        // of the table.
        std::shared_ptr<RmeetiRows> rows = std::make_shared<RmeetiRows>(); // what the fill wrote, for the run
    };
    // There are three endings: no value after an error, a message when the build stopped, or
    // titles when the report can run.
    const std::optional<Built> built = basErrors::guarded(
        QStringLiteral("frmRptMeet.PrintMeetReports"),
        [&]() -> std::optional<Built> {
            Built b;
            b.rows->setTableLater(true); // the run reads them here; RMEETI is written once it shows
            basReport::ReportMeetInfo info;
            if (!basReport::CopyMeetToReports(s, m_ws.currentMeet(), info)) {
                b.message = QStringLiteral("Meet Information not found.");
                return b;
            }
            int rows = 0;
            if (!o.forEntry) {
                // The window ranking is set up only for a ticked and valid date, and before the
                // results are loaded.
                if (o.chkSince && o.SinceDate.isValid()) {
                    // Every member of the window ranking is set on each use.
                    results::WindowRankSettings w;
                    w.noDate = s.gNoDate;
                    w.since = o.SinceDate;
                    w.until = s.gNoDate;
                    w.useLeadOff = s.gUseLeadOff;
                    results::AddTRank(m_ws.database(), w);
                }
                const Query q = GetMeetResults(s, o);
                b.titles = GetResultTitles(o);
                // Checked before the fill, so a missing template is reported without the wait.
                if (!QFile::exists(reportwindow::reportPath(b.titles.reportFile))) {
                    b.message = QStringLiteral("Report File Not Found.");
                    return b;
                }
                const FillResult r =
                    LoadReportTableIndResults(m_ws.database(), *reports, s, o, q, progress, &rows, b.rows.get());
                // A fill that finished with no rows names the meet; one that did not finish, as
                // after a cancel, gets the general message below.
                if (r == FillResult::Done && rows == 0) {
                    b.message = QStringLiteral("No results to report for '") + meetText + QStringLiteral("'.");
                    return b;
                }
                if (r != FillResult::Done) {
                    b.message = QStringLiteral("No Results to Report.");
                    return b;
                }
            } else {
                const Query q = GetMeetEntries(o);
                b.titles = GetEntryTitles(o);
                const FillResult r =
                    LoadReportTableEntries(m_ws.database(), *reports, s, o, q, progress, &rows, b.rows.get());
                if (r == FillResult::Done && rows == 0) {
                    b.message = QStringLiteral("There are no entries for the selected meet: ") + meetText;
                    return b;
                }
                if (r != FillResult::Done || !QFile::exists(reportwindow::reportPath(b.titles.reportFile))) {
                    // The blank stops the run without a message box: it is not empty, so no report
                    // follows, but it trims to nothing, so nothing is shown.
                    b.message = QStringLiteral(" ");
                    return b;
                }
                // Only the entries report copies the team, and only once there are rows to print.
                basReport::CopyTeamToReports(s);
            }
            // Written last for both kinds of report, because it needs the titles chosen in the
            // branches above.
            basReport::FillReportHeader(s, b.titles.reportTitle, MeetSortCode(s, o), QString(),
                                        basReport::GetMeetHeaderLine(s, m_ws.currentMeet()), MeetMiscLine(o), GetDateLine(o));
            return b;
        },
        []() -> std::optional<Built> { return std::nullopt; });
    // Placed outside the guarded part, so the buttons return after an error as well. It also comes
    // before the message box, which then does not appear over a wait bar.
    showWait(false);
    if (!built) return false;
    if (!built->message.isEmpty()) {
        if (!built->message.trimmed().isEmpty()) MsgBox(built->message);
        return false;
    }
    // The group header and entry flags are passed as 1 or 0. The rows go in twice: once for the
    // report to read and once to be written to the table later.
    return basReport::RunCrystalReport(s, m_ws.reportRunner(), reportwindow::reportPath(built->titles.reportFile),
                                       QString(), built->titles.windowTitle, built->titles.groupHeader ? 1 : 0,
                                       o.forEntry ? 1 : 0, built->titles.groupMode, KeptRowsResolver(s, built->rows),
                                       WriteTableLater(s, built->rows, QStringLiteral("frmRptMeet.PrintMeetReports")));
}

void frmRptMeet::cmdCancelPrint_Click() {
    // Only sets the flag; the fill stops when it next asks whether it was cancelled. Answering
    // "No" lets it go on.
    if (reportwindow::confirmCancel()) cancelPrint = true;
}

} // namespace kvr
