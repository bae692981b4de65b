#pragma once

#include <QList>

class QSize;
class QTableView;
class QWidget;

namespace kvr {

// The room the heading of a grid's column takes with its margins (and sort mark), and the width
// its cells take in the rows in view (gridRowsInView rows from the top one); a cell that
// spans several columns (a note over the columns of a line) is left to them.
QSize gridHeadingSize(const QTableView* view, int column);
int gridCellsWidth(const QTableView* view, int column);

// The width a grid takes to show its shown columns whole: a last column that stretches at what its
// heading and cells need, with the grid's frame and room for its vertical scroll bar.
int gridColumnsWidth(const QTableView* view);

// The width a column shows its heading and its cells in view whole at.
int gridColumnNeed(const QTableView* view, int column);
// The width of what a grid shows beside its columns: its row headings, a vertical scroll bar (kept
// beside the columns even while its rows need none) and its frame.
int gridBesideColumns(const QTableView* view);

// Narrows the shown columns of a grid that are wider than their headings and cells, those with the
// most to spare first, as far as they lack room beside a vertical scroll bar in the grid's present
// width: a grid whose rows come to need that bar does not then scroll sideways.
void giveColumnsWay(QTableView* view);

// A short list (a family's swimmers) as tall as least to most of its rows with its heading, so that
// a window with little room still shows least rows whole.
void keepRowsInSight(QTableView* view, int least, int most);

// Makes each shown grid of window at least as wide as its columns (fitted to its rows first), so
// that the window's first size shows them whole. Once per window; the widened grids.
QList<QTableView*> widenGridsToColumns(QWidget* window);

// Takes back up to excess pixels of the widening of grids (never below the minimum width a grid had
// before), for a window that is that much wider than its room; what is left of excess.
int narrowWidenedGrids(const QList<QTableView*>& grids, int excess);

// Invalidates the layouts from w's parent up to window, so that window's size hints see a changed
// minimum of w.
void invalidateLayoutsUpTo(QWidget* w, QWidget* window);

// The rows a grid's column fit measures at most (the rows in view first), so that a list of
// thousands of rows is fitted as quickly as a short one.
inline constexpr int kGridFitRows = 200;

// The rows a column fit measures from the top row in view: as many as the grid can show at the
// height of its screen (whatever size its window takes), at most kGridFitRows.
int gridRowsInView(const QTableView* view);

// Bounds the measures of a grid's columns to kGridFitRows rows (a smaller bound stays).
void boundGridFit(QTableView* view);

// Widens the shown columns of a grid to their headings and their cells (never narrows them), and
// the heading row to its tallest heading.
void fitGridColumns(QTableView* view);

// Tells that a window fitted the columns of a grid to its present rows itself, each at least as wide
// as its heading and its cells in view need: they are fitted again only once the rows change, and
// are not measured again to give way to a scroll bar while they all fit beside it.
void markGridFitted(QTableView* view);

// Fits every grid of window now, unless fitted to its present rows already, and again once
// whenever rows are added to, changed in or reset in its model, so that neither a heading nor a
// value is cut.
void keepGridsFitted(QWidget* window);

} // namespace kvr
