#pragma once

#include "core/meets/Entries.h"
#include "core/meets/Events.h"
#include "core/results/ResultStore.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kvr {
struct Session;
namespace db {
class Database;
}
} // namespace kvr

// Results entry by name: the meet the window works on, its active swimmers and individual events,
// the thirteen result cells of an event row (what they show, what a typed entry writes) and the
// result writes themselves, each one transaction with the ranking it causes.
namespace kvr::meets {

// The meet of a results-entry window, read once when it opens.
struct ResultMeet {
    qint32 Meet = 0;
    QString MName;
    QDate Start;
    QString courseRule;   // as stored ("Y", "YO", ...)
    QString courseLetter; // its first letter
    QDate ageUp;          // invalid when the meet has none
};
ResultMeet loadResultMeet(db::Database& database, qint32 meet);

// The active swimmers by last and first name, each with the age the meet gives a new result.
QList<meets::SwimmerRow> resultSwimmers(db::Database& database, const ResultMeet& meet);

// The meet's individual result events of a sex and the mixed events, by event number and letter.
QList<meets::EventRow> resultEvents(db::Database& database, qint32 meet, const QString& sex);

// The event record of an event row: kind "I", course "Y" for a diving event (stroke above 5),
// else the meet's course letter.
results::MeetEventRec eventRecord(const meets::EventRow& event, const QString& meetCourseLetter);

// True when the meet has a relay event of the sex or a mixed one.
bool hasRelayEvents(db::Database& database, qint32 meet, const QString& sex);

// --- The cells of an event row ---

enum class CellKind { Time, DQ, Place };
struct CellColumn {
    int column = 0;
    QString round; // F_P
    CellKind kind = CellKind::Time;
};
// The result cells by grid column (6 to 18); nullopt for any other column.
std::optional<CellColumn> cellColumn(int column);
// The round words of a time column's round, for the splits editor's title ("Finals", "Prelims",
// "Semi-Final", "Swimoff", "Time Trial").
QString roundName(const QString& round);

// One stored result as the cells read it.
struct StoredResult {
    qint32 Result = 0;
    qint32 Score = 0;
    int NT = 0;
    QString Ex;
    int Place = 0;
    int Stroke = 0;
    int Distance = 0;
    QString Course;
    int Split = 0;
};

// A swimmer's results of one kind at one meet, read with one query, by event and round.
class SwimmerResults {
public:
    SwimmerResults() = default;
    SwimmerResults(db::Database& database, qint32 meet, qint32 athlete, const QString& kind = QStringLiteral("I"));
    const StoredResult* find(qint32 mtEvent, const QString& round) const;

private:
    QHash<QString, StoredResult> m_rows;
};

// The result of a key (meet, swimmer, kind, event, round), if stored.
std::optional<StoredResult> findResult(db::Database& database, qint32 meet, qint32 athlete, const QString& kind,
                                       qint32 mtEvent, const QString& round);

// What a time cell shows: the status word, diving points or the time with its course letter, the
// exhibition mark in front; empty without a result or without time and status.
QString timeCellText(const StoredResult* result);
// What a place cell shows: the place, blank for 0.
QString placeCellText(const StoredResult* result);
bool dqTicked(const StoredResult* result);

// --- Writes ---

// Who and what a typed cell is for.
struct CellTarget {
    qint32 meet = 0;    // the window's meet: the key of every row it finds or adds
    qint32 athlete = 0; // the selected swimmer
    int age = 0;        // the age a new row gets
    results::MeetEventRec event;
};

// What a write answers: ok, or the message to show (empty: nothing to show); the cell's new text.
struct CellWrite {
    bool ok = false;
    QString message;
    QString cellText;
};

// A time or status code: an existing row gets the status with no time, or the time, status 0 and
// the course; a new row (refused with "Can't add result" without swimmer, meet or event) gets the
// event's values. The swimmer's run is placed again (the run the row left too), except for goals,
// which a new row gives places -1. One transaction; a failure leaves the rows as they were.
CellWrite storeScore(db::Database& database, const Session& session, const CellTarget& target, qint32 score,
                     const QString& course, quint8 status, const QString& ex, const QString& round,
                     const QString& kind);
// Ticks or clears the DQ mark of an individual swim (a new row when none): clearing takes away the
// DQ code only. The run is placed again either way.
CellWrite storeDQ(db::Database& database, const Session& session, const CellTarget& target, bool dq,
                  const QString& round);
// The place of an existing individual swim; "You must enter a result before assigning a place." when
// there is none.
CellWrite storePlace(db::Database& database, const CellTarget& target, int place, const QString& round);

// A text typed into a time cell, previous the text it showed: checked by the result parser (its
// "Invalid Time" shown by it) and stored. Emptying a cell that showed something is refused with
// "Please use the Results Browser to Delete a Meet Result."; an empty one left empty is accepted and
// stores nothing. The exhibition mark alone is refused with "Invalid Time".
CellWrite typeTime(db::Database& database, const Session& session, const CellTarget& target, const QString& round,
                   const QString& text, const QString& previous);
// The place typed into a place cell: its leading number, halves to even; a number outside 0 to
// 32767 is refused.
std::optional<int> placeFromText(const QString& text);
CellWrite typePlace(db::Database& database, const CellTarget& target, const QString& round, const QString& text);

// The splits editor's title for a result of the entry window.
QString resultSplitsTitle(const QString& first, const QString& last, const QString& eventNumber,
                          const QString& ageGroup, const QString& sex, const QString& distance,
                          const QString& stroke, const QString& timeText, const QString& roundWords);

} // namespace kvr::meets
