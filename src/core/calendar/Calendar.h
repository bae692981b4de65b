#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <array>
#include <optional>

namespace kvr {
struct Session;
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// The calendar of a swimmer: tblEvents rows (the swimmer's own, and every meet's rows of type 2),
// their marks in the month and year views, the day view's entries, and the event editor's rules.
namespace kvr::calendar {

// Event types (tblEvents.Type).
enum EventType { SwimWorkout = 0, DryLand = 1, MeetEvent = 2, Goal = 3, Meeting = 4, Note = 5, Health = 6,
                 Vacation = 7, Multiple = 8 };

// The style name of each type 0..8 ("" for the two workouts, "Multiple" for 8).
const QStringList& StyleArray();
// The style name of a type, "" for a type outside 0..8.
QString styleName(int type);
// The type filter's entries: "All Events", then "Meets" .. "Vacation" for types 2..7.
const QStringList& filterEntries();
// The captions of the add menu's items for types 2..7 ("Add &Meet" ..).
QString addMenuCaption(int type);
// The colour of each type in the day view, as 0xRRGGBB (types 0..7), and of a mark (types 2..8) in
// the month view or the year view; they differ for a vacation (magenta, cyan).
quint32 dayColor(int type);
quint32 markColor(int type, bool yearView = false);

// A time of day read from a stored value (a date-time whose date part is the zero date); none for
// Null.
std::optional<QTime> timeOf(const QVariant& stored);
// The value that stores a time of day.
QVariant storedTime(const QTime& time);
// Time texts: the day view's ("08:00AM" or "08:00"), the editor's ("8:00 AM" or "08:00"), and the
// time a typed or formatted text reads as (none when it is no time).
QString dayViewTimeText(const QTime& time, bool clock12);
QString editorTimeText(const QTime& time, bool clock12);
std::optional<QTime> parseTimeText(const QString& text);
// True when text reads as time to the minute: a box that still shows the time it was opened with.
bool showsTime(const QString& text, const std::optional<QTime>& time);
// The time a box of a changed event gives: its stored time while the box still shows it (also a
// time no typed time in 15-minute steps gives, such as the 11:59 PM end of an event late in the
// day), else the typed time as ValidClockTime reads it (none, after its message, when refused).
std::optional<QTime> eventTimeOf(const QString& text, const std::optional<QTime>& stored);

// The swimmer's calendar options: the day view's first and last time (index 0, 1) and the default
// start and end of each type t at 2(t+1), 2(t+1)+1; the year view's first month (1 = January).
struct CalendarOptions {
    std::array<QTime, 18> times;
    int firstMonth = 1;
    QTime defaultStart(int type) const { return times[size_t(2 * (type + 1))]; }
    QTime defaultEnd(int type) const { return times[size_t(2 * (type + 1) + 1)]; }
};
// Reads ATHLETE's time fields and StartMonth; a missing time gives 5:00 AM (starts) or 9:00 PM
// (ends), a missing or out-of-range StartMonth January.
CalendarOptions GetOptions(db::Database& database, qint32 athlete);

// One tblEvents row.
struct EventRow {
    qint32 id = 0;
    qint32 athlete = 0; // the swimmer's key; a meet row (type 2) holds its meet's key here
    QDate date;
    int type = -1; // -1: Null
    std::optional<QTime> start, end;
    QString comment;
    bool commentNull = true;
};

// The rows of the view: the swimmer's events and every meet's rows (filter <= 0), or only the
// events of one type (2: every meet; 3..7: the swimmer's), dated from..to inclusive, in date order.
// An invalid bound leaves that side open. One query for the whole range.
QList<EventRow> loadEvents(db::Database& database, qint32 athlete, int filter, const QDate& from = {},
                           const QDate& to = {});

// The mark of a date: its style name and the month view's text.
struct Mark {
    QString style;
    QString text;
};
// The marks of rows in date order: the first row of a date marks it with its type's style, a
// further row of the same date makes it "Multiple" with the text "Multi". Dates whose only rows
// are workouts carry an empty mark and are left out.
QMap<QDate, Mark> marksOf(const QList<EventRow>& rows);

// The events of one date shown in the day view, by start time: the swimmer's and every meet's.
QList<EventRow> dayEvents(db::Database& database, qint32 athlete, const QDate& date);

// A day view entry built from a row: times (a missing time from the type's defaults), text (the
// comment, or the style name when it has none), and whether the end was not after the start (it is
// then an hour after the start, at most 11:59 PM; this writes nothing, the day view stores that
// end with storeAdjustedEnd).
struct DayEntry {
    qint32 id = 0;
    int type = 0;
    QTime start, end;
    QString text;
    bool adjusted = false;
};
DayEntry dayEntryOf(const EventRow& row, const CalendarOptions& options);
// The day's mark after its entries: none, the single entry's type style (with its name as text),
// or "Multiple" (text "Multiple").
Mark dayMark(const QList<DayEntry>& entries);
// The line of txtEvents for an entry: start text, a blank, the first 30 characters of its text.
QString dayListLine(const DayEntry& entry, bool clock12);

inline const QString kAdjustMessage =
    QStringLiteral("End Time is less or equal to Start Time.\r\nAdjusting to 1 hour difference.");
// What the adjustment of an entry says: the hour's difference, or the end it was given late in the day.
QString adjustMessage(const DayEntry& entry, bool clock12);

// The ID of the event of the swimmer (or any meet for type 2) on date with that type and start
// time, other than exclude; 0 when none. Reads the table, whatever the calendar's filter shows.
qint32 findDuplicate(db::Database& database, qint32 athlete, const QDate& date, int type, const QTime& start,
                     qint32 exclude = 0);
// The question of an add that meets an existing event of the same type and time ("Add New Event").
QString addQuestion(const QString& style, const QString& dateText, const QString& startText);
inline const QString kDuplicateMessage = QStringLiteral(
    "Invalid Start Time\r\nYou can't have two events of the same type start at the same time on the same day.");
inline const QString kEndBeforeStart = QStringLiteral("Error: End Time can not be earlier than Start Time");

// One row as read by id; none when it is gone.
std::optional<EventRow> eventById(db::Database& database, qint32 id);

// The four health values of a record: heart rate, sleep, weight, wellness.
using HealthValues = std::array<QVariant, 4>;
// A typed health value: Null for blank text, else the number the text begins with (point as the
// decimal separator), 0 when it begins with none.
QVariant healthValue(const QString& text);
// The health values stored for an event (all Null when it has no tblHealth row); found tells which.
HealthValues healthValuesOf(db::Database& database, qint32 id, bool* found = nullptr);

// What the event editor saves.
struct EventInput {
    bool addNew = true;
    qint32 id = 0; // the changed event
    int type = 0;
    QDate date;    // a new event's date
    QString startText, endText, comment;
    std::array<QString, 4> health; // typed health values (type 6)
};
// The outcome of a save: ok with the saved row's id, or the message to show and the box to focus
// (0 start, 1 end, -1 none). A message already shown by the clock-time check is not repeated.
struct SaveOutcome {
    bool ok = false;
    qint32 id = 0;
    QString message;
    int focus = -1;
};
// Checks and writes one event for athlete; a health event's tblHealth row (same ID) is written in
// the same transaction, added when a changed event has none. The duplicate test reads the table
// (the swimmer's events of the type; adding only). Nothing is written on a refusal or a failure.
SaveOutcome saveEvent(db::Database& database, qint32 athlete, const EventInput& input);

// Stores the end a shown event was given because it did not end after its start.
void storeAdjustedEnd(db::Database& database, qint32 id, const QTime& end);

// What the user changed of a day view entry: its start or end (moved, stretched) or its text
// (retyped). What is not set stays as stored.
struct EntryChange {
    std::optional<QTime> start, end;
    std::optional<QString> text;
};
// Keeps what the user changed of an entry in the day view. A retyped text becomes the comment (at
// most 80 characters); a meet's comment is its first 30 characters, and it becomes the meet's
// Remarks too. Returns the comment as stored when the text was changed; nothing for a row that is
// gone. One transaction.
std::optional<QString> changeInPlace(db::Database& database, qint32 id, const EntryChange& change);

// The delete question of an event.
QString deleteQuestion(const EventRow& row, const QString& dateText, const QString& entryText);
QString deleteMeetQuestion(const QString& comment);
// Deletes one event that is not a meet's; a health event with its tblHealth row, in one transaction.
void deleteEvent(db::Database& database, qint32 id);

} // namespace kvr::calendar
