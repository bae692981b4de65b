/*
 * Holds the small conversions shared by the meets code: questions, dates, course letters and
 * distance codes.
 */
#include "core/meets/MeetsCommon.h"

#include "platform/prompt/Prompt.h"

namespace kvr::meets {

bool askYesNo(Prompt& prompt, const QString& text, const QString& title, bool destroys) {
    const int style = mb::YesNo | mb::Question | (destroys ? mb::DefaultButton2 : mb::DefaultButton1);
    return prompt.msgBox(text, style, title) == MsgResult::Yes;
}

QDate dateOf(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    // A second try for text that toDate cannot read: the first ten characters are taken as
    // yyyy-MM-dd, so a time part behind them does no harm.
    if (!date.isValid()) date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    if (!date.isValid() || date == QDate(1900, 1, 1)) return {};
    return date;
}

QString courseLetter(const QString& courseRule) { return courseRule.trimmed().left(1).toUpper(); }

int eventDistanceCode(int distance) {
    switch (distance) {
    case 25: return 10;
    case 50: return 15;
    case 100: return 20;
    case 200: return 25;
    case 400: return 30;
    case 500: return 35;
    case 800: return 40;
    case 1000: return 45;
    case 1500: return 50;
    case 1650: return 55;
    // Integer division drops the remainder: 75 gives 3 and 300 gives 12.
    default: return distance / 25;
    }
}

} // namespace kvr::meets
