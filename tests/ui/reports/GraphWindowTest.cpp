#include "support/WindowTest.h"
#include "support/EnterMovesOn.h"
#include "support/PdfText.h"
#include "support/HelpWindow.h"

#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "ui/reports/InstalledPrinters.h"
#include "ui/reports/frmGraph.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/widgets/DateBox.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QScatterSeries>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <QtMath>
#include <QGraphicsObject>
#include <QGraphicsSimpleTextItem>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <utility>

using namespace kvr;
using kvrtest::script;

namespace {

// The graph window opened as a user opens it: the results graph from the results list's graph
// button on a row, the health graph from the health log's Graph menu item with values ticked.
class GraphWindowTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        kvrtest::useDateOrder(0); // the dates shown here are read month first
        openNewDatabase();
        ann = addRow(QStringLiteral("ATHLETE"),
                     {{"Last", "Smith"}, {"First", "Ann"}, {"Initial", "B"}, {"Sex", "F"}, {"Birth", QDate(2011, 5, 4)}},
                     QStringLiteral("Athlete"));
        settle(); // the notice of the rows written
        chooseSwimmer(ann);
        script().clear();
    }
    void TearDown() override {
        kvrtest::useDateOrder(-1);
        WindowTest::TearDown();
    }
    qint32 meet(const QString& name, const QDate& start) {
        return addRow(QStringLiteral("MEET"), {{"MName", name}, {"Start", start}, {"End", start}, {"Course", "Y"}},
                      QStringLiteral("Meet"));
    }
    void addResult(qint32 meetNo, int score, int stroke = 1, int distance = 100, const QString& course = "Y") {
        const qint32 event = addRow(QStringLiteral("MTEVENT"),
                                    {{"Meet", meetNo}, {"MtEv", 1}, {"Distance", distance}, {"Stroke", stroke},
                                     {"I_R", "I"}, {"Sex", "F"}, {"Lo_Hi", 1112}},
                                    QStringLiteral("MtEvent"));
        addRow(QStringLiteral("RESULT"),
               {{"Meet", meetNo}, {"Athlete", ann}, {"MtEvent", event}, {"Score", score}, {"Course", course},
                {"F_P", "F"}, {"Stroke", stroke}, {"Distance", distance}, {"I_R", "I"}, {"NT", 0}},
               QStringLiteral("Result"));
    }
    void addHealth(const QDate& day, double hr, double sleep, double weight, int wellness) {
        const qint32 id = addRow(QStringLiteral("tblEvents"), {{"Athlete", ann}, {"DATE", day}, {"Type", 6}},
                                 QStringLiteral("ID"));
        addRow(QStringLiteral("tblHealth"), {{"ID", id}, {"Athlete", ann}, {"DATE", day}, {"HR", hr}, {"SLEEP", sleep},
                                             {"WEIGHT", weight}, {"WELLNESS", wellness}});
    }
    // Three 100 free swims in yards: 1:02.47, 58.31, 1:00.00.
    void addThreeSwims() {
        addResult(meet("Winter Open", QDate(2024, 1, 13)), 6247);
        addResult(meet("Spring Champs", QDate(2024, 3, 9)), 5831);
        addResult(meet("Summer Classic", QDate(2024, 6, 22)), 6000);
    }

    // Runs act in the graph window that shows next (shown is then set), and closes it after.
    static void onGraph(bool& shown, const std::function<void(frmGraph*)>& act) {
        onNextModal(
            [&shown, act](QWidget* w) {
                shown = true;
                settle();
                act(qobject_cast<frmGraph*>(w));
                if (w->isVisible()) w->close();
            },
            QStringLiteral("frmGraph"));
    }
    // The results list from the Results menu, its first row clicked, then its graph button; act runs
    // in the graph window, which is closed afterwards. False when no graph window showed.
    bool inResultsGraph(const std::function<void(frmGraph*)>& act) {
        bool shown = false;
        onGraph(shown, act);
        menu(QStringLiteral("mnuResults"));
        QWidget* list = activeChild();
        EXPECT_NE(list, nullptr);
        if (list) {
            clickCell(find<QTableView>(list, QStringLiteral("TDBGResults")), 0, ResultsGridModel::Meet);
            click(tool<QToolButton>(list, 7));
        }
        cancelModalWaits();
        return shown;
    }
    // The health log from the Health menu with the values of the given check boxes ticked, then its
    // Graph menu item; act runs in the graph window. False when no graph window showed.
    bool inHealthGraph(const QList<int>& ticked, const std::function<void(frmGraph*)>& act) {
        bool shown = false;
        onNextModal(
            [&](QWidget* log) {
                settle();
                for (int box : ticked) click(find<QCheckBox>(log, QStringLiteral("chkHealth(%1)").arg(box)));
                onGraph(shown, act);
                auto* graph = find<QAction>(log, QStringLiteral("mnuGraph"));
                graph->trigger();
                settle();
                cancelModalWaits();
                log->close();
            },
            QStringLiteral("frmHealth"));
        menu(QStringLiteral("mnuHealth"));
        cancelModalWaits();
        return shown;
    }

    static QChart* chart(QWidget* w) { return find<QChartView>(w, QStringLiteral("RVChart"))->chart(); }
    // The value axis as drawn: its range, and its labels where it is the results graph's time axis.
    static std::pair<double, double> valueRange(QWidget* w) {
        for (QAbstractAxis* a : chart(w)->axes(Qt::Vertical)) {
            if (auto* c = qobject_cast<QCategoryAxis*>(a)) return {c->min(), c->max()};
            if (auto* v = qobject_cast<QValueAxis*>(a)) return {v->min(), v->max()};
        }
        return {};
    }
    static QStringList valueLabels(QWidget* w) {
        for (QAbstractAxis* a : chart(w)->axes(Qt::Vertical))
            if (auto* c = qobject_cast<QCategoryAxis*>(a)) return c->categoriesLabels();
        return {};
    }
    static bool showsBars(QWidget* w) { return qobject_cast<QBarSeries*>(chart(w)->series().value(0)) != nullptr; }
    // How the plot is painted: in 3D shaded from the light's turn (degrees, 0 to 359) and its tilt
    // (the shade's depth less the level 60: the dark side's value of the plot's 245 is 24500 / (100 + depth)).
    struct Look {
        bool shaded = false;
        int turn = 0;
        int tilt = 0;
    };
    static Look look(QWidget* w) {
        const QGradient* g = chart(w)->plotAreaBackgroundBrush().gradient();
        if (!g || g->type() != QGradient::LinearGradient || g->stops().isEmpty()) return {};
        const auto* line = static_cast<const QLinearGradient*>(g);
        const QPointF dir = line->finalStop() - line->start();
        const int turn = qRound(qRadiansToDegrees(std::atan2(dir.y(), dir.x())));
        const int dark = g->stops().last().second.value();
        return {true, (turn % 360 + 360) % 360, dark > 0 ? qRound(24500.0 / dark) - 160 : -999};
    }
    static int turned(int degrees) { return (degrees % 360 + 360) % 360; }
    static QString panel(QWidget* w, int index) {
        return find<QLabel>(w, QStringLiteral("StatusBar(%1)").arg(index))->text();
    }
    // The footnote as the chart draws it.
    static QString footnote(QWidget* w) {
        const QChart* c = find<QChartView>(w, QStringLiteral("RVChart"))->chart();
        for (QGraphicsItem* item : c->childItems())
            if (item->data(0).toString() == QLatin1String("Footnote"))
                return static_cast<QGraphicsSimpleTextItem*>(item)->text();
        return QStringLiteral("(no footnote in the chart)");
    }
    // The red "needs to be Refreshed" notice of the status bar shows.
    static bool refreshPending(QWidget* w) {
        return find<QToolButton>(w, QStringLiteral("StatusBar(3)"))->isVisibleTo(w);
    }
    // A click on the chart at a point given in the values of series.
    static void clickChart(QWidget* w, QAbstractSeries* series, const QPointF& value) {
        auto* view = find<QChartView>(w, QStringLiteral("RVChart"));
        QChart* c = view->chart();
        const QPoint at = view->mapFromScene(c->mapToScene(c->mapToPosition(value, series)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    // A click on point p of the line piece named name (its first piece holding p).
    static void clickPoint(QWidget* w, const QString& name, int p) {
        for (QAbstractSeries* s : chart(w)->series())
            if (auto* line = qobject_cast<QLineSeries*>(s); line && line->name() == name)
                for (const QPointF& point : line->points())
                    if (qRound(point.x()) == p) return clickChart(w, line, point);
        ADD_FAILURE() << "no point " << p << " of " << name.toStdString();
    }
    // A click in the middle of bar set of the one category of the results bar graph.
    static void clickBar(frmGraph* w, int set) {
        auto* bars = qobject_cast<QBarSeries*>(chart(w)->series().value(0));
        ASSERT_NE(bars, nullptr);
        const int count = int(bars->count());
        const double width = bars->barWidth();
        const double x = -width / 2 + (set + 0.5) * width / count;
        clickChart(w, bars, QPointF(x, (valueRange(w).first + bars->barSets().at(set)->at(0)) / 2));
    }
    // A click on the first entry of the legend.
    static void clickLegend(QWidget* w) {
        auto* view = find<QChartView>(w, QStringLiteral("RVChart"));
        QList<QGraphicsItem*> items = chart(w)->legend()->childItems();
        QRectF entry;
        for (int i = 0; i < items.size() && entry.isNull(); ++i) {
            QGraphicsObject* object = items[i]->toGraphicsObject();
            if (object && QByteArray(object->metaObject()->className()).contains("LegendMarkerItem"))
                entry = items[i]->sceneBoundingRect();
            items << items[i]->childItems();
        }
        ASSERT_FALSE(entry.isNull());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(entry.center()));
        settle();
    }
    // The date of a date box picked again in its calendar: a click on its button opens the calendar
    // on the box's date, Enter takes it.
    static void pickShownDate(DateBox* box) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QCalendarWidget* calendar = box->calendar();
            if (!calendar->isVisible()) return;
            poll.stop();
            auto* days = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
            QTest::keyClick(days ? static_cast<QWidget*>(days) : calendar, Qt::Key_Return);
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        poll.start(20);
        click(box->findChild<QToolButton*>(QStringLiteral("dateCalendar")));
        poll.stop();
        // The closed calendar gives the keyboard back to the window. On a slow run the offscreen
        // platform may report the popup active only after it closed, leaving the keyboard with it;
        // the window is then activated again, as a window system does when a popup goes.
        const auto returned = [box] {
            const QWidget* focus = QApplication::focusWidget();
            return focus && focus->isVisible() && !box->calendar()->isAncestorOf(focus);
        };
        if (!QTest::qWaitFor(returned, 1000)) QApplication::setActiveWindow(box->window());
        EXPECT_TRUE(QTest::qWaitFor(returned, 2000));
    }
    // Tab round the window until the chart has the keyboard, as a user reaches it.
    static void tabToChart(QWidget* w) {
        auto* view = find<QChartView>(w, QStringLiteral("RVChart"));
        for (int i = 0; i < 40 && focused() != view; ++i) key(Qt::Key_Tab);
        ASSERT_EQ(focused(), view);
    }
    // Where the chart marks the selected point of a line (x = its position), or the selected bar.
    static QList<QPointF> markedPoint(QWidget* w) {
        for (QAbstractSeries* s : chart(w)->series())
            if (auto* mark = qobject_cast<QScatterSeries*>(s)) return mark->points();
        return {};
    }
    static QList<int> selectedBars(QWidget* w) {
        QList<int> out;
        if (auto* bars = qobject_cast<QBarSeries*>(chart(w)->series().value(0)))
            for (int i = 0; i < bars->count(); ++i)
                if (bars->barSets().at(i)->isBarSelected(0)) out << i;
        return out;
    }
    // A left drag over the chart from one point of its view to another, with the keys held.
    static void drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::KeyboardModifiers keys) {
        QWidget* surface = find<QChartView>(w, QStringLiteral("RVChart"))->viewport();
        QTest::mouseMove(surface, from); // the pointer comes over the place first
        QTest::mousePress(surface, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(surface, from + (to - from) * step / 4);
        QTest::mouseRelease(surface, Qt::LeftButton, keys, to);
        settle();
    }
    // A point of the chart (in its own coordinates) in the view's.
    static QPoint inView(QWidget* w, const QPointF& at) {
        auto* view = find<QChartView>(w, QStringLiteral("RVChart"));
        return view->mapFromScene(view->chart()->mapToScene(at));
    }
    static QComboBox* combo(QWidget* w, const QString& name) { return find<QComboBox>(w, name); }
    // The next (or previous) entry of a list chosen with the arrow keys.
    static void arrowInto(QComboBox* list, int key) {
        list->setFocus(Qt::TabFocusReason);
        WindowTest::key(key);
    }

    qint32 ann = 0;
};

