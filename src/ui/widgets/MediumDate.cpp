/*
 * Turns a variant into date text; null, unconvertible values and 1 January 1900 all give an empty
 * string.
 */
#include "ui/widgets/MediumDate.h"

#include "platform/text/DateOrder.h"

#include <QDate>
#include <QVariant>

namespace kvr {

QString mediumDate(const QVariant& value) {
    const QDate d = value.toDate();
    if (value.isNull() || !d.isValid() || d == QDate(1900, 1, 1)) return {};
    return kvr::dates::mediumText(d);
}

} // namespace kvr
