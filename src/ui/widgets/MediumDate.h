#pragma once

#include <QString>

class QVariant;

namespace kvr {

// A date as the lists and window captions show it ("05-Mar-03"); nothing for no date.
QString mediumDate(const QVariant& value);

} // namespace kvr
