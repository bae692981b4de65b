#pragma once

#include "core/athletes/Athletes.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace kvr::db {
class Database;
}

// The current swimmer: the values every window reads of one swimmer of the open database, which
// the workspace takes as its current swimmer.
namespace kvr::basUtil {

// A swimmer as current: key (0 for none), display name, last, first and preferred names in upper
// case, sex, birth date (the empty date without one), age (the athlete store's age, 0 without a
// birth date) and the default meet day times (invalid when not set).
struct SwimmerValues {
    qint32 key = 0;
    QString name, last, first, pref, sex;
    QDate birth;
    int age = 0;
    QTime dayStart, dayEnd;
};

// The values of row under its display name; noDate is the open database's empty date.
SwimmerValues SwimmerValuesOf(const athletes::AthleteRow& row, const QDate& noDate);

// The values of the swimmer with key athlete; none when there is no such row. Engine errors reach
// the caller.
std::optional<SwimmerValues> SwimmerValuesByKey(db::Database& database, qint32 athlete, const QDate& noDate);

// No swimmer: key 0, names and sex empty, birth noDate, age 0.
SwimmerValues NoSwimmer(const QDate& noDate);

} // namespace kvr::basUtil
