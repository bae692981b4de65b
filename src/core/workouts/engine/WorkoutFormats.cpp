/*
 * Converts between the planner's numbers and the texts shown or typed for them. The parsers cut
 * fixed character positions out of a text and pass each slice to SliceValue, which reads as far as
 * it can and does not fail. Checking is therefore separate: ValidStartTime and ValidIntervalTime
 * decide whether a text is acceptable. IntervalToSeconds runs its check itself, while
 * ClockTimeToMinutes does not, so its callers validate first if they need to.
 */
#include "core/workouts/engine/WorkoutFormats.h"

#include "core/app/VbRuntime.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kvr::basDKUtil {

namespace {

// Keeps the last two characters, so 5 becomes "005" and then "05". Callers pass 0 to 59; a larger
// value would lose its leading digits.
QString twoDigits(qint64 value) {
    return (QStringLiteral("00") + QString::number(value)).right(2);
}

// The characters from position start (1-based) on, count of them; empty beyond the text.
QString mid(const QString& text, int start, int count) {
    return text.mid(start - 1, count);
}

} // namespace

// Reading stops at the first character that does not fit, so "9:" gives 9 and "2.5x" gives 2 after
// rounding half to even. A second point also ends the number.
qint32 SliceValue(const QString& slice) {
    int i = 0;
    const int n = int(slice.size());
    while (i < n && slice.at(i) == QLatin1Char(' '))
        ++i;
    QString number;
    if (i < n && (slice.at(i) == QLatin1Char('-') || slice.at(i) == QLatin1Char('+'))) number += slice.at(i++);
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = slice.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    return vb::CLng(number.toDouble());
}

QString FormatInterval(qint32 seconds) {
    // The comparison is made in 64 bits because the smallest qint32 has no positive counterpart.
    // Anything from an hour up is passed on as 3600, which gives "-59:59"; -90 gives "-1:30".
    if (seconds < 0) return QStringLiteral("-") + FormatInterval(-qint64(seconds) >= 3600 ? 3600 : -seconds);
    if (seconds < 60) return QStringLiteral("0:") + twoDigits(seconds);
    if (seconds >= 3600) return QStringLiteral("59:59");
    const qint32 m = seconds / 60;
    return QString::number(m) + QLatin1Char(':') + twoDigits(seconds - 60 * m);
}

QString FormatIntervalWords(qint32 seconds) {
    if (seconds < 60) return QString::number(seconds) + QStringLiteral(" seconds");
    if (seconds >= 3600) return QStringLiteral("1 hour+");
    const qint32 m = seconds / 60;
    const qint32 r = seconds - 60 * m;
    // The blank after the minutes is part of the text, so 120 gives "2 minutes " with a trailing
    // blank.
    QString text = QString::number(m) + (m == 1 ? QStringLiteral(" minute ") : QStringLiteral(" minutes "));
    if (r > 1)
        text += QString::number(r) + QStringLiteral(" seconds");
    else if (r == 1)
        text += QStringLiteral(" 1 second");
    return text;
}

qint32 IntervalToSeconds(const QString& text) {
    // A text ValidIntervalTime accepts is read as it normalises it: 7:5 is 7 minutes 5 seconds.
    QString t;
    if (!ValidIntervalTime(text, t)) t = text;
    // Reached with a refused text as well: "1:75" becomes "01:75" and counts as 60 + 75 = 135
    // seconds. The third character is skipped unread.
    if (t.size() != 5) t = (QStringLiteral("00000") + t).right(5);
    return SliceValue(mid(t, 1, 2)) * 60 + SliceValue(mid(t, 4, 2));
}

