#include "ReportTestData.h"

#include "platform_gui/report/ReportPainter.h"
#include "platform_gui/report/ReportRun.h"
#include "support/PdfText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace kvr::report;
using reporttest::addSwim;

namespace {

// The text of each page of a PDF file; a missing or failing pdftotext fails the test.
QStringList pdfPages(const QString& path) {
    QStringList pages = kvrtest::pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

using ReportPdfAhead = kvrtest::TempHomeTest;

// A report laid out page by page while its PDF is written (the next pages are laid out while the
// current one is written) prints the same pages, in the same order, as one laid out at once.
TEST_F(ReportPdfAhead, PagesLaidOutWhileWritingMatchThoseLaidOutAtOnce) {
    struct Case {
        const char* name;
        int swimmers; // how many of the swimmers the report prints
    };
    const Case cases[] = {{"two pages", 1}, {"many pages", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Many pages: far more than are laid out ahead; each swim's time tells its page apart.
        auto shown = reporttest::swims();
        for (int s = 0; s < c.swimmers; ++s)
            for (int i = 0; i < 90; ++i)
                addSwim(*shown, QStringLiteral("Swimmer%1").arg(s, 2, 10, QLatin1Char('0')), QStringLiteral("N%1").arg(i),
                        1 + i % 5, 50 << (i % 3), 6000 + 100 * s + i);
        ReportRequest r;
        r.templatePath = QStringLiteral(":/program/Reports/KVRSampleList.rpt");
        r.destination = Destination::Pdf;
        r.resolver = resolveByLocation(shown, nullptr);
        r.printDate = QDate(2024, 2, 29);
        r.printTime = QTime(9, 30);
        ReportResult result;
        r.onDemand = true;
        const auto onDemand = ReportRun::layout(r, &result);
        ASSERT_TRUE(onDemand) << result.message.toStdString();
        r.onDemand = false;
        const auto atOnce = ReportRun::layout(r, &result);
        ASSERT_TRUE(atOnce) << result.message.toStdString();
        ASSERT_NE(onDemand->maker, nullptr);
        ASSERT_EQ(atOnce->maker, nullptr);
        ASSERT_EQ(onDemand->pageCount(), atOnce->pageCount());
        ASSERT_GT(onDemand->pageCount(), 1);

        const QString ahead = path(QStringLiteral("ahead.pdf")), whole = path(QStringLiteral("whole.pdf"));
        ASSERT_TRUE(writePdf(*onDemand, ahead));
        ASSERT_TRUE(writePdf(*atOnce, whole));
        const QStringList expected = pdfPages(whole);
        ASSERT_EQ(expected.size(), atOnce->pageCount());
        const QStringList pages = pdfPages(ahead);
        ASSERT_EQ(pages.size(), onDemand->pageCount());
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages.at(p), expected.at(p)) << "page " << p + 1;
        // The pages are the report's own, not blank ones.
        EXPECT_TRUE(pages.last().contains(QStringLiteral("SWIMMER%1").arg(c.swimmers - 1, 2, 10, QLatin1Char('0'))));
    }
}

} // namespace
