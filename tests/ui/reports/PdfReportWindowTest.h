#pragma once

#include "ui/reports/ReportWindowTest.h"

#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "ui/reports/engine/ReportRunner.h"

#include <QList>

namespace kvrtest {

// Report windows whose reports run to a PDF file in the test's folder, each run's job kept.
class PdfReportWindowTest : public ReportWindowTest {
protected:
    // From here on every report run writes report.pdf and is kept in jobs; the messages so far are
    // forgotten.
    void runReportsToPdf() {
        m_output.destination = kvr::report::Destination::Pdf;
        m_output.pdfPath = path(QStringLiteral("report.pdf"));
        runReportsWith([this](const kvr::basReport::ReportJob& job) {
            jobs.append(job);
            return kvr::ui::ReportRunner::run(session(), job, m_output);
        });
        script().clear();
    }
    void TearDown() override {
        runReportsWith({});
        ReportWindowTest::TearDown();
    }

    kvr::ui::ReportOutput m_output;
    QList<kvr::basReport::ReportJob> jobs;
};

} // namespace kvrtest
