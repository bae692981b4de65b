/*
 * Fills the user filter, the workout list and the lines grid, and keeps them in step. The filter
 * sets m_currentGroup, SetWorkouts lists that group's workouts in the chosen order, and the
 * current list row decides m_currentWkPtr and the lines shown. Lines are loaded before their grid
 * is configured, because the columns depend on the course that the load sets. Rows of m_lines
 * count from 1 and end with a row that is not a workout line, while the views count from 0;
 * currentLineRow and setCurrentLineRow convert between the two.
 */
#include "ui/workouts/frmWorkout.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "ui/workouts/WorkoutGrids.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"
#include "platform/text/DateOrder.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>

// What the planner shows: the user filter, the workout list and the lines of the current workout.
namespace kvr {

// Refills the filter and settles m_currentGroup, where "0" means all users. With first set, the
// group is chosen afresh from the swimmer; otherwise the present choice is kept if it is still
// listed.
void frmWorkout::loadUsers(bool first) {
    const QString swimmerName = m_ws.swimmer().name;
    basDKUtil::gLoadDKUsers(m_ws.database(), m_ws.session(), 5, m_userList);
    const int users = m_userList.isEmpty() ? 0 : m_userList.count(XArray::Rows);
    const int top = users > 0 ? m_userList.lowerBound(XArray::Rows) : 0;
    // A filter that is none of the listed choices any more (the first swimmer of a new database,
    // a swimmer deleted) is chosen again as a fresh window's first load chooses it.
    if (!first && users > 0) {
        // "0" counts as listed only with more than one user, because the All Users entry is not
        // offered otherwise.
        bool listed = users > 1 && m_currentGroup == QLatin1String("0");
        for (int r = top; r <= m_userList.upperBound(XArray::Rows) && !listed; ++r)
            listed = m_userList.value(r, 1).toString() == m_currentGroup;
        if (!listed) {
            m_athlete = m_ws.currentSwimmer();
            first = true;
        }
    }
    // Clearing and refilling the box changes its current entry, which must not pass for a choice
    // by the user.
    const QSignalBlocker quiet(cboUser);
    cboUser->clear();
    if (users <= 1) {
        cboUser->hide();
        LblUser->hide();
        if (first) m_currentGroup = QString::number(m_athlete);
        return;
    }
    cboUser->show();
    LblUser->show();
    if (first) m_currentGroup = QStringLiteral("0");
    cboUser->addItem(QStringLiteral("All Users"));
    int shown = 0;
    for (int r = m_userList.lowerBound(XArray::Rows); r <= m_userList.upperBound(XArray::Rows); ++r) {
        const QString name = m_userList.value(r, 2).toString();
        const QString code = m_userList.value(r, 1).toString();
        cboUser->addItem(name);
        if (first && name.trimmed().toUpper() == swimmerName.trimmed().toUpper()) m_currentGroup = code;
        // The index of the entry just added. All Users holds index 0, so the first user gets 1.
        if (!first && code == m_currentGroup) shown = cboUser->count() - 1;
    }
    if (first) {
        const int at = cboUser->findText(swimmerName);
        shown = m_currentGroup == QLatin1String("0") || at < 0 ? 0 : at;
    }
    cboUser->setCurrentIndex(shown);
}

// Reads the list anew and makes sure a listed workout is current. Callers change m_currentGroup or
// m_sort first.
void frmWorkout::SetWorkouts() {
    basErrors::guarded(
        QStringLiteral("frmWorkout.SetWorkouts"),
        [this] {
            // Replacing the rows can change the grid's current row. While the flag is set
            // workoutRowChanged ignores this, so m_currentWkPtr survives to be looked up again
            // below. The failure callback clears the flag too, or later row changes would be
            // ignored as well.
            m_requerying = true;
            m_listModel->setRows(workouts::ListWorkouts(m_ws.database(), m_currentGroup, m_sort.orderClause));
            m_requerying = false;
            LayOutWorkoutGrid(TDBGridWorkouts, WorkoutListModel::columns());
            m_lastWkNum = workouts::HighestWorkoutNumber(m_ws.database());
            return true;
        },
        [this] {
            m_requerying = false;
            return false;
        });
    if (m_listModel->rowCount() == 0) {
        // No workout: neither heading nor lines of one shown before.
        m_currentWkPtr = 0;
        ResetWkLines();
        m_linesCaption->clear();
        return;
    }
    // A listed workout is always the current one: the one that was, else the first.
    if (m_currentWkPtr < 1 || !findWorkout(m_currentWkPtr)) selectWorkout(0);
}

// Not a mere lookup: a workout that is found is also selected, which reloads its lines.
bool frmWorkout::findWorkout(qint32 wkPtr) {
    const int row = m_listModel->rowOf(wkPtr);
    if (row < 0) return false;
    selectWorkout(row);
    return true;
}

void frmWorkout::selectWorkout(int listRow) {
    const QModelIndex index = m_listModel->index(listRow, 0);
    // The list's rows may have just been read anew: laid out now, so that the row can be scrolled to.
    TDBGridWorkouts->doItemsLayout();
    // Setting an index that is already current reports no change, so the lines are loaded by a
    // direct call. This happens when another workout has moved into the same row.
    if (TDBGridWorkouts->currentIndex().row() == listRow)
        workoutRowChanged();
    else
        TDBGridWorkouts->setCurrentIndex(index);
    TDBGridWorkouts->scrollTo(index);
}

void frmWorkout::workoutRowChanged() {
    if (m_requerying) return;
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        m_currentWkPtr = 0;
        return;
    }
    m_currentWkPtr = m_listModel->rows().at(row).wkPtr;
    // LoadWorkoutLines restores the row it finds selected, so the row left from the previous
    // workout is dropped first. The second call below brings back row 1 if the load moved on.
    setCurrentLineRow(1);
    basErrors::guarded(
        QStringLiteral("frmWorkout.TDBGridWorkouts_RowColChange"),
        [this] {
            LoadWorkoutLines();
            return true;
        },
        [] { return false; });
    ConfigWkLinesGrid();
    setCurrentLineRow(1);
}

