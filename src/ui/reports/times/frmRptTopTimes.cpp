/*
 * Runs the options window for the top-times report and prints it. Most control changes are written
 * straight into m_record, the record that gets memorised, while the report itself is built from
 * options(), which reads the controls again at print time. The constructor fills the lists with
 * isLoading set, then connects the handlers, clears the flag and applies either a memorised record
 * or the user's favourites. Printing checks for a course, collects the options, builds the rows
 * with progress and cancel polling, writes the header and hands everything to the report runner.
 */
#include "ui/reports/times/frmRptTopTimes.h"

#include "core/schema/ReportTables.h"
#include "ui/reports/frmRptSaveCustom.h"

#include "ui_frmRptTopTimes.h"

#include "core/schema/ReportTables.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/meets/Entries.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/reports/engine/ReportText.h"
#include "core/reports/times/RmeetiRow.h"
#include "core/services/Workspace.h"
#include "platform/base/Error.h"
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

// The order here matters: lists are filled and the current meet is applied first, most signals are
// connected after that, and saved settings come last. The handlers that keep the controls
// consistent therefore stay quiet during the fill but react normally when saved settings are put
// in.
frmRptTopTimes::frmRptTopTimes(Workspace& ws, const ReportOptionsRecord* fromCustom, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmRptTopTimes>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    setObjectName(QStringLiteral("frmRptTopTimes"));
    // A fresh window starts from the session's record, cleared but for the name and sex of the
    // memorised report last run and the two dates.
    m_record = ws.session().CustomReportOptions;
    ResetCustomReportOptions(m_record);
    SSOCourse = OptionArray::find(this, QStringLiteral("SSOCourse"));
    SSOPrelim = OptionArray::find(this, QStringLiteral("SSOPrelim"));
    SSOSplits = OptionArray::find(this, QStringLiteral("SSOSplits"));
    optSort = OptionArray::find(this, QStringLiteral("optSort"));
    optImprove = OptionArray::find(this, QStringLiteral("optImprove"));
    SSCPrint = ButtonArray::find(this, QStringLiteral("SSCPrint"), [this](int i) { SSCPrint_Click(i); });
    SSCPrint.setDefault(0); // Enter creates the report
    SSOPrelim.select(0);
    SSOSplits.select(0);
    optSort.select(0);
    m_ui->SSPInfo->setVisible(false);
    m_ui->SSPWait->setVisible(false);
    // The building notice and bar keep their room while hidden, so a build does not make the window taller.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->SSPInfo), static_cast<QWidget*>(m_ui->SSPWait)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    m_ui->SSPInfo->setAlignment(Qt::AlignCenter);
    // Memorise: the ticked dates go into the record, then the record is saved under a name.
    connect(m_ui->cmdSaveRpt, &QPushButton::clicked, this, [this] {
        if (m_ui->chkSince->isChecked() && m_ui->SSDateSince->hasDate()) m_record.SinceDate = m_ui->SSDateSince->date();
        if (m_ui->chkUntil->isChecked() && m_ui->SSDateUntil->hasDate()) m_record.UntilDate = m_ui->SSDateUntil->date();
        frmRptSaveCustom save(m_ws, basReport::TypeTopTimes, m_record, this);
        save.exec();
    });

    // Load.
    isLoading = true;
    savedTopN = 1;
    m_ui->CSSpinTopN->setValue(1);
    m_meetIds = reportwindow::loadMeets(ws, m_ui->cboMeets, true);
    reportwindow::loadMeetTypes(ws, m_ui->CSCboMeetType);
    reportwindow::loadStrokeAndDistance(ws, m_ui->ComboArray__4, m_ui->ComboArray__1);
    // These controls start disabled by hand because the boxes that govern them start unticked and
    // their handlers return early while isLoading is set. Each one is opened later by its own
    // handler, such as chkSince_Click for the date box.
    m_ui->SSDateSince->setEnabled(false);
    m_ui->SSDateUntil->setEnabled(false);
    m_ui->chkChronological->setEnabled(false);
    m_ui->vsIndexTabDates->setTabEnabled(1, false);
    for (int i = 0; i < optImprove.size(); ++i) optImprove[i]->setEnabled(false);
    m_ui->chkImprove->setEnabled(false);
    m_ui->chkNT->setEnabled(false);

    connect(m_ui->cboMeets, &QComboBox::currentIndexChanged, this, [this] { cboMeets_Click(); });
    // The current meet is chosen in the list (its selection applies the one-meet rules once).
    const qint32 current = ws.currentMeet();
    // Positions in m_meetIds match positions in the combo box, with entry 0 standing for all
    // meets. A current meet that is not in the list gives -1 and is treated like no current meet.
    // In that case cboMeets_Click is called directly, since selecting an index that is already
    // current emits no signal.
    const int currentIndex = current > 0 ? int(m_meetIds.indexOf(current)) : -1;
    if (currentIndex > 0) m_ui->cboMeets->setCurrentIndex(currentIndex);
    else cboMeets_Click();
    fillStandardsCombo(m_ui->cboStandards, ws, ws.currentStandard());
    if (m_ui->cboStandards->count() <= 1) {
        m_ui->chkStandards->setEnabled(false);
        m_ui->cboStandards->setEnabled(false);
    } else {
        // Called by hand because the activated signal is connected further down and, in Qt, fires
        // only when the user picks an entry, not when code sets one. While isLoading is set, the
        // call settles the standard and its check box but leaves m_record alone.
        cboStandards_Click();
    }
    // Must be cleared before the saved settings are applied below. applyCustom depends on handlers
    // such as chkSince_Click and chkChronological_Click to enable the dependent controls, and they
    // do nothing while the flag is set.
    isLoading = false;

    connect(m_ui->cboStandards, &QComboBox::activated, this, [this] { cboStandards_Click(); });
    connect(m_ui->chkSince, &QCheckBox::toggled, this, [this] { chkSince_Click(); });
    connect(m_ui->chkUntil, &QCheckBox::toggled, this, [this] { chkUntil_Click(); });
    connect(m_ui->chkChronological, &QCheckBox::toggled, this, [this] { chkChronological_Click(); });
    connect(optImprove.group(), &QButtonGroup::idClicked, this, [this](int i) { optImprove_Click(i); });
    connect(m_ui->CSSpinTopN, &QSpinBox::valueChanged, this, [this] { CSSpinTopN_Change(); });
    connect(m_ui->ComboArray__4, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!isLoading) m_record.Stroke = i;
    });
    connect(m_ui->ComboArray__1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!isLoading) m_record.Distance = i;
    });
    connect(m_ui->CSCboMeetType, &QComboBox::currentIndexChanged, this, [this] {
        if (!isLoading) m_record.MeetType = m_ui->CSCboMeetType->currentData().toString();
    });
    connect(m_ui->SSDateSince, &DateBox::dateChanged, this, [this] {
        if (m_ui->SSDateSince->hasDate()) m_record.SinceDate = m_ui->SSDateSince->date();
    });
    connect(m_ui->SSDateUntil, &DateBox::dateChanged, this, [this] {
        if (m_ui->SSDateUntil->hasDate()) m_record.UntilDate = m_ui->SSDateUntil->date();
    });
    connect(SSOCourse.group(), &QButtonGroup::idClicked, this, [this](int i) { m_record.Course = i; });
    connect(SSOPrelim.group(), &QButtonGroup::idClicked, this, [this](int i) {
        if (!isLoading) m_record.Prelim = i;
    });
    connect(SSOSplits.group(), &QButtonGroup::idClicked, this, [this](int i) {
        if (!isLoading) m_record.Splits = i;
    });
    connect(optSort.group(), &QButtonGroup::idClicked, this, [this](int i) {
        if (!isLoading) m_record.SortBy = i;
    });
    connect(m_ui->chkStandards, &QCheckBox::toggled, this, [this](bool on) {
        if (!isLoading) m_record.chkStandards = on;
    });
    connect(m_ui->chkGoals, &QCheckBox::toggled, this, [this](bool on) { m_record.chkGoals = on; });
    connect(m_ui->chkComments, &QCheckBox::toggled, this, [this](bool on) { m_record.chkComments = on; });
    connect(m_ui->cmdCancelPrint, &QPushButton::clicked, this, [this] { cmdCancelPrint_Click(); });

    if (fromCustom) {
        // A memorised report is of all meets: "All Meets" is chosen before its settings go into
        // the controls, so that the rules of a current meet leave its course and Top N alone.
        m_ui->cboMeets->setCurrentIndex(0);
        // The whole record is copied first, so fields that no control change touches are carried
        // over too. applyCustom then reads from the caller's record, because the handlers it
        // triggers write into m_record as the controls change.
        m_record = *fromCustom;
        applyCustom(*fromCustom);
    } else {
        applyFavourite();
    }
    // Set after both branches, since either one replaces the record's contents. The record then
    // names the workspace's current standard, which is also where options() takes the standard
    // from.
    m_record.StdName = ws.currentStandard();
    new ChildWindow(this, &ws);
}

