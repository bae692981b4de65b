/*
 * Runs the sample list report from request to output and checks what a user would get: the text of
 * the PDF, the messages on failure, and the preview window with its buttons. The fixture holds the
 * swims in memory and hands out a basic request that each test completes or spoils. The later
 * tests build a page of display items themselves and compare paintPage and writePdf with plain
 * drawText calls, pixel by pixel and by extracted text. The last one records the lines of text
 * sent to a paint device, to show that line breaks don't depend on its resolution.
 */
#include "ByHandPdf.h"
#include "ReportTestData.h"

#include "platform_gui/report/ReportPainter.h"
#include "platform_gui/report/ReportPreview.h"
#include "platform_gui/report/ReportRun.h"
#include "support/PdfText.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QLabel>
#include <QScreen>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace kvr::report;
using kvrtest::MemoryDataSource;
using reporttest::addSwim;

namespace {

// The path starts with ":/", so the template is read from the Qt resources built into the test and
// not from the temporary home.
const QString kSample = QStringLiteral(":/program/Reports/KVRSampleList.rpt");

class ReportOutput : public kvrtest::TempHomeTest {
protected:
    // The base class goes first, since the tests take their output paths from the temporary home
    // it sets up.
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        m_data = reporttest::swims();
        // Three swimmers with 40 swims each: three pages of the sample list.
        for (const auto& [last, first] : {std::pair{"Jones", "Amy"}, std::pair{"Smith", "Bob"}, std::pair{"Brown", "Cy"}})
            for (int i = 0; i < 40; ++i)
                addSwim(*m_data, QString::fromUtf8(last), QString::fromUtf8(first), 1 + i % 5, 50 << (i % 3), 6234 + i * 10);
    }

    // pdfPath, title and printerName stay unset. A test that expects a PDF must give a path
    // itself, and the test of failures relies on the path being empty.
    ReportRequest request(Destination destination) const {
        ReportRequest r;
        r.templatePath = kSample;
        r.destination = destination;
        // The first argument stands for the reports database that holds RMEETI; the test of
        // failures swaps the two to get the message for a database that isn't open.
        r.resolver = resolveByLocation(m_data, nullptr);
        // A fixed date makes the printed date predictable: 29 February 2024 was a Thursday, as the
        // PDF test expects.
        r.printDate = QDate(2024, 2, 29);
        return r;
    }

    static bool noPrinters() { return QPrinterInfo::availablePrinterNames().isEmpty(); }

    // EXPECT_NE is used because the ASSERT macros only work in functions returning void. A missing
    // child is therefore recorded as a failure and returned as null, and the caller decides
    // whether to go on.
    template <typename T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    std::shared_ptr<MemoryDataSource> m_data;
};


