/*
 * Collects the range, users and contents of a logbook and runs the report from them. showLogBook
 * builds the window, lets Activate check that there are workouts and fill the range, and only then
 * runs it modally. The optLogBookType pair decides whether the date or the number fields are open,
 * and request copies the controls into the structure given to RunLogbook. Between windows the
 * choices live in the session: the constructor restores them, while Activate, OK, closing and the
 * destructor store them, so the workspace must outlive the window.
 */
#include "ui/workouts/frmWorkoutRptLogBook.h"

#include "core/schema/ReportTables.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "core/workouts/reports/WorkoutReportSetup.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutReportControls.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui_frmWorkoutRptLogBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kvr {

namespace {

// The chosen option is drawn in red and the other in blue. The palette is copied, changed and set
// back, which leaves its other colours as they were.
void colourOption(QRadioButton* b, bool set) {
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, set ? QColor(255, 0, 0) : QColor(0, 0, 255));
    b->setPalette(p);
}

} // namespace

frmWorkoutRptLogBook::frmWorkoutRptLogBook(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutRptLogBook) {
    m_ui->setupUi(this);
    nameArrays(this);
    optLogBookType[0] = m_ui->optLogBookType__0;
    optLogBookType[1] = m_ui->optLogBookType__1;
    for (QRadioButton* b : optLogBookType)
        connect(b, &QRadioButton::clicked, this, [this] { rangeTypeClicked(); });
    lblWkOut[0] = m_ui->lblWkOut__0;
    lblWkOut[1] = m_ui->lblWkOut__1;
    lblWkOut[2] = m_ui->lblWkOut__2;
    lblWkOut[3] = m_ui->lblWkOut__3;
    SSDateWkOut[0] = m_ui->SSDateWkOut__0;
    SSDateWkOut[1] = m_ui->SSDateWkOut__1;
    txtWkNum[0] = m_ui->txtWkNum__0;
    txtWkNum[1] = m_ui->txtWkNum__1;
    // The positions matter: request gives each index its meaning, and the session keeps the ticks
    // by index.
    QCheckBox* const checks[8] = {m_ui->chkLogBook__0, m_ui->chkLogBook__1, m_ui->chkLogBook__2,
                                  m_ui->chkLogBook__3, m_ui->chkLogBook__4, m_ui->chkLogBook__5,
                                  m_ui->chkLogBook__6, m_ui->chkLogBook__7};
    for (int i = 0; i < 8; ++i)
        chkLogBook[i] = checks[i];
    const Session& s = ws.session();
    // These two ticks are starting values from the session; restoreChoices below replaces them
    // when choices were kept.
    chkLogBook[0]->setChecked(!s.gDisableEnergyColumn);
    chkLogBook[1]->setChecked(!s.gDisableStrokeColumn);
    optGroupAll = m_ui->optGroup__0;
    optGroupSelected = m_ui->optGroup__5;
    cmdGrpSubGrp = m_ui->cmdGrpSubGrp__5;
    wireReportUsers(optGroupSelected, cmdGrpSubGrp, [this] { cmdGrpSubGrp_Click(); });
    optColumns[0] = m_ui->optColumns__0;
    optColumns[1] = m_ui->optColumns__1;
    cmdOK = m_ui->cmdOK;
    cmdCancel = m_ui->cmdCancel;
    wireReportButtons(this, cmdOK, cmdCancel, [this] { cmdOK_Click(); });
    restoreChoices();
    // setChecked does not emit clicked, so after the restore the colours and enabled fields are
    // brought into line by a direct call.
    rangeTypeClicked();
}

// The controls can still be read here, because child widgets are deleted later, by the QWidget
// destructor.
frmWorkoutRptLogBook::~frmWorkoutRptLogBook() {
    keepChoices();
}

