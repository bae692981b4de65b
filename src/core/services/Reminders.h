#pragma once

#include "core/session/DatabaseSession.h"

#include <QDate>
#include <functional>

namespace kvr {
struct Session;
}

// The reminders of periodic care that the main window runs once at start: a silent archive of the
// open database every few days, and an offer to look for program updates.
namespace kvr::reminders {

// What the backup reminder needs of the main window.
struct BackupReminderHooks {
    // Called with true before the user database is closed for the archive and with false once it
    // is open again: the main window takes no commands in between.
    std::function<void(bool busy)> setBusy;
    // What closing and opening the database again report to (the workspace's caption and repair).
    sessions::DatabaseHooks database;
};

// Runs when a database is open. A LastBackup that is not a date (a new database) becomes today and
// the result is false. Otherwise, when more than gBackupCheck days have passed and the sample
// database is not open, the database is closed through the session, archived (SilentBackup), and
// opened again with its settings; only when the archive was written is LastBackup set to today and
// "Automatic Backup Complete" shown. The sample database is never archived nor written.
// Engine errors are thrown to the caller.
bool CheckBackupReminder(Session& s, const BackupReminderHooks& hooks = {}, const QDate& today = QDate::currentDate());

// Keeps the machine's date of the last update offer in the system database (Reminders). An empty
// table gets a row with today. With gUpdateCheck not 0 and more than gUpdateCheck days since the
// last offer, today is stored and the user is asked whether to look for updates; on Yes
// showUpdatePage is called (the main window shows the browser there). Always true; engine
// errors (no system database) are thrown to the caller.
bool CheckUpdateReminder(const Session& s, const std::function<void()>& showUpdatePage = {},
                         const QDate& today = QDate::currentDate());

} // namespace kvr::reminders
