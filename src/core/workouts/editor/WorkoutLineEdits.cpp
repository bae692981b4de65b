/*
 * Edits a workout's lines as a list in memory and writes the differences back to the table. Each
 * Store function reads the lines, lets one edit work on a copy, and hands both lists to
 * WriteLines, which inserts, updates and deletes in one transaction. A circuit is a run of
 * neighbouring C lines with positions from 1 up, each repeating the circuit's length and
 * repetitions. The edits therefore have to adjust the other lines of a circuit whenever one joins,
 * leaves or moves.
 */
#include "core/workouts/editor/WorkoutLineEdits.h"

#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QHash>
#include <algorithm>

namespace kvr::workouts {

namespace {

// A note has no type of its own: it is stored as S, or as C inside a circuit, with its text in the
// note field.
const QString kC = QStringLiteral("C");
const QString kS = QStringLiteral("S");

// Null and text that is no number give 0. Reading goes through double, so a stored 12.7 gives 12.
int intOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? int(d) : 0;
}
QString textOf(const QVariant& v) {
    return (!v.isValid() || v.isNull()) ? QString() : v.toString();
}
// Counterpart of textOf: a null column is read as a null string and written back as null, while an
// empty text stays an empty text.
QVariant textValue(const QString& t) {
    return t.isNull() ? QVariant() : QVariant(t);
}

// The order in the list decides the number, so gaps and duplicates in the loaded numbers
// disappear.
void renumber(std::vector<StoredLine>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].line = int(i) + 1;
}

// Index of line L (1-based) when it exists, else -1.
int indexOf(const std::vector<StoredLine>& lines, int L) {
    // L is a position in the list, not a stored line number to be searched for. Both 0 and the End
    // row give -1.
    return L >= 1 && L <= int(lines.size()) ? L - 1 : -1;
}

// The place where a line inserted in front of line L goes: line 1 for an empty workout (L 0),
// the end for the End row.
std::size_t insertAt(const std::vector<StoredLine>& lines, int L) {
    if (L < 1) return 0;
    // With three lines, L = 4 gives index 3, the end, and so does any larger L.
    return std::size_t(std::min<int>(L - 1, int(lines.size())));
}

// The inserting edits call this first, so a full workout throws before a line is changed and
// before anything is written.
void checkRoom(const std::vector<StoredLine>& lines) {
    if (int(lines.size()) >= kMaxWorkoutLines) throw Error(3163, tooManyLinesMessage());
}

// Leaves the type, the circuit position and length, and the note for the caller to set.
StoredLine setLine(const LineValues& v) {
    StoredLine l;
    l.reps = v.reps;
    l.circuitReps = v.circuitReps;
    l.dist = v.dist;
    l.interval = v.interval;
    l.desc = v.desc;
    l.energyNo = v.energyNo;
    l.setType = v.workAbbr;
    l.category = v.strokeAbbr;
    return l;
}

