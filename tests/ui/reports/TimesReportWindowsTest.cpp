/*
 * Opens the Top Times, Meet Results and Meet Entries windows from their menus, works their widgets
 * as a user would, and checks the messages shown, the report jobs started and the texts laid out
 * on the page. The fixture's setup writes a small known set of rows, then installs a handler that
 * records each job in a shared list before running it to a PDF file. A click on Create Report
 * either ends in a message, leaving that list as it was, or adds a job that can be laid out again
 * and compared text by text. The expected texts and the list positions used in the tests follow
 * from the fixture's rows, so a changed or added row there can shift many of them.
 */
#include "ui/reports/ReportWindowTest.h"
#include "support/PageItems.h"

#include "support/MeetRemoval.h"
#include "support/QtPrint.h"
#include "support/StatementCount.h"
#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ReportRun.h"
#include "core/results/CourseConversion.h"
#include "core/session/DatabaseSession.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "core/services/SampleDatabase.h"
#include "platform_gui/report/ReportPainter.h"
#include "ui/meets/frmEntNa.h"
#include "ui/meets/frmMeets.h"
#include "ui/reports/engine/ReportRunner.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kvr;
using kvrtest::script;

namespace {

// A swimmer with three meets (the last in long course), results, splits and entries, in a database
// opened in the main window; the report windows open from the Reports menu and their reports go to
// a PDF file through the report engine.
class TimesWindowTest : public kvrtest::ReportWindowTest {
protected:
    // Undoes the setup in reverse: the report handler goes first because it captures this fixture,
    // then the date order, and the base class closes down last.
    void TearDown() override {
        runReportsWith({});
        kvrtest::useDateOrder(-1);
        ReportWindowTest::TearDown();
    }
    void SetUp() override {
        ReportWindowTest::SetUp();
        kvrtest::useDateOrder(0); // the dates printed here are read month first
        openFamilyDatabase();
        // The club name has to be in OPTIONS before the settings are loaded. The row is added
        // where the table is empty and updated otherwise, so both cases end with the name that the
        // pages are expected to print.
        if (userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toInt() == 0)
            addRow(QStringLiteral("OPTIONS"), {{"Line1", "Northside Swim Club"}});
        else
            userDb().execute(QStringLiteral("UPDATE OPTIONS SET Line1 = 'Northside Swim Club'"));
        sessions::LoadDatabaseSettings(session());
        Session& s = session();
        // These are set after the settings are loaded, so the load cannot replace them. Fixed
        // factors make the converted times repeatable.
        s.gConvert = {1.11, 0.8, 0.6, 1.0, 0.7, 0.8, 0.0, 0.875, 1.006, 2, 0};
        // Printed as the first text of the pages compared below.
        s.gUserName = QStringLiteral("LAKE");
        swimmer = addRow(QStringLiteral("ATHLETE"),
                         {{"Last", "Lake"}, {"First", "Robin"}, {"Sex", "F"}, {"Birth", QDate(1990, 6, 1)}},
                         QStringLiteral("Athlete"));
        settle(); // the notice of the rows written
        // The meets, swims and entry that follow belong to this swimmer, whose key must exist
        // before swim() is called.
        chooseSwimmer(swimmer);
        // Three different start dates fix the order of the meet lists, newest first: Summer Long
        // Course, Spring Open, Winter Invitational. Top Times puts All Meets before them, so
        // Spring Open is item 2 there but item 1 in the Meet Results window.
        const qint32 m1 = meet(QStringLiteral("Winter Invitational"), QDate(2003, 1, 10), QStringLiteral("Y"));
        const qint32 m2 = meet(QStringLiteral("Spring Open"), QDate(2003, 4, 5), QStringLiteral("Y"));
        longMeet = meet(QStringLiteral("Summer Long Course"), QDate(2003, 7, 12), QStringLiteral("L"));
        // Scores are hundredths of a second: 6210 is 1:02.10 and 14020 is 2:20.20. The free gets
        // faster from winter to spring (6210 to 6050) and the back slower (14020 to 14310), so the
        // reports have an improvement of each sign to show. The last argument ranks the swims of
        // one event and course, 1 being the fastest.
        swim(m1, 1, 100, 1, 6210, "Y", 2);
        swim(m2, 1, 100, 1, 6050, "Y", 1);
        swim(m1, 2, 200, 2, 14020, "Y", 1);
        swim(m2, 2, 200, 2, 14310, "Y", 2);
        // The one long-course swim. It must stay out of a report of yards only, and at 1:08.90 it
        // is slower than the spring 100 free once that is converted.
        swim(longMeet, 3, 100, 1, 6890, "L", 1);
        // The fly is swum once, so it has no earlier time to improve on, and its key is kept
        // because it is the only result given splits.
        const qint32 r = swim(m2, 4, 100, 4, 6712, "Y", 1);
        // Splits are running times: 3101 prints as 31.01, and the last split, 6712, equals the
        // final time of 1:07.12.
        addRow(QStringLiteral("SPLITS"), {{"SplitID", r}, {"SplitIndex", 2}, {"Split", 3101}});
        addRow(QStringLiteral("SPLITS"), {{"SplitID", r}, {"SplitIndex", 4}, {"Split", 6712}});
        // Has no WHERE clause, so it reaches the results written so far; it has to come after the
        // last swim() call.
        userDb().execute(QStringLiteral("UPDATE RESULT SET Split = 50"));
        // Entries refer to events in MTEVENTE, while results refer to events in MTEVENT, so the
        // entry needs an event row of its own. Lo_Hi packs the age range as 1314, printed as
        // 13-14.
        const qint32 e1 = addRow(QStringLiteral("MTEVENTE"),
                                 {{"Meet", longMeet}, {"MtEv", 3}, {"Distance", 100}, {"Stroke", 1}, {"Sex", "F"},
                                  {"I_R", "I"}, {"Lo_Hi", 1314}},
                                 QStringLiteral("MtEvent"));
        // The entry carries a Score of 0, so a time printed for it in the proof report comes from
        // the swimmer's results and not from this row.
        addRow(QStringLiteral("ENTRY"),
               {{"Meet", longMeet}, {"Athlete", swimmer}, {"MtEvent", e1}, {"Score", 0}, {"I_R", "I"}});
        settle(); // the notice of the rows written
        output.destination = report::Destination::Pdf;
        // One path serves for each report of a test, so tests that print several look at the
        // recorded jobs and not at the file.
        output.pdfPath = path(QStringLiteral("report.pdf"));
        // The job is recorded before it runs, so a job whose run fails still counts, and its
        // message can then be looked for in the script. The lambda uses this fixture's members and
        // must not outlive it; TearDown removes it.
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return ui::ReportRunner::run(session(), job, output);
        });
        // Messages raised while the rows were written are dropped, so a test sees only those its
        // own steps cause.
        script().clear();
    }
    db::Database& userDb() const { return workspace().database(); }
    // Top Times, Meet Results and Meet Entries from the Reports menu, acted on in their window.
    bool inTopTimes(const std::function<void(QWidget*)>& act) {
        return inWindow(QStringLiteral("mnuPerfRpt"), Menu::Reports::TopTimes, QStringLiteral("frmRptTopTimes"), act);
    }
    // Meet Results and Meet Entries share the window frmRptMeet; the menu item used to open it
    // decides the mode, and with it the options shown.
    bool inMeetResults(const std::function<void(QWidget*)>& act) {
        return inWindow(QStringLiteral("mnuPerfRpt"), Menu::Reports::MeetResults, QStringLiteral("frmRptMeet"), act);
    }
    bool inMeetEntries(const std::function<void(QWidget*)>& act) {
        return inWindow(QStringLiteral("mnuPerfRpt"), Menu::Reports::MeetEntries, QStringLiteral("frmRptMeet"), act);
    }
    // The build runs inside this click: when it returns, the job has been recorded or the message
    // shown, so callers check the outcome on the next line.
    static void createReport(QWidget* w) { click(find<QPushButton>(w, QStringLiteral("SSCPrint(0)"))); }
    // The index selects the course wanted: 0 yards only, 1 and 2 the courses of favourites S and
    // X, with 2 also standing for a meet swum in L. Option 3 converts times to yards.
    static QRadioButton* course(QWidget* w, int i) { return find<QRadioButton>(w, QStringLiteral("SSOCourse(%1)").arg(i)); }
    // Start, end and age-up date are the same day. For the July meet that makes a swimmer born on
    // 1 June 1990 13 years old, the age the entries report prints.
    qint32 meet(const QString& name, const QDate& start, const QString& course) {
        const qint32 key = addRow(QStringLiteral("MEET"),
                                  {{"MName", name}, {"Start", start}, {"End", start}, {"Course", course}, {"AgeUp", start}},
                                  QStringLiteral("Meet"));
        settle(); // the notice of the rows written
        return key;
    }
    // Creates a separate event for each swim and then the result that points to it. Age 12, place
    // 2 and round F are fixed, which is why those values repeat in the expected rows; rank is the
    // caller's to keep consistent with the scores, since nothing here computes it.
    qint32 swim(qint32 m, int number, int distance, int stroke, qint32 score, const char* course, int rank) {
        const qint32 ev = addRow(QStringLiteral("MTEVENT"),
                                 {{"Meet", m}, {"MtEv", number}, {"Distance", distance}, {"Stroke", stroke},
                                  {"Sex", "F"}, {"I_R", "I"}, {"Lo_Hi", 1314}},
                                 QStringLiteral("MtEvent"));
        return addRow(QStringLiteral("RESULT"),
                      {{"Meet", m}, {"Athlete", swimmer}, {"MtEvent", ev}, {"Distance", distance}, {"Stroke", stroke},
                       {"Score", score}, {"Course", course}, {"NT", 0}, {"I_R", "I"}, {"F_P", "F"}, {"Age", 12},
                       {"Place", 2}, {"Rank", rank}},
                      QStringLiteral("Result"));
    }
    // The first page of the last report, laid out.
    QStringList firstPage() {
        // Lays the last job out again in memory instead of reading the PDF, so the texts can be
        // compared one by one. At least one job must have been recorded, as last() needs a
        // non-empty list; the tests assert the job count first. A layout that fails reports its
        // message and gives an empty list.
        report::ReportResult result;
        std::optional<report::Document> doc =
            report::ReportRun::layout(ui::ReportRunner::request(session(), jobs.last(), output), &result);
        EXPECT_TRUE(doc.has_value()) << result.message.toStdString() << " " << result.detail.toStdString();
        if (!doc) return {};
        keepPicture(*doc);
        return kvrtest::pageTexts(*doc, 0);
    }
    // The first page as a picture, where KVR_TEST_PICTURE_DIR asks for one.
    void keepPicture(const report::Document& doc) {
        // Without the variable nothing is drawn, so an ordinary run writes no pictures.
        const QString dir = qEnvironmentVariable("KVR_TEST_PICTURE_DIR");
        if (dir.isEmpty()) return;
        // A letter page at 100 dots an inch: 8.5 by 11 inches gives 850 by 1100 pixels, and 3937
        // dots a metre times 0.0254 is 100.
        QImage page(850, 1100, QImage::Format_RGB32);
        page.setDotsPerMeterX(3937);
        page.setDotsPerMeterY(3937);
        page.fill(Qt::white);
        QPainter painter(&page);
        report::paintPage(painter, doc, 0);
        // The painter must let go of the image before it is saved.
        painter.end();
        // Named after the report file, so a later page of the same report replaces the earlier
        // picture in that folder.
        page.save(dir + QLatin1Char('/') + QFileInfo(jobs.last().ReportFile).completeBaseName() + QStringLiteral(".png"));
    }
    static void screenshot(QWidget* w, const QString& name) {
        // Does nothing unless the variable names a folder; when it does, a picture that cannot be
        // saved fails the test.
        const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
        if (folder.isEmpty()) return;
        EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Key of the swimmer, set in SetUp before swim() and the entry use it.
    qint32 swimmer = 0;
    // Key of the newest meet, the only one in long course and the only one with an entry.
    qint32 longMeet = 0;
    // Where reports go. The handler uses it to run a job and firstPage() to lay the same job out
    // again, so both work from the same settings.
    ui::ReportOutput output;
    // The jobs that reached the report handler, oldest first. A report refused with a message or
    // cancelled while it builds adds none.
    QList<basReport::ReportJob> jobs;
};


