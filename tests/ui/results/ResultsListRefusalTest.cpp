#include "support/WindowTest.h"

#include "ui/results/frmResults.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

using namespace kvr;
using kvrtest::script;

namespace {

class ResultsListRefusalTest : public kvrtest::WindowTest {};

// View > Show Filters on an empty list is refused: the panel and the menu's tick stay as they were.
TEST_F(ResultsListRefusalTest, ARefusedShowFiltersLeavesItsTickAsItWas) {
    openNewDatabase();
    chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    menu(QStringLiteral("mnuResults"));
    auto* list = openWindow<frmResults>();
    ASSERT_NE(list, nullptr);
    auto* item = list->findChild<QAction*>(QStringLiteral("mnuShowFilters"));
    auto* panel = find<QWidget>(list, QStringLiteral("vsEFilter"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isChecked());
    ASSERT_TRUE(panel->isVisible());
    for (int i = 0; i < 2; ++i) {
        script().clear();
        // View > Show Filters: the menu opened by a click, the item by its access key.
        auto* bar = list->findChild<QMenuBar*>();
        auto* view = list->findChild<QMenu*>(QStringLiteral("mnuView"));
        ASSERT_TRUE(bar && view);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(view->menuAction()).center());
        settle();
        ASSERT_EQ(QApplication::activePopupWidget(), view);
        QTest::keyClick(view, Qt::Key_F);
        settle();
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("No Results Available")});
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(item->isChecked()) << "after refusal " << i + 1;
    }
}

} // namespace
