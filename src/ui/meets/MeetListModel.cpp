#include "ui/meets/MeetListModel.h"

#include <QBrush>
#include <QColor>
#include <QLocale>
#include <QMimeData>

namespace kvr {

const QString MeetListModel::kMimeType = QStringLiteral("application/x-kvr-meet");

MeetListModel::MeetListModel(QObject* parent) : QAbstractTableModel(parent), m_columns(columns()) {}

QString MeetListModel::mediumDate(const QVariant& value) {
    const QDate d = value.toDate();
    if (value.isNull() || !d.isValid() || d == QDate(1900, 1, 1)) return {};
    return QLocale::c().toString(d, QStringLiteral("dd-MMM-yy"));
}

QList<GridColumn> MeetListModel::columns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    // "Course" and the dates after the start date are a little wider than the stored layout, so
    // that the heading and the medium dates show whole in the program's font.
    return {
        GridColumn(QStringLiteral("Meet Name"), MName, 2940, left),
        GridColumn(QStringLiteral("Start\nDate"), Start, 1050, centre, mediumDate),
        GridColumn(QStringLiteral("Course"), Course, 720, centre),
        GridColumn(QStringLiteral("Type"), Type, 480, centre),
        GridColumn(QStringLiteral("End\nDate"), End, 1050, centre, mediumDate),
        GridColumn(QStringLiteral("AgeUp\nDate"), AgeUp, 1050, centre, mediumDate),
        GridColumn(QStringLiteral("Since\nDate"), Since, 1050, centre, mediumDate),
        GridColumn(QStringLiteral("Location"), Location, 2000, left),
    };
}

void MeetListModel::setRows(QList<meets::MeetRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int MeetListModel::rowOf(qint32 meet) const {
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].Meet == meet) return r;
    return -1;
}

void MeetListModel::setSortedColumn(int column) {
    const int old = m_sorted;
    m_sorted = column;
    emit headerDataChanged(Qt::Horizontal, std::min(old, column), std::max(old, column));
}

int MeetListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int MeetListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant MeetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount) return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[column].alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const meets::MeetRow& m = m_rows[index.row()];
    QVariant value;
    switch (Column(column)) {
    case MName: value = m.MName; break;
    case Start: value = m.Start; break;
    case Course: value = m.Course; break;
    case Type: value = m.Type; break;
    case End: value = m.End; break;
    case AgeUp: value = m.AgeUp; break;
    case Since: value = m.Since; break;
    case Location: value = m.Location; break;
    case ColumnCount: break;
    }
    if (role == Qt::EditRole || !m_columns[column].format) return value;
    return m_columns[column].format(value);
}

QVariant MeetListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role == Qt::BackgroundRole && section == m_sorted) return QBrush(QColor(Qt::yellow));
    return {};
}

Qt::ItemFlags MeetListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList MeetListModel::mimeTypes() const { return {kMimeType}; }

QMimeData* MeetListModel::mimeData(const QModelIndexList& indexes) const {
    for (const QModelIndex& i : indexes) {
        if (!i.isValid() || i.row() >= m_rows.size()) continue;
        auto* data = new QMimeData;
        data->setData(kMimeType, QByteArray::number(m_rows[i.row()].Meet));
        data->setText(meets::dragMeetText(m_rows[i.row()]));
        return data;
    }
    return nullptr;
}

qint32 MeetListModel::draggedKey(const QMimeData* data) {
    if (!data || !data->hasFormat(kMimeType)) return 0;
    bool ok = false;
    const qint32 key = data->data(kMimeType).toInt(&ok);
    return ok ? key : 0;
}

bool MeetListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const {
    return draggedKey(data) != 0;
}

bool MeetListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) {
    const qint32 key = draggedKey(data);
    if (key == 0) return false;
    int target = parent.isValid() ? parent.row() : row;
    if (target >= m_rows.size()) target = -1;
    emit dropped(key, target);
    return false;
}

} // namespace kvr
