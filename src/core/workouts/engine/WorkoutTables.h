#pragma once

#include "platform/db/Database.h"

namespace kvr::basDKUtil {

// Creates every workout table the open user database (session gDB) lacks, with the default codes
// of the code tables it has just created. False when a creation failed.
bool CheckDKTables();

// Creates the workout report work tables the reports database lacks; with status true the step is
// shown as "Checking DK Report tables...".
bool CheckDKReportTables(db::Database& reportsDb, bool status);

} // namespace kvr::basDKUtil
