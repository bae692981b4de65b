#include "ui/meets/MeetWindowTest.h"
#include "ui/results/ResultsByNameStep.h"

#include "support/ScriptedPrompt.h"
#include "ui/app/frmMDI.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmEvent.h"
#include "ui/results/ResNaModels.h"
#include "ui/results/ResultsGridModel.h"
#include "ui/results/frmResults.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <functional>

using namespace kvr;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

// The windows of one meet kept open side by side while the others change its events, entries and
// results: Entries by Name, Results by Name, the Events window, the Results list and the splits
// editor, all opened from the menus and the Meet Browser.
class ByNameFollowTest : public resultstest::ResultsByNameSteps<meetstest::MeetWindowTest> {
protected:
    void SetUp() override {
        MeetWindowTest::SetUp();
        ann = workspace().currentSwimmer();
        meet = storeMeet(QStringLiteral("Spring"), QDate(2030, 3, 5));
    }
    // The Meet Browser's command (3 Events, 4 Entries, 5 Results) on the meet.
    void meetCommand(int command) {
        if (!m_browser) m_browser = openBrowser();
        ASSERT_FALSE(m_browser.isNull());
        activate(m_browser);
        selectMeet(m_browser, QStringLiteral("Spring"));
        click(tool(m_browser, command));
    }
    template <class W> W* openFromBrowser(int command) {
        meetCommand(command);
        W* window = openWindow<W>();
        EXPECT_NE(window, nullptr);
        return window;
    }
    QWidget* openResultsList() {
        menu(QStringLiteral("mnuResults"));
        QWidget* list = openWindow<frmResults>();
        EXPECT_NE(list, nullptr);
        return list;
    }
    // The events window's row of the event of that number, clicked, then its tool button.
    static void eventCommand(QWidget* events, int number, int button) {
        auto* grid = find<QTableView>(events, QStringLiteral("TDBGEvents"));
        const QStringList numbers = column(grid, 0);
        ASSERT_TRUE(numbers.contains(QString::number(number))) << number;
        clickCell(grid, int(numbers.indexOf(QString::number(number))), 0);
        click(tool(events, button));
    }
    static QTableView* entryGrid(QWidget* entries) { return find<QTableView>(entries, QStringLiteral("TDBGEntry")); }
    static QTableView* eventGrid(QWidget* byName) { return find<QTableView>(byName, QStringLiteral("TDBGMtEvents")); }
    // The event numbers a grid lists in its first column.
    static QStringList numbers(QTableView* grid) { return column(grid, 0); }
    static int rowOfNumber(QTableView* grid, int number) { return int(numbers(grid).indexOf(QString::number(number))); }
    static QString cellText(QTableView* grid, int row, int c) { return grid->model()->index(row, c).data().toString(); }
    static bool ticked(QTableView* grid, int row, int c) {
        return grid->model()->index(row, c).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    }
    // The event number and the column of a grid's cursor.
    static std::pair<QString, int> cursorOf(QTableView* grid) {
        const QModelIndex at = grid->currentIndex();
        return {cellText(grid, at.row(), 0), at.column()};
    }
    // A time typed into a cell of Results by Name and entered.
    static void typeTime(QTableView* grid, int row, int c, const QString& time) {
        clickCell(grid, row, c);
        type(time);
        key(Qt::Key_Return);
        settle();
    }
    qint32 resultCount(qint32 mtEvent) { return qint32(count(QStringLiteral("RESULT WHERE MtEvent = ?"), {mtEvent})); }

    qint32 ann = 0, meet = 0;
    QPointer<frmMeets> m_browser;
};

