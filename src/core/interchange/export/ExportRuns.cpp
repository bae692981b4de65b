/*
 * Turns database rows into a finished archive for two exports: the entries of one meet, and
 * results as meet results, best times or proof of time. Both runs check the team, read their rows,
 * settle the archive path and load the swimmers, then make one pass that appends PX2 and OV3 lines
 * to the outcome. Meet headers and swimmer records are written when a key differs from the row
 * before, so the files depend on the SQL sort order. Z0Counts grows along with the PX2 lines and
 * closes that file. The lines reach the disk after the pass, and ok is set once packing has
 * succeeded.
 */
#include "core/interchange/export/ExportRuns.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/interchange/export/ExportPackage.h"
#include "core/interchange/import/CheckValues.h"
#include "core/results/CourseConversion.h"
#include "core/results/WindowRank.h"
#include "core/session/SqlClauses.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QHash>

namespace kvr::basExp {

namespace {

// The names are fixed, so an export replaces the work files of the same name left by the one
// before.
const QString kPx2Name = QStringLiteral("CFILE01.PX2");
const QString kOv3Name = QStringLiteral("HFILE001.OV3");
const QString kRvoName = QStringLiteral("KVRE_001.TXT");

// A NULL column becomes the empty text, so callers can trim and compare without a null test.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Every swimmer of ATHLETE by key (what the swimmer writers look up).
QHash<qint32, AthleteRow> loadAthletes(db::Database& database) {
    // The table is read once, so each exported row costs a hash lookup instead of a query. Values
    // are taken by position: the SELECT list and the indices 0 to 9 must change together.
    QHash<qint32, AthleteRow> out;
    db::RowSet r = database.openRowSet(QStringLiteral(
        "SELECT Athlete, First, Last, Initial, ID_NO, Citizen, Sex, Pref, Birth, Age FROM ATHLETE"));
    for (; !r.eof(); r.moveNext()) {
        AthleteRow a;
        a.Athlete = r.value(0).toInt();
        a.First = textOf(r.value(1)).trimmed();
        a.Last = textOf(r.value(2)).trimmed();
        a.Initial = textOf(r.value(3)).trimmed();
        a.ID_NO = textOf(r.value(4));
        a.Citizen = textOf(r.value(5));
        a.Sex = textOf(r.value(6));
        a.Pref = textOf(r.value(7));
        // A missing birth date stays a null variant, so it cannot be taken for a date further on.
        a.Birth = r.value(8).isNull() ? QVariant() : QVariant(r.value(8).toDate());
        a.Age = r.value(9).toInt();
        out.insert(a.Athlete, a);
    }
    return out;
}

// These nine columns stand in the order meetFrom reads them. Both export queries append them after
// their own columns, so a change here has to be matched there.
const QString kMeetColumns = QStringLiteral(
    "MEET.Meet, MEET.MName, MEET.Location, MEET.Course, MEET.Type, MEET.Start, MEET.End, MEET.AgeUp, MEET.Since");

// The argument at is the index of the first MEET column: 14 in the entries query and 18 in the
// results query. Adding a column before the MEET block in either query shifts that number.
MeetRow meetFrom(const db::RowSet& r, int at) {
    MeetRow m;
    m.Meet = r.value(at).toInt();
    m.MName = textOf(r.value(at + 1));
    m.Location = textOf(r.value(at + 2));
    m.Course = textOf(r.value(at + 3)).trimmed();
    m.Type = r.value(at + 4);
    auto date = [&](int i) { return r.value(i).isNull() ? QVariant() : QVariant(r.value(i).toDate()); };
    m.Start = date(at + 5);
    m.End = date(at + 6);
    m.AgeUp = date(at + 7);
    m.Since = date(at + 8);
    return m;
}

// A null or empty age-up date becomes noDate, the value for which OV3AthDetailRecords falls back
// to the swimmer's stored age.
QVariant ageUpOf(const MeetRow& m, const QDate& noDate) { return isRealDate(m.AgeUp, noDate) ? m.AgeUp : QVariant(noDate); }

// QSaveFile writes to a temporary file and replaces the target on commit, so a failed write leaves
// the earlier file as it was. An empty list gives a file of zero bytes.
bool writeLines(const QString& path, const QStringList& lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    // Windows-1252 uses one byte per character, which keeps the fixed columns of a line equal to
    // byte positions.
    for (const QString& l : lines) bytes += codepage::toWindows1252(l) + "\r\n";
    // The commit is reached when the whole buffer was accepted; otherwise the temporary file is
    // dropped with f.
    return f.write(bytes) == bytes.size() && f.commit();
}

// Writes the work files into the program folder, where they stay, and packs the chosen ones.
bool packageFiles(const ExportFiles& files, bool withPx2, bool withRvo, const QString& archivePath, qint64 freeBytes) {
    const QString work = ExportWorkFolder();
    if (work.isEmpty()) {
        MsgBox(QStringLiteral("There was an error creating the Zip file: ") + archivePath + QStringLiteral(".  Error: 15"));
        return false;
    }
    const QDir dir(work);
    const QString px2 = dir.filePath(kPx2Name), ov3 = dir.filePath(kOv3Name), rvo = dir.filePath(kRvoName);
    // The chain stops at the first file that cannot be written, and nothing is packed then. The
    // text copy is written on request but is not in the list handed to the archive.
    bool ok = writeLines(px2, files.px2) && writeLines(ov3, files.ov3) && (!withRvo || writeLines(rvo, files.rvo));
    if (!ok) {
        MsgBox(QStringLiteral("There was an error creating the Zip file: ") + archivePath + QStringLiteral(".  Error: 61"));
    } else {
        // An empty first path means that the archive gets no PX2 file, though that file has still
        // been written to the work folder.
        ok = ZipExportFiles(archivePath, {withPx2 ? px2 : QString(), ov3}, work, freeBytes);
    }
    return ok;
}

// The archive path in the chosen folder, after the folder check; empty when there is none.
QString archivePathIn(const QString& folder, const QString& stem) {
    // A refused folder and an empty file name look the same to the callers, which end the export
    // without a message of their own.
    if (!CheckExportFolder(folder)) return {};
    return GetFileName(folder, stem, QStringLiteral(".ZIP"));
}

} // namespace

// Uses the first row of TEAM. The code and name are required, while LSC may stay empty. On false
// the user has already been told why, so callers just return; team may be partly filled by then.
bool LoadTeamInfo(db::Database& database, ExportTeam& team) {
    const QString missing = QStringLiteral(
        "You need to go to the Setup Menu on the main KVR-E menu and enter your Team information.");
    db::RowSet r = database.openRowSet(QStringLiteral("SELECT TCode, TName, LSC FROM TEAM"));
    if (r.eof()) {
        MsgBox(missing);
        return false;
    }
    team.TCode = textOf(r.value(0)).trimmed();
    team.tName = textOf(r.value(1)).trimmed();
    team.LSC = textOf(r.value(2)).trimmed();
    if (team.TCode.isEmpty() || team.tName.isEmpty()) {
        MsgBox(QStringLiteral("Both Team Name and Team Codes are required."));
        MsgBox(missing);
        return false;
    }
    return true;
}

// With code "ABC", LSC "PC" and word "Entries" the stem is "ABC-PC-Entries", and without an LSC
// "ABC-Entries", as long as RemoveBadCharacters finds nothing to change. The word itself is added
// after that cleaning.
QString ArchiveStem(const ExportTeam& team, const QString& word) {
    QString stem = team.TCode.trimmed() + QLatin1Char('-');
    if (!team.LSC.isEmpty()) stem += team.LSC + QLatin1Char('-');
    return basUtil::RemoveBadCharacters(stem) + word;
}

// ---------------------------------------------------------------------------------------------
// Entries

QList<MeetChoice> GetMeetsWithEntries(db::Database& database) {
    // DISTINCT folds the many entries of a meet into one choice. The newest meet comes first, and
    // the meet key settles the order of meets that start on the same day.
    QList<MeetChoice> out;
    db::RowSet r = database.openRowSet(QStringLiteral(
        "SELECT DISTINCT MEET.Meet, MEET.MName, MEET.Start, MEET.Course FROM ENTRY INNER JOIN MEET ON ENTRY.Meet = "
        "MEET.Meet ORDER BY MEET.Start DESC, MEET.Meet DESC"));
    for (; !r.eof(); r.moveNext())
        out.append({r.value(0).toInt(), textOf(r.value(1)), r.value(2).toDate(), textOf(r.value(3)).trimmed()});
    return out;
}

namespace {

// The swimmer's fastest timed individual swim of an event in one course (and date window).
results::FastestSwim fastest(db::Database& database, const Session& session, const results::FastestQuery& q) {
    // The placeholders are positional, so every condition added below must push its value in the
    // same step. Swims without a time are kept out by the Score and NT tests, where a NULL NT
    // counts as 0.
    QString sql = QStringLiteral("SELECT RESULT.Score, RESULT.Course, RESULT.Meet FROM RESULT INNER JOIN MEET ON "
                                 "RESULT.Meet = MEET.Meet WHERE RESULT.Athlete = ? AND RESULT.Distance = ? AND "
                                 "RESULT.Stroke = ? AND RESULT.Course = ? AND RESULT.Score > 0 AND "
                                 "COALESCE(RESULT.NT, 0) = 0 AND RESULT.I_R IN ");
    sql += session.gUseLeadOff ? QStringLiteral("('I','L')") : QStringLiteral("('I')");
    db::Params params{q.athlete, q.distance, q.stroke, q.course};
    // Both an invalid date and gNoDate mean that this end of the window is open.
    auto bounded = [&](const QDate& d) { return d.isValid() && d != session.gNoDate; };
    if (bounded(q.since)) {
        sql += QStringLiteral(" AND MEET.Start >= ?");
        params << q.since;
    }
    if (bounded(q.until)) {
        // The window includes its first day but not its last: a meet starting on since counts, one
        // starting on until does not.
        sql += QStringLiteral(" AND MEET.Start < ?");
        params << q.until;
    }
    if (!q.meetType.isEmpty()) {
        sql += QStringLiteral(" AND MEET.Type = ?");
        params << q.meetType;
    }
    // The lowest score is the fastest swim. When no row matches, swim keeps its initial values,
    // and callers test the score before using it.
    sql += QStringLiteral(" ORDER BY RESULT.Score LIMIT 1");
    db::RowSet r = database.openRowSet(sql, params);
    results::FastestSwim swim;
    if (!r.eof()) {
        swim.score = r.value(0).toInt();
        swim.course = textOf(r.value(1));
        swim.meet = r.value(2).toInt();
    }
    return swim;
}

// Padding to 8 leaves room for the course letter, which gives 9 characters like the no-time text.
// A longer time would not be cut.
QString timeText(qint32 score) { return basUtil::ScoreToTime(score, true).rightJustified(8); }

} // namespace

// The sources are tried in order: the time stored with the entry, the no-time mark, then the
// swimmer's past swims. The parameter text is set on each of these paths and goes into the PX2
// line.
EntryTime ChooseEntryTime(db::Database& database, const Session& session, const EntryRow& e, bool useSince,
                          const QDate& since, bool actualTimes, QString& text) {
    const QString noTime = QStringLiteral("     NT  ");
    const QString meetLetter = e.meet.Course.left(1);
    EntryTime t;
    // A stored time wins even over the mark "N" below. It is shown in the course it was entered
    // in, and CvtScore holds its conversion to the meet's course.
    if (e.Score >= 1) {
        t.Score = e.Score;
        t.Course = e.Course.left(1);
        text = timeText(e.Score) + t.Course;
        t.TimeText = text;
        t.CvtScore = results::ConvertTime(session.gConvert, e.Distance, e.Score, e.Stroke, t.Course, meetLetter);
        return t;
    }
    // The mark ends the search here, so the entry goes out as NT even if the swimmer has fitting
    // swims on record.
    if (e.Misc == u"N") {
        text = noTime;
        return t;
    }
    // GetBest asks for swims through this callback, so both branches below use the same query and
    // the session's lead-off setting.
    const results::FastestLookup lookup = [&](const results::FastestQuery& q) { return fastest(database, session, q); };
    // For a meet such as "YO" just the swims in course "Y" are looked up, and nothing is converted
    // from another course.
    if (e.meet.Course.endsWith(u'O')) {
        results::FastestQuery q;
        q.athlete = e.Athlete;
        q.distance = e.Distance;
        q.stroke = e.Stroke;
        q.course = meetLetter;
        q.window = useSince;
        q.since = useSince ? since : session.gNoDate;
        q.until = session.gNoDate;
        const results::FastestSwim swim = lookup(q);
        t.Score = swim.score;
        t.Course = swim.course;
        text = swim.score >= 1 ? timeText(swim.score) + meetLetter : noTime;
        return t;
    }
    const results::BestTime best =
        results::GetBest(session.gConvert, lookup, e.Athlete, e.Distance, e.Stroke, meetLetter, useSince,
                         useSince ? since : session.gNoDate, session.gNoDate, QString());
    t.Score = best.score;
    t.CvtScore = best.converted;
    t.Course = best.course;
    if (best.converted > 0) {
        // Suppose the best is 6000 in "L", converted to 5300 for a "Y" meet. Without actualTimes
        // the text shows 5300 with "Y"; with actualTimes it shows 6000 with "L". A best swum in
        // the meet's own course takes the first branch either way.
        if (best.course == meetLetter || !actualTimes) text = timeText(best.converted) + meetLetter;
        else text = timeText(best.score) + best.course;
    } else if (best.score > 0) {
        text = timeText(best.score) + meetLetter;
    } else {
        text = noTime;
    }
    t.TimeText = text;
    return t;
}

// The caller gets the built lines in out.files even when packing fails, so ok has to be tested
// before archivePath is used.
ExportOutcome ExportEntries(db::Database& database, Session& session, const EntriesExportSettings& s) {
    ExportOutcome out;
    ExportTeam team;
    if (!LoadTeamInfo(database, team)) return out;
    // The inner joins drop an entry whose meet or entry event row is missing. Sorting by athlete
    // first is required: the loop below recognises a new swimmer by comparing with the row before.
    db::RowSet r = database.openRowSet(
        QStringLiteral("SELECT ENTRY.Entry, ENTRY.Athlete, ENTRY.Meet, ENTRY.I_R, ENTRY.Score, ENTRY.Course, ENTRY.Ex, "
                       "ENTRY.Misc, MTEVENTE.Sex, MTEVENTE.Stroke, MTEVENTE.Distance, MTEVENTE.MtEv, MTEVENTE.MtEvX, "
                       "MTEVENTE.Lo_Hi, ") +
            kMeetColumns +
            QStringLiteral(" FROM ENTRY INNER JOIN MEET ON ENTRY.Meet = MEET.Meet INNER JOIN MTEVENTE ON "
                           "ENTRY.MtEvent = MTEVENTE.MtEvent WHERE ENTRY.Entry > 0 AND ENTRY.Meet = ? ORDER BY "
                           "ENTRY.Athlete, MTEVENTE.MtEv, MTEVENTE.MtEvX, MTEVENTE.Stroke, MTEVENTE.Distance"),
        {s.meet});
    QList<EntryRow> rows;
    for (; !r.eof(); r.moveNext()) {
        EntryRow e;
        e.Entry = r.value(0).toInt();
        e.Athlete = r.value(1).toInt();
        e.Meet = r.value(2).toInt();
        e.I_R = textOf(r.value(3)).trimmed();
        e.Score = r.value(4).toInt();
        e.Course = textOf(r.value(5)).trimmed();
        e.Ex = textOf(r.value(6)).trimmed();
        e.Misc = textOf(r.value(7)).trimmed();
        e.EventSex = textOf(r.value(8));
        e.Stroke = r.value(9).toInt();
        e.Distance = r.value(10).toInt();
        e.MTEV = r.value(11).toInt();
        e.MTEVX = textOf(r.value(12)).trimmed();
        e.Lo_Hi = r.value(13).toInt();
        e.meet = meetFrom(r, 14);
        rows << e;
    }
    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("No entries for the selected meet."));
        return out;
    }
    // The archive's place is settled before anything is written or any progress shown.
    const QString archive = archivePathIn(s.folder, ArchiveStem(team, QStringLiteral("Entries")));
    if (archive.isEmpty()) return out;
    const QHash<qint32, AthleteRow> athletes = loadAthletes(database);
    // The query is bound to one meet, so the first row's meet fields hold for all rows, including
    // the age-up and Since dates taken from them.
    const MeetRow& meet = rows.first().meet;
    const QVariant ageUp = ageUpOf(meet, session.gNoDate);
    const bool useSince = isRealDate(meet.Since, session.gNoDate);
    // Without a real Since date this is gNoDate, which the swim query treats as no lower limit.
    const QDate since = useSince ? meet.Since.toDate() : session.gNoDate;

    ExportFiles& f = out.files;
    Z0Counts counts;
    f.px2 << A0Record(QStringLiteral("20"), QStringLiteral("Meet Entries"), QStringLiteral("41"), s.today);
    f.ov3 << OV3A1Record(QStringLiteral("02"), s.today, s.now, s.userName);
    f.px2 << B0Record(meet);
    ++counts.B;
    f.ov3 << OV3B1Record(meet) << OV3B2Record(meet);
    f.px2 << C1Record(team.TCode, team.tName, team.LSC);
    ++counts.C;
    f.ov3 << OV3C1Record(team.TCode, team.tName, team.LSC) << OV3C2Record() << OV3C3Record();

    // Zero stands for no swimmer yet, which relies on ATHLETE keys never being 0.
    qint32 lastSwimmer = 0;
    qsizetype done = 0;
    for (const EntryRow& e : rows) {
        // Progress counts the rows already finished, so four rows report 0, 25, 50 and 75; 100 is
        // kept for after the packing.
        if (s.progress) s.progress(int(done++ * 100 / rows.size()));
        const auto found = athletes.constFind(e.Athlete);
        // The entry is passed over whole: it adds no lines and does not count in out.rows.
        if (found == athletes.constEnd()) {
            MsgBox(QStringLiteral("no athlete found"));
            continue;
        }
        const AthleteRow& a = *found;
        const bool individual = e.I_R == u"I";
        EntryTime time;
        // Only individual entries become PX2 D0 records, as in the OV3 file.
        if (individual) {
            QString text;
            time = ChooseEntryTime(database, session, e, useSince, since, s.actualTimes, text);
            f.px2 << D0RecordEntry(a, e, time, text, session.gNoDate);
            ++counts.D;
        }
        // The D1 has to precede the swimmer's E1 lines. It is written for non-individual rows too,
        // so a swimmer with relay entries alone still appears in the OV3 file.
        if (e.Athlete != lastSwimmer) {
            f.ov3 << OV3AthDetailRecords(e.Athlete, &a, ageUp, session.gNoDate);
            ++counts.swimmers;
            lastSwimmer = e.Athlete;
        }
        if (individual) f.ov3 << OV3E1RecordEntries(a, e, time, s.actualTimes);
        // Non-individual rows count here as well, so this number can be higher than counts.D.
        ++out.rows;
    }
    f.px2 << Z0Record(counts, QStringLiteral("20"), s.today);

    if (!packageFiles(f, true, false, archive, s.freeBytesOverride)) return out;
    out.archivePath = archive;
    out.ok = true;
    if (s.progress) s.progress(100);
    MsgBox(QStringLiteral("Entries exported to ") + archive);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Results, best times, proof of time

