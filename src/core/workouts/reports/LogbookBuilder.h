#pragma once

#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "core/workouts/reports/LogbookText.h"
#include "platform/grid/XArray.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kvr::db {
class Database;
}

// The workout logbook: which workouts print, in which order, and the rows of its work table.
namespace kvr::basDKReports {

struct LogbookRequest {
    bool byDate = true; // else by workout number
    QDate startDate, endDate;
    qint32 startNumber = 0, endNumber = 0;
    bool selectedUsers = false;
    XArrayObject users; // rows 1..n: ticked, owner code, name
    LogbookColumns layout;
    bool notes = false;
    bool analysis = false;
    bool stress = true;
    bool onePerPage = false;
    int paceDistance = 50;
};

// One row of the work table DKLOGBOOK: a printed line, "B" for the three heading lines of a
// workout, "N" for the others, and the workout's number within the run.
struct WorkRow {
    QString text;
    QString itemType;
    qint32 eventChange = 0;
    friend bool operator==(const WorkRow&, const WorkRow&) = default;
};

struct LogbookBuild {
    QList<WorkRow> rows;
    int workouts = 0;
    QString message; // why nothing prints; empty when rows were made
};

// The work row of one line: at most 140 characters; "B" when lineNumber <= headingLines.
WorkRow MakeWorkRow(const QString& text, int headingLines, qint32 eventChange, int lineNumber);

// Builds the logbook's rows from the workouts of userDb: the range (by date, then owner, start time;
// or by number), the chosen users (the generic owner under "---"), and per workout its lines, its
// notes and its analysis blocks when asked. The message names why nothing was made.
LogbookBuild BuildLogbook(db::Database& userDb, const Session& s, const LogbookRequest& request);

// The template of the chosen column count.
QString LogbookTemplate(int columns);

// The whole run: checks the template, writes the parameter row, checks the date range
// (CheckDateRange), fills DKLOGBOOK (in one transaction), writes the header record and runs the
// report ("LogBooks"). Every refusal is shown
// with an OK box. True when the report was shown, printed or written.
bool RunLogbook(db::Database& userDb, db::Database& reportsDb, Session& s, const basReport::ReportRunner& run,
                const LogbookRequest& request);

// Writes rows into DKLOGBOOK after emptying it.
void WriteLogbookRows(db::Database& reportsDb, const QList<WorkRow>& rows);

} // namespace kvr::basDKReports
