#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmMeets.h"
#include "ui/workouts/frmWorkout.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace kvr;
using kvrtest::script;

namespace {

// Enter in the program's dialogs, reached from the menus of the shown main window: on a focused
// button it presses that button; in a field it presses the default button where the dialog has one.
class DialogEnterKeyTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openDemo();
        chooseSwimmer(1); // the son: the championships hold relays for him
        // A workout of the swimmer, so that the planner's line and search commands have one to act on.
        addRow(QStringLiteral("WkParam"),
               {{"wk_num", 1}, {"wk_date", QDate(2026, 2, 1)}, {"group_abbr", QString::number(1)}, {"subgroup_abbr", " "},
                {"start_time", 960}, {"rest_period", 0}, {"course_yls", "Y"}},
               QStringLiteral("wk_ptr"));
        script().clear();
    }

    // Runs inDialog in the modal window named dialog once open runs the steps that open it.
    void reach(const std::function<void()>& open, const QString& dialog, const std::function<void(QWidget*)>& inDialog) {
        bool shown = false;
        onNextModal(
            [&](QWidget* w) {
                shown = true;
                settle();
                inDialog(w);
            },
            dialog);
        open();
        cancelModalWaits();
        EXPECT_TRUE(shown) << dialog.toStdString();
    }

    QWidget* planner() {
        menu(QStringLiteral("mnuWkmgr"));
        auto* w = openWindow<frmWorkout>();
        EXPECT_NE(w, nullptr);
        if (w) click(find<QTableView>(w, QStringLiteral("TDBGridWkLines")));
        return w;
    }
    QWidget* meetsWithChampionships() {
        menu(QStringLiteral("mnuMeets"));
        auto* meets = openWindow<frmMeets>();
        EXPECT_NE(meets, nullptr);
        auto* rows = meets ? find<QTableView>(meets, QStringLiteral("TDBGMeetsFixed")) : nullptr;
        if (rows) clickCell(rows, dynamic_cast<MeetListModel*>(rows->model())->rowOf(4), 0); // the championships
        return meets;
    }
    // Opens an outer modal window with outer, then in it the dialog with a click on its button.
    static std::function<void()> inside(std::function<void()> outer, QString outerName, QString button) {
        return [outer, outerName, button] {
            onNextModal(
                [button](QWidget* w) {
                    settle();
                    click(find<QWidget>(w, button));
                    // Back in the outer window: it goes as its Cancel or close box would.
                    if (w->isVisible()) w->close();
                },
                outerName);
            outer();
        };
    }

    struct Dialog {
        const char* name;
        const char* ok;
        const char* cancel;
        std::function<void()> open;
    };
    std::vector<Dialog> dialogs() {
        const auto lineEditor = [this] { planner(), key(Qt::Key_F2); };
        const auto find = [this] { click(tool(planner(), 4)); };
        const auto header = [this] { click(tool(planner(), 0)); };
        const auto memName = inside([this] { planner(), key(Qt::Key_F11); }, QStringLiteral("frmWorkoutInsertMemCircuit"),
                                    QStringLiteral("SSCTool(0)"));
        const auto meetType = inside([this] { menu(QStringLiteral("mnuCodes")); }, QStringLiteral("frmCodes"),
                                     QStringLiteral("SSCTool(0)"));
        const auto copyEvents = [this] {
            click(tool(meetsWithChampionships(), 3));
            click(tool(activeChild(), 5));
        };
        const auto relayLegs = [this] {
            click(tool(meetsWithChampionships(), 5));
            click(tool(activeChild(), 2));
        };
        const auto athlete = [this] {
            menu(QStringLiteral("mnuAthlete"));
            click(tool(activeChild(), 0));
        };
        return {{"frmWorkoutLineAddEdit", "cmdSave(0)", "cmdSave(1)", lineEditor},
                {"frmDKSearch", "cmdOK", "cmdCancel", find},
                {"frmWorkoutAddEdit", "cmdSave(0)", "cmdSave(1)", header},
                {"frmWorkoutInsertMemCirName", "cmdSave(0)", "cmdSave(1)", memName},
                {"frmCodMt", "cmdSave(0)", "cmdSave(1)", meetType},
                {"frmCopyEvents", "cmdDone(0)", "cmdDone(1)", copyEvents},
                {"frmRelayLegs", "cmdSave(0)", "cmdSave(1)", relayLegs},
                {"frmAthMt", "cmdSave(0)", "cmdSave(1)", athlete}};
    }
    void closeChildren() {
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        for (QWidget* w : childWindows()) closeFrame(w);
        settle();
    }
};

