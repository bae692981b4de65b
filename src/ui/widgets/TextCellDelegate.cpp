#include "ui/widgets/TextCellDelegate.h"

#include <QApplication>
#include <QHashFunctions>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <memory>
#include <unordered_map>

namespace kvr {

namespace {

// A text as a cell lays it out: its width (the cell's, less the margins) and its alignment.
struct CellText {
    QString text;
    int width = 0;
    int alignment = 0;
    int direction = 0;
    bool wrap = false; // laid out as a wrapped text (that needs no second line)
    bool operator==(const CellText& o) const {
        return width == o.width && alignment == o.alignment && direction == o.direction && wrap == o.wrap &&
               text == o.text;
    }
};

struct CellTextHash {
    size_t operator()(const CellText& t) const {
        return qHashMulti(0, t.text, t.width, t.alignment, t.direction, t.wrap);
    }
};

// The texts laid out in one font; a cell of another font starts them again, as does a full store.
struct LaidOutTexts {
    QFont font;
    std::unordered_map<CellText, std::unique_ptr<QTextLayout>, CellTextHash> lines;
};

constexpr size_t kMostTexts = 2000; // a screenful is a few hundred

// The text laid out in one line as the style lays out a cell's text, its glyphs kept; none when
// it needs more than one line or more than the width (the style cuts it).
const QTextLayout* oneLine(const CellText& key, const QFont& font, Qt::LayoutDirection direction) {
    static LaidOutTexts kept;
    if (!(kept.font == font)) {
        kept.lines.clear();
        kept.font = font;
    }
    auto it = kept.lines.find(key);
    if (it != kept.lines.end()) return it->second.get();
    if (kept.lines.size() >= kMostTexts) kept.lines.clear();
    auto layout = std::make_unique<QTextLayout>(key.text, font);
    QTextOption option;
    option.setWrapMode(key.wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setTextDirection(direction);
    option.setAlignment(Qt::Alignment(key.alignment));
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    bool fits = line.isValid();
    if (fits) {
        line.setLineWidth(key.width);
        line.setPosition(QPointF(0, 0));
        fits = line.naturalTextWidth() <= key.width && !layout->createLine().isValid();
    }
    layout->endLayout();
    QTextLayout* laidOut = fits ? layout.get() : nullptr;
    kept.lines.emplace(key, fits ? std::move(layout) : nullptr);
    return laidOut;
}

} // namespace

void TextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const auto others = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    const QString& text = opt.text;
    if ((opt.features & others) || (opt.state & QStyle::State_Editing) || text.contains(QLatin1Char('\n')) ||
        text.contains(QChar::LineSeparator))
        return QStyledItemDelegate::paint(painter, option, index);
    // A cell without check box or icon whose selection covers the whole cell (a table's) gives its
    // text the whole cell: the style would measure the text to say so.
    const bool wholeCell = opt.showDecorationSelected && (opt.decorationPosition == QStyleOptionViewItem::Left ||
                                                          opt.decorationPosition == QStyleOptionViewItem::Right);
    const QRect area = wholeCell ? opt.rect : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = area.adjusted(margin, 0, -margin, 0);
    const Qt::Alignment alignment = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    // An empty cell has its panel and focus frame only.
    const QTextLayout* layout =
        text.isEmpty() ? nullptr
                       : oneLine({text, textRect.width(), int(alignment), int(opt.direction),
                                  opt.features.testFlag(QStyleOptionViewItem::WrapText)},
                                 opt.font, opt.direction);
    if (!layout && !text.isEmpty()) return QStyledItemDelegate::paint(painter, option, index);

    // As the style paints an item: its panel, the text in the text colour of its state, the focus frame.
    // A painter that clipped nothing before is given back its pen and brush and no clip, not a saved state.
    const bool clipped = painter->hasClipping();
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    if (clipped) painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
    if (layout) {
        painter->setPen(
            opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                 layout->boundingRect().size().toSize(), textRect);
        layout->draw(painter, QPointF(textRect.x(), placed.top()));
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup focusGroup =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            opt.palette.color(focusGroup, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    if (clipped) {
        painter->restore();
        return;
    }
    painter->setClipping(false);
    painter->setPen(pen);
    painter->setBrush(brush);
}

} // namespace kvr
