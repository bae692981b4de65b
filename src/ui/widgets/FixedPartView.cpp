/*
 * Shares a table's width between one giving column and the rest. A section resized from outside
 * updates the recorded own width or the total, which caps the view's width; that change and each
 * resize of the view then refit the giving column to the room left.
 */
#include "ui/widgets/FixedPartView.h"

#include "ui/widgets/GridFit.h"

#include <QHeaderView>
#include <algorithm>

namespace kvr {

FixedPartView::FixedPartView(QWidget* parent) : QTableView(parent) {
    // A width given to the giving column by anyone but the part itself (the column table, a fit to its
    // cells) is its own width, the most it grows back to.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // resizeSection in giveWay signals straight back here; taken as the own width, a narrowed
        // size would stop the column growing back.
        if (m_fitting) return;
        if (column == kGiving) m_own = size;
        if (m_own < 0) return;
        setMaximumWidth(widthWith(m_own));
        updateGeometry();
        giveWay();
        emit ownWidthChanged();
    });
}

int FixedPartView::widthWith(int width) const {
    const QHeaderView* header = horizontalHeader();
    int total = 2 * frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    if (!model()) return total;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!header->isSectionHidden(c)) total += c == kGiving ? width : header->sectionSize(c);
    return total;
}

// Capped at the own width so that giveWay's clamp never gets a lower bound above its upper one.
int FixedPartView::leastWidth() const {
    if (!model() || kGiving >= model()->columnCount()) return 0;
    return std::min(gridHeadingSize(this, kGiving).width(), std::max(m_own, 0));
}

QSize FixedPartView::sizeHint() const { return {widthWith(std::max(m_own, 0)), QTableView::sizeHint().height()}; }

QSize FixedPartView::minimumSizeHint() const {
    return {widthWith(leastWidth()), QTableView::minimumSizeHint().height()};
}

void FixedPartView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    giveWay();
}

void FixedPartView::giveWay() {
    if (m_own < 0 || !model() || kGiving >= model()->columnCount()) return;
    // With the view 300 wide and 220 taken by the rest, 80 is left: a heading of 50 and an own
    // width of 120 give 80.
    const int room = width() - widthWith(0);
    const int width = std::clamp(room, leastWidth(), m_own);
    if (width < m_own) emit narrowed();
    if (horizontalHeader()->sectionSize(kGiving) == width) return;
    m_fitting = true;
    horizontalHeader()->resizeSection(kGiving, width);
    m_fitting = false;
}

} // namespace kvr
