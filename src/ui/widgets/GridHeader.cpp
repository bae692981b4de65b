#include "ui/widgets/GridHeader.h"

#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionHeaderV2>
#include <QVarLengthArray>
#include <algorithm>

namespace kvr {

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
    setSectionsClickable(true);
    setHighlightSections(true);
}

namespace {

// What a heading's measured size depends on.
struct HeadingKey {
    quintptr style = 0;
    int dpi = 0;
    bool vertical = false;
    bool sorted = false;
    bool noText = false;
    QString font;
    QString text;
    bool operator==(const HeadingKey& o) const {
        return style == o.style && dpi == o.dpi && vertical == o.vertical && sorted == o.sorted &&
               noText == o.noText && font == o.font && text == o.text;
    }
};

size_t qHash(const HeadingKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.style, k.dpi, k.vertical, k.sorted, k.noText, k.font, k.text);
}

} // namespace

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const {
    const QAbstractItemModel* source = model();
    if (!source) return QHeaderView::sectionSizeFromContents(logicalIndex);
    const auto data = [&](int role) { return source->headerData(logicalIndex, orientation(), role); };
    const QVariant decoration = data(Qt::DecorationRole);
    if (data(Qt::SizeHintRole).isValid() ||
        (decoration.isValid() && !(qvariant_cast<QIcon>(decoration).isNull() &&
                                   qvariant_cast<QPixmap>(decoration).isNull())))
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // What the measure reads: the style, the bold heading font, the text and the sort indicator.
    ensurePolished();
    const auto boldKey = [](QFont bold) {
        bold.setBold(true);
        return bold.key();
    };
    HeadingKey key;
    key.style = quintptr(style());
    key.dpi = logicalDpiY();
    key.vertical = orientation() == Qt::Vertical;
    key.sorted = isSortIndicatorShown();
    const QVariant fontData = data(Qt::FontRole);
    if (fontData.isValid() && fontData.canConvert<QFont>()) {
        key.font = boldKey(qvariant_cast<QFont>(fontData));
    } else {
        if (m_fontKey.isEmpty()) m_fontKey = boldKey(font());
        key.font = m_fontKey;
    }
    // A heading of no text has no margin for it: it differs from an empty one.
    key.text = data(Qt::DisplayRole).toString();
    key.noText = key.text.isNull();
    static QHash<HeadingKey, QSize> measured;
    if (const auto known = measured.constFind(key); known != measured.cend()) return *known;
    if (measured.size() > 2000) measured.clear();
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    measured.insert(key, size);
    return size;
}

namespace {

// What a section's painting depends on: the numbers of its option, its place in the painter and
// the colours of its palette, its text and the painter's font.
struct SectionLook {
    QVarLengthArray<qint64, 96> numbers;
    QString text;
    QString font;
    bool operator==(const SectionLook& o) const {
        return numbers == o.numbers && text == o.text && font == o.font;
    }
};

size_t qHash(const SectionLook& look, size_t seed = 0) {
    return qHashMulti(seed, qHashRange(look.numbers.cbegin(), look.numbers.cend()), look.text, look.font);
}

// Adds every colour of a palette; false when a brush is more than a colour (a texture or a
// gradient is painted from the brush origin, and so differs with the place).
bool addColours(SectionLook& look, const QPalette& palette) {
    look.numbers.append(palette.currentColorGroup());
    for (int group = 0; group < int(QPalette::NColorGroups); ++group)
        for (int role = 0; role < int(QPalette::NColorRoles); ++role) {
            const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush) return false;
            look.numbers.append(qint64(brush.color().rgba64()));
        }
    return true;
}

// The sections painted, by their look; a null picture: one the style does not paint whole (it
// shows what is under it), painted each time.
struct PaintedSections {
    QHash<SectionLook, QPixmap> pictures;
    qint64 pixels = 0;
};
constexpr qint64 kMostPixels = 4'000'000; // some hundreds of headings

// True when every pixel of image is opaque.
bool opaque(const QImage& image) {
    for (int y = 0, h = image.height(), w = image.width(); y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + w, [](QRgb p) { return qAlpha(p) != 255; })) return false;
    }
    return true;
}

} // namespace

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QTransform transform = painter->deviceTransform();
    QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : 0;
    if (!rect.isValid() || !model() || transform.type() > QTransform::TxTranslate ||
        transform.dx() != qRound(transform.dx()) || transform.dy() != qRound(transform.dy()) ||
        painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        ratio != qRound(ratio) || ratio < 1)
        return QHeaderView::paintSection(painter, rect, logicalIndex);
    // The section as the header paints it: what the style reads of it, and the painter's font and pen.
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    if (!opt.icon.isNull()) return QHeaderView::paintSection(painter, rect, logicalIndex);
    SectionLook look;
    look.numbers = {qint64(quintptr(style())), rect.width(), rect.height(), qint64(ratio), device->logicalDpiX(),
                    device->logicalDpiY(), qint64(opt.state), opt.direction, qint64(opt.textAlignment),
                    qint64(opt.iconAlignment), opt.position, opt.selectedPosition, opt.sortIndicator,
                    opt.orientation, opt.section, opt.textElideMode, opt.isSectionDragTarget,
                    qint64(painter->renderHints()), painter->layoutDirection(),
                    qint64(painter->pen().color().rgba64()), opt.fontMetrics.height(),
                    opt.fontMetrics.averageCharWidth()};
    if (!addColours(look, opt.palette)) return QHeaderView::paintSection(painter, rect, logicalIndex);
    look.text = opt.text;
    // The painter's font (the header's own, as a rule) and a font the model gives the heading.
    const QFont& font = painter->font();
    if (font != this->font()) {
        look.font = font.key();
    } else {
        if (m_plainFontKey.isEmpty()) m_plainFontKey = font.key();
        look.font = m_plainFontKey;
    }
    if (const QVariant fontData = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
        fontData.canConvert<QFont>())
        look.font += QLatin1Char('|') + qvariant_cast<QFont>(fontData).key();

    static PaintedSections painted;
    auto known = painted.pictures.constFind(look);
    if (known == painted.pictures.cend()) {
        // Painted by the header into a picture of the section's size, at the device's resolution.
        QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
        image.fill(Qt::transparent);
        {
            QPainter own(&image);
            own.setRenderHints(painter->renderHints());
            own.setLayoutDirection(painter->layoutDirection());
            own.setFont(font);
            own.setPen(painter->pen());
            own.setBrush(painter->brush());
            own.setBackground(painter->background());
            own.setBackgroundMode(painter->backgroundMode());
            own.translate(-rect.topLeft());
            own.setBrushOrigin(painter->brushOrigin());
            QHeaderView::paintSection(&own, rect, logicalIndex);
        }
        if (painted.pixels > kMostPixels) {
            painted.pictures.clear();
            painted.pixels = 0;
        }
        painted.pixels += qint64(image.width()) * image.height();
        const bool whole = opaque(image);
        known = painted.pictures.insert(look, whole ? QPixmap::fromImage(std::move(image)) : QPixmap());
    }
    if (known->isNull()) return QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->drawPixmap(rect.topLeft(), *known);
}

void GridHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_fontKey.clear();
        m_plainFontKey.clear();
    }
    QHeaderView::changeEvent(event);
}

QSize RowHeader::sizeHint() const {
    // As the header's own: the largest of its shown sections, all alike here.
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i)) return QSize(0, 0).expandedTo(sectionSizeFromContents(i));
    return QSize(0, 0);
}

} // namespace kvr