// Defaulted here rather than in the header because the unique_ptr member needs the complete Ui
// type to delete it, and the header only forward-declares that type.
frmRptTopTimes::~frmRptTopTimes() = default;

// Resets the record and then overlays the favourite course and meet type, provided a favourite is
// set at all. It runs after loading, so the course already shown has to be read back from the
// option group once the reset has cleared the record.
void frmRptTopTimes::applyFavourite() {
    const Session& s = m_ws.session();
    ResetCustomReportOptions(m_record);
    // The course shown chosen (a current meet's) is the one used; none when none is shown.
    m_record.Course = SSOCourse.selected();
    if (s.gFavorite.isEmpty()) return;
    if (!s.gFavCourse.isEmpty()) {
        // Only the first letter counts, in either case: Y selects option 0, S option 1 and
        // anything else option 2. So "yards" gives 0 and "L" gives 2.
        const QChar c = s.gFavCourse.at(0).toUpper();
        const int i = c == QLatin1Char('Y') ? 0 : c == QLatin1Char('S') ? 1 : 2;
        SSOCourse.select(i);
        m_record.Course = i;
    }
    const QString type = s.gFavMeetType.trimmed();
    if (!type.isEmpty()) {
        // Compares only as many leading characters of each entry as the favourite has, so a
        // favourite of "Reg" would match an entry "Regional". The comparison is case-sensitive and
        // the first match wins; with no match the list and the record stay as they are.
        for (int i = 0; i < m_ui->CSCboMeetType->count(); ++i)
            if (m_ui->CSCboMeetType->itemText(i).left(int(type.size())).trimmed() == type) {
                m_ui->CSCboMeetType->setCurrentIndex(i);
                m_record.MeetType = m_ui->CSCboMeetType->currentData().toString();
                break;
            }
    }
}

