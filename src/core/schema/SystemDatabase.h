#pragma once

#include "platform/db/TableDef.h"

#include <QDate>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// The system database "KVR-Esys.mdb" in the program folder: the user databases opened (Settings),
// the date of the last update check (Reminders) and the user's name (Installation).
namespace kvr::schema {

db::TableDef settingsTableDef();
// The installation's own values: the user's name.
db::TableDef installationTableDef();
// lastUpdateDefault is the default date of LastUpdate (the session's empty date at creation).
db::TableDef remindersTableDef(const QDate& lastUpdateDefault);

} // namespace kvr::schema

namespace kvr::basSetup {

// Opens the system database shared into the session's gSysDB, creating the file when missing and either table
// when missing. False after a failure (reported), with gSysDB closed and released.
bool OpenSystemDB(Session& session);

// Create their table in the system database; false after a failure reported through the error
// handler. noDate is the empty date LastUpdate defaults to.
bool CreateSysSettingsTable(db::Database& sysDb);
bool CreateSysReminderTable(db::Database& sysDb, const QDate& noDate);

} // namespace kvr::basSetup
