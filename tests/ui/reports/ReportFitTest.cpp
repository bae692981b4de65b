/*
 * Prints the report templates over the sample database and judges the laid-out pages by
 * measurement and by their texts. printEverything sets off the jobs, partly by pressing buttons in
 * the report windows and partly by calling the report builders directly; the runner set in SetUp
 * lays each job out and adds to ran, printed and problems, which the tests then check. These three
 * only grow, so a test that prints more than once has to clear what it compares. Changes to the
 * data or the locale have to be made before printEverything is called.
 */
#include "ui/reports/ReportWindowTest.h"
#include "support/PageItems.h"

#include "support/QtPrint.h"
#include "core/app/Session.h"
#include "platform/db/Database.h"
#include "platform_gui/report/ReportRun.h"

#include "core/app/basUtil.h"
#include "core/athletes/Athletes.h"
#include "core/athletes/Recruiting.h"
#include "core/calendar/CalendarPrint.h"
#include "core/calendar/Health.h"
#include "core/interchange/import/ImportReports.h"
#include "core/interchange/import/ImportRows.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/reports/engine/StandardsReport.h"
#include "core/reports/misc/MeetListReport.h"
#include "core/reports/misc/OneSwimmerReport.h"
#include "core/meets/Goals.h"
#include "core/results/ShownSwimmer.h"
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/reports/LogbookBuilder.h"
#include "core/workouts/reports/StatsBuilder.h"
#include "platform/db/RowSet.h"
#include "platform_gui/report/ReportPainter.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

using namespace kvr;
using kvrtest::script;

namespace {

// Every shipped report printed over the sample database, and over it again with names, meet
// names, set descriptions and notes as long as their fields take and wide numbers: no text may
// be wider than its box, and the log books' lines never wrap. The top-times and meet reports are
// made in their windows, opened from the Reports menu.
class ReportFitTest : public kvrtest::ReportWindowTest {
protected:
    void TearDown() override {
        // The runner holds a pointer to this fixture, so it is taken away before anything is torn
        // down.
        runReportsWith({});
        ReportWindowTest::TearDown();
    }
    void SetUp() override {
        ReportWindowTest::SetUp();
        openDemo();
        backToMain();
        Session& s = session();
        // Both calls read the open database into the session, so they have to follow openDemo.
        basDKUtil::gLoadDKEnergyArray(*s.gDB, s);
        basDKUtil::gLoadDKWorkStrokeArray(*s.gDB, s);
        script().clear();
        // Stands in for printing: it lays the job out, notes what does not fit and reports
        // success. It returns false only when no document came out, which fails the test as well.
        runReportsWith([this](const basReport::ReportJob& job) {
            ui::ReportOutput output;
            output.destination = report::Destination::Pdf;
            report::ReportRequest request = ui::ReportRunner::request(session(), job, output);
            // Has the layout record the texts that do not fit their boxes; they are read from
            // doc->overflows below.
            request.measure = true;
            report::ReportResult result;
            const std::optional<report::Document> doc = report::ReportRun::layout(request, &result);
            const QString name = QFileInfo(job.ReportFile).fileName();
            EXPECT_TRUE(doc.has_value()) << name.toStdString() << ": " << result.message.toStdString();
            if (!doc) return false;
            // KVR_SCREENSHOTS=<folder> keeps the first PDF of each template there, to look at.
            const QString folder = qEnvironmentVariable("KVR_SCREENSHOTS");
            const QString pdf = folder + QLatin1Char('/') + QFileInfo(name).completeBaseName() + suffix + QStringLiteral(".pdf");
            // An existing file is never replaced, so PDFs left in the folder by an earlier run
            // have to be removed to see new ones. With no folder set nothing is written.
            if (!folder.isEmpty() && !QFile::exists(pdf)) report::writePdf(*doc, pdf);
            // Kept in lower case, as the search for missing templates lowers its names too; a job
            // may spell its file in another case.
            ran.insert(name.toLower());
            // Adds to the texts of earlier runs of the same template, so an entry covers all its
            // runs and not just the last.
            for (int page = 0; page < doc->pageCount(); ++page) printed[name] += kvrtest::pageTexts(*doc, page);
            const bool noWrap = name.startsWith(QStringLiteral("KVRdklogbooks"), Qt::CaseInsensitive);
            // A wrapped text counts as a problem only in the log books, while the other kinds
            // count in every template. o.page starts at 0, so the message adds 1.
            for (const report::Overflow& o : doc->overflows)
                if (o.kind != report::Overflow::Kind::Wrapped || noWrap)
                    problems << QStringLiteral("%1 page %2: %3 \"%4\" (%5 of %6 twips)")
                                    .arg(name)
                                    .arg(o.page + 1)
                                    .arg(o.kind == report::Overflow::Kind::Wrapped ? QStringLiteral("wraps")
                                         : o.kind == report::Overflow::Kind::Cut   ? QStringLiteral("cut")
                                                                                   : QStringLiteral("touches"),
                                         o.text)
                                    .arg(o.needed)
                                    .arg(o.width);
            return true;
        });
    }

