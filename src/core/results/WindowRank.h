#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace kvr::db {
class Database;
}

// The window rank TRank: each individual swim and lead-off leg ranked among the swimmer's timed
// swims of its distance, stroke and course in the meets of a date window.
namespace kvr::results {

// Every setting is given with each call; nothing is kept from an earlier caller.
struct WindowRankSettings {
    QDate since;          // meets starting on or after; invalid, noDate or earlier = no lower bound
    QDate until;          // meets starting on or before; invalid, noDate or earlier = no upper bound
    QString meetType;     // empty or blanks = every meet type
    qint32 athlete = 0;   // 0 = every swimmer
    QString round;        // empty = every round, else one F_P letter
    bool useLeadOff = true; // lead-off legs ranked together with individual swims, else apart
    QDate noDate = QDate(1900, 1, 1);
};

// Empties TRank of every individual swim and lead-off leg of the database, then gives each timed
// swim inside the window (no status code, a time, its meet and swimmer rows present) its
// competition rank in its group (1, 2, 2, 4). Swims without a time never take a place. Relays,
// other legs and goals keep their values. One transaction; engine errors are thrown.
void AddTRank(db::Database& database, const WindowRankSettings& settings);

} // namespace kvr::results
