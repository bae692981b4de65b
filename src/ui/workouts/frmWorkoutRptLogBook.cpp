#include "ui/workouts/frmWorkoutRptLogBook.h"

#include "core/session/Workspace.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "core/workouts/reports/WorkoutReportSetup.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutReportControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace kvr {

namespace {

// What the window keeps between showings while the program runs.
struct Choices {
    bool byDate = true;
    QDate startDate, endDate;
    QString startNumber, endNumber;
    bool checks[8] = {};
    bool selectedUsers = false;
    bool twoColumns = false;
};

std::optional<Choices>& kept() {
    static std::optional<Choices> choices;
    return choices;
}

const char* const kCheckCaptions[8] = {
    "Include energy level data :", "Include stroke categories :", "Include set start times :",
    "Include notes :",             "Include analysis :",          "Include stress values :",
    "Include 50/100's paces :",    "One workout per page :",
};

void colourOption(QRadioButton* b, bool set) {
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, set ? QColor(255, 0, 0) : QColor(0, 0, 255));
    b->setPalette(p);
}

} // namespace

frmWorkoutRptLogBook::frmWorkoutRptLogBook(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutRptLogBook"));
    setWindowTitle(QStringLiteral("Log Books"));
    setModal(true);

    optLogBookType[0] = reportOption(this, QStringLiteral("optLogBookType"), 0, "By Date");
    optLogBookType[1] = reportOption(this, QStringLiteral("optLogBookType"), 1, "By Workout Number");
    optLogBookType[0]->setChecked(true);
    for (QRadioButton* b : optLogBookType)
        connect(b, &QRadioButton::clicked, this, [this] { rangeTypeClicked(); });

    QGroupBox* fra[6] = {};
    for (int i : {0, 1, 2, 3, 5}) {
        fra[i] = new QGroupBox(this);
        fra[i]->setObjectName(arrayName(QStringLiteral("fraLogBook"), i));
    }
    fra[0]->setTitle(QStringLiteral("Dates"));
    fra[1]->setTitle(QStringLiteral("Workout Numbers"));
    fra[2]->setTitle(QStringLiteral("Contents"));
    fra[3]->setTitle(QStringLiteral("Users"));
    fra[5]->setTitle(QStringLiteral("Columns"));

    const char* labels[4] = {"Workout Start Date :", "Workout End Date :", "Starting Number :", "Ending Number :"};
    for (int i = 0; i < 4; ++i) {
        lblWkOut[i] = new QLabel(QString::fromLatin1(labels[i]), fra[i < 2 ? 0 : 1]);
        lblWkOut[i]->setObjectName(arrayName(QStringLiteral("lblWkOut"), i));
    }
    auto* dates = new QGridLayout(fra[0]);
    auto* numbers = new QGridLayout(fra[1]);
    for (int i = 0; i < 2; ++i) {
        SSDateWkOut[i] = new DateBox(fra[0]);
        SSDateWkOut[i]->setObjectName(arrayName(QStringLiteral("SSDateWkOut"), i));
        dates->addWidget(lblWkOut[i], i, 0);
        dates->addWidget(SSDateWkOut[i], i, 1);
        txtWkNum[i] = new QLineEdit(fra[1]);
        txtWkNum[i]->setObjectName(arrayName(QStringLiteral("txtWkNum"), i));
        txtWkNum[i]->setMaximumWidth(90);
        numbers->addWidget(lblWkOut[i + 2], i, 0);
        numbers->addWidget(txtWkNum[i], i, 1);
    }

    auto* checks = new QVBoxLayout(fra[2]);
    for (int i = 0; i < 8; ++i) {
        chkLogBook[i] = new QCheckBox(QString::fromLatin1(kCheckCaptions[i]), fra[2]);
        chkLogBook[i]->setObjectName(arrayName(QStringLiteral("chkLogBook"), i));
        chkLogBook[i]->setLayoutDirection(Qt::RightToLeft);
        checks->addWidget(chkLogBook[i]);
    }
    const Session& s = ws.session();
    chkLogBook[0]->setChecked(!s.gDisableEnergyColumn);
    chkLogBook[1]->setChecked(!s.gDisableStrokeColumn);
    chkLogBook[2]->setChecked(true);
    chkLogBook[5]->setChecked(true);
    chkLogBook[6]->setChecked(true);

    const ReportUsersBox users = buildReportUsersBox(fra[3], [this] { cmdGrpSubGrp_Click(); });
    optGroupAll = users.all;
    optGroupSelected = users.selected;
    cmdGrpSubGrp = users.button;

    optColumns[0] = reportOption(fra[5], QStringLiteral("optColumns"), 0, "Single Col");
    optColumns[1] = reportOption(fra[5], QStringLiteral("optColumns"), 1, "Double Col");
    optColumns[0]->setChecked(true);
    auto* columns = new QVBoxLayout(fra[5]);
    columns->addWidget(optColumns[0]);
    columns->addWidget(optColumns[1]);

    buildReportButtons(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    auto* range = new QHBoxLayout;
    range->addWidget(optLogBookType[0]);
    range->addWidget(optLogBookType[1]);
    range->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(range);
    left->addWidget(fra[0]);
    left->addWidget(fra[1]);
    left->addWidget(fra[3]);
    left->addWidget(fra[5]);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(fra[2]);
    right->addStretch();
    layoutReportWindow(this, left, right, cmdOK, cmdCancel);
    restoreChoices();
    rangeTypeClicked();
}

frmWorkoutRptLogBook::~frmWorkoutRptLogBook() {
    keepChoices();
}

void frmWorkoutRptLogBook::resetChoices() {
    kept().reset();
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
    if (!kept()) {
        SSDateWkOut[0]->setDate(setup.startDate);
        SSDateWkOut[1]->setDate(setup.endDate);
        txtWkNum[0]->setText(setup.span.firstNumber);
        txtWkNum[1]->setText(setup.span.lastNumber);
    }
    lblWkOut[2]->setText(QStringLiteral("Starting Number (") + setup.span.firstNumber + QStringLiteral(") :"));
    lblWkOut[3]->setText(QStringLiteral("Ending Number (") + setup.span.lastNumber + QStringLiteral(") :"));
    if (m_startNumber > 0) {
        optLogBookType[1]->setChecked(true);
        rangeTypeClicked();
        txtWkNum[0]->setText(QString::number(m_startNumber));
        txtWkNum[1]->setText(QString::number(m_startNumber));
        m_startNumber = 0;
    }
    keepChoices();
    EnableRangeFields();
    return true;
}

void frmWorkoutRptLogBook::showLogBook(Workspace& ws, QWidget* parent, qint32 startNumber) {
    if (!ws.isOpen()) return;
    frmWorkoutRptLogBook window(ws, parent);
    window.setStartNumber(startNumber);
    if (!window.Activate()) return;
    window.exec();
}

void frmWorkoutRptLogBook::EnableRangeFields() {
    const bool byDate = optLogBookType[0]->isChecked();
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
    if (r.byDate && (!r.startDate.isValid() || !r.endDate.isValid())) {
        MsgBox(QStringLiteral("Please enter a valid start and end date."), mb::OKOnly);
        return false;
    }
    if (!s.gReportsDB) {
        MsgBox(QStringLiteral("Error in Print Engine"), mb::OKOnly);
        return false;
    }
    keepChoices();
    bool printed = false;
    try {
        printed = basDKReports::RunLogbook(m_ws.database(), *s.gReportsDB, s, r);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()), mb::OKOnly);
    }
    return printed;
}

