#include "core/athletes/CurrentSwimmer.h"

#include "core/app/basUtil.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

namespace kvr::athletes {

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

basUtil::SwimmerValues SwimmerValuesOf(const athletes::AthleteRow& row, const QDate& noDate) {
    basUtil::SwimmerValues v;
    v.key = row.key;
    v.name = athletes::DisplayName(row);
    // The empty date stands for a birth date that was never entered.
    const QDate birth = dayOf(row.birth);
    const bool hasBirth = birth.isValid() && birth != noDate;
    v.birth = hasBirth ? birth : noDate;
    // A swimmer without a birth date has no age, not the previous swimmer's.
    v.age = std::max(0, athletes::AgeToday(row));
    v.sex = row.sex;
    v.last = row.last.trimmed().toUpper();
    v.first = row.first.trimmed().toUpper();
    v.pref = row.pref.trimmed().toUpper();
    v.dayStart = timeOf(row.startMeet);
    v.dayEnd = timeOf(row.endMeet);
    return v;
}

std::optional<basUtil::SwimmerValues> SwimmerValuesByKey(db::Database& database, qint32 athlete, const QDate& noDate) {
    db::RowSet rows = database.openRowSet(QStringLiteral("SELECT * FROM ATHLETE WHERE Athlete = ?"), {athlete});
    if (rows.eof()) return std::nullopt;
    return SwimmerValuesOf(athletes::ReadAthleteRow(rows), noDate);
}

basUtil::SwimmerValues NoSwimmer(const QDate& noDate) {
    basUtil::SwimmerValues none;
    none.birth = noDate;
    return none;
}

} // namespace kvr::athletes
