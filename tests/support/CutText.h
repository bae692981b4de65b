#pragma once

#include "ui/widgets/GridFit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QWidget>

namespace kvrtest {

// The headings of a window's shown grids that do not show whole at its present size, each as
// "grid: "heading" width x height of needed width x height" (line breaks of a heading as |).
inline QStringList cutHeadings(QWidget* window) {
    QStringList out;
    for (QTableView* view : window->findChildren<QTableView*>()) {
        QHeaderView* header = view->horizontalHeader();
        if (!view->model() || !view->isVisibleTo(window) || header->isHidden()) continue;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c) || header->sectionSize(c) == 0) continue;
            const QSize need = kvr::gridHeadingSize(view, c);
            if (header->sectionSize(c) < need.width() || header->height() < need.height())
                out << QStringLiteral("%1: \"%2\" %3x%4 of %5x%6")
                           .arg(view->objectName(),
                                view->model()->headerData(c, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char('|')))
                           .arg(header->sectionSize(c))
                           .arg(header->height())
                           .arg(need.width())
                           .arg(need.height());
        }
    }
    return out;
}

// The entries of a window's list boxes (those that cannot be typed into) that would show cut in the
// box once chosen, each as "box "entry" width of needed".
inline QStringList cutListEntries(QWidget* window) {
    QStringList out;
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (!box->isVisibleTo(window) || box->isEditable() || box->width() <= 0) continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        const int room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
        for (int i = 0; i < box->count(); ++i) {
            const QString entry = box->itemText(i);
            const int need = box->fontMetrics().horizontalAdvance(entry) + (box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4);
            if (need > room) out << QStringLiteral("%1 \"%2\" %3 of %4").arg(box->objectName(), entry).arg(room).arg(need);
        }
    }
    return out;
}

} // namespace kvrtest

