#include "core/session/SingleInstance.h"
#include "support/TestEnv.h"

#include <QFile>
#include <memory>

using namespace kvr;
using kvrtest::script;

namespace {

// A second copy of the program at its start.
class SingleInstanceTest : public kvrtest::TempHomeTest {};

TEST_F(SingleInstanceTest, ASecondCopyIsRefusedWhileTheFirstRuns) {
    auto first = std::make_unique<SingleInstance>();
    ASSERT_TRUE(ClaimSingleInstance(*first));
    EXPECT_EQ(script().messages(), QStringList());

    SingleInstance second;
    EXPECT_FALSE(ClaimSingleInstance(second));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("KVR-E is already running.")});
    EXPECT_EQ(script().last().style, mb::OKOnly);
    // The first copy still holds it: so does a third that tries meanwhile.
    SingleInstance meanwhile;
    EXPECT_FALSE(meanwhile.acquire());
    EXPECT_TRUE(meanwhile.heldByOther());

    // Once the first copy has ended, the next one starts.
    first.reset();
    SingleInstance third;
    EXPECT_TRUE(third.acquire());
}

TEST_F(SingleInstanceTest, AProgramFolderThatCannotBeWrittenIsNamedNotTakenForASecondCopy) {
    // A plain file where the program folder should be: no lock file can be made there (as a
    // read-only folder refuses it, also for an account that may write everywhere).
    const QString folder = path(QStringLiteral("blocked"));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstance lock(folder + QStringLiteral("/KVR-E.lock"));
    EXPECT_FALSE(ClaimSingleInstance(lock));
    EXPECT_FALSE(lock.heldByOther());
    ASSERT_EQ(script().messages().size(), 1);
    const QString message = script().messages().first();
    EXPECT_NE(message, QStringLiteral("KVR-E is already running."));
    EXPECT_TRUE(message.startsWith(QStringLiteral("KVR-E cannot write in its program folder ") + folder + QLatin1Char('.')))
        << message.toStdString();
}

} // namespace
