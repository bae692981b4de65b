/*
 * Stores parsed result lines as rows of MEET, MTEVENT, RESULT, SPLITS and tblEvents.
 * ProcessMeetRec has to come first: it sets the current meet that the later calls work under, and
 * GetMeetEvent throws without one. The event key GetMeetEvent returns goes into SaveResult, and
 * the result key from there identifies the splits. SaveResult also collects the runs it touched,
 * which RankWrittenSwimmers places again once the lines are stored. The swimmer and the overlay
 * option come from the shared ImportState, so they must be set before a swim is saved.
 */
#include "core/interchange/import/ImportStore.h"
#include "core/results/Ranking.h"
#include "core/interchange/import/ImportWindow.h"

#include "core/interchange/import/SdifRecords.h"
#include "core/meets/MeetsCommon.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"

#include <QLocale>
#include <atomic>

namespace kvr::import {

namespace {

std::atomic<int> g_unnamedMeetCount{0}; // meets without a name met since the program started

// The log text in ProcessMeetRec spells out this same date, so the two have to change together.
const QDate kMissingStart(2003, 1, 1);

// Only the last two digits of loHi, the upper age, choose the letter: 1112 gives 12 and so C, 1718
// gives 18 and so F. A loHi of exactly 99 keeps the file's own letter.
QString ageLetter(int loHi, const QString& given) {
    if (loHi == 99) return given;
    const int high = loHi % 100;
    if (high < 9) return QStringLiteral("A");
    if (high < 11) return QStringLiteral("B");
    if (high < 13) return QStringLiteral("C");
    if (high < 15) return QStringLiteral("D");
    if (high < 17) return QStringLiteral("E");
    if (high < 19) return QStringLiteral("F");
    return QStringLiteral("G");
}

// The places a swim of this kind takes part in: 'T' (by time), 'N' (relay leg order) or none.
char placesOf(const QString& kind) {
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("I") || k == QLatin1String("L")) return 'T';
    if (k == QLatin1String("N")) return 'N';
    // Zero reads as false in SaveResult, so a result of another kind records no run to rank.
    return 0;
}

} // namespace

int NTFromStatusText(const QString& text) {
    const QString t = text.toUpper();
    if (t.contains(QLatin1String("DQ"))) return 5;
    if (t.contains(QLatin1String("SCR"))) return 1;
    if (t.contains(QLatin1String("NS"))) return 2;
    if (t.contains(QLatin1String("DNF"))) return 3;
    if (t.contains(QLatin1String("NT"))) return 4;
    return 0;
}

QString resultCourse(const QString& column, const QString& meetCourse) {
    if (column.trimmed().isEmpty()) return meetCourse.left(1);
    return CourseFromSDIFCode(column).left(1);
}

// Each cursor keeps the index its seeks rely on, and the key values of a seek must follow that
// index's column order. Only m_meets changes index later, in ProcessMeetRec.
ImportStore::ImportStore(db::Database& database, ImportState& state) : m_db(database), m_s(state) {
    m_meets = std::make_unique<db::TableCursor>(m_db.openTable(QStringLiteral("MEET")));
    m_meets->setIndex(QStringLiteral("Name"));
    m_events = std::make_unique<db::TableCursor>(m_db.openTable(QStringLiteral("MTEVENT")));
    m_events->setIndex(QStringLiteral("MtEv"));
    m_results = std::make_unique<db::TableCursor>(m_db.openTable(QStringLiteral("RESULT")));
    m_results->setIndex(QStringLiteral("Meet"));
    m_splits = std::make_unique<db::TableCursor>(m_db.openTable(QStringLiteral("SPLITS")));
    m_splits->setIndex(QStringLiteral("PrimaryKey"));
}

// Defined here because the header only forward-declares TableCursor, and unique_ptr needs the
// whole type to delete it.
ImportStore::~ImportStore() = default;

// Text is cut or padded to 78 characters, and CR LF completes the record. An empty text gives a
// blank line, used to set notes apart.
void ImportStore::log(const QString& text) { m_log << text.left(78).leftJustified(78, QLatin1Char(' ')) + QStringLiteral("\r\n"); }

