/*
 * Converts values between three forms: the QVariant a caller supplies, the form SQLite holds
 * (integer, double, text or blob, with dates as text), and the typed value a field reports.
 * Writing passes through storageFor, which applies the field's type, or storageOf, which looks at
 * the value alone, and then a bind function; reading passes through columnValue and then
 * typedValue. valueReadBack makes that round trip in memory, without a statement. TableInfo's name
 * maps and cached SQL come from buildLookup, which must run again after its name, fields or
 * indexes change. Refused conversions leave as kvr::Error.
 */
#include "platform/db/DatabaseImpl.h"
#include "platform/db/ReadBack.h"

#include "platform/base/VariantTypes.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace kvr::db::detail {

void fail(int number, const QString& text) { throw kvr::Error(number, text); }
void failNoCurrentRecord() { fail(err::NoCurrentRecord, QStringLiteral("No current record.")); }
void failUnknownField(const QString& field) {
    Q_UNUSED(field);
    fail(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
}
void failClosed() { fail(3420, QStringLiteral("Object invalid or no longer set.")); }

// Doubling inner quotes keeps the name a single SQL identifier: a"b becomes "a""b".
QString quoteId(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString quoteText(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// SQLite index names are shared by the whole schema, while IndexDef names are unique per table
// only, so the table name goes in front: SPLITS and ZID give SPLITS$ZID. The result is not quoted
// yet.
QString sqlIndexName(const QString& table, const QString& index) { return table + QLatin1Char('$') + index; }

namespace {

const QDate& serialZero() {
    static const QDate zero(1899, 12, 30);
    return zero;
}

[[noreturn]] void failConversion() { fail(err::DataTypeConversion, QStringLiteral("Data type conversion error.")); }

// Date serial of the old engine: days since 30 Dec 1899, the fraction is the time of day.
QVariant fromSerial(double serial) {
    // The whole part picks the day and the rest the time: 2.75 gives day 2, 1 Jan 1900, and 0.75 *
    // 86400 = 64800 seconds, 18:00.
    const double day = std::floor(serial);
    // Rounding to whole seconds absorbs the binary error of the fraction. When it rounds up to
    // 86400, addSecs carries into the next day.
    const qint64 seconds = qRound64((serial - day) * 86400.0);
    QDateTime dt(serialZero().addDays(static_cast<qint64>(day)), QTime(0, 0));
    dt = dt.addSecs(seconds);
    // Midnight comes back as a plain QDate, so a date stored without a time does not gain one. A
    // date-time at exactly 00:00:00 cannot be told apart from it.
    if (dt.time() == QTime(0, 0)) return dt.date();
    return dt;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" (or with a T); an invalid variant when the text is no date.
QVariant parseDateText(const QString& text) {
    // The length selects the form: 10 characters are a date, 16 or more a date with time, so
    // "2024-05-01 08:30" without seconds is accepted. Other lengths give the invalid variant.
    const QString s = text.trimmed();
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) return d;
    } else if (s.size() >= 16) {
        QString t = s;
        if (t.size() > 10 && t.at(10) == QLatin1Char(' ')) t[10] = QLatin1Char('T');
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        if (dt.isValid()) {
            if (dt.time() == QTime(0, 0)) return dt.date();
            return dt;
        }
    }
    return {};
}

qint64 roundToInteger(double d) {
    // Casting a double outside the qint64 range is undefined in C++, so the limit sits just under
    // 2^63 (about 9.22e18). NaN and infinities are refused here as well. Ties go to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(d) || d > 9.2e18 || d < -9.2e18)
        fail(3349, QStringLiteral("Numeric field overflow."));
    return static_cast<qint64>(std::nearbyint(d)); // half to even, as the old runtime rounds
}

// Values within int range come back as Int, larger ones as LongLong, so the type a caller sees
// depends on the value and not on the field.
QVariant smallestInteger(qint64 v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    return v;
}

// "yyyy-MM-dd", written digit by digit for the years of four digits (a report table stores one
// per row, and the formatting of QDate::toString costs more than the rest of the bind).
QString dayText(const QDate& day) {
    const int year = day.year();
    // The digit arithmetic below fills exactly four year positions, for example 987 as 0987; other
    // years need the general formatter.
    if (year < 1 || year > 9999) return day.toString(QStringLiteral("yyyy-MM-dd"));
    const int month = day.month(), dayOfMonth = day.day();
    const char text[10] = {char('0' + year / 1000),      char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                           char('0' + year % 10),        '-',
                           char('0' + month / 10),       char('0' + month % 10),      '-',
                           char('0' + dayOfMonth / 10), char('0' + dayOfMonth % 10)};
    // The length is passed because the array has no terminating zero.
    return QString::fromLatin1(text, 10);
}

} // namespace

// Leaving out a midnight time gives a date-time at 00:00 the same text as the plain date, which
// sameValue relies on when it compares the two. Fractions of a second are dropped.
QString dateText(const QDateTime& value) {
    if (value.time() == QTime(0, 0)) return dayText(value.date());
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Chooses the stored form from the value's own type, without knowing the field. A Bool becomes 1
// or 0 here, whereas storageFor writes True as -1 into number fields. Null and invalid input give
// an invalid variant, which is bound as NULL.
QVariant storageOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    const int id = value.typeId();
    if (id == QMetaType::Bool) return qint64(value.toBool() ? 1 : 0);
    if (id == QMetaType::ULongLong) return static_cast<qint64>(value.toULongLong());
    if (isIntegerType(id)) return value.toLongLong();
    if (id == QMetaType::Double || id == QMetaType::Float) return value.toDouble();
    if (id == QMetaType::QString) return value;
    if (id == QMetaType::QByteArray) return value;
    if (id == QMetaType::QDate) {
        const QDate d = value.toDate();
        // A valid variant can still hold an invalid date; that is stored as Null.
        return d.isValid() ? QVariant(dayText(d)) : QVariant();
    }
    if (id == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dateText(dt)) : QVariant();
    }
    if (id == QMetaType::QTime) {
        const QTime t = value.toTime();
        // A time alone is placed on day zero of the date serial: 08:30 is stored as "1899-12-30
        // 08:30:00".
        return t.isValid() ? QVariant(dateText(QDateTime(serialZero(), t))) : QVariant();
    }
    if (value.canConvert<QString>()) return value.toString();
    failConversion();
}

// Converts a value to what a field of this type stores. Null passes for every type, and the
// required, size and allowZeroLength settings are not checked here. Text that cannot be read as
// the number, Boolean or date asked for raises the conversion error.
QVariant storageFor(const QVariant& value, const FieldDef& field) {
    if (!value.isValid() || value.isNull()) return {};
    const int id = value.typeId();
    // The common cases of a row being filled, without the general conversions.
    if (id == QMetaType::QString && (field.type == FieldType::Text || field.type == FieldType::Memo)) return value;
    if (id == QMetaType::Int &&
        (field.type == FieldType::Byte || field.type == FieldType::Integer || field.type == FieldType::Long))
        return qint64(*static_cast<const int*>(value.constData()));
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        // Spelled out because QVariant would turn a Bool into lower-case "true" or "false".
        if (id == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime) return storageOf(value);
        // Formatting the float itself keeps its short form: 0.1f gives "0.1", while widening it to
        // double first would expose digits such as 0.10000000149.
        if (id == QMetaType::Float) return QString::number(value.toFloat());
        return value.toString();
    case FieldType::Boolean: {
        // Each nonzero number is stored as 1, so a True arriving as -1 and one arriving as 1 end
        // up equal in the file.
        if (id == QMetaType::Bool || isNumberType(id)) return qint64(value.toDouble() != 0 ? 1 : 0);
        const QString s = value.toString().trimmed().toLower();
        if (s == u"true" || s == u"yes" || s == u"on") return qint64(1);
        if (s == u"false" || s == u"no" || s == u"off") return qint64(0);
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) failConversion();
        return qint64(d != 0 ? 1 : 0);
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        if (id == QMetaType::Bool) return qint64(value.toBool() ? -1 : 0);
        if (isIntegerType(id)) return storageOf(value);
        if (id == QMetaType::Double || id == QMetaType::Float) return roundToInteger(value.toDouble());
        bool ok = false;
        // Reading the text as a double lets decimals and exponents through: "2.5" is accepted and
        // rounds to 2, "1e3" gives 1000.
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok) failConversion();
        return roundToInteger(d);
    }
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: {
        double d = 0;
        if (id == QMetaType::Bool) {
            d = value.toBool() ? -1 : 0;
        } else if (isNumberType(id)) {
            d = value.toDouble();
        } else {
            bool ok = false;
            d = value.toString().trimmed().toDouble(&ok);
            if (!ok) failConversion();
        }
        // Going through float drops the digits a Single cannot hold, so the stored double equals
        // what typedValue later returns as a float.
        if (field.type == FieldType::Single) return static_cast<double>(static_cast<float>(d));
        // Currency keeps four decimals: 1.23456 becomes 12345.6, rounds to 12346 and is stored as
        // 1.2346.
        if (field.type == FieldType::Currency) return std::nearbyint(d * 10000.0) / 10000.0;
        return d;
    }
    case FieldType::Date: {
        if (id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime) {
            const QVariant s = storageOf(value);
            // storageOf turns an invalid date into Null; here that is an error, so a bad date does
            // not silently empty the field.
            if (s.isNull()) failConversion();
            return s;
        }
        // A number is taken as a date serial: 2.75 is stored as "1900-01-01 18:00:00".
        if (isNumberType(id)) return storageOf(fromSerial(value.toDouble()));
        const QString text = value.toString();
        QVariant parsed = parseDateText(text);
        if (!parsed.isValid()) {
            // Month-first text is tried only after the ISO forms fail. "12/31/2024" has the ISO
            // length of 10, fails there and is read here; with a time appended it is refused.
            const QDate us = QDate::fromString(text.trimmed(), QStringLiteral("M/d/yyyy"));
            if (us.isValid()) parsed = us;
        }
        if (!parsed.isValid()) failConversion();
        return storageOf(parsed);
    }
    case FieldType::LongBinary:
        if (id == QMetaType::QByteArray) return value;
        return value.toString().toUtf8();
    }
    return storageOf(value);
}

