#include "core/results/ResultsTestSupport.h"
#include "core/reports/StandardsFixture.h"
#include "ResultsByNameStep.h"

#include "core/app/Session.h"
#include "core/results/ResultComments.h"
#include "core/results/SplitsEditor.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/grid/Twips.h"
#include "support/ScriptedPrompt.h"
#include "support/DataCheck.h"
#include "support/EnterMovesOn.h"
#include "support/StatementCount.h"
#include "support/WindowTest.h"
#include "ui/results/ResNaModels.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmResults.h"
#include "ui/widgets/DateBox.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

using namespace kvr;
using resultstest::Swim;
using kvrtest::script;
using M = ResultsGridModel;

namespace {

using kvrtest::child;
using kvrtest::expectModal;

// The Individual Results Browser opened from the main menu on Mary's results at the Spring Open;
// what it shows is read from its grid.
class ResultsListWindowTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        kvrtest::useDateOrder(0); // dates are typed month first here
        openNewDatabase();
        Session& s = session();
        s.gUseLeadOff = true;
        s.gY2L = false;
        s.gConvert = {1.0, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11};
        mary = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Mary"}, {"Sex", "F"}}, "Athlete");
        chooseSwimmer(mary);
        meet = meetRow("Spring Open", QDate(2024, 3, 2), "ZQ");
    }
    // What the test stored is sound: results under their own race, one event a number, whole numbers.
    void TearDown() override {
        if (workspace().isOpen()) kvrtest::expectSoundData(workspace().database());
        WindowTest::TearDown();
        kvrtest::useDateOrder(-1);
    }

    db::Database& userDb() { return workspace().database(); }
    qint64 count(const QString& sql, const db::Params& params = {}) {
        return userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, params).toLongLong();
    }
    int rankOf(qint32 result) { return userDb().scalar("SELECT Rank FROM RESULT WHERE Result = ?", {result}).toInt(); }
    qint32 meetRow(const QString& name, const QDate& start, const QString& type) {
        return addRow("MEET", {{"MName", name}, {"Start", start}, {"End", start}, {"Type", type}, {"Course", "Y"}}, "Meet");
    }
    qint32 swim(qint32 score, Swim s = Swim()) {
        s.athlete = mary;
        if (s.meet == 1) s.meet = meet;
        s.score = score;
        // A relay leg swims a quarter of its relay event.
        const bool leg = s.kind == "L" || s.kind == "N";
        s.mtEvent = addRow("MTEVENT", {{"Meet", s.meet}, {"MtEv", ++eventNo}, {"Distance", leg ? s.distance * 4 : s.distance},
                                       {"Stroke", s.stroke}, {"I_R", leg ? "R" : "I"}, {"Sex", "F"}, {"Lo_Hi", 1314}},
                           "MtEvent");
        QVariantMap v{{"Athlete", s.athlete}, {"I_R", s.kind},      {"Course", s.course}, {"Score", s.score},
                      {"Stroke", s.stroke},   {"Distance", s.distance}, {"Meet", s.meet}, {"MtEvent", s.mtEvent},
                      {"F_P", s.round},       {"Rank", s.rank}};
        v.insert("NT", s.nt < 0 ? QVariant() : QVariant(s.nt));
        return addRow("RESULT", v, "Result");
    }

    // The browser from the main menu.
    QWidget* openList() {
        menu("mnuResults");
        QWidget* w = openWindow<frmResults>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QTableView* grid(QWidget* w) { return find<QTableView>(w, "TDBGResults"); }
    static M* list(QWidget* w) { return dynamic_cast<M*>(grid(w)->model()); }
    static QBrush background(QWidget* w, int row, int column) {
        return list(w)->index(row, column).data(Qt::BackgroundRole).value<QBrush>();
    }
    // The swims listed, each found by the meet and the meet event its row shows (every swim here
    // has an event of its own).
    QList<qint32> keys(QWidget* w) {
        QList<qint32> out;
        for (int row = 0; row < list(w)->rowCount(); ++row)
            out << userDb()
                       .scalar("SELECT r.Result FROM (RESULT r INNER JOIN MTEVENT e ON e.MtEvent = r.MtEvent) "
                               "INNER JOIN MEET m ON m.Meet = r.Meet WHERE r.Athlete = ? AND m.MName = ? AND e.MtEv = ?",
                               {workspace().currentSwimmer(), list(w)->text(row, M::Meet),
                                list(w)->text(row, M::MeetEvent).toInt()})
                       .toInt();
        return out;
    }
    static void clickHeading(QWidget* w, int c) {
        QHeaderView* header = grid(w)->horizontalHeader();
        const int x = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
        settle();
    }
    // An item of the window's View menu: the menu opened by a click, the item by its access key.
    static void viewMenu(QWidget* w, Qt::Key accessKey) {
        auto* bar = w->findChild<QMenuBar*>();
        auto* view = w->findChild<QMenu*>("mnuView");
        ASSERT_TRUE(bar && view);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(view->menuAction()).center());
        settle();
        ASSERT_EQ(QApplication::activePopupWidget(), view);
        QTest::keyClick(view, accessKey);
        settle();
    }
    // The open splits editor (a window of its own).
    static QWidget* splitsEditor() { return resultstest::splitsEditor(); }

    qint32 mary = 0, meet = 0;
    int eventNo = 0;
};

