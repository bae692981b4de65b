/*
 * Reads and writes workout headers in WkParam, and copies or deletes the lines that belong to them
 * in Workout. A heading click picks an order clause, ListWorkouts runs it once it is recognised,
 * and the resulting rows feed the find functions, which rely on that same order and direction.
 * Each header row passes through one column list and one converter, so the two must stay in step.
 * Saving a header checks its values first and opens a transaction only when they pass.
 */
#include "core/workouts/editor/WorkoutList.h"

#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

namespace kvr::workouts {

namespace {

// Ascending and descending clause of each sortable heading.
struct Order {
    // Also the index into WorkoutSort::ascending, which has eight entries, so a column above 7
    // needs a larger array there.
    int column;
    const char* ascending;
    const char* descending;
};
// Shared by headingClick, which takes clauses from here, and knownClause, which accepts them. In
// the last three entries the second key stays ascending in both directions, so workouts with equal
// values still run from the earliest date.
constexpr Order kOrders[] = {
    {0, "wk_num", "wk_num desc"},
    {1, "wk_date, start_time", "wk_date desc, start_time desc"},
    {3, "group_abbr, wk_date", "group_abbr desc, wk_date"},
    {5, "tot_yards, wk_date", "tot_yards desc, wk_date"},
    {7, "tot_stress, wk_date", "tot_stress desc, wk_date"},
};

// The clause is pasted into the SQL text because ORDER BY cannot take a bound parameter, so only
// an exact match passes. Plain "wk_date" is tested separately: it is the initial clause of
// WorkoutSort and is not in the table.
bool knownClause(const QString& clause) {
    if (clause == QLatin1String("wk_date")) return true;
    for (const Order& o : kOrders)
        if (clause == QLatin1String(o.ascending) || clause == QLatin1String(o.descending)) return true;
    return false;
}

// Null and non-numeric values become 0. The conversion goes through double, so a fraction is cut
// off: 12.7 gives 12.
qint32 numberOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? qint32(d) : 0;
}

// rowOf reads these by position, 0 to 8; a column inserted in the middle shifts every index after
// it.
const char* kColumns = "wk_ptr, wk_num, wk_date, start_time, rest_period, group_abbr, course_yls, tot_yards, tot_stress";

WorkoutRow rowOf(const db::RowSet& r) {
    WorkoutRow w;
    w.wkPtr = numberOf(r.value(0));
    w.wkNum = numberOf(r.value(1));
    const QVariant date = r.value(2);
    if (date.isValid() && !date.isNull()) w.wkDate = date.toDate();
    w.startTime = numberOf(r.value(3));
    w.restPeriod = numberOf(r.value(4));
    w.groupAbbr = r.value(5).toString();
    w.course = r.value(6).toString();
    w.totYards = numberOf(r.value(7));
    w.totStress = numberOf(r.value(8));
    // numberOf turns a null total into 0, so this flag is what tells a stored 0 from a total never
    // written.
    w.totalsStored = !r.value(7).isNull() && r.value(7).isValid() && !r.value(8).isNull() && r.value(8).isValid();
    return w;
}

} // namespace

bool WorkoutSort::headingClick(int c) {
    if (c == 2 || c == 6) return false;
    for (const Order& o : kOrders) {
        if (o.column != c) continue;
        // The direction flips before the clause is chosen. All directions start false, so the
        // first click on a heading sorts ascending and the second descending; each heading keeps
        // its own direction while others are clicked.
        ascending[c] = !ascending[c];
        orderClause = QString::fromLatin1(ascending[c] ? o.ascending : o.descending);
        sortColumn = c;
        return true;
    }
    // Reached for a heading without an entry in kOrders, such as 4: the order is unchanged but the
    // list is still read again.
    return true;
}

QList<WorkoutRow> ListWorkouts(db::Database& db, const QString& group, const QString& orderClause) {
    QString sql = QStringLiteral("SELECT %1 FROM WkParam").arg(QLatin1String(kColumns));
    db::Params params;
    if (group != QLatin1String("0")) {
        sql += QStringLiteral(" WHERE group_abbr = ?");
        params << group;
    }
    sql += QStringLiteral(" ORDER BY ") + (knownClause(orderClause) ? orderClause : QStringLiteral("wk_date"));
    QList<WorkoutRow> out;
    for (db::RowSet r = db.openRowSet(sql, params); !r.eof(); r.moveNext())
        out << rowOf(r);
    return out;
}

