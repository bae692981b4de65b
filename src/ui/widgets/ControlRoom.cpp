/*
 * Works out the pixels a text box or grid needs from its font, style and headers, and sets them as
 * size limits on the widget. The results hold for the font and style at the time of the call.
 */
#include "ui/widgets/ControlRoom.h"

#include "ui/widgets/BoxFit.h"
#include "ui/widgets/GridFit.h"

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

// A text 40 pixels wide in a box without margins needs 40 + 1 + 4 = 45, to which the style adds
// its frame.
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
    // Only the width of the result is used.
    const QSize contents(inner, box->sizeHint().height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width();
}

// Fixes minimum and maximum width alike.
void fitBoxTo(QLineEdit* box, const QString& widest) { box->setFixedWidth(boxWidthFor(box, widest)); }

void showCharacters(QLineEdit* box, int chars) { box->setMinimumWidth(boxWidthForChars(box, chars)); }

void askGridRoom(QTableView* view, int rows) {
    const QHeaderView* top = view->horizontalHeader();
    const int frames = 2 * view->frameWidth();
    view->setMinimumWidth(gridColumnsWidth(view));
    // isHidden() is true only for a heading hidden on purpose, so this also works before the
    // window is shown.
    const int heading = top->isHidden() ? 0 : top->sizeHint().height();
    // Five rows of 20 under a heading of 24 with a frame of 1 ask for 24 + 100 + 2 = 126.
    if (rows > 0) view->setMinimumHeight(heading + rows * view->verticalHeader()->defaultSectionSize() + frames);
}

} // namespace kvr
