#include "../../core/reports/ReportsTestSupport.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "ui/app/InstalledPrinters.h"
#include "ui/reports/frmGraph.h"
#include "ui/widgets/DateBox.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QFileInfo>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPdfWriter>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

using namespace kvr;
using reportstest::ReportsTest;
using kvrtest::script;

namespace {

class GraphWindowTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        DateBox::setSystemOrder(0); // the dates shown here are read month first
        session().gDBOpen = true;
        session().gAthlete = 7;
        session().gAthleteName = QStringLiteral("Ann Smith");
    }
    void TearDown() override {
        DateBox::setSystemOrder(-1);
        ReportsTest::TearDown();
    }
    qint32 addMeet(const QString& name, const QDate& start, const QString& type = QString()) {
        QVariantMap m{{"MName", name}, {"Start", start}, {"End", start}};
        if (!type.isEmpty()) m.insert("Type", type);
        return addRow(userDb(), "MEET", m, "Meet").toInt();
    }
    void addResult(qint32 meet, int score, int stroke = 1, int distance = 100, const QString& course = "Y") {
        addRow(userDb(), "RESULT",
               {{"MEET", meet}, {"ATHLETE", 7}, {"SCORE", score}, {"COURSE", course}, {"F_P", "F"},
                {"STROKE", stroke}, {"DISTANCE", distance}, {"I_R", "I"}, {"NT", 0}});
    }
    void addHealth(const QDate& day, double hr, double sleep, double weight, int wellness) {
        const QVariant id =
            addRow(userDb(), "tblEvents", {{"Athlete", 7}, {"DATE", day}, {"Type", 6}}, "ID");
        addRow(userDb(), "tblHealth",
               {{"ID", id}, {"Athlete", 7}, {"DATE", day}, {"HR", hr}, {"SLEEP", sleep}, {"WEIGHT", weight},
                {"WELLNESS", wellness}});
    }
    // Three 100 free swims in yards: 1:02.47, 58.31, 1:00.00.
    void addThreeSwims() {
        addResult(addMeet("Winter Open", QDate(2024, 1, 13)), 6247);
        addResult(addMeet("Spring Champs", QDate(2024, 3, 9)), 5831);
        addResult(addMeet("Summer Classic", QDate(2024, 6, 22)), 6000);
    }
    ResultsListChoice freeHundred() {
        ResultsListChoice c;
        c.stroke = 1;
        c.distance = 100;
        c.course = "Y";
        c.last = "Smith";
        c.first = "Ann";
        c.initial = "B";
        return c;
    }
    static QAction* action(frmGraph& w, int index) {
        auto* bar = w.findChild<QToolBar*>("vsETools");
        auto* button = w.findChild<QToolButton*>(QStringLiteral("SSCTool(%1)").arg(index));
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == button) return a;
        return nullptr;
    }
    static void shot(QWidget& w, const QString& name) {
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png"));
    }
};

TEST_F(GraphWindowTest, ResultsGraphOpensOnTheChosenRowWithTimeAxisAndFastestPoint) {
    addThreeSwims();
    frmGraph w(workspace());
    w.resultsList = freeHundred();
    w.Load();
    EXPECT_EQ(w.findChild<QComboBox*>("ComboArray(4)")->currentText(), "Free");
    EXPECT_EQ(w.findChild<QComboBox*>("ComboArray(1)")->currentText(), " 100");
    EXPECT_EQ(w.findChild<QComboBox*>("ComboArray(3)")->currentText(), "Yards");
    EXPECT_EQ(w.valueAxisMin(), 56);
    EXPECT_EQ(w.valueAxisMax(), 63);
    EXPECT_EQ(w.valueAxisLabels().size(), 8); // 7 divisions
    EXPECT_EQ(w.valueAxisLabels().first(), ":56.00");
    EXPECT_EQ(w.valueAxisLabels().last(), "1:03.00");
    EXPECT_EQ(w.FastestPoint(), 2);
    EXPECT_EQ(w.panelText(1), " 3/9/2024 ");
    EXPECT_EQ(w.panelText(2), "   58.31   Spring Champs ");
    EXPECT_EQ(w.SinceDate, QDate(2024, 1, 13));
    EXPECT_EQ(w.footnote(), QStringLiteral(" Smith, Ann B  100 Free 13-Jan-24 to ") +
                                QDate::currentDate().toString("dd-MMM-yy"));
    EXPECT_FALSE(w.refreshPending());
    EXPECT_FALSE(w.chart()->legend()->isVisible());
    EXPECT_TRUE(script().messages().isEmpty());
    // A point chosen on the line shows its date, time and meet.
    w.selectPoint(0, 0);
    EXPECT_EQ(w.panelText(2), " 1:02.47   Winter Open ");
    w.selectSeries();
    EXPECT_EQ(w.panelText(1), "");
    EXPECT_EQ(w.panelText(2), "");
    w.show();
    shot(w, "frmGraph");
}

