#include "support/WindowTest.h"
#include "ResultsByNameStep.h"

#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmMeets.h"
#include "ui/results/ResNaModels.h"
#include "ui/results/frmResNa.h"

#include <QFocusFrame>
#include <QLineEdit>
#include <QTableView>
#include <type_traits>

using namespace kvr;
using kvrtest::script;

namespace {

// Results by Name and Entries by Name as a family fills them with the keyboard alone: opened by keys, Tab from the swimmers to the events and on to the commands, never changing the swimmer,
// the control with the keyboard framed, a time (and its splits) typed and stored, the window left by Esc.
class ByNameKeyboardTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
        cat = addSwimmer(QStringLiteral("Stone"), QStringLiteral("Cat"));
        chooseSwimmer(ann);
        meet = addMeet(QStringLiteral("Fall Open"), QStringLiteral("2025-10-03"), QStringLiteral("Y"));
        for (const QString& table : {QStringLiteral("MTEVENT"), QStringLiteral("MTEVENTE")}) {
            back100[table] = addEvent(table, 1, 100, 2);
            free200[table] = addEvent(table, 2, 200, 1);
        }
        settle(); // the notice of the rows written
        script().clear();
    }

    qint32 addEvent(const QString& table, int number, int distance, int stroke) {
        return addRow(table,
                      {{"Meet", meet}, {"MtEv", number}, {"Distance", distance}, {"Stroke", stroke}, {"I_R", "I"},
                       {"Sex", "F"}, {"Lo_Hi", 99}},
                      QStringLiteral("MtEvent"));
    }
    qint64 number(const QString& sql, const QVariantList& params = {}) const {
        return workspace().database().scalar(sql, params).toLongLong();
    }

    // From Results by Name's events grid, where the window opens, the arrows to the first event's Final
    // Time; the grid, or null when the keyboard is elsewhere.
    QTableView* toFirstFinalTime(frmResNa* w) {
        auto* events = find<QTableView>(w, QStringLiteral("TDBGMtEvents"));
        if (focused() != events) return nullptr;
        for (int i = 0; i < ResNaEventModel::FinalTime; ++i) key(Qt::Key_Right);
        return events;
    }

    // Alt+M opens the Meet Browser; then Alt+R opens Results by Name, while Entries is reached by Tab
    // on its tool button and Space (the browser's Alt+E is taken by Edit).
    template <class W> W* openByKeys() {
        key(Qt::Key_M, Qt::AltModifier);
        backToMain();
        if (!openWindow<frmMeets>()) return nullptr;
        if constexpr (std::is_same_v<W, frmResNa>) {
            key(Qt::Key_R, Qt::AltModifier);
        } else {
            if (!tabTo(QStringLiteral("SSCTool(4)"))) return nullptr;
            key(Qt::Key_Space);
        }
        // The wait window shown while the window opens gives the keyboard back to the main window.
        backToMain();
        auto* window = openWindow<W>();
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_EQ(activeChild(), window);
        }
        return window;
    }

    // The control with the keyboard: a cell editor counts as its grid.
    static QWidget* focusedControl() {
        QWidget* at = focused();
        for (QWidget* w = at; w; w = w->parentWidget())
            if (qobject_cast<QTableView*>(w)) return w;
        return at;
    }
    static QString focusedName() {
        QWidget* at = focusedControl();
        return at ? at->objectName() : QStringLiteral("none");
    }
    // Where Tab takes the keyboard, press by press.
    QStringList tabWalk(int presses) {
        QStringList reached;
        for (int i = 0; i < presses; ++i) {
            key(Qt::Key_Tab);
            reached << focusedName();
        }
        return reached;
    }
    // Tab until the control of that name has the keyboard (as a user presses it until it is framed).
    bool tabTo(const QString& name) {
        for (int i = 0; i < 12 && focusedName() != name; ++i) key(Qt::Key_Tab);
        return focusedName() == name;
    }

    // The frame that marks the control with the keyboard in window.
    static QWidget* framed(QWidget* window) {
        auto* frame = window->findChild<QFocusFrame*>(QStringLiteral("keyboardFocusFrame"));
        return frame && frame->isVisible() ? frame->widget() : nullptr;
    }

    // The last name in the swimmer grid's current row: the swimmer whose events are shown.
    static QString highlighted(const QWidget* window) {
        auto* swimmers = find<QTableView>(window, QStringLiteral("TDBGAthlete"));
        return swimmers->model()->index(swimmers->currentIndex().row(), 0).data().toString();
    }

    qint32 ann = 0, cat = 0, meet = 0;
    QHash<QString, qint32> back100, free200;
};

