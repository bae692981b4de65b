#pragma once

// The session's user database as fixtures set it up: through the workspace, the one writer of what
// is open, by the steps File > Open/New takes.

#include "core/app/Session.h"
#include "core/schema/UserTables.h"
#include "core/services/Workspace.h"
#include "core/session/RecentDatabases.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QString>

namespace kvrtest {

// Makes a new user database file at path and opens it through the workspace.
inline bool openNewDatabase(kvr::Workspace& workspace, const QString& path) {
    return workspace.createDatabase(path) && workspace.openDatabase(path);
}
// The same through a workspace of the moment on the session (for a program without one).
inline bool openNewDatabase(kvr::Session& s, const QString& path) {
    kvr::Workspace workspace(s);
    return openNewDatabase(workspace, path);
}

// Closes the session's database through a workspace of the moment (no swimmer is current after).
inline void closeUserDatabase(kvr::Session& s) { kvr::Workspace(s).closeDatabase(); }

} // namespace kvrtest
