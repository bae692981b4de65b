#include "core/interchange/import/KvnImport.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/interchange/import/ImportRun.h"
#include "core/interchange/import/ImportStore.h"
#include "core/interchange/import/SdifRecords.h"
#include "core/results/Ranking.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"

namespace kvr::import {

namespace {

const QString kProducer = QStringLiteral("Orvane, Ltd");

// Accepts both padded and unpadded dates: "03/07/2021" fits the first format, "3/7/2021" only the
// second. Blank or unreadable text gives kNoDate, so callers need no validity check of their own.
QDate kvnDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) return d;
    }
    return kNoDate;
}

// Empty text counts as not digits, so a line too short to reach the tested columns is not taken
// for a result.
bool isDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

// One pass over the lines. It holds references to the state, lines, database and window, so all
// four must outlive it. The store belongs to the run, and rank() therefore works on the same store
// that wrote the swims.
class KvnRun {
public:
    KvnRun(ImportState& s, const QStringList& lines, db::Database& database, ImportWindow& window)
        : m_s(s), m_lines(lines), m_db(database), m_window(window), m_store(database, s) {
        m_store.setDayTimes(s.swimmer.DayStart, s.swimmer.DayEnd);
    }

    // False when cancelled.
    bool run() {
        const int total = std::max<int>(1, static_cast<int>(m_lines.size()));
        for (int index = 1; index < m_lines.size(); ++index) {
            m_window.setFloodPercent(index * 100 / total);
            ProcessResult(m_lines.at(index));
            // A cancel can arrive as the return value or as a cleared gBusy, and both end the pass
            // here. The check comes after the line is handled, so a cancel falls between lines and
            // not within one.
            if (!m_window.letEventsThrough()) m_s.gBusy = false;
            if (!m_s.gBusy) {
                message = QStringLiteral("Import aborted by user.\r\n");
                return false;
            }
        }
        return true;
    }

    void rank() {
        RankWrittenSwimmers(m_window, m_store, m_db, m_s.gUseLeadOff);
    }

    const ImportStore& store() const { return m_store; }
    int results = 0;
    int splits = 0;
    QString message;

private:
    // Tells the two kinds of line apart by content. A result has Y, L or S at index 14 and two
    // digits at 76, while a split line has two blanks at 76. Whatever fits neither is skipped
    // without an error.
    void ProcessResult(const QString& line) {
        const QString course = line.mid(14, 1);
        const bool resultLine = (course == QLatin1String("Y") || course == QLatin1String("L") ||
                                 course == QLatin1String("S")) &&
                                isDigits(line.mid(76, 2));
        if (resultLine) {
            // Splits belong only to the result this line stores.
            m_lastResult = 0;
            m_lastCourse = course;
            int stroke = static_cast<int>(numberValue(line.mid(0, 1)));
            const int distance = static_cast<int>(numberValue(line.mid(1, 4)));
            const QString timeText = line.mid(5, 8).trimmed();
            const qint32 score = static_cast<qint32>(numberValue(timeText));
            const QString round = line.mid(15, 1);
            const QDate start = kvnDate(line.mid(17, 10));
            const QDate end = kvnDate(line.mid(28, 10));
            const QString name = line.mid(39, 30).trimmed();
            const int place = static_cast<int>(numberValue(line.mid(78, 3)));
            m_store.ProcessMeetRec(name, start, end, kNoDate, course, QString());
            // Leaving here keeps m_lastResult at 0, so the split lines that follow are passed over
            // and not hung on an earlier swim.
            if (distance < 1 || m_store.currentMeet() < 1) return;
            // The age on the meet's date as stored: a line without a start date gives its stand-in date.
            const int age = basUtil::AgeOnDate(m_s.swimmer.Birth, m_store.meetStart());
            const bool leadOff = round == QLatin1String("R");
            // A lead-off leg belongs to a relay event of four times its distance.
            const qint32 event = m_store.GetMeetEvent(
                leadOff ? distance * 4 : distance, leadOff ? relayStrokeOfLeadOff(stroke) : stroke, 99, m_s.swimmer.Sex,
                0, QString(), course, leadOff ? QStringLiteral("R") : QStringLiteral("I"));
            QString kind = QStringLiteral("I");
            QString storedRound = round;
            if (leadOff) {
                // A relay lead-off leg: its own kind, a finals swim, backstroke for a medley.
                kind = QStringLiteral("L");
                storedRound = QStringLiteral("F");
                // Changed only after GetMeetEvent has been called, because the relay event is
                // looked up by the stroke as the file gives it. A 50 leg with stroke 5 thus uses a
                // relay event of 200 found through stroke 5, while its own result is stored with
                // stroke 2.
                if (stroke == 2 || stroke == 5) stroke = 2;
            }
            const qint32 result = m_store.SaveResult(timeText.isEmpty() ? QStringLiteral("0") : timeText, distance,
                                                     stroke, storedRound, course, score, kind, place, event, age,
                                                     QString());
            // A key below 1 means there is no result to attach splits to; neither the count nor
            // m_lastResult moves.
            if (result < 1) return;
            m_lastResult = result;
            ++results;
            m_window.showImportedCount(2, results);
            return;
        }
        // The two blanks are there even on a short line because readKvnLines pads to 81
        // characters. Without the padding mid() would return less than two characters and the
        // splits would be lost.
        if (line.mid(76, 2) != QLatin1String("  ") || m_lastResult < 1) return;
        // The line opens with the number of splits that came before it, and the step turns a
        // position into the stored split number. With 8 before, the first slot is split 9: number
        // 36 on course L (9 * 4), otherwise 18 (9 * 2).
        const int step = m_lastCourse == QLatin1String("L") ? 4 : 2;
        const int before = static_cast<int>(numberValue(line.mid(0, 2)));
        for (int i = 0; i < 8; ++i) {
            const QString slot = line.mid(8 * i + 2, 6);
            // Slots are eight characters apart with the time in six of them, at index 2, 10, 18
            // and so on up to 58. The first blank one ends the line's splits, and so an all-blank
            // line inside the file stores nothing.
            if (slot.trimmed().isEmpty()) break;
            m_store.saveSplit(m_lastResult, (i + 1 + before) * step, static_cast<qint32>(numberValue(slot)));
            ++splits;
            m_window.showImportedCount(4, splits);
        }
    }

