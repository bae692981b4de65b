#include "support/CutText.h"
#include "support/QtPrint.h"
#include "support/WindowTest.h"

#include "core/services/Workspace.h"
#include "ui/app/frmMDI.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/GridFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace kvr;

namespace {

using kvrtest::cutHeadings;

// Every grid of the windows the menus open shows its headings whole at the window's first size.
class GridHeadingsTest : public kvrtest::WindowTest {
protected:
    void checkItem(QAction* item) {
        const QString name = item->objectName();
        QStringList problems;
        QString opened;
        onNextModal([&](QWidget* modal) {
            settle();
            opened = modal->objectName();
            problems = cutHeadings(modal);
            modal->close();
        });
        const int before = int(main().mdiArea()->subWindowList().size());
        item->trigger();
        settle();
        cancelModalWaits();
        if (int(main().mdiArea()->subWindowList().size()) > before) {
            QWidget* child = activeChild();
            ASSERT_NE(child, nullptr) << name.toStdString();
            settle();
            opened = child->objectName();
            problems = cutHeadings(child);
            for (QMdiSubWindow* sub : main().mdiArea()->subWindowList()) sub->close();
            settle();
        }
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close(), settle();
        for (const QString& p : problems) ADD_FAILURE() << name.toStdString() << " " << opened.toStdString() << " -> " << p.toStdString();
        if (!opened.isEmpty()) seen << opened;
    }

    QStringList seen;
};

TEST_F(GridHeadingsTest, GridsOfTheMenusWindowsShowTheirHeadingsWhole) {
    openDemo();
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
    for (QAction* top : main().menuBar()->actions())
        if (top->menu()) walk(top->menu());
    // The lists the main window's menu bar opens itself.
    for (const char* name : {"mnuResults", "mnuMeets", "mnuHealth", "mnuCalendar"}) {
        QAction* item = main().menuItem(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        checkItem(item);
    }
    for (const char* window : {"frmAthlete", "frmMeets", "frmResults", "frmStan", "frmHealth"})
        EXPECT_TRUE(seen.contains(QLatin1String(window))) << window << " " << seen.join(' ').toStdString();
}

// Rows added while a grid shows widen its columns to their values.
TEST_F(GridHeadingsTest, RowsAddedWidenTheirColumns) {
    QWidget window;
    auto* view = new QTableView(&window);
    (new QVBoxLayout(&window))->addWidget(view);
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Standard"), QStringLiteral("Time")});
    view->setModel(&model);
    view->setColumnWidth(0, 10);
    view->setColumnWidth(1, 10);
    new ChildWindow(&window, nullptr, Follow::Nothing);
    window.show();
    settle();
    EXPECT_TRUE(cutHeadings(&window).isEmpty()) << cutHeadings(&window).join(' ').toStdString();
    model.appendRow({new QStandardItem(QStringLiteral("A")), new QStandardItem(QStringLiteral("X 1:02.47 exhibition"))});
    settle();
    EXPECT_GE(view->columnWidth(1), gridCellsWidth(view, 1));
    EXPECT_GT(gridCellsWidth(view, 1), 10);
}

// A column widened for a long value goes back to the window's width once other rows replace it (as
// when another database is opened); a width the user gave a column since is kept.
TEST_F(GridHeadingsTest, AColumnWidenedForRowsNoLongerShownGoesBackToItsWidth) {
    QWidget window;
    auto* view = new QTableView(&window);
    (new QVBoxLayout(&window))->addWidget(view);
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Set"), QStringLiteral("Pace")});
    const QString longNote = QStringLiteral("Keep the turns tight and breathe every third stroke!!!!");
    model.appendRow({new QStandardItem(longNote), new QStandardItem(QStringLiteral("1:00"))});
    view->setModel(&model);
    view->setColumnWidth(0, 120);
    new ChildWindow(&window, nullptr, Follow::Nothing);
    window.show();
    settle();
    EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance(longNote));
    const auto replaceRows = [&](const QString& set) {
        model.removeRows(0, model.rowCount());
        model.appendRow({new QStandardItem(set), new QStandardItem(QStringLiteral("1:10"))});
        settle();
    };
    replaceRows(QStringLiteral("4 x 50 free"));
    EXPECT_EQ(view->columnWidth(0), 120);
    // The user widens the column by hand: the next rows keep that width.
    replaceRows(longNote);
    const int byHand = view->columnWidth(0) + 100;
    view->setColumnWidth(0, byHand);
    replaceRows(QStringLiteral("8 x 25 kick"));
    EXPECT_EQ(view->columnWidth(0), byHand);
}

// A fit measures the rows the grid can show from its top row in view (at most a screen's height of
// them), however long the list: a value further down does not widen its column; a change of the
// rows measured fits them again.
TEST_F(GridHeadingsTest, AFitMeasuresABoundedNumberOfRows) {
    const QString longName = QStringLiteral("Mid-Atlantic Regional Winter Age Group Championships");
    for (const int farRow : {900, 150}) {
        SCOPED_TRACE(farRow);
        QWidget window;
        auto* view = new QTableView(&window);
        (new QVBoxLayout(&window))->addWidget(view);
        QStandardItemModel model(1000, 1);
        model.setHorizontalHeaderLabels({QStringLiteral("Meet")});
        for (int r = 0; r < 1000; ++r) model.setItem(r, new QStandardItem(QStringLiteral("Dual")));
        model.item(farRow)->setText(longName);
        view->setModel(&model);
        new ChildWindow(&window, nullptr, Follow::Nothing);
        window.resize(400, 300);
        window.show();
        settle();
        ASSERT_GT(farRow, gridRowsInView(view));
        const int longWidth = view->fontMetrics().horizontalAdvance(longName);
        EXPECT_LT(view->columnWidth(0), longWidth);
        model.item(1)->setText(longName);
        settle();
        EXPECT_GE(view->columnWidth(0), longWidth);
    }
}

} // namespace
