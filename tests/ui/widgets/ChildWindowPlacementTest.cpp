#include "support/WindowTest.h"

#include "ui/app/frmMDI.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

using namespace kvr;

namespace {

// A window wider than the main window's work area opens inside it, its left edge and title bar in
// view, so its menus and first fields can be reached without scrolling back.
class ChildWindowPlacementTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        main().resize(700, 560); // narrower than the Meet Browser and the results list
        settle();
        openDemo();
    }
    // The frame's top-left corner as the area shows it (0,0 is the area's visible corner).
    static QPoint shownCorner(QWidget* window) {
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        EXPECT_NE(sub, nullptr);
        return sub ? sub->geometry().topLeft() : QPoint();
    }
};

TEST_F(ChildWindowPlacementTest, AWindowWiderThanTheAreaOpensWithItsLeftEdgeInView) {
    auto* area = qobject_cast<QMdiArea*>(main().centralWidget());
    ASSERT_NE(area, nullptr);
    for (const char* item : {"mnuMeets", "mnuResults"}) {
        SCOPED_TRACE(item);
        menu(QString::fromLatin1(item));
        settle();
        QWidget* window = activeChild();
        ASSERT_NE(window, nullptr);
        // A window whose layout is wider than the area takes the area's width and lies inside it.
        EXPECT_EQ(window->parentWidget()->width(), area->viewport()->width());
        EXPECT_TRUE(area->viewport()->rect().contains(window->parentWidget()->geometry()));
        EXPECT_EQ(shownCorner(window).x(), 0);
        EXPECT_GE(shownCorner(window).y(), 0);
        closeFrame(window);
        settle();
    }
}

// With the Meet Browser maximized by a double click on its title bar, each window opened next opens
// maximized too and fills the area: its frame is the area's and its body grows with it, so no window
// behind shows through an empty band.
TEST_F(ChildWindowPlacementTest, AWindowOpenedWhileAnotherIsMaximizedFillsTheArea) {
    auto* area = qobject_cast<QMdiArea*>(main().centralWidget());
    ASSERT_NE(area, nullptr);
    menu(QStringLiteral("mnuMeets"));
    settle();
    auto* browser = qobject_cast<QMdiSubWindow*>(activeChild()->parentWidget());
    ASSERT_NE(browser, nullptr);
    const int titleHeight = browser->height() - browser->widget()->height();
    const QPoint onTitle(browser->width() / 2, browser->widget()->y() / 2);
    QTest::mousePress(browser, Qt::LeftButton, {}, onTitle);
    QTest::mouseRelease(browser, Qt::LeftButton, {}, onTitle);
    QTest::mouseDClick(browser, Qt::LeftButton, {}, onTitle);
    settle();
    ASSERT_TRUE(browser->isMaximized());
    for (const char* item : {"mnuAthlete", "mnuResults"}) {
        SCOPED_TRACE(item);
        menu(QString::fromLatin1(item));
        backToMain();
        settle();
        QWidget* window = activeChild();
        ASSERT_NE(window, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->geometry(), area->viewport()->rect());
        EXPECT_GE(window->height(), area->viewport()->height() - titleHeight);
    }
}

} // namespace
