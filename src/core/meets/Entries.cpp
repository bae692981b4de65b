/*
 * Turns the rows of a meet, its swimmers and their results into an entry grid, and writes clicks
 * and typed times back to ENTRY. The EntryMeet read by loadEntryMeet comes first, because its
 * course, since date and age-up date steer the later ages, best times and stores. entryGridRows
 * joins the eligible events to the swimmer's entries and fills the best-time column from a
 * BestTimes object loaded once per call. The click and typing functions look the entry up again in
 * the database by meet, event and swimmer, so they need no grid row. Failed writes inside
 * basErrors::guarded come back as a false result that callers turn into an Outcome or an
 * EntryClick.
 */
#include "core/meets/Entries.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/results/CourseConversion.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

namespace kvr::meets {

EntryMeet loadEntryMeet(db::Database& database, qint32 meet) {
    EntryMeet m;
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Meet, MName, Start, Course, Since, AgeUp FROM MEET WHERE Meet = ?"), {meet});
    // An unknown meet gives the default record, so Meet 0 tells the caller that nothing was found.
    if (rows.recordCount() == 0) return m;
    rows.moveFirst();
    m.Meet = rows.value(0).toInt();
    m.MName = rows.value(1).toString();
    m.Start = dateOf(rows.value(2));
    // Trimming and upper-casing here lets bestTimeFor test for a trailing 'O' and lets mCourse
    // match the upper-case keys of BestTimes.
    m.mMeetCourse = rows.value(3).toString().trimmed().toUpper();
    m.mCourse = courseLetter(m.mMeetCourse);
    m.mSinceDate = dateOf(rows.value(4));
    // The flag is derived from the date, so a meet without a valid since date searches results of
    // any age.
    m.mUseSince = m.mSinceDate.isValid();
    m.mAgeUpDate = dateOf(rows.value(5));
    return m;
}

// Zero or a negative stored age becomes 0, which eligibleSql takes as "no age" and answers by
// dropping the age filter.
int swimmerAge(const QDate& birth, int storedAge, const QDate& ageUp) {
    if (ageUp.isValid() && birth.isValid()) return basUtil::AgeOnDate(birth, ageUp);
    return storedAge > 0 ? storedAge : 0;
}

QList<SwimmerRow> GetAthletes(db::Database& database, const EntryMeet& meet) {
    QList<SwimmerRow> out;
    // Athlete 0 is left out of the list, and the key as last sort column keeps swimmers of the
    // same name in a steady order.
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Athlete, Last, First, Initial, Sex, Pref, Birth, Age FROM ATHLETE WHERE Athlete <> 0"
                       " ORDER BY Last, First, Athlete"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        SwimmerRow r;
        r.Athlete = rows.value(0).toInt();
        r.Last = rows.value(1).toString();
        r.First = rows.value(2).toString();
        r.Initial = rows.value(3).toString();
        r.Sex = rows.value(4).toString();
        r.Pref = rows.value(5).toString();
        r.Birth = dateOf(rows.value(6));
        r.storedAge = rows.value(7).toInt();
        r.age = swimmerAge(r.Birth, r.storedAge, meet.mAgeUpDate);
        out << r;
    }
    return out;
}

