#pragma once

#include "core/meets/MeetList.h"
#include "ui/widgets/KeyDragRowModel.h"

namespace kvr {

// The meets list's rows: one per meet, the list's columns (two-line headings), the yellow heading
// of the column that orders the list, and the meet's key as drag data for the merge.
class MeetListModel : public KeyDragRowModel<meets::MeetRow> {
    Q_OBJECT
public:
    enum Column { MName, Start, Course, Type, End, AgeUp, Since, Location, ColumnCount };

    static const QString kMimeType;

    explicit MeetListModel(QObject* parent = nullptr);

    // The column table: heading, width in twips, alignment and cell format of each column.
    static QList<GridColumn> columns();

    void setRows(QList<meets::MeetRow> rows) { resetRows(std::move(rows)); }
    int rowOf(qint32 meet) const;
    // The column whose heading is yellow.
    void setSortedColumn(int column) { markColumn(column); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // A meet dropped on the row targetRow (-1 below the last row); the list decides about the merge.
    void dropped(qint32 draggedMeet, int targetRow);

protected:
    qint32 keyOf(const meets::MeetRow& row) const override { return row.Meet; }
    void addDragText(QMimeData* data, const meets::MeetRow& row) const override { data->setText(meets::dragMeetText(row)); }
    void keyDropped(qint32 key, int targetRow) override { emit dropped(key, targetRow); }
};

} // namespace kvr
