#include "core/session/SessionTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"

#include <QFile>
#include <gtest/gtest.h>
#include <functional>

using namespace kvr;
using kvrtest::script;

namespace {

// The workspace opens, creates and closes the user database itself: each change is signalled once
// and leaves the session's values of the open database as the workspace set them.
class WorkspaceDatabaseTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        sessiontest::SessionTest::SetUp();
        QObject::connect(&workspace(), &Workspace::databaseChanged, [this] { ++changes; });
    }
    int changes = 0;
};

TEST_F(WorkspaceDatabaseTest, EachOpenCreateAndCloseSignalsOnceWithTheValuesOfTheOpenDatabase) {
    struct Case {
        const char* step;
        std::function<bool(Workspace&)> run;
        int changes;          // databaseChanged signals of the step
        bool open;            // gDBOpen after it
        const char* name;     // gDBName after it
        const char* pathName; // the file gDBPath names after it (under the home folder; empty: none)
    };
    const QString family = path(QStringLiteral("Family.mdb"));
    const QString club = path(QStringLiteral("Club.mdb"));
    const Case cases[] = {
        {"create the first file", [&](Workspace& w) { return w.createDatabase(family); }, 0, false, "", ""},
        {"open it", [&](Workspace& w) { return w.openDatabase(family); }, 1, true, "Family", "Family.mdb"},
        {"create a second while the first is open", [&](Workspace& w) { return w.createDatabase(club); }, 0, true,
         "Family", "Family.mdb"},
        {"open the second in its place", [&](Workspace& w) { return w.openDatabase(club); }, 1, true, "Club", "Club.mdb"},
        {"open the same file again", [&](Workspace& w) { return w.openDatabase(club); }, 1, true, "Club", "Club.mdb"},
        {"close it: its path stays named",
         [](Workspace& w) {
             w.closeDatabase();
             return true;
         },
         1, false, "", "Club.mdb"},
    };
    for (const Case& c : cases) {
        changes = 0;
        EXPECT_TRUE(c.run(workspace())) << c.step;
        const Session& s = session();
        EXPECT_EQ(changes, c.changes) << c.step;
        EXPECT_EQ(s.gDBOpen, c.open) << c.step;
        EXPECT_EQ(workspace().isOpen(), c.open) << c.step;
        EXPECT_EQ(s.gDBName, QString::fromLatin1(c.name)) << c.step;
        EXPECT_EQ(s.gDBPath, *c.pathName ? path(QString::fromLatin1(c.pathName)) : QString()) << c.step;
        if (c.open) {
            EXPECT_EQ(s.gDB->path(), s.gDBPath) << c.step;
        }
    }
    EXPECT_EQ(script().messages(), QStringList());
}

// A refused open keeps the open database and signals nothing.
TEST_F(WorkspaceDatabaseTest, ARefusedOpenKeepsTheOpenDatabaseWithoutASignal) {
    const QString family = openNew(QStringLiteral("Family.mdb"));
    const QString other = path(QStringLiteral("Other.mdb"));
    db::Database::create(other)->close(); // a database, but not one of ours
    changes = 0;
    EXPECT_FALSE(workspace().openDatabase(other));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(session().gDBOpen);
    EXPECT_EQ(session().gDBPath, family);
    EXPECT_EQ(session().gDBName, QStringLiteral("Family"));
}

// The demo database opened without windows goes through the workspace like any other.
TEST_F(WorkspaceDatabaseTest, TheDemoOpensThroughTheWorkspaceWithItsSignal) {
    openNew(QStringLiteral("Family.mdb"));
    changes = 0;
    ASSERT_TRUE(services::OpenDemoFromMenu(workspace(), {}));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(session().gDemoOpen);
    EXPECT_EQ(session().gDBPath, programFolder() + QStringLiteral("/DEMO.MDB"));
    EXPECT_EQ(session().gDBName, QStringLiteral("DEMO"));
    workspace().closeDatabase();
    services::LeaveDemoDatabase(session());
    EXPECT_FALSE(session().gDemoOpen);
}

} // namespace
