#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/RunSettings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kvr {
struct Session;
}

// The road every printed report takes: a builder fills its work tables and the header record,
// then runs its template here with its sort fields and group settings.
namespace kvr::basReport {

// One run of a report template as a report builder asks for it.
struct ReportJob {
    QString ReportFile;  // full path of the template
    QString SortCode;    // "E": event and time order
    QString ReportTitle; // the preview's title and the document name
    int GroupHeader = 0;
    int Group = 0;
    int GroupMode = 0;
    report::RunSettings settings; // what the run changes in the template
    report::TableResolver resolver; // where the tables are read; the PROG-folder rule when empty
};

// The settings of a run: the sort formulas of the list without its closing empty element
// ("+{MEET.START}"), the event and time order at places 0 and 1 for SortCode "E", the swimmer
// groups that Group and GroupMode ask for, and the page break before each group with GroupHeader.
report::RunSettings ReportRunSettings(const QStringList& formulas, const QString& SortCode, int GroupHeader,
                                      int Group, int GroupMode);

// Where a template's tables are read: a table designed in a folder named PROG from the reports
// database, any other from the open user database.
report::TableResolver ReportTableResolver(const Session& session);

// What carries a job to the report engine: the workspace holds the program's (the windows pass it to
// what they run); true when the report was printed, shown or written.
using ReportRunner = std::function<bool(const ReportJob&)>;

// Runs a job as it stands through runner; false (after "Error in Print Engine") when there is none.
bool RunReportJob(const ReportRunner& runner, const ReportJob& job);

// Runs a template through runner with the session's sort formulas (gReportFormulas). True when the
// report was printed, shown or written; a failure has been shown to the user.
// resolver: where the tables are read (ReportTableResolver when empty).
bool RunCrystalReport(const Session& session, const ReportRunner& runner, const QString& ReportFile,
                      const QString& SortCode, const QString& ReportTitle, int GroupHeader, int Group, int GroupMode,
                      report::TableResolver resolver = {});

} // namespace kvr::basReport
