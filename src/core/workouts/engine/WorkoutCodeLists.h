#pragma once

#include "core/app/Session.h"
#include "platform/grid/XArray.h"

#include <QStringList>

namespace kvr::db {
class Database;
}

// The workout planner's code lists, kept in the session: energy levels, categories (types of work
// and stroke categories), set descriptions and workout groups (one per swimmer).
namespace kvr::basDKUtil {

// gDKEnergy: entries 0 to 9 by energy number; 0 is (" ", "Undefined ", 0), the level of no energy;
// numbers without a row are (" ", " ", 0). Errors go to the error handler as
// "basUtil.gLoadDKEnergyArray"; the list is left as far as it was built.
void gLoadDKEnergyArray(db::Database& db, Session& s);

// gDKCategories: the types of work in code order, then the stroke categories in code order; an
// empty table gives its placeholder ("S", "Swim", 1) / ("FR", "Free", 2) as the loaders always have.
void gLoadDKWorkStrokeArray(db::Database& db, Session& s);

// gDKSetDesc: the set descriptions in name order, or "Freestyle" when there are none.
void gLoadDKSetDescArray(db::Database& db, Session& s);

// Makes the group check list (rows 1..n; column 0 chosen flag, 1 group code, 2 name) from the
// swimmers in stored order, or the one row (False, "---", "Generic") when there are none, and
// rebuilds gDKUsers with entry 0 ("0", "Unknown", 5). kind is kept for the callers; it has no effect.
void gLoadDKUsers(db::Database& db, Session& s, int kind, XArrayObject& list);

// A swimmer's display name from the ATHLETE fields (a Null counts as empty text).
QString DKUserDisplayName(const QVariant& pref, const QVariant& first, const QVariant& initial,
                          const QVariant& last);

// The items of the line dialog's code combos, columns separated by ";": the energy combo
// ("   ;Undefined;0" first, then "abbr;name;number"), the type-of-work (kind 1) or stroke-category
// (kind 2) combo ("abbr;name") and the set-description combo.
QStringList EnergyComboItems(const Session& s);
QStringList CategoryComboItems(const Session& s, int kind);
QStringList SetDescComboItems(const Session& s);

// The name of a group (kind 5) or subgroup (kind 6) code: "Generic" / "Undefined" when unknown.
QString DKUserName(const Session& s, const QString& code, int kind);

} // namespace kvr::basDKUtil
