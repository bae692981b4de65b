#include "core/reports/graphs/GraphData.h"
#include "core/reports/graphs/HealthGraph.h"
#include "ReportsTestSupport.h"
#include "platform/text/DateOrder.h"
#include "support/NamedRows.h"
#include "support/TestEnv.h"

using namespace kvr::graphs;
using reportstest::ReportsTest;
using kvrtest::script;

namespace {

// A graph of one health value (weight): its dates come from the entries, its footnote names the value
// and the dates; a single entry draws nothing.
class GraphOneHealthValueTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        kvrtest::useDateOrder(0); // the dates are read month first
    }
    void TearDown() override {
        kvrtest::useDateOrder(-1);
        ReportsTest::TearDown();
    }
    void addHealth(const QDate& day, double weight) {
        kvrtest::addSwimmerIfMissing(userDb(), 7);
        const QVariant id = addRow(userDb(), QStringLiteral("tblEvents"), {{"Athlete", 7}, {"DATE", day}, {"Type", 6}},
                                   QStringLiteral("ID"));
        addRow(userDb(), QStringLiteral("tblHealth"),
               {{"ID", id}, {"Athlete", 7}, {"DATE", day}, {"HR", 62}, {"SLEEP", 7.5}, {"WEIGHT", weight},
                {"WELLNESS", 80}});
    }
};

TEST_F(GraphOneHealthValueTest, DatesFootnoteAndTooFewEntries) {
    const int kWeight = 3;
    struct Case {
        QList<QDate> entries;
        QDate since, end;
        QString footnote; // empty: no graph, the too-few message instead
    } cases[] = {
        {{QDate(2024, 2, 1), QDate(2024, 2, 5)}, QDate(2024, 1, 1), QDate(),
         " Ann Smith Weight 02/01/2024 > 02/05/2024 "},
        {{QDate(2024, 2, 1)}, QDate(2024, 1, 1), QDate(2024, 3, 1), ""},
    };
    for (const Case& c : cases) {
        userDb().execute(QStringLiteral("DELETE FROM tblHealth"));
        userDb().execute(QStringLiteral("DELETE FROM tblEvents"));
        for (const QDate& d : c.entries) addHealth(d, 150);
        script().clear();
        const auto g = GraphHealth(userDb(), 7, HealthChoice{false, false, true, false}, c.since, c.end);
        if (c.footnote.isEmpty()) {
            EXPECT_FALSE(g.has_value());
            EXPECT_EQ(script().messages(), QStringList{"You need at least 2 entries to graph."});
            continue;
        }
        ASSERT_TRUE(g.has_value());
        // The window's dates become the first and last entry's.
        EXPECT_EQ(g->since, c.entries.first());
        const QDate end = c.end.isValid() ? c.end : g->end;
        EXPECT_EQ(healthFootNote("Ann Smith", kWeight, shortDateText(g->since), shortDateText(end)), c.footnote);
        EXPECT_TRUE(script().messages().isEmpty());
    }
}

} // namespace