namespace {

// The eligible events of the meet for an age and sex; `select` names the columns, `join` may add
// the swimmer's entries.
QString eligibleSql(const QString& select, const QString& join, int age, db::Params& params, qint32 meet,
                    const QString& sex) {
    // The placeholders are positional: a value used inside `join` must already be in params,
    // because the join stands before the WHERE clause in the finished text.
    QString sql = select + QStringLiteral(" FROM MTEVENTE e ") + join + QStringLiteral(" WHERE e.Meet = ? AND e.I_R = 'I'");
    params << meet;
    if (age > 0) {
        // Lo_Hi packs both age limits as low * 100 + high. For 1112 the division gives 11 and the
        // remainder 12, so ages 11 and 12 pass and 13 does not. The age is bound twice, once per
        // placeholder.
        sql += QStringLiteral(" AND e.Lo_Hi / 100 <= ? AND e.Lo_Hi % 100 >= ?");
        params << age << age;
    }
    // The brackets are needed because AND binds tighter than OR; without them mixed events of
    // other meets would be selected. COALESCE sorts a Null event letter together with an empty
    // one, ahead of "A".
    sql += QStringLiteral(" AND (e.Sex = ? OR e.Sex = 'X') ORDER BY e.MtEv, COALESCE(e.MtEvX, ''), e.MtEvent");
    params << sex;
    return sql;
}


// Builds text such as "100/1/Y". The course goes in as given, so the constructor's upper-casing
// and the callers' course letters must agree or the lookup finds nothing.
QString key(int distance, int stroke, const QString& course) {
    return QStringLiteral("%1/%2/%3").arg(distance).arg(stroke).arg(course);
}

// A non-zero score wins over the "N" mark. An entry with neither gives blank text, which keeps
// "entered, nothing typed" apart from an explicit "NT".
QString customTimeText(qint32 score, int stroke, const QString& course, const QString& misc) {
    if (score != 0) return basUtil::ScoreOrCodeText(score, stroke, course, 0);
    if (misc == u"N") return QStringLiteral("NT");
    return QString();
}

} // namespace

// Builds one grouped query whose optional parts depend on the since date and the lead-off setting,
// then keeps the minimum score per group in the hash. Values are appended to params in the order
// their placeholders appear: athlete first, then the since date.
BestTimes::BestTimes(db::Database& database, const Session& session, qint32 athlete, const QDate& since)
    : m_athlete(athlete), m_factors(session.gConvert) {
    const bool useLeadOff = session.gUseLeadOff;
    QString sql = QStringLiteral("SELECT r.Distance, r.Stroke, r.Course, MIN(r.Score) FROM RESULT r");
    db::Params params;
    // This join and the m.Start condition below hang on the same test, since the condition needs
    // the alias m. Without a since date MEET is not touched.
    if (since.isValid()) sql += QStringLiteral(" INNER JOIN MEET m ON m.Meet = r.Meet");
    // A Null score counts as 0 and is dropped, while a Null NT flag counts as a timed swim and is
    // kept.
    sql += QStringLiteral(" WHERE r.Athlete = ? AND COALESCE(r.Score, 0) > 0 AND COALESCE(r.NT, 0) = 0");
    params << athlete;
    sql += useLeadOff ? QStringLiteral(" AND r.I_R IN ('I', 'L')") : QStringLiteral(" AND r.I_R = 'I'");
    if (since.isValid()) {
        sql += QStringLiteral(" AND m.Start >= ?");
        params << since;
    }
    sql += QStringLiteral(" GROUP BY r.Distance, r.Stroke, r.Course");
    db::RowSet rows = database.openRowSet(sql, params);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        m_fastest.insert(key(rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toString().toUpper()),
                         rows.value(3).toInt());
}

// 0 means no swim was found. It cannot be mistaken for a time, because the query admits only
// scores above 0.
qint32 BestTimes::fastest(int distance, int stroke, const QString& course) const {
    return m_fastest.value(key(distance, stroke, course), 0);
}

results::BestTimeRec GetBestTimeByCourse(const BestTimes& times, int distance, int stroke, const QString& course) {
    results::BestTimeRec rec;
    rec.Score = times.fastest(distance, stroke, course);
    // Nothing is converted here, so both scores are equal and the text shows the time as swum.
    rec.CvtScore = rec.Score;
    rec.Course = course;
    rec.TimeText = rec.Score < 1 ? QStringLiteral("NT") : basUtil::ScoreToTime(rec.CvtScore, true) + course;
    return rec;
}