// Entries by Name follows an entry event changed (its entry removed with it) and another deleted in
// the Events window: the rows shown are the stored ones, the user stays on the event shown, and a
// click acts on the event clicked.
TEST_F(ByNameFollowTest, EntriesByNameFollowsTheEventsChangedAndDeletedElsewhere) {
    addEvent(QStringLiteral("MTEVENTE"), meet, 2, {}, 50, 1);
    const qint32 four = addEvent(QStringLiteral("MTEVENTE"), meet, 4, {}, 50, 2);
    addEvent(QStringLiteral("MTEVENTE"), meet, 6, {}, 100, 3);
    addRow(QStringLiteral("ENTRY"),
           {{"Meet", meet}, {"Athlete", ann}, {"MtEvent", four}, {"I_R", "I"}, {"Score", 0}, {"Course", "Y"}});
    QPointer<frmEntNa> entries = openFromBrowser<frmEntNa>(4);
    ASSERT_FALSE(entries.isNull());
    QTableView* grid = entryGrid(entries);
    ASSERT_EQ(numbers(grid), (QStringList{"2", "4", "6"}));
    ASSERT_TRUE(ticked(grid, 1, EntryGridModel::Entered));
    clickCell(grid, 2, EntryGridModel::CustomTime); // the user is on event 6's time
    key(Qt::Key_Escape);

    QPointer<frmEvent> events = openFromBrowser<frmEvent>(3);
    ASSERT_FALSE(events.isNull());
    // Event 4 becomes a 100: its entry goes (Yes to the question).
    script().answer(MsgResult::Yes);
    expectModal(
        [](QWidget* editor) {
            pick(editor, QStringLiteral("SSOptDist"), 2);
            click(find<QPushButton>(editor, QStringLiteral("cmdSave(0)")));
            click(find<QPushButton>(editor, QStringLiteral("cmdSave(1)")));
        },
        QStringLiteral("frmEvntAdd"));
    eventCommand(events, 4, 1);
    settle();
    ASSERT_EQ(count(QStringLiteral("ENTRY")), 0);
    EXPECT_EQ(cellText(grid, 1, EntryGridModel::Distance), QStringLiteral("100"));
    EXPECT_FALSE(ticked(grid, 1, EntryGridModel::Entered));
    EXPECT_EQ(cursorOf(grid), std::make_pair(QStringLiteral("6"), int(EntryGridModel::CustomTime)));

    // Event 2 deleted: gone from the grid, the user still on event 6.
    script().answer(MsgResult::Yes);
    eventCommand(events, 2, 2);
    settle();
    EXPECT_EQ(numbers(grid), (QStringList{"4", "6"}));
    EXPECT_EQ(cursorOf(grid), std::make_pair(QStringLiteral("6"), int(EntryGridModel::CustomTime)));

    // A click enters the swimmer in the event clicked, as it is stored now.
    activate(entries);
    clickCell(grid, 0, EntryGridModel::Entered);
    EXPECT_EQ(count(QStringLiteral("ENTRY WHERE MtEvent = ? AND Athlete = ?"), {four, ann}), 1);
    EXPECT_EQ(count(QStringLiteral("ENTRY")), 1);
}

