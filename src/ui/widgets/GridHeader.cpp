#include "ui/widgets/GridHeader.h"

#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QPixmap>

namespace kvr {

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
    setSectionsClickable(true);
    setHighlightSections(true);
}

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
    const QVariant fontData = data(Qt::FontRole);
    QString key = QString::number(quintptr(style())) + QLatin1Char(orientation() == Qt::Horizontal ? 'h' : 'v') +
                  QString::number(logicalDpiY()) + QLatin1Char(isSortIndicatorShown() ? 's' : '-');
    if (fontData.isValid() && fontData.canConvert<QFont>()) {
        key += boldKey(qvariant_cast<QFont>(fontData));
    } else {
        if (m_fontKey.isEmpty()) m_fontKey = boldKey(font());
        key += m_fontKey;
    }
    // A heading of no text has no margin for it: it differs from an empty one.
    const QString text = data(Qt::DisplayRole).toString();
    key += text.isNull() ? QStringLiteral("\t") : QLatin1Char('\n') + text;
    static QHash<QString, QSize> measured;
    if (const auto known = measured.constFind(key); known != measured.cend()) return *known;
    if (measured.size() > 2000) measured.clear();
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    measured.insert(key, size);
    return size;
}

void GridHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_fontKey.clear();
    QHeaderView::changeEvent(event);
}

QSize RowHeader::sizeHint() const {
    // As the header's own: the largest of its shown sections, all alike here.
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i)) return QSize(0, 0).expandedTo(sectionSizeFromContents(i));
    return QSize(0, 0);
}

} // namespace kvr