// Puts a memorised record into the controls. Setting a check box or list here raises the same
// signals as a user's change, so the order of the steps decides which value survives.
void frmRptTopTimes::applyCustom(const ReportOptionsRecord& r) {
    // The controls shared with the meet report window.
    SSOPrelim.select(r.Prelim);
    reportwindow::loadSharedOptions(m_ws, r, {SSOSplits, m_ui->ComboArray__1, m_ui->ComboArray__4, m_ui->chkStandards,
                                              m_ui->cboStandards, m_ui->chkSince, m_ui->SSDateSince});
    // The top-times controls.
    const int topN = r.TopN;
    optSort.select(r.SortBy);
    if (r.Course != -1) SSOCourse.select(r.Course);
    m_ui->chkUntil->setChecked(r.chkUntil);
    if (r.chkUntil && r.UntilDate.isValid()) m_ui->SSDateUntil->setDate(r.UntilDate);
    m_ui->chkChronological->setChecked(r.chkChronological);
    // The improvement choice is restored only together with chronological order, because options()
    // ignores it otherwise. A stored -1 or an index beyond the group leaves no option chosen. The
    // handler is called directly, as Qt's idClicked answers clicks and not checks made by code.
    if (r.chkImprove >= 0 && r.chkImprove < optImprove.size() && r.chkChronological) {
        optImprove.select(r.chkImprove);
        optImprove_Click(r.chkImprove);
    }
    // Top N goes in last because the chronological and improvement handlers above force the spin
    // box to 0 or 1, which also overwrites m_record.TopN. The record is set explicitly as well: if
    // the spin box already shows this value, setValue emits no signal.
    m_record.TopN = topN;
    m_ui->CSSpinTopN->setValue(topN);
    // Looks the type up by its stored data rather than its visible text, ignoring case. When
    // nothing matches, the current choice stays.
    const int t = m_ui->CSCboMeetType->findData(r.MeetType, Qt::UserRole, Qt::MatchFixedString);
    if (t >= 0) m_ui->CSCboMeetType->setCurrentIndex(t);
    m_ui->chkGoals->setChecked(r.chkGoals);
    m_ui->chkComments->setChecked(r.chkComments);
}