// Results by Name follows a result deleted in the Results list and an event deleted in the Events
// window; Entries by Name's best time follows a time typed in Results by Name.
TEST_F(ByNameFollowTest, TheByNameWindowsFollowTheResultsWrittenElsewhere) {
    const qint32 free100 = addEvent(QStringLiteral("MTEVENT"), meet, 1, {}, 100, 1);
    const qint32 back50 = addEvent(QStringLiteral("MTEVENT"), meet, 2, {}, 50, 2);
    addEvent(QStringLiteral("MTEVENT"), meet, 3, {}, 50, 3);
    addEvent(QStringLiteral("MTEVENTE"), meet, 1, {}, 100, 1);
    const qint32 gone = addRow(QStringLiteral("RESULT"),
                               {{"Meet", meet}, {"Athlete", ann}, {"MtEvent", back50}, {"Score", 3500}, {"Course", "Y"},
                                {"Distance", 50}, {"Stroke", 2}, {"I_R", "I"}, {"F_P", "F"}, {"NT", 0}, {"Rank", 0}},
                               QStringLiteral("Result"));
    settle();
    QPointer<frmEntNa> entries = openFromBrowser<frmEntNa>(4);
    ASSERT_FALSE(entries.isNull());
    EXPECT_EQ(cellText(entryGrid(entries), 0, EntryGridModel::BestTime), QStringLiteral("NT"));
    QPointer<frmResNa> byName = openFromBrowser<frmResNa>(5);
    ASSERT_FALSE(byName.isNull());
    QTableView* grid = eventGrid(byName);
    ASSERT_EQ(numbers(grid), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(cellText(grid, 1, ResNaEventModel::FinalTime), QStringLiteral("35.00Y"));

    // A time typed here is the best time there.
    typeTime(grid, 0, ResNaEventModel::FinalTime, QStringLiteral("1:05.00"));
    ASSERT_EQ(resultCount(free100), 1);
    EXPECT_TRUE(cellText(entryGrid(entries), 0, EntryGridModel::BestTime).contains(QStringLiteral("1:05.00")))
        << cellText(entryGrid(entries), 0, EntryGridModel::BestTime).toStdString();

    // The 50 Back deleted in the Results list: no time shown for it here.
    QWidget* list = openResultsList();
    ASSERT_NE(list, nullptr);
    auto* results = find<QTableView>(list, QStringLiteral("TDBGResults"));
    const auto* model = dynamic_cast<ResultsGridModel*>(results->model());
    int row = -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->list().record(r).Result == gone) row = r;
    ASSERT_GE(row, 0);
    clickCell(results, row, ResultsGridModel::Distance);
    script().answer(MsgResult::Yes);
    click(tool(list, 2));
    ASSERT_EQ(resultCount(back50), 0);
    EXPECT_EQ(cellText(grid, 1, ResNaEventModel::FinalTime), QString());
    EXPECT_FALSE(ticked(grid, 1, ResNaEventModel::FinalDQ));

    // Event 3 deleted in the Events window: gone from the grid.
    QPointer<frmEvent> events = openFromBrowser<frmEvent>(3);
    ASSERT_FALSE(events.isNull());
    script().answer(MsgResult::Yes);
    eventCommand(events, 3, 2);
    settle();
    EXPECT_EQ(numbers(grid), (QStringList{"1", "2"}));
}

// A click on a DQ box acts on the cell clicked and leaves the grid's cursor there: Space next
// clears that DQ, not one of the event the cursor was on before.
TEST_F(ByNameFollowTest, ADqClickMovesTheCursorToTheCellClicked) {
    QMap<int, qint32> event;
    for (int number : {2, 7, 9}) event[number] = addEvent(QStringLiteral("MTEVENT"), meet, number, {}, 50, 1);
    settle();
    QPointer<frmResNa> byName = openFromBrowser<frmResNa>(5);
    ASSERT_FALSE(byName.isNull());
    QTableView* grid = eventGrid(byName);
    clickCell(grid, rowOfNumber(grid, 9), ResNaEventModel::FinalTime);
    key(Qt::Key_Escape); // the cell's editor closes; the cursor stays on event 9
    ASSERT_EQ(cursorOf(grid), std::make_pair(QStringLiteral("9"), int(ResNaEventModel::FinalTime)));
    clickCell(grid, rowOfNumber(grid, 7), ResNaEventModel::FinalDQ);
    EXPECT_TRUE(ticked(grid, rowOfNumber(grid, 7), ResNaEventModel::FinalDQ));
    EXPECT_EQ(cursorOf(grid), std::make_pair(QStringLiteral("7"), int(ResNaEventModel::FinalDQ)));
    key(Qt::Key_Space);
    EXPECT_FALSE(ticked(grid, rowOfNumber(grid, 7), ResNaEventModel::FinalDQ));
    EXPECT_EQ(resultCount(event[2]), 0);
    EXPECT_EQ(resultCount(event[9]), 0);
}

