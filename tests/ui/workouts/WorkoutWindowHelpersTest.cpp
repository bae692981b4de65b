/*
 * Checks two window helpers by their results on real widgets: where a window's frame lands for
 * given fractions of the free screen space, and how a button bar places its two buttons. The
 * placement test compares frames, so it waits for exposure and runs pending events before reading
 * geometry. The bar test needs no shown window and finds its parts by object name.
 */
#include "platform/base/Error.h"
#include "platform/grid/Twips.h"
#include "support/TestEnv.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace kvr;
using namespace kvr::basDKUtil;

namespace {

// The window's frame is placed: its outer size counts, whether it shows or is about to.
TEST(WorkoutWindowHelpers, PositionFormByFractionsOfTheFreeSpace) {
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->geometry();
    const struct {
        float x, y;
    } cases[] = {{0.5f, 0.5f}, {0.1f, 0.75f}, {0.f, 0.f}};
    for (const auto& c : cases) {
        PositionForm(window, c.x, c.y);
        QApplication::processEvents();
        const QRect frame = window.frameGeometry();
        // Without a border wider than the client area, the checks below could not tell frame size
        // from client size.
        EXPECT_GT(frame.width(), window.width());
        // Free space is screen minus frame, and the product is cut to whole pixels: 1000 wide with
        // a 310 frame at 0.5 gives an offset of 345.
        EXPECT_EQ(frame.x(), screen.left() + int((screen.width() - frame.width()) * double(c.x))) << c.x;
        EXPECT_EQ(frame.y(), screen.top() + int((screen.height() - frame.height()) * double(c.y))) << c.y;
    }
    // Placed before it shows, a window counts the frame the program's other windows wear.
    QWidget dialog;
    dialog.resize(300, 200);
    PositionForm(dialog, 0.5f, 0.5f);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    const QRect frame = dialog.frameGeometry();
    EXPECT_EQ(frame.size(), window.frameGeometry().size());
    const QPoint half((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
    EXPECT_EQ(frame.topLeft(), screen.topLeft() + half);
}

TEST(WorkoutWindowHelpers, LayoutButtonBarCentresTheButtonPair) {
    QWidget window;
    auto* bar = new QWidget(&window);
    bar->setObjectName(QStringLiteral("vsBottom"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), bar);
    ok->setObjectName(QStringLiteral("cmdSave(0)"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), bar);
    cancel->setObjectName(QStringLiteral("cmdSave(1)"));
    const double dpi = bar->logicalDpiX();
    bar->resize(twipsToPixels(6000, dpi), 50);
    LayoutButtonBar(window);
    EXPECT_EQ(bar->height(), twipsToPixels(480, dpi));
    // Two 1100 buttons side by side take 2200 of the 6000 twips, so the pair starts at (6000 -
    // 2200) / 2 = 1900 and the second button at 3000.
    EXPECT_EQ(ok->geometry(), QRect(twipsToPixels(1900, dpi), twipsToPixels(60, dpi), twipsToPixels(1100, dpi),
                                    twipsToPixels(360, dpi)));
    EXPECT_EQ(cancel->x(), twipsToPixels(3000, dpi));
    EXPECT_EQ(cancel->y(), ok->y());
    EXPECT_EQ(cancel->size(), ok->size());

    QWidget bare;
    try {
        LayoutButtonBar(bare);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 424);
    }
}

} // namespace
