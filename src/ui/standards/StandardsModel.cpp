/*
 * Shows one standard's rows in a grid and writes typed times straight to the database.
 * timeColumnSlot() ties a grid column to a time slot of the current course, and painting, editing
 * and refreshing all go through it. An edit runs from createEditor(), which notes the target cell,
 * through setModelData() to writeTime(), which stores the time first and then updates the row held
 * here. cellTarget() joins the table from setTable() with keys from the rows, so the two must be
 * set for the same standard.
 */
#include "ui/standards/StandardsModel.h"

#include "core/app/basUtil.h"
#include "core/standards/StandardsBrowser.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"

#include <QLineEdit>

namespace kvr {

using namespace standards;

StandardsModel::StandardsModel(QObject* parent) : RowTableModel(columns(), parent) { m_marked = 0; }

QList<GridColumn> StandardsModel::columns() {
    static const char* keys[] = {"Gen", "Low\nAge", "High\nAge", "Distance", "Stroke", "I/R"};
    QList<GridColumn> c;
    for (int i = 0; i < kColumns; ++i) {
        const Qt::Alignment cells = i == Gen || i == IR ? Qt::Alignment(Qt::AlignCenter)
                                    : i == Stroke      ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter;
        // Columns from FirstFaster on get no heading here: the time headings depend on the course,
        // which this static table does not know, so headerData() makes them.
        GridColumn column(i < FirstFaster ? QString::fromLatin1(keys[i]) : QString(), i, widthTwips(i), cells);
        column.headingAlignment = Qt::AlignCenter;
        c << column;
    }
    return c;
}

void StandardsModel::setTable(db::Database* db, const QString& table) {
    // The database must be owned by a shared_ptr; otherwise weak_from_this() gives an empty
    // pointer and writeTime() refuses every time.
    m_db = db ? db->weak_from_this() : std::weak_ptr<db::Database>();
    m_table = table;
}

void StandardsModel::setCourse(int courseEntry, const std::array<QString, kDesignators>& codes) {
    m_course = courseEntry;
    m_codes = codes;
    // The rows hold their times by slot, so another course needs new headings and repainted time
    // columns, but no reload.
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
    columnsChanged(FirstFaster, Filler - 1);
}

int StandardsModel::rowOfKey(qint32 key) const {
    return rowWhere([key](const StandardRow& r) { return r.std == key; });
}

qint32 StandardsModel::keyAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).std : 0; }

TimeCellTarget StandardsModel::cellTarget(const QModelIndex& index) const {
    TimeCellTarget t;
    if (!index.isValid() || index.row() >= m_rows.size()) return t;
    if (!timeColumnSlot(index.column(), m_course, t.slot, t.faster)) {
        // The call takes slot by reference; -1 makes sure that isValid() rejects the target.
        t.slot = -1;
        return t;
    }
    t.db = m_db;
    t.table = m_table;
    t.key = m_rows.at(index.row()).std;
    return t;
}

bool StandardsModel::writeTime(const TimeCellTarget& target, const QString& text) {
    // The locked pointer keeps the database alive until the write and the refresh are done.
    const std::shared_ptr<db::Database> db = target.db.lock();
    if (!target.isValid() || !db || !db->isOpen()) return false;
    qint32 score = 0;
    try {
        QString typed = text;
        // A throw from the parsing or the storing ends in false, before the row held here is
        // touched.
        score = basUtil::TimeToScore(typed);
        setStandardTime(*db, target.table, target.key, target.faster, target.slot, score);
    } catch (const std::exception&) {
        return false;
    }
    // The grid shows the stored time when it still shows that row.
    if (target.table.compare(m_table, Qt::CaseInsensitive) != 0 || m_db.lock() != db) return true;
    // Rows may have been reloaded or reordered during the edit, so the row is found by key; if it
    // is gone, the time is stored all the same and the answer is true.
    const int row = rowOfKey(target.key);
    if (row < 0) return true;
    (target.faster ? m_rows[row].faster : m_rows[row].slower)[target.slot] = score > 0 ? score : 0;
    // If the course changed during the edit, no column may match: the row keeps the new time and
    // nothing needs repainting.
    for (int c = FirstFaster; c < Filler; ++c) {
        int slot = 0;
        bool faster = false;
        if (timeColumnSlot(c, m_course, slot, faster) && slot == target.slot && faster == target.faster)
            emit dataChanged(index(row, c), index(row, c));
    }
    return true;
}

int StandardsModel::widthTwips(int column) {
    static const int keys[] = {375, 600, 500, 705, 645, 330};
    if (column >= 0 && column < FirstFaster) return keys[column];
    return column == Filler ? 45 : 1000;
}

QVariant StandardsModel::data(const QModelIndex& index, int role) const {
    const StandardRow* row = rowAt(index);
    if (!row) return {};
    const StandardRow& r = *row;
    const int c = index.column();
    int slot = 0;
    bool faster = false;
    const bool isTime = timeColumnSlot(c, m_course, slot, faster);
    if (role == Qt::TextAlignmentRole) return cellAlignment(c);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (isTime) {
        const qint32 t = faster ? r.faster.at(slot) : r.slower.at(slot);
        // The editor starts without the blanks around the displayed text.
        return role == Qt::EditRole ? timeCellText(t).trimmed() : timeCellText(t);
    }
    static const char* strokes[] = {"", "Free", "Back", "Breast", "Fly", "IM", "", ""};
    switch (c) {
    case Gen: return r.sex;
    // 0 and 99 stand for open ends: ages 0 to 10 read "Under" and "10", ages 11 to 99 read "11"
    // and "Over".
    case LowAge: return r.loAge == 0 ? QStringLiteral("Under") : QString::number(r.loAge);
    case HighAge: return r.hiAge == 99 ? QStringLiteral("Over") : QString::number(r.hiAge);
    case Distance: return r.distance;
    // Stroke 2 shows "Back", 6 and 7 show an empty cell, and a number outside 1 to 7, such as 8,
    // shows as itself.
    case Stroke: return r.stroke >= 1 && r.stroke <= 7 ? QString::fromLatin1(strokes[r.stroke]) : QString::number(r.stroke);
    case IR: return r.kind;
    default: return {};
    }
}

QVariant StandardsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= FirstFaster && section < Filler)
        return timeColumnHeader(section, m_course, m_codes);
    return RowTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags StandardsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() >= FirstFaster && index.column() < Filler) f |= Qt::ItemIsEditable;
    return f;
}

bool StandardsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return false;
    // Here the target is taken at commit time, from the index; outside the time columns it is
    // invalid and writeTime() answers false.
    return writeTime(cellTarget(index), value.toString());
}

QWidget* StandardsTimeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (!editor) return editor;
    if (const auto* model = qobject_cast<const StandardsModel*>(index.model())) m_targets.insert(editor, model->cellTarget(index));
    // The pointer serves only as a key here, as the editor is already being destroyed; dropping
    // the entry keeps a later widget at the same address from inheriting its target.
    connect(editor, &QObject::destroyed, this, [this, editor] { m_targets.remove(editor); });
    return editor;
}

void StandardsTimeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* standards = qobject_cast<StandardsModel*>(model);
    auto* box = qobject_cast<QLineEdit*>(editor);
    if (!standards || !box || !m_targets.contains(editor)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The index is left unused on purpose: it may by now point to another row or course than the
    // one the edit began in.
    standards->writeTime(m_targets.value(editor), box->text());
}

} // namespace kvr
