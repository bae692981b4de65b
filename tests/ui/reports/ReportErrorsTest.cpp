#include "ui/reports/PdfReportWindowTest.h"

#include "support/EscapingErrors.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "core/schema/ReportTables.h"
#include "core/schema/ReportsDatabaseTexts.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/reports/frmRptOneSwimmer.h"
#include "ui/results/frmGoals.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace kvr;
using kvrtest::script;

namespace {

// The report windows of the Reports menu run on the demo family while the reports database is not as
// the start found it: a work table dropped by another program, or the file overwritten.
class ReportErrorsTest : public kvrtest::PdfReportWindowTest {
protected:
    void SetUp() override {
        PdfReportWindowTest::SetUp();
        openDemo();
        backToMain();
        runReportsToPdf();
    }
    db::Database& reports() const { return *session().gReportsDB; }
    bool hasTable(const QString& name) const { return reports().tableExists(name); }
    static QString reportsFile() { return AppPaths::programFile(QStringLiteral("Reports/KVRReports.MDB")); }
    // The "Program Error" boxes shown.
    static QStringList programErrors() {
        QStringList texts;
        for (const auto& call : script().calls())
            if (call.title == QLatin1String("Program Error")) texts << call.text;
        return texts;
    }
    static QString errorLog() {
        QFile log(AppPaths::programFile(QStringLiteral("KVRError.Log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

// Chooses from the keyboard the newest meet with rows in the table (RESULT or ENTRY).
void chooseNewestMeetWith(QWidget* w, const QString& table, const Workspace& workspace) {
    auto* meets = kvrtest::child<QComboBox>(w, QStringLiteral("cboMeets"));
    const qint32 wanted = session()
                              .gDB
                              ->scalar(QStringLiteral("SELECT %1.Meet FROM %1 INNER JOIN MEET ON MEET.Meet = %1.Meet "
                                                      "ORDER BY MEET.Start DESC LIMIT 1")
                                           .arg(table))
                              .toInt();
    meets->setFocus(Qt::TabFocusReason);
    QTest::keyClick(meets, Qt::Key_Home);
    for (int i = 0; i < meets->count() && workspace.currentMeet() != wanted; ++i) QTest::keyClick(meets, Qt::Key_Down);
}

// Every report of the Reports menu, with the work tables it fills dropped by another program first:
// Create Report makes them again and the report runs; nothing ends the program.
TEST_F(ReportErrorsTest, EveryReportMakesItsDroppedWorkTablesAgain) {
    struct Case {
        const char* item;
        int index;
        const char* window;
        QStringList dropped;
        std::function<void(QWidget*)> create;
    };
    const auto press = [](const char* button) {
        return [button](QWidget* w) { click(find<QAbstractButton>(w, QString::fromLatin1(button))); };
    };
    const QList<Case> cases = {
        {"mnuAdminRpt", Menu::Reports::Meets, "frmRptMeets", {"MEET", "RPTWINRV"}, press("cmdOK")},
        {"mnuAdminRpt", Menu::Reports::TimeStandards, "frmRptStandards", {"RPTTSTD", "RPTWINRV"},
         [](QWidget* w) {
             // The demo family's first standard, chosen from the keyboard.
             pick(find<QComboBox>(w, QStringLiteral("cboStandards")), 1);
             click(find<QAbstractButton>(w, QStringLiteral("optCourse(0)")));
             click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(0)")));
         }},
        {"mnuPerfRpt", Menu::Reports::TopTimes, "frmRptTopTimes", {"RMEETI", "RSPREAD", "RPTWINRV"},
         [](QWidget* w) {
             click(find<QRadioButton>(w, QStringLiteral("SSOCourse(3)")));
             click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(0)")));
         }},
        {"mnuPerfRpt", Menu::Reports::MeetResults, "frmRptMeet", {"RMEETI", "RSPLITS", "RPTWINRV"},
         [this](QWidget* w) {
             chooseNewestMeetWith(w, QStringLiteral("RESULT"), workspace());
             click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(0)")));
         }},
        {"mnuPerfRpt", Menu::Reports::MeetEntries, "frmRptMeet", {"RMEETI", "TEAM", "RPTWINRV"},
         [this](QWidget* w) {
             chooseNewestMeetWith(w, QStringLiteral("ENTRY"), workspace());
             click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(0)")));
         }},
        {"mnuWkRptLogBook", -1, "frmWorkoutRptLogBook", {"DKLOGBOOK", "RPTWINRV"}, press("cmdOK")},
        {"mnuWkRptWorkoutStats", -1, "frmWorkoutRptStats", {"DKSTATS", "PARAMETERS"}, press("cmdOK")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.index));
        script().clear();
        for (const QString& table : c.dropped) reports().execute(QStringLiteral("DROP TABLE ") + table);
        const qsizetype before = jobs.size();
        EXPECT_TRUE(inWindow(QString::fromLatin1(c.item), c.index, QString::fromLatin1(c.window),
                             [&](QWidget* w) { c.create(w); }));
        EXPECT_TRUE(programErrors().isEmpty()) << programErrors().join('|').toStdString();
        EXPECT_EQ(jobs.size(), before + 1) << script().messages().join('|').toStdString();
        for (const QString& table : c.dropped) EXPECT_TRUE(hasTable(table)) << table.toStdString();
        // The file is no longer the one the start found complete: the next start reads its tables.
        EXPECT_FALSE(QFileInfo::exists(reportsFile() + QStringLiteral(".checked")));
        backToMain();
    }
}

// The one-swimmer report of the results list, its work table dropped.
TEST_F(ReportErrorsTest, TheOneSwimmerReportMakesItsDroppedWorkTableAgain) {
    ResultsListView view;
    const QVariant swim = session().gDB->scalar(QStringLiteral("SELECT Result FROM RESULT WHERE I_R = 'I' LIMIT 1"));
    ASSERT_TRUE(swim.isValid());
    view.resultKeys = {swim.toInt()};
    QWidget list;
    list.setObjectName(QStringLiteral("list"));
    reports().execute(QStringLiteral("DROP TABLE RTT4ONE"));
    QPointer<frmRptOneSwimmer> report = frmRptOneSwimmer::showFor(workspace(), [&view] { return view; }, &list);
    settle();
    click(find<QAbstractButton>(report, QStringLiteral("SSCPrint(0)")));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(jobs.size(), 1);
    EXPECT_TRUE(hasTable(QStringLiteral("RTT4ONE")));
    if (report) report->close();
}

// The goals report of the Goals window, its work tables dropped by another program: Print makes them
// again and the report runs.
TEST_F(ReportErrorsTest, TheGoalsReportMakesItsDroppedWorkTablesAgain) {
    menu(QStringLiteral("mnuGoal"), Menu::Goals::Yards);
    QPointer<frmGoals> goals = qobject_cast<frmGoals*>(activeChild());
    ASSERT_NE(goals, nullptr);
    auto* view = find<QTableView>(goals, QStringLiteral("TDBGMtEvents"));
    ASSERT_GT(view->model()->rowCount(), 0);
    clickCell(view, 0, GoalsModel::GoalTime);
    type(QStringLiteral("30.50"));
    key(Qt::Key_Return);
    for (const char* table : {"RMEETI", "RSPLITS", "RPTWINRV"})
        reports().execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    script().clear();
    const qsizetype before = jobs.size();
    click(tool<QToolButton>(goals, 5));
    EXPECT_TRUE(programErrors().isEmpty()) << programErrors().join('|').toStdString();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(jobs.size(), before + 1);
    for (const char* table : {"RMEETI", "RSPLITS", "RPTWINRV"}) EXPECT_TRUE(hasTable(QLatin1String(table))) << table;
    EXPECT_GT(reports().scalar(QStringLiteral("SELECT COUNT(*) FROM RMEETI")).toInt(), 0);
    if (goals) closeFrame(goals);
}

// The reports database overwritten by another program while the start could not open it: Create
// Report says what is wrong and offers to build it anew.
TEST_F(ReportErrorsTest, CreateReportWithAnUnusableReportsDatabaseSaysSoAndOffersToBuildItAnew) {
    session().gReportsDB->close();
    session().gReportsDB.reset();
    {
        QFile file(reportsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    const QString expected = reporttest::unusableReportsDatabase(reportsFile());
    const auto topTimes = [this] {
        return inWindow(QStringLiteral("mnuPerfRpt"), Menu::Reports::TopTimes, QStringLiteral("frmRptTopTimes"),
                        [](QWidget* w) {
                            click(find<QRadioButton>(w, QStringLiteral("SSOCourse(3)")));
                            click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(0)")));
                        });
    };
    script().answer(MsgResult::No);
    ASSERT_TRUE(topTimes());
    EXPECT_EQ(script().messages(), QStringList{expected});
    EXPECT_TRUE(jobs.isEmpty());

    backToMain();
    script().clear();
    script().answer(MsgResult::Yes);
    ASSERT_TRUE(topTimes());
    EXPECT_EQ(script().messages(), QStringList{expected});
    EXPECT_EQ(jobs.size(), 1);
    ASSERT_TRUE(session().gReportsDB && session().gReportsDB->isOpen());
}

// An error that escapes a command is shown in the "Program Error" box and logged, and the program goes
// on: the window stays and its commands work again.
TEST_F(ReportErrorsTest, AnErrorEscapingACommandIsShownAndLoggedAndTheProgramGoesOn) {
    int thrown = 0;
    bool stillOpen = false;
    {
        // From the window's making on: the button's guard is made there and left counted by the unwinding.
        const kvrtest::ThrowingThroughQt unwinding;
        ASSERT_TRUE(inWindow(QStringLiteral("mnuAdminRpt"), Menu::Reports::Meets, QStringLiteral("frmRptMeets"),
                             [&](QWidget* w) {
                                 auto* ok = find<QPushButton>(w, QStringLiteral("cmdOK"));
                                 // A faulty command: Create Report throws.
                                 QObject::disconnect(ok, &QPushButton::clicked, nullptr, nullptr);
                                 QObject::connect(ok, &QPushButton::clicked, w, [&thrown] {
                                     ++thrown;
                                     throw Error(3078, QStringLiteral("The work table is gone."));
                                 });
                                 click(ok);
                                 // The same from the keyboard: Space on the focused button.
                                 ok->setFocus(Qt::TabFocusReason);
                                 QTest::keyClick(ok, Qt::Key_Space);
                                 settle();
                                 stillOpen = w->isVisible();
                             }));
    }
    EXPECT_EQ(thrown, 2);
    EXPECT_TRUE(stillOpen);
    const QString box = QStringLiteral(
        "Unknown Error.\r\n\r\nError Description: The work table is gone.\r\nError Source: frmRptMeets.cmdOK\r\n"
        "Error Number: 3078\r\n");
    EXPECT_EQ(programErrors(), (QStringList{box, box}));
    EXPECT_EQ(script().last().style, mb::Exclamation + mb::OKOnly);
    EXPECT_EQ(errorLog().count(QStringLiteral("Error Source: frmRptMeets.cmdOK")), 2) << errorLog().toStdString();

    // The program goes on: the same report from the menu runs.
    backToMain();
    script().clear();
    ASSERT_TRUE(inWindow(QStringLiteral("mnuAdminRpt"), Menu::Reports::Meets, QStringLiteral("frmRptMeets"),
                         [](QWidget* w) { click(find<QAbstractButton>(w, QStringLiteral("cmdOK"))); }));
    EXPECT_TRUE(programErrors().isEmpty());
    EXPECT_EQ(jobs.size(), 1);
}

} // namespace
