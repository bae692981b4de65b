#include "core/results/WindowRank.h"

#include "platform/db/Database.h"

namespace kvr::results {

void AddTRank(db::Database& database, const WindowRankSettings& s) {
    // The blank date and the zero date of an unset date (30 December 1899) set no bound.
    auto bounded = [&](const QDate& d) { return d.isValid() && d > s.noDate; };
    db::Params params;
    QString where = QStringLiteral(" WHERE RESULT.I_R IN ('I', 'L') AND COALESCE(RESULT.NT, 0) = 0"
                                   " AND COALESCE(RESULT.Score, 0) <> 0");
    if (bounded(s.since)) {
        where += QStringLiteral(" AND MEET.Start >= ?");
        params << s.since;
    }
    if (bounded(s.until)) {
        where += QStringLiteral(" AND MEET.Start <= ?");
        params << s.until;
    }
    if (!s.meetType.trimmed().isEmpty()) {
        where += QStringLiteral(" AND MEET.Type = ?");
        params << s.meetType;
    }
    if (s.athlete) {
        where += QStringLiteral(" AND RESULT.Athlete = ?");
        params << s.athlete;
    }
    if (!s.round.isEmpty()) {
        where += QStringLiteral(" AND RESULT.F_P = ?");
        params << s.round;
    }
    // Lead-off legs kept apart from individual swims form groups of their own.
    const QString kind = s.useLeadOff ? QString() : QStringLiteral("UPPER(RESULT.I_R), ");
    const QString rank =
        QStringLiteral("UPDATE RESULT SET TRank = w.place FROM (SELECT RESULT.rowid AS rid, RANK() OVER ("
                       "PARTITION BY RESULT.Athlete, %1RESULT.Distance, RESULT.Stroke, "
                       "UPPER(COALESCE(RESULT.Course, '')) ORDER BY RESULT.Score) AS place "
                       "FROM RESULT INNER JOIN MEET ON RESULT.Meet = MEET.Meet "
                       "INNER JOIN ATHLETE ON RESULT.Athlete = ATHLETE.Athlete%2) AS w "
                       "WHERE RESULT.rowid = w.rid")
            .arg(kind, where);

    db::Transaction transaction(database);
    database.execute(QStringLiteral("UPDATE RESULT SET TRank = NULL WHERE I_R IN ('I', 'L') AND TRank IS NOT NULL"));
    database.execute(rank, params);
    transaction.commit();
}

} // namespace kvr::results