void frmRptTopTimes::setCourseOptionsAllEnabled() {
    for (int i = 0; i < SSOCourse.size(); ++i) SSOCourse[i]->setEnabled(true);
}

// Switches between the rules for all meets and for one meet. With all meets, the filters are open
// and no course is chosen, so the user has to pick one before printing. With one meet, date window
// and meet type do not apply, and the course comes from the meet itself.
void frmRptTopTimes::cboMeets_Click() {
    const int index = m_ui->cboMeets->currentIndex();
    const qint32 meet = index > 0 ? m_meetIds.value(index) : 0;
    // An exclusive button group refuses to let its checked button be unchecked, so exclusivity is
    // lifted while the choices are cleared and restored at the end.
    SSOCourse.group()->setExclusive(false);
    if (meet == 0) {
        m_ui->CSSpinTopN->setEnabled(true);
        m_ui->CSSpinTopN->setValue(savedTopN);
        m_ui->chkSince->setEnabled(true);
        m_ui->chkUntil->setEnabled(true);
        m_ui->CSCboMeetType->setEnabled(true);
        setCourseOptionsAllEnabled();
        for (int i = 0; i < SSOCourse.size(); ++i) SSOCourse[i]->setChecked(false);
        // No course option is shown chosen, so none is used.
        if (!isLoading) m_record.Course = -1;
    } else {
        savedTopN = m_ui->CSSpinTopN->value();
        m_ui->CSSpinTopN->setValue(0);
        m_ui->CSSpinTopN->setEnabled(false);
        m_ui->chkSince->setChecked(false);
        m_ui->chkUntil->setChecked(false);
        m_ui->chkSince->setEnabled(false);
        m_ui->chkUntil->setEnabled(false);
        m_ui->CSCboMeetType->setCurrentIndex(0);
        m_ui->CSCboMeetType->setEnabled(false);
        int k = 0;
        if (m_ws.isOpen()) {
            const meets::EntryMeet m = meets::loadEntryMeet(m_ws.database(), meet);
            // The first letter of the meet's course picks the option: S gives 1, L gives 2, and
            // anything else, or a workspace that is not open, gives 0.
            const QString letter = m.mMeetCourse.left(1).toUpper();
            k = letter == QLatin1String("S") ? 1 : letter == QLatin1String("L") ? 2 : 0;
        }
        for (int i = 0; i < SSOCourse.size(); ++i) {
            SSOCourse[i]->setChecked(false);
            // Leaves just options 3 to 5 enabled; the meet's own course is added back below. For a
            // meet with course "S", options 1, 3, 4 and 5 can be chosen and option 1 is checked.
            SSOCourse[i]->setEnabled(!(i <= 2 || i >= 6));
        }
        SSOCourse[k]->setEnabled(true);
        SSOCourse[k]->setChecked(true);
        m_record.Course = k;
    }
    SSOCourse.group()->setExclusive(true);
}

void frmRptTopTimes::cboStandards_Click() {
    const bool on = reportwindow::chooseStandard(m_ws, m_ui->cboStandards->currentData().toString());
    // When no usable standard results, the box is both unticked and disabled, so options() cannot
    // ask for standards.
    if (!on) m_ui->chkStandards->setChecked(false);
    m_ui->chkStandards->setEnabled(on);
    if (!isLoading) m_record.StdName = m_ws.currentStandard();
}

void frmRptTopTimes::chkSince_Click() {
    if (isLoading) return;
    const bool on = m_ui->chkSince->isChecked();
    m_ui->SSDateSince->setEnabled(on);
    m_ui->chkChronological->setEnabled(on);
    // Chronological order needs a start date. Unticking it here also runs chkChronological_Click
    // through the toggled signal, which clears the improvement options, so the state read on the
    // next line is already the new one.
    if (!on) m_ui->chkChronological->setChecked(false);
    const bool both = on && m_ui->chkChronological->isChecked();
    optImprove[0]->setEnabled(both);
    optImprove[1]->setEnabled(both);
    m_record.chkSince = on;
}

void frmRptTopTimes::chkUntil_Click() {
    if (isLoading) return;
    m_ui->SSDateUntil->setEnabled(m_ui->chkUntil->isChecked());
    m_record.chkUntil = m_ui->chkUntil->isChecked();
}