TEST_F(DialogEnterKeyTest, EnterOnAFocusedButtonPressesIt) {
    for (const Dialog& d : dialogs()) {
        for (const char* button : {d.ok, d.cancel}) {
            int presses = -1;
            bool closed = false;
            reach(d.open, QString::fromLatin1(d.name), [&](QWidget* dialog) {
                auto* target = find<QPushButton>(dialog, QString::fromLatin1(button));
                if (!target) return;
                QSignalSpy pressed(target, &QAbstractButton::clicked);
                target->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(focused(), target) << d.name;
                QPointer<QWidget> guard(dialog);
                key(Qt::Key_Return);
                presses = int(pressed.count());
                closed = guard.isNull() || !guard->isVisible();
                // Whatever OK said or left open, the dialog goes so that the test can go on.
                if (guard && guard->isVisible()) click(find<QPushButton>(guard, QString::fromLatin1(d.cancel)));
            });
            EXPECT_EQ(presses, 1) << d.name << " " << button;
            if (button == d.cancel) {
                EXPECT_TRUE(closed) << d.name;
            }
            closeChildren();
        }
    }
}

// Enter in a field of Athlete Information, Relay Legs and the Meet Type editor presses OK; in Add New Workout the boxes
// move on as Tab does, and Enter elsewhere in it presses OK.
TEST_F(DialogEnterKeyTest, EnterInAFieldPressesTheDefaultButton) {
    const std::vector<Dialog> all = dialogs();
    const auto of = [&](const char* name) {
        for (const Dialog& d : all)
            if (qstrcmp(d.name, name) == 0) return d;
        return Dialog{};
    };
    struct Case {
        const char* dialog;
        const char* field;
        bool presses;
    } cases[] = {{"frmAthMt", "txtFirst", true},
                 {"frmRelayLegs", "TTime", true},
                 {"frmCodMt", "txtCode", true},
                 {"frmCodMt", "txtDesc", true},
                 {"frmWorkoutAddEdit", "chkDisable(0)", true},
                 {"frmWorkoutAddEdit", "txtWkNum", false}};
    for (const Case& c : cases) {
        const Dialog d = of(c.dialog);
        int presses = -1;
        QString focusAfter;
        reach(d.open, QString::fromLatin1(d.name), [&](QWidget* dialog) {
            auto* ok = find<QPushButton>(dialog, QString::fromLatin1(d.ok));
            auto* field = find<QWidget>(dialog, QString::fromLatin1(c.field));
            if (!ok || !field) return;
            QSignalSpy pressed(ok, &QAbstractButton::clicked);
            field->setFocus(Qt::TabFocusReason);
            if (qobject_cast<QLineEdit*>(field)) type(QStringLiteral("1"));
            QPointer<QWidget> guard(dialog);
            key(Qt::Key_Return);
            presses = int(pressed.count());
            focusAfter = focused() ? focused()->objectName() : QString();
            if (guard && guard->isVisible()) click(find<QPushButton>(guard, QString::fromLatin1(d.cancel)));
        });
        EXPECT_EQ(presses, c.presses ? 1 : 0) << c.dialog << " " << c.field;
        if (!c.presses) {
            EXPECT_NE(focusAfter, QString::fromLatin1(c.field)) << "Enter moves on from " << c.field;
        }
        closeChildren();
    }
}

