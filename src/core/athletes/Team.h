#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvr::db {
class Database;
}

// The user's swim-team record: the first row of TEAM.
namespace kvr::athletes {

// The twelve fields in the order the window fills them.
const QStringList& teamFieldNames();

// The first TEAM row's fields (Null as empty text); empty when the table has no row.
std::optional<QMap<QString, QString>> LoadTeam(db::Database& database);

// Writes the boxes into the first TEAM row, or adds the row when there is none: the code and name
// trimmed, line breaks in the mailing name and address replaced by a blank, NUL characters
// replaced by blanks (state and LSC as typed). A refused value is thrown and nothing is stored.
void SaveTeam(db::Database& database, const QMap<QString, QString>& boxes);

} // namespace kvr::athletes
