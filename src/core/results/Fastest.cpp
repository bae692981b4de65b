/*
 * Finds a swimmer's best swim in one distance, stroke and course, by two routes that return the
 * same record type. GetFastestByCourse seeks the place-1 row through the session's result cursor,
 * so it depends on places having been stored beforehand. GetFastestByCourseSQL ignores places and
 * queries the times themselves, which lets it limit them by meet date and type. Both let lead-off
 * legs compete only when gUseLeadOff is set, and both run their database work in ErrorExit steps.
 */
#include "core/results/Fastest.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/results/ResultCursor.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

namespace kvr::results {

namespace {

// The place-1 swim of one kind; false when there is none.
bool seekFirstPlace(db::TableCursor& rs, qint32 athlete, const QString& kind, int distance, int stroke,
                    const QString& course) {
    // The cursor comes from the session, so an edit may still be pending on it; that edit is
    // dropped, not saved, before the cursor moves.
    if (rs.editing()) rs.cancelUpdate();
    if (rs.index().compare(QLatin1String("FAST"), Qt::CaseInsensitive) != 0)
        rs.setIndex(QStringLiteral("FAST"));
    // The values must stand in the field order of the index; the closing 1 is the place.
    return rs.seek(QStringLiteral("="), {athlete, kind, distance, stroke, course, 1});
}

BestTimeRec recordOf(const db::TableCursor& rs, const QString& course) {
    BestTimeRec rec;
    rec.Score = rs.value(QStringLiteral("Score")).toInt(); // an empty time counts as 0
    rec.CvtScore = rec.Score;
    rec.Meet = rs.value(QStringLiteral("Meet")).toInt();
    rec.Course = course;
    return rec;
}

// Decides whether a date adds a condition to the query; both an invalid date and the session's
// gNoDate leave that side open.
bool noBound(const Session& s, const QDate& date) {
    return !date.isValid() || date == s.gNoDate;
}

} // namespace

BestTimeRec GetFastestByCourse(Session& s, qint32 athlete, int distance, int stroke, const QString& course) {
    // Declared outside the try so that the handler can still return the individual swim when the
    // lead-off step fails.
    BestTimeRec individual;
    basErrors::ErrorExit exit(QStringLiteral("basUtil.GetFastestByCourse"));
    try {
        bool found = false;
        exit.step([&] {
            db::TableCursor& rs = results::resultCursor(s);
            found = seekFirstPlace(rs, athlete, QStringLiteral("I"), distance, stroke, course);
            if (found) individual = recordOf(rs, course);
        });
        if (!s.gUseLeadOff) return individual;
        BestTimeRec best = individual;
        exit.step([&] {
            db::TableCursor& rs = results::resultCursor(s);
            if (!seekFirstPlace(rs, athlete, QStringLiteral("L"), distance, stroke, course)) return;
            const BestTimeRec leg = recordOf(rs, course);
            // Without the test of found, a leg could never beat the empty record's score of 0.
            // With an individual 2512, a leg of 2498 wins, while a leg of 2512 leaves the
            // individual swim in place.
            if (!found || leg.Score < individual.Score) best = leg;
        });
        return best;
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
        return individual;
    }
}

BestTimeRec GetFastestByCourseSQL(Session& s, qint32 athlete, int distance, int stroke, const QString& course,
                                  const QDate& since, const QDate& until, const QString& meetType) {
    BestTimeRec rec;
    basErrors::ErrorExit exit(QStringLiteral("basUtil.GetFastestByCourseSQL"));
    try {
        exit.step([&] {
            QString sql = QStringLiteral("SELECT RESULT.SCORE AS SCORE, RESULT.MEET AS MEET FROM RESULT "
                                         "INNER JOIN MEET ON RESULT.MEET = MEET.MEET"
                                         " WHERE RESULT.ATHLETE = ? AND RESULT.STROKE = ? AND "
                                         "RESULT.DISTANCE = ? AND RESULT.COURSE = ?"
                                         " AND COALESCE(RESULT.SCORE, 0) > 0 AND COALESCE(RESULT.NT, 0) = 0");
            // Values are bound by position, so each condition appended below must add its value in
            // the same order as its question mark.
            db::Params params{athlete, stroke, distance, course};
            sql += s.gUseLeadOff ? QStringLiteral(" AND RESULT.I_R IN ('I', 'L')")
                                         : QStringLiteral(" AND RESULT.I_R = 'I'");
            if (!noBound(s, since)) {
                sql += QStringLiteral(" AND MEET.START >= ?");
                params << since;
            }
            if (!noBound(s, until)) {
                sql += QStringLiteral(" AND MEET.START < ?");
                params << until;
            }
            if (!meetType.isEmpty()) {
                sql += QStringLiteral(" AND MEET.TYPE = ?");
                params << meetType;
            }
            // Among equal times the lowest RESULT value decides which meet is reported.
            sql += QStringLiteral(" ORDER BY RESULT.SCORE, RESULT.RESULT LIMIT 1");
            db::RowSet rows = schema::require(s.gDB).openRowSet(sql, params);
            // Leaves only the lambda; the function then returns the record still empty.
            if (rows.recordCount() == 0) return;
            rows.moveFirst();
            rec.Score = rows.value(QStringLiteral("SCORE")).toInt();
            rec.Course = course;
            rec.Meet = rows.value(QStringLiteral("MEET")).toInt();
        });
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
    }
    return rec;
}

} // namespace kvr::results
