/*
 * Turns report values into printed text and decides their order for sorting. A value without
 * formats becomes text by its type alone; with formats it goes through a chain where each step
 * reads the text of the step before, so numbers and dates are recognised again from text.
 * Comparison tries numbers, then dates, and falls back on the same printed text. The state kept
 * between calls is a per-thread store of date texts, which holds for one date order of the user at
 * a time.
 */
#include "platform/report/FieldFormat.h"

#include "platform/base/VariantTypes.h"
#include "platform/text/DateOrder.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <cmath>

namespace kvr::report {

namespace {

const QDate kEmptyDate(1900, 1, 1);

// Numbers, and Booleans, which print and compare as numbers.
bool isNumeric(const QVariant& v) { return isNumberType(v.typeId()) || v.typeId() == QMetaType::Bool; }

bool isDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// A number the value holds, also from text such as "6234" or "12.5".
std::optional<double> valueNumber(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    if (isNumeric(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

QString numberText(double d) {
    // The limit keeps the cast within qint64 and sends infinities and NaN to the line below. 5.0
    // gives "5"; 0.1 + 0.2 gives "0.3", as 15 digits hide the rounding error.
    if (std::abs(d) < 1e15 && d == std::floor(d))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// A numeric pattern prints day, month and year in the user's order; a month's name stays as written;
// blanks print single.
// A report prints the same few dates on many rows: the texts are kept per pattern and order.
QString dateText(const QDate& date, const QString& pattern) {
    if (!date.isValid() || date == kEmptyDate)
        return QString();
    struct Written {
        int order = -1;
        QString numeric;                 // the pattern in that order
        QHash<qint64, QString> texts;    // by Julian day
    };
    // One store per thread, so no lock is needed.
    thread_local QHash<QString, Written> written;
    const int order = dates::userOrder();
    Written& w = written[pattern];
    // The texts hold for one order only, so a change of the user's order drops them and works out
    // the numeric pattern again. The same reset at 4096 dates bounds the texts kept for a pattern.
    if (w.order != order || w.texts.size() >= 4096) {
        w.order = order;
        w.numeric = dates::numericPattern(pattern, order);
        w.texts.clear();
    }
    auto it = w.texts.constFind(date.toJulianDay());
    if (it == w.texts.constEnd())
        it = w.texts.insert(date.toJulianDay(), dates::displayText(date, w.numeric, order));
    return it.value();
}

} // namespace

std::optional<QDate> valueDate(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // Ten characters are the date part of ISO text, so "2024-03-05T10:30" gives 5 March 2024.
        // The second pattern must match the whole text: "3/5/2024" is a date, "3/5/2024 10:30" is
        // not.
        QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

QString valueText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDate:
        return dateText(value.toDate(), QStringLiteral("MM/dd/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight counts as "no time given" and prints the date alone.
        if (dt.time() == QTime(0, 0))
            return dateText(dt.date(), QStringLiteral("MM/dd/yyyy"));
        return dateText(dt.date(), QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ')
               + QLocale::c().toString(dt.time(), QStringLiteral("hh:mm"));
    }
    case QMetaType::QTime:
        return QLocale::c().toString(value.toTime(), QStringLiteral("hh:mm"));
    default:
        return value.toString();
    }
}

QString hundredthsText(qint64 hundredths) {
    // The sign only marks points and is not printed: -4550 gives "45.50" and -50 gives ".50".
    if (hundredths < 0) {
        // Points: "####.00", no zero before the point.
        QString points = QString::number(double(-hundredths) / 100.0, 'f', 2);
        if (points.startsWith(QLatin1String("0.")))
            points.remove(0, 1);
        return points;
    }
    // 72305 is 12 minutes with 305 left, which is 3 seconds and 5 hundredths: "12:03.05". There
    // are no hours; minutes run on past 59.
    const qint64 minutes = hundredths / 6000;
    const qint64 seconds = (hundredths % 6000) / 100;
    const qint64 rest = hundredths % 100;
    QString text = QStringLiteral("%1.%2").arg(seconds, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
    if (minutes > 0)
        text = QString::number(minutes) + QLatin1Char(':') + text;
    return text;
}

QString formatValue(const QVariant& value, const QList<Format>& formats) {
    if (formats.isEmpty())
        return valueText(value);
    QVariant current = value;
    for (const Format& f : formats) {
        QString text;
        switch (f.kind) {
        case Format::Kind::Time: {
            // Text that is not a number (a status word) passes unchanged.
            const auto n = valueNumber(current);
            // Numbers in text count too, and fractions of a hundredth are rounded, halves away
            // from zero.
            text = n ? hundredthsText(qint64(std::llround(*n))) : valueText(current);
            break;
        }
        case Format::Kind::Date: {
            // A time of day, or a date and time, takes the pattern's time letters too.
            if (current.typeId() == QMetaType::QTime) {
                text = QLocale::c().toString(current.toTime(), f.pattern);
                break;
            }
            // A date and time on the empty date skips this branch, so that the code below prints
            // nothing for it.
            if (current.typeId() == QMetaType::QDateTime && current.toDate() != kEmptyDate) {
                text = QLocale::c().toString(current.toDateTime(), dates::numericPattern(f.pattern));
                break;
            }
            const auto d = valueDate(current);
            text = d ? dateText(*d, f.pattern) : valueText(current);
            break;
        }
        case Format::Kind::Number: {
            const auto n = valueNumber(current);
            // With 2 decimals, 12.5 gives "12.50" and a true Boolean "1.00"; text that is no
            // number passes unchanged.
            text = n ? QString::number(*n, 'f', f.decimals) : valueText(current);
            break;
        }
        case Format::Kind::Upper:
            text = valueText(current).toUpper();
            break;
        case Format::Kind::NoZero: {
            // 0, False and blank text print nothing.
            const auto n = valueNumber(current);
            // Order matters here: 0.004 through Number with 2 decimals is "0.00", which this step
            // then blanks. With NoZero first, 0.004 is not 0 and the result is "0.00".
            text = n && *n == 0 ? QString() : valueText(current);
            if (text.trimmed().isEmpty()) text.clear();
            break;
        }
        case Format::Kind::If:
            // A numeric 0 prints as "0", which is not blank, so the pattern appears unless NoZero
            // comes earlier in the chain.
            text = valueText(current).trimmed().isEmpty() ? QString() : f.pattern;
            break;
        case Format::Kind::Before:
        case Format::Kind::After: {
            const QString value = valueText(current);
            // Blank values lose the added text too, so a label or unit does not stand alone.
            if (value.trimmed().isEmpty())
                text.clear();
            else
                text = f.kind == Format::Kind::Before ? f.pattern + value : value + f.pattern;
            break;
        }
        }
        // From here on the type is lost: a Boolean that went through Upper is the text "TRUE" and
        // no longer counts as a number.
        current = text;
    }
    return current.toString();
}

int compareValues(const QVariant& a, const QVariant& b) {
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull)
        return aNull && bNull ? 0 : (aNull ? -1 : 1);
    // Both must be numeric by type. The texts "10" and "9" compare as text, which puts "10" first.
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One real date is enough; the other side may be text that valueDate can read. If it can't,
    // both compare as text.
    if (isDate(a) || isDate(b)) {
        const auto x = valueDate(a), y = valueDate(b);
        if (x && y) {
            // On the same day the time decides. A plain date converts to the start of its day, so
            // it comes before 10:30 of that day.
            if (isDate(a) && isDate(b) && *x == *y) {
                const QDateTime p = a.toDateTime(), q = b.toDateTime();
                return p < q ? -1 : (p > q ? 1 : 0);
            }
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
        }
    }
    const int c = QString::compare(valueText(a), valueText(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace kvr::report