// Tries the same name and start date first, then a meet of the same start date if the user agrees,
// and otherwise adds a new one. Every path sets m_meet, m_meetCourse and m_meetStart together,
// since later calls read them as one. A meet that was found keeps its stored values here; the
// file's course, dates and location go only into a new row.
void ImportStore::ProcessMeetRec(const QString& nameIn, const QDate& startIn, const QDate& end, const QDate& ageUp,
                                 const QString& course, const QString& location) {
    QString name = nameIn;
    QDate start = startIn;
    if (name.trimmed().isEmpty()) {
        // fetch_add returns the count before the addition, so the first unnamed meet is MEET0 and
        // the next MEET1.
        const int n = g_unnamedMeetCount.fetch_add(1);
        MsgBox(QStringLiteral("There is no name for one of the meets you are trying to import.\n"
                              "It will be given the name MEET%1")
                   .arg(n));
        name = QStringLiteral("MEET%1").arg(n);
    }
    if (start == kNoDate) {
        log(QStringLiteral("There is no start date found for meet: ") + name);
        log(QStringLiteral("It will be given the date of 01/01/2003. You will need to edit the start date."));
        log(QString());
        start = kMissingStart;
    }
    const QString trimmedName = name.trimmed();
    m_meets->setIndex(QStringLiteral("Name"));
    if (m_meets->seek(QStringLiteral("="), {trimmedName, start})) {
        m_meet = m_meets->value(QStringLiteral("Meet")).toInt();
        m_meetCourse = m_meets->value(QStringLiteral("Course")).toString().left(1);
        m_meetStart = m_meets->value(QStringLiteral("Start")).toDate();
        return;
    }
    // Only the one meet the seek lands on is offered. Answering No falls through to a new meet, so
    // two meets may share a start date.
    m_meets->setIndex(QStringLiteral("Start"));
    if (m_meets->seek(QStringLiteral("="), {start})) {
        const QString found = m_meets->value(QStringLiteral("MName")).toString();
        const MsgResult answer =
            MsgBox(QStringLiteral("There is already an existing meet with start date of: ") +
                       dates::numericText(start) + QStringLiteral("  named: ") + found +
                       QStringLiteral("\nWould you like to treat this meet, ") + trimmedName + QStringLiteral(" and ") +
                       found.trimmed() + QStringLiteral(" as the same meet?"),
                   mb::YesNo | mb::Question, QStringLiteral("Same Meet"));
        if (answer == MsgResult::Yes) {
            m_meet = m_meets->value(QStringLiteral("Meet")).toInt();
            m_meetCourse = m_meets->value(QStringLiteral("Course")).toString().left(1);
            m_meetStart = m_meets->value(QStringLiteral("Start")).toDate();
            return;
        }
    }
    m_meets->addNew();
    m_meets->setValue(QStringLiteral("MName"), trimmedName.left(45));
    m_meets->setValue(QStringLiteral("Start"), start);
    // A missing end date, in any of its three forms, makes the meet end on its start day.
    const QDate last = (end == kNoDate || end == kBlankFileDate || !end.isValid()) ? start : end;
    m_meets->setValue(QStringLiteral("End"), last);
    if (m_s.gAgeUpAtStart) m_meets->setValue(QStringLiteral("AgeUp"), start);
    else if (ageUp.isValid() && ageUp != kNoDate && ageUp != kBlankFileDate)
        m_meets->setValue(QStringLiteral("AgeUp"), ageUp);
    m_meets->setValue(QStringLiteral("Location"), location.trimmed().left(45));
    QString letter = CourseFromSDIFCode(course);
    // The meet needs a course, because results with a blank course column take it over.
    if (letter.isEmpty()) letter = QStringLiteral("Y");
    m_meets->setValue(QStringLiteral("Course"), letter);
    m_meets->update();
    // The new key is read back after update(), which relies on the cursor standing on the row just
    // stored.
    m_meet = m_meets->value(QStringLiteral("Meet")).toInt();
    m_meetCourse = letter;
    m_meetStart = start;
    m_addedMeets.insert(m_meet);
    addCalendarRows(m_meet, name, start, last);
}

void ImportStore::setMeetLocation(const QString& location) {
    m_db.execute(QStringLiteral("UPDATE MEET SET Location = ? WHERE Meet = ?"), {location.trimmed().left(45), m_meet});
}

