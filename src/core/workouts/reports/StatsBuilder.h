#pragma once

#include "core/app/Session.h"
#include "core/reports/engine/ReportRun.h"
#include "platform/grid/XArray.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvr::db {
class Database;
}

// The workout statistics: per chosen user, a table of the cycles of a date range with the distance,
// minutes or stress of the workouts by energy level, stroke category or type of work, or the
// distance alone.
namespace kvr::basDKReports {

enum class StatType { Energy = 0, Stroke = 1, WorkType = 2, Distance = 3, Stress = 4 };

struct StatsRequest {
    StatType type = StatType::Energy;
    bool yards = true;    // "Show Totals in": yards, else metres
    bool minutes = false; // "Show Data as": minutes, else distance
    QDate startDate, endDate;
    int cycleDays = 7;
    bool selectedUsers = false;
    XArrayObject users; // rows 1..n: ticked, owner code, name
};

// One row of the work table DKSTATS.
struct StatsRow {
    QString text;
    QString itemType; // "N" cycle lines, "B" the others
    float seqNo = 0;
    qint32 eventChange = 0;
    QString groupName;
    friend bool operator==(const StatsRow&, const StatsRow&) = default;
};

struct StatsBuild {
    QList<StatsRow> rows;
    int groups = 0;
    QString message; // why nothing prints; empty when rows were made
};

// The days in a cycle as typed in the days box (blanks left out), and whether the statistics take
// that many: 1 to 1461.
int CycleDaysOf(const QString& typed);
bool IsValidCycleDays(int days);

// The number of cycles of the range: the inclusive day count divided by the cycle length, rounded up.
qint64 StatsCycleCount(const QDate& start, const QDate& end, int cycleDays);

// Checks the choices in the order of the run after the date range (which the run checks first
// with CheckDateRange); the message of the first refusal, else empty. cycles gets the cycle count.
QString CheckStats(db::Database& userDb, const StatsRequest& request, int& cycles);

QString StatsTitle(StatType type);
// "Total Yards Every 7 Days - <start> Through <end>" and its kin.
QString StatsSubtitle(const StatsRequest& request);

// The code list of a report type: entry 0 is the blank code, then the energy abbreviations of
// levels 1 to 9, the stroke categories or the types of work; none more for distance totals.
QStringList StatsCodeList(const Session& s, StatType type);

// Builds the rows (after CheckStats passed). Each user's workouts are found by owner; the generic
// owner row ("---") takes every workout of no particular user.
StatsBuild BuildStats(db::Database& userDb, const Session& s, const StatsRequest& request);

// The whole run: the date range (CheckDateRange), checks, template, parameter row, DKSTATS (in one
// transaction), header and the report ("Statistics"). Refusals are shown with an OK box. True when
// the report was printed.
bool RunStats(db::Database& userDb, db::Database& reportsDb, Session& s, const basReport::ReportRunner& run,
              const StatsRequest& request);

} // namespace kvr::basDKReports
