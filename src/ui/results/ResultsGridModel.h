#pragma once

#include "core/results/ResultsList.h"
#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVector>
#include <array>
#include <optional>

namespace kvr {

struct Session;

// The fifteen columns of the results list over the rows read once per query: stored fields shown
// as texts, the time, standard and converted time worked out per row (and kept until the next
// fill), and the colours of relay legs, goals, disqualifications and exhibition swims.
class ResultsGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Distance, Stroke, Time, DQ, I_R, P_F, Standard, Converted, MeetEvent, EventAge, AthleteAge, Place,
        StartDate, Meet, Comment, ColumnCount
    };

    explicit ResultsGridModel(Session& session, QObject* parent = nullptr);

    static QList<GridColumn> columns();

    void setRows(QList<results::ResultRow> rows);
    const QList<results::ResultRow>& rows() const { return m_rows; }

    // What the computed columns depend on.
    struct Display {
        bool showStandards = false;
        bool useCurrentAge = false;
        int currentAge = 0;
        QString standard;  // the standard the column compares with (the current one); empty for none
        QString convertTo; // a pressed course button: "L", "S", "Y"; empty for none
    };
    void setDisplay(const Display& display);
    const Display& display() const { return m_display; }

    // The heading marked as sorted (yellow).
    void setSortedColumn(int column);
    int sortedColumn() const { return m_sortedColumn; }

    // The text a cell shows.
    QString text(int row, int column) const;
    // The texts of a row's event, as the grid shows them.
    results::EventTexts eventTexts(int row) const;
    static QString startText(const QDate& date);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString computed(int row, int column) const;

    Session& m_session;
    QList<results::ResultRow> m_rows;
    Display m_display;
    int m_sortedColumn = 0;
    // Computed texts of Time, Standard and Converted per row; empty optional = not yet worked out.
    mutable QVector<std::array<std::optional<QString>, 3>> m_cache;
};

} // namespace kvr
