/*
 * Checks a report's date range before it runs, telling the user when the two ends are reversed.
 */
#include "core/workouts/engine/WorkoutInputHelpers.h"

#include "platform/prompt/Prompt.h"

namespace kvr::basDKUtil {

bool CheckDateRange(const QDateTime& start, const QDateTime& end) {
    if (start > end) {
        MsgBox(QStringLiteral("Start date cannot be later than end date."), mb::OKOnly);
        return false;
    }
    return true;
}

} // namespace kvr::basDKUtil