// The first swim of each swimmer has the time 6234, in hundredths of a second, which must appear
// as 1:02.34. The names are stored as "Jones" and "Amy" and must come out in capitals.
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

    const QString text = kvrtest::pdfText(r.pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("Swims by Swimmer")));
    EXPECT_TRUE(text.contains(QStringLiteral("Licensed to Pat")));
    EXPECT_TRUE(text.contains(QStringLiteral("JONES, AMY")));
    EXPECT_TRUE(text.contains(QStringLiteral("1:02.34")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Printed Thursday, 29 February 2024")));
    EXPECT_EQ(text.count(QStringLiteral("Swims by Swimmer")), 3); // the page header on every page
}

// Each request is spoiled in one way and has no PDF path either. As the last case alone expects
// the message about the path, these checks also fix the order: faults in the template, the data
// and the sort fields are reported before a missing file name.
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
    // Both tables exist but have one column each, so finding the table succeeds and the failure
    // comes from a field. Only the start of the message is compared, so the test doesn't depend on
    // which missing field is met first.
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

// Naming a printer and leaving the name empty must give the same message when none is installed.
// The PDF run afterwards shows that the failed print leaves nothing behind that stops a later
// report.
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

// The sample's three pages are the fewest that show all the button states: both back buttons off
// on the first page, both forward buttons off on the last, and a page between them with a
// neighbour on either side.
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
    EXPECT_LE(preview->frameGeometry().width(), area.width());
    EXPECT_LE(preview->minimumSizeHint().width(), area.width());
    auto* page = child<QLabel>(preview, "lblPage");
    auto* first = child<QPushButton>(preview, "cmdFirst");
    auto* previous = child<QPushButton>(preview, "cmdPrevious");
    auto* next = child<QPushButton>(preview, "cmdNext");
    auto* last = child<QPushButton>(preview, "cmdLast");
    // The buttons are used without further checks below, so the test stops here if one wasn't
    // found.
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
    EXPECT_EQ(page->text(), QStringLiteral("Page 2 of 3"));
    first->click();
    EXPECT_EQ(page->text(), QStringLiteral("Page 1 of 3"));

    // It opens at the zoom that shows the page's whole width in its room: 8.5 inches at 96 dpi, 816
    // pixels, are more than this screen leaves it.
    auto* view = child<QLabel>(preview, "lblPageView");
    auto* scroll = child<QScrollArea>(preview, "scrPage");
    EXPECT_LT(view->pixmap().width(), 816);
    EXPECT_LE(view->pixmap().width(), scroll->viewport()->width());
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    // From the opening zoom, which is below actual size, one step in leads to 8.5 x 96 = 816
    // pixels and the next to 816 x 1.25 = 1020. Two steps out pass through 816 again and end at
    // 816 x 0.75 = 612.
    child<QPushButton>(preview, "cmdZoomIn")->click();
    EXPECT_EQ(view->pixmap().width(), 816); // actual size
    child<QPushButton>(preview, "cmdZoomIn")->click();
    EXPECT_EQ(view->pixmap().width(), 1020); // 125 %
    child<QPushButton>(preview, "cmdZoomOut")->click();
    child<QPushButton>(preview, "cmdZoomOut")->click();
    EXPECT_EQ(view->pixmap().width(), 612); // 75 %
    // This button fits the page by its height too, whereas the opening zoom was only checked
    // against the width.
    child<QPushButton>(preview, "cmdZoomFit")->click();
    EXPECT_LT(view->pixmap().height(), preview->height());

    preview->close();
    // Closing only posts the deletion of the window, and no event loop runs here to carry it out,
    // so the event is delivered by hand. The guarded pointer in the result then turns null; the
    // plain pointer preview must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(result.preview.isNull());
}

TEST_F(ReportOutput, PreviewSavesAsPdfThroughTheChooserAndReportsPrintFailure) {
    ReportResult result;
    // Laying out without running gives the document alone, so the test can own the preview on its
    // stack and call it directly.
    std::optional<Document> doc = ReportRun::layout(request(Destination::Preview), &result);
    ASSERT_TRUE(doc.has_value()) << result.message.toStdString();
    ReportPreview preview(*doc, QStringLiteral("Office Laser"));
    kvr::ScriptedPrompt& script = kvrtest::script();

    const QString target = path(QStringLiteral("saved")); // the ".pdf" is added
    // The answer has to be queued before the click, because the click opens the file chooser at
    // once and returns only when the save is done.
    script.answerText(target);
    child<QPushButton>(&preview, "cmdSavePdf")->click();
    ASSERT_FALSE(script.calls().isEmpty());
    EXPECT_EQ(script.last().kind, kvr::ScriptedPrompt::Kind::SaveFile);
    EXPECT_EQ(script.last().text, QStringLiteral("Save as PDF"));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".pdf")));

    script.answerCancel();
    // Cancelling counts as not saved, but it isn't an error: no message may appear. The list is
    // therefore still empty when the print failure is checked next.
    EXPECT_FALSE(preview.saveAsPdf());
    EXPECT_TRUE(script.messages().isEmpty());

    if (noPrinters()) {
        child<QPushButton>(&preview, "cmdPrint")->click();
        EXPECT_EQ(script.messages(), QStringList({QStringLiteral("Error: No printer is installed.")}));
    }
}

