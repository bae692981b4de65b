#include "support/ConverterWindowTest.h"

#include "ui/app/frmMDI.h"

#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>

using namespace kvr;

namespace {

// The items of a menu that share an access key: each key with the captions of its items, where one
// of them is reached by the key alone and the others have no shortcut of their own.
QMap<QString, QStringList> sharedWithoutShortcut(const QList<QAction*>& items) {
    QMap<QString, QList<QAction*>> byKey;
    for (QAction* a : items)
        if (a->isVisible() && !a->isSeparator() && !QKeySequence::mnemonic(a->text()).isEmpty())
            byKey[QKeySequence::mnemonic(a->text()).toString()] << a;
    QMap<QString, QStringList> shared;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        QStringList without;
        for (QAction* a : it.value())
            if (a->shortcut().isEmpty()) without << a->text();
        if (it.value().size() > 1 && without.size() > 1) shared.insert(it.key(), without);
    }
    return shared;
}

// Every menu under the bar, with the path of captions that leads to it.
void collectMenus(QMenu* menu, const QString& path, QList<QPair<QString, QMenu*>>& out) {
    out.append({path, menu});
    for (QAction* a : menu->actions())
        if (a->menu() && a->isVisible()) collectMenus(a->menu(), path + QStringLiteral(" > ") + a->text(), out);
}

// What no menu of a program's main window may hold: two items of one access key that only that key
// reaches. The titles of the bar hold no shortcut: the captions there share only the one key they do.
QStringList accessKeyClashes(QMenuBar* bar) {
    QStringList clashes;
    const QMap<QString, QStringList> titles = sharedWithoutShortcut(bar->actions());
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        if (it.value() != QStringList({QStringLiteral("&Health"), QStringLiteral("&Help")}))
            clashes << QStringLiteral("menu bar: ") + it.value().join(QStringLiteral(", "));
    QList<QPair<QString, QMenu*>> menus;
    for (QAction* a : bar->actions())
        if (a->menu()) collectMenus(a->menu(), a->text(), menus);
    for (const auto& [path, menu] : menus) {
        const QMap<QString, QStringList> shared = sharedWithoutShortcut(menu->actions());
        for (const QStringList& items : shared)
            clashes << path + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return clashes;
}

class MenuAccessKeysTest : public kvrtest::ConverterWindowTest {};

TEST_F(MenuAccessKeysTest, NoMenuOfEitherProgramHasTwoItemsThatOnlyTheSameAccessKeyReaches) {
    ASSERT_GT(main().menuBar()->actions().size(), 5);
    EXPECT_EQ(accessKeyClashes(main().menuBar()).join(QStringLiteral("; ")).toStdString(), "") << "KVR-E";
    auto* converterBar = startConverter().findChild<QMenuBar*>();
    ASSERT_NE(converterBar, nullptr);
    ASSERT_FALSE(converterBar->actions().isEmpty());
    EXPECT_EQ(accessKeyClashes(converterBar).join(QStringLiteral("; ")).toStdString(), "") << "KVR-ECONVERT";
}

// Alt+H is Health's, the first title of that access key; Help opens by Ctrl+Shift+H, named in its
// tool tip, from the main window and from a child window.
TEST_F(MenuAccessKeysTest, TheHelpMenuOpensByAKeyOfItsOwn) {
    openDemo();
    QMenu* help = main().findChild<QMenu*>(QStringLiteral("mnuHelps"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->menuAction()->toolTip(), QStringLiteral("Help (Ctrl+Shift+H)"));
    for (const bool inChild : {false, true}) {
        if (inChild) menu(QStringLiteral("mnuResults"));
        ASSERT_EQ(activeChild() != nullptr, inChild);
        key(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(QTest::qWaitFor([help] { return help->isVisible(); }, 2000)) << inChild;
        if (help->isVisible()) QTest::keyClick(help, Qt::Key_Escape);
        settle();
    }
}

} // namespace