// A click that leaves the sorting as it was reads nothing. Otherwise the list is read in the new
// order and the same workout stays current.
void frmWorkout::headerClicked(int column) {
    if (!m_sort.headingClick(column)) return;
    m_listModel->setSortColumn(m_sort.sortColumn);
    SetWorkouts();
}

// Names are compared without regard to case or outer spaces. If several users match, the last one
// counts; if none does, the group stays as it was.
void frmWorkout::userChosen(const QString& name) {
    if (name == QLatin1String("All Users")) {
        m_currentGroup = QStringLiteral("0");
    } else if (!m_userList.isEmpty()) {
        for (int r = m_userList.lowerBound(XArray::Rows); r <= m_userList.upperBound(XArray::Rows); ++r)
            if (m_userList.value(r, 2).toString().trimmed().toUpper() == name.trimmed().toUpper())
                m_currentGroup = m_userList.value(r, 1).toString();
    }
    SetWorkouts();
}

// With no current row in the view, row 1 is assumed, so callers get a number of at least 1.
int frmWorkout::currentLineRow() const {
    const int row = TDBGridWkLines->currentIndex().row();
    return row < 0 ? 1 : row + 1;
}

void frmWorkout::setCurrentLineRow(int row) {
    TDBGridWkLines->setCurrentIndex(m_linesModel->index(row - 1, 0));
}

// The closing row is not counted: 4 rows mean 3 lines. The single placeholder row numbered 0 gives
// 0.
int frmWorkout::lineCount() const {
    const int rows = m_lines.count(XArray::Rows);
    return lineText(rows, 0) == QLatin1String("0") && rows == 1 ? 0 : rows - 1;
}

