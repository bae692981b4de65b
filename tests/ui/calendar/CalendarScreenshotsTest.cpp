/*
 * Walks through the calendar, the health log, the journal and their editors on the demo database
 * and checks known dates, counts and texts there. Report jobs are recorded by the fixture instead
 * of being left to the usual runner; the month print is laid out from the recorded job and
 * searched for its texts. When KVR_SCREENSHOTS names a folder, the same run also saves a picture
 * of each step as a PNG file; without it the checks run alone.
 */
#include "ui/calendar/CalendarWindowTest.h"
#include "support/PageItems.h"

#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform_gui/report/ReportPainter.h"
#include "platform_gui/report/ReportRun.h"
#include "ui/calendar/CalendarViews.h"
#include "ui/calendar/DayView.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace kvr;
using kvrtest::script;

namespace {

// The made-up family of the demo database, Maya current (meets, health, a parents' meeting), its
// windows opened from the menus. KVR_SCREENSHOTS=<folder> keeps pictures of them there.
class CalendarSampleTest : public kvrtest::CalendarWindowTest {
protected:
    // The swimmer is looked up by name because her number is up to the demo database. If she is
    // not found the ASSERT fails, and the test body is then not run. The script is cleared last,
    // so a test starts with no messages from the set-up.
    void SetUp() override {
        CalendarWindowTest::SetUp();
        openDemo();
        session().gClock12 = true;
        const QVariant maya = workspace().database().scalar(
            QStringLiteral("SELECT Athlete FROM ATHLETE WHERE First = 'Maya' AND Last = 'Wrenfield'"));
        ASSERT_FALSE(maya.isNull());
        chooseSwimmer(maya.toInt());
        // The handler records the job and answers true, as if the report had run; the print check
        // reads the job from this list.
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return true;
        });
        m_folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (!m_folder.isEmpty()) QDir().mkpath(m_folder);
        script().clear();
    }
    void TearDown() override {
        // The report handler captures this fixture, so it is taken back before the fixture goes
        // away.
        runReportsWith({});
        CalendarWindowTest::TearDown();
    }
    // Writes a picture of the widget when KVR_SCREENSHOTS names a folder.
    void shoot(QWidget* w, const QString& name) {
        // Without a folder the call does nothing, not even wait for the window to settle.
        if (m_folder.isEmpty()) return;
        settle();
        EXPECT_TRUE(w->grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
    }
    QString m_folder;
    QList<basReport::ReportJob> jobs;
};

TEST_F(CalendarSampleTest, ViewsOfTheSampleFamily) {
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    // The widget around the calendar is resized, which gives the pictures the same size from run
    // to run.
    cal->parentWidget()->resize(1100, 700);
    // The swimming year begins in the month after StartMonth, so 8 makes September the first month
    // shown.
    EXPECT_EQ(firstMonthShown(cal), 9); // StartMonth 8
    keyToDay(cal, QDate(2026, 12, 16));
    auto* marks = find<CalendarModel>(cal, QString());
    EXPECT_EQ(marks->mark(QDate(2026, 12, 16)).style, "Multiple");
    EXPECT_EQ(marks->mark(QDate(2026, 12, 4)).style, "Meet");
    EXPECT_EQ(marks->mark(QDate(2026, 12, 6)).style, "Health");
    auto* day = find<DayView>(cal, "SSDay1");
    ASSERT_EQ(day->entries().size(), 2);
    EXPECT_EQ(day->entries()[1].text, "Parent meeting - Midwinter Classic volunteers");
    shoot(cal, QStringLiteral("calendar-month"));
    key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(find<QTabWidget>(cal, "vsIndexYrMon")->currentIndex(), 1);
    shoot(cal, QStringLiteral("calendar-year"));
    key(Qt::Key_M, Qt::AltModifier);
    shoot(day, QStringLiteral("calendar-day"));

    // The health check of Dec 6 in its editor, from the day view.
    keyToDay(cal, QDate(2026, 12, 6));
    // The health entry is found by its type, not by its place in the day; -1 stays when the day
    // has none.
    int health = -1;
    for (int i = 0; i < day->entries().size(); ++i)
        if (day->entries()[i].type == calendar::Health) health = i;
    ASSERT_GE(health, 0);
    // The click selects the entry and gives the day view the keyboard, which the Return below
    // needs to open the editor.
    QTest::mouseClick(day, Qt::LeftButton, Qt::NoModifier, day->entryRect(health).center());
    settle();
    inModalWindow(QStringLiteral("frmKVREVENT"), [] { key(Qt::Key_Return); }, [this](QWidget* editor) {
        EXPECT_EQ(find<QLineEdit>(editor, "TextHealth(1)")->text(), "59");
        shoot(editor, QStringLiteral("event-editor-health"));
    });
    // The items of the Add menu are named by event type, so the enumerator completes the name.
    inModalWindow(QStringLiteral("frmKVREVENT"),
            [cal] { find<QAction>(cal, QStringLiteral("mnuAdd(%1)").arg(calendar::Meeting))->trigger(); },
            [this](QWidget* editor) { shoot(editor, QStringLiteral("event-editor-meeting")); });
}

