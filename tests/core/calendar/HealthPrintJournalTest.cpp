/*
 * Checks health records, the printed calendar and the journal against real user and reports
 * databases built fresh by the fixture. Tests write rows through the fixture's helpers, call the
 * core functions, then read back the tables, the message texts and the recorded report jobs.
 * Printing goes from the user database through a work table in the reports database to one entry
 * in jobs. Since jobs and the message script build up during a test, a test that prints repeatedly
 * clears them between cases so its counts start at zero.
 */
#include "core/calendar/CalendarTestSupport.h"

#include "core/calendar/CalendarPrint.h"
#include "core/calendar/Health.h"
#include "core/calendar/Journal.h"
#include "core/schema/ReportTables.h"

#include <QFileInfo>
#include <functional>

using namespace kvr;
using calendartest::CalendarTest;
using kvrtest::script;

namespace {
// The print tests count rows per day, so the month's length matters: November has 30 days.
const QDate kNov1(2026, 11, 1);
}

// Starts each test with four health records, three for Owen (a) and one for Maya (b), each with
// its own heart rate so that a rate alone identifies a record.
class HealthTest : public CalendarTest {
protected:
    void SetUp() override {
        // Must come first: it fills a and b, which the list below copies by value.
        CalendarTest::SetUp();
        // Owen: three records, Maya: one on the same day and time as Owen's first.
        const QList<std::tuple<qint32, QDate, QString, double>> records = {
            {a, kNov1.addDays(14), "06:30", 53}, {a, kNov1, "06:45", 56}, {a, kNov1, "06:30", 55},
            {b, kNov1, "06:30", 63}};
        // Owen's records go in latest first (53, 56, 55), so a listing in date and time order
        // cannot come from insertion order alone.
        for (const auto& [who, date, start, hr] : records) {
            const qint32 id = event(who, date, calendar::Health, start, "07:00", "Morning check");
            // The health row takes the key of its calendar row; this shared ID ties the two
            // together, and the delete test looks for both rows by it.
            health(id, who, date, hr, 8.0, 148.5, 7);
        }
    }
    // Keeps the order of the list, so one comparison checks both which records came back and their
    // sequence. The heart rate is the first of a row's values.
    QList<double> heartRates(const QList<health::HealthRow>& list) {
        QList<double> out;
        for (const auto& r : list) out << r.values[0].toDouble();
        return out;
    }
};

TEST_F(HealthTest, LogListsTheSwimmersRecordsInOrderWithinBounds) {
    // By date, then start time: November 1 at 06:30 (55), the same day at 06:45 (56), then
    // November 15 (53).
    EXPECT_EQ(heartRates(health::healthRows(userDb(), a)), (QList<double>{55, 56, 53}));
    // Both bounds are inclusive: with November 15 as first and last day, that day's record is
    // still listed.
    EXPECT_EQ(heartRates(health::healthRows(userDb(), a, kNov1.addDays(14), kNov1.addDays(14))), (QList<double>{53}));
    EXPECT_EQ(heartRates(health::healthRows(userDb(), a, kNov1.addDays(1))), (QList<double>{53}));
    // A lower bound later than the upper one gives an empty list, not an error.
    EXPECT_TRUE(health::healthRows(userDb(), a, kNov1.addDays(20), kNov1).isEmpty());
    EXPECT_EQ(heartRates(health::healthRows(userDb(), b)), (QList<double>{63}));
}