void frmRptTopTimes::chkChronological_Click() {
    if (isLoading) return;
    const bool on = m_ui->chkChronological->isChecked();
    m_ui->vsIndexTabDates->setTabEnabled(1, on);
    for (int i = 0; i < optImprove.size(); ++i) optImprove[i]->setEnabled(on);
    m_ui->chkImprove->setEnabled(on);
    if (!on) {
        // As with the course options, the group must stop being exclusive for a moment, or the
        // checked option could not be cleared.
        optImprove.group()->setExclusive(false);
        for (int i = 0; i < optImprove.size(); ++i) optImprove[i]->setChecked(false);
        optImprove.group()->setExclusive(true);
    }
    m_ui->CSSpinTopN->setEnabled(!on);
    // Chronological lists work with a Top N of 0, so the value is forced and the spin box locked.
    // The change reaches CSSpinTopN_Change, which updates the record and makes the NT box
    // available.
    if (on) m_ui->CSSpinTopN->setValue(0);
    m_record.chkChronological = on;
}

void frmRptTopTimes::optImprove_Click(int i) {
    if (isLoading) return;
    // In the record, chkImprove holds the index of the chosen improvement option, not the state of
    // the check box with the same name. In TopTimesOptions the two are separate, as optImprove and
    // chkImprove.
    m_record.chkImprove = i;
    m_ui->chkImprove->setEnabled(i == 0);
    if (i == 0) m_ui->CSSpinTopN->setValue(0);
    else if (i == 1) {
        m_ui->chkImprove->setChecked(false);
        m_ui->CSSpinTopN->setValue(0);
    } else if (i == 2) {
        // Option 2 implies the improvement tick and a Top N of 1. The tick is set while its box is
        // disabled, which is why options() reads chkImprove without testing whether it is enabled.
        m_ui->chkImprove->setChecked(true);
        m_ui->CSSpinTopN->setValue(1);
        m_ui->CSSpinTopN->setEnabled(false);
    }
}

void frmRptTopTimes::CSSpinTopN_Change() {
    if (isLoading) return;
    m_record.TopN = m_ui->CSSpinTopN->value();
    // The NT choice is available only with a Top N of 0. The box keeps its tick when disabled, so
    // a change from 0 to 3 leaves it ticked but without effect in options().
    m_ui->chkNT->setEnabled(m_record.TopN == 0);
}

TopTimesOptions frmRptTopTimes::options() const {
    TopTimesOptions o;
    o.swimmer = m_ws.swimmer();
    const int index = m_ui->cboMeets->currentIndex();
    o.meet = index > 0 ? m_meetIds.value(index) : 0;
    // -1 means that no course is chosen; SSCPrint_Click relies on this to refuse the report.
    o.Course = SSOCourse.selected() >= 0 ? m_record.Course : -1;
    // With nothing selected, the index is -1; the lower bound turns that into option 0. The same
    // applies to the other groups and to an empty stroke or distance list.
    o.Prelim = std::max(0, SSOPrelim.selected());
    o.Splits = std::max(0, SSOSplits.selected());
    o.SortBy = std::max(0, optSort.selected());
    o.Stroke = std::max(0, m_ui->ComboArray__4->currentIndex());
    o.Distance = std::max(0, m_ui->ComboArray__1->currentIndex());
    o.MeetType = m_ui->CSCboMeetType->currentData().toString();
    o.chkSince = m_ui->chkSince->isChecked();
    o.SinceDate = m_ui->SSDateSince->date();
    o.chkUntil = m_ui->chkUntil->isChecked();
    o.UntilDate = m_ui->SSDateUntil->date();
    o.chkChronological = m_ui->chkChronological->isChecked();
    // Improvement counts only in chronological order; otherwise -1 says that none is chosen.
    o.optImprove = o.chkChronological ? optImprove.selected() : -1;
    o.chkImprove = m_ui->chkImprove->isChecked();
    o.TopN = m_ui->CSSpinTopN->value();
    o.chkNT = m_ui->chkNT->isChecked() && m_ui->chkNT->isEnabled();
    o.chkGoals = m_ui->chkGoals->isChecked();
    o.chkComments = m_ui->chkComments->isChecked();
    o.chkStandards = m_ui->chkStandards->isChecked() && m_ui->chkStandards->isEnabled();
    // The standard chosen in the window is the workspace's current one.
    o.standard = m_ws.standard();
    return o;
}

