#include "core/results/Merge.h"

#include "core/app/Session.h"
#include "core/session/AthletePictures.h"
#include "core/app/basErrors.h"
#include "core/results/Ranking.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include <algorithm>

namespace kvr::results {

namespace {

// Statements below name the merged-away key ?1 and the kept key ?2.
class Merger {
public:
    Merger(db::Database& database, qint32 away, qint32 keep) : m_db(database), m_away(away), m_keep(keep) {}

    int exec(const QString& sql) {
        return m_db.execute(sql, sql.contains(QLatin1String("?2")) ? db::Params{m_away, m_keep}
                                                                   : db::Params{m_away});
    }

    bool has(const char* table) const { return m_db.tableExists(QString::fromLatin1(table)); }

    QList<qint32> swimmers(const QString& where) {
        QList<qint32> out;
        db::RowSet rows = m_db.openRowSet(
            QStringLiteral("SELECT DISTINCT ATHLETE FROM RESULT WHERE ") + where,
            where.contains(QLatin1String("?2")) ? db::Params{m_away, m_keep} : db::Params{m_away});
        if (rows.recordCount() == 0) return out;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            if (!rows.value(0).isNull()) out << rows.value(0).toInt();
        return out;
    }

    // Removes the results that `where` names with their splits and comments.
    void deleteResults(const QString& where) {
        const QString keys = QStringLiteral("(SELECT RESULT FROM RESULT WHERE ") + where + QLatin1Char(')');
        if (has("tblComments")) exec(QStringLiteral("DELETE FROM tblComments WHERE ResultID IN ") + keys);
        exec(QStringLiteral("DELETE FROM SPLITS WHERE SplitID IN ") + keys);
        exec(QStringLiteral("DELETE FROM RESULT WHERE ") + where);
    }

private:
    db::Database& m_db;
    qint32 m_away;
    qint32 m_keep;
};

// The kept meet's event with the same number and letter as the merged-away meet's event that
// `row`.MTEVENT names (no letter: Null or empty); the row's own event when there is none.
QString eventAfterMerge(const char* eventTable, const char* row) {
    return QStringLiteral("COALESCE((SELECT k.MtEvent FROM %1 a JOIN %1 k ON k.Meet = ?2 AND k.MtEv = a.MtEv"
                          " AND COALESCE(k.MtEvX, '') = COALESCE(a.MtEvX, '') COLLATE NOCASE"
                          " WHERE a.Meet = ?1 AND a.MtEvent = %2.MTEVENT), %2.MTEVENT)")
        .arg(QLatin1String(eventTable), QLatin1String(row));
}

constexpr int kLastMergedEventNumber = 999;

// Gives each event of meet `away` whose number and letter `keep` already uses for another race
// (distance, stroke, sex, kind, age group or course differ) a number neither meet uses, so that
// only like events are joined. A number given in one list is given in the other too, so that the
// race keeps one number in its result and entry events. New numbers go above the highest in use,
// or, past the last event number, take the lowest free one.
void renumberUnlikeEvents(db::Database& database, qint32 away, qint32 keep) {
    QSet<int> used;
    int highest = 0;
    for (const char* events : {"MTEVENT", "MTEVENTE"})
        for (db::RowSet rows = database.openRowSet(
                 QStringLiteral("SELECT DISTINCT MtEv FROM %1 WHERE Meet IN (?1, ?2) AND MtEv IS NOT NULL")
                     .arg(QLatin1String(events)),
                 {away, keep});
             !rows.eof(); rows.moveNext()) {
            used.insert(rows.value(0).toInt());
            highest = std::max(highest, rows.value(0).toInt());
        }
    const auto freeNumber = [&] {
        int n = highest + 1;
        if (n > kLastMergedEventNumber) {
            n = 1;
            while (n <= kLastMergedEventNumber && used.contains(n)) ++n;
        }
        if (n > kLastMergedEventNumber)
            throw Error(err::DuplicateKey, QStringLiteral("No free event number in the kept meet."));
        used.insert(n);
        highest = std::max(highest, n);
        return n;
    };
    const auto key = [](const QVariant& number, const QVariant& letter) {
        return number.toString() + QLatin1Char('/') + letter.toString();
    };

    QHash<QString, int> given; // old number and letter -> new number
    for (const char* events : {"MTEVENT", "MTEVENTE"})
        for (db::RowSet rows = database.openRowSet(
                 QStringLiteral("SELECT a.MtEv, UPPER(COALESCE(a.MtEvX, '')) FROM %1 a WHERE a.Meet = ?1"
                                " AND EXISTS (SELECT 1 FROM %1 k WHERE k.Meet = ?2 AND k.MtEv = a.MtEv"
                                " AND COALESCE(k.MtEvX, '') = COALESCE(a.MtEvX, '') COLLATE NOCASE)"
                                " AND NOT EXISTS (SELECT 1 FROM %1 k WHERE k.Meet = ?2 AND k.MtEv = a.MtEv"
                                " AND COALESCE(k.MtEvX, '') = COALESCE(a.MtEvX, '') COLLATE NOCASE"
                                " AND COALESCE(k.Distance, 0) = COALESCE(a.Distance, 0)"
                                " AND COALESCE(k.Stroke, 0) = COALESCE(a.Stroke, 0)"
                                " AND COALESCE(k.Sex, '') = COALESCE(a.Sex, '') COLLATE NOCASE"
                                " AND COALESCE(k.I_R, '') = COALESCE(a.I_R, '') COLLATE NOCASE"
                                " AND COALESCE(k.Lo_Hi, 0) = COALESCE(a.Lo_Hi, 0)"
                                " AND COALESCE(k.Course, '') = COALESCE(a.Course, '') COLLATE NOCASE)"
                                " ORDER BY a.MtEv, 2")
                     .arg(QLatin1String(events)),
                 {away, keep});
             !rows.eof(); rows.moveNext()) {
            const QString number = key(rows.value(0), rows.value(1));
            if (!given.contains(number)) given.insert(number, freeNumber());
        }
    if (given.isEmpty()) return;

    for (const char* events : {"MTEVENT", "MTEVENTE"}) {
        QList<QPair<qint32, int>> moves;
        for (db::RowSet rows = database.openRowSet(
                 QStringLiteral("SELECT MtEvent, MtEv, UPPER(COALESCE(MtEvX, '')) FROM %1 WHERE Meet = ?1")
                     .arg(QLatin1String(events)),
                 {away});
             !rows.eof(); rows.moveNext()) {
            const auto found = given.constFind(key(rows.value(1), rows.value(2)));
            if (found != given.cend()) moves.append({rows.value(0).toInt(), *found});
        }
        for (const auto& [event, number] : moves)
            database.execute(QStringLiteral("UPDATE %1 SET MtEv = ? WHERE MtEvent = ?").arg(QLatin1String(events)),
                             {number, event});
    }
}

} // namespace

bool MergeMeet(Session& s, db::Database& database, qint32 away, qint32 keep) {
    return basErrors::guarded(
        QStringLiteral("basUtil.MergeMeet"),
        [&] {
            // A meet dropped on itself would lose every result as its own duplicate.
            if (away == keep) return false;
            schema::require(database);
            db::Transaction transaction(database);
            Merger m(database, away, keep);
            renumberUnlikeEvents(database, away, keep);

            // Results the kept meet already holds (swimmer, kind, event, round) stay; the
            // merged-away duplicates go, and their swimmers are placed again.
            const QString resultEvent = eventAfterMerge("MTEVENT", "RESULT");
            const QString duplicateResults =
                QStringLiteral("MEET = ?1 AND EXISTS (SELECT 1 FROM RESULT k WHERE k.MEET = ?2"
                               " AND k.ATHLETE = RESULT.ATHLETE AND k.I_R = RESULT.I_R AND k.F_P = RESULT.F_P"
                               " AND k.MTEVENT = %1)")
                    .arg(resultEvent);
            const QList<qint32> swimmers = m.swimmers(duplicateResults);
            m.deleteResults(duplicateResults);

            // Events the kept meet lacks move first, so that every row moved after them names an event
            // of the kept meet; a like event stays until its rows have joined the kept one.
            for (const char* events : {"MTEVENT", "MTEVENTE"})
                m.exec(QStringLiteral("UPDATE %1 SET Meet = ?2 WHERE Meet = ?1 AND NOT EXISTS (SELECT 1 FROM %1 k"
                                      " WHERE k.Meet = ?2 AND k.MtEv = %1.MtEv"
                                      " AND COALESCE(k.MtEvX, '') = COALESCE(%1.MtEvX, '') COLLATE NOCASE)")
                           .arg(QLatin1String(events)));
            m.exec(
                QStringLiteral("UPDATE RESULT SET MTEVENT = %1, MEET = ?2 WHERE MEET = ?1").arg(resultEvent));

            const QString entryEvent = eventAfterMerge("MTEVENTE", "ENTRY");
            m.exec(QStringLiteral("DELETE FROM ENTRY WHERE MEET = ?1 AND EXISTS (SELECT 1 FROM ENTRY k"
                                  " WHERE k.MEET = ?2 AND k.ATHLETE = ENTRY.ATHLETE AND k.I_R = ENTRY.I_R"
                                  " AND k.MTEVENT = %1)")
                       .arg(entryEvent));
            m.exec(
                QStringLiteral("UPDATE ENTRY SET MTEVENT = %1, MEET = ?2 WHERE MEET = ?1").arg(entryEvent));

            // The events left are those the kept meet has already (same number and letter, now always
            // the same race); they have handed over their rows and go.
            for (const char* events : {"MTEVENT", "MTEVENTE"})
                m.exec(QStringLiteral("DELETE FROM %1 WHERE Meet = ?1").arg(QLatin1String(events)));

            // The calendar shows the kept meet on its own days.
            if (m.has("tblEvents"))
                m.exec(QStringLiteral("DELETE FROM tblEvents WHERE Type = 2 AND Athlete = ?1"));
            m.exec(QStringLiteral("DELETE FROM MEET WHERE Meet = ?1"));

            for (qint32 swimmer : swimmers)
                results::rankSwimmer(database, swimmer, s.gUseLeadOff);
            transaction.commit();
            return true;
        },
        [] { return false; });
}

bool MergeAthlete(Session& s, db::Database& database, qint32 away, qint32 keep) {
    return basErrors::guarded(
        QStringLiteral("basUtil.MergeAthlete"),
        [&] {
            // A swimmer dropped on itself would lose every result as its own duplicate.
            if (away == keep) return false;
            schema::require(database);
            db::Transaction transaction(database);
            Merger m(database, away, keep);

            // Swims and entries the kept swimmer already has stay; the duplicates go.
            m.deleteResults(
                QStringLiteral("ATHLETE = ?1 AND EXISTS (SELECT 1 FROM RESULT k WHERE k.ATHLETE = ?2"
                               " AND k.MEET = RESULT.MEET AND k.I_R = RESULT.I_R"
                               " AND k.MTEVENT = RESULT.MTEVENT AND k.F_P = RESULT.F_P)"));
            m.exec(QStringLiteral("UPDATE RESULT SET ATHLETE = ?2 WHERE ATHLETE = ?1"));
            if (m.has("tblComments"))
                m.exec(QStringLiteral("UPDATE tblComments SET Athlete = ?2 WHERE Athlete = ?1"));
            m.exec(
                QStringLiteral("DELETE FROM ENTRY WHERE ATHLETE = ?1 AND EXISTS (SELECT 1 FROM ENTRY k"
                               " WHERE k.ATHLETE = ?2 AND k.MEET = ENTRY.MEET AND k.MTEVENT = ENTRY.MTEVENT"
                               " AND k.I_R = ENTRY.I_R)"));
            m.exec(QStringLiteral("UPDATE ENTRY SET ATHLETE = ?2 WHERE ATHLETE = ?1"));

            // Calendar rows of meets (type 2) hold a meet's key, not a swimmer's.
            if (m.has("tblEvents"))
                m.exec(QStringLiteral(
                    "UPDATE tblEvents SET Athlete = ?2 WHERE Athlete = ?1 AND COALESCE(Type, 0) <> 2"));
            if (m.has("tblHealth"))
                m.exec(QStringLiteral("UPDATE tblHealth SET Athlete = ?2 WHERE Athlete = ?1"));
            // A swimmer's workouts are the workout group named by the swimmer's key.
            if (m.has("WkParam"))
                m.exec(QStringLiteral("UPDATE WkParam SET group_abbr = CAST(?2 AS TEXT) WHERE group_abbr = CAST(?1 AS TEXT)"));

            m.exec(QStringLiteral("DELETE FROM ATHRECR WHERE Athlete = ?1"));
            m.exec(QStringLiteral("DELETE FROM ATHINFO WHERE Athlete = ?1"));
            m.exec(QStringLiteral("DELETE FROM ATHLETE WHERE Athlete = ?1"));

            // The two swimmers' swims are one list now.
            results::rankSwimmer(database, keep, s.gUseLeadOff);
            transaction.commit();
            // The merged-away swimmer's picture has no swimmer any more.
            QFile::remove(athletes::AthletePicturePath(s, away));
            return true;
        },
        [] { return false; });
}

} // namespace kvr::results