void frmWorkoutRptLogBook::keepChoices() const {
    Choices c;
    c.byDate = optLogBookType[0]->isChecked();
    c.startDate = SSDateWkOut[0]->date();
    c.endDate = SSDateWkOut[1]->date();
    c.startNumber = txtWkNum[0]->text();
    c.endNumber = txtWkNum[1]->text();
    for (int i = 0; i < 8; ++i)
        c.checks[i] = chkLogBook[i]->isChecked();
    c.selectedUsers = optGroupSelected->isChecked();
    c.twoColumns = optColumns[1]->isChecked();
    kept() = c;
}

void frmWorkoutRptLogBook::restoreChoices() {
    if (!kept()) return;
    const Choices& c = *kept();
    optLogBookType[c.byDate ? 0 : 1]->setChecked(true);
    SSDateWkOut[0]->setDate(c.startDate);
    SSDateWkOut[1]->setDate(c.endDate);
    txtWkNum[0]->setText(c.startNumber);
    txtWkNum[1]->setText(c.endNumber);
    for (int i = 0; i < 8; ++i)
        chkLogBook[i]->setChecked(c.checks[i]);
    (c.selectedUsers ? optGroupSelected : optGroupAll)->setChecked(true);
    optColumns[c.twoColumns ? 1 : 0]->setChecked(true);
}

void frmWorkoutRptLogBook::closeEvent(QCloseEvent* event) {
    keepChoices();
    QDialog::closeEvent(event);
}

} // namespace kvr
