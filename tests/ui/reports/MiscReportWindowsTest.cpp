/*
 * Drives the meet list window and the one-athlete report window as a user would and checks the
 * texts of the page they print. Each press of a print button goes through the runner set up in
 * SetUp, which writes a PDF and keeps the job in jobs; the tests then lay the last job out again
 * and search the texts of its first page. The message list and the number of jobs tell a printed
 * report from a refused one.
 */
#include "ui/reports/PdfReportWindowTest.h"
#include "support/PageItems.h"

#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "core/session/DatabaseSession.h"
#include "core/services/Workspace.h"
#include "platform_gui/report/ReportRun.h"
#include "support/NamedRows.h"
#include "support/ReportLayout.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/reports/frmRptOneSwimmer.h"
#include "ui/widgets/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace kvr;
using kvrtest::script;

namespace {

// The meet list report and the one-swimmer report, their reports laid out from a PDF run.
class MiscReportWindowsTest : public kvrtest::PdfReportWindowTest {
protected:
    void SetUp() override {
        PdfReportWindowTest::SetUp();
        kvrtest::useDateOrder(0); // dates are typed month first here
        openFamilyDatabase();
        sessions::LoadDatabaseSettings(session());
        // Comes last because it also clears the script, so messages from opening the database
        // cannot upset the tests' checks for an empty list.
        runReportsToPdf();
    }
    void TearDown() override {
        kvrtest::useDateOrder(-1);
        PdfReportWindowTest::TearDown();
    }
    // Makes the request anew from the last job kept, so the tests read texts from a document and
    // not from report.pdf. jobs must not be empty, hence the ASSERT on its size before each call.
    report::Document layout() { return kvrtest::laidOut(ui::ReportRunner::request(session(), jobs.last(), m_output)); }
    // Adds a meet of one day, with End equal to Start, and returns its key. An empty remarks
    // leaves the column out of the row altogether.
    qint32 addMeet(const QString& name, const QDate& start, const QString& type, const QString& remarks = QString()) {
        QVariantMap m{{"MName", name}, {"Start", start}, {"End", start}, {"Course", "Y"}, {"Type", type},
                      {"Location", "City Pool"}};
        if (!remarks.isEmpty()) m.insert("Remarks", remarks);
        const qint32 key = addRow("MEET", m, "Meet");
        settle(); // the notice of the rows written
        return key;
    }
    // Does nothing unless KVR_SCREENSHOTS names a folder. That folder has to exist, as a picture
    // that cannot be saved fails the test.
    static void shot(QWidget* w, const QString& name) {
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(folder + "/" + name + ".png"));
    }
};

TEST_F(MiscReportWindowsTest, MeetListPrintsTheFilteredMeetsInOrder) {
    // Bravo is added first and is also the earlier by date, so only an order by name puts Alpha
    // ahead of it. Charlie, in 2023, is the one the date filter must drop.
    addMeet("Bravo Invitational", QDate(2024, 3, 2), "AG", "Bring a lunch");
    addMeet("Alpha Open", QDate(2024, 5, 4), "AG");
    addMeet("Charlie Champs", QDate(2023, 7, 9), "HS");
    QStringList texts;
    int printed = -1;
    QStringList later;
    ASSERT_TRUE(inWindow("mnuAdminRpt", Menu::Reports::Meets, "frmRptMeets", [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Meet Reports");
        EXPECT_TRUE(find<QRadioButton>(w, "optSort(1)")->isChecked());
        auto* since = find<DateBox>(w, "SSDateSince");
        EXPECT_FALSE(since->isEnabled());
        click(find<QCheckBox>(w, "chkSince"));
        EXPECT_TRUE(since->isEnabled());
        typeOver(since, "01/01/2024", Then::Tab);
        click(find<QRadioButton>(w, "optSort(0)"));
        click(find<QCheckBox>(w, "chkRemarks"));
        click(find<QPushButton>(w, "cmdOK"));
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
        // A failed ASSERT leaves this lambda only, not the test; texts then stays empty and the
        // checks after the window fail as well.
        ASSERT_EQ(jobs.size(), 1);
        texts = kvrtest::pageTexts(layout(), 0);
        shot(w, "frmRptMeets");
        // Nothing since 2030: the message, and the window stays.
        typeOver(since, "01/01/2030", Then::Tab);
        click(find<QPushButton>(w, "cmdOK"));
        later = script().messages();
        printed = int(jobs.size());
        EXPECT_TRUE(w->isVisible());
    }));
    const int alpha = int(texts.indexOf("Alpha Open"));
    const int bravo = int(texts.indexOf("Bravo Invitational"));
    EXPECT_GE(alpha, 0);
    EXPECT_GT(bravo, alpha);
    EXPECT_TRUE(texts.contains("Bring a lunch"));
    EXPECT_FALSE(texts.contains("Charlie Champs"));
    // filter keeps the texts that contain this part, so the title must stand once on the page,
    // whatever date follows it.
    EXPECT_TRUE(texts.filter("Meets (by Name)  Since: ").size() == 1) << texts.join("|").toStdString();
    EXPECT_EQ(later, QStringList{"No Meets for current selection criteria."});
    // Still the one job of the first press: the refused report never reached the runner.
    EXPECT_EQ(printed, 1);
}

