#include "core/app/Session.h"
#include "core/app/AppPaths.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SystemDatabase.h"
#include "core/results/ResultCursor.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "support/SessionDatabase.h"
#include "support/TestEnv.h"

#include <QProcess>

using namespace kvr;

class ExitOrderTest : public kvrtest::TempHomeTest {};

// A program that ends with its database open must end normally: the database layer's locks
// outlive the session that static clean-up destroys last. Freed memory is overwritten, so a use
// after the end shows.
TEST_F(ExitOrderTest, AProgramEndingWithItsDatabaseOpenEndsNormally) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("165"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(KVR_EXIT_ORDER_PROBE), {path(QStringLiteral("probe.mdb"))});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.exitCode(), 0);
}

// Closing the session closes its cursors and its databases, also those another owner still holds;
// nothing is open after it.
TEST_F(ExitOrderTest, ClosingTheSessionClosesEveryDatabase) {
    Session s;
    ASSERT_TRUE(kvrtest::openNewDatabase(s, path(QStringLiteral("user.mdb"))));
    results::resultCursor(s);
    ASSERT_TRUE(AppPaths::installProgramFiles());
    ASSERT_TRUE(basSetup::OpenSystemDB(s));
    ASSERT_TRUE(basSetup::CheckReportTables(s));
    const auto heldUser = s.gDB, heldSystem = s.gSysDB, heldReports = s.gReportsDB;
    closeSessionDatabases(s);
    EXPECT_FALSE(s.gDB || s.gSysDB || s.gReportsDB || s.gRsResult || Workspace(s).isOpen());
    EXPECT_FALSE(heldUser->isOpen() || heldSystem->isOpen() || heldReports->isOpen());
}
