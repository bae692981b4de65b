/*
 * Checks how basReport::RemoveExtraTimes thins the RMEETI table to the fastest n times of each
 * group and, on request, puts its rows in a new order. Each test fills RMEETI with numbered rows,
 * runs the call against recording panels, then reads back the SPLIT numbers to see which rows are
 * left and in what order. The failure tests queue an answer to the message box first, then check
 * the message, and either the final progress or the surviving table.
 */
#include "ReportsTestSupport.h"

#include "core/reports/engine/TopTimes.h"

using namespace kvr;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

// Stands in for the filter panels and records what it is told: percents keeps the full sequence,
// caption just the latest text, and the counters how often a refresh came.
struct Panels : basReport::FilterPanels {
    QList<int> percents;
    QString caption;
    int waitRefreshes = 0, infoRefreshes = 0;
    void setFloodPercent(int p) override { percents << p; }
    void refreshWait() override { ++waitRefreshes; }
    void setInfoCaption(const QString& c) override { caption = c; }
    void refreshInfo() override { ++infoRefreshes; }
};

// One listed swim: swimmer, sex, stroke, distance, age group, converted time (-1 Null), meet day.
struct Row {
    int athlete;
    const char* sex;
    int stroke, distance, loHi;
    // A negative value is stored as Null, while 0 is stored as 0, so the cases can cover both
    // kinds of untimed row.
    int convt;
    int day = 1;
};

class TopTimesTest : public ReportsTest {
protected:
    // SPLIT is numbered from 1 in list order, so an expected "3" means the third row of the list.
    // The count restarts with every call, so a second fill in one test would repeat numbers.
    void fill(const QList<Row>& rows) {
        int split = 0;
        for (const Row& r : rows)
            addRow(reportsDb(), QStringLiteral("RMEETI"),
                   {{"SPLIT", ++split},
                    {"ATHLETE", r.athlete},
                    {"SEX", QString::fromLatin1(r.sex)},
                    {"INTSTROKE", r.stroke},
                    {"INTDIST", r.distance},
                    {"LO_HI", r.loHi},
                    {"CONVT", r.convt < 0 ? QVariant() : QVariant(r.convt)},
                    {"MEETSTART", QDate(2024, 1, r.day)}});
    }
    // The kept rows as "SPLIT" keys in table order.
    QStringList kept() { return column(reportsDb(), QStringLiteral("RMEETI"), QStringLiteral("SPLIT")); }

    Panels panels;
};

struct ThinCase {
    const char* what;
    // False counts the n places per swimmer and event; true lets swimmers of the same sex compete
    // for them.
    bool byGroup;
    // Zero and negative values keep every row.
    int n;
    QList<Row> rows;
    QStringList keptSplits; // sorted
};

class ThinningTest : public TopTimesTest, public ::testing::WithParamInterface<ThinCase> {};

TEST_P(ThinningTest, KeepsTheFastestTimesOfEachGroup) {
    const ThinCase& c = GetParam();
    fill(c.rows);
    // RemoveExtraTimes can write to its last argument, so it gets a local copy rather than the
    // const case.
    int n = c.n;
    basReport::RemoveExtraTimes(session(), panels, c.byGroup, false, 3, n);
    QStringList k = kept();
    // Both lists are sorted because this test is about which rows stay, not their order.
    k.sort();
    QStringList expected = c.keptSplits;
    expected.sort();
    EXPECT_EQ(k, expected) << c.what;
    EXPECT_EQ(panels.caption, QStringLiteral("Filtering Times.  Please Wait...")) << c.what;
    // Stops here on an empty list, since first() and last() need at least one element.
    ASSERT_FALSE(panels.percents.isEmpty());
    EXPECT_EQ(panels.percents.first(), 0);
    EXPECT_EQ(panels.percents.last(), 100);
    EXPECT_TRUE(script().messages().isEmpty()) << c.what;
}

// In the tie case n is 2 and the times rank 6000, 6100, 6100, 6200: second place is 6100, so both
// 6100 rows stay and only row 1 goes. By group with n 3, the male times rank 2700, 2800, 2800,
// 2900, 3000, so rows 3 and 7 go, while both female rows fit. With equal times and n 1, both 6000
// rows stay and the 6100 goes, although its meet is the earliest.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThinningTest,
    ::testing::Values(
        ThinCase{"ties with the N-th stay",
                 false,
                 2,
                 {{1, "F", 1, 100, 0, 6200},
                  {1, "F", 1, 100, 0, 6100},
                  {1, "F", 1, 100, 0, 6000},
                  {1, "F", 1, 100, 0, 6100}},
                 {"2", "3", "4"}},
        ThinCase{"one per swimmer",
                 false,
                 1,
                 {{1, "F", 1, 100, 0, 6000},
                  {1, "F", 1, 100, 0, 5900},
                  {2, "F", 1, 100, 0, 6500},
                  {2, "F", 1, 100, 0, 6400}},
                 {"2", "4"}},
        ThinCase{"a short group and the next event",
                 false,
                 3,
                 {{1, "F", 1, 100, 0, 6000},
                  {1, "F", 1, 100, 0, 6100},
                  {1, "F", 1, 200, 0, 13000},
                  {1, "F", 1, 200, 0, 13100},
                  {1, "F", 1, 200, 0, 13200},
                  {1, "F", 1, 200, 0, 13300}},
                 {"1", "2", "3", "4", "5"}},
        ThinCase{
            "N 0 keeps all", false, 0, {{1, "F", 1, 100, 0, 6000}, {1, "F", 1, 100, 0, 6100}}, {"1", "2"}},
        ThinCase{
            "N -1 keeps all", false, -1, {{1, "F", 1, 100, 0, 6000}, {1, "F", 1, 100, 0, 6100}}, {"1", "2"}},
        ThinCase{"by group: the sex starts a new group",
                 true,
                 3,
                 {{1, "F", 1, 50, 1112, 3000},
                  {2, "F", 1, 50, 1112, 3100},
                  {3, "M", 1, 50, 1112, 2900},
                  {4, "M", 1, 50, 1112, 2800},
                  {5, "M", 1, 50, 1112, 2700},
                  {6, "M", 1, 50, 1112, 2800},
                  {7, "M", 1, 50, 1112, 3000}},
                 {"1", "2", "4", "5", "6"}},
        ThinCase{"equal times keep the earliest meet first",
                 false,
                 1,
                 {{1, "F", 1, 100, 0, 6000, 20}, {1, "F", 1, 100, 0, 6000, 3}, {1, "F", 1, 100, 0, 6100, 1}},
                 {"1", "2"}},
        // Rows without a time never take a place from a time.
        ThinCase{"untimed rows come last",
                 false,
                 2,
                 {{1, "F", 1, 100, 0, -1},
                  {1, "F", 1, 100, 0, 0},
                  {1, "F", 1, 100, 0, 6100},
                  {1, "F", 1, 100, 0, 6000},
                  {1, "F", 1, 100, 0, 6200}},
                 {"3", "4"}},
        ThinCase{"an untimed row fills a place left free",
                 false,
                 2,
                 {{1, "F", 1, 100, 0, 0}, {1, "F", 1, 100, 0, 6100}},
                 {"1", "2"}},
        ThinCase{"empty table", false, 2, {}, {}}));