// The Results list, shown beside the window that writes, shows the time typed there at once, and its
// meet-type filter lists a type added in Set-up > Meet Types.
TEST_F(ByNameFollowTest, TheResultsListFollowsTimesAndMeetTypesWrittenElsewhere) {
    const qint32 free100 = addEvent(QStringLiteral("MTEVENT"), meet, 1, {}, 100, 1);
    addResult(meet, ann, free100, 6500);
    settle();
    QWidget* list = openResultsList();
    ASSERT_NE(list, nullptr);
    auto* results = find<QTableView>(list, QStringLiteral("TDBGResults"));
    ASSERT_EQ(results->model()->rowCount(), 1);
    EXPECT_TRUE(cellText(results, 0, ResultsGridModel::Time).trimmed().startsWith(QStringLiteral("1:05.00")));
    QPointer<frmResNa> byName = openFromBrowser<frmResNa>(5);
    ASSERT_FALSE(byName.isNull());
    typeTime(eventGrid(byName), 0, ResNaEventModel::FinalTime, QStringLiteral("1:04.10"));
    EXPECT_TRUE(cellText(results, 0, ResultsGridModel::Time).trimmed().startsWith(QStringLiteral("1:04.10")))
        << cellText(results, 0, ResultsGridModel::Time).toStdString();

    expectModal(
        [](QWidget* codes) {
            expectModal(
                [](QWidget* editor) {
                    typeOver(find<QLineEdit>(editor, QStringLiteral("txtCode")), QStringLiteral("USS"));
                    typeOver(find<QLineEdit>(editor, QStringLiteral("txtDesc")), QStringLiteral("Swim Club"));
                    click(find<QPushButton>(editor, QStringLiteral("cmdSave(0)")));
                },
                QStringLiteral("frmCodMt"));
            click(tool(codes, 0));
            click(tool(codes, 4));
        },
        QStringLiteral("frmCodes"));
    menu(QStringLiteral("mnuCodes"));
    settle();
    EXPECT_GT(find<QComboBox>(list, QStringLiteral("CSCboMeetType"))->findData(QStringLiteral("USS")), 0);
}

// The splits editor belongs to the main window without staying above everything: the Result Comments
// window opened meanwhile comes over it. It closes, saving nothing, once its result is deleted elsewhere.
TEST_F(ByNameFollowTest, TheSplitsEditorGivesWayAndGoesWithItsResult) {
    const qint32 free100 = addEvent(QStringLiteral("MTEVENT"), meet, 1, {}, 100, 1);
    const qint32 swim = addResult(meet, ann, free100, 6500);
    settle();
    QWidget* list = openResultsList();
    ASSERT_NE(list, nullptr);
    clickCell(find<QTableView>(list, QStringLiteral("TDBGResults")), 0, ResultsGridModel::Distance);
    click(tool(list, 5));
    QPointer<QWidget> editor = resultstest::splitsEditor();
    ASSERT_FALSE(editor.isNull());
    bool under = false;
    expectModal(
        [&](QWidget* comments) {
            under = !(editor->windowFlags() & Qt::WindowStaysOnTopHint) && editor->windowHandle() &&
                    editor->windowHandle()->transientParent() == main().windowHandle() && comments->isVisible();
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmComments"));
    activate(list);
    click(tool(list, 0));
    EXPECT_TRUE(under);
    click(tool(list, 5)); // the list read again after the comments: the editor opened again
    editor = resultstest::splitsEditor();
    ASSERT_FALSE(editor.isNull());

    // The meet deleted in the Meet Browser takes the result with it, and the editor.
    m_browser = openBrowser();
    ASSERT_FALSE(m_browser.isNull());
    selectMeet(m_browser, QStringLiteral("Spring"));
    script().answer(MsgResult::Yes);
    click(tool(m_browser, 2));
    settle();
    ASSERT_EQ(count(QStringLiteral("RESULT WHERE Result = ?"), {swim}), 0);
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    EXPECT_EQ(resultstest::splitsEditor(), nullptr);
    EXPECT_EQ(count(QStringLiteral("SPLITS")), 0);
}

// Another database opened under the Meet Browser: its filters are the new database's, not the
// course chosen for the old one.
TEST_F(ByNameFollowTest, TheMeetBrowserTakesTheFiltersOfAnotherDatabase) {
    m_browser = openBrowser();
    ASSERT_FALSE(m_browser.isNull());
    auto* course = find<QComboBox>(m_browser, QStringLiteral("cboCourse"));
    pick(course, 2);
    ASSERT_EQ(course->currentIndex(), 2);
    const QString other = path(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(workspace().createDatabase(other));
    switchDatabase(other);
    storeMeet(QStringLiteral("Yards Meet"), QDate(2031, 1, 4), QStringLiteral("Y"));
    settle();
    ASSERT_FALSE(m_browser.isNull());
    EXPECT_EQ(course->currentIndex(), 0);
    EXPECT_EQ(rowNamed(m_browser, QStringLiteral("Yards Meet")), 0);
}

} // namespace
