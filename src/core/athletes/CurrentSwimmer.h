#pragma once

#include "core/app/SwimmerValues.h"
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
namespace kvr::athletes {

// The values of row under its display name; noDate is the open database's empty date.
basUtil::SwimmerValues SwimmerValuesOf(const athletes::AthleteRow& row, const QDate& noDate);

// The values of the swimmer with key athlete; none when there is no such row. Engine errors reach
// the caller.
std::optional<basUtil::SwimmerValues> SwimmerValuesByKey(db::Database& database, qint32 athlete, const QDate& noDate);

// No swimmer: key 0, names and sex empty, birth noDate, age 0.
basUtil::SwimmerValues NoSwimmer(const QDate& noDate);

} // namespace kvr::athletes
