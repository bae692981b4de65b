#include "ui/widgets/GridFit.h"

#include "ui/widgets/WindowFit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>

namespace kvr {

namespace {

// Reaches the header's and the view's own measures of a section and a column.
struct HeaderMeasure : QHeaderView {
    using QHeaderView::sectionSizeFromContents;
};
struct TableMeasure : QTableView {
    using QTableView::initViewItemOption;
};

// True when the grid shows the header (also before the grid itself is first shown).
bool shown(const QTableView* view, const QHeaderView* header) { return header->isVisibleTo(view); }

// The model whose present rows a view's columns were last fitted to (none once the rows changed).
const char* const kFittedModel = "gridFitFittedModel";
// The width a stretched last column was last seen at while it did not fill its grid: the header does not
// narrow it below that width, whatever room its grid has.
const char* const kStretchFloor = "gridFitStretchFloor";
// The widths of the columns when they were last fitted to the present rows (each at least as wide as its
// heading and its cells in view then needed), and the top row in view then.
const char* const kFittedWidths = "gridFitFittedWidths";
const char* const kFittedTop = "gridFitFittedTop";

// The top row in view (its visual index), 0 for a grid of no rows.
int topRowInView(const QTableView* view) { return std::max(0, view->verticalHeader()->visualIndexAt(0)); }

// The last shown column of a grid, or -1.
int lastShownColumn(const QTableView* view) {
    const QAbstractItemModel* model = view->model();
    int last = -1;
    for (int c = 0; model && c < model->columnCount(); ++c)
        if (!view->isColumnHidden(c) && view->horizontalHeader()->sectionSize(c) > 0) last = c;
    return last;
}

// True when the header stretches column, the last, to fill its grid (then its width says nothing of
// the width it keeps in a narrower grid).
bool fillsGrid(const QHeaderView* header, int column) {
    return header->stretchLastSection() && header->isVisible() && header->length() <= header->width() &&
           header->sectionSize(column) > 0;
}

// The width below which the header keeps a stretched last column: its width where it does not fill
// the grid, else the width it was last seen at so.
int stretchFloor(const QTableView* view, int column) {
    const QHeaderView* header = view->horizontalHeader();
    return fillsGrid(header, column) ? view->property(kStretchFloor).toInt() : header->sectionSize(column);
}

} // namespace

int gridColumnNeed(const QTableView* view, int column) {
    const QHeaderView* header = view->horizontalHeader();
    return std::max({!shown(view, header) ? 0 : gridHeadingSize(view, column).width(), gridCellsWidth(view, column),
                     header->minimumSectionSize()});
}

int gridBesideColumns(const QTableView* view) {
    int width = 0;
    if (shown(view, view->verticalHeader())) width += view->verticalHeader()->sizeHint().width();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        width += view->verticalScrollBar()->sizeHint().width();
        // A style that frames only the rows sets the scroll bar apart from the frame.
        if (view->style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, view))
            width += view->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, view);
    }
    return width + 2 * view->frameWidth();
}

namespace {

// Each change of the rows leaves the view to be fitted again; the signals of one change (a reset
// after changed data, rows added one by one) queue one fit, only while the view is followed.
void followModel(QTableView* view) {
    QAbstractItemModel* model = view->model();
    if (!model || view->property("gridFitModel").value<QObject*>() == model) return;
    view->setProperty("gridFitModel", QVariant::fromValue<QObject*>(model));
    // The view is looked up as a table at each signal: a model deleted with its view signals
    // while the view is half destroyed, no longer a table.
    QPointer<QObject> guarded(view);
    const auto table = [guarded] { return qobject_cast<QTableView*>(guarded.data()); };
    auto refit = [table, model] {
        QTableView* v = table();
        if (!v || v->model() != model) return;
        v->setProperty(kFittedModel, QVariant());
        if (!v->property("gridFitFollowed").toBool() || v->property("gridFitQueued").toBool()) return;
        v->setProperty("gridFitQueued", true);
        QTimer::singleShot(0, v, [table] {
            if (QTableView* t = table()) {
                t->setProperty("gridFitQueued", false);
                if (t->property(kFittedModel).value<QObject*>() == t->model()) return;
                fitGridColumns(t);
                // Columns grown with the new rows are shown whole where the window's room allows; where
                // it does not, columns wider than their cells give way to the vertical scroll bar.
                widenWindowForGrid(t);
                giveColumnsWay(t);
            }
        });
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view, refit);
    QObject::connect(model, &QAbstractItemModel::modelReset, view, refit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, view, refit);
}

} // namespace

QSize gridHeadingSize(const QTableView* view, int column) {
    const QHeaderView* header = view->horizontalHeader();
    const auto measure = &HeaderMeasure::sectionSizeFromContents;
    return (header->*measure)(column);
}

