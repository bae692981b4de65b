/*
 * Checks a two-dimensional array of QVariant cells whose inclusive bounds may start at any
 * integer. The tests set bounds with redim or redimPreserve, write through setValue and read back
 * through value, where an invalid QVariant means an empty cell. redim drops the old contents,
 * while redimPreserve keeps the cells whose row and column lie in both the old and the new bounds.
 * A bad index, dimension or pair of bounds raises kvr::Error, which errorNumber turns into a plain
 * number to compare.
 */
#include "platform/base/Error.h"
#include "platform/grid/XArray.h"

#include <gtest/gtest.h>

#include <functional>

using kvr::XArray;

namespace {

// Fills every cell with "r,c" so that moved or lost cells show.
void fillWithPositions(XArray& a) {
    for (int r = a.lowerBound(XArray::Rows); r <= a.upperBound(XArray::Rows); ++r)
        for (int c = a.lowerBound(XArray::Columns); c <= a.upperBound(XArray::Columns); ++c)
            a.setValue(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

// Gives 0 when f raises nothing. Only kvr::Error is caught, so another exception type ends the
// test as a failure.
int errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const kvr::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(XArray, RedimSetsBoundsAndCountsWithEmptyCells) {
    XArray a;
    EXPECT_EQ(a.count(XArray::Rows), 0);
    EXPECT_EQ(a.count(XArray::Columns), 0);
    EXPECT_TRUE(a.isEmpty());

    a.redim(1, 4, 0, 19);
    EXPECT_EQ(a.lowerBound(XArray::Rows), 1);
    EXPECT_EQ(a.upperBound(XArray::Rows), 4);
    EXPECT_EQ(a.lowerBound(XArray::Columns), 0);
    EXPECT_EQ(a.upperBound(XArray::Columns), 19);
    EXPECT_EQ(a.count(XArray::Rows), 4);
    EXPECT_EQ(a.count(XArray::Columns), 20);
    EXPECT_FALSE(a.value(4, 19).isValid());

    a.setValue(2, 3, QStringLiteral("x"));
    a.redim(1, 4, 0, 19); // a plain redim starts afresh
    EXPECT_FALSE(a.value(2, 3).isValid());

    // Counts are upper - lower + 1, so rows -3 to -1 give -1 - (-3) + 1 = 3.
    a.redim(-3, -1, 5, 6);
    EXPECT_EQ(a.count(XArray::Rows), 3);
    a.setValue(-3, 6, 42);
    EXPECT_EQ(a.value(-3, 6), QVariant(42));

    a = XArray();
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.upperBound(XArray::Rows), -1);
}

TEST(XArray, OutsideTheBoundsRaisesSubscriptOutOfRange) {
    XArray a(1, 3, 0, 2);
    // The lambdas share a by reference and run in order. An upper bound one below the lower is a
    // legal empty range, so the refused redims use 1 to -1 and 5 to 3, each two below.
    const std::function<void()> cases[] = {
        [&] { a.value(0, 0); },
        [&] { a.value(4, 0); },
        [&] { a.value(1, -1); },
        [&] { a.value(1, 3); },
        [&] { a.setValue(4, 2, 1); },
        [&] { a.lowerBound(0); },
        [&] { a.upperBound(3); },
        [&] { a.redim(1, -1, 0, 2); },
        [&] { a.redimPreserve(1, 3, 5, 3); },
        [&] { XArray().value(0, 0); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(errorNumber(cases[i]), XArray::SubscriptOutOfRange) << "case " << i;
    // A refused redim leaves the array as it was.
    EXPECT_EQ(a.count(XArray::Rows), 3);
    EXPECT_EQ(a.count(XArray::Columns), 3);
}

TEST(XArray, RedimPreserveKeepsTheCellsInBothBounds) {
    struct Case {
        const char* what;
        int rowLower, rowUpper, colLower, colUpper;
    } cases[] = {
        {"one more row", 1, 4, 0, 2},
        {"rows dropped", 1, 2, 0, 2},
        {"more columns", 1, 3, 0, 4},
        {"fewer columns", 1, 3, 0, 1},
        {"lower bounds moved", 0, 5, 1, 3},
        {"no rows left", 1, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XArray a(1, 3, 0, 2);
        fillWithPositions(a);
        a.redimPreserve(c.rowLower, c.rowUpper, c.colLower, c.colUpper);
        ASSERT_EQ(a.lowerBound(XArray::Rows), c.rowLower);
        ASSERT_EQ(a.upperBound(XArray::Rows), c.rowUpper);
        ASSERT_EQ(a.lowerBound(XArray::Columns), c.colLower);
        ASSERT_EQ(a.upperBound(XArray::Columns), c.colUpper);
        for (int r = c.rowLower; r <= c.rowUpper; ++r) {
            for (int col = c.colLower; col <= c.colUpper; ++col) {
                // The test is against the original bounds, rows 1 to 3 and columns 0 to 2. For
                // "lower bounds moved" (rows 0 to 5, columns 1 to 3) cell 2,1 must still read
                // "2,1", while 2,3 and 0,1 must be empty.
                const bool wasThere = r >= 1 && r <= 3 && col >= 0 && col <= 2;
                if (wasThere)
                    EXPECT_EQ(a.value(r, col).toString(), QStringLiteral("%1,%2").arg(r).arg(col));
                else
                    EXPECT_FALSE(a.value(r, col).isValid()) << r << "," << col;
            }
        }
    }
}

TEST(XArray, GrowsRowByRowFromEmptyKeepingRows) {
    // The way list builders append: start empty, then one row more per record.
    XArray a;
    for (int n = 1; n <= 50; ++n) {
        // The first pass grows an array without any cells; column 3 is never written, so it must
        // stay empty through all 50 resizes.
        a.redimPreserve(1, n, 0, 5);
        a.setValue(n, 0, QStringLiteral("row %1").arg(n));
        a.setValue(n, 5, n * 10);
    }
    ASSERT_EQ(a.count(XArray::Rows), 50);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(a.value(n, 0).toString(), QStringLiteral("row %1").arg(n));
        EXPECT_EQ(a.value(n, 5).toInt(), n * 10);
        EXPECT_FALSE(a.value(n, 3).isValid());
    }
}
