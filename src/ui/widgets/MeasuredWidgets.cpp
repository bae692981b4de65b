#include "ui/widgets/MeasuredWidgets.h"

#include "ui/widgets/KeptValues.h"

#include <QHash>
#include <QMovie>
#include <QPicture>
#include <QTextDocument>
#include <QVarLengthArray>
#include <optional>
#include <utility>

namespace kvr {

namespace {

// What the measured size hints of a widget depend on: its kind, style, font and text, and the
// numbers of its resolution, direction, margins and settings.
struct HintKey {
    const QMetaObject* kind = nullptr;
    quintptr style = 0;
    QFont font;
    QString text;
    QVarLengthArray<int, 24> numbers;
    bool operator==(const HintKey& o) const {
        return kind == o.kind && style == o.style && numbers == o.numbers && text == o.text && font == o.font;
    }
};

size_t qHash(const HintKey& k, size_t seed = 0) {
    return qHashMulti(seed, quintptr(k.kind), k.style, k.text, qHashRange(k.numbers.cbegin(), k.numbers.cend()));
}

HintKey keyOf(const QWidget* w, const QString& text) {
    HintKey key;
    key.kind = w->metaObject();
    key.style = quintptr(w->style());
    key.font = w->font();
    key.text = text;
    const QMargins m = w->contentsMargins();
    key.numbers = {w->logicalDpiX(), w->logicalDpiY(), int(w->layoutDirection()), m.left(), m.top(), m.right(),
                   m.bottom()};
    return key;
}

// The size hint and minimum size hint, as measured.
using Hints = std::pair<QSize, QSize>;

// The hints of key, measured by measure the first time.
template <typename Measure>
Hints kept(HintKey&& key, const Measure& measure) {
    static QHash<HintKey, Hints> measured;
    return keptValue(measured, key, 2000, measure);
}

// The key of a label of plain text; none for a label measured as usual (rich text, a picture, a
// movie, or text the user can select, which the label lays out as a document).
std::optional<HintKey> labelKey(const QLabel* label) {
    const QString text = label->text();
    const Qt::TextFormat format = label->textFormat();
    const auto selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    if (label->movie() || !label->pixmap().isNull() || !label->picture().isNull() || format == Qt::RichText ||
        format == Qt::MarkdownText || (format == Qt::AutoText && Qt::mightBeRichText(text)) ||
        (label->textInteractionFlags() & selectable))
        return std::nullopt;
    HintKey key = keyOf(label, text);
    key.numbers << label->margin() << label->indent() << int(label->alignment()) << label->wordWrap() << int(format)
                << label->frameStyle() << label->lineWidth() << label->midLineWidth() << label->frameWidth()
                << (label->buddy() != nullptr) << label->hasScaledContents() << int(label->textInteractionFlags());
    return key;
}

} // namespace

QSize MeasuredLabel::sizeHint() const {
    ensurePolished();
    std::optional<HintKey> key = labelKey(this);
    if (!key) return QLabel::sizeHint();
    return kept(std::move(*key), [this] { return Hints(QLabel::sizeHint(), QLabel::minimumSizeHint()); }).first;
}

QSize MeasuredLabel::minimumSizeHint() const {
    ensurePolished();
    std::optional<HintKey> key = labelKey(this);
    if (!key) return QLabel::minimumSizeHint();
    return kept(std::move(*key), [this] { return Hints(QLabel::sizeHint(), QLabel::minimumSizeHint()); }).second;
}

QSize MeasuredCheckBox::sizeHint() const {
    ensurePolished();
    if (!icon().isNull()) return QCheckBox::sizeHint();
    // The box measures its text and indicator (not its state), once.
    HintKey key = keyOf(this, text());
    key.numbers << iconSize().width() << iconSize().height();
    return kept(std::move(key), [this] {
               const QSize size = QCheckBox::sizeHint();
               return Hints(size, size);
           }).first;
}

QSize MeasuredCheckBox::minimumSizeHint() const { return sizeHint(); }

} // namespace kvr
