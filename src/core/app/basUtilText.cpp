/*
 * Turns codes, ages, dates, names and typed clock times into display text, list indexes or packed
 * age codes. The functions keep no state between calls, so results come back as return values or
 * through reference parameters. Age groups travel as low times 100 plus high: MastersAgeGroup
 * builds such codes and AgeGroupText spells them out. AgeGroupIndex and EnableAgeControls share
 * one numbering of age options and have to change together. ValidClockTime reports bad entries
 * through the local refuse helper, which shows a message and yields an empty text.
 */
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <limits>
#include <optional>
#include <utility>

namespace kvr::basUtil {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// What counts as a date: a date, a date-time, or a date written as ISO text (as stored).
std::optional<QDate> dateOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    QDate date;
    switch (value.typeId()) {
    case QMetaType::QDate:
        date = value.toDate();
        break;
    case QMetaType::QDateTime:
        date = value.toDateTime().date();
        break;
    case QMetaType::QString:
        date = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
        break;
    default:
        break;
    }
    // Text that fails to parse and types not handled above both arrive here as an invalid date, so
    // callers have a single "no date" case to test.
    if (!date.isValid()) return std::nullopt;
    return date;
}

// The whole number a clock-time text begins with (after leading blanks, with an optional sign).
qint64 leadingWholeNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 n = 0;
    // While n is below this cap, n * 10 + 9 still fits in 64 bits. Once n reaches it, further
    // digits are skipped, so a very long run of digits gives a large number instead of
    // overflowing.
    constexpr qint64 cap = std::numeric_limits<qint64>::max() / 10 - 9;
    for (; i < text.size() && isDigit(text.at(i)); ++i)
        if (n < cap) n = n * 10 + text.at(i).digitValue();
    return negative ? -n : n;
}

// A number read from a two-character field, as a whole number.
qint64 fieldNumber(const QString& field) { return qint64(vb::roundHalfEven(vb::Val(field))); }

// Looks at the remainder only, so 60 and 75 pass as well; ValidClockTime leaves the range of the
// minutes to its final QTime check.
bool quarterHour(qint64 minutes) { return minutes % 15 == 0; }

// Returns an empty text so that a caller can show the message and give up in one return statement.
QString refuse(const QString& message) {
    MsgBox(message, mb::OKOnly, kAppTitle);
    return QString();
}

const QString kQuarterHour = QStringLiteral("Time must be in 15 minute intervals.");

// Capitalises the first letter of each word and lowers the rest; words are separated by white space.
QString properCase(const QString& text) {
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        // Only white space and the null character start a new word. A hyphen or apostrophe does
        // not, which is why ProperCaseName treats those separately.
        const bool separator = c.isSpace() || c == QChar(0);
        if (wordStart && !separator) c = c.toUpper();
        wordStart = separator;
    }
    return out;
}

// After the first occurrence of marker in text, the next character becomes a capital.
void capitaliseAfter(QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0) return;
    const qsizetype next = at + marker.size();
    // A marker at the very end of the text has no next character and changes nothing.
    if (next < text.size()) text[next] = text[next].toUpper();
}

// Collects into the caller's string rather than a local one, so that what was kept so far is still
// available to the caller if the loop is cut short.
QString withoutCharacters(const QString& text, const QString& unwanted, QString& cleaned) {
    cleaned.clear();
    for (QChar c : text)
        if (!unwanted.contains(c)) cleaned += c;
    return cleaned;
}

} // namespace

// The ten listed distances map to 0 to 9 in ascending order; any other distance shares index 10.
int DistanceIndex(int distance) {
    switch (distance) {
    case 25:
        return 0;
    case 50:
        return 1;
    case 100:
        return 2;
    case 200:
        return 3;
    case 400:
        return 4;
    case 500:
        return 5;
    case 800:
        return 6;
    case 1000:
        return 7;
    case 1500:
        return 8;
    case 1650:
        return 9;
    default:
        return 10;
    }
}

QString DistanceText(int distance) { return QString::number(distance); }

// Kind "R" marks a relay, which turns stroke 5 from "IM" into "Medley" and adds the suffix: stroke
// 5 gives "Medley Relay". An unknown stroke has no name of its own, so outside relays the result
// is empty.
QString StrokeText(int stroke, const QString& kind) {
    const bool relay = kind == QLatin1String("R");
    QString text;
    switch (stroke) {
    case 1:
        text = QStringLiteral("Free");
        break;
    case 2:
        text = QStringLiteral("Back");
        break;
    case 3:
        text = QStringLiteral("Breast");
        break;
    case 4:
        text = QStringLiteral("Fly");
        break;
    case 5:
        text = relay ? QStringLiteral("Medley") : QStringLiteral("IM");
        break;
    default:
        break;
    }
    if (relay) text += QStringLiteral(" Relay");
    return text;
}