TEST_F(MiscReportWindowsTest, OneSwimmerPrintsTheListedSwims) {
    const qint32 meet = addMeet("Spring Open", QDate(2024, 3, 2), "AG");
    const qint32 athlete = addRow("ATHLETE", {{"Last", "Smith"}, {"First", "Ann"}, {"Sex", "F"}}, "Athlete");
    ResultsListView list;
    // Two swims of the same stroke and distance, 5900 and 6100 hundredths of a second, print as
    // 59.00 and 1:01.00; with fastestCount at 1 only the first may remain.
    for (const auto& [event, score] : {std::pair{1, 5900}, std::pair{2, 6100}}) {
        kvrtest::addEventIfMissing(workspace().database(), "MTEVENT", event, meet);
        list.resultKeys << addRow("RESULT",
                                  {{"MEET", meet}, {"MTEVENT", event}, {"ATHLETE", athlete}, {"SCORE", score},
                                   {"COURSE", "Y"}, {"F_P", "F"}, {"STROKE", 1}, {"DISTANCE", 100}, {"I_R", "I"},
                                   {"NT", 0}},
                                  "RESULT");
    }
    list.showConversion = true;
    list.fastest = true;
    list.fastestCount = 1;
    // The results list stands in as the window the report is opened from; it closes with it.
    auto* results = new QWidget(&main());
    // The lambda holds its own copy of list, so the change to showConversion further down does not
    // reach this window.
    QPointer<frmRptOneSwimmer> w = frmRptOneSwimmer::showFor(workspace(), [list] { return list; }, results);
    ASSERT_FALSE(w.isNull());
    settle();
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->windowTitle(), "Report for One Athlete");
    auto* fastest = find<QCheckBox>(w, "chkFastest");
    EXPECT_TRUE(fastest->isVisible());
    click(fastest);
    click(find<QPushButton>(w, "SSCPrint(0)"));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    ASSERT_EQ(jobs.size(), 1);
    const QStringList texts = kvrtest::pageTexts(layout(), 0);
    EXPECT_TRUE(texts.contains("Top Times Report for Ann Smith"));
    // contains compares whole texts, so the blanks count: both times are filled up to eight
    // characters.
    EXPECT_TRUE(texts.contains("   59.00")) << texts.join("|").toStdString();
    EXPECT_FALSE(texts.contains(" 1:01.00"));
    EXPECT_TRUE(texts.contains("SPRING OPEN") || texts.contains("Spring Open"));
    shot(w, "frmRptOneSwimmer");
    // Deleting the parent deletes the report window at once, and the QPointer turns null with it.
    delete results;
    EXPECT_TRUE(w.isNull());
    // Not offered without conversion.
    list.showConversion = false;
    auto* other = new QWidget(&main());
    QPointer<frmRptOneSwimmer> plain = frmRptOneSwimmer::showFor(workspace(), [list] { return list; }, other);
    settle();
    EXPECT_FALSE(find<QCheckBox>(plain, "chkFastest")->isVisible());
    delete other;
}

} // namespace
