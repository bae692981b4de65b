#include "ui/widgets/TextCellDelegate.h"

#include "support/Pixels.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

struct Cell {
    const char* text;
    Qt::Alignment alignment;
    QColor background; // invalid: none
    QColor foreground; // invalid: the palette's
    bool checkable = false;
};

// The same cells in two grids, one painted by the style's own delegate, one by the text cell
// delegate, in the states a list shows them: plain, selected and current with the keyboard (on a text
// and on an empty cell). Painted twice, the second from the laid-out texts kept.
TEST(TextCellDelegateTest, PaintsCellsAsTheStyleDoes) {
    const Cell cells[] = {
        {"Free", Qt::AlignLeft | Qt::AlignVCenter, {}, {}},
        {"100", Qt::AlignRight | Qt::AlignVCenter, {}, {}},
        {"1:02.35", Qt::AlignHCenter | Qt::AlignVCenter, QColor(255, 192, 192), {}},
        {"Mar 14, 2024", Qt::AlignCenter, {}, QColor(Qt::black)},
        {"L", Qt::AlignHCenter | Qt::AlignTop, QColor(192, 255, 192), {}},
        {"Spring Invitational Championship of the Northern Counties", Qt::AlignLeft | Qt::AlignVCenter, {}, {}},
        {"", Qt::AlignLeft | Qt::AlignVCenter, QColor(255, 255, 0), {}},
        {"two\nlines", Qt::AlignLeft | Qt::AlignVCenter, {}, {}},
        {"x", Qt::AlignLeft | Qt::AlignVCenter, {}, {}, true},
        {"Ünïcödé ½ «Fly»", Qt::AlignRight | Qt::AlignBottom, {}, {}},
    };
    const int columns = int(std::size(cells));
    QStandardItemModel model(3, columns);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < columns; ++c) {
            auto* item = new QStandardItem(QString::fromUtf8(cells[c].text));
            item->setTextAlignment(cells[c].alignment);
            if (cells[c].background.isValid()) item->setBackground(cells[c].background);
            if (cells[c].foreground.isValid()) item->setForeground(cells[c].foreground);
            if (cells[c].checkable) item->setCheckState(r == 1 ? Qt::Checked : Qt::Unchecked);
            model.setItem(r, c, item);
        }
    QTableView styled, ours;
    ours.setItemDelegate(new TextCellDelegate(&ours));
    for (QTableView* view : {&styled, &ours}) {
        view->setModel(&model);
        view->resize(1100, 140);
        for (int c = 0; c < columns; ++c) view->setColumnWidth(c, 100);
        view->setColumnWidth(0, 30); // "Free" only just fits, or not at all
        view->verticalHeader()->setDefaultSectionSize(26);
        view->selectRow(1);
        view->setCurrentIndex(model.index(2, 3));
        view->show();
    }
    QApplication::processEvents();
    // The keyboard on a text, then on an empty cell; each grid painted with the keyboard in it, its
    // current cell framed.
    for (const int current : {3, 6}) {
        for (QTableView* view : {&styled, &ours}) view->setCurrentIndex(model.index(2, current));
        for (int round = 0; round < 2; ++round) {
            const QImage want = kvrtest::shotWithKeyboard(styled);
            const QImage got = kvrtest::shotWithKeyboard(ours);
            EXPECT_EQ(kvrtest::differingPixels(want, got), 0) << "round " << round << ", current column " << current;
        }
    }
}

} // namespace
