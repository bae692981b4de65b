#pragma once

#include "core/interchange/import/ImportState.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>
#include <tuple>

namespace kvr::db {
class Database;
class TableCursor;
}

// Where every results-file import writes: the meet of a file line (found, or added with its
// calendar rows and notes for the import log), its meet events, results, relay lead-off legs and
// split times. Every value from the file is written through the cursors or bound parameters.
// Errors of the database are thrown; the run that uses the store rolls the whole import back.
namespace kvr::import {

// The stroke of the relay a lead-off leg belongs to: a backstroke lead-off swims a medley relay;
// a freestyle one a freestyle relay.
inline int relayStrokeOfLeadOff(int legStroke) { return legStroke == 2 ? 5 : legStroke; }

class ImportStore {
public:
    ImportStore(db::Database& database, ImportState& state);
    ~ImportStore();

    // The calendar rows of new meets take these times.
    void setDayTimes(const QTime& start, const QTime& end) {
        m_dayStart = start;
        m_dayEnd = end;
    }

    // Makes the meet of a file line the current import meet (see ProcessMeetRec of the run).
    void ProcessMeetRec(const QString& name, const QDate& start, const QDate& end, const QDate& ageUp,
                        const QString& course, const QString& location);
    qint32 currentMeet() const { return m_meet; }
    QString meetCourse() const { return m_meetCourse; }
    // The start date stored with the current meet (a meet without one was given its stand-in date).
    QDate meetStart() const { return m_meetStart; }
    // True when this import added the current meet (only such a meet takes the file's location).
    bool meetAddedHere() const { return m_addedMeets.contains(m_meet); }
    void setMeetLocation(const QString& location);

    // The MtEvent of the current meet's event, found or added; never 0.
    qint32 GetMeetEvent(int distance, int stroke, int loHi, const QString& sex, int number, QString letter,
                        const QString& course, const QString& kind);

    // Adds or (overlaying) rewrites one swim of gAthlete; sets gResultKept when a stored swim was
    // left as it was. The result key of the swim (0 when the time text is empty).
    qint32 SaveResult(const QString& timeText, int distance, int stroke, const QString& round, const QString& course,
                      qint32 score, const QString& kind, int place, qint32 mtEvent, int age, const QString& ex);
    qint32 lastResult() const { return m_lastResult; }
    // The key of a stored swim, 0 when there is none.
    qint32 findResult(qint32 athlete, const QString& kind, qint32 mtEvent, const QString& round);

    // Stores one split; false when a split is stored there and overlaying is off.
    bool saveSplit(qint32 result, int index, qint32 time);
    // Keeps with a swim the split distance of the splits a line stored for it: what its split indexes
    // count in (50 or 100; 25 for any other distance, whose splits are stored one index each).
    void setSplitDistance(qint32 result, int distance);

    // The lead-off leg of the current relay (E0Rec) as a result of gAthlete.
    void AddRelayLeg(int legDistance, const QString& timeText, qint32 score, int age);

    // One calendar row (tblEvents, type 2) per day of the meet from start to end.
    void AddMeetCalendarEvent(qint32 meet, const QString& name, const QDate& start, const QDate& end) {
        addCalendarRows(meet, name, start, end);
    }

    // The notes for IMPERR.LOG, each an 80-byte record.
    const QStringList& logRecords() const { return m_log; }
    // The runs (athlete, stroke, distance, course, places) a written result joined or left; places
    // is 'T' for individual swims and lead-off legs, placed by time, and 'N' for other relay legs.
    using Run = std::tuple<qint32, int, int, QString, char>;
    const std::set<Run>& runsWritten() const { return m_runs; }

private:
    // A swim or event is stored only under the current import meet: without one (a swim line before
    // any meet line) the read of its key fails, as on a meet table with no current row.
    void requireMeet() const;
    void addCalendarRows(qint32 meet, const QString& name, QDate start, const QDate& end);
    void log(const QString& text);

    db::Database& m_db;
    ImportState& m_s;
    std::unique_ptr<db::TableCursor> m_meets, m_events, m_results, m_splits;
    qint32 m_meet = 0;
    QString m_meetCourse;
    QDate m_meetStart;
    qint32 m_lastResult = 0;
    QSet<qint32> m_addedMeets;
    std::set<Run> m_runs;
    QStringList m_log;
    QTime m_dayStart, m_dayEnd;
};

// NT of a time or status text: "DQ" 5, "SCR" 1, "NS" 2, "DNF" 3, "NT" 4, otherwise 0.
int NTFromStatusText(const QString& text);
// The course letter of a result's course column: SDIF digits mapped, letters as they are, a blank
// giving the meet's course.
QString resultCourse(const QString& column, const QString& meetCourse);

class ImportWindow;

// The closing step of every import run: the swimmers whose results were written are ranked again
// while the window shows "Updating Result Rankings...", then its Cancel button becomes Close.
void RankWrittenSwimmers(ImportWindow& window, const ImportStore& store, db::Database& database, bool useLeadOff);

} // namespace kvr::import