QString BestTimesCaption(const ResultsExportSettings& s) {
    // Proof is tested first because it covers all courses, whatever bestCourse holds. A bestCourse
    // other than "S" or "L" ends up as yards.
    if (s.forProof) return QStringLiteral("Best Times for Proof");
    if (s.bestCourse == u"S") return QStringLiteral("Best Times SCM");
    if (s.bestCourse == u"L") return QStringLiteral("Best Times LCM");
    return QStringLiteral("Best Times Yards");
}

namespace {

// One query serves all three forms of the results export. Conditions and their parameters are
// appended side by side, since the placeholders are matched by position.
QList<ResultRow> exportList(db::Database& database, Session& session, const ResultsExportSettings& s) {
    QString sql = QStringLiteral(
        "SELECT RESULT.Result, RESULT.Athlete, RESULT.Meet, RESULT.I_R, RESULT.Age, RESULT.Stroke, RESULT.Distance, "
        "RESULT.Ex, RESULT.F_P, RESULT.NT, RESULT.Score, RESULT.Course, RESULT.Place, RESULT.Split, MTEVENT.Sex, "
        "MTEVENT.MtEv, MTEVENT.MtEvX, MTEVENT.Lo_Hi, ") + kMeetColumns +
        QStringLiteral(" FROM RESULT INNER JOIN ATHLETE ON RESULT.Athlete = ATHLETE.Athlete INNER JOIN MTEVENT ON "
                       "RESULT.MtEvent = MTEVENT.MtEvent INNER JOIN MEET ON RESULT.Meet = MEET.Meet WHERE ");
    sql += session.gUseLeadOff ? QStringLiteral("(RESULT.I_R='I' OR RESULT.I_R='L')") : QStringLiteral("(RESULT.I_R='I')");
    db::Params params;
    // A start date matters for best times alone. The ranking call has to come before the query,
    // which then selects on RESULT.TRank within the window instead of RESULT.Rank over all swims.
    const bool since = s.forBest && s.useSince && s.since.isValid();
    if (since) {
        results::WindowRankSettings w;
        w.since = s.since;
        w.until = session.gNoDate;
        w.useLeadOff = session.gUseLeadOff;
        w.noDate = session.gNoDate;
        results::AddTRank(database, w);
        sql += QStringLiteral(" AND MEET.Start >= ?");
        params << s.since;
    }
    if (!s.allAthletes) {
        sql += QStringLiteral(" AND RESULT.Athlete = ?");
        params << s.athlete;
    }
    if (s.forBest) {
        sql += since ? QStringLiteral(" AND RESULT.TRank = 1") : QStringLiteral(" AND RESULT.Rank = 1");
        if (!s.forProof) {
            sql += QStringLiteral(" AND RESULT.Course = ?");
            params << s.bestCourse;
        }
        // This order puts a swimmer's swims of one stroke and distance next to each other. The E3
        // grouping in ExportResults reads such a run of rows and would split it under another
        // order.
        sql += QStringLiteral(" ORDER BY RESULT.Athlete, RESULT.Stroke, RESULT.Distance");
        if (s.forProof) sql += QStringLiteral(", RESULT.Course");
    } else {
        // A meet of 0 means all meets.
        if (s.meet) {
            sql += QStringLiteral(" AND RESULT.Meet = ?");
            params << s.meet;
        }
        sql += sessions::CourseFilterSQL(s.courseIndex);
        // Meet leads the order so that the rows of a meet stay together and its header is written
        // once.
        sql += QStringLiteral(" ORDER BY RESULT.Meet, RESULT.I_R, RESULT.Athlete, RESULT.Stroke, RESULT.Distance, "
                              "RESULT.F_P");
    }
    QList<ResultRow> rows;
    db::RowSet r = database.openRowSet(sql, params);
    for (; !r.eof(); r.moveNext()) {
        ResultRow x;
        x.Result = r.value(0).toInt();
        x.Athlete = r.value(1).toInt();
        x.Meet = r.value(2).toInt();
        x.I_R = textOf(r.value(3)).trimmed();
        x.age = r.value(4).toInt();
        x.Stroke = r.value(5).toInt();
        x.Distance = r.value(6).toInt();
        x.Ex = textOf(r.value(7)).trimmed();
        x.F_P = textOf(r.value(8)).trimmed();
        x.NT = r.value(9).toInt();
        x.Score = r.value(10).toInt();
        x.Course = textOf(r.value(11)).trimmed();
        x.Place = r.value(12).toInt();
        x.Split = r.value(13).toInt();
        x.EventSex = textOf(r.value(14));
        x.MTEV = r.value(15).toInt();
        x.MTEVX = textOf(r.value(16)).trimmed();
        x.Lo_Hi = r.value(17).toInt();
        x.meet = meetFrom(r, 18);
        rows << x;
    }
    return rows;
}

// The list is empty for a result without splits. The stored index travels with each time, so a gap
// in the splits is still visible to the G0 writer.
QList<QPair<int, qint32>> splitsOf(db::Database& database, qint32 result) {
    QList<QPair<int, qint32>> out;
    db::RowSet r = database.openRowSet(
        QStringLiteral("SELECT SplitIndex, Split FROM SPLITS WHERE SplitID = ? ORDER BY SplitIndex"), {result});
    for (; !r.eof(); r.moveNext()) out.append({r.value(0).toInt(), r.value(1).toInt()});
    return out;
}

} // namespace

