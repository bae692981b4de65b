#pragma once

#include <QString>

namespace kvr::db {

class Database;

// Removes an index of a table (not its primary key); 3265 when the table has no such index.
void deleteIndex(Database& database, const QString& table, const QString& index);

} // namespace kvr::db
