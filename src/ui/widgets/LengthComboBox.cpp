#include "ui/widgets/LengthComboBox.h"

#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

namespace kvr {

QSize LengthComboBox::sizeHint() const {
    // The texts' room: the minimum contents length in "X" and an icon beside them.
    QSize hint(-1, -1);
    const QFontMetrics fm = fontMetrics();
    const QSize icon = iconSize();
    if (minimumContentsLength() > 0) {
        const qint64 room = qint64(minimumContentsLength()) * fm.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4;
        if (room <= QWIDGETSIZE_MAX) hint.setWidth(int(room));
    }
    if (!placeholderText().isEmpty()) hint.setWidth(std::max(hint.width(), fm.boundingRect(placeholderText()).width()));
    hint.setHeight(std::max({qCeil(QFontMetricsF(fm).height()), 14}) + 2);
    hint.setHeight(std::max(hint.height(), icon.height() + 2));
    // The frame and the arrow as the style draws them.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
}

QSize LengthComboBox::minimumSizeHint() const { return sizeHint(); }

} // namespace kvr