// The fixture sets no favourite course, so no option is chosen on opening, and Create Report must
// stop before any job is made.
TEST_F(TimesWindowTest, TopTimesWithoutACourseSaysHowToSetOne) {
    ASSERT_TRUE(inTopTimes([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Top Times Report"));
        createReport(w);
    }));
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("Please select a course.\r\rHELP:  From the opening form, click on Set-up "
                                         "then Favorite-Filters\r     to establish a default Course.")});
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(TimesWindowTest, FavouriteCourseChoosesItsOption) {
    session().gFavorite = QStringLiteral("Mine");
    for (const auto& [letter, option] : {std::pair{"S", 1}, std::pair{"X", 2}}) {
        session().gFavCourse = QString::fromLatin1(letter);
        // Messages pile up in the script, so those of the previous letter are cleared before the
        // next is tried.
        script().clear();
        bool chosen = false;
        // The option is copied into a capture of its own because a structured binding cannot be
        // captured directly by a lambda in C++17.
        ASSERT_TRUE(inTopTimes([&, option = option](QWidget* w) {
            // Read before the report is created and while the window still exists; the check
            // itself follows after it has closed.
            chosen = course(w, option)->isChecked();
            createReport(w);
        }));
        EXPECT_TRUE(chosen) << letter;
        // The chosen course is used: Create Report does not ask for one.
        EXPECT_FALSE(script().messages().join('|').contains(QStringLiteral("Please select a course."))) << letter;
    }
}