TEST_F(GraphWindowTest, ResultsGraphOpensOnTheChosenRowWithTimeAxisAndFastestPoint) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        EXPECT_EQ(combo(w, "ComboArray(4)")->currentText(), "Free");
        EXPECT_EQ(combo(w, "ComboArray(1)")->currentText(), " 100");
        EXPECT_EQ(combo(w, "ComboArray(3)")->currentText(), "Yards");
        EXPECT_EQ(valueRange(w), std::pair(56.0, 63.0));
        EXPECT_EQ(valueLabels(w).size(), 8); // 7 divisions
        EXPECT_EQ(valueLabels(w).value(0), ":56.00");
        EXPECT_EQ(valueLabels(w).value(7), "1:03.00");
        // The fastest swim (the second point) is the one highlighted: its date, time and meet show.
        EXPECT_EQ(panel(w, 1), " 03/09/2024 ");
        EXPECT_EQ(panel(w, 2), "   58.31   Spring Champs ");
        EXPECT_EQ(find<DateBox>(w, "SSDateSince")->date(), QDate(2024, 1, 13));
        EXPECT_EQ(footnote(w), QStringLiteral(" SMITH, ANN B  100 Free 13-Jan-24 to ") +
                                   QDate::currentDate().toString("dd-MMM-yy"));
        EXPECT_FALSE(refreshPending(w));
        EXPECT_FALSE(chart(w)->legend()->isVisible());
        EXPECT_TRUE(script().messages().isEmpty());
        // A point clicked on the line shows its date, time and meet.
        clickPoint(w, chart(w)->series().value(0)->name(), 0);
        EXPECT_EQ(panel(w, 2), " 1:02.47   Winter Open ");
        // In bars a click on a legend entry (a whole series) empties the details.
        click(tool(w, 1));
        ASSERT_TRUE(chart(w)->legend()->isVisible());
        clickLegend(w);
        EXPECT_EQ(panel(w, 1), "");
        EXPECT_EQ(panel(w, 2), "");
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(w->grab().save(folder + "/frmGraph.png"));
        }
    }));
}

