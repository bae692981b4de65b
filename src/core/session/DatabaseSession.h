#pragma once

#include "core/app/Session.h"
#include "core/session/CaptionTarget.h"

#include <QString>
#include <functional>
#include <memory>

namespace kvr::db {
class Database;
}

// The user database session: the steps of opening a file as the one open user database, the
// owner of that database that runs them (the workspace), and what belongs to an opened database.
// The session folder's namespace is plural because kvr::session() is already the program's session.
namespace kvr::sessions {

// The product name the main window's caption starts with.
inline const QString kProductCaption = QStringLiteral("Orvane's KVR ENCORE");

// Repairs a damaged database file in place; true when the file may be opened again.
using RepairHook = std::function<bool(const QString& path)>;

// The one owner of the open user database and of who is current. Work on the closed file (an
// archive, a repair) has it let the file go and take it back; nothing is signalled meanwhile.
class DatabaseOwner {
public:
    virtual ~DatabaseOwner() = default;
    // Closes the open database, keeping its path, standard, swimmer, meet and swimmer count.
    virtual void releaseForFileWork() = 0;
    // Opens the same file again and gives back what releaseForFileWork kept; true when open.
    virtual bool retakeAfterFileWork() = 0;
};

// Where opening and closing report to. caption: shows the state in the main window's caption
// (none: no caption is shown). repair: offered when an open finds a damaged file (none: a repair
// is unavailable and counts as not done). owner: closes and opens the file for work on it.
struct DatabaseHooks {
    CaptionTarget* caption = nullptr;
    RepairHook repair;
    DatabaseOwner* owner = nullptr;
};

// A file opened and proved to be a database of this program, or why not. With null database the
// user has been told why; clearPath: with no database open, nothing stays named.
struct ProvedDatabase {
    std::shared_ptr<db::Database> database;
    bool clearPath = false;
};

// Opens the file at path exclusively and proves it is a database of this program; a damaged file
// is offered for repair. A refusal says why; with no database open (haveCurrent false) the caption
// names the path that failed. A proved file that cannot be written is opened with a message that
// says so (unless tellReadOnly is false: the same file opened again after work on it).
ProvedDatabase ProveDatabase(const QString& path, bool haveCurrent, const DatabaseHooks& hooks = {},
                             bool tellReadOnly = true);

// Why the database file at path cannot be written, in words naming the file or its folder (a new
// file beside it is needed for each change); empty when it can be written.
QString DatabaseWriteRefusal(const QString& path);

// How completing the tables of an opened database ended.
enum class Completion { Done, Failed, FailedAndLeft };

// Completes the tables of the database just opened from path; a failure is reported (the caption
// names the path, or nothing when the user chose to leave).
Completion CompleteDatabase(db::Database& database, const QString& path, const DatabaseHooks& hooks = {});

// The standard that becomes current with the database at path: currentStandard when the same
// file as the open one (currentPath; empty for none) is opened again, else the one the system
// database remembers for that file.
QString StandardFor(const Session& s, const QString& path, const QString& currentPath, const QString& currentStandard);

// True when the database has a table ATHLETE with a field KVR2000 (names in any letter case).
// Engine errors reach the caller.
bool IsValidDatabase(db::Database& database);

// The file name of path without folder and extension ("Smith.Family" for
// ".../Smith.Family.mdb"); empty when the path holds no "/" or the name after it no point.
QString CurrentDbShortName(const QString& path);

// The part of a path before its last "/"; the whole path when it holds none.
QString GetFolderOfPath(const QString& path);

// Closes and releases the reports database; errors are ignored.
void CloseReportsDB(Session& s);

// Loads what belongs to the newly opened database: date order, empty date, options and default
// favourite filter (its standard became current with the open).
void LoadDatabaseSettings(Session& s);

// The open database closed for work on its file (an archive, a repair) by its owner: the
// constructor closes it; reopen() has the owner open the same file again with the standard,
// swimmer, meet and swimmer count it had, then loads the database's settings.
class DatabaseFileWork {
public:
    explicit DatabaseFileWork(Session& s, const DatabaseHooks& hooks);
    const QString& path() const { return m_path; }
    // True when the database is open again.
    bool reopen();

private:
    Session& m_session;
    DatabaseOwner& m_owner;
    QString m_path;
};

} // namespace kvr::sessions
