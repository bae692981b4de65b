#include "core/app/ReportOptionsRecord.h"

#include <gtest/gtest.h>

namespace {

// A saved since date of the 1800s before the earliest date a box shows comes up 100 years on;
// dates the box shows, and other years it cannot, stay as they are.
TEST(ShownSinceDateTest, OnlyThe1800sBeforeTheEarliestMoveACenturyOn) {
    const QDate earliest(1900, 1, 1);
    const struct {
        QDate saved, shown;
    } cases[] = {
        {QDate(1899, 5, 1), QDate(1999, 5, 1)},
        {QDate(1905, 2, 3), QDate(1905, 2, 3)},
        {QDate(1799, 2, 3), QDate(1799, 2, 3)},
        {QDate(), QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvr::ShownSinceDate(c.saved, earliest), c.shown) << c.saved.toString(Qt::ISODate).toStdString();
}

} // namespace
