#pragma once

#include <QAbstractItemView>
#include <algorithm>

namespace kvr {

// Where the user stands in a grid whose rows are read again (others changed them): the row and
// column of its cursor before the reading. Afterwards the user goes back to the row of the same key
// where it is still listed, else to its neighbour at the old place (the new last row past the end),
// in the same column.
struct GridPlace {
    int row = -1;
    int column = -1;

    static GridPlace of(const QAbstractItemView* view) {
        const QModelIndex at = view ? view->currentIndex() : QModelIndex();
        return at.isValid() ? GridPlace{at.row(), at.column()} : GridPlace{};
    }
    // The row to stand on among count rows, given the row that holds the key now (-1: it is gone);
    // -1 when there are no rows.
    int rowAfter(int keyRow, int count) const {
        if (count <= 0) return -1;
        if (keyRow >= 0 && keyRow < count) return keyRow;
        return std::clamp(row, 0, count - 1);
    }
    int columnOr(int fallback) const { return column >= 0 ? column : fallback; }
};

} // namespace kvr
