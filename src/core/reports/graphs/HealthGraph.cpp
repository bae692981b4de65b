/*
 * Turns a swimmer's health log into chart data. GraphHealth builds one query from the chosen
 * values and date bounds, then walks the rows once, filling labels and series while it tracks the
 * smallest and largest value, from which healthAxis derives the axis. The table of values inside
 * GraphHealth ties each choice to its column, series name and scale, and its order fixes the order
 * of the series.
 */
#include "core/reports/graphs/HealthGraph.h"

#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

namespace kvr::graphs {

QString healthName(int graphType) {
    static const char* names[] = {"", "Heart Rate", "Sleep", "Weight", "Wellness"};
    return graphType >= 0 && graphType <= 4 ? QString::fromLatin1(names[graphType]) : QString();
}

// With values from 60 to 80 the range is 20, so top is 8.6 rounded to 9 and bottom is 4, an axis
// from 40 to 90. When all values are 60 the range is 0 and bottom first comes out as 6; the
// correction makes it 5, giving 50 to 70. The added 0.6 keeps the top above the largest value even
// after rounding down.
void healthAxis(double min, double max, double& axisMin, double& axisMax) {
    const double range = max - min;
    const double top = roundHalfEven(max / 10 + 0.6);
    double bottom = roundHalfEven((min - range) / 10);
    // Rounding may lift the bottom to or above the lowest value, which would hide its point.
    if (bottom * 10 >= min) bottom -= 1;
    if (bottom < 0) bottom = 0;
    axisMax = top * 10;
    axisMin = bottom * 10;
}

std::optional<HealthGraph> GraphHealth(db::Database& database, qint32 athlete, const HealthChoice& choice,
                                       const QDate& since, const QDate& end) {
    struct Value {
        bool chosen;
        const char* field;
        const char* name;
        double factor;
    };
    const Value values[] = {{choice.hr, "HR", "Heart Rate", 1},
                            {choice.sleep, "SLEEP", "Sleep", 10},
                            {choice.weight, "WEIGHT", "Weight", 1},
                            {choice.wellness, "WELLNESS", "Wellness", 1}};
    QString sql = QStringLiteral(
        "SELECT tblHealth.HR AS HR, tblHealth.SLEEP AS SLEEP, tblHealth.WEIGHT AS WEIGHT,"
        " tblHealth.WELLNESS AS WELLNESS, tblEvents.DATE AS EventDate FROM tblHealth"
        " INNER JOIN tblEvents ON tblEvents.ID = tblHealth.ID WHERE tblHealth.ID > 0 AND tblHealth.Athlete = ?");
    db::Params params{athlete};
    QStringList any;
    for (const Value& v : values)
        if (v.chosen) any << QStringLiteral("tblHealth.%1 > 0").arg(QLatin1String(v.field));
    // The conditions are joined by OR, so an entry with only one of the chosen values still gets a
    // row; its other series show a gap there. With nothing chosen no condition is added.
    if (!any.isEmpty()) sql += QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // Calendar dates may carry a time of day: the day decides.
    if (since.isValid()) {
        sql += QStringLiteral(" AND substr(tblEvents.DATE, 1, 10) >= ?");
        params << since.toString(Qt::ISODate);
    }
    if (end.isValid()) {
        // Compared as a whole, "2024-03-07 18:00" would sort after "2024-03-07" and an entry on
        // the end day would be lost.
        sql += QStringLiteral(" AND substr(tblEvents.DATE, 1, 10) <= ?");
        params << end.toString(Qt::ISODate);
    }
    sql += QStringLiteral(" ORDER BY tblEvents.DATE, tblEvents.StartTime");

    db::RowSet rows = database.openRowSet(sql, params);
    const qint64 count = (rows.bof() && rows.eof()) ? 0 : rows.recordCount();
    if (count < 2) {
        MsgBox(QStringLiteral("You need at least 2 entries to graph."));
        return std::nullopt;
    }
    HealthGraph g;
    // The series are created in the order of the table, and the row loop below counts s in that
    // same order; both must skip the same values or points land in the wrong series.
    for (const Value& v : values)
        if (v.chosen) {
            g.data.seriesLabels << QString::fromLatin1(v.name);
            g.data.values.emplace_back();
        }
    // Gaps leave both limits alone, so min starts high enough for the first real value to replace
    // it.
    double max = 0, min = 9999999;
    rows.moveFirst();
    QDate first, last;
    while (!rows.eof()) {
        const QDate date = rows.value(QStringLiteral("EventDate")).toDate();
        if (!first.isValid()) first = date;
        last = date;
        g.data.rowLabels << shortDateText(date);
        int s = 0;
        for (const Value& v : values) {
            if (!v.chosen) continue;
            const QVariant raw = rows.value(QString::fromLatin1(v.field));
            std::optional<double> value;
            if (!raw.isNull()) {
                // Sleep is held in tenths of hours so that it shares the axis with the others.
                const double x = roundHalfEven(raw.toDouble() * v.factor * 1000) / 1000;
                // A value that rounds to 0 at three decimals counts as not entered and does not
                // pull the axis down.
                if (x != 0) {
                    value = x;
                    if (x > max) max = x;
                    if (x < min) min = x;
                }
            }
            // Gaps are pushed too, so that each series stays as long as rowLabels.
            g.data.values[s++].push_back(value);
        }
        rows.moveNext();
    }
    g.since = since.isValid() ? first : QDate();
    g.end = end.isValid() ? end : last;
    healthAxis(min, max, g.axisMin, g.axisMax);
    return g;
}

QString healthFootNote(const QString& swimmerName, int graphType, const QString& since, const QString& end) {
    QString text = QLatin1Char(' ') + swimmerName;
    if (graphType != 99)
        text += QLatin1Char(' ') + healthName(graphType) + QLatin1Char(' ') + since + QStringLiteral(" > ") + end +
                QLatin1Char(' ');
    return text;
}

} // namespace kvr::graphs
