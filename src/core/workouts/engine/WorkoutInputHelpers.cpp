#include "core/workouts/engine/WorkoutInputHelpers.h"

#include "platform/prompt/Prompt.h"

namespace kvr::basDKUtil {

bool SplitDelimited(const QString& record, QStringList& fields, int& count, QChar separator, bool quoted) {
    fields.clear();
    QString current;
    if (!quoted) {
        for (const QChar c : record) {
            if (c == separator) {
                fields << current;
                current.clear();
            } else {
                current += c;
            }
        }
        fields << current;
        count = int(fields.size());
        return true;
    }
    bool inQuotes = false;
    bool atFieldStart = true;
    const int n = int(record.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = record.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && record.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                current += c;
            }
        } else if (c == separator) {
            fields << current;
            current.clear();
            atFieldStart = true;
            continue;
        } else if (c == QLatin1Char('"') && atFieldStart) {
            inQuotes = true;
        } else {
            current += c;
        }
        atFieldStart = false;
    }
    fields << current;
    count = int(fields.size());
    return true;
}

bool CheckDateRange(const QDateTime& start, const QDateTime& end) {
    if (start > end) {
        MsgBox(QStringLiteral("Start date cannot be later than end date."), mb::OKOnly);
        return false;
    }
    return true;
}

} // namespace kvr::basDKUtil
