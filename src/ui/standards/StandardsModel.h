#pragma once

#include "core/standards/StandardsFile.h"

#include <QAbstractTableModel>
#include <QList>

#include <memory>

namespace kvr::db {
class Database;
}

namespace kvr {

// The rows of the current standard as the standards browser's grid shows them: six key columns,
// twelve faster and twelve slower time columns of one course, and a filler column. Typed times
// are written to the standard's table at once.
class StandardsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Gen = 0, LowAge, HighAge, Distance, Stroke, IR, FirstFaster = 6, FirstSlower = 18, Filler = 30 };
    static constexpr int kColumns = 31;

    explicit StandardsModel(QObject* parent = nullptr);

    void setTable(db::Database* db, const QString& table);
    void setRows(const QList<standards::StandardRow>& rows);
    void setCourse(int courseEntry, const std::array<QString, standards::kDesignators>& codes);
    void setSortColumn(int column);
    int sortColumn() const { return m_sortColumn; }
    const QList<standards::StandardRow>& rows() const { return m_rows; }
    int rowOfKey(qint32 key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The width of a column in twips.
    static int widthTwips(int column);

private:
    std::weak_ptr<db::Database> m_db; // a closed or replaced database takes no typed times
    QString m_table;
    QList<standards::StandardRow> m_rows;
    int m_course = 0;
    std::array<QString, standards::kDesignators> m_codes;
    int m_sortColumn = 0;
};

} // namespace kvr
