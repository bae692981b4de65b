#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace kvr::basDKUtil {

// The longest record the splitter takes: the workout files count a line's characters in 16 bits.
constexpr int kMaxDelimitedRecord = 32767;

// Splits one delimited record into fields. Without quoting every separator ends a field. With
// quoting, as the workout files write their texts: a separator followed by a double quote ends the
// field and opens a quoted one (the quote is dropped); a double quote followed by the separator,
// or ending the record, is dropped and closes it; inside a quoted field separators are text, and
// every other double quote is text (a leading or doubled one stays as it is). fields holds exactly
// count fields; an empty record gives one empty field. False, with no field, for a record longer
// than kMaxDelimitedRecord characters.
bool SplitDelimited(const QString& record, QStringList& fields, int& count, QChar separator, bool quoted);

} // namespace kvr::basDKUtil
