#pragma once

#include <QString>
#include "core/standards/StandardsStore.h"

#include <QStringList>

namespace kvr::db {
class Database;
}

// A time standard loaded for lookups: its table, its designators and description, and which
// designator a swim's time meets.
namespace kvr::sessions {

// Designator table of a loaded standard: row 0 the code and row 1 the text of designator k + 1
// in column k (0-11); 13 columns.
QString StdDesig(const standards::CurrentStandard& standard, int row, int column);

// The standard name names in db, loaded for judging times: its table open (index Hi_Age),
// designators, year and description from its STDNAME row (the name matched without letter case).
// An empty name, or one naming no table, gives none. It becomes current only through the workspace,
// which keeps it and signals the change.
standards::CurrentStandard OpenStandards(db::Database& db, const QString& name);

// The code of the designator of standard that time meets in the event (first letter of course:
// "Y", "L" or "S"; relay picks relay rows). designator becomes the number 1-12 of the designator
// met or 0. Empty when time is 0 (designator unchanged) or no row applies; four blanks when a row
// applies but no designator is met. Needs a loaded standard.
QString GetStandard(const standards::CurrentStandard& standard, int& designator, qint32 time, const QString& sex,
                    int distance, int stroke, int age, const QString& course, bool relay);

} // namespace kvr::sessions
