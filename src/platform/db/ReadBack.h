#pragma once

#include "platform/db/TableDef.h"

#include <QVariant>

namespace kvr::db {

// The value a field of the type gives back once the value is written to it: bound as a statement
// binds it, converted as the column stores it (a text column keeps text, a number column takes
// numbers) and typed as a read types it. A row kept in memory beside its written copy reads the same.
QVariant valueReadBack(const QVariant& value, FieldType type);

} // namespace kvr::db
