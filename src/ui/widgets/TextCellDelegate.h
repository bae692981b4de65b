#pragma once

#include <QStyledItemDelegate>

namespace kvr {

// Paints a grid's cells as the style does, with the one-line texts that fit their cells laid out
// once per process: the style lays a cell's text out again at every paint (once to see whether it
// must be cut, once to draw it), and a list shows the same strokes, dates and meets over and over.
// Cells with a check box or an icon, and texts of several lines or cut, are left to the style.
class TextCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kvr