TEST_F(GraphWindowTest, LineBarAndRotationToggles) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        const int start = look(w).turn;
        click(tool(w, 1)); // bar
        EXPECT_TRUE(showsBars(w));
        EXPECT_EQ(look(w).turn, turned(start - 90));
        EXPECT_TRUE(chart(w)->legend()->isVisible());
        EXPECT_EQ(chart(w)->legend()->markers().size(), 3); // one entry per result
        ASSERT_EQ(chart(w)->series().size(), 1);
        EXPECT_NE(qobject_cast<QBarSeries*>(chart(w)->series().first()), nullptr);
        EXPECT_EQ(panel(w, 1), " 03/09/2024 ");
        clickBar(w, 2);
        EXPECT_EQ(panel(w, 2), " 1:00.00   Summer Classic ");
        click(tool(w, 1)); // the same button again does not turn twice
        EXPECT_EQ(look(w).turn, turned(start - 90));
        click(tool(w, 0));
        EXPECT_FALSE(showsBars(w));
        EXPECT_EQ(look(w).turn, start);

        // 2D hides the rotation buttons, a refresh brings the 3D view back with them.
        click(tool(w, 1));
        click(tool(w, 3));
        EXPECT_FALSE(look(w).shaded);
        EXPECT_FALSE(tool(w, 4)->isVisibleTo(w));
        EXPECT_TRUE(showsBars(w));
        auto* refresh = find<QAction>(w, "mnuRefresh"); // its tool button is off after a chart choice
        ASSERT_TRUE(refresh && refresh->isEnabled());
        refresh->trigger();
        settle();
        EXPECT_TRUE(look(w).shaded);
        EXPECT_TRUE(tool(w, 4)->isVisibleTo(w));
        EXPECT_TRUE(showsBars(w));
        // 3D sets the view by the layout; the rotation buttons step by 10 degrees.
        click(tool(w, 2));
        EXPECT_EQ(look(w).turn, 10);
        click(tool(w, 5));
        click(tool(w, 7));
        EXPECT_EQ(look(w).turn, 20);
        EXPECT_EQ(look(w).tilt, 10);
        click(tool(w, 0));
        click(tool(w, 2));
        EXPECT_EQ(look(w).turn, 100);
        EXPECT_EQ(look(w).tilt, 0);
    }));
}