// Setting forProof relies on forBest being set too: only then does the list arrive sorted in the
// groups that the E3 lines need.
ExportOutcome ExportResults(db::Database& database, Session& session, const ResultsExportSettings& s) {
    ExportOutcome out;
    ExportTeam team;
    if (!LoadTeamInfo(database, team)) return out;
    const QList<ResultRow> rows = exportList(database, session, s);
    if (rows.isEmpty()) {
        // The three work files are there, empty: nothing of an earlier export stays in them.
        if (const QString work = ExportWorkFolder(); !work.isEmpty())
            for (const QString& name : {kPx2Name, kOv3Name, kRvoName}) writeLines(QDir(work).filePath(name), {});
        MsgBox(QStringLiteral("No results to export."));
        return out;
    }
    // The archive's place is settled before anything is written or any progress shown.
    const QString word = s.forProof ? QStringLiteral("Proof") : s.forBest ? QStringLiteral("Best") : QStringLiteral("Results");
    const QString archive = archivePathIn(s.folder, ArchiveStem(team, word));
    if (archive.isEmpty()) return out;
    const QHash<qint32, AthleteRow> athletes = loadAthletes(database);
    const auto& keys = interchange::RVOKeyTable();
    int keyPosition = 0;
    ExportFiles& f = out.files;
    // Each OV3 line goes to the OV3 file and, scrambled with the row's key, to the text copy.
    auto ov3 = [&](const QString& line) {
        f.ov3 << line;
        f.rvo << interchange::ScrambleOV3Line(line, keys[keyPosition], keyPosition);
    };
    Z0Counts counts;
    const QString caption = BestTimesCaption(s);
    f.px2 << A0Record(QStringLiteral("02"), QStringLiteral("Meet Results"), QStringLiteral("42"), s.today);
    ov3(OV3A1Record(s.forProof ? QStringLiteral("11") : QStringLiteral("09"), s.today, s.now, s.userName));

    qint32 lastMeet = 0, lastSwimmer = 0;
    bool firstRow = true;
    for (int i = 0; i < rows.size(); ++i) {
        const ResultRow& row = rows[i];
        if (s.progress) s.progress(int(qint64(i) * 100 / rows.size()));
        // The first row takes key 1, followed by 2, 3, 4 and 0 again. All OV3 lines written in one
        // pass of the loop share a key, headers included, and a skipped row still uses up its
        // step.
        keyPosition = (keyPosition + 1) % 5;
        if (s.forBest) {
            // Best times come from many meets, so a single header stands for all of them, and
            // lastMeet serves as a mere flag here. A proof export always names course "Y" in that
            // header.
            if (lastMeet == 0) {
                f.px2 << B0RecordBestTimes(caption, s.forProof ? QStringLiteral("Y") : s.bestCourse, s.today);
                ++counts.B;
                ov3(OV3B1RecordBestTimes(caption, s.today));
                ov3(OV3B2RecordBestTimes(s.forProof ? QStringLiteral("Y") : s.bestCourse));
                lastMeet = 1;
            }
        } else if (row.Meet != lastMeet) {
            f.px2 << B0Record(row.meet);
            ++counts.B;
            ov3(OV3B1Record(row.meet));
            ov3(OV3B2Record(row.meet));
            lastMeet = row.Meet;
        }
        // The team record follows the first meet header and is not repeated for later meets.
        if (firstRow) {
            firstRow = false;
            f.px2 << C1Record(team.TCode, team.tName, team.LSC);
            ++counts.C;
            ov3(OV3C1Record(team.TCode, team.tName, team.LSC));
        }
        const auto found = athletes.constFind(row.Athlete);
        if (found == athletes.constEnd()) {
            MsgBox(QStringLiteral("no athlete found"));
            continue;
        }
        const AthleteRow& a = *found;
        f.px2 << D0Record(a, row, session.gNoDate);
        ++counts.D;
        ++out.rows;
        // The answer is kept because it is needed twice: for the D1 ahead of the E1 line, and for
        // the D3 after the D0. The key in lastSwimmer may therefore change only after both.
        const bool newSwimmer = row.Athlete != lastSwimmer;
        if (newSwimmer) ov3(OV3AthDetailRecords(row.Athlete, &a, ageUpOf(row.meet, session.gNoDate), session.gNoDate));
        ov3(OV3E1RecordResults(a, row, s.forBest));
        if (s.forProof) {
            // One E3 per swimmer, distance and stroke: the group's times by course.
            qint32 times[3] = {0, 0, 0};
            int last = i;
            for (int j = i; j < rows.size() && rows[j].Athlete == row.Athlete && rows[j].Distance == row.Distance &&
                            rows[j].Stroke == row.Stroke;
                 ++j) {
                const QString& c = rows[j].Course;
                if (c == u"L") times[0] = rows[j].Score;
                else if (c == u"S") times[1] = rows[j].Score;
                else if (c == u"Y") times[2] = rows[j].Score;
                last = j;
            }
            ov3(OV3E3RecordResults(times[0], times[1], times[2]));
            // Moving i to the end of the group makes the loop go on with the next one. The group's
            // other rows get no D0 or E1 of their own, and out.rows counts the group once.
            i = last;
        } else {
            ov3(OV3E2RecordResults(row));
        }
        if (newSwimmer) {
            ++counts.swimmers;
            // The D3 is written once, behind the swimmer's first D0.
            f.px2 << D3Record(a);
            lastSwimmer = row.Athlete;
        }
        if (s.splits && !s.forProof) {
            const QStringList g0 = G0RecordsIndexed(a, row, splitsOf(database, row.Result));
            f.px2 << g0;
            // A result can yield no G0 line or several, so the count follows the list and not the
            // row.
            counts.G += g0.size();
        }
    }
    // If every row lacked its swimmer there is nothing to pack. The user has already seen a
    // message for each row reached.
    if (out.rows == 0) return out;
    f.px2 << Z0Record(counts, QStringLiteral("02"), s.today);

    // A proof archive carries the OV3 file without the PX2 file. The scrambled text copy is
    // written to the work folder in all three forms.
    if (!packageFiles(f, !s.forProof, true, archive, s.freeBytesOverride)) return out;
    out.archivePath = archive;
    out.ok = true;
    if (s.progress) s.progress(100);
    // In a proof export the number shown is that of the groups, not of the single swims behind
    // them.
    MsgBox(QString::number(out.rows) + QStringLiteral(" Individual Results exported to ") + archive);
    return out;
}

} // namespace kvr::basExp
