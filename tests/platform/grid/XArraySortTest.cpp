/*
 * Checks the order variantCompare gives to values of mixed types, then the in-place row sort and
 * the row search built around that order. Several sort tests store a copy of the key or the row's
 * first position beside the key, sort, and read the array back by its own row numbers. The keys
 * must then be in order and the cells beside them must have moved along. Rows with equal keys may
 * come out in any sequence, so the tests prove that none is lost, doubled or mixed with another,
 * not which comes first.
 */
#include "platform/base/Error.h"
#include "platform/grid/XArraySort.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>

using kvr::XArray;
using kvr::XArraySort;

namespace {

// Null holds a value of the null pointer type and so differs from a default QVariant(), which
// stands for Empty. The comparison must tell them apart: Null is below Empty, and Empty equals 0.
const QVariant Null = QVariant::fromValue(nullptr);

// An array with rows from 1 and columns 0 to 2: the key in column 0, a tag naming the row's first
// position in column 1, and the key again in column 2, so that a row split apart shows.
XArray keyedRows(const QVariantList& keys) {
    XArray a(1, static_cast<int>(keys.size()), 0, 2);
    for (int i = 0; i < keys.size(); ++i) {
        a.setValue(i + 1, 0, keys[i]);
        a.setValue(i + 1, 1, QStringLiteral("row%1").arg(i + 1));
        a.setValue(i + 1, 2, keys[i]);
    }
    return a;
}

QVariantList column(const XArray& a, int c) {
    QVariantList out;
    for (int r = a.lowerBound(XArray::Rows); r <= a.upperBound(XArray::Rows); ++r) out << a.value(r, c);
    return out;
}

// Columns 0 and 2 got the same key in keyedRows, so a sort that moved only some columns leaves
// them unequal. Cells swapped between two rows with equal keys do not show here; the tests that
// store each row's first position catch those.
void expectRowsIntact(const XArray& a) {
    for (int r = a.lowerBound(XArray::Rows); r <= a.upperBound(XArray::Rows); ++r)
        EXPECT_EQ(kvr::variantCompare(a.value(r, 0), a.value(r, 2)), 0) << "row " << r << " split";
}

} // namespace

TEST(VariantCompare, OrdersLikeTheOldRuntime) {
    // Equality here does not carry over from pair to pair: Empty equals both 0 and an empty text,
    // yet an empty text is above 0. What Empty counts as depends on the other operand.
    struct Case {
        QVariant a, b;
        int expected;
    } cases[] = {
        {3, 10, -1},
        {2.5, 2, 1},
        {qint64(9007199254740993LL), 9007199254740992.0, 1}, // beyond double precision
        {quint64(18446744073709551615ULL), qint64(-1), 1},
        {true, 0, -1}, // True is -1
        {false, 0, 0},
        {QStringLiteral("B"), QStringLiteral("a"), -1}, // by character code: upper case first
        {QStringLiteral("a"), QStringLiteral("A"), 1},
        {QStringLiteral("abc"), QStringLiteral("abc"), 0},
        {QStringLiteral("10"), QStringLiteral("9"), -1}, // texts stay texts
        {QStringLiteral("ab"), QStringLiteral("abc"), -1},
        {99999, QStringLiteral("1"), -1}, // a number is below any text
        {QStringLiteral(""), 0, 1},
        {QVariant(), 0, 0}, // Empty is 0 against a number
        {QVariant(), -1, 1},
        {QVariant(), QStringLiteral(""), 0}, // and "" against a text
        {QVariant(), QStringLiteral(" "), -1},
        {QVariant(), QVariant(), 0},
        {Null, Null, 0},
        {Null, QVariant(), -1}, // Null is below everything
        {Null, -1e300, -1},
        {QStringLiteral(""), Null, 1},
        {QVariant(QDate()), Null, 0}, // an invalid date holds nothing
        {QDate(1899, 12, 31), 1, 0}, // dates are day serials
        {QDateTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5, 0},
        {QDate(2003, 3, 5), QDate(2003, 3, 4), 1},
        {QDate(2003, 3, 5), QStringLiteral("2003"), -1},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvr::variantCompare(c.a, c.b), c.expected) << c.a.toString().toStdString() << " vs "
                                                             << c.b.toString().toStdString();
        // Swapping the operands must flip the sign and leave 0 as it is. This runs every rule from
        // both sides, so a type handled only as the left operand fails here.
        EXPECT_EQ(kvr::variantCompare(c.b, c.a), -c.expected) << "reversed";
    }
}

