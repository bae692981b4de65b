#include "core/app/Session.h"
#include "core/session/MenuRules.h"

#include <gtest/gtest.h>

using kvr::MenuRules;

// One item switched on its own (by a window that needs it) holds until a procedure sets it again:
// with no database opened, Goals switched on is usable with its items, and a procedure that leaves
// it alone keeps it.
TEST(MenuRules, AnItemSwitchedAloneKeepsItsStateUntilAProcedureSetsIt) {
    kvr::Session s;
    MenuRules rules;
    rules.ActivateMainMenu(true);
    rules.EnableMainMenus(false);
    rules.EnableDatabaseMenus(false, s);
    ASSERT_FALSE(rules.isOn(QStringLiteral("mnuGoals"), s, 0));
    rules.set(QStringLiteral("mnuGoals"), true);
    for (const char* key : {"mnuGoals", "mnuGoal(0)", "mnuGoal(1)", "mnuGoal(2)"})
        EXPECT_TRUE(rules.isOn(QString::fromLatin1(key), s, 0)) << key;
    rules.set(kvr::Menu::File::RepairCompactDatabase, false);
    EXPECT_TRUE(rules.isOn(QStringLiteral("mnuGoals"), s, 0));
    rules.EnableDatabaseMenus(false, s);
    EXPECT_FALSE(rules.isOn(QStringLiteral("mnuGoals"), s, 0));
}
