#include "support/PdfText.h"
#include "support/PageItems.h"
#include "support/WindowTest.h"
#include "core/reports/StandardsFixture.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ReportRun.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "platform_gui/report/ReportPreview.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>

using namespace kvr;
using kvrtest::script;
using reportstest::addStandard;
using reportstest::StdRow;

namespace {

const QStringList kDesignators = {"B", "BB", "A", "AA", "AAA", "AAAA"};

// The events of the fixture standard in the standard's own order (stroke, then distance).
const QList<QPair<int, int>> kEvents = {{1, 50}, {1, 100}, {1, 200}, {1, 500}, {1, 1000}, {1, 1650},
                                        {2, 50}, {2, 100}, {2, 200}, {3, 50},  {3, 100},  {3, 200},
                                        {4, 50}, {4, 100}, {4, 200}, {5, 100}, {5, 200},  {5, 400}};
const QList<QPair<int, int>> kAges = {{0, 10}, {11, 12}, {13, 14}};

// The yards times of one row: slower for higher designators, longer for longer events.
QList<int> timesOf(const char* sex, int stroke, int distance, int ageIndex) {
    QList<int> t;
    const int base = distance * (sex[0] == 'F' ? 66 : 62) + stroke * 150 - ageIndex * 180;
    for (int n = 0; n < kDesignators.size(); ++n)
        t << base - n * distance * 3;
    return t;
}

// The standards report printed from its window, opened from the Reports menu: a course and an
// orientation ticked, then Print.
class StandardsRunTest : public kvrtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        openNewDatabase();
        QList<StdRow> rows;
        for (const char* sex : {"F", "M"})
            for (const auto& [stroke, distance] : kEvents)
                for (int a = 0; a < kAges.size(); ++a) {
                    StdRow r{sex,
                             "I",
                             stroke,
                             distance,
                             kAges[a].first,
                             kAges[a].second,
                             -1,
                             timesOf(sex, stroke, distance, a)};
                    // One band standard: the 11-12 girls' 100 back has faster limits.
                    if (QLatin1String(sex) == QLatin1String("F") && stroke == 2 && distance == 100 && a == 1)
                        r.faster = {6000, 5900, 5800};
                    rows << r;
                }
        addStandard(workspace().database(), QStringLiteral("AG04"), QStringLiteral("Age Group"), kDesignators, rows);
        settle(); // the notice of the rows written
        workspace().setCurrentStandard(QStringLiteral("AG04"));
        // The report header reads the database's options row.
        addRow(QStringLiteral("OPTIONS"), {{"Line1", "Northside Swim Club"}, {"Line2", "Season 2024"}});
        session().gUserName = QStringLiteral("SMITH");
        useOutput(ui::ReportOutput());
        script().clear();
    }
    void TearDown() override {
        runReportsWith({});
        WindowTest::TearDown();
    }
    void useOutput(const ui::ReportOutput& output) {
        m_output = output;
        runReportsWith([this](const basReport::ReportJob& job) {
            jobs.append(job);
            return ui::ReportRunner::run(session(), job, m_output);
        });
    }
    // Prints from the report window: course 0 yards, 1 short course, 2 long course meters.
    // printed runs in the report window after Print (where a preview shows in front of it).
    void print(int course, bool portrait, const std::function<void(QWidget*)>& printed = {}) {
        bool shown = false;
        onNextModal(
            [&](QWidget* w) {
                shown = true;
                settle();
                click(find<QAbstractButton>(w, QStringLiteral("optCourse(%1)").arg(course)));
                click(find<QAbstractButton>(w, portrait ? QStringLiteral("SSOOrient(0)") : QStringLiteral("SSOOrient(1)")));
                click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(0)")));
                if (printed) printed(w);
                if (w->isVisible()) click(find<QAbstractButton>(w, QStringLiteral("SSCPrint(1)")));
            },
            QStringLiteral("frmRptStandards"));
        menu(QStringLiteral("mnuAdminRpt"), Menu::Reports::TimeStandards);
        cancelModalWaits();
        EXPECT_TRUE(shown);
    }
    // The laid-out pages of the last job.
    report::Document layout() {
        report::ReportResult result;
        EXPECT_FALSE(jobs.isEmpty());
        if (jobs.isEmpty()) return report::Document();
        std::optional<report::Document> doc =
            report::ReportRun::layout(ui::ReportRunner::request(session(), jobs.last(), m_output), &result);
        EXPECT_TRUE(doc.has_value()) << result.message.toStdString() << " " << result.detail.toStdString();
        return doc ? *doc : report::Document();
    }
    static QString timeText(int t) { return basUtil::ScoreToTime(t, false); }

    QList<basReport::ReportJob> jobs;
    ui::ReportOutput m_output;
};