// Turns a stored value into the type the field reports. SQLite may hold a value of another class
// than the column suggests, so each case accepts several. Number or date text that cannot be
// parsed is returned unchanged instead of raising an error, so one odd value does not stop a row
// from being read.
QVariant typedValue(const QVariant& stored, FieldType type) {
    if (!stored.isValid() || stored.isNull()) return {};
    const int id = stored.typeId();
    switch (type) {
    case FieldType::Boolean:
        if (id == QMetaType::QString) {
            const QString s = stored.toString().trimmed().toLower();
            if (s == u"true" || s == u"yes") return true;
            if (s == u"false" || s == u"no") return false;
        }
        // Both 1 and -1 read as True. Text that is neither a known word nor a number converts to 0
        // and reads as False.
        return stored.toDouble() != 0;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        if (id == QMetaType::LongLong) return smallestInteger(stored.toLongLong());
        if (id == QMetaType::Double) return smallestInteger(static_cast<qint64>(std::nearbyint(stored.toDouble())));
        {
            bool ok = false;
            // Only whole-number text converts here; "2.5" in an integer field stays text.
            const qint64 v = stored.toString().trimmed().toLongLong(&ok);
            if (ok) return smallestInteger(v);
        }
        return stored;
    case FieldType::Currency:
    case FieldType::Double:
        if (id == QMetaType::LongLong || id == QMetaType::Double) return stored.toDouble();
        {
            bool ok = false;
            const double d = stored.toString().trimmed().toDouble(&ok);
            if (ok) return d;
        }
        return stored;
    case FieldType::Single:
        if (id == QMetaType::LongLong || id == QMetaType::Double) return stored.toFloat();
        {
            bool ok = false;
            const float f = stored.toString().trimmed().toFloat(&ok);
            if (ok) return f;
        }
        return stored;
    case FieldType::Date: {
        if (id == QMetaType::LongLong || id == QMetaType::Double) return fromSerial(stored.toDouble());
        const QVariant parsed = parseDateText(stored.toString());
        return parsed.isValid() ? parsed : stored;
    }
    case FieldType::Text:
    case FieldType::Memo:
        if (id == QMetaType::QByteArray) return QString::fromUtf8(stored.toByteArray());
        return stored.toString();
    case FieldType::LongBinary:
        return stored.toByteArray();
    }
    return stored;
}

