#pragma once

#include <QtGlobal>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// Joins a duplicate meet or swimmer into the one that is kept, all in one transaction: on any
// failure nothing is changed and the answer is false.
namespace kvr::results {

// Moves every result, entry and event of meet `away` to meet `keep` and deletes `away` with its
// calendar rows. An event whose number and letter `keep` already has for the same race (distance,
// stroke, sex, kind, age group, course) is joined into that event; one of another race moves
// with a number neither meet uses;
// a result or entry that `keep` already holds for the same swimmer, event, kind (and round) stays
// as it is, and the duplicate from `away` is removed. The swimmers concerned are placed again.
// True on success (the caller makes `keep` current); false when both keys are the same.
bool MergeMeet(Session& session, db::Database& database, qint32 away, qint32 keep);

// Moves every row of swimmer `away` (results, entries, comments, calendar and health records,
// workouts) to swimmer `keep` and deletes `away` with the contact and recruiting rows and the
// picture. A result or entry that `keep` already holds in the same meet, event, kind (and round) stays as it is; the duplicate is
// removed. The kept swimmer's swims are placed again. True on success (the caller makes `keep` current);
// false when both keys are the same.
bool MergeAthlete(Session& session, db::Database& database, qint32 away, qint32 keep);

} // namespace kvr::results