const QStringList kPageHeader = {"SMITH",
                                 "Northside Swim Club",
                                 "Season 2024",
                                 "AG04 STANDARDS  Age Group Yards",
                                 "Event",
                                 "Ages",
                                 "B",
                                 "BB",
                                 "A",
                                 "AA",
                                 "AAA",
                                 "AAAA",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 ""};

TEST_F(StandardsRunTest, PagesCarryTheHeaderTheSectionsAndEveryRowInOrder) {
    ui::ReportOutput pdf;
    pdf.destination = report::Destination::Pdf;
    pdf.pdfPath = path(QStringLiteral("standards.pdf"));
    useOutput(pdf);
    print(0, false);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    const report::Document doc = layout();
    ASSERT_GE(doc.pageCount(), 3);
    EXPECT_EQ(doc.title, QStringLiteral("AG04 STANDARDS"));
    EXPECT_TRUE(doc.page.landscape);

    QStringList body; // the texts below the page headers, all pages in a row
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList texts = kvrtest::pageTexts(doc, p);
        // Every page repeats the heading with the designator names, and ends with its number.
        ASSERT_GE(texts.size(), kPageHeader.size() + 2) << "page " << p + 1;
        EXPECT_EQ(texts.mid(0, kPageHeader.size()), kPageHeader) << "page " << p + 1;
        EXPECT_EQ(texts.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount()));
        EXPECT_TRUE(texts.at(texts.size() - 2).startsWith(QStringLiteral("Printed ")));
        QStringList pageBody = texts.mid(kPageHeader.size(), texts.size() - kPageHeader.size() - 2);
        // A page starts with a sex section, or with its heading again where the section goes on
        // (the events are kept together).
        ASSERT_FALSE(pageBody.isEmpty());
        EXPECT_TRUE(pageBody.first().startsWith(QStringLiteral("Sex: ")))
            << "page " << p + 1 << " starts with " << pageBody.first().toStdString();
        if (p > 0 && pageBody.first() == body.filter(QStringLiteral("Sex: ")).last() + QStringLiteral(" (continued)"))
            pageBody.removeFirst();
        body << pageBody;
    }

    // The expected body: per sex a section, per event its name beside the first age group, each
    // row with its twelve designator columns (six used), the band line under the one row that has one.
    QStringList expected;
    for (const char* sex : {"F", "M"}) {
        expected << QStringLiteral("Sex: %1").arg(QLatin1String(sex));
        for (const auto& [stroke, distance] : kEvents) {
            expected << QStringLiteral("%1 %2").arg(distance).arg(
                basUtil::StrokeText(stroke, QStringLiteral("I")));
            for (int a = 0; a < kAges.size(); ++a) {
                expected << QStringLiteral("%1-%2").arg(kAges[a].first).arg(kAges[a].second);
                const QList<int> t = timesOf(sex, stroke, distance, a);
                for (int n = 0; n < 12; ++n)
                    expected << (n < t.size() ? timeText(t[n]) : QString());
                if (QLatin1String(sex) == QLatin1String("F") && stroke == 2 && distance == 100 && a == 1) {
                    expected << QStringLiteral("band from") << QStringLiteral("1:00.00")
                             << QStringLiteral("59.00") << QStringLiteral("58.00");
                    for (int n = 3; n < 12; ++n)
                        expected << QString();
                }
            }
        }
    }
    expected << QStringLiteral("A time at or under the time shown meets the standard. Where a second line is "
                               "shown, the standard's band "
                               "starts at that faster time.");
    EXPECT_EQ(body, expected);

    // The same run wrote the PDF; the PDF text holds the title, a section, a time and the page numbers.
    ASSERT_TRUE(QFile::exists(pdf.pdfPath));
    const QString text = kvrtest::pdfText(pdf.pdfPath);
    // (pdftotext may give the two blanks of the title as one)
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("AG04 STANDARDS +Age Group Yards"))))
        << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sex: M")));
    EXPECT_TRUE(text.contains(QStringLiteral("1650 Free")));
    EXPECT_TRUE(text.contains(timeText(timesOf("M", 5, 400, 2).at(5))));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(doc.pageCount())));

    // For a look at the page: the first page as a picture where the caller asks for it.
    const QString keep = qEnvironmentVariable("KVR_TEST_PICTURE_DIR");
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!keep.isEmpty() && !pdftoppm.isEmpty()) {
        QFile::copy(pdf.pdfPath, keep + QStringLiteral("/KVRStandards.pdf"));
        QProcess::execute(pdftoppm,
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                           QStringLiteral("1"), pdf.pdfPath, keep + QStringLiteral("/KVRStandards")});
    }
}

