#pragma once

#include "core/athletes/Athletes.h"

#include <QString>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// The current swimmer: taking one swimmer of the open database into the session values every
// window reads.
namespace kvr::basUtil {

// Makes row the current swimmer under its display name: gAthlete, gAthleteName, gAthleteLast,
// gAthleteFirst, gAthletePref, gAthleteSex, gAthleteBirth (gNoDate without a birth date),
// gAthleteAge (the athlete store's age, 0 without a birth date), gDayStart and gDayEnd.
void TakeSwimmer(Session& session, const athletes::AthleteRow& row);

// Reads the swimmer with key athlete and makes it current; false when there is no such row
// (nothing changed). Engine errors reach the caller.
bool TakeSwimmerByKey(Session& session, db::Database& database, qint32 athlete);

// Empties the current swimmer (gAthlete 0, names and sex empty, birth gNoDate, age 0).
void ClearSwimmer(Session& session);

} // namespace kvr::basUtil
