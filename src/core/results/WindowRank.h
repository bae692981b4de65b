#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace kvr::db {
class Database;
}

// The window rank TRank: each individual swim (and lead-off leg when those count) ranked among the
// swimmer's swims of its distance, stroke and course in the meets of a date window.
namespace kvr::results {

// Every setting is given with each call; nothing is kept from an earlier caller.
struct WindowRankSettings {
    QDate since;          // meets starting on or after; invalid or noDate = no lower bound
    QDate until;          // meets starting before; invalid or noDate = no upper bound
    QString meetType;     // empty = every meet type
    qint32 athlete = 0;   // 0 = every swimmer
    QString round;        // empty = every round, else one F_P letter
    bool useLeadOff = true;
    QDate noDate = QDate(1900, 1, 1);
};

// Rewrites TRank: 0 for every swim of the covered swimmers, then 1 + the number of strictly faster
// swims in the window for each timed swim inside it. One transaction.
void AddTRank(db::Database& database, const WindowRankSettings& settings);

} // namespace kvr::results
