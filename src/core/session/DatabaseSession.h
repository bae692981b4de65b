#pragma once

#include "core/app/Session.h"
#include "core/session/CaptionTarget.h"

#include <QString>
#include <functional>

namespace kvr::db {
class Database;
}

// The user database session: opening the file named by gDBPath as the one open user database,
// closing it with the shared table cursors, and loading what belongs to the opened database.
namespace kvr::basUtil {

// The product name the main window's caption starts with.
inline const QString kProductCaption = QStringLiteral("Orvane's KVR ENCORE");

// Repairs a damaged database file in place; true when the file may be opened again.
using RepairHook = std::function<bool(const QString& path)>;

// Where opening and closing report to. caption: shows the state in the main window's caption
// (none: no caption is shown). repair: offered when an open finds a damaged file (none: a repair
// is unavailable and counts as not done).
struct DatabaseHooks {
    CaptionTarget* caption = nullptr;
    RepairHook repair;
};

// Opens the database at gDBPath exclusively as the session's database, after proving it is a
// database of this program, and completes its tables. The current database is closed only once
// the new file has been proved; a refused or failed open keeps the current database open (gDBPath
// back on it) and says why. True on success.
bool OpenLocalDB(Session& s, const DatabaseHooks& hooks = {});

// True when the database has a table ATHLETE with a field KVR2000 (names in any letter case).
// Engine errors reach the caller.
bool IsValidDatabase(db::Database& database);

// The file name of gDBPath without folder and extension ("Smith.Family" for
// ".../Smith.Family.mdb"); empty when the path holds no "/" or the name after it no point.
QString CurrentDbShortName(const Session& s);

// The part of a path before its last "/"; the whole path when it holds none.
QString GetFolderOfPath(const QString& path);

// Closes the current database with the shared cursors and resets the values tied to it
// (favourite, standard, swimmer, meet, swimmer count). Nothing happens when none is held.
void CloseCurrentDB(Session& s, const DatabaseHooks& hooks = {});

// Closes the shared cursors and the database and releases it; always true.
bool CloseGlobalRecordsets(Session& s);

// Closes and releases the reports database; errors are ignored.
void CloseReportsDB(Session& s);

// Loads what belongs to the newly opened database: date order, empty date, options, current
// standard and default favourite filter.
void LoadDatabaseSettings(Session& s);

// The open database closed for work on its file (an archive, a repair): the constructor closes
// it; reopen() opens the same file again and gives back the standard, swimmer, meet and swimmer
// count that the close reset, then loads the database's settings.
class DatabaseFileWork {
public:
    explicit DatabaseFileWork(Session& s, DatabaseHooks hooks = {});
    const QString& path() const { return m_path; }
    // True when the database is open again.
    bool reopen();

private:
    Session& m_session;
    DatabaseHooks m_hooks;
    QString m_path;
    QString m_stdTable;
    qint32 m_athlete = 0;
    qint32 m_meet = 0;
    int m_athleteCount = 0;
};

} // namespace kvr::basUtil
