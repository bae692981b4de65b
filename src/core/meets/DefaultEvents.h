#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace kvr {
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// The standard programme of individual events a meet can be given in one of its event tables.
namespace kvr::meets {

// The (distance, stroke) pairs of a course letter, stroke by stroke and by rising distance; empty
// for a letter other than "Y", "S" or "L".
QList<QPair<int, int>> defaultEventPairs(const QString& courseLetter);

// The question asked before the defaults are loaded.
QString defaultEventsQuestion();

// Gives meet `meet` the default individual events of its course in MTEVENT (forResults) or
// MTEVENTE: for each pair a men's and a women's open event, numbered after the highest event the
// table already holds for the meet. True when the table already held individual events of the meet
// or the defaults were loaded; false when the user declined (asked through prompt unless noAsk),
// for a course letter without a list, or after an error (reported, nothing added).
bool LoadDefaultEvents(db::Database& database, Prompt& prompt, qint32 meet, const QString& courseLetter,
                       bool forResults, bool noAsk);

} // namespace kvr::meets
