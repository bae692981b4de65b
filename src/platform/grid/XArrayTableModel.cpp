/*
 * Presents an array to Qt's views through a table of columns: the model row picks the array row,
 * and the column entry's source picks the array column. data(), flags() and setData() rely on
 * cell(), which answers nullptr for an index without an array cell. The array is read afresh at
 * each call and sends no signals, so a change made to it directly reaches the views when reload()
 * resets the model.
 */
#include "platform/grid/XArrayTableModel.h"

namespace kvr {

XArrayTableModel::XArrayTableModel(QObject* parent) : QAbstractTableModel(parent) {}

XArrayTableModel::XArrayTableModel(XArray* array, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_array(array), m_columns(std::move(columns)) {}

void XArrayTableModel::setColumns(QList<GridColumn> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void XArrayTableModel::reload() {
    beginResetModel();
    endResetModel();
}

int XArrayTableModel::arrayRow(int modelRow) const {
    // An array whose rows run from 1 shows its row 1 as model row 0.
    return (m_array ? m_array->lowerBound(XArray::Rows) : 0) + modelRow;
}


int XArrayTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_array) return 0;
    return m_array->count(XArray::Rows);
}

int XArrayTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

bool XArrayTableModel::isOwnIndex(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.row() >= 0 && index.column() >= 0 &&
           index.column() < m_columns.size();
}

const QVariant* XArrayTableModel::cell(const QModelIndex& index) const {
    // The row is checked against the array's present count, so an index made before the array
    // shrank gives nullptr.
    if (!isOwnIndex(index) || index.row() >= rowCount()) return nullptr;
    const int row = arrayRow(index.row());
    const int column = m_columns[index.column()].source;
    if (column < m_array->lowerBound(XArray::Columns) || column > m_array->upperBound(XArray::Columns))
        return nullptr;
    // Points into the array's own storage, so it holds only until the array is next redimensioned.
    return &m_array->value(row, column);
}

QVariant XArrayTableModel::data(const QModelIndex& index, int role) const {
    const QVariant* value = cell(index);
    if (!value) return {};
    const GridColumn& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return column.format ? QVariant(column.format(*value)) : *value;
    case Qt::EditRole:
        return *value;
    case Qt::TextAlignmentRole:
        return column.alignment.toInt();
    default:
        return {};
    }
}

QVariant XArrayTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount()) return arrayRow(section);
        return {};
    }
    if (section < 0 || section >= m_columns.size()) return {};
    const GridColumn& column = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return column.caption;
    case Qt::TextAlignmentRole:
        // An empty flag set tests false, so a column without a heading alignment uses that of its
        // cells.
        return (column.headingAlignment ? column.headingAlignment : column.alignment).toInt();
    case WidthTwipsRole:
        return column.widthTwips;
    default:
        return {};
    }
}

Qt::ItemFlags XArrayTableModel::flags(const QModelIndex& index) const {
    if (!isOwnIndex(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A column whose source lies outside the array has blank cells and stays read-only, even when
    // marked editable.
    if (m_columns[index.column()].editable && cell(index)) f |= Qt::ItemIsEditable;
    return f;
}

bool XArrayTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !cell(index) || !m_columns[index.column()].editable) return false;
    m_array->setValue(arrayRow(index.row()), m_columns[index.column()].source, value);
    // The display text is made from the same value by the column's format, so both roles change.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

} // namespace kvr
