/*
 * Collects a statistics type, units, cycle length, date range and users, and runs the statistics
 * report from them. showStats builds the window, and Activate turns back when there are no
 * workouts or else loads the users and code lists before the modal run. The type buttons control
 * which unit frames are visible, and an event filter checks the days box as it loses the focus.
 * The choices pass through statsChoices in the session: the constructor restores them, and OK and
 * the destructor store them, so the workspace must outlive the window.
 */
#include "ui/workouts/frmWorkoutRptStats.h"

#include "core/schema/ReportTables.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "core/workouts/reports/WorkoutReportSetup.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutReportControls.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui_frmWorkoutRptStats.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace kvr {

frmWorkoutRptStats::frmWorkoutRptStats(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutRptStats) {
    m_ui->setupUi(this);
    nameArrays(this);
    optGroupAll = m_ui->optGroup__0;
    optGroupSelected = m_ui->optGroup__5;
    cmdGrpSubGrp = m_ui->cmdGrpSubGrp__5;
    wireReportUsers(optGroupSelected, cmdGrpSubGrp, [this] { cmdGrpSubGrp_Click(); });
    // The index is the report type: request casts it to StatType and the session keeps it as a
    // number, so the order here must match that enum.
    QRadioButton* const types[5] = {m_ui->optStatType__0, m_ui->optStatType__1, m_ui->optStatType__2,
                                    m_ui->optStatType__3, m_ui->optStatType__4};
    for (int i = 0; i < 5; ++i) {
        optStatType[i] = types[i];
        // toggled, unlike clicked, also fires when restoreChoices checks a button from code. A
        // change of type fires it for the button going off and the one coming on; ShowStatsFrames
        // works from the current state, so the repeat does no harm.
        connect(optStatType[i], &QRadioButton::toggled, this, [this] { ShowStatsFrames(); });
    }
    fraCourse = m_ui->fraLogBook__3;
    fraData = m_ui->fraLogBook__4;
    optCourse[0] = m_ui->optCourse__0;
    optCourse[1] = m_ui->optCourse__1;
    optYardMinute[0] = m_ui->optYardMinute__0;
    optYardMinute[1] = m_ui->optYardMinute__1;
    txtDays = m_ui->txtDays;
    // The pattern limits typing to six digits or spaces and allows an empty box. Whether the
    // number is in range is left to txtDays_LostFocus.
    txtDays->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,6}")), txtDays));
    txtDays->installEventFilter(this);
    SSDateWkOut[0] = m_ui->SSDateWkOut__0;
    SSDateWkOut[1] = m_ui->SSDateWkOut__1;
    for (DateBox* box : SSDateWkOut) box->setRange(basDKUtil::kFirstWorkoutDate, basDKUtil::kLastWorkoutDate);
    // The range starts as the 90 days up to today; restoreChoices replaces it when choices were
    // kept.
    SSDateWkOut[0]->setDate(QDate::currentDate().addDays(-90));
    SSDateWkOut[1]->setDate(QDate::currentDate());
    cmdOK = m_ui->cmdOK;
    cmdCancel = m_ui->cmdCancel;
    wireReportButtons(this, cmdOK, cmdCancel, [this] { cmdOK_Click(); });
    restoreChoices();
    // Called directly because no toggled signal comes when nothing was kept or the restored type
    // was already checked.
    ShowStatsFrames();
    startsAt(txtDays);
}

// The child widgets still exist at this point, so the controls can be read for the last time.
frmWorkoutRptStats::~frmWorkoutRptStats() {
    keepChoices();
}

bool frmWorkoutRptStats::Activate() {
    Session& s = m_ws.session();
    db::Database& db = m_ws.database();
    if (basDKReports::LoadWorkoutSpan(db).count == 0) {
        MsgBox(QStringLiteral("No daily workouts have been created yet."), mb::OKOnly);
        return false;
    }
    basDKReports::LoadReportUsers(db, s, m_users);
    basDKUtil::gLoadDKEnergyArray(db, s);
    basDKUtil::gLoadDKWorkStrokeArray(db, s);
    ShowStatsFrames();
    return true;
}

void frmWorkoutRptStats::showStats(Workspace& ws, QWidget* parent) {
    if (!ws.isOpen()) return;
    frmWorkoutRptStats window(ws, parent);
    if (!window.Activate()) return;
    window.exec();
}

void frmWorkoutRptStats::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.5f, 0.4f);
}

void frmWorkoutRptStats::ShowStatsFrames() {
    if (!fraCourse || !fraData) return; // still being built
    for (int i = 0; i < 5; ++i) {
        if (!optStatType[i]) return;
        QPalette p = optStatType[i]->palette();
        p.setColor(QPalette::WindowText, optStatType[i]->isChecked() ? QColor(255, 0, 0) : QColor(0, 0, 255));
        optStatType[i]->setPalette(p);
    }
    // Type 4 hides both frames, type 3 leaves only the course frame, and types 0 to 2 show both.
    const bool stress = optStatType[4]->isChecked();
    const bool distance = optStatType[3]->isChecked();
    fraCourse->setVisible(!stress);
    fraData->setVisible(!stress && !distance);
}

void frmWorkoutRptStats::cmdGrpSubGrp_Click() {
    chooseReportUsers(m_ws, optGroupSelected, m_users, this);
}