TEST_F(CalendarSampleTest, HealthLogJournalAndPrint) {
    inModalWindow(QStringLiteral("frmHealth"), [this] { menu(QStringLiteral("mnuHealth")); }, [this](QWidget* log) {
        auto* grid = find<QTableView>(log, "TDBGHealth");
        EXPECT_EQ(grid->model()->rowCount(), 7);
        shoot(log, QStringLiteral("health-log"));
        // The edit button works on the current record, so a row is made current first.
        clickCell(grid, 0, 0);
        inModalWindow(QStringLiteral("frmKVREVENTHealth"), [log] { click(tool(log, 1)); },
                [this](QWidget* editor) { shoot(editor, QStringLiteral("health-editor")); });
        inModalWindow(QStringLiteral("frmRptHealth"), [log] { click(tool(log, 5)); },
                [this](QWidget* report) { shoot(report, QStringLiteral("health-report")); });
    });
    backToMain();
    inModalWindow(
        QStringLiteral("frmJourn"), [this] { menu(QStringLiteral("mnuFile"), Menu::File::Journal); },
        [this](QWidget* journal) {
            EXPECT_EQ(find<QTableView>(journal, "TDBGJournal")->model()->rowCount(), 3);
            shoot(journal, QStringLiteral("journal"));
            click(tool(journal, 1));
            EXPECT_TRUE(find<QGroupBox>(journal, "SSFJournal")->isVisible());
            shoot(journal, QStringLiteral("journal-edit"));
            // The second save button leaves the edit without storing it, so the demo entry keeps
            // its text.
            click(find<QPushButton>(journal, "cmdSave(1)"));
        });
    backToMain();

    // The month print as laid out by the report engine: one group per day, the events under it.
    frmCalendar* cal = openCalendar();
    ASSERT_NE(cal, nullptr);
    keyToDay(cal, QDate(2026, 12, 1));
    click(tool(cal, 5));
    // Exactly one job must be there before jobs.last() is used below.
    ASSERT_EQ(jobs.size(), 1);
    report::ReportResult result;
    const std::optional<report::Document> doc =
        report::ReportRun::layout(ui::ReportRunner::request(session(), jobs.last(), ui::ReportOutput()), &result);
    ASSERT_TRUE(doc.has_value()) << result.message.toStdString() << " " << result.detail.toStdString();
    const QStringList texts = kvrtest::pageTexts(*doc, 0);
    EXPECT_TRUE(texts.contains("Calendar for Maya R Wrenfield"));
    EXPECT_TRUE(texts.contains("December 2026"));
    EXPECT_TRUE(texts.contains("Holiday Invitational"));
    if (!m_folder.isEmpty()) {
        // Page measures are in 1440ths of an inch and the picture has 110 pixels to the inch: a
        // page 12240 units wide, 8.5 inches, comes out about 935 pixels wide.
        const double scale = 110.0 / 1440.0;
        QImage page(int(doc->page.pageWidth() * scale), int(doc->page.pageHeight() * scale), QImage::Format_RGB32);
        page.fill(Qt::white);
        // An inch is 0.0254 m, so 110 pixels per inch give 4330 per metre. It is set before
        // painting because text sized in points follows the resolution of its device.
        page.setDotsPerMeterX(int(110 / 0.0254));
        page.setDotsPerMeterY(int(110 / 0.0254));
        QPainter p(&page);
        report::paintPage(p, *doc, 0);
        // The painter must let go of the image before it is saved.
        p.end();
        EXPECT_TRUE(page.save(QDir(m_folder).filePath("calendar-print.png")));
    }
}

} // namespace
