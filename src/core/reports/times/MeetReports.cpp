/*
 * Prepares the individual results and the entries reports of one meet: the query, the rows of the
 * RMEETI table, and the titles. GetMeetResults and GetMeetEntries each build a query whose columns
 * the matching loader reads by number, so a select list and its loader must change together. A
 * loader reads the whole query from the user database, shapes an RmeetiRow from each record, and
 * only then replaces the table in the reports database within a transaction. Cancelling while rows
 * are shaped therefore leaves the previous contents in place. The title functions depend on the
 * options alone, apart from the sort code, which also reads the session.
 */
#include "core/reports/times/MeetReports.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ProofTime.h"
#include "core/reports/engine/ReportSplits.h"
#include "core/reports/times/RmeetiRow.h"
#include "core/results/CourseConversion.h"
#include "core/results/Fastest.h"
#include "core/session/SqlClauses.h"
#include "core/session/Standards.h"
#include "platform/db/Statement.h"
#include "platform/db/TableCursor.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace kvr::times {

namespace {

// Takes a date, a date with time, or text that starts with an ISO date: "2024-03-09 00:00:00" is
// cut to its first ten characters. NULL and other text give an invalid date.
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Turns an invalid date into NULL, so a missing date stays empty in the table.
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Zero or less means no filter. The pieces begin with AND, so the SQL must already have a
// condition, and each value is appended together with its question mark to keep the two in step.
// The prefix goes into the SQL as it stands, so it must be a table name from the code.
void addFilters(QString& sql, db::Params& params, const MeetReportOptions& o, const QString& prefix) {
    if (o.Stroke > 0) {
        sql += QStringLiteral(" AND %1.Stroke=?").arg(prefix);
        params << o.Stroke;
    }
    if (o.Distance > 0) {
        sql += QStringLiteral(" AND %1.Distance=?").arg(prefix);
        // Unlike the stroke, the distance option is not compared directly but goes through
        // distanceOfFilter first.
        params << distanceOfFilter(o.Distance);
    }
}

// Calls back at the first row, each 64th after it and the last. With 200 rows, n = 64 gives 65 *
// 100 / 200 = 32, and the last row gives 100.
void report(const FillProgress& progress, size_t n, size_t total) {
    if (progress.progress && (n % 64 == 0 || n + 1 == total)) progress.progress(int((n + 1) * 100 / total));
}

} // namespace

// The loader needs exactly these 28 columns in this order. They are read by position, and two of
// them are called Sex: column 6 is the swimmer's and column 24 the event's. Through the inner
// joins a result without its athlete, event or meet is left out.
Query GetMeetResults(const Session& session, const MeetReportOptions& o) {
    Query q;
    q.sql = QStringLiteral(
        "SELECT ATHLETE.Last, ATHLETE.First, ATHLETE.Initial, ATHLETE.Pref, ATHLETE.id_no, ATHLETE.Birth,"
        " ATHLETE.Sex, ATHLETE.Athlete, MEET.MName, MEET.Start, MEET.\"End\", RESULT.Result, RESULT.I_R,"
        " RESULT.Distance, RESULT.Stroke, RESULT.Meet, RESULT.Course, RESULT.Age, RESULT.Ex, RESULT.Place,"
        " RESULT.NT, RESULT.Score, RESULT.F_P, RESULT.Split, MTEVENT.Sex, MTEVENT.Lo_Hi, MTEVENT.MTEV,"
        " MTEVENT.MTEVX"
        " FROM RESULT INNER JOIN ATHLETE ON RESULT.Athlete = ATHLETE.Athlete"
        " INNER JOIN MTEVENT ON RESULT.MtEvent = MTEVENT.MtEvent"
        " INNER JOIN MEET ON RESULT.Meet = MEET.Meet");
    // Lead-offs need both the report's option and the session's setting. Both forms start the
    // WHERE that the later pieces extend with AND.
    q.sql += o.chkIncLeadOffs && session.gUseLeadOff ? QStringLiteral(" WHERE (RESULT.I_R='I' OR RESULT.I_R='L')")
                                                     : QStringLiteral(" WHERE RESULT.I_R='I'");
    // 1 keeps F and 2 keeps P. Other values add no filter; 4 is dealt with in
    // LoadReportTableIndResults, once the rows are shaped.
    if (o.Prelim == 1 || o.Prelim == 2) {
        q.sql += QStringLiteral(" AND RESULT.F_P=?");
        q.params << (o.Prelim == 1 ? QStringLiteral("F") : QStringLiteral("P"));
    }
    if (!o.chkAllAthletes) {
        q.sql += QStringLiteral(" AND RESULT.Athlete=?");
        q.params << o.athlete;
    }
    q.sql += QStringLiteral(" AND RESULT.Meet=?");
    q.params << o.meet;
    addFilters(q.sql, q.params, o, QStringLiteral("RESULT"));
    // A NULL code counts as 0, so each swimmer's timed swims come before those with a code.
    q.sql += QStringLiteral(" ORDER BY ATHLETE.Last, ATHLETE.First, COALESCE(RESULT.NT, 0), RESULT.Stroke,"
                            " RESULT.Distance, RESULT.Score");
    return q;
}

