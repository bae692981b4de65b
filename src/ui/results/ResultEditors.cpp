/*
 * Gives the results windows one set of helpers for opening, ending and closing editors, so that
 * they need not know the editor classes. The splits editor stays open beside its caller, while the
 * comment and report windows run modally and return once closed.
 */
#include "ui/results/ResultEditors.h"

#include "ui/reports/times/frmRptMeet.h"
#include "ui/results/frmComments.h"
#include "ui/results/frmSplits.h"
#include "ui/widgets/KeyboardFocus.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace kvr {

void openSplitsEditor(Workspace& ws, const SplitsEditorSettings& settings, QWidget* parent) {
    results::SplitsSource source;
    source.ResultID = settings.ResultID;
    source.Distance = settings.Distance;
    source.SplitSize = settings.SplitSize;
    source.Course = settings.Course;
    source.ResultTime = settings.ResultTime;
    frmSplits::Open(ws, source, settings.Title, settings.Title, parent);
}

void closeSplitsEditor() { frmSplits::CloseOpen(); }

void commitOpenEditor(QAbstractItemView* view) { commitCellEdit(view); }

void editCell(QAbstractItemView* view, int row, int column) {
    if (!view || !view->model()) return;
    const QModelIndex index = view->model()->index(row, column);
    // A row or column outside the model gives an invalid index; focus and current cell then stay
    // where they were.
    if (!index.isValid()) return;
    view->setFocus();
    view->setCurrentIndex(index);
    // Making the cell current can already open its editor through the view's edit triggers, and
    // edit() fails while the view is editing.
    if (!view->indexWidget(index)) view->edit(index);
}

void showResultComments(Workspace& ws, qint32 result, const QString& eventLine, const QString& meetLine,
                        QWidget* parent) {
    frmComments window(ws, result, parent);
    window.setEventText(eventLine);
    window.setMeetText(meetLine);
    window.exec();
}

void showMeetResultsReport(Workspace& ws, QWidget* parent) {
    frmRptMeet window(ws, false, false, nullptr, parent);
    window.exec();
}

} // namespace kvr
