#include "platform/report/FieldFormat.h"
#include "platform/report/Template.h"
#include "platform/text/DateOrder.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace kvr::report;

namespace {

// Dates printed again and again in one report still follow the user's order when it changes
// between two prints, for each pattern on its own.
TEST(ReportDateText, RepeatedDatesFollowTheUsersOrderWhenItChanges) {
    struct Restore {
        ~Restore() { kvr::dates::setUserOrder(-1); }
    } restore;
    auto fmt = [](const QVariant& v, const char* formats) {
        return formatValue(v, TextTemplate::parse(QStringLiteral("{A.X|") + QString::fromUtf8(formats) + QStringLiteral("}"))
                                  .segments()
                                  .first()
                                  .placeholder->formats);
    };
    struct Case {
        int order;
        const char* formats;
        QDate date;
        const char* text;
    };
    const Case cases[] = {
        {0, "date:MM/dd/yy", QDate(2003, 4, 5), "04/05/03"},   {0, "date", QDate(2003, 4, 5), "04/05/2003"},
        {1, "date:MM/dd/yy", QDate(2003, 4, 5), "05/04/03"},   {1, "date", QDate(2003, 4, 5), "05/04/2003"},
        {2, "date:MM/dd/yy", QDate(2003, 4, 5), "03/04/05"},   {0, "date:MM/dd/yy", QDate(2003, 4, 5), "04/05/03"},
        {0, "date:MM/dd/yy", QDate(2003, 4, 6), "04/06/03"},   {1, "date:MMMM d, yyyy", QDate(2003, 4, 5), "April 5, 2003"},
        {1, "date:MM/dd/yy", QDate(1900, 1, 1), ""},
    };
    for (int round = 0; round < 2; ++round) // the second time round, every text has been printed before
        for (const Case& c : cases) {
            kvr::dates::setUserOrder(c.order);
            EXPECT_EQ(fmt(c.date, c.formats), QString::fromUtf8(c.text)) << c.formats << " in order " << c.order;
        }
}

} // namespace
