#pragma once

#include <QHeaderView>

namespace kvr {

// A grid's headings (made with the sections clickable and highlighted, as a table view makes its
// own) whose sizes, measured from their texts, are kept for the process: a grid opened again, or
// asked again after each change of its sections, measures the same headings no second time.
// Headings with an icon or a size of their own are measured by the header as usual. Each section
// is painted by the style once per look (its size, text, state and colours) and copied from then on.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void changeEvent(QEvent* event) override;

private:
    // The bold font of the headings without a font of their own, as text.
    mutable QString m_fontKey;
    // The header's own font, as text.
    mutable QString m_plainFontKey;
};

// The row heading column of a grid whose rows have no headings of their own: every section shows
// the same, so its size hint measures one section, not the first and last hundred of a long list.
class RowHeader : public GridHeader {
    Q_OBJECT
public:
    explicit RowHeader(QWidget* parent = nullptr) : GridHeader(Qt::Vertical, parent) {}
    QSize sizeHint() const override;
};

} // namespace kvr
