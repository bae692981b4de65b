#pragma once

#include <QVariant>
#include <vector>

namespace kvr {

// The two-dimensional data array behind a list grid: dimension 1 the rows, dimension 2 the columns,
// each with its own lower and upper bound (any integers, lower bound 0 or 1 in practice).
//
// Cells are QVariants. A cell that was never written is Empty (an invalid QVariant); a Null is a
// valid QVariant whose isNull() is true (QVariant::fromValue(nullptr), or a typed null).
// An index outside the bounds raises kvr::Error 9 "Subscript out of range".
// A default-constructed array has no cells: each dimension runs from 0 to -1.
class XArray {
public:
    static constexpr int Rows = 1;
    static constexpr int Columns = 2;
    static constexpr int SubscriptOutOfRange = 9;

    XArray() = default;
    XArray(int rowLower, int rowUpper, int colLower, int colUpper);

    // New bounds, every cell Empty. An upper bound one below its lower bound gives an empty
    // dimension; lower than that raises error 9.
    void redim(int rowLower, int rowUpper, int colLower, int colUpper);
    // New bounds keeping every cell whose row and column lie within both the old and the new bounds;
    // the other new cells are Empty.
    void redimPreserve(int rowLower, int rowUpper, int colLower, int colUpper);

    // dimension is Rows (1) or Columns (2); anything else raises error 9.
    int lowerBound(int dimension) const;
    int upperBound(int dimension) const;
    int count(int dimension) const;
    bool isEmpty() const { return m_cells.empty(); }

    const QVariant& value(int row, int column) const;
    void setValue(int row, int column, const QVariant& value);

    friend bool operator==(const XArray&, const XArray&) = default;

private:
    std::size_t offset(int row, int column) const;
    static void checkBounds(int lower, int upper);

    int m_rowLower = 0;
    int m_rowUpper = -1;
    int m_colLower = 0;
    int m_colUpper = -1;
    std::vector<QVariant> m_cells; // row by row
};

// The name under which the windows hold their list arrays.
using XArrayObject = XArray;

} // namespace kvr
