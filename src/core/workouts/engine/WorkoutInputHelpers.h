#pragma once

#include <QDateTime>

namespace kvr::basDKUtil {

// False, after the box "Start date cannot be later than end date.", when start is later than end.
bool CheckDateRange(const QDateTime& start, const QDateTime& end);

} // namespace kvr::basDKUtil