TEST_F(GraphWindowTest, LineBarAndRotationToggles) {
    addThreeSwims();
    frmGraph w(workspace());
    w.resultsList = freeHundred();
    w.Load();
    const int start = w.rotation();
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(1)"))->click(); // bar
    EXPECT_TRUE(w.barMode());
    EXPECT_EQ(w.rotation(), start - 90);
    EXPECT_TRUE(w.chart()->legend()->isVisible());
    EXPECT_EQ(w.chart()->legend()->markers().size(), 3); // one entry per result
    ASSERT_EQ(w.chart()->series().size(), 1);
    EXPECT_NE(qobject_cast<QBarSeries*>(w.chart()->series().first()), nullptr);
    EXPECT_EQ(w.panelText(1), " 3/9/2024 ");
    w.selectPoint(2, 0);
    EXPECT_EQ(w.panelText(2), " 1:00.00   Summer Classic ");
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(1)"))->click(); // the same button again does not turn twice
    EXPECT_EQ(w.rotation(), start - 90);
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(0)"))->click();
    EXPECT_FALSE(w.barMode());
    EXPECT_EQ(w.rotation(), start);

    // 2D hides the rotation buttons, a refresh brings the 3D view back with them.
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(1)"))->click();
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(3)"))->click();
    EXPECT_FALSE(w.is3D());
    EXPECT_FALSE(action(w, 4)->isVisible());
    EXPECT_TRUE(w.barMode());
    auto* refresh = w.findChild<QAction*>(QStringLiteral("mnuRefresh")); // its tool button is off after a chart choice
    ASSERT_TRUE(refresh && refresh->isEnabled());
    refresh->trigger();
    EXPECT_TRUE(w.is3D());
    EXPECT_TRUE(action(w, 4)->isVisible());
    EXPECT_TRUE(w.barMode());
    // 3D sets the view by the layout; the rotation buttons step by 10 degrees.
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(2)"))->click();
    EXPECT_EQ(w.rotation(), 10);
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(5)"))->click();
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(7)"))->click();
    EXPECT_EQ(w.rotation(), 20);
    EXPECT_EQ(w.elevation(), 10);
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(0)"))->click();
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(2)"))->click();
    EXPECT_EQ(w.rotation(), 100);
    EXPECT_EQ(w.elevation(), 0);
}

TEST_F(GraphWindowTest, RefreshPromptFollowsTheFilters) {
    addThreeSwims();
    frmGraph w(workspace());
    w.resultsList = freeHundred();
    w.Load();
    auto* meetType = w.findChild<QComboBox*>("CSCboMeetType");
    emit meetType->activated(0);
    EXPECT_FALSE(w.refreshPending());
    auto* since = w.findChild<DateBox*>("SSDateSince");
    since->setDate(QDate(2024, 1, 13)); // the same date as the graph's
    EXPECT_FALSE(w.refreshPending());
    auto* stroke = w.findChild<QComboBox*>("ComboArray(4)");
    stroke->setCurrentIndex(1);
    emit stroke->activated(1);
    EXPECT_TRUE(w.refreshPending());
    EXPECT_EQ(w.findChild<QLineEdit*>("TextStroke")->text(), "2");
    EXPECT_TRUE(action(w, 8)->isEnabled());
    // No back swims: reset message, then the at-least-two message; the chart keeps the free.
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(8)"))->click();
    EXPECT_EQ(script().messages(),
              (QStringList{"Not enough results for selected date range.  Resetting to ALL results.",
                           "You need at least 2 results to graph that Stroke/Distance combination"}));
    EXPECT_FALSE(w.refreshPending());
    EXPECT_FALSE(action(w, 8)->isEnabled());
    EXPECT_EQ(w.valueAxisMin(), 56);
}