// The write-back happens even though RMEETI holds no rows here.
TEST_F(TopTimesTest, NZeroIsWrittenBackAs9999) {
    int n = 0;
    basReport::RemoveExtraTimes(session(), panels, false, false, 0, n);
    EXPECT_EQ(n, 9999);
    EXPECT_EQ(panels.percents.last(), 100);
    EXPECT_GE(panels.waitRefreshes, 1);
    EXPECT_GE(panels.infoRefreshes, 1);
}

TEST_F(TopTimesTest, ByGroupResortPutsTheRowsInStrokeDistanceSexAndTimeOrder) {
    // A scratch table of an earlier run does not stop the reorder.
    reportsDb().execute(QStringLiteral("CREATE TABLE TEMP (X INTEGER)"));
    // Stroke decides first, then distance, sex and time. Row 4 leads with distance 50, rows 5 and
    // 2 follow as 6400 and 6500, and row 3 comes after them despite its faster 6000 because F
    // sorts before M. Row 1 is last with stroke 2.
    fill({{1, "M", 2, 100, 0, 7000},
          {2, "F", 1, 100, 0, 6500},
          {3, "M", 1, 100, 0, 6000},
          {4, "F", 1, 50, 0, 3000},
          {5, "F", 1, 100, 0, 6400}});
    // With n 0 nothing is thinned, so the result shows the reorder alone.
    int n = 0;
    basReport::RemoveExtraTimes(session(), panels, true, true, 3, n);
    EXPECT_EQ(kept(), (QStringList{"4", "5", "2", "3", "1"}));
    EXPECT_FALSE(reportsDb().tableExists(QStringLiteral("TEMP")));
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(TopTimesTest, NoResortBySwimmerOrForACourseOfItsOwn) {
    // The stroke 2 row is put in first on purpose: a reorder would give "2", "1", so an unchanged
    // "1", "2" proves that none took place.
    fill({{1, "M", 2, 100, 0, 7000}, {2, "F", 1, 100, 0, 6500}});
    int n = 0;
    basReport::RemoveExtraTimes(session(), panels, false, true, 5, n);
    EXPECT_EQ(kept(), (QStringList{"1", "2"}));
    // Here byGroup is true, as in the reorder test, but the fifth argument is 2 instead of 3, and
    // the rows still stay put.
    basReport::RemoveExtraTimes(session(), panels, true, true, 2, n);
    EXPECT_EQ(kept(), (QStringList{"1", "2"}));
}

TEST_F(TopTimesTest, AMissingWorkTableIsReportedAndTheProgressStillEnds) {
    reportsDb().dropTable(QStringLiteral("RMEETI"));
    // The answer has to be queued before the call, because the message comes up while it runs.
    script().answer(MsgResult::Ignore); // go on: nothing is left to thin
    int n = 2;
    basReport::RemoveExtraTimes(session(), panels, false, false, 3, n);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("basReport.RemoveExtraTimes")));
    ASSERT_FALSE(panels.percents.isEmpty());
    // Progress must reach 100 on the error path too.
    EXPECT_EQ(panels.percents.last(), 100);
}

TEST_F(TopTimesTest, AFailedReorderKeepsRmeeti) {
    fill({{1, "M", 2, 100, 0, 7000}, {2, "F", 1, 100, 0, 6500}});
    // A view named TEMP cannot be dropped as a table, so the scratch table cannot be made.
    reportsDb().execute(QStringLiteral("CREATE VIEW TEMP AS SELECT 1 AS X"));
    script().answer(MsgResult::Ignore);
    int n = 0;
    basReport::RemoveExtraTimes(session(), panels, true, true, 4, n);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("basReport.RemoveExtraTimes")));
    EXPECT_TRUE(reportsDb().tableExists(QStringLiteral("RMEETI")));
    // Both rows survive in the order they were added; a completed reorder would have put row 2
    // first.
    EXPECT_EQ(kept(), (QStringList{"1", "2"}));
}

} // namespace
