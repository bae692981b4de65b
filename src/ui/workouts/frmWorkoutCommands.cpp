/*
 * Commands that act on one workout take the current row of the grid, stop when there is none, and
 * hand that row's values to a modal dialog or a database call. After a change to the data,
 * SetWorkouts reloads the list; Delete instead takes the row out of the list in memory.
 * m_currentWkPtr holds the key of the workout that should be current and is set before the reload.
 * Database work runs through basErrors::guarded, whose last argument supplies the result after a
 * failure. The start parameters held in members feed Add and are replaced by takeStartParameters.
 */
#include "ui/workouts/frmWorkout.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/AnalysisTable.h"
#include "core/workouts/editor/WorkoutList.h"
#include "core/workouts/engine/WorkoutCodeLists.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmDKSearch.h"
#include "ui/workouts/frmWorkoutAddEdit.h"
#include "ui/workouts/frmWorkoutAnalysis.h"
#include "ui/workouts/frmWorkoutImportWorkouts.h"
#include "ui/workouts/frmWorkoutNotes.h"
#include "ui/workouts/frmWorkoutRptLogBook.h"
#include "ui/workouts/frmWorkoutSaveAs.h"
#include "ui/workouts/frmWorkoutSetupEnergy.h"
#include "ui/workouts/frmWorkoutSetupStokeCat.h"
#include "ui/workouts/frmWorkoutStartParam.h"
#include "platform/text/DateOrder.h"

#include <QLocale>
#include <QTableView>

// The planner's commands on whole workouts: add, edit, delete, Save As, find, notes, analysis,
// print, import and the setups.
namespace kvr {

// The dialog opens in mode "A" with key 0, as no row exists yet; its other fields are filled from
// the start parameters and the current group. With 41 as the last number, 42 is offered.
void frmWorkout::Add() {
    frmWorkoutAddEdit dialog(m_ws, this);
    dialog.AddWkOut = QStringLiteral("A");
    dialog.WkPtr = 0;
    dialog.WkNum = m_lastWkNum + 1;
    dialog.WkDate = QDate::currentDate();
    dialog.GroupAbbr = m_currentGroup;
    dialog.WkStartTime = m_defStartTime;
    dialog.WkRestPer = m_defRestPeriod;
    dialog.WkYards = m_defYards;
    dialog.exec();
    if (!dialog.Accept()) return;
    // The new key is set before the reload, so that SetWorkouts runs with the added workout as the
    // current one.
    m_currentWkPtr = dialog.WkPtrNew();
    SetWorkouts();
}

// The log book is opened by workout number, not by the row key that the other commands use. An
// empty list or no current row ends with a message.
void frmWorkout::PrintWorkout() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        MsgBox(QStringLiteral("Nothing to print."));
        return;
    }
    frmWorkoutRptLogBook::showLogBook(m_ws, this, m_listModel->rows().at(row).wkNum);
}

// The same dialog as in Add, here in mode "E" with the row's own key, number and values. The group
// is still the planner's current one, not a value of the row.
void frmWorkout::Edit() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        MsgBox(QStringLiteral("Nothing to edit; click Add."));
        return;
    }
    // A copy, because the key is needed again after the dialog has closed.
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    frmWorkoutAddEdit dialog(m_ws, this);
    dialog.AddWkOut = QStringLiteral("E");
    dialog.WkPtr = w.wkPtr;
    dialog.WkNum = w.wkNum;
    // A row without a valid date is offered with today's date, which is stored if the user
    // confirms.
    dialog.WkDate = w.wkDate.isValid() ? w.wkDate : QDate::currentDate();
    dialog.GroupAbbr = m_currentGroup;
    dialog.WkStartTime = basDKUtil::FormatClockTime(w.startTime).trimmed();
    // The dialog gets an interval padded to five characters: a text such as "1:30" becomes
    // "01:30".
    dialog.WkRestPer = basDKUtil::FormatInterval(w.restPeriod).rightJustified(5, QLatin1Char('0'));
    dialog.WkYards = w.course == QLatin1String("Y");
    dialog.exec();
    if (!dialog.Accept()) return;
    m_currentWkPtr = w.wkPtr;
    SetWorkouts();
}

