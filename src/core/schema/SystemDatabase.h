#pragma once

#include "platform/db/TableDef.h"

#include <QDate>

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

// Opens the system database shared into gSysDB, creating the file when missing and either table
// when missing. False after a failure (reported), with gSysDB closed and released.
bool OpenSystemDB();

// Create their table in gSysDB; false after a failure reported through the error handler.
bool CreateSysSettingsTable();
bool CreateSysReminderTable();

} // namespace kvr::basSetup
