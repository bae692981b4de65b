#pragma once

#include "core/app/Session.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace kvr::db {
class Database;
}

// The workout planner's workouts: the list by owner and order, the header rows, their totals and
// deleting a workout with its lines.
namespace kvr::workouts {

// One WkParam row as the list shows it; a field without a value reads as 0 / empty.
struct WorkoutRow {
    qint32 wkPtr = 0;
    qint32 wkNum = 0;
    QDate wkDate; // null when the row has no date
    qint32 startTime = 0;
    qint32 restPeriod = 0;
    QString groupAbbr;
    QString course;
    qint32 totYards = 0;
    qint32 totStress = 0;
    bool totalsStored = false; // tot_yards and tot_stress hold values
};

// The sort of the list: a direction per sortable heading (0 number, 1 date, 3 user, 5 distance,
// 7 stress), the coloured heading and the order clause.
struct WorkoutSort {
    bool ascending[8] = {};
    int sortColumn = 1;
    QString orderClause = QStringLiteral("wk_date");
    // A click on heading c. False when the heading does nothing (start time, rest); true when the
    // list is to be read again (with the new order for a sortable heading).
    bool headingClick(int c);
};

// The workouts of the owner code group ("0": every owner) in the order of the clause, which must be
// one of the list's own clauses ("wk_date" otherwise).
QList<WorkoutRow> ListWorkouts(db::Database& db, const QString& group, const QString& orderClause);
WorkoutRow ReadWorkout(db::Database& db, qint32 wkPtr); // wkPtr 0 in the result when there is none
// The highest workout number of any owner, 0 when there are none.
qint32 HighestWorkoutNumber(db::Database& db);

// Deletes workout wkPtr and all its lines in one transaction.
void DeleteWorkout(db::Database& db, qint32 wkPtr);
// Find in the list as shown: the first row (in list order) on or after the date when ascending, on or
// before it when descending; -1 when none. Rows without a date never match.
int FindWorkoutByDate(const QList<WorkoutRow>& rows, const QDate& date, bool ascending);
// The same by number (>= when ascending, <= when descending).
int FindWorkoutByNumber(const QList<WorkoutRow>& rows, qint32 number, bool ascending);
// The typed workout number: digits with blanks around them; 0 for anything else.
qint32 ParseWorkoutNumber(const QString& text);

// Copies every line of workout from to workout to (same numbers, circuits, codes and texts) in one
// statement; returns the number of lines copied.
int CopyWorkoutLines(db::Database& db, qint32 from, qint32 to);
// Appends the latest notes of workout from under the marker of workout to; false when there were
// none or the file could not be written (the file is then as it was).
bool CopyWorkoutNotes(const Session& s, qint32 from, qint32 to);

// Stores the totals of workout wkPtr when they differ from row's stored ones; true when written.
bool StoreWorkoutTotals(db::Database& db, const WorkoutRow& row, qint32 stress, qint32 distance);

// The header dialog's values.
struct HeaderForm {
    QString mode = QStringLiteral("A"); // "A" add, "E" edit, "S" save as new
    qint32 wkPtr = 0;                   // the workout edited
    qint32 proposedNumber = 0;          // the number the dialog was opened with
    QString numberText;
    QDate date;
    QString startTime; // "04:00 PM"
    QString restText;  // "01:00"
    bool yards = false;
    QString groupAbbr; // owner of a new workout
};
struct HeaderOutcome {
    enum Field { None, Number, StartTime, Rest };
    Field field = None;
    QString message; // empty when saved
    qint32 wkPtr = 0;
};
// Checks and writes the header: the number must belong to no other workout, the start time and the
// rest must be valid. Editing keeps the workout's owner.
HeaderOutcome SaveWorkoutHeader(db::Database& db, const HeaderForm& form);

// The rest box's text on leaving it: its digits as "mm:ss" (1:5 gives 00:15, 130 gives 01:30).
QString NormaliseRestText(const QString& text);

// Stores the hide switches of the energy and category columns in the session and the start
// parameters (lines 10 and 11). False when the file could not be written (failure, when given, gets
// the file and the reason).
bool StoreColumnSwitches(Session& s, bool hideEnergy, bool hideCategories, QString* failure = nullptr);

} // namespace kvr::workouts
