#include "core/reports/graphs/GraphData.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace kvr;

namespace {

// The graphs' point labels are numeric dates as every other: the user's order of day and month,
// two-digit day and month, four-digit year; the medium form keeps its name.
TEST(GraphDates, AxisLabelsTakeTheUsersOrder) {
    struct Case {
        QLocale locale;
        const char* shortText;
    };
    const Case cases[] = {{QLocale(QLocale::English, QLocale::UnitedKingdom), "07/11/2026"},
                          {QLocale(QLocale::German, QLocale::Germany), "07/11/2026"},
                          {QLocale(QLocale::English, QLocale::UnitedStates), "11/07/2026"}};
    const QLocale before;
    kvrtest::useDateOrder(-1);
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(graphs::shortDateText(QDate(2026, 11, 7)), QString::fromLatin1(c.shortText)) << c.locale.name().toStdString();
        EXPECT_EQ(graphs::mediumDateText(QDate(2026, 11, 7)), QStringLiteral("07-Nov-26"));
    }
    QLocale::setDefault(before);
}

} // namespace
