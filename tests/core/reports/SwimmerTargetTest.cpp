/*
 * Checks that reports and exports act on the swimmer and meet passed to them, not on those current
 * in the workspace. SetUp gives both swimmers results in both meets and a health note each, then
 * makes the other swimmer and his meet current, so a mix-up would find data to show. A table of
 * cases runs each operation and collects text from its output, which must hold the asked name and
 * not the current one. At the end the workspace must still point where SetUp left it.
 */
#include "core/calendar/CalendarTestSupport.h"

#include "core/calendar/CalendarPrint.h"
#include "core/calendar/Health.h"
#include "core/interchange/export/ExportRuns.h"
#include "core/reports/engine/MeetTeamRows.h"
#include "core/reports/engine/ReportText.h"
#include "core/reports/times/MeetReports.h"
#include "core/reports/times/TopTimesReport.h"
#include "core/services/Workspace.h"

#include <functional>

using namespace kvr;

namespace {

// Owen (a) and his meet are current in the workspace; every report and export is asked for Maya (b)
// and her meet, as a window that shows them asks. The output names Maya and her meet only.
class SwimmerTargetTest : public calendartest::CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        addRow(userDb(), QStringLiteral("TEAM"), {{"TCode", "NS"}, {"TName", "NORTHSIDE"}});
        owensMeet = meet(QStringLiteral("Alpha Open"), QDate(2003, 4, 5));
        mayasMeet = meet(QStringLiteral("Beta Open"), QDate(2003, 5, 10));
        // Both swim both meets.
        for (const qint32 m : {owensMeet, mayasMeet}) {
            const qint32 ev = addRow(userDb(), QStringLiteral("MTEVENT"),
                                     {{"Meet", m}, {"MtEv", 1}, {"Distance", 100}, {"Stroke", 1}, {"Sex", "X"},
                                      {"I_R", "I"}, {"Lo_Hi", 1314}},
                                     QStringLiteral("MtEvent"))
                                  .toInt();
            // The two rows differ in swimmer and score alone. Both have rank 1, so a rank limit
            // could not hide a result of the wrong swimmer.
            for (const qint32 who : {a, b})
                addRow(userDb(), QStringLiteral("RESULT"),
                       {{"Meet", m}, {"Athlete", who}, {"MtEvent", ev}, {"Distance", 100}, {"Stroke", 1},
                        {"Score", who == a ? 6100 : 6400}, {"Course", "Y"}, {"NT", 0}, {"I_R", "I"}, {"F_P", "F"},
                        {"Age", 14}, {"Place", 1}, {"Rank", 1}});
        }
        for (const qint32 who : {a, b}) {
            // Both days lie in November 2026, the month printed later, so the date range cannot
            // keep the wrong note out; the swimmer's key has to.
            const QDate day(2026, 11, who == a ? 3 : 4);
            const QString note = who == a ? QStringLiteral("Owen's check") : QStringLiteral("Maya's check");
            health(event(who, day, calendar::Health, "06:30", "07:00", note), who, day, who == a ? 55 : 63);
        }
        // A fatal failure in SetUp makes the framework skip the test body, so the cases do not run
        // with the wrong swimmer current.
        ASSERT_TRUE(workspace.setCurrentSwimmer(a));
        workspace.setCurrentMeet(owensMeet);
    }

    qint32 meet(const QString& name, const QDate& start) {
        return addRow(userDb(), QStringLiteral("MEET"),
                      {{"MName", name}, {"Start", start}, {"End", start}, {"Course", "Y"}}, QStringLiteral("Meet"))
            .toInt();
    }
    QString reportColumn(const char* table, const char* field) {
        return column(reportsDb(), QString::fromLatin1(table), QString::fromLatin1(field)).join(QLatin1Char('|'));
    }

    Workspace workspace{session()};
    qint32 owensMeet = 0, mayasMeet = 0;
};

TEST_F(SwimmerTargetTest, ReportsAndExportsActOnTheSwimmerAndMeetTheyAreGiven) {
    basUtil::SwimmerValues maya;
    maya.key = b;
    maya.name = QStringLiteral("Maya Wrenfield");
    struct Case {
        const char* operation;
        // The functions run later, in the loop, one after another on the same databases. They
        // capture by reference, so the fixture and maya must outlive the table.
        std::function<QString()> run; // what the output shows of swimmer or meet
        const char* target;           // named in it
        const char* current;          // never named in it
    };
    const Case cases[] = {
        {"top times",
         [&] {
             times::TopTimesOptions o;
             o.swimmer = maya;
             o.Course = 0;
             o.TopN = 0;
             // The title takes its name from the options while FIRST comes from the rows found by
             // key, so the joined text checks both ways in which the swimmer is passed.
             const times::TopTimesBuild built = times::BuildTopTimes(userDb(), reportsDb(), session(), o, {});
             return built.titles.titleLine + QLatin1Char('|') + reportColumn("RMEETI", "FIRST");
         },
         "Maya", "Owen"},
        {"meet results",
         [&] {
             times::MeetReportOptions o;
             o.meet = mayasMeet;
             o.athlete = b;
             times::LoadReportTableIndResults(userDb(), reportsDb(), session(), o, times::GetMeetResults(session(), o),
                                              {});
             return reportColumn("RMEETI", "FIRST");
         },
         "Maya", "Owen"},
        {"results export",
         [&] {
             basExp::ResultsExportSettings s;
             s.athlete = b;
             s.folder = path(QStringLiteral("out"));
             // The folder is made before the export is asked to write there. The text checked
             // afterwards is the list of file names, not what the files contain.
             QDir().mkpath(s.folder);
             return basExp::ExportResults(userDb(), session(), s).files.px2.join(QLatin1Char('|'));
         },
         "Maya", "Owen"},
        {"health report",
         [&] {
             health::HealthReport(userDb(), session(), reportRunner(), b, maya.name, {});
             // The name column shows whose report it is and the comment whose notes were read;
             // either could go wrong alone.
             return reportColumn("HEALTH", "NAME") + QLatin1Char('|') + reportColumn("HEALTH", "COMMENT");
         },
         "Maya", "Owen"},
        {"calendar print",
         [&] {
             calendar::PrintCalendar(userDb(), session(), reportRunner(), b, maya.name, QDate(2026, 11, 1));
             return reportColumn("CALENDAR", "Comment") + QLatin1Char('|') + reportColumn("RPTWINRV", "Title");
         },
         "Maya", "Owen"},
        {"meet heading", [&] { return basReport::GetMeetHeaderLine(session(), mayasMeet); }, "Beta", "Alpha"},
        {"meet copy",
         [&] {
             basReport::ReportMeetInfo info;
             basReport::CopyMeetToReports(session(), mayasMeet, info);
             return reportColumn("MEET", "MName");
         },
         "Beta", "Alpha"},
    };
    for (const Case& c : cases) {
        const QString shown = c.run();
        // Names may print in capitals, so case is ignored. For the check that follows this is the
        // stricter reading: "OWEN" counts as a leak too.
        EXPECT_TRUE(shown.contains(QLatin1String(c.target), Qt::CaseInsensitive))
            << c.operation << ": " << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1String(c.current), Qt::CaseInsensitive))
            << c.operation << ": " << shown.toStdString();
    }
    // Nothing of it moved what is current.
    EXPECT_EQ(workspace.currentSwimmer(), a);
    EXPECT_EQ(workspace.currentMeet(), owensMeet);
}

} // namespace