TEST_F(TimesWindowTest, OneMeetRulesAndBackToAllMeets) {
    ASSERT_TRUE(inTopTimes([](QWidget* w) {
        auto* meets = find<QComboBox>(w, QStringLiteral("cboMeets"));
        auto* topN = find<QSpinBox>(w, QStringLiteral("CSSpinTopN"));
        // A value other than the opening one, so that its return below shows it was remembered and
        // not merely reset.
        enter(topN, 3);
        // A failed ASSERT in this lambda leaves only the lambda, not the test; the checks after
        // the window still run.
        ASSERT_EQ(meets->itemText(0), QStringLiteral("All Meets"));
        pick(meets, 1); // the newest: the long-course meet
        EXPECT_EQ(topN->value(), 0);
        EXPECT_FALSE(topN->isEnabled());
        for (int i = 0; i < 9; ++i) {
            // Option 2 fits the meet's course, L, and is the one chosen. Options 3 to 5 can still
            // be picked, while 0, 1 and 6 to 8 cannot.
            EXPECT_EQ(course(w, i)->isEnabled(), i == 2 || (i >= 3 && i <= 5)) << i;
            EXPECT_EQ(course(w, i)->isChecked(), i == 2) << i;
        }
        EXPECT_FALSE(find<QCheckBox>(w, QStringLiteral("chkSince"))->isEnabled());
        pick(meets, 0);
        // The 3 entered before the meet was picked comes back, after showing as 0 while one meet
        // was chosen.
        EXPECT_EQ(topN->value(), 3);
        EXPECT_TRUE(topN->isEnabled());
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(course(w, i)->isChecked()) << i;
        // No course is shown chosen, so none is used.
        createReport(w);
    }));
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().value(0).startsWith(QStringLiteral("Please select a course.")));
    EXPECT_TRUE(jobs.isEmpty());
}

// No menu opens Top Times on a current meet (the menu clears it first); the window made here is
// the one the opening code would make with the meet current.
// A meet chosen in the list: no top N, that meet's course, and Create Report prints that meet's
// report; back to all meets, the top N is 1 again.
TEST_F(TimesWindowTest, AMeetChosenInTheListPrintsThatMeetsReport) {
    ASSERT_TRUE(inTopTimes([&](QWidget* w) {
        auto* topN = find<QSpinBox>(w, QStringLiteral("CSSpinTopN"));
        auto* meets = find<QComboBox>(w, QStringLiteral("cboMeets"));
        // An item is the start date followed by the name, which is why other tests look a meet up
        // by the end of its text.
        ASSERT_EQ(meets->itemText(1), QStringLiteral("12-Jul-03 Summer Long Course"));
        pick(meets, 1);
        EXPECT_EQ(topN->value(), 0);
        EXPECT_TRUE(course(w, 2)->isChecked());
        createReport(w);
        // Checked while the window is still open, because the list is used again below; the
        // messages are added to explain a report that was refused.
        ASSERT_EQ(jobs.size(), 1) << script().messages().join('|').toStdString();
        EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("KVRTTName1Meet.rpt")));
        EXPECT_TRUE(firstPage().join('|').contains(QStringLiteral("Summer Long Course"))) << firstPage().join('|').toStdString();
        // Choosing a meet in this list also makes it the workspace's current meet.
        EXPECT_EQ(workspace().currentMeet(), longMeet);
        pick(meets, 0);
        EXPECT_EQ(topN->value(), 1);
    }));
}

