#pragma once

#include <QString>
#include <QtGlobal>

namespace kvr::db {
class Database;
}

namespace kvr::results {

// The meet event a results window or the goals window has selected.
struct MeetEventRec {
    qint32 Meet = 0;
    QString Course; // course letter of the event or meet
    int Distance = 0;
    int Stroke = 0;
    qint32 MtEvent = 0;
    QString Sex;
    QString I_R; // "I" results, "G" goals
};

// True when MEET holds a row. Errors reach the caller.
bool HasMeets(db::Database& database);

} // namespace kvr::results
