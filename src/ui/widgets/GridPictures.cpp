/*
 * Paints headings and cells once into pictures and copies those on later paints. A picture is
 * found by its look: callers fill in option numbers, text and font, addColours adds the palette,
 * and drawPicture adds size, resolution and painter settings before the lookup. Check cells pass
 * through drawTableCellPicture, which puts the table's background and row panel under them. A
 * false return means nothing was drawn on the caller's painter, so the caller paints the part
 * itself. The palettes, pictures and last font key are statics without a lock, so the calls belong
 * on one thread.
 */
#include "ui/widgets/GridPictures.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace kvr {

// Covers the same three members as PaintLook's operator==, so equal looks get equal hashes; a
// member added to one belongs in the other too.
size_t qHash(const PaintLook& look, size_t seed) {
    return qHashMulti(seed, qHashRange(look.numbers.cbegin(), look.numbers.cend()), look.text, look.font);
}

bool addColours(PaintLook& look, const QPalette& palette) {
    // The palettes seen, each by a number of its own: a part's palette shares its colours with its
    // widget's as a rule, and is told apart from the others by a pointer, not by its colours.
    struct Seen {
        QPalette palette;
        qint64 number;
        bool plain; // every brush a colour
    };
    static QList<Seen> seen;
    static qint64 numbers = 0;
    auto known = std::find_if(seen.cbegin(), seen.cend(), [&](const Seen& s) { return s.palette == palette; });
    if (known == seen.cend()) {
        bool plain = true;
        for (int group = 0; plain && group < int(QPalette::NColorGroups); ++group)
            for (int role = 0; plain && role < int(QPalette::NColorRoles); ++role) {
                const Qt::BrushStyle style =
                    palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role)).style();
                plain = style == Qt::SolidPattern || style == Qt::NoBrush;
            }
        // The oldest of 64 palettes goes, but its number is not given out again: if it comes back
        // it gets a new one, and pictures kept under the old number cannot match other colours.
        if (seen.size() >= 64) seen.removeFirst();
        seen.append({palette, ++numbers, plain});
        // Taken afresh, since append may move the list's storage and leave the earlier iterator
        // dangling.
        known = seen.cend() - 1;
    }
    // The group is added apart because comparing palettes ignores it: an active and an inactive
    // part may share one palette number.
    look.numbers << known->number << palette.currentColorGroup();
    return known->plain;
}

bool takesPictures(QPainter* painter) {
    const QPaintDevice* device = painter->device();
    if (!device) return false;
    const QTransform transform = painter->deviceTransform();
    const qreal ratio = device->devicePixelRatio();
    // A shift of 10 pixels passes, one of 10.5 does not, and a ratio of 1.5 is refused, as the
    // copy would be resampled and blurred.
    return transform.type() <= QTransform::TxTranslate && transform.dx() == qRound(transform.dx()) &&
           transform.dy() == qRound(transform.dy()) && painter->opacity() == 1.0 &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver && ratio == qRound(ratio) && ratio >= 1;
}

namespace {

// The parts painted, by their look; a null picture: a part not painted whole, painted each time.
struct Pictures {
    QHash<PaintLook, QPixmap> kept;
    // Device pixels painted since the last clearing, including those of parts kept as null
    // pictures.
    qint64 pixels = 0;
};
constexpr qint64 kMostPixels = 1'000'000; // some hundreds of headings and cells (4 MB)

// True when every pixel of image is opaque.
bool opaque(const QImage& image) {
    for (int y = 0, h = image.height(), w = image.width(); y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + w, [](QRgb p) { return qAlpha(p) != 255; })) return false;
    }
    return true;
}

} // namespace

