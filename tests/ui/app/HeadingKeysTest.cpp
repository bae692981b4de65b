#include "support/HeadingKeys.h"
#include "support/WindowTest.h"

#include "core/session/MenuItems.h"
#include "core/services/Workspace.h"
#include "core/workouts/memorised/MemorisedSets.h"
#include "platform/db/Database.h"
#include "ui/app/frmMDI.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolButton>

using namespace kvr;

namespace {

// The lists sorted by a click on a heading, sorted by Ctrl+1, Ctrl+2, ... as well: each key does
// what a click on its heading does, in windows opened from the menus (and the buttons of the
// windows they open) over the demonstration database.
class HeadingKeysTest : public kvrtest::HeadingKeys<kvrtest::WindowTest> {
public:
    // The menu item and the active child window, for the cases' openers.
    void openItem(const QString& item, int index = -1) { menu(item, index); }
    QWidget* active() const { return activeChild(); }
    void closeAll() {
        for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
        settle();
    }

protected:
    // Opens the window (in the test), runs act on it, closes it.
    using CaseOpener = std::function<void(HeadingKeysTest&, const Act& act)>;
    struct Case {
        const char* window;
        const char* grid;  // the grid whose headings sort
        const char* focus; // the grid with the keyboard when the keys are pressed
        QList<int> sorting; // the columns whose headings sort, in the order of their keys
        CaseOpener open;
    };

    void SetUp() override {
        HeadingKeys::SetUp();
        openDemo();
        db::Database& db = workspace().database();
        // Lists whose orders differ by each sorting heading.
        addRow(QStringLiteral("CODE"), {{"Abbr", "ZZ"}, {"Desc", "Aaa Trials"}, {"Type", 3}});
        for (auto [reps, dist, desc] :
             {std::tuple{4, 100, "Free"}, std::tuple{10, 50, "Kick"}, std::tuple{2, 400, "Pull"}}) {
            workouts::MemSet set;
            set.reps = reps;
            set.dist = dist;
            set.interval = 60 * reps;
            set.desc = QString::fromLatin1(desc);
            workouts::AddMemSet(db, set);
        }
    }

    // A modal window of that name opened by open (a menu item, a key).
    static CaseOpener modal(const char* name, const std::function<void(HeadingKeysTest&)>& open) {
        return [name, open](HeadingKeysTest& test, const Act& act) {
            bool opened = false;
            onNextModal(
                [&](QWidget* window) {
                    settle();
                    opened = true;
                    act(window);
                    key(Qt::Key_Escape);
                },
                QString::fromLatin1(name));
            open(test);
            cancelModalWaits();
            EXPECT_TRUE(opened) << name;
        };
    }
    // A child window the menu item opens.
    static CaseOpener child(const char* item, int index = -1) {
        return [item, index](HeadingKeysTest& test, const Act& act) {
            test.openItem(QString::fromLatin1(item), index);
            QWidget* window = test.active();
            ASSERT_NE(window, nullptr) << item;
            settle();
            act(window);
            test.closeAll();
        };
    }
};

TEST_F(HeadingKeysTest, EachSortKeyDoesWhatAClickOnItsHeadingDoes) {
    const QList<Case> cases = {
        {"frmCodes", "TDBGCodes", "TDBGCodes", {0, 1},
         modal("frmCodes", [](HeadingKeysTest& t) { t.openItem(QStringLiteral("mnuCodes")); })},
        // The distance, stroke, date and meet headings of the current swimmer's results.
        {"frmResults", "TDBGResults", "TDBGResults", {0, 1, 12, 13}, child("mnuResults")},
        // The demonstration's standard, chosen in the standards browser.
        {"frmStan", "TDBGStanKeys", "TDBGStan", {0, 1, 2, 3, 4, 5},
         [](HeadingKeysTest& t, const Act& act) {
             child("mnuStandard", Menu::Standards::AddEditStandards)(t, [&](QWidget* browser) {
                 auto* list = find<QComboBox>(browser, QStringLiteral("cboStandards"));
                 pick(list, list->findData(QStringLiteral("USAMOT28"), Qt::UserRole, Qt::MatchStartsWith));
                 act(browser);
             });
         }},
        {"frmWorkoutSetupStokeCat", "TDBGridStroke", "TDBGridStroke", {0, 1},
         modal("frmWorkoutSetupStokeCat", [](HeadingKeysTest& t) { t.openItem(QStringLiteral("mnuWkStrokeCat")); })},
        // The planner's list of every user's workouts.
        {"frmWorkout", "TDBGridWorkouts", "TDBGridWorkouts", {0, 1, 3, 5, 7},
         [](HeadingKeysTest& t, const Act& act) {
             child("mnuWkmgr")(t, [&](QWidget* planner) {
                 pick(planner, QStringLiteral("cboUser"), 0);
                 act(planner);
             });
         }},
        // The memorised sets, opened by F10 in the planner's lines.
        {"frmWorkoutInsertMemSingle", "TDBGridMem", "TDBGridMem", {0, 1, 2, 3, 4},
         modal("frmWorkoutInsertMemSingle",
               [](HeadingKeysTest& t) {
                   t.openItem(QStringLiteral("mnuWkmgr"));
                   click(find<QTableView>(t.active(), QStringLiteral("TDBGridWkLines")));
                   key(Qt::Key_F10);
                   t.closeAll();
               })},
        // The events of the meet chosen in the Meet Browser, opened by its Events button.
        {"frmEvent", "TDBGEvents", "TDBGEvents", {0, 2, 3, 4, 5},
         [](HeadingKeysTest& t, const Act& act) {
             child("mnuMeets")(t, [&](QWidget* browser) {
                 click(tool<QToolButton>(browser, 3));
                 QWidget* events = t.active();
                 ASSERT_NE(events, nullptr);
                 settle();
                 act(events);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        expectKeysSortAsClicks(
            [&](const Act& act) {
                c.open(*this, [&](QWidget* window) {
                    EXPECT_EQ(window->objectName(), QString::fromLatin1(c.window));
                    act(window);
                });
            },
            QString::fromLatin1(c.grid), QString::fromLatin1(c.focus), c.sorting);
    }
}

} // namespace
