#pragma once

#include <QComboBox>

namespace kvr {

// A combo box as wide as its minimum contents length with room for an icon, the size
// AdjustToMinimumContentsLengthWithIcon gives a box, without that policy building the drop-down
// list (its view and frame) at once: the list is made as it first opens.
class LengthComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace kvr
