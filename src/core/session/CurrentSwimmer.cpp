/*
 * Reads ATHLETE rows of the session's user database and copies a chosen one into the session. The
 * list and the lookup by key share one column list and one row reader, so both fill the same
 * fields. The display name travels separately: AthleteDisplayName can build it from a row, and
 * TakeSwimmer stores whatever name it is handed.
 */
#include "core/session/CurrentSwimmer.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QDate>
#include <QDateTime>

namespace kvr::basUtil {

namespace {

// Ends with the FROM clause, so a query puts SELECT before it and WHERE or ORDER BY after it.
// readRow looks the fields up by these names: a field read there must be listed here.
const QString kColumns =
    QStringLiteral("Athlete, Pref, Sex, Birth, Last, First, Initial, StartMeet, EndMeet FROM ATHLETE");

db::Database& userDb() {
    return userDatabase(session());
}

LoginAthlete readRow(const db::RowSet& rows) {
    LoginAthlete a;
    a.athlete = rows.value(QStringLiteral("Athlete")).toInt();
    a.pref = rows.value(QStringLiteral("Pref"));
    a.sex = rows.value(QStringLiteral("Sex"));
    a.birth = rows.value(QStringLiteral("Birth"));
    a.last = rows.value(QStringLiteral("Last"));
    a.first = rows.value(QStringLiteral("First"));
    a.initial = rows.value(QStringLiteral("Initial"));
    a.startMeet = rows.value(QStringLiteral("StartMeet"));
    a.endMeet = rows.value(QStringLiteral("EndMeet"));
    return a;
}

// Goes by the stored type and parses nothing: a text or an untyped null gives an invalid date, and
// a date with a time loses its time.
QDate dayOf(const QVariant& value) {
    const int type = value.metaType().id();
    if (type == QMetaType::QDate) return value.toDate();
    if (type == QMetaType::QDateTime) return value.toDateTime().date();
    return {};
}

} // namespace

// With first "Ann", initial "B" and last "Lee" the result is "Ann B Lee"; a preferred name "Annie"
// gives "Annie Lee", without the initial. The blank before the last name is added even when that
// name is empty.
QString AthleteDisplayName(const QVariant& pref, const QVariant& first, const QVariant& initial,
                           const QVariant& last) {
    QString name;
    if (!pref.toString().isEmpty()) {
        name = pref.toString();
    } else {
        name = first.toString();
        if (!initial.toString().isEmpty()) name += QLatin1Char(' ') + initial.toString();
    }
    return name + QLatin1Char(' ') + last.toString();
}

QString AthleteDisplayName(const LoginAthlete& row) {
    return AthleteDisplayName(row.pref, row.first, row.initial, row.last);
}

QList<LoginAthlete> LoginAthletes() {
    QList<LoginAthlete> list;
    db::RowSet rows = userDb().openRowSet(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" ORDER BY First"));
    for (; !rows.eof(); rows.moveNext()) list << readRow(rows);
    return list;
}

void TakeSwimmer(const LoginAthlete& row, const QString& name) {
    Session& s = session();
    s.gAthlete = row.athlete;
    s.gAthleteName = name;
    // The empty date stands for a birth date that was never entered.
    const QDate birth = dayOf(row.birth);
    const bool hasBirth = birth.isValid() && birth != s.gNoDate;
    s.gAthleteBirth = hasBirth ? birth : s.gNoDate;
    // A swimmer without a birth date has no age, not the previous swimmer's.
    s.gAthleteAge = hasBirth ? AgeOnDate(birth, QDate::currentDate()) : 0;
    s.gAthleteSex = row.sex.toString();
    // These three are held trimmed and in upper case, " Ann " as "ANN", while gAthleteName keeps
    // the spelling it was given.
    s.gAthleteLast = row.last.toString().trimmed().toUpper();
    s.gAthleteFirst = row.first.toString().trimmed().toUpper();
    s.gAthletePref = row.pref.toString().trimmed().toUpper();
    s.gDayStart = dayOf(row.startMeet);
    s.gDayEnd = dayOf(row.endMeet);
}

bool TakeSwimmerByKey(qint32 athlete, const QString& name) {
    db::RowSet rows = userDb().openRowSet(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" WHERE Athlete = ?"),
                                          {athlete});
    // The session is touched only after a row was found, so a failed lookup leaves the previous
    // swimmer current.
    if (rows.eof()) return false;
    TakeSwimmer(readRow(rows), name);
    return true;
}

void ClearSwimmer() {
    Session& s = session();
    s.gAthlete = 0;
    s.gAthleteName.clear();
    s.gAthleteSex.clear();
    s.gAthleteLast.clear();
    s.gAthleteFirst.clear();
    s.gAthletePref.clear();
    s.gAthleteBirth = s.gNoDate;
    s.gAthleteAge = 0;
}

} // namespace kvr::basUtil
