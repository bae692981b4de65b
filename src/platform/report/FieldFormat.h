#pragma once

#include "platform/report/Template.h"

#include <QDate>
#include <QVariant>
#include <optional>

namespace kvr::report {

// How report values become text, and how they compare for sorting and grouping.

// A value as printed without a format: numbers as numbers (whole doubles without decimals),
// dates as MM/dd/yyyy, the empty date 1900-01-01 and Null as empty text. Numeric dates, here and
// in date formats, print day, month and year in the user's order (dates::numericPattern).
QString valueText(const QVariant& value);

// The value through the formats in order; each format after the first works on the text so far.
QString formatValue(const QVariant& value, const QList<Format>& formats);

// A time of hundredths of a second as m:ss.hh, minutes only when not 0 (6234 gives "1:02.34",
// 500 gives "05.00"); a negative value is diving points shown with two decimals.
QString hundredthsText(qint64 hundredths);

// The date a value holds: a date, a date and time, or ISO or M/d/yyyy text.
std::optional<QDate> valueDate(const QVariant& value);

// Below 0, 0 or above 0. Null first, numbers by value, dates by date, texts ignoring case.
int compareValues(const QVariant& a, const QVariant& b);

} // namespace kvr::report
