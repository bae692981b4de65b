#include "support/OffscreenScreen.h"
#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/session/MenuItems.h"
#include "support/ScriptedPrompt.h"
#include "ui/app/frmMDI.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTableView>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// The windows are looked at on a screen of 800x600, where the tallest have bodies that scroll.
const bool kSmallScreen = kvrtest::useOffscreenScreen(QSize(800, 600));

// Where the keyboard goes in windows whose body scrolls and after a window closes.
class KeyboardFocusTest : public kvrtest::WindowTest {
protected:
    QSize mainWindowSize() const override { return QSize(800, 600); }

    // The Athletes list opened from Set-up, with the keyboard in it; the control that has it.
    QWidget* openAthletes() {
        menu(QStringLiteral("mnuAthlete"));
        backToMain();
        QWidget* list = activeChild();
        EXPECT_NE(list, nullptr);
        QWidget* at = QApplication::focusWidget();
        EXPECT_TRUE(list && at && list->isAncestorOf(at));
        return at;
    }
    // Tab and Shift+Tab round window, each control taking the keyboard in its body seen whole.
    void walkBody(QWidget* window);
    // The keyboard is back where it was in the main window, with no click: its window is active.
    void keyboardBackIn(QWidget* before, const char* after) {
        settle();
        EXPECT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(&main())) << after;
        EXPECT_EQ(QApplication::focusWidget(), before) << after;
    }
};

// Shift+Tab (and Tab) round a window taller than the screen: each control that takes the keyboard
// inside the scrolling body is scrolled into view, the picture's button below the visible part too.
TEST_F(KeyboardFocusTest, AControlTakingTheKeyboardInAScrolledBodyIsScrolledIntoView) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    openAthletes();
    QWidget* list = activeChild();
    ASSERT_NE(list, nullptr);
    bool shown = false;
    onNextModal(
        [&](QWidget* recr) {
            shown = true;
            settle();
            walkBody(recr);
            key(Qt::Key_Escape);
        },
        QStringLiteral("frmRecr"));
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // Recruit
    cancelModalWaits();
    EXPECT_TRUE(shown);
}

void KeyboardFocusTest::walkBody(QWidget* recr) {
    auto* body = recr->findChild<QScrollArea*>(QStringLiteral("kvrWindowBody"));
    ASSERT_NE(body, nullptr) << "the window fits the screen: nothing to scroll";
    QWidget* viewport = body->viewport();
    QSet<QString> reached;
    for (const Qt::KeyboardModifiers way : {Qt::ShiftModifier, Qt::NoModifier}) {
        for (int i = 0; i < 60; ++i) {
            key(way == Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, way);
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            if (!body->widget()->isAncestorOf(at)) continue;
            reached << at->objectName();
            const QRect rect(at->mapTo(viewport, QPoint(0, 0)), at->size());
            const QRect seen = viewport->rect().intersected(rect);
            EXPECT_EQ(seen.height(), std::min(rect.height(), viewport->height()))
                << at->objectName().toStdString() << " at " << rect.y() << ", view " << viewport->height()
                << (way == Qt::ShiftModifier ? " by Shift+Tab" : " by Tab");
        }
    }
    EXPECT_TRUE(reached.contains(QStringLiteral("SSComPicture")));
}

// A dialog closed by the answer to its own question (Favorite Defaults: Esc, No) or by its message
// (Import/Export Files: no file chosen, OK) leaves the keyboard in the child window it came from.
TEST_F(KeyboardFocusTest, TheKeyboardGoesBackToTheActiveChildWhenAMessageClosesADialog) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    addRow(QStringLiteral("FAVORITES"), {{"FavName", "Open"}, {"FavMeetType", ""}, {"FavCourse", ""}});
    session().gFavorite.clear();
    QWidget* before = openAthletes();
    ASSERT_NE(before, nullptr);

    bool asked = false;
    onNextModal(
        [&](QWidget*) {
            settle();
            script().answer(MsgResult::No);
            key(Qt::Key_Escape);
            asked = script().messages().size() == 1;
        },
        QStringLiteral("frmFav"));
    menu(QStringLiteral("mnuFavorites"));
    cancelModalWaits();
    EXPECT_TRUE(asked) << script().messages().join('|').toStdString();
    keyboardBackIn(before, "Favorite Defaults");

    script().clear();
    menu(QStringLiteral("mnuReport"), Menu::Reports::ImportExportFiles);
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("No valid import file selected.")}));
    keyboardBackIn(before, "Import/Export Files");
}