// The texts the painter shapes once and sends as glyph runs land where drawText puts them: a page
// of awkward texts painted both ways gives the same pixels at two resolutions, and the same text
// in a PDF.
TEST_F(ReportOutput, PaintedPagesMatchTextsDrawnOneByOne) {
    const FontSpec plain{QStringLiteral("Arial"), 8, false, false, false};
    const FontSpec bold{QStringLiteral("Arial"), 13, true, false, false};
    const FontSpec italic{QStringLiteral("Arial"), 9, false, true, false};
    const FontSpec underlined{QStringLiteral("Arial"), 8, false, false, true};
    struct Case {
        const char* text;
        Qt::Alignment align;
        FontSpec font;
        int width;
        bool wrap = false;
    };
    const Case cases[] = {
        {"1:02.34", Qt::AlignRight, plain, 1000},          {"   27.05", Qt::AlignRight, plain, 1000},
        {"Y", Qt::AlignLeft, plain, 400},                  {"Y", Qt::AlignRight, plain, 400},
        {"AVY", Qt::AlignHCenter, plain, 900},             {"Swims by Swimmer", Qt::AlignHCenter, bold, 10800},
        {"f", Qt::AlignRight, italic, 500},                {"Trailing blanks   ", Qt::AlignRight, plain, 3000},
        {"Far too wide for its little box", Qt::AlignLeft, plain, 600},
        {"Cut on the right side too", Qt::AlignRight, plain, 600},
        {"Two\nlines", Qt::AlignLeft, plain, 2000},        {"Tab\there", Qt::AlignLeft, plain, 2000},
        {"Under the line", Qt::AlignLeft, underlined, 3000}, {"", Qt::AlignLeft, plain, 1000},
        {"Broken into several lines at the width of the box", Qt::AlignLeft, plain, 1500, true},
        {"Zürich — Œuvre ½", Qt::AlignHCenter, italic, 4000}, {"Meet number 12", Qt::AlignLeft, plain, 4300},
    };
    Document doc = reporttest::letterDocument();
    // Sixteen rows of 300 twips and one of 700 take y from 100 to 5600, clear of the grid that
    // starts at 7000.
    int y = 100;
    for (const Case& c : cases) {
        DisplayItem d;
        d.text = QString::fromUtf8(c.text);
        d.rect = QRect(1400, y, c.width, c.wrap ? 600 : 240);
        d.font = c.font;
        d.align = c.align;
        d.wrap = c.wrap;
        doc.pages[0].items.append(d);
        // The same text again in the row beside it, so that runs of one font carry on.
        d.rect.moveLeft(6000);
        doc.pages[0].items.append(d);
        y += c.wrap ? 700 : 300;
    }
    // Enough times, dates and numbers in one font for the painter to put them together from
    // their glyphs.
    const Qt::Alignment aligns[] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter};
    // Eight columns of 1450 twips and 40 rows of 200 end at x = 11850 and y = 15000, inside a
    // letter page of 12240 x 15840. Alignment repeats every 3 items and the kind of text every 5,
    // so each kind meets each alignment within 15 items.
    for (int i = 0; i < 320; ++i) {
        DisplayItem d;
        d.font = plain;
        d.align = aligns[i % 3];
        d.rect = QRect(300 + (i % 8) * 1450, 7000 + (i / 8) * 200, 1400, 200);
        // Examples: 65 gives "1:05.55", 1 gives "02/2/1", 7 gives "+0.07", 3 gives seven blanks
        // and "3", and 4 gives "1,004 - 4".
        switch (i % 5) {
        case 0: d.text = QStringLiteral("%1:%2.%3").arg(i / 60).arg(i % 60, 2, 10, QLatin1Char('0')).arg(i * 7 % 100, 2, 10, QLatin1Char('0')); break;
        case 1: d.text = QStringLiteral("%1/%2/%3").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28).arg(i % 100); break;
        case 2: d.text = QStringLiteral("%1%2").arg(i % 2 ? QStringLiteral("+") : QStringLiteral("-")).arg(i / 100.0, 0, 'f', 2); break;
        case 3: d.text = QStringLiteral("%1").arg(i, 8); break; // blanks before
        default: d.text = QStringLiteral("1,%1 - %2").arg(i, 3, 10, QLatin1Char('0')).arg(i % 9); break;
        }
        doc.pages[0].items.append(d);
    }
    // Its place in the list matters. A painter that gathers texts into runs has to send the
    // waiting ones before it fills the box, or covered texts would show on top.
    DisplayItem box; // painted over the texts before it and under those after
    box.kind = DisplayItem::Kind::Box;
    box.rect = QRect(1300, 200, 3000, 500);
    box.fill = QStringLiteral("#c0c0c0");
    doc.pages[0].items.append(box);
    DisplayItem after;
    after.text = QStringLiteral("Over the box");
    after.rect = QRect(1400, 300, 3000, 240);
    doc.pages[0].items.append(after);

    // One by one through drawText, in twips as the page was laid out.
    auto byHand = [&](QPainter& painter) {
        // There are 1440 twips to the inch, so this scale lets the item rectangles be used as they
        // are on a device of any resolution.
        painter.scale(painter.device()->logicalDpiX() / 1440.0, painter.device()->logicalDpiY() / 1440.0);
        // The images are compared for equal pixels, so the smoothing has to be the same as in
        // paintPage.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        for (const DisplayItem& d : doc.pages.at(0).items) {
            const QRectF r(d.rect);
            if (d.kind == DisplayItem::Kind::Box) {
                painter.fillRect(r, QColor(d.fill));
                continue;
            }
            painter.setPen(Qt::black);
            painter.setFont(toQFont(d.font));
            painter.drawText(r, int(d.align) | Qt::AlignTop | (d.wrap ? Qt::TextWordWrap : 0), d.text);
        }
    };
    for (const double dpi : {96.0, 150.0}) {
        QImage expected(int(8.5 * dpi), int(11 * dpi), QImage::Format_RGB32);
        // The scale is taken from the image's own resolution, which Qt keeps in dots per metre: 96
        // / 0.0254 rounds to 3780, and that reads back as 96 dpi.
        expected.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        expected.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        expected.fill(Qt::white);
        // Copied after the fill, so both images start with the same size, resolution and white
        // ground; painting on one detaches it from the other.
        QImage painted = expected;
        {
            QPainter painter(&expected);
            byHand(painter);
        }
        {
            QPainter painter(&painted);
            paintPage(painter, doc, 0);
        }
        EXPECT_TRUE(painted == expected) << "at " << dpi << " dpi";
    }

    const QString pdf = path(QStringLiteral("painted.pdf"));
    ASSERT_TRUE(writePdf(doc, pdf));
    const QString reference = path(QStringLiteral("by-hand.pdf"));
    reporttest::writeByHandPdf(reference, byHand);
    const QString text = kvrtest::pdfText(pdf);
    EXPECT_EQ(text, kvrtest::pdfText(reference));
    // Two empty extractions would compare equal, so one known text is looked for as well.
    EXPECT_TRUE(text.contains(QStringLiteral("Swims by Swimmer")));
}