QString SexText(const QString& sex) {
    if (sex == QLatin1String("F")) return QStringLiteral("Female");
    if (sex == QLatin1String("M")) return QStringLiteral("Male");
    if (sex == QLatin1String("X")) return QStringLiteral("Mixed");
    return QString();
}

// Pads the code to four digits and splits it into low and high age: 910 becomes "0910" and then
// "09-10", 8 becomes "Un-08", and 1599 becomes "15-Ov".
QString AgeGroupText(int code) {
    const QString t = (QStringLiteral("0000") + QString::number(code)).right(4);
    const QString low = t.left(2);
    const QString high = t.right(2);
    // Has to come before the test on the high half, because 99 pads to "0099" and would otherwise
    // read "00-Ov".
    if (code == 99) return QStringLiteral("Open");
    if (high == QLatin1String("99")) return low + QStringLiteral("-Ov");
    if (code < 99) return QStringLiteral("Un-") + high;
    return low + QLatin1Char('-') + high;
}

// Finds the option number whose range EnableAgeControls would give back; 11 stands for a range
// that is not in the list and has to be typed.
int AgeGroupIndex(int low, int high) {
    if (high == 99 && low < 2) return 4;
    // Single ages 8 to 18 take options 12 to 22. This must precede the next test, which would send
    // 18-18 to option 11.
    if (low == high && low >= 8 && low <= 18) return low + 4;
    if (low > 17) return 11;
    if (low == 0) {
        switch (high) {
        case 6:
            return 0;
        case 8:
            return 1;
        case 10:
            return 2;
        case 99:
            return 4;
        default:
            return 11;
        }
    }
    if (low == 7 && high == 8) return 5;
    if (low == 9 && high == 10) return 6;
    if (low == 11 && high == 12) return 7;
    if (low == 13 && high == 14) return 8;
    if (low == 17 && high == 18) return 10;
    if (low == 15) {
        if (high == 16) return 9;
        if (high == 18) return 23;
        if (high == 99) return 3;
    }
    return 11;
}

QString AgeRangeText(int low, int high) {
    const QString lowPart = low == 0 ? QStringLiteral("Under") : vb::Str(low);
    if (high != 99) return lowPart + QLatin1Char('-') + vb::Str(high);
    return lowPart + QStringLiteral(" Over");
}

bool EnableAgeControls(int option, int& low, int& high) {
    // These defaults remain for option 11 and for any option outside the known numbers.
    low = 0;
    high = 99;
    // Low and high age of options 0-10 and 23; option 11 is typed, 12-22 are the single ages 8-18.
    static const int ranges[][2] = {{0, 6},   {0, 8},   {0, 10},  {15, 99}, {0, 99},  {7, 8},
                                    {9, 10},  {11, 12}, {13, 14}, {15, 16}, {17, 18}};
    if (option >= 0 && option <= 10) {
        low = ranges[option][0];
        high = ranges[option][1];
    } else if (option >= 12 && option <= 22) {
        // Reverses the "low + 4" of AgeGroupIndex: option 14 is age 10.
        low = high = option - 4;
    } else if (option == 23) {
        low = 15;
        high = 18;
    }
    // True only for the option whose ages the user types.
    return option == 11;
}

QString ShowAgeRangeLabel(int box, const QString& boxText, QVariant& low, QVariant& high) {
    // The box number says which limit was just edited. Any other number, such as the -1 passed by
    // AgeRangeLabelTexts, leaves both limits as they are and only builds the label.
    if (box == 0) low = vb::Val(boxText);
    if (box == 1) high = vb::Val(boxText);
    // A value never set (empty) counts as 0 and shows as nothing.
    const double lo = low.toDouble();
    const double hi = high.toDouble();
    const auto text = [](const QVariant& v) { return v.isValid() ? vb::CStr(v.toDouble()) : QString(); };
    // Tested first, since 0 to 99 would also satisfy the "and Under" case below.
    if (lo == 0 && hi == 99) return QStringLiteral("Open");
    if (lo == 0 && hi > 0) return text(high) + QStringLiteral(" and Under");
    if (lo > 0 && hi == 99) return text(low) + QStringLiteral(" and Over");
    if (lo == 0 && hi == 0) return QString();
    return text(low) + QStringLiteral(" - ") + text(high);
}