TEST_F(ResultsListWindowTest, OpensSortedByStrokeWithItsColumns) {
    const qint32 back = swim(7000, [] { Swim s; s.stroke = 2; return s; }());
    const qint32 slow = swim(6500);
    const qint32 fast = swim(6000);
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Individual Results Browser");
    EXPECT_EQ(w->objectName(), "frmResults");
    const QStringList captions = {"Distance", "Stroke", "Time", "DQ", "I/R", "P/F", "Standard", "Converted",
                                  "Meet\nEvent", "Event\nAge", "Athlete\nAge", "Place", "Start Date", "Meet", "Comment"};
    const QList<int> widths = {705, 700, 1000, 330, 330, 330, 765, 930, 585, 615, 645, 540, 1000, 2500, 1544};
    for (int c = 0; c < M::ColumnCount; ++c) {
        EXPECT_EQ(list(w)->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        EXPECT_EQ(M::columns()[c].widthTwips, widths[c]);
        EXPECT_EQ(grid(w)->isColumnHidden(c), c == M::Standard || c == M::Converted) << c;
    }
    EXPECT_EQ(keys(w), (QList<qint32>{fast, slow, back}));
    EXPECT_EQ(list(w)->headerData(M::Stroke, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));
    EXPECT_EQ(list(w)->text(0, M::Time), " 1:00.00Y");
    EXPECT_EQ(list(w)->text(0, M::EventAge), "13-14");
    EXPECT_EQ(list(w)->text(2, M::Stroke), "Back");
    EXPECT_EQ(child<QLabel>(w, "lblCaption")->text(), "Results for: " + workspace().swimmer().name);
}

// The list paints its rows once as it opens (its columns fitted before it shows), and what is on
// the screen then is the window as it paints now.
TEST_F(ResultsListWindowTest, OpensWithItsRowsPaintedOnce) {
    for (int i = 0; i < 30; ++i) swim(6000 + 37 * i, [i] { Swim s; s.stroke = 1 + i % 5; return s; }());
    struct GridPaints : QObject {
        int count = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o->parent() && o->parent()->objectName() == "TDBGResults" &&
                o == static_cast<QTableView*>(o->parent())->viewport())
                ++count;
            return false;
        }
    } paints;
    settle();
    qApp->installEventFilter(&paints);
    QWidget* w = openList();
    settle();
    qApp->removeEventFilter(&paints);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(paints.count, 1);
    QWidget* top = w->window();
    const QImage shown = top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, top->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// Each column opens as wide as its layout width, its heading or its widest text shown, whichever
// is widest: texts of wide letters, of narrow ones, of pairs that kern, of joining marks and of
// letters beyond the Latin ones, and again after a switch to another swimmer and back (the widths of
// texts met before are kept).
TEST_F(ResultsListWindowTest, ColumnsOpenAsWideAsTheirWidestText) {
    const QStringList names = {"WWMMWWMMWWMMWWMMWWMMW", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
                               "AVAV Tyler Wave LTA Cup",
                               QString::fromUtf8("\u00c9t\u00e9 Z\u00fcrich \u00c5rhus WWW"),
                               QString::fromUtf8("Cafe\u0301 \u0391\u03b8\u03ae\u03bd\u03b1 Open")};
    for (const QString& name : names)
        swim(6000 + 100 * int(name.size()), [&] {
            Swim s;
            s.meet = meetRow(name, QDate(2024, 4, 6), "ZQ");
            return s;
        }());
    const qint32 other = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Anna"}, {"Sex", "F"}}, "Athlete");
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    QTableView* g = grid(w);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) { // another swimmer's list, then Mary's again in the open window
            chooseSwimmer(other);
            settle();
            chooseSwimmer(mary);
            settle();
        }
        const QFontMetrics fm = g->fontMetrics();
        ASSERT_EQ(list(w)->rowCount(), names.size());
        for (int c = 0; c < M::ColumnCount; ++c) {
            if (g->isColumnHidden(c)) continue;
            int wanted = std::max(twipsToPixels(M::columns()[c].widthTwips, g->logicalDpiX()),
                                  g->horizontalHeader()->sectionSizeHint(c));
            for (int row = 0; row < list(w)->rowCount(); ++row)
                if (const QString text = list(w)->text(row, c); !text.isEmpty())
                    wanted = std::max(wanted, fm.horizontalAdvance(text) + 12);
            EXPECT_EQ(g->columnWidth(c), wanted) << "round " << round << ", column " << c;
        }
        EXPECT_GT(g->columnWidth(M::Meet), twipsToPixels(M::columns()[M::Meet].widthTwips, g->logicalDpiX()));
    }
}

