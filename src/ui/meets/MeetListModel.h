#pragma once

#include "core/meets/MeetList.h"
#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>

namespace kvr {

// The meets list's rows: one per meet, the list's columns (two-line headings), the yellow heading
// of the column that orders the list, and the meet's key as drag data for the merge.
class MeetListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { MName, Start, Course, Type, End, AgeUp, Since, Location, ColumnCount };

    static const QString kMimeType;

    explicit MeetListModel(QObject* parent = nullptr);

    // The column table: heading, width in twips, alignment and cell format of each column.
    static QList<GridColumn> columns();
    // A date as the list shows it ("05-Mar-03"); nothing for no date.
    static QString mediumDate(const QVariant& value);

    void setRows(QList<meets::MeetRow> rows);
    const QList<meets::MeetRow>& rows() const { return m_rows; }
    int rowOf(qint32 meet) const;
    // The column whose heading is yellow.
    void setSortedColumn(int column);
    int sortedColumn() const { return m_sorted; }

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
    // A drop moves no rows: it reports the dragged meet and the target row (-1 below the last).
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    static qint32 draggedKey(const QMimeData* data);

signals:
    void dropped(qint32 draggedMeet, int targetRow);

private:
    QList<meets::MeetRow> m_rows;
    QList<GridColumn> m_columns;
    int m_sorted = 0;
};

} // namespace kvr
