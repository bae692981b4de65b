#pragma once

#include <QString>
#include <QtGlobal>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// Writes what the user types for one swimmer, one meet event and one round of the current meet:
// a time or status code, a disqualification mark, a place. Rows are found by the RESULT index
// "Meet" (meet, swimmer, kind, event, round) with the current meet gMeet, through the shared
// table cursor gRsResult (opened on gDB when no window has opened it yet).
namespace kvr::basUtil {

// The meet event a results window or the goals window has selected.
struct MeetEventRec {
    qint32 Meet = 0;
    QString Course; // course letter of the event or meet
    int Distance = 0;
    int Stroke = 0;
    qint32 MtEvent = 0;
    QString Sex;
    QString I_R; // "I" results, "G" goals
};

// Each works on the session's current meet and its shared RESULT cursor on the open database.

// Writes a time (status 0) or a status code, adding the row when there is none, and places the
// swimmer's swims of that run again (goals get place -1 instead). False with "Can't add result"
// when a row must be added without a swimmer, current meet or event, or after an error.
bool UpdateResultScore(Session& session, qint32 score, const QString& course, quint8 status, const QString& ex,
                       const QString& round, const MeetEventRec& event, const QString& kind, int age,
                       qint32 athlete);

// Sets or clears the DQ status of an individual swim (adding the row when there is none) and places
// the run again, so a disqualified swim never stays the fastest.
bool UpdateResultDQ(Session& session, const QString& course, bool dq, const QString& round, const MeetEventRec& event, int age,
                    qint32 athlete);

// Writes the place of an existing individual swim; without one it says
// "You must enter a result before assigning a place." and gives false.
bool UpdateResultPlace(Session& session, int place, const QString& round, const MeetEventRec& event, qint32 athlete);

// True when MEET holds a row. Errors reach the caller.
bool HasMeets(db::Database& database);

} // namespace kvr::basUtil