void frmRptTopTimes::SSCPrint_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (options().Course < 0) {
        MsgBox(QStringLiteral("Please select a course.\r\rHELP:  From the opening form, click on Set-up then "
                              "Favorite-Filters\r     to establish a default Course."));
        return;
    }
    // The build calls processEvents, so clicks are still handled while it runs. Disabling these
    // buttons prevents a second build from starting inside the first, while the cancel button,
    // which is not in this array, keeps working.
    SSCPrint.setEnabled(false);
    PrintTTReport();
    SSCPrint.setEnabled(true);
}

void frmRptTopTimes::showWait(bool on) {
    reportwindow::showWait(m_ui->SSPWait, m_ui->SSPWaitBar, m_ui->SSPInfo, on);
}

// Works in stages, each returning false to stop the run: report file, database and report tables,
// build, header, and finally the report itself. The options are taken once at the start, so
// control changes made during the build do not affect it.
bool frmRptTopTimes::PrintTTReport() {
    const TopTimesOptions o = options();
    Session& s = m_ws.session();
    const QString file = reportwindow::reportPath(GetTTReportTitles(o).reportFile);
    if (!QFile::exists(file)) {
        MsgBox(QStringLiteral("Report File Not Found."));
        MsgBox(QStringLiteral("Report file not found"));
        return false;
    }
    if (!m_ws.isOpen()) return false;
    db::Database* reports = basSetup::ReportTablesForRun(s);
    if (!reports) return false;
    // A single chosen meet becomes the workspace's current one before the build, because the
    // header code below falls back to the current meet for its meet line.
    if (o.meet > 0) m_ws.setCurrentMeet(o.meet);
    // Clears a cancel left over from an earlier run, which would otherwise stop this build at its
    // first check.
    cancelPrint = false;
    showWait(true);
    // Must outlive the build, since progress keeps a pointer to it.
    reportwindow::WaitPanels panels(m_ui->SSPWaitBar, m_ui->SSPInfo);
    FillProgress progress;
    progress.filter = &panels;
    progress.progress = [this](int p) {
        m_ui->SSPWaitBar->setValue(p);
        QApplication::processEvents();
    };
    // Events are processed first so that a waiting click on cancel can set the flag. Reading it
    // also clears it, so one confirmed cancel is reported once and the next check returns false
    // unless the user cancels again.
    progress.cancelled = [this] {
        QApplication::processEvents();
        const bool c = cancelPrint;
        cancelPrint = false;
        return c;
    };
    std::optional<TopTimesBuild> built = basErrors::guarded(
        QStringLiteral("frmRptTopTimes.PrintTTReport"),
        [&]() -> std::optional<TopTimesBuild> {
            return BuildTopTimes(m_ws.database(), *reports, s, o, progress, true);
        },
        []() -> std::optional<TopTimesBuild> { return std::nullopt; });
    // An empty result is the fallback of the guarded call and carries no message to show. A build
    // that ran but has nothing to print comes back with a status other than Ready and its own
    // message, handled below.
    if (!built) {
        showWait(false);
        return false;
    }
    const TopTimesBuild& build = *built;
    showWait(false);
    if (build.status != TopTimesBuild::Ready) {
        MsgBox(build.message);
        if (!build.followUp.isEmpty()) MsgBox(build.followUp);
        return false;
    }
    const bool header = basErrors::guarded(
        QStringLiteral("frmRptTopTimes.PrintTTReport"),
        [&] {
            QString meetLine = build.titles.dateLine;
            // The date line from the report titles takes precedence; the current meet's line is
            // used only when that is empty.
            if (meetLine.isEmpty()) meetLine = basReport::GetMeetHeaderLine(s, m_ws.currentMeet());
            basReport::FillReportHeader(s, build.titles.titleLine, build.optionCode, QString(), meetLine,
                                        build.miscLine, QString());
            return true;
        },
        [] { return false; });
    if (!header) return false;
    // The report takes the rows the fill kept from memory; RMEETI is written once its first page shows.
    return basReport::RunCrystalReport(s, m_ws.reportRunner(), file, QString(), build.titles.reportTitle, 0, 0, 0,
                                       KeptRowsResolver(s, build.rows),
                                       WriteTableLater(s, build.rows, QStringLiteral("frmRptTopTimes.PrintTTReport")));
}

// Runs from within the build's own event processing, so it only raises a flag after the user
// confirms. The build stops when it next asks the cancelled callback, not at once.
void frmRptTopTimes::cmdCancelPrint_Click() {
    if (reportwindow::confirmCancel()) cancelPrint = true;
}

} // namespace kvr