// The edit frame of Favorite Filters: Enter in its name box presses its OK, which stores the filter
// and brings the list back.
TEST_F(DialogEnterKeyTest, EnterInTheFavoriteEditFramePressesItsOK) {
    bool stored = false;
    reach([this] { menu(QStringLiteral("mnuFavorites")); }, QStringLiteral("frmFav"), [&](QWidget* dialog) {
        click(find<QToolButton>(dialog, QStringLiteral("SSCTool(0)")));
        auto* name = find<QLineEdit>(dialog, QStringLiteral("txtFavorite"));
        EXPECT_EQ(focused(), name);
        name->setFocus(Qt::TabFocusReason);
        type(QStringLiteral("Sprints"));
        auto* ok = find<QPushButton>(dialog, QStringLiteral("cmdSave(0)"));
        QSignalSpy pressed(ok, &QAbstractButton::clicked);
        key(Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1);
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
        auto* list = find<QTableView>(dialog, QStringLiteral("TDBGFav"));
        EXPECT_TRUE(list->isVisible());
        const QAbstractItemModel* rows = list->model();
        QStringList names;
        for (int r = 0; r < rows->rowCount(); ++r) names << rows->index(r, 0).data().toString();
        stored = names.contains(QStringLiteral("Sprints"));
        EXPECT_TRUE(stored) << names.join('|').toStdString();
        // No to the offer of a default filter on closing.
        script().answer(MsgResult::No);
        dialog->close();
    });
    EXPECT_TRUE(stored);
}

// Enter on the current row of a list opens what a double click on it opens: the meet type's editor,
// the energy level's editor, the line editor of a memorised circuit's line.
TEST_F(DialogEnterKeyTest, EnterOnARowOpensWhatADoubleClickOpens) {
    addRow(QStringLiteral("CODE"), {{"ABBR", "TT"}, {"DESC", "Time Trial"}, {"TYPE", 3}});
    const qint32 circuit = addRow(QStringLiteral("MemCirName"),
                                  {{"cir_name", "Ladder"}, {"tot_lines", 1}, {"tot_dist", 400}, {"tot_seconds", 360}},
                                  QStringLiteral("cir_no"));
    addRow(QStringLiteral("MemCirSets"), {{"cir_no", circuit}, {"circuit_line", 1}, {"set_reps", 4}, {"set_dist", 100},
                                          {"set_interval", 90}, {"set_desc", "Free"}, {"set_energyno", 1},
                                          {"set_type", "S"}, {"set_categoryabbr", "FR"}});
    const struct {
        const char* window;
        const char* list;
        const char* opens;
        std::function<void()> open;
    } cases[] = {{"frmCodes", "TDBGCodes", "frmCodMt", [this] { menu(QStringLiteral("mnuCodes")); }},
                 {"frmWorkoutSetupEnergy", "TDBGridEnergy", "frmWorkoutSetupEnergyEdit",
                  [this] { menu(QStringLiteral("mnuWkEnergyCat")); }},
                 {"frmWorkoutInsertMemCircuit", "TDBGridMem", "frmWorkoutLineAddEdit",
                  [this] { planner(), key(Qt::Key_F11); }}};
    for (const auto& c : cases) {
        bool opened = false;
        reach(c.open, QString::fromLatin1(c.window), [&](QWidget* window) {
            auto* list = find<QTableView>(window, QString::fromLatin1(c.list));
            ASSERT_GT(list->model()->rowCount(), 0) << c.list;
            clickCell(list, 0, 0);
            onNextModal([&](QWidget* editor) { opened = true, editor->close(); }, QString::fromLatin1(c.opens));
            key(Qt::Key_Return);
            cancelModalWaits();
            if (window->isVisible()) window->close();
        });
        EXPECT_TRUE(opened) << c.window;
        closeChildren();
    }
}

} // namespace
