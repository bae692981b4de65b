/*
 * Builds one seven-column table from the three lists that the workout analysis yields.
 * BuildAnalysisTable owns the row counter and passes it by reference, so each heading or total
 * continues where the last one ended. Rows are added one at a time through grow, which must run
 * before a new row's cells are set.
 */
#include "core/workouts/editor/AnalysisTable.h"

#include "core/workouts/engine/WorkoutAnalysis.h"

namespace kvr::workouts {

namespace {
// Row 1 sizes the table afresh, while later rows extend it and keep what is already filled in.
void grow(XArray& table, int rows) {
    if (rows == 1) table.redim(1, 1, 0, 6);
    else table.redimPreserve(1, rows, 0, 6);
}
} // namespace

void AddAnalysisHeading(XArray& table, int& rows, const QString& title, const QString& unit, bool blankFirst) {
    if (blankFirst) {
        grow(table, ++rows);
        for (int c = 0; c <= 6; ++c)
            table.setValue(rows, c, QStringLiteral(" "));
    }
    grow(table, ++rows);
    const QString cells[] = {title, unit, QStringLiteral("Percent"), QStringLiteral("Minutes"), QStringLiteral("Percent"),
                             QStringLiteral(" "), QStringLiteral("X")};
    for (int c = 0; c <= 6; ++c)
        table.setValue(rows, c, cells[c]);
}

bool BuildAnalysisTable(db::Database& db, const Session& s, qint32 wkPtr, const QString& course, XArray& table) {
    XArray energy, work, stroke;
    if (!basDKUtil::AnalyzeWorkout(db, wkPtr, energy, work, stroke, s)) return false;
    const QString unit = course == QLatin1String("M") ? QStringLiteral("Meters") : QStringLiteral("Yards");
    int rows = 0;
    // An empty list still gets its heading, so the three headings appear whenever the analysis
    // succeeds.
    const auto section = [&](const QString& title, const XArray& list, bool blank) {
        AddAnalysisHeading(table, rows, title, unit, blank);
        if (list.isEmpty()) return;
        for (int r = list.lowerBound(XArray::Rows); r <= list.upperBound(XArray::Rows); ++r)
            basDKUtil::AddAnalysisTotals(table, rows, list, r);
    };
    section(QStringLiteral("Energy Levels"), energy, false);
    section(QStringLiteral("Stroke Categories"), stroke, true);
    section(QStringLiteral("Type of Work"), work, true);
    return true;
}

} // namespace kvr::workouts