// The drop of a moved line, step by step on the lines as they are numbered before the move; the
// moved line is held aside meanwhile, so no line number is reserved for it.
class MoveSteps {
public:
    // s must be an existing line. The other lines keep their old numbers, which leaves a gap at s
    // until a shift closes it. That is why the steps find lines by number through seek and not by
    // index.
    MoveSteps(std::vector<StoredLine>& lines, int s) : m_lines(lines), m_s(s) {
        m_parked = m_lines[std::size_t(s - 1)];
        m_lines.erase(m_lines.begin() + (s - 1));
    }
    int seek(int line) const {
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].line == line) return int(i);
        return -1;
    }
    // Lines s + 1 .. limit - 1 move up by one.
    void shiftUp(int limit, bool circuit) {
        int i = seek(m_s + 1);
        if (i < 0) return;
        for (; i < int(m_lines.size()) && m_lines[std::size_t(i)].line < limit; ++i) {
            StoredLine& l = m_lines[std::size_t(i)];
            --l.line;
            if (circuit) --l.circuitLine;
        }
    }
    // Lines limit .. s - 1 move down by one, from the last of them backwards.
    void shiftDown(int limit, bool circuit) {
        int i = seek(m_s - 1);
        if (i < 0) return;
        for (; i >= 0 && m_lines[std::size_t(i)].line >= limit; --i) {
            StoredLine& l = m_lines[std::size_t(i)];
            ++l.line;
            if (circuit) ++l.circuitLine;
        }
    }
    // The circuit of line `line` (old length T, line at position p) makes room at position p.
    void grow(int line, int T, int p) {
        // Starts at the circuit's first line, found by its number from before the shift.
        int i = seek(line - p + 1);
        if (i < 0) return;
        for (; i < int(m_lines.size()); ++i) {
            StoredLine& l = m_lines[std::size_t(i)];
            l.circuitTot = T + 1;
            // Noted before the position changes: afterwards the line at T - 1 may hold T, and the
            // loop would stop one line early. With T = 3 and p = 2 the positions 1, 2, 3 become 1,
            // 3, 4.
            const bool last = l.circuitLine == T;
            if (l.circuitLine >= p) ++l.circuitLine;
            if (last) break;
        }
    }
    // The circuit of line `line` (old length T) loses its line at position p.
    void shrink(int line, int T, int p) {
        // A one-line circuit leaves no other line to adjust.
        if (T < 2) return;
        // The moved line is already out of the list, so when it was the first the circuit now
        // begins at the line after it.
        int i = seek(p == 1 ? line + 1 : line - p + 1);
        if (i < 0) return;
        for (; i < int(m_lines.size()); ++i) {
            StoredLine& l = m_lines[std::size_t(i)];
            // The end is the old position T, or T - 1 when the moved line was itself the last.
            // With T = 3 and p = 3 the lines at 1 and 2 remain and the loop ends at 2.
            const bool last = l.circuitLine == T || (l.circuitLine == T - 1 && p == T);
            l.circuitTot = T - 1;
            if (l.circuitLine >= p) --l.circuitLine;
            if (last) break;
        }
    }
    // Puts the moved line back at its new number; the lines are then in order and numbered 1..n.
    int place(int L, int cl, int ct, int cr, const QString& type) {
        m_parked.line = L;
        m_parked.circuitLine = cl;
        m_parked.circuitTot = ct;
        m_parked.circuitReps = cr;
        m_parked.type = type;
        const qint64 id = m_parked.rowId;
        // Stable: the moved line goes in front of a line that (wrongly) holds the same number.
        auto at = std::lower_bound(m_lines.begin(), m_lines.end(), L,
                                   [](const StoredLine& l, int n) { return l.line < n; });
        // The binary search needs the lines in ascending order of number, which holds once the
        // shift is done.
        m_lines.insert(at, m_parked);
        renumber(m_lines);
        // Looks the line up by its rowId, since renumbering may have given it a number other than
        // L.
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].rowId == id) return int(i) + 1;
        return L;
    }

private:
    std::vector<StoredLine>& m_lines;
    int m_s;
    StoredLine m_parked;
};

} // namespace

QString tooManyLinesMessage() {
    return QStringLiteral("A workout can hold at most %1 lines.").arg(kMaxWorkoutLines);
}

QString insideCircuitMessage() {
    return QStringLiteral("Use the Add Circuit button to insert a line within a circuit.");
}

std::vector<StoredLine> ReadLines(db::Database& db, qint32 wkPtr) {
    std::vector<StoredLine> out;
    // The rowid settles the order of rows with equal line numbers, so each read gives the same
    // list. The values below are taken by column position and must follow the order of the SELECT.
    db::RowSet rows = db.openRowSet(
        QStringLiteral("SELECT rowid, wk_line, wk_type, circuit_line, circuit_tot, circuit_reps, set_reps, "
                       "set_dist, set_interval, set_desc, set_note, set_energyno, set_type, set_categoryabbr "
                       "FROM Workout WHERE wk_ptr = ? ORDER BY wk_line, rowid"),
        {wkPtr});
    for (; !rows.eof(); rows.moveNext()) {
        StoredLine l;
        l.rowId = rows.value(0).toLongLong();
        l.line = intOf(rows.value(1));
        l.type = textOf(rows.value(2));
        l.circuitLine = intOf(rows.value(3));
        l.circuitTot = intOf(rows.value(4));
        l.circuitReps = intOf(rows.value(5));
        l.reps = intOf(rows.value(6));
        l.dist = intOf(rows.value(7));
        l.interval = intOf(rows.value(8));
        l.desc = textOf(rows.value(9));
        l.note = textOf(rows.value(10));
        l.energyNo = intOf(rows.value(11));
        l.setType = textOf(rows.value(12));
        l.category = textOf(rows.value(13));
        out.push_back(std::move(l));
    }
    return out;
}

