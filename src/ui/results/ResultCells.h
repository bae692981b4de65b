#pragma once

#include "ui/results/ResultsGridModel.h"
#include "ui/widgets/GridPictures.h"
#include "ui/widgets/TextCellDelegate.h"

namespace kvr {

// The results list's cells as text cells, but for the check boxes of the DQ column: the few looks
// these take (ticked or not, on a row plain, coloured or chosen) are painted once and copied from
// then on.
class ResultCells : public TextCellDelegate {
public:
    using TextCellDelegate::TextCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() == ResultsGridModel::DQ) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            const auto paint = [&](QPainter* own) { TextCellDelegate::paint(own, option, index); };
            if (drawCheckCellPicture(painter, opt, paint)) return;
        }
        TextCellDelegate::paint(painter, option, index);
    }
};

} // namespace kvr