void ImportStore::addCalendarRows(qint32 meet, const QString& name, QDate day, const QDate& end) {
    // One row per meet day; a meet of more than a year is taken as a one-day meet.
    const QDate last = (end > day && day.daysTo(end) <= 366) ? end : day;
    // Both ends count: a meet from the 3rd to the 5th gives three rows, and an end on or before
    // the start gives one.
    for (; day <= last; day = day.addDays(1)) {
        // In these type 2 rows the Athlete column holds the meet's key. The times carry 30
        // December 1899, the zero day of OLE dates, so they count as a time of day alone; an unset
        // time is stored as Null.
        m_db.execute(QStringLiteral("INSERT INTO tblEvents (Athlete, DATE, Type, StartTime, EndTime, Comment) "
                                    "VALUES (?, ?, 2, ?, ?, ?)"),
                     {meet, day, m_dayStart.isValid() ? QVariant(QDateTime(QDate(1899, 12, 30), m_dayStart)) : QVariant(),
                      m_dayEnd.isValid() ? QVariant(QDateTime(QDate(1899, 12, 30), m_dayEnd)) : QVariant(),
                      name.trimmed().left(30)});
    }
}

void ImportStore::requireMeet() const {
    if (m_meet == 0) throw Error(err::NoCurrentRecord, QStringLiteral("No current record."));
}

// A numbered event is looked up through a list of number and letter pairs: a free pair is added, a
// pair already held by the same event is reused, and a pair held by another event sends the search
// on.
qint32 ImportStore::GetMeetEvent(int distance, int stroke, int loHi, const QString& sex, int number, QString letter,
                                 const QString& course, const QString& kind) {
    requireMeet();
    letter = letter.trimmed();
    if (letter.isNull()) letter = QLatin1String(""); // an empty letter, never Null
    // A digit in the letter column is the last digit of the number: 12 with letter 3 becomes 123
    // without a letter. isDigit also accepts digits of other scripts, so the limit of 128 keeps
    // the subtraction within 0 to 9.
    if (letter.size() == 1 && letter.at(0).isDigit() && letter.at(0).unicode() < 128) {
        number = number * 10 + (letter.at(0).unicode() - u'0');
        letter.clear();
    }
    const QString sexCode = sex.trimmed().left(1);
    auto same = [&] {
        return m_events->value(QStringLiteral("Stroke")).toInt() == stroke &&
               m_events->value(QStringLiteral("Distance")).toInt() == distance &&
               m_events->value(QStringLiteral("Lo_Hi")).toInt() == loHi;
    };
    auto add = [&](int n, const QString& x) -> qint32 {
        m_events->addNew();
        m_events->setValue(QStringLiteral("Meet"), m_meet);
        m_events->setValue(QStringLiteral("Distance"), distance);
        m_events->setValue(QStringLiteral("Stroke"), stroke);
        m_events->setValue(QStringLiteral("Sex"), sexCode);
        m_events->setValue(QStringLiteral("Lo_Hi"), loHi);
        m_events->setValue(QStringLiteral("MtEv"), n);
        m_events->setValue(QStringLiteral("MtEvX"), x);
        m_events->setValue(QStringLiteral("Course"), course.left(1));
        m_events->setValue(QStringLiteral("I_R"), kind.left(1));
        m_events->update();
        return m_events->value(QStringLiteral("MtEvent")).toInt();
    };
    // MAX over no rows is Null, so COALESCE gives the first event of a meet number 1.
    auto nextNumber = [&] {
        return m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(MtEv), 0) + 1 FROM MTEVENT WHERE Meet = ?"), {m_meet})
            .toInt();
    };
    // Without a number the event is known by its distance, stroke, kind, age group and sex. The
    // ORDER BY keeps the choice steady when several match.
    if (number <= 0) {
        const QVariant found = m_db.scalar(
            QStringLiteral("SELECT MtEvent FROM MTEVENT WHERE Distance = ? AND Stroke = ? AND I_R = ? AND Lo_Hi = ? "
                           "AND Sex = ? AND Meet = ? ORDER BY MtEvent"),
            {distance, stroke, kind, loHi, sexCode, m_meet});
        if (found.isValid()) return found.toInt();
        return add(nextNumber(), QLatin1String(""));
    }
    // The file's number, then the substitute number with the age-group letter, then that number
    // with every other letter, then the next free number: a number taken by another event is
    // never reused.
    QList<QPair<int, QString>> candidates{{number, letter}};
    const int substitute = meets::eventDistanceCode(distance) + stroke;
    const QString subLetter = ageLetter(loHi, letter);
    candidates.append({substitute, subLetter});
    // The age-group letter can come up a second time here. That does no harm, as nothing is added
    // between tries and the pair is still taken.
    for (char c = 'A'; c <= 'Z'; ++c) candidates.append({substitute, QString(QLatin1Char(c))});
    for (const auto& [n, x] : candidates) {
        // Numbers above the largest signed 16-bit value are passed over: 3500 with letter 1
        // becomes 35001 and goes on to the substitute.
        if (n > 32767) continue;
        if (!m_events->seek(QStringLiteral("="), {m_meet, n, x})) return add(n, x);
        if (same()) return m_events->value(QStringLiteral("MtEvent")).toInt();
    }
    return add(nextNumber(), QLatin1String(""));
}

