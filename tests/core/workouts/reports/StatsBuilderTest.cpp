/*
 * Checks the statistics report, which adds up workouts by cycle, a fixed number of days, for each
 * owner. CheckStats tests the request, StatsTitle and StatsSubtitle word the headings, and
 * BuildStats returns the table as text rows. The usual request covers 28 days in 7-day cycles, so
 * a table block has nine rows: titles, rule, four cycles, rule, Total and Average. Row indexes
 * such as [2] for the first cycle rest on that shape. Dates in the rows follow a date order that
 * SetUp sets and TearDown changes back.
 */
#include "LogbookFixture.h"

#include "core/workouts/reports/StatsBuilder.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

#include <QLocale>

using namespace kvr;
using namespace kvr::basDKReports;

namespace {

// Both owners start unticked, and the ticks count only once selectedUsers is set; without it every
// owner with workouts in the range gets a table.
class StatsBuilderTest : public LogbookFixture {
protected:
    void SetUp() override {
        LogbookFixture::SetUp();
        kvrtest::useDateOrder(0); // the dates below are written month first
        request.startDate = QDate(2026, 3, 2); // a Monday
        request.endDate = QDate(2026, 3, 29);  // four weeks
        request.cycleDays = 7;
        request.users = XArray(1, 2, 0, 2);
        request.users.setValue(1, 0, false);
        request.users.setValue(1, 1, QStringLiteral("---"));
        request.users.setValue(1, 2, QStringLiteral("Generic"));
        request.users.setValue(2, 0, false);
        request.users.setValue(2, 1, QStringLiteral("12"));
        request.users.setValue(2, 2, QStringLiteral("Ann Lee"));
    }
    // A workout of one line on a date.
    void workout(int wkPtr, const QDate& date, const Line& line, const char* course = "Y", const char* group = "0") {
        head({.wkPtr = wkPtr, .wkNum = wkPtr, .date = date, .group = group, .course = course});
        add(wkPtr, line);
    }
    static QStringList texts(const StatsBuild& b) {
        QStringList out;
        for (const StatsRow& r : b.rows)
            out << r.text;
        return out;
    }
    void TearDown() override {
        // The date order is set by a free function and not held in the fixture, so it has to be
        // changed back for the tests that follow.
        kvrtest::useDateOrder(-1);
        LogbookFixture::TearDown();
    }
    // A cycle's first day as the rows show it, month first.
    static QString day(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
    StatsRequest request;
};

TEST_F(StatsBuilderTest, CyclesAndChecks) {
    // Both end dates count and a started cycle is a whole one: March 2 to 8 is seven days, one
    // cycle; March 9 is the eighth day and opens a second.
    EXPECT_EQ(StatsCycleCount(QDate(2026, 3, 2), QDate(2026, 3, 8), 7), 1);
    EXPECT_EQ(StatsCycleCount(QDate(2026, 3, 2), QDate(2026, 3, 9), 7), 2);
    // The only workout is on March 3, so a range that starts on March 4 is in order but empty.
    workout(1, QDate(2026, 3, 3), {.reps = 1, .dist = 100});
    // The limits are tried on both sides. With one-day cycles, adding 53 days gives 54 cycles
    // because the first day counts too. A cycle may be longer than the range: 1461 days pass for a
    // range of 28.
    const struct {
        const char* name;
        std::function<void(StatsRequest&)> change;
        const char* message;
    } cases[] = {
        // Reversed dates are refused by the run (CheckDateRange); the check finds nothing in them.
        {"reversed", [](StatsRequest& r) { r.startDate = QDate(2026, 4, 1); },
         "There are no workouts within the selected date range."},
        {"no workouts", [](StatsRequest& r) { r.startDate = QDate(2026, 3, 4); }, "There are no workouts within the selected date range."},
        {"zero days", [](StatsRequest& r) { r.cycleDays = 0; }, "The Days in Cycle must be from 1 to 1461 days."},
        {"1462 days", [](StatsRequest& r) { r.cycleDays = 1462; }, "The Days in Cycle must be from 1 to 1461 days."},
        {"1461 days", [](StatsRequest& r) { r.cycleDays = 1461; }, ""},
        {"54 cycles", [](StatsRequest& r) { r.cycleDays = 1; r.endDate = r.startDate.addDays(53); }, "The number of cycles within the date range is 54 and is not to exceed 53."},
        {"53 cycles", [](StatsRequest& r) { r.cycleDays = 1; r.endDate = r.startDate.addDays(52); }, ""},
    };
    for (const auto& c : cases) {
        StatsRequest r = request;
        c.change(r);
        int cycles = -1;
        EXPECT_EQ(CheckStats(*m_db, r, cycles), QString::fromLatin1(c.message)) << c.name;
    }
}

// The days box takes digits and blanks; the blanks are left out before the number is read.
TEST_F(StatsBuilderTest, DaysTypedInTheBox) {
    // Blanks inside the number go as well, so " 1 4 " reads as 14. An empty box reads as 0, which
    // is below the lowest valid value of 1.
    const struct {
        const char* typed;
        int days;
        bool valid;
    } cases[] = {{"7", 7, true}, {" 1 4 ", 14, true}, {"", 0, false}, {"1461", 1461, true}, {"1462", 1462, false},
                 {"000001", 1, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(CycleDaysOf(QString::fromLatin1(c.typed)), c.days) << c.typed;
        EXPECT_EQ(IsValidCycleDays(CycleDaysOf(QString::fromLatin1(c.typed))), c.valid) << c.typed;
    }
}

TEST_F(StatsBuilderTest, TitlesAndSubtitles) {
    EXPECT_EQ(StatsTitle(StatType::WorkType), "Type of Work Analysis");
    const QString range = QStringLiteral(" - 03/02/2026 Through 03/29/2026");
    EXPECT_EQ(StatsSubtitle(request), "Total Yards Every 7 Days" + range);
    // A cycle of one day is worded "Each Day" instead of "Every 1 Days".
    request.cycleDays = 1;
    request.minutes = true;
    EXPECT_EQ(StatsSubtitle(request), "Total Minutes Each Day" + range);
    // The minutes flag is still set, but distance totals ignore it and stress totals ignore the
    // unit too.
    request.type = StatType::Distance;
    request.yards = false;
    EXPECT_EQ(StatsSubtitle(request), "Total Meters Each Day" + range);
    request.type = StatType::Stress;
    EXPECT_EQ(StatsSubtitle(request), "Stress Totals Each Day" + range);
}

TEST_F(StatsBuilderTest, DistanceTotals) {
    // Two metre workouts of 10 x 100 in cycle 1 (shown in yards), a yards workout in cycle 4.
    workout(1, QDate(2026, 3, 2), {.reps = 10, .dist = 100}, "M");
    workout(2, QDate(2026, 3, 8), {.reps = 10, .dist = 100}, "m");
    workout(3, QDate(2026, 3, 29), {.reps = 4, .dist = 250});
    workout(4, QDate(2026, 3, 30), {.reps = 4, .dist = 250}); // after the range
    request.type = StatType::Distance;
    const StatsBuild b = BuildStats(*m_db, session(), request);
    ASSERT_EQ(b.groups, 1);
    // Metres are added up before rounding: 2,000 m are 2,187.2 yards, while rounding each 1,094
    // first would give 2,188. The average divides by all four cycles, empty ones included: 3,187 /
    // 4 = 796.75, shown as 797.
    const QStringList expected = {
        "       Date        ???",
        "----------- ----------",
        QStringLiteral("%1%2").arg(day(QDate(2026, 3, 2)), 11).arg("2,187", 11),
        QStringLiteral("%1%2").arg(day(QDate(2026, 3, 9)), 11).arg("0", 11),
        QStringLiteral("%1%2").arg(day(QDate(2026, 3, 16)), 11).arg("0", 11),
        QStringLiteral("%1%2").arg(day(QDate(2026, 3, 23)), 11).arg("1,000", 11),
        "----------- ----------",
        "      Total      3,187",
        "    Average        797",
    };
    EXPECT_EQ(texts(b), expected);
    for (const StatsRow& r : b.rows) {
        EXPECT_EQ(r.text.size(), 22);
        EXPECT_EQ(r.groupName, "Generic");
        EXPECT_EQ(r.eventChange, 1);
        // A cycle row is known by the slashes in its date; only those rows are held to "N" here.
        EXPECT_EQ(r.itemType, r.text.contains('/') && !r.text.contains("Date") ? "N" : r.itemType);
    }
    EXPECT_EQ(b.rows.first().seqNo, 1.0f);
    EXPECT_EQ(b.rows.last().seqNo, 9.0f);
    EXPECT_EQ(b.rows[2].itemType, "N");
    EXPECT_EQ(b.rows[7].itemType, "B");
}

TEST_F(StatsBuilderTest, StressMinutesAndEnergyColumns) {
    // Sets the stress of the energy level that the workout below uses, so the expected total does
    // not hang on the default table.
    session().gDKEnergy[3].stress = 6;
    workout(1, QDate(2026, 3, 3), {.reps = 4, .dist = 100, .interval = 90, .energy = 3}, "M");
    request.type = StatType::Stress;
    StatsBuild b = BuildStats(*m_db, session(), request);
    ASSERT_EQ(b.groups, 1);
    EXPECT_EQ(texts(b)[0], "       Date      Total     EN2  %");
    // The share is 26 / 26.4 = 98.5%, shown as 98, so even a lone column can stay below 100.
    EXPECT_EQ(texts(b)[2].mid(11), "         26      26 98"); // 26 of the unrounded 26.4

    // Only the lines go; the header of workout 1 stays, so the new line can be added to it and
    // still falls on March 3.
    m_db->execute(QStringLiteral("DELETE FROM Workout"));
    add(1, {.line = 1, .type = "C", .reps = 2, .dist = 50, .interval = 90, .energy = 1, .circuitLine = 1, .circuitReps = 3});
    request.type = StatType::Energy;
    request.minutes = true;
    b = BuildStats(*m_db, session(), request);
    EXPECT_EQ(texts(b)[0], "       Date    Minutes     REC  %");
    // 3 rounds of 2 repeats at 90 seconds are 540 seconds, 9 minutes. A share of 100 fills its
    // three characters and so touches the number before it.
    EXPECT_EQ(texts(b)[2].mid(11), "          9       9100");
    // The average is 9 / 4 = 2.25, shown as 2, and its share is left blank.
    EXPECT_EQ(texts(b).last(), "    Average          2       2   ");
}

TEST_F(StatsBuilderTest, CodesThatMatchNoEntryGoToTheUnknownColumn) {
    // The three lines add up to 1,000, so each share can be read off its distance. Lines with
    // unknown codes still count in the total.
    workout(1, QDate(2026, 3, 3), {.line = 1, .reps = 1, .dist = 600, .setType = "S", .category = "FR"});
    add(1, {.line = 2, .reps = 1, .dist = 300, .setType = "ZZ", .category = "XX"});
    add(1, {.line = 3, .reps = 1, .dist = 100, .setType = "SK", .category = ""});
    request.type = StatType::Stroke;
    StatsBuild b = BuildStats(*m_db, session(), request);
    // Total, then ??? (the unknown XX and the blank category), then FR.
    EXPECT_EQ(texts(b)[0], "       Date  Total Yds     ???  %      FR  %");
    EXPECT_EQ(texts(b)[2].mid(11), "      1,000     400 40     600 60");
    request.type = StatType::WorkType;
    b = BuildStats(*m_db, session(), request);
    // "ZZ" splits into two unknown letters; "SK" shares 100 between S and K.
    EXPECT_EQ(texts(b)[0], "       Date  Total Yds     ???  %       S  %       K  %");
    // S gets 600 plus half of the 100 marked "SK", which is 650; K gets the other 50.
    EXPECT_EQ(texts(b)[2].mid(11), "      1,000     300 30     650 65      50  5");
}

TEST_F(StatsBuilderTest, WideTablesSplitIntoBlocksAndUsersAreChosen) {
    // Eight printed columns: the total and seven codes.
    session().gDKCategories.clear();
    const char* codes[] = {"A", "B", "C", "D", "E", "F", "G"};
    int line = 0;
    for (const char* c : codes) {
        session().gDKCategories.append({QString::fromLatin1(c), QString::fromLatin1(c), 2});
        if (line == 0)
            workout(1, QDate(2026, 3, 3), {.line = ++line, .reps = 1, .dist = 100, .category = c});
        else
            add(1, {.line = ++line, .reps = 1, .dist = 100, .category = c});
    }
    workout(2, QDate(2026, 3, 4), {.reps = 1, .dist = 50, .category = "A"}, "Y", "12");
    request.type = StatType::Stroke;
    StatsBuild b = BuildStats(*m_db, session(), request);
    ASSERT_EQ(b.groups, 2);
    QStringList names;
    for (const StatsRow& r : b.rows)
        if (names.isEmpty() || names.last() != r.groupName) names << r.groupName;
    // The first block holds the total and codes A to F, the second only G. An owner whose table
    // fits into one block keeps the plain name.
    EXPECT_EQ(names, (QStringList{"Generic - Part 1", "Generic - Part 2", "Ann Lee"}));
    EXPECT_EQ(b.rows.size(), 3 * (4 + 5));
    // The sequence number runs on through blocks and owners, while the event number changes only
    // with the owner: three blocks, but the last event is 2.
    for (int i = 0; i < b.rows.size(); ++i)
        EXPECT_EQ(b.rows[i].seqNo, float(i + 1));
    EXPECT_EQ(b.rows.last().eventChange, 2);
    EXPECT_EQ(texts(b)[9], "       Date       G  %");
    // Index 16 is the Total row of the second block (9 + 7). The share is still taken from the
    // owner's whole total: 100 of 700 is 14%.
    EXPECT_EQ(texts(b)[16], "      Total     100 14");

    request.selectedUsers = true;
    request.users.setValue(2, 0, true);
    b = BuildStats(*m_db, session(), request);
    EXPECT_EQ(b.groups, 1);
    EXPECT_EQ(b.rows.first().groupName, "Ann Lee");
    // Event numbers count the owners that are printed, so Ann Lee is 1 once the generic owner is
    // left out.
    EXPECT_EQ(b.rows.first().eventChange, 1);
    // Both workouts lie before March 5. BuildStats reports this with its filter message, while
    // CheckStats has a message about the date range.
    request.startDate = QDate(2026, 3, 5);
    b = BuildStats(*m_db, session(), request);
    EXPECT_EQ(b.message, "No workouts found with current filter settings.");
}

TEST_F(StatsBuilderTest, WideNumbersAreNotCut) {
    workout(1, QDate(2026, 3, 3), {.reps = 1000, .dist = 1500, .category = "FR"});
    request.type = StatType::Stroke;
    const StatsBuild b = BuildStats(*m_db, session(), request);
    // 1,500,000 takes nine characters in a column of eight, so the row grows by one character and
    // no digit is lost.
    EXPECT_EQ(texts(b)[2].mid(11), "  1,500,0001,500,000100");
}

} // namespace
