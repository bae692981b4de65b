#pragma once

#include <QDateTime>

namespace kvr::basDKUtil {

// The date-range check of the workout reports' runs: false, after the box "Start date cannot be
// later than end date.", when start is later than end (the whole date-times compared); equal is in
// order.
bool CheckDateRange(const QDateTime& start, const QDateTime& end);

} // namespace kvr::basDKUtil