TEST_F(GraphWindowTest, RefreshPromptFollowsTheFilters) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        // Another meet type and back: no refresh needed.
        QComboBox* meetType = combo(w, "CSCboMeetType");
        arrowInto(meetType, Qt::Key_Down);
        arrowInto(meetType, Qt::Key_Up);
        EXPECT_FALSE(refreshPending(w));
        // The graph's own since date picked from the box's calendar.
        auto* since = find<DateBox>(w, "SSDateSince");
        ASSERT_EQ(since->date(), QDate(2024, 1, 13));
        pickShownDate(since);
        EXPECT_EQ(since->date(), QDate(2024, 1, 13));
        EXPECT_FALSE(refreshPending(w));
        QComboBox* stroke = combo(w, "ComboArray(4)");
        arrowInto(stroke, Qt::Key_Down);
        ASSERT_EQ(stroke->currentIndex(), 1);
        EXPECT_TRUE(refreshPending(w));
        EXPECT_EQ(find<QLineEdit>(w, "TextStroke")->text(), "2");
        EXPECT_TRUE(tool(w, 8)->isEnabled());
        // No back swims: reset message, then the at-least-two message; the chart keeps the free.
        click(tool(w, 8));
        EXPECT_EQ(script().messages(),
                  (QStringList{"Not enough results for selected date range.  Resetting to ALL results.",
                               "You need at least 2 results to graph that Stroke/Distance combination"}));
        EXPECT_FALSE(refreshPending(w));
        EXPECT_FALSE(tool(w, 8)->isEnabled());
        EXPECT_EQ(valueRange(w).first, 56);
    }));
}

