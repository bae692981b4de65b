/*
 * Gives the planner's grids their common look, column widths and sort marking. MakeWorkoutGrid
 * creates a grid and passes it to StyleWorkoutGrid, which also takes grids that a form already
 * made. LayOutWorkoutGrid measures the headings and cells, so it has to run again after the rows
 * change.
 */
#include "ui/workouts/WorkoutGrids.h"

#include "core/app/Session.h"
#include "platform/grid/Twips.h"
#include "ui/widgets/GridFit.h"

#include <QBrush>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace kvr {

QTableView* MakeWorkoutGrid(QWidget* parent, const QString& name) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    StyleWorkoutGrid(grid);
    return grid;
}

void StyleWorkoutGrid(QTableView* grid) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The hidden row header still decides the row height, here 20 pixels.
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: lightgrey; }"));
    QPalette p = grid->palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 255));
    p.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(p);
}

void LayOutWorkoutGrid(QTableView* view, const QList<GridColumn>& columns) {
    for (int c = 0; c < columns.size(); ++c) {
        // The table's width is the minimum; columns of 100 twips or less, such as blank spacers
        // and zero-width hidden ones, keep it exactly.
        int width = twipsToPixels(columns.at(c).widthTwips);
        // Set anew from the rows shown now: a long value of other rows leaves no wider column behind.
        if (columns.at(c).widthTwips > 100)
            width = std::max({width, gridHeadingSize(view, c).width(), gridCellsWidth(view, c)});
        view->setColumnWidth(c, width);
    }
}

QString EnergyAbbrOf(const Session& s, int energyNo) {
    // Level 12 or -1 is looked up as level 0.
    const int e = energyNo >= 0 && energyNo <= 9 ? energyNo : 0;
    // A list too short for the level, or empty, gives a blank instead of an index out of range.
    if (e >= s.gDKEnergy.size()) return QStringLiteral(" ");
    return s.gDKEnergy.at(e).abbr;
}

void SortHeadingModel::setSortColumn(int column) {
    // The old column is kept so that both headings are announced: one loses the yellow, the other
    // gains it.
    const int was = m_sortColumn;
    m_sortColumn = column;
    if (was >= 0) emit headerDataChanged(Qt::Horizontal, was, was);
    if (column >= 0) emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant SortHeadingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Sections count from 0, so a sort column of -1 matches none.
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole && section == m_sortColumn)
        return QBrush(QColor(255, 255, 0));
    return XArrayTableModel::headerData(section, orientation, role);
}

} // namespace kvr
