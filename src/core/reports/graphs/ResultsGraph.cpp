/*
 * Turns a swimmer's results in one stroke and distance into chart data. GraphResults asks
 * resultsGraphRows for the points, asks again without a date when there are too few, then fills
 * the labels and the single series and finds the fastest point. The extremes go to
 * resultsTimeAxis, which works in whole seconds while the points stay in hundredths.
 */
#include "core/reports/graphs/ResultsGraph.h"

#include "core/session/SqlClauses.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

#include <algorithm>

namespace kvr::graphs {

// The position in the table is the list entry: 10 gives 1650 and 12 gives 9992. Entries below 0 or
// above 13 give 0, the same as entry 0.
int graphDistance(int entry) {
    static const int distances[] = {0, 25, 50, 100, 200, 400, 500, 800, 1000, 1500, 1650, 9991, 9992, 9993};
    return entry >= 0 && entry < int(std::size(distances)) ? distances[entry] : 0;
}

QList<ResultPoint> resultsGraphRows(db::Database& database, const ResultsGraphFilter& filter, const QDate& since) {
    QString sql = QStringLiteral(
        "SELECT RESULT.SCORE AS Score, MEET.Start AS Start, MEET.MName AS MName FROM RESULT"
        " INNER JOIN MEET ON RESULT.MEET = MEET.Meet WHERE RESULT.ATHLETE = ?");
    // Parameters are bound by position, so each value must be added in the order in which its
    // placeholder enters the text.
    db::Params params{filter.athlete};
    sql += filter.nonLeadLegs ? QStringLiteral(" AND (RESULT.I_R = 'I' OR RESULT.I_R = 'L' OR RESULT.I_R = 'N')")
                              : QStringLiteral(" AND (RESULT.I_R = 'I' OR RESULT.I_R = 'L')");
    if (filter.meet > 0) {
        sql += QStringLiteral(" AND RESULT.MEET = ?");
        params << filter.meet;
    }
    // Nothing is bound for this clause, so it has to carry its values in its own text.
    sql += sessions::CourseFilterSQL(filter.courseIndex);
    sql += QStringLiteral(" AND RESULT.STROKE = ? AND RESULT.DISTANCE = ?");
    params << filter.stroke << filter.distance;
    if (!filter.meetType.isEmpty()) {
        sql += QStringLiteral(" AND MEET.Type = ?");
        params << filter.meetType;
    }
    sql += QStringLiteral(" AND RESULT.SCORE > 0");
    if (since.isValid()) {
        sql += QStringLiteral(" AND MEET.Start >= ?");
        params << since;
    }
    // On one date the round comes before the time, so a faster time is drawn first only within the
    // same round.
    sql += QStringLiteral(" ORDER BY MEET.Start, RESULT.F_P DESC, RESULT.SCORE");
    QList<ResultPoint> out;
    db::RowSet rows = database.openRowSet(sql, params);
    if (rows.bof() && rows.eof()) return out;
    rows.moveFirst();
    while (!rows.eof()) {
        ResultPoint p;
        p.date = rows.value(QStringLiteral("Start")).toDate();
        p.score = rows.value(QStringLiteral("Score")).toInt();
        const QVariant name = rows.value(QStringLiteral("MName"));
        p.meetName = name.isNull() ? QString() : name.toString();
        out << p;
        rows.moveNext();
    }
    return out;
}

TimeAxis resultsTimeAxis(qint32 minHundredths, qint32 maxHundredths) {
    TimeAxis a;
    const double pad = roundHalfEven((maxHundredths - minHundredths) / 2.0);
    a.top = int(roundHalfEven(maxHundredths / 100.0 + 0.6));
    a.bottom = int(roundHalfEven((minHundredths - pad) / 100.0));
    if (qint64(a.bottom) * 100 >= minHundredths) a.bottom -= 1;
    a.majorDivisions = std::min(a.top - a.bottom, 10);
    return a;
}

// Hundredths are split into minutes, seconds and a two-digit rest, so 6005 gives "1:00.05".
// Minutes are not carried into hours: 360000 gives "60:00.00".
QString axisTimeLabel(qint32 hundredths) {
    const int minutes = hundredths / 6000;
    const int rest = hundredths % 6000;
    const QString secs = QStringLiteral("%1.%2")
                             .arg(rest / 100, 2, 10, QLatin1Char('0'))
                             .arg(rest % 100, 2, 10, QLatin1Char('0'));
    return minutes > 0 ? QString::number(minutes) + QLatin1Char(':') + secs : QLatin1Char(':') + secs;
}

std::optional<ResultsGraph> GraphResults(db::Database& database, const ResultsGraphFilter& filter, bool dateWindow,
                                         const QDate& since) {
    ResultsGraph g;
    g.since = since;
    // An invalid since switches the window off, and the first query then already covers all dates.
    bool windowed = dateWindow && since.isValid();
    g.points = resultsGraphRows(database, filter, windowed ? since : QDate());
    if (g.points.size() < 2) {
        // One reset to all dates, also when no date window was in force.
        MsgBox(QStringLiteral("Not enough results for selected date range.  Resetting to ALL results."));
        // Clearing the date lets the fallback below take the first point's date; otherwise the
        // graph would still name the start of the abandoned window.
        g.since = QDate();
        g.points = resultsGraphRows(database, filter);
    }
    if (g.points.size() < 2) {
        MsgBox(QStringLiteral("You need at least 2 results to graph that Stroke/Distance combination"));
        return std::nullopt;
    }
    qint32 min = 9999999, max = 0;
    g.data.seriesLabels = {QStringLiteral("Results")};
    g.data.values.assign(1, {});
    for (int i = 0; i < g.points.size(); ++i) {
        const ResultPoint& p = g.points.at(i);
        if (p.score > max) max = p.score;
        // The strict comparison keeps the earliest of equal times: 6100, 5950, 5950 marks point 2.
        if (p.score < min) {
            min = p.score;
            g.fastestPoint = i + 1;
        }
        g.data.rowLabels << shortDateText(p.date);
        g.data.values[0].push_back(double(p.score));
    }
    // The points come sorted by meet start and number at least two here, so the first one holds
    // the earliest date.
    if (!g.since.isValid()) g.since = g.points.first().date;
    g.axis = resultsTimeAxis(min, max);
    return g;
}

QString resultsFootNote(const QString& swimmerName, const QString& distanceText, const QString& strokeText,
                        const QDate& since, const QDate& today) {
    return QLatin1Char(' ') + swimmerName + QLatin1Char(' ') + distanceText + QLatin1Char(' ') + strokeText +
           QLatin1Char(' ') + mediumDateText(since) + QStringLiteral(" to ") + mediumDateText(today);
}

} // namespace kvr::graphs