// Gives the 27 columns LoadReportTableEntries reads by position. The conditions added here begin
// with AND, so they rely on EntryJoinSQL ending in a condition.
Query GetMeetEntries(const MeetReportOptions& o) {
    Query q;
    q.sql = sessions::EntryJoinSQL(QStringLiteral(
        "ATHLETE.Last, ATHLETE.First, ATHLETE.Initial, ATHLETE.Pref, ATHLETE.id_no, ATHLETE.Birth,"
        " ATHLETE.Sex, MTEVENTE.Sex, MEET.MName, MEET.Start, MEET.\"End\", MEET.Course, MEET.AgeUp, MEET.Since,"
        " ENTRY.Ex, MTEVENTE.Distance, MTEVENTE.Stroke, MTEVENTE.Lo_Hi, MTEVENTE.MTEV, MTEVENTE.MTEVX,"
        " MTEVENTE.I_R, ENTRY.Score, ENTRY.Misc, ENTRY.Course, ENTRY.Meet, ENTRY.Athlete, ENTRY.Entry"));
    if (!o.chkAllAthletes) {
        q.sql += QStringLiteral(" AND ENTRY.Athlete=?");
        q.params << o.athlete;
    }
    // The meet is bound twice, for the entry and for its event, so two values go in for the two
    // question marks.
    q.sql += QStringLiteral(" AND ENTRY.Meet=? AND MTEVENTE.Meet=?");
    q.params << o.meet << o.meet;
    addFilters(q.sql, q.params, o, QStringLiteral("MTEVENTE"));
    // By event number for SortBy 0; any other value groups the swimmers by sex and name, with the
    // events in order under each.
    q.sql += o.SortBy == 0 ? QStringLiteral(" ORDER BY MTEVENTE.MTEV, MTEVENTE.MTEVX, ATHLETE.Last, ATHLETE.First")
                           : QStringLiteral(" ORDER BY ATHLETE.Sex, ATHLETE.Last, ATHLETE.First, MTEVENTE.MTEV,"
                                            " MTEVENTE.MTEVX");
    return q;
}

