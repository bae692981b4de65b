#include "core/session/SessionTestSupport.h"
#include "support/SessionDatabase.h"

#include "core/schema/StandardsTables.h"
#include "core/schema/SystemDatabase.h"
#include "core/services/Workspace.h"

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// The standard a family picks stays with its database: recorded as it is chosen, so a restart,
// a backup (the database closed and opened again) or a switch to another family's file finds it.
class StandardMemoryTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        sessiontest::SessionTest::SetUp();
        ASSERT_TRUE(basSetup::OpenSystemDB(session()));
    }

    // A new database with one standard of that name, recorded in the recent list as an open does.
    QString databaseWith(Workspace& workspace, const QString& file, const QString& standard) {
        const QString full = path(file);
        EXPECT_TRUE(workspace.createDatabase(full));
        EXPECT_TRUE(workspace.openDatabase(full));
        EXPECT_TRUE(schema::CreateStandardsTable(workspace.database(), standard));
        addRow(QStringLiteral("STDNAME"), {{"StdFile", standard}, {"Year", "2026"}, {"Descript", "Age Group"}});
        EXPECT_TRUE(sessions::SaveLastDatabase(session(), workspace.currentStandard()));
        return full;
    }

    QString stored(const QString& file) {
        return session()
            .gSysDB->scalar(QStringLiteral("SELECT StandardFile FROM Settings WHERE FullName = ?"), {file})
            .toString();
    }
};

TEST_F(StandardMemoryTest, TheChosenStandardIsKeptWithItsDatabase) {
    Workspace workspace(session());
    const QString a = databaseWith(workspace, QStringLiteral("Reed.mdb"), QStringLiteral("AG2026"));
    workspace.setCurrentStandard(QStringLiteral("ag2026"));
    ASSERT_EQ(workspace.currentStandard(), QStringLiteral("AG2026"));
    EXPECT_EQ(stored(a), QStringLiteral("AG2026"));

    // A backup closes the database and opens it again: the standard comes back.
    workspace.closeDatabase();
    EXPECT_EQ(workspace.currentStandard(), QString());
    ASSERT_TRUE(workspace.openDatabase(a));
    EXPECT_EQ(workspace.currentStandard(), QStringLiteral("AG2026"));

    // Another family's file has its own; going back finds the first one's.
    const QString b = databaseWith(workspace, QStringLiteral("Lane.mdb"), QStringLiteral("JO2026"));
    workspace.setCurrentStandard(QStringLiteral("JO2026"));
    EXPECT_EQ(stored(b), QStringLiteral("JO2026"));
    EXPECT_EQ(stored(a), QStringLiteral("AG2026"));
    ASSERT_TRUE(workspace.openDatabase(a));
    EXPECT_EQ(workspace.currentStandard(), QStringLiteral("AG2026"));

    // Choosing none is kept too.
    workspace.setCurrentStandard(QString());
    EXPECT_EQ(stored(a), QString());
    workspace.closeDatabase();
    ASSERT_TRUE(workspace.openDatabase(a));
    EXPECT_EQ(workspace.currentStandard(), QString());
}

} // namespace