TEST_F(ByNameKeyboardTest, ResultsTabRunsFromTheSwimmersToTheEventsAndTheCommandsWithoutChangingTheSwimmer) {
    frmResNa* w = openByKeys<frmResNa>();
    ASSERT_NE(w, nullptr);
    auto* swimmers = find<QTableView>(w, QStringLiteral("TDBGAthlete"));
    auto* events = find<QTableView>(w, QStringLiteral("TDBGMtEvents"));
    // The window opens on the events, whose current cell is the one shown: the first Down moves among
    // the events, never to another swimmer; the grid with the keyboard is framed.
    EXPECT_EQ(focused(), events);
    EXPECT_EQ(framed(w), events);
    ASSERT_EQ(highlighted(w), "Reed");
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), events);
    EXPECT_EQ(highlighted(w), "Reed");
    key(Qt::Key_Up);
    EXPECT_EQ(tabWalk(8), (QStringList{"SSCTool(0)", "SSCTool(1)", "SSCTool(2)", "SSCTool(5)", "SSCTool(8)",
                                       "SSCTool(6)", "TDBGAthlete", "TDBGMtEvents"}));
    EXPECT_EQ(framed(w), events);
    EXPECT_EQ(highlighted(w), "Reed");
    // Shift+Tab goes back the same way, to the swimmers.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), swimmers);
    EXPECT_EQ(framed(w), focused());
    // An explicit choice changes the swimmer: the arrow in the swimmer list, or F5.
    key(Qt::Key_Down);
    EXPECT_EQ(highlighted(w), "Stone");
    key(Qt::Key_F4);
    EXPECT_EQ(highlighted(w), "Reed");
}

