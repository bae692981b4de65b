/*
 * Turns swimmer rows into the cells of the athlete list. columns() fixes each column's caption,
 * width, alignment and text format, and data() picks the raw value for a cell and hands it to
 * shown() for display. The swimmer's key ties the parts together: m_current is compared with it
 * for the check mark, and rowOf() finds a row by it.
 */
#include "ui/athletes/AthleteListModel.h"

#include "core/app/basUtil.h"
#include "platform/text/DateOrder.h"

#include <QDate>
#include <QLocale>

namespace kvr {

const QString AthleteListModel::kMimeType = QStringLiteral("application/x-kvr-athlete");

namespace {

QString properCase(const QVariant& v) { return basUtil::ProperCaseName(v.toString()); }

// The birth date in the medium form "05-Mar-10"; no date (or the empty date) shows nothing.
QString birthText(const QVariant& v) {
    // 1 January 1900 counts as no date, so it shows blank just as a null or invalid value does.
    const QDate d = v.toDate();
    if (v.isNull() || !d.isValid() || d == QDate(1900, 1, 1)) return {};
    return kvr::dates::mediumText(d);
}

} // namespace

AthleteListModel::AthleteListModel(QObject* parent) : KeyDragRowModel(kMimeType, columns(), parent) {}

QList<GridColumn> AthleteListModel::columns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The "Birth" column is a little wider than the stored layout, so the whole date fits.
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
    resetRows(std::move(rows), [&] { m_current = current; });
}

// Only the check state of the "Active" column is reported as changed, so the rows are not reset. A
// key that no row has leaves every row unchecked.
void AthleteListModel::setCurrent(qint32 current) {
    if (current == m_current) return;
    m_current = current;
    columnsChanged(Active, Active, {Qt::CheckStateRole});
}

int AthleteListModel::rowOf(qint32 key) const {
    return rowWhere([key](const athletes::AthleteRow& a) { return a.key == key; });
}

// Alignment and the check state are answered before the role filter, since the filter lets only
// display and edit text through.
QVariant AthleteListModel::data(const QModelIndex& index, int role) const {
    const athletes::AthleteRow* row = rowAt(index);
    if (!row || index.column() >= ColumnCount) return {};
    const athletes::AthleteRow& a = *row;
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return cellAlignment(column);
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
        // A negative age means there is none to show, so the cell gets empty text instead of a
        // number.
        const int age = athletes::AgeToday(a);
        value = age < 0 ? QVariant(QString()) : QVariant(age);
        break;
    }
    case PreferredName: value = a.pref; break;
    case Id: value = a.idNo; break;
    // The column check at the top keeps this case from being reached; it only completes the switch
    // over the enum.
    case ColumnCount: break;
    }
    return shown(column, value, role);
}

} // namespace kvr
