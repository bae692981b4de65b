#include "ui/widgets/GridHeader.h"

#include "ui/widgets/GridPictures.h"
#include "ui/widgets/KeptValues.h"

#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionHeaderV2>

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
    return keptValue(measured, key, 2000, [&] { return QHeaderView::sectionSizeFromContents(logicalIndex); });
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid() || !model() || !takesPictures(painter))
        return QHeaderView::paintSection(painter, rect, logicalIndex);
    // The section as the header paints it: what the style reads of it, and the painter's font.
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    if (!opt.icon.isNull()) return QHeaderView::paintSection(painter, rect, logicalIndex);
    PaintLook look;
    look.numbers = {qint64(quintptr(style())), qint64(opt.state), opt.direction, qint64(opt.textAlignment),
                    qint64(opt.iconAlignment), opt.position, opt.selectedPosition, opt.sortIndicator,
                    opt.orientation, opt.section, opt.textElideMode, opt.isSectionDragTarget,
                    opt.fontMetrics.height(), opt.fontMetrics.averageCharWidth()};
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
    const auto paint = [&](QPainter* own) { QHeaderView::paintSection(own, rect, logicalIndex); };
    if (!drawPicture(painter, rect, std::move(look), paint)) QHeaderView::paintSection(painter, rect, logicalIndex);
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
