/*
 * Walks the lines of an OV3 file, either to look for the swimmer among the D1 lines or to store
 * the matched swimmers' meets, swims and splits. Both entry points begin with startRun, which
 * resets the matching and counting state they share in ImportState. For an import, Ov3Run::line
 * picks the action by the two-letter code: a D1 line decides whether the E lines after it count,
 * E2 lines store swims, and G1 lines add splits to the swims just stored. CheckOV3Header has to
 * come first, as the loaders and the round handling depend on the producer it records.
 */
#include "core/interchange/import/Ov3Import.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportRun.h"
#include "core/interchange/import/ImportStore.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/interchange/import/SdifRecords.h"
#include "core/results/Ranking.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <cmath>

namespace kvr::import {

namespace {

// Columns count from 1, as in the record layout, so column 3 is index 2. A range past the end of
// the line gives a shorter or empty view. The view points into the line and must not outlive it.
QStringView col(const QString& line, int start, int len) { return QStringView(line).mid(start - 1, len); }
QString text(const QString& line, int start, int len) { return col(line, start, len).toString(); }

// Nearest whole number with halves going to the even one, because std::remainder works that way:
// 2.5 gives 2 and 3.5 gives 4.
double rounded(double v) { return v - std::remainder(v, 1.0); }

// Seconds with decimals as hundredths.
qint32 hundredths(const QString& line, int start, int len) {
    // Rounded before the cast because a decimal such as 58.21 has no exact binary form; times 100
    // it may land just under 5821, and the cast alone would cut it to 5820.
    const double v = rounded(numberValue(col(line, start, len)) * 100);
    // The bound keeps the cast inside 32 bits; a larger number reads as 0, that is, as no time.
    return std::fabs(v) < 2.0e9 ? static_cast<qint32>(v) : 0;
}

QString translateHW(QString round) {
    if (round == QLatin1String("S")) round = QStringLiteral("F");
    if (round == QLatin1String("I")) round = QStringLiteral("S");
    if (round == QLatin1String("T")) round = QStringLiteral("F");
    return round;
}

QString nothingFound(const ImportState& s) {
    return QStringLiteral("This file did not contain any results for ") + s.swimmer.First + QLatin1Char(' ') +
           s.swimmer.Last;
}

void tellOthers(const ImportState& s) {
    if (!s.gOtherSwimmersFound) return;
    QString text = QStringLiteral("The file did contain the following athlete(s) with the last name of ") +
                   s.swimmer.Last + QLatin1Char('\r');
    for (const QString& name : s.gOtherSwimmers) text += name + QLatin1Char('\r');
    MsgBox(text);
}

// Shared by the check and the import, so an import that follows a check does not inherit its
// matches, names or counts. Outside family mode the family list is emptied, and no members linger
// from an earlier run.
void startRun(ImportState& s, db::Database& database, ImportWindow& window, const ImportOptions& options) {
    s.gFamilyMode = options.familyMode;
    s.gFamily = options.familyMode ? LoadFamily(database) : QList<FamilyMember>{};
    s.gOverlayResults = options.overlayResults;
    s.gImportSplits = options.importSplits;
    s.gSaveLeadOff = options.saveLeadOff;
    s.gAthlete = s.swimmer.Athlete;
    for (int i = 0; i < 5; ++i) s.gRecordCounts[i] = 0;
    s.gImportProblem.clear();
    window.setFloodPercent(0);
    window.setProgressVisible(true);
    window.letEventsThrough();
    s.gBusy = true;
    s.gImportLineCount = 0;
    s.gSwimmerMatched = false;
    s.gOtherSwimmersFound = false;
    s.gOtherSwimmers.clear();
    s.gCurrentSwimmerFound = false;
}

} // namespace

bool OV3AthleteCheck(ImportState& s, const QStringList& lines, db::Database& database, ImportWindow& window,
                     const ImportOptions& options) {
    startRun(s, database, window, options);
    const int total = std::max<int>(1, static_cast<int>(lines.size()));
    bool found = false;
    // In family mode the walk goes on past another member until the chosen swimmer is found too.
    for (int index = 1; index < lines.size() && !(found && s.gCurrentSwimmerFound); ++index) {
        window.setFloodPercent(index * 100 / total);
        const QString& line = lines.at(index);
        if (!line.startsWith(QLatin1String("D1"))) continue;
        if (!LoadOV3AthleteRec(s, line)) {
            // A D1 line that cannot be read after a match only ends the search, and the check
            // still succeeds. Before any match it is reported and the check fails.
            if (found) break;
            s.gImportProblem.clear();
            MsgBox(fileProcessingMessage(s, index, line), mb::OKOnly | mb::Critical, QStringLiteral("error"));
            break;
        }
        // LoadOV3AthleteRec clears gSwimmerMatched on each D1 line, so the match has to be
        // gathered here.
        found = found || s.gSwimmerMatched;
    }
    if (!found) TellNoResults(s);
    window.setProgressVisible(false);
    // Puts the current swimmer back, whatever athlete the walk over the D1 lines left selected.
    s.gAthlete = s.swimmer.Athlete;
    s.gBusy = false;
    if (found) window.setStatusText(QStringLiteral(" Athlete Check Successful "));
    return found;
}

namespace {

// Carries no data: the reason stays in gImportProblem. It lets a nested step abandon the record at
// once, and run() turns it into a message and a false return.
struct Ov3Failure {};

class Ov3Run {
public:
    Ov3Run(ImportState& s, const QStringList& lines, db::Database& database, ImportWindow& window)
        : m_s(s), m_lines(lines), m_db(database), m_window(window), m_store(database, s) {
        m_store.setDayTimes(s.swimmer.DayStart, s.swimmer.DayEnd);
    }
    bool run();
    void rank();
    ImportStore& store() { return m_store; }
    QString message;
    bool found = false;

private:
    // Looks one line ahead without moving, and is false on the last line. The caller advances the
    // index itself when it takes the line.
    bool next(int index, const char* code) const {
        return index + 1 < m_lines.size() && m_lines.at(index + 1).startsWith(QLatin1String(code));
    }
    void count(int i) {
        ++m_s.gRecordCounts[i];
        m_window.showImportedCount(i, m_s.gRecordCounts[i]);
    }
    void require(bool ok) {
        if (!ok) throw Ov3Failure{};
    }
    // For a continuation line met without its leading record. The user has been told by the box,
    // so the problem text is emptied before run() composes its own message.
    void misplaced(const char* text) {
        MsgBox(QString::fromLatin1(text));
        m_s.gImportProblem.clear();
        throw Ov3Failure{};
    }
    // Handles one whole record. It moves index over the continuation lines it takes, and the loop
    // in run() goes on from the last of them.
    void line(int& index);
    // Stores the swims of the last E1/E2 lines; false when neither round had anything to store.
    bool processEventInfo();
    void processSplits(const QString& line);

