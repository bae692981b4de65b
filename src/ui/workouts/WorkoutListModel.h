#pragma once

#include "core/app/Session.h"
#include "core/workouts/editor/WorkoutList.h"
#include "ui/widgets/RowTableModel.h"

namespace kvr {

// The planner's workout list: one row per workout with its number, date, start time, owner,
// distance, rest and stress; the heading of the sort column is yellow.
class WorkoutListModel : public RowTableModel<workouts::WorkoutRow> {
    Q_OBJECT
public:
    enum Column { Num, Date, Start, User, Hidden, Distance, Rest, Stress, Spacer, ColumnCount };

    explicit WorkoutListModel(const Session& s, QObject* parent = nullptr);

    static QList<GridColumn> columns();
    void setRows(QList<workouts::WorkoutRow> rows) { resetRows(std::move(rows)); }
    int rowOf(qint32 wkPtr) const; // -1 when not listed
    void replaceRow(int row, const workouts::WorkoutRow& value);
    void setSortColumn(int column) { markColumn(column); }
    // The text of a cell as the list shows it.
    QString text(int row, int column) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const Session& m_session;
};

} // namespace kvr
