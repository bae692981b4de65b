#pragma once

#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QList>
#include <utility>

namespace kvr {

// What every list grid's model shares: its rows, their count, the headings and alignments of its
// column table, and replacing the rows as one reset. A model adds only what its cells show.
template <typename Row>
class RowTableModel : public QAbstractTableModel {
public:
    explicit RowTableModel(QList<GridColumn> columns = {}, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

    const QList<Row>& rows() const { return m_rows; }
    const QList<GridColumn>& gridColumns() const { return m_columns; }

    // Marks the column whose heading is yellow (the one the list is ordered by), -1 for none.
    void markColumn(int column) {
        m_marked = column;
        if (!m_columns.isEmpty()) emit this->headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    }

    // The row an index points at, or null outside the rows.
    const Row* rowAt(const QModelIndex& index) const {
        return index.isValid() && index.row() < m_rows.size() ? &m_rows[index.row()] : nullptr;
    }
    // The first row for which match holds, or -1.
    template <typename Match>
    int rowWhere(Match match) const {
        for (int r = 0; r < m_rows.size(); ++r)
            if (match(m_rows[r])) return r;
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    // The column table's caption; its heading alignment, or the cells' when it gives none.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
        const GridColumn& c = m_columns[section];
        if (role == Qt::DisplayRole) return c.caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(c.headingAlignment ? c.headingAlignment : c.alignment);
        if (role == Qt::BackgroundRole && section == m_marked) return QBrush(QColor(Qt::yellow));
        return {};
    }

protected:
    // Replaces the rows as one reset; also changes, inside the reset, what the rows are shown with.
    template <typename Also>
    void resetRows(QList<Row> rows, Also also) {
        beginResetModel();
        m_rows = std::move(rows);
        also();
        endResetModel();
    }
    void resetRows(QList<Row> rows) {
        resetRows(std::move(rows), [] {});
    }

    // Tells the views that the cells of columns first to last changed in every row.
    void columnsChanged(int first, int last, const QList<int>& roles = {}) {
        if (!m_rows.isEmpty()) emit this->dataChanged(this->index(0, first), this->index(int(m_rows.size()) - 1, last), roles);
    }
    // The alignment of a column's cells, as the TextAlignmentRole gives it.
    QVariant cellAlignment(int column) const {
        return column >= 0 && column < m_columns.size() ? QVariant::fromValue(m_columns[column].alignment) : QVariant();
    }
    // A cell's value as its column shows it: through the column's format, except for editing.
    QVariant shown(int column, const QVariant& value, int role) const {
        if (role == Qt::EditRole || column < 0 || column >= m_columns.size() || !m_columns[column].format) return value;
        return m_columns[column].format(value);
    }

    QList<Row> m_rows;
    QList<GridColumn> m_columns;
    int m_marked = -1;
};

} // namespace kvr