    // Names, texts and numbers as long as the fields take.
    void makeTextsLong() {
        db::Database& u = userDb();
        // A swimmer whose Pref is empty keeps it empty, so the update does not give a preferred
        // name to those who had none.
        u.execute(QStringLiteral("UPDATE ATHLETE SET Last = 'Montgomery-Whitfield', First = 'Alexandria-Maryanne', "
                                 "Pref = CASE WHEN Pref = '' THEN '' ELSE 'Alexandria-Maryanne' END"));
        u.execute(QStringLiteral("UPDATE MEET SET MName = 'Mid-Atlantic Regional Winter Age Group Champs', "
                                 "Location = 'Wolverhampton Memorial Aquatic Complex', "
                                 "Remarks = 'Prelims and finals; warm-ups start at 7:00 AM'"));
        // set_reps decides which long text a row takes: above 0 the description, 0 the note. The
        // update of the numbers further down turns 1 into 20, so it moves no row from one group to
        // the other.
        u.execute(QStringLiteral("UPDATE Workout SET set_desc = 'Kick with board, fins, snorkel' WHERE set_reps > 0"));
        u.execute(QStringLiteral("UPDATE Workout SET set_note = 'Keep elbows high, breathe every third stroke, no wall' "
                                 "WHERE set_reps = 0"));
        // Makes a single set 20 x 1650 = 33000 long, to widen the numbers as well as the texts.
        u.execute(QStringLiteral("UPDATE Workout SET set_reps = 20, set_dist = 1650, set_interval = 1290 WHERE set_reps = 1"));
        u.execute(QStringLiteral("UPDATE tblEvents SET Comment = 'Practice moved to the outdoor pool; bring two caps'"));
    }

    // Reads the first column of all rows as numbers; a null gives 0. The list is complete and the
    // row set gone before the caller starts to print, so no query stays open while the windows
    // work on the same database.
    QList<qint32> column(const QString& sql) {
        QList<qint32> out;
        db::RowSet rows = userDb().openRowSet(sql);
        while (!rows.eof()) {
            out << rows.value(0).toInt();
            rows.moveNext();
        }
        return out;
    }

    bool inTopTimes(const std::function<void(QWidget*)>& act) {
        return inWindow(QStringLiteral("mnuPerfRpt"), Menu::Reports::TopTimes, QStringLiteral("frmRptTopTimes"), act);
    }
    db::Database& userDb() const { return workspace().database(); }
    db::Database& reportsDb() const { return *session().gReportsDB; }

