#include "platform/text/DateOrder.h"

#include <QList>

namespace kvr::dates {

namespace {

// A run of one date letter in a pattern: its place and its text.
struct Field {
    qsizetype at = 0;
    QString text;
};

} // namespace

int orderOf(const QLocale& locale) {
    // The first day, month and year field of the short date format, outside quoted literal text.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    qsizetype day = -1, month = -1, year = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted) continue;
        if (c == QLatin1Char('d') && day < 0) day = i;
        if (c == QLatin1Char('M') && month < 0) month = i;
        if (c == QLatin1Char('y') && year < 0) year = i;
    }
    const auto before = [](qsizetype a, qsizetype b) { return a >= 0 && (b < 0 || a < b); };
    if (before(year, day) && before(year, month)) return 2;
    if (before(day, month)) return 1;
    return 0;
}

int userOrder() { return orderOf(QLocale()); }

QString numericPattern(const QString& pattern, int order) {
    // The day, month and year fields outside quoted text; a named month or day leaves all as it is.
    QList<Field> fields;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < pattern.size() && pattern.at(end) == c) ++end;
        if (!quoted && (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))) {
            if (c != QLatin1Char('y') && end - i > 2) return pattern;
            fields.append({i, pattern.mid(i, end - i)});
        }
        i = end;
    }
    // The fields in the wanted order of their letters, each put where the n-th field stood.
    static const char* const kOrders[] = {"Mdy", "dMy", "yMd"};
    QList<QString> sorted;
    for (const char* letter = kOrders[order >= 0 && order <= 2 ? order : 0]; *letter; ++letter)
        for (const Field& f : fields)
            if (f.text.at(0) == QLatin1Char(*letter)) sorted.append(f.text);
    if (sorted.size() != fields.size()) return pattern;
    QString result;
    qsizetype from = 0;
    for (qsizetype n = 0; n < fields.size(); ++n) {
        result += pattern.mid(from, fields[n].at - from) + sorted[n];
        from = fields[n].at + fields[n].text.size();
    }
    return result + pattern.mid(from);
}

QString displayText(const QDate& date, const QString& pattern, int order) {
    if (!date.isValid()) return QString();
    QString text = QLocale::c().toString(date, numericPattern(pattern, order));
    // One blank between the parts, whatever the pattern held.
    for (qsizetype i = text.indexOf(QLatin1String("  ")); i >= 0; i = text.indexOf(QLatin1String("  "), i))
        text.remove(i, 1);
    return text;
}

QString boxText(const QDate& date) { return displayText(date, QLatin1String(kBoxPattern)); }

QString mediumText(const QDate& date) { return displayText(date, QLatin1String(kMediumPattern)); }

QString longText(const QDate& date) { return displayText(date, QLatin1String(kLongPattern)); }

QString listText(const QDate& date) { return displayText(date, QLatin1String(kListPattern)); }

QString monthText(const QDate& date) { return displayText(date, QLatin1String(kMonthPattern)); }

QString weekdayText(const QDate& date) { return displayText(date, QLatin1String(kWeekdayPattern)); }

QString numericText(const QDate& date, int order) {
    if (!date.isValid()) return QString();
    return QLocale::c().toString(date, numericPattern(QStringLiteral("MM/dd/yyyy"), order));
}

} // namespace kvr::dates
