#include "support/TestEnv.h"

#include "ui/app/frmMDI.h"

#include <QScreen>
#include <QStatusBar>
#include <QTest>

using namespace kvr;

namespace {

using MainWindowScreenTest = kvrtest::TempHomeTest;

// The headless screen is 800 x 600: the main window opens inside its work area, status bar and right
// edge included, and no larger than the size it takes on a large screen.
TEST_F(MainWindowScreenTest, TheMainWindowOpensInsideTheScreensWorkArea) {
    frmMDI main(workspace());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QCoreApplication::processEvents();
    ASSERT_NE(main.screen(), nullptr);
    const QRect area = main.screen()->availableGeometry();
    ASSERT_LT(area.width(), 1024);
    EXPECT_TRUE(area.contains(main.frameGeometry())) << main.frameGeometry().x() << "," << main.frameGeometry().y() << " "
                                                     << main.frameGeometry().width() << "x" << main.frameGeometry().height();
    const QRect status(main.statusBar()->mapToGlobal(QPoint(0, 0)), main.statusBar()->size());
    EXPECT_TRUE(area.contains(status));
    EXPECT_LE(main.width(), 1024);
    EXPECT_LE(main.height(), 720);
    EXPECT_GE(main.width(), area.width() - 40);
}

} // namespace
