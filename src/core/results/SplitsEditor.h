#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace kvr::db {
class Database;
}

// The split times of one result: cumulative times per 25-unit slot of the race, shown as splits and
// laps at a split distance of 25, 50 or 100 units, edited as splits or laps, and stored in SPLITS.
namespace kvr::results {

// What the splits of a result are worked out from.
struct SplitsSource {
    qint32 ResultID = 0;
    int Distance = 0;
    int SplitSize = 0;  // 25, 50 or 100; anything else: 100 for long course, else 50
    QString Course;
    qint32 ResultTime = 0;
};

// The stored splits of a result by slot (SplitIndex -> Split), read in slot order.
QList<QPair<int, qint32>> ReadSplits(db::Database& database, qint32 resultId);

// Whether the result is still stored (the splits editor of a deleted result has nothing to save).
bool ResultStored(db::Database& database, qint32 resultId);

// Replaces the splits of a result with the times 1..n holding a time above 0 (times[i - 1] is slot
// i), in one transaction. Engine errors are thrown; nothing is changed then.
void WriteSplits(db::Database& database, qint32 resultId, const QList<qint32>& times);

// The editor's state: SplitArray over times 0..SlotCount + 1 (0 = no time), the loaded copy, and
// the two grid rows worked out from it.
class SplitsEditor {
public:
    // Sets up the times for the source and fills them from the stored rows (rows beyond the last
    // slot are dropped); an empty finish slot takes the result's time.
    void load(const SplitsSource& source, const QList<QPair<int, qint32>>& stored);

    int slotCount() const { return m_slotCount; }
    int splitSize() const { return m_splitSize; }
    qint32 resultId() const { return m_source.ResultID; }

    // The value of a grid cell: row 0 "Splits" the cumulative time of slot c, row 1 "Laps" the lap
    // ending at slot c (cells of hidden columns keep their last lap).
    qint32 cell(int row, int column) const;
    // Whether column c (1..SlotCount) is shown at the current split distance.
    bool columnVisible(int column) const;

    // A new split distance (25, 50 or 100); the times are kept.
    void setSplitSize(int size);
    // Text typed into a cell of row 0 (a split) or row 1 (a lap); text that is no time clears it.
    void edit(int row, int column, const QString& typed);

    // True when a slot differs from what was loaded.
    bool isDirty() const;
    // The times 1..SlotCount to store.
    QList<qint32> slotsToSave() const;

    // The display text of a data cell: empty for 0; a time above 500; otherwise the plain number.
    static QString displayText(qint32 value);
    // Distance / 25 rounded half to even.
    static int slotCountOf(int distance);

private:
    void resetGrid();

    SplitsSource m_source;
    int m_slotCount = 0;
    int m_slotStep = 2;
    int m_splitSize = 50;
    QList<qint32> m_split, m_loaded;
    QList<qint32> m_laps; // row 1 of the grid, by column
};

} // namespace kvr::results
