#include "support/WindowTest.h"

#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmMeets.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace kvr;
using kvrtest::script;

namespace {

// The Meet Browser keeps its highlight on the meet its commands act on, whatever the mouse does to
// the grid's selection.
class MeetBrowserHighlightTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        chooseSwimmer(addSwimmer(QStringLiteral("Reed"), QStringLiteral("Ann")));
    }
    frmMeets* openBrowser() {
        menu(QStringLiteral("mnuMeets"));
        auto* browser = openWindow<frmMeets>();
        EXPECT_NE(browser, nullptr);
        return browser;
    }
    static bool highlighted(frmMeets* browser, int row) {
        return browser->grid()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    static int highlightedRows(frmMeets* browser) {
        return int(browser->grid()->selectionModel()->selectedRows().size());
    }
};

// A click on the empty grid area below the last row, in either part of the grid, or a Ctrl+click on
// the highlighted row: the meet stays highlighted, and Delete, Edit and Events act on it.
TEST_F(MeetBrowserHighlightTest, ClicksThatWouldClearTheHighlightKeepTheMeetTheCommandsActOn) {
    const qint32 fall = addMeet(QStringLiteral("Fall Meters Open"), QStringLiteral("2026-10-09"));
    const qint32 spring = addMeet(QStringLiteral("Spring Splash"), QStringLiteral("2024-03-02"));
    struct Case {
        const char* what;
        bool fixedPart;
        bool ctrlOnRow;
    };
    const Case cases[] = {{"below the rows, left part", true, false},
                          {"below the rows, right part", false, false},
                          {"Ctrl+click on the row", true, true}};
    frmMeets* browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The meet that is not first in the list is the one clicked.
        const int row = browser->model()->rowOf(spring);
        ASSERT_GE(row, 0);
        ASSERT_NE(browser->model()->rowOf(fall), row);
        clickCell(browser->fixedGrid(), row, 0);
        ASSERT_TRUE(highlighted(browser, row));

        QTableView* view = c.fixedPart ? browser->fixedGrid() : browser->grid();
        if (c.ctrlOnRow) {
            const QRect cell = view->visualRect(browser->model()->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
        } else {
            const int last = browser->model()->rowCount() - 1;
            const int below = view->rowViewportPosition(last) + view->rowHeight(last) + 12;
            ASSERT_LT(below, view->viewport()->height());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, below));
        }
        settle();
        EXPECT_TRUE(highlighted(browser, row));
        EXPECT_EQ(highlightedRows(browser), 1);
        EXPECT_EQ(workspace().currentMeet(), spring);

        // Delete asks about the highlighted meet; No keeps it.
        script().clear();
        script().answer(MsgResult::No);
        view->setFocus();
        key(Qt::Key_Delete);
        ASSERT_EQ(script().messages().size(), 1);
        EXPECT_TRUE(script().messages().front().contains(QStringLiteral("Spring Splash")))
            << script().messages().front().toStdString();
        EXPECT_EQ(workspace().database().scalar(QStringLiteral("SELECT COUNT(*) FROM MEET")).toInt(), 2);

        // Edit opens the editor on it.
        QString edited;
        onNextModal(
            [&edited](QWidget* editor) {
                edited = find<QLineEdit>(editor, QStringLiteral("txtName"))->text();
                static_cast<QDialog*>(editor)->reject();
            },
            QStringLiteral("frmMeetMaint"));
        click(tool(browser, 1));
        EXPECT_EQ(edited.trimmed(), QStringLiteral("Spring Splash"));
        backToMain();
        activate(browser);
    }

    // Events opens the events window on it.
    script().clear();
    script().answer(MsgResult::No);
    click(tool(browser, 3));
    auto* events = openWindow<frmEvent>();
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->lblCaption->text().contains(QStringLiteral("Spring Splash")))
        << events->lblCaption->text().toStdString();
}

} // namespace
