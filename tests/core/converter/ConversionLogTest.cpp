// What the error log says of a conversion's failures: the new database it writes.
#include "ConverterTestSupport.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/converter/Conversion.h"
#include "core/services/Workspace.h"
#include "support/SessionDatabase.h"

#include <QFile>

namespace convtest {
namespace {

using kvr::MsgResult;
using kvrtest::script;

class ConversionLogTest : public ConverterTest {
protected:
    static QStringList logLines() {
        QFile log(kvr::AppPaths::programFile(QStringLiteral("KVRError.Log")));
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"));
    }
};

// A failing copy step is logged with the new database as the current one; afterwards the log names
// what the workspace has open again.
TEST_F(ConversionLogTest, AFailingStepIsLoggedWithTheNewDatabase) {
    kvr::test::FirstEditionFamilyData data = kvr::test::FirstEditionFamily();
    // Ben's database has no health table: his health copy fails.
    data.swimmers[1].removeAt(5);
    kvr::converter::ConvertJob job = jobFor(data, 3);
    ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), path(QStringLiteral("Family.mdb"))));
    script().answer(MsgResult::No).answer(MsgResult::Ignore);
    RecordingProgress progress;
    QString newPath;
    // The conversion does not complete; its error names the new database it was writing.
    EXPECT_FALSE(kvr::converter::ConvertFromKVR_I(session(), job, progress, &newPath));
    newPath = workFolder() + QStringLiteral("/KVRTEMP.MDB");

    const QStringList lines = logLines();
    ASSERT_TRUE(lines.contains(QStringLiteral("Error Source: frmConvt.ImportFromKVR")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Current Database: ") + newPath)) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Current Athlete: 0")));
    EXPECT_EQ(kvr::basErrors::registeredHandlerKeys(), &workspace());
    EXPECT_EQ(kvr::basErrors::registeredHandlerSession(), &session());

    kvr::basErrors::LogError(QStringLiteral("frmConvt.Form_Unload"), kvr::Error(53, QStringLiteral("File not found")));
    EXPECT_EQ(logLines().filter(QStringLiteral("Current Database: ")).last(),
              QStringLiteral("Current Database: Family"));
}

} // namespace
} // namespace convtest
