#pragma once

#include "core/app/Session.h"
#include "platform/grid/XArray.h"

#include <QDate>
#include <QString>

namespace kvr::db {
class Database;
}

// What the log book and statistics windows start from: the span of the saved workouts and the
// users the reports may be limited to.
namespace kvr::basDKReports {

// The saved workouts (WkParam): how many, the lowest and highest workout number (as the number
// boxes show them) and the first and last workout date (invalid when there are none).
struct WorkoutSpan {
    qint64 count = 0;
    QString firstNumber, lastNumber;
    QDate firstDate, lastDate;
};
WorkoutSpan LoadWorkoutSpan(db::Database& db);

// The log book's starting values: the span with the dates falling back to today when there are
// no workouts, and the pace distance (100 when the start parameters' base interval is 100, else
// 50). Loads the energy and stroke lists the report prints from.
struct LogbookSetup {
    WorkoutSpan span;
    QDate startDate, endDate;
    int paceDistance = 50;
};
LogbookSetup LoadLogbookSetup(db::Database& db, Session& s, const QDate& today = QDate::currentDate());

// The user list of the workout reports with the generic owner first and the rows chosen in the
// "Logbook" group selection ticked; gives the selection file's path.
QString LoadReportUsers(db::Database& db, Session& s, XArrayObject& users);

} // namespace kvr::basDKReports
