/*
 * Keeps the grid's cells in one vector, row by row, and maps bounded row and column numbers to
 * positions in it. Reads and writes of a cell go through offset(), which rejects an index outside
 * the bounds before the position is worked out. Both redim methods check the new bounds and build
 * the new vector first, then swap it in and store the bounds, so that vector and bounds stay in
 * step.
 */
#include "platform/grid/XArray.h"

#include "platform/base/Error.h"

#include <algorithm>

namespace kvr {

namespace {

[[noreturn]] void subscriptOutOfRange() {
    throw Error(XArray::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

// Number of indexes from lower to upper.
std::size_t extent(int lower, int upper) {
    // The sum is made in 64 bits, as upper - lower can exceed an int. Bounds 1 to 3 give 3, and
    // the empty dimension 1 to 0 gives 0.
    return static_cast<std::size_t>(static_cast<qint64>(upper) - lower + 1);
}

// Position of index within a dimension that starts at lower.
std::size_t position(int lower, int index) {
    return static_cast<std::size_t>(static_cast<qint64>(index) - lower);
}

} // namespace

XArray::XArray(int rowLower, int rowUpper, int colLower, int colUpper) {
    redim(rowLower, rowUpper, colLower, colUpper);
}

void XArray::checkBounds(int lower, int upper) {
    if (static_cast<qint64>(upper) < static_cast<qint64>(lower) - 1) subscriptOutOfRange();
}

void XArray::redim(int rowLower, int rowUpper, int colLower, int colUpper) {
    checkBounds(rowLower, rowUpper);
    checkBounds(colLower, colUpper);
    // A failed allocation throws here, before any member has changed, so the array keeps its old
    // cells and bounds.
    std::vector<QVariant> cells(extent(rowLower, rowUpper) * extent(colLower, colUpper));
    m_cells.swap(cells);
    m_rowLower = rowLower;
    m_rowUpper = rowUpper;
    m_colLower = colLower;
    m_colUpper = colUpper;
}

void XArray::redimPreserve(int rowLower, int rowUpper, int colLower, int colUpper) {
    checkBounds(rowLower, rowUpper);
    checkBounds(colLower, colUpper);
    const std::size_t newWidth = extent(colLower, colUpper);
    std::vector<QVariant> cells(extent(rowLower, rowUpper) * newWidth);
    const int firstRow = std::max(rowLower, m_rowLower);
    const int lastRow = std::min(rowUpper, m_rowUpper);
    const int firstCol = std::max(colLower, m_colLower);
    const int lastCol = std::min(colUpper, m_colUpper);
    // offset() still works with the old bounds in this loop, so the members must not change until
    // it is done.
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            cells[position(rowLower, r) * newWidth + position(colLower, c)] =
                std::move(m_cells[offset(r, c)]);
        }
    }
    m_cells.swap(cells);
    m_rowLower = rowLower;
    m_rowUpper = rowUpper;
    m_colLower = colLower;
    m_colUpper = colUpper;
}

int XArray::lowerBound(int dimension) const {
    if (dimension == Rows) return m_rowLower;
    if (dimension == Columns) return m_colLower;
    subscriptOutOfRange();
}

int XArray::upperBound(int dimension) const {
    if (dimension == Rows) return m_rowUpper;
    if (dimension == Columns) return m_colUpper;
    subscriptOutOfRange();
}

int XArray::count(int dimension) const {
    return static_cast<int>(extent(lowerBound(dimension), upperBound(dimension)));
}

std::size_t XArray::offset(int row, int column) const {
    if (row < m_rowLower || row > m_rowUpper || column < m_colLower || column > m_colUpper)
        subscriptOutOfRange();
    // With rows 1 to 3 and columns 0 to 4, cell (2, 3) is at 1 * 5 + 3 = 8.
    return position(m_rowLower, row) * extent(m_colLower, m_colUpper) + position(m_colLower, column);
}

const QVariant& XArray::value(int row, int column) const {
    return m_cells[offset(row, column)];
}

void XArray::setValue(int row, int column, const QVariant& value) {
    m_cells[offset(row, column)] = value;
}

} // namespace kvr
