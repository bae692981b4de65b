#include "ReportTestData.h"

#include "platform_gui/report/ReportPainter.h"
#include "platform_gui/report/ReportPreview.h"
#include "platform_gui/report/ReportRun.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kvr::report;
using reporttest::addSwim;

namespace {

const QString kSample = QStringLiteral(":/program/Reports/KVRSampleList.rpt");

class ReportOutput : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        m_data = reporttest::swims();
        // Three swimmers with 40 swims each: three pages of the sample list.
        for (const auto& [last, first] : {std::pair{"Jones", "Amy"}, std::pair{"Smith", "Bob"}, std::pair{"Brown", "Cy"}})
            for (int i = 0; i < 40; ++i)
                addSwim(*m_data, QString::fromUtf8(last), QString::fromUtf8(first), 1 + i % 5, 50 << (i % 3), 6234 + i * 10);
    }

    ReportRequest request(Destination destination) const {
        ReportRequest r;
        r.templatePath = kSample;
        r.destination = destination;
        r.resolver = resolveByLocation(m_data, nullptr);
        r.printDate = QDate(2024, 2, 29);
        return r;
    }

    static bool noPrinters() { return QPrinterInfo::availablePrinterNames().isEmpty(); }

    template <typename T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    std::shared_ptr<MemoryDataSource> m_data;
};