// Seeks with the same five keys as SaveResult, but for the athlete given rather than gAthlete.
qint32 ImportStore::findResult(qint32 athlete, const QString& kind, qint32 mtEvent, const QString& round) {
    if (!m_results->seek(QStringLiteral("="), {m_meet, athlete, kind, mtEvent, round})) return 0;
    return m_results->value(QStringLiteral("RESULT")).toInt();
}

// A swim is identified by meet, swimmer, kind, event and round, so mtEvent has to belong to the
// current meet. A second line for the same swim rewrites the row or leaves it, depending on
// gOverlayResults.
qint32 ImportStore::SaveResult(const QString& timeText, int distance, int stroke, const QString& round,
                               const QString& course, qint32 score, const QString& kind, int place, qint32 mtEvent,
                               int age, const QString& ex) {
    // Tested before requireMeet, so a line without a time is skipped quietly even when no meet is
    // set.
    if (timeText.trimmed().isEmpty()) return 0;
    requireMeet();
    if (m_results->seek(QStringLiteral("="), {m_meet, m_s.gAthlete, kind, mtEvent, round})) {
        // The kept row still becomes the last result and its key is returned, but no run is
        // recorded because no place changes.
        if (!m_s.gOverlayResults) {
            m_s.gResultKept = true;
            m_lastResult = m_results->value(QStringLiteral("RESULT")).toInt();
            return m_lastResult;
        }
        // The run the result leaves is placed again too.
        if (const char places = placesOf(m_results->value(QStringLiteral("I_R")).toString()))
            m_runs.emplace(m_results->value(QStringLiteral("ATHLETE")).toInt(),
                           m_results->value(QStringLiteral("STROKE")).toInt(),
                           m_results->value(QStringLiteral("DISTANCE")).toInt(),
                           m_results->value(QStringLiteral("COURSE")).toString().left(1), places);
        // The old run had to be read before the values below overwrite it. A swim rewritten from
        // distance 50 to 100 thus records both runs, the old one above and the new one at the end.
        m_results->edit();
    } else {
        m_results->addNew();
    }
    m_results->setValue(QStringLiteral("ATHLETE"), m_s.gAthlete);
    m_results->setValue(QStringLiteral("DISTANCE"), distance);
    m_results->setValue(QStringLiteral("STROKE"), stroke);
    m_results->setValue(QStringLiteral("MEET"), m_meet);
    m_results->setValue(QStringLiteral("COURSE"), course.left(1));
    m_results->setValue(QStringLiteral("SCORE"), score);
    m_results->setValue(QStringLiteral("F_P"), round);
    m_results->setValue(QStringLiteral("MTEVENT"), mtEvent);
    m_results->setValue(QStringLiteral("PLACE"), place);
    m_results->setValue(QStringLiteral("AGE"), age);
    m_results->setValue(QStringLiteral("EX"), ex.trimmed().left(1));
    m_results->setValue(QStringLiteral("I_R"), kind);
    // Apart from the test for empty text, timeText serves only for this status code; the time
    // itself arrives in score.
    m_results->setValue(QStringLiteral("NT"), NTFromStatusText(timeText));
    m_results->update();
    m_lastResult = m_results->value(QStringLiteral("RESULT")).toInt();
    // The runs form a set, so a preliminary and a final of the same run are ranked once.
    if (const char places = placesOf(kind)) m_runs.emplace(m_s.gAthlete, stroke, distance, course.left(1), places);
    return m_lastResult;
}

