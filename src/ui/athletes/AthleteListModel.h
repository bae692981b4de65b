#pragma once

#include "core/athletes/Athletes.h"
#include "ui/widgets/KeyDragRowModel.h"

namespace kvr {

// The athlete list's rows: one per swimmer, the columns of the list's column table, the "Active"
// column as a check state, and the swimmer's key as drag data for the merge by drag and drop.
class AthleteListModel : public KeyDragRowModel<athletes::AthleteRow> {
    Q_OBJECT
public:
    enum Column { Active, LastName, FirstName, Mid, Gen, Birth, Age, PreferredName, Id, ColumnCount };

    // The drag data's type: the dragged swimmer's key as decimal text.
    static const QString kMimeType;

    explicit AthleteListModel(QObject* parent = nullptr);

    // The column table: caption, width in twips, alignment and cell format of each column.
    static QList<GridColumn> columns();

    // Replaces the rows; current is the key of the current swimmer (its "Active" cell is checked).
    void setRows(QList<athletes::AthleteRow> rows, qint32 current);
    void setCurrent(qint32 current);
    qint32 current() const { return m_current; }
    // The row of the swimmer with that key, or -1.
    int rowOf(qint32 key) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // A swimmer dropped on the row targetRow (-1 below the last row); the list decides about the merge.
    void dropped(qint32 draggedKey, int targetRow);

protected:
    qint32 keyOf(const athletes::AthleteRow& row) const override { return row.key; }
    void keyDropped(qint32 key, int targetRow) override { emit dropped(key, targetRow); }

private:
    qint32 m_current = 0;
};

} // namespace kvr