QString pdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ReportOutput, RunWritesAPdfWithThePagesTexts) {
    ReportRequest r = request(Destination::Pdf);
    r.pdfPath = path(QStringLiteral("swims.pdf"));
    r.title = QStringLiteral("Swims");
    const ReportResult result = ReportRun::run(r);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.pageCount, 3);
    QFile f(r.pdfPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000);

    const QString text = pdfText(r.pdfPath);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not checked";
    EXPECT_TRUE(text.contains(QStringLiteral("Swims by Swimmer")));
    EXPECT_TRUE(text.contains(QStringLiteral("Licensed to Pat")));
    EXPECT_TRUE(text.contains(QStringLiteral("JONES, AMY")));
    EXPECT_TRUE(text.contains(QStringLiteral("1:02.34")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Printed February 29, 2024")));
    EXPECT_EQ(text.count(QStringLiteral("Swims by Swimmer")), 3); // the page header on every page
}

TEST_F(ReportOutput, FailuresComeBackWithTheTextsToShow) {
    ReportRequest missing = request(Destination::Pdf);
    missing.templatePath = path(QStringLiteral("Reports/KVRNone.rpt"));
    ReportResult result = ReportRun::run(missing);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("Report File: ") + missing.templatePath + QStringLiteral(" not found."));

    QFile broken(path(QStringLiteral("Broken.rpt")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[report]\n[table RMEETI]\njoin = sideways\n");
    broken.close();
    ReportRequest bad = request(Destination::Pdf);
    bad.templatePath = broken.fileName();
    result = ReportRun::run(bad);
    EXPECT_EQ(result.message, QStringLiteral("Error in Print Engine"));
    EXPECT_TRUE(result.detail.startsWith(QStringLiteral("Broken.rpt: line 3: "))) << result.detail.toStdString();

    ReportRequest noColumn = request(Destination::Pdf);
    auto thin = std::make_shared<MemoryDataSource>();
    thin->addTable(QStringLiteral("RMEETI"), {QStringLiteral("LAST")});
    thin->addTable(QStringLiteral("RPTWINRV"), {QStringLiteral("Title")});
    noColumn.resolver = reporttest::resolver(thin);
    result = ReportRun::run(noColumn);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Error: Cannot find the field 'RMEETI."))) << result.message.toStdString();

    ReportRequest noDatabase = request(Destination::Pdf);
    noDatabase.resolver = resolveByLocation(nullptr, m_data); // the reports database is not open
    result = ReportRun::run(noDatabase);
    EXPECT_EQ(result.message, QStringLiteral("Error: No database is open for the table 'RMEETI'."));

    ReportRequest badSort = request(Destination::Pdf);
    badSort.settings.sortFields = {QStringLiteral("+{MEET.START}"), QString()};
    result = ReportRun::run(badSort);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Error: "))) << result.message.toStdString();

    ReportRequest noPath = request(Destination::Pdf);
    result = ReportRun::run(noPath);
    EXPECT_EQ(result.message, QStringLiteral("Error: No file name was given for the PDF file."));
}

TEST_F(ReportOutput, PrintingWithoutAPrinterFailsAndTheFileOutputsStillWork) {
    if (!noPrinters())
        GTEST_SKIP() << "a printer is installed here";
    ReportRequest r = request(Destination::Printer);
    r.printerName = QStringLiteral("Office Laser");
    ReportResult result = ReportRun::run(r);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("Error: No printer is installed."));
    r.printerName.clear();
    EXPECT_EQ(ReportRun::run(r).message, QStringLiteral("Error: No printer is installed."));

    ReportRequest pdf = request(Destination::Pdf);
    pdf.pdfPath = path(QStringLiteral("after.pdf"));
    EXPECT_TRUE(ReportRun::run(pdf).ok);
}

TEST_F(ReportOutput, PreviewPagesThroughByItsButtons) {
    ReportRequest r = request(Destination::Preview);
    r.title = QStringLiteral("Swims Preview");
    const ReportResult result = ReportRun::run(r);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    ReportPreview* preview = result.preview;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Swims Preview"));
    // It opens no taller than the screen, a small one too (its buttons stay within reach).
    const QRect area = preview->screen()->availableGeometry();
    EXPECT_LE(preview->frameGeometry().height(), area.height());
    EXPECT_LE(preview->width(), std::max(area.width(), preview->minimumSizeHint().width()));
    auto* page = child<QLabel>(preview, "lblPage");
    auto* first = child<QPushButton>(preview, "cmdFirst");
    auto* previous = child<QPushButton>(preview, "cmdPrevious");
    auto* next = child<QPushButton>(preview, "cmdNext");
    auto* last = child<QPushButton>(preview, "cmdLast");
    ASSERT_TRUE(page && first && previous && next && last);

    EXPECT_EQ(page->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    next->click();
    EXPECT_EQ(page->text(), QStringLiteral("Page 2 of 3"));
    EXPECT_TRUE(previous->isEnabled());
    last->click();
    EXPECT_EQ(page->text(), QStringLiteral("Page 3 of 3"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    previous->click();
    EXPECT_EQ(preview->currentPage(), 1);
    first->click();
    EXPECT_EQ(page->text(), QStringLiteral("Page 1 of 3"));

    auto* view = child<QLabel>(preview, "lblPageView");
    const int width = view->pixmap().width();
    EXPECT_EQ(width, 816); // 8.5 inches at 96 dpi
    child<QPushButton>(preview, "cmdZoomIn")->click();
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.25);
    EXPECT_EQ(view->pixmap().width(), 1020);
    child<QPushButton>(preview, "cmdZoomOut")->click();
    child<QPushButton>(preview, "cmdZoomOut")->click();
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.75);
    child<QPushButton>(preview, "cmdZoomFit")->click();
    EXPECT_LT(view->pixmap().height(), preview->height());

    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(result.preview.isNull());
}

TEST_F(ReportOutput, PreviewSavesAsPdfThroughTheChooserAndReportsPrintFailure) {
    ReportResult result;
    std::optional<Document> doc = ReportRun::layout(request(Destination::Preview), &result);
    ASSERT_TRUE(doc.has_value()) << result.message.toStdString();
    ReportPreview preview(*doc, QStringLiteral("Office Laser"));
    kvr::ScriptedPrompt& script = kvrtest::script();

    const QString target = path(QStringLiteral("saved")); // the ".pdf" is added
    script.answerText(target);
    child<QPushButton>(&preview, "cmdSavePdf")->click();
    ASSERT_FALSE(script.calls().isEmpty());
    EXPECT_EQ(script.last().kind, kvr::ScriptedPrompt::Kind::SaveFile);
    EXPECT_EQ(script.last().text, QStringLiteral("Save as PDF"));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".pdf")));

    script.answerCancel();
    EXPECT_FALSE(preview.saveAsPdf());
    EXPECT_TRUE(script.messages().isEmpty());

    if (noPrinters()) {
        child<QPushButton>(&preview, "cmdPrint")->click();
        EXPECT_EQ(script.messages(), QStringList({QStringLiteral("Error: No printer is installed.")}));
    }
}

} // namespace
