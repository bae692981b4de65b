/*
 * Converts between doubles, 16- and 32-bit whole numbers and text, keeping no state between calls.
 * Two rounding rules live side by side: CLng and CInt go through roundHalfEven, while Format takes
 * its digits from roundedDigits, which rounds half away from zero on decimal text. Str, CStr and
 * Format with an empty mask share plainText, which expects a magnitude, so its callers put the
 * sign in front. Whole numbers out of range and typed numbers too large end in overflow(), which
 * throws.
 */
#include "core/app/VbRuntime.h"

#include "platform/base/Error.h"

#include <cmath>
#include <limits>

namespace kvr::vb {

namespace {

[[noreturn]] void overflow() { throw Error(err::Overflow, QStringLiteral("Overflow")); }

// Accepts ASCII digits only, unlike QChar::isDigit, so Val collects no digit of another script.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A non-negative number in the shortest form of up to 15 significant digits, exponent as "E+20".
QString plainText(double magnitude) {
    // The 1e15 limit keeps the cast within qint64. From there on the 15-digit form switches to an
    // exponent, so 1e15 gives "1E+15".
    if (magnitude == std::floor(magnitude) && magnitude < 1e15)
        return QString::number(static_cast<qint64>(magnitude));
    QString s = QString::number(magnitude, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

// The digits of a non-negative number rounded to `decimals` places, half away from zero, after the
// number has been taken to 15 significant digits (as the old runtime did before formatting).
void roundedDigits(double magnitude, int decimals, QString& whole, QString& fraction) {
    whole.clear();
    fraction = QString(decimals, QLatin1Char('0'));
    // Zero leaves whole empty, not "0"; the padding in Format adds the zeros a mask asks for.
    if (magnitude == 0) return;

    // d.dddddddddddddde±x -> 15 digits and the number of digits before the point.
    const QString sci = QString::number(magnitude, 'e', 14);
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    const QString digits = sci.left(1) + sci.mid(2, ePos - 2);
    // 1234.5 is written "1.23450000000000e+03", which gives the digits "123450000000000" and a
    // point position of 4.
    const int pointPos = sci.mid(ePos + 1).toInt() + 1;

    QString intPart, fracPart;
    if (pointPos <= 0) {
        // 0.05 has point position -1, so one zero goes in front of its digits and the fraction
        // starts "05".
        fracPart = QString(-pointPos, QLatin1Char('0')) + digits;
    } else if (pointPos >= digits.size()) {
        intPart = digits + QString(pointPos - digits.size(), QLatin1Char('0'));
    } else {
        intPart = digits.left(pointPos);
        fracPart = digits.mid(pointPos);
    }

    // Only the first dropped digit decides. Because the digits were already cut to 15, 2.675 at
    // two places shows a 5 here and gives 2.68, although the stored double lies slightly below
    // 2.675.
    bool carry = fracPart.size() > decimals && fracPart.at(decimals) >= QLatin1Char('5');
    fracPart = fracPart.left(decimals);
    fracPart += QString(decimals - fracPart.size(), QLatin1Char('0'));
    // The carry runs leftwards through the decimals and then the whole part. 9.996 at two places
    // turns "99" into "00" and "9" into "0", with the carry still set. With no decimals this loop
    // is skipped and the carry goes straight to the whole part.
    for (qsizetype i = fracPart.size() - 1; carry && i >= 0; --i) {
        if (fracPart[i] == QLatin1Char('9')) {
            fracPart[i] = QLatin1Char('0');
        } else {
            fracPart[i] = QChar(fracPart[i].unicode() + 1);
            carry = false;
        }
    }
    for (qsizetype i = intPart.size() - 1; carry && i >= 0; --i) {
        if (intPart[i] == QLatin1Char('9')) {
            intPart[i] = QLatin1Char('0');
        } else {
            intPart[i] = QChar(intPart[i].unicode() + 1);
            carry = false;
        }
    }
    // A carry is left when every whole digit was 9 or there was none: 9.996 becomes "10", and 0.5
    // at no decimals becomes "1".
    if (carry) intPart.prepend(QLatin1Char('1'));

    qsizetype lead = 0;
    while (lead < intPart.size() && intPart.at(lead) == QLatin1Char('0')) ++lead;
    whole = intPart.mid(lead);
    fraction = fracPart;
}

bool isPlace(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

} // namespace

double roundHalfEven(double value) {
    // Infinity and NaN pass through unchanged; the range tests in CLng and CInt turn them into
    // Overflow.
    if (!std::isfinite(value)) return value;
    const double floorValue = std::floor(value);
    const double diff = value - floorValue;
    if (diff < 0.5) return floorValue;
    if (diff > 0.5) return floorValue + 1;
    // Exactly halfway, the even neighbour wins, also below zero: -2.5 has floor -3, which is odd,
    // so the result is -2.
    return std::fmod(floorValue, 2.0) == 0 ? floorValue : floorValue + 1;
}

qint32 CLng(double value) {
    const double r = roundHalfEven(value);
    // The test is a negated "inside the range" so that NaN, which fails both comparisons,
    // overflows too. It looks at the rounded value: 2147483647.4 fits, 2147483647.5 does not.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow();
    return static_cast<qint32>(r);
}

int CInt(double value) {
    const double r = roundHalfEven(value);
    // As in CLng, rounding comes first: 32767.5 goes to 32768 and overflows, while -32768.5 goes
    // to -32768 and fits.
    if (!(r >= -32768.0 && r <= 32767.0)) overflow();
    return static_cast<int>(r);
}

qint32 toLong(qint64 value) {
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) overflow();
    return static_cast<qint32>(value);
}

double Val(const QString& text) {
    QString s;
    s.reserve(text.size());
    // Blanks go before any reading starts, so "1 234" is read as 1234.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) s += c;

    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) number += s[i++];
    bool anyDigit = false;
    while (i < s.size() && isDigit(s[i])) {
        number += s[i++];
        anyDigit = true;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        number += s[i++];
        while (i < s.size() && isDigit(s[i])) {
            number += s[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0;
    if (i < s.size() && QStringLiteral("EeDd").contains(s[i])) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) exponent += s[j++];
        bool expDigit = false;
        while (j < s.size() && isDigit(s[j])) {
            exponent += s[j++];
            expDigit = true;
        }
        if (expDigit) number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // The text is a well-formed number here: toDouble refuses it only when it is out of range,
    // too large (infinite) or too small (0, as the old runtime gave).
    if (!std::isfinite(value)) overflow();
    return ok ? value : 0.0;
}

QString Str(double value) {
    QString text = plainText(std::fabs(value));
    // Only a zero directly before the point goes: "0.5" becomes ".5", but a plain "0" stays and
    // gives " 0".
    if (text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + text;
}

QString CStr(double value) {
    return (value < 0 ? QStringLiteral("-") : QString()) + plainText(std::fabs(value));
}

QString Trim(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

QString Format(double value, const QString& mask) {
    if (mask.isEmpty()) return CStr(value);

    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString fracMask = point < 0 ? QString() : mask.mid(point + 1);

    // Left of the point: literal prefix, the run of digit places (with grouping commas), literal suffix.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < intMask.size(); ++i)
        if (isPlace(intMask[i])) {
            if (first < 0) first = i;
            last = i;
        }
    QString prefix, suffix;
    int minWhole = 0;
    bool grouping = false;
    if (first < 0) {
        prefix = intMask;
    } else {
        prefix = intMask.left(first);
        suffix = intMask.mid(last + 1);
        bool zeroSeen = false;
        // Places count from the first "0" on, "#" included: "#,##0" needs one digit and "00:" two.
        // Commas are not places and add nothing.
        for (qsizetype i = first; i <= last; ++i) {
            const QChar c = intMask[i];
            if (c == QLatin1Char(',')) grouping = true;
            if (c == QLatin1Char('0')) zeroSeen = true;
            if (isPlace(c) && zeroSeen) ++minWhole;
        }
    }

    // Right of the point: the run of decimal places, then literal text.
    qsizetype decimals = 0;
    while (decimals < fracMask.size() && isPlace(fracMask[decimals])) ++decimals;
    const QString fracSuffix = fracMask.mid(decimals);

    QString whole, fraction;
    roundedDigits(std::fabs(value), int(decimals), whole, fraction);

    if (first >= 0 && whole.size() < minWhole) whole.prepend(QString(minWhole - whole.size(), QLatin1Char('0')));
    if (first < 0) whole.clear();
    // Runs after the zero padding, so padded zeros are grouped too. Working from the right keeps
    // the remaining positions valid: 1234567 takes commas at 4 and then at 1.
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));

    // "#" places at the end of the decimals drop their zeros.
    qsizetype keep = fraction.size();
    while (keep > 0 && fracMask[keep - 1] == QLatin1Char('#') && fraction[keep - 1] == QLatin1Char('0')) --keep;
    fraction.truncate(keep);

    // A number that rounds to zero is written without its sign.
    bool anyNonZero = false;
    for (QChar c : whole + fraction)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) anyNonZero = true;

    QString out = (value < 0 && anyNonZero) ? QStringLiteral("-") : QString();
    out += prefix + whole + suffix;
    // The point stays even when no decimals are left, so the mask "00." writes 7 as "07.".
    if (point >= 0) out += QLatin1Char('.') + fraction + fracSuffix;
    return out;
}

} // namespace kvr::vb