TEST_F(TimesWindowTest, ChronologicalImprovementAndTopNRules) {
    ASSERT_TRUE(inTopTimes([](QWidget* w) {
        auto* topN = find<QSpinBox>(w, QStringLiteral("CSSpinTopN"));
        auto* chkNT = find<QCheckBox>(w, QStringLiteral("chkNT"));
        auto* since = find<QCheckBox>(w, QStringLiteral("chkSince"));
        auto* chrono = find<QCheckBox>(w, QStringLiteral("chkChronological"));
        auto* tabs = find<QTabWidget>(w, QStringLiteral("vsIndexTabDates"));
        // chkNT can be used only while the top N is 0, so it starts disabled and follows the
        // number: enabled at 0, disabled again at 2.
        EXPECT_FALSE(chkNT->isEnabled());
        enter(topN, 0);
        EXPECT_TRUE(chkNT->isEnabled());
        enter(topN, 2);
        EXPECT_FALSE(chkNT->isEnabled());
        // The options open one after another: chkSince enables chkChronological, and that in turn
        // enables the Improvement tab. The steps below depend on this order.
        EXPECT_FALSE(chrono->isEnabled());
        click(since);
        EXPECT_TRUE(chrono->isEnabled());
        EXPECT_FALSE(tabs->isTabEnabled(1));
        click(chrono);
        EXPECT_TRUE(tabs->isTabEnabled(1));
        // A chronological list is not cut to the best few, so the 2 entered earlier gives way to 0
        // and the box is locked.
        EXPECT_EQ(topN->value(), 0);
        EXPECT_FALSE(topN->isEnabled());
        // The Improvement tab, from its access key.
        key(Qt::Key_I, Qt::AltModifier);
        ASSERT_EQ(tabs->currentIndex(), 1);
        click(find<QRadioButton>(w, QStringLiteral("optImprove(2)")));
        // This improvement choice puts the top N at 1 even though the box was locked at 0, and
        // ticks chkImprove as well.
        EXPECT_EQ(topN->value(), 1);
        EXPECT_TRUE(find<QCheckBox>(w, QStringLiteral("chkImprove"))->isChecked());
        key(Qt::Key_D, Qt::AltModifier);
        ASSERT_EQ(tabs->currentIndex(), 0);
        // Clearing the first option undoes the ones that hang on it: the chronological tick goes
        // and the tab closes again.
        click(since);
        EXPECT_FALSE(chrono->isChecked());
        EXPECT_FALSE(tabs->isTabEnabled(1));
    }));
}

// The improvement chosen goes into the settings a memorised report keeps.
TEST_F(TimesWindowTest, SeasonalBestImprovementIsMemorised) {
    ASSERT_TRUE(inTopTimes([](QWidget* w) {
        click(find<QCheckBox>(w, QStringLiteral("chkSince")));
        click(find<QCheckBox>(w, QStringLiteral("chkChronological")));
        key(Qt::Key_I, Qt::AltModifier);
        click(find<QRadioButton>(w, QStringLiteral("optImprove(2)")));
        // Set up before the click, because the save window is modal and the click does not return
        // until that window has been closed.
        onNextModal(
            [](QWidget* save) {
                QTest::keyClicks(find<QComboBox>(save, QStringLiteral("cboReports"))->lineEdit(), QStringLiteral("Best"));
                click(find<QPushButton>(save, QStringLiteral("cmdOK")));
            },
            QStringLiteral("frmRptSaveCustom"));
        click(find<QPushButton>(w, QStringLiteral("cmdSaveRpt")));
    }));
    // The column keeps the index of the chosen option, 2 for optImprove(2), and not just whether
    // an improvement was asked for.
    EXPECT_EQ(userDb().scalar(QStringLiteral("SELECT chkImprove FROM CUSTOMRPTS WHERE Name = 'Best'")).toInt(), 2);
}

TEST_F(TimesWindowTest, TopTimesReportPrints) {
    ASSERT_TRUE(inTopTimes([](QWidget* w) {
        click(course(w, 0));
        // With one time for each event, the faster yards swim is left: 1:00.50 over 1:02.10 in the
        // free, 2:20.20 over 2:23.10 in the back. The long-course free is excluded by the yards
        // option.
        enter(find<QSpinBox>(w, QStringLiteral("CSSpinTopN")), 1);
        // Asks for splits, which add the last expected text below, under the fly, the only swim
        // that has them.
        click(find<QRadioButton>(w, QStringLiteral("SSOSplits(1)")));
        screenshot(w, QStringLiteral("frmRptTopTimes"));
        createReport(w);
    }));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("Reports/KVRTTName.rpt")));
    EXPECT_EQ(jobs.last().ReportTitle, QStringLiteral("Individual Top Times Report"));
    EXPECT_TRUE(QFile::exists(output.pdfPath));
    const QStringList page = firstPage();
    const QStringList expected = {
        "LAKE", "Northside Swim Club", "Top Times for Robin Lake", "Show Yards Only     ", "Time", "Crs", "Std", "Improv", "Date",
        "Meet", "Rnd", "Place", "Age",
        "100 Free", " 1:00.50", "Y", "", "", "04/05/03", "Spring Open", "F", "2", "12",
        "200 Back", " 2:20.20", "Y", "", "", "01/10/03", "Winter Invitational", "F", "2", "12",
        "100 Fly", " 1:07.12", "Y", "", "", "04/05/03", "Spring Open", "F", "2", "12",
        "   31.01   1:07.12"};
    // Must hold before the page is cut to length, and leaves room for further texts such as the
    // page footer checked last.
    ASSERT_GE(page.size(), expected.size() + 2);
    QStringList got = page.mid(0, expected.size());
    // The spaces around the split line are not part of what is tested, so they are brought to
    // three in front and none behind before the comparison.
    got.last() = got.last().trimmed().prepend(QStringLiteral("   "));
    EXPECT_EQ(got, expected) << page.join('|').toStdString();
    EXPECT_TRUE(page.last().startsWith(QStringLiteral("Page 1 of 1")));
}

