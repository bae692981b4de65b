#include "core/calendar/CalendarTestSupport.h"

#include "core/calendar/CalendarPrint.h"
#include "core/session/Options.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "platform_gui/report/ReportPainter.h"
#include "platform_gui/report/ReportRun.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/calendar/frmHealth.h"
#include "ui/calendar/frmJourn.h"
#include "ui/calendar/frmKVREVENT.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>

using namespace kvr;
using calendartest::CalendarTest;

namespace {

// The made-up family of the sample database, Maya current (meets, health, a parents' meeting).
class CalendarSampleTest : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        const QString samplePath = path(QStringLiteral("Sample.mdb"));
        ASSERT_TRUE(basUtil::BuildSampleDatabase(samplePath));
        session().gDB->close();
        session().gDB = db::Database::open(samplePath);
        session().gDBPath = samplePath;
        // The options as opening the database reads them (a row of defaults when it has none).
        basUtil::GetOptions(session());
        session().gDBOpen = true;
        session().gClock12 = true;
        session().gAthlete = 2;
        session().gAthleteName = QStringLiteral("Maya Wrenfield");
        m_folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!m_folder.isEmpty()) QDir().mkpath(m_folder);
    }
    // Writes a picture of the widget when KVR_SCREENSHOTS names a folder.
    void shoot(QWidget& w, const QString& name) {
        if (m_folder.isEmpty()) return;
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
    }
    QString m_folder;
};

TEST_F(CalendarSampleTest, ViewsOfTheSampleFamily) {
    frmCalendar cal(workspace());
    cal.resize(1100, 700);
    EXPECT_EQ(cal.SSYear1->firstMonth(), 9); // StartMonth 8
    cal.SSMonth1->setSelectedDate(QDate(2026, 12, 16));
    cal.activated();
    EXPECT_EQ(cal.model()->mark(QDate(2026, 12, 16)).style, "Multiple");
    EXPECT_EQ(cal.model()->mark(QDate(2026, 12, 4)).style, "Meet");
    EXPECT_EQ(cal.model()->mark(QDate(2026, 12, 6)).style, "Health");
    ASSERT_EQ(cal.SSDay1->entries().size(), 2);
    EXPECT_EQ(cal.SSDay1->entries()[1].text, "Parent meeting - Midwinter Classic volunteers");
    shoot(cal, QStringLiteral("calendar-month"));
    cal.vsIndexYrMon->setCurrentIndex(1);
    shoot(cal, QStringLiteral("calendar-year"));
    cal.vsIndexYrMon->setCurrentIndex(0);
    shoot(*cal.SSDay1, QStringLiteral("calendar-day"));

    frmKVREVENT::Input in;
    in.date = QDate(2026, 12, 6);
    in.CurEvent = calendar::Health;
    in.AddNew = false;
    in.LongEvent = 47;
    in.aStartTime = "6:45 AM";
    in.aEndTime = "7:00 AM";
    in.aComment = "Morning check";
    frmKVREVENT editor(workspace(), in);
    EXPECT_EQ(editor.TextHealth[1]->text(), "59");
    shoot(editor, QStringLiteral("event-editor-health"));
    in.CurEvent = calendar::Meeting;
    in.AddNew = true;
    frmKVREVENT meeting(workspace(), in);
    shoot(meeting, QStringLiteral("event-editor-meeting"));
}

TEST_F(CalendarSampleTest, HealthLogJournalAndPrint) {
    frmHealth log(workspace());
    EXPECT_EQ(log.rows().size(), 7);
    shoot(log, QStringLiteral("health-log"));
    frmKVREVENTHealth healthEditor(workspace(), true, log.rows()[0].id);
    shoot(healthEditor, QStringLiteral("health-editor"));
    frmRptHealth report(workspace());
    shoot(report, QStringLiteral("health-report"));
    frmJourn journal(workspace());
    EXPECT_EQ(journal.rows().size(), 3);
    shoot(journal, QStringLiteral("journal"));
    journal.toolAction(1);
    EXPECT_TRUE(journal.editMode());
    shoot(journal, QStringLiteral("journal-edit"));
    journal.Cancel();

    // The month print as laid out by the report engine: one group per day, the events under it.
    ASSERT_TRUE(calendar::PrintCalendar(userDb(), session(), 2, QStringLiteral("Maya Wrenfield"), QDate(2026, 12, 1)));
    ASSERT_EQ(jobs.size(), 1);
    report::ReportResult result;
    const std::optional<report::Document> doc =
        report::ReportRun::layout(ui::ReportRunner::request(kvr::session(), jobs.last(), ui::ReportOutput()), &result);
    ASSERT_TRUE(doc.has_value()) << result.message.toStdString() << " " << result.detail.toStdString();
    const QStringList texts = doc->texts(0);
    EXPECT_TRUE(texts.contains("Calendar for Maya Wrenfield"));
    EXPECT_TRUE(texts.contains("December 2026"));
    EXPECT_TRUE(texts.contains("Holiday Invitational"));
    if (!m_folder.isEmpty()) {
        const double scale = 110.0 / 1440.0;
        QImage page(int(doc->page.pageWidth() * scale), int(doc->page.pageHeight() * scale), QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(int(110 / 0.0254));
        page.setDotsPerMeterY(int(110 / 0.0254));
        QPainter p(&page);
        report::paintPage(p, *doc, 0);
        p.end();
        EXPECT_TRUE(page.save(QDir(m_folder).filePath("calendar-print.png")));
    }
}

} // namespace
