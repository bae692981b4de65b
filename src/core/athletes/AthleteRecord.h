#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <optional>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// One swimmer's record as the athlete record window edits it (ATHLETE with its ATHINFO row), the
// checks of a save, the duplicate-name test, and the event time boxes' rules.
namespace kvr::athletes {

// The 18 calendar time defaults, in field order (StartTimeDay ... EndVacation).
const QStringList& timeFieldNames();
// The text fields of ATHINFO the window edits.
const QStringList& athInfoFieldNames();

struct AthleteRecord {
    qint32 key = 0; // 0 for a new swimmer
    QString last, first, initial, pref, sex, idNo;
    QDate birth;                   // invalid: none (an edit then keeps the stored date)
    std::array<QTime, 18> times{}; // invalid: empty field
    QMap<QString, QString> info;   // ATHINFO text fields by name
};

// The user's name that new swimmers receive as last name: "Demo" in the sample database, else the
// installation's user name (gUserName) cut to the 20 characters of ATHLETE.Last.
QString UserName(const Session& session);

// Reads a swimmer with its ATHINFO row; a missing ATHINFO row is added at once. Empty when the
// swimmer does not exist.
std::optional<AthleteRecord> LoadAthlete(db::Database& database, qint32 key);

// True when RESULT holds an individual swim ("I") of the swimmer.
bool HasIndividualResults(db::Database& database, qint32 key);

struct Duplicate {
    qint32 key = 0;
    QString sex;
};
// Another swimmer (key other than self) with the same last name, first name and initial (trimmed,
// letter case ignored) whose team is 0 or empty.
std::optional<Duplicate> FindDuplicateName(db::Database& database, const QString& last, const QString& first, const QString& initial,
                                           qint32 self);

// Writes ATHLETE and ATHINFO in one transaction and answers the swimmer's key. A new swimmer gets
// a new key and its ATHINFO row; an edit rewrites both rows. Line breaks in the mailing name and
// address lines become one blank. An invalid birth date leaves the stored one. Errors are thrown
// and leave both rows as they were.
qint32 WriteAthlete(db::Database& database, const AthleteRecord& record, bool adding);

// --- Event time boxes ---

// A stored time shown in the clock style: "07:30 PM" on a 12-hour clock, "19:30" on a 24-hour one.
QString TimeBoxText(const QTime& time, bool clock12);
// The time a box's text stands for ("7:30", "07:30 PM", "7:00am"); empty when it is none.
std::optional<QTime> TimeFromBox(const QString& text);
// The default texts of the 18 boxes for a new swimmer.
std::array<QString, 18> DefaultTimeTexts(bool clock12);
// The check of a time box when it is left: the text it receives (shown in the clock style), or the
// empty text when the entry is refused; refusals that explain themselves show their message.
QString ValidTime(const QString& text, bool clock12);
// The name of time box i as the window labels it: its row and column ("Swim Workout - Ending Time").
QString TimeBoxName(int box);
// The save's check of the 18 boxes: the refusal text, or empty when they pass. A box that holds
// no time is refused with "Invalid Time format" and the box's name. box, when given, receives the
// box the refusal is about (the start box of a range), -1 when they pass.
QString CheckTimes(const std::array<QString, 18>& boxes, int* box = nullptr);

// --- The save ---

enum class SaveOutcome {
    Saved,   // written; record.key holds the key
    Merged,  // the swimmer was merged into the namesake on file; record.key holds that key
    Refused, // a message was shown; nothing written
};
// What the duplicate-name dialog answered: 0 Merge, 1 Save as is, 2 Continue Editing.
using MergeChoice = std::function<int()>;
// The whole save of the record window: first name, sex, times, duplicate name, sex change with
// individual results, then the write. forEdit: the record is an edit of record.key. Refusals show
// their message; a database failure goes to the error exit "frmAthMt.SaveAthlete" and refuses.
// timeBoxes are the boxes' texts; the record's times are set from them.
// A merge leaves the current swimmer alone: the caller makes the kept one (record.key) current.
// timeBox, when given, receives the time box a refusal of the times is about, else -1.
SaveOutcome SaveAthlete(Session& session, db::Database& database, AthleteRecord& record,
                        const std::array<QString, 18>& timeBoxes, bool forEdit, const MergeChoice& askMerge,
                        int* timeBox = nullptr);

} // namespace kvr::athletes
