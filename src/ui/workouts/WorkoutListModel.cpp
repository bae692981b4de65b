/*
 * Holds the planner's workout rows and turns each into the texts the list shows. The base model
 * keeps the rows and the marked heading; text formats a cell on demand, and data returns it for
 * display. After an edit, rowOf finds a workout's row and replaceRow swaps in the new values
 * without resetting the list.
 */
#include "ui/workouts/WorkoutListModel.h"

#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

namespace kvr {

namespace {
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
} // namespace

// The session is held by reference and must outlive the model; it is read whenever a user name is
// shown.
WorkoutListModel::WorkoutListModel(const Session& s, QObject* parent) : RowTableModel(columns(), parent), m_session(s) {
    m_marked = Date;
}

QList<GridColumn> WorkoutListModel::columns() {
    QList<GridColumn> c = {
        {QStringLiteral("Wk #"), Num, 650, kCentre},
        {QStringLiteral("Date"), Date, 1500, kLeft},
        {QStringLiteral("Start Time"), Start, 1000, kCentre},
        {QStringLiteral("User Name"), User, 2500, kLeft},
        {QString(), Hidden, 0, kCentre},
        {QStringLiteral("Distance"), Distance, 1000, kCentre},
        {QStringLiteral("Rest"), Rest, 700, kCentre},
        {QStringLiteral("Stress"), Stress, 700, kCentre},
        {QString(), Spacer, 100, kLeft},
    };
    // The entries above must stay in the order of Column, or this would centre another heading.
    c[Date].headingAlignment = kCentre;
    return c;
}

int WorkoutListModel::rowOf(qint32 wkPtr) const {
    // Matches on wkPtr, not on the number shown in the first column.
    return rowWhere([wkPtr](const workouts::WorkoutRow& w) { return w.wkPtr == wkPtr; });
}

void WorkoutListModel::replaceRow(int row, const workouts::WorkoutRow& value) {
    // The -1 that rowOf gives for an unlisted workout is ignored here, so its result can be passed
    // straight in.
    if (row < 0 || row >= m_rows.size()) return;
    m_rows[row] = value;
    // The signal spans the full row, as a changed workout can alter several cells.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QString WorkoutListModel::text(int row, int column) const {
    if (row < 0 || row >= m_rows.size()) return {};
    const workouts::WorkoutRow& w = m_rows.at(row);
    switch (column) {
    case Num: return QString::number(w.wkNum);
    // A workout without a valid date shows today's date; the stored row is not changed.
    case Date: return kvr::dates::listText(w.wkDate.isValid() ? w.wkDate : QDate::currentDate());
    case Start: return basDKUtil::FormatClockTime(w.startTime);
    case User: return basDKUtil::DKUserName(m_session, w.groupAbbr.toUpper(), 5);
    // The course follows the distance without a space.
    case Distance: return basDKUtil::FormatThousands(w.totYards) + w.course;
    case Rest: return basDKUtil::FormatInterval(w.restPeriod);
    case Stress: return QString::number(w.totStress);
    // Hidden and Spacer have no text.
    default: return {};
    }
}

QVariant WorkoutListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return cellAlignment(index.column());
    return {};
}

} // namespace kvr
