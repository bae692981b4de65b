#include "core/interchange/import/SdifImport.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportRun.h"
#include "core/interchange/import/ImportStore.h"
#include "core/interchange/import/SdifRecords.h"
#include "core/reports/engine/ReportText.h"
#include "core/results/Ranking.h"
#include "core/schema/ReportTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <cmath>

namespace kvr::import {

namespace {

// The meet's place from the 35 columns of a B1 or B2 line (city 20, state 2, postal code 10,
// country 3) as a meet shows it: "Riverton, CA 95000 USA", without the columns' padding.
QString meetLocation(const QString& columns) {
    const auto part = [&](int from, int width) { return columns.mid(from, width).trimmed(); };
    QString place = basReport::CityStateZipLine(part(0, 20), part(20, 2), part(22, 10));
    const QString country = part(32, 3);
    if (!country.isEmpty()) place += (place.isEmpty() ? QString() : QStringLiteral(" ")) + country;
    return place;
}

int roundHalfEven(double v) { return static_cast<int>(v - std::remainder(v, 1.0)); }

int ageOf(const QString& text) {
    int v = 0;
    return smallNumber(text, v) ? v : 0;
}

// A line the run cannot take: its message ends the run.
struct LineFailure {};

class SdifRun {
public:
    SdifRun(ImportState& s, const QStringList& lines, db::Database& database, ImportWindow& window,
            const ImportOptions& options)
        : m_s(s), m_lines(lines), m_db(database), m_window(window), m_options(options),
          m_store(database, s) {
        m_store.setDayTimes(s.swimmer.DayStart, s.swimmer.DayEnd);
    }

    // True when every line was taken; false on a failing line or a cancel (message set).
    bool run();
    void rank();

    ImportOutcome outcome;
    ImportStore& store() { return m_store; }

private:
    void count(int index) {
        ++m_s.gRecordCounts[index];
        m_window.showImportedCount(index, m_s.gRecordCounts[index]);
    }
    void require(bool ok) {
        if (!ok) throw LineFailure{};
    }
    void line(int& index);
    void processD0(int& index);
    void processD0Rec();
    void processD1Rec();
    void processD2Rec();
    void processG0Rec();
    // A G0 line of the swimmer matched last (or of a relay's lead-off).
    void takeG0();
    // A relay G0 line after all the relay's legs: taken for the lead-off of its round.
    void takeRelayG0AfterLegs();
    // Stores the first slots of the G0 line's split times under the result.
    void storeSplits(qint32 result, int slotCount = 10);

