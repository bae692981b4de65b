#pragma once

#include "ui/widgets/GridFit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QRect>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

namespace kvrtest {

// The grids and lists of a window that scroll sideways at its first size although the window is
// narrower than its room (it could have been made wide enough for them), each as
// "grid scrolls sideways: name needs width in width". frame is the window's outside, room where it lies.
inline QStringList sidewaysGrids(QWidget* window, const QRect& frame, const QRect& room) {
    QStringList out;
    if (!room.isValid() || frame.width() >= room.width()) return out;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(window) || view->window() != window->window()) continue;
        const QScrollBar* bar = view->horizontalScrollBar();
        if (view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) continue;
        const auto* grid = qobject_cast<const QTableView*>(view);
        // A grid filled with rows enough to need a vertical bar keeps its columns whole beside that bar.
        if (grid && bar->maximum() <= 0 && grid->horizontalHeader()->count() > 0) {
            const int need = kvr::gridColumnsWidth(grid);
            if (need > grid->width())
                out << QStringLiteral("grid scrolls sideways once its rows need a vertical bar: %1 needs %2 in %3 "
                                      "(window %4 in %5)")
                           .arg(view->objectName())
                           .arg(need)
                           .arg(grid->width())
                           .arg(frame.width())
                           .arg(room.width());
            continue;
        }
        if (bar->maximum() <= 0) continue;
        // A grid names the width of its columns; a list the steps it scrolls by.
        out << QStringLiteral("grid scrolls sideways: %1 needs %2 in %3 (window %4 in %5)")
                   .arg(view->objectName())
                   .arg(grid ? QString::number(grid->horizontalHeader()->length())
                             : QStringLiteral("%1 more").arg(bar->maximum()))
                   .arg(view->viewport()->width())
                   .arg(frame.width())
                   .arg(room.width());
    }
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