bool frmWorkoutRptLogBook::Activate() {
    Session& s = m_ws.session();
    db::Database& db = m_ws.database();
    const basDKReports::LogbookSetup setup = basDKReports::LoadLogbookSetup(db, s);
    m_paceDistance = setup.paceDistance;
    if (setup.span.count == 0) {
        MsgBox(QStringLiteral("No workouts have been created yet."), mb::OKOnly);
        return false;
    }
    basDKReports::LoadReportUsers(db, s, m_users);
    // After a restore for the database still open, m_rangeRead is already true and the user's own
    // range stands. Otherwise the range found in the workouts is filled in, once.
    if (!m_rangeRead) {
        m_rangeRead = true;
        SSDateWkOut[0]->setDate(setup.startDate);
        SSDateWkOut[1]->setDate(setup.endDate);
        txtWkNum[0]->setText(setup.span.firstNumber);
        txtWkNum[1]->setText(setup.span.lastNumber);
    }
    lblWkOut[2]->setText(QStringLiteral("Starting Number (") + setup.span.firstNumber + QStringLiteral(") :"));
    lblWkOut[3]->setText(QStringLiteral("Ending Number (") + setup.span.lastNumber + QStringLiteral(") :"));
    // A preset number replaces the restored range: 120 gives 120 as both start and end, so one
    // workout is chosen. It is then cleared, so another Activate would not apply it again.
    if (m_startNumber > 0) {
        optLogBookType[1]->setChecked(true);
        rangeTypeClicked();
        txtWkNum[0]->setText(QString::number(m_startNumber));
        txtWkNum[1]->setText(QString::number(m_startNumber));
        m_startNumber = 0;
    }
    // m_rangeRead is true by now, so the range is stored together with the database it belongs to.
    keepChoices();
    EnableRangeFields();
    return true;
}

// The window lives on the stack, so its destructor stores the choices on both returns after it is
// built, even when Activate finds no workouts.
void frmWorkoutRptLogBook::showLogBook(Workspace& ws, QWidget* parent, qint32 startNumber) {
    if (!ws.isOpen()) return;
    frmWorkoutRptLogBook window(ws, parent);
    window.setStartNumber(startNumber);
    if (!window.Activate()) return;
    window.exec();
}

void frmWorkoutRptLogBook::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.2f, 0.5f);
}

void frmWorkoutRptLogBook::EnableRangeFields() {
    const bool byDate = optLogBookType[0]->isChecked();
    // Labels 0 and 1 belong to the date boxes and labels 2 and 3 to the number boxes, hence i + 2
    // for the second pair.
    for (int i = 0; i < 2; ++i) {
        lblWkOut[i]->setEnabled(byDate);
        SSDateWkOut[i]->setEnabled(byDate);
        lblWkOut[i + 2]->setEnabled(!byDate);
        txtWkNum[i]->setEnabled(!byDate);
    }
}

void frmWorkoutRptLogBook::rangeTypeClicked() {
    const bool byDate = optLogBookType[0]->isChecked();
    colourOption(optLogBookType[0], byDate);
    colourOption(optLogBookType[1], !byDate);
    EnableRangeFields();
    if (byDate)
        SSDateWkOut[0]->setFocus();
    else {
        txtWkNum[0]->setFocus();
        txtWkNum[0]->selectAll();
    }
}

void frmWorkoutRptLogBook::cmdGrpSubGrp_Click() {
    chooseReportUsers(m_ws, optGroupSelected, m_users, this);
}

