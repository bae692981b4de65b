#pragma once

#include "core/reports/graphs/GraphData.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kvr::db {
class Database;
}

// The health graph: the values of a swimmer's health log over time.
namespace kvr::graphs {

// Which values are drawn, each as one line, in this order.
struct HealthChoice {
    bool hr = false;
    bool sleep = false;
    bool weight = false;
    bool wellness = false;
};

// The names of the values by graph type (1 heart rate ... 4 wellness); index 0 is empty.
QString healthName(int graphType);

// A drawn health graph: per chosen value a series of the entries' values (sleep in tenths of hours,
// 0 as a gap), the value axis, and the first and last dates drawn.
struct HealthGraph {
    ChartData data;
    double axisMin = 0;
    double axisMax = 0;
    QDate since; // the first entry's date when a since date was given, else invalid
    QDate end;   // the end date given, or the last entry's date
};

// The value axis from the smallest and largest value: top = max / 10 + 0.6 and bottom =
// (min - range) / 10 rounded, each times 10, the bottom not below 0.
void healthAxis(double min, double max, double& axisMin, double& axisMax);

// The entries of the swimmer (health rows with their calendar entry) with any chosen value above 0,
// within the dates given (invalid = no bound), by date and start time. Fewer than two says "You need
// at least 2 entries to graph." and answers nothing.
std::optional<HealthGraph> GraphHealth(db::Database& database, qint32 athlete, const HealthChoice& choice,
                                       const QDate& since, const QDate& end);

// The footnote: " name", and for a single value " value since > end ".
QString healthFootNote(const QString& swimmerName, int graphType, const QString& since, const QString& end);

} // namespace kvr::graphs
