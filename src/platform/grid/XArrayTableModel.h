#pragma once

#include "platform/grid/GridColumn.h"
#include "platform/grid/XArray.h"

#include <QAbstractTableModel>
#include <QList>

namespace kvr {

// A list grid's view of an XArray: one row per array row from its lower row bound, one column per
// entry of the column table. Cells are read-only unless their column is editable; an edit writes
// the array. The array stays the caller's: it must outlive the model or be replaced first, and
// after the caller resizes, refills or sorts it, reload() makes the views read it again.
class XArrayTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Header data role giving a column's width in twips.
    static constexpr int WidthTwipsRole = Qt::UserRole + 1;

    explicit XArrayTableModel(QObject* parent = nullptr);
    XArrayTableModel(XArray* array, QList<GridColumn> columns, QObject* parent = nullptr);

    XArray* array() const { return m_array; }
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void reload();

    // The array row of a model row.
    int arrayRow(int modelRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool isOwnIndex(const QModelIndex& index) const;
    // The array cell behind index, or nullptr when the index or its column's source lies outside.
    const QVariant* cell(const QModelIndex& index) const;

    XArray* m_array = nullptr;
    QList<GridColumn> m_columns;
};

} // namespace kvr
