#include "ui/meets/MeetWindowTest.h"

#include "support/ScriptedPrompt.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <optional>

using namespace kvr;
using kvrtest::expectModal;
using kvrtest::script;

namespace {

// Two meets merged by the keyboard alone in the Meet Browser: the arrows select the meet, Ctrl+M
// opens the chooser of the others, the arrows choose the target, Enter takes it, and the drop's
// checks and question follow.
class MeetMergeKeysTest : public meetstest::MeetWindowTest {
protected:
    void SetUp() override {
        MeetWindowTest::SetUp();
        m_alpha = storeMeet("Alpha", QDate(2024, 3, 5), "Y");
        m_bravo = storeMeet("Bravo", QDate(2024, 3, 6), "YO");
        storeMeet("Long", QDate(2024, 3, 6), "L");
        storeMeet("Far", QDate(2024, 3, 9), "Y");
        m_event = addEvent("MTEVENT", m_bravo, 5);
        m_result = addResult(m_bravo, 1, m_event, 6000);
        m_entryEvent = addEvent("MTEVENTE", m_bravo, 5);
        addRow("ENTRY", {{"Meet", m_bravo}, {"Athlete", 1}, {"MtEvent", m_entryEvent}, {"I_R", "I"}});
        m_list = openBrowser();
    }

    // The meet of that name selected by the arrows in the list, then Ctrl+M; in the chooser, the
    // target of that name chosen by the arrows and finish pressed. The chooser's list (empty when
    // none showed) and where the keyboard was in it.
    struct Chooser {
        QStringList shown;
        QString start;
    };
    Chooser mergeByKeys(const QString& source, const QString& target, int finish = Qt::Key_Return) {
        Chooser seen;
        for (int i = 0; i < 4; ++i) key(Qt::Key_Up);
        for (int i = 0; i < rowNamed(m_list, source); ++i) key(Qt::Key_Down);
        expectModal([&](QWidget* chooser) {
            auto* list = chooser->findChild<QListWidget*>();
            if (!list) return;
            for (int i = 0; i < list->count(); ++i) seen.shown << list->item(i)->text();
            seen.start = focused() ? focused()->objectName() : QString();
            key(Qt::Key_Home);
            for (int i = 0; i < list->count() && !list->currentItem()->text().endsWith("  " + target); ++i)
                key(Qt::Key_Down);
            key(finish);
        });
        key(Qt::Key_M, Qt::ControlModifier);
        cancelModalWaits();
        return seen;
    }

    qint32 m_alpha = 0, m_bravo = 0, m_event = 0, m_entryEvent = 0, m_result = 0;
    frmMeets* m_list = nullptr;
};

TEST_F(MeetMergeKeysTest, MenuShowsTheCommandAndItsKey) {
    ASSERT_NE(m_list, nullptr);
    auto* merge = m_list->findChild<QAction*>("mnuMerge");
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->text(), "Merge...");
    EXPECT_EQ(merge->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_TRUE(m_list->findChild<QMenuBar*>()->actions().contains(merge));
}

TEST_F(MeetMergeKeysTest, MergesByKeysAlone) {
    ASSERT_NE(m_list, nullptr);
    ASSERT_EQ(focused(), find<QTableView>(m_list, "TDBGMeets"));
    script().answer(MsgResult::Yes);
    const Chooser seen = mergeByKeys("Bravo", "Alpha");
    // The keyboard starts in the list of the other meets.
    EXPECT_EQ(seen.start, "lstTarget");
    EXPECT_EQ(seen.shown.size(), 3);
    EXPECT_FALSE(seen.shown.join('|').contains("Bravo"));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages()[0].startsWith("Operation is not reversible!  Backup is recommended first."));
    EXPECT_TRUE(script().messages()[0].endsWith("Alpha?")) << script().messages()[0].toStdString();
    // The result, the entry and their events moved to Alpha; Bravo is gone.
    EXPECT_EQ(count("MEET WHERE Meet = ?", {m_bravo}), 0);
    EXPECT_EQ(count("MEET"), 3);
    EXPECT_EQ(value("SELECT Meet FROM RESULT WHERE Result = ?", {m_result}).toInt(), m_alpha);
    EXPECT_EQ(count("MTEVENT WHERE Meet = ?", {m_alpha}), 1);
    EXPECT_EQ(count("ENTRY WHERE Meet = ? AND MtEvent = ?", {m_alpha, m_entryEvent}), 1);
    EXPECT_EQ(count("MTEVENTE WHERE Meet = ?", {m_alpha}), 1);
    EXPECT_EQ(workspace().currentMeet(), m_alpha);
    EXPECT_EQ(column(fixedGrid(m_list), 0).size(), 3);
}

// What the drop refuses or the user declines, the keyboard's merge refuses or leaves too.
TEST_F(MeetMergeKeysTest, RefusesAndDeclinesAsTheDrop) {
    ASSERT_NE(m_list, nullptr);
    struct Case {
        QString source;
        QString target;
        int finish;
        std::optional<MsgResult> answer; // none: the question's default button, as Enter answers it
        QStringList messages;
    };
    const QString asked = "Operation is not reversible!";
    const QList<Case> cases = {
        {"Long", "Alpha", Qt::Key_Return, MsgResult::OK, {"You can't merge meets for different courses."}},
        {"Far", "Alpha", Qt::Key_Return, MsgResult::OK,
         {"You can't merge meets that are more than one day apart."}},
        {"Bravo", "Alpha", Qt::Key_Return, MsgResult::No, {asked}},
        {"Bravo", "Alpha", Qt::Key_Return, std::nullopt, {asked}},
        {"Bravo", "Alpha", Qt::Key_Escape, MsgResult::OK, {}},
    };
    for (const Case& c : cases) {
        script().clear();
        if (c.answer) script().answer(*c.answer);
        const Chooser seen = mergeByKeys(c.source, c.target, c.finish);
        EXPECT_EQ(seen.shown.size(), 3) << c.source.toStdString();
        QStringList messages = script().messages();
        for (QString& m : messages)
            if (m.startsWith(asked)) m = asked;
        EXPECT_EQ(messages.join('|').toStdString(), c.messages.join('|').toStdString()) << c.source.toStdString();
        EXPECT_EQ(count("MEET"), 4) << c.source.toStdString();
        EXPECT_EQ(value("SELECT Meet FROM RESULT WHERE Result = ?", {m_result}).toInt(), m_bravo);
        script().clear();
    }
}

} // namespace

namespace {

// The name, start date and course headings sort by Ctrl+1 to Ctrl+3, wherever the keyboard is in
// the browser, as a click on the heading does.
TEST_F(MeetMergeKeysTest, HeadingsSortByKeys) {
    ASSERT_NE(m_list, nullptr);
    QTableView* fixed = fixedGrid(m_list);
    EXPECT_EQ(yellowHeading(fixed), 1);
    key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(yellowHeading(fixed), 0);
    EXPECT_EQ(column(fixed, 0), (QStringList{"Alpha", "Bravo", "Far", "Long"}));
    key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(yellowHeading(fixed), 2);
    EXPECT_EQ(column(fixed, 0).first(), "Long");
    key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(yellowHeading(fixed), 1);
}

} // namespace