// The filters apply as they change: Enter in one moves on as Tab does.
TEST_F(GraphWindowTest, EnterInAFilterMovesOnAsTabDoes) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        for (const char* name : {"ComboArray(4)", "CSCboMeetType", "SSDateSince"}) {
            find<QWidget>(w, name)->setFocus(Qt::TabFocusReason);
            kvrtest::expectEnterMovesOnAsTab(QString::fromLatin1(name));
        }
    }));
}

TEST_F(GraphWindowTest, HelpTextsByLayout) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        click(tool(w, 10));
        click(tool(w, 1));
        click(tool(w, 10));
    }));
    ASSERT_EQ(script().messages().size(), 2);
    EXPECT_TRUE(script().messages()[0].startsWith("Click on a Point to show details.\r\n3D graphs"));
    EXPECT_TRUE(script().messages()[1].startsWith("Click on a Bar to show details.\r\nYou can move the legend"));
}

TEST_F(GraphWindowTest, PrintPaintsTheChartAndLeavesTheClipboard) {
    if (!installedPrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    addThreeSwims();
    QApplication::clipboard()->setText("mine");
    const QString pdf = path("graph");
    ASSERT_TRUE(inResultsGraph([&](frmGraph* w) {
        script().answer(MsgResult::Yes).answerText(pdf);
        click(tool(w, 11));
    }));
    EXPECT_GT(QFileInfo(pdf + ".pdf").size(), 1000);
    EXPECT_EQ(QApplication::clipboard()->text(), "mine");
    // The printed chart names the swimmer, the event and the period.
    const QString text = kvrtest::pdfText(pdf + ".pdf");
    EXPECT_TRUE(text.contains(QStringLiteral("SMITH, ANN B")) && text.contains(QStringLiteral("100 Free")))
        << text.toStdString();
}

// Ctrl+C puts the chart's picture on the clipboard wherever the keyboard is in the window.
TEST_F(GraphWindowTest, CtrlCCopiesTheChart) {
    addThreeSwims();
    QApplication::clipboard()->setText("mine");
    ASSERT_TRUE(inResultsGraph([&](frmGraph*) {
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
    }));
}

TEST_F(GraphWindowTest, HealthGraphOfChosenValues) {
    addHealth(QDate(2024, 2, 1), 62, 7.5, 150, 80);
    addHealth(QDate(2024, 2, 2), 0, 8, 151, 1);
    addHealth(QDate(2024, 2, 3), 60, 7, 149, 70);
    ASSERT_TRUE(inHealthGraph({0, 1}, [](frmGraph* w) { // heart rate and sleep
        EXPECT_TRUE(script().messages().isEmpty());
        EXPECT_FALSE(find<QWidget>(w, "vsEFilter")->isVisibleTo(w));
        EXPECT_EQ(w->EndDate, QDate(2024, 2, 3));
        EXPECT_EQ(footnote(w), " Ann B Smith");
        EXPECT_EQ(valueRange(w), std::pair(40.0, 90.0)); // min 60, max 80: (60 - 20) / 10 = 4 -> 40
        // Heart rate breaks at the entry without one: two pieces of the line.
        int heartPieces = 0;
        for (QAbstractSeries* s : chart(w)->series())
            if (s->name() == "Heart Rate") ++heartPieces;
        EXPECT_EQ(heartPieces, 2);
        clickPoint(w, "Sleep", 0);
        EXPECT_EQ(panel(w, 1), " 02/01/2024 ");
        EXPECT_EQ(panel(w, 2), " Sleep  7.5 hours ");
        click(tool(w, 1)); // bars of the same data, no new query
        EXPECT_TRUE(showsBars(w));
        EXPECT_FALSE(chart(w)->legend()->isVisible());
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(w->grab().save(folder + "/frmGraph-health.png"));
        }
    }));
}

// The demo database's 100 free: KVR_SCREENSHOTS=<dir> writes frmGraph-demo.png.
TEST_F(GraphWindowTest, DemoHundredFreePicture) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    openDemo();
    const QVariant athlete = workspace().database().scalar(
        "SELECT ATHLETE FROM RESULT WHERE STROKE = 1 AND DISTANCE = 100 AND SCORE > 0 AND COURSE = 'Y'"
        " GROUP BY ATHLETE ORDER BY COUNT(*) DESC LIMIT 1");
    ASSERT_FALSE(athlete.isNull());
    chooseSwimmer(athlete.toInt());
    script().clear();
    bool shown = false;
    onGraph(shown, [&](frmGraph* w) {
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
        w->resize(1000, 640);
        settle();
        EXPECT_TRUE(w->grab().save(folder + "/frmGraph-demo.png"));
    });
    menu(QStringLiteral("mnuResults"));
    auto* grid = find<QTableView>(activeChild(), QStringLiteral("TDBGResults"));
    // The first row of a yards 100 free.
    int row = -1;
    for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r) {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c) cells << grid->model()->index(r, c).data().toString();
        if (cells.value(0) == "100" && cells.value(1) == "Free" && cells.value(2).endsWith('Y')) row = r;
    }
    ASSERT_GE(row, 0);
    clickCell(grid, row, ResultsGridModel::Meet);
    click(tool<QToolButton>(activeChild(), 7));
    cancelModalWaits();
    EXPECT_TRUE(shown);
}

