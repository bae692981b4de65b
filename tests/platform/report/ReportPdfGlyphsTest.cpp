#include "ByHandPdf.h"
#include "platform_gui/report/ReportPainter.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>

using namespace kvr::report;

namespace {

// A glyph a PDF page shows: where its text operator puts it, in the page's text space.
struct PdfGlyph {
    double x = 0, y = 0;
};

// The glyphs the page contents of a PDF written by Qt show, one text operator each.
QList<PdfGlyph> pdfGlyphs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = f.readAll();
    QList<PdfGlyph> glyphs;
    static const QRegularExpression td(QStringLiteral(R"(^(\S+) (\S+) Td <[0-9A-F]+> Tj$)"));
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end")
            continue;
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        // qUncompress takes the expected size first; it grows the buffer when that is too small.
        QByteArray packed(4, '\0');
        qToBigEndian<quint32>(quint32((end - start) * 8), packed.data());
        packed += pdf.mid(start, end - start);
        const QByteArray contents = qUncompress(packed);
        if (!contents.contains(" Tj"))
            continue; // a font or another stream that is not a page's contents
        double x = 0, y = 0;
        for (const QByteArray& line : contents.split('\n')) {
            if (line == "BT") {
                x = y = 0;
                continue;
            }
            const QRegularExpressionMatch m = td.match(QString::fromLatin1(line));
            if (!m.hasMatch())
                continue;
            x += m.captured(1).toDouble();
            y += m.captured(2).toDouble();
            glyphs.append({x, y});
        }
    }
    return glyphs;
}

using ReportPdfGlyphs = kvrtest::TempHomeTest;

// Blanks leave no ink: the PDF of a page holds a text operator for every other glyph, each where
// drawText puts it, and none for the blanks (leading, inner, at the end, or a text of blanks
// alone); painted on an image, the page has the same pixels as its texts drawn one by one.
TEST_F(ReportPdfGlyphs, BlanksAreNotWrittenAndTheOtherGlyphsStayWhereDrawTextPutsThem) {
    const FontSpec plain{QStringLiteral("Arial"), 8, false, false, false};
    const FontSpec bold{QStringLiteral("Arial"), 12, true, false, false};
    struct Case {
        const char* text;
        Qt::Alignment align;
        FontSpec font;
    };
    const Case cases[] = {
        {"   27.05", Qt::AlignRight, plain},    {"1:02.34", Qt::AlignRight, plain},   {"Meet of the year", Qt::AlignLeft, plain},
        {"    ", Qt::AlignLeft, plain},          {" ", Qt::AlignRight, bold},           {"  Lead in", Qt::AlignHCenter, bold},
        {"1,000 - 2", Qt::AlignLeft, plain},     {"Two  blanks", Qt::AlignLeft, bold},
        {"Blanks after  ", Qt::AlignRight, plain}, {"Blanks after  ", Qt::AlignHCenter, plain},
        {"Blanks after  ", Qt::AlignLeft, plain}, {"12.5  ", Qt::AlignRight, plain},
    };
    Document doc = reporttest::letterDocument();
    int y = 100;
    for (const Case& c : cases) {
        DisplayItem d;
        d.text = QString::fromUtf8(c.text);
        d.rect = QRect(1400, y, 3000, 300);
        d.font = c.font;
        d.align = c.align;
        doc.pages[0].items.append(d);
        y += 300;
    }
    // Enough numbers with blanks before them for the painter to put them together from the
    // glyphs of their marks.
    for (int i = 0; i < 400; ++i) {
        DisplayItem d;
        d.font = plain;
        d.align = i % 2 ? Qt::AlignRight : Qt::AlignLeft;
        d.rect = QRect(300 + (i % 8) * 1450, 3000 + (i / 8) * 200, 1400, 200);
        d.text = i % 3 ? QStringLiteral("%1").arg(i, 6) : QStringLiteral("%1: %2  ").arg(i).arg(i * 7 % 100, 3);
        doc.pages[0].items.append(d);
    }
    qsizetype inked = 0, all = 0;
    for (const DisplayItem& d : doc.pages.at(0).items) {
        all += d.text.size();
        inked += d.text.size() - d.text.count(QLatin1Char(' '));
    }

    auto byHand = [&](QPainter& painter) {
        painter.setPen(Qt::black);
        painter.scale(painter.device()->logicalDpiX() / 1440.0, painter.device()->logicalDpiY() / 1440.0);
        for (const DisplayItem& d : doc.pages.at(0).items) {
            painter.setFont(toQFont(d.font));
            painter.drawText(QRectF(d.rect), int(d.align) | Qt::AlignTop, d.text);
        }
    };
    QImage expectedImage(1275, 1650, QImage::Format_RGB32);
    expectedImage.setDotsPerMeterX(int(std::lround(150 / 0.0254)));
    expectedImage.setDotsPerMeterY(int(std::lround(150 / 0.0254)));
    expectedImage.fill(Qt::white);
    QImage paintedImage = expectedImage;
    {
        QPainter painter(&expectedImage);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        byHand(painter);
    }
    {
        QPainter painter(&paintedImage);
        paintPage(painter, doc, 0);
    }
    EXPECT_TRUE(paintedImage == expectedImage);

    const QString pdf = path(QStringLiteral("painted.pdf"));
    ASSERT_TRUE(writePdf(doc, pdf));
    const QString reference = path(QStringLiteral("by-hand.pdf"));
    reporttest::writeByHandPdf(reference, byHand);
    const QList<PdfGlyph> expected = pdfGlyphs(reference);
    ASSERT_EQ(expected.size(), all) << "drawText writes every character's glyph";
    const QList<PdfGlyph> painted = pdfGlyphs(pdf);
    EXPECT_EQ(painted.size(), inked);
    int misplaced = 0;
    for (const PdfGlyph& g : painted)
        if (std::none_of(expected.begin(), expected.end(), [&](const PdfGlyph& e) {
                return std::abs(e.x - g.x) < 0.01 && std::abs(e.y - g.y) < 0.01;
            }))
            ++misplaced;
    EXPECT_EQ(misplaced, 0);
}

} // namespace
