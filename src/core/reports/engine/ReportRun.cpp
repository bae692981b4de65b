/*
 * Turns a report builder's request into a job and hands it to the runner. RunCrystalReport is the
 * usual entry: it takes the session's sort formulas, lets ReportRunSettings translate the codes
 * into sort fields, group conditions and section formats, and passes the result through
 * RunReportJob. A caller that needs other settings can fill a ReportJob and call RunReportJob
 * directly.
 */
#include "core/reports/engine/ReportRun.h"

#include "core/app/Session.h"
#include "platform/prompt/Prompt.h"
#include "platform/report/DatabaseDataSource.h"

namespace kvr::basReport {

namespace {

std::shared_ptr<report::DataSource> sourceOf(const std::shared_ptr<db::Database>& database) {
    if (!database) return nullptr;
    return std::make_shared<report::DatabaseDataSource>(database);
}

} // namespace

report::RunSettings ReportRunSettings(const QStringList& formulas, const QString& SortCode, int GroupHeader,
                                      int Group, int GroupMode) {
    report::RunSettings s;
    // The list ends with one empty element that is never applied.
    for (qsizetype i = 0; i + 1 < formulas.size(); ++i)
        s.sortFields.append(formulas.at(i));
    // Padding to two places lets both be assigned by index. From a list of one formula and the
    // closing element, one field is copied, one is added, and both are then replaced; a third
    // formula would stay behind them.
    if (SortCode == QLatin1String("E")) {
        while (s.sortFields.size() < 2)
            s.sortFields.append(QString());
        s.sortFields[0] = QStringLiteral("+{RMEETI.MTEV}");
        s.sortFields[1] = QStringLiteral("+{RMEETI.CONVT}");
    }
    if (GroupHeader != 0) s.sectionFormats.append(QStringLiteral("GROUPHDR.0.0;X;T;X;X;X;X;X;X;255.255.255"));
    // Mode 2 adds no group conditions even when Group is set, mode 1 groups by name only, mode 0
    // adds the LAST group, and mode 3 adds that group and its header format.
    if (Group != 0 && GroupMode != 2) {
        s.groupConditions.append(QStringLiteral("GROUP2;{@name};ANYCHANGE;A"));
        if (GroupMode == 0 || GroupMode == 3)
            s.groupConditions.append(QStringLiteral("GROUP1;{RMEETI.LAST};ANYCHANGE;A"));
        if (GroupMode == 3)
            s.sectionFormats.append(QStringLiteral("GROUPHDR.1.0;X;T;X;X;T;X;X;X;255.255.255"));
    }
    return s;
}

report::TableResolver ReportTableResolver(const Session& s) {
    return report::resolveByLocation(sourceOf(s.gReportsDB), sourceOf(s.gDB));
}

bool RunReportJob(const ReportRunner& runner, const ReportJob& job) {
    // Calling an empty std::function would throw, so a missing runner is reported here.
    if (!runner) {
        MsgBox(QStringLiteral("Error in Print Engine"), mb::OKOnly, kAppTitle);
        return false;
    }
    return runner(job);
}

bool RunCrystalReport(const Session& s, const ReportRunner& runner, const QString& ReportFile, const QString& SortCode,
                      const QString& ReportTitle, int GroupHeader, int Group, int GroupMode,
                      report::TableResolver resolver) {
    ReportJob job;
    job.ReportFile = ReportFile;
    job.SortCode = SortCode;
    job.ReportTitle = ReportTitle;
    job.GroupHeader = GroupHeader;
    job.Group = Group;
    job.GroupMode = GroupMode;
    job.settings = ReportRunSettings(s.gReportFormulas, SortCode, GroupHeader, Group, GroupMode);
    job.resolver = std::move(resolver);
    return RunReportJob(runner, job);
}

} // namespace kvr::basReport
