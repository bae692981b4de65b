#include "core/results/WindowRank.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <unordered_map>
#include <vector>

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
    const QString kind = s.useLeadOff ? QStringLiteral("''") : QStringLiteral("UPPER(RESULT.I_R)");
    const QString inside =
        QStringLiteral("SELECT RESULT.rowid, RESULT.TRank, RANK() OVER (PARTITION BY RESULT.Athlete, %1, "
                       "RESULT.Distance, RESULT.Stroke, UPPER(COALESCE(RESULT.Course, '')) ORDER BY RESULT.Score) "
                       "FROM RESULT INNER JOIN MEET ON RESULT.Meet = MEET.Meet "
                       "INNER JOIN ATHLETE ON RESULT.Athlete = ATHLETE.Athlete%2")
            .arg(kind, where);

    // The new rank of every swim inside the window; every other individual swim and lead-off leg
    // that holds a rank loses it. Only the ranks that change are written.
    std::unordered_map<qint64, qint64> ranked;
    std::vector<std::pair<qint64, QVariant>> changes;
    {
        db::Statement read(database, inside);
        read.bindAll(params);
        while (read.next()) {
            const qint64 rowid = read.integer(0);
            const qint64 rank = read.integer(2);
            ranked.emplace(rowid, rank);
            if (read.type(1) != db::Statement::Type::Integer || read.integer(1) != rank)
                changes.emplace_back(rowid, QVariant(rank));
        }
        read.reset();
        db::Statement held(database, QStringLiteral("SELECT rowid FROM RESULT WHERE I_R IN ('I', 'L') AND TRank IS NOT NULL"));
        while (held.next())
            if (!ranked.count(held.integer(0))) changes.emplace_back(held.integer(0), QVariant());
        held.reset();
    }
    if (changes.empty()) return;
    db::Transaction transaction(database);
    db::Statement write(database, QStringLiteral("UPDATE RESULT SET TRank = ? WHERE rowid = ?"));
    for (const auto& [rowid, rank] : changes) write.bind(1, rank).bind(2, rowid).run();
    transaction.commit();
}

} // namespace kvr::results
