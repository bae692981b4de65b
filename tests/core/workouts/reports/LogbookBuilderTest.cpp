/*
 * Seeds three workouts in March 2026 and checks that BuildLogbook turns a LogbookRequest into the
 * right rows, order and messages. The tests that build start from the request made in SetUp,
 * change a few of its fields and compare the rows that come back; a build with nothing to show
 * returns a message and no rows. The last two tests need no workouts: they check MakeWorkRow and
 * the small helpers for page length, database location and generic owner.
 */
#include "LogbookFixture.h"

#include "core/workouts/engine/GroupSelection.h"
#include "core/workouts/reports/LogbookBuilder.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "core/workouts/engine/WorkoutNotes.h"

using namespace kvr;
using namespace kvr::basDKReports;

namespace {

// Workout numbers differ from their keys, and date order (3, 5, 4) differs from number order (3,
// 4, 5), so a mix-up of key, number or date shows in the titles. Workout #4 gets no lines on
// purpose.
class LogbookBuilderTest : public LogbookFixture {
protected:
    void SetUp() override {
        // The base class comes first because head() and add() write to the test database.
        LogbookFixture::SetUp();
        head({.wkPtr = 1, .wkNum = 3, .date = QDate(2026, 3, 2), .group = "0"});
        // Start times are minutes after midnight: 420 is 7:00 AM, as the default 965 is 4:05 PM.
        head({.wkPtr = 2, .wkNum = 5, .date = QDate(2026, 3, 2), .group = "12", .start = 420});
        head({.wkPtr = 3, .wkNum = 4, .date = QDate(2026, 3, 9), .group = "12"});
        add(1, {.line = 1, .reps = 4, .dist = 100, .interval = 90, .energy = 2});
        add(2, {.line = 1, .reps = 8, .dist = 50, .interval = 60, .energy = 1});
        session().gDKUsers = {{"0", "Unknown", 5}, {"---", "Generic", 5}, {"12", "Ann Lee", 5}};
        request.startDate = QDate(2026, 3, 1);
        request.endDate = QDate(2026, 3, 31);
        request.startNumber = 1;
        request.endNumber = 99;
        // Rows 1 to 2, columns 0 to 2: tick, group code, name. The generic owner is listed as
        // "---" although its workouts are stored under "0".
        request.users = XArray(1, 2, 0, 2);
        request.users.setValue(1, 0, false);
        request.users.setValue(1, 1, QStringLiteral("---"));
        request.users.setValue(1, 2, QStringLiteral("Generic"));
        request.users.setValue(2, 0, false);
        request.users.setValue(2, 1, QStringLiteral("12"));
        request.users.setValue(2, 2, QStringLiteral("Ann Lee"));
    }
    // One number for each workout, taken from its bold "Workout #" row, in the order of the rows.
    static QList<qint32> events(const LogbookBuild& b) {
        QList<qint32> out;
        for (const WorkRow& r : b.rows)
            if (r.itemType == QLatin1String("B") && r.text.startsWith(QLatin1String("Workout #"))) out << r.eventChange;
        return out;
    }
    // Cuts the second word out of the heading: "Workout #3 - Monday, ..." gives "#3".
    static QStringList titles(const LogbookBuild& b) {
        QStringList out;
        for (const WorkRow& r : b.rows)
            if (r.text.startsWith(QLatin1String("Workout #"))) out << r.text.section(QLatin1Char(' '), 1, 1);
        return out;
    }
    LogbookRequest request;
};

TEST_F(LogbookBuilderTest, OrderAndRangeByDateAndByNumber) {
    LogbookBuild b = BuildLogbook(*m_db, session(), request);
    EXPECT_EQ(b.message, "");
    // Same day: the generic owner "0" sorts before "12"; then the later day.
    EXPECT_EQ(titles(b), (QStringList{"#3", "#5", "#4"}));
    // The event number counts workouts in printed order; it is not the workout number, which runs
    // 3, 5, 4 here.
    EXPECT_EQ(events(b), (QList<qint32>{1, 2, 3}));
    // By number, #4 comes before #5 although its date is a week later, and #3 falls outside 4 to
    // 5.
    request.byDate = false;
    request.startNumber = 4;
    request.endNumber = 5;
    b = BuildLogbook(*m_db, session(), request);
    EXPECT_EQ(titles(b), (QStringList{"#4", "#5"}));
}

TEST_F(LogbookBuilderTest, RowsOfAWorkout) {
    // The end date keeps #3 and #5; the tick on row 1 ("---") then keeps only #3, whose stored
    // group is "0".
    request.endDate = QDate(2026, 3, 2);
    request.selectedUsers = true;
    request.users.setValue(1, 0, true);
    const LogbookBuild b = BuildLogbook(*m_db, session(), request);
    ASSERT_EQ(b.workouts, 1);
    // Four heading rows, the column titles, the rule and one set line make at least seven. The
    // ASSERT stops the test before the rows are indexed.
    ASSERT_GE(b.rows.size(), 7);
    EXPECT_EQ(b.rows[0], (WorkRow{"Workout #3 - Monday, 02 March 2026", "B", 1}));
    EXPECT_EQ(b.rows[1], (WorkRow{"Generic", "B", 1}));
    EXPECT_EQ(b.rows[2], (WorkRow{"30 seconds rest between sets", "B", 1}));
    // The spacer row holds one blank, not an empty text, and is the first row that is not a
    // heading.
    EXPECT_EQ(b.rows[3], (WorkRow{" ", "N", 1}));
}

TEST_F(LogbookBuilderTest, SecondWorkoutCarriesEventTwoOnNotesAndAnalysis) {
    // The marker takes the workout's key: key 2 is workout #5, the second one in the range.
    ASSERT_TRUE(basDKUtil::AppendWorkoutNotes(session(), QStringLiteral("Kick hard\r\nThen rest"),
                                              basDKUtil::NotesMarker(2), true));
    request.endDate = QDate(2026, 3, 2);
    request.notes = true;
    request.analysis = true;
    const LogbookBuild b = BuildLogbook(*m_db, session(), request);
    ASSERT_EQ(b.workouts, 2);
    QStringList second;
    // Rows are picked by event number, so notes or analysis rows numbered for the first workout
    // would be missed here and fail the checks below.
    for (const WorkRow& r : b.rows)
        if (r.eventChange == 2) second << r.text;
    EXPECT_TRUE(second.contains("Kick hard"));
    EXPECT_TRUE(second.contains("Then rest"));
    EXPECT_TRUE(std::any_of(second.cbegin(), second.cend(), [](const QString& t) { return t.startsWith("Energy Levels"); }));
    EXPECT_TRUE(std::any_of(second.cbegin(), second.cend(), [](const QString& t) { return t.startsWith("Type of Work"); }));
    EXPECT_EQ(b.rows.last().eventChange, 2);
}

TEST_F(LogbookBuilderTest, WorkoutWithoutLinesGivesFiveRows) {
    // Only #4 falls on this day. Its five rows are three headings, the blank and the message, with
    // no titles, rule or total.
    request.startDate = request.endDate = QDate(2026, 3, 9);
    const LogbookBuild b = BuildLogbook(*m_db, session(), request);
    ASSERT_EQ(b.rows.size(), 5);
    EXPECT_EQ(b.rows[4], (WorkRow{"  No workout sets have been created", "N", 1}));
    EXPECT_EQ(b.rows[2].itemType, "B");
}

TEST_F(LogbookBuilderTest, Refusals) {
    // The dates and numbers are tested before the owners. In the last case March 9 leaves only #4,
    // which belongs to "12", so the range is not empty but the ticked generic owner has nothing in
    // it. In "no number" the range is 6 to 99 and the highest number is 5.
    const struct {
        const char* name;
        std::function<void(LogbookRequest&)> change;
        const char* message;
    } cases[] = {
        // Reversed dates are refused by the run (CheckDateRange); the builder finds nothing in them.
        {"dates reversed", [](LogbookRequest& r) { r.startDate = QDate(2026, 4, 1); },
         "There are no workouts within the selected date range."},
        {"no workout in dates", [](LogbookRequest& r) { r.startDate = QDate(2026, 3, 10); }, "There are no workouts within the selected date range."},
        {"first after end", [](LogbookRequest& r) { r.startDate = QDate(2026, 3, 3); r.endDate = QDate(2026, 3, 8); }, "There are no workouts within the selected date range."},
        {"no number", [](LogbookRequest& r) { r.byDate = false; r.startNumber = 6; }, "There are no workouts within the selected workout number range."},
        {"nobody ticked", [](LogbookRequest& r) { r.selectedUsers = true; }, "There are no Users Selected."},
        {"ticked owns none", [](LogbookRequest& r) { r.selectedUsers = true; r.users.setValue(1, 0, true); r.startDate = QDate(2026, 3, 9); }, "No workouts found with current filter settings."},
    };
    for (const auto& c : cases) {
        // Each case changes its own copy, so no change carries over to the next case.
        LogbookRequest r = request;
        c.change(r);
        const LogbookBuild b = BuildLogbook(*m_db, session(), r);
        EXPECT_EQ(b.message, c.message) << c.name;
        EXPECT_TRUE(b.rows.isEmpty()) << c.name;
    }
}

TEST_F(LogbookBuilderTest, WorkRowsAreCutAt140AndMarkHeadings) {
    const QString longLine(200, QLatin1Char('x'));
    EXPECT_EQ(MakeWorkRow(longLine, 3, 1, 2).text.size(), 140);
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(MakeWorkRow("a", 3, 1, line).itemType, line <= 3 ? "B" : "N");
    EXPECT_EQ(MakeWorkRow("a", 0, 1, 1).itemType, "N");
}

TEST_F(LogbookBuilderTest, ReportRunHelpers) {
    // Sizes 8 to 12 have a page length; the sizes tried on either side, 7 and 14, give 0.
    const struct { int font; int lines; } pages[] = {{8, 65}, {9, 63}, {10, 61}, {11, 59}, {12, 52}, {7, 0}, {14, 0}};
    for (const auto& p : pages)
        EXPECT_EQ(PageLengthForFont(p.font), p.lines) << p.font;
    // Letter case and the direction of the slashes do not matter, but a folder whose name only
    // begins with "Reports" does not count.
    const struct { const char* location; bool reports; } places[] = {
        {"C:\\KVR-E\\Reports\\KVRReports.MDB", true}, {"c:\\kvr-e\\reports\\kvrreports.mdb", true},
        {"PROG/Reports/KVRReports.MDB", true}, {"C:\\KVR-E\\Data\\Family.mdb", false},
        {"C:\\ReportsOld\\x.mdb", false}, {"", false}};
    for (const auto& p : places)
        EXPECT_EQ(ReadsReportsDatabase(QString::fromLatin1(p.location)), p.reports) << p.location;
    EXPECT_TRUE(IsGenericOwner("0"));
    EXPECT_TRUE(IsGenericOwner(" "));
    EXPECT_TRUE(IsGenericOwner("---"));
    EXPECT_FALSE(IsGenericOwner("12"));
    XArray list(1, 1, 0, 2);
    list.setValue(1, 0, true);
    list.setValue(1, 1, QStringLiteral("12"));
    // The generic row goes in at the top, unticked, and moves "12" to row 2 with its tick kept;
    // the selection checks below depend on both.
    EnsureGenericRow(list);
    ASSERT_EQ(list.upperBound(XArray::Rows), 2);
    EXPECT_EQ(list.value(1, 1).toString(), "---");
    // A workout's owner is looked up under its group code: the generic owner under "---".
    EXPECT_EQ(GroupCodeOf("0"), "---");
    EXPECT_EQ(GroupCodeOf(" "), "---");
    EXPECT_EQ(GroupCodeOf(" 12 "), "12");
    EXPECT_FALSE(basDKUtil::IsGroupSelected(list, GroupCodeOf("0")));
    list.setValue(1, 0, true);
    EXPECT_TRUE(basDKUtil::IsGroupSelected(list, GroupCodeOf("0")));
    EXPECT_TRUE(basDKUtil::IsGroupSelected(list, GroupCodeOf(" 12 ")));
    // A second call finds the generic row and adds nothing.
    EnsureGenericRow(list);
    EXPECT_EQ(list.upperBound(XArray::Rows), 2);
}

} // namespace