// Binds a value of arbitrary type, converting it with storageOf when needed. This function and
// bindStored call each other, but without looping: it passes on only Int, LongLong, Double and
// QString, and bindStored has its own case for each of those.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    // The usual values go to the statement as they are, without the stored copy made below.
    if (value.isValid() && !value.isNull()) {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::QString:
            bindStored(stmt, index, value);
            return;
        default:
            break;
        }
    }
    const QVariant s = storageOf(value);
    switch (s.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        bindStored(stmt, index, s);
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = s.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because the local
        // array is gone before the statement runs.
        sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(stmt, index);
        break;
    }
}

void bindStored(sqlite3_stmt* stmt, int index, const QVariant& stored) {
    switch (stored.typeId()) {
    case QMetaType::Int:
        // The type id has just been checked, so the payload can be read in place, without a
        // QVariant conversion.
        sqlite3_bind_int64(stmt, index, *static_cast<const int*>(stored.constData()));
        break;
    case QMetaType::LongLong:
        sqlite3_bind_int64(stmt, index, *static_cast<const qint64*>(stored.constData()));
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, *static_cast<const double*>(stored.constData()));
        break;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(stored.constData());
        // Short ASCII text goes in as UTF-8, which the file stores, so the engine need not convert it.
        constexpr qsizetype kShort = 256;
        if (text.size() <= kShort) {
            char ascii[kShort];
            const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
            qsizetype i = 0;
            // Stops at the first character outside ASCII. Only when the whole text was copied is
            // the buffer bound; otherwise the text goes to the UTF-16 call below from its start.
            for (; i < text.size() && p[i] < 0x80; ++i) ascii[i] = static_cast<char>(p[i]);
            if (i == text.size()) {
                sqlite3_bind_text(stmt, index, ascii, static_cast<int>(i), SQLITE_TRANSIENT);
                break;
            }
        }
        // The length is in bytes, two for each UTF-16 unit.
        sqlite3_bind_text16(stmt, index, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    default:
        bindValue(stmt, index, stored);
        break;
    }
}

