#include "ui/widgets/PathLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace kvr {

void PathLabel::setPath(const QString& path) {
    setText(path);
    setToolTip(path);
}

QRect PathLabel::textArea() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

QString PathLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea().width());
}

QSize PathLabel::minimumSizeHint() const {
    // Room for the whole path up to about 60 characters (20 at least); a longer one is cut in the
    // middle, as is any where space is short.
    const int frame = width() - contentsRect().width() + 2 * margin();
    const QFontMetrics fm = fontMetrics();
    const int wanted =
        std::clamp(fm.horizontalAdvance(text()) + 1, fm.averageCharWidth() * 20, fm.averageCharWidth() * 60);
    return {wanted + frame, QLabel::minimumSizeHint().height()};
}

void PathLabel::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event); // the frame only
    QPainter painter(this);
    style()->drawItemText(&painter, textArea(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace kvr
