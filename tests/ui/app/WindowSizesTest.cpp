#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/app/Session.h"
#include "core/session/Workspace.h"
#include "ui/app/frmMDI.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

using namespace kvr;

namespace {

// Every window opens at a usable size: at least what its layout needs, with no text cut.
class WindowSizesTest : public kvrtest::WindowTest {
protected:
    // Opens the demo family as File > Open Demo Database does, the first swimmer current.
    void openDemo() {
        onNextModal([](QWidget* info) { static_cast<QDialog*>(info)->accept(); }, QStringLiteral("frmDemoInfo"));
        onNextModal(
            [this](QWidget* login) {
                click(find<QAbstractButton>(login, QStringLiteral("optAthlete(0)")));
                click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
            },
                    QStringLiteral("frmLogin"));
        menu(QStringLiteral("mnuFile(1)"));
        ASSERT_TRUE(workspace().isOpen());
        settle();
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
    }

    // Triggers the item and checks the window it opens, modal or child; then closes it.
    void checkItem(QAction* item) {
        const QString name = item->objectName();
        QStringList problems;
        QString opened;
        onNextModal([&](QWidget* modal) {
            opened = modal->objectName();
            problems = layoutProblems(modal);
            modal->close();
        });
        const int before = int(main().mdiArea()->subWindowList().size());
        item->trigger();
        settle();
        cancelModalWaits();
        if (int(main().mdiArea()->subWindowList().size()) > before) {
            QWidget* child = activeChild();
            ASSERT_NE(child, nullptr) << name.toStdString();
            opened = child->objectName();
            problems = layoutProblems(child);
            for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
            settle();
        }
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        for (const QString& p : problems) ADD_FAILURE() << name.toStdString() << " -> " << p.toStdString();
        seen << name + "=" + opened;
    }

    QStringList seen;
};

TEST_F(WindowSizesTest, WindowsOfTheMenusOpenAtAUsableSize) {
    openDemo();
    // Items that end the program, replace the database or reach outside are left out.
    const QStringList skipped = {"mnuFile(0)", "mnuFile(1)", "mnuFile(2)", "mnuFile(3)", "mnuFile(8)", "mnuFile(13)",
                                 "mnuFile(14)", "mnuFile(21)", "mnuInternet", "mnuHelp(0)", "mnuHelp(1)"};
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) continue;
            if (item->menu()) {
                walk(item->menu());
                continue;
            }
            if (skipped.contains(item->objectName()) || item->objectName().startsWith("mnuLastFile")) continue;
            checkItem(item);
        }
    };
    for (QAction* top : main().menuBar()->actions()) {
        if (top->menu())
            walk(top->menu());
        else if (top->isEnabled() && top->isVisible())
            checkItem(top);
    }
    // The menus reach the windows of every part of the program.
    for (const char* window : {"frmBackup", "frmAthlete", "frmMeets", "frmResults", "frmStan", "frmWorkout", "frmCalendar",
                               "frmRptTopTimes", "frmGoals", "frmHealth", "frmPalm", "frmExpRes"})
        EXPECT_TRUE(seen.join(' ').contains(QLatin1Char('=') + QLatin1String(window))) << window;
}

} // namespace
