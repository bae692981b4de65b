#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The current swimmer: the swimmers of the open database as the swimmer choice lists them, and
// taking one of them into the session values every window reads.
namespace kvr::basUtil {

// One ATHLETE row as the swimmer choice reads it.
struct LoginAthlete {
    qint32 athlete = 0;
    QVariant pref, sex, birth, last, first, initial, startMeet, endMeet;
};

// The name a swimmer is shown by: the preferred name when there is one (blanks count), else the
// first name with the initial when there is one; then a blank and the last name.
QString AthleteDisplayName(const QVariant& pref, const QVariant& first, const QVariant& initial,
                           const QVariant& last);
QString AthleteDisplayName(const LoginAthlete& row);

// The swimmers of the open database ordered by first name. Engine errors reach the caller.
QList<LoginAthlete> LoginAthletes();

// Makes row the current swimmer under name: gAthlete, gAthleteName, gAthleteLast, gAthleteFirst,
// gAthletePref, gAthleteSex, gAthleteBirth (gNoDate without a birth date), gAthleteAge (0 without
// one), gDayStart and gDayEnd.
void TakeSwimmer(const LoginAthlete& row, const QString& name);

// Reads the swimmer with key athlete and makes it current under name; false when there is no such
// row (nothing changed). Engine errors reach the caller.
bool TakeSwimmerByKey(qint32 athlete, const QString& name);

// Empties the current swimmer (gAthlete 0, names and sex empty, birth gNoDate, age 0).
void ClearSwimmer();

} // namespace kvr::basUtil