TEST_F(GraphWindowTest, TwoDAfterBarsKeepsTheColoursOfBarsAndLegend) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        click(tool(w, 1)); // bars
        click(tool(w, 2)); // 3D
        click(tool(w, 3)); // 2D
        ASSERT_FALSE(look(w).shaded);
        auto* bars = qobject_cast<QBarSeries*>(chart(w)->series().value(0));
        ASSERT_NE(bars, nullptr);
        QSet<QRgb> colours;
        for (QBarSet* set : bars->barSets()) {
            EXPECT_EQ(set->brush().style(), Qt::SolidPattern);
            colours.insert(set->brush().color().rgb());
        }
        for (QLegendMarker* marker : chart(w)->legend()->markers()) colours.insert(marker->brush().color().rgb());
        EXPECT_FALSE(colours.contains(QColor(Qt::black).rgb()));
        EXPECT_EQ(colours.size(), 3); // one colour per result, the same in the legend
        // KVR_SCREENSHOTS=<folder> keeps the printed 2D bar graph there as graph-2d-bars.pdf (without a printer).
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!folder.isEmpty() && installedPrinters().isEmpty()) {
            script().answer(MsgResult::Yes).answerText(folder + "/graph-2d-bars");
            click(tool(w, 11));
        }
    }));
}

TEST_F(GraphWindowTest, FewerThanTwoResultsOpensNoGraph) {
    addResult(meet("Winter Open", QDate(2024, 1, 13)), 6247);
    EXPECT_FALSE(inResultsGraph([](frmGraph*) {}));
    EXPECT_EQ(script().messages().last(), "You need at least 2 results to graph that Stroke/Distance combination");
    script().clear();
    backToMain();
    addHealth(QDate(2024, 2, 1), 62, 7.5, 150, 80);
    EXPECT_FALSE(inHealthGraph({0}, [](frmGraph*) {}));
    EXPECT_EQ(script().messages(), QStringList{"You need at least 2 entries to graph."});
}

TEST_F(GraphWindowTest, PrintWithoutAPrinterOffersAPdfFile) {
    if (!installedPrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    addThreeSwims();
    const QString pdf = path("chart");
    ASSERT_TRUE(inResultsGraph([&](frmGraph* w) {
        script().answer(MsgResult::No);
        click(tool(w, 11));
        EXPECT_EQ(script().messages(), QStringList{"No printer is installed.  Save the graph as a PDF file?"});
        EXPECT_FALSE(QFileInfo::exists(pdf + ".pdf"));
        script().answer(MsgResult::Yes).answerText(pdf);
        click(tool(w, 11));
    }));
    EXPECT_GT(QFileInfo(pdf + ".pdf").size(), 1000);
}

// The graph fits a screen of 800x600 (its window's frame and the window manager's title bar
// taken off) as its form lays it out: nothing has to scroll.
TEST_F(GraphWindowTest, FitsTheSmallestScreenWithoutScrolling) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        EXPECT_LE(least.width(), 790) << least.width();
        EXPECT_LE(least.height(), 570) << least.height();
    }));
}

// From the keyboard the chart steps from point to point: each step shows the point's details as a
// click does and marks it on the chart; in bars each result is a bar of its own.
TEST_F(GraphWindowTest, TheArrowKeysStepFromPointToPointAsAClickDoes) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        tabToChart(w);
        ASSERT_EQ(markedPoint(w).size(), 1);
        EXPECT_EQ(markedPoint(w).first(), QPointF(1, 58.31)); // the fastest, shown after drawing
        const struct {
            int key;
            const char* date;
            const char* details;
        } steps[] = {{Qt::Key_Left, " 01/13/2024 ", " 1:02.47   Winter Open "},
                     {Qt::Key_Left, " 01/13/2024 ", " 1:02.47   Winter Open "}, // the first stays
                     {Qt::Key_End, " 06/22/2024 ", " 1:00.00   Summer Classic "},
                     {Qt::Key_Right, " 06/22/2024 ", " 1:00.00   Summer Classic "},
                     {Qt::Key_Home, " 01/13/2024 ", " 1:02.47   Winter Open "},
                     {Qt::Key_Right, " 03/09/2024 ", "   58.31   Spring Champs "}};
        for (const auto& step : steps) {
            key(step.key);
            EXPECT_EQ(panel(w, 1), step.date) << step.details;
            EXPECT_EQ(panel(w, 2), step.details);
            const int at = QString::fromLatin1(step.details).contains("Winter") ? 0
                           : QString::fromLatin1(step.details).contains("Spring") ? 1 : 2;
            EXPECT_EQ(markedPoint(w).value(0).x(), at) << step.details;
        }
        EXPECT_EQ(focused(), find<QChartView>(w, "RVChart")); // the keys stayed with the chart

        click(tool(w, 1)); // bars
        tabToChart(w);
        EXPECT_EQ(selectedBars(w), QList<int>{1});
        key(Qt::Key_Right);
        EXPECT_EQ(panel(w, 2), " 1:00.00   Summer Classic ");
        EXPECT_EQ(selectedBars(w), QList<int>{2});
        key(Qt::Key_Down); // no other series: the bar stays
        key(Qt::Key_Home);
        EXPECT_EQ(panel(w, 1), " 01/13/2024 ");
        EXPECT_EQ(panel(w, 2), " 1:02.47   Winter Open ");
        EXPECT_EQ(selectedBars(w), QList<int>{0});
    }));
}