// Runs the real label code over sample ages made of a repeated digit (0, 11, 22 up to 99), so the
// texts follow any change in ShowAgeRangeLabel. Digit 3 gives "33 and Under", "33 and Over", "33 -
// 33" and "-3 - 33". The pair 0 and 0 puts an empty text in the list too.
QStringList AgeRangeLabelTexts() {
    QStringList texts;
    for (int digit = 0; digit <= 9; ++digit) {
        const int age = digit * 11;
        const std::pair<int, int> ranges[] = {{0, age}, {age, 99}, {age, age}, {-digit, age}};
        for (const auto& [low, high] : ranges) {
            QVariant lo = low, hi = high;
            texts << ShowAgeRangeLabel(-1, QString(), lo, hi);
        }
    }
    texts.removeDuplicates();
    return texts;
}

// Returns the packed age code and sets group to its number. Kind "M" uses the masters bands; any
// other kind uses the younger groups, which end at 14.
int MastersAgeGroup(int age, const QString& kind, int& group) {
    if (kind == QLatin1String("M")) {
        if (age >= 95) {
            group = 17;
            return 9599;
        }
        if (age <= 18) {
            group = 1;
            return 18;
        }
        if (age <= 24) {
            group = 2;
            return 1924;
        }
        // Five-year bands from 25-29 (group 3) to 90-94 (group 16).
        const int lowAge = age / 5 * 5;
        // Age 37 has lowAge 35, so group is (35 - 25) / 5 + 3 = 5 and the code is 3539.
        group = (lowAge - 25) / 5 + 3;
        return lowAge * 100 + lowAge + 4;
    }
    // AgeOnDate returns 0 when a date is missing, so age 0 joins the oldest group here instead of
    // falling into "8 and under" below.
    if (age == 0) {
        group = 5;
        return 9999;
    }
    if (age < 9) {
        group = 1;
        return 8;
    }
    if (age <= 10) {
        group = 2;
        return 910;
    }
    if (age <= 12) {
        group = 3;
        return 1112;
    }
    if (age <= 14) {
        group = 4;
        return 1314;
    }
    group = 5;
    return 9999;
}