TEST_F(HealthTest, DuplicateIsPerSwimmerAndExcludesTheRecordItself) {
    // Maya's record at Owen's time does not block Owen; Owen's own does.
    calendar::EventInput in;
    in.type = calendar::Health;
    in.date = kNov1.addDays(7);
    in.startText = "6:30";
    in.endText = "6:45";
    const qint32 mayas = event(b, in.date, calendar::Health, "06:30", "06:45");
    health(mayas, b, in.date, 60);
    EXPECT_TRUE(calendar::saveEvent(userDb(), a, in).ok);
    // The save just above stored Owen's record for this day and time, so the identical input is
    // now refused.
    EXPECT_FALSE(calendar::saveEvent(userDb(), a, in).ok);
    const qint32 first = health::healthRows(userDb(), a).first().id;
    calendar::EventInput same;
    // Edits the existing record instead of adding one. It keeps its 6:30 start, so the duplicate
    // check would refuse the change if it counted the record being edited.
    same.addNew = false;
    same.id = first;
    same.type = calendar::Health;
    same.startText = "6:30";
    same.endText = "7:00";
    same.health = {"54", "8", "148", "7"};
    EXPECT_TRUE(calendar::saveEvent(userDb(), a, same).ok);
    EXPECT_DOUBLE_EQ(health::healthRow(userDb(), first)->values[0].toDouble(), 54.0);
}

TEST_F(HealthTest, DeleteRemovesBothRows) {
    const qint32 id = health::healthRows(userDb(), a).first().id;
    const auto row = health::healthRow(userDb(), id);
    ASSERT_TRUE(row);
    EXPECT_TRUE(health::deleteQuestion(*row).startsWith("Warning: This operation is not reversible.\r\r"
                                                         "Do you still want to delete the Health record for:\rDate: "));
    health::deleteHealth(userDb(), id);
    EXPECT_EQ(rows("tblHealth", QString("ID = %1").arg(id)), 0);
    EXPECT_EQ(rows("tblEvents", QString("ID = %1").arg(id)), 0);
    // Four records less one: the other two of Owen's and Maya's must survive.
    EXPECT_EQ(rows("tblHealth"), 3);
}

// Each case replaces the rows of the one before in HEALTH. Order 1 reverses only the dates:
// November 15 comes first, but within November 1 the 06:30 record still precedes the 06:45 one.
TEST_F(HealthTest, ReportFillsHealthInOrderAndTitles) {
    struct Case {
        int order;
        QDate since, until;
        QString title;
        QStringList starts;
        QString formula;
    } cases[] = {
        {1, {}, {}, "Health (by Dates Descending)", {"06:30AM", "06:30AM", "06:45AM"}, "-{HEALTH.DATE}"},
        {2, {}, {}, "Health (by  Date Ascending)", {"06:30AM", "06:45AM", "06:30AM"}, "+{HEALTH.DATE}"},
        {2, kNov1, kNov1, "Health (by  Date Ascending)  Since: s  Until: u", {"06:30AM", "06:45AM"}, "+{HEALTH.DATE}"},
    };
    for (const Case& c : cases) {
        jobs.clear();
        // The texts "s" and "u" are passed in every case, yet reach the title only in the third,
        // where the dates are set: the dates decide whether a bound is named.
        health::ReportSelection sel{c.order, c.since, c.until, "s", "u"};
        EXPECT_EQ(health::reportTitle(sel), c.title);
        ASSERT_TRUE(health::HealthReport(userDb(), session(), reportRunner(), a, "Owen Wrenfield", sel));
        EXPECT_EQ(column(reportsDb(), "HEALTH", "STARTTIME"), c.starts);
        EXPECT_EQ(column(reportsDb(), "HEALTH", "NAME").first(), "Owen Wrenfield");
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_TRUE(jobs[0].ReportFile.endsWith("Reports/KVRHealth.RPT"));
        EXPECT_EQ(jobs[0].settings.sortFields, QStringList{c.formula});
        // Formulas set for one report must not remain in the session, where the next report would
        // find them; the same is required below when nothing is printed.
        EXPECT_TRUE(session().gReportFormulas.isEmpty());
        EXPECT_EQ(column(reportsDb(), "RPTWINRV", "Title").first(), c.title);
    }
    // No records: the message, HEALTH unchanged, nothing run.
    jobs.clear();
    script().clear();
    health::ReportSelection none{1, QDate(2030, 1, 1), {}, "1/1/2030", {}};
    EXPECT_FALSE(health::HealthReport(userDb(), session(), reportRunner(), a, "Owen Wrenfield", none));
    EXPECT_EQ(script().messages(), QStringList{"No Health Records for current selection criteria."});
    // The two rows are those of the last case above, limited to November 1. An empty selection
    // must leave them in place.
    EXPECT_EQ(count(reportsDb(), "HEALTH"), 2);
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_TRUE(session().gReportFormulas.isEmpty());
}

