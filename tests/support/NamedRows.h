#pragma once

// The rows a fixture's result or entry names, written before it where the fixture has not
// written them itself: the store refuses a row whose swimmer, meet, event or result is missing.

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace kvrtest {

// A bare swimmer with key athlete, unless there is one.
inline void addSwimmerIfMissing(kvr::db::Database& database, qint32 athlete) {
    database.execute(QStringLiteral("INSERT INTO ATHLETE (Athlete, Last, First, Sex) SELECT ?1, 'Named', "
                                    "'Swimmer ' || ?1, 'F' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM ATHLETE WHERE Athlete = ?1)"),
                     {athlete});
}

// A bare yards meet with key meet, unless there is one.
inline void addMeetIfMissing(kvr::db::Database& database, qint32 meet) {
    database.execute(QStringLiteral("INSERT INTO MEET (Meet, MName, Start, End, Course) "
                                    "SELECT ?1, 'Named meet ' || ?1, ?2, ?2, 'Y' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM MEET WHERE Meet = ?1)"),
                     {meet, QDate(2005, 1, 1)});
}

// An event of table (MTEVENT or MTEVENTE) with key event under meet, numbered by its key, for a
// swim of kind, distance and stroke (a leg's relay, four times as long), unless there is one.
inline void addEventIfMissing(kvr::db::Database& database, const QString& table, qint32 event, qint32 meet,
                              const QString& kind = QStringLiteral("I"), int distance = 100, int stroke = 1) {
    const QString k = kind.toUpper();
    const bool leg = k == QLatin1String("L") || k == QLatin1String("N");
    const QString eventKind = leg ? QStringLiteral("R") : k == QLatin1String("R") ? k : QStringLiteral("I");
    database.execute(QStringLiteral("INSERT INTO %1 (MtEvent, Meet, MtEv, Distance, Stroke, I_R, Course, Sex) "
                                    "SELECT ?1, ?2, ?1, ?3, ?4, ?5, 'Y', 'F' WHERE NOT EXISTS "
                                    "(SELECT 1 FROM %1 WHERE MtEvent = ?1)")
                         .arg(table),
                     {event, meet, leg ? distance * 4 : distance, stroke, eventKind});
}

// The swimmer, meet and event (of table) a result or entry names.
inline void addNamedRows(kvr::db::Database& database, const QString& table, qint32 athlete, qint32 meet,
                         qint32 event, const QString& kind = QStringLiteral("I"), int distance = 100,
                         int stroke = 1) {
    addSwimmerIfMissing(database, athlete);
    addMeetIfMissing(database, meet);
    addEventIfMissing(database, table, event, meet, kind, distance, stroke);
}

// Before a RESULT or ENTRY row of these values (column names in any case) is added: the swimmer,
// meet and event it names. Other tables name nothing this writes.
inline void addRowsNamedBy(kvr::db::Database& database, const QString& table, const QVariantMap& values) {
    const bool result = table.compare(QLatin1String("RESULT"), Qt::CaseInsensitive) == 0;
    if (!result && table.compare(QLatin1String("ENTRY"), Qt::CaseInsensitive) != 0) return;
    if (!database.tableExists(QStringLiteral("ATHLETE"))) return;
    QVariantMap v;
    for (auto it = values.cbegin(); it != values.cend(); ++it) v.insert(it.key().toUpper(), it.value());
    if (v.value(QStringLiteral("ATHLETE")).isNull() || v.value(QStringLiteral("MEET")).isNull() ||
        v.value(QStringLiteral("MTEVENT")).isNull())
        return;
    addNamedRows(database, result ? QStringLiteral("MTEVENT") : QStringLiteral("MTEVENTE"),
                 v.value(QStringLiteral("ATHLETE")).toInt(), v.value(QStringLiteral("MEET")).toInt(),
                 v.value(QStringLiteral("MTEVENT")).toInt(),
                 v.value(QStringLiteral("I_R"), QStringLiteral("I")).toString(),
                 v.value(QStringLiteral("DISTANCE")).toInt(), v.value(QStringLiteral("STROKE")).toInt());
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
