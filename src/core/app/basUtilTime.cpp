/*
 * Converts typed swim times to whole hundredths of a second and back, and reads the marks typed
 * around them. ParseEntryTime and ParseResultTime strip a leading X, look for status words and a
 * trailing course letter, and pass the rest to TimeToScore. That relies on NormalizeTime to
 * produce "mm:ss.hh" and then reads fixed positions. Several functions rewrite their text
 * argument, so the caller's string changes as well. ScoreOrCodeText turns a stored score or status
 * back into display text.
 */
#include "core/app/basUtil.h"

#include "core/app/Codes.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "platform/base/Error.h"
#include "platform/prompt/Prompt.h"

#include <algorithm>
#include <cstdlib>

namespace kvr::basUtil {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isTimeCharacter(QChar c) { return isDigit(c) || c == QLatin1Char(':') || c == QLatin1Char('.'); }

// Capitals only; the callers upper-case the text first.
bool isCourseLetter(QChar c) { return c == QLatin1Char('Y') || c == QLatin1Char('L') || c == QLatin1Char('S'); }

// A field of the normal text read as a whole number (an empty field reads as 0).
qint32 fieldValue(const QString& field) { return vb::CLng(vb::Val(field)); }

// Points typed for a diving event: the number the text begins with, times 100, halves to even.
qint32 pointsScore(const QString& text) { return vb::CLng(vb::Val(text) * 100); }

QString pointsText(qint32 score) {
    // The sign is dropped, so -1234 shows as 12.34. Widening to 64 bits first gives even the
    // lowest 32-bit value a valid absolute value.
    return vb::Format(double(std::llabs(qint64(score))) / 100.0, QStringLiteral("####.00"));
}

} // namespace

QString StripIt(const QString& text) {
    QString kept;
    return basErrors::guarded(
        QStringLiteral("basUtil.StripIt"),
        [&] {
            kept.clear();
            kept.reserve(text.size());
            for (QChar c : text)
                if (isTimeCharacter(c)) kept += c;
            return kept;
        },
        [&] { return kept; });
}

// Positions count from 1, and one outside the text returns it unchanged.
QString RemoveCharAt(const QString& text, int position) {
    if (position < 1 || position > text.size()) return text;
    return text.left(position - 1) + text.mid(position);
}

// Strips the separators and reads the digits from the right: hundredths, seconds, minutes.
// "1:02.5" is filled to "1:02.50", reduced to "10250" and returned as "01:02.50". The argument is
// left holding the bare digits.
QString NormalizeTime(QString& text) {
    text = StripIt(text);
    if (text.size() > 255) throw Error(err::Overflow, QStringLiteral("Overflow"));

    // Both positions count from 1, with 0 for absent, and are taken before the text is changed
    // below.
    const int dot = int(text.indexOf(QLatin1Char('.'))) + 1;
    const int colon = int(text.indexOf(QLatin1Char(':'))) + 1;
    int n = int(text.size());

    // A point followed by fewer than two digits marks seconds: fill the hundredths.
    if (dot > 0) {
        if (dot == n) {
            text += QStringLiteral("00");
            n += 2;
        } else if (dot == n - 1) {
            text += QStringLiteral("0");
            n += 1;
        }
        text = RemoveCharAt(text, dot);
    }
    // A colon that ends the text marks minutes: fill seconds and hundredths. It is removed where it
    // now stands (one place further left when the point before it has gone).
    if (colon > 0) {
        // "2:" becomes "2:0000" and ends as "02:00.00".
        if (colon == n) text += QStringLiteral("0000");
        text = RemoveCharAt(text, dot > 0 && dot < colon ? colon - 1 : colon);
    }

    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead) == QLatin1Char('0')) ++lead;
    text.remove(0, lead);
    // Keeps the last six digits, so "1234567" is read as 23:45.67.
    if (text.size() > 6) text = text.right(6);

    switch (text.size()) {
    // No digits, or nothing but zeros, gives an empty text, which TimeToScore counts as 0.
    case 0:
        return QString();
    case 1:
        return QStringLiteral("00:00.0") + text;
    case 2:
        return QStringLiteral("00:00.") + text;
    case 3:
        // "345" becomes "00:03.45".
        return QStringLiteral("00:0") + text.left(1) + QLatin1Char('.') + text.right(2);
    case 4:
        return QStringLiteral("00:") + text.left(2) + QLatin1Char('.') + text.right(2);
    case 5:
        return QStringLiteral("0") + text.left(1) + QLatin1Char(':') + text.mid(1, 2) + QLatin1Char('.') +
               text.right(2);
    default:
        return text.left(2) + QLatin1Char(':') + text.mid(2, 2) + QLatin1Char('.') + text.right(2);
    }
}

qint32 TimeToScore(QString& text) {
    // The caller's text now holds the normal form, which the fixed positions below depend on.
    text = NormalizeTime(text);
    const qint64 minutes = fieldValue(text.left(2));
    const qint64 seconds = fieldValue(text.mid(3, 2));
    const qint64 hundredths = fieldValue(text.right(2));
    // "02:03.45" gives 12000 + 300 + 45 = 12345. Seconds above 59 are accepted and carry over:
    // "75.00" gives 7500, which ScoreToTime writes as "1:15.00".
    return vb::toLong(vb::toLong(minutes * 6000) + vb::toLong(seconds * 100) + hundredths);
}