// In a graph of two health values Up and Down go from one value to the other on the same day, and
// Left and Right pass over a day without a value.
TEST_F(GraphWindowTest, HealthKeysStepAcrossTheValuesAndOverMissingDays) {
    addHealth(QDate(2024, 2, 1), 62, 7.5, 150, 80);
    addHealth(QDate(2024, 2, 2), 0, 8, 151, 1); // no heart rate
    addHealth(QDate(2024, 2, 3), 60, 7, 149, 70);
    ASSERT_TRUE(inHealthGraph({0, 1}, [](frmGraph* w) {
        tabToChart(w);
        const struct {
            int key;
            const char* date;
            const char* details;
        } steps[] = {{Qt::Key_Right, " 02/01/2024 ", " Heart Rate  62  "},
                     {Qt::Key_Right, " 02/03/2024 ", " Heart Rate  60  "},
                     {Qt::Key_Down, " 02/03/2024 ", " Sleep  7 hours "},
                     {Qt::Key_Left, " 02/02/2024 ", " Sleep  8 hours "},
                     {Qt::Key_Up, " 02/02/2024 ", " Sleep  8 hours "}, // no heart rate that day
                     {Qt::Key_Left, " 02/01/2024 ", " Sleep  7.5 hours "},
                     {Qt::Key_Up, " 02/01/2024 ", " Heart Rate  62  "}};
        for (const auto& step : steps) {
            key(step.key);
            EXPECT_EQ(panel(w, 1), step.date) << step.details;
            EXPECT_EQ(panel(w, 2), step.details);
        }
    }));
}

// A 3D graph turns while Ctrl is held and the mouse dragged, as the rotation buttons turn it; a drag
// without Ctrl, or in 2D, turns nothing.
TEST_F(GraphWindowTest, ACtrlDragTurnsA3DGraph) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        const Look before = look(w);
        ASSERT_TRUE(before.shaded);
        const QPoint from = find<QChartView>(w, "RVChart")->viewport()->rect().center();
        drag(w, from, from + QPoint(40, 20), Qt::ControlModifier);
        EXPECT_EQ(look(w).turn, turned(before.turn + 20));
        EXPECT_EQ(look(w).tilt, before.tilt + 10);
        drag(w, from, from + QPoint(-60, -30), Qt::NoModifier);
        EXPECT_EQ(look(w).turn, turned(before.turn + 20));
        EXPECT_EQ(look(w).tilt, before.tilt + 10);
        click(tool(w, 5)); // the buttons go on from where the drag left it
        EXPECT_EQ(look(w).turn, turned(before.turn + 30));
        click(tool(w, 3));
        drag(w, from, from + QPoint(40, 20), Qt::ControlModifier);
        EXPECT_FALSE(look(w).shaded);
        click(tool(w, 2));
        EXPECT_EQ(look(w).turn, 100); // 3D again from its own view, not from a turn made in 2D
    }));
}

