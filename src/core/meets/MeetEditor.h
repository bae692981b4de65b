#pragma once

#include "core/meets/MeetsCommon.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <optional>

namespace kvr {
struct Session;
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// The meet record editor: the meet's fields, the age-up defaults of a new meet, the date rules and
// the save with its checks, calendar days and course change.
namespace kvr::meets {

// The six course rules with their descriptions, in list order ("Y", "convert all best times to Yards").
QList<QPair<QString, QString>> courseRuleChoices();

// A meet as the editor shows it. Invalid dates are empty boxes.
struct MeetRecord {
    qint32 Meet = 0;
    QString MName, Course, Type, Location, Remarks;
    QDate Start, End, AgeUp;
    bool useSince = false;
    QDate Since;
    // The date boxes (start, end, age-up, since) whose typed text reads as no date.
    bool noDate[4] = {false, false, false, false};
};

// The meet with that key, or nothing.
std::optional<MeetRecord> loadMeet(db::Database& database, qint32 meet);

// The age-up rule of new meets from OPTIONS: MtAgeUp (-1 when there is no OPTIONS row) and the
// default age-up date (MtDate for rule 2, else invalid).
struct AgeUpDefaults {
    int MtAgeUp = -1;
    QDate ageUp;
};
AgeUpDefaults GetDefaults(db::Database& database);

// The date rules while adding: `changed` is the box the user set (0 start, 1 end); empty boxes of
// `record` are filled as the rule MtAgeUp says.
void applyDateRules(MeetRecord& record, int changed, int MtAgeUp);

// The course-change warning for a change of the first letter from oldLetter to newLetter.
QString courseChangeQuestion(const QString& oldLetter, const QString& newLetter);

// What a save answers: saved, or the refusal and the box to focus.
struct MeetSaveResult {
    enum Focus { None, Name, Course, Start, Since, End, AgeUp };
    bool saved = false;
    QString message;
    Focus focus = None;
    bool dateForm = false; // the refusal is of a date: the window tells the form a date is typed in
    qint32 meet = 0;      // the saved meet: the meet that should become current
    bool firstMeet = false; // the first meet of the database was added (the defaults were offered)
};

// The times a new calendar day of a meet gets: the swimmer's default meet day (invalid: none).
struct MeetDayTimes {
    QTime start, end;
};

// Saves `input` (editing meet `editMeet` when it is not 0, else adding). A date box whose text is
// no date is refused; an end date before the start date is stored, with one calendar day. A change of the course
// letter of a meet with results asks first (No: nothing saved, empty message). The meet row, its
// calendar days (one tblEvents row of type 2 per day, new days at `days`) and, after a
// course change, the course of the meet's results and events are written in one transaction, and
// the swimmers of the meet are placed again in both courses. The first meet of a database is
// offered the default events (result events when its last day is before `today`).
MeetSaveResult SaveMeet(db::Database& database, const Session& session, Prompt& prompt, const MeetDayTimes& days,
                        qint32 editMeet, const MeetRecord& input, const QDate& today = QDate::currentDate());

} // namespace kvr::meets
