/*
 * Checks how the split times of a result become one RSPLITS row of a report. A test writes RESULT
 * and SPLITS rows to the user database, has add run AddSplitsToReport against the reports
 * database, then reads the stored texts back with rowOf. The modes covered are cumulative,
 * subtractive and legal marks; the edge cases are no splits, a result listed twice, a full row and
 * a time too long for its column. Rows in RSPLITS stay between calls within a test, so a test that
 * runs a second mode on the same result empties the table first.
 */
#include "ReportsTestSupport.h"

#include "core/app/basUtil.h"
#include "core/reports/engine/ReportSplits.h"

using namespace kvr;
using kvrtest::script;
using reportstest::ReportsTest;

namespace {

// ReportsTest copies both databases afresh for each test, so rows and counts from one test do not
// reach the next.
class SplitsTest : public ReportsTest {
protected:
    // A result with splits taken every `every` units, cumulative times t(n) = n * lap + n * n.
    qint32 addResult(int splitRows, int lap = 3000) {
        // addRow also creates the athlete, meet and event named here where they are missing, and
        // answers the new Result number that the SPLITS rows refer to.
        const qint32 key =
            addRow(userDb(), QStringLiteral("RESULT"),
                   {{"Athlete", 1}, {"I_R", "I"}, {"Meet", 1}, {"MtEvent", ++m_event}, {"F_P", "F"}},
                   QStringLiteral("Result"))
                .toInt();
        for (int n = 1; n <= splitRows; ++n)
            addRow(userDb(), QStringLiteral("SPLITS"),
                   {{"SplitID", key}, {"SplitIndex", n}, {"Split", n * lap + n * n}});
        return key;
    }
    // Must stay the same formula as in addResult, with the same lap. The n * n term makes the laps
    // unequal: with lap 3000 the times are 3001, 6004, 9009, so a time taken from the wrong row
    // shows in the comparison.
    static qint32 splitTime(int n, int lap = 3000) { return n * lap + n * n; }