results::BestTimeRec GetBestTimeConverted(const BestTimes& times, int distance, int stroke, const QString& course,
                                          bool markConversions) {
    // The lookup answers from the hash loaded earlier, so trying several courses costs no further
    // query. It holds times by reference and is used only while this function runs.
    const results::FastestLookup lookup = [&times](const results::FastestQuery& q) {
        return results::FastestSwim{times.fastest(q.distance, q.stroke, q.course), q.course, 0};
    };
    const results::BestTime best =
        results::GetBest(times.factors(), lookup, times.athlete(), distance, stroke, course, false, {}, {}, {});
    results::BestTimeRec rec;
    rec.Score = best.score;
    rec.CvtScore = best.converted;
    // Course records where the chosen swim took place, which can differ from the course asked for.
    rec.Course = best.course;
    if (rec.CvtScore == 0) {
        rec.TimeText = QStringLiteral("NT");
    } else {
        // The suffix is the requested course, since the time shown has been converted to it. A
        // swim from course "L" shown for a "Y" meet therefore ends in "Y'" when marking is on, and
        // in plain "Y" when it is off.
        rec.TimeText = basUtil::ScoreToTime(rec.CvtScore, true) + course;
        if (markConversions && rec.Course != course) rec.TimeText += QLatin1Char('\'');
    }
    return rec;
}

results::BestTimeRec bestTimeFor(const BestTimes& times, const EntryMeet& meet, int distance, int stroke) {
    if (meet.mMeetCourse.endsWith(QLatin1Char('O'))) return GetBestTimeByCourse(times, distance, stroke, meet.mCourse);
    return GetBestTimeConverted(times, distance, stroke, meet.mCourse, true);
}

QList<EntryGridRow> entryGridRows(db::Database& database, const Session& session, const EntryMeet& meet,
                                  qint32 athlete, int age, const QString& sex) {
    // The athlete goes in first because its placeholder sits in the join. With an age of 11 the
    // full order is athlete, meet, 11, 11, sex; without an age it is athlete, meet, sex.
    db::Params params{athlete};
    // The conditions on the entry stand in the join rather than in WHERE, so events the swimmer
    // has not entered still come back, with Null entry columns. The five entry columns follow
    // those of eventColumns and are read below at positions 10 to 14, so adding an event column
    // means shifting these.
    const QString sql = eligibleSql(
        QStringLiteral("SELECT ") + eventColumns(QStringLiteral("e")) + QStringLiteral(", n.Entry, n.Score, n.Course, n.Misc, n.Ex"),
        QStringLiteral("LEFT JOIN ENTRY n ON n.Meet = e.Meet AND n.MtEvent = e.MtEvent AND n.Athlete = ? AND n.I_R = 'I'"),
        age, params, meet.Meet, sex);
    // Loaded before the loop so that the rows share one read of the results. An invalid date
    // switches the since filter off.
    const BestTimes times(database, session, athlete, meet.mUseSince ? meet.mSinceDate : QDate());
    QList<EntryGridRow> out;
    db::RowSet rows = database.openRowSet(sql, params);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        EntryGridRow r;
        r.event = eventFromRow(rows);
        r.entry = rows.value(10).toInt();
        // A Null key is how the left join reports a missing entry; the same Null has just become 0
        // in r.entry.
        r.entered = !rows.value(10).isNull();
        if (r.entered) {
            r.customTime = customTimeText(rows.value(11).toInt(), r.event.Stroke, rows.value(12).toString(),
                                          rows.value(13).toString());
            r.exhib = rows.value(14).toString() == u"X";
        }
        r.bestTime = bestTimeFor(times, meet, r.event.Distance, r.event.Stroke).TimeText;
        out << r;
    }
    return out;
}

// --- Entry store ---