WorkoutRow ReadWorkout(db::Database& db, qint32 wkPtr) {
    db::RowSet r = db.openRowSet(QStringLiteral("SELECT %1 FROM WkParam WHERE wk_ptr = ?").arg(QLatin1String(kColumns)),
                                 {wkPtr});
    return r.eof() ? WorkoutRow{} : rowOf(r);
}

qint32 HighestWorkoutNumber(db::Database& db) {
    // MAX over an empty table yields a null, which numberOf turns into 0.
    return numberOf(db.scalar(QStringLiteral("SELECT MAX(wk_num) FROM WkParam")));
}

void DeleteWorkout(db::Database& db, qint32 wkPtr) {
    db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Workout WHERE wk_ptr = ?"), {wkPtr});
    db.execute(QStringLiteral("DELETE FROM WkParam WHERE wk_ptr = ?"), {wkPtr});
    tx.commit();
}

bool StoreWorkoutTotals(db::Database& db, const WorkoutRow& row, qint32 stress, qint32 distance) {
    // Without the totalsStored test, null totals would look equal to computed totals of 0 and
    // never be written.
    if (row.totalsStored && row.totStress == stress && row.totYards == distance) return false;
    return db.execute(QStringLiteral("UPDATE WkParam SET tot_stress = ?, tot_yards = ? WHERE wk_ptr = ?"),
                      {stress, distance, row.wkPtr}) > 0;
}

