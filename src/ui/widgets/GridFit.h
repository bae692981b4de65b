#pragma once

class QSize;
class QTableView;
class QWidget;

namespace kvr {

// The room the heading of a grid's column takes with its margins (and sort mark), and the width
// its cells take.
QSize gridHeadingSize(const QTableView* view, int column);
int gridCellsWidth(const QTableView* view, int column);

// The rows a grid's column fit measures at most (the rows in view first), so that a list of
// thousands of rows is fitted as quickly as a short one.
inline constexpr int kGridFitRows = 200;

// Bounds the measures of a grid's columns to kGridFitRows rows (a smaller bound stays).
void boundGridFit(QTableView* view);

// Widens the shown columns of a grid to their headings and their cells (never narrows them), and
// the heading row to its tallest heading.
void fitGridColumns(QTableView* view);

// Tells that a window fitted the columns of a grid to its present rows itself: they are fitted
// again only once the rows change.
void markGridFitted(QTableView* view);

// Fits every grid of window now, unless fitted to its present rows already, and again once
// whenever rows are added to, changed in or reset in its model, so that neither a heading nor a
// value is cut.
void keepGridsFitted(QWidget* window);

} // namespace kvr
