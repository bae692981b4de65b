#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace kvr::db {
class Database;
}

// The line operations of the workout planner: sets, notes and circuit lines added, edited, deleted
// and moved. Each operation reads the workout's lines, works out the new numbering and circuit
// values in memory and writes the rows that changed in one transaction, so a failure leaves the
// workout as it was. Lines are numbered 1..n without gaps; a circuit's lines are consecutive "C"
// lines numbered 1..t in the circuit, each carrying t and the circuit's repetitions.
namespace kvr::workouts {

// A workout holds at most this many lines (line numbers are three digits in the line array).
constexpr int kMaxWorkoutLines = 998;
QString tooManyLinesMessage();
QString insideCircuitMessage(); // "Use the Add Circuit button to insert a line within a circuit."

// One stored line of a workout.
struct StoredLine {
    qint64 rowId = 0; // 0 for a line not stored yet
    int line = 0;
    QString type = QStringLiteral("S");
    int circuitLine = 0;
    int circuitTot = 0;
    int circuitReps = 0;
    qint32 reps = 0;
    qint32 dist = 0;
    qint32 interval = 0;
    QString desc;
    QString note;
    int energyNo = 0;
    QString setType;
    QString category;
    bool operator==(const StoredLine&) const = default;
    bool isNote() const { return reps < 1 && dist < 1; }
};

// The values the line editor hands back.
struct LineValues {
    qint32 reps = 0;
    int circuitReps = 0;
    qint32 dist = 0;
    qint32 interval = 0;
    QString desc = QStringLiteral(" ");
    int energyNo = 0;
    QString workAbbr = QStringLiteral(" ");
    QString strokeAbbr = QStringLiteral(" ");
};

// The lines of workout wkPtr in line order.
std::vector<StoredLine> ReadLines(db::Database& db, qint32 wkPtr);

// What an operation at line L sees: L is 0 on an empty workout and n + 1 on the End row.
struct LinePlace {
    int line = 0;
    int lineCount = 0;
    QString cur = QStringLiteral("S");  // type of line L; "S" on the End row and the empty workout
    QString prev = QStringLiteral("S"); // type of line L - 1; "S" on line 1
    int circuitLine = 0, circuitTot = 0, circuitReps = 0;
    bool isEnd() const { return line > lineCount; }
    // A line of a circuit other than its first: nothing but circuit lines go in front of it.
    bool insideCircuit() const { return !isEnd() && cur == QLatin1String("C") && circuitLine != 1; }
};
LinePlace PlaceOf(const std::vector<StoredLine>& lines, int line);

// Writes lines (the new state of workout wkPtr) over before: rows changed are updated, rows without
// a row id inserted, rows no longer present deleted; all in one transaction.
void WriteLines(db::Database& db, qint32 wkPtr, const std::vector<StoredLine>& before,
                std::vector<StoredLine> after);

// --- In-memory steps (lines in line order, renumbered 1..n when they return) ---

// Inserts a single set in front of line L (appended on the End row; line 1 of an empty workout).
void InsertSingle(std::vector<StoredLine>& lines, int L, const LineValues& v);
// Inserts a note in front of line L; in front of a circuit line other than its first, the note
// joins that circuit at that position (the circuit grows by one line).
void InsertNote(std::vector<StoredLine>& lines, int L, const QString& text);
// Inserts a one-line circuit in front of line L.
void InsertCircuit(std::vector<StoredLine>& lines, int L, const LineValues& v);

// Where AddCircuitLine puts a line at L.
enum class CircuitAdd { NewCircuit, EndOfAbove, FrontOfCurrent, InsideCurrent, Ask };
CircuitAdd CircuitAddKind(const LinePlace& place);
// The editor's circuit line, circuit total and repetitions for that kind, and its caption.
struct CircuitAddPlan {
    CircuitAdd kind = CircuitAdd::NewCircuit;
    int circuitLine = 1, circuitTot = 0, circuitReps = 0;
    QString caption;
};
CircuitAddPlan PlanCircuitAdd(const std::vector<StoredLine>& lines, const LinePlace& place, CircuitAdd kind);
// Adds a line to the circuit ending on L - 1 (EndOfAbove) or to the circuit at L (front or inside).
void AddToCircuit(std::vector<StoredLine>& lines, const CircuitAddPlan& plan, int L, const LineValues& v);

// Writes the editor's values into line L (a set or circuit line); on the first line of a circuit
// a change of the circuit's repetitions goes to all its lines. False when there is no line L.
bool EditSet(std::vector<StoredLine>& lines, int L, const LineValues& v);
// Writes a note's text into line L. False when there is no line L.
bool EditNote(std::vector<StoredLine>& lines, int L, const QString& text);

// Deletes line L and closes its circuit up. False when there is no line L.
bool DeleteLine(std::vector<StoredLine>& lines, int L);

// Moves line s in front of line t (t = n + 1: to the end), joining, leaving or moving within
// circuits. Returns the moved line's new number, or 0 when nothing moved.
int MoveLine(std::vector<StoredLine>& lines, int s, int t);

// --- Stored operations on workout wkPtr (each one transaction) ---
void StoreInsertSingle(db::Database& db, qint32 wkPtr, int L, const LineValues& v);
void StoreInsertNote(db::Database& db, qint32 wkPtr, int L, const QString& text);
void StoreInsertCircuit(db::Database& db, qint32 wkPtr, int L, const LineValues& v);
void StoreAddToCircuit(db::Database& db, qint32 wkPtr, const CircuitAddPlan& plan, int L, const LineValues& v);
bool StoreEditSet(db::Database& db, qint32 wkPtr, int L, const LineValues& v);
bool StoreEditNote(db::Database& db, qint32 wkPtr, int L, const QString& text);
bool StoreDeleteLine(db::Database& db, qint32 wkPtr, int L);
int StoreMoveLine(db::Database& db, qint32 wkPtr, int s, int t);

} // namespace kvr::workouts
