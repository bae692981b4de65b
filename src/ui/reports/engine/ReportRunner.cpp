/*
 * Turns a report job into a request for the engine, runs it and handles the outcome. The callable
 * from runner() ends in run(), which has request() build the engine's input, with the printer name
 * from reportPrinter(). One session is passed by reference along this path: it supplies the
 * printer and records success.
 */
#include "ui/reports/engine/ReportRunner.h"

#include "core/app/Session.h"
#include "platform/base/FreedMemory.h"
#include "platform/prompt/Prompt.h"
#include "platform_gui/report/ReportPreview.h"

#include <QObject>
#include <QPrinterInfo>

namespace kvr::ui {

basReport::ReportRunner ReportRunner::runner(Session& session, const ReportOutput& output) {
    // The output is copied into the callable, so the temporary of the default argument may end
    // with this call.
    return [&session, output](const basReport::ReportJob& job) { return run(session, job, output); };
}

QString ReportRunner::reportPrinter(const Session& session) {
    const QString wanted = session.gRptPrinter;
    if (!wanted.isEmpty() && QPrinterInfo::availablePrinterNames().contains(wanted)) return wanted;
    return QString();
}

report::ReportRequest ReportRunner::request(Session& session, const basReport::ReportJob& job,
                                            const ReportOutput& output) {
    report::ReportRequest r;
    r.templatePath = job.ReportFile;
    r.destination = output.destination;
    r.printerName = reportPrinter(session);
    r.pdfPath = output.pdfPath;
    r.title = job.ReportTitle;
    r.settings = job.settings;
    // A job without a resolver of its own reads its tables through the session.
    r.resolver = job.resolver ? job.resolver : basReport::ReportTableResolver(session);
    r.previewParent = output.previewParent;
    return r;
}

bool ReportRunner::run(Session& session, const basReport::ReportJob& job, const ReportOutput& output) {
    const report::ReportResult result = report::ReportRun::run(request(session, job, output));
    // What the report freed goes back to the system once its preview closes, or now.
    if (result.preview)
        QObject::connect(result.preview.data(), &QObject::destroyed, [] { releaseFreedMemory(); });
    else
        releaseFreedMemory();
    if (!result.ok) {
        MsgBox(result.message, mb::OKOnly, kAppTitle);
        return false;
    }
    session.gReportsChecked = true;
    return true;
}

} // namespace kvr::ui
