#pragma once

#include <QChar>
#include <QDateTime>
#include <QStringList>

namespace kvr::basDKUtil {

// Splits one delimited record into fields. Without quoting every separator ends a field. With
// quoting a field may be enclosed in double quotes: separators inside are kept, a doubled quote
// stands for one quote, and the enclosing quotes are dropped (an unclosed quote runs to the end).
// fields holds exactly count fields; an empty record gives one empty field.
bool SplitDelimited(const QString& record, QStringList& fields, int& count, QChar separator, bool quoted);

// False, after the box "Start date cannot be later than end date.", when start is later than end.
bool CheckDateRange(const QDateTime& start, const QDateTime& end);

} // namespace kvr::basDKUtil
