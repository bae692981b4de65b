#pragma once

#include "core/app/Session.h"
#include "core/meets/Events.h"
#include "core/meets/MeetsCommon.h"
#include "core/results/Fastest.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace kvr {
struct Session;
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// Entries by name: the meet the entries window works on, the swimmers' ages and eligible events,
// the entry grid's rows with best times, what a click or a typed time writes, and the entry store.
namespace kvr::meets {

// The meet of an entries window, read once when it opens: every list, best time and store of the
// window uses this meet, whatever the meets list selects later.
struct EntryMeet {
    qint32 Meet = 0;
    QString MName;
    QDate Start;
    QString mMeetCourse; // the course rule as stored ("Y", "YO", ...)
    QString mCourse;     // its first letter
    bool mUseSince = false;
    QDate mSinceDate;    // invalid when the meet has none
    QDate mAgeUpDate;    // invalid when the meet has none
};
EntryMeet loadEntryMeet(db::Database& database, qint32 meet);

// The swimmer's age for the meet: on the age-up date when the meet has one and the birth date is
// known, else the stored age; 0 for no age.
int swimmerAge(const QDate& birth, int storedAge, const QDate& ageUp);

struct SwimmerRow {
    qint32 Athlete = 0;
    QString Last, First, Initial, Sex, Pref;
    QDate Birth;
    int storedAge = 0;
    int age = 0; // for the meet; 0 blank
};
// Every swimmer by last and first name, with the age for the meet.
QList<SwimmerRow> GetAthletes(db::Database& database, const EntryMeet& meet);

// A swimmer's fastest times by (distance, stroke, course), read with one query: the lowest timed
// individual swim (lead-off legs too with the lead-off option), from meets on or after `since`
// when it is valid.
class BestTimes {
public:
    BestTimes() = default;
    BestTimes(db::Database& database, const Session& session, qint32 athlete, const QDate& since);
    qint32 fastest(int distance, int stroke, const QString& course) const;
    qint32 athlete() const { return m_athlete; }
    const ConversionFactors& factors() const { return m_factors; }

private:
    qint32 m_athlete = 0;
    ConversionFactors m_factors{};
    QHash<QString, qint32> m_fastest;
};

// The two best-time lookups of one event of the swimmer and since date of times (the swimmer's
// times are read once for a whole grid). By course: that course's fastest time only, its text
// followed by the course letter, "NT" when there is none (a negative diving score included).
results::BestTimeRec GetBestTimeByCourse(const BestTimes& times, int distance, int stroke, const QString& course);
// Converted: the fastest over the three courses converted to course, its text followed by the
// course letter and, when markConversions is set and it was swum in another course, by "'".
results::BestTimeRec GetBestTimeConverted(const BestTimes& times, int distance, int stroke, const QString& course,
                                          bool markConversions);

// The best-time text of an event by the meet's course rule ("YO": that course only; "Y": converted).
results::BestTimeRec bestTimeFor(const BestTimes& times, const EntryMeet& meet, int distance, int stroke);

// One row of the entry grid.
struct EntryGridRow {
    EventRow event;
    qint32 entry = 0; // the entry's key, 0 when not entered
    bool entered = false;
    QString bestTime;
    QString customTime;
    bool exhib = false;
};
// The grid's rows for the swimmer: the individual entry events of the meet the swimmer may swim (age
// within the group, no age: every group; the swimmer's sex or mixed) with the swimmer's entries (one
// query) and best times (one query).
QList<EntryGridRow> entryGridRows(db::Database& database, const Session& session, const EntryMeet& meet,
                                  qint32 athlete, int age, const QString& sex);

// --- The entry store (ENTRY rows of one meet) ---

// Adds an entry; false on any failed store (reported through the error handler).
bool AddNewEntry(db::Database& database, qint32 meet, qint32 score, const QString& course, qint32 mtEvent,
                 const QString& kind, quint8 status, const QString& misc, const QString& ex, qint32 athlete);
// Changes the swimmer's entry in the event (adding it when there is none): a time (status 0, the
// course or else the default course) or no time ("N"); "X" marks an exhibition entry, any other
// value leaves the mark. "Can't add Entry" / "Could not add Entry" come back as the message.
Outcome UpdateEntryScore(db::Database& database, qint32 meet, const QString& defaultCourse, const QString& course,
                         qint32 mtEvent, const QString& kind, qint32 score, quint8 status, const QString& ex,
                         qint32 athlete);
// The number of the swimmer's ENTRY rows of that kind ("I" or "R") in the meet; 0 when none.
qint32 EntryExists(db::Database& database, qint32 athlete, qint32 meet, const QString& kind);
bool EventHasResults(db::Database& database, qint32 mtEvent);

// --- What the grid's clicks and typed times do ---

// A click on "Entered": enters the swimmer (no time), or removes the entry. An entry that holds a
// time is only removed once confirmed: without `confirmed` the answer is ConfirmRemove with the
// question for the window to ask; a Yes calls again with confirmed true.
struct EntryClick {
    enum Kind { Added, Removed, ExhibChanged, ConfirmRemove, Failed } kind = Failed;
    QString text; // the question, or the failure message
};
EntryClick clickEntered(db::Database& database, const EntryMeet& meet, qint32 athlete, qint32 mtEvent,
                        bool confirmed = false);
QString removeTimedEntryQuestion();
// A click on "Exhib": enters the swimmer as an exhibition swim, or toggles the mark.
EntryClick clickExhib(db::Database& database, const EntryMeet& meet, qint32 athlete, qint32 mtEvent);

// A time typed into "Custom Time": stored through UpdateEntryScore with the meet's course as the
// default; "Invalid Entry" (after the parser's own "Time entered is too low." where it applies)
// refuses it. On success `cellText` is the cell's new text.
struct TypedEntry {
    bool ok = false;
    QString message;
    QString cellText;
};
TypedEntry typeEntryTime(db::Database& database, const EntryMeet& meet, qint32 athlete, const EventRow& event,
                         const QString& text);

} // namespace kvr::meets
