#include "platform/grid/XArraySort.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kvr {

namespace {

enum class Kind { Empty, Null, Number, Text };

// A cell value reduced to what the comparison needs. long double holds every 64-bit integer and
// every double exactly, so integers and floating point compare without loss.
struct Key {
    Kind kind = Kind::Empty;
    long double number = 0;
    QString text;
};

constexpr long double kMsecsPerDay = 86400000.0L;

long double daySerial(const QDate& date) {
    static const QDate epoch(1899, 12, 30);
    return static_cast<long double>(epoch.daysTo(date));
}

Key keyOf(const QVariant& v) {
    Key k;
    if (!v.isValid()) return k;
    if (v.isNull()) {
        k.kind = Kind::Null;
        return k;
    }
    k.kind = Kind::Number;
    switch (v.typeId()) {
    case QMetaType::Bool:
        k.number = v.toBool() ? -1 : 0;
        return k;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        k.number = static_cast<long double>(v.toLongLong());
        return k;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        k.number = static_cast<long double>(v.toULongLong());
        return k;
    case QMetaType::Float:
    case QMetaType::Double:
        k.number = static_cast<long double>(v.toDouble());
        return k;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid()) break;
        k.number = daySerial(d);
        return k;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) break;
        k.number = daySerial(dt.date()) + dt.time().msecsSinceStartOfDay() / kMsecsPerDay;
        return k;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid()) break;
        k.number = t.msecsSinceStartOfDay() / kMsecsPerDay;
        return k;
    }
    default:
        k.kind = Kind::Text;
        k.text = v.toString();
        return k;
    }
    // An invalid date or time holds no value.
    k.kind = Kind::Null;
    return k;
}

int sign(int n) {
    return (n > 0) - (n < 0);
}

int compareNumbers(long double a, long double b) {
    return (a > b) - (a < b);
}

} // namespace

int variantCompare(const QVariant& a, const QVariant& b) {
    Key ka = keyOf(a);
    Key kb = keyOf(b);
    if (ka.kind == Kind::Null || kb.kind == Kind::Null)
        return (ka.kind != Kind::Null) - (kb.kind != Kind::Null);
    // Empty takes the part of 0 or "" against the other side.
    if (ka.kind == Kind::Empty) ka.kind = kb.kind == Kind::Text ? Kind::Text : Kind::Number;
    if (kb.kind == Kind::Empty) kb.kind = ka.kind == Kind::Text ? Kind::Text : Kind::Number;
    if (ka.kind == Kind::Number && kb.kind == Kind::Number) return compareNumbers(ka.number, kb.number);
    if (ka.kind == Kind::Text && kb.kind == Kind::Text)
        return sign(QString::compare(ka.text, kb.text, Qt::CaseSensitive));
    return ka.kind == Kind::Number ? -1 : 1;
}

int XArraySort::FindFirst(const XArray& array, const QVariant& value, int column) const {
    const int last = array.upperBound(XArray::Rows);
    for (int row = array.lowerBound(XArray::Rows); row <= last; ++row) {
        if (variantCompare(array.value(row, column), value) == 0) return row;
    }
    return -1;
}

void XArraySort::Sort(XArray& array, int column, const QVariant& order) const {
    const bool descending = order.toString().toUpper() == QLatin1String("DESC");
    QuickSortRows(array, array.lowerBound(XArray::Rows), array.upperBound(XArray::Rows), column, descending);
}

void XArraySort::QuickSortRows(XArray& array, int lowRow, int highRow, int column, bool descending) const {
    if (lowRow >= highRow) return;
    const int split = PartitionRows(array, lowRow, highRow, column, descending);
    QuickSortRows(array, lowRow, split - 1, column, descending);
    QuickSortRows(array, split, highRow, column, descending);
}

int XArraySort::PartitionRows(XArray& array, int lowRow, int highRow, int column, bool descending) const {
    // The middle row, rounded down: below highRow also when the bounds are negative, where halving
    // the sum toward zero could pick highRow and the split would never shrink. The value is a copy,
    // as the pivot's row moves during the exchanges.
    const int middle = static_cast<int>(lowRow + (static_cast<qint64>(highRow) - lowRow) / 2);
    const QVariant pivot = array.value(middle, column);
    // Ascending: i passes keys below the pivot, j keys above it; descending the other way round.
    const int before = descending ? 1 : -1;
    int i = lowRow;
    int j = highRow;
    const int firstColumn = array.lowerBound(XArray::Columns);
    const int lastColumn = array.upperBound(XArray::Columns);
    while (i <= j) {
        while (variantCompare(array.value(i, column), pivot) == before) ++i;
        while (variantCompare(array.value(j, column), pivot) == -before) --j;
        if (i <= j) {
            for (int c = firstColumn; c <= lastColumn; ++c) {
                const QVariant temp = array.value(i, c);
                array.setValue(i, c, array.value(j, c));
                array.setValue(j, c, temp);
            }
            ++i;
            --j;
        }
    }
    return i;
}

} // namespace kvr
