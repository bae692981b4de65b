/*
 * Checks that the workspace's current meet, swimmer and standard follow merges and changes to the
 * standards, with exactly the expected signals. The fixture opens a new database file, turns four
 * workspace signals into strings in one list, and adds the rows the tests work on. A test empties
 * that list just before the steps it measures, then compares the whole list, so a missing,
 * repeated or reordered signal fails it.
 */
#include "core/session/SessionTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/results/Merge.h"
#include "core/services/Workspace.h"
#include "core/standards/StandardsStore.h"

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// A workspace on a fresh database with two swimmers and two meets.
class WorkspaceCurrentTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        sessiontest::SessionTest::SetUp();
        file = path(QStringLiteral("Family.mdb"));
        ASSERT_TRUE(kvr::sessions::CreateDatabaseFile(file));
        workspace = std::make_unique<Workspace>(session());
        ASSERT_TRUE(workspace->openDatabase(file));
        // Connected only after the open, so signals sent while opening never reach the list.
        connectSignals();
        ann = swimmer(QStringLiteral("Ann"));
        bea = swimmer(QStringLiteral("Bea"));
        dayOne = meet(QStringLiteral("Champs Day 1"));
        dayTwo = meet(QStringLiteral("Champs Day 2"));
    }
    void TearDown() override {
        // The workspace was built on the session, so it goes before the base class takes its own
        // set-up down. This also ends the connections while the list their lambdas write to still
        // exists; members alone would be destroyed list first.
        workspace.reset();
        sessiontest::SessionTest::TearDown();
    }

    // Returns the new row's key. The last name is fixed, which is why the merge test expects "Bea
    // Reed".
    qint32 swimmer(const QString& first) {
        return qint32(addRow(QStringLiteral("ATHLETE"), {{"Last", "Reed"}, {"First", first}, {"Sex", "F"}}, "Athlete"));
    }
    // What the workspace signalled, in order: "swimmer 3", "meet 2", "standard AG", "standards".
    QStringList signalled() const { return m_signalled; }
    // Empties the record only; the connections stay, so later signals are still added.
    void listen() { m_signalled.clear(); }
    void connectSignals() {
        QObject::connect(workspace.get(), &Workspace::swimmerChanged,
                         [this](qint32 key) { m_signalled << QStringLiteral("swimmer %1").arg(key); });
        QObject::connect(workspace.get(), &Workspace::meetChanged,
                         [this](qint32 key) { m_signalled << QStringLiteral("meet %1").arg(key); });
        QObject::connect(workspace.get(), &Workspace::standardChanged,
                         [this](const QString& name) { m_signalled << QStringLiteral("standard ") + name; });
        QObject::connect(workspace.get(), &Workspace::standardsChanged,
                         [this] { m_signalled << QStringLiteral("standards"); });
    }
    qint32 meet(const QString& name) {
        const QDate day(2024, 3, 2);
        return qint32(addRow(QStringLiteral("MEET"), {{"MName", name}, {"Start", day}, {"End", day}, {"Course", "Y"}}, "Meet"));
    }

    QString file;
    std::unique_ptr<Workspace> workspace;
    qint32 ann = 0, bea = 0, dayOne = 0, dayTwo = 0;

private:
    QStringList m_signalled;
};

// A merge leaves the current target to the caller; the workspace makes the survivor current and
// says so, once.
TEST_F(WorkspaceCurrentTest, AMergedAwayTargetIsReplacedByTheSurvivorWithItsSignal) {
    workspace->setCurrentMeet(dayOne);
    ASSERT_TRUE(workspace->setCurrentSwimmer(ann));
    // Drops the signals from making dayOne and ann current, leaving only those of the merges and
    // the switch to the survivors.
    listen();
    // The fourth argument is the row merged away and the fifth the survivor, here dayTwo.
    ASSERT_TRUE(results::MergeMeet(session(), workspace->database(), dayOne, dayTwo));
    workspace->setCurrentMeet(dayTwo);
    ASSERT_TRUE(results::MergeAthlete(session(), workspace->database(), ann, bea));
    ASSERT_TRUE(workspace->setCurrentSwimmer(bea));
    EXPECT_EQ(signalled(), (QStringList{QStringLiteral("meet %1").arg(dayTwo), QStringLiteral("swimmer %1").arg(bea)}));
    EXPECT_EQ(workspace->currentMeet(), dayTwo);
    EXPECT_EQ(workspace->swimmer().name, QStringLiteral("Bea Reed"));
}

// A change of the standards names what becomes current; the workspace takes it, signals it once
// A refused change keeps the current standard.
TEST_F(WorkspaceCurrentTest, AStandardsChangeMakesCurrentWhatItNamesWithItsSignal) {
    standards::StandardDefinition ag;
    ag.name = QStringLiteral("AG");
    ag.codes[0] = QStringLiteral("A");
    const auto change = [&](const std::function<standards::Outcome(db::Database&)>& op) {
        return workspace->changeStandards(op).ok;
    };
    struct Step {
        const char* what;
        std::function<standards::Outcome(db::Database&)> op;
        bool ok;
        QString current;
        QStringList signalled;
    };
    standards::StandardDefinition renamed = ag;
    renamed.name = QStringLiteral("AG2");
    // The steps share one database and depend on their order: "refused" fails because "created"
    // already stored AG, "renamed" needs AG, and "removed" needs AG2. After the removal the
    // current name is empty, so the recorded text is "standard " with its trailing space.
    const Step steps[] = {
        {"created", [&](db::Database& db) { return standards::createStandard(db, ag); }, true, "AG", {"standard AG", "standards"}},
        {"refused", [&](db::Database& db) { return standards::createStandard(db, ag); }, false, "AG", {}},
        {"renamed", [&](db::Database& db) { return standards::saveDefinition(db, QStringLiteral("AG"), renamed); }, true, "AG2",
         {"standard AG2", "standards"}},
        {"removed", [&](db::Database& db) { return standards::removeStandard(db, QStringLiteral("AG2")); }, true, "",
         {"standard ", "standards"}},
    };
    for (const Step& step : steps) {
        // The checks below don't stop the loop, so the trace tells which step a failure belongs
        // to.
        SCOPED_TRACE(step.what);
        listen();
        EXPECT_EQ(change(step.op), step.ok);
        EXPECT_EQ(workspace->currentStandard(), step.current);
        EXPECT_EQ(signalled(), step.signalled);
    }
}

} // namespace