TEST_F(ResultsListWindowTest, CellsAndColours) {
    swim(0, [] { Swim s; s.nt = 5; return s; }());
    swim(5900, [] { Swim s; s.kind = "L"; return s; }());
    swim(5800, [] { Swim s; s.kind = "G"; return s; }());
    const qint32 ex = swim(6234);
    userDb().execute("UPDATE RESULT SET Ex = 'X', Place = 3 WHERE Result = ?", {ex});
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    click(child<QCheckBox>(w, "SSCFilter(5)")); // goals
    ASSERT_EQ(list(w)->rowCount(), 4);
    // goal 5800, lead-off 5900, exhibition 6234, DQ last
    EXPECT_EQ(background(w, 0, M::Distance).color(), QColor(255, 255, 0));
    EXPECT_EQ(background(w, 1, M::Distance).color(), QColor(192, 255, 192));
    EXPECT_EQ(list(w)->index(1, M::I_R).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_EQ(list(w)->text(2, M::Time), "X 1:02.34Y");
    EXPECT_EQ(background(w, 2, M::Time).color(), QColor(255, 192, 192));
    EXPECT_EQ(background(w, 2, M::Distance).style(), Qt::NoBrush);
    EXPECT_EQ(list(w)->text(2, M::Place), "3");
    EXPECT_EQ(list(w)->text(3, M::Time), "DQ");
    EXPECT_EQ(list(w)->text(3, M::Place), "");
    EXPECT_EQ(list(w)->index(3, M::DQ).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(background(w, 3, M::DQ).color(), QColor(255, 192, 192));
    EXPECT_EQ(list(w)->index(2, M::DQ).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(ResultsListWindowTest, ConvertedColumnFollowsCourseAndButtons) {
    swim(6000, [] { Swim s; s.course = "S"; return s; }());
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    auto* show = child<QCheckBox>(w, "SSCFilter(2)");
    EXPECT_FALSE(child<QPushButton>(w, "SSRibCvt(2)")->isEnabled());
    click(show);
    EXPECT_FALSE(grid(w)->isColumnHidden(M::Converted));
    EXPECT_TRUE(list(w)->text(0, M::Converted).endsWith("L")); // gY2L off: metres to long course
    // The list read again (the converted column hidden and shown) after the option changed.
    session().gY2L = true;
    click(show);
    click(show);
    EXPECT_TRUE(list(w)->text(0, M::Converted).endsWith("Y"));
    click(child<QPushButton>(w, "SSRibCvt(1)")); // SCM pressed: no conversion
    EXPECT_EQ(list(w)->text(0, M::Converted), " 1:00.00S");
    userDb().execute("UPDATE RESULT SET Score = 0");
    click(show);
    click(show);
    EXPECT_EQ(list(w)->text(0, M::Converted), "");
}

// Coming to the front again, the list works its converted times out again only when the
// conversion options changed meanwhile; otherwise its cells stay as they are (nothing measured again).
TEST_F(ResultsListWindowTest, ConvertedTimesFollowTheOptionsWhenTheListComesBack) {
    swim(6000, [] { Swim s; s.course = "S"; return s; }());
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    click(child<QCheckBox>(w, "SSCFilter(2)"));
    ASSERT_TRUE(list(w)->text(0, M::Converted).endsWith("L"));
    const auto backAfterAnotherWindow = [&](const std::function<void()>& meanwhile) {
        menu("mnuMeets");
        EXPECT_NE(activeChild(), w);
        meanwhile();
        QSignalSpy changed(list(w), &QAbstractItemModel::dataChanged);
        activate(w);
        settle();
        return changed.count();
    };
    EXPECT_EQ(backAfterAnotherWindow([] {}), 0);
    EXPECT_EQ(backAfterAnotherWindow([&] { session().gY2L = true; }), 1);
    EXPECT_TRUE(list(w)->text(0, M::Converted).endsWith("Y")); // gY2L on: metres to yards
}

TEST_F(ResultsListWindowTest, HeadingsSort) {
    const qint32 early = meetRow("Beta", QDate(2023, 1, 5), "ZQ");
    const qint32 late = meetRow("Alpha", QDate(2025, 1, 5), "ZQ");
    const qint32 a = swim(6000, [&] { Swim s; s.meet = early; return s; }());
    const qint32 b = swim(6100, [&] { Swim s; s.meet = late; return s; }());
    const qint32 c = swim(6200);
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    clickHeading(w, M::StartDate);
    EXPECT_EQ(keys(w), (QList<qint32>{a, c, b})); // oldest first at the first click
    EXPECT_FALSE(child<QCheckBox>(w, "SSCFilter(1)")->isEnabled());
    clickHeading(w, M::StartDate);
    EXPECT_EQ(keys(w), (QList<qint32>{b, c, a}));
    clickHeading(w, M::Time); // no sort, no colour change
    EXPECT_EQ(list(w)->headerData(M::StartDate, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));
    EXPECT_NE(list(w)->headerData(M::Time, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    clickHeading(w, M::Meet);
    EXPECT_EQ(keys(w), (QList<qint32>{b, a, c}));
    viewMenu(w, Qt::Key_L); // Last Entered First
    EXPECT_EQ(keys(w), (QList<qint32>{c, b, a}));
    clickHeading(w, M::Distance);
    EXPECT_TRUE(child<QCheckBox>(w, "SSCFilter(1)")->isEnabled());
}

TEST_F(ResultsListWindowTest, FiltersFromTheControls) {
    swim(6000);
    swim(6100);
    const qint32 dive = swim(-24550, [] { Swim s; s.stroke = 6; s.distance = 9993; return s; }());
    results::AddRankForOne(userDb(), session().gUseLeadOff, mary, 1, 100, "Y");
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    auto* distance = child<QComboBox>(w, "ComboArray(1)");
    pick(distance, 13);
    EXPECT_EQ(keys(w), QList<qint32>{dive});
    pick(distance, 0);
    typeOver(child<QLineEdit>(w, "txtFastest"), "1");
    click(child<QCheckBox>(w, "SSCFilter(0)"));
    EXPECT_EQ(list(w)->rowCount(), 2); // the fastest free and the dive (places of one each)
    // "Use Since Date" with an empty box.
    click(child<QCheckBox>(w, "SSCFilter(4)"));
    EXPECT_EQ(script().messages().value(script().messages().size() - 1), "Please select a date");
    typeOver(child<DateBox>(w, "SSDateSince")->lineEdit(), QDate::currentDate().toString("M/d/yyyy"));
    EXPECT_EQ(list(w)->rowCount(), 0); // today is a valid since date
}

// The filters apply as they change and the window has no default button: Enter in a filter, once
// typed in or chosen, takes the keyboard on as Tab does.
TEST_F(ResultsListWindowTest, EnterInAFilterMovesOnAsTabDoes) {
    swim(6000);
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> filters = {
        {"txtFastest", [](QWidget* box) { typeOver(box, "1"); }},
        {"ComboArray(1)", [](QWidget* box) { pick(qobject_cast<QComboBox*>(box), 2); }},
        {"cboStandards", [](QWidget* box) { pick(qobject_cast<QComboBox*>(box), 0); }},
        {"SSDateSince", [](QWidget* box) { typeOver(box, "3/1/2024"); }},
    };
    for (const auto& [name, fill] : filters) {
        QWidget* field = child<QWidget>(w, name);
        ASSERT_NE(field, nullptr) << name;
        fill(field);
        kvrtest::expectEnterMovesOnAsTab(QString::fromLatin1(name));
    }
}

// Alt+C runs the menu's Comments (the window stays open); "Show Conversion" and "Show Standards" have
// access keys of their own, so the keyboard reaches them without a walk of Tabs from the grid.
TEST_F(ResultsListWindowTest, AccessKeysRunTheCommentsAndTheShowBoxes) {
    swim(6000);
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(focused(), grid(w));
    bool commented = false;
    onNextModal([&](QWidget* comments) {
        commented = true;
        comments->close();
    }, "frmComments");
    key(Qt::Key_C, Qt::AltModifier);
    settle();
    cancelModalWaits();
    EXPECT_TRUE(commented);
    EXPECT_TRUE(w->isVisible());
    auto* standards = child<QComboBox>(w, "cboStandards");
    if (standards->count() > 1) pick(standards, 1);
    grid(w)->setFocus(Qt::TabFocusReason);
    for (const auto& [name, letter] : {std::pair{"SSCFilter(2)", Qt::Key_N}, std::pair{"chkStandards", Qt::Key_T}}) {
        auto* box = child<QCheckBox>(w, name);
        if (!box->isEnabled()) continue; // no standard to show
        const bool before = box->isChecked();
        key(letter, Qt::AltModifier);
        // An access key clicks a moment later, as a click does.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked() != before; }, 2000)) << name;
        EXPECT_EQ(focused(), box) << name;
        grid(w)->setFocus(Qt::TabFocusReason);
    }
}

// The filters choose among the rows the window holds: their clicks run no statement, and the list
// is read again once the data changed.
TEST_F(ResultsListWindowTest, FilterClicksReadNothingUntilTheDataChanges) {
    swim(6000);
    const qint32 slower = swim(6050);
    swim(6100, [] { Swim s; s.course = "S"; return s; }());
    swim(5900, [] { Swim s; s.kind = "G"; return s; }());
    results::AddRankForOne(userDb(), session().gUseLeadOff, mary, 1, 100, "Y");
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(list(w)->rowCount(), 3);
    pick(child<QComboBox>(w, "CSCboCourse"), 1); // yards
    EXPECT_EQ(list(w)->rowCount(), 2);
    QList<int> counts;
    {
        kvrtest::StatementCount statements(userDb());
        click(child<QCheckBox>(w, "SSCFilter(5)")); // goals
        counts << list(w)->rowCount();
        click(child<QCheckBox>(w, "SSCFilter(0)")); // fastest: the placed swim and the goal
        counts << list(w)->rowCount();
        click(child<QCheckBox>(w, "SSCFilter(0)"));
        click(child<QCheckBox>(w, "SSCFilter(5)"));
        counts << list(w)->rowCount();
        EXPECT_EQ(statements.count, 0) << statements.texts.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(counts, (QList<int>{3, 2, 2}));
    click(child<QCheckBox>(w, "SSCFilter(0)"));
    EXPECT_FALSE(keys(w).contains(slower));
    click(child<QCheckBox>(w, "SSCFilter(0)"));
    // A swim written elsewhere shows at the next click.
    const qint32 added = swim(6300);
    click(child<QCheckBox>(w, "SSCFilter(5)"));
    EXPECT_EQ(list(w)->rowCount(), 4);
    EXPECT_TRUE(keys(w).contains(added));
}

// A swimmer of the family chosen again shows her rows without reading them, in this window and the
// next; a swim written meanwhile shows.
TEST_F(ResultsListWindowTest, ASwimmerChosenAgainReadsNoResultsUntilTheDataChanges) {
    swim(6000);
    swim(6100);
    const qint32 ann = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete");
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    chooseSwimmer(ann);
    EXPECT_EQ(list(w)->rowCount(), 0);
    const auto resultReads = [](const kvrtest::StatementCount& statements) {
        return statements.texts.filter(QStringLiteral("FROM RESULT")).size();
    };
    {
        kvrtest::StatementCount statements(userDb());
        chooseSwimmer(mary);
        EXPECT_EQ(list(w)->rowCount(), 2);
        chooseSwimmer(ann);
        EXPECT_EQ(list(w)->rowCount(), 0);
        EXPECT_EQ(resultReads(statements), 0) << statements.texts.join(QLatin1Char('\n')).toStdString();
    }
    w->close();
    settle();
    chooseSwimmer(mary);
    const qint32 added = swim(6300);
    {
        kvrtest::StatementCount statements(userDb());
        w = openList();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(list(w)->rowCount(), 3);
        EXPECT_TRUE(keys(w).contains(added));
        EXPECT_GT(resultReads(statements), 0);
    }
    {
        kvrtest::StatementCount statements(userDb());
        w->close();
        settle();
        w = openList();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(list(w)->rowCount(), 3);
        EXPECT_EQ(resultReads(statements), 0) << statements.texts.join(QLatin1Char('\n')).toStdString();
    }
}

// While the user looks at the list, the family's other swimmers' rows are read from the event loop:
// choosing one then reads no results. A swim written after that read shows when she is chosen.
TEST_F(ResultsListWindowTest, OtherSwimmersAreReadAheadWhileTheUserWaits) {
    swim(6000);
    const qint32 ann = addRow("ATHLETE", {{"Last", "Reed"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete");
    // A swim of Ann's: written as Mary's, then given to her.
    const auto hers = [&](qint32 score) {
        userDb().execute(QStringLiteral("UPDATE RESULT SET Athlete = ? WHERE Result = ?"), {ann, swim(score)});
    };
    hers(6100);
    const auto resultReads = [](const kvrtest::StatementCount& statements) {
        return statements.texts.filter(QStringLiteral("FROM RESULT")).size();
    };
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    {
        // The program waits for the user idle, 1.2 s, then reads (a slow machine's wait starts over).
        kvrtest::StatementCount ahead(userDb());
        for (int i = 0; i < 200 && resultReads(ahead) == 0; ++i) QTest::qWait(50);
    }
    {
        kvrtest::StatementCount statements(userDb());
        chooseSwimmer(ann);
        EXPECT_EQ(list(w)->rowCount(), 1);
        EXPECT_EQ(resultReads(statements), 0) << statements.texts.join(QLatin1Char('\n')).toStdString();
    }
    chooseSwimmer(mary);
    hers(6200);
    settle();
    {
        kvrtest::StatementCount statements(userDb());
        chooseSwimmer(ann);
        EXPECT_EQ(list(w)->rowCount(), 2);
        EXPECT_GT(resultReads(statements), 0);
    }
}

// The meet list follows the course without reading the meets again, in this window and the next;
// a meet added is listed once the data changed.
TEST_F(ResultsListWindowTest, ACourseChangeReadsNoMeetList) {
    addRow("MEET", {{"MName", "Short Course Cup"}, {"Start", QDate(2024, 5, 4)}, {"Type", "ZQ"}, {"Course", "S"}}, "Meet");
    swim(6000);
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    auto* course = child<QComboBox>(w, "CSCboCourse");
    auto* meets = child<QComboBox>(w, "cboMeets");
    QList<int> listed;
    {
        kvrtest::StatementCount statements(userDb());
        pick(course, 2); // SCM: All Meets and the cup
        listed << meets->count();
        pick(course, 3); // LCM: none
        listed << meets->count();
        pick(course, 0);
        listed << meets->count();
        EXPECT_EQ(statements.count, 0) << statements.texts.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(listed, (QList<int>{2, 1, 3}));
    EXPECT_EQ(meets->itemText(0), "All Meets");
    meetRow("Summer Open", QDate(2024, 7, 6), "ZQ");
    pick(course, 1); // yards: All Meets, the new meet and the Spring Open
    EXPECT_EQ(meets->count(), 3);
    EXPECT_TRUE(meets->itemText(1).endsWith(" Summer Open")) << meets->itemText(1).toStdString();
}

TEST_F(ResultsListWindowTest, ViewCommandsMeetChoiceAndStandards) {
    const qint32 other = meetRow("Autumn", QDate(2024, 10, 2), "ZQ");
    swim(6000);
    swim(6100, [&] { Swim s; s.meet = other; return s; }());
    workspace().setCurrentStandard("NOSUCH"); // names no standard: none is current
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    auto* meets = child<QComboBox>(w, "cboMeets");
    ASSERT_EQ(meets->count(), 3); // All Meets, then newest first
    EXPECT_EQ(meets->itemText(0), "All Meets");
    pick(meets, 1);
    EXPECT_EQ(list(w)->rowCount(), 1);
    EXPECT_EQ(workspace().currentMeet(), other); // the chosen meet becomes the current meet
    auto* filters = child<QWidget>(w, "vsEFilter");
    click(tool(w, 6));
    EXPECT_FALSE(filters->isVisibleTo(w));
    EXPECT_FALSE(w->findChild<QAction*>("mnuShowFilters")->isChecked());
    click(tool(w, 6));
    EXPECT_TRUE(filters->isVisibleTo(w));
    viewMenu(w, Qt::Key_M); // Meet Details off
    for (int c = M::MeetEvent; c <= M::Meet; ++c) EXPECT_TRUE(grid(w)->isColumnHidden(c)) << c;
    EXPECT_FALSE(grid(w)->isColumnHidden(M::Comment));
    viewMenu(w, Qt::Key_M);
    EXPECT_FALSE(grid(w)->isColumnHidden(M::Meet));
    // The empty standards entry clears the current standard and disables "Show Standards".
    auto* standards = child<QComboBox>(w, "cboStandards");
    if (standards->count() > 1) pick(standards, 1);
    pick(standards, 0);
    EXPECT_EQ(workspace().currentStandard(), "");
    EXPECT_FALSE(child<QCheckBox>(w, "chkStandards")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(w, "chkUseCurrentAge")->isVisible());
}

// "Show Standards": a swim with a status code earns no standard, whatever its time; the same time
// without one meets the standard.
TEST_F(ResultsListWindowTest, ASwimWithAStatusCodeShowsNoStandard) {
    reportstest::addStandard(userDb(), "AGEGRP", "Age Group", {"B"}, {{"F", "I", 1, 200, 0, 99, 2, {20000}}});
    workspace().setCurrentStandard("AGEGRP");
    const auto free200 = [](int nt) {
        Swim s;
        s.distance = 200;
        s.nt = nt;
        return s;
    };
    swim(16000, free200(0));
    swim(16000, free200(5)); // disqualified, with its time
    swim(16000, free200(1)); // scratched, with its time
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    auto* show = child<QCheckBox>(w, "chkStandards");
    ASSERT_TRUE(show->isEnabled());
    click(show);
    ASSERT_TRUE(show->isChecked());
    ASSERT_FALSE(grid(w)->isColumnHidden(M::Standard));
    QMap<QString, QString> standardByStatus;
    const QList<qint32> listed = keys(w);
    for (int row = 0; row < list(w)->rowCount(); ++row) {
        const int nt = userDb().scalar("SELECT NT FROM RESULT WHERE Result = ?", {listed.value(row)}).toInt();
        standardByStatus.insert(QString::number(nt), list(w)->text(row, M::Standard));
    }
    EXPECT_EQ(standardByStatus, (QMap<QString, QString>{{"0", "B"}, {"5", ""}, {"1", ""}}));
}

TEST_F(ResultsListWindowTest, EmptyListRefusesCommands) {
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    for (int index : {0, 2, 5, 6}) {
        script().clear();
        click(tool(w, index));
        EXPECT_EQ(script().messages(), QStringList{"No Results Available"}) << index;
    }
}

TEST_F(ResultsListWindowTest, DeletionAsksAndPlacesAgain) {
    const qint32 lead = swim(5900, [] { Swim s; s.kind = "L"; return s; }());
    const qint32 mid = swim(6100);
    const qint32 slow = swim(6200);
    results::AddRankForOne(userDb(), session().gUseLeadOff, mary, 1, 100, "Y");
    results::WriteComment(userDb(), lead, "relay");
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    clickCell(grid(w), 0, M::Distance);
    script().answer(MsgResult::No);
    click(tool(w, 2));
    EXPECT_EQ(script().last().title, "Remove Result");
    EXPECT_EQ(script().last().style, mb::YesNo | mb::DefaultButton2); // No is the default: Enter keeps the swim
    EXPECT_TRUE(script().last().text.contains("Event: \t100 Free Relay Lead Off\r\n"));
    EXPECT_EQ(list(w)->rowCount(), 3);
    script().answer(MsgResult::Yes);
    click(tool(w, 2));
    EXPECT_EQ(list(w)->rowCount(), 2);
    EXPECT_EQ(grid(w)->currentIndex().row(), 0);
    EXPECT_EQ(rankOf(mid), 1);
    EXPECT_EQ(rankOf(slow), 2);
    EXPECT_EQ(count("tblComments"), 0);
    clickCell(grid(w), 1, M::Distance);
    script().answer(MsgResult::Yes);
    click(tool(w, 2)); // the last row: the row before becomes current
    EXPECT_EQ(grid(w)->currentIndex().row(), 0);
}

TEST_F(ResultsListWindowTest, CommentWindow) {
    const qint32 r = swim(6234);
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    clickCell(grid(w), 0, M::Distance);
    const QString fifty(50, 'c');
    expectModal([&](QWidget* c) {
        EXPECT_EQ(c->windowTitle(), "Result Comments ");
        EXPECT_EQ(child<QLabel>(c, "lblEvent")->text(), "Event: 1 [13-14 F 100 Free] - Time:  1:02.34Y  Finals");
        EXPECT_EQ(child<QLabel>(c, "lblMeet")->text(), ResultsGridModel::startText(QDate(2024, 3, 2)) + "   Meet: Spring Open");
        auto* comment = child<QLineEdit>(c, "txtComment");
        typeOver(comment, fifty + "d");
        EXPECT_EQ(comment->text(), fifty);
        click(child<QPushButton>(c, "cmdSave(0)"));
    }, "frmComments");
    click(tool(w, 0));
    EXPECT_EQ(results::ReadComment(userDb(), r), fifty);
    EXPECT_EQ(list(w)->text(0, M::Comment), fifty);
    EXPECT_EQ(userDb().scalar("SELECT Athlete FROM tblComments WHERE ResultID = ?", {r}).toInt(), mary);
    // Opened again it shows the comment; a change cancelled is not stored.
    expectModal([&](QWidget* c) {
        auto* comment = child<QLineEdit>(c, "txtComment");
        EXPECT_EQ(comment->text(), fifty);
        comment->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_A, Qt::ControlModifier);
        type("changed");
        click(child<QPushButton>(c, "cmdSave(1)"));
    }, "frmComments");
    click(tool(w, 0));
    EXPECT_EQ(results::ReadComment(userDb(), r), fifty);
    EXPECT_EQ(count("tblComments"), 1);
}

TEST_F(ResultsListWindowTest, SplitsEditorFromTheList) {
    const qint32 r = swim(6234);
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    clickCell(grid(w), 0, M::Distance);
    click(tool(w, 5));
    QPointer<QWidget> e = splitsEditor();
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(child<QLabel>(e, "lblTitle")->text(), "Event: 1 [13-14 100 Free] - Time:  1:02.34Y  Finals");
    EXPECT_EQ(e->windowTitle(), ResultsGridModel::startText(QDate(2024, 3, 2)) + "   Meet: Spring Open");
    // Above the main window it belongs to, not above the windows opened later.
    EXPECT_FALSE(e->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(e->parentWidget(), w->window());
    // No stored split distance, not long course: 50s.
    EXPECT_TRUE(child<QRadioButton>(e, "SSOSplit(1)")->isChecked());
    auto* splits = child<QTableView>(e, "TDBGSplits");
    EXPECT_TRUE(splits->isColumnHidden(1));
    EXPECT_FALSE(splits->isColumnHidden(2));
    QAbstractItemModel* m = splits->model();
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "100");
    EXPECT_EQ(m->index(0, 0).data().toString(), "Splits");
    EXPECT_EQ(m->index(1, 4).data().toString(), "1:02.34");
    EXPECT_EQ(m->index(0, 2).data().toString(), "");
    // OK without typing writes nothing.
    click(child<QPushButton>(e, "cmdSave(0)"));
    EXPECT_EQ(count("SPLITS"), 0);
    EXPECT_TRUE(e.isNull() || !e->isVisible());

    activate(w);
    click(tool(w, 5));
    e = splitsEditor();
    ASSERT_FALSE(e.isNull());
    splits = child<QTableView>(e, "TDBGSplits");
    m = splits->model();
    const auto typeSplit = [&](const QString& text) {
        doubleClickCell(splits, 0, 2);
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
        key(Qt::Key_Return);
    };
    typeSplit("33.00");
    EXPECT_EQ(m->index(1, 4).data().toString(), "29.34");
    typeSplit("1:05.00"); // later than the finish: a negative lap
    EXPECT_EQ(m->index(1, 4).data().toString(), "-266");
    script().answer(MsgResult::Cancel);
    click(child<QPushButton>(e, "cmdSave(1)"));
    EXPECT_EQ(script().last().text, "Do you want to save the changes you made?");
    EXPECT_EQ(script().last().title, "Save Split Changes ?");
    EXPECT_EQ(splitsEditor(), e.data()); // still open with its changes
    script().answer(MsgResult::Yes);
    click(child<QPushButton>(e, "cmdSave(1)"));
    EXPECT_EQ(results::ReadSplits(userDb(), r), (QList<QPair<int, qint32>>{{2, 6500}, {4, 6234}}));

    // Moving the list's current cell closes an open editor, also within the row.
    activate(w);
    click(tool(w, 5));
    ASSERT_NE(splitsEditor(), nullptr);
    clickCell(grid(w), 0, M::Meet);
    EXPECT_EQ(splitsEditor(), nullptr);
}

// Pictures of the results windows on the sample family, opened as a user opens them.
TEST_F(ResultsListWindowTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KVR_SCREENSHOTS not set";
    const QString samplePath = path(QStringLiteral("Sample.mdb"));
    ASSERT_TRUE(services::BuildSampleDatabase(samplePath));
    switchDatabase(samplePath);
    chooseSwimmer(userDb().scalar("SELECT Athlete FROM RESULT GROUP BY Athlete ORDER BY COUNT(*) DESC").toInt());
    QWidget* w = openList();
    ASSERT_NE(w, nullptr);
    w->parentWidget()->resize(1100, 640);
    settle();
    EXPECT_TRUE(w->grab().save(folder + "/frmResults.png"));
    int row = 0;
    for (int i = 0; i < list(w)->rowCount(); ++i)
        if (count("SPLITS WHERE SplitID = ?", {keys(w).value(i)}) > 0) row = i;
    clickCell(grid(w), row, M::Distance);
    click(tool(w, 5));
    if (QWidget* e = splitsEditor()) {
        e->adjustSize();
        EXPECT_TRUE(e->grab().save(folder + "/frmSplits.png"));
        click(child<QPushButton>(e, "cmdSave(1)"));
    }
    activate(w);
    onNextModal([&](QWidget* c) {
        auto* comment = child<QLineEdit>(c, "txtComment");
        comment->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_A, Qt::ControlModifier);
        type("Felt strong on the last 50");
        EXPECT_TRUE(c->grab().save(folder + "/frmComments.png"));
        click(child<QPushButton>(c, "cmdSave(1)"));
    }, "frmComments");
    click(tool(w, 0));
}

// The splits editor saves only under the result it loaded; a request for another result from another
// window closes it without saving.
class SplitsEditorTest : public resultstest::ResultsByNameSteps<ResultsListWindowTest> {
protected:
    // The first split cell of the open editor typed over, then Enter.
    void typeFirstSplit(const QString& text) {
        QWidget* editor = splitsEditor();
        ASSERT_NE(editor, nullptr);
        doubleClickCell(child<QTableView>(editor, "TDBGSplits"), 0, 2);
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
        key(Qt::Key_Return);
    }
    // The splits of the list's row opened from its tool bar.
    void openSplits(QWidget* list, int row) {
        activate(list);
        clickCell(grid(list), row, M::Distance);
        click(tool(list, 5));
        ASSERT_NE(splitsEditor(), nullptr);
    }
};

TEST_F(SplitsEditorTest, SplitsEditorSavesOnlyItsOwnResult) {
    const qint32 a = swim(6000);
    const qint32 b = swim(6100);
    workspace().setCurrentMeet(meet);
    QWidget* results = openList();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(list(results)->text(0, M::Time), " 1:00.00Y");
    openSplits(results, 0);
    typeFirstSplit("30.00");
    script().answer(MsgResult::Yes);
    click(child<QPushButton>(splitsEditor(), "cmdSave(1)"));
    EXPECT_EQ(script().last().title, "Save Split Changes ?");
    EXPECT_EQ(splitsEditor(), nullptr);
    EXPECT_EQ(results::ReadSplits(userDb(), a), (QList<QPair<int, qint32>>{{2, 3000}, {4, 6000}}));
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {b}), 0);

    // Open again with a change, then another result's splits asked for in Results by Name.
    frmResNa* byName = openResultsByName();
    ASSERT_NE(byName, nullptr);
    openSplits(results, 0);
    typeFirstSplit("29.00");
    activate(byName);
    ASSERT_NE(splitsEditor(), nullptr);
    auto* events = child<QTableView>(byName, "TDBGMtEvents");
    ASSERT_EQ(events->model()->index(1, ResNaEventModel::MtEv).data().toString(), "2");
    clickCell(events, 1, ResNaEventModel::FinalTime);
    if (events->indexWidget(events->currentIndex())) key(Qt::Key_Escape); // the cell edit
    click(tool(byName, 0)); // "Add/Edit Splits"
    QWidget* editor = splitsEditor();
    ASSERT_NE(editor, nullptr);
    const QString title = child<QLabel>(editor, "lblTitle")->text();
    EXPECT_TRUE(title.contains("1:01.00Y")) << title.toStdString();
    EXPECT_EQ(results::ReadSplits(userDb(), a), (QList<QPair<int, qint32>>{{2, 3000}, {4, 6000}}));
    EXPECT_EQ(count("SPLITS WHERE SplitID = ?", {b}), 0);
    click(child<QPushButton>(editor, "cmdSave(1)"));
    EXPECT_EQ(splitsEditor(), nullptr);
}

} // namespace
