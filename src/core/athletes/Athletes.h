#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
class RowSet;
}

// The swimmers of the open user database: the list, the current swimmer, the limit of four,
// deletion with everything that belongs to a swimmer, and where a swimmer's picture is kept.
namespace kvr::athletes {

// A database holds at most this many swimmers.
constexpr int kMaxAthletes = 4;

// One ATHLETE row as the athlete list, the swimmer choice and the current swimmer use it (values as
// stored; Null text reads as empty).
struct AthleteRow {
    qint32 key = 0;
    QString last, first, initial, pref, sex, idNo;
    QVariant birth;               // a date, or Null
    QVariant startMeet, endMeet;  // times of day, or Null
};

// The row at the current position of rows (a query over ATHLETE; fields it lacks read empty).
AthleteRow ReadAthleteRow(const db::RowSet& rows);

// Every swimmer with a non-zero key, by last name and then first name.
QList<AthleteRow> GetAthletes(db::Database& database);
// Every swimmer as the swimmer choice lists them: by first name.
QList<AthleteRow> LoginAthletes(db::Database& database);
// One swimmer by key; false when there is none.
bool FindAthlete(db::Database& database, qint32 key, AthleteRow& row);
// The number of swimmers with a non-zero key.
int AthleteCount(db::Database& database);

// The display name: the preferred name, else the first name with the initial when there is one;
// then a blank and the last name; each part trimmed, with inner runs of blanks made one.
QString DisplayName(const AthleteRow& row);
// Age today in whole years when the birth date is a date; -1 otherwise (no birth date). The empty
// date 1/1/1900 stands for a birth date never entered and gives 0.
int AgeToday(const AthleteRow& row);
// A swimmer's description in the merge question: first, initial, last, two blanks and the ID
// (with "?" after the ID for the target).
QString MergeDescription(const AthleteRow& row, bool target);

// The question asked before a swimmer is deleted.
QString DeleteQuestion(const AthleteRow& row);

// Copies a picture file into the swimmer's picture place (replacing an earlier one); true on success.
bool StoreAthletePicture(const Session& session, qint32 key, const QString& source);

} // namespace kvr::athletes

namespace kvr::athletes {

// Deletes a swimmer with every row that belongs to it, in one transaction: results of every kind
// with their splits and comments, entries, comments, calendar and health records, the recruiting
// and contact rows, the workouts of its group and the ATHLETE row itself; then its picture file.
// On a failure nothing is deleted and the answer is false (error exit
// "basUtil.RemoveOneAthletesRecords").
bool RemoveOneAthletesRecords(const Session& session, db::Database& database, qint32 key);

} // namespace kvr::athletes

namespace kvr::athletes {

// A swimmer whose primary address can be copied into another swimmer's record.
struct Sibling {
    qint32 key = 0;
    QString first, addr;
    QMap<QString, QString> info; // the ATHINFO text fields
};
// The swimmers with a primary address (an empty one counts, a missing one does not); when editing
// with two or more swimmers on file, the edited swimmer is left out.
QList<Sibling> SiblingList(db::Database& database, qint32 edited, bool editing);

} // namespace kvr::athletes