    // Prints every report the builders and the report windows make of the open database.
    void printEverything() {
        Session& s = session();
        db::Database& u = userDb();
        for (const qint32 athlete : column(QStringLiteral("SELECT Athlete FROM ATHLETE ORDER BY Athlete"))) {
            // Sets the swimmer that workspace().swimmer() gives back below, so it has to come
            // before everything else in the loop.
            chooseSwimmer(athlete);
            // Top times of all meets in every course, and of each meet, with splits.
            for (int course : {0, 1, 2})
                EXPECT_TRUE(inTopTimes([course](QWidget* w) {
                    click(find<QRadioButton>(w, QStringLiteral("SSOCourse(%1)").arg(course)));
                    click(find<QRadioButton>(w, QStringLiteral("SSOSplits(1)")));
                    click(find<QPushButton>(w, QStringLiteral("SSCPrint(0)")));
                }));
            int meets = 0;
            // Opens the window once just to count the meets offered for this swimmer.
            EXPECT_TRUE(inTopTimes([&](QWidget* w) { meets = find<QComboBox>(w, QStringLiteral("cboMeets"))->count(); }));
            // Entry 0 is passed over, as the runs above already print all meets: with 3 entries
            // this prints m = 1 and m = 2.
            for (int m = 1; m < meets; ++m)
                EXPECT_TRUE(inTopTimes([m](QWidget* w) {
                    pick(find<QComboBox>(w, QStringLiteral("cboMeets")), m);
                    click(find<QRadioButton>(w, QStringLiteral("SSOSplits(1)")));
                    click(find<QPushButton>(w, QStringLiteral("SSCPrint(0)")));
                }));
            const QList<basReport::ListedSwim> swims =
                basReport::listedSwims(u, column(QStringLiteral("SELECT Result FROM RESULT WHERE Athlete = %1").arg(athlete)));
            // A swimmer without results has nothing to list, so this report is left out for him.
            if (!swims.isEmpty()) {
                basReport::OneSwimmerOptions o;
                o.splits = 1;
                o.includeDQs = true;
                o.showStandards = true;
                o.standard = workspace().standard();
                basReport::OneSwimmerReport(s, reportRunner(), reportsDb(), swims, o);
            }
            const basUtil::SwimmerValues swimmer = workspace().swimmer();
            health::ReportSelection h;
            health::HealthReport(u, s, reportRunner(), swimmer.key, swimmer.name, h);
            // A fixed month instead of the current one, so the pages do not depend on the day the
            // test runs.
            calendar::PrintCalendar(u, s, reportRunner(), swimmer.key, swimmer.name, QDate(2026, 11, 1));
            const qint32 goals = meets::GetGoalMeet(u, QStringLiteral("Y"));
            // A key of 0 or less means there is no goal meet to print for this swimmer.
            if (goals > 0)
                meets::PrintGoalReport(u, reportsDb(), s, reportRunner(), results::shownSwimmer(swimmer), goals,
                                       QStringLiteral("Goals"), QStringLiteral("Y"));
            athletes::RecruitingReport(s, reportRunner(), athlete, athletes::LoadRecruitingBoxes(u, athlete));
        }
        // Meet results and entries of every meet, in every order.
        for (bool entry : {false, true}) {
            // Results and entries share the window frmRptMeet; the menu index decides which of the
            // two it makes.
            const int index = entry ? 4 : 2;
            int meets = 0;
            EXPECT_TRUE(inWindow(QStringLiteral("mnuPerfRpt"), index, QStringLiteral("frmRptMeet"),
                                 [&](QWidget* w) { meets = find<QComboBox>(w, QStringLiteral("cboMeets"))->count(); }));
            // With 2 meets this gives 2 x 3 = 6 runs for the results and 2 x 3 x 2 = 12 for the
            // entries, which are printed with and without proof.
            for (int m = 0; m < meets; ++m)
                for (int sort = 0; sort < 3; ++sort)
                    for (bool proof : {false, true}) {
                        // proof only acts on the entries, so without this line every results
                        // report would be printed twice alike.
                        if (!entry && proof) continue;
                        EXPECT_TRUE(inWindow(QStringLiteral("mnuPerfRpt"), index, QStringLiteral("frmRptMeet"), [&](QWidget* w) {
                            pick(find<QComboBox>(w, QStringLiteral("cboMeets")), m);
                            // Looked up with findChild and tested for null, so a form without this
                            // button or the next box is still printed with what it has.
                            if (auto* o = w->findChild<QRadioButton*>(QStringLiteral("optSort(%1)").arg(sort)))
                                click(o);
                            if (auto* c = w->findChild<QCheckBox*>(QStringLiteral("chkAllAthletes")); c && !c->isChecked())
                                click(c);
                            // A click toggles the box, so it is pressed only when its state
                            // differs from proof; it then ends up right whatever state it opened
                            // in.
                            if (auto* c = find<QCheckBox>(w, QStringLiteral("chkNoTimes")); entry && c->isChecked() != proof)
                                click(c);
                            click(find<QPushButton>(w, QStringLiteral("SSCPrint(0)")));
                        }));
                    }
        }
        basReport::MeetListOptions meetList;
        meetList.remarks = true;
        basReport::MeetReport(s, reportRunner(), u, reportsDb(), meetList);
        // Ordered, so the same standard is taken on each run. An empty name would leave the two
        // reports below without a standard, which the check reports.
        const QString standard = u.scalar(QStringLiteral("SELECT StdFile FROM STDNAME ORDER BY StdFile")).toString();
        EXPECT_FALSE(standard.isEmpty());
        basReport::StandardsReport(s, reportRunner(), standard, QStringLiteral("Y"), false);
        basReport::StandardsReport(s, reportRunner(), standard, QStringLiteral("L"), true);
        // The log books in both layouts with every column, notes and analyses, and the statistics.
        basDKReports::LogbookRequest logbook;
        basDKUtil::gLoadDKUsers(u, s, 5, logbook.users);
        // A span of a hundred years, so the date range does not narrow what the log books show.
        logbook.startDate = QDate(2000, 1, 1);
        logbook.endDate = QDate(2100, 1, 1);
        logbook.notes = logbook.analysis = true;
        for (int columns : {1, 2}) {
            logbook.layout.columns = columns;
            EXPECT_TRUE(basDKReports::RunLogbook(u, reportsDb(), s, reportRunner(), logbook))
                << script().messages().join('|').toStdString();
        }
        // The number is cast to StatType, so a kind added after 4 is not printed until this bound
        // is raised.
        for (int type = 0; type <= 4; ++type) {
            basDKReports::StatsRequest stats;
            stats.type = basDKReports::StatType(type);
            stats.startDate = QDate(2026, 1, 1);
            stats.endDate = QDate(2026, 12, 31);
            basDKUtil::gLoadDKUsers(u, s, 5, stats.users);
            basDKReports::RunStats(u, reportsDb(), s, reportRunner(), stats);
        }
        // The file and exception report of an import, with every text as long as its field takes.
        import::ReportRow r;
        r.REASON = QStringLiteral("1");
        r.MEETNAME = QStringLiteral("Mid-Atlantic Regional Winter Age Group Champs");
        // The 31st, here and in BIRTH, since a day above 12 cannot pass for a month: a date
        // printed in the wrong order shows up.
        r.MEETBEG = r.MEETEND = import::reportDate(QDate(2026, 12, 31));
        r.TEAMCODE = QStringLiteral("MAWOL");
        r.TEAMNAME = QStringLiteral("Wolverhampton Aquatic Club Blue");
        r.EVSEX = r.SEX = QStringLiteral("F");
        r.DIST = QStringLiteral("1650");
        // The same distance as DIST, once as text and once as a number; the two have to agree.
        r.IntDIST = 1650;
        r.STROKE = QStringLiteral("Breast");
        r.IntSTROKE = 3;
        r.LO_HI = 1518;
        r.F_TIME = r.P_TIME = QStringLiteral("18:59.99");
        r.F_CORS = r.P_CORS = QStringLiteral("Y");
        r.AGE = QStringLiteral("18");
        r.BIRTH = import::reportDate(QDate(2008, 12, 31));
        // The 20 characters of the last name, a comma and a blank, the 4 of Alex, a blank and the
        // initial make 20 + 2 + 4 + 1 + 1 = 28, so the first name has to be shorter here than in
        // makeTextsLong.
        r.LN = QStringLiteral("Montgomery-Whitfield"); // the file's 28 columns of "Last, First M"
        r.FN = QStringLiteral("Alex");
        r.MI = QStringLiteral("Q");
        r.ID_NO = QStringLiteral("ABCDEFGHIJKLMNOPQ");
        import::writeReportRows(reportsDb(), {r, r});
        // Header and rows are both written before the run that prints them.
        basReport::FillReportHeader(s, QStringLiteral("Individual Results"), QStringLiteral("A"), QString(), QString(),
                                    QStringLiteral("/home/family/KVR-E-Data/exports/HFILE001.PX2"), QString());
        basReport::RunCrystalReport(s, reportRunner(), import::importReportFile(), QString(),
                                    QStringLiteral("Individual Results"), 0, 0, 0);
    }