    ImportState& m_s;
    const QStringList& m_lines;
    db::Database& m_db;
    ImportWindow& m_window;
    ImportStore m_store;
    QDate m_ageUp;
    // Keys of the swims the last E2 line stored for its two rounds, with the round letters below.
    // They are how a G1 line finds its swim; 0 means that round has nothing to receive splits.
    qint32 m_result1 = 0, m_result2 = 0;
    QString m_round1, m_round2;
};

bool Ov3Run::run() {
    m_ageUp = GetMeetAgeUpDate(m_s, m_db);
    m_s.gImportLineCount = static_cast<int>(m_lines.size());
    const int total = std::max(1, m_s.gImportLineCount);
    for (int index = 1; index < m_lines.size(); ++index) {
        m_window.setFloodPercent(index * 100 / total);
        const int at = index;
        try {
            line(index);
        } catch (const Ov3Failure&) {
            message = fileProcessingMessage(m_s, at, m_lines.at(at));
            return false;
        }
        if (!m_window.letEventsThrough()) m_s.gBusy = false;
        if (!m_s.gBusy) {
            message = QStringLiteral("Import aborted by user.\r\n");
            return false;
        }
    }
    return true;
}

void Ov3Run::line(int& index) {
    const QString& l = m_lines.at(index);
    const QString code = l.left(2);
    if (code == QLatin1String("B1")) {
        require(LoadOV3B1Rec(m_s, l, m_ageUp));
        // The meet's name and its own date: the label never pairs one meet's name with another's date.
        m_window.setInfo(2, m_s.OV3B1Rec.MeetName.trimmed());
        m_window.setInfo(3, validDateText(m_s.OV3B1Rec.Start));
        // Emptied first, so a meet without a B2 line does not take over the course of the meet
        // before it.
        m_s.OV3B2Rec = Ov3B2Record{};
        if (next(index, "B2")) require(LoadOV3B2Rec(m_s, m_lines.at(++index)));
        const Ov3B1Record& b = m_s.OV3B1Rec;
        QString course = m_s.OV3B2Rec.CourseLetter.trimmed();
        // The letter normally wins and the code only fills in for a blank one: "L" with "LS" stays
        // "L", a blank with "LS" gives "LS", and "Y" with "YO" gives "YO".
        const QString code = m_s.OV3B2Rec.CourseCode.trimmed();
        // A meet of one course's times only ("YO") keeps its two letters.
        if (course.isEmpty() || (code.size() == 2 && code.endsWith(u'O') && code.startsWith(course))) course = code;
        m_store.ProcessMeetRec(b.MeetName.trimmed(), b.Start, b.End, b.AgeUp, course, b.Location);
        count(0);
    } else if (code == QLatin1String("C1")) {
        // Each continuation is taken at most once and in this order. After C1, C3 a C2 line is
        // left over, and the next turn of the loop reports it as misplaced.
        for (const char* c : {"C2", "C3", "C4", "C5"})
            if (next(index, c)) ++index;
        count(1);
    } else if (code == QLatin1String("C2") || code == QLatin1String("C3") || code == QLatin1String("C4") ||
               code == QLatin1String("C5")) {
        misplaced("Processing error on Team/Coaches Records.");
    } else if (code == QLatin1String("D1")) {
        require(LoadOV3AthleteRec(m_s, l));
        for (const char* c : {"D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "DA"})
            if (next(index, c)) ++index;
    } else if (code == QLatin1String("D2") || code == QLatin1String("D3") || code == QLatin1String("D4") ||
               code == QLatin1String("D5")) {
        misplaced("Processing error on Athlete Records.");
    } else if (code == QLatin1String("E1")) {
        // Cleared before anything else, so a G1 line under another athlete's event cannot reach
        // the swim stored earlier.
        m_result1 = m_result2 = 0;
        require(LoadOV3EventRec(m_s, l));
        // E lines are read for athletes who did not match as well, so an unreadable number in
        // anyone's event stops the import. Only the storing depends on the match.
        while (next(index, "E2")) {
            require(LoadOV3EventRec(m_s, m_lines.at(++index)));
            if (m_s.gSwimmerMatched) {
                // Set before storing: a matched swim line is enough for the run to be kept, even
                // if nothing from it ends up written.
                found = true;
                // Only a swim written counts: a status without a time (a DQ alone) is not stored.
                if (processEventInfo() && !m_s.gResultKept) count(2);
            }
        }
    } else if (code == QLatin1String("E2")) {
        misplaced("Processing error on Event Records.");
    } else if (code == QLatin1String("F1")) {
        // Relay lines are not stored. F1 is read only so that a bad number stops the import, and
        // its F2 lines are stepped over unread.
        require(LoadOV3RelayRec(m_s, l));
        while (next(index, "F2")) ++index;
    } else if (code == QLatin1String("F2")) {
        misplaced("Processing error on Relay Records.");
    } else if (code == QLatin1String("G1")) {
        if (m_s.gImportSplits && (m_result1 > 0 || m_result2 > 0)) {
            processSplits(l);
            // Counts G1 lines, not the single splits in them.
            count(4);
        }
    }
}

// One E1/E2 pair can hold two swims of the same meet event. Each is saved on its own, and its key
// and round are remembered for the G1 lines only if the swim was written.
bool Ov3Run::processEventInfo() {
    const Ov3EventRecord& e = m_s.OV3EventRec;
    m_result1 = m_result2 = 0;
    m_s.gResultKept = false;
    int number = 0;
    smallNumber(e.MTEV, number);
    const QString course = resultCourse(e.Course, m_store.meetCourse());
    // A lead-off swim belongs to its relay event, which swims four times the leg's distance.
    const bool leadOff = e.LeadOff == QLatin1String("L");
    const qint32 event = m_store.GetMeetEvent(
        leadOff ? e.Distance * 4 : e.Distance, leadOff ? relayStrokeOfLeadOff(e.Stroke) : e.Stroke, e.LoHi, e.Sex,
        number, e.MTEVX, course, leadOff ? QStringLiteral("R") : QStringLiteral("I"));
    const bool hw = m_s.gOV3Producer == QLatin1String("HW");
    bool kept = false, stored = false;
    // Diving scores are stored negative, so the test for a score above 0 would miss them; here any
    // score other than 0 counts.
    const bool diving = !e.DivingStroke.isEmpty() && e.Score != 0;
    // A swim with a status letter and no time (a no-show, a DQ) is stored as its status.
    if (!e.Status.trimmed().isEmpty() || !e.Code.trimmed().isEmpty() || e.Score > 0 || diving) {
        stored = true;
        const QString kind = e.LeadOff == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("I");
        // An HW file's age comes from the D1 line when that is above 0, otherwise from the event
        // line.
        const int age = hw && m_s.OV3SwimmerRec.Age > 0 ? m_s.OV3SwimmerRec.Age : e.Age;
        // SaveResult reports through this flag, so it is cleared before each call and read right
        // after. The two answers are joined in kept and written back at the end, where line()
        // reads them.
        m_s.gResultKept = false;
        const qint32 key = m_store.SaveResult(e.TimeText, e.Distance, e.Stroke, e.F_P, course, e.Score, kind, e.Place,
                                              event, age, e.Ex);
        kept = m_s.gResultKept;
        if (key != 0 && !kept) {
            m_result1 = key;
            m_round1 = e.F_P;
        }
    }
    if (!e.Status2.trimmed().isEmpty() || e.Score2 > 0) {
        stored = true;
        m_s.gResultKept = false;
        const qint32 key = m_store.SaveResult(e.TimeText2, e.Distance, e.Stroke, e.F_P2,
                                              resultCourse(e.Course2, m_store.meetCourse()), e.Score2,
                                              QStringLiteral("I"), e.Place2, event, m_s.OV3SwimmerRec.Age, e.Ex2);
        if (key != 0 && !m_s.gResultKept) {
            m_result2 = key;
            m_round2 = e.F_P2;
        }
        kept = kept || m_s.gResultKept;
    }
    m_s.gResultKept = kept;
    // The rounds a producer HW file numbers its own way are translated once per swim.
    if (hw) {
        m_round1 = translateHW(m_round1);
        m_round2 = translateHW(m_round2);
    }
    return stored;
}

// A slot is 11 columns, starting at column 3: one for the round, two for the split number, eight
// for the time. "F 2   58.21" adds split 2 with 5821 to the swim of round F. A slot that would run
// past the line's end is not read.
void Ov3Run::processSplits(const QString& line) {
    for (int k = 0; k < 11; ++k) {
        const int start = 3 + 11 * k;
        if (start + 10 > line.size()) break;
        int number = 0;
        // A blank, unreadable or zero number marks the end of the used slots.
        if (!smallNumber(col(line, start + 1, 2), number) || number <= 0) break;
        const qint32 time = hundredths(line, start + 3, 8);
        const QString round = text(line, start, 1);
        qint32 result = 0;
        // If both rounds carry the same letter, the first swim gets the splits as long as it was
        // stored.
        if (round == m_round1 && m_result1 > 0) result = m_result1;
        else if (round == m_round2 && m_result2 > 0) result = m_result2;
        // Goes on rather than stopping, because a later slot may belong to the other round.
        if (result == 0) continue;
        // Split rows are added or rewritten: a stored swim's splits follow its file.
        const bool overlay = m_s.gOverlayResults;
        // Switched on for this one call and then put back, so the user's choice about existing
        // results still holds for the next swim.
        m_s.gOverlayResults = true;
        m_store.saveSplit(result, number, time);
        m_s.gOverlayResults = overlay;
    }
}

void Ov3Run::rank() {
    RankWrittenSwimmers(m_window, m_store, m_db, m_s.gUseLeadOff);
}

} // namespace

ImportOutcome OV3Import(ImportState& s, const QStringList& lines, db::Database& database, Session& session,
                        ImportWindow& window, const ImportOptions& options) {
    startRun(s, database, window, options);
    s.gUseLeadOff = session.gUseLeadOff;
    ImportOutcome outcome;
    bool found = false;
    const auto make = [&] { return Ov3Run(s, lines, database, window); };
    // A file without a swim of the swimmer (an entries file, say) writes nothing: not even its meets.
    const auto keep = [](const Ov3Run& run) { return run.found; };
    const auto take = [&](const Ov3Run& run) {
        found = run.found;
        outcome.message = run.message;
    };
    // A false return is a failed or cancelled import, whose message take has already copied. A
    // file without swims comes back as true and is dealt with below.
    if (!RunImport(s, database, window, outcome, make, keep, take)) return outcome;
    if (!found) {
        // Nothing was stored, not even the file's meets and teams: the counts say so.
        for (int i = 0; i < 5; ++i) {
            s.gRecordCounts[i] = 0;
            window.showImportedCount(i, 0);
        }
        MsgBox(nothingFound(s));
        tellOthers(s);
        // The pass itself went through, so nothingToImport lets the caller tell this case from an
        // error.
        outcome.ok = false;
        outcome.nothingToImport = true;
        window.setStatusText(QStringLiteral(" Import Incomplete "));
        return outcome;
    }
    window.setStatusText(QStringLiteral(" Import Successful "));
    return outcome;
}

} // namespace kvr::import