// The calendar print and the health report, their work table and the report header dropped by
// another program: each is made again, filled, and the report runs without a word.
TEST_F(HealthTest, ThePrintsMakeTheirDroppedWorkTablesAgain) {
    // The print is held as a function so that it runs only after the loop has dropped the tables.
    struct Case {
        QString table;
        std::function<bool()> print;
        qint64 rows;
    };
    // The calendar has one row per event and one per day without events: 30 days, less the two
    // with records, plus Owen's three records gives 31. Maya's record adds none. The health report
    // has just the three records.
    const Case cases[] = {
        {"CALENDAR",
         [&] { return calendar::PrintCalendar(userDb(), session(), reportRunner(), a, "Owen Wrenfield", kNov1); }, 31},
        {"HEALTH",
         [&] {
             return health::HealthReport(userDb(), session(), reportRunner(), a, "Owen Wrenfield",
                                         {1, {}, {}, "s", "u"});
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        jobs.clear();
        script().clear();
        // RPTWINRV holds the report title and is used by both prints, so it is dropped anew for
        // each case.
        for (const QString& table : {c.table, QStringLiteral("RPTWINRV")})
            reportsDb().execute(QStringLiteral("DROP TABLE ") + table);
        ASSERT_TRUE(c.print()) << script().messages().join('|').toStdString();
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
        EXPECT_EQ(count(reportsDb(), c.table), c.rows);
        EXPECT_TRUE(reportsDb().tableExists(QStringLiteral("RPTWINRV")));
        EXPECT_EQ(jobs.size(), 1);
        // The file is no longer the one the start found complete: the next start reads its tables.
        EXPECT_FALSE(QFileInfo::exists(schema::reportsDatabasePath() + QStringLiteral(".checked")));
    }
}

TEST_F(CalendarTest, CalendarPrintRowsPerDayAndEvent) {
    const QDate feb(2026, 2, 10);
    // February 2026 has no events yet: 28 rows.
    QList<calendar::PrintRow> rowsOf = calendar::calendarPrintRows(userDb(), a, feb);
    EXPECT_EQ(rowsOf.size(), 28);
    for (const auto& r : rowsOf) EXPECT_TRUE(r.type.isEmpty() && r.comment.isEmpty() && !r.startTime);

    const QDate d(2026, 12, 7);
    // Entered out of time order on purpose; the rows of the day are expected at 05:30, 06:30 and
    // 09:00.
    event(a, d, 5, "09:00", "09:15", "Goggles");
    event(a, d, 0, "05:30", "07:00", "Morning practice");
    event(a, d, 6, "06:30", "06:45");
    // For a meet the first argument is the meet's key, not a swimmer's, so 99 matches neither a
    // nor b. The meet must still appear in Owen's calendar.
    event(99, d.addDays(3), 2, "07:00", "17:00", "Holiday Invitational"); // a meet
    event(b, d.addDays(4), 5, "09:00", "09:15", "Maya's note");
    event(a, d.addMonths(1), 5, "09:00", "09:15", "Next month");
    rowsOf = calendar::calendarPrintRows(userDb(), a, d);
    // December 7 has three rows instead of one, which adds two to the 31 days. The meet takes the
    // place of its day's blank row, Maya's note leaves its day blank, and the January event is
    // outside the month.
    EXPECT_EQ(rowsOf.size(), 31 + 2);
    const QList<calendar::PrintRow> day = [&] {
        QList<calendar::PrintRow> out;
        for (const auto& r : rowsOf)
            if (r.date == d) out << r;
        return out;
    }();
    ASSERT_EQ(day.size(), 3);
    EXPECT_EQ(day[0].type, "");
    // Of these three rows only the practice, type 0, carries a start text; the health record and
    // the note leave it empty although both have a start time stored.
    EXPECT_EQ(day[0].start, "5:30:00 AM");
    EXPECT_EQ(day[1].type, "Health");
    EXPECT_TRUE(day[1].start.isEmpty());
    EXPECT_EQ(day[2].comment, "Goggles");
    EXPECT_TRUE(day[2].start.isEmpty());
    bool meet = false, mayas = false;
    for (const auto& r : rowsOf) {
        meet |= r.type == "Meet";
        mayas |= r.comment == "Maya's note";
    }
    EXPECT_TRUE(meet);
    EXPECT_FALSE(mayas);

    ASSERT_TRUE(calendar::PrintCalendar(userDb(), session(), reportRunner(), a, "Owen Wrenfield", d));
    EXPECT_EQ(count(reportsDb(), "CALENDAR"), 33);
    EXPECT_EQ(column(reportsDb(), "RPTWINRV", "Title").first(), "Calendar for Owen Wrenfield");
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].ReportFile.endsWith("Reports/KVRCalendar.RPT"));
    EXPECT_TRUE(session().gReportFormulas.isEmpty());
}

