#pragma once

#include "core/app/Session.h"
#include "core/results/ResultsList.h"
#include "core/standards/CurrentStandard.h"
#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVector>
#include <array>
#include <optional>
#include <utility>

namespace kvr {

struct Session;

// The fifteen columns of the results list over the small records read once per query: texts are
// made for the cells the grid asks for, the time, standard and converted time kept once worked
// out (until the next fill or sort), and the colours of relay legs, goals, disqualifications and exhibition swims.
class ResultsGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Distance, Stroke, Time, DQ, I_R, P_F, Standard, Converted, MeetEvent, EventAge, AthleteAge, Place,
        StartDate, Meet, Comment, ColumnCount
    };

    explicit ResultsGridModel(Session& session, QObject* parent = nullptr);

    static QList<GridColumn> columns();

    // The rows as whole rows, each made when read: rows()[i], at(i), size(), a range-for.
    class Rows {
    public:
        explicit Rows(const results::ResultList& list) : m_list(list) {}
        results::ResultRow operator[](int i) const { return m_list.row(i); }
        results::ResultRow at(int i) const { return m_list.row(i); }
        int size() const { return m_list.size(); }
        bool isEmpty() const { return m_list.isEmpty(); }
        struct Iterator {
            const results::ResultList* list;
            int i;
            results::ResultRow operator*() const { return list->row(i); }
            Iterator& operator++() { return ++i, *this; }
            bool operator!=(const Iterator& o) const { return i != o.i; }
        };
        Iterator begin() const { return {&m_list, 0}; }
        Iterator end() const { return {&m_list, m_list.size()}; }

    private:
        const results::ResultList& m_list;
    };

    void setList(results::ResultList list);
    const results::ResultList& list() const { return m_list; }
    Rows rows() const { return Rows(m_list); }
    // Orders the rows shown again (no new read).
    void sortRows(results::ResultSort sort, bool newestFirst);
    void removeRow(int row);

    // What the computed columns depend on.
    struct Display {
        bool showStandards = false;
        bool useCurrentAge = false;
        int currentAge = 0;
        standards::CurrentStandard standard; // the standard the column compares with (the current one)
        QString convertTo; // a pressed course button: "L", "S", "Y"; empty for none
    };
    void setDisplay(const Display& display);
    // The converted times follow the session's conversion options: when these changed since the
    // times shown were worked out, the times are worked out again (and only then).
    void followConversionOptions();
    const Display& display() const { return m_display; }

    // The heading marked as sorted (yellow).
    void setSortedColumn(int column);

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
    results::ResultList m_list;
    Display m_display;
    int m_sortedColumn = 0;
    // Computed texts of Time, Standard and Converted of the rows shown so far; an empty optional =
    // not yet worked out.
    mutable QHash<int, std::array<std::optional<QString>, 3>> m_cache;
    // The conversion factors and yards-to-long-course choice the cached converted times were worked
    // out with; none while no converted time is cached.
    mutable std::optional<std::pair<ConversionFactors, bool>> m_convertedWith;
    std::pair<ConversionFactors, bool> conversionOptions() const;
    void forgetConverted() const;
};

} // namespace kvr