// Expects a painter that takesPictures accepted: the device is used unchecked and the ratio is cut
// to a whole number. On a miss the look is moved into the store, so the caller must not read it
// afterwards.
bool drawPicture(QPainter* painter, const QRect& rect, PaintLook&& look, const std::function<void(QPainter*)>& paint) {
    QPaintDevice* device = painter->device();
    const qreal ratio = device->devicePixelRatio();
    // The size counts but the place does not, so equal parts at different places share one
    // picture.
    look.numbers << rect.width() << rect.height() << qint64(ratio) << device->logicalDpiX() << device->logicalDpiY()
                 << qint64(painter->renderHints()) << painter->layoutDirection()
                 << qint64(painter->pen().color().rgba64());
    static Pictures pictures;
    auto known = pictures.kept.constFind(look);
    if (known == pictures.kept.cend()) {
        // Painted into a picture of the part's size, at the device's resolution, with the painter's settings.
        QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // Gives fonts sized in points the same pixel size as on the device: 96 dpi becomes 3780
        // dots per metre.
        image.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
        // Pixels that paint leaves untouched stay transparent, which is how opaque finds a part
        // not painted whole.
        image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is read and moved.
            QPainter own(&image);
            own.setRenderHints(painter->renderHints());
            own.setLayoutDirection(painter->layoutDirection());
            own.setFont(painter->font());
            own.setPen(painter->pen());
            own.setBrush(painter->brush());
            own.setBackground(painter->background());
            own.setBackgroundMode(painter->backgroundMode());
            // Lets paint use the widget's coordinates: rect's top left corner lands on the
            // picture's 0,0.
            own.translate(-rect.topLeft());
            own.setBrushOrigin(painter->brushOrigin());
            paint(&own);
        }
        // Tested before the new picture is counted. At ratio 2 a cell of 100 by 20 counts 8000
        // pixels, so 126 of them make 1,008,000 and the next miss empties the store.
        if (pictures.pixels > kMostPixels) {
            pictures.kept.clear();
            pictures.pixels = 0;
        }
        pictures.pixels += qint64(image.width()) * image.height();
        const bool whole = opaque(image);
        known = pictures.kept.insert(std::move(look), whole ? QPixmap::fromImage(std::move(image)) : QPixmap());
    }
    if (known->isNull()) return false;
    painter->drawPixmap(rect.topLeft(), *known);
    return true;
}

bool drawTableCellPicture(QPainter* painter, const QStyleOptionViewItem& option, PaintLook&& look,
                          const std::function<void(QPainter*)>& paint) {
    const auto* table = qobject_cast<const QTableView*>(option.widget);
    // With alternating rows the background depends on the row, which the look does not hold.
    if (!table || table->alternatingRowColors() || !takesPictures(painter)) return false;
    // Under its cells a table shows its area's background, then each row's panel.
    const QWidget* area = table->viewport();
    const QBrush background = area->palette().brush(area->backgroundRole());
    if (!area->autoFillBackground() || background.style() != Qt::SolidPattern) return false;
    // The function below paints with this style and background, so both must be part of the look.
    look.numbers << qint64(quintptr(table->style())) << qint64(background.color().rgba64());
    return drawPicture(painter, option.rect, std::move(look), [&](QPainter* own) {
        own->fillRect(option.rect, background.color());
        table->style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, own, table);
        paint(own);
    });
}

bool drawCheckCellPicture(QPainter* painter, const QStyleOptionViewItem& option,
                          const std::function<void(QPainter*)>& paint) {
    const auto others = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    const QBrush& back = option.backgroundBrush;
    // Text, icon and editor are not in the look, so a cell with one of them would get another
    // cell's picture.
    if (!(option.features & QStyleOptionViewItem::HasCheckIndicator) || (option.features & others) ||
        !option.text.isEmpty() || !option.icon.isNull() || (option.state & QStyle::State_Editing) ||
        (back.style() != Qt::NoBrush && back.style() != Qt::SolidPattern))
        return false;
    PaintLook look;
    look.numbers = {qint64(option.state), qint64(option.features), option.checkState,
                    qint64(option.displayAlignment), qint64(option.decorationAlignment), option.decorationPosition,
                    option.decorationSize.width(), option.decorationSize.height(), option.showDecorationSelected,
                    option.viewItemPosition, option.direction, back.style(), qint64(back.color().rgba64())};
    if (!addColours(look, option.palette)) return false;
    // The cell's font, as text (the same for a whole list, as a rule).
    static QFont font;
    static QString fontKey;
    // The key is built again only when the font differs from the last cell's.
    if (fontKey.isEmpty() || !(option.font == font)) {
        font = option.font;
        fontKey = font.key();
    }
    look.font = fontKey;
    return drawTableCellPicture(painter, option, std::move(look), paint);
}

} // namespace kvr
