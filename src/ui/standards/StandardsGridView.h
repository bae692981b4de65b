#pragma once

#include <QAbstractItemDelegate>
#include <QList>
#include <QTableView>

namespace kvr {

// The scrolling part of the standards grid, which can commit an open cell edit on request.
class StandardsGridView : public QTableView {
public:
    using QTableView::QTableView;
    bool isEditing() const { return state() == EditingState; }
    // Commits the open time-cell edit, if any (the editor lives on the viewport).
    void commitOpenEdit() {
        if (state() != EditingState) return;
        const QList<QWidget*> editors = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* editor : editors)
            if (editor->isVisible() && itemDelegate()) {
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
    }
};

} // namespace kvr
