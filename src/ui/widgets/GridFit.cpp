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

// The model whose present rows a view's columns were last fitted to (none once the rows changed).
const char* const kFittedModel = "gridFitFittedModel";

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
                if (t->property(kFittedModel).value<QObject*>() != t->model()) fitGridColumns(t);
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
    const auto measure = &TableMeasure::sizeHintForColumn;
    return view->model() && view->model()->rowCount() > 0 ? (view->*measure)(column) : 0;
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
    markGridFitted(view);
}

void markGridFitted(QTableView* view) {
    if (!view || !view->model()) return;
    followModel(view);
    view->setProperty(kFittedModel, QVariant::fromValue<QObject*>(view->model()));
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

} // namespace kvr
