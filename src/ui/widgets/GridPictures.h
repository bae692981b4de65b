#pragma once

#include <QRect>
#include <QString>
#include <QVarLengthArray>
#include <functional>

class QPainter;
class QPalette;
class QStyleOptionViewItem;

namespace kvr {

// What the painting of a part of a grid (a heading, a cell) depends on: the numbers of its option
// and of the painter, the colours of its palette, its text and its font.
struct PaintLook {
    QVarLengthArray<qint64, 96> numbers;
    QString text;
    QString font;
    bool operator==(const PaintLook& o) const { return numbers == o.numbers && text == o.text && font == o.font; }
};
size_t qHash(const PaintLook& look, size_t seed = 0);

// Adds the colours of a palette to a look; false when a brush is more than a colour (a texture or
// a gradient is painted from the brush origin, and so differs with the place).
bool addColours(PaintLook& look, const QPalette& palette);

// True when painter puts a picture's pixels on its device one for one: not turned, scaled, moved by
// a fraction or translucent, at a whole device pixel ratio.
bool takesPictures(QPainter* painter);

// Draws the part of the given look at rect from its picture, made the first time by paint (which
// paints the part at rect with the painter given it) at the device's resolution. False when the
// part is not painted whole (it shows what is under it): the caller paints it itself then.
bool drawPicture(QPainter* painter, const QRect& rect, PaintLook&& look, const std::function<void(QPainter*)>& paint);

// Draws a table's cell at option's rect from its picture: the cell as the table paints it, its row's
// panel and then the cell by paint, over the table's own background. False where the table's
// background is not one colour or its rows alternate: the caller paints the cell itself then.
bool drawTableCellPicture(QPainter* painter, const QStyleOptionViewItem& option, PaintLook&& look,
                          const std::function<void(QPainter*)>& paint);

// Draws a table's cell that shows a check box alone (no text or icon) from its picture, by its
// option (initialised from the model), made the first time by paint; false where the cell cannot
// be copied (see drawTableCellPicture, and a cell being edited or of a textured background).
bool drawCheckCellPicture(QPainter* painter, const QStyleOptionViewItem& option,
                          const std::function<void(QPainter*)>& paint);

} // namespace kvr
