/*
 * Supplies the columns of the planner's lines grid and turns a drag of one row onto another into
 * the lineDropped signal. mimeData writes the dragged line's array row as text, canDropMimeData
 * checks format and place, and dropMimeData reads the number back and emits it with the target.
 * The model moves no rows itself; whoever receives the signal has to do that.
 */
#include "ui/workouts/WorkoutLinesModel.h"

#include <QMimeData>

namespace kvr {

const QString WorkoutLinesModel::kMimeType = QStringLiteral("application/x-kvr-workout-line");

namespace {
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
} // namespace

// Starts with yards and a 50 pace as headings; lineColumns builds the table for other settings.
WorkoutLinesModel::WorkoutLinesModel(XArray* array, QObject* parent)
    : XArrayTableModel(array, lineColumns(QStringLiteral("Y"), 50), parent) {}

QList<GridColumn> WorkoutLinesModel::lineColumns(const QString& course, int paceDistance) {
    QList<GridColumn> c = {
        {QStringLiteral("#"), Line, 500, kCentre},
        {course == QLatin1String("M") ? QStringLiteral("Meters") : QStringLiteral("Yards"), Distance, 800, kRight},
        {QStringLiteral("Start Time"), Clock, 1000, kCentre},
        {QStringLiteral("Circuit"), Circuit, 700, kRight},
        {QStringLiteral("Set Description"), Text, 4500, kLeft},
        {QStringLiteral("Energy"), Energy, 800, kCentre},
        {QStringLiteral("Type"), SetType, 800, kCentre},
        {QStringLiteral("Stroke"), Stroke, 800, kCentre},
        {QString::number(paceDistance) + QStringLiteral(" Pace"), Pace, 900, kCentre},
        {QString(), Blank, 100, kLeft},
    };
    // Indexing by the enum works because the entries above stand in the order of Column; keep both
    // in step.
    c[Circuit].headingAlignment = kCentre;
    return c;
}

// On an empty model this compares with -1, which no valid row equals.
bool WorkoutLinesModel::isLastRow(int modelRow) const { return modelRow == rowCount() - 1; }

Qt::ItemFlags WorkoutLinesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = XArrayTableModel::flags(index);
    // The empty area of the grid gets no drop flag from here.
    if (!index.isValid()) return f;
    f |= Qt::ItemIsDropEnabled;
    // The last row accepts drops, so a line can go in front of it, but it cannot be dragged.
    if (!isLastRow(index.row())) f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList WorkoutLinesModel::mimeTypes() const { return {kMimeType}; }

QMimeData* WorkoutLinesModel::mimeData(const QModelIndexList& indexes) const {
    // Only the first index counts; a null result means that no drag starts.
    if (indexes.isEmpty() || isLastRow(indexes.first().row())) return nullptr;
    auto* data = new QMimeData;
    data->setData(kMimeType, QByteArray::number(arrayRow(indexes.first().row())));
    return data;
}

bool WorkoutLinesModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const {
    // A drop on a row has a valid parent; one between rows has none but a row of 0 or more. With
    // neither, as below the last row, it is refused.
    return data && data->hasFormat(kMimeType) && (parent.isValid() || row >= 0);
}

bool WorkoutLinesModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                     const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    bool ok = false;
    const int source = data->data(kMimeType).toInt(&ok);
    // Data that is not a whole number ends the drop without a signal.
    if (!ok) return false;
    // A drop on a row goes in front of that row's line.
    const int target = arrayRow(parent.isValid() ? parent.row() : row);
    // Array rows below 1 are no target for a line.
    if (target < 1) return false;
    emit lineDropped(source, target);
    return false; // the planner rewrites the lines and reloads; the view removes nothing
}

} // namespace kvr