    // The RSPLITS row of a result: the texts at positions 1 to 66, trailing Null positions left out.
    QStringList rowOf(qint32 key) {
        db::RowSet rows =
            reportsDb().openRowSet(QStringLiteral("SELECT * FROM RSPLITS WHERE SPLITID = ?"), {key});
        // The marker keeps a missing row apart from a row whose 66 positions are all Null, which
        // comes back as an empty list.
        if (rows.bof() && rows.eof()) return {QStringLiteral("<no row>")};
        rows.moveFirst();
        QStringList out;
        for (int p = 1; p <= 66; ++p) {
            const QVariant v = rows.value(p);
            out << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        // Only the Nulls at the end go. One between two times stays as "-", so a gap in the
        // columns fails the comparison.
        while (!out.isEmpty() && out.last() == QLatin1String("-"))
            out.removeLast();
        return out;
    }
    void add(qint32 key, int every, const char* course, int stroke, int distance, int mode) {
        db::TableCursor rs = reportsDb().openTable(QStringLiteral("RSPLITS"));
        basReport::AddSplitsToReport(session(), rs, key, every, QString::fromLatin1(course), stroke, distance, mode);
    }
    // Expectations built with t check which split lands where; the padded eight-character format
    // is pinned by the literal texts in the other tests.
    static QString t(qint32 v) { return basUtil::ScoreToTime(v, true); }

private:
    // Raised before use, so the results of one test get the events 1, 2, 3 and so on, and no two
    // share an event.
    int m_event = 0;
};

TEST_F(SplitsTest, CumulativeAndSubtractive) {
    const qint32 key = addResult(0);
    // Laps of 3000, 3200 and 3300: the subtractive row must show 6200 - 3000 = 32.00 and 9500 -
    // 6200 = 33.00.
    for (const auto& [n, v] : {std::pair{1, 3000}, std::pair{2, 6200}, std::pair{3, 9500}})
        addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitID", key}, {"SplitIndex", n}, {"Split", v}});
    add(key, 50, "Y", 1, 150, basReport::SplitsCumulative);
    EXPECT_EQ(rowOf(key), (QStringList{"   30.00", " 1:02.00", " 1:35.00"}));
    // Without this the second call would leave the cumulative row in place, because a result keeps
    // its first row.
    reportsDb().execute(QStringLiteral("DELETE FROM RSPLITS"));
    add(key, 50, "Y", 1, 150, basReport::SplitsSubtractive);
    EXPECT_EQ(rowOf(key), (QStringList{"   30.00", "   32.00", "   33.00"}));
    // Any other mode number is cumulative.
    reportsDb().execute(QStringLiteral("DELETE FROM RSPLITS"));
    add(key, 50, "Y", 1, 150, 7);
    EXPECT_EQ(rowOf(key).size(), 3);
}

TEST_F(SplitsTest, SixtySixSplitsFillEveryColumn) {
    const qint32 key = addResult(66, 1500);
    add(key, 25, "Y", 1, 1650, basReport::SplitsCumulative);
    const QStringList row = rowOf(key);
    ASSERT_EQ(row.size(), 66);
    // Index 33 is position 34: the first 33 splits fill one group of columns and the SR group
    // starts with split 34, at 34 * 1500 + 34 * 34 = 52156. The query by name below proves that
    // position 34 really is SR(0).
    EXPECT_EQ(row.at(33), t(splitTime(34, 1500))); // SR(0)
    EXPECT_EQ(row.at(65), t(splitTime(66, 1500))); // SR(32)
    const QVariant sr0 = reportsDb().scalar(QStringLiteral("SELECT \"SR(0)\" FROM RSPLITS"));
    EXPECT_EQ(sr0.toString(), t(splitTime(34, 1500)));
}

TEST_F(SplitsTest, AResultWithoutSplitsAddsNoRow) {
    const qint32 key = addResult(0);
    // Unlike a result that has splits but no legal mark, which does get a row holding its key, a
    // result with no SPLITS rows gets none in these modes.
    for (int mode : {1, 2, 3})
        add(key, 50, "Y", 1, 100, mode);
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RSPLITS")), 0);
}

TEST_F(SplitsTest, AResultListedTwiceKeepsItsFirstRow) {
    const qint32 key = addResult(4);
    add(key, 50, "Y", 1, 200, basReport::SplitsCumulative);
    add(key, 50, "Y", 1, 200, basReport::SplitsSubtractive);
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RSPLITS")), 1);
    // The second split tells the modes apart: cumulative is 6004, while subtractive would give
    // 6004 - 3001 = 3003. The repeated key is passed over without a message.
    EXPECT_EQ(rowOf(key).at(1), t(splitTime(2)));
    EXPECT_TRUE(script().messages().isEmpty());
}

struct LegalCase {
    const char* what;
    int rows, every;
    const char* course;
    int stroke, distance;
    // A mark's row is its distance divided by the split distance: in the Y 500 by 50, the marks
    // 50, 100, 200 and 500 are rows 1, 2, 4 and 10. An empty list means that no row is a mark.
    QList<int> picked; // split rows (from 1) that land in F(0), F(1), ...
};

class LegalSplitsTest : public SplitsTest, public ::testing::WithParamInterface<LegalCase> {};

TEST_P(LegalSplitsTest, LegalMarksOnly) {
    const LegalCase& c = GetParam();
    const qint32 key = addResult(c.rows);
    add(key, c.every, c.course, c.stroke, c.distance, basReport::SplitsLegal);
    QStringList expected;
    // The picked times are cumulative ones and stand side by side from F(0) on, with no gaps for
    // the rows passed over.
    for (int n : c.picked)
        expected << t(splitTime(n));
    if (c.picked.isEmpty()) {
        // The row is stored with its key alone.
        EXPECT_EQ(count(reportsDb(), QStringLiteral("RSPLITS")), 1) << c.what;
        EXPECT_EQ(rowOf(key), QStringList()) << c.what;
    } else {
        EXPECT_EQ(rowOf(key), expected) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegalSplitsTest,
    ::testing::Values(LegalCase{"Y 500 free by 50", 10, 50, "Y", 1, 500, {1, 2, 4, 10}},
                      LegalCase{"L 400 IM by 50", 8, 50, "L", 5, 400, {1, 2}},
                      LegalCase{"L 200 IM by 50", 4, 50, "L", 5, 200, {1}},
                      LegalCase{"L 1500 free by 100", 15, 100, "L", 1, 1500, {2, 4, 8, 15}},
                      LegalCase{"L 400 IM by 100", 4, 100, "L", 5, 400, {}},
                      LegalCase{"S 1000 free by 50", 20, 50, "S", 1, 1000, {1, 2, 4, 8, 16}},
                      LegalCase{"Y 1000 free by 50", 20, 50, "Y", 1, 1000, {1, 2, 4, 10, 20}},
                      // Splits every 25: the marks 50, 100 and 200, not the rows 1, 2 and 4.
                      LegalCase{"Y 200 free by 25", 8, 25, "Y", 1, 200, {2, 4, 8}},
                      LegalCase{"S 100 back by 25", 4, 25, "S", 2, 100, {2, 4}},
                      // Splits every 100 in a short-course pool: 100, 200, 400 and 800.
                      LegalCase{"S 800 free by 100", 8, 100, "S", 1, 800, {1, 2, 4, 8}},
                      // Unknown split distance: the usual distance of the course.
                      LegalCase{"Y 200 free, distance not kept", 4, 0, "Y", 1, 200, {1, 2, 4}},
                      LegalCase{"L 800 free, distance not kept", 8, 0, "L", 1, 800, {2, 4, 8}}));

TEST_F(SplitsTest, ASplitTooLongForItsColumnGoesToTheErrorExit) {
    const qint32 key = addResult(0);
    addRow(userDb(), QStringLiteral("SPLITS"), {{"SplitID", key}, {"SplitIndex", 1}, {"Split", 3000}});
    addRow(userDb(), QStringLiteral("SPLITS"),
           {{"SplitID", key}, {"SplitIndex", 2}, {"Split", 600000}}); // 100:00.00
    // The answer must be queued before the call that raises the message. Ignore carries on after
    // the failed column, so the row is stored with its first split; 100:00.00 has nine characters
    // where the other times have eight.
    script().answer(MsgResult::Ignore);
    add(key, 50, "Y", 1, 100, basReport::SplitsCumulative);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().last().text.contains(QStringLiteral("basReport.AddSplitsToReport")));
    EXPECT_EQ(rowOf(key), QStringList{"   30.00"});

    // Leaving stores nothing.
    reportsDb().execute(QStringLiteral("DELETE FROM RSPLITS"));
    script().clear();
    script().answer(MsgResult::Abort);
    add(key, 50, "Y", 1, 100, basReport::SplitsCumulative);
    EXPECT_EQ(count(reportsDb(), QStringLiteral("RSPLITS")), 0);
}

} // namespace
