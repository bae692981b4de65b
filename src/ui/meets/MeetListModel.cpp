/*
 * Supplies the cells, headings and widths of the meets list. columns() is the one table of the
 * layout, and data() picks the raw field of a meet and hands it to the base class to be shown in
 * that column's format.
 */
#include "ui/meets/MeetListModel.h"
#include "ui/widgets/MediumDate.h"

#include <QLocale>

namespace kvr {

const QString MeetListModel::kMimeType = QStringLiteral("application/x-kvr-meet");

// columns() is static, so it can be called here before the base class exists. Mark 0 is the Meet
// Name column.
MeetListModel::MeetListModel(QObject* parent) : KeyDragRowModel(kMimeType, columns(), parent) { m_marked = 0; }

// The entries stand in the order of the Column enum, because data() turns a view column straight
// into a Column value. A width of 1050 twips is 70 pixels at 96 dpi (1050 * 96 / 1440).
QList<GridColumn> MeetListModel::columns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    // "Course" and the dates after the start date are a little wider than the stored layout, so
    // that the heading and the medium dates show whole in the program's font.
    QList<GridColumn> c = {
        GridColumn(QStringLiteral("Meet Name"), MName, 2940, left),
        GridColumn(QStringLiteral("Start\nDate"), Start, 1050, centre, mediumDate),
        GridColumn(QStringLiteral("Course"), Course, 720, centre),
        GridColumn(QStringLiteral("Type"), Type, 480, centre),
        GridColumn(QStringLiteral("End\nDate"), End, 1050, centre, mediumDate),
        GridColumn(QStringLiteral("AgeUp\nDate"), AgeUp, 1050, centre, mediumDate),
        GridColumn(QStringLiteral("Since\nDate"), Since, 1050, centre, mediumDate),
        GridColumn(QStringLiteral("Location"), Location, 2000, left),
    };
    // Every heading is centred, whatever its cells.
    for (GridColumn& column : c) column.headingAlignment = Qt::AlignCenter;
    return c;
}

// Searches by the meet's key, as its row number changes with the sort order.
int MeetListModel::rowOf(qint32 meet) const {
    return rowWhere([meet](const meets::MeetRow& m) { return m.Meet == meet; });
}

QVariant MeetListModel::data(const QModelIndex& index, int role) const {
    const meets::MeetRow* row = rowAt(index);
    // The column test keeps the cast to Column below within the enum.
    if (!row || index.column() >= ColumnCount) return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return cellAlignment(column);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const meets::MeetRow& m = *row;
    QVariant value;
    // There is no default, so a compiler can warn when a new column has no case here.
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
    // The raw value goes in with the role; the date columns have mediumDate as their format in the
    // table above.
    return shown(column, value, role);
}

} // namespace kvr
