// The update reminder reads the system database through the session's connection when it holds
// one, leaves it open, and opens and closes one of its own when it does not.
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/schema/SystemDatabase.h"
#include "core/services/Reminders.h"
#include "platform/db/Database.h"
#include "support/TestEnv.h"

using namespace kvr;

namespace {

const QDate kToday(2024, 3, 15);

class UpdateReminderConnectionTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        ASSERT_TRUE(basSetup::OpenSystemDB(session()));
        kvrtest::script().clear();
    }
    bool run() { return reminders::CheckUpdateReminder(session(), [] {}, kToday); }
    static QDate storedDate(db::Database& sys) {
        return sys.scalar(QStringLiteral("SELECT LastUpdate FROM Reminders")).toDate();
    }
};

TEST_F(UpdateReminderConnectionTest, TheSessionsConnectionStaysOpen) {
    const std::shared_ptr<db::Database> held = session().gSysDB;
    session().gUpdateCheck = 7;
    EXPECT_TRUE(run());
    ASSERT_EQ(session().gSysDB, held);
    ASSERT_TRUE(held->isOpen());
    EXPECT_EQ(storedDate(*held), kToday);
}

TEST_F(UpdateReminderConnectionTest, WithoutOneItUsesItsOwn) {
    session().gSysDB->close();
    session().gSysDB.reset();
    session().gUpdateCheck = 7;
    EXPECT_TRUE(run());
    EXPECT_FALSE(session().gSysDB);
    // Its own connection is closed again: the file opens for another.
    auto sys = db::Database::open(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), db::OpenMode::Exclusive);
    EXPECT_EQ(storedDate(*sys), kToday);
}

} // namespace
