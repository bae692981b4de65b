#include "core/athletes/CurrentSwimmer.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

namespace kvr::basUtil {

namespace {

QDate dayOf(const QVariant& value) {
    const int type = value.metaType().id();
    if (type == QMetaType::QDate) return value.toDate();
    if (type == QMetaType::QDateTime) return value.toDateTime().date();
    return {};
}

// A default meet time: stored as a time of day (on the zero date), never read as a date.
QTime timeOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.metaType().id() == QMetaType::QTime) return value.toTime();
    if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime().time();
    return QTime::fromString(value.toString().trimmed(), Qt::ISODate);
}

} // namespace

void TakeSwimmer(Session& s, const athletes::AthleteRow& row) {
    s.gAthlete = row.key;
    s.gAthleteName = athletes::DisplayName(row);
    // The empty date stands for a birth date that was never entered.
    const QDate birth = dayOf(row.birth);
    const bool hasBirth = birth.isValid() && birth != s.gNoDate;
    s.gAthleteBirth = hasBirth ? birth : s.gNoDate;
    // A swimmer without a birth date has no age, not the previous swimmer's.
    s.gAthleteAge = std::max(0, athletes::AgeToday(row));
    s.gAthleteSex = row.sex;
    s.gAthleteLast = row.last.trimmed().toUpper();
    s.gAthleteFirst = row.first.trimmed().toUpper();
    s.gAthletePref = row.pref.trimmed().toUpper();
    s.gDayStart = timeOf(row.startMeet);
    s.gDayEnd = timeOf(row.endMeet);
}

bool TakeSwimmerByKey(Session& s, db::Database& database, qint32 athlete) {
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT * FROM ATHLETE WHERE Athlete = ?"), {athlete});
    if (rows.eof()) return false;
    TakeSwimmer(s, athletes::ReadAthleteRow(rows));
    return true;
}

void ClearSwimmer(Session& s) {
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