// A child window closing leaves the keyboard with the child window the area makes active: the Meet
// Browser under Entries by Name takes the keys at once, without a Tab.
TEST_F(KeyboardFocusTest, TheChildWindowLeftActiveTakesTheKeyboard) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    const qint32 meet = addMeet(QStringLiteral("Spring"), QStringLiteral("2030-03-05"));
    addRow(QStringLiteral("MTEVENTE"), {{"Meet", meet}, {"MtEv", 1}, {"Distance", 50}, {"Stroke", 1}, {"I_R", "I"},
                                        {"Course", "Y"}, {"Sex", "F"}, {"Lo_Hi", 99}});
    settle();
    menu(QStringLiteral("mnuMeets"));
    backToMain();
    QWidget* browser = activeChild();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->objectName(), QStringLiteral("frmMeets"));
    click(tool(browser, 4));
    backToMain();
    QWidget* entries = activeChild();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->objectName(), QStringLiteral("frmEntNa"));
    ASSERT_TRUE(entries->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Escape);
    settle();
    EXPECT_EQ(activeChild(), browser);
    QWidget* at = QApplication::focusWidget();
    EXPECT_TRUE(at && browser->isAncestorOf(at)) << (at ? at->objectName().toStdString() : "none");
}

// The windows a user opened from the Meet Browser, tiled by its Window menu, then closed by the close
// buttons of their title bars: the browser, maximized, has the keyboard in its list (Down moves to the
// next meet), never on its tool bar. On the workspace of a small screen and of a laptop's.
class SiblingsCloseTest : public KeyboardFocusTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize mainWindowSize() const override { return GetParam(); }
};

TEST_P(SiblingsCloseTest, TheWindowLeftActiveKeepsTheKeyboardInItsList) {
    openDemo();
    key(Qt::Key_M, Qt::AltModifier);
    backToMain();
    QWidget* browser = activeChild();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->objectName(), QStringLiteral("frmMeets"));
    auto* list = find<QTableView>(browser, QStringLiteral("TDBGMeets"));
    const auto where = [] { return focused() ? focused()->objectName().toStdString() : std::string("nowhere"); };
    const auto inList = [&] {
        QWidget* at = focused();
        return at == list || at == find<QTableView>(browser, QStringLiteral("TDBGMeetsFixed"));
    };
    ASSERT_TRUE(inList());
    key(Qt::Key_V, Qt::AltModifier);
    backToMain();
    QWidget* events = activeChild();
    ASSERT_TRUE(events && events->objectName() == QStringLiteral("frmEvent"));
    activate(browser);
    key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    backToMain();
    QWidget* entries = activeChild();
    ASSERT_TRUE(entries && entries->objectName() == QStringLiteral("frmEntNa"));
    activate(browser);
    key(Qt::Key_W, Qt::AltModifier);
    auto* windowMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(windowMenu, nullptr);
    QTest::keyClick(windowMenu, Qt::Key_T); // the open menu takes the keys
    settle();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    const QRect area = main().mdiArea()->viewport()->rect();
    for (QWidget* w : {browser, events, entries}) EXPECT_TRUE(area.contains(w->parentWidget()->geometry()));

    clickTitleBar(events, QStyle::SC_TitleBarCloseButton);
    clickTitleBar(entries, QStyle::SC_TitleBarCloseButton);
    ASSERT_EQ(childWindows(), QList<QWidget*>({browser}));
    EXPECT_TRUE(inList()) << where();
    clickTitleBar(browser, QStyle::SC_TitleBarMaxButton);
    ASSERT_TRUE(browser->parentWidget()->isMaximized());
    ASSERT_TRUE(inList()) << where();
    const int row = list->currentIndex().row();
    key(Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), row + 1);
}

INSTANTIATE_TEST_SUITE_P(Workspaces, SiblingsCloseTest, ::testing::Values(QSize(800, 600), QSize(1280, 800)),
                         [](const auto& info) {
                             const QSize size = info.param;
                             return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString();
                         });

} // namespace