bool AddNewEntry(db::Database& database, qint32 meet, qint32 score, const QString& course, qint32 mtEvent,
                 const QString& kind, quint8 status, const QString& misc, const QString& ex, qint32 athlete) {
    // A status above 0 stores "N" with score 0, whatever score and misc were passed; status 0
    // stores both as given. No search for an existing entry is made here, so the callers in this
    // file look first and add only when none is found.
    return basErrors::guarded(
        QStringLiteral("basUtil.AddNewEntry"),
        [&] {
            database.execute(QStringLiteral("INSERT INTO ENTRY (Meet, Athlete, Course, MtEvent, I_R, Misc, Score, Ex)"
                                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {meet, athlete, course, mtEvent, kind, status > 0 ? QStringLiteral("N") : misc,
                              status > 0 ? 0 : score, ex});
            return true;
        },
        [] { return false; });
}

Outcome UpdateEntryScore(db::Database& database, qint32 meet, const QString& defaultCourse, const QString& course,
                         qint32 mtEvent, const QString& kind, qint32 score, quint8 status, const QString& ex,
                         qint32 athlete) {
    const QVariant entry = database.scalar(
        QStringLiteral("SELECT Entry FROM ENTRY WHERE Meet = ? AND MtEvent = ? AND Athlete = ? AND I_R = ?"),
        {meet, mtEvent, athlete, kind});
    // No row yet means the call becomes an insert. Zero keys are refused first, so no entry is
    // stored without a swimmer, meet or event.
    if (entry.isNull()) {
        if (athlete == 0 || meet == 0 || mtEvent == 0) return Outcome::refused(QStringLiteral("Can't add Entry"));
        if (!AddNewEntry(database, meet, score, course, mtEvent, kind, status, QString(), ex, athlete))
            return Outcome::refused(QStringLiteral("Could not add Entry"));
        return Outcome::success();
    }
    const bool ok = basErrors::guarded(
        QStringLiteral("basUtil.UpdateEntryScore"),
        [&] {
            // Switching to no time clears the score but leaves the course alone. Storing a time
            // empties Misc, since a leftover "N" would contradict it.
            if (status > 0)
                database.execute(QStringLiteral("UPDATE ENTRY SET Misc = 'N', Score = 0 WHERE Entry = ?"), {entry});
            else
                database.execute(QStringLiteral("UPDATE ENTRY SET Score = ?, Misc = '', Course = ? WHERE Entry = ?"),
                                 {score, course.isEmpty() ? defaultCourse : course, entry});
            // The mark has its own statement, so typing a plain time over an exhibition entry
            // keeps its "X".
            if (ex == u"X") database.execute(QStringLiteral("UPDATE ENTRY SET Ex = 'X' WHERE Entry = ?"), {entry});
            return true;
        },
        [] { return false; });
    return ok ? Outcome::success() : Outcome::declined();
}

qint32 EntryExists(db::Database& database, qint32 athlete, qint32 meet, const QString& kind) {
    return database
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ENTRY WHERE Meet = ? AND Athlete = ? AND I_R = ?"),
                {meet, athlete, kind})
        .toInt();
}

bool EventHasResults(db::Database& database, qint32 mtEvent) {
    // One row is enough to answer, so the search stops at the first; a Null scalar means there was
    // none.
    return !database.scalar(QStringLiteral("SELECT 1 FROM RESULT WHERE MtEvent = ? LIMIT 1"), {mtEvent}).isNull();
}

// --- Grid actions ---

namespace {
// The default state doubles as "not found": entry stays 0 when the swimmer has no individual entry
// in the event.
struct StoredEntry {
    qint32 entry = 0;
    qint32 score = 0;
    QString misc, ex;
};

StoredEntry findEntry(db::Database& database, qint32 meet, qint32 athlete, qint32 mtEvent) {
    StoredEntry s;
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Entry, Score, Misc, Ex FROM ENTRY WHERE Meet = ? AND MtEvent = ? AND Athlete = ? AND I_R = 'I'"),
        {meet, mtEvent, athlete});
    if (rows.recordCount() == 0) return s;
    rows.moveFirst();
    s.entry = rows.value(0).toInt();
    s.score = rows.value(1).toInt();
    s.misc = rows.value(2).toString();
    s.ex = rows.value(3).toString();
    return s;
}

// Score 0, status 0 and an empty misc make an entry that is neither timed nor "NT", so its custom
// time cell stays blank.
EntryClick addClicked(db::Database& database, const EntryMeet& meet, qint32 athlete, qint32 mtEvent, const QString& ex) {
    if (!AddNewEntry(database, meet.Meet, 0, meet.mCourse, mtEvent, QStringLiteral("I"), 0, QString(), ex, athlete))
        return {EntryClick::Failed, QStringLiteral("Could not add Entry.")};
    return {EntryClick::Added, {}};
}
} // namespace

