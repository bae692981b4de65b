#pragma once

#include "core/meets/Entries.h"
#include "core/meets/ResultEntry.h"
#include "ui/widgets/RowTableModel.h"

namespace kvr {

// The swimmer grid of results entry: active swimmers with their ages for the meet; the current
// swimmer's names are yellow when the list holds more than one swimmer.
class ResNaAthleteModel : public RowTableModel<meets::SwimmerRow> {
    Q_OBJECT
public:
    enum Column { Last, First, Initial, Sex, Age, Spare, ColumnCount };
    explicit ResNaAthleteModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) {}
    static QList<GridColumn> columns();
    void setRows(QList<meets::SwimmerRow> rows, qint32 current) {
        resetRows(std::move(rows), [&] { m_current = current; });
    }
    // The current swimmer, whose names are marked.
    void setCurrent(qint32 current) {
        m_current = current;
        columnsChanged(Last, First);
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    qint32 m_current = 0;
};

// A result cell typed in the event grid, with the meet, swimmer, age and event it was typed for.
struct ResultCellEdit {
    meets::CellTarget target;
    int column = 0;
    QString text;
    QString previous;
};

// The event grid of results entry: the meet's individual events of the selected swimmer's sex, each
// with the thirteen result cells of the five rounds read from the swimmer's stored results.
class ResNaEventModel : public RowTableModel<meets::EventRow> {
    Q_OBJECT
public:
    enum Column {
        MtEv, MtEvX, LoHi, Sex, Distance, Stroke,
        FinalTime, FinalDQ, FinalPlace, PrelimTime, PrelimDQ, PrelimPlace, SemiTime, SemiDQ, SemiPlace,
        SwimOffTime, SwimOffDQ, TrialTime, TrialDQ, Spare, ColumnCount
    };
    explicit ResNaEventModel(QObject* parent = nullptr) : RowTableModel(columns(), parent) {}
    static QList<GridColumn> columns();
    // The events shown for a swimmer: swimmer holds the meet, the swimmer and the age a new result
    // gets; courseLetter is the meet's course letter.
    void setRows(QList<meets::EventRow> rows, meets::SwimmerResults stored, const meets::CellTarget& swimmer,
                 const QString& courseLetter);
    // The swimmer's results again (after a write), the rows kept.
    void setResults(meets::SwimmerResults stored);
    // What a cell of the row writes to: the shown swimmer in the row's event.
    meets::CellTarget target(int row) const;
    const meets::CellTarget& swimmer() const { return m_swimmer; }
    const meets::StoredResult* result(int row, int column) const;
    // The text a cell shows.
    QString cellText(int row, int column) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed time or place is handed to the window, which checks, stores and reads the row again.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A changed time or place cell, with the target of its row as the grid showed it.
    void cellTyped(const ResultCellEdit& edit);

private:
    meets::SwimmerResults m_stored;
    meets::CellTarget m_swimmer;
    QString m_courseLetter;
};

} // namespace kvr
