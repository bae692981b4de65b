#pragma once

#include "platform/grid/XArray.h"

#include <QString>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// The planner's analysis table: the energy level, stroke category and type-of-work breakdowns of a
// workout as one table of rows 1..n, columns 0..6 (name, distance, share, minutes, share, " ", kind:
// "X" heading, "Y" data, " " blank).
namespace kvr::workouts {

// Appends a heading row (title, unit, "Percent", "Minutes", "Percent", " ", "X"), a blank row first
// when asked.
void AddAnalysisHeading(XArray& table, int& rows, const QString& title, const QString& unit, bool blankFirst);
// Builds the table of workout wkPtr; false when no line has a distance.
bool BuildAnalysisTable(db::Database& db, const Session& s, qint32 wkPtr, const QString& course, XArray& table);

} // namespace kvr::workouts
