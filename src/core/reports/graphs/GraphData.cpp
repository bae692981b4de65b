/*
 * Formats the dates and selected-point texts that the graphs show, and supplies the rounding used
 * for their axes. The functions keep no state between calls; roundHalfEven changes the
 * floating-point rounding mode only while it runs.
 */
#include "core/reports/graphs/GraphData.h"

#include "core/app/basUtil.h"
#include "platform/text/DateOrder.h"

#include <cfenv>
#include <cmath>

namespace kvr::graphs {

QString shortDateText(const QDate& date) {
    return dates::numericText(date);
}

QString mediumDateText(const QDate& date) {
    return dates::mediumText(date);
}

// nearbyint follows the current rounding mode, so the mode is set to nearest, which sends ties to
// even, and the caller's mode is put back afterwards.
double roundHalfEven(double value) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    return r;
}

PointDetails healthPointDetails(const QString& rowLabel, const QString& series, double value) {
    QString unit;
    // Sleep arrives in tenths, so 75 reads as 7.5 hours; a series without a unit, such as Heart
    // Rate, leaves the unit empty.
    double divisor = 1;
    if (series == QLatin1String("Weight")) unit = QStringLiteral("lbs");
    else if (series == QLatin1String("Sleep")) unit = QStringLiteral("hours"), divisor = 10;
    else if (series == QLatin1String("Wellness")) unit = QStringLiteral("%");
    PointDetails d;
    d.panel1 = QLatin1Char(' ') + rowLabel + QLatin1Char(' ');
    d.panel2 = QLatin1Char(' ') + series + QStringLiteral("  ") + QString::number(value / divisor, 'g', 10) +
               QLatin1Char(' ') + unit + QLatin1Char(' ');
    return d;
}

PointDetails resultsPointDetails(const QString& dateLabel, qint32 hundredths, const QString& meetName) {
    PointDetails d;
    d.panel1 = QLatin1Char(' ') + dateLabel + QLatin1Char(' ');
    d.panel2 = basUtil::ScoreToTime(hundredths, true) + QStringLiteral("   ") + meetName + QLatin1Char(' ');
    return d;
}

} // namespace kvr::graphs