int gridCellsWidth(const QTableView* view, int column) {
    const QAbstractItemModel* model = view->model();
    if (!model || model->rowCount() == 0) return 0;
    QStyleOptionViewItem option;
    const auto init = &TableMeasure::initViewItemOption;
    (view->*init)(&option);
    const QHeaderView* rows = view->verticalHeader();
    // From the top row in view, as many rows as the fit measures (those in view first).
    const int count = model->rowCount();
    int visual = topRowInView(view);
    int width = 0;
    const int rowsInView = gridRowsInView(view);
    for (int measured = 0; visual < count && measured < rowsInView; ++visual) {
        const int row = rows->logicalIndex(visual);
        if (rows->isSectionHidden(row)) continue;
        ++measured;
        if (view->columnSpan(row, column) > 1) continue;
        const QModelIndex index = model->index(row, column, view->rootIndex());
        if (QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index))
            width = std::max(width, delegate->sizeHint(option, index).width());
    }
    return width > 0 && view->showGrid() ? width + 1 : width;
}

int gridRowsInView(const QTableView* view) {
    const QScreen* screen = view->screen();
    const int room = screen ? screen->availableGeometry().height() : 1080;
    const int row = std::max(1, view->verticalHeader()->defaultSectionSize());
    return std::min(kGridFitRows, room / row + 1);
}

int gridColumnsWidth(const QTableView* view) {
    const QHeaderView* header = view->horizontalHeader();
    const int last = lastShownColumn(view);
    int width = 0;
    for (int c = 0; c <= last; ++c) {
        if (view->isColumnHidden(c) || header->sectionSize(c) == 0) continue;
        if (c == last && header->stretchLastSection())
            width += std::max(gridColumnNeed(view, c), stretchFloor(view, c));
        else
            width += header->sectionSize(c);
    }
    return width + gridBesideColumns(view);
}

namespace {

// True when the columns of a grid fitted to its present rows (the same rows in view, none narrowed
// since) and a vertical scroll bar fit in its width: each column is as wide as it needs or wider, so
// nothing gives way and no cell is measured again. A stretched last column is measured, its width
// being the grid's.
bool fittedColumnsFit(const QTableView* view, int last) {
    const QHeaderView* header = view->horizontalHeader();
    if (view->property(kFittedModel).value<QObject*>() != view->model() ||
        view->property(kFittedTop) != QVariant(topRowInView(view)))
        return false;
    const QVariantList fitted = view->property(kFittedWidths).toList();
    for (int c = 0; c <= last; ++c) {
        if (view->isColumnHidden(c) || header->sectionSize(c) == 0) continue;
        if (c == last && header->stretchLastSection()) continue;
        if (c >= fitted.size() || header->sectionSize(c) < fitted.at(c).toInt()) return false;
    }
    return gridColumnsWidth(view) <= view->width();
}

} // namespace

