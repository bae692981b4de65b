#pragma once

#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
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

    QList<Row> m_rows;
    QList<GridColumn> m_columns;
};

} // namespace kvr
