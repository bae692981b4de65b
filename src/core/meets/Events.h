#pragma once

#include "core/meets/MeetsCommon.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kvr {
class Prompt;
namespace db {
class Database;
class RowSet;
}
} // namespace kvr

// A meet's result events (MTEVENT) and entry events (MTEVENTE): the events list with its filters
// and sorts, the age-group filter items, deletion, the copy of entry events into result events
// and the offers of the meets list's Events, Entries and Results commands.
namespace kvr::meets {

struct EventRow {
    qint32 MtEvent = 0;
    qint32 Meet = 0;
    int MtEv = 0;
    QString MtEvX;
    int Lo_Hi = 0;
    QString Course;
    int Distance = 0;
    int Stroke = 0;
    QString Sex;
    QString I_R;
};

// The event columns EventRow is read from, each after alias and a point when one is given.
QString eventColumns(const QString& alias = QString());
// The event in the first columns of a row selected with eventColumns().
EventRow eventFromRow(const db::RowSet& rows);

// The table of one kind of events.
QString eventTable(bool forResults);

// The events list's filters. sex: "", "F", "M" or "X"; loHi: -1 any; stroke: 0 any;
// distanceItem: the position in the distance list gDistances (0 any, 1-10 the distances, 11-13
// the diving boards "1 Meter", "3 Meter", "Platform", stored as 9991-9993).
struct EventFilter {
    QString sex;
    int loHi = -1;
    int stroke = 0;
    int distanceItem = 0;
    QString kind; // "I" or "R"; empty for both
};

// The distance of a distance-list position (0 for position 0 or out of range).
int distanceOfItem(int item);

// The list's sort state: "MtEv,MtEvX" at opening; header clicks change it.
class EventSort {
public:
    QString order = QStringLiteral("MtEv,MtEvX");
    bool sexDescending = false;
    int highlighted = 0;
    // False (nothing changed) for the columns 1 and 6.
    bool clickHeader(int column);
};

// Entry events numbered 0 or less are never listed; result events are.
QList<EventRow> GetEvents(db::Database& database, bool forResults, qint32 meet, const EventFilter& filter = {},
                          const QString& sortOrder = QStringLiteral("MtEv,MtEvX"));

// One event by key, or an empty row (MtEvent 0).
EventRow getEvent(db::Database& database, bool forResults, qint32 mtEvent);

// The age-group filter items of the meet's entry events (both modes), ascending: code LLHH and text.
struct AgeGroupItem {
    int Lo_Hi = 0;
    QString code;
    QString text;
};
QList<AgeGroupItem> LoadAgeGroups(db::Database& database, qint32 meet);

// Which kind the events window shows when asked for entry events.
bool IsForResults(db::Database& database, qint32 meet);
bool HasResultEvents(db::Database& database, qint32 meet);
bool HasEntryEvents(db::Database& database, qint32 meet);
// True when a result of the meet is stored.
bool MeetHasResults(db::Database& database, qint32 meet);
// Results (result events) or entries (entry events) linked to the event.
bool HasResultOrEntry(db::Database& database, bool forResults, qint32 meet, qint32 mtEvent);

// The question titled "Remove Event".
QString deleteEventQuestion(const EventRow& row);
// Deletes the event after the question, unless rows are linked to it (refusal message).
Outcome DeleteOneEvent(db::Database& database, Prompt& prompt, bool forResults, const EventRow& row);

// Whether the editor may open the event: result events with results only for diving events (6, 7).
Outcome canEditEvent(db::Database& database, bool forResults, const EventRow& row);

// The caption of the events list for a meet ("3/5/24 Spring  - Yards").
QString eventsCaption(const QDate& start, const QString& name, const QString& course);
// The copy offer of the events window: result events shown, entry events but no result events.
bool offerCopyToResults(db::Database& database, bool forResults, qint32 meet);
QString copyToResultsQuestion();

// Copies the meet's numbered entry events into new result events (one transaction); an entry
// event whose number and letter the meet's result events already have is skipped. Answers the
// number of numbered entry events; 0 after an error (nothing copied).
qint32 CopyEntryEventsToResults(db::Database& database, qint32 meet);

// --- The meets list's commands ---

// The Events command: the events window opens on result events when the meet started before today.
bool eventsForResults(const QDate& start, const QDate& today = QDate::currentDate());

// The Entries command: true when the entries window may open (the meet has entry events, or the
// defaults were loaded); otherwise the message to show (empty when nothing is to be shown).
Outcome OpenEntries(db::Database& database, Prompt& prompt, qint32 meet, const QString& course);

// The Results command.
struct ResultsOpen {
    enum Window { None, Results, EventsForResults } window = None;
    QString message;      // an OK message to show
    qint32 currentMeet = 0; // the meet that becomes current when a window opens
};
ResultsOpen OpenResults(db::Database& database, Prompt& prompt, qint32 meet, const QString& course);

} // namespace kvr::meets
