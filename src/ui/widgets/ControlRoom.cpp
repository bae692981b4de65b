#include "ui/widgets/ControlRoom.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

namespace kvr {

namespace {

// The margin a line edit keeps on either side of its text (QLineEdit's own, not in its API).
constexpr int kTextMargin = 2;

} // namespace

int boxWidthFor(const QLineEdit* box, const QString& text) {
    const QMargins margins = box->textMargins(), own = box->contentsMargins();
    // One pixel more for the cursor after the last character.
    const int inner = box->fontMetrics().horizontalAdvance(text) + 1 + 2 * kTextMargin + margins.left() +
                      margins.right() + own.left() + own.right();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QSize contents(inner, box->sizeHint().height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width();
}

void fitBoxTo(QLineEdit* box, const QString& widest) { box->setFixedWidth(boxWidthFor(box, widest)); }

void showCharacters(QLineEdit* box, int chars) {
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * chars + boxWidthFor(box, QString()));
}

void askGridRoom(QTableView* view, int rows) {
    const QHeaderView* top = view->horizontalHeader();
    const QHeaderView* side = view->verticalHeader();
    const int frames = 2 * view->frameWidth();
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    int columns = 0;
    for (int c = 0; c < top->count(); ++c)
        if (!view->isColumnHidden(c)) columns += view->columnWidth(c);
    view->setMinimumWidth(columns + (side->isHidden() ? 0 : side->sizeHint().width()) + bar + frames);
    const int heading = top->isHidden() ? 0 : top->sizeHint().height();
    if (rows > 0) view->setMinimumHeight(heading + rows * side->defaultSectionSize() + frames);
}

} // namespace kvr