// Works in three steps: shape the rows, mark all but the best if asked, then write. rows, splits
// and drop run in parallel, so index i means the same swim in all three.
FillResult LoadReportTableIndResults(db::Database& user, db::Database& reports, Session& session,
                                     const MeetReportOptions& o, const Query& results, const FillProgress& progress,
                                     int* rowsWritten, RmeetiRows* kept) {
    // Set first, so a cancelled run reports no rows.
    if (rowsWritten) *rowsWritten = 0;
    struct Split {
        qint32 result;
        int split, stroke, distance;
        QString course;
    };
    std::vector<RmeetiRow> rows;
    std::vector<Split> splits;
    {
        db::Statement st(user, results.sql);
        st.bindAll(results.params);
        // Read in full before shaping, because the progress percentage needs the number of rows.
        std::vector<std::vector<QVariant>> raw;
        while (st.next()) {
            std::vector<QVariant> r(28);
            for (int c = 0; c < 28; ++c) r[size_t(c)] = st.value(c);
            raw.push_back(std::move(r));
        }
        // The earliest date for the improvement lookups: the since date if it is on and valid,
        // otherwise the session's gNoDate.
        const QDate lower = o.chkSince && o.SinceDate.isValid() ? o.SinceDate : session.gNoDate;
        for (size_t n = 0; n < raw.size(); ++n) {
            const auto& r = raw[n];
            const auto text = [&](int c) { return r[size_t(c)].toString(); };
            RmeetiRow row;
            setNames(row, session, text(0), text(1), text(2), text(3));
            row[Col::ID_NO] = reportCase(session, text(4));
            row[Col::BIRTH] = dateValue(dateOf(r[5]));
            row[Col::SEX] = text(6);
            row[Col::ATHLETE] = r[7].toInt();
            row[Col::MEET] = reportCase(session, text(8));
            const QDate start = dateOf(r[9]);
            row[Col::MEETSTART] = dateValue(start);
            row[Col::MEETEND] = dateValue(dateOf(r[10]));
            const qint32 result = r[11].toInt();
            const QString iR = text(12);
            const int distance = r[13].toInt(), stroke = r[14].toInt();
            row[Col::I_R] = iR;
            row[Col::INTDIST] = distance;
            row[Col::INTSTROKE] = stroke;
            // A lead-off is printed as the relay it belongs to: a leg of 50 shows the distance
            // 200. INTDIST and INTSTROKE keep the leg's own values, which the best-swim key below
            // uses.
            if (iR == QLatin1String("L")) {
                row[Col::DISTANCE] = QString::number(distance * 4);
                row[Col::STROKE] = reportCase(session, basUtil::StrokeText(stroke == 1 ? 1 : 5, QStringLiteral("R")));
            } else {
                row[Col::DISTANCE] = basUtil::DistanceText(distance);
                row[Col::STROKE] = reportCase(session, basUtil::StrokeText(stroke, QStringLiteral("I")));
            }
            row[Col::MEETID] = r[15].toInt();
            const QString course = text(16).trimmed();
            row[Col::COURSE] = course;
            const int age = r[17].toInt();
            row[Col::AGE] = age;
            const QString ex = text(18);
            row[Col::EX] = ex;
            row[Col::EVENTSEX] = text(24);
            row[Col::PLACE] = r[19].toInt();
            const int nt = r[20].toInt();
            const qint32 score = r[21].toInt();
            bool keep = true;
            // A swim with a code still prints its time if it has one, with the code in MISC.
            // Without a time the code takes the place of the time and the course is blanked.
            if (nt != 0) {
                if (score > 0) {
                    row[Col::SCORE] = ex + basUtil::ScoreToTime(score, true) + course;
                    row[Col::MISC] = basUtil::NTCodeText(nt);
                } else {
                    row[Col::SCORE] = ex + basUtil::NTCodeText(nt);
                    row[Col::COURSE] = QString();
                }
                // Larger than an ordinary time, so a swim with a code loses to a timed one when
                // the best is chosen, even if it has a time of its own.
                row[Col::CONVT] = 999999;
            } else if (score != 0) {
                row[Col::SCORE] = ex + basUtil::ScoreToTime(score, true) + course;
                row[Col::CONVT] = score;
                // An age of 0 is unknown and is judged as 99.
                if (o.chkStandards && !o.standard.table.isEmpty()) {
                    int level = 0;
                    row[Col::MISC] = sessions::GetStandard(o.standard, level, score, text(6), distance, stroke,
                                                           age == 0 ? 99 : age, course, false);
                }
                const qint32 athlete = r[7].toInt();
                qint64 baseline = 0;
                // With chkImprove the swim is measured against the converted time from GetBest, as
                // the line from MeetMiscLine tells the reader. Otherwise it is measured against
                // the Score that GetFastestByCourseSQL finds for the swim's course and the chosen
                // meet type. Both lookups get the lower date and this meet's start.
                if (o.chkImprove)
                    baseline =
                        results::GetBest(session, athlete, distance, stroke, course, true, lower, start, QString())
                            .converted;
                else
                    baseline = results::GetFastestByCourseSQL(session, athlete, distance, stroke, course, lower, start,
                                                              o.improveMeetType.trimmed())
                                   .Score;
                // Scores are in hundredths and IMPROV is in seconds: 6012 against a baseline of
                // 6150 gives -1.38, so a negative figure is a faster swim. With no baseline the
                // column stays unset, and a report made for improvements without chkImprove leaves
                // the row out.
                if (baseline > 0) row[Col::IMPROV] = float(score - baseline) / 100.0f;
                else if (!o.chkImprove && o.forImprove) keep = false;
            } else {
                row[Col::IMPROV] = 0.0f;
            }
            row[Col::F_P] = text(22);
            // The result's key, which is also handed to AddSplitsToReport for this swim's splits.
            row[Col::SPLIT] = result;
            row[Col::LO_HI] = r[25].toInt();
            row[Col::MTEV] = eventNumberText(r[26], r[27]);
            // Both lists grow together or not at all; adding to just one would give later swims
            // the wrong splits.
            if (keep) {
                rows.push_back(std::move(row));
                splits.push_back({result, r[23].toInt(), stroke, distance, course});
            }
            report(progress, n, raw.size());
            // The reports database has not been touched yet at this point, so returning here needs
            // no undoing.
            if (progress.cancelled && progress.cancelled()) return FillResult::Cancelled;
        }
    }

    // "Best": each swimmer's fastest swim of an event (rows without a time only when it has none).
    std::vector<bool> drop(rows.size(), false);
    if (o.Prelim == 4) {
        QHash<QString, size_t> best;
        // A missing or non-positive CONVT ranks behind everything, so 6012 comes before 999999 and
        // 999999 before an empty value.
        const auto rank = [&](size_t i) {
            const QVariant& c = rows[i][Col::CONVT];
            return c.isNull() || c.toLongLong() <= 0 ? std::numeric_limits<qint64>::max() : c.toLongLong();
        };
        for (size_t i = 0; i < rows.size(); ++i) {
            // Lead-offs and individual swims of the same stroke and distance are kept apart by
            // I_R: swimmer 12 can have both "12|1|50|I" and "12|1|50|L".
            const QString key = QStringLiteral("%1|%2|%3|%4").arg(rows[i].number(Col::ATHLETE)).arg(rows[i].number(Col::INTSTROKE))
                                    .arg(rows[i].number(Col::INTDIST)).arg(rows[i].text(Col::I_R));
            // The map holds the index of the best row so far. A faster row marks the old one as
            // dropped and takes its place; on a tie the earlier row stays, because the comparison
            // is strict.
            auto it = best.find(key);
            if (it == best.end()) best.insert(key, i);
            else if (rank(i) < rank(*it)) {
                drop[*it] = true;
                *it = i;
            } else drop[i] = true;
        }
    }

    // Emptying and refilling share one transaction, so the old rows and the new ones are exchanged
    // together.
    db::Transaction tx(reports);
    reports.execute(QStringLiteral("DELETE FROM RMEETI"));
    // Emptied even when no splits are wanted, so that none of an earlier report are left.
    reports.execute(QStringLiteral("DELETE FROM RSPLITS"));
    int written = 0;
    {
        // The inner block ends the writer before RSPLITS is opened and before the commit.
        RmeetiWriter writer(reports, kept);
        for (size_t i = 0; i < rows.size(); ++i)
            if (!drop[i]) {
                writer.add(rows[i]);
                ++written;
            }
        writer.finish();
    }
    if (o.Splits > 0) {
        db::TableCursor cursor = reports.openTable(QStringLiteral("RSPLITS"));
        // Skips the same indexes as the loop above, so a dropped swim leaves no splits behind.
        for (size_t i = 0; i < splits.size(); ++i)
            if (!drop[i]) {
                const Split& s = splits[i];
                basReport::AddSplitsToReport(session, cursor, s.result, s.split, s.course, s.stroke, s.distance, o.Splits);
            }
    }
    tx.commit();
    if (rowsWritten) *rowsWritten = written;
    return FillResult::Done;
}

