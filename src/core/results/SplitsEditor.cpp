/*
 * Reads and writes a result's split times in the SPLITS table and works out the grid in which they
 * are edited. Cumulative times per slot are the only data kept; laps are derived from them by
 * resetGrid after load, edit and setSplitSize. Rows from ReadSplits go into load, which must run
 * before cells are read or edited, and slotsToSave gives the list that WriteSplits stores. The
 * editor itself never touches the database.
 */
#include "core/results/SplitsEditor.h"

#include "core/app/basUtil.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace kvr::results {

QList<QPair<int, qint32>> ReadSplits(db::Database& database, qint32 resultId) {
    QList<QPair<int, qint32>> rows;
    db::Statement read(database, QStringLiteral("SELECT SplitIndex, Split FROM SPLITS WHERE SplitID = ? "
                                                "ORDER BY SplitIndex"));
    read.bind(1, qint64(resultId));
    while (read.next())
        rows.append({int(read.integer(0)), read.type(1) == db::Statement::Type::Null ? 0 : qint32(read.integer(1))});
    return rows;
}

bool ResultStored(db::Database& database, qint32 resultId) {
    return database.scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Result = ?"), {resultId}).toInt() > 0;
}

void WriteSplits(db::Database& database, qint32 resultId, const QList<qint32>& times) {
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM SPLITS WHERE SplitID = ?"), {resultId});
    db::Statement add(database, QStringLiteral("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (?, ?, ?)"));
    for (int i = 1; i <= times.size(); ++i) {
        // Slots without a time get no row, so SplitIndex may have gaps; load leaves such slots at
        // 0.
        if (times[i - 1] <= 0) continue;
        add.bind(1, qint64(resultId)).bind(2, qint64(i)).bind(3, qint64(times[i - 1])).run();
    }
    transaction.commit();
}

// A distance of 110 gives 4.4 and so 4 slots.
int SplitsEditor::slotCountOf(int distance) { return int(std::nearbyint(distance / 25.0)); }

void SplitsEditor::load(const SplitsSource& source, const QList<QPair<int, qint32>>& stored) {
    m_source = source;
    m_splitSize = source.SplitSize;
    if (m_splitSize != 25 && m_splitSize != 50 && m_splitSize != 100)
        m_splitSize = source.Course == QLatin1String("L") ? 100 : 50;
    m_slotStep = m_splitSize / 25;
    m_slotCount = std::max(0, slotCountOf(source.Distance));
    // Slots count from 1. Index 0 and the one past the finish only make room for stored rows with
    // those indexes and are not saved.
    m_split = QList<qint32>(m_slotCount + 2, 0);
    int read = 0;
    for (const auto& [index, time] : stored) {
        // Stopping at the first index past the end relies on the rows being in slot order.
        if (read >= m_slotCount || index > m_slotCount + 1) break;
        ++read;
        if (index >= 0) m_split[index] = time;
    }
    if (m_slotCount > 0 && m_split[m_slotCount] == 0) m_split[m_slotCount] = source.ResultTime;
    // Copied after the finish slot is filled in, so that filling alone does not make the editor
    // dirty.
    m_loaded = m_split;
    m_laps = QList<qint32>(m_slotCount + 1, 0);
    resetGrid();
}

qint32 SplitsEditor::cell(int row, int column) const {
    if (column < 1 || column > m_slotCount) return 0;
    return row == 0 ? m_split[column] : m_laps[column];
}

bool SplitsEditor::columnVisible(int column) const { return column >= 1 && column <= m_slotCount && column % m_slotStep == 0; }

void SplitsEditor::resetGrid() {
    const int step = m_slotStep;
    for (int i = 1; i <= m_slotCount; ++i) {
        if (i % step != 0) continue;
        const qint32 here = m_split[i];
        if (i == step) {
            m_laps[i] = here;
        } else if (here <= 0) {
            m_laps[i] = 0;
        } else if (m_split[i - step] != 0) {
            m_laps[i] = here - m_split[i - step];
        } else {
            // Measured from the nearest earlier shown split that holds a time, else from the start.
            int k = i;
            while (k > step && m_split[k - step] == 0) k -= step;
            // With step 2, splits of 3000 at slot 2, none at 4 and 9500 at 6 give slot 6 a lap of
            // 6500, covering both stretches.
            m_laps[i] = k > step ? here - m_split[k - step] : here;
        }
    }
}

void SplitsEditor::setSplitSize(int size) {
    if (size != 25 && size != 50 && size != 100) return;
    if (size == m_splitSize) return;
    m_splitSize = size;
    m_slotStep = size / 25;
    resetGrid();
}

void SplitsEditor::edit(int row, int column, const QString& typed) {
    if (column < 1 || column > m_slotCount) return;
    QString text = typed;
    qint32 t = 0;
    try {
        t = basUtil::TimeToScore(text);
    } catch (...) {
        t = 0;
    }
    qint32 value = 0;
    if (row == 1) {
        if (column == m_slotStep) {
            value = t;
        } else if (column == m_slotCount) {
            return; // the finish lap follows from the final time
        } else {
            // A lap of 3100 typed at slot 4 after a split of 3000 at slot 2 is kept as 6100. Later
            // splits stay as they are, so the next lap takes up the difference.
            value = m_split.value(column - m_slotStep) + t;
        }
    } else {
        // The finish split goes back to the result's own time whatever was typed.
        value = column == m_slotCount ? m_source.ResultTime : t;
    }
    m_split[column] = value;
    resetGrid();
}

bool SplitsEditor::isDirty() const {
    for (int i = 1; i <= m_slotCount; ++i)
        if (m_split[i] != m_loaded[i]) return true;
    return false;
}

// Slot 1 lands at position 0, the layout WriteSplits expects.
QList<qint32> SplitsEditor::slotsToSave() const { return m_split.mid(1, m_slotCount); }

QString SplitsEditor::displayText(qint32 value) {
    if (value == 0) return {};
    if (value > 500) return basUtil::ScoreToTime(value, true);
    return QString::number(value);
}

} // namespace kvr::results
