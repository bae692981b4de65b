#pragma once

#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "platform/grid/XArray.h"
#include "platform/report/DataSource.h"

#include <QString>

namespace kvr::db {
class Database;
}

// The steps every workout report shares around the report engine: the parameter row, the header
// record, where the template's tables are read and the run itself.
namespace kvr::basDKReports {

// Lines per page for a report font size: 8 gives 65, 9 63, 10 61, 11 59, 12 52, any other 0.
int PageLengthForFont(int fontSize);

// Writes the one PARAMETERS row of the reports database (adding it when the table is empty):
// page_length for the font size, incl_datetime and num_columns; its other fields keep their values.
// False when the row could not be written.
bool WriteReportParameters(db::Database& reportsDb, int fontSize, const QString& inclDateTime, int numColumns);

// Writes Title, header1 and header2 of the header record RPTWINRV (adding the row when there is
// none), each trimmed and cut to 78 characters; its other fields keep what the last report left.
void FillWorkoutReportHeader(db::Database& reportsDb, const QString& title, const QString& header1,
                             const QString& header2);

// True when a table designed at location is read from the reports database: the location, in
// capitals with "/" taken as "\", holds a folder named REPORTS.
bool ReadsReportsDatabase(const QString& location);

// The resolver of the workout templates: tables in a REPORTS folder from the reports database,
// every other one from the open user database.
report::TableResolver WorkoutTableResolver(std::shared_ptr<report::DataSource> reportsDatabase,
                                           std::shared_ptr<report::DataSource> userDatabase);

// Runs a workout template through the program's report runner with the title and, when asked, a
// new page before every first-level group. The template's absence, a table that cannot be read
// and printing failures are shown by the runner. True when the report was shown, printed or written.
bool RunWorkoutReport(const Session& s, const basReport::ReportRunner& run, const QString& templatePath,
                      const QString& title, bool newPagePerGroup);

// Path of a workout template in the program folder's Reports folder.
QString WorkoutTemplatePath(const QString& fileName);

// True when the owner code of a workout means "no particular user": "0", "---" or blank.
bool IsGenericOwner(const QString& code);
// The code under which the user list holds the generic owner.
inline QString GenericOwnerCode() { return QStringLiteral("---"); }

// The display name of a workout owner: "Generic" for the generic owner, else the user list's name.
QString OwnerName(const Session& s, const QString& code);

// Makes sure the user list holds the generic owner's row (False, "---", "Generic") first, so
// workouts without a particular user can always be chosen.
void EnsureGenericRow(XArrayObject& list);

// The code under which the user list holds a workout's owner: "---" for the generic owner, else
// the owner code trimmed.
QString GroupCodeOf(const QString& owner);

// Right-aligns text in width characters. A longer text is kept whole (the line grows) rather than
// losing its leading characters.
QString RightAlign(const QString& text, int width);
// Pads text with blanks to width characters, cutting a longer one.
QString PadCut(const QString& text, int width);

} // namespace kvr::basDKReports
