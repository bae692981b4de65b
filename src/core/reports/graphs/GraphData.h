#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the graph window draws: rows of points with their labels, series values with gaps, and the
// texts that describe a selected point.
namespace kvr::graphs {

// One graph's data: a label per row (a date text) and per series one value per row; an empty value
// is drawn as a gap.
struct ChartData {
    QStringList rowLabels;
    QStringList seriesLabels;
    std::vector<std::vector<std::optional<double>>> values; // values[series][row]
};

// The date texts of the graphs: the program's numeric form "03/07/2024" (day and month in the user's
// order, as every numeric date) and the medium form "07-Mar-24".
QString shortDateText(const QDate& date);
QString mediumDateText(const QDate& date);

// Rounds halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
double roundHalfEven(double value);

// The texts of the two status panels for a selected point.
struct PointDetails {
    QString panel1;
    QString panel2;
};

// A point of the health graph: rowLabel is the entry's date, series the value's name and value as
// the chart holds it (sleep in tenths of hours).
PointDetails healthPointDetails(const QString& rowLabel, const QString& series, double value);

// A point (or bar) of the results graph: the time in hundredths, its date label and meet name.
PointDetails resultsPointDetails(const QString& dateLabel, qint32 hundredths, const QString& meetName);

} // namespace kvr::graphs
