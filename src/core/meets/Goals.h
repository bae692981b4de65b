#pragma once

#include "core/meets/Events.h"
#include "core/meets/ResultEntry.h"
#include "core/reports/engine/ReportRun.h"
#include "core/results/ShownSwimmer.h"

#include <QList>
#include <QString>
#include <optional>

namespace kvr {
struct Session;
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// Goals: per pool course one goals meet (type "G") whose individual events carry each swimmer's
// goal times as RESULT rows of kind and round "G", with a comment and splits; and the goal report.
namespace kvr::meets {

// The goals meet's name of a course letter ("Goals - Yard Pools", ...; any letter but "Y" and "L"
// is short course).
QString goalsMeetName(const QString& course);

// The goals meet of the course: the first meet of type "G" with that course, else a new one with
// the course's name, start and end 01/01/2000. 0 after an error (reported).
qint32 GetGoalMeet(db::Database& database, const QString& course);

// Gives the goals meet its default individual events when it has none (no question).
bool loadGoalEvents(db::Database& database, Prompt& prompt, qint32 goalsMeet, const QString& course);

// One row of the goals grid: a goal event of the swimmer's sex with the swimmer's goal and comment.
struct GoalRow {
    meets::EventRow event;
    std::optional<StoredResult> goal;
    QString comment;
};
// The goal events of the sex by stroke and distance, with the swimmer's goals and comments (one query).
QList<GoalRow> goalRows(db::Database& database, qint32 goalsMeet, qint32 athlete, const QString& sex);

// The goal cell's text: the time with the course letter, empty for no goal or time 0.
QString goalTimeText(const GoalRow& row);

// The event record of a goal event: kind "G", the window's course, the swimmer's sex.
results::MeetEventRec goalEventRecord(const meets::EventRow& event, const QString& course, const QString& sex);

// A goal typed into the goal cell: read by the result parser (its own messages; an empty text is
// refused silently) and stored with status 0, no exhibition mark and the window's course; a status
// word stores time 0. The cell's text on success.
CellWrite typeGoal(db::Database& database, const Session& session, qint32 goalsMeet, const QString& course,
                   qint32 athlete, const meets::EventRow& event, const QString& sex, const QString& text);

// The comment refusal for an event without a goal.
QString commentWithoutGoal();

// --- The goal report ---

// One goal of the report selection.
struct ReportGoal {
    qint32 Result = 0;
    qint32 Score = 0;
    int Distance = 0;
    int Stroke = 0;
    QString Course;
    int Split = 0;
    QString comment;
};
// The swimmer's goals in the goals meet with their comments, by stroke, distance and time.
QList<ReportGoal> GetGoals(db::Database& database, qint32 goalsMeet, qint32 athlete);
// Empties RMEETI and RSPLITS of the reports database and writes one row per goal of the swimmer (and
// its splits); true when RMEETI then holds a row.
bool LoadGoals(db::Database& reports, Session& session, const results::ShownSwimmer& swimmer,
               const QList<ReportGoal>& goals, qint32 goalsMeet, const QString& course);
// The report's title and sort code.
QString goalReportTitle(const results::ShownSwimmer& swimmer, const QString& goalsMeetName);
QString goalReportSortCode(const Session& session);
// Prints the swimmer's goals of the course: "No Goals to report." without goals, "No Goals to
// Report." when nothing was written; true when the report ran.
bool PrintGoalReport(db::Database& database, db::Database& reports, Session& session,
                     const basReport::ReportRunner& run,
                     const results::ShownSwimmer& swimmer, qint32 goalsMeet, const QString& goalsMeetName,
                     const QString& course);

} // namespace kvr::meets