// The database row goes first. Only when that succeeds is the row taken out of the model, so a
// failure leaves the list as it was.
void frmWorkout::Delete() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        MsgBox(QStringLiteral("Nothing to delete."));
        return;
    }
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    const QDate date = w.wkDate.isValid() ? w.wkDate : QDate::currentDate();
    const QString question = QStringLiteral("Delete Workout #%1 dated %2 ?")
                                 .arg(w.wkNum)
                                 .arg(kvr::dates::numericText(date));
    // No is the default button, so a stray Enter deletes nothing.
    if (MsgBox(question, mb::YesNo | mb::DefaultButton2) != MsgResult::Yes) return;
    const bool deleted = basErrors::guarded(
        QStringLiteral("frmWorkout.mnuDelete_Click"),
        [&] {
            workouts::DeleteWorkout(m_ws.database(), w.wkPtr);
            return true;
        },
        [] { return false; });
    if (!deleted) return;
    QList<workouts::WorkoutRow> rows = m_listModel->rows();
    rows.removeAt(row);
    // The flag is up only while the model swaps its rows, and is down again before a row is
    // selected below.
    m_requerying = true;
    m_listModel->setRows(rows);
    m_requerying = false;
    // With no workout left there is no row to select, so the current key and the lines are cleared
    // by hand.
    if (rows.isEmpty()) {
        m_currentWkPtr = 0;
        ResetWkLines();
        return;
    }
    // The row index stays, which puts the next workout under the cursor. Deleting index 4 of five
    // rows leaves four, and min(4, 3) selects index 3, the new last one.
    selectWorkout(std::min<int>(row, int(rows.size()) - 1));
}

// Two dialogs come first: one asks about the date, the other creates the new header in mode "S".
// Only then are the lines copied from the old key to the new one. Cancelling either dialog leaves
// the database without a copy.
void frmWorkout::SaveWorkoutAs() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) {
        MsgBox(QStringLiteral("At least one workout must exist in order to use Save As."));
        return;
    }
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    // Group "0" is replaced by the athlete's number, so the copy gets that as its owner; any other
    // group is used as it stands.
    const QString owner = m_currentGroup == QLatin1String("0") ? QString::number(m_athlete) : m_currentGroup;
    frmWorkoutSaveAs ask(this);
    ask.WorkoutNumber = w.wkNum;
    ask.exec();
    if (!ask.Accept()) return;
    // The condition is the whole "or": today's date is taken when the user asked for it or when
    // the source has no valid date.
    const QDate date = ask.TodaysDate() || !w.wkDate.isValid() ? QDate::currentDate() : w.wkDate;
    frmWorkoutAddEdit dialog(m_ws, this);
    dialog.AddWkOut = QStringLiteral("S");
    dialog.WkPtr = 0;
    dialog.WkDate = date;
    dialog.GroupAbbr = owner;
    dialog.WkStartTime = basDKUtil::FormatClockTime(w.startTime).trimmed();
    dialog.WkRestPer = basDKUtil::FormatInterval(w.restPeriod).rightJustified(5, QLatin1Char('0'));
    dialog.WkYards = w.course == QLatin1String("Y");
    // The number comes from the database at this moment, not from m_lastWkNum as in Add. If the
    // highest is 120, the copy is offered 121.
    dialog.WkNum = workouts::HighestWorkoutNumber(m_ws.database()) + 1;
    dialog.exec();
    if (!dialog.Accept()) return;
    const qint32 copy = dialog.WkPtrNew();
    // The lines are copied in one statement; when that fails the new header goes too, so no
    // half-made copy is left.
    const bool copied = basErrors::guarded(
        QStringLiteral("frmWorkout.SaveWorkoutAs"),
        [&] {
            db::Transaction tx(m_ws.database());
            workouts::CopyWorkoutLines(m_ws.database(), w.wkPtr, copy);
            tx.commit();
            return true;
        },
        [&] {
            // An exception from this clean-up is swallowed, so that the handler still returns
            // false and the list is still reloaded.
            try {
                workouts::DeleteWorkout(m_ws.database(), copy);
            } catch (...) {
            }
            return false;
        });
    // Notes follow only after the lines have been committed, and go through the session, outside
    // that transaction. After a failure m_currentWkPtr keeps its former value, but the reload runs
    // in both cases.
    if (copied) {
        workouts::CopyWorkoutNotes(m_ws.session(), w.wkPtr, copy);
        m_currentWkPtr = copy;
    }
    SetWorkouts();
}

void frmWorkout::ShowWorkoutNotes() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) return;
    const workouts::WorkoutRow& w = m_listModel->rows().at(row);
    frmWorkoutNotes notes(m_ws, this);
    notes.WkPtr = w.wkPtr;
    notes.CaptionText = QStringLiteral("Notes for Workout #%1").arg(w.wkNum);
    notes.Daily = true;
    notes.exec();
}

