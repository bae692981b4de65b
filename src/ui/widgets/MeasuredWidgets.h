#pragma once

#include <QCheckBox>
#include <QLabel>

namespace kvr {

// A label of plain text whose size hints, measured from its text as the label measures them, are
// kept for the process: a window opened again, or another with the same caption in the same font,
// measures it no second time. A label of rich text, a picture or a movie is measured as usual.
class MeasuredLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// A check box whose size hint, measured from its text as the box measures it, is kept for the
// process in the same way. A box with an icon is measured as usual.
class MeasuredCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace kvr