TEST_F(ByNameKeyboardTest, AResultWithSplitsIsTypedStoredAndLeftByKeysAlone) {
    frmResNa* w = openByKeys<frmResNa>();
    ASSERT_NE(w, nullptr);
    // The first event's Final Time, where typing replaces the cell.
    QTableView* events = toFirstFinalTime(w);
    ASSERT_NE(events, nullptr);
    type(QStringLiteral("1:10.55"));
    // Tab stores the time for this swimmer and event and leaves the grid for the commands.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("SSCTool(0)"));
    EXPECT_EQ(number(QStringLiteral("SELECT Score FROM RESULT WHERE Athlete = ? AND MtEvent = ? AND F_P = 'F'"),
                     {ann, back100[QStringLiteral("MTEVENT")]}),
              7055);
    EXPECT_EQ(highlighted(w), "Reed");

    // Back in the grid on that time, Alt+S opens its splits, ready for the first split.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), events);
    key(Qt::Key_S, Qt::AltModifier);
    QWidget* splits = resultstest::splitsEditor();
    ASSERT_NE(splits, nullptr);
    ASSERT_EQ(focusedControl(), find<QTableView>(splits, QStringLiteral("TDBGSplits")));
    type(QStringLiteral("34.20"));
    key(Qt::Key_Return);
    // Tab leaves the splits for the split distance, where Enter presses OK (the window's default).
    key(Qt::Key_Tab);
    EXPECT_TRUE(focusedName().startsWith(QStringLiteral("SSOSplit"))) << focusedName().toStdString();
    key(Qt::Key_Return);
    EXPECT_EQ(resultstest::splitsEditor(), nullptr);
    const qint32 result = qint32(number(QStringLiteral("SELECT Result FROM RESULT WHERE Athlete = ? AND MtEvent = ?"),
                                        {ann, back100[QStringLiteral("MTEVENT")]}));
    EXPECT_EQ(number(QStringLiteral("SELECT Split FROM SPLITS WHERE SplitID = ? AND SplitIndex = 2"), {result}), 3420);

    // Esc leaves the window.
    backToMain();
    ASSERT_TRUE(w->isAncestorOf(focused()));
    key(Qt::Key_Escape);
    EXPECT_EQ(openWindow<frmResNa>(), nullptr);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

TEST_F(ByNameKeyboardTest, EntriesTabRunsFromTheSwimmersToTheEventsAndATypedTimeEnters) {
    script().answer(MsgResult::Yes).answer(MsgResult::Yes);
    frmEntNa* w = openByKeys<frmEntNa>();
    ASSERT_NE(w, nullptr);
    auto* events = find<QTableView>(w, QStringLiteral("TDBGEntry"));
    // The window opens on the events, whose current cell is the one shown.
    EXPECT_EQ(focused(), events);
    EXPECT_EQ(framed(w), events);
    ASSERT_EQ(highlighted(w), "Reed");
    EXPECT_EQ(tabWalk(6), (QStringList{"SSCTool(0)", "SSCTool(5)", "SSCTool(8)", "SSCTool(6)", "TDBGAthlete", "TDBGEntry"}));
    EXPECT_EQ(highlighted(w), "Reed");

    // In the events a time typed on an event without entry goes to its Custom Time and enters.
    ASSERT_EQ(focused(), events);
    key(Qt::Key_Right);
    type(QStringLiteral("1:20.00"));
    // Tab stores it and leaves the grid; the swimmer stays.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("SSCTool(0)"));
    EXPECT_EQ(number(QStringLiteral("SELECT Score FROM ENTRY WHERE Athlete = ? AND MtEvent = ?"),
                     {ann, back100[QStringLiteral("MTEVENTE")]}),
              8000);
    EXPECT_EQ(highlighted(w), "Reed");
    key(Qt::Key_Escape);
    EXPECT_EQ(openWindow<frmEntNa>(), nullptr);
}

TEST_F(ByNameKeyboardTest, ResultsDQTickIsReachedByTheArrowsAndSetBySpace) {
    frmResNa* w = openByKeys<frmResNa>();
    ASSERT_NE(w, nullptr);
    // On to the Final Time, whose editor opens; the next Right leaves it for the Final DQ tick.
    QTableView* events = toFirstFinalTime(w);
    ASSERT_NE(events, nullptr);
    key(Qt::Key_Right);
    ASSERT_EQ(events->currentIndex().column(), int(ResNaEventModel::FinalDQ));
    EXPECT_EQ(focused(), events);
    const QString nt = QStringLiteral("SELECT NT FROM RESULT WHERE Athlete = ? AND MtEvent = ? AND F_P = 'F'");
    const QVariantList backstroke = {ann, back100[QStringLiteral("MTEVENT")]};
    key(Qt::Key_Space);
    EXPECT_EQ(number(nt, backstroke), 5);
    EXPECT_EQ(events->currentIndex().column(), int(ResNaEventModel::FinalDQ));
    key(Qt::Key_Space);
    EXPECT_EQ(number(nt, backstroke), 0);
    // Back left into the time: the arrows reach the editable cells again.
    key(Qt::Key_Left);
    EXPECT_EQ(events->currentIndex().column(), int(ResNaEventModel::FinalTime));
    EXPECT_EQ(highlighted(w), "Reed");
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

TEST_F(ByNameKeyboardTest, EntriesArrowsReachEveryColumnWithoutTickingAndSpaceTicks) {
    script().answer(MsgResult::Yes);
    frmEntNa* w = openByKeys<frmEntNa>();
    ASSERT_NE(w, nullptr);
    auto* events = find<QTableView>(w, QStringLiteral("TDBGEntry"));
    ASSERT_EQ(focused(), events);
    const QString entries = QStringLiteral("SELECT COUNT(*) FROM ENTRY WHERE Athlete = ? AND MtEvent = ?");
    const QVariantList backstroke = {ann, back100[QStringLiteral("MTEVENTE")]};
    // The first Down moves among the events, not to another swimmer.
    key(Qt::Key_Down);
    EXPECT_EQ(events->currentIndex().row(), 1);
    EXPECT_EQ(highlighted(w), "Reed");
    key(Qt::Key_Up);
    // Right walks cell by cell up to "Custom Time": no cell ticks, no editor opens on the way.
    for (int column = EntryGridModel::MtEv + 1; column <= EntryGridModel::CustomTime; ++column) {
        key(Qt::Key_Right);
        EXPECT_EQ(events->currentIndex().column(), column);
        EXPECT_EQ(focused(), events) << column;
    }
    EXPECT_EQ(number(entries, backstroke), 0);
    // Left goes back onto "Best Time" and "Entered", where the cursor stays.
    key(Qt::Key_Left);
    EXPECT_EQ(events->currentIndex().column(), int(EntryGridModel::BestTime));
    EXPECT_EQ(focused(), events);
    key(Qt::Key_Left);
    EXPECT_EQ(events->currentIndex().column(), int(EntryGridModel::Entered));
    EXPECT_EQ(number(entries, backstroke), 0);
    // Space enters the swimmer, and again removes the entry (after the question).
    key(Qt::Key_Space);
    EXPECT_EQ(number(entries, backstroke), 1);
    EXPECT_EQ(events->currentIndex().column(), int(EntryGridModel::Entered));
    // Moving down and up over the ticks changes nothing.
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    EXPECT_EQ(number(entries, backstroke), 1);
    EXPECT_EQ(number(entries, {ann, free200[QStringLiteral("MTEVENTE")]}), 0);
    key(Qt::Key_Space);
    EXPECT_EQ(number(entries, backstroke), 0);
    // Home and End move to the first and last cells of the row.
    key(Qt::Key_Home);
    EXPECT_EQ(events->currentIndex().column(), int(EntryGridModel::MtEv));
    EXPECT_EQ(focused(), events);
    key(Qt::Key_End);
    EXPECT_GE(events->currentIndex().column(), int(EntryGridModel::Exhib));
    EXPECT_EQ(focused(), events);
    EXPECT_EQ(number(entries, backstroke), 0);
}

} // namespace