bool frmWorkoutRptStats::txtDays_LostFocus() {
    if (basDKReports::IsValidCycleDays(basDKReports::CycleDaysOf(txtDays->text()))) return true;
    MsgBox(QStringLiteral("Invalid number for days"), mb::OKOnly);
    txtDays->setFocus();
    return false;
}

// Hiding the dialog takes the focus from the days box, and that FocusOut would bring up the
// message for a window being left. The flag holds the check back during the base call and is
// lowered afterwards, so the check works if the window is shown again.
void frmWorkoutRptStats::reject() {
    m_closing = true;
    QDialog::reject();
    m_closing = false;
}

bool frmWorkoutRptStats::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDays && event->type() == QEvent::FocusIn) txtDays->selectAll();
    // Pressing the mouse on Cancel can move the focus before the click reaches reject and sets
    // m_closing, so the pointer's position is tested as well. isVisible leaves out focus changes
    // while the window is hidden.
    if (watched == txtDays && event->type() == QEvent::FocusOut && isVisible() && !m_closing && !cmdCancel->underMouse())
        txtDays_LostFocus();
    // The result of the base filter is returned, so the line edit still gets its own focus events.
    return QDialog::eventFilter(watched, event);
}

basDKReports::StatsRequest frmWorkoutRptStats::request() const {
    basDKReports::StatsRequest r;
    // If no button is checked, r.type keeps the value StatsRequest starts with.
    for (int i = 0; i < 5; ++i)
        if (optStatType[i]->isChecked()) r.type = basDKReports::StatType(i);
    // The two pairs are read from opposite ends: yards is the first course button, minutes the
    // second button of its pair. keepChoices and restoreChoices use the same mapping and must
    // change with it.
    r.yards = optCourse[0]->isChecked();
    r.minutes = optYardMinute[1]->isChecked();
    r.startDate = SSDateWkOut[0]->date();
    r.endDate = SSDateWkOut[1]->date();
    r.cycleDays = basDKReports::CycleDaysOf(txtDays->text());
    r.selectedUsers = optGroupSelected->isChecked();
    r.users = m_users;
    return r;
}

bool frmWorkoutRptStats::cmdOK_Click() {
    Session& s = m_ws.session();
    const basDKReports::StatsRequest r = request();
    if (!basDKUtil::RangeDatesRead(SSDateWkOut[0], SSDateWkOut[1])) return false;
    // A work table another program dropped is made again; an unusable file is reported there.
    if (!basSetup::ReportTablesForRun(s)) {
        MsgBox(QStringLiteral("Error in Print Engine"), mb::OKOnly);
        return false;
    }
    // Stored before the run, so a failed report does not lose the choices.
    keepChoices();
    // Too many cycles is mended in the days box.
    const bool tooManyCycles = r.startDate.isValid() && r.endDate.isValid() && r.cycleDays >= 1 &&
                               basDKReports::StatsCycleCount(r.startDate, r.endDate, r.cycleDays) > 53;
    bool printed = false;
    try {
        printed = basDKReports::RunStats(m_ws.database(), *s.gReportsDB, s, m_ws.reportRunner(), r);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()), mb::OKOnly);
    }
    // More than 53 cycles does not stop the run above. It only decides here whether an
    // unsuccessful run sends the user back to the days box.
    if (!printed && tooManyCycles) txtDays->setFocus();
    return printed;
}

void frmWorkoutRptStats::keepChoices() const {
    // The reference gives access to the earlier choices, whose days may be needed below; they are
    // replaced only at the end.
    std::optional<StatsChoices>& kept = m_ws.session().statsChoices;
    StatsChoices c;
    c.selectedUsers = optGroupSelected->isChecked();
    for (int i = 0; i < 5; ++i)
        if (optStatType[i]->isChecked()) c.type = i;
    c.yards = optCourse[0]->isChecked();
    c.minutes = optYardMinute[1]->isChecked();
    // A number of days out of range is not kept: the next showing offers the last good one.
    const bool goodDays = basDKReports::IsValidCycleDays(basDKReports::CycleDaysOf(txtDays->text()));
    // With "14" kept and a rejected number in the box, "14" is kept again; with nothing kept yet,
    // "7" is used.
    c.days = goodDays ? txtDays->text() : (kept ? kept->days : QStringLiteral("7"));
    c.start = SSDateWkOut[0]->date();
    c.end = SSDateWkOut[1]->date();
    kept = c;
}

void frmWorkoutRptStats::restoreChoices() {
    const std::optional<StatsChoices>& kept = m_ws.session().statsChoices;
    if (!kept) return;
    const StatsChoices& c = *kept;
    (c.selectedUsers ? optGroupSelected : optGroupAll)->setChecked(true);
    // Checking another type fires toggled and so runs ShowStatsFrames; the constructor has set
    // both frame pointers before it calls this method.
    optStatType[c.type]->setChecked(true);
    optCourse[c.yards ? 0 : 1]->setChecked(true);
    optYardMinute[c.minutes ? 1 : 0]->setChecked(true);
    txtDays->setText(c.days);
    SSDateWkOut[0]->setDate(c.start);
    SSDateWkOut[1]->setDate(c.end);
}

} // namespace kvr
