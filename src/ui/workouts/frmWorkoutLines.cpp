/*
 * Carries out the planner's commands on the lines of the workout that is current in the list. A
 * command that adds or edits lines first checks that a workout is listed, then fills the shared
 * line editor or opens a chooser, and once the user accepts passes the values to a store function.
 * That call runs inside lineOperation, which writes the change, reloads the grid and commits. The
 * commands share the editor, the default set values and m_advanceRow, which makes the next reload
 * move the selection one row down. Memorising lines stays outside lineOperation, because the
 * workout itself does not change.
 */
#include "ui/workouts/frmWorkout.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/WorkoutLineEdits.h"
#include "core/workouts/memorised/MemorisedSets.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/WorkoutLinesModel.h"
#include "ui/workouts/WorkoutListModel.h"
#include "ui/workouts/frmWorkoutInsertMemCircuit.h"
#include "ui/workouts/frmWorkoutInsertMemSingle.h"
#include "ui/workouts/frmWorkoutLineAddEdit.h"
#include "ui/workouts/frmWorkoutPermutations.h"
#include "core/workouts/editor/SetPermutations.h"

#include <QTableView>

// The planner's commands on the lines of the shown workout: edit, insert, circuits, delete, drag
// and drop, and the memorised sets.
namespace kvr {

// Runs one line operation and the new layout of the lines in one transaction (one write to disk);
// body returns whether anything changed. A failure is reported and leaves the workout as it was.
template <class Body> void frmWorkout::lineOperation(const char* name, Body&& body) {
    const bool done = basErrors::guarded(
        QStringLiteral("frmWorkout.") + QString::fromLatin1(name),
        [&] {
            db::Transaction tx(m_ws.database());
            // Nothing changed, so there is no commit and no reload. The result is still true,
            // because false would count as a failure and start the recovery below.
            if (!body()) return true;
            // The reload comes before the commit because LoadWorkoutLines also stores the
            // workout's new totals, and these belong in the same transaction as the line change.
            RefreshWkLines();
            tx.commit();
            return true;
        },
        [] { return false; });
    // After a failure the grid may already show rows that were not committed, so it is read again.
    // m_advanceRow is cleared first, or the selection would move down for a line that was never
    // inserted.
    if (!done) {
        m_advanceRow = false;
        RefreshWkLines();
    }
}

// The editor is made on first use and kept, with this window as its parent and owner. Callers fill
// it with LoadLineEditor beforehand, since it still holds the values of its last use, and read
// m_editor->values after a true result.
bool frmWorkout::runLineEditor(const QString& caption) {
    if (!m_editor) m_editor = new frmWorkoutLineAddEdit(m_ws, this);
    m_editor->CaptionText = caption;
    m_editor->exec();
    return m_editor->Accept();
}

// Meant for commands that add exactly one line. InsertMemCircuit adds several and does its own
// count.
bool frmWorkout::roomForOneMore() {
    if (lineCount() < workouts::kMaxWorkoutLines) return true;
    MsgBox(workouts::tooManyLinesMessage());
    return false;
}

// Chooses the editor's contents by what the current row is: the placeholder of an empty workout
// (line number 0), the End row, a note or a set. The placeholder must be tested before the End
// row: in an empty workout r and rows are both 1, and the End row branch would go to
// InsertSingleSet.
void frmWorkout::EditWorkoutLine() {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int r = currentLineRow();
    const int L = lineText(r, 0).toInt();
    const int rows = m_lines.count(XArray::Rows);
    if (!m_editor) m_editor = new frmWorkoutLineAddEdit(m_ws, this);
    using namespace basDKUtil::LineCol;
    const auto num = [&](int col) { return basDKUtil::SliceValue(lineText(r, col)); };
    // A note has neither repetitions nor distance. The test r < rows keeps the End row from being
    // taken for one.
    const bool note = L > 0 && r < rows && num(Reps) == 0 && num(Dist) == 0;
    QString caption;
    if (L == 0) {
        LoadLineEditor(*m_editor, QStringLiteral("S"), m_defSetDesc, m_defReps, m_defDist, m_defInterval, 0, 0, 0,
                       QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("W"));
        caption = QStringLiteral("Add Line 1");
    } else if (r == rows) {
        InsertSingleSet();
        return;
    } else if (note) {
        LoadLineEditor(*m_editor, QStringLiteral("N"), lineText(r, Desc).mid(1), 0, 0, 0, 0, 0, 0,
                       QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("W"));
        caption = QStringLiteral("Edit note for Line %1").arg(L);
    } else {
        const auto lines = workouts::ReadLines(m_ws.database(), m_currentWkPtr);
        if (L > int(lines.size())) return;
        const workouts::StoredLine& l = lines[std::size_t(L - 1)];
        LoadLineEditor(*m_editor, l.type, l.desc, l.reps, l.dist, l.interval, l.circuitLine, l.circuitReps,
                       l.energyNo, l.setType.isEmpty() ? QStringLiteral(" ") : l.setType,
                       l.category.isEmpty() ? QStringLiteral(" ") : l.category, QStringLiteral("W"));
        caption = QStringLiteral("Edit Line %1").arg(L);
    }
    // Only the first line of an empty workout adds a line here. Edits replace one and so remain
    // possible in a full workout.
    if (L == 0 && !roomForOneMore()) return;
    if (!runLineEditor(caption)) return;
    const workouts::LineValues v = m_editor->values;
    lineOperation("EditWorkoutLine", [&] {
        if (L == 0) {
            workouts::LineValues first = v;
            // The first line is a single set, so it gets no circuit repetitions, whatever the
            // editor holds.
            first.circuitReps = 0;
            workouts::StoreInsertSingle(m_ws.database(), m_currentWkPtr, 0, first);
            // The selection goes from row 1 to the End row, row 2, where the next call of this
            // command adds another set.
            m_advanceRow = true;
            return true;
        }
        // The store result becomes the body's result, so an edit reported as no change is neither
        // reloaded nor committed.
        if (note) return workouts::StoreEditNote(m_ws.database(), m_currentWkPtr, L, v.desc);
        return workouts::StoreEditSet(m_ws.database(), m_currentWkPtr, L, v);
    });
}

// Adds a set in front of the current line; EditWorkoutLine also comes here from the End row. A
// place inside a circuit is refused before the editor opens, so the user types nothing in vain.
void frmWorkout::InsertSingleSet() {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int r = currentLineRow();
    const int L = lineText(r, 0).toInt();
    const auto lines = workouts::ReadLines(m_ws.database(), m_currentWkPtr);
    if (workouts::PlaceOf(lines, L).insideCircuit()) {
        MsgBox(workouts::insideCircuitMessage());
        return;
    }
    if (!roomForOneMore()) return;
    if (!m_editor) m_editor = new frmWorkoutLineAddEdit(m_ws, this);
    // The three zeros after the interval stand for no circuit line, no circuit repetitions and no
    // energy level.
    LoadLineEditor(*m_editor, QStringLiteral("S"), m_defSetDesc, m_defReps, m_defDist, m_defInterval, 0, 0, 0,
                   QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("W"));
    if (!runLineEditor(QStringLiteral("Add Single Set in front of Line %1").arg(L))) return;
    const workouts::LineValues v = m_editor->values;
    lineOperation("InsertSingleSet", [&] {
        workouts::StoreInsertSingle(m_ws.database(), m_currentWkPtr, L, v);
        m_advanceRow = true;
        return true;
    });
}

// Unlike InsertSingleSet and InsertNewCircuit, this command does not refuse a place inside a
// circuit.
void frmWorkout::InsertNoteLine() {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int L = lineText(currentLineRow(), 0).toInt();
    if (!roomForOneMore()) return;
    if (!m_editor) m_editor = new frmWorkoutLineAddEdit(m_ws, this);
    LoadLineEditor(*m_editor, QStringLiteral("N"), QStringLiteral(" "), 0, 0, 0, 0, 0, 0, QStringLiteral(" "),
                   QStringLiteral(" "), QStringLiteral("W"));
    if (!runLineEditor(QStringLiteral("Add Note in front of Line %1").arg(L))) return;
    const QString text = m_editor->values.desc;
    // The editor starts with a single space as text, so blank text counts as no note, even when
    // accepted.
    if (text.trimmed().isEmpty()) return;
    lineOperation("InsertNoteLine", [&] {
        workouts::StoreInsertNote(m_ws.database(), m_currentWkPtr, L, text);
        m_advanceRow = true;
        return true;
    });
}

void frmWorkout::InsertNewCircuit() {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int L = lineText(currentLineRow(), 0).toInt();
    const auto lines = workouts::ReadLines(m_ws.database(), m_currentWkPtr);
    if (workouts::PlaceOf(lines, L).insideCircuit()) {
        MsgBox(workouts::insideCircuitMessage());
        return;
    }
    if (!roomForOneMore()) return;
    if (!m_editor) m_editor = new frmWorkoutLineAddEdit(m_ws, this);
    // The 1 after the interval makes this the circuit's first line, where the circuit's
    // repetitions are typed; they start at m_defCirReps.
    LoadLineEditor(*m_editor, QStringLiteral("C"), m_defSetDesc, m_defReps, m_defDist, m_defInterval, 1,
                   m_defCirReps, 0, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("W"));
    if (!runLineEditor(QStringLiteral("Insert New Circuit in front of Line %1").arg(L))) return;
    const workouts::LineValues v = m_editor->values;
    lineOperation("InsertNewCircuit", [&] {
        workouts::StoreInsertCircuit(m_ws.database(), m_currentWkPtr, L, v);
        m_advanceRow = true;
        return true;
    });
}

// Adds a line to a circuit next to or around the current line. CircuitAddKind decides from the
// line's place whether there is such a circuit, and whether the user has to choose between two.
void frmWorkout::AddCircuitLine() {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int L = lineText(currentLineRow(), 0).toInt();
    const auto lines = workouts::ReadLines(m_ws.database(), m_currentWkPtr);
    const workouts::LinePlace place = workouts::PlaceOf(lines, L);
    workouts::CircuitAdd kind = workouts::CircuitAddKind(place);
    // Handed over before the room check, because InsertNewCircuit makes its own and the message
    // would otherwise appear twice.
    if (kind == workouts::CircuitAdd::NewCircuit) {
        InsertNewCircuit();
        return;
    }
    if (!roomForOneMore()) return;
    if (kind == workouts::CircuitAdd::Ask) {
        const QString question = QStringLiteral("Yes = Add to end of circuit ending at line %1.\r No = Add to front "
                                                "of circuit starting at line %2.")
                                     .arg(L - 1)
                                     .arg(L);
        kind = MsgBox(question, mb::YesNo) == MsgResult::Yes ? workouts::CircuitAdd::EndOfAbove
                                                             : workouts::CircuitAdd::FrontOfCurrent;
    }
    // The same plan fills the editor and goes to the store call, so the line is stored at the
    // place the caption announced.
    const workouts::CircuitAddPlan plan = workouts::PlanCircuitAdd(lines, place, kind);
    if (!m_editor) m_editor = new frmWorkoutLineAddEdit(m_ws, this);
    LoadLineEditor(*m_editor, QStringLiteral("C"), m_defSetDesc, m_defReps, m_defDist, m_defInterval,
                   plan.circuitLine, plan.circuitReps, 0, QStringLiteral(" "), QStringLiteral(" "),
                   QStringLiteral("W"));
    if (!runLineEditor(plan.caption)) return;
    const workouts::LineValues v = m_editor->values;
    lineOperation("AddCircuitLine", [&] {
        workouts::StoreAddToCircuit(m_ws.database(), m_currentWkPtr, plan, L, v);
        m_advanceRow = true;
        return true;
    });
}

void frmWorkout::DeleteWorkoutLine() {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int r = currentLineRow();
    const int L = lineText(r, 0).toInt();
    // Neither the End row nor the placeholder of an empty workout is a stored line.
    if (r == m_lines.count(XArray::Rows) || L == 0) return;
    // A deleted line cannot be brought back: ask first.
    if (MsgBox(QStringLiteral("Delete Line %1 ?").arg(L), mb::YesNo | mb::Question | mb::DefaultButton2) !=
        MsgResult::Yes)
        return;
    lineOperation("DeleteWorkoutLine", [&] { return workouts::StoreDeleteLine(m_ws.database(), m_currentWkPtr, L); });
}

// Moves line source in front of line target. A target equal to rows is the End row and means the
// end of the workout. Dropping a line on itself or on the line just after it would leave it where
// it is, so both are ignored.
void frmWorkout::dragDrop(int source, int target) {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0 || target < 1) return;
    const int rows = m_lines.count(XArray::Rows);
    if (source < 1 || source >= rows || target > rows) return;
    if (target == source || target - 1 == source) return;
    lineOperation("TDBGridWkLines_DragDrop", [&] {
        const int placed = workouts::StoreMoveLine(m_ws.database(), m_currentWkPtr, source, target);
        if (placed < 1) return false;
        // Must come before lineOperation reloads the grid, because LoadWorkoutLines takes the row
        // to restore from the current selection.
        setCurrentLineRow(placed); // the moved line's new number
        return true;
    });
}