// Records the lines of text a painter hands its device: their text and where they start, in twips.
class LineRecorder : public QPaintDevice, public QPaintEngine {
public:
    struct Line {
        QString text;
        QPointF at;
    };
    // Claiming all features makes QPainter pass text and transforms straight to the engine and not
    // emulate them first.
    explicit LineRecorder(int dpi) : QPaintEngine(QPaintEngine::AllFeatures), m_dpi(dpi) {}
    QList<Line> lines;

    QPaintEngine* paintEngine() const override { return const_cast<LineRecorder*>(this); }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Text positions arrive in the painter's own coordinates, so the latest transform is kept for
    // drawTextItem to map them to device pixels.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QPointF device = m_transform.map(p);
        // Converts pixels back to twips so that recordings at different resolutions can be
        // compared: x = 96 at 96 dpi and x = 600 at 600 dpi both become 1440.
        lines.append({item.text(), device * (1440.0 / m_dpi)});
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        // 8.5 inches in whole numbers. Multiplying first keeps the half inch: 77 dpi gives 1309 /
        // 2 = 654, while 17 / 2 taken first would give 616.
        case PdmWidth: return m_dpi * 17 / 2;
        case PdmHeight: return m_dpi * 11;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // This metric is the pixel ratio times a fixed scale, so returning the scale itself means
        // a ratio of 1.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    int m_dpi;
    QTransform m_transform;
};