basDKReports::LogbookRequest frmWorkoutRptLogBook::request() const {
    basDKReports::LogbookRequest r;
    r.byDate = optLogBookType[0]->isChecked();
    r.startDate = SSDateWkOut[0]->date();
    r.endDate = SSDateWkOut[1]->date();
    // Both ranges and the user list are copied whatever was chosen; byDate and selectedUsers
    // record which choice was made.
    r.startNumber = basDKUtil::SliceValue(txtWkNum[0]->text());
    r.endNumber = basDKUtil::SliceValue(txtWkNum[1]->text());
    r.selectedUsers = optGroupSelected->isChecked();
    r.users = m_users;
    r.layout.columns = optColumns[1]->isChecked() ? 2 : 1;
    r.layout.energy = chkLogBook[0]->isChecked();
    r.layout.strokes = chkLogBook[1]->isChecked();
    r.layout.startTimes = chkLogBook[2]->isChecked();
    r.notes = chkLogBook[3]->isChecked();
    r.analysis = chkLogBook[4]->isChecked();
    r.stress = chkLogBook[5]->isChecked();
    r.layout.paces = chkLogBook[6]->isChecked();
    r.onePerPage = chkLogBook[7]->isChecked();
    r.paceDistance = m_paceDistance;
    return r;
}

bool frmWorkoutRptLogBook::cmdOK_Click() {
    Session& s = m_ws.session();
    const basDKReports::LogbookRequest r = request();
    // The dates are checked only for a date range, so a bad date does not hold up a report by
    // number.
    if (r.byDate && !basDKUtil::RangeDatesRead(SSDateWkOut[0], SSDateWkOut[1])) return false;
    // A work table another program dropped is made again; an unusable file is reported there.
    if (!basSetup::ReportTablesForRun(s)) {
        MsgBox(QStringLiteral("Error in Print Engine"), mb::OKOnly);
        return false;
    }
    // Stored before the run, so the choices are in the session even if the report fails.
    keepChoices();
    bool printed = false;
    // An exception derived from std::exception becomes a message and leaves printed false, instead
    // of escaping through the button's signal into Qt's event loop.
    try {
        printed = basDKReports::RunLogbook(m_ws.database(), *s.gReportsDB, s, m_ws.reportRunner(), r);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()), mb::OKOnly);
    }
    return printed;
}

void frmWorkoutRptLogBook::keepChoices() const {
    LogbookChoices c;
    // Without a range read from the open database rangeOf stays empty, which makes the next window
    // read the range afresh.
    if (m_rangeRead) c.rangeOf = m_ws.session().gDB;
    c.byDate = optLogBookType[0]->isChecked();
    c.startDate = SSDateWkOut[0]->date();
    c.endDate = SSDateWkOut[1]->date();
    c.startNumber = txtWkNum[0]->text();
    c.endNumber = txtWkNum[1]->text();
    for (int i = 0; i < 8; ++i)
        c.checks[size_t(i)] = chkLogBook[i]->isChecked();
    c.selectedUsers = optGroupSelected->isChecked();
    c.twoColumns = optColumns[1]->isChecked();
    m_ws.session().logbookChoices = c;
}

void frmWorkoutRptLogBook::restoreChoices() {
    const std::optional<LogbookChoices>& kept = m_ws.session().logbookChoices;
    if (!kept) return;
    const LogbookChoices& c = *kept;
    // lock gives null once that database is gone, and the comparison rules out a different one.
    // The old dates and numbers are still put back below, but with m_rangeRead false Activate
    // overwrites them.
    const std::shared_ptr<db::Database> rangeOf = c.rangeOf.lock();
    m_rangeRead = rangeOf && rangeOf == m_ws.session().gDB;
    optLogBookType[c.byDate ? 0 : 1]->setChecked(true);
    SSDateWkOut[0]->setDate(c.startDate);
    SSDateWkOut[1]->setDate(c.endDate);
    txtWkNum[0]->setText(c.startNumber);
    txtWkNum[1]->setText(c.endNumber);
    for (int i = 0; i < 8; ++i)
        chkLogBook[i]->setChecked(c.checks[size_t(i)]);
    (c.selectedUsers ? optGroupSelected : optGroupAll)->setChecked(true);
    optColumns[c.twoColumns ? 1 : 0]->setChecked(true);
}

void frmWorkoutRptLogBook::closeEvent(QCloseEvent* event) {
    keepChoices();
    QDialog::closeEvent(event);
}

} // namespace kvr
