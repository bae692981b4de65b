#include "ui/app/FileMenu.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/session/RecentDatabases.h"
#include "support/TestEnv.h"

#include <QFile>

namespace {

using kvr::MsgResult;
using kvrtest::script;

class FileMenuTest : public kvrtest::TempHomeTest {
protected:
    void TearDown() override {
        kvr::basUtil::CloseCurrentDB(kvr::session());
        kvrtest::TempHomeTest::TearDown();
    }
};

const QString kRepairQuestion = QStringLiteral(
    "You should do a backup before the optimize/repair operation.\rDo you still want to optimize/repair?\r");

TEST_F(FileMenuTest, RepairAsksFirstAndNoChangesNothing) {
    const QString file = path(QStringLiteral("Family.mdb"));
    ASSERT_TRUE(kvr::basUtil::CreateDatabaseFile(kvr::session(), file));
    ASSERT_TRUE(kvr::basUtil::OpenLocalDB(kvr::session()));
    script().answer(MsgResult::No);
    int openNew = 0;

    EXPECT_FALSE(kvr::FileMenu::RepairCompactDatabase(workspace(), {}, [&] { ++openNew; }));

    ASSERT_EQ(script().calls().size(), 1);
    EXPECT_EQ(script().last().text, kRepairQuestion);
    EXPECT_EQ(script().last().title, QStringLiteral("Repair/Optimize Database"));
    EXPECT_EQ(script().last().style, kvr::mb::YesNo);
    EXPECT_EQ(openNew, 0);
    EXPECT_TRUE(kvr::session().gDBOpen);
}

TEST_F(FileMenuTest, RepairYesRepairsAndNeedsNoOtherDatabase) {
    ASSERT_TRUE(kvr::AppPaths::installProgramFiles());
    ASSERT_TRUE(kvr::basUtil::CreateDatabaseFile(kvr::session(), path(QStringLiteral("Family.mdb"))));
    ASSERT_TRUE(kvr::basUtil::OpenLocalDB(kvr::session()));
    script().answer(MsgResult::Yes);
    int openNew = 0;

    EXPECT_TRUE(kvr::FileMenu::RepairCompactDatabase(workspace(), {}, [&] { ++openNew; }));

    EXPECT_EQ(script().messages(),
              (QStringList{kRepairQuestion, QStringLiteral("Database Optimization Completed.")}));
    EXPECT_EQ(openNew, 0);
    EXPECT_TRUE(kvr::session().gDBOpen);
}

TEST_F(FileMenuTest, FailedRepairWithoutADatabaseLeadsToOpenNew) {
    script().answer(MsgResult::Yes);
    int openNew = 0;
    EXPECT_FALSE(kvr::FileMenu::RepairCompactDatabase(workspace(), {}, [&] { ++openNew; }));
    EXPECT_EQ(openNew, 1);
}

TEST_F(FileMenuTest, InstallMobileMessages) {
    int starts = 0;
    const auto failing = [&](const QString&) {
        ++starts;
        return false;
    };
    kvr::FileMenu::InstallMobile(failing);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral(
                                       "Installation file for KVR-E Mobile was not found.\rPlease contact Orvane support.")});
    EXPECT_EQ(starts, 0);

    QFile installer(kvr::FileMenu::MobileInstallerPath());
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.close();
    script().clear();
    kvr::FileMenu::InstallMobile(failing);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral(
                                       "Could not execute the Mobile install program.\rPlease contact Orvane support.")});
    script().clear();
    kvr::FileMenu::InstallMobile([](const QString&) { return true; });
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_FALSE(kvr::FileMenu::InstallMobileAvailable());
}

TEST_F(FileMenuTest, UpdateCheckAfterAReportAsksToExitAndNeverInstalls) {
    int exits = 0;
    const auto exitCancelled = [&] {
        ++exits;
        return false;
    };
    EXPECT_TRUE(kvr::FileMenu::UpdateCheck(kvr::session(), exitCancelled));
    EXPECT_TRUE(script().calls().isEmpty());

    kvr::session().gReportsChecked = true;
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        script().clear();
        script().answer(answer);
        EXPECT_FALSE(kvr::FileMenu::UpdateCheck(kvr::session(), exitCancelled));
        EXPECT_EQ(script().last().text,
                  QStringLiteral("You must Exit and Restart KVR-E before Installing the Maintenance Update.\r"
                                 "Would you like to Exit KVR-E now ?"));
        EXPECT_EQ(script().last().style, kvr::mb::YesNo);
    }
    EXPECT_EQ(exits, 1);
}

} // namespace
