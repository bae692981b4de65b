#pragma once

// The session's user database as fixtures set it up without the program's workspace: they stand in
// for it, taking what the schema code gives back into the session.

#include "core/app/Session.h"
#include "core/schema/UserTables.h"
#include "core/services/Workspace.h"
#include "core/session/RecentDatabases.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QString>

namespace kvrtest {

// Creates a new user database at path with its core tables as the session's database (gDB, gDBPath).
inline bool createUserDatabase(kvr::Session& s, const QString& path) {
    s.gDBPath = path;
    s.gDB = kvr::basSetup::CreateNewDatabase(path);
    return s.gDB != nullptr;
}

// Opens (or creates) the file at gDBPath into gDB and creates every missing user table.
inline bool completeUserDatabase(kvr::Session& s) {
    s.gDB = QFile::exists(s.gDBPath) ? kvr::db::Database::open(s.gDBPath, kvr::db::OpenMode::Exclusive)
                                     : kvr::db::Database::create(s.gDBPath);
    return kvr::basSetup::CheckUserTables(*s.gDB);
}

// Creates the database file at path (closed) and names it in gDBPath for openUserDatabase.
inline bool createDatabaseFile(kvr::Session& s, const QString& path) {
    if (!kvr::sessions::CreateDatabaseFile(path)) return false;
    s.gDBPath = path;
    return true;
}

// Opens the file at gDBPath as the session's database through a workspace of the moment.
inline bool openUserDatabase(kvr::Session& s) { return kvr::Workspace(s).openDatabase(s.gDBPath); }

// Closes the session's database through a workspace of the moment (no swimmer is current after).
inline void closeUserDatabase(kvr::Session& s) { kvr::Workspace(s).closeDatabase(); }

} // namespace kvrtest
