/*
 * Checks the values a workout report starts with: the span of the stored workouts and the dates
 * proposed from it, the distance used for paces, and the list of owners with their saved ticks.
 * Each test writes headers, start parameters, or athletes and a selection file, then reads them
 * back through the loader.
 */
#include "LogbookFixture.h"

#include "core/schema/UserTables.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "core/workouts/reports/WorkoutReportSetup.h"

#include <QDir>
#include <QFile>

using namespace kvr;
using namespace kvr::basDKReports;

namespace {

class WorkoutReportSetupTest : public LogbookFixture {
protected:
    void SetUp() override {
        LogbookFixture::SetUp();
        // The tables are made anew for each test, so the owner list below holds just the two
        // athletes inserted there and the generic owner.
        for (const db::TableDef& def : {basDKUtil::energyTableDef(), basDKUtil::strokeCategoryTableDef(),
                                        basDKUtil::workCategoryTableDef(), schema::athleteTableDef()})
            freshTable(def);
    }
};

TEST_F(WorkoutReportSetupTest, SpanOfTheWorkoutsComparesNumbersAndDatesAsValues) {
    WorkoutSpan none = LoadWorkoutSpan(*m_db);
    EXPECT_EQ(none.count, 0);
    EXPECT_FALSE(none.firstDate.isValid());
    EXPECT_FALSE(none.lastDate.isValid());
    // Without workouts there is no span to propose, so the day passed in serves as both start and
    // end.
    const LogbookSetup empty = LoadLogbookSetup(*m_db, session(), QDate(2026, 7, 4));
    EXPECT_EQ(empty.startDate, QDate(2026, 7, 4));
    EXPECT_EQ(empty.endDate, QDate(2026, 7, 4));

    // Numbers 9 and 10 (as text "10" would sort first), dates across a year end, added out of order.
    head({.wkPtr = 1, .wkNum = 10, .date = QDate(2026, 1, 5)});
    head({.wkPtr = 2, .wkNum = 9, .date = QDate(2025, 12, 29)});
    head({.wkPtr = 3, .wkNum = 120, .date = QDate(2026, 11, 2), .group = "12"});
    head({.wkPtr = 4, .wkNum = 11, .date = QDate(2025, 2, 1), .group = "7"});
    const WorkoutSpan span = LoadWorkoutSpan(*m_db);
    EXPECT_EQ(span.count, 4);
    // The first number and the first date come from different workouts: number 9 is from December
    // 2025, but the earliest date, February 1, belongs to number 11. Each end of the span is
    // looked up on its own.
    EXPECT_EQ(span.firstNumber, "9");
    EXPECT_EQ(span.lastNumber, "120");
    EXPECT_EQ(span.firstDate, QDate(2025, 2, 1));
    EXPECT_EQ(span.lastDate, QDate(2026, 11, 2));
    const LogbookSetup setup = LoadLogbookSetup(*m_db, session(), QDate(2026, 7, 4));
    EXPECT_EQ(setup.startDate, QDate(2025, 2, 1));
    EXPECT_EQ(setup.endDate, QDate(2026, 11, 2));
}

// The fourth start parameter is the base interval flag: 1 means 100, anything else 50.
TEST_F(WorkoutReportSetupTest, PaceDistanceFollowsTheBaseInterval) {
    const struct {
        const char* base;
        int pace;
    } cases[] = {{"0", 50}, {"1", 100}, {"2", 50}};
    for (const auto& c : cases) {
        QStringList p;
        // The stored parameters are loaded first so that saving changes just the fourth and keeps
        // the rest.
        basDKUtil::LoadStartParams(session(), p);
        p[3] = QString::fromLatin1(c.base);
        ASSERT_TRUE(basDKUtil::SaveStartParams(session(), p));
        EXPECT_EQ(LoadLogbookSetup(*m_db, session()).paceDistance, c.pace) << c.base;
    }
}

TEST_F(WorkoutReportSetupTest, ReportUsersPutTheGenericOwnerFirstAndTickTheLogbookSelection) {
    m_db->execute(QStringLiteral("INSERT INTO ATHLETE (Athlete, First, Last) VALUES (4, 'Ann', 'Lee'), (9, 'Bo', 'Ray')"));
    QDir().mkpath(session().gDataDir);
    const QString path = session().gDataDir + QStringLiteral("/swim-DK-GroupSelLogbook.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One group code per line; here athlete 9 and the generic owner are ticked. The file must be
    // closed before loading, as QFile may still hold the text in its buffer.
    f.write("9\r\n---\r\n");
    f.close();
    // Another database's selection is not read.
    QFile other(session().gDataDir + QStringLiteral("/other-DK-GroupSelLogbook.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // Athlete 4 is listed only in this file, so a tick on Ann Lee would mean that the wrong file
    // was read.
    other.write("4\r\n");
    other.close();

    XArrayObject users;
    EXPECT_EQ(LoadReportUsers(*m_db, session(), users), path);
    ASSERT_EQ(users.upperBound(XArray::Rows), 3);
    QStringList rows;
    // Each row is put together as tick|code|name, so one comparison covers all three columns.
    for (int i = 1; i <= 3; ++i)
        rows << QStringLiteral("%1|%2|%3").arg(users.value(i, 0).toBool()).arg(users.value(i, 1).toString(),
                                                                             users.value(i, 2).toString());
    EXPECT_EQ(rows.value(0), "1|---|Generic");
    // Only the generic owner's place at the top is fixed. The others are sorted here, so the test
    // does not depend on the order in which they are loaded.
    rows.removeFirst();
    rows.sort();
    EXPECT_EQ(rows, QStringList({"0|4|Ann Lee", "1|9|Bo Ray"}));
}

} // namespace