// The keys do what those drags do, with the keyboard on the chart: Ctrl and an arrow turn or tilt a 3D
// graph by a rotation button's step (nothing in 2D), Shift and an arrow move the legend of the bars and
// Ctrl+Shift and an arrow size it, ten pixels a key; the point shown stays.
TEST_F(GraphWindowTest, TheKeysTurnA3DGraphAndMoveAndSizeTheLegend) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        tabToChart(w);
        const Look before = look(w);
        const QString shown = panel(w, 2);
        key(Qt::Key_Right, Qt::ControlModifier);
        key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(look(w).turn, turned(before.turn + 10));
        EXPECT_EQ(look(w).tilt, before.tilt + 10);
        key(Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(look(w).turn, before.turn);
        EXPECT_EQ(panel(w, 2), shown);

        click(tool(w, 1)); // bars, with their legend
        tabToChart(w);
        QLegend* legend = chart(w)->legend();
        ASSERT_TRUE(legend->isVisible());
        const QRectF first = legend->geometry();
        const QString bar = panel(w, 2);
        for (int i = 0; i < 3; ++i) key(Qt::Key_Left, Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::ShiftModifier);
        const QRectF moved = legend->geometry();
        EXPECT_NEAR(moved.left(), first.left() - 30, 1);
        EXPECT_NEAR(moved.top(), first.top() + 10, 1);
        EXPECT_EQ(moved.size(), first.size());
        key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_NEAR(legend->geometry().width(), first.width() + 10, 1);
        EXPECT_NEAR(legend->geometry().height(), first.height() - 10, 1);
        EXPECT_EQ(legend->geometry().topLeft(), moved.topLeft());
        EXPECT_EQ(panel(w, 2), bar);
        click(tool(w, 0));
        click(tool(w, 1)); // drawn again, the legend where the keys left it
        tabToChart(w);
        EXPECT_NEAR(chart(w)->legend()->geometry().left(), moved.left(), 2);

        click(tool(w, 3)); // 2D
        tabToChart(w);
        const Look flat = look(w);
        key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(look(w).turn, flat.turn);
        EXPECT_FALSE(look(w).shaded);
    }));
}

// The legend of the bars sits in the right fifth of the chart beside the plot; the mouse moves it and
// resizes it by a corner, and it keeps that place when the graph is drawn again.
TEST_F(GraphWindowTest, TheLegendOfBarsMovesAndResizesWithTheMouse) {
    addThreeSwims();
    ASSERT_TRUE(inResultsGraph([](frmGraph* w) {
        click(tool(w, 1));
        QLegend* legend = chart(w)->legend();
        ASSERT_TRUE(legend->isVisible());
        const QSizeF size = chart(w)->size();
        const QRectF first = legend->geometry();
        EXPECT_NEAR(first.left(), 0.8 * size.width(), 1);
        EXPECT_LE(first.right(), size.width());
        EXPECT_LE(chart(w)->plotArea().right(), first.left());

        const QPointF grip(first.center().x(), first.bottom() - 20); // below the entries
        drag(w, inView(w, grip), inView(w, grip + QPointF(-200, -40)), Qt::NoModifier);
        const QRectF moved = legend->geometry();
        EXPECT_NEAR(moved.left(), first.left() - 200, 2);
        EXPECT_NEAR(moved.top(), first.top() - 40, 2);
        EXPECT_EQ(moved.size(), first.size());

        const QPointF corner = moved.bottomRight() - QPointF(3, 3);
        drag(w, inView(w, corner), inView(w, corner + QPointF(40, 30)), Qt::NoModifier);
        const QRectF resized = legend->geometry();
        EXPECT_NEAR(resized.width(), moved.width() + 40, 2);
        EXPECT_NEAR(resized.height(), moved.height() + 30, 2);
        EXPECT_NEAR(resized.top(), moved.top(), 2);

        click(tool(w, 0));
        click(tool(w, 1)); // drawn again
        EXPECT_NEAR(chart(w)->legend()->geometry().left(), resized.left(), 2);
        EXPECT_NEAR(chart(w)->legend()->geometry().height(), resized.height(), 2);
        clickLegend(w); // its entries still answer a click
        EXPECT_EQ(panel(w, 2), "");
    }));
}

// F1 in the graph, a modal window, opens the help above it where the window system's keys reach it
// (Esc closes the help and leaves the graph), also when the help was first opened over the main
// window; the help stays open after the graph closes.
TEST_F(GraphWindowTest, F1OpensTheHelpWhereItCanBeUsedOverTheGraph) {
    addThreeSwims();
    key(Qt::Key_F1); // the help opened over the main window first
    ASSERT_NE(kvrtest::shownHelp(), nullptr);
    kvrtest::shownHelp()->close();
    QPointer<QWidget> help;
    ASSERT_TRUE(inResultsGraph([&](frmGraph* w) {
        tabToChart(w);
        key(Qt::Key_F1);
        help = kvrtest::shownHelp();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(kvrtest::helpPage().endsWith("help/frmGraph.html")) << kvrtest::helpPage().toStdString();
        EXPECT_EQ(QApplication::activeWindow(), help.data());
        // Esc as the window system delivers it: a window the graph blocks would not see it.
        QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(kvrtest::shownHelp(), nullptr);
        EXPECT_TRUE(w->isVisible());
        QApplication::setActiveWindow(w); // the window manager gives the graph the keyboard back
        tabToChart(w);
        key(Qt::Key_F1);
        ASSERT_EQ(kvrtest::shownHelp(), help.data());
    }));
    ASSERT_FALSE(help.isNull());
    EXPECT_TRUE(help->isVisible());
    help->close();
}

} // namespace