QString FormatClockTime(qint32 minutes) {
    qint64 m = minutes % 1440;
    // The remainder of a negative number is negative in C++: -30 becomes 1410, shown as "11:30 PM
    // ".
    if (m < 0) m += 1440;
    QString marker = QStringLiteral(" AM ");
    if (m >= 720) {
        marker = QStringLiteral(" PM ");
        m -= 720;
    }
    const qint64 h = m / 60;
    const qint64 mm = m - 60 * h;
    // Only the hour after noon is written as 12. The hour after midnight stays 00, so 0 gives
    // "00:00 AM " and 750 gives "12:30 PM ".
    const QString hour = (marker == QLatin1String(" PM ") && h == 0) ? QStringLiteral("12:")
                                                                      : twoDigits(h) + QLatin1Char(':');
    return hour + twoDigits(mm) + marker;
}

// Hour, minute and marker are taken from characters 1-2, 4-5 and 7, so the hour must fill two
// places. "01:15 PM" gives 60 + 720 + 15 = 795; at 12 PM nothing is added, as 12 * 60 is already
// noon.
qint32 ClockTimeToMinutes(const QString& text) {
    qint32 h = SliceValue(mid(text, 1, 2));
    const qint32 mm = SliceValue(mid(text, 4, 2));
    const QString p = mid(text, 7, 1);
    if (p == QLatin1String("A") && h == 12) h = 0;
    qint32 result = h * 60;
    if (p == QLatin1String("P") && h < 12) result += 720;
    return result + mm;
}

bool ValidStartTime(const QString& text) {
    // A blank hour or minute (an empty box) is no time, not midnight.
    const auto hasDigit = [](const QString& slice) {
        return std::any_of(slice.begin(), slice.end(), [](QChar c) { return c.isDigit(); });
    };
    if (!hasDigit(mid(text, 1, 2)) || !hasDigit(mid(text, 4, 2))) return false;
    if (SliceValue(mid(text, 1, 2)) > 12) return false;
    if (SliceValue(mid(text, 4, 2)) > 59) return false;
    // A text of six characters or fewer passes without a marker, and ClockTimeToMinutes then reads
    // the hour as it stands: "09:30" gives 570.
    if (text.size() >= 7) {
        const QString p = mid(text, 7, 1);
        if (p != QLatin1String("A") && p != QLatin1String("P")) return false;
    }
    return true;
}

bool ValidIntervalTime(const QString& text, QString& normalised) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2) return false;
    qint32 values[2] = {0, 0};
    bool anyDigit = false;
    for (int k = 0; k < 2; ++k) {
        const QString part = parts.at(k).trimmed();
        if (part.size() > 2) return false;
        for (const QChar c : part)
            if (!(c.isDigit() && c.unicode() < 128)) return false;
        if (!part.isEmpty()) anyDigit = true;
        values[k] = part.isEmpty() ? 0 : part.toInt();
    }
    // One side may be blank, but not both: ":30" becomes "00:30", while ":" is refused.
    if (!anyDigit || values[0] > 59 || values[1] > 59) return false;
    normalised = twoDigits(values[0]) + QLatin1Char(':') + twoDigits(values[1]);
    return true;
}

QString FormatThousands(qint32 value) {
    // Widened before negating, since the smallest qint32 would overflow.
    const qint64 absolute = value < 0 ? -qint64(value) : qint64(value);
    const QString s = QString::number(absolute);
    QString text = s;
    if (s.size() >= 4 && s.size() <= 6) {
        // Padding to full groups of three lets fixed cuts work: 12345 becomes " 12345", then "
        // 12,345", and trimming drops the blank.
        const QString padded = s.rightJustified(6, QLatin1Char(' '));
        text = (padded.left(3) + QLatin1Char(',') + padded.mid(3, 3)).trimmed();
    } else if (s.size() >= 7 && s.size() <= 9) {
        const QString padded = s.rightJustified(9, QLatin1Char(' '));
        text = (padded.left(3) + QLatin1Char(',') + padded.mid(3, 3) + QLatin1Char(',') + padded.mid(6, 3)).trimmed();
    }
    return value < 0 ? QStringLiteral("-") + text : text;
}

} // namespace kvr::basDKUtil
