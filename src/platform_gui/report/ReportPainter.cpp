#include "platform_gui/report/ReportPainter.h"

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <optional>

namespace kvr::report {

namespace {

QPageLayout pageLayout(const PageSetup& page) {
    const QPageSize size(QSizeF(page.paperWidth / 1440.0, page.paperHeight / 1440.0), QPageSize::Inch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Inch);
}

// Paints every page on a paged device whose painter is already begun.
void paintAll(QPainter& painter, QPagedPaintDevice& device, const Document& doc) {
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(painter, doc, i);
    }
}

} // namespace

void paintPage(QPainter& painter, const Document& doc, int pageIndex) {
    QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 1440.0;
    const double sy = device->logicalDpiY() / 1440.0;
    auto rect = [&](const QRect& r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Texts in a row share their font: the painter's font is set only when it changes.
    std::optional<FontSpec> font;
    for (const DisplayItem& d : doc.pages.at(pageIndex).items) {
        switch (d.kind) {
        case DisplayItem::Kind::Text: {
            painter.setPen(Qt::black);
            if (!font || !(*font == d.font)) {
                painter.setFont(toQFont(d.font));
                font = d.font;
            }
            int flags = int(d.align) | Qt::AlignTop;
            if (d.wrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(rect(d.rect), flags, d.text);
            break;
        }
        case DisplayItem::Kind::Line: {
            QPen pen(Qt::black);
            pen.setWidthF(std::max(d.penWidth * sx, 0.5));
            painter.setPen(pen);
            painter.drawLine(QPointF(d.line.x1() * sx, d.line.y1() * sy), QPointF(d.line.x2() * sx, d.line.y2() * sy));
            break;
        }
        case DisplayItem::Kind::Picture: {
            const QImage image(d.text);
            if (!image.isNull())
                painter.drawImage(rect(d.rect), image);
            break;
        }
        case DisplayItem::Kind::Box: {
            if (!d.fill.isEmpty())
                painter.fillRect(rect(d.rect), QColor(d.fill));
            if (d.penWidth > 0) {
                QPen pen(Qt::black);
                pen.setWidthF(d.penWidth * sx);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect(d.rect));
            }
            break;
        }
        }
    }
    painter.restore();
}

bool writePdf(const Document& doc, const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given for the PDF file."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("KVR-E"));
        writer.setPageLayout(pageLayout(doc.page));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("Cannot write %1.").arg(path));
        paintAll(painter, writer, doc);
        painter.end();
    }
    if (!file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool printDocument(const Document& doc, const QString& printerName, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QPrinterInfo info;
    if (!printerName.isEmpty())
        info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            return fail(QStringLiteral("No printer is installed."));
        return fail(QStringLiteral("No default printer is set."));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    printer.setPageLayout(pageLayout(doc.page));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("Cannot print on %1.").arg(info.printerName()));
    paintAll(painter, printer, doc);
    if (!painter.end())
        return fail(QStringLiteral("Printing on %1 failed.").arg(info.printerName()));
    return true;
}

} // namespace kvr::report
