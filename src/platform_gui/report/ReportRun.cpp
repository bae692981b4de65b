/*
 * Turns a report request into a laid-out document and hands it to one destination. run() forces
 * on-demand layout on its own copy of the request, calls layout(), then passes the document to the
 * PDF writer, the printer or a preview window. Both steps fill the same ReportResult: the step
 * that fails writes its texts through failed() and the run ends there, while ok turns true only at
 * the end of run().
 */
#include "platform_gui/report/ReportRun.h"

#include "platform/report/ReportData.h"
#include "platform_gui/report/ReportPainter.h"
#include "platform_gui/report/ReportPreview.h"

#include <QFileInfo>

namespace kvr::report {

namespace {

void failed(ReportResult* result, const QString& message, const QString& detail = QString()) {
    result->ok = false;
    result->message = message;
    result->detail = detail;
}

} // namespace

// Success leaves result->ok untouched, so a direct caller must test the returned optional, not ok.
std::optional<Document> ReportRun::layout(const ReportRequest& request, ReportResult* result) {
    if (!QFileInfo(request.templatePath).isFile()) {
        failed(result, QStringLiteral("Report File: ") + request.templatePath + QStringLiteral(" not found."));
        return std::nullopt;
    }
    std::optional<Template> tpl;
    try {
        tpl = Template::load(request.templatePath);
    } catch (const TemplateError& e) {
        failed(result, QStringLiteral("Error in Print Engine"), e.description());
        return std::nullopt;
    } catch (const kvr::Error& e) {
        // The detail starts with the file name here, as in "sales.rpt: <reason>".
        failed(result, QStringLiteral("Error in Print Engine"),
               QFileInfo(request.templatePath).fileName() + QStringLiteral(": ") + e.description());
        return std::nullopt;
    }
    try {
        // Settings and title must go in before the template is moved into the ReportData below;
        // tpl is not usable after that.
        applyRunSettings(*tpl, request.settings);
        if (!request.title.isEmpty())
            tpl->name = request.title;
        auto data = std::make_shared<const ReportData>(std::move(*tpl), request.resolver, request.formulas);
        LayoutOptions options;
        options.printDate = request.printDate;
        options.printTime = request.printTime;
        options.measure = request.measure;
        // On-demand layout is given the shared pointer, so the data can outlive this call; the
        // full layout only borrows it.
        Document doc = request.onDemand ? Layout::runOnDemand(data, options) : Layout::run(*data, options);
        result->pageCount = doc.pageCount();
        return doc;
    } catch (const kvr::Error& e) {
        failed(result, QStringLiteral("Error: ") + e.description(), e.description());
    } catch (const std::exception& e) {
        failed(result, QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()));
    }
    return std::nullopt;
}

ReportResult ReportRun::run(const ReportRequest& request) {
    ReportResult result;
    ReportRequest onDemand = request;
    onDemand.onDemand = true; // the preview lays out the pages it shows; a PDF or printer one at a time
    std::optional<Document> doc = layout(onDemand, &result);
    if (!doc)
        return result;
    QString error;
    switch (request.destination) {
    case Destination::Pdf:
        if (!writePdf(*doc, request.pdfPath, &error)) {
            failed(&result, QStringLiteral("Error: ") + error);
            return result;
        }
        break;
    case Destination::Printer:
        if (!printDocument(*doc, request.printerName, &error)) {
            failed(&result, QStringLiteral("Error: ") + error);
            return result;
        }
        break;
    case Destination::Preview: {
        // The document moves into the window, so doc must not be used after this. show() does not
        // block: run() returns while the preview is still open.
        auto* preview = new ReportPreview(std::move(*doc), request.printerName, request.previewParent);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->show();
        preview->raise();
        preview->activateWindow();
        result.preview = preview;
        break;
    }
    }
    result.ok = true;
    return result;
}

} // namespace kvr::report
