#include "core/results/WindowRank.h"

#include "platform/db/Database.h"


namespace kvr::results {

void AddTRank(db::Database& database, const WindowRankSettings& s) {
    const QString kinds = s.useLeadOff ? QStringLiteral("('I','L')") : QStringLiteral("('I')");
    auto bounded = [&](const QDate& d) { return d.isValid() && d != s.noDate; };
    // Conditions on a result alias and its meet alias, with their parameters.
    auto window = [&](const QString& r, const QString& m, db::Params& params) {
        QString sql = QStringLiteral(" AND %1.I_R IN %2 AND %1.Score <> 0 AND COALESCE(%1.NT, 0) = 0").arg(r, kinds);
        if (bounded(s.since)) {
            sql += QStringLiteral(" AND %1.Start >= ?").arg(m);
            params << s.since;
        }
        if (bounded(s.until)) {
            sql += QStringLiteral(" AND %1.Start < ?").arg(m);
            params << s.until;
        }
        if (!s.meetType.isEmpty()) {
            sql += QStringLiteral(" AND %1.Type = ?").arg(m);
            params << s.meetType;
        }
        if (!s.round.isEmpty()) {
            sql += QStringLiteral(" AND %1.F_P = ?").arg(r);
            params << s.round;
        }
        return sql;
    };

    db::Transaction transaction(database);
    db::Params clearParams;
    QString clear = QStringLiteral("UPDATE RESULT SET TRank = 0 WHERE I_R IN ") + kinds;
    if (s.athlete) {
        clear += QStringLiteral(" AND Athlete = ?");
        clearParams << s.athlete;
    }
    database.execute(clear, clearParams);

    db::Params params;
    QString faster = QStringLiteral("SELECT COUNT(*) FROM RESULT R2 INNER JOIN MEET M2 ON R2.Meet = M2.Meet"
                                    " WHERE R2.Athlete = RESULT.Athlete AND R2.Distance = RESULT.Distance"
                                    " AND R2.Stroke = RESULT.Stroke AND R2.Course = RESULT.Course"
                                    " AND R2.Score < RESULT.Score");
    faster += window(QStringLiteral("R2"), QStringLiteral("M2"), params);
    QString sql = QStringLiteral("UPDATE RESULT SET TRank = 1 + (") + faster +
                  QStringLiteral(") WHERE EXISTS (SELECT 1 FROM MEET M1 WHERE M1.Meet = RESULT.Meet");
    sql += window(QStringLiteral("RESULT"), QStringLiteral("M1"), params) + QLatin1Char(')');
    if (s.athlete) {
        sql += QStringLiteral(" AND RESULT.Athlete = ?");
        params << s.athlete;
    }
    database.execute(sql, params);
    transaction.commit();
}

} // namespace kvr::results