bool ImportStore::saveSplit(qint32 result, int index, qint32 time) {
    // Skipping returns true because false is kept for a stored split that was not overwritten.
    if (index < 0 || index > 255) return true; // beyond what a split index holds: skipped
    if (m_splits->seek(QStringLiteral("="), {result, index})) {
        if (!m_s.gOverlayResults) return false;
        m_splits->edit();
    } else {
        m_splits->addNew();
        m_splits->setValue(QStringLiteral("SplitID"), result);
        m_splits->setValue(QStringLiteral("SplitIndex"), index);
    }
    m_splits->setValue(QStringLiteral("Split"), time);
    m_splits->update();
    return true;
}

void ImportStore::setSplitDistance(qint32 result, int distance) {
    const int stored = distance == 50 || distance == 100 ? distance : 25;
    // The last condition avoids a write when the value already stands. COALESCE is needed there,
    // since comparing Null with <> would never select the row.
    m_db.execute(QStringLiteral("UPDATE RESULT SET Split = ? WHERE Result = ? AND COALESCE(Split, 0) <> ?"),
                 {stored, result, stored});
}

// Reads the relay from E0Rec, so that buffer must be filled first. The leg is saved as kind L
// under an event of kind R with four times its distance: a leg of 50 belongs to a relay of 200.
void ImportStore::AddRelayLeg(int legDistance, const QString& timeText, qint32 score, int age) {
    const E0Record& e = m_s.E0Rec;
    const int relayStroke = static_cast<int>(numberValue(e.Stroke));
    // The reverse of relayStrokeOfLeadOff: a medley relay, 5, is led off in backstroke, 2.
    const int legStroke = relayStroke == 5 ? 2 : relayStroke;
    QString round = QStringLiteral("F");
    QString course = e.PrelimCourse;
    // With finals, a leg count of 5 or more means the preliminary round and its course, and a
    // lower one the finals. Without finals the round stays F but the course is the preliminary
    // one.
    if (!e.NoFinals) {
        if (m_s.gLegCount >= 5) {
            round = QStringLiteral("P");
        } else {
            course = e.FinalsCourse;
        }
    } else if (m_s.gLegCount > 5) {
        // This changes the shared count, 6 to 2 for example, and the new value outlasts the call.
        m_s.gLegCount -= 4;
    }
    // If the meet line's course is blank too, resultCourse falls back to the course of the stored
    // meet.
    if (course.trimmed().isEmpty()) course = m_s.B1Rec.Course;
    const qint32 event =
        GetMeetEvent(legDistance * 4, relayStroke, e.LoHi, e.EventSex, e.EventNo, e.EventLetter, m_meetCourse,
                     QStringLiteral("R"));
    SaveResult(timeText, legDistance, legStroke, round, resultCourse(course, m_meetCourse), score, QStringLiteral("L"),
               0, event, age, e.Ex);
}

// Works from the runs recorded so far, so it belongs after the last SaveResult. Cancel is disabled
// while places are rewritten.
void RankWrittenSwimmers(ImportWindow& window, const ImportStore& store, db::Database& database, bool useLeadOff) {
    window.setCancelEnabled(false);
    window.setRankVisible(true);
    window.setStatusText(QStringLiteral(" Updating Result Rankings... "));
    // Only the places of the kind the import wrote into a run change: the cost follows the file, not
    // the history (a file's swims and lead-off legs leave the other relay legs of their run in place).
    std::vector<results::RunKey> timed;
    for (const auto& [athlete, stroke, distance, course, places] : store.runsWritten()) {
        // SaveResult records only T and N, so the else branch means N. Timed runs are gathered for
        // a single call, while leg runs are ranked one by one.
        if (places == 'T')
            timed.push_back({athlete, stroke, distance, course});
        else
            results::rankLegRun(database, athlete, stroke, distance, course);
    }
    results::rankRuns(database, timed, useLeadOff);
    window.setRankVisible(false);
    window.setCancelCaption(QStringLiteral("Close"));
    window.setCancelEnabled(true);
    window.setFloodPercent(0);
    window.setProgressVisible(false);
}

} // namespace kvr::import
