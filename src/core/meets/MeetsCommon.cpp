#include "core/meets/MeetsCommon.h"

#include "platform/prompt/Prompt.h"

namespace kvr::meets {

bool askYesNo(Prompt& prompt, const QString& text, const QString& title) {
    return prompt.msgBox(text, mb::YesNo | mb::Question, title) == MsgResult::Yes;
}

QDate dateOf(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    if (!date.isValid()) date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    if (!date.isValid() || date == QDate(1900, 1, 1)) return {};
    return date;
}

QString courseLetter(const QString& courseRule) { return courseRule.trimmed().left(1).toUpper(); }

} // namespace kvr::meets
