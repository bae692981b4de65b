#pragma once

class QSize;
class QTableView;
class QWidget;

namespace kvr {

// The room the heading of a grid's column takes with its margins (and sort mark), and the width
// its cells take.
QSize gridHeadingSize(const QTableView* view, int column);
int gridCellsWidth(const QTableView* view, int column);

// Widens the shown columns of a grid to their headings and their cells (never narrows them), and
// the heading row to its tallest heading.
void fitGridColumns(QTableView* view);

// Fits every grid of window now and again whenever rows are added to, changed in or reset in its
// model, so that neither a heading nor a value is cut.
void keepGridsFitted(QWidget* window);

} // namespace kvr
