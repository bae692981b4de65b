#include "support/WindowTest.h"

#include "ui/app/frmMDI.h"

#include <QScreen>
#include <QStatusBar>
#include <QTest>

using namespace kvr;

namespace {

// The main window as the program places it, not sized for the test.
class MainWindowScreenTest : public kvrtest::WindowTest {
protected:
    QSize mainWindowSize() const override { return QSize(); }
};

// The headless screen is 800 x 600: the main window opens inside its work area, status bar and right
// edge included, and no larger than the size it takes on a large screen.
TEST_F(MainWindowScreenTest, TheMainWindowOpensInsideTheScreensWorkArea) {
    frmMDI& window = main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    ASSERT_NE(window.screen(), nullptr);
    const QRect area = window.screen()->availableGeometry();
    ASSERT_LT(area.width(), 1024);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
                                                     << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    const QRect status(window.statusBar()->mapToGlobal(QPoint(0, 0)), window.statusBar()->size());
    EXPECT_TRUE(area.contains(status));
    EXPECT_LE(window.width(), 1024);
    EXPECT_LE(window.height(), 720);
    EXPECT_GE(window.width(), area.width() - 40);
}

} // namespace
