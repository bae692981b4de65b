#pragma once

#include "core/meets/Events.h"
#include "core/meets/MeetsCommon.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kvr {
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// The meet event editor's rules: the next event number, the number box, the age-group, distance
// and stroke options, the checks and the save of one event.
namespace kvr::meets {

// Captions of the options (age captions keep their doubled ampersands).
QStringList ageOptionCaptions();      // 24
QStringList distanceOptionCaptions(); // 11, the last "Other"
QStringList strokeOptionCaptions();   // by stroke code 1-5 at positions 1-5; position 0 empty
QStringList sexOptionCaptions();      // "Male", "Female", "Mixed"

// The highest event number of the meet in the table, plus 1 (1 when there is none).
int GetHighestMtEv(db::Database& database, bool forResults, qint32 meet);

// A typed event number: digits with at most one trailing capital letter.
bool ValidEvent(const QString& text, int& number, QString& letter);

// "10 & Under Female 50 Free".
QString strGetEvent(int distance, int stroke, int loHi, const QString& sex, const QString& kind);
QString StripAmpersand(const QString& text);

// The number is not used by another listed event (`editing` is the key of the edited event, 0
// when adding); otherwise the message naming that event.
Outcome GoodEventNumber(const QList<EventRow>& listed, int number, const QString& letter, qint32 editing);

// The check of the number box when it loses the focus.
Outcome checkNumberBox(const QString& text, const QList<EventRow>& listed, qint32 editing);

// The editor's held values.
struct EventInput {
    QString numberText;
    int ageOption = -1;        // 0-23; -1 none chosen
    QString lowText, highText; // the age boxes for "Other" (11)
    int distance = 0;          // 0 none chosen
    int stroke = -1;           // -1 none chosen
    QString sex;               // "", "M", "F", "X"
    bool relay = false;
};

// The held ages of the input: false when no age group is set.
bool GoodAgeGroup(const EventInput& input, int& low, int& high);
Outcome EventOK(const EventInput& input);

struct SaveEventResult {
    bool saved = false;
    QString message;      // a refusal, or "Event Updated" after an edit
    qint32 mtEvent = 0;   // the written row: the list's current row
    int nextNumber = 0;   // the number the box shows next when adding
};

// Saves the input as a new event of `meet` (editing 0) or into event `editing`. `listed` is the
// events list's rows for the duplicate check. An added event carries the meet's course letter.
// Questions (duplicate event, removal of the entries of a changed entry event) go through prompt.
SaveEventResult SaveEvent(db::Database& database, Prompt& prompt, bool forResults, qint32 meet,
                          const QString& meetCourse, const QList<EventRow>& listed, qint32 editing,
                          const EventInput& input);

// The input the editor shows for a stored event.
EventInput loadEventInput(const EventRow& row);

// Stepping needs saved changes first.
QString saveBeforeSteppingMessage();

} // namespace kvr::meets