LinePlace PlaceOf(const std::vector<StoredLine>& lines, int line) {
    LinePlace p;
    p.line = std::max(line, 0);
    p.lineCount = int(lines.size());
    if (const int i = indexOf(lines, line); i >= 0) {
        const StoredLine& l = lines[std::size_t(i)];
        p.cur = l.type;
        p.circuitLine = l.circuitLine;
        p.circuitTot = l.circuitTot;
        p.circuitReps = l.circuitReps;
    }
    // Looked up on its own, so the End row, which has no current line, still learns the type of
    // the last line.
    if (const int i = indexOf(lines, line - 1); i >= 0) p.prev = lines[std::size_t(i)].type;
    return p;
}

// before must be the list as it was read, since only its rows can be recognised as unchanged or
// deleted. after is taken by value because it is renumbered here first.
void WriteLines(db::Database& db, qint32 wkPtr, const std::vector<StoredLine>& before, std::vector<StoredLine> after) {
    renumber(after);
    // Holds pointers into before. Each line still present is taken out below, so what remains at
    // the end are the deleted rows.
    QHash<qint64, const StoredLine*> old;
    for (const StoredLine& l : before)
        old.insert(l.rowId, &l);
    db::Transaction tx(db);
    for (const StoredLine& l : after) {
        // Bound by position in both statements: the INSERT puts the workout in front, the UPDATE
        // puts the rowid behind. A new column has to be added to this list and to both statements
        // at the same place.
        const QVariantList values = {l.line,       textValue(l.type), l.circuitLine,       l.circuitTot,
                                     l.circuitReps, l.reps,           l.dist,              l.interval,
                                     textValue(l.desc), textValue(l.note), l.energyNo,     textValue(l.setType),
                                     textValue(l.category)};
        // A rowId of 0 marks a line that is not in the table yet.
        if (l.rowId == 0) {
            QVariantList params{wkPtr};
            params += values;
            db.execute(QStringLiteral("INSERT INTO Workout (wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, "
                                      "circuit_reps, set_reps, set_dist, set_interval, set_desc, set_note, "
                                      "set_energyno, set_type, set_categoryabbr) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       params);
            continue;
        }
        const StoredLine* was = old.take(l.rowId);
        // An unchanged line costs no statement.
        if (was && *was == l) continue;
        QVariantList params = values;
        params << l.rowId;
        db.execute(QStringLiteral("UPDATE Workout SET wk_line = ?, wk_type = ?, circuit_line = ?, circuit_tot = ?, "
                                  "circuit_reps = ?, set_reps = ?, set_dist = ?, set_interval = ?, set_desc = ?, "
                                  "set_note = ?, set_energyno = ?, set_type = ?, set_categoryabbr = ? "
                                  "WHERE rowid = ?"),
                   params);
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        db.execute(QStringLiteral("DELETE FROM Workout WHERE rowid = ?"), {it.key()});
    // Comes after the deletes, so inserted, renumbered and removed rows take effect together.
    tx.commit();
}

// Leaves the circuit fields of the nebouring lines alone, so L must not lie inside a circuit: a
// single line there would split it.
void InsertSingle(std::vector<StoredLine>& lines, int L, const LineValues& v) {
    checkRoom(lines);
    StoredLine l = setLine(v);
    l.type = kS;
    lines.insert(lines.begin() + std::ptrdiff_t(insertAt(lines, L)), l);
    renumber(lines);
}

void InsertNote(std::vector<StoredLine>& lines, int L, const QString& text) {
    checkRoom(lines);
    const LinePlace place = PlaceOf(lines, L);
    StoredLine note;
    note.type = kS;
    note.note = text;
    note.setType = QStringLiteral(" ");
    note.category = QStringLiteral(" ");
    if (place.insideCircuit()) {
        // The note joins the circuit at position p; the later positions and the length grow.
        const int p = place.circuitLine, t = place.circuitTot;
        for (int i = indexOf(lines, L + t - p); i >= 0; --i) {
            StoredLine& l = lines[std::size_t(i)];
            if (l.circuitLine >= p) ++l.circuitLine;
            l.circuitTot = t + 1;
            if (l.circuitLine == 1) break;
        }
        note.type = kC;
        note.circuitLine = p;
        note.circuitTot = t + 1;
        note.circuitReps = place.circuitReps;
    }
    lines.insert(lines.begin() + std::ptrdiff_t(insertAt(lines, L)), note);
    renumber(lines);
}

// Starts a circuit of one line, whose repetitions come from v.
void InsertCircuit(std::vector<StoredLine>& lines, int L, const LineValues& v) {
    checkRoom(lines);
    StoredLine l = setLine(v);
    l.type = kC;
    l.circuitLine = 1;
    l.circuitTot = 1;
    lines.insert(lines.begin() + std::ptrdiff_t(insertAt(lines, L)), l);
    renumber(lines);
}

// Decides from the types of the line above and the current line. Only a first circuit line
// directly below another circuit is ambiguous, because the new line could end the upper circuit or
// open the lower one. That case gives Ask.
CircuitAdd CircuitAddKind(const LinePlace& place) {
    if (place.line == 0) return CircuitAdd::NewCircuit;
    const bool cur = !place.isEnd() && place.cur == kC;
    const bool prev = place.prev == kC;
    if (!prev && !cur) return CircuitAdd::NewCircuit;
    if (prev && !cur) return CircuitAdd::EndOfAbove;
    if (!prev) return CircuitAdd::FrontOfCurrent;
    return place.circuitLine != 1 ? CircuitAdd::InsideCurrent : CircuitAdd::Ask;
}

CircuitAddPlan PlanCircuitAdd(const std::vector<StoredLine>& lines, const LinePlace& place, CircuitAdd kind) {
    CircuitAddPlan plan;
    plan.kind = kind;
    const int L = place.line;
    plan.circuitLine = place.circuitLine;
    plan.circuitTot = place.circuitTot;
    plan.circuitReps = place.circuitReps;
    switch (kind) {
    case CircuitAdd::NewCircuit:
        // The length in a plan is the one before the addition, hence 0 for a circuit that does not
        // exist yet.
        plan.circuitLine = 1;
        plan.circuitTot = 0;
        plan.caption = QStringLiteral("Insert New Circuit in front of Line %1").arg(L);
        break;
    case CircuitAdd::EndOfAbove:
        if (const int i = indexOf(lines, L - 1); i >= 0) {
            const StoredLine& above = lines[std::size_t(i)];
            // Below a line at position 3 of 3 the new line gets position 4, with the old length 3
            // still in the plan.
            plan.circuitLine = above.circuitLine + 1;
            plan.circuitTot = above.circuitTot;
            plan.circuitReps = above.circuitReps;
        }
        plan.caption = QStringLiteral("Add to Circuit Set ending on Line %1").arg(L - 1);
        break;
    case CircuitAdd::FrontOfCurrent:
    case CircuitAdd::Ask:
        // The values copied from place already describe position 1 of the circuit at L, so an Ask
        // plan can serve for adding in front without change.
        plan.caption = QStringLiteral("Add to front of Circuit Set starting on Line %1").arg(L);
        break;
    case CircuitAdd::InsideCurrent:
        plan.caption = QStringLiteral("Insert set in Circuit at Line %1").arg(L);
        break;
    }
    return plan;
}

// The plan must describe an existing circuit, as the neighbouring lines are changed by it. Its
// circuitReps is not read: the new line takes v.circuitReps, so when adding at the end or inside,
// that must be the circuit's own count.
void AddToCircuit(std::vector<StoredLine>& lines, const CircuitAddPlan& plan, int L, const LineValues& v) {
    checkRoom(lines);
    const int c = plan.circuitLine, t = plan.circuitTot;
    if (plan.kind == CircuitAdd::EndOfAbove) {
        // Existing positions stay as they are, and just the length grows, from the line above L
        // back to the circuit's first line.
        for (int i = indexOf(lines, L - 1); i >= 0; --i) {
            StoredLine& l = lines[std::size_t(i)];
            l.circuitTot = t + 1;
            if (l.circuitLine == 1) break;
        }
    } else {
        const bool front = c == 1;
        for (int i = indexOf(lines, L + t - c); i >= 0; --i) {
            StoredLine& l = lines[std::size_t(i)];
            if (l.circuitLine >= c) ++l.circuitLine;
            l.circuitTot = t + 1;
            // The new first line sets the repetitions for the whole circuit.
            if (front) l.circuitReps = v.circuitReps;
            // When adding in front, the old first line has just moved to position 2, so no line
            // with position 1 is left to stop at. Going on would change the lines above the
            // circuit.
            if (l.circuitLine == 1 || (front && l.circuitLine == 2)) break;
        }
    }
    StoredLine l = setLine(v);
    l.type = kC;
    l.circuitLine = c;
    l.circuitTot = t + 1;
    lines.insert(lines.begin() + std::ptrdiff_t(insertAt(lines, L)), l);
    renumber(lines);
}

bool EditSet(std::vector<StoredLine>& lines, int L, const LineValues& v) {
    const int i = indexOf(lines, L);
    if (i < 0) return false;
    StoredLine& l = lines[std::size_t(i)];
    const int previousReps = l.circuitReps;
    l.reps = v.reps;
    l.circuitReps = v.circuitReps;
    l.dist = v.dist;
    l.interval = v.interval;
    l.desc = v.desc;
    l.energyNo = v.energyNo;
    l.setType = v.workAbbr;
    l.category = v.strokeAbbr;
    // The repetitions of a circuit are changed through its first line and copied down to its last.
    // On a later line the value in v is stored on that line alone, so it must equal the circuit's.
    if (l.type == kC && l.circuitLine == 1 && l.circuitTot > 1 && v.circuitReps != previousReps) {
        const int total = l.circuitTot;
        for (std::size_t k = std::size_t(i) + 1; k < lines.size(); ++k) {
            lines[k].circuitReps = v.circuitReps;
            if (lines[k].circuitLine == total) break;
        }
    }
    return true;
}

bool EditNote(std::vector<StoredLine>& lines, int L, const QString& text) {
    const int i = indexOf(lines, L);
    if (i < 0) return false;
    StoredLine& l = lines[std::size_t(i)];
    // The circuit fields stay untouched, so a note inside a circuit keeps its place there.
    l.note = text;
    l.reps = 0;
    l.dist = 0;
    l.energyNo = 0;
    l.setType = QStringLiteral(" ");
    l.category = QStringLiteral(" ");
    return true;
}

bool DeleteLine(std::vector<StoredLine>& lines, int L) {
    const int i = indexOf(lines, L);
    if (i < 0) return false;
    // A copy, because its position and length are needed after the line is erased.
    const StoredLine gone = lines[std::size_t(i)];
    lines.erase(lines.begin() + i);
    renumber(lines);
    const int c = gone.circuitLine, t = gone.circuitTot;
    if (gone.type == kC && t >= 2) {
        for (int k = indexOf(lines, L - c + 1); k >= 0 && k < int(lines.size()); ++k) {
            StoredLine& l = lines[std::size_t(k)];
            if (l.circuitLine > c) --l.circuitLine;
            l.circuitTot = t - 1;
            if (l.circuitLine == t - 1) break;
        }
    }
    return true;
}

// Moves line s in front of line t, where t = n + 1 is the End row, and returns its new number. The
// result is 0 for a number out of range and for the two targets that would leave the line where it
// is, t = s and t = s + 1.
int MoveLine(std::vector<StoredLine>& lines, int s, int t) {
    const int n = int(lines.size());
    if (s < 1 || s > n || t < 1 || t > n + 1 || t == s || t - 1 == s) return 0;
    const StoredLine& src = lines[std::size_t(s - 1)];
    // Copied before MoveSteps erases the line that src refers to.
    const QString sT = src.type;
    const int sCL = src.circuitLine, sCT = src.circuitTot, sCR = src.circuitReps;
    // The End row counts as a single set, so a line dropped there leaves its circuit.
    QString tT = kS;
    int tCL = 0, tCT = 0, tCR = 0;
    if (t <= n) {
        const StoredLine& target = lines[std::size_t(t - 1)];
        tT = target.type;
        tCL = target.circuitLine;
        tCT = target.circuitTot;
        tCR = target.circuitReps;
    }
    // A single line dropped in front of a circuit's first line stays outside. A circuit line
    // dropped there joins that circuit.
    if (sT == kS && tT == kC && tCL == 1) tT = kS;
    const bool up = s > t;
    const int place = up ? t : t - 1;
    if ((sT != kS && sT != kC) || (tT != kS && tT != kC)) return place; // unknown kinds stay put

    MoveSteps m(lines, s);
    const auto shift = [&](bool circuit) { up ? m.shiftDown(t, circuit) : m.shiftUp(t, circuit); };
    if (sT == kS && tT == kS) {
        shift(false);
        return m.place(place, 0, 0, 0, kS);
    }
    if (sT == kS) { // joins the circuit at t
        // grow and shrink find their circuit by the old numbers, so in every branch they must run
        // before the shift.
        m.grow(t, tCT, tCL);
        shift(false);
        return m.place(place, tCL, tCT + 1, tCR, kC);
    }
    if (tT == kS) { // leaves its circuit; a one-line circuit stays one
        m.shrink(s, sCT, sCL);
        shift(false);
        if (sCL == 1 && sCT == 1) return m.place(place, 1, 1, sCR, kC);
        return m.place(place, 0, 0, 0, kS);
    }
    if (s - sCL == t - tCL) { // within its own circuit
        shift(true);
        return m.place(place, up ? tCL : tCL - 1, tCT, tCR, kC);
    }
    m.shrink(s, sCT, sCL);
    m.grow(t, tCT, tCL);
    shift(false);
    return m.place(place, tCL, tCT + 1, tCR, kC);
}

namespace {

// If the step throws, WriteLines is not reached and the table keeps its rows. If it returns false,
// the write still runs, but then it can only correct line numbers that were out of order.
template <class Step> auto stored(db::Database& db, qint32 wkPtr, Step&& step) {
    const std::vector<StoredLine> before = ReadLines(db, wkPtr);
    std::vector<StoredLine> after = before;
    auto result = step(after);
    WriteLines(db, wkPtr, before, std::move(after));
    return result;
}

} // namespace

void StoreInsertSingle(db::Database& db, qint32 wkPtr, int L, const LineValues& v) {
    // The edit returns nothing, so the comma supplies a value for stored to keep and return.
    stored(db, wkPtr, [&](auto& lines) { return InsertSingle(lines, L, v), true; });
}
void StoreInsertNote(db::Database& db, qint32 wkPtr, int L, const QString& text) {
    stored(db, wkPtr, [&](auto& lines) { return InsertNote(lines, L, text), true; });
}
void StoreInsertCircuit(db::Database& db, qint32 wkPtr, int L, const LineValues& v) {
    stored(db, wkPtr, [&](auto& lines) { return InsertCircuit(lines, L, v), true; });
}
void StoreAddToCircuit(db::Database& db, qint32 wkPtr, const CircuitAddPlan& plan, int L, const LineValues& v) {
    stored(db, wkPtr, [&](auto& lines) { return AddToCircuit(lines, plan, L, v), true; });
}
bool StoreEditSet(db::Database& db, qint32 wkPtr, int L, const LineValues& v) {
    return stored(db, wkPtr, [&](auto& lines) { return EditSet(lines, L, v); });
}
bool StoreEditNote(db::Database& db, qint32 wkPtr, int L, const QString& text) {
    return stored(db, wkPtr, [&](auto& lines) { return EditNote(lines, L, text); });
}
bool StoreDeleteLine(db::Database& db, qint32 wkPtr, int L) {
    return stored(db, wkPtr, [&](auto& lines) { return DeleteLine(lines, L); });
}
// The number returned is the one the line has in the table after the write, or 0 when no move took
// place.
int StoreMoveLine(db::Database& db, qint32 wkPtr, int s, int t) {
    return stored(db, wkPtr, [&](auto& lines) { return MoveLine(lines, s, t); });
}

} // namespace kvr::workouts