// Only the text DESC, in any letter case, sorts downward. Anything else, such as "Descending",
// "DESC " with its blank, a number or Null, falls back to ascending without an error.
TEST(XArraySort, SortsByTheColumnInTheOrderAsked) {
    struct Case {
        const char* what;
        QVariantList keys;
        std::optional<QVariant> order; // none: the default
        QVariantList expected;
    } cases[] = {
        {"single row", {7}, std::nullopt, {7}},
        {"single row, desc", {QStringLiteral("x")}, QStringLiteral("DESC"), {QStringLiteral("x")}},
        {"no order given", {3, 1, 2}, std::nullopt, {1, 2, 3}},
        {"ASC", {3, 1, 2}, QStringLiteral("ASC"), {1, 2, 3}},
        {"desc", {3, 1, 2}, QStringLiteral("desc"), {3, 2, 1}},
        {"DESC", {3, 1, 2}, QStringLiteral("DESC"), {3, 2, 1}},
        {"Desc", {1, 3, 2}, QStringLiteral("Desc"), {3, 2, 1}},
        {"Ascending", {3, 1, 2}, QStringLiteral("Ascending"), {1, 2, 3}},
        {"Descending is not DESC", {3, 1, 2}, QStringLiteral("Descending"), {1, 2, 3}},
        {"DESC with a blank", {3, 1, 2}, QStringLiteral("DESC "), {1, 2, 3}},
        {"empty text", {3, 1, 2}, QString(), {1, 2, 3}},
        {"a number as order", {3, 1, 2}, 1, {1, 2, 3}},
        {"Null as order", {3, 1, 2}, Null, {1, 2, 3}},
        {"already sorted", {1, 2, 3, 4, 5}, std::nullopt, {1, 2, 3, 4, 5}},
        {"reversed", {5, 4, 3, 2, 1}, std::nullopt, {1, 2, 3, 4, 5}},
        {"all equal", {2, 2, 2, 2}, QStringLiteral("DESC"), {2, 2, 2, 2}},
        {"texts by character code",
         {QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("A")},
         std::nullopt,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}},
        {"zero-padded distance keys, largest first",
         {QStringLiteral("00000400"), QStringLiteral("00001500"), QStringLiteral("00000000")},
         QStringLiteral("DESC"),
         {QStringLiteral("00001500"), QStringLiteral("00000400"), QStringLiteral("00000000")}},
        {"numbers before texts, Null first",
         {QStringLiteral("a"), 2, Null, QStringLiteral("10"), 1.5},
         std::nullopt,
         {Null, 1.5, 2, QStringLiteral("10"), QStringLiteral("a")}},
        {"Null last when descending", {1, Null, 3}, QStringLiteral("desc"), {3, 1, Null}},
    };
    // One sorter serves all the cases, so an order kept from an earlier call would show: "all
    // equal" asks for DESC, and the next case gives no order and must come out ascending.
    XArraySort sorter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XArray a = keyedRows(c.keys);
        if (c.order)
            sorter.Sort(a, 0, *c.order);
        else
            sorter.Sort(a, 0);
        const QVariantList got = column(a, 0);
        ASSERT_EQ(got.size(), c.expected.size());
        // Keys are matched by variantCompare rather than by type, so False and 0 would pass as the
        // same key.
        for (int i = 0; i < got.size(); ++i) EXPECT_EQ(kvr::variantCompare(got[i], c.expected[i]), 0) << i;
        expectRowsIntact(a);
    }
}

TEST(XArraySort, SingleRowIsLeftUnchanged) {
    XArray a = keyedRows({QStringLiteral("only")});
    const XArray before = a;
    XArraySort().Sort(a, 0);
    EXPECT_EQ(a, before);
    // With one row nothing is compared, so not even the column is looked at.
    XArraySort().Sort(a, 99);
    EXPECT_EQ(a, before);
}

