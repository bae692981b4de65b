#pragma once

#include "core/reports/engine/ReportRun.h"
#include "platform_gui/report/ReportRun.h"

class QWidget;

namespace kvr {
struct Session;
}

namespace kvr::ui {

// Where the runs of the program go.
struct ReportOutput {
    report::Destination destination = report::Destination::Preview;
    QString pdfPath;                  // Pdf
    QWidget* previewParent = nullptr; // Preview
};

// Carries the report builders' runs to the report engine: reads the template with the run's sort
// fields and group settings, reads each table from the reports database or the open user database
// as the template's stored location says, and shows the report in the preview window, prints it on
// the report printer, or writes it as a PDF file. The system's default printer is never changed.
class ReportRunner {
public:
    // What carries a workspace's reports to the engine with this output, on the program's session
    // (which outlives the runner).
    static basReport::ReportRunner runner(Session& session, const ReportOutput& output = ReportOutput());

    // Runs one job; a failure is shown in a message box ("Report File: ... not found.", "Error in
    // Print Engine", "Error: ..."). True when the report was shown, printed or written; then
    // gReportsChecked is set.
    static bool run(Session& session, const basReport::ReportJob& job, const ReportOutput& output);

    // The request the engine receives for a job.
    static report::ReportRequest request(Session& session, const basReport::ReportJob& job,
                                         const ReportOutput& output);

    // The printer a report goes to: the report printer of the printer memory when it is installed,
    // else the system's default printer (an empty name).
    static QString reportPrinter(const Session& session);
};

} // namespace kvr::ui