// The texts a label showed on the screen, as it painted them.
class PaintedTexts : public QObject {
public:
    // Watches the label through an event filter, since a text that shows only during a build is
    // gone by the time the click returns. The label must outlive this object, whose destructor
    // still uses it.
    explicit PaintedTexts(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    ~PaintedTexts() override { m_label->removeEventFilter(this); }
    // The texts in the order they were painted; a repaint of an unchanged text adds nothing.
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A text set and replaced between two paints is never seen on the screen, so only paint
        // events count. The filter runs just before the label handles the event and reads the text
        // about to be drawn.
        if (watched == m_label && event->type() == QEvent::Paint &&
            (texts.isEmpty() || texts.last() != m_label->text()))
            texts << m_label->text();
        // Lets the event through, so the label still paints itself.
        return false;
    }

private:
    // Not owned; it belongs to the window being watched.
    QLabel* m_label;
};

// A report of times converted to one course says so while it keeps each event's fastest times.
TEST_F(TimesWindowTest, ConvertedTopTimesSayTheyFilterTimes) {
    QStringList shown;
    ASSERT_TRUE(inTopTimes([&](QWidget* w) {
        // Created before the click that starts the build and destroyed at the end of the lambda,
        // while the window and its label still exist.
        PaintedTexts painted(find<QLabel>(w, QStringLiteral("SSPInfo")));
        click(course(w, 3));
        createReport(w);
        // Copied out because the watcher ends with the lambda.
        shown = painted.texts;
    }));
    EXPECT_EQ(jobs.size(), 1) << script().messages().join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Filtering Times.  Please Wait..."))) << shown.join('|').toStdString();
}

// A build shows its notice and bar in room the window keeps for them: the window does not grow.
TEST_F(TimesWindowTest, ReportWindowsKeepTheirHeightThroughABuild) {
    int before = 0, after = 0;
    ASSERT_TRUE(inTopTimes([&](QWidget* w) {
        click(course(w, 0));
        // Measured after the course is chosen, so only the build lies between the two heights.
        before = w->height();
        createReport(w);
        after = w->height();
    }));
    EXPECT_EQ(jobs.size(), 1);
    EXPECT_EQ(after, before);
    ASSERT_TRUE(inMeetResults([&](QWidget* w) {
        pick(find<QComboBox>(w, QStringLiteral("cboMeets")), 1);
        before = w->height();
        createReport(w);
        after = w->height();
    }));
    // The list was not cleared in between, so 2 means that this window printed one report as well.
    EXPECT_EQ(jobs.size(), 2);
    EXPECT_EQ(after, before);
}

// A meet name of the full 45 characters shows whole in the meet lists, closed and open.
TEST_F(TimesWindowTest, LongMeetNamesShowWholeInTheMeetLists) {
    meet(QStringLiteral("Mid-Atlantic Regional Winter Age Group Champs"), QDate(2004, 1, 10), QStringLiteral("Y"));
    const auto check = [](QWidget* w) {
        auto* combo = find<QComboBox>(w, QStringLiteral("cboMeets"));
        int longest = 0;
        // The widest text is measured in the list's own font, date included, and then compared
        // with the closed box and the opened list.
        for (int i = 0; i < combo->count(); ++i)
            longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        EXPECT_GE(combo->width(), longest) << w->objectName().toStdString();
        EXPECT_GE(combo->view()->minimumWidth(), longest) << w->objectName().toStdString();
    };
    ASSERT_TRUE(inTopTimes(check));
    ASSERT_TRUE(inMeetResults(check));
}

// The report windows share the meets read once: a second window reads no meet list until the meets
// change, and then lists the meet added.
TEST_F(TimesWindowTest, ReportWindowsReadTheMeetListOnce) {
    // A second meet named Spring Open, under another date. It is added before the first window
    // opens, so that window reads the list afresh and the next ones have something to share.
    meet(QStringLiteral("Spring Open"), QDate(2024, 3, 2), QStringLiteral("Y"));
    QStringList first;
    ASSERT_TRUE(inTopTimes([&](QWidget* w) {
        auto* combo = find<QComboBox>(w, QStringLiteral("cboMeets"));
        for (int i = 0; i < combo->count(); ++i) first << combo->itemText(i);
    }));
    QStringList meetReads;
    const auto readsOfMeets = [&](const kvrtest::StatementCount& statements) {
        // Picks out the statements that load a meet list, recognised by reading from MEET in order
        // of start date. The texts themselves are kept, so a failure shows which statement ran.
        for (const QString& sql : statements.texts)
            if (sql.contains(QStringLiteral("FROM MEET"), Qt::CaseInsensitive) &&
                sql.contains(QStringLiteral("ORDER BY Start"), Qt::CaseInsensitive))
                meetReads << sql;
    };
    QStringList again;
    {
        // Counts only the statements run while it exists, so it starts after the first window has
        // read the list and ends before the next meet is added.
        kvrtest::StatementCount statements(userDb());
        ASSERT_TRUE(inTopTimes([&](QWidget* w) {
            auto* combo = find<QComboBox>(w, QStringLiteral("cboMeets"));
            for (int i = 0; i < combo->count(); ++i) again << combo->itemText(i);
        }));
        ASSERT_TRUE(inMeetResults([](QWidget*) {}));
        readsOfMeets(statements);
    }
    EXPECT_EQ(meetReads, QStringList());
    EXPECT_EQ(again, first);
    // Writing a meet must make the shared list stale; the next window then has one item more than
    // the first.
    meet(QStringLiteral("Summer Open"), QDate(2024, 7, 6), QStringLiteral("Y"));
    ASSERT_TRUE(inTopTimes([&](QWidget* w) {
        auto* combo = find<QComboBox>(w, QStringLiteral("cboMeets"));
        EXPECT_EQ(combo->count(), first.size() + 1);
        // Searched by the end of the text, because the item starts with the meet's date.
        EXPECT_NE(combo->findText(QStringLiteral("Summer Open"), Qt::MatchEndsWith), -1);
    }));
}

