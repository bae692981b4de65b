#pragma once

#include <QLabel>

namespace kvr {

// A file or folder path on one line: whole where the window leaves room for it (it asks room for up
// to about 60 characters), else cut in the middle with an ellipsis (its start and its last name stay
// in view), never in the middle of a letter. The whole path is also its tooltip.
class PathLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setPath(const QString& path);
    // The text as drawn at the label's present width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};

} // namespace kvr
