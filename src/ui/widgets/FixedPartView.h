#pragma once

#include <QTableView>

namespace kvr {

// The fixed left part of a grid split in two (its key columns beside a part that scrolls sideways): as
// wide as its columns where its window has room; narrower, one column (the name) gives way down to its
// heading's width and grows back to its own width as the window grows again.
class FixedPartView : public QTableView {
    Q_OBJECT
public:
    explicit FixedPartView(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The part's own width changed (a column widened to its cells): its window may grow for it.
    void ownWidthChanged();
    // The part gave way: it shows its giving column narrower than its own width.
    void narrowed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The width of the part with the giving column at width: its shown columns, row headings and frame.
    int widthWith(int width) const;
    // The least the giving column takes: its heading.
    int leastWidth() const;
    // Sets the giving column to what the part's view has room for, between its least and its own width.
    void giveWay();
    // The column that gives way: the first.
    static constexpr int kGiving = 0;
    int m_own = -1;
    bool m_fitting = false;
};

} // namespace kvr