// The meet type an unconverted improvement is restricted to is chosen from the database's types.
TEST_F(TimesWindowTest, ImprovementMeetTypeListsTheMeetTypes) {
    // Added only where the database has no such type, so the list never gets a second AG.
    if (userDb().scalar(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE Type = 3 AND Abbr = 'AG'")).toInt() == 0)
        addRow(QStringLiteral("CODE"), {{"Type", 3}, {"Abbr", "AG"}, {"Desc", "Age Group"}});
    ASSERT_TRUE(inMeetResults([](QWidget* w) {
        auto* types = find<QComboBox>(w, QStringLiteral("CSCboMeetType"));
        ASSERT_GE(types->count(), 2);
        // The first item is blank, the choice of no meet type.
        EXPECT_EQ(types->itemText(0), QString());
        const int ag = types->findData(QStringLiteral("AG"));
        // findData gives -1 for a missing type and the blank item is 0, so anything above 0 is a
        // real entry.
        ASSERT_GT(ag, 0);
        EXPECT_EQ(types->itemText(ag), QStringLiteral("AG  Age Group"));
    }));
}

// Cancel, clicked while a report builds, asks first; No lets the build go on, Yes stops it.
TEST_F(TimesWindowTest, CancellingABuildAsksFirst) {
    struct Case {
        const char* window;
        MsgResult answer;
        int printed;
    };
    // Each window gets one answer: No in Top Times must still end in one job, Yes in Meet Results
    // in none.
    for (const Case& c : {Case{"frmRptTopTimes", MsgResult::No, 1}, Case{"frmRptMeet", MsgResult::Yes, 0}}) {
        jobs.clear();
        script().clear();
        // The answer is laid ready before the click, because the question comes up in the middle
        // of the build.
        script().answer(c.answer);
        const auto act = [](QWidget* w) {
            auto* cancel = find<QPushButton>(w, QStringLiteral("cmdCancelPrint"));
            bool seen = false;
            // Cancel is clicked from the build's own event loop, while its bar shows.
            auto* during = new QTimer(w);
            QObject::connect(during, &QTimer::timeout, w, [cancel, during, &seen] {
                // A timer of 0 milliseconds fires on each pass of the event loop; it does nothing
                // until the build has made its Cancel button visible.
                if (!cancel->isVisible()) return;
                // Stopped before the click, as the question can run events of its own and the
                // timer would then click Cancel again.
                during->stop();
                seen = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            });
            during->start(0);
            if (w->objectName() == QLatin1String("frmRptTopTimes")) click(course(w, 0));
            createReport(w);
            // The timer lives as long as the window, but its handler refers to a variable of this
            // function, so it must not fire after the function returns. This also covers a build
            // that never showed Cancel.
            during->stop();
            EXPECT_TRUE(seen);
        };
        if (QLatin1String(c.window) == QLatin1String("frmRptTopTimes")) ASSERT_TRUE(inTopTimes(act));
        else ASSERT_TRUE(inMeetResults([&](QWidget* w) {
            pick(find<QComboBox>(w, QStringLiteral("cboMeets")), 1);
            act(w);
        }));
        ASSERT_FALSE(script().messages().isEmpty()) << c.window;
        // Only the first message is compared, which leaves room for others that follow the answer.
        EXPECT_EQ(script().messages().first(), QStringLiteral("          Cancel this report?")) << c.window;
        EXPECT_EQ(jobs.size(), c.printed) << c.window;
    }
}

TEST_F(TimesWindowTest, MeetsAndEntriesWindowsOfferTheirReports) {
    menu(QStringLiteral("mnuMeets"));
    auto* meets = openWindow<frmMeets>();
    ASSERT_NE(meets, nullptr);
    for (const char* name : {"mnuEntryReport", "mnuResultsReport"}) {
        auto* action = meets->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }
    // A click on the long-course meet's row (on its name, in whichever grid shows it), then Entries.
    bool clicked = false;
    // The grid is found by its content and not by name. Hidden views and views without a model are
    // passed over, and a cell must have a valid rectangle on the screen to be clicked; the search
    // ends with the first one that fits.
    for (auto* view : meets->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model() || clicked) continue;
        for (int r = 0; r < view->model()->rowCount() && !clicked; ++r)
            for (int c = 0; c < view->model()->columnCount() && !clicked; ++c)
                if (view->model()->index(r, c).data().toString() == QStringLiteral("Summer Long Course") &&
                    view->visualRect(view->model()->index(r, c)).isValid()) {
                    clickCell(view, r, c);
                    clicked = true;
                }
    }
    ASSERT_TRUE(clicked);
    // The entries window opens for the row just clicked, so the click has to come first.
    click(tool(meets, 4));
    auto* entries = openWindow<frmEntNa>();
    ASSERT_NE(entries, nullptr);
    EXPECT_TRUE(tool(entries, 5)->isEnabled());
    EXPECT_TRUE(entries->findChild<QAction*>(QStringLiteral("mnuPrint"))->isEnabled());
}

TEST_F(TimesWindowTest, OneMeetTopTimesPrintEverySwimOfTheMeet) {
    ASSERT_TRUE(inTopTimes([](QWidget* w) {
        pick(find<QComboBox>(w, QStringLiteral("cboMeets")), 2); // Spring Open
        createReport(w);
    }));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("KVRTTName1Meet.rpt")));
    const QStringList page = firstPage();
    const QStringList expected = {"LAKE", "Northside Swim Club", "Top Times for Robin Lake",
                                  "Spring Open  05-Apr-03 Yards ", "Number of Top Times: All   Show Yards Only     ",
                                  "Time", "Crs", "Std", "Improv", "Rnd", "Place", "Age", "Event", "Comment",
                                  "100 Free", " 1:00.50", "Y", "", "", "F", "2", "12", "  1 ", "",
                                  "200 Back", " 2:23.10", "Y", "", "", "F", "2", "12", "  2 ", "",
                                  "100 Fly", " 1:07.12", "Y", "", "", "F", "2", "12", "  4 ", ""};
    ASSERT_GE(page.size(), expected.size());
    EXPECT_EQ(page.mid(0, expected.size()), expected) << page.join('|').toStdString();
}

