/*
 * Keeps a library of single sets and circuits in the database and carries them to and from workout
 * lines. MemSet is the common shape: readSet and setValues map it to table columns by position,
 * and small converters map it to editor values and StoredLine. Circuit lines are numbered 1..n,
 * and inserting or deleting one shifts the lines behind it. Those line edits leave the totals on
 * the title alone, so StoreMemCircuitTotals has to follow them; MemoriseCircuit calls it itself.
 * Insertion into a workout is worked out on a vector of lines first, and the Store functions then
 * pass the old and new lists to WriteLines.
 */
#include "core/workouts/memorised/MemorisedSets.h"

#include "core/workouts/engine/WorkoutFormats.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>

namespace kvr::workouts {

namespace {

// Null and text that is no number read as 0. Other values pass through double and lose their
// fraction toward zero, so 12.7 gives 12.
qint64 longOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? qint64(d) : 0;
}
QString textOf(const QVariant& v) { return (!v.isValid() || v.isNull()) ? QString() : v.toString(); }

// Descriptions are kept trimmed and at most 30 characters long.
QString cleanDesc(const QString& text) { return text.trimmed().left(30).trimmed(); }

// Pads with zeros on the left, so 75 at width 5 becomes "00075". Text order equals number order
// for values from 0 up that fit the width.
QString fixed(qint64 value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0')).right(width);
}

// Reads by column position, so each SELECT that feeds it must keep this order. Column 0 is set_no
// for a single set and circuit_line for a circuit line.
MemSet readSet(db::RowSet& rows) {
    MemSet s;
    s.setNo = longOf(rows.value(0));
    s.reps = qint32(longOf(rows.value(1)));
    s.dist = qint32(longOf(rows.value(2)));
    s.interval = qint32(longOf(rows.value(3)));
    s.desc = textOf(rows.value(4));
    s.energyNo = int(longOf(rows.value(5)));
    s.setType = textOf(rows.value(6));
    s.category = textOf(rows.value(7));
    return s;
}

// An empty text is stored as Null, which reads back as the empty text.
QVariant storedText(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// The order matches the seven set columns in the INSERT and UPDATE statements; callers add their
// key values before or after it. Cleaning the description here applies the 30-character rule to
// every write, wherever the MemSet came from.
QVariantList setValues(const MemSet& s) {
    return {s.reps, s.dist, s.interval, storedText(cleanDesc(s.desc)), s.energyNo, storedText(s.setType),
            storedText(s.category)};
}

} // namespace

// setNo stays 0 here; AddMemSet ignores it and returns the number of the stored row.
MemSet MemSetFromValues(const LineValues& v) {
    MemSet s;
    s.reps = v.reps;
    s.dist = v.dist;
    s.interval = v.interval;
    s.desc = cleanDesc(v.desc);
    s.energyNo = v.energyNo;
    s.setType = v.workAbbr;
    s.category = v.strokeAbbr;
    return s;
}

// Empty texts become a single blank and an energy number outside 0..9 becomes 0. MemSetFromValues
// trims a blank description back to empty.
LineValues ValuesOfMemSet(const MemSet& s) {
    LineValues v;
    v.reps = s.reps;
    v.dist = s.dist;
    v.interval = s.interval;
    v.desc = s.desc.isEmpty() ? QStringLiteral(" ") : s.desc;
    v.energyNo = s.energyNo >= 0 && s.energyNo <= 9 ? s.energyNo : 0;
    v.workAbbr = s.setType.isEmpty() ? QStringLiteral(" ") : s.setType;
    v.strokeAbbr = s.category.isEmpty() ? QStringLiteral(" ") : s.category;
    return v;
}

// ---- Single sets ----

std::vector<MemSet> ListMemSets(db::Database& db) {
    std::vector<MemSet> out;
    // set_no comes last in the order, so sets alike in all the other sort columns still list in a
    // fixed sequence.
    db::RowSet rows = db.openRowSet(QStringLiteral(
        "SELECT set_no, set_reps, set_dist, set_interval, set_desc, set_energyno, set_type, set_categoryabbr "
        "FROM MemSets ORDER BY set_energyno, set_dist, set_reps, set_interval, set_desc, set_no"));
    for (; !rows.eof(); rows.moveNext())
        out.push_back(readSet(rows));
    return out;
}

qint64 AddMemSet(db::Database& db, const MemSet& s) {
    db.execute(QStringLiteral("INSERT INTO MemSets (set_reps, set_dist, set_interval, set_desc, set_energyno, "
                              "set_type, set_categoryabbr) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               setValues(s));
    // last_insert_rowid belongs to the connection's latest insert, so no other insert may come
    // between these two statements.
    return longOf(db.scalar(QStringLiteral("SELECT set_no FROM MemSets WHERE rowid = last_insert_rowid()")));
}

bool UpdateMemSet(db::Database& db, qint64 setNo, const MemSet& s) {
    QVariantList params = setValues(s);
    // The key goes last because its placeholder stands in the WHERE clause, behind the seven set
    // columns. The setNo inside s is not used.
    params << setNo;
    return db.execute(QStringLiteral("UPDATE MemSets SET set_reps = ?, set_dist = ?, set_interval = ?, set_desc = ?, "
                                     "set_energyno = ?, set_type = ?, set_categoryabbr = ? WHERE set_no = ?"),
                      params) > 0;
}

bool DeleteMemSet(db::Database& db, qint64 setNo) {
    return db.execute(QStringLiteral("DELETE FROM MemSets WHERE set_no = ?"), {setNo}) > 0;
}

// Every part has a fixed width, so comparing two keys as text compares them part by part, the
// clicked column first and the rest as tie-breakers. For 4 x 100 at 90 seconds, column 0 starts
// "00004" "000100" "00090" and column 1 starts "000100" "00004" "00090".
QString MemSetSortKey(const MemSet& s, int column) {
    const QString reps = fixed(s.reps, 5), dist = fixed(s.dist, 6), interval = fixed(s.interval, 5);
    const QString desc = (s.desc.isEmpty() ? QStringLiteral(" ") : s.desc).left(30).leftJustified(30);
    const QString energy = fixed(s.energyNo >= 0 && s.energyNo <= 9 ? s.energyNo : 0, 2);
    switch (column) {
    case 0: return reps + dist + interval + desc;
    case 1: return dist + reps + interval + desc;
    case 2: return interval + dist + reps + desc;
    case 3: return desc + dist + reps + interval + energy;
    case 4: return energy + dist + reps + interval + desc;
    default: return {};
    }
}

// ---- Circuits ----

std::vector<MemCircuit> ListMemCircuits(db::Database& db) {
    std::vector<MemCircuit> out;
    // The totals are the ones stored on the title, not a fresh sum, so they are as current as the
    // last StoreMemCircuitTotals call.
    db::RowSet rows = db.openRowSet(QStringLiteral(
        "SELECT cir_no, cir_name, tot_lines, tot_dist, tot_seconds FROM MemCirName "
        "ORDER BY cir_name COLLATE NOCASE, cir_no"));
    for (; !rows.eof(); rows.moveNext()) {
        MemCircuit c;
        c.cirNo = longOf(rows.value(0));
        c.name = textOf(rows.value(1));
        c.totLines = int(longOf(rows.value(2)));
        c.totDist = qint32(longOf(rows.value(3)));
        c.totSeconds = qint32(longOf(rows.value(4)));
        out.push_back(c);
    }
    return out;
}

// A name that is blank after trimming is stored as Null. Titles already in use are not checked
// here; NextCircuitTitle does that for default names.
qint64 AddMemCircuit(db::Database& db, const QString& name) {
    db.execute(QStringLiteral("INSERT INTO MemCirName (cir_name, tot_lines, tot_dist, tot_seconds) VALUES (?, 0, 0, 0)"),
               {storedText(name.trimmed().left(30))});
    return longOf(db.scalar(QStringLiteral("SELECT cir_no FROM MemCirName WHERE rowid = last_insert_rowid()")));
}

bool RenameMemCircuit(db::Database& db, qint64 cirNo, const QString& name) {
    return db.execute(QStringLiteral("UPDATE MemCirName SET cir_name = ? WHERE cir_no = ?"),
                      {storedText(name.trimmed().left(30)), cirNo}) > 0;
}

bool DeleteMemCircuit(db::Database& db, qint64 cirNo) {
    db::Transaction tx(db);
    // The title goes first because its row count tells whether the circuit exists; without one the
    // function leaves before touching any lines.
    if (db.execute(QStringLiteral("DELETE FROM MemCirName WHERE cir_no = ?"), {cirNo}) < 1) return false;
    db.execute(QStringLiteral("DELETE FROM MemCirSets WHERE cir_no = ?"), {cirNo});
    tx.commit();
    return true;
}

std::vector<MemSet> ReadMemCircuitLines(db::Database& db, qint64 cirNo) {
    std::vector<MemSet> out;
    // Lines that share a number come in rowid order. Editing and deleting pick the lowest rowid
    // for a number, so they act on the one listed first.
    db::RowSet rows = db.openRowSet(
        QStringLiteral("SELECT circuit_line, set_reps, set_dist, set_interval, set_desc, set_energyno, set_type, "
                       "set_categoryabbr FROM MemCirSets WHERE cir_no = ? ORDER BY circuit_line, rowid"),
        {cirNo});
    for (; !rows.eof(); rows.moveNext())
        out.push_back(readSet(rows));
    return out;
}

// Sums are kept in double so that the limits can be tested before narrowing to 32 bits. Lines of 4
// x 100 at 90 seconds and 1 x 200 at 180 seconds give 2 lines, distance 600 and 540 seconds. A
// note counts as a line but adds nothing, as its repetitions are 0. The name in the result stays
// empty.
MemCircuit StoreMemCircuitTotals(db::Database& db, qint64 cirNo) {
    MemCircuit c;
    c.cirNo = cirNo;
    double dist = 0, seconds = 0;
    for (const MemSet& l : ReadMemCircuitLines(db, cirNo)) {
        ++c.totLines;
        dist += double(l.dist) * double(l.reps);
        seconds += double(l.interval) * double(l.reps);
    }
    // Thrown before the UPDATE, so the totals already on the title are kept.
    if (dist > 2147483647.0 || seconds > 2147483647.0 || dist < -2147483648.0 || seconds < -2147483648.0)
        throw Error(6, QStringLiteral("Overflow"));
    c.totDist = qint32(dist);
    c.totSeconds = qint32(seconds);
    db.execute(QStringLiteral("UPDATE MemCirName SET tot_lines = ?, tot_dist = ?, tot_seconds = ? WHERE cir_no = ?"),
               {c.totLines, c.totDist, c.totSeconds, cirNo});
    return c;
}

QString MinutesText(qint32 seconds) {
    // Cut after one decimal: whole tenths of a minute, rounded toward zero.
    const qint64 tenths = qint64(seconds) * 10 / 60;
    const qint64 whole = tenths / 10, frac = std::llabs(tenths % 10);
    QString text = QString::number(whole) + QLatin1Char('.') + QString::number(frac);
    // A whole part of 0 carries no sign, so it is added here: -30 seconds is -5 tenths and gives
    // "-0.5". For -90 the whole part is already -1, and -3 cuts to 0 tenths and stays "0.0".
    if (seconds < 0 && whole == 0 && tenths != 0) text.prepend(QLatin1Char('-'));
    return text;
}

// The line count serves as the last line number, which relies on the numbering being 1..n without
// gaps.
int InsertMemCircuitLine(db::Database& db, qint64 cirNo, int k, const MemSet& line) {
    db::Transaction tx(db);
    const int n = int(ReadMemCircuitLines(db, cirNo).size());
    const int at = k < 1 || k > n ? n + 1 : k;
    if (at <= n)
        db.execute(QStringLiteral("UPDATE MemCirSets SET circuit_line = circuit_line + 1 "
                                  "WHERE cir_no = ? AND circuit_line >= ?"),
                   {cirNo, at});
    QVariantList params{cirNo, at};
    params += setValues(line);
    db.execute(QStringLiteral("INSERT INTO MemCirSets (cir_no, circuit_line, set_reps, set_dist, set_interval, "
                              "set_desc, set_energyno, set_type, set_categoryabbr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               params);
    tx.commit();
    return at;
}

// The line is found by k, not by line.setNo. The inner SELECT narrows the change to one row even
// if two rows share the number.
bool EditMemCircuitLine(db::Database& db, qint64 cirNo, int k, const MemSet& line) {
    QVariantList params = setValues(line);
    params << cirNo << k;
    return db.execute(QStringLiteral("UPDATE MemCirSets SET set_reps = ?, set_dist = ?, set_interval = ?, "
                                     "set_desc = ?, set_energyno = ?, set_type = ?, set_categoryabbr = ? "
                                     "WHERE rowid = (SELECT rowid FROM MemCirSets WHERE cir_no = ? AND "
                                     "circuit_line = ? ORDER BY rowid LIMIT 1)"),
                      params) > 0;
}

bool DeleteMemCircuitLine(db::Database& db, qint64 cirNo, int k) {
    db::Transaction tx(db);
    // When no row matches, the function returns before the renumbering, so a wrong k cannot shift
    // the other lines.
    if (db.execute(QStringLiteral("DELETE FROM MemCirSets WHERE rowid = (SELECT rowid FROM MemCirSets WHERE "
                                  "cir_no = ? AND circuit_line = ? ORDER BY rowid LIMIT 1)"),
                   {cirNo, k}) < 1)
        return false;
    db.execute(QStringLiteral("UPDATE MemCirSets SET circuit_line = circuit_line - 1 WHERE cir_no = ? AND "
                              "circuit_line > ?"),
               {cirNo, k});
    tx.commit();
    return true;
}

// ---- Memorising ----

QString NextCircuitTitle(db::Database& db) {
    // Titles are compared in upper case, and the lowest free number wins, so gaps left by deleted
    // circuits are used again. With "Circuit0001" and "CIRCUIT0003" taken, the result is
    // "Circuit0002".
    QSet<QString> taken;
    db::RowSet rows = db.openRowSet(QStringLiteral("SELECT cir_name FROM MemCirName"));
    for (; !rows.eof(); rows.moveNext())
        taken.insert(textOf(rows.value(0)).toUpper());
    for (int i = 1; i <= 1000; ++i) {
        const QString candidate = QStringLiteral("Circuit") + fixed(i, 4);
        if (!taken.contains(candidate.toUpper())) return candidate;
    }
    return QStringLiteral("Circuit1001");
}

namespace {
// The text of a note moves into the description and is therefore cut to 30 characters like any
// other.
MemSet memOfLine(const StoredLine& l) {
    MemSet s;
    s.reps = l.reps;
    s.dist = l.dist;
    s.interval = l.interval;
    s.desc = cleanDesc(l.isNote() ? l.note : l.desc);
    s.energyNo = l.energyNo;
    s.setType = l.setType;
    s.category = l.category;
    return s;
}
} // namespace

qint64 MemoriseSet(db::Database& db, const StoredLine& line) { return AddMemSet(db, memOfLine(line)); }

qint64 MemoriseCircuit(db::Database& db, const std::vector<StoredLine>& lines) {
    // The title, its lines and the totals belong together: an overflow thrown while totalling
    // leaves before the commit.
    db::Transaction tx(db);
    const qint64 cirNo = AddMemCircuit(db, NextCircuitTitle(db));
    int k = 0;
    for (const StoredLine& l : lines) {
        // Positions are counted afresh from 1 in list order; the circuit positions the workout
        // lines carry are ignored.
        QVariantList params{cirNo, ++k};
        params += setValues(memOfLine(l));
        db.execute(QStringLiteral("INSERT INTO MemCirSets (cir_no, circuit_line, set_reps, set_dist, set_interval, "
                                  "set_desc, set_energyno, set_type, set_categoryabbr) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   params);
    }
    // Must follow the inserts, because it reads the lines back from the table.
    StoreMemCircuitTotals(db, cirNo);
    tx.commit();
    return cirNo;
}

// ---- Inserting into a workout ----

namespace {

// Whether the text lands in note or desc depends on isNote, that is, on repetitions and distance
// both being 0. The other field gets a single blank. Circuit fields and type are left to the
// caller.
StoredLine workoutLineOf(const MemSet& s) {
    StoredLine l;
    l.reps = s.reps;
    l.dist = s.dist;
    l.interval = s.interval;
    if (s.isNote()) {
        l.note = s.desc.trimmed();
        l.desc = QStringLiteral(" ");
    } else {
        l.desc = s.desc.isEmpty() ? QStringLiteral(" ") : s.desc;
        l.note = QStringLiteral(" ");
    }
    l.energyNo = s.energyNo >= 0 && s.energyNo <= 9 ? s.energyNo : 0;
    l.setType = s.setType;
    l.category = s.category;
    return l;
}

// Turns the 1-based line L into an index, held within the list: with 5 lines, L = 3 gives 2, L = 9
// gives 5 (append) and L = 0 gives 0.
std::size_t insertPos(const std::vector<StoredLine>& lines, int L) {
    if (L < 1) return 0;
    return std::size_t(std::min<int>(L - 1, int(lines.size())));
}

// Grows the circuit of line L (position c of t) by k lines at position c.
void growCircuit(std::vector<StoredLine>& lines, int L, int c, int t, int k) {
    // Starts at the circuit's last line and walks back to its first. If L = 6 is position 3 of 4,
    // the last line is 6 + 4 - 3 = 7, index 6. With k = 2, positions 1, 2, 3, 4 become 1, 2, 5, 6
    // and each total becomes 6. The min keeps the start inside a list shorter than the stored
    // total suggests.
    for (int i = std::min<int>(L + t - c, int(lines.size())) - 1; i >= 0; --i) {
        StoredLine& l = lines[std::size_t(i)];
        if (l.circuitLine >= c) l.circuitLine += k;
        l.circuitTot = t + k;
        // Position 1 marks the circuit's start; going further back would alter the lines in front
        // of it.
        if (l.circuitLine == 1) break;
    }
}

void renumberAll(std::vector<StoredLine>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].line = int(i) + 1;
}

} // namespace

void InsertMemorisedSingle(std::vector<StoredLine>& lines, int L, const MemSet& set) {
    // Tested before any change, so the caller's lines are untouched when this throws.
    if (int(lines.size()) >= kMaxWorkoutLines) throw Error(3163, tooManyLinesMessage());
    const LinePlace place = PlaceOf(lines, L);
    StoredLine l = workoutLineOf(set);
    l.type = QStringLiteral("S");
    if (place.insideCircuit()) {
        // Has to run before the insert, since it finds the circuit's lines by their present
        // indexes. The new line then takes the position that was freed.
        growCircuit(lines, L, place.circuitLine, place.circuitTot, 1);
        l.type = QStringLiteral("C");
        l.circuitLine = place.circuitLine;
        l.circuitTot = place.circuitTot + 1;
        l.circuitReps = place.circuitReps;
    }
    lines.insert(lines.begin() + std::ptrdiff_t(insertPos(lines, L)), l);
    renumberAll(lines);
}

int InsertMemorisedCircuit(std::vector<StoredLine>& lines, int L, const std::vector<MemSet>& circuit, int cycles) {
    const int n = int(circuit.size());
    if (n == 0) return 0;
    if (int(lines.size()) + n > kMaxWorkoutLines) throw Error(3163, tooManyLinesMessage());
    const LinePlace place = PlaceOf(lines, L);
    // These values describe a circuit of its own: positions from 1, no earlier length, and the
    // caller's cycles. Inside an existing circuit all three are replaced, so cycles has no effect
    // there.
    int first = 1, oldLength = 0, reps = cycles;
    if (place.insideCircuit()) {
        first = place.circuitLine;
        oldLength = place.circuitTot;
        reps = place.circuitReps;
        growCircuit(lines, L, first, oldLength, n);
    }
    const std::size_t at = insertPos(lines, L);
    std::vector<StoredLine> added;
    for (int i = 0; i < n; ++i) {
        StoredLine l = workoutLineOf(circuit[std::size_t(i)]);
        l.type = QStringLiteral("C");
        // Two lines joining a circuit of 4 at position 3 get positions 3 and 4 and a total of 6,
        // which matches what growCircuit wrote on the old lines.
        l.circuitLine = first + i;
        l.circuitReps = reps;
        l.circuitTot = oldLength + n;
        added.push_back(l);
    }
    lines.insert(lines.begin() + std::ptrdiff_t(at), added.begin(), added.end());
    renumberAll(lines);
    // Taken from the index really used, so an L past the end reports the appended line: 6 for a
    // list of 5.
    return int(at) + 1;
}

void StoreInsertMemorisedSingle(db::Database& db, qint32 wkPtr, int L, const MemSet& set) {
    // The edit works on a copy because WriteLines takes both the list as read and the changed one.
    const std::vector<StoredLine> before = ReadLines(db, wkPtr);
    std::vector<StoredLine> after = before;
    InsertMemorisedSingle(after, L, set);
    WriteLines(db, wkPtr, before, std::move(after));
}

int StoreInsertMemorisedCircuit(db::Database& db, qint32 wkPtr, int L, const std::vector<MemSet>& circuit,
                                int cycles) {
    const std::vector<StoredLine> before = ReadLines(db, wkPtr);
    std::vector<StoredLine> after = before;
    const int first = InsertMemorisedCircuit(after, L, circuit, cycles);
    // 0 means the circuit had no lines, so nothing changed and nothing is written.
    if (first > 0) WriteLines(db, wkPtr, before, std::move(after));
    return first;
}

} // namespace kvr::workouts