TEST_F(StandardsRunTest, PortraitTemplateForLongCourse) {
    ui::ReportOutput pdf;
    pdf.destination = report::Destination::Pdf;
    pdf.pdfPath = path(QStringLiteral("uss.pdf"));
    useOutput(pdf);
    print(2, true);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    const report::Document doc = layout();
    EXPECT_FALSE(doc.page.landscape);
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList first = kvrtest::pageTexts(doc, 0);
    EXPECT_TRUE(first.contains(QStringLiteral("AG04 STANDARDS  Age Group Long Course Meters")));
    EXPECT_TRUE(first.contains(QStringLiteral("50 Free")));
    EXPECT_TRUE(first.contains(timeText(timesOf("F", 1, 50, 0).at(0))));
    // Long course swims no 1000, 1650 or 100 IM; the 500 of this standard has times, so it stays.
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p)
        all << kvrtest::pageTexts(doc, p);
    EXPECT_FALSE(all.contains(QStringLiteral("1000 Free")));
    EXPECT_FALSE(all.contains(QStringLiteral("1650 Free")));
    EXPECT_FALSE(all.contains(QStringLiteral("100 IM")));
    EXPECT_TRUE(all.contains(QStringLiteral("500 Free")));
    EXPECT_TRUE(QFile::exists(pdf.pdfPath));
    const QString keep = qEnvironmentVariable("KVR_TEST_PICTURE_DIR");
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!keep.isEmpty() && !pdftoppm.isEmpty())
        QProcess::execute(pdftoppm,
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                           QStringLiteral("1"), pdf.pdfPath, keep + QStringLiteral("/KVRStandardsUSS")});
}

TEST_F(StandardsRunTest, PreviewIsShownAndTheRunIsRecorded) {
    session().gReportsChecked = false;
    QString title;
    int pages = 0;
    print(0, false, [&](QWidget* report) {
        auto* preview = report->findChild<report::ReportPreview*>();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isVisible());
        title = preview->windowTitle();
        // The preview's page line says how many pages the report has.
        const QRegularExpression pageLine(QStringLiteral("^Page 1 of (\\d+)$"));
        const QRegularExpressionMatch m = pageLine.match(find<QLabel>(preview, QStringLiteral("lblPage"))->text());
        ASSERT_TRUE(m.hasMatch()) << find<QLabel>(preview, QStringLiteral("lblPage"))->text().toStdString();
        pages = m.captured(1).toInt();
        click(find<QAbstractButton>(preview, QStringLiteral("cmdClose")));
    });
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_TRUE(session().gReportsChecked);
    EXPECT_TRUE(title.contains(QStringLiteral("AG04 STANDARDS"))) << title.toStdString();
    EXPECT_GE(pages, 3);
}

TEST_F(StandardsRunTest, FailuresAreShownAndReported) {
    session().gReportsChecked = false;
    QFile::remove(programFolder() + QStringLiteral("/Reports/KVRStandards.RPT"));
    print(0, false);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_EQ(script().last().text, QStringLiteral("Report File: ") + programFolder() +
                                        QStringLiteral("/Reports/KVRStandards.RPT not found."));
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));

    // A template that cannot be read.
    script().clear();
    QFile bad(programFolder() + QStringLiteral("/Reports/KVRStandards.RPT"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[report]\nheigth = 3\n");
    bad.close();
    print(0, false);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_EQ(script().last().text, QStringLiteral("Error in Print Engine"));

    // A PDF that cannot be written.
    script().clear();
    ui::ReportOutput pdf;
    pdf.destination = report::Destination::Pdf;
    pdf.pdfPath = path(QStringLiteral("no/such/folder/standards.pdf"));
    useOutput(pdf);
    print(1, true);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(session().gReportsChecked);
}

TEST_F(StandardsRunTest, TheReportPrinterIsUsedOnlyWhenInstalled) {
    const QString before = session().gCurPrinter;
    session().gRptPrinter = QStringLiteral("No Such Printer 4711");
    EXPECT_EQ(ui::ReportRunner::reportPrinter(session()), QString());
    basReport::ReportJob job;
    job.ReportFile = QStringLiteral("x.RPT");
    EXPECT_EQ(ui::ReportRunner::request(session(), job, ui::ReportOutput()).printerName, QString());
    session().gRptPrinter.clear();
    EXPECT_EQ(ui::ReportRunner::reportPrinter(session()), QString());
    // The system's default printer is not switched, so the session's record of it is left alone.
    EXPECT_EQ(session().gCurPrinter, before);
}

} // namespace
