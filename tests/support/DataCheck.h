#pragma once

#include <QStringList>

namespace kvr::db {
class Database;
}

namespace kvrtest {

// What is wrong with the stored data of a user database, one line a fault (empty when sound):
// a result filed under an event of another distance, stroke or kind; two events of a meet with
// one number and letter (an empty and a Null letter are the same letter); a whole-number column
// holding a real number.
QStringList dataProblems(kvr::db::Database& database);

// Fails the running test with the faults dataProblems finds; for the end of store tests.
void expectSoundData(kvr::db::Database& database);

// The rows of a user database that name a row that is missing (an entry, result, split, comment,
// calendar, health or workout row whose meet, event, swimmer, result, calendar entry or workout is
// gone), one line each naming the table, the row's key and the missing row (empty when none).
QStringList orphanRows(kvr::db::Database& database);

} // namespace kvrtest
