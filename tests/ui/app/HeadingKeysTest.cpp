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
class HeadingKeysTest : public kvrtest::WindowTest {
public:
    // The menu item and the active child window, for the cases' openers.
    void openItem(const QString& item, int index = -1) { menu(item, index); }
    QWidget* active() const { return activeChild(); }
    void closeAll() {
        for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
        settle();
    }

protected:
    // Opens the window, runs act on it, closes it.
    using Opener = std::function<void(HeadingKeysTest&, const std::function<void(QWidget*)>& act)>;
    struct Case {
        const char* window;
        const char* grid;  // the grid whose headings sort
        const char* focus; // the grid with the keyboard when the keys are pressed
        QList<int> sorting; // the columns whose headings sort, in the order of their keys
        Opener open;
    };

    void SetUp() override {
        WindowTest::SetUp();
        openDemo();
        db::Database& db = workspace().database();
        // Lists whose orders differ by each sorting heading.
        addRow(QStringLiteral("CODE"), {{"Abbr", "ZZ"}, {"Desc", "Aaa Trials"}, {"Type", 3}});
        for (auto [reps, dist, desc] : {std::tuple{4, 100, "Free"}, std::tuple{10, 50, "Kick"}, std::tuple{2, 400, "Pull"}}) {
            workouts::MemSet set;
            set.reps = reps;
            set.dist = dist;
            set.interval = 60 * reps;
            set.desc = QString::fromLatin1(desc);
            workouts::AddMemSet(db, set);
        }
    }

    // A modal window of that name opened by open (a menu item, a key).
    static Opener modal(const char* name, const std::function<void(HeadingKeysTest&)>& open) {
        return [name, open](HeadingKeysTest& test, const std::function<void(QWidget*)>& act) {
            bool shown = false;
            onNextModal(
                [&](QWidget* window) {
                    settle();
                    shown = true;
                    act(window);
                    key(Qt::Key_Escape);
                },
                QString::fromLatin1(name));
            open(test);
            cancelModalWaits();
            EXPECT_TRUE(shown) << name;
        };
    }
    // A child window the menu item opens.
    static Opener child(const char* item, int index = -1) {
        return [item, index](HeadingKeysTest& test, const std::function<void(QWidget*)>& act) {
            test.openItem(QString::fromLatin1(item), index);
            QWidget* window = test.active();
            ASSERT_NE(window, nullptr) << item;
            settle();
            act(window);
            test.closeAll();
        };
    }
    static constexpr const char* kRows = "rows:";
    // What the grid shows: its rows, and the headings' colours and fonts that mark the sort.
    static QStringList shown(const QTableView* grid) {
        QStringList out;
        const QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color().name() + " " +
                       model->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color().name() + " " +
                       model->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().toString();
        out << kRows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
            out << row.join('|');
        }
        return out;
    }

    // What the grid shows at opening, then after each heading is used, first to last and back:
    // by its key (Ctrl+1, Ctrl+2, ...) with the keyboard in the grid, or by a click.
    QList<QStringList> sortedBy(const Case& c, bool keys) {
        QList<QStringList> out;
        QList<int> order;
        for (int n = 0; n < c.sorting.size(); ++n) order << n;
        for (int n = int(c.sorting.size()) - 1; n >= 0; --n) order << n;
        c.open(*this, [&](QWidget* window) {
            EXPECT_EQ(window->objectName(), QString::fromLatin1(c.window));
            auto* grid = find<QTableView>(window, QString::fromLatin1(c.grid));
            auto* focus = find<QTableView>(window, QString::fromLatin1(c.focus));
            if (!grid || !focus) return;
            // The keyboard into the grid: a click, or Tab where the click lands on a part beside it.
            click(focus);
            for (int t = 0; t < 30 && focused() != focus && !focus->isAncestorOf(focused()); ++t) key(Qt::Key_Tab);
            out << shown(grid);
            for (int n : order) {
                if (keys) {
                    EXPECT_TRUE(focus == focused() || focus->isAncestorOf(focused()))
                        << c.window << " " << (focused() ? focused()->objectName().toStdString() : "none");
                    key(Qt::Key_1 + n, Qt::ControlModifier);
                } else {
                    clickHeading(grid, c.sorting[n]);
                }
                out << shown(grid);
            }
        });
        return out;
    }
};

TEST_F(HeadingKeysTest, EachSortKeyDoesWhatAClickOnItsHeadingDoes) {
    const QList<Case> cases = {
        {"frmCodes", "TDBGCodes", "TDBGCodes", {0, 1},
         modal("frmCodes", [](HeadingKeysTest& t) { t.openItem(QStringLiteral("mnuCodes")); })},
        {"frmResults", "TDBGResults", "TDBGResults", {0, 1, 12, 13}, child("mnuResults")},
        // The demonstration's standard, chosen in the standards browser.
        {"frmStan", "TDBGStanKeys", "TDBGStan", {0, 1, 2, 3, 4, 5},
         [](HeadingKeysTest& t, const std::function<void(QWidget*)>& act) {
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
         [](HeadingKeysTest& t, const std::function<void(QWidget*)>& act) {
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
         [](HeadingKeysTest& t, const std::function<void(QWidget*)>& act) {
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
        const QList<QStringList> byKeys = sortedBy(c, true);
        const QList<QStringList> byClicks = sortedBy(c, false);
        ASSERT_FALSE(byClicks.isEmpty());
        EXPECT_EQ(byKeys, byClicks);
        // The headings do sort the rows (the case is not one of an unchanging list).
        QSet<QStringList> orders;
        for (const QStringList& seen : byClicks) orders << seen.mid(seen.indexOf(kRows));
        EXPECT_GT(orders.size(), 1);
    }
}

} // namespace
