#include "ui/standards/StandardsModel.h"

#include "core/app/basUtil.h"
#include "core/standards/StandardsBrowser.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"

#include <QColor>

namespace kvr {

using namespace standards;

StandardsModel::StandardsModel(QObject* parent) : QAbstractTableModel(parent) {}

void StandardsModel::setTable(db::Database* db, const QString& table) {
    m_db = db ? db->weak_from_this() : std::weak_ptr<db::Database>();
    m_table = table;
}

void StandardsModel::setRows(const QList<StandardRow>& rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void StandardsModel::setCourse(int courseEntry, const std::array<QString, kDesignators>& codes) {
    m_course = courseEntry;
    m_codes = codes;
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
    if (!m_rows.isEmpty()) emit dataChanged(index(0, FirstFaster), index(rowCount() - 1, Filler - 1));
}

void StandardsModel::setSortColumn(int column) {
    m_sortColumn = column;
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

int StandardsModel::rowOfKey(qint32 key) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).std == key) return static_cast<int>(i);
    return -1;
}

int StandardsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(m_rows.size()); }
int StandardsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

int StandardsModel::widthTwips(int column) {
    static const int keys[] = {375, 600, 500, 705, 645, 330};
    if (column >= 0 && column < FirstFaster) return keys[column];
    return column == Filler ? 45 : 1000;
}

QVariant StandardsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const StandardRow& r = m_rows.at(index.row());
    const int c = index.column();
    int slot = 0;
    bool faster = false;
    const bool isTime = timeColumnSlot(c, m_course, slot, faster);
    if (role == Qt::TextAlignmentRole) {
        if (c == Gen || c == IR) return int(Qt::AlignCenter);
        if (c == Stroke) return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (isTime) {
        const qint32 t = faster ? r.faster.at(slot) : r.slower.at(slot);
        return role == Qt::EditRole ? timeCellText(t).trimmed() : timeCellText(t);
    }
    static const char* strokes[] = {"", "Free", "Back", "Breast", "Fly", "IM", "", ""};
    switch (c) {
    case Gen: return r.sex;
    case LowAge: return r.loAge == 0 ? QStringLiteral("Under") : QString::number(r.loAge);
    case HighAge: return r.hiAge == 99 ? QStringLiteral("Over") : QString::number(r.hiAge);
    case Distance: return r.distance;
    case Stroke: return r.stroke >= 1 && r.stroke <= 7 ? QString::fromLatin1(strokes[r.stroke]) : QString::number(r.stroke);
    case IR: return r.kind;
    default: return {};
    }
}

QVariant StandardsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::BackgroundRole && section == m_sortColumn) return QColor(Qt::yellow);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    switch (section) {
    case Gen: return QStringLiteral("Gen");
    case LowAge: return QStringLiteral("Low\nAge");
    case HighAge: return QStringLiteral("High\nAge");
    case Distance: return QStringLiteral("Distance");
    case Stroke: return QStringLiteral("Stroke");
    case IR: return QStringLiteral("I/R");
    case Filler: return QString();
    default: return timeColumnHeader(section, m_course, m_codes);
    }
}

Qt::ItemFlags StandardsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() >= FirstFaster && index.column() < Filler) f |= Qt::ItemIsEditable;
    return f;
}

bool StandardsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const std::shared_ptr<db::Database> db = m_db.lock();
    if (role != Qt::EditRole || !index.isValid() || !db || !db->isOpen()) return false;
    int slot = 0;
    bool faster = false;
    if (!timeColumnSlot(index.column(), m_course, slot, faster)) return false;
    StandardRow& r = m_rows[index.row()];
    try {
        QString text = value.toString();
        const qint32 score = basUtil::TimeToScore(text);
        setStandardTime(*db, m_table, r.std, faster, slot, score);
        (faster ? r.faster : r.slower)[slot] = score > 0 ? score : 0;
    } catch (const std::exception&) {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

} // namespace kvr