    QSet<QString> ran;
    QMap<QString, QStringList> printed; // the texts of every page of each template run
    // One line for each text that does not fit, with template, page and sizes; empty means that
    // everything fits.
    QStringList problems;
    QString suffix; // of the kept PDF files: "-long" for the long texts
};

TEST_F(ReportFitTest, EveryTemplateFitsTheSampleDatabase) {
    printEverything();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // The sample list is only an example.
    QStringList missing;
    // The list is read from the program's own resources, so a template added there fails this test
    // until printEverything prints it.
    for (const QString& file : QDir(QStringLiteral(":/program/Reports")).entryList(QDir::Files)) {
        if (file == QStringLiteral("KVRSampleList.rpt")) continue;
        if (!ran.contains(file.toLower())) missing << file;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
}

TEST_F(ReportFitTest, EveryTemplateFitsLongTextsAndWideNumbers) {
    makeTextsLong();
    // Keeps these PDFs apart from those of the plain sample data, which would otherwise stand in
    // their place, as existing files are not replaced.
    suffix = QStringLiteral("-long");
    printEverything();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// Every numeric date printed (dd/mm/yy, d/m/yyyy ...) reads in the user's order: day first under a
// day-first locale, month first under a month-first one; the problems name template and text. seen
// counts the dates whose day is above 12, which read as a date in that order only.
QStringList datesOutOfOrder(const QMap<QString, QStringList>& printed, bool dayFirst, int* seen) {
    // Takes 1/3/2026 and 31/12/26 but not 1/3/202: the closing word boundary refuses a year of
    // three digits.
    static const QRegularExpression numeric(QStringLiteral("\\b(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\b"));
    QStringList problems;
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        for (const QString& text : it.value())
            for (auto m = numeric.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch date = m.next();
                // For 12/31/2026 the day-first reading gives day 12 and month 31, a problem; month
                // first gives day 31 and month 12, which is right and adds to seen. A date such as
                // 03/02/2024 passes in both orders and so proves nothing.
                const int day = date.captured(dayFirst ? 1 : 2).toInt(), month = date.captured(dayFirst ? 2 : 1).toInt();
                if (day > 12) ++*seen; // a date that only one order reads
                if (month < 1 || month > 12 || day < 1 || day > 31) problems << it.key() + QStringLiteral(": ") + text;
            }
    return problems;
}

// Changes the default locale for as long as the object lives and puts the former one back at the
// end of the scope, also when a test leaves it early.
class UserLocale {
public:
    explicit UserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~UserLocale() { QLocale::setDefault(m_before); }

private:
    // Constructed before the constructor's body runs, so it still takes the default that was in
    // force until then.
    QLocale m_before;
};

// Day-first and month-first users read every printed numeric date in their order.
TEST_F(ReportFitTest, EveryPrintedNumericDateTakesTheUsersOrder) {
    for (const bool dayFirst : {true, false}) {
        SCOPED_TRACE(dayFirst ? "day first" : "month first");
        // Lives for one pass of the loop, so the former locale is back before the next pass sets
        // its own.
        UserLocale user(dayFirst ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 : QLocale(QLocale::English, QLocale::UnitedStates));
        // Without this the month-first pass would also judge the texts of the day-first pass and
        // find them wrong.
        printed.clear();
        suffix = dayFirst ? QStringLiteral("-dayfirst") : QStringLiteral("-monthfirst");
        printEverything();
        int seen = 0;
        const QStringList wrong = datesOutOfOrder(printed, dayFirst, &seen);
        // If no date had a day above 12, both orders would pass and the check below would mean
        // nothing.
        EXPECT_GT(seen, 0);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
}

// Both header lines of the report preferences print on every report that carries the user's header.
TEST_F(ReportFitTest, EveryReportWithTheUsersHeaderPrintsBothLines) {
    userDb().execute(QStringLiteral("UPDATE OPTIONS SET Line1 = 'Blue Dolphins Family', Line2 = 'Season of 2026'"));
    printEverything();
    QStringList missing;
    for (auto it = printed.cbegin(); it != printed.cend(); ++it) {
        // The workout reports print their own lines, not the user's.
        if (it.key().startsWith(QStringLiteral("KVRdk"), Qt::CaseInsensitive)) continue;
        // contains looks for the line as a whole text, so one that is cut or joined to other words
        // counts as missing. The texts of all runs of a template are searched together, so one run
        // that prints the line is enough.
        for (const char* line : {"Blue Dolphins Family", "Season of 2026"})
            if (!it.value().contains(QString::fromLatin1(line))) missing << it.key() + QStringLiteral(": ") + line;
    }
    // Guards against an empty missing list that only comes from having printed very little; the
    // workout reports count here too.
    EXPECT_GE(printed.size(), 15);
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

} // namespace
