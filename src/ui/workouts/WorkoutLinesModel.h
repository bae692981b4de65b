#pragma once

#include "platform/grid/XArrayTableModel.h"

namespace kvr {

// The planner's lines grid: the visible columns 0 to 9 of the laid-out line array (line number,
// distance, start time, circuit marker, description, energy, type, stroke, pace). A line row can be
// dragged onto another row (the End row and the placeholder row cannot); the drop reports the
// dragged line and the target row.
class WorkoutLinesModel : public XArrayTableModel {
    Q_OBJECT
public:
    static const QString kMimeType;
    enum Column { Line, Distance, Clock, Circuit, Text, Energy, SetType, Stroke, Pace, Blank, ColumnCount };

    explicit WorkoutLinesModel(XArray* array, QObject* parent = nullptr);

    // The column table; course "M" heads the distance "Meters", paceDistance heads the pace.
    static QList<GridColumn> lineColumns(const QString& course, int paceDistance);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

signals:
    // Line `source` was dropped on array row `target`.
    void lineDropped(int source, int target);

private:
    bool isLastRow(int modelRow) const;
};

} // namespace kvr