void frmWorkout::moveCurrentLine(int by) {
    const int s = currentLineRow();
    // Up: dropped on the line above; down: dropped on the line after the next, so it lands behind it.
    dragDrop(s, by < 0 ? s - 1 : s + 2);
}

// ---- Memorised sets ----

void frmWorkout::InsertMemSingle() {
    frmWorkoutInsertMemSingle chooser(m_ws, this);
    chooser.exec();
    if (!chooser.Accept()) return;
    // The workout is checked after the chooser closes, so the chooser opens even when no workout
    // is listed.
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int L = lineText(currentLineRow(), 0).toInt();
    if (!roomForOneMore()) return;
    const workouts::MemSet set = chooser.Selected();
    lineOperation("InsertMemSingle", [&] {
        workouts::StoreInsertMemorisedSingle(m_ws.database(), m_currentWkPtr, L, set);
        m_advanceRow = true;
        return true;
    });
}

void frmWorkout::InsertMemCircuit() {
    frmWorkoutInsertMemCircuit chooser(m_ws, this);
    chooser.CyclesForCircuit = m_defCirReps;
    chooser.exec();
    if (!chooser.Accept()) return;
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int L = lineText(currentLineRow(), 0).toInt();
    const std::vector<workouts::MemSet> circuit = chooser.CirLines();
    // The whole circuit has to fit: with room for two more lines, a circuit of three is refused
    // and none of it is inserted.
    if (lineCount() + int(circuit.size()) > workouts::kMaxWorkoutLines) {
        MsgBox(workouts::tooManyLinesMessage());
        return;
    }
    const int cycles = chooser.CyclesForCircuitNew();
    lineOperation("InsertMemCircuit", [&] {
        workouts::StoreInsertMemorisedCircuit(m_ws.database(), m_currentWkPtr, L, circuit, cycles);
        // The selection keeps its row number instead of stepping down by one, as a circuit can add
        // more than one line.
        m_advanceRow = false;
        return true;
    });
}

