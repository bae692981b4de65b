/*
 * Checks two lookups behind the options: reading a typed date under each of the three date orders,
 * and finding a printer in a list by its full identity. Both work on values given in the test,
 * without a database or a window.
 */
#include "core/session/ReportPreferences.h"
#include "core/app/Session.h"
#include "core/session/SystemOptions.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace kvr;

namespace {

class AgeUpDateTest : public kvrtest::TempHomeTest {};

TEST_F(AgeUpDateTest, DatesAreReadInTheSystemOrder) {
    struct Case {
        int order;
        const char* text;
        QDate expected; // invalid: refused
    };
    // Order 0 reads month first, 1 day first and 2 year first. Two-digit years split between
    // centuries: 24 gives 2024, 30 gives 1930. Under order 1, "03/15/2024" is refused because
    // there is no month 15; the parts are not swapped to make it fit.
    const Case cases[] = {
        {0, "03/15/2024", QDate(2024, 3, 15)},
        {0, "3/5/24", QDate(2024, 3, 5)},
        {0, "12-31-1999", QDate(1999, 12, 31)},
        {0, "1/1/30", QDate(1930, 1, 1)},
        {0, "2024-03-15", QDate(2024, 3, 15)}, // a four-digit year first is always year first
        {1, "15/03/2024", QDate(2024, 3, 15)},
        {1, "03/15/2024", QDate()},
        {2, "2024/3/15", QDate(2024, 3, 15)},
        {0, "2/29/2023", QDate()},
        {0, "", QDate()},
        {0, "3/15", QDate()},
        {0, "3/15/202", QDate()},
        {0, "March 15 2024", QDate()},
    };
    for (const Case& c : cases) {
        session().gDateOrder = static_cast<quint8>(c.order);
        EXPECT_EQ(sessions::ParseAgeUpDate(QString::fromLatin1(c.text), quint8(c.order)), c.expected)
            << c.order << " " << c.text;
    }
    for (int order : {0, 1, 2}) {
        session().gDateOrder = static_cast<quint8>(order);
        // Day and month are both below 13, so writing and reading in different orders would give
        // 11 April instead of failing.
        const QDate date(2024, 11, 4);
        EXPECT_EQ(sessions::ParseAgeUpDate(sessions::AgeUpDateText(date, quint8(order)), quint8(order)), date) << order;
    }
}

// The result counts from 1, and 0 means no match. Upper and lower case differ, and an empty field
// matches just another empty one.
TEST(MatchPrinterRowTest, DeviceDriverAndPortMustAllBeEqual) {
    const QList<sessions::PrinterId> printers = {{"Laser", "PCL", "LPT1:"}, {"Laser", "PCL", "LPT2:"},
                                                {"Office", "", ""}};
    EXPECT_EQ(sessions::MatchPrinterRow(printers, {"Laser", "PCL", "LPT2:"}), 2);
    EXPECT_EQ(sessions::MatchPrinterRow(printers, {"Office", "", ""}), 3);
    EXPECT_EQ(sessions::MatchPrinterRow(printers, {"Laser", "", "LPT1:"}), 0);
    EXPECT_EQ(sessions::MatchPrinterRow(printers, {"laser", "PCL", "LPT1:"}), 0);
    EXPECT_EQ(sessions::MatchPrinterRow({}, {"", "", ""}), 0);
}

} // namespace
