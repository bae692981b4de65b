#pragma once

#include <QDate>
#include <QTime>
#include <QString>
#include <QStringList>

namespace kvr::db {
class Database;
}

// Meet-event files (.ovv): a header line with the meet and a check value, then one line per event
// of the meet, fields separated by ";".
namespace kvr::import {

// The check area of a header: from S, the sum of the character codes of the line without its last
// five characters, v = S / 7 + 121 as four digits; the units, thousands, hundreds and tens digits,
// then the third character of the meet name (a blank when it is shorter).
QString OvvCheckValue(const QString& headerWithoutCheck, const QString& meetName);

struct OvvMeet {
    QString name, course, location, field10;
    QDate start, end, ageUp;
    bool checkValueOk = false;
};

struct OvvEvent {
    int number = 0;
    QString letter = QStringLiteral(""), sex, kind; // an empty letter, never Null
    int loHi = 0, distance = 0, stroke = 0;
};

// "mm/dd/yyyy" (month, day and year by position); an invalid date when the text is none.
QDate OvvDate(const QString& text);

// The header: false with problem set to the message that refuses it. A header whose only fault is
// its check value is read (checkValueOk false): the caller warns and goes on.
bool ReadOvvHeader(const QString& line, OvvMeet& meet, QString& problem);

// The event lines after the header up to the first line shorter than 5 characters; relay events,
// diving events and lines with fewer than eleven ";" are left out.
QList<OvvEvent> ReadOvvEvents(const QStringList& lines);

// The message refusing a meet that is already in the database (same name and start), or "".
QString ExistingMeetProblem(db::Database& database, const OvvMeet& meet);

// Adds the meet, its calendar rows and its entry events (each event number and letter once) in one
// transaction; the number of events added.
int ImportOvvMeet(db::Database& database, const OvvMeet& meet, const QList<OvvEvent>& events, const QTime& dayStart,
                  const QTime& dayEnd);

} // namespace kvr::import
