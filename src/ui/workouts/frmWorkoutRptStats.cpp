#include "ui/workouts/frmWorkoutRptStats.h"

#include "core/session/Workspace.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "core/workouts/reports/WorkoutReportSetup.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutReportControls.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <optional>

namespace kvr {

namespace {

struct Choices {
    bool selectedUsers = false;
    int type = 0;
    bool yards = true;
    bool minutes = false;
    QString days;
    QDate start, end;
};

std::optional<Choices>& kept() {
    static std::optional<Choices> choices;
    return choices;
}

} // namespace

frmWorkoutRptStats::frmWorkoutRptStats(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutRptStats"));
    setWindowTitle(QStringLiteral("Workout Statistics"));
    setModal(true);
    const auto frame = [this](int index, const char* title) {
        auto* f = new QGroupBox(QString::fromLatin1(title), this);
        f->setObjectName(arrayName(QStringLiteral("fraLogBook"), index));
        return f;
    };

    QGroupBox* users = frame(0, "Users");
    const ReportUsersBox usersBox = buildReportUsersBox(users, [this] { cmdGrpSubGrp_Click(); });
    optGroupAll = usersBox.all;
    optGroupSelected = usersBox.selected;
    cmdGrpSubGrp = usersBox.button;

    QGroupBox* types = frame(2, "Report Type");
    auto* typesLayout = new QVBoxLayout(types);
    const char* typeCaptions[5] = {"Energy Analysis", "Stroke Categories", "Work Type Categories", "Distance Totals",
                                   "Stress Totals"};
    for (int i = 0; i < 5; ++i) {
        optStatType[i] = reportOption(types, QStringLiteral("optStatType"), i, typeCaptions[i]);
        typesLayout->addWidget(optStatType[i]);
        connect(optStatType[i], &QRadioButton::toggled, this, [this] { ShowStatsFrames(); });
    }
    optStatType[0]->setChecked(true);

    fraCourse = frame(3, "Show Totals in");
    optCourse[0] = reportOption(fraCourse, QStringLiteral("optCourse"), 0, "Yards");
    optCourse[1] = reportOption(fraCourse, QStringLiteral("optCourse"), 1, "Meters");
    optCourse[0]->setChecked(true);
    auto* courseLayout = new QVBoxLayout(fraCourse);
    courseLayout->addWidget(optCourse[0]);
    courseLayout->addWidget(optCourse[1]);
    fraData = frame(4, "Show Data as");
    optYardMinute[0] = reportOption(fraData, QStringLiteral("optYardMinute"), 0, "Yardage");
    optYardMinute[1] = reportOption(fraData, QStringLiteral("optYardMinute"), 1, "Minutes");
    optYardMinute[0]->setChecked(true);
    auto* dataLayout = new QVBoxLayout(fraData);
    dataLayout->addWidget(optYardMinute[0]);
    dataLayout->addWidget(optYardMinute[1]);

    auto* range = new QGridLayout;
    const char* labels[3] = {"Days in Cycle :", "Workout Start Date", "Workout End Date"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labels[i]), this);
        l->setObjectName(arrayName(QStringLiteral("lblLabel"), i));
        range->addWidget(l, i, 0);
    }
    txtDays = new QLineEdit(QStringLiteral("7"), this);
    txtDays->setObjectName(QStringLiteral("txtDays"));
    txtDays->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,6}")), txtDays));
    txtDays->setMaximumWidth(80);
    txtDays->installEventFilter(this);
    range->addWidget(txtDays, 0, 1);
    for (int i = 0; i < 2; ++i) {
        SSDateWkOut[i] = new DateBox(this);
        SSDateWkOut[i]->setObjectName(arrayName(QStringLiteral("SSDateWkOut"), i));
        range->addWidget(SSDateWkOut[i], i + 1, 1);
    }
    SSDateWkOut[0]->setDate(QDate::currentDate().addDays(-90));
    SSDateWkOut[1]->setDate(QDate::currentDate());

    buildReportButtons(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    auto* left = new QVBoxLayout;
    left->addWidget(types);
    left->addWidget(users);
    auto* right = new QVBoxLayout;
    right->addWidget(fraCourse);
    right->addWidget(fraData);
    right->addLayout(range);
    right->addStretch();
    layoutReportWindow(this, left, right, cmdOK, cmdCancel);
    restoreChoices();
    ShowStatsFrames();
}

