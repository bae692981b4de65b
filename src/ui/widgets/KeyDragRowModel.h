#pragma once

#include "ui/widgets/RowTableModel.h"

#include <QMimeData>

namespace kvr {

// The key a drag's data carries under mimeType, 0 when none.
inline qint32 draggedRowKey(const QMimeData* data, const QString& mimeType) {
    if (!data || !data->hasFormat(mimeType)) return 0;
    bool ok = false;
    const qint32 key = data->data(mimeType).toInt(&ok);
    return ok ? key : 0;
}

// A list whose rows are dragged onto one another to merge them: a drag carries the row's key as
// decimal text under mimeType; a drop moves no rows, it hands the dragged key and the target row
// (-1 below the last row) to keyDropped, and the list decides about the merge.
template <typename Row>
class KeyDragRowModel : public RowTableModel<Row> {
public:
    KeyDragRowModel(QString mimeType, QList<GridColumn> columns, QObject* parent)
        : RowTableModel<Row>(std::move(columns), parent), m_mimeType(std::move(mimeType)) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }
    QStringList mimeTypes() const override { return {m_mimeType}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override {
        for (const QModelIndex& i : indexes) {
            const Row* row = this->rowAt(i);
            if (!row) continue;
            auto* data = new QMimeData;
            data->setData(m_mimeType, QByteArray::number(keyOf(*row)));
            addDragText(data, *row);
            return data;
        }
        return nullptr;
    }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const override {
        return draggedRowKey(data, m_mimeType) != 0;
    }
    bool dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) override {
        const qint32 key = draggedRowKey(data, m_mimeType);
        if (key == 0) return false;
        // Dropped on a row, or between rows; below the last row there is no target.
        int target = parent.isValid() ? parent.row() : row;
        if (target >= this->m_rows.size()) target = -1;
        keyDropped(key, target);
        // Nothing moves: the source row stays as it is.
        return false;
    }

protected:
    virtual qint32 keyOf(const Row& row) const = 0;
    // What else a drag of the row carries (a text for other programs); nothing by default.
    virtual void addDragText(QMimeData*, const Row&) const {}
    virtual void keyDropped(qint32 key, int targetRow) = 0;

private:
    QString m_mimeType;
};

} // namespace kvr