    ImportState& m_s;
    const QStringList& m_lines;
    db::Database& m_db;
    ImportWindow& m_window;
    ImportStore m_store;
    // Key of the result that following split lines belong to; 0 while there is none.
    qint32 m_lastResult = 0;
    // Course of the last result line, kept because split lines do not carry it and their numbering
    // depends on it.
    QString m_lastCourse;
};

} // namespace

// Splits on line feeds and drops one carriage return per line, so both line-ending styles read
// alike. Empty data, or data of blank lines alone, gives no lines and sets the problem text.
LineRead readKvnLines(const QByteArray& data) {
    LineRead read;
    QList<QByteArray> raw = data.split('\n');
    while (!raw.isEmpty() && raw.last().trimmed().isEmpty()) raw.removeLast();
    for (int i = 0; i < raw.size(); ++i) {
        QByteArray bytes = raw.at(i);
        if (bytes.endsWith('\r')) bytes.chop(1);
        QString line = codepage::fromWindows1252(bytes);
        // The header is left at its real length on purpose: RightSwimmer takes any length other
        // than 81 as a sign of a damaged file, and padding would hide that.
        if (i > 0) line = line.left(kKvnLineWidth).leftJustified(kKvnLineWidth, QLatin1Char(' '));
        read.lines << line;
    }
    if (read.lines.isEmpty()) read.problem = QStringLiteral("The file is empty.");
    return read;
}

bool RightSwimmer(const QString& header, const CurrentSwimmer& swimmer) {
    if (header.size() != kKvnLineWidth) {
        MsgBox(QStringLiteral("Error in import file.  The file is corrupted or was not produced by Orvane's ROSTAVEL"));
        return false;
    }
    // The fields fill the 81 characters exactly: 20 each for first, last and preferred name, 1 for
    // the initial, 20 for the maker.
    const QString first = header.mid(0, 20).trimmed(), last = header.mid(20, 20).trimmed(),
                  pref = header.mid(40, 20).trimmed(), initial = header.mid(60, 1).trimmed(),
                  maker = header.mid(61, 20).trimmed();
    if (maker != kProducer) {
        MsgBox(QStringLiteral("This import file was not produced by  Orvane's ROSTAVEL"));
        return false;
    }
    const QString display = pref.isEmpty()
                                ? first + QLatin1Char(' ') + initial + QLatin1Char(' ') + last
                                : first + QStringLiteral(" '") + pref + QStringLiteral("' ") + last;
    const QString start = QStringLiteral("This file import is for: ") + display + QStringLiteral("\n\n");
    // The last name must match, ignoring case and outer blanks, and no question is offered if it
    // does not. The first name is softer: either the file's first or its preferred name may match,
    // and failing that the user decides.
    if (last.toUpper() != swimmer.Last.trimmed().toUpper()) {
        MsgBox(start + QStringLiteral("Your KVR database is for last name of ") + swimmer.Last + QStringLiteral(".") +
               QStringLiteral("\n\n") + QStringLiteral("Import of results is only allowed when the last name match."));
        return false;
    }
    const QString current = swimmer.First.trimmed().toUpper();
    if (first.toUpper() == current || (!pref.isEmpty() && pref.toUpper() == current)) return true;
    return MsgBox(start + QStringLiteral("Warning: The first name in the import file does not match\r") +
                      QStringLiteral("the first name of the current KVR swimmer.\r\r") +
                      QStringLiteral("Current KVR swimmer: ") + swimmer.First + QLatin1Char(' ') + swimmer.Last +
                      QStringLiteral("\r\rDo you want to continue?"),
                  mb::YesNo) == MsgResult::Yes;
}

ImportOutcome ImportKVNFile(ImportState& s, const QStringList& lines, db::Database& database, Session& session,
                            ImportWindow& window) {
    s.gImportProblem.clear();
    s.gAthlete = s.swimmer.Athlete;
    s.gUseLeadOff = session.gUseLeadOff;
    // A second import of the same file updates the swims it stored the first time.
    s.gOverlayResults = true;
    window.setFloodPercent(0);
    window.setProgressVisible(true);
    window.letEventsThrough();
    // Set after the window has handled its waiting events, so a gBusy cleared during that call is
    // true again before the first line is read.
    s.gBusy = true;
    ImportOutcome outcome;
    int results = 0;
    const auto make = [&] { return KvnRun(s, lines, database, window); };
    // Copies the figures out of the run, since the closing box and the outcome need them after
    // RunImport has returned.
    const auto take = [&](const KvnRun& run) {
        results = run.results;
        s.gRecordCounts[2] = run.results;
        s.gRecordCounts[4] = run.splits;
        outcome.message = run.message;
    };
    // The ranking's words leave the status bar before the end's box.
    if (!RunImport(s, database, window, outcome, make, kKeepWhenThrough, take, true)) return outcome;
    MsgBox(QStringLiteral("Results processed: ") + QString::number(results));
    window.setStatusText(QStringLiteral(" Import Successful "));
    return outcome;
}

} // namespace kvr::import
