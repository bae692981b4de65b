#pragma once

// The rows a fixture's row names, written before it: the user database refuses a result, a workout or
// a calendar row whose swimmer, meet or event is missing.

#include "platform/db/Database.h"

#include <QString>

namespace kvrtest {

// Writes the swimmer of key when the user database has none.
inline void ensureSwimmer(kvr::db::Database& database, qint32 key) {
    database.execute(QStringLiteral("INSERT INTO ATHLETE (Athlete, Last, First) SELECT ?1, 'Lane', 'Ada' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM ATHLETE WHERE Athlete = ?1)"),
                     {key});
}

// A new result event (MTEVENT) of meet for one race, under the meet's next event number; its key.
inline qint32 addRaceEvent(kvr::db::Database& database, qint32 meet, int distance, int stroke,
                           const QString& kind = QStringLiteral("I")) {
    database.execute(QStringLiteral("INSERT INTO MTEVENT (Meet, MtEv, Distance, Stroke, I_R, Course, Sex) "
                                    "SELECT ?1, COALESCE(MAX(MtEv), 0) + 1, ?2, ?3, ?4, 'Y', 'F' "
                                    "FROM MTEVENT WHERE Meet = ?1"),
                     {meet, distance, stroke, kind});
    return database.scalar(QStringLiteral("SELECT MtEvent FROM MTEVENT WHERE rowid = last_insert_rowid()")).toInt();
}

// Deletes every workout, its lines before its header.
inline void deleteWorkouts(kvr::db::Database& database) {
    database.execute(QStringLiteral("DELETE FROM Workout"));
    database.execute(QStringLiteral("DELETE FROM WkParam"));
}

} // namespace kvrtest
