#include "support/WindowTest.h"

#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "ui/meets/MeetListModel.h"
#include "ui/meets/frmEvent.h"
#include "ui/meets/frmMeets.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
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
    static QTableView* fixedPart(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGMeetsFixed")); }
    static QTableView* rightPart(QWidget* browser) { return find<QTableView>(browser, QStringLiteral("TDBGMeets")); }
    static MeetListModel* meetList(QWidget* browser) { return dynamic_cast<MeetListModel*>(rightPart(browser)->model()); }
    static bool highlighted(QWidget* browser, int row) {
        return rightPart(browser)->selectionModel()->isRowSelected(row, QModelIndex());
    }
    static int highlightedRows(QWidget* browser) {
        return int(rightPart(browser)->selectionModel()->selectedRows().size());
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
        const int row = meetList(browser)->rowOf(spring);
        ASSERT_GE(row, 0);
        ASSERT_NE(meetList(browser)->rowOf(fall), row);
        clickCell(fixedPart(browser), row, 0);
        ASSERT_TRUE(highlighted(browser, row));

        QTableView* view = c.fixedPart ? fixedPart(browser) : rightPart(browser);
        if (c.ctrlOnRow) {
            const QRect cell = view->visualRect(meetList(browser)->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
        } else {
            const int last = meetList(browser)->rowCount() - 1;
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
                click(find<QPushButton>(editor, QStringLiteral("SSComSave(1)")));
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
    const QString caption = find<QLabel>(events, QStringLiteral("lblCaption"))->text();
    EXPECT_TRUE(caption.contains(QStringLiteral("Spring Splash"))) << caption.toStdString();
}

} // namespace
