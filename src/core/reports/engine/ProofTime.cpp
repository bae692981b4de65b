/*
 * Works out the time text an entry proof prints for one entry, and builds the option code of a
 * report. A database row is first unpacked into an EntryProofRow; the text then comes from the
 * first rule that applies: the no-time mark, the entry's own score, or the swimmer's best swim for
 * the meet's course. Besides the text, the caller gets figures back through best.
 */
#include "core/reports/engine/ProofTime.h"

#include "core/results/CourseConversion.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basUtil.h"
#include "core/reports/engine/ReportFill.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

namespace kvr::basReport {

EntryProofRow EntryProofRowOf(const db::RowSet& row) {
    EntryProofRow r;
    r.Misc = fill::missingAsEmpty(row.value(QStringLiteral("Misc")));
    r.Score = row.value(QStringLiteral("Score")).toInt();
    r.EntryCourse = fill::missingAsEmpty(row.value(QStringLiteral("Entry.Course")));
    r.EntryAthlete = row.value(QStringLiteral("Entry.Athlete")).toInt();
    r.EventKind = fill::missingAsEmpty(row.value(QStringLiteral("MTEVENTE.I_R")));
    r.Stroke = row.value(QStringLiteral("Stroke")).toInt();
    r.Distance = row.value(QStringLiteral("Distance")).toInt();
    r.MeetCourse = fill::missingAsEmpty(row.value(QStringLiteral("Meet.Course")));
    r.Since = row.value(QStringLiteral("Since"));
    // Relay columns are read only for a relay row; other rows keep the struct's defaults, and
    // EntryAthlete names the swimmer instead of Athlete.
    if (r.EventKind == QLatin1String("R")) {
        r.RelayStroke = row.value(QStringLiteral("Relay.stroke")).toInt();
        r.RelayDistance = row.value(QStringLiteral("Relay.Distance")).toInt();
        r.Athlete = row.value(QStringLiteral("Athlete")).toInt();
    }
    return r;
}

QString GetEntryProofTime(Session& s, const EntryProofRow& row, results::BestTimeRec& best, bool ShowConversion,
                          const QString& MeetType, const results::FastestLookup& fastest) {
    // Tested first, so it wins even over an entry that has a Score. Only CvtScore is reset; the
    // rest of best keeps what the caller passed in.
    if (row.Misc == QLatin1String("N")) {
        best.CvtScore = 0;
        return QStringLiteral("NT");
    }
    QDate since = fill::dateOf(row.Since);
    if (!since.isValid()) since = s.gNoDate;
    const bool useSince = since != s.gNoDate;
    const QString courseLetter = row.MeetCourse.left(1);

    const bool relay = row.EventKind == QLatin1String("R");
    const int stroke = relay ? row.RelayStroke : row.Stroke;
    const int distance = relay ? row.RelayDistance : row.Distance;
    const qint32 athlete = relay ? row.Athlete : row.EntryAthlete;

    if (row.Score > 0) {
        QString text;
        if (stroke <= 5) {
            if (row.Score < 100) MsgBox(QStringLiteral("Bad Score"), mb::OKOnly, kAppTitle);
            text = basUtil::ScoreToTime(row.Score, true) + row.EntryCourse;
        } else {
            // Strokes above 5 print as points with two decimals and no course letter: a Score of
            // 24550 gives "245.50".
            text = vb::Format(row.Score / 100.0, QStringLiteral("####.00"));
        }
        best.CvtScore = row.Score;
        return text;
    }

    // A MeetCourse of "YO" gives courseLetter "Y" and comes here. The SQL lookup is needed as soon
    // as a meet type or a since date is set, as the plain one is given neither.
    if (row.MeetCourse.endsWith(QLatin1Char('O'))) {
        // A meet that takes times of its own course only: no converted times.
        if (!MeetType.isEmpty() || useSince)
            best = results::GetFastestByCourseSQL(s, athlete, row.Distance, row.Stroke, courseLetter, since,
                                                  s.gNoDate, MeetType);
        else
            best = results::GetFastestByCourse(s, athlete, row.Distance, row.Stroke, courseLetter);
        if (best.Score > 0) {
            best.CvtScore = best.Score;
            return basUtil::ScoreToTime(best.Score, true) + courseLetter;
        }
        return QStringLiteral("NT");
    }

    const results::BestTime found =
        fastest ? results::GetBest(s.gConvert, fastest, athlete, distance, stroke, courseLetter, useSince, since,
                                   s.gNoDate, MeetType)
                : results::GetBest(s, athlete, distance, stroke, courseLetter, useSince, since, s.gNoDate, MeetType);
    // Cleared first so that members not copied from found hold no values from an earlier row.
    best = results::BestTimeRec();
    best.Score = found.score;
    best.CvtScore = found.converted;
    best.Course = found.course;
    best.Meet = found.meet;
    if (best.CvtScore > 0) {
        QString text = basUtil::ScoreToTime(best.CvtScore, true) + courseLetter;
        // The apostrophe marks a converted time: a best swum in "L" for a "Y" meet ends in "Y'".
        if (ShowConversion && best.Course != courseLetter) text += QLatin1Char('\'');
        return text;
    }
    return QStringLiteral("NT");
}

QString GetEntryProofTime(Session& s, const db::RowSet& row, results::BestTimeRec& best, bool ShowConversion,
                          const QString& MeetType) {
    return GetEntryProofTime(s, EntryProofRowOf(row), best, ShowConversion, MeetType);
}

// FlagC wins over FlagM for the third character. With gRptUcase and FlagC set, FlagT clear, a
// Count of 25 and the suffix "A", "NSL999" becomes "YSC025A".
QString BuildReportOptionCode(const Session& s, bool FlagT, bool FlagM, bool FlagC, int Count, const QString& Suffix) {
    QString code = QStringLiteral("NSL999");
    if (s.gRptUcase) code[0] = QLatin1Char('Y');
    if (FlagT) code[1] = QLatin1Char('T');
    if (FlagC)
        code[2] = QLatin1Char('C');
    else if (FlagM)
        code[2] = QLatin1Char('M');
    // Counts of 0 and 999 leave the 999 in place. The remainder keeps the number at three digits,
    // so 1025 becomes "025" and the suffix still starts at the seventh character.
    if (Count != 0 && Count != 999)
        code.replace(3, 3, QStringLiteral("%1").arg(qAbs(Count) % 1000, 3, 10, QLatin1Char('0')));
    return code + Suffix;
}

} // namespace kvr::basReport