// Reads the current workout's lines into m_lines, stores changed totals and restores the
// selection. lineOperation calls it inside its transaction, so the totals are committed with the
// line change.
void frmWorkout::LoadWorkoutLines() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (row < 0 || row >= m_listModel->rowCount()) return;
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    m_course = w.course;
    // Taken before the model is reloaded, since the reload may lose the selection.
    const int wasRow = currentLineRow();
    m_lines.redim(1, 1, 0, basDKUtil::LineCol::Last);
    for (int c = 0; c <= basDKUtil::LineCol::Last; ++c)
        m_lines.setValue(1, c, QStringLiteral(" "));
    // Line number 0 marks the placeholder row, which EditWorkoutLine and lineCount take for a
    // workout without lines.
    m_lines.setValue(1, 0, QStringLiteral("0"));
    m_lines.setValue(1, 4, QStringLiteral("No details"));
    m_lines.setValue(1, 2, basDKUtil::FormatClockTime(w.startTime));
    int rowCount = 0;
    basDKUtil::gGetWorkoutLines(m_ws.database(), m_lines, true, w.wkPtr, m_stress, m_distance, rowCount,
                                m_paceDistance, m_course, w.restPeriod, true, w.startTime, m_ws.session());
    // The list row is read again only when the totals were stored, so the list and the lines show
    // the same figures.
    if (rowCount != 0 && workouts::StoreWorkoutTotals(m_ws.database(), w, m_stress, m_distance))
        m_listModel->replaceRow(row, workouts::ReadWorkout(m_ws.database(), w.wkPtr));
    m_linesModel->reload();
    const int rows = m_lines.count(XArray::Rows);
    int now = wasRow;
    // After an insert at row 3 that gives 5 rows, the selection moves to 4, the line selected
    // before. It never passes the last row, and a row that no longer exists falls back to 1. The
    // flag is then cleared, so it serves one load.
    if (now > rows) now = 1;
    else if (m_advanceRow && now < rows) ++now;
    m_advanceRow = false;
    setCurrentLineRow(now);
}

void frmWorkout::ConfigWkLinesGrid() {
    const Session& s = m_ws.session();
    const int row = TDBGridWorkouts->currentIndex().row();
    if (row >= 0 && row < m_listModel->rowCount()) {
        const workouts::WorkoutRow& w = m_listModel->rows().at(row);
        const QDate date = w.wkDate.isValid() ? w.wkDate : QDate::currentDate();
        m_linesCaption->setText(QStringLiteral("Wk #%1 - %2 %3")
                                    .arg(w.wkNum)
                                    .arg(kvr::dates::weekdayText(date), kvr::dates::numericText(date)));
    }
    const QList<GridColumn> columns = WorkoutLinesModel::lineColumns(m_course, m_paceDistance);
    // New columns may reset the selection, so the row is kept and set again.
    const int current = currentLineRow();
    m_linesModel->setColumns(columns);
    setCurrentLineRow(current);
    // A note (a line with neither reps nor distance) runs on over the empty columns after its text:
    // a long one shows whole without widening the Set Description column of every line.
    TDBGridWkLines->clearSpans();
    const int rows = m_lines.count(XArray::Rows);
    using namespace basDKUtil::LineCol;
    // The loop leaves out the closing row, and the test for a line number above 0 leaves out the
    // placeholder. Row r of m_lines is row r - 1 of the view.
    for (int r = 1; r < rows; ++r)
        if (lineText(r, Line).toInt() > 0 && basDKUtil::SliceValue(lineText(r, Reps)) == 0 &&
            basDKUtil::SliceValue(lineText(r, Dist)) == 0)
            TDBGridWkLines->setSpan(r - 1, WorkoutLinesModel::Text, 1,
                                    WorkoutLinesModel::ColumnCount - WorkoutLinesModel::Text);
    LayOutWorkoutGrid(TDBGridWkLines, columns);
    TDBGridWkLines->setColumnHidden(WorkoutLinesModel::Energy, s.gDisableEnergyColumn);
    // One setting governs both the set type and the stroke column.
    TDBGridWkLines->setColumnHidden(WorkoutLinesModel::SetType, s.gDisableStrokeColumn);
    TDBGridWkLines->setColumnHidden(WorkoutLinesModel::Stroke, s.gDisableStrokeColumn);
}

void frmWorkout::RefreshWkLines() {
    if (m_listModel->rowCount() == 0) return;
    // Loading selects a row, which can scroll the grid, so the scroll position is saved here and
    // put back last.
    const int scroll = TDBGridWkLines->verticalScrollBar()->value();
    LoadWorkoutLines();
    ConfigWkLinesGrid();
    TDBGridWkLines->verticalScrollBar()->setValue(scroll);
}

// Shows the same placeholder as a workout without lines, but without a start time and without
// reading the database.
void frmWorkout::ResetWkLines() {
    m_lines.redim(1, 1, 0, basDKUtil::LineCol::Last);
    for (int c = 0; c <= basDKUtil::LineCol::Last; ++c)
        m_lines.setValue(1, c, QStringLiteral(" "));
    m_lines.setValue(1, 0, QStringLiteral("0"));
    m_lines.setValue(1, 4, QStringLiteral("No details"));
    m_linesModel->reload();
    setCurrentLineRow(1);
}

} // namespace kvr