QString ScoreToTime(qint32 score, bool pad) {
    // A negative score is shown as points, without its sign.
    if (score < 0) return pointsText(score);

    // Written from the right: hundredths and seconds with two digits each, then the minutes, when
    // there are any, without leading zeros ("2:03.45", "59.99", "00.08"); padded to eight places.
    char buffer[24];
    char* const end = buffer + sizeof buffer;
    char* first = end;
    const auto twoDigits = [&first](qint32 value) {
        *--first = char('0' + value % 10);
        *--first = char('0' + value / 10);
    };
    twoDigits(score % 100);
    *--first = '.';
    twoDigits((score % 6000) / 100);
    if (qint32 minutes = score / 6000; minutes > 0) {
        *--first = ':';
        for (; minutes > 0; minutes /= 10) *--first = char('0' + minutes % 10);
    }
    while (pad && end - first < 8) *--first = ' ';
    // The buffer has no terminating null, so the length must be passed.
    return QString::fromLatin1(first, end - first);
}

QString NTCodeText(int code) { return statusWord(code); }

// Returns whether the entry is acceptable. An empty text is, with score 0. The marks ex, course
// and status are set when found but not cleared here, so the caller supplies their starting
// values.
bool ParseEntryTime(QString& text, qint32& score, QString& ex, QString& course, quint8 stroke, quint8& status) {
    text = vb::Trim(text).toUpper();
    if (text.isEmpty()) {
        score = 0;
        return true;
    }
    if (text.startsWith(QLatin1Char('X'))) {
        ex = QStringLiteral("X");
        text.remove(0, 1);
        if (text.isEmpty()) {
            score = 0;
            return true;
        }
    }
    if (isCourseLetter(text.back())) {
        course = text.back();
        text.chop(1);
    }
    if (text.contains(statusWord(int(SwimStatus::NoTime)))) status = quint8(SwimStatus::NoTime);
    // A status already set by the caller also ends the parse here, and score keeps the value it
    // came in with.
    if (status != 0) return true;

    for (QChar c : text)
        if (!isTimeCharacter(c)) {
            // Refused without a message, unlike the time that is too low below.
            score = 0;
            return false;
        }

    // Strokes below 6 are timed; from 6 up the text is points, so "215.5" is stored as 21550.
    if (stroke < 6) {
        score = TimeToScore(text);
        if (score >= kLowestTime) return true;
        MsgBox(QStringLiteral("Time entered is too low."), mb::OKOnly, kAppTitle);
        score = 0;
        return false;
    }
    score = pointsScore(text);
    return true;
}

bool ParseResultTime(QString& text, qint32& score, QString& ex, QString& course, quint8 stroke, quint8& status) {
    text = vb::Trim(text).toUpper();
    // Here, unlike in ParseEntryTime, an empty text is not accepted; the caller gets false and no
    // message.
    if (text.isEmpty()) return false;

    score = 0;
    course.clear();
    if (text.startsWith(QLatin1Char('X'))) {
        ex = QStringLiteral("X");
        text.remove(0, 1);
        if (text.isEmpty()) return false;
    }

    // Tested in this order; the last word found wins ("DNS" holds "NS").
    for (int code = 1; code <= 5; ++code)
        if (text.contains(statusWord(code))) status = quint8(code);
    // Status words are looked for before the course letter is removed, because "DNS" ends in S,
    // which would be taken as a course.
    if (status != 0) return true;

    // For timed strokes fewer than three characters are refused unread, so "59" is not taken as
    // 0.59.
    if (stroke >= 6 || text.size() >= 3) {
        if (isCourseLetter(text.back())) {
            course = text.back();
            text.chop(1);
        }
        // A stray character ("1:1x.00") makes no time: it is refused, not read around.
        const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(':') || c == QLatin1Char('.');
        });
        if (plain) {
            score = TimeToScore(text);
            // A time that is too low falls through to the same message as an unreadable one.
            if (score >= kLowestTime) return true;
        } else {
            course.clear();
        }
    }
    MsgBox(QStringLiteral("Invalid Time") + DecimalCommaHint(text), mb::OKOnly, kAppTitle);
    return false;
}

// Gives a hint only when swapping commas for points leaves something shaped like a time: "1:02,50"
// yields the hint ending in "1:02.50". Other text gives an empty hint.
QString DecimalCommaHint(const QString& typed) {
    QString time = vb::Trim(typed).toUpper();
    if (!time.contains(QLatin1Char(','))) return {};
    time.replace(QLatin1Char(','), QLatin1Char('.'));
    // A view into time, trimmed only for the test; the hint shows time with its X and course
    // letter, and time must not change while the view is in use.
    QStringView digits(time);
    if (digits.startsWith(QLatin1Char('X'))) digits = digits.mid(1);
    if (!digits.isEmpty() && isCourseLetter(digits.back())) digits.chop(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isTimeCharacter)) return {};
    return QStringLiteral("\rA time takes a point before its hundredths: ") + time;
}

QString ScoreOrCodeText(qint32 score, int stroke, const QString& ex, int status) {
    // A status word shows only while the score is 0; with any other score the score itself is
    // shown.
    if (status > 0 && score == 0) return NTCodeText(status);
    if (stroke >= 6) return pointsText(score);
    if (score == 0) return QString();
    if (score >= kLowestTime) return ScoreToTime(score, true) + ex;
    return QStringLiteral("Error");
}

// The result is four characters wide. A place ending in a digit leaves the last column blank, so
// "12" gives " 12 " and "12T" gives " 12T", with the digits lined up. The caller's place is
// trimmed as well.
QString PlaceText(QString& place) {
    place = vb::Trim(place);
    if (!place.isEmpty() && isDigit(place.back()))
        return (QStringLiteral("   ") + place).right(3) + QLatin1Char(' ');
    return (QStringLiteral("    ") + place).right(4);
}

} // namespace kvr::basUtil
