#include "ui/app/frmDemoInfo.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QPushButton>

using namespace kvr;

namespace {

class DemoInfoTest : public kvrtest::TempHomeTest {};

TEST_F(DemoInfoTest, TheWelcomeWindowShowsItsTextAndClosesWithOK) {
    frmDemoInfo info;
    EXPECT_EQ(info.objectName(), QStringLiteral("frmDemoInfo"));
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Demonstration Database"));
    EXPECT_TRUE(info.isModal());

    auto* panel = info.findChild<QLabel*>(QStringLiteral("pnlInfo"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(
        panel->text(),
        QStringLiteral("Welcome to the KVR-E Demo Database.  This database has been pre-loaded with three "
                       "swimmers and their associated administrative and performance data, including meet "
                       "results.  You may add a fourth swimmer if you wish and edit or add new meet results, "
                       "health data, print reports, graph performances, etc.\n\nWhen you exit KVR-E, changes "
                       "to the Demo Database will NOT be saved."));

    auto* ok = info.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    info.show();
    ok->click();
    EXPECT_FALSE(info.isVisible());
}

} // namespace