// With keys 2 1 2 1 2 1 sorted downward, rows 1 to 3 must hold the rows first at 1, 3 and 5, in
// whatever sequence, and rows 4 to 6 the others. Cells of four kinds travel along, each derived
// from the row's first position.
TEST(XArraySort, RowsWithEqualKeysKeepTheirColumnsTogether) {
    XArray a(1, 6, 0, 3);
    const int keys[] = {2, 1, 2, 1, 2, 1};
    for (int r = 1; r <= 6; ++r) {
        a.setValue(r, 0, QStringLiteral("name%1").arg(r));
        a.setValue(r, 1, keys[r - 1]);
        a.setValue(r, 2, r * 100);
        a.setValue(r, 3, QDate(2000, 1, r));
    }
    XArraySort().Sort(a, 1, QStringLiteral("DESC"));
    QList<int> seen;
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(a.value(r, 1).toInt(), r <= 3 ? 2 : 1);
        // Column 2 was filled with 100 times the row number, so 300 means the row began as row 3.
        // The other three cells are then checked against that number.
        const int origin = a.value(r, 2).toInt() / 100; // the row's first position
        seen << origin;
        EXPECT_EQ(a.value(r, 0).toString(), QStringLiteral("name%1").arg(origin));
        EXPECT_EQ(a.value(r, 1).toInt(), keys[origin - 1]);
        EXPECT_EQ(a.value(r, 3).toDate(), QDate(2000, 1, origin));
    }
    // The sequence among equal keys is left open, so the first positions are sorted before
    // comparing. A row lost or copied over another would leave a gap or a repeat in 1 to 6.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST(XArraySort, WorksWithAnyBounds) {
    struct Case {
        int rowLower, colLower, keyColumn;
    } cases[] = {{0, 0, 0}, {1, 1, 2}, {-4, -2, -1}, {1000, 7, 9}, {-1, 0, 1}};
    const int keys[] = {50, -3, 7, 7, 0, 12, -8};
    const int n = static_cast<int>(std::size(keys));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rows from " << c.rowLower << ", columns from " << c.colLower);
        XArray a(c.rowLower, c.rowLower + n - 1, c.colLower, c.colLower + 2);
        for (int i = 0; i < n; ++i) {
            // The two other cells are computed from the key and their own column, so each row can
            // be checked after the sort without knowing where it came from: key 7 puts 7 * 3 + 2 =
            // 23 in column 2.
            for (int col = c.colLower; col <= c.colLower + 2; ++col)
                a.setValue(c.rowLower + i, col, col == c.keyColumn ? QVariant(keys[i]) : QVariant(keys[i] * 3 + col));
        }
        XArraySort().Sort(a, c.keyColumn);
        for (int r = c.rowLower; r <= a.upperBound(XArray::Rows); ++r) {
            const int key = a.value(r, c.keyColumn).toInt();
            // The first row has no row above it; reading one would go below the lower bound.
            if (r > c.rowLower) {
                EXPECT_LE(a.value(r - 1, c.keyColumn).toInt(), key);
            }
            for (int col = c.colLower; col <= c.colLower + 2; ++col) {
                if (col != c.keyColumn) {
                    EXPECT_EQ(a.value(r, col).toInt(), key * 3 + col);
                }
            }
        }
        EXPECT_EQ(a.lowerBound(XArray::Rows), c.rowLower);
        // Positions count from the lower bound, not from 0: with rows from -4, the 0 belongs in
        // row -2 and the first 7 in row -1.
        EXPECT_EQ(a.value(c.rowLower + 2, c.keyColumn).toInt(), 0); // sorted: -8 -3 0 7 7 ...
        EXPECT_EQ(a.value(c.rowLower + 3, c.keyColumn).toInt(), 7);
    }
}

// Integer division in C++ cuts toward zero, so (-4 + -3) / 2 is -3, the upper row, whereas for
// rows 3 and 4 the same sum gives the lower one. Rounding down is what keeps both halves smaller
// than the whole.
TEST(XArraySort, TwoRowsBelowZeroSortInBothOrders) {
    // The middle of rows -4 and -3 must be taken as -4: taking -3 never splits the range.
    const QVariantList pairs[] = {{1, 5}, {5, 1}, {5, 5}};
    for (const QVariantList& keys : pairs) {
        for (const char* order : {"ASC", "DESC"}) {
            XArray a(-4, -3, 0, 0);
            a.setValue(-4, 0, keys[0]);
            a.setValue(-3, 0, keys[1]);
            XArraySort().Sort(a, 0, QString::fromLatin1(order));
            const int first = a.value(-4, 0).toInt();
            const int second = a.value(-3, 0).toInt();
            // qstrcmp gives 0 for equal texts, so the first comparison applies to ASC and the
            // second to DESC. The pair 5, 5 satisfies both.
            EXPECT_EQ(qstrcmp(order, "ASC") == 0 ? first <= second : first >= second, true) << order;
        }
    }
}

TEST(XArraySort, ColumnOutsideTheBoundsRaisesErrorNineBeforeAnyRowMoves) {
    // Columns run from 0 to 2, so 3 is the first one outside. Three rows force a comparison,
    // unlike the single-row case, and the unsorted keys make any early move visible.
    XArray a = keyedRows({3, 1, 2});
    const XArray before = a;
    try {
        XArraySort().Sort(a, 3);
        // FAIL returns from the test, so the comparison with the earlier copy is reached only
        // after the error was raised and caught.
        FAIL() << "no error";
    } catch (const kvr::Error& e) {
        EXPECT_EQ(e.number(), XArray::SubscriptOutOfRange);
    }
    EXPECT_EQ(a, before);
}

