#pragma once

#include "core/reports/graphs/GraphData.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kvr::db {
class Database;
}

// The results graph: a swimmer's times in one stroke, distance and course in meet date order.
namespace kvr::graphs {

// What the graph selects.
struct ResultsGraphFilter {
    qint32 athlete = 0;
    bool nonLeadLegs = false; // also relay legs other than lead-off legs
    qint32 meet = 0;          // one meet, or 0 for all
    int courseIndex = 0;      // 1 yards, 2 short-course metres, 3 long-course metres; 0 all
    int stroke = 1;
    int distance = 100;       // as stored (diving 9991 to 9993)
    QString meetType;         // "" for all meet types
};

// The stored distance of an entry of the distance list (1 "  25" ... 10 "1650", 11 "1 Meter",
// 12 "3 Meter", 13 "Platform"); 0 for none.
int graphDistance(int distanceListEntry);

// One drawn result.
struct ResultPoint {
    QDate date;
    qint32 score = 0; // hundredths
    QString meetName;
};

// The swimmer's results with a time that pass the filter, by meet start, round (prelims before
// finals on the same date) and time; with a valid since only those of meets starting then or later.
QList<ResultPoint> resultsGraphRows(db::Database& database, const ResultsGraphFilter& filter,
                                    const QDate& since = QDate());

// The time axis in whole seconds: from bottom to top with major divisions (at most 10) and two
// minor divisions each.
struct TimeAxis {
    int bottom = 0;
    int top = 0;
    int majorDivisions = 0;
    int minorDivisions = 2;
};
TimeAxis resultsTimeAxis(qint32 minHundredths, qint32 maxHundredths);

// The text of an axis label at a time in hundredths: ":59.00", "1:02.50".
QString axisTimeLabel(qint32 hundredths);

// A drawn results graph.
struct ResultsGraph {
    QList<ResultPoint> points;
    int fastestPoint = 0; // 1-based position of the first fastest time
    TimeAxis axis;
    QDate since;          // the first date of the graph: the one given, or the first result's
    ChartData data;       // one series "Results" of times in hundredths, labelled by date
};

// Draws the data of a results graph. With dateWindow the results from since on are taken first;
// fewer than two says "Not enough results for selected date range.  Resetting to ALL results." and
// takes all dates; fewer than two then says "You need at least 2 results to graph that
// Stroke/Distance combination" and answers nothing.
std::optional<ResultsGraph> GraphResults(db::Database& database, const ResultsGraphFilter& filter, bool dateWindow,
                                         const QDate& since);

// The footnote of a results graph: " name distance stroke since to today".
QString resultsFootNote(const QString& swimmerName, const QString& distanceText, const QString& strokeText,
                        const QDate& since, const QDate& today);

} // namespace kvr::graphs