QString DateToText(const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

int AgeOnDate(const QVariant& birth, const QVariant& date) {
    const std::optional<QDate> born = dateOf(birth);
    const std::optional<QDate> on = dateOf(date);
    // kEmptyDate counts as no birth date, the same as a missing value.
    if (!born || !on || *born == kEmptyDate) return 0;
    // Starts one year short and adds it back once the birthday is reached. Born 15 June 2010, the
    // age on 14 June 2024 is 13 and on the 15th it is 14. A birth on 29 February counts from 1
    // March in common years.
    int age = on->year() - born->year() - 1;
    if (on->month() > born->month() || (on->month() == born->month() && on->day() >= born->day())) ++age;
    return age;
}

// Pads on the left with the first character of fill: "7" at width 3 with "0" gives "007". Text
// that is already wide enough is trimmed but never cut.
QString PadText(const QString& text, int width, const QString& fill) {
    const QString trimmed = vb::Trim(text);
    if (trimmed.size() >= width || fill.isEmpty()) return trimmed;
    return QString(width - trimmed.size(), fill.at(0)) + trimmed;
}

// Writes word back into target at the position it holds in source, which relies on both texts
// lining up character for character. The bound on target.size() keeps the write inside a shorter
// target.
void OverlayWord(QString& target, const QVariant& source, const QString& word) {
    if (!source.isValid() || source.isNull()) return;
    const qsizetype at = source.toString().indexOf(word, 0, Qt::CaseSensitive);
    if (at < 0) return;
    for (qsizetype i = 0; i < word.size() && at + i < target.size(); ++i) target[at + i] = word.at(i);
}

QString ProperCaseName(const QString& name) {
    if (name.size() < 3) return name;
    const QChar second = name.at(1);
    // A lower-case second letter means the name was already typed in mixed case, so it is left
    // alone.
    if (second >= QLatin1Char('a') && second <= QLatin1Char('z')) return name;

    QString p = properCase(name);
    // Must run before the "Ii" step further down, which would turn "Iii" into "IIi".
    OverlayWord(p, name, QStringLiteral("III"));
    OverlayWord(p, name, QStringLiteral("YMCA"));
    OverlayWord(p, name, QStringLiteral("YWCA"));
    // Returns the name as typed, not the converted text: "MACDONALD" stays in capitals.
    if (p.contains(QStringLiteral("Mac"))) return name;

    // Each once, at the first occurrence: "Mcdonald", "Smith Ii", "O'neil", "Anne-marie".
    capitaliseAfter(p, QStringLiteral("Mc"));
    const qsizetype roman = p.indexOf(QStringLiteral("Ii"));
    if (roman >= 0) p[roman + 1] = QLatin1Char('I');
    capitaliseAfter(p, QStringLiteral("'"));
    capitaliseAfter(p, QStringLiteral("-"));
    return p;
}

QString RemoveBadCharacters(const QString& name) {
    QString cleaned;
    // The fallback returns the characters collected so far, whereas ValidTableName falls back to
    // an empty text.
    return basErrors::guarded(
        QStringLiteral("basUtil.RemoveBadCharacters"),
        [&] { return withoutCharacters(name, QStringLiteral("*.\\/"), cleaned); }, [&] { return cleaned; });
}

// Drops blanks and the listed punctuation, then capitalises: "Smith Jr. 2" becomes "SMITHJR2".
QString ValidTableName(const QString& name) {
    QString cleaned;
    return basErrors::guarded(
        QStringLiteral("basUtil.ValidTableName"),
        [&] { return withoutCharacters(name, QStringLiteral(" .!'[]"), cleaned).toUpper(); },
        [] { return QString(); });
}

// The suffix and the colon choose one of three forms, each builds a result, and one final check
// covers them all. An empty return means no valid time; explained tells the caller whether the
// user has already seen a message about it.
QString ValidClockTime(const QString& text, bool* explained) {
    if (explained) *explained = false;
    const auto refuse = [explained](const QString& message) {
        if (explained) *explained = true;
        return basUtil::refuse(message);
    };
    // Nothing typed is no time (not midnight), nor is a text that does not start with a number ("week").
    const QString trimmed = vb::Trim(text);
    if (trimmed.isEmpty() || !isDigit(trimmed.front())) return QString();

    const QString suffix = text.right(2).toUpper();
    // Counted from 1, with 0 for no colon. Used as a zero-based index, the same number points at
    // the character just after the colon.
    const qsizetype colon = text.indexOf(QLatin1Char(':')) + 1;
    const qint64 n = leadingWholeNumber(text);
    const qsizetype length = text.size();
    QString result;

    if (!QStringLiteral("AMPM").contains(suffix)) {
        // 24-hour form.
        if ((n >= 25 && n <= 99) || n > 2400) return QString();
        if (colon == 0) {
            if (n < 101)
                result = QString::number(n) + QStringLiteral(":00");
            else
                result = QString::number(n / 100) + QLatin1Char(':') + QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
        } else {
            // Exactly two characters must follow the colon: in "9:30" the colon is 2 and the
            // length 4.
            if (colon != length - 2) return QString();
            result = QString::number(n) + text.right(3);
        }
        if (!quarterHour(fieldNumber(result.right(2)))) return refuse(kQuarterHour);
    } else if (colon > 0) {
        // 12-hour form with minutes: "1:30PM", "1:30 PM".
        if (vb::Trim(text).size() < 5 || n > 13) return QString();
        if (!quarterHour(fieldNumber(text.mid(colon, 2)))) return refuse(kQuarterHour);
        result = QString::number(n) + text.mid(colon - 1);
    } else {
        // 12-hour form without a colon: "1PM", "130PM".
        if ((n >= 14 && n <= 99) || n > 1300) return refuse(QStringLiteral("Invalid time ") + QString::number(n));
        if (n < 13) {
            result = QString::number(n) + QStringLiteral(":00") + suffix;
        } else {
            // "130PM" has n = 130, giving hour 1 and minutes 30, hence "1:30PM".
            if (!quarterHour(n % 100)) return refuse(kQuarterHour);
            result = QString::number(n / 100) + QLatin1Char(':') +
                     QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')) + suffix;
        }
    }

    if (!result.isEmpty()) {
        // One pattern for each form built above. This stops values the quarter-hour test lets
        // through, such as "9:75".
        const bool isTime = QTime::fromString(result, QStringLiteral("h:mm")).isValid() ||
                            QTime::fromString(result, QStringLiteral("h:mmAP")).isValid() ||
                            QTime::fromString(result, QStringLiteral("h:mm AP")).isValid();
        if (!isTime) return refuse(QStringLiteral("Invalid Time format"));
    }
    return result;
}

quint8 GetDateOrder() { return static_cast<quint8>(dates::userOrder()); }

OkCancelLayout LayoutOKCancel(int panelWidth) {
    OkCancelLayout layout;
    // The two buttons meet at the middle of the panel: with width 200 and buttons of 80, OK starts
    // at 20 and Cancel at 100.
    layout.okLeft = panelWidth / 2 - layout.buttonWidth;
    layout.cancelLeft = layout.okLeft + layout.buttonWidth;
    return layout;
}

} // namespace kvr::basUtil
