#include "ui/athletes/AthleteListModel.h"

#include "core/app/basUtil.h"

#include <QDate>
#include <QLocale>
#include <QMimeData>

namespace kvr {

const QString AthleteListModel::kMimeType = QStringLiteral("application/x-kvr-athlete");

namespace {

QString properCase(const QVariant& v) { return basUtil::ProperCaseName(v.toString()); }

// The birth date as "Mar 05, 2010"; no date (or the empty date) shows nothing.
QString birthText(const QVariant& v) {
    const QDate d = v.toDate();
    if (v.isNull() || !d.isValid() || d == QDate(1900, 1, 1)) return {};
    return QLocale::c().toString(d, QStringLiteral("MMM dd, yyyy"));
}

} // namespace

AthleteListModel::AthleteListModel(QObject* parent) : QAbstractTableModel(parent), m_columns(columns()) {}

QList<GridColumn> AthleteListModel::columns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The "Birth" column is wider than the stored layout: the date is shown with its full year.
    return {
        GridColumn(QStringLiteral("Active"), Active, 700, centre, [](const QVariant&) { return QString(); }),
        GridColumn(QStringLiteral("Last Name"), LastName, 1544, left, properCase),
        GridColumn(QStringLiteral("First Name"), FirstName, 1200, left, properCase),
        GridColumn(QStringLiteral("Mid"), Mid, 400, centre),
        GridColumn(QStringLiteral("Gen"), Gen, 400, centre),
        GridColumn(QStringLiteral("Birth"), Birth, 1400, right, birthText),
        GridColumn(QStringLiteral("Age"), Age, 765, right),
        GridColumn(QStringLiteral("Preferred Name"), PreferredName, 1545, left),
        GridColumn(QStringLiteral("ID"), Id, 1500, left),
    };
}

void AthleteListModel::setRows(QList<athletes::AthleteRow> rows, qint32 current) {
    beginResetModel();
    m_rows = std::move(rows);
    m_current = current;
    endResetModel();
}

void AthleteListModel::setCurrent(qint32 current) {
    if (current == m_current) return;
    m_current = current;
    if (!m_rows.isEmpty()) emit dataChanged(index(0, Active), index(int(m_rows.size()) - 1, Active), {Qt::CheckStateRole});
}

int AthleteListModel::rowOf(qint32 key) const {
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].key == key) return r;
    return -1;
}

int AthleteListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int AthleteListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant AthleteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount) return {};
    const athletes::AthleteRow& a = m_rows[index.row()];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[column].alignment);
    if (column == Active && role == Qt::CheckStateRole) return a.key == m_current ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    QVariant value;
    switch (Column(column)) {
    case Active: value = a.key == m_current; break;
    case LastName: value = a.last; break;
    case FirstName: value = a.first; break;
    case Mid: value = a.initial; break;
    case Gen: value = a.sex; break;
    case Birth: value = a.birth; break;
    case Age: {
        const int age = athletes::AgeToday(a);
        value = age < 0 ? QVariant(QString()) : QVariant(age);
        break;
    }
    case PreferredName: value = a.pref; break;
    case Id: value = a.idNo; break;
    case ColumnCount: break;
    }
    if (role == Qt::EditRole || !m_columns[column].format) return value;
    return m_columns[column].format(value);
}

QVariant AthleteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[section].alignment);
    return {};
}

Qt::ItemFlags AthleteListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList AthleteListModel::mimeTypes() const { return {kMimeType}; }

QMimeData* AthleteListModel::mimeData(const QModelIndexList& indexes) const {
    for (const QModelIndex& i : indexes) {
        if (!i.isValid() || i.row() >= m_rows.size()) continue;
        auto* data = new QMimeData;
        data->setData(kMimeType, QByteArray::number(m_rows[i.row()].key));
        return data;
    }
    return nullptr;
}

qint32 AthleteListModel::draggedKey(const QMimeData* data) {
    if (!data || !data->hasFormat(kMimeType)) return 0;
    bool ok = false;
    const qint32 key = data->data(kMimeType).toInt(&ok);
    return ok ? key : 0;
}

bool AthleteListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const {
    return draggedKey(data) != 0;
}

bool AthleteListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) {
    const qint32 key = draggedKey(data);
    if (key == 0) return false;
    // Dropped on a row, or between rows; below the last row there is no target.
    int target = parent.isValid() ? parent.row() : row;
    if (target >= m_rows.size()) target = -1;
    emit dropped(key, target);
    // Nothing moves: the source row stays as it is.
    return false;
}

} // namespace kvr
