#include "support/OffscreenScreen.h"
#include "support/WindowTest.h"

#include "core/services/Workspace.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <utility>

using namespace kvr;

namespace {

// On the smallest screen the program is made for the window's body scrolls up and down.
const bool kSmallScreen = kvrtest::useOffscreenScreen(QSize(800, 600));

// The swimmer's picture in the Recruiting window, enlarged by a click (or Ctrl+L) and made small again by another:
// the window keeps its size on the screen and its Print, OK and Cancel buttons stay in reach.
class RecruitingPictureTest : public kvrtest::WindowTest {};

TEST_F(RecruitingPictureTest, AnEnlargedPictureLeavesTheWindowAndItsButtonsWhereTheyAre) {
    openNewDatabase();
    const qint32 ann = addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann"));
    chooseSwimmer(ann);
    const QString picture = path(QStringLiteral("ANN.BMP"));
    QImage image(400, 600, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "BMP"));
    addRow(QStringLiteral("ATHRECR"), {{"Athlete", ann}, {"Picture", picture}});
    menu(QStringLiteral("mnuAthlete"));
    backToMain();
    QWidget* list = activeChild();
    ASSERT_NE(list, nullptr);

    bool shown = false;
    onNextModal(
        [&](QWidget* recr) {
            shown = true;
            auto* pict = find<QLabel>(recr, QStringLiteral("SwimPict"));
            const QSize before = recr->size();
            if (kSmallScreen) {
                EXPECT_NE(recr->findChild<QScrollArea*>(QStringLiteral("kvrWindowBody")), nullptr);
            }
            const QSize small = pict->size();
            const QRect screen = recr->screen()->availableGeometry();
            // The picture's place in the window, and the part of it that shows there (a body that
            // scrolls hides what lies outside its view).
            const auto placeOfPicture = [&] {
                QRect whole = pict->rect(), seen = whole;
                for (QWidget* p = pict; p && p != recr; p = p->parentWidget()) {
                    whole.translate(p->pos());
                    seen.translate(p->pos());
                    if (QWidget* parent = p->parentWidget()) seen &= parent->rect();
                }
                return std::pair{whole, seen};
            };
            const auto buttonsInReach = [&](const char* when) {
                for (int i = 0; i < 3; ++i) {
                    auto* button = find<QPushButton>(recr, QStringLiteral("cmdSave(%1)").arg(i));
                    const QRect at(button->mapTo(recr, QPoint(0, 0)), button->size());
                    EXPECT_TRUE(recr->rect().contains(at)) << when << " cmdSave(" << i << ")";
                    EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                        << when << " cmdSave(" << i << ") off the screen";
                    if (pict->isVisible()) {
                        EXPECT_FALSE(placeOfPicture().second.intersects(at))
                            << when << " cmdSave(" << i << ") under the picture";
                    }
                }
            };
            // Enlarged, all of the picture shows in the window, and a body that scrolls up and down
            // does not come to scroll sideways.
            const auto wholeAndBodyStill = [&](const char* when) {
                const auto [whole, seen] = placeOfPicture();
                EXPECT_EQ(seen, whole) << when << ": the picture is cut";
                if (auto* body = recr->findChild<QScrollArea*>(QStringLiteral("kvrWindowBody"))) {
                    EXPECT_EQ(body->horizontalScrollBar()->maximum(), 0) << when << ": the body scrolls sideways";
                }
            };
            click(pict);
            EXPECT_GT(pict->height(), small.height());
            EXPECT_EQ(recr->size(), before);
            buttonsInReach("enlarged");
            wholeAndBodyStill("enlarged");
            click(pict);
            EXPECT_EQ(pict->size(), small);
            EXPECT_EQ(recr->size(), before);
            buttonsInReach("small again");
            // Ctrl+L does the same from the keyboard.
            key(Qt::Key_L, Qt::ControlModifier);
            EXPECT_GT(pict->height(), small.height());
            EXPECT_EQ(recr->size(), before);
            wholeAndBodyStill("enlarged by Ctrl+L");
            key(Qt::Key_L, Qt::ControlModifier);
            EXPECT_EQ(pict->size(), small);
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmRecr"));
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // Recruit
    cancelModalWaits();
    EXPECT_TRUE(shown);
}

} // namespace