TEST_F(GraphWindowTest, HelpTextsByLayout) {
    addThreeSwims();
    frmGraph w(workspace());
    w.resultsList = freeHundred();
    w.Load();
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(10)"))->click();
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(1)"))->click();
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(10)"))->click();
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_TRUE(script().messages()[0].startsWith("Click on a Point to show details.\r\n3D graphs"));
    EXPECT_TRUE(script().messages()[1].startsWith("Click on a Bar to show details.\r\nYou can move the legend"));
}

TEST_F(GraphWindowTest, PrintPaintsTheChartAndLeavesTheClipboard) {
    addThreeSwims();
    frmGraph w(workspace());
    w.resultsList = freeHundred();
    w.Load();
    QApplication::clipboard()->setText("mine");
    const QString pdf = path("graph.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(96);
        w.printChart(writer);
    }
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(QApplication::clipboard()->text(), "mine");
}

TEST_F(GraphWindowTest, HealthGraphOfChosenValues) {
    addHealth(QDate(2024, 2, 1), 62, 7.5, 150, 80);
    addHealth(QDate(2024, 2, 2), 0, 8, 151, 1);
    addHealth(QDate(2024, 2, 3), 60, 7, 149, 70);
    frmGraph w(workspace());
    w.GraphType = 99;
    w.Hr = true;
    w.Sleep = true;
    w.SinceDate = QDate();
    w.EndDate = QDate();
    w.Load();
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_FALSE(w.findChild<QWidget*>("vsEFilter")->isVisibleTo(&w));
    EXPECT_EQ(w.EndDate, QDate(2024, 2, 3));
    EXPECT_EQ(w.footnote(), " Ann Smith");
    EXPECT_EQ(w.valueAxisMin(), 40); // min 60, max 80: (60 - 20) / 10 = 4 -> 40
    EXPECT_EQ(w.valueAxisMax(), 90);
    // Heart rate breaks at the entry without one: two pieces of the line.
    int heartPieces = 0;
    for (QAbstractSeries* s : w.chart()->series())
        if (s->name() == "Heart Rate") ++heartPieces;
    EXPECT_EQ(heartPieces, 2);
    w.selectPoint(1, 0);
    EXPECT_EQ(w.panelText(1), " 2/1/2024 ");
    EXPECT_EQ(w.panelText(2), " Sleep  7.5 hours ");
    kvrtest::child<QAbstractButton>(&w, QStringLiteral("SSCTool(1)"))->click(); // bars of the same data, no new query
    EXPECT_TRUE(w.barMode());
    EXPECT_FALSE(w.chart()->legend()->isVisible());
    w.show();
    shot(w, "frmGraph-health");
}

TEST_F(GraphWindowTest, HealthGraphWithTooFewEntriesClosesOnShow) {
    addHealth(QDate(2024, 2, 1), 62, 7.5, 150, 80);
    frmGraph w(workspace());
    w.GraphType = 3;
    w.SinceDate = QDate(2024, 1, 1);
    w.EndDate = QDate(2024, 3, 1);
    w.Load();
    EXPECT_EQ(script().messages(), QStringList{"You need at least 2 entries to graph."});
    EXPECT_TRUE(w.closeOnActivate());
}

TEST_F(GraphWindowTest, SingleHealthValueFootnote) {
    addHealth(QDate(2024, 2, 1), 62, 7.5, 150, 80);
    addHealth(QDate(2024, 2, 5), 61, 7.5, 151, 80);
    frmGraph w(workspace());
    w.GraphType = 3;
    w.SinceDate = QDate(2024, 1, 1);
    w.Load();
    EXPECT_EQ(w.SinceDate, QDate(2024, 2, 1));
    EXPECT_EQ(w.footnote(), " Ann Smith Weight 2/1/2024 > 2/5/2024 ");
}

