#pragma once

#include "platform/report/DataSource.h"
#include "platform_gui/report/Layout.h"
#include "platform/report/RunSettings.h"

#include <QDate>
#include <QMap>
#include <QPointer>
#include <optional>

class QWidget;

namespace kvr::report {

class ReportPreview;

enum class Destination { Preview, Printer, Pdf };

// One run of a report template.
struct ReportRequest {
    QString templatePath;
    Destination destination = Destination::Preview;
    QString printerName; // Printer and the preview's Print: empty for the default printer
    QString pdfPath;     // Pdf
    QString title;       // the preview window's title and the document name; the template's name when empty
    RunSettings settings;
    QMap<QString, QString> formulas; // {@name} values by name
    QDate printDate;                 // {PrintDate}; today when not set
    QTime printTime;                 // {PrintTime}; now when not set
    TableResolver resolver;          // where each table of the template is read from
    bool measure = false;            // layout(): report the texts that do not fit (Document::overflows)
    bool onDemand = false;           // layout(): each page laid out when it is painted (run() always)
    QWidget* previewParent = nullptr;
};

struct ReportResult {
    bool ok = false;
    QString message; // what the caller shows when the run failed
    QString detail;  // more about the failure, for the error log
    int pageCount = 0;
    QPointer<ReportPreview> preview; // the shown preview window (deleted when closed)
};

// Runs a report: reads the template, applies the run's settings, reads the tables, lays the pages
// out and sends them to the preview, the printer or a PDF file. Failures are returned with the
// text to show: "Report File: <path> not found." for a missing template, "Error in Print Engine"
// for a template that cannot be read, "Error: <reason>" for anything else.
class ReportRun {
public:
    static ReportResult run(const ReportRequest& request);
    // The steps up to the layout; the result tells why when there is no document.
    static std::optional<Document> layout(const ReportRequest& request, ReportResult* result);
};

} // namespace kvr::report