// Uses the menu directly, as there is no window to act on: the message must appear and no modal
// window may be left open.
TEST_F(TimesWindowTest, MeetWindowWithoutMeetsCloses) {
    kvrtest::deleteEveryMeet(workspace());
    settle(); // the notice of the rows written
    menu(QStringLiteral("mnuPerfRpt"), Menu::Reports::MeetResults);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("No meets available to report.")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Opens one window class in both modes. Entries show the options box, with chkNoTimes relabelled
// to ask for proof of time, and hide splits, improvement and prelims; results show splits and hide
// the options.
TEST_F(TimesWindowTest, EntriesModeShowsItsOptions) {
    ASSERT_TRUE(inMeetEntries([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Meet Entries..."));
        EXPECT_TRUE(find<QGroupBox>(w, QStringLiteral("SSFOptions"))->isVisible());
        EXPECT_EQ(find<QCheckBox>(w, QStringLiteral("chkNoTimes"))->text(), QStringLiteral("Include Proof of Time"));
        for (const char* hidden : {"SSFSplits", "SSFImprove", "SSFPrelim"})
            EXPECT_FALSE(find<QGroupBox>(w, QString::fromLatin1(hidden))->isVisible()) << hidden;
        EXPECT_TRUE(find<QGroupBox>(w, QStringLiteral("SSFStd"))->isVisible());
        screenshot(w, QStringLiteral("frmRptMeet-entries"));
    }));
    ASSERT_TRUE(inMeetResults([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Meet Results"));
        EXPECT_FALSE(find<QGroupBox>(w, QStringLiteral("SSFOptions"))->isVisible());
        EXPECT_TRUE(find<QGroupBox>(w, QStringLiteral("SSFSplits"))->isVisible());
        screenshot(w, QStringLiteral("frmRptMeet-results"));
    }));
}

// The improvement is this time less the earlier one: 6050 - 6210 = -160 prints as -1.60, and 14310
// - 14020 = 290 as +2.90. The fly has no earlier swim, so its column is blank.
TEST_F(TimesWindowTest, MeetResultsReportPrints) {
    ASSERT_TRUE(inMeetResults([](QWidget* w) {
        pick(find<QComboBox>(w, QStringLiteral("cboMeets")), 1); // Spring Open
        createReport(w);
    }));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("KVRResultsEvent.rpt")));
    EXPECT_EQ(jobs.last().ReportTitle, QStringLiteral("Individual Meet Results Report"));
    const QStringList page = firstPage();
    const QStringList expected = {"LAKE", "Northside Swim Club", "Meet Results", "Spring Open  05-Apr-03 Yards ",
                                  "Event", "Event Name", "Name", "Age", "Rnd", "Place", "Time", "Std", "Improv",
                                  "  1 ", "100 Free", "Lake, Robin", "12", "F", "2", " 1:00.50Y", "", "-1.60",
                                  "  2 ", "200 Back", "Lake, Robin", "12", "F", "2", " 2:23.10Y", "", "+2.90",
                                  "  4 ", "100 Fly", "Lake, Robin", "12", "F", "2", " 1:07.12Y", "", ""};
    ASSERT_GE(page.size(), expected.size());
    EXPECT_EQ(page.mid(0, expected.size()), expected) << page.join('|').toStdString();
}

TEST_F(TimesWindowTest, MeetEntriesReportPrintsWithProof) {
    ASSERT_TRUE(inMeetEntries([](QWidget* w) { // on the newest meet: the long-course one
        // In this mode the box means proof of time, and it changes the report file used to the one
        // ending in Proof.
        click(find<QCheckBox>(w, QStringLiteral("chkNoTimes")));
        click(find<QCheckBox>(w, QStringLiteral("chkShowConversion")));
        createReport(w);
    }));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.last().ReportFile.endsWith(QStringLiteral("KVREntriesEventProof.rpt")));
    const QStringList page = firstPage();
    // The fastest swim converted to long course: the yards 100 free of the spring meet.
    const qint32 converted =
        results::ConvertTime(session().gConvert, 100, 6050, 1, QStringLiteral("Y"), QStringLiteral("L"));
    // Guards the premise of the test: if the converted yards swim did not beat the 1:08.90 swum in
    // long course, the proof would have to come from the other meet.
    ASSERT_LT(converted, 6890);
    // The printed time ends in L and an apostrophe, the form expected here for a time converted to
    // long course.
    const QString best = basUtil::ScoreToTime(converted, true) + QStringLiteral("L'");
    const QStringList expected = {"LAKE", "Northside Swim Club", "Meet Entries Report",
                                  "Summer Long Course  12-Jul-03 LC Meters ",
                                  "Name", "Age", "Entry Time", "Std", "Proof of Time", "Date",
                                  "Event 3  Women 13-14 100 Free", "Lake, Robin", "13", best, "", "Spring Open", "04/05/03"};
    ASSERT_GE(page.size(), expected.size());
    EXPECT_EQ(page.mid(0, expected.size()), expected) << page.join('|').toStdString();
}