// The demo database's 100 free: KVR_SCREENSHOTS=<dir> writes frmGraph-demo.png.
TEST_F(GraphWindowTest, DemoHundredFreePicture) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    const QString sample = path("Sample.mdb");
    ASSERT_TRUE(basUtil::BuildSampleDatabase(sample));
    session().gDB->close();
    session().gDB = db::Database::open(sample);
    const QVariant athlete = userDb().scalar(
        "SELECT ATHLETE FROM RESULT WHERE STROKE = 1 AND DISTANCE = 100 AND SCORE > 0 AND COURSE = 'Y'"
        " GROUP BY ATHLETE ORDER BY COUNT(*) DESC LIMIT 1");
    ASSERT_FALSE(athlete.isNull());
    session().gAthlete = athlete.toInt();
    frmGraph w(workspace());
    w.resultsList = freeHundred();
    w.Load();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    w.resize(1000, 640);
    w.show();
    shot(w, "frmGraph-demo");
}



void clickTool(frmGraph& w, int index) {
    auto* button = w.findChild<QToolButton*>(QStringLiteral("SSCTool(%1)").arg(index));
    ASSERT_NE(button, nullptr) << index;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs show() and answers whether a modal window opened meanwhile (closing it).
bool opensAModalWindow(const std::function<void()>& show) {
    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    poll.start(20);
    show();
    return opened;
}


TEST_F(GraphWindowTest, TwoDAfterBarsKeepsTheColoursOfBarsAndLegend) {
    addThreeSwims();
    frmGraph w(workspace());
    w.resultsList = freeHundred();
    w.show();
    QApplication::processEvents();
    clickTool(w, 1); // bars
    clickTool(w, 2); // 3D
    clickTool(w, 3); // 2D
    ASSERT_FALSE(w.is3D());
    auto* bars = qobject_cast<QBarSeries*>(w.chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    QSet<QRgb> colours;
    for (QBarSet* set : bars->barSets()) {
        EXPECT_EQ(set->brush().style(), Qt::SolidPattern);
        colours.insert(set->brush().color().rgb());
    }
    for (QLegendMarker* marker : w.chart()->legend()->markers())
        colours.insert(marker->brush().color().rgb());
    EXPECT_FALSE(colours.contains(QColor(Qt::black).rgb()));
    EXPECT_EQ(colours.size(), 3); // one colour per result, the same in the legend
    // KVR_SCREENSHOTS=<folder> keeps the printed 2D bar graph there as graph-2d-bars.pdf.
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QPdfWriter pdf(folder + "/graph-2d-bars.pdf");
        pdf.setResolution(150);
        w.printChart(pdf);
    }
}

TEST_F(GraphWindowTest, FewerThanTwoResultsOpensNoGraph) {
    addResult(addMeet("Winter Open", QDate(2024, 1, 13)), 6247);
    ResultsListChoice choice = freeHundred();
    EXPECT_FALSE(opensAModalWindow([&] { frmGraph::showResultsGraph(workspace(), choice, nullptr); }));
    EXPECT_EQ(script().messages().last(), "You need at least 2 results to graph that Stroke/Distance combination");
    script().clear();
    addHealth(QDate(2024, 2, 1), 62, 7.5, 150, 80);
    EXPECT_FALSE(opensAModalWindow(
        [&] { frmGraph::showHealthGraph(workspace(), QDate(), QDate(), true, false, false, false, nullptr); }));
    EXPECT_EQ(script().messages(), QStringList{"You need at least 2 entries to graph."});
}

TEST_F(GraphWindowTest, PrintWithoutAPrinterOffersAPdfFile) {
    if (!installedPrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    addThreeSwims();
    frmGraph w(workspace());
    w.resultsList = freeHundred();
    w.show();
    QApplication::processEvents();
    script().answer(MsgResult::No);
    clickTool(w, 11);
    EXPECT_EQ(script().messages(), QStringList{"No printer is installed.  Save the graph as a PDF file?"});
    const QString pdf = path("chart");
    script().answer(MsgResult::Yes).answerText(pdf);
    clickTool(w, 11);
    EXPECT_GT(QFileInfo(pdf + ".pdf").size(), 1000);
}

} // namespace
