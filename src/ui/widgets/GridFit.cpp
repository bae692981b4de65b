#include "ui/widgets/GridFit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace kvr {

namespace {

// Reaches the header's and the view's own measures of a section and a column.
struct HeaderMeasure : QHeaderView {
    using QHeaderView::sectionSizeFromContents;
};
struct TableMeasure : QTableView {
    using QTableView::sizeHintForColumn;
};

} // namespace

QSize gridHeadingSize(const QTableView* view, int column) {
    const QHeaderView* header = view->horizontalHeader();
    const auto measure = &HeaderMeasure::sectionSizeFromContents;
    return (header->*measure)(column);
}

int gridCellsWidth(const QTableView* view, int column) {
    const auto measure = &TableMeasure::sizeHintForColumn;
    return view->model() && view->model()->rowCount() > 0 ? (view->*measure)(column) : 0;
}

void fitGridColumns(QTableView* view) {
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model) return;
    QHeaderView* header = view->horizontalHeader();
    int tallest = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        // A column hidden by the window (hidden or of no width) stays hidden.
        if (view->isColumnHidden(c) || header->sectionSize(c) == 0) continue;
        const QSize heading = header->isHidden() ? QSize() : gridHeadingSize(view, c);
        tallest = std::max(tallest, heading.height());
        const int wanted = std::max(heading.width(), gridCellsWidth(view, c));
        if (wanted > header->sectionSize(c)) header->resizeSection(c, wanted);
    }
    if (!header->isHidden() && tallest > header->height()) header->setMinimumHeight(tallest);
}

void keepGridsFitted(QWidget* window) {
    if (!window) return;
    for (QTableView* view : window->findChildren<QTableView*>()) {
        fitGridColumns(view);
        QAbstractItemModel* model = view->model();
        // Each model is followed once per view, also when the window shows again.
        if (!model || view->property("gridFitModel").value<QObject*>() == model) continue;
        view->setProperty("gridFitModel", QVariant::fromValue<QObject*>(model));
        // The view is looked up as a table at each signal: a model deleted with its view signals
        // while the view is half destroyed, no longer a table.
        QPointer<QObject> guarded(view);
        const auto table = [guarded] { return qobject_cast<QTableView*>(guarded.data()); };
        // The signals of one change (a reset after changed data, rows added one by one) fit the
        // columns once: a fit measures many cells and is queued only while none is waiting.
        auto refit = [table, model] {
            QTableView* v = table();
            if (!v || v->model() != model || v->property("gridFitQueued").toBool()) return;
            v->setProperty("gridFitQueued", true);
            QTimer::singleShot(0, v, [table] {
                if (QTableView* t = table()) {
                    t->setProperty("gridFitQueued", false);
                    fitGridColumns(t);
                }
            });
        };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, view, refit);
        QObject::connect(model, &QAbstractItemModel::modelReset, view, refit);
        QObject::connect(model, &QAbstractItemModel::dataChanged, view, refit);
    }
}

} // namespace kvr
