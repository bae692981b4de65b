/*
 * Cuts one line of text into fields in a single pass, using one character of lookahead to tell
 * whether a quote opens a field, closes it or is text.
 */
#include "core/workouts/engine/DelimitedRecords.h"

namespace kvr::basDKUtil {

bool SplitDelimited(const QString& record, QStringList& fields, int& count, QChar separator, bool quoted) {
    fields.clear();
    count = 0;
    if (record.size() > kMaxDelimitedRecord) return false;
    QString current;
    bool inQuotes = false;
    const qsizetype n = record.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = record.at(i);
        if (!quoted) {
            if (c == separator) {
                fields << current;
                current.clear();
            } else {
                current += c;
            }
            continue;
        }
        const bool quoteNext = i + 1 < n && record.at(i + 1) == QLatin1Char('"');
        const bool separatorNext = i + 1 < n && record.at(i + 1) == separator;
        if (c == separator && quoteNext) {
            fields << current;
            current.clear();
            inQuotes = true;
            ++i; // the opening quote is dropped
        } else if (c == QLatin1Char('"') && (separatorNext || i + 1 == n)) {
            // With a comma as separator, a,"b,c",d gives a then b,c then d: the inner comma is
            // kept because inQuotes is still true there.
            inQuotes = false; // the closing quote is dropped
        } else if (c == separator && !inQuotes) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last field has no separator behind it, so it is added here.
    fields << current;
    count = int(fields.size());
    return true;
}

} // namespace kvr::basDKUtil
