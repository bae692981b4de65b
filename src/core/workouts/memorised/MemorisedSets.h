#pragma once

#include "core/workouts/editor/WorkoutLineEdits.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace kvr::db {
class Database;
}

// The library of memorised single sets (MemSets) and memorised circuits (MemCirName titles with
// their MemCirSets lines). Every value is bound; every change of more than one row runs in one
// transaction. Intervals are whole seconds throughout and never read back from display text.
namespace kvr::workouts {

// One memorised set, or one line of a memorised circuit (a note has reps 0 and distance 0).
struct MemSet {
    qint64 setNo = 0; // MemSets.set_no; the circuit line number for a circuit line
    qint32 reps = 0;
    qint32 dist = 0;
    qint32 interval = 0;
    QString desc;
    int energyNo = 0;
    QString setType;
    QString category;
    bool isNote() const { return reps == 0 && dist == 0; }
    bool operator==(const MemSet&) const = default;
};

// A memorised set from the line editor's values (the description trimmed and cut to 30).
MemSet MemSetFromValues(const LineValues& v);
LineValues ValuesOfMemSet(const MemSet& s);

// --- Memorised single sets ---
std::vector<MemSet> ListMemSets(db::Database& db); // in set_energyno, dist, reps, interval, desc order
qint64 AddMemSet(db::Database& db, const MemSet& s); // the new set_no
bool UpdateMemSet(db::Database& db, qint64 setNo, const MemSet& s); // false when no such set
bool DeleteMemSet(db::Database& db, qint64 setNo);
// The sort-key text of a set for a list column (0 Reps, 1 Dist, 2 Interval, 3 Set Description,
// 4 Energy); empty for a column that does not sort. Energy numbers outside 0..9 count as 0.
QString MemSetSortKey(const MemSet& s, int column);

// --- Memorised circuits ---
struct MemCircuit {
    qint64 cirNo = 0;
    QString name;
    int totLines = 0;
    qint32 totDist = 0;
    qint32 totSeconds = 0;
};
std::vector<MemCircuit> ListMemCircuits(db::Database& db); // by title ignoring case, then cir_no
qint64 AddMemCircuit(db::Database& db, const QString& name); // totals 0; the new cir_no
bool RenameMemCircuit(db::Database& db, qint64 cirNo, const QString& name);
// Deletes the title and its lines in one transaction; false when there is no such title.
bool DeleteMemCircuit(db::Database& db, qint64 cirNo);
// The lines of a circuit in line order (setNo holds the circuit line number).
std::vector<MemSet> ReadMemCircuitLines(db::Database& db, qint64 cirNo);
// Totals of one pass through the lines; stores them on the title when it exists.
MemCircuit StoreMemCircuitTotals(db::Database& db, qint64 cirNo);
// "Minutes" text: seconds / 60 cut after one decimal (100 gives 1.6, 600 gives 10.0).
QString MinutesText(qint32 seconds);
// Inserts a line in front of line k (appended when k is 0 or past the last line); returns its number.
int InsertMemCircuitLine(db::Database& db, qint64 cirNo, int k, const MemSet& line);
bool EditMemCircuitLine(db::Database& db, qint64 cirNo, int k, const MemSet& line);
bool DeleteMemCircuitLine(db::Database& db, qint64 cirNo, int k); // closes the numbering up

// --- Memorising workout lines ---
// The first default title "Circuit0001".."Circuit1000" that no title equals ignoring case, else
// "Circuit1001".
QString NextCircuitTitle(db::Database& db);
// Stores one set line as a memorised set; returns its set_no.
qint64 MemoriseSet(db::Database& db, const StoredLine& line);
// Stores the lines as a new circuit under the next default title, with its totals, in one
// transaction; returns its cir_no. A note's text becomes its description.
qint64 MemoriseCircuit(db::Database& db, const std::vector<StoredLine>& lines);

// --- Inserting into a workout (in memory; the lines renumbered 1..n) ---
// A memorised set in front of line L; inside a circuit (not its first line) it joins that circuit.
void InsertMemorisedSingle(std::vector<StoredLine>& lines, int L, const MemSet& set);
// A memorised circuit in front of line L: its own circuit of `cycles` repetitions, or, inside a
// circuit, joined to that circuit at L's position with that circuit's repetitions. Returns the
// number of the first inserted line (0 when there was nothing to insert).
int InsertMemorisedCircuit(std::vector<StoredLine>& lines, int L, const std::vector<MemSet>& circuit, int cycles);
void StoreInsertMemorisedSingle(db::Database& db, qint32 wkPtr, int L, const MemSet& set);
int StoreInsertMemorisedCircuit(db::Database& db, qint32 wkPtr, int L, const std::vector<MemSet>& circuit,
                                int cycles);

} // namespace kvr::workouts
