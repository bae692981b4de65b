/*
 * Checks the lines of an SDIF or PX2 file before an import or a file report goes on with them.
 * AcceptSdifHeader has to come first, because it sets the file kind and loads the A0 record that
 * SDIFCheck and SetReportTitles rely on. SDIFCheck then loads one line after another into the
 * shared ImportState, tests it and counts it, and the first failure ends the pass with a message.
 * Flags such as gD3Seen stay in that state afterwards and steer the import.
 */
#include "core/interchange/import/SdifCheck.h"

#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportRun.h"
#include "core/interchange/import/SdifRecords.h"
#include "platform/prompt/Prompt.h"

namespace kvr::import {

// The two parts cover characters 1 to 80 and 81 to 162; anything beyond is not shown, and a line
// of 80 or fewer leaves the second pair of markers empty. The number is printed as given, so the
// caller decides whether counting starts at 0 or 1.
QString problemLineText(const QString& lead, const QString& lineLabel, int lineNumber, const QString& line,
                        const QString& problem) {
    QString text = lead + lineLabel + QString::number(lineNumber) + QStringLiteral("\r\n") +
                   QStringLiteral("The problem line is listed below in two parts: \r\n") + QStringLiteral(">>") +
                   line.left(80) + QStringLiteral("<<\r\n>>") + line.mid(80, 82) + QStringLiteral("<<\r\n");
    if (!problem.isEmpty()) text += QStringLiteral("Problem: ") + problem;
    return text;
}

void TellNoResults(const ImportState& s) {
    MsgBox(QStringLiteral("This file did not contain any results for ") + s.swimmer.First + QLatin1Char(' ') +
           s.swimmer.Last +
           QStringLiteral("\r\rPlease run the Import/Export Files Report to determine if this swimmer's name "
                          "was spelled correctly by the meet host."));
    // The second box appears only when the check came across others of that last name;
    // gOtherSwimmers is emptied at the start of SDIFCheck, so the names belong to this file.
    if (!s.gOtherSwimmersFound) return;
    QString text = QStringLiteral("The file did contain the following athlete(s) with the last name of ") +
                   s.swimmer.Last + QLatin1Char('\r');
    for (const QString& name : std::as_const(s.gOtherSwimmers)) text += name + QLatin1Char('\r');
    MsgBox(text);
}

// Sub-code "42" gives "Best Times" with file code "20" and "Individual Results" with any other; an
// unknown sub-code also keeps "Individual Results". The return value looks at the sub-code alone.
bool SetReportTitles(ImportState& s) {
    const QString sub = s.A0Rec.SubCode;
    QString what = QStringLiteral("Individual Results");
    if (sub == QLatin1String("41")) what = QStringLiteral("Individual Meet Entries");
    // The program's own results files carry "42" too; only a file of file code "20" holds best times.
    else if (sub == QLatin1String("42") && s.A0Rec.FileCode == QLatin1String("20")) what = QStringLiteral("Best Times");
    else if (sub == QLatin1String("43")) what = QStringLiteral("Athletes Only");
    s.gImportReportTitle = (QStringLiteral("Export/Import File Report - ") + what).left(78);
    return sub == QLatin1String("41");
}

namespace {

enum class LineOutcome { Pass, Fail, Stop };

// Loads the record of one line and, where the kind has a validator, runs it only after the load
// succeeded, so no validator sees a record that failed to load. B2, C2 and D3 are accepted on
// loading alone. A0 is not among the codes, so a second header line fails the check.
bool loadAndValidate(ImportState& s, const QString& code, const QString& line) {
    if (code == QLatin1String("B1")) return LoadB1Rec(s, line) && ValidateB1Record(s);
    if (code == QLatin1String("B2")) return LoadB2Rec(s, line);
    if (code == QLatin1String("C1")) return LoadC1Rec(s, line) && ValidateC1Record(s);
    if (code == QLatin1String("C2")) return LoadC2Rec(s, line);
    if (code == QLatin1String("D0")) {
        // Cleared before loading so that a match seen after this D0 comes from this line and not
        // from an earlier swimmer.
        s.gSwimmerMatched = false;
        return LoadD0Rec(s, line) && ValidateD0Record(s);
    }
    if (code == QLatin1String("D1")) return LoadD1Rec(s, line) && ValidateD1Record(s);
    if (code == QLatin1String("D2")) return LoadD2Rec(s, line) && ValidateD2Record(s);
    if (code == QLatin1String("D3")) return LoadD3Rec(s, line);
    if (code == QLatin1String("E0")) return LoadE0Rec(s, line) && ValidateE0Record(s);
    if (code == QLatin1String("F0")) return LoadF0Rec(s, line) && ValidateF0Record(s);
    if (code == QLatin1String("G0")) return LoadG0Rec(s, line) && ValidateG0Record(s);
    if (code == QLatin1String("J0")) return LoadJ0Rec(s, line) && ValidateJ0Record(s);
    if (code == QLatin1String("J1")) return LoadJ1Rec(s, line) && ValidateJ1Record(s);
    if (code == QLatin1String("J2")) return LoadJ2Rec(s, line) && ValidateJ2Record(s);
    return false; // not a record code of the format
}

// The index picks the counter and its display: 0 for B1 and B2, 1 for C1, 2 for swimmers, 3 for E0
// and 4 for G0.
void count(ImportState& s, ImportWindow& window, int index) {
    ++s.gRecordCounts[index];
    window.showCheckedCount(index, s.gRecordCounts[index]);
}

// Ends a pass that failed or was canceled. It returns false in every case, so callers can return
// its result directly, and it takes down the progress display before the message appears.
bool refuse(ImportState& s, ImportWindow& window, const QString& text) {
    window.setProgressVisible(false);
    s.gBusy = false;
    // The faulty line is shown in two halves of 80 characters, each whole on its own line.
    ShowImportError(text);
    return false;
}

} // namespace

bool AcceptSdifHeader(ImportState& s, const QStringList& lines, bool px2, bool forReports) {
    // The kind is set before the header is loaded, and SDIFCheck later uses it to decide whether
    // the blank column is tested.
    s.kind = px2 ? SdifKind::PX2 : SdifKind::Plain;
    if (lines.isEmpty()) {
        s.gImportProblem = QStringLiteral("Invalid format.  First line is not an A0 record.");
        return false;
    }
    LoadA0Rec(s, lines.first());
    return ValidateA0Record(s, forReports);
}

bool SDIFCheck(ImportState& s, const QStringList& lines, bool forReports, ImportWindow& window) {
    s.gD3Seen = false;
    window.setStatusText(QStringLiteral(" Checking Import File "));
    for (int i = 0; i < 5; ++i) s.gRecordCounts[i] = 0;
    s.gImportLineCount = static_cast<int>(lines.size()) - 1;
    ShowSDIFFileInfo(s, window);
    // A reason left from earlier must go, because an unknown record code sets none of its own and
    // would otherwise be reported with the old one.
    s.gImportProblem.clear();
    window.letEventsThrough();
    window.setFloodPercent(0);
    window.setProgressVisible(true);
    // gBusy doubles as the cancel flag: the loop goes on only while it stays true, and each way
    // out of this function sets it back to false.
    s.gBusy = true;
    s.gSwimmerMatched = false;
    s.gOtherSwimmersFound = false;
    s.gOtherSwimmers.clear();
    s.gCurrentSwimmerFound = false;
    bool resultsFound = false;
    const bool sd3 = s.fileName.right(3).toUpper() == QLatin1String("SD3");
    const int total = std::max(1, s.gImportLineCount);

    // Every line after the header up to the trailer (or the end of the file).
    for (int index = 1; index < lines.size(); ++index) {
        const QString& line = lines.at(index);
        window.setFloodPercent(index * 100 / total);
        const QString code = line.left(2);
        if (code == QLatin1String("Z0")) {
            LoadZ0Rec(s, line);
            // Nothing after the trailer is read, and a file that simply ends without one is
            // accepted as well.
            break;
        }
        // A failing line is named with its number and its text, and the reason after them.
        auto failLine = [&] {
            window.setStatusText(QStringLiteral("Error Checking Import File "));
            return refuse(s, window,
                          problemLineText(QStringLiteral("This file did not pass the initial SDIF certification "
                                                         "check that is required for importing.  \r\n"),
                                          QStringLiteral("The error is on line: "), index + 1, line,
                                          s.gImportProblem));
        };
        // QString::at needs an existing position, so a plain SDIF line must have at least 158
        // characters by the time it gets here. For PX2 the left side is already true and the
        // column is not touched.
        bool ok = s.kind == SdifKind::PX2 || CheckBlankColumn(s, line.at(157));
        if (ok) ok = loadAndValidate(s, code, line);
        if (!ok) return failLine();
        if (code == QLatin1String("B1") || code == QLatin1String("B2")) count(s, window, 0);
        else if (code == QLatin1String("C1")) count(s, window, 1);
        else if (code == QLatin1String("D0")) {
            // One matching D0 is enough for the whole file; the match flag itself is reset at the
            // next D0, so it has to be remembered here.
            if (s.gSwimmerMatched) resultsFound = true;
            ++s.gRecordCounts[2];
            // D0, D3, D0 passes and D0, D0 fails at the second. A single D0 without a D3 passes,
            // and once one D3 was seen later swimmers need none. The counter is raised before this
            // test, which is why count() is not used.
            if (s.gRecordCounts[2] >= 2 && !s.gD3Seen && sd3) {
                s.gImportProblem = QStringLiteral("Invalid SD3 file.  Missing required D3 records for Athletes.");
                return failLine();
            }
            window.showCheckedCount(2, s.gRecordCounts[2]);
        } else if (code == QLatin1String("D1")) {
            // In a roster file D1 lines raise the same counter as D0 lines.
            if (s.gRosterFile) count(s, window, 2);
        } else if (code == QLatin1String("D3")) {
            s.gD3Seen = true;
        } else if (code == QLatin1String("E0")) {
            count(s, window, 3);
        } else if (code == QLatin1String("G0")) {
            count(s, window, 4);
        }
        if (!window.letEventsThrough()) s.gBusy = false;
        // Tested apart from the line above because gBusy may also have been cleared while events
        // were handled.
        if (!s.gBusy) return refuse(s, window, QStringLiteral("Checking canceled by user."));
    }
    // SetReportTitles stands on the left so that it runs even when gEntriesFile is already true;
    // the other way round, the title would not be set.
    s.gEntriesFile = SetReportTitles(s) || s.gEntriesFile;

    // Only D0 lines set resultsFound, so a swimmer who appears just in relay legs counts as having
    // no results. A report needs no match and skips this.
    if (!forReports && !resultsFound) {
        TellNoResults(s);
        s.gBusy = false;
        return false;
    }
    QString status = QStringLiteral(" Import File Checked - Click OK to ");
    if (forReports) {
        // The file report lists the swimmers' own lines; no relay report is printed, so none is promised.
        status += QStringLiteral("Format Report ");
    } else {
        status += QStringLiteral("Import ");
    }
    window.setStatusText(status);
    s.gBusy = false;
    window.setFloodPercent(0);
    window.setProgressVisible(false);
    return true;
}

} // namespace kvr::import