TEST(XArraySort, FindFirstGivesTheFirstMatchingRowOrMinusOne) {
    XArray a(1, 9, 0, 1);
    for (int r = 1; r <= 9; ++r) {
        a.setValue(r, 0, r);
        a.setValue(r, 1, QStringLiteral("x"));
    }
    a.setValue(4, 1, QStringLiteral("Smith"));
    a.setValue(7, 1, QStringLiteral("Smith"));
    a.setValue(9, 1, Null);
    // The cell now holds a double while the search passes an int; the match must go by value, not
    // by type.
    a.setValue(6, 0, 6.0);
    XArraySort s;
    struct Case {
        QVariant value;
        int column;
        int expected;
    } cases[] = {
        {QStringLiteral("Smith"), 1, 4}, // in rows 4 and 7
        {QStringLiteral("smith"), 1, -1}, // case counts
        {QStringLiteral("Smith "), 1, -1},
        {QStringLiteral("Jones"), 1, -1},
        {6, 0, 6}, // 6 and 6.0 are the same number
        {QStringLiteral("6"), 0, -1}, // a text never equals a number
        {Null, 1, 9},
        {QStringLiteral("x"), 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.FindFirst(a, c.value, c.column), c.expected) << c.value.toString().toStdString();
    // A default-constructed array has no row to look at, and the search reports -1 rather than
    // raising an error.
    EXPECT_EQ(s.FindFirst(XArray(), 1, 0), -1);

    // Rows counted from another lower bound are found by their own numbers.
    XArray shifted(-2, 3, 0, 0);
    // Squares put 4 in both row -2 and row 2, so the search must start at the lower bound to give
    // -2; 9 stands only in row 3.
    for (int r = -2; r <= 3; ++r) shifted.setValue(r, 0, r * r);
    EXPECT_EQ(s.FindFirst(shifted, 4, 0), -2);
    EXPECT_EQ(s.FindFirst(shifted, 9, 0), 3);
}

TEST(XArraySort, LargeRandomArraysComeOutInOrderWithEveryRowWhole) {
    // The fixed seed repeats the same keys on every run of a build, so a failure can be
    // reproduced.
    std::mt19937 random(20240611);
    struct Case {
        const char* what;
        int rows;
        int distinctKeys; // small: many equal keys
        bool texts;
        const char* order;
    } cases[] = {
        {"numbers, few distinct, ascending", 3000, 10, false, "ASC"},
        {"numbers, many distinct, descending", 3000, 1000000, false, "DESC"},
        {"texts ascending", 2000, 500, true, "asc"},
        {"texts descending", 2000, 40, true, "desc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uniform_int_distribution<int> pick(0, c.distinctKeys - 1);
        // The upper bound is chosen to keep the row count: 3000 rows from -2 end at 2997.
        XArray a(-2, c.rows - 3, 1, 3);
        QVariantList keys;
        for (int r = a.lowerBound(XArray::Rows); r <= a.upperBound(XArray::Rows); ++r) {
            const int k = pick(random);
            // Numbers are shifted to lie around zero: 10 distinct keys run from -5 to 4. Texts are
            // written in base 36, so their order differs from that of the numbers behind them: 36
            // becomes "10", which sorts before "2".
            const QVariant key = c.texts ? QVariant(QString::number(k, 36)) : QVariant(k - c.distinctKeys / 2);
            keys << key;
            a.setValue(r, 1, r);   // the row's first position
            a.setValue(r, 2, key); // the key
            a.setValue(r, 3, key.toString() + QLatin1Char('/') + QString::number(r));
        }
        const bool descending = QString::fromLatin1(c.order).toUpper() == QLatin1String("DESC");
        // The expected keys come from std::sort, which needs a strict order: testing for exactly 1
        // or -1 makes equal keys answer false both ways.
        std::sort(keys.begin(), keys.end(), [&](const QVariant& x, const QVariant& y) {
            return kvr::variantCompare(x, y) == (descending ? 1 : -1);
        });

        XArraySort().Sort(a, 2, QString::fromLatin1(c.order));

        const QVariantList got = column(a, 2);
        ASSERT_EQ(got.size(), keys.size());
        for (int i = 0; i < got.size(); ++i) ASSERT_EQ(kvr::variantCompare(got[i], keys[i]), 0) << "position " << i;
        QList<int> origins;
        for (int r = a.lowerBound(XArray::Rows); r <= a.upperBound(XArray::Rows); ++r) {
            const int origin = a.value(r, 1).toInt();
            origins << origin;
            // Column 3 joins the key and the first position, as in "-5/7", so even a cell swapped
            // between two rows with equal keys is noticed.
            ASSERT_EQ(a.value(r, 3).toString(), a.value(r, 2).toString() + QLatin1Char('/') + QString::number(origin));
        }
        std::sort(origins.begin(), origins.end());
        // First positions began at -2, so once sorted, index 0 must hold -2 and index i must hold
        // i - 2. A lost or repeated row breaks the run.
        for (int i = 0; i < origins.size(); ++i) ASSERT_EQ(origins[i], i - 2);
    }
}
