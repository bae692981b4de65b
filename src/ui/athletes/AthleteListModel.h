#pragma once

#include "core/athletes/Athletes.h"
#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>

namespace kvr {

// The athlete list's rows: one per swimmer, the columns of the list's column table, the "Active"
// column as a check state, and the swimmer's key as drag data for the merge by drag and drop.
class AthleteListModel : public QAbstractTableModel {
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
    const QList<athletes::AthleteRow>& rows() const { return m_rows; }
    // The row of the swimmer with that key, or -1.
    int rowOf(qint32 key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // A drop changes no rows here: it reports the dragged key and the target row (-1 below the
    // last row) through dropped(); the list decides about the merge.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The key a drag's data carries, 0 when none.
    static qint32 draggedKey(const QMimeData* data);

signals:
    void dropped(qint32 draggedKey, int targetRow);

private:
    QList<athletes::AthleteRow> m_rows;
    QList<GridColumn> m_columns;
    qint32 m_current = 0;
};

} // namespace kvr