// Goes the same way as the results loader, but each entry read becomes a row and RSPLITS is not
// touched. The main work is finding the time to print: the entry's own, or one that
// GetEntryProofTime supplies.
FillResult LoadReportTableEntries(db::Database& user, db::Database& reports, Session& session,
                                  const MeetReportOptions& o, const Query& entries, const FillProgress& progress,
                                  int* rowsWritten, RmeetiRows* kept) {
    if (rowsWritten) *rowsWritten = 0;
    std::vector<std::vector<QVariant>> raw;
    {
        db::Statement st(user, entries.sql);
        st.bindAll(entries.params);
        while (st.next()) {
            std::vector<QVariant> r(27);
            for (int c = 0; c < 27; ++c) r[size_t(c)] = st.value(c);
            raw.push_back(std::move(r));
        }
    }
    // Names and dates of the meets are read once here, so that showing where a proof time was swum
    // needs no query for each row.
    QHash<qint32, std::pair<QString, QDate>> meets;
    if (o.chkNoTimes) {
        db::Statement m(user, QStringLiteral("SELECT Meet, MName, Start FROM MEET"));
        while (m.next()) meets.insert(qint32(m.integer(0)), {m.value(1).toString(), dateOf(m.value(2))});
    }
    const bool standards = o.chkStandards && !o.standard.table.isEmpty();
    std::vector<RmeetiRow> rows;
    for (size_t n = 0; n < raw.size(); ++n) {
        const auto& r = raw[n];
        const auto text = [&](int c) { return r[size_t(c)].toString(); };
        RmeetiRow row;
        setNames(row, session, text(0), text(1), text(2), text(3));
        row[Col::ID_NO] = reportCase(session, text(4));
        const QDate birth = dateOf(r[5]);
        row[Col::BIRTH] = dateValue(birth);
        row[Col::SEX] = text(6);
        row[Col::EVENTSEX] = text(7);
        row[Col::MEET] = reportCase(session, text(8));
        row[Col::MEETSTART] = dateValue(dateOf(r[9]));
        row[Col::MEETEND] = dateValue(dateOf(r[10]));
        const QString meetCourse = text(11).trimmed();
        const QString meetLetter = meetCourse.left(1);
        row[Col::MEETCRS] = meetCourse;
        const QDate ageUp = dateOf(r[12]);
        row[Col::EX] = text(14);
        const int distance = r[15].toInt(), stroke = r[16].toInt();
        row[Col::DISTANCE] = basUtil::DistanceText(distance);
        row[Col::INTDIST] = distance;
        row[Col::INTSTROKE] = stroke;
        row[Col::STROKE] = reportCase(session, basUtil::StrokeText(stroke, QStringLiteral("I")));
        const bool relay = text(20).trimmed().toUpper() == QLatin1String("R");
        const qint32 own = r[21].toInt();
        const QString misc = text(22);
        const QString entryCourse = text(23).trimmed();

        results::BestTimeRec best;
        QString scoreText;
        // A misc of "N" sends even a relay entry to the other branch.
        if (relay && misc != QLatin1String("N")) {
            // A relay entry has no swimmer's proof: its own time, or "NT".
            if (own > 0) {
                scoreText = basUtil::ScoreToTime(own, true) + entryCourse;
                best.CvtScore = own;
            } else scoreText = QStringLiteral("NT");
        } else {
            // The entry's fields are handed over for the lookup. It answers the text to print and
            // fills best, whose score, course and meet are used further down.
            basReport::EntryProofRow p;
            p.Misc = misc;
            p.Score = own;
            p.EntryCourse = entryCourse;
            p.EntryAthlete = r[25].toInt();
            p.EventKind = text(20);
            p.Stroke = stroke;
            p.Distance = distance;
            p.MeetCourse = meetCourse;
            p.Since = r[13];
            p.Athlete = p.EntryAthlete;
            scoreText = basReport::GetEntryProofTime(session, p, best, o.chkShowConversion, QString());
        }
        // The entry's own time counts only when it is positive and misc is not "N".
        const bool ownTime = own > 0 && misc != QLatin1String("N");
        // Shows a proof time as it was swum: at a meet whose course letter is "L", a best time in
        // "Y" is printed unconverted and followed by "Y". An own time is left alone, and so is a
        // best time that has no meet. CONVT below still takes best.CvtScore.
        if (o.chkActual && !ownTime && !best.Course.isEmpty() && best.Course != meetLetter && best.Meet != 0)
            scoreText = best.Score == 0 ? QStringLiteral("NT") : basUtil::ScoreToTime(best.Score, true) + best.Course;
        row[Col::SCORE] = scoreText;
        // Read from the finished text, so it has to come after the replacement above, which can
        // itself put "NT" there.
        const bool noTime = scoreText.contains(QLatin1String("NT"));
        row[Col::CONVT] = noTime ? 999999 : best.CvtScore;
        row[Col::MEETID] = r[24].toInt();
        row[Col::LETTER] = misc;
        row[Col::COURSE] = entryCourse.left(1);
        // The age on the meet's AgeUp date, not today's. If either date is missing or not a real
        // one, the age is 0.
        const int age = birth.isValid() && isRealDate(ageUp) && isRealDate(birth) ? AgeAtMeet(ageUp, birth) : 0;
        row[Col::AGE] = age;
        row[Col::I_R] = QStringLiteral("I");
        // Only an entry with a time gets a source. A best time without a meet is labelled as a
        // custom time, and a meet that is not in the map leaves both columns empty.
        if (o.chkNoTimes && !noTime) {
            if (best.Meet == 0) row[Col::POTMEET] = QStringLiteral("CUSTOM TIME");
            else if (meets.contains(best.Meet)) {
                row[Col::POTMEET] = meets.value(best.Meet).first;
                row[Col::POTDATE] = dateValue(meets.value(best.Meet).second);
            }
        }
        // In this report SPLIT carries the entry's key, where the results loader puts the
        // result's.
        row[Col::SPLIT] = r[26].toInt();
        row[Col::ATHLETE] = r[25].toInt();
        row[Col::LO_HI] = r[17].toInt();
        row[Col::MTEV] = eventNumberText(r[18], r[19]);
        if (standards && !noTime) {
            // The level of the time printed, judged in that time's course.
            const QString course = ownTime ? entryCourse.left(1) : meetLetter;
            int level = 0;
            row[Col::MISC] = sessions::GetStandard(o.standard, level, qint32(row.number(Col::CONVT)), text(6), distance,
                                                   stroke, age, course, false);
        }
        rows.push_back(std::move(row));
        report(progress, n, raw.size());
        // As in the results loader, nothing has been written yet, so the former table stays as it
        // was.
        if (progress.cancelled && progress.cancelled()) return FillResult::Cancelled;
    }
    db::Transaction tx(reports);
    reports.execute(QStringLiteral("DELETE FROM RMEETI"));
    {
        RmeetiWriter writer(reports, kept);
        for (const RmeetiRow& r : rows) writer.add(r);
        writer.finish();
    }
    tx.commit();
    if (rowsWritten) *rowsWritten = int(rows.size());
    return FillResult::Done;
}