    ImportState& m_s;
    const QStringList& m_lines;
    db::Database& m_db;
    ImportWindow& m_window;
    ImportOptions m_options;
    ImportStore m_store;
    QDate m_ageUp;
    int m_legDistance = 0;
    qint32 m_g0Running = 0; // cumulative time at the end of the swim's last interval-split line
    int m_splitsStored = 0; // split rows the current G0 line wrote
    // Lead-off legs of our swimmers in the current relay: [0] the final's (first leg), [1] the prelim's (fifth).
    struct LeadOff {
        int leg = 0;
        qint32 athlete = 0;
        QString ageText;
    };
    LeadOff m_leadOff[2];
    bool m_relayG0Seen = false; // a G0 line of the current relay was read
    bool m_g0AfterLegs = false; // the relay's G0 lines follow all its legs
    QString m_d0Kind = QStringLiteral("I"); // the kind and event of the last D0 swim stored
    qint32 m_d0Event = 0;
};

bool SdifRun::run() {
    m_ageUp = GetMeetAgeUpDate(m_s, m_db);
    const int total = std::max<int>(1, static_cast<int>(m_lines.size()) - 1);
    for (int index = 1; index < m_lines.size(); ++index) {
        if (m_lines.at(index).startsWith(QLatin1String("Z0"))) break;
        m_s.gImportReason = QStringLiteral("Y");
        m_window.setFloodPercent(index * 100 / total);
        const int at = index;
        try {
            line(index);
        } catch (const LineFailure&) {
            outcome.message = fileProcessingMessage(m_s, at, m_lines.at(at));
            return false;
        }
        if (!m_window.letEventsThrough()) m_s.gBusy = false;
        if (!m_s.gBusy) {
            outcome.message = QStringLiteral("Import aborted by user.\r\n");
            return false;
        }
    }
    return true;
}

void SdifRun::line(int& index) {
    const QString& text = m_lines.at(index);
    const QString code = text.left(2);
    if (code == QLatin1String("A0")) return;
    if (code == QLatin1String("B1")) {
        require(LoadB1Rec(m_s, text));
        // The meet's name and its own date: the label never pairs one meet's name with another's date.
        m_window.setInfo(2, m_s.B1Rec.MeetName.trimmed());
        m_window.setInfo(3, validDateText(m_s.B1Rec.Start));
        m_store.ProcessMeetRec(m_s.B1Rec.MeetName.trimmed(), m_s.B1Rec.Start, m_s.B1Rec.End, m_ageUp,
                               m_s.B1Rec.Course, meetLocation(m_s.B1Rec.CityStateZip));
        count(0);
    } else if (code == QLatin1String("B2")) {
        require(LoadB2Rec(m_s, text));
        // Only a meet this import added takes the host's location.
        if (m_store.currentMeet() != 0 && m_store.meetAddedHere())
            m_store.setMeetLocation(meetLocation(m_s.B2Rec.CityStateZip));
        count(0);
    } else if (code == QLatin1String("C1")) {
        m_s.gInRelay = false;
        require(LoadC1Rec(m_s, text));
        count(1);
    } else if (code == QLatin1String("C2")) {
        require(LoadC2Rec(m_s, text));
        if (m_s.C2Rec.TeamCode.trimmed() != m_s.C1Rec.TeamCode.trimmed()) count(1);
    } else if (code == QLatin1String("D0")) {
        processD0(index);
    } else if (code == QLatin1String("D1")) {
        require(LoadD1Rec(m_s, text));
        if (!m_s.gSwimmerMatched) return;
        require(SplitSwimmerName(m_s.D1Rec.Name, m_s.gImportFirst, m_s.gImportLast, m_s.gImportInitial));
        m_s.gImportAthlete = m_s.gAthlete;
        processD1Rec();
        if (m_s.gRosterFile) count(2);
    } else if (code == QLatin1String("D2")) {
        require(LoadD2Rec(m_s, text));
        if (m_s.gSwimmerMatched) processD2Rec();
    } else if (code == QLatin1String("D3")) {
        if (m_s.gRosterFile) require(LoadD3Rec(m_s, text));
    } else if (code == QLatin1String("E0")) {
        m_s.gSwimmerMatched = false;
        m_s.gLegCount = 0;
        m_s.gG0CountsLegs = false;
        m_s.legTimes.fill(0);
        m_leadOff[0] = m_leadOff[1] = LeadOff{};
        m_relayG0Seen = m_g0AfterLegs = false;
        if (!m_s.gSaveLeadOff) return;
        m_s.gInRelay = true;
        require(LoadE0Rec(m_s, text));
        m_s.gResultKept = false;
        m_store.GetMeetEvent(m_s.E0Rec.Distance, static_cast<int>(numberValue(m_s.E0Rec.Stroke)), m_s.E0Rec.LoHi,
                             m_s.E0Rec.EventSex, m_s.E0Rec.EventNo, m_s.E0Rec.EventLetter, m_store.meetCourse(),
                             QStringLiteral("R"));
        m_legDistance = roundHalfEven(m_s.E0Rec.Distance / 4.0);
        count(3);
    } else if (code == QLatin1String("F0")) {
        if (!m_s.gSaveLeadOff) return;
        ++m_s.gLegCount;
        // Each leg line is matched on its own: a leg never inherits the match of the line before.
        m_s.gSwimmerMatched = false;
        require(LoadF0Rec(m_s, text));
        if (!m_s.gInRelay) return;
        const bool others = m_s.gOtherSwimmersFound;
        const QStringList otherNames = m_s.gOtherSwimmers;
        MatchSwimmer(m_s, m_s.F0Rec.Name, m_s.F0Rec.Sex);
        m_s.gOtherSwimmersFound = others;
        m_s.gOtherSwimmers = otherNames;
        if (!m_s.gSwimmerMatched) return;
        m_s.gImportAthlete = m_s.gAthlete;
        // The swimmer of a lead-off leg (the first or the fifth), for G0 lines that come after all legs.
        if (m_s.gLegCount == 1 || m_s.gLegCount == 5)
            m_leadOff[m_s.gLegCount == 5 ? 1 : 0] = LeadOff{m_s.gLegCount, m_s.gAthlete, m_s.F0Rec.AgeText};
        if (m_s.F0Rec.FinalsOrder == QLatin1String("1") && m_s.F0Rec.LegTime != 0)
            m_store.AddRelayLeg(m_legDistance, m_s.F0Rec.LegText, m_s.F0Rec.LegTime, ageOf(m_s.F0Rec.AgeText));
    } else if (code == QLatin1String("G0")) {
        require(LoadG0Rec(m_s, text));
        if (m_s.G0Rec.Sequence <= 1) m_g0Running = 0;
        if (m_s.gInRelay) {
            // The relay's G0 lines after all its legs (none after the lead-off's own F0 line) hold
            // the relay's splits: the lead-off's are the first of them, taken as its own lines.
            if (!m_relayG0Seen)
                m_g0AfterLegs = m_leadOff[0].leg + m_leadOff[1].leg > 0 && m_s.gLegCount != 1 && m_s.gLegCount != 5;
            m_relayG0Seen = true;
            if (m_g0AfterLegs) {
                takeRelayG0AfterLegs();
                return;
            }
        }
        if (!m_s.gSwimmerMatched) return;
        takeG0();
    } else if (code == QLatin1String("J0") || code == QLatin1String("J1") || code == QLatin1String("J2")) {
        return;
    } else {
        m_s.gImportProblem.clear();
        throw LineFailure{};
    }
}

void SdifRun::takeRelayG0AfterLegs() {
    // The lead-off of the G0 line's round: the prelim's (fifth leg) for "P", else the final's.
    const bool prelim = m_s.G0Rec.Round.trimmed() == QLatin1String("P");
    const LeadOff* leadOff = &m_leadOff[prelim ? 1 : 0];
    if (leadOff->leg == 0) leadOff = &m_leadOff[prelim ? 0 : 1];
    if (leadOff->leg == 0) return;
    const qint32 athlete = m_s.gAthlete;
    const int legCount = m_s.gLegCount;
    const QString age = m_s.F0Rec.AgeText;
    m_s.gAthlete = m_s.gImportAthlete = leadOff->athlete;
    m_s.gLegCount = leadOff->leg;
    m_s.F0Rec.AgeText = leadOff->ageText;
    takeG0();
    m_s.gAthlete = athlete;
    m_s.gLegCount = legCount;
    m_s.F0Rec.AgeText = age;
}

void SdifRun::takeG0() {
    bool any = false;
    for (int i = 0; i < 10; ++i) any = any || m_s.G0Rec.Splits[i] > 0;
    m_splitsStored = 0;
    if (any) {
        m_s.gResultKept = false;
        processG0Rec();
        if (m_s.gResultKept) {
            m_s.gImportReason = QStringLiteral("1");
            return;
        }
        // A line that stored no split (another leg of a relay, a swim not stored) is not counted.
        if (m_splitsStored == 0) return;
    }
    count(4);
}

void SdifRun::processD0(int& index) {
    m_s.gInRelay = false;
    m_s.gSwimmerMatched = false;
    require(LoadD0Rec(m_s, m_lines.at(index)));
    if (!m_s.gSwimmerMatched) return;
    if (!SplitSwimmerName(m_s.D0Rec.Name, m_s.gImportFirst, m_s.gImportLast, m_s.gImportInitial)) {
        m_s.gImportProblem = QStringLiteral("Swimmer's Name");
        throw LineFailure{};
    }
    if (m_s.gD3Seen) {
        if (index + 1 < m_lines.size() && m_lines.at(index + 1).startsWith(QLatin1String("D3"))) {
            ++index;
            require(LoadD3Rec(m_s, m_lines.at(index)));
            m_s.gImportAthlete = m_s.gAthlete;
        }
    } else {
        m_s.gImportAthlete = m_s.gAthlete;
    }
    m_s.gResultKept = false;
    m_d0Event = 0;
    if (!m_s.gRosterFile) processD0Rec();
    if (m_s.gResultKept) {
        m_s.gImportReason = QStringLiteral("1");
        require(AddSDIFResultRow(m_s, outcome.exceptionRows, m_s.gEntriesFile, m_s.gImportReason));
    } else {
        count(2);
    }
}

void SdifRun::processD0Rec() {
    const D0Record& d = m_s.D0Rec;
    if (d.EventSex.trimmed().isEmpty() && d.Distance == 0 && d.Stroke.trimmed().isEmpty() && d.EventNo == 0 &&
        d.EventLetter.trimmed().isEmpty() && d.LoHi == 0)
        return;
    const int stroke = static_cast<int>(numberValue(d.Stroke));
    // A lead-off swim of the program's own file comes back as a lead-off of a relay event.
    const bool leadOff = d.LeadOff == QLatin1String("L");
    m_d0Kind = leadOff ? QStringLiteral("L") : QStringLiteral("I");
    // The relay event swims four times the lead-off's distance.
    const qint32 event = m_store.GetMeetEvent(leadOff ? d.Distance * 4 : d.Distance,
                                              leadOff ? relayStrokeOfLeadOff(stroke) : stroke, d.LoHi, d.EventSex,
                                              d.EventNo, d.EventLetter, m_store.meetCourse(),
                                              leadOff ? QStringLiteral("R") : QStringLiteral("I"));
    m_d0Event = event;
    const int age = ageOf(d.AgeText);
    const QString course = m_store.meetCourse();
    m_store.SaveResult(d.PrelimText, d.Distance, stroke, QStringLiteral("P"), resultCourse(d.PrelimCourse, course),
                       d.Prelim, m_d0Kind, d.PrelimPlace, event, age, d.Ex);
    m_store.SaveResult(d.FinalsText, d.Distance, stroke, QStringLiteral("F"), resultCourse(d.FinalsCourse, course),
                       d.Finals, m_d0Kind, d.FinalsPlace, event, age, d.Ex);
    m_store.SaveResult(d.SwimOffText, d.Distance, stroke, QStringLiteral("S"), resultCourse(d.SwimOffCourse, course),
                       d.SwimOff, m_d0Kind, 0, event, age, d.Ex);
}

void SdifRun::processD1Rec() {
    m_db.execute(QStringLiteral("UPDATE ATHINFO SET Cntry = ?, DayP1 = ?, EveP1 = ? WHERE Athlete = ?"),
                 {m_s.D1Rec.Citizen.trimmed(), m_s.D1Rec.Phone1.trimmed(), m_s.D1Rec.Phone2.trimmed(),
                  m_s.gImportAthlete});
}

void SdifRun::processD2Rec() {
    const D2Record& d = m_s.D2Rec;
    m_db.execute(QStringLiteral("UPDATE ATHINFO SET Mailto = ?, Addr = ?, City = ?, State = ?, Cntry = ?, ZIP = ? "
                                "WHERE Athlete = ?"),
                 {d.MailTo.trimmed(), d.Addr.trimmed(), d.City.trimmed(), d.State.trimmed(), d.Country.trimmed(),
                  d.Zip.trimmed(), m_s.gImportAthlete});
}

void SdifRun::processG0Rec() {
    const G0Record& g = m_s.G0Rec;
    if (!m_s.gInRelay) {
        // The splits of the swim of the D0 line before (an individual swim or a marked lead-off).
        const qint32 result = m_store.findResult(m_s.gImportAthlete, m_d0Kind, m_d0Event, g.Round.trimmed());
        if (result != 0) storeSplits(result);
        return;
    }
    if (m_s.gLegCount == 0) m_s.gG0CountsLegs = true;
    if (m_s.gG0CountsLegs) {
        ++m_s.gLegCount;
        if (m_s.gLegCount > 5) m_s.gLegCount -= 4;
    }
    const int perLeg = g.TotalSplits < 4 ? 1 : roundHalfEven(g.TotalSplits / 4.0);
    // Legs beyond the ninth and splits beyond the line's ten slots are passed over.
    if (perLeg < 1 || perLeg > 10 || m_s.gLegCount < 1 || m_s.gLegCount > 9) return;
    const qint32 legTime = g.Splits[perLeg - 1];
    m_s.legTimes[m_s.gLegCount] = legTime;
    if (m_s.gSaveLeadOff && (m_s.gLegCount == 1 || m_s.gLegCount == 5) && !m_s.gG0CountsLegs) {
        if ((m_s.gLegCount == 1 && legTime != m_s.E0Rec.Finals) || (m_s.gLegCount == 5 && legTime != m_s.E0Rec.Prelim))
            m_store.AddRelayLeg(m_legDistance, basUtil::ScoreToTime(legTime, false), legTime, ageOf(m_s.F0Rec.AgeText));
        // The leg stored by its F0 line just before is no old row: only a split already stored is.
        m_s.gResultKept = false;
        // Only the lead-off's own splits: the first legs' worth of the relay's first line.
        if (m_store.lastResult() != 0 && g.Sequence <= 1) storeSplits(m_store.lastResult(), perLeg);
    }
}

void SdifRun::storeSplits(qint32 result, int slotCount) {
    const G0Record& g = m_s.G0Rec;
    const int multiplier = g.SplitDistance == 50 ? 2 : g.SplitDistance == 100 ? 4 : 1;
    const int offset = std::max(0, g.Sequence - 1) * 10;
    const bool interval = g.SplitCode.trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0;
    for (int slot = 0; slot < std::min(slotCount, 10); ++slot) {
        if (g.Splits[slot] == 0) continue;
        // Interval splits are stored as the time at the split, on every line of the swim.
        qint32 time = g.Splits[slot];
        if (interval) {
            m_g0Running += time;
            time = m_g0Running;
        }
        const int index = (slot + 1) * multiplier + offset * multiplier;
        if (!m_store.saveSplit(result, index, time)) {
            m_s.gResultKept = true;
            break;
        }
        ++m_splitsStored;
    }
    // The swim keeps the distance its stored splits are counted in.
    if (m_splitsStored > 0) m_store.setSplitDistance(result, g.SplitDistance);
}

void SdifRun::rank() {
    RankWrittenSwimmers(m_window, m_store, m_db, m_s.gUseLeadOff);
}

} // namespace

QList<FamilyMember> LoadFamily(db::Database& database) {
    QList<FamilyMember> family;
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT Athlete, First, Pref, Sex FROM ATHLETE ORDER BY First"));
    for (; !rows.eof(); rows.moveNext()) {
        FamilyMember m;
        m.Athlete = rows.value(QStringLiteral("Athlete")).toInt();
        m.First = rows.value(QStringLiteral("First")).toString().trimmed().toUpper();
        m.Pref = rows.value(QStringLiteral("Pref")).toString().trimmed().toUpper();
        m.Sex = rows.value(QStringLiteral("Sex")).toString().trimmed().toUpper();
        family << m;
    }
    return family;
}

QDate GetMeetAgeUpDate(ImportState& s, db::Database& database) {
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT MtAgeUp, MtDate FROM OPTIONS"));
    if (rows.eof()) return kNoDate;
    const int mode = rows.value(QStringLiteral("MtAgeUp")).toInt();
    s.gAgeUpAtStart = mode == 0;
    if (mode == 2) {
        const QDate d = rows.value(QStringLiteral("MtDate")).toDate();
        return d.isValid() ? d : kNoDate;
    }
    return kNoDate;
}

QString fileProcessingMessage(const ImportState& s, int index, const QString& line) {
    QString text = QStringLiteral("File processing error for file: ") + s.fileName +
                   QStringLiteral("\rThe error is on line: ") + QString::number(index) +
                   QStringLiteral("\rThe problem line is listed below in two parts: \r>>") + line.left(80) +
                   QStringLiteral("<<\r>>") + line.mid(80, 82) + QStringLiteral("<<\r");
    if (!s.gImportProblem.isEmpty()) text += QStringLiteral("Problem: ") + s.gImportProblem;
    return text;
}

ImportOutcome SDIFImport(ImportState& s, const QStringList& lines, db::Database& database, Session& session,
                         ImportWindow& window, const ImportOptions& options) {
    const qint32 athleteBefore = s.swimmer.Athlete;
    s.gAthlete = athleteBefore;
    s.gFamilyMode = options.familyMode;
    if (s.gFamilyMode) s.gFamily = LoadFamily(database);
    s.gOverlayResults = options.overlayResults;
    s.gImportSplits = options.importSplits;
    s.gSaveLeadOff = options.saveLeadOff;
    s.gUseLeadOff = session.gUseLeadOff;
    for (int i = 0; i < 5; ++i) s.gRecordCounts[i] = 0;
    s.gImportProblem.clear();
    window.setFloodPercent(0);
    window.setProgressVisible(true);
    window.letEventsThrough();
    s.gBusy = true;
    s.gSwimmerMatched = false;
    s.gOtherSwimmersFound = false;

    ImportOutcome outcome;
    const auto make = [&] { return SdifRun(s, lines, database, window, options); };
    const auto take = [&](SdifRun& run) { outcome = run.outcome; };
    if (!RunImport(s, database, window, outcome, make, kKeepWhenThrough, take)) return outcome;
    window.setStatusText(QStringLiteral(" Import Successful "));
    if (!outcome.exceptionRows.isEmpty()) {
        if (db::Database* reports = basSetup::ReportTablesForRun(session))
            writeReportRows(*reports, outcome.exceptionRows);
        outcome.exceptionReportWanted =
            MsgBox(QStringLiteral("Not all data was imported.  Do you want to view the exception report?"),
                   mb::YesNo) == MsgResult::Yes;
    }
    return outcome;
}

} // namespace kvr::import