// A wrapped comment breaks into the lines the page was laid out with on every device it is painted
// on: the preview at any zoom of a small screen prints the same words on each line as the PDF, and
// each line starts where the layout put it (within a device pixel).
TEST_F(ReportOutput, WrappedTextsBreakIntoTheSameLinesAtEveryResolution) {
    Document doc = reporttest::letterDocument();
    const QString words = QStringLiteral("Practice moved to the outdoor pool; bring two caps and a kickboard, "
                                         "and the long fins for the set after the warm-up");
    int y = 100;
    // Lengths run from 30 to 99 characters and widths from 1800 to 2651 twips, with bold and both
    // alignments mixed in, so the breaks fall at many different places, some of them within a word
    // cut short by left().
    for (int i = 0; i < 24; ++i) {
        DisplayItem d;
        d.text = words.left(30 + i * 3);
        d.font = FontSpec{QStringLiteral("Arial"), 9, i % 3 == 0, false, false};
        d.align = i % 2 ? Qt::AlignLeft : Qt::AlignRight;
        d.wrap = true;
        // The height is measured for the same width the rectangle gets; the two expressions have
        // to change together.
        d.rect = QRect(1000 + i * 13, y, 1800 + i * 37, Layout::wrappedHeight(d.text, d.font, 1800 + i * 37));
        doc.pages[0].items.append(d);
        y += d.rect.height() + 60;
    }
    auto linesAt = [&](double dpi) {
        LineRecorder device(dpi);
        QPainter painter(&device);
        paintPage(painter, doc, 0);
        painter.end();
        return device.lines;
    };
    // At 1440 dpi a device pixel is one twip, so this recording serves as the layout's own line
    // breaks and positions.
    const QList<LineRecorder::Line> laidOut = linesAt(1440);
    // More than 48 lines from 24 texts means over two lines a text on average, so the texts really
    // do wrap.
    ASSERT_GT(laidOut.size(), 48);
    // Small screens show the page at zooms of 96 dpi such as these; the PDF is written at 600.
    for (const int dpi : {58, 60, 64, 67, 72, 77, 81, 85, 96, 120, 600}) {
        SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
        const QList<LineRecorder::Line> lines = linesAt(dpi);
        // Stops on a different number of lines, since the loop reads both lists by the same index.
        ASSERT_EQ(lines.size(), laidOut.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines.at(i).text, laidOut.at(i).text);
            // The tolerance is one device pixel in twips: about 24.8 at 58 dpi, 15 at 96 and 2.4
            // at 600.
            EXPECT_NEAR(lines.at(i).at.x(), laidOut.at(i).at.x(), 1440.0 / dpi) << lines.at(i).text.toStdString();
            EXPECT_NEAR(lines.at(i).at.y(), laidOut.at(i).at.y(), 1440.0 / dpi) << lines.at(i).text.toStdString();
        }
    }
}

} // namespace