QString removeTimedEntryQuestion() {
    return QStringLiteral("This entry has an entry time.\r\rDo you still want to remove it?");
}

// The stored row decides what the click means: no row adds an entry, an existing one is removed.
// The question is returned rather than asked, so nothing has changed when ConfirmRemove comes
// back. An "NT" entry has score 0 and is removed without a question.
EntryClick clickEntered(db::Database& database, const EntryMeet& meet, qint32 athlete, qint32 mtEvent, bool confirmed) {
    const StoredEntry found = findEntry(database, meet.Meet, athlete, mtEvent);
    if (found.entry == 0) return addClicked(database, meet, athlete, mtEvent, QString());
    // A typed time is not thrown away without the user's word.
    if (found.score != 0 && !confirmed) return {EntryClick::ConfirmRemove, removeTimedEntryQuestion()};
    const bool ok = basErrors::guarded(
        QStringLiteral("frmEntNa.TDBGEntry"),
        [&] {
            database.execute(QStringLiteral("DELETE FROM ENTRY WHERE Entry = ?"), {found.entry});
            return true;
        },
        [] { return false; });
    return ok ? EntryClick{EntryClick::Removed, {}} : EntryClick{EntryClick::Failed, {}};
}

// Without an entry the click creates one already marked "X". With one it flips only Ex, so the
// second click clears the mark but leaves the swimmer entered and the time untouched.
EntryClick clickExhib(db::Database& database, const EntryMeet& meet, qint32 athlete, qint32 mtEvent) {
    const StoredEntry found = findEntry(database, meet.Meet, athlete, mtEvent);
    if (found.entry == 0) return addClicked(database, meet, athlete, mtEvent, QStringLiteral("X"));
    const bool ok = basErrors::guarded(
        QStringLiteral("frmEntNa.TDBGEntry"),
        [&] {
            database.execute(QStringLiteral("UPDATE ENTRY SET Ex = ? WHERE Entry = ?"),
                             {found.ex == u"X" ? QString() : QStringLiteral("X"), found.entry});
            return true;
        },
        [] { return false; });
    return ok ? EntryClick{EntryClick::ExhibChanged, {}} : EntryClick{EntryClick::Failed, {}};
}

// Parses the text, stores it through UpdateEntryScore, then reads the row back to build the cell
// text. A refused parse returns before anything is written.
TypedEntry typeEntryTime(db::Database& database, const EntryMeet& meet, qint32 athlete, const EventRow& event,
                         const QString& typed) {
    TypedEntry out;
    // The parser works on this copy, so the hint in the error message is still based on what the
    // user typed.
    QString text = typed;
    qint32 score = 0;
    QString ex, course;
    quint8 status = 0;
    // The stroke is clamped before it is narrowed to eight bits. Without that, -1 would wrap to
    // 255 and 256 to 0, each passing for a different stroke.
    if (!basUtil::ParseEntryTime(text, score, ex, course, quint8(qBound(0, event.Stroke, 255)), status)) {
        out.message = QStringLiteral("Invalid Entry") + basUtil::DecimalCommaHint(typed);
        return out;
    }
    // A course typed with the time wins; otherwise the meet's letter is filled in before the
    // store, so a new entry gets it too.
    if (course.isEmpty()) course = meet.mCourse;
    const Outcome stored = UpdateEntryScore(database, meet.Meet, meet.mCourse, course, event.MtEvent,
                                            QStringLiteral("I"), status > 0 ? 0 : score, status, ex, athlete);
    if (!stored.ok) {
        out.message = stored.message;
        return out;
    }
    // The cell is built from the stored row rather than from the parsed values, so it shows what
    // the database now holds, just as a reloaded grid would.
    const StoredEntry now = findEntry(database, meet.Meet, athlete, event.MtEvent);
    const QString storedCourse =
        database.scalar(QStringLiteral("SELECT Course FROM ENTRY WHERE Entry = ?"), {now.entry}).toString();
    out.ok = true;
    out.cellText = customTimeText(now.score, event.Stroke, storedCourse, now.misc);
    return out;
}

} // namespace kvr::meets
