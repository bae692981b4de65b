#pragma once

#include "platform/grid/XArray.h"

#include <QString>
#include <QVariant>

namespace kvr {

// Compares two cell values the way the old runtime compares variants: -1, 0 or 1.
// - Numbers (integers, floating point, bool with True = -1, dates and times as day serials counted
//   from 30 Dec 1899) compare numerically; an unordered NaN counts as equal.
// - Texts compare by character code (UTF-16 code units), upper and lower case differ.
// - A number meets a text: the number is the smaller, whatever the text holds.
// - Empty (an invalid QVariant, a cell never written) counts as 0 against a number and as "" against
//   a text; two Empties are equal.
// - Null (a valid QVariant whose isNull() is true, or an invalid date) is smaller than every other
//   value, Empty included, and equal to Null, so Nulls sort first ascending and FindFirst finds them.
// Any other type compares as the text QVariant::toString() gives.
int variantCompare(const QVariant& a, const QVariant& b);

// Sorts the rows of a grid array by one column and finds the first row holding a value.
// Rows move in place, column by column; rows with equal keys end in no defined order.
// No busy cursor is shown: this library has no user interface; a window that wants one sets it
// around the call.
class XArraySort {
public:
    // The first row, from the lower to the upper row bound, whose cell in column equals value;
    // -1 when none does (an array whose rows run through -1 cannot tell that row from "none").
    int FindFirst(const XArray& array, const QVariant& value, int column) const;

    // Sorts every row of array by column: descending when order is the text "DESC" in any case of
    // letters, ascending for any other order. A column outside the bounds raises error 9 before
    // any row moves (an array with fewer than two rows is left as it is without a look).
    void Sort(XArray& array, int column, const QVariant& order = QStringLiteral("ASC")) const;

private:
    void QuickSortRows(XArray& array, int lowRow, int highRow, int column, bool descending) const;
    int PartitionRows(XArray& array, int lowRow, int highRow, int column, bool descending) const;
};

} // namespace kvr
