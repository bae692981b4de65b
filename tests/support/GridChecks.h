#pragma once

#include "ui/widgets/GridFit.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QRect>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

namespace kvrtest {

// The least width a grid shows its shown columns whole in: each as wide as its heading and its cells
// in view need, beside the grid's row headings, frame and room for its vertical scroll bar.
inline int gridLeastWidth(const QTableView* grid) {
    int width = kvr::gridBesideColumns(grid);
    for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && grid->horizontalHeader()->sectionSize(c) > 0)
            width += kvr::gridColumnNeed(grid, c);
    return width;
}

// The grids and lists of a window that scroll sideways once they hold rows enough to need a vertical
// scroll bar (the bar is shown for the look as those rows would show it), each as "grid scrolls
// sideways: name needs width in width". Such a list is a fault while its window is narrower than its room
// (the window could have been made wide enough), and in any window where its columns fit beside the bar
// at what their headings and cells need. frame is the window's outside, room where it lies.
inline QStringList sidewaysGrids(QWidget* window, const QRect& frame, const QRect& room) {
    QStringList out;
    const bool narrower = room.isValid() && frame.width() < room.width();
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(window) || view->window() != window->window()) continue;
        if (view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) continue;
        const Qt::ScrollBarPolicy policy = view->verticalScrollBarPolicy();
        if (policy != Qt::ScrollBarAlwaysOff) view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QApplication::processEvents();
        const int more = view->horizontalScrollBar()->maximum(), shown = view->viewport()->width();
        const auto* grid = qobject_cast<const QTableView*>(view);
        const int length = grid ? grid->horizontalHeader()->length() : 0;
        view->setVerticalScrollBarPolicy(policy);
        QApplication::processEvents();
        if (more <= 0) continue;
        const int least = grid ? gridLeastWidth(grid) : 0;
        if (!narrower && (!grid || least > view->width())) continue;
        // A grid names the width of its columns and the least it could take; a list the steps it scrolls by.
        out << QStringLiteral("grid scrolls sideways once its rows need a vertical bar: %1 needs %2 in %3%4 "
                              "(window %5 in %6)")
                   .arg(view->objectName())
                   .arg(grid ? QString::number(length) : QStringLiteral("%1 more").arg(more))
                   .arg(shown)
                   .arg(grid ? QStringLiteral(", its columns %1 at least in %2").arg(least).arg(view->width())
                             : QString())
                   .arg(frame.width())
                   .arg(room.width());
    }
    return out;
}

// The columns of a window's grids that cut the cells in view while the window is narrower than its room
// (it could have been made wide enough for them), each as "grid "heading" width of needed".
inline QStringList cutColumns(QWidget* window, const QRect& frame, const QRect& room) {
    QStringList out;
    if (!room.isValid() || frame.width() >= room.width()) return out;
    for (QTableView* view : window->findChildren<QTableView*>()) {
        if (!view->model() || !view->isVisibleTo(window) || view->window() != window->window()) continue;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c) || view->columnWidth(c) == 0) continue;
            if (const int need = kvr::gridCellsWidth(view, c); view->columnWidth(c) < need)
                out << QStringLiteral("%1 \"%2\" %3 of %4")
                           .arg(view->objectName(), view->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(view->columnWidth(c))
                           .arg(need);
        }
    }
    return out;
}

// The columns of a window's grids that cannot scroll sideways (a fixed part beside a scrolling one)
// and reach past the grid's view, each as "grid "heading" ends at x in width": such a column is never seen.
inline QStringList columnsPastFixedGrids(QWidget* window) {
    QStringList out;
    for (QTableView* view : window->findChildren<QTableView*>()) {
        if (!view->model() || !view->isVisibleTo(window) || view->window() != window->window() ||
            view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            continue;
        const QHeaderView* header = view->horizontalHeader();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c) || header->sectionSize(c) == 0) continue;
            const int end = header->sectionViewportPosition(c) + header->sectionSize(c);
            if (header->sectionViewportPosition(c) < 0 || end > view->viewport()->width())
                out << QStringLiteral("%1 \"%2\" ends at %3 in %4")
                           .arg(view->objectName(), view->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(end)
                           .arg(view->viewport()->width());
        }
    }
    return out;
}

// What a user must see after a command that added or found a row: a current row, shown whole in the
// list's rows (scrolled into view). Empty when it is; else what is wrong, with where the row lies.
inline QString currentRowOutOfView(const QAbstractItemView* view) {
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) return QStringLiteral("%1 has no current row").arg(view->objectName());
    // The row's first shown column: a grid scrolled sideways keeps it whole as its own choice.
    QRect row = view->visualRect(current);
    if (const auto* grid = qobject_cast<const QTableView*>(view)) {
        const int top = grid->rowViewportPosition(current.row()), height = grid->rowHeight(current.row());
        row = QRect(row.x(), top, std::max(row.width(), 1), height);
    }
    const QRect rows = view->viewport()->rect();
    if (row.height() > 0 && row.top() >= rows.top() && row.bottom() <= rows.bottom()) return {};
    return QStringLiteral("%1's current row %2 lies at %3..%4 outside its rows 0..%5")
        .arg(view->objectName())
        .arg(current.row())
        .arg(row.top())
        .arg(row.bottom())
        .arg(rows.bottom());
}

// The lists of window whose current row is out of view (a window opens, or a command leaves it, with its
// current row shown).
inline QStringList currentRowsOutOfView(QWidget* window) {
    QStringList out;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->isVisibleTo(window) && view->window() == window->window() && view->currentIndex().isValid() &&
            !qobject_cast<QHeaderView*>(view))
            if (const QString problem = currentRowOutOfView(view); !problem.isEmpty()) out << problem;
    return out;
}

// The short lists of window (at most four rows, a family's swimmers) that cut a row: each shows its
// rows whole, with none scrolled away.
inline QStringList cutShortLists(QWidget* window) {
    QStringList out;
    for (QTableView* view : window->findChildren<QTableView*>()) {
        if (!view->isVisibleTo(window) || view->window() != window->window() || !view->model()) continue;
        const int rows = view->model()->rowCount();
        if (rows < 1 || rows > 4) continue;
        const int tall = view->verticalHeader()->length();
        if (view->viewport()->height() < tall)
            out << QStringLiteral("short list cut: %1 shows %2 of its %3 rows' %4")
                       .arg(view->objectName())
                       .arg(view->viewport()->height())
                       .arg(rows)
                       .arg(tall);
    }
    return out;
}

} // namespace kvrtest
