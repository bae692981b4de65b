#pragma once

#include "core/standards/StandardsFile.h"
#include "ui/widgets/RowTableModel.h"

#include <QHash>
#include <QList>
#include <QStyledItemDelegate>

#include <memory>

namespace kvr::db {
class Database;
}

namespace kvr {

// The cell a typed time is for: the database, standard, row and time field, taken when the edit
// starts so that the time goes there whatever the grid shows by the time it is committed.
struct TimeCellTarget {
    std::weak_ptr<db::Database> db;
    QString table;
    qint32 key = 0;
    bool faster = false;
    int slot = -1;
    bool isValid() const { return key != 0 && slot >= 0 && !table.isEmpty(); }
};

// The rows of a standard as the standards browser's grid shows them: six key columns, twelve
// faster and twelve slower time columns of one course, and a filler column. Typed times are
// written to the standard's table at once.
class StandardsModel : public RowTableModel<standards::StandardRow> {
    Q_OBJECT
public:
    enum Column { Gen = 0, LowAge, HighAge, Distance, Stroke, IR, FirstFaster = 6, FirstSlower = 18, Filler = 30 };
    static constexpr int kColumns = 31;

    explicit StandardsModel(QObject* parent = nullptr);

    void setTable(db::Database* db, const QString& table);
    void setRows(const QList<standards::StandardRow>& rows) { resetRows(rows); }
    void setCourse(int courseEntry, const std::array<QString, standards::kDesignators>& codes);
    void setSortColumn(int column) { markColumn(column); }
    int rowOfKey(qint32 key) const;
    // The key of the row at row (0 for none).
    qint32 keyAt(int row) const;

    // The target of a time cell (invalid for another cell).
    TimeCellTarget cellTarget(const QModelIndex& index) const;
    // Writes a typed time to its target; the shown row takes it when it is still that row.
    bool writeTime(const TimeCellTarget& target, const QString& text);

    QVariant data(const QModelIndex& index, int role) const override;
    // The time columns' headings name the course's standards; the rest come from the column table.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The width of a column in twips.
    static int widthTwips(int column);
    // The column table: the key columns' headings, the time columns' widths and every alignment.
    static QList<GridColumn> columns();

private:
    std::weak_ptr<db::Database> m_db; // a closed or replaced database takes no typed times
    QString m_table;
    int m_course = 0;
    std::array<QString, standards::kDesignators> m_codes;
};

// Edits the time cells of the standards grid: the target is taken when the editor opens and the
// typed time is written there when the edit is committed.
class StandardsTimeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    mutable QHash<const QWidget*, TimeCellTarget> m_targets;
};

} // namespace kvr
