/*
 * Builds and runs the export/import file report for SDIF, PX2 and OV3 files. A row builder walks
 * the lines after the header and loads each record into ImportState, where the latest meet, team,
 * swimmer and event stay until the next such line replaces them; a report row is put together from
 * whatever is loaded at that moment, so the order of the lines matters. SDIFReport and OV3Report
 * wrap their builder with progress display, write the rows to the reports database, then set the
 * title and run the template. gBusy is the shared cancel flag: the builders raise it and stop once
 * it is cleared.
 */
#include "core/interchange/import/ImportReports.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/interchange/import/ImportRun.h"
#include "core/interchange/import/Ov3Import.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifImport.h"
#include "core/interchange/import/SdifRecords.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/schema/ReportTables.h"
#include "platform/prompt/Prompt.h"

#include <QFileInfo>

namespace kvr::import {

QString GetImportReportCode(const Session& session) {
    return session.gRptUcase ? QStringLiteral("YN1R") : QStringLiteral("AN1R");
}

QString importReportFile() { return AppPaths::programFile(QStringLiteral("Reports/KVRSDIFIndbyName.rpt")); }

// An unknown file type leaves the title that was there before, and the cut to 78 characters
// applies to that one too. Type "07" gives "Export/Import File Report - Best Marks".
void SetOV3ReportTitle(ImportState& s) {
    const QString t = s.ov3FileType;
    QString what;
    if (t == QLatin1String("01") || t == QLatin1String("02")) what = QStringLiteral("Meet Entries");
    else if (t == QLatin1String("03")) what = QStringLiteral("Rosters Only");
    else if (t == QLatin1String("04") || t == QLatin1String("09")) what = QStringLiteral("Exported Results");
    else if (t == QLatin1String("07")) what = QStringLiteral("Best Marks");
    else if (t == QLatin1String("08")) what = QStringLiteral("Records Transfer");
    if (!what.isEmpty()) s.gImportReportTitle = QStringLiteral("Export/Import File Report - ") + what;
    s.gImportReportTitle = s.gImportReportTitle.left(78);
}

// Reads nothing from the file itself: the row joins the meet, team, swimmer and event records last
// loaded into s. The caller must therefore load all the lines that belong to the row first.
void AddOV3ReportRow(ImportState& s, QList<ReportRow>& rows, bool entries, const QString& reason) {
    ReportRow r;
    r.REASON = reason.left(1);
    // A row of a roster file leaves the meet columns empty.
    if (!s.gRosterFile) {
        r.MEETNAME = s.OV3B1Rec.MeetName.trimmed();
        r.MEETBEG = reportDate(s.OV3B1Rec.Start);
        r.MEETEND = reportDate(s.OV3B1Rec.End);
    }
    r.LSC = s.C1Rec.LSC.trimmed();
    r.TEAMCODE = s.C1Rec.FullTeam.trimmed();
    r.TEAMNAME = s.C1Rec.TeamName.trimmed();
    const Ov3SwimmerRecord& w = s.OV3SwimmerRec;
    // An age of zero or less is shown as blank.
    r.AGE = w.Age > 0 ? QString::number(w.Age).left(2) : QString();
    r.BIRTH = reportDate(w.Birth);
    r.LN = w.Last.left(20);
    r.FN = w.First.left(20);
    r.MI = w.Initial.left(1);
    r.ID_NO = w.IdNo.left(17);
    r.SEX = w.Sex.trimmed();
    const Ov3EventRecord& e = s.OV3EventRec;
    r.EVSEX = e.EventSex.trimmed();
    r.IntSTROKE = e.Stroke;
    r.IntDIST = e.Distance;
    r.STROKE = basUtil::StrokeText(e.Stroke, QStringLiteral("I")).left(15);
    r.DIST = basUtil::DistanceText(e.Distance);
    // Exactly 99 is stored as 9999; any other value passes unchanged.
    r.LO_HI = e.LoHi == 99 ? 9999 : e.LoHi;
    if (entries) {
        // Strokes above 5 still get a row, but without a seed time or course.
        if (e.Stroke <= 5) {
            QString mark = e.Ex.trimmed();
            // The "A" is used only when Ex is blank, so Ex wins when both are set. With "A" the
            // time "1:02.34" becomes "A1:02.34", which just fills the eight characters.
            if (mark.isEmpty() && !e.AFlag.isEmpty()) mark = QStringLiteral("A");
            r.F_TIME = (mark + e.TimeText.trimmed()).left(8);
            r.F_CORS = e.Course.trimmed();
        }
    } else {
        // TimeText is shown only when Score is above zero, so a row without a result keeps its
        // time columns empty. Score2 guards the P columns in the same way.
        if (e.Score > 0) {
            r.F_TIME = e.TimeText.trimmed().left(8);
            r.F_CORS = e.Course.trimmed();
        }
        if (e.Score2 >= 1) {
            r.P_TIME = e.TimeText2.trimmed().left(8);
            r.P_CORS = e.Course2.trimmed();
        }
    }
    rows << r;
}

namespace {

// The slots mean the same for both file families: 0 for B1 lines, 1 for C1 lines, 2 for swimmer or
// result rows, 3 for relay lines (E0 or F1).
void count(ImportState& s, ImportWindow& window, int index) {
    ++s.gRecordCounts[index];
    window.showImportedCount(index, s.gRecordCounts[index]);
}

bool runTemplate(ImportState& s, const Session& session, const basReport::ReportRunner& run, const QString& code,
                 const QString& path) {
    // The header record is filled before the template starts, and both get the same title, so
    // gImportReportTitle must be final by now.
    basReport::FillReportHeader(session, s.gImportReportTitle, code, QString(), QString(), path, QString());
    return basReport::RunCrystalReport(session, run, importReportFile(), QString(), s.gImportReportTitle, 0, 0, 0);
}

} // namespace

// There are two ways to return false, told apart by gBusy: still true means a line could not be
// loaded, cleared means the user cancelled. In both cases rows keeps what was built so far.
bool sdifReportRows(ImportState& s, const QStringList& lines, ImportWindow& window, QList<ReportRow>& rows) {
    for (int i = 0; i < 5; ++i) s.gRecordCounts[i] = 0;
    s.gImportProblem.clear();
    s.gBusy = true;
    // The header is not counted: with five lines total is 4, so index 1 shows 25 percent and index
    // 4 shows 100.
    const int total = std::max<int>(1, static_cast<int>(lines.size()) - 1);
    for (int index = 1; index < lines.size(); ++index) {
        const QString& line = lines.at(index);
        window.setFloodPercent(std::min(100, index * 100 / total));
        const QString code = line.left(2);
        if (code == QLatin1String("Z0")) break;
        if (code == QLatin1String("B1")) {
            if (!LoadB1Rec(s, line)) return false;
            count(s, window, 0);
        } else if (code == QLatin1String("C1")) {
            if (!LoadC1Rec(s, line)) return false;
            count(s, window, 1);
        } else if (code == QLatin1String("D0")) {
            // Every swimmer's line is listed, whoever the swimmer is.
            const bool matched = s.gSwimmerMatched;
            const QStringList others = s.gOtherSwimmers;
            if (!LoadD0Rec(s, line)) return false;
            // Whatever the load did to these two is undone, so listing a swimmer leaves the match
            // state as it was. A failed load returns before this.
            s.gSwimmerMatched = matched;
            s.gOtherSwimmers = others;
            // The D3 line is read ahead, before the row is added, because AddSDIFResultRow takes
            // ID_NO from D3Rec when gD3Seen is set. Moving index keeps the loop from meeting that
            // line again.
            if (s.gD3Seen && index + 1 < lines.size() && lines.at(index + 1).startsWith(QLatin1String("D3"))) {
                ++index;
                if (!LoadD3Rec(s, lines.at(index))) return false;
            }
            AddSDIFResultRow(s, rows, s.gEntriesFile, QStringLiteral("Y"));
            count(s, window, 2);
        } else if (code == QLatin1String("D1")) {
            if (!LoadD1Rec(s, line)) return false;
            AddSDIFSwimmerRow(s, rows);
            // Outside rosters slot 2 is counted on the D0 lines, so a D1 line there adds its row
            // without raising the count.
            if (s.gRosterFile) count(s, window, 2);
        } else if (code == QLatin1String("E0")) {
            count(s, window, 3);
        }
        // Lets the window handle a cancel between lines. A gBusy cleared elsewhere during the call
        // stops the loop just as a false answer does.
        if (!window.letEventsThrough()) s.gBusy = false;
        if (!s.gBusy) return false;
    }
    return true;
}

bool SDIFReport(ImportState& s, const QStringList& lines, Session& session, const basReport::ReportRunner& run,
                ImportWindow& window) {
    QString code = GetImportReportCode(session);
    // Tested before any row is built, so a missing template leaves RPTISDIN untouched.
    if (!QFileInfo::exists(importReportFile())) {
        MsgBox(QStringLiteral("Couldn't find report file: ") + importReportFile());
        return false;
    }
    window.setFloodPercent(0);
    window.setProgressVisible(true);
    QList<ReportRow> rows;
    const bool complete = sdifReportRows(s, lines, window, rows);
    // Must be read before gBusy is cleared below; afterwards a cancel could not be told from a
    // line that failed to load.
    const bool cancelled = !s.gBusy;
    // The rows are written even when the run was incomplete, so RPTISDIN then holds the part built
    // so far.
    if (db::Database* reports = basSetup::ReportTablesForRun(session)) writeReportRows(*reports, rows);
    window.setProgressVisible(false);
    s.gBusy = false;
    if (!complete) {
        if (cancelled)
            MsgBox(QStringLiteral("Report aborted by user.\r\n"), mb::OKOnly | mb::Critical, QStringLiteral("error"));
        window.setStatusText(QStringLiteral(" Report Incomplete "));
        return false;
    }
    // Only the first letter changes, for example "AN1R" to "EN1R"; a results file keeps the A or
    // Y.
    if (s.gEntriesFile) code[0] = QLatin1Char('E');
    SetReportTitles(s);
    window.setStatusText(QStringLiteral(" Report Build Successful "));
    return runTemplate(s, session, run, code, s.fileName);
}

// Follow-on lines are taken together with the line that opens their group, by looking ahead. One
// that reaches the main loop by itself is out of place, and for most codes that ends the run with
// an error. Codes without a branch, the Z0 line among them, are passed over.
bool ov3ReportRows(ImportState& s, const QStringList& lines, ImportWindow& window, QList<ReportRow>& rows,
                   QString& message) {
    s.gD3Seen = false;
    for (int i = 0; i < 5; ++i) s.gRecordCounts[i] = 0;
    s.gImportProblem.clear();
    s.gBusy = true;
    s.gImportLineCount = static_cast<int>(lines.size());
    const int total = std::max(1, s.gImportLineCount);
    // Looks at the following line without moving index, and is false at the end of the list.
    auto next = [&](int index, const char* code) {
        return index + 1 < lines.size() && lines.at(index + 1).startsWith(QLatin1String(code));
    };
    // Builds the message and always gives false, so a branch can return its result directly. The
    // line number counts the header as 0. A line of 130 columns is shown as 80 and 50 characters.
    auto fail = [&](int index, const char* box) {
        if (box) MsgBox(QString::fromLatin1(box));
        const QString& line = lines.at(index);
        message = QStringLiteral("File processing error for file: ") + s.fileName +
                  QStringLiteral("\rThe error is on line: ") + QString::number(index) +
                  QStringLiteral("\rThe problem line is listed below in two parts: \r>>") + line.left(80) +
                  QStringLiteral("<<\r>>") + line.mid(80, 82) + QStringLiteral("<<\r");
        return false;
    };
    for (int index = 1; index < lines.size(); ++index) {
        window.setFloodPercent(index * 100 / total);
        const QString& line = lines.at(index);
        const QString code = line.left(2);
        // Keeps the position of the group's first line, because index moves on while follow-on
        // lines are read.
        const int at = index;
        if (code == QLatin1String("B1")) {
            if (!LoadOV3B1Rec(s, line, kNoDate)) return fail(at, nullptr);
            if (next(index, "B2") && !LoadOV3B2Rec(s, lines.at(++index))) return fail(at, nullptr);
            count(s, window, 0);
        } else if (code == QLatin1String("C1")) {
            if (!LoadOv3C1Rec(s, line)) return fail(at, nullptr);
            // The team lines must follow without a gap: after C2 and C4 the search stops at the
            // missing C3, and the main loop then refuses the C4.
            for (const char* c : {"C2", "C3", "C4", "C5"}) {
                if (!next(index, c)) break;
                ++index;
            }
            count(s, window, 1);
        } else if (code == QLatin1String("C2") || code == QLatin1String("C3") || code == QLatin1String("C4") ||
                   code == QLatin1String("C5")) {
            return fail(at, "Processing error on Team/Coaches Records.");
        } else if (code == QLatin1String("D1")) {
            const bool matched = s.gSwimmerMatched;
            if (!LoadOV3AthleteRec(s, line)) return fail(at, nullptr);
            s.gSwimmerMatched = matched;
            // Here gaps are allowed but the order is not free: D1, D2, D5 passes, while a D2 after
            // a D5 comes back to the main loop and is refused. The lines are skipped unread.
            for (const char* c : {"D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "DA"})
                if (next(index, c)) ++index;
            // Only a roster gets its row from the swimmer line; in other files the row comes with
            // each E1 line.
            if (s.gRosterFile) {
                AddOV3ReportRow(s, rows, s.gEntriesFile, QString());
                count(s, window, 2);
            }
        } else if (code == QLatin1String("D2") || code == QLatin1String("D3") || code == QLatin1String("D4") ||
                   code == QLatin1String("D5")) {
            return fail(at, "Processing error on Athlete Records.");
        } else if (code == QLatin1String("E1")) {
            if (!LoadOV3EventRec(s, line)) return fail(at, nullptr);
            // Each E2 line is loaded into the state on top of its E1, so the row may be added only
            // after the last of them. A failure here names the E2 line itself.
            while (next(index, "E2"))
                if (!LoadOV3EventRec(s, lines.at(++index))) return fail(index, nullptr);
            AddOV3ReportRow(s, rows, s.gEntriesFile, QString());
            count(s, window, 2);
        } else if (code == QLatin1String("E2")) {
            return fail(at, "Processing error on Event Records.");
        } else if (code == QLatin1String("F1")) {
            while (next(index, "F2")) ++index;
            count(s, window, 3);
        } else if (code == QLatin1String("F2")) {
            return fail(at, "Processing error on Relay Records.");
        }
        if (!window.letEventsThrough()) s.gBusy = false;
        if (!s.gBusy) {
            message = QStringLiteral("Import aborted by user.\r\n");
            return false;
        }
    }
    // The last line alone does not reach 100, since total includes the header: with five lines it
    // shows 80.
    window.setFloodPercent(100);
    return true;
}

bool OV3Report(ImportState& s, const QStringList& lines, Session& session, const basReport::ReportRunner& run,
               ImportWindow& window) {
    writeImportLog(AppPaths::programFolder(), {});
    window.setFloodPercent(0);
    window.setProgressVisible(true);
    QList<ReportRow> rows;
    QString message;
    const bool complete = ov3ReportRows(s, lines, window, rows, message);
    if (db::Database* reports = basSetup::ReportTablesForRun(session)) writeReportRows(*reports, rows);
    // Can be cleared at once, because message already says whether the user cancelled or a line
    // failed.
    s.gBusy = false;
    window.setProgressVisible(false);
    if (!complete) {
        MsgBox(message, mb::OKOnly | mb::Critical, QStringLiteral("error"));
        window.setStatusText(QStringLiteral(" Report Incomplete "));
        return false;
    }
    // runTemplate reads the title from s, so this has to come first.
    SetOV3ReportTitle(s);
    QString code = GetImportReportCode(session);
    // The first letter is replaced in either case, giving "EN1R" for entries and "RN1R" for
    // everything else.
    code[0] = s.gEntriesFile ? QLatin1Char('E') : QLatin1Char('R');
    window.setStatusText(QStringLiteral(" Report Successful "));
    return runTemplate(s, session, run, code, s.fileName);
}

// Builds no rows: it prints what RPTISDIN holds now. Unlike the file reports it keeps the code
// letter as it comes and gives the header no file path.
bool PrintExceptionReport(const ImportState& s, const Session& session, const basReport::ReportRunner& run) {
    basReport::FillReportHeader(session, s.gImportReportTitle, GetImportReportCode(session), QString(), QString(),
                                QString(), QString());
    return basReport::RunCrystalReport(session, run, importReportFile(), QString(), s.gImportReportTitle, 0, 0, 0);
}

} // namespace kvr::import
