#pragma once

#include <QString>

namespace kvr::db {

class Database;

// Removes a field of a table with its values (the table is rebuilt; rows, other fields, indexes,
// relations and autonumber counters are kept). 3265 when the table has no such field; 3280 when
// the field is part of an index, 3303 when it is part of a relation. Refused inside a transaction
// (3211).
void deleteField(Database& database, const QString& table, const QString& field);

} // namespace kvr::db
