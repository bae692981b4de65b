#include "ui/widgets/ControlRoom.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

void showAndSettle(QWidget* window) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
}

// True when the box shows all of its text: the first character at its left, the cursor after the
// last one inside the box.
bool showsWholeText(QLineEdit* box) {
    box->setCursorPosition(int(box->text().size()));
    const QRect inside = box->contentsRect();
    // The rectangle Qt gives for the cursor reaches 5 pixels to the left of it.
    const int cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() + 5;
    return box->cursorPositionAt(QPoint(inside.left() + 4, inside.center().y())) == 0 &&
           cursor < inside.right();
}

} // namespace

// A box fitted to its widest value shows that value whole in a layout that would stretch it and in one
// too narrow for it: its width is the value's, whatever room the window has.
TEST(ControlRoomTest, ABoxFittedToItsWidestValueShowsItWholeAndKeepsItsWidth) {
    const QStringList widest = {QStringLiteral("00:00 AM"), QStringLiteral("0.00000"), QStringLiteral("WWWW"),
                                QStringLiteral("9")};
    for (const QString& text : widest) {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        row->addWidget(new QLabel(QStringLiteral("Time:"), &window));
        auto* box = new QLineEdit(&window);
        row->addWidget(box);
        fitBoxTo(box, text);
        const int width = box->width();
        box->setText(text);
        window.resize(700, 60);
        showAndSettle(&window);
        EXPECT_EQ(box->width(), width) << text.toStdString();
        EXPECT_TRUE(showsWholeText(box)) << text.toStdString();
        window.resize(20, 60);
        QApplication::processEvents();
        EXPECT_EQ(box->width(), width) << text.toStdString();
        EXPECT_TRUE(showsWholeText(box)) << text.toStdString();
        // One more character than its widest value does not fit.
        box->setText(text + QLatin1Char('W'));
        EXPECT_FALSE(showsWholeText(box)) << text.toStdString();
    }
}

// A box asked to show a number of characters does so at its least width, and stretches where the
// layout gives it more.
TEST(ControlRoomTest, ABoxForSomeCharactersShowsThemAtItsLeastWidthAndMayStretch) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    box->setMaxLength(30);
    row->addWidget(box);
    showCharacters(box, box->maxLength());
    EXPECT_GE(box->minimumWidth(), 30 * box->fontMetrics().averageCharWidth());
    window.resize(window.minimumSizeHint());
    showAndSettle(&window);
    EXPECT_EQ(box->width(), box->minimumWidth());
    box->setText(QStringLiteral("Mon Wed Fri pool, late lanes"));
    EXPECT_TRUE(showsWholeText(box));
    window.resize(900, window.height());
    QApplication::processEvents();
    EXPECT_GT(box->width(), box->minimumWidth());
}

// A window laid out around a grid that asks room for its columns and rows shows every shown column
// (no sideways scrolling, though a long list scrolls up and down) and the rows asked for; a hidden
// column takes no room, and without rows the grid keeps its own least height.
TEST(ControlRoomTest, AGridShowsItsShownColumnsAndTheRowsItAsksFor) {
    for (const bool rowHeading : {false, true}) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QStandardItemModel model(50, 4);
        auto* grid = new QTableView(&window);
        grid->setModel(&model);
        grid->verticalHeader()->setVisible(rowHeading);
        const int widths[] = {90, 140, 300, 60};
        for (int c = 0; c < 4; ++c) grid->setColumnWidth(c, widths[c]);
        grid->setColumnHidden(2, true);
        column->addWidget(grid);
        const int ownLeast = grid->minimumSizeHint().height();
        askGridRoom(grid, 0);
        EXPECT_EQ(grid->minimumHeight(), 0);
        EXPECT_LE(grid->minimumSizeHint().height(), ownLeast);
        askGridRoom(grid, 7);
        window.resize(window.minimumSizeHint());
        showAndSettle(&window);

        EXPECT_GT(grid->verticalScrollBar()->maximum(), 0) << rowHeading;
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << rowHeading;
        EXPECT_LT(grid->minimumWidth(), 90 + 140 + 300 + 60) << rowHeading; // the hidden column
        const int lastShown = grid->columnViewportPosition(3) + grid->columnWidth(3);
        EXPECT_LE(lastShown, grid->viewport()->width()) << rowHeading;
        const int lastRow = grid->rowViewportPosition(6) + grid->rowHeight(6);
        EXPECT_LE(lastRow, grid->viewport()->height()) << rowHeading;
    }
}