HeaderOutcome SaveWorkoutHeader(db::Database& db, const HeaderForm& form) {
    using namespace basDKUtil;
    HeaderOutcome out;
    // Nine characters at most keep the number below the qint32 limit of 2147483647.
    const qint32 number = SliceValue(form.numberText.left(9));
    // The number is checked against the table every time: the proposed one may have been taken since.
    const qint32 taken = numberOf(db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM WkParam WHERE wk_num = ? AND wk_ptr <> ?"), {number, form.wkPtr}));
    // The query leaves out the row with the form's own wk_ptr, so an edited workout can keep its
    // number.
    if (taken > 0) {
        out.field = HeaderOutcome::Number;
        out.message = QStringLiteral("Workout Number is already assigned.\rTry %1 or higher.").arg(form.proposedNumber);
        return out;
    }
    if (!ValidStartTime(form.startTime)) {
        out.field = HeaderOutcome::StartTime;
        out.message = QStringLiteral("Start time is invalid.");
        return out;
    }
    QString normalised;
    if (!ValidIntervalTime(form.restText, normalised)) {
        out.field = HeaderOutcome::Rest;
        out.message = QStringLiteral("Rest Period is invalid.");
        return out;
    }
    const qint32 start = ClockTimeToMinutes(form.startTime);
    // Zeros in front bring the text to five characters: "1:30" becomes "000001:30", whose last
    // five are "01:30".
    const qint32 rest = IntervalToSeconds(QStringLiteral("00000").append(form.restText).right(5));
    const QString course = form.yards ? QStringLiteral("Y") : QStringLiteral("M");
    db::Transaction tx(db);
    // Only "E" updates; "A" and "S" both insert a new row.
    if (form.mode == QLatin1String("E")) {
        // Editing keeps the stored owner: the list's filter says nothing about who owns the workout.
        const int changed = db.execute(
            QStringLiteral("UPDATE WkParam SET wk_num = ?, wk_date = ?, subgroup_abbr = ?, start_time = ?, "
                           "rest_period = ?, course_yls = ? WHERE wk_ptr = ?"),
            {number, form.date, QStringLiteral(" "), start, rest, course, form.wkPtr});
        // No row changed means the workout is gone. Throwing here skips the commit.
        if (changed == 0) throw Error(3021, QStringLiteral("No current record."));
        out.wkPtr = form.wkPtr;
    } else {
        db.execute(QStringLiteral("INSERT INTO WkParam (wk_num, wk_date, group_abbr, subgroup_abbr, start_time, "
                                  "rest_period, course_yls) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {number, form.date, form.groupAbbr.left(5), QStringLiteral(" "), start, rest, course});
        // Must run on the same connection right after the insert, since last_insert_rowid()
        // reports the latest insert only.
        out.wkPtr = numberOf(db.scalar(QStringLiteral("SELECT wk_ptr FROM WkParam WHERE rowid = last_insert_rowid()")));
    }
    tx.commit();
    return out;
}

// The leading zeros guarantee four characters, so empty text gives "00:00"; of longer input only
// the last four count, so "12345" gives "23:45".
QString NormaliseRestText(const QString& text) {
    QString digits = QStringLiteral("0000");
    for (const QChar c : text.trimmed())
        if (c != QLatin1Char(':')) digits += c;
    const QString last = digits.right(4);
    return last.left(2) + QLatin1Char(':') + last.right(2);
}

bool StoreColumnSwitches(Session& s, bool hideEnergy, bool hideCategories, QString* failure) {
    s.gDisableEnergyColumn = hideEnergy;
    s.gDisableStrokeColumn = hideCategories;
    QStringList params;
    // The existing parameters are loaded first so that saving keeps the other lines. The indexes
    // below count from 0 and need at least eleven entries. The session switches above are already
    // set and stay so even if saving fails.
    basDKUtil::LoadStartParams(s, params);
    params[9] = hideEnergy ? QStringLiteral("-1") : QStringLiteral("0");
    params[10] = hideCategories ? QStringLiteral("-1") : QStringLiteral("0");
    return basDKUtil::SaveStartParams(s, params, failure);
}

// Gives the nearest match only when rows are sorted by date in the given direction. With 1, 5 and
// 9 March ascending, a search for 3 March returns index 1.
int FindWorkoutByDate(const QList<WorkoutRow>& rows, const QDate& date, bool ascending) {
    for (int i = 0; i < rows.size(); ++i) {
        const QDate d = rows.at(i).wkDate;
        if (d.isValid() && (ascending ? d >= date : d <= date)) return i;
    }
    return -1;
}

// Expects rows sorted by number in the given direction: for 9, 7, 3 descending, a search for 5
// returns index 2.
int FindWorkoutByNumber(const QList<WorkoutRow>& rows, qint32 number, bool ascending) {
    for (int i = 0; i < rows.size(); ++i) {
        const qint32 n = rows.at(i).wkNum;
        if (ascending ? n >= number : n <= number) return i;
    }
    return -1;
}

qint32 ParseWorkoutNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Parsing as 64 bits lets a value such as 2147483648 be compared with the limit and rejected
    // as 0 instead of wrapping.
    return ok && n > 0 && n <= 2147483647 ? qint32(n) : 0;
}

// Lines already in the target are left alone, so it should have none, or line numbers would occur
// twice. The first placeholder is the new wk_ptr in the SELECT list, hence the target comes before
// the source in the parameters.
int CopyWorkoutLines(db::Database& db, qint32 from, qint32 to) {
    return db.execute(QStringLiteral("INSERT INTO Workout (wk_ptr, wk_type, wk_line, circuit_line, circuit_tot, "
                                     "circuit_reps, set_reps, set_dist, set_interval, set_desc, set_note, set_energyno, "
                                     "set_type, set_categoryabbr, tot_yards, set_starttime, set_finishtime) "
                                     "SELECT ?, wk_type, wk_line, circuit_line, circuit_tot, circuit_reps, set_reps, "
                                     "set_dist, set_interval, set_desc, set_note, set_energyno, set_type, "
                                     "set_categoryabbr, tot_yards, set_starttime, set_finishtime FROM Workout "
                                     "WHERE wk_ptr = ? ORDER BY wk_line, rowid"),
                      {to, from});
}

bool CopyWorkoutNotes(const Session& s, qint32 from, qint32 to) {
    QString notes, marker, stamp;
    // Empty notes count as none, so no bare marker is appended for the target.
    if (!basDKUtil::ReadWorkoutNotes(s, from, notes, marker, stamp, true) || notes.isEmpty()) return false;
    return basDKUtil::AppendWorkoutNotes(s, notes, basDKUtil::NotesMarker(to), true);
}

} // namespace kvr::workouts
