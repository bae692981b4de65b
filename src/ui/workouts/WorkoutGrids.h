#pragma once

#include "platform/grid/XArrayTableModel.h"

class QTableView;

namespace kvr {
struct Session;
}
class QWidget;

namespace kvr {

// A read-only list grid of the planner's windows: whole-row highlight (white on blue), no row
// headings.
QTableView* MakeWorkoutGrid(QWidget* parent, const QString& name);
// Gives a grid of a window's form the same look and behaviour.
void StyleWorkoutGrid(QTableView* grid);
// Column widths from the table, widened where a heading or a cell would be cut.
void LayOutWorkoutGrid(QTableView* view, const QList<GridColumn>& columns);

// The abbreviation of an energy level; numbers outside 0..9 count as 0 (" " when unknown).
QString EnergyAbbrOf(const Session& s, int energyNo);

// An array model whose sorted column's heading is yellow (-1: none).
class SortHeadingModel : public XArrayTableModel {
    Q_OBJECT
public:
    using XArrayTableModel::XArrayTableModel;
    void setSortColumn(int column);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_sortColumn = -1;
};

} // namespace kvr