TEST_F(TimesWindowTest, NoEntriesForTheMeet) {
    // Only the entries go; the meet stays, so the window opens normally and the refusal comes from
    // Create Report.
    userDb().execute(QStringLiteral("DELETE FROM ENTRY"));
    QString meetText;
    ASSERT_TRUE(inMeetEntries([&](QWidget* w) {
        // Read while the window exists, because the message must end with exactly the text shown
        // in the list.
        meetText = find<QComboBox>(w, QStringLiteral("cboMeets"))->currentText();
        createReport(w);
    }));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("There are no entries for the selected meet: ") + meetText});
    EXPECT_TRUE(jobs.isEmpty());
}

// Chooses, from the keyboard, the newest meet that has rows in the table (RESULT or ENTRY); the
// workspace's current meet follows the choice.
void chooseNewestWith(QWidget* w, const QString& table, const Workspace& workspace) {
    auto* meets = kvrtest::child<QComboBox>(w, QStringLiteral("cboMeets"));
    // Takes the latest start date among meets with rows in the table, whichever athlete they
    // belong to, so the callers tick chkAllAthletes first. The join leaves out rows whose meet no
    // longer exists.
    const qint32 wanted = session().gDB->scalar(QStringLiteral("SELECT %1.Meet FROM %1 INNER JOIN MEET ON MEET.Meet = "
                                                               "%1.Meet ORDER BY MEET.Start DESC LIMIT 1").arg(table)).toInt();
    meets->setFocus(Qt::TabFocusReason);
    // Starts from the top so that moving down passes each item, and stops as soon as the current
    // meet is the one wanted; the item count bounds the loop where it is never reached.
    QTest::keyClick(meets, Qt::Key_Home);
    for (int i = 0; i < meets->count() && workspace.currentMeet() != wanted; ++i) QTest::keyClick(meets, Qt::Key_Down);
    ASSERT_EQ(workspace.currentMeet(), wanted);
}

// The three reports from the sample database, as PDF files.
TEST_F(TimesWindowTest, ReportsPrintFromTheDemoDatabase) {
    // Replaces the fixture's database with the sample one, so only headings are checked here, not
    // the swimmer's rows.
    openDemo();
    backToMain();
    ASSERT_TRUE(inTopTimes([](QWidget* w) {
        click(course(w, 3));
        enter(find<QSpinBox>(w, QStringLiteral("CSSpinTopN")), 3);
        createReport(w);
    }));
    ASSERT_EQ(jobs.size(), 1) << script().messages().join('|').toStdString();
    const QStringList page = firstPage();
    // The heading repeats the two choices made above: 3 from the top N box, and the conversion to
    // yards from option 3.
    EXPECT_TRUE(page.contains(QStringLiteral("Number of Top Times: 3  Convert To: Yards  Print: Yards     ")))
        << page.join('|').toStdString();
    ASSERT_TRUE(inMeetResults([this](QWidget* w) {
        click(find<QRadioButton>(w, QStringLiteral("optSort(1)")));
        click(find<QCheckBox>(w, QStringLiteral("chkAllAthletes")));
        chooseNewestWith(w, QStringLiteral("RESULT"), workspace());
        createReport(w);
    }));
    ASSERT_EQ(jobs.size(), 2) << script().messages().join('|').toStdString();
    EXPECT_TRUE(firstPage().contains(QStringLiteral("Meet Results")));
    ASSERT_TRUE(inMeetEntries([this](QWidget* w) {
        click(find<QRadioButton>(w, QStringLiteral("optSort(2)")));
        click(find<QCheckBox>(w, QStringLiteral("chkAllAthletes")));
        chooseNewestWith(w, QStringLiteral("ENTRY"), workspace());
        createReport(w);
    }));
    ASSERT_EQ(jobs.size(), 3) << script().messages().join('|').toStdString();
    EXPECT_TRUE(firstPage().contains(QStringLiteral("Meet Entries Report")));
}


// Each report takes the rows its fill wrote from memory: its run reads no row back from RMEETI,
// and what it prints is what the table would print.
TEST_F(TimesWindowTest, ReportsTakeTheirRowsFromTheFillNotTheWorkTable) {
    // The counters below are built on this database, so without it the test cannot go on.
    ASSERT_TRUE(kvr::session().gReportsDB);
    // The statements that read RMEETI's rows, of those counted.
    const auto readsOfTheTable = [](const kvrtest::StatementCount& count) {
        // Matches statements that begin with SELECT, so the INSERT statements of the fill are not
        // counted as reads. The closing word boundary keeps out tables whose names merely start
        // with RMEETI, and the dot also matches line breaks, for statements written over several
        // lines.
        static const QRegularExpression read(QStringLiteral("^\\s*SELECT\\b.*\\bFROM\\s+\"?RMEETI\\b"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
        return count.texts.filter(read);
    };
    const auto printed = [&](const std::function<bool()>& run) {
        // A new counter for each report, so the rows written by one cannot stand in for another's.
        kvrtest::StatementCount count(*kvr::session().gReportsDB);
        EXPECT_TRUE(run());
        // The inserts show that the counter sees this report's statements; without them, an empty
        // list of reads would prove nothing.
        EXPECT_TRUE(count.texts.filter(QStringLiteral("INSERT INTO RMEETI")).size() > 0) << "the fill writes the table";
        EXPECT_EQ(readsOfTheTable(count), QStringList());
    };
    printed([&] { return inMeetEntries([](QWidget* w) { createReport(w); }); }); // the newest meet's entries
    printed([&] {
        return inTopTimes([](QWidget* w) {
            click(course(w, 0));
            createReport(w);
        });
    });
    printed([&] {
        return inMeetResults([](QWidget* w) {
            pick(find<QComboBox>(w, QStringLiteral("cboMeets")), 1); // Spring Open
            createReport(w);
        });
    });
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    ASSERT_EQ(jobs.size(), 3);
    // Lays out the last of the three, Meet Results for Spring Open, to show that rows taken from
    // memory do reach the page.
    const QStringList page = firstPage();
    EXPECT_TRUE(page.contains(QStringLiteral("Lake, Robin"))) << page.join('|').toStdString();
}

} // namespace