// Follows the storage class of this particular value, not the column's declared type. Integers
// come back as qint64 because typedValue tests for LongLong, and NULL becomes an invalid variant.
QVariant columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column));
    default:
        return {};
    }
}

// Tells whether two values count as equal across types. Unlike SQL, Null equals Null; Null against
// a value is unequal. Text ignores case, so "Smith" matches "SMITH".
bool sameValue(const QVariant& a, const QVariant& b) {
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull) return aNull && bNull;
    const int ta = a.typeId();
    const int tb = b.typeId();
    if (ta == QMetaType::QString && tb == QMetaType::QString) // the usual case, without copies
        return static_cast<const QString*>(a.constData())->compare(*static_cast<const QString*>(b.constData()),
                                                                   Qt::CaseInsensitive) == 0;
    const auto isDate = [](int t) { return t == QMetaType::QDate || t == QMetaType::QDateTime; };
    if (isDate(ta) || isDate(tb)) {
        // Comparing the stored text makes a QDate equal to a QDateTime at midnight of that day,
        // and to the text "2024-05-01" when it is that date.
        const QVariant sa = storageOf(a);
        const QVariant sb = storageOf(b);
        return sa.toString() == sb.toString();
    }
    if (ta == QMetaType::QString || tb == QMetaType::QString) {
        if (ta != QMetaType::QString || tb != QMetaType::QString) {
            // A number against text: compare as numbers when the text is one.
            bool ok = false;
            const double d = (ta == QMetaType::QString ? a : b).toString().trimmed().toDouble(&ok);
            // The number 5 matches the text " 5.0 ". Text that is not numeric falls through to the
            // comparison as text.
            if (ok) return d == (ta == QMetaType::QString ? b : a).toDouble();
        }
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    }
    if (ta == QMetaType::Bool || tb == QMetaType::Bool) return a.toBool() == b.toBool();
    if (isNumberType(ta) && isNumberType(tb)) {
        // Integers are compared as integers because a double cannot tell neighbours above 2^53
        // apart.
        if (isIntegerType(ta) && isIntegerType(tb)) return a.toLongLong() == b.toLongLong();
        // With a float on one side both are narrowed: 0.1f and 0.1 match as floats but differ as
        // doubles.
        if (ta == QMetaType::Float || tb == QMetaType::Float) return a.toFloat() == b.toFloat();
        return a.toDouble() == b.toDouble();
    }
    return a == b;
}

// --- TableInfo ---

int TableInfo::ordinal(const QString& field) const {
    // The exact spelling is tried first, which saves building a lower-case copy for each lookup.
    // An unknown field gives -1.
    const auto exact = exactOrdinalOf.constFind(field);
    if (exact != exactOrdinalOf.constEnd()) return *exact;
    const auto it = ordinalOf.constFind(field.toLower());
    return it == ordinalOf.constEnd() ? -1 : *it;
}

