/*
 * Supplies the log book and statistics windows with their starting values. LoadLogbookSetup loads
 * the code lists, takes the pace distance from the start parameters and fills its dates from
 * LoadWorkoutSpan. LoadReportUsers separately prepares the list of users to choose from.
 */
#include "core/workouts/reports/WorkoutReportSetup.h"

#include "core/workouts/engine/GroupSelection.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "core/workouts/reports/WorkoutReportRun.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

namespace kvr::basDKReports {

WorkoutSpan LoadWorkoutSpan(db::Database& db) {
    WorkoutSpan span;
    db::RowSet r = db.openRowSet(
        QStringLiteral("SELECT COUNT(*), MIN(wk_num), MAX(wk_num), MIN(wk_date), MAX(wk_date) FROM WkParam"));
    if (r.eof()) return span;
    // COUNT, MIN and MAX without GROUP BY give one row even for an empty table: the count is then
    // 0 and the other values are NULL, so the dates stay invalid.
    span.count = r.value(0).toLongLong();
    span.firstNumber = r.value(1).toString();
    span.lastNumber = r.value(2).toString();
    span.firstDate = r.value(3).toDate();
    span.lastDate = r.value(4).toDate();
    return span;
}

LogbookSetup LoadLogbookSetup(db::Database& db, Session& s, const QDate& today) {
    basDKUtil::gLoadDKEnergyArray(db, s);
    basDKUtil::gLoadDKWorkStrokeArray(db, s);
    basDKUtil::StartParameters start;
    basDKUtil::gSetStartParmeters(s, start);
    LogbookSetup setup;
    setup.paceDistance = start.baseInterval == 100 ? 100 : 50;
    setup.span = LoadWorkoutSpan(db);
    setup.startDate = setup.span.firstDate.isValid() ? setup.span.firstDate : today;
    setup.endDate = setup.span.lastDate.isValid() ? setup.span.lastDate : today;
    return setup;
}

QString LoadReportUsers(db::Database& db, Session& s, XArrayObject& users) {
    basDKUtil::gLoadDKUsers(db, s, 5, users);
    // The generic row must be in the list before the group selection is applied, or a saved choice
    // of it would find no row to tick.
    EnsureGenericRow(users);
    QString path;
    basDKUtil::LoadGroupSelection(s, users, path, 5, QStringLiteral("Logbook"));
    return path;
}

} // namespace kvr::basDKReports