// Clicking the column already sorted by flips its direction, and changing to another column starts
// ascending. The initial sort is already JDate, so the first click on column 0 gives descending.
// Column 2 changes neither the sort nor the mark.
TEST_F(CalendarTest, JournalSortSaveAndDelete) {
    journal::JournalSort sort;
    EXPECT_EQ(sort.text, "JDate");
    EXPECT_EQ(sort.marked, -1);
    struct Click {
        int column;
        QString text;
        int marked;
    } clicks[] = {{0, "JDate DESC", 0}, {0, "JDate", 0}, {0, "JDate DESC", 0}, {2, "JDate DESC", 0},
                  {1, "Subject", 1},    {0, "JDate", 0}};
    for (const Click& c : clicks) {
        sort.click(c.column);
        EXPECT_EQ(sort.text, c.text);
        EXPECT_EQ(sort.marked, c.marked);
    }

    struct Save {
        QDate date;
        QString subject, comment, message;
    } saves[] = {{QDate(2026, 2, 22), "  Regionals  ", "  Fast swims ", ""},
                 {QDate(2026, 7, 26), "Long course", "Sunny", ""},
                 {QDate(2026, 1, 2), "   ", "x", "You must enter a subject for this Journal Entry"},
                 {QDate(), "Subject", "x", "You must select a date for this Journal Entry"}};
    // Key 0 adds an entry, and an empty return means it was saved. Subject and comment are
    // trimmed, so a subject of spaces counts as missing.
    for (const Save& s : saves) EXPECT_EQ(journal::saveEntry(userDb(), 0, s.date, s.subject, s.comment), s.message);
    QList<journal::Entry> list = journal::entries(userDb(), journal::JournalSort{});
    // The two refused saves must have written nothing.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].subject, "Regionals");
    EXPECT_EQ(list[0].comment, "Fast swims");
    journal::JournalSort desc;
    // One click turns the default into descending dates, so the July entry comes before the
    // February one.
    desc.click(0);
    EXPECT_EQ(journal::entries(userDb(), desc)[0].subject, "Long course");
    // A change rewrites the row in place.
    EXPECT_EQ(journal::saveEntry(userDb(), list[0].key, list[0].date, "Regional Champs", "Best meet"), "");
    EXPECT_EQ(journal::entries(userDb(), journal::JournalSort{})[0].subject, "Regional Champs");
    EXPECT_TRUE(journal::deleteQuestion(list[1]).startsWith(
        "Warning: This action will remove the selected Jounal Entry\r\rDo you still want to remove: \r"));
    journal::deleteEntry(userDb(), list[1].key);
    EXPECT_EQ(journal::entries(userDb(), journal::JournalSort{}).size(), 1);
}
