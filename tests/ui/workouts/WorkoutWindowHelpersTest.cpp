#include "platform/base/Error.h"
#include "platform/grid/Twips.h"
#include "support/TestEnv.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QPushButton>
#include <QScreen>
#include <QWidget>

using namespace kvr;
using namespace kvr::basDKUtil;

namespace {

TEST(WorkoutWindowHelpers, PositionFormByFractionsOfTheFreeSpace) {
    QWidget window;
    window.resize(300, 200);
    const QRect screen = window.screen()->geometry();
    const QSize size = window.frameGeometry().size();
    const struct {
        float x, y;
    } cases[] = {{0.5f, 0.5f}, {0.1f, 0.75f}, {0.f, 0.f}};
    for (const auto& c : cases) {
        PositionForm(window, c.x, c.y);
        EXPECT_EQ(window.pos().x(), screen.left() + int((screen.width() - size.width()) * double(c.x))) << c.x;
        EXPECT_EQ(window.pos().y(), screen.top() + int((screen.height() - size.height()) * double(c.y))) << c.y;
    }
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