// Only 0 and 2 have layouts of their own; any other SortBy, 1 included, takes the one-page layout
// by name.
MeetReportTitles GetResultTitles(const MeetReportOptions& o) {
    MeetReportTitles t;
    t.reportFile = o.SortBy == 0   ? QStringLiteral("KVRResultsEvent.rpt")
                   : o.SortBy == 2 ? QStringLiteral("KVRResultsName.rpt")
                                   : QStringLiteral("KVRResultsName1Page.rpt");
    t.windowTitle = QStringLiteral("Individual Meet Results Report");
    t.reportTitle = QStringLiteral(" Meet Results");
    return t;
}

// The file name is put together from parts: SortBy 0 with chkNoTimes gives
// "KVREntriesEventProof.rpt", and SortBy 1 without it gives "KVREntries.rpt". For other orders the
// grouping stays at the defaults of MeetReportTitles.
MeetReportTitles GetEntryTitles(const MeetReportOptions& o) {
    MeetReportTitles t;
    t.reportFile = QStringLiteral("KVREntries");
    if (o.SortBy == 0) {
        t.reportFile += QStringLiteral("Event");
        t.groupMode = 2;
    } else if (o.SortBy == 1) {
        t.groupMode = 3;
        t.groupHeader = true;
    }
    if (o.chkNoTimes) t.reportFile += QStringLiteral("Proof");
    t.reportFile += QStringLiteral(".rpt");
    t.reportTitle = QStringLiteral(" Meet Entries Report ");
    t.windowTitle = QStringLiteral("Entry Report");
    return t;
}

// A code of six characters in which the position carries the meaning, so the blanks must stay.
// Upper case sets the first character and converted improvement the last; both together give "YSM
// I".
QString MeetSortCode(const Session& session, const MeetReportOptions& o) {
    QString code = QStringLiteral("NSM   ");
    if (session.gRptUcase) code[0] = QLatin1Char('Y');
    if (o.chkImprove) code[5] = QLatin1Char('I');
    return code;
}

QString MeetMiscLine(const MeetReportOptions& o) {
    return o.chkImprove ? QStringLiteral("Converted Times Used To Calculate Improvement") : QString();
}

// Empty for entries, and also when the since option is on without a valid date, the case in which
// the results loader falls back to gNoDate.
QString GetDateLine(const MeetReportOptions& o) {
    if (o.forEntry || !o.chkSince || !o.SinceDate.isValid()) return {};
    return QStringLiteral("Since date for improvement: ") + mediumDate(o.SinceDate) + QStringLiteral("   ");
}

} // namespace kvr::times