void giveColumnsWay(QTableView* view) {
    QHeaderView* header = view ? view->horizontalHeader() : nullptr;
    if (!header || !view->model() || view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return;
    const int last = lastShownColumn(view);
    if (last < 0 || fittedColumnsFit(view, last)) return;
    struct Spare {
        int column, spare;
    };
    QList<Spare> spares;
    int lack = gridBesideColumns(view) - view->width();
    for (int c = 0; c <= last; ++c) {
        if (view->isColumnHidden(c) || header->sectionSize(c) == 0) continue;
        const bool stretched = c == last && header->stretchLastSection();
        const int need = gridColumnNeed(view, c);
        const int now = stretched ? stretchFloor(view, c) : header->sectionSize(c);
        lack += std::max(now, need);
        if (now > need) spares.append({c, now - need});
    }
    if (lack <= 0) return;
    // The columns with the most to spare give it first.
    std::sort(spares.begin(), spares.end(), [](const Spare& a, const Spare& b) { return a.spare > b.spare; });
    for (const Spare& s : spares) {
        if (lack <= 0) break;
        const int cut = std::min(lack, s.spare);
        const bool stretched = s.column == last && header->stretchLastSection();
        const int width = (stretched ? stretchFloor(view, s.column) : header->sectionSize(s.column)) - cut;
        header->resizeSection(s.column, width);
        if (stretched) view->setProperty(kStretchFloor, width);
        lack -= cut;
    }
}

QList<QTableView*> widenGridsToColumns(QWidget* window) {
    QList<QTableView*> widened;
    if (!window || window->property("gridFitWidened").toBool()) return widened;
    window->setProperty("gridFitWidened", true);
    for (QTableView* view : window->findChildren<QTableView*>()) {
        if (!view->model() || !view->isVisibleTo(window) || view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            continue;
        if (view->property(kFittedModel).value<QObject*>() != view->model()) fitGridColumns(view);
        const int width = std::min(gridColumnsWidth(view), view->maximumWidth());
        if (width <= view->minimumWidth()) continue;
        view->setProperty("gridFitOwnMinimum", view->minimumWidth());
        view->setMinimumWidth(width);
        invalidateLayoutsUpTo(view, window);
        widened << view;
    }
    return widened;
}

int narrowWidenedGrids(const QList<QTableView*>& grids, int excess) {
    for (QTableView* view : grids) {
        if (excess <= 0) break;
        const int own = view->property("gridFitOwnMinimum").toInt();
        const int cut = std::min(excess, view->minimumWidth() - own);
        if (cut <= 0) continue;
        view->setMinimumWidth(view->minimumWidth() - cut);
        invalidateLayoutsUpTo(view, view->window());
        excess -= cut;
    }
    return std::max(excess, 0);
}

void invalidateLayoutsUpTo(QWidget* w, QWidget* window) {
    // A window not yet shown passes no change up by itself: each widget's cached hints are dropped.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        p->updateGeometry();
        if (QLayout* layout = p->layout()) layout->invalidate();
        if (p == window || p->isWindow()) break;
    }
}

void boundGridFit(QTableView* view) {
    QHeaderView* header = view ? view->horizontalHeader() : nullptr;
    if (header && (header->resizeContentsPrecision() <= 0 || header->resizeContentsPrecision() > kGridFitRows))
        header->setResizeContentsPrecision(kGridFitRows);
}

void fitGridColumns(QTableView* view) {
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model) return;
    boundGridFit(view);
    QHeaderView* header = view->horizontalHeader();
    // The widths the window (or the user) gave the columns, and those the last fit left: a column the
    // fit widened for rows no longer there goes back to its own width, one set since is kept.
    const QVariantList bases = view->property("gridFitBases").toList();
    const QVariantList fitted = view->property("gridFitWidths").toList();
    QVariantList newBases, newFitted;
    int tallest = 0, last = model->columnCount() - 1;
    while (last > 0 && view->isColumnHidden(last)) --last;
    for (int c = 0; c < model->columnCount(); ++c) {
        const int now = header->sectionSize(c);
        const bool untouched = c < fitted.size() && c < bases.size() && fitted.at(c).toInt() == now;
        const int base = untouched ? bases.at(c).toInt() : now;
        newBases << base;
        newFitted << now;
        // A column hidden by the window (hidden or of no width) stays hidden.
        if (view->isColumnHidden(c) || now == 0) continue;
        const QSize heading = !shown(view, header) ? QSize() : gridHeadingSize(view, c);
        tallest = std::max(tallest, heading.height());
        const int wanted = std::max(heading.width(), gridCellsWidth(view, c));
        // Only a column of the window's width is narrowed again (not one that stretches or fits itself).
        const bool own = header->sectionResizeMode(c) == QHeaderView::Interactive ||
                         header->sectionResizeMode(c) == QHeaderView::Fixed;
        const bool stretched = c == last && header->stretchLastSection();
        const int width = own && !stretched ? std::max(wanted, base) : std::max(wanted, now);
        if (stretched && !fillsGrid(header, c)) view->setProperty(kStretchFloor, now);
        if (width != now) header->resizeSection(c, width);
        if (stretched && width != now) view->setProperty(kStretchFloor, width);
        newFitted[c] = header->sectionSize(c);
    }
    view->setProperty("gridFitBases", newBases);
    view->setProperty("gridFitWidths", newFitted);
    if (shown(view, header) && tallest > header->height()) header->setMinimumHeight(tallest);
    markGridFitted(view);
}

void markGridFitted(QTableView* view) {
    if (!view || !view->model()) return;
    followModel(view);
    view->setProperty(kFittedModel, QVariant::fromValue<QObject*>(view->model()));
    QVariantList widths;
    for (int c = 0; c < view->model()->columnCount(); ++c) widths << view->horizontalHeader()->sectionSize(c);
    view->setProperty(kFittedWidths, widths);
    view->setProperty(kFittedTop, topRowInView(view));
}

void keepGridsFitted(QWidget* window) {
    if (!window) return;
    for (QTableView* view : window->findChildren<QTableView*>()) {
        followModel(view);
        view->setProperty("gridFitFollowed", true);
        // A grid already fitted to its present rows is not measured again.
        if (view->property(kFittedModel).value<QObject*>() != view->model()) fitGridColumns(view);
    }
}

void keepRowsInSight(QTableView* view, int least, int most) {
    const int row = view->verticalHeader()->defaultSectionSize();
    const int heading = view->horizontalHeader()->sizeHint().height() + 2 * view->frameWidth();
    view->setMinimumHeight(row * least + heading);
    view->setMaximumHeight(row * most + heading);
}

} // namespace kvr