frmWorkoutRptStats::~frmWorkoutRptStats() {
    keepChoices();
}

void frmWorkoutRptStats::resetChoices() {
    kept().reset();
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

void frmWorkoutRptStats::ShowStatsFrames() {
    if (!fraCourse || !fraData) return; // still being built
    for (int i = 0; i < 5; ++i) {
        if (!optStatType[i]) return;
        QPalette p = optStatType[i]->palette();
        p.setColor(QPalette::WindowText, optStatType[i]->isChecked() ? QColor(255, 0, 0) : QColor(0, 0, 255));
        optStatType[i]->setPalette(p);
    }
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

void frmWorkoutRptStats::reject() {
    m_closing = true;
    QDialog::reject();
    m_closing = false;
}

bool frmWorkoutRptStats::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDays && event->type() == QEvent::FocusIn) txtDays->selectAll();
    if (watched == txtDays && event->type() == QEvent::FocusOut && isVisible() && !m_closing && !cmdCancel->underMouse())
        txtDays_LostFocus();
    return QDialog::eventFilter(watched, event);
}

basDKReports::StatsRequest frmWorkoutRptStats::request() const {
    basDKReports::StatsRequest r;
    for (int i = 0; i < 5; ++i)
        if (optStatType[i]->isChecked()) r.type = basDKReports::StatType(i);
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
    if (!r.startDate.isValid() || !r.endDate.isValid()) {
        MsgBox(QStringLiteral("Please enter a valid start and end date."), mb::OKOnly);
        return false;
    }
    if (!s.gReportsDB) {
        MsgBox(QStringLiteral("Error in Print Engine"), mb::OKOnly);
        return false;
    }
    keepChoices();
    // Too many cycles is mended in the days box.
    const bool tooManyCycles = r.startDate.isValid() && r.endDate.isValid() && r.cycleDays >= 1 &&
                               basDKReports::StatsCycleCount(r.startDate, r.endDate, r.cycleDays) > 53;
    bool printed = false;
    try {
        printed = basDKReports::RunStats(m_ws.database(), *s.gReportsDB, s, r);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()), mb::OKOnly);
    }
    if (!printed && tooManyCycles) txtDays->setFocus();
    return printed;
}

void frmWorkoutRptStats::keepChoices() const {
    Choices c;
    c.selectedUsers = optGroupSelected->isChecked();
    for (int i = 0; i < 5; ++i)
        if (optStatType[i]->isChecked()) c.type = i;
    c.yards = optCourse[0]->isChecked();
    c.minutes = optYardMinute[1]->isChecked();
    // A number of days out of range is not kept: the next showing offers the last good one.
    c.days = basDKReports::IsValidCycleDays(basDKReports::CycleDaysOf(txtDays->text())) ? txtDays->text() : (kept() ? kept()->days : QStringLiteral("7"));
    c.start = SSDateWkOut[0]->date();
    c.end = SSDateWkOut[1]->date();
    kept() = c;
}

void frmWorkoutRptStats::restoreChoices() {
    if (!kept()) return;
    const Choices& c = *kept();
    (c.selectedUsers ? optGroupSelected : optGroupAll)->setChecked(true);
    optStatType[c.type]->setChecked(true);
    optCourse[c.yards ? 0 : 1]->setChecked(true);
    optYardMinute[c.minutes ? 1 : 0]->setChecked(true);
    txtDays->setText(c.days);
    SSDateWkOut[0]->setDate(c.start);
    SSDateWkOut[1]->setDate(c.end);
}

} // namespace kvr