// The search follows the sort: by date when column 1 is sorted, by number when column 0 is. With
// another sort column nothing is asked and the selection stays.
void frmWorkout::Find() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) return;
    const workouts::WorkoutRow w = m_listModel->rows().at(row);
    int found = -1;
    if (m_sort.sortColumn == 1) {
        frmDKSearch search(this);
        search.WkDate = w.wkDate.isValid() ? w.wkDate : QDate::currentDate();
        search.exec();
        if (!search.Accept()) return;
        // The search gets the sort direction of the same column along with the rows in their shown
        // order.
        found = workouts::FindWorkoutByDate(m_listModel->rows(), search.NewWkDate(), m_sort.ascending[1]);
    } else if (m_sort.sortColumn == 0) {
        // The answer is read as a whole number; anything else ends the search.
        const auto answer = prompt().inputBox(QStringLiteral("Enter a Workout Number to look for: "), kAppTitle, {});
        // A cancelled box counts as an empty text; a result of 0 means that there is no number to
        // look for.
        const qint32 number = workouts::ParseWorkoutNumber(answer.value_or(QString()));
        if (number == 0) return;
        found = workouts::FindWorkoutByNumber(m_listModel->rows(), number, m_sort.ascending[0]);
    }
    // A negative index means not found, and the current row is kept.
    if (found >= 0) selectWorkout(found);
}

// Copies the session's start parameters into the members that later commands use as defaults. The
// pace distance is taken from baseInterval.
void frmWorkout::takeStartParameters() {
    basDKUtil::StartParameters p;
    basDKUtil::gSetStartParmeters(m_ws.session(), p);
    m_defStartTime = p.startTime;
    m_defRestPeriod = p.restPeriod;
    m_defYards = p.yards;
    m_paceDistance = p.baseInterval;
    m_defReps = p.setReps;
    m_defDist = p.setDistance;
    m_defInterval = p.setInterval;
    m_defCirReps = p.circuitReps;
    m_defSetDesc = p.setDescription;
}

void frmWorkout::StartParameters() {
    frmWorkoutStartParam dialog(m_ws, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The new defaults apply at once; the pace column follows the pace distance.
    takeStartParameters();
    RefreshWkLines();
}

// A failure and an empty result are kept apart: guarded returning false ends the command, while
// "any" staying false brings the message.
void frmWorkout::AnalyzeCurrentWorkout() {
    const int row = TDBGridWorkouts->currentIndex().row();
    if (m_listModel->rowCount() == 0 || row < 0) return;
    const workouts::WorkoutRow& w = m_listModel->rows().at(row);
    XArray table;
    bool any = false;
    if (!basErrors::guarded(
            QStringLiteral("frmWorkout.AnalyzeCurrentWorkout"),
            [&] {
                any = workouts::BuildAnalysisTable(m_ws.database(), m_ws.session(), w.wkPtr, w.course, table);
                return true;
            },
            [] { return false; }))
        return;
    if (!any) {
        MsgBox(QStringLiteral("Nothing to analyze for this workout."));
        return;
    }
    frmWorkoutAnalysis window(this);
    window.setAnalArray(table);
    window.exec();
}

// Kind "E" has a window of its own; other kinds share one window, which is told the kind. The
// matching list is then reloaded even if the window was closed without a change, since its result
// is not read.
void frmWorkout::CodeSetup(const QString& kind) {
    if (kind == QLatin1String("E")) {
        frmWorkoutSetupEnergy window(m_ws, this);
        window.exec();
    } else {
        frmWorkoutSetupStokeCat window(m_ws, kind, this);
        window.exec();
    }
    // The lists in memory and the lines follow the changes.
    db::Database& db = m_ws.database();
    Session& s = m_ws.session();
    if (kind == QLatin1String("E")) basDKUtil::gLoadDKEnergyArray(db, s);
    else if (kind == QLatin1String("D")) basDKUtil::gLoadDKSetDescArray(db, s);
    else basDKUtil::gLoadDKWorkStrokeArray(db, s);
    // After a change to the set descriptions ("D") the lines are not redrawn; the energy and
    // stroke lists do need it.
    if (kind != QLatin1String("D")) RefreshWkLines();
}

// The stroke list is loaded before SetWorkouts, so that the reloaded workouts meet the new codes.
// Both steps run after a cancelled import too.
void frmWorkout::ImportWorkouts() {
    frmWorkoutImportWorkouts window(m_ws, this);
    window.Daily = true;
    window.exec();
    // New code-list entries and workouts may have come in.
    basDKUtil::gLoadDKWorkStrokeArray(m_ws.database(), m_ws.session());
    SetWorkouts();
}

} // namespace kvr