void frmWorkout::MemorizeLines() {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const int r = currentLineRow();
    if (r >= m_lines.count(XArray::Rows)) {
        MsgBox(QStringLiteral("The End row is not a valid set that can be memorized."));
        return;
    }
    const int L = lineText(r, 0).toInt();
    const auto lines = workouts::ReadLines(m_ws.database(), m_currentWkPtr);
    if (L < 1 || L > int(lines.size())) return;
    const workouts::StoredLine& line = lines[std::size_t(L - 1)];
    if (line.type == QLatin1String("C")) {
        const int first = std::max(1, L - line.circuitLine + 1);
        const int last = std::min<int>(int(lines.size()), first + line.circuitTot - 1);
        if (MsgBox(QStringLiteral("Memorize lines %1 through %2 in this circuit set ?").arg(first).arg(last),
                   mb::YesNo) != MsgResult::Yes)
            return;
        const std::vector<workouts::StoredLine> circuit(lines.begin() + (first - 1), lines.begin() + last);
        basErrors::guarded(
            QStringLiteral("frmWorkout.MemorizeLines"),
            [&] { return workouts::MemoriseCircuit(m_ws.database(), circuit) > 0; }, [] { return false; });
        return;
    }
    // Tested after the circuit branch, so a note within a circuit is memorised along with it.
    if (line.isNote()) {
        MsgBox(QStringLiteral("Cannot memorize single note lines."));
        return;
    }
    if (MsgBox(QStringLiteral("Memorize line %1 ?").arg(L), mb::YesNo) != MsgResult::Yes) return;
    basErrors::guarded(
        QStringLiteral("frmWorkout.MemorizeLines"), [&] { return workouts::MemoriseSet(m_ws.database(), line) > 0; },
        [] { return false; });
}

// Offers other ways to swim one set and stores the one chosen. The line comes as an argument, not
// from the selection.
void frmWorkout::BuildPermutations(int line) {
    if (m_currentWkPtr < 1 || m_listModel->rowCount() == 0) return;
    const auto lines = workouts::ReadLines(m_ws.database(), m_currentWkPtr);
    if (line < 1 || line > int(lines.size())) return;
    const workouts::StoredLine& l = lines[std::size_t(line - 1)];
    // Notes and sets without an interval have nothing to permute.
    if (l.reps == 0 || l.dist == 0 || l.interval == 0) return;
    int startRow = 0;
    const auto sets = workouts::BuildPermutations(l.reps, l.dist, l.interval, startRow);
    frmWorkoutPermutations window(m_ws, this);
    window.setSets(sets, l.dist, startRow);
    window.exec();
    if (!window.Accept()) return;
    const int reps = window.NewReps();
    const qint32 interval = window.NewInterval();
    // Only repetitions and interval are passed on; the window was given the line's distance merely
    // to work with.
    lineOperation("BuildPermutations",
                  [&] { return workouts::StoreSetPermutation(m_ws.database(), m_currentWkPtr, line, reps, interval); });
}

} // namespace kvr