// The pointer refers into the indexes list and is good only until that list changes; it is null
// when no name matches.
const IndexInfo* TableInfo::index(const QString& name) const {
    for (const IndexInfo& i : indexes)
        if (i.def.name.compare(name, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

TableDef TableInfo::toDef() const {
    TableDef def;
    def.name = name;
    def.fields = fields;
    for (const IndexInfo& i : indexes) def.indexes << i.def;
    return def;
}

void TableInfo::buildLookup() {
    ordinalOf.clear();
    exactOrdinalOf.clear();
    quotedFields.clear();
    for (int i = 0; i < fields.size(); ++i) {
        // For names differing only in case, the later field wins. With "Id" at 0 and "ID" at 1,
        // this map gives 1, and the loop below leaves "Id" out of the exact map so that both
        // spellings find 1.
        ordinalOf.insert(fields[i].name.toLower(), i);
        quotedFields << quoteId(fields[i].name);
    }
    // Exact names only where they agree with the case-insensitive lookup.
    for (int i = 0; i < fields.size(); ++i)
        if (ordinalOf.value(fields[i].name.toLower()) == i) exactOrdinalOf.insert(fields[i].name, i);
    quotedName = quoteId(name);
    // Columns are selected in field order, so the result column number is also the field ordinal.
    // Passing both texts to one arg call keeps a "%2" inside a field name from being replaced.
    readRowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(quotedFields.join(QStringLiteral(", ")), quotedName);
    for (IndexInfo& idx : indexes) {
        idx.ordinals.clear();
        // Must follow the filling of the maps, because ordinal() reads them. An index field the
        // table does not have is recorded as -1.
        for (const IndexField& f : idx.def.fields) idx.ordinals << ordinal(f.name);
    }
}

} // namespace kvr::db::detail

namespace kvr::db {

namespace {

// A real number as the engine writes it into a text column ("%!.15g": always with a decimal point).
QString realColumnText(double d) {
    // Adds the decimal point Qt omits: 3 gives "3.0" and 1e+20 gives "1.0e+20". Infinities and NaN
    // are left as they are.
    QString text = QString::number(d, 'g', 15);
    if (std::isfinite(d) && !text.contains(QLatin1Char('.'))) {
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        if (e < 0) text += QStringLiteral(".0");
        else text.insert(e, QStringLiteral(".0"));
    }
    return text;
}

// A text a number column turns into a number: an integer or real literal, blanks around it allowed.
QVariant numberOfLiteral(const QString& text) {
    // The whole trimmed text must be a literal: " 42 " gives the integer 42 and "4.50" the real
    // 4.5, while "12abc" and "0x1F" give an invalid variant.
    const QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    qsizetype digits = 0;
    bool real = false;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) ++i, ++digits;
    if (i < n && s[i] == QLatin1Char('.')) {
        real = true;
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and a lone "."
    // does not.
    if (digits == 0) return {};
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        real = true;
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
        qsizetype exponent = 0;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) ++i, ++exponent;
        if (exponent == 0) return {};
    }
    if (i != n) return {};
    if (!real) {
        bool ok = false;
        const qint64 v = s.toLongLong(&ok);
        // An integer too large for qint64 falls through and becomes a double.
        if (ok) return v;
    }
    return s.toDouble();
}

} // namespace

// Gives what a field of this type would report after the value was bound with bindValue and read
// again. It imitates the conversion by the column first and then applies typedValue. The rules of
// storageFor are not applied: True for a Long field reads back as 1, not -1.
QVariant valueReadBack(const QVariant& value, FieldType type) {
    if (!value.isValid() || value.isNull()) return {};
    QVariant stored;
    switch (value.typeId()) {
    case QMetaType::Int: stored = qint64(value.toInt()); break;
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString: stored = value; break;
    default: stored = detail::storageOf(value); break;
    }
    if (!stored.isValid() || stored.isNull()) return {};
    const int id = stored.typeId();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        // A text column turns numbers into text, so the integer 7 reads back as "7" and the double
        // 7 as "7.0".
        if (id == QMetaType::LongLong) stored = QString::number(stored.toLongLong());
        else if (id == QMetaType::Double) stored = realColumnText(stored.toDouble());
        break;
    case FieldType::Single:
    case FieldType::Double:
        if (id == QMetaType::LongLong) stored = stored.toDouble();
        else if (id == QMetaType::QString) {
            const QVariant number = numberOfLiteral(stored.toString());
            if (number.isValid()) stored = number.toDouble();
        }
        break;
    case FieldType::LongBinary: break;
    default: // integer and numeric columns
        if (id == QMetaType::QString) {
            const QVariant number = numberOfLiteral(stored.toString());
            // Text that is no literal stays text, as in SQLite. Date fields come this way too:
            // "2024-05-01" is left alone and typedValue parses it, while "2.75" becomes a number
            // and is read as a serial.
            if (number.isValid()) stored = number;
        }
        break;
    }
    return detail::typedValue(stored, type);
}

} // namespace kvr::db
