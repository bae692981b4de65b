#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// Choosing and creating user database files, and the list of recently used databases kept in the
// Settings table of the system database (newest first, five rows at most).
namespace kvr::sessions {

// The longest database name a chosen file may have.
constexpr int kMaxDbNameLength = 20;

// True when name (a file name without folder and extension) is not blank, has at most maximum
// characters and holds none of " ' / \ : |. A blank name gives false silently; any other refusal
// is explained in a message box.
bool ValidDBName(const QString& name, int maximum);

// Checks a path chosen in the database file chooser. Returns the path to use (".mdb" added to a
// name typed without an extension); when the name is refused, a message names it as typed, the
// result is empty and askAgain is set so that the chooser opens again.
QString CheckChosenDatabaseFile(const QString& chosen, bool& askAgain);

// Asks for an existing database file or the name of a new one, starting in gDataDir. Empty when
// cancelled or refused.
QString GetRVFileName(const Session& s);

// Creates the new database file at path with its core tables and closes it, without disturbing the
// open database; it is opened afterwards like any other. On failure the half-made file is removed
// and false is returned.
bool CreateDatabaseFile(const QString& path);

// Records gDBPath as the newest Settings row with standard (the database's current standard),
// keeping the five newest rows. False when nothing was written (empty path, path too long to
// store, or a reported error).
bool SaveLastDatabase(const Session& s, const QString& standard);

// True when path fits the Settings row; otherwise says so and gives false.
bool CheckRecentPathLength(const QString& path);

// Writes path as the newest Settings row of system, in one transaction: a new row gets the short
// name (cut to its field); a row of the same path keeps its names. With standardFile the row's
// StandardFile is set (emptied when too long for its field). Keeps the five newest rows. Engine
// errors reach the caller.
void RecordRecentDatabase(db::Database& system, const QString& path, const QString& shortName,
                          const std::optional<QString>& standardFile);

// The recent-database list for the File menu: the separator shows whenever Settings held rows; one
// item per recorded file that still exists, newest first, five at most.
// The newest file is the database a start opens.
struct RecentDatabaseList {
    bool showSeparator = false;
    QStringList files;
};

// Refills the recent list, deleting rows whose file is gone.
RecentDatabaseList GetLastDatabase(const Session& s);

// True when the recent item's file exists; otherwise "That file no longer exists." and false,
// nothing else changed.
bool CheckRecentFile(const QString& path);

// The standard remembered for the database file at path: its Settings row's StandardFile, empty
// when the file has no row; no value when the system database cannot be read.
std::optional<QString> RememberedStandard(const Session& s, const QString& path);

// Writes standard as the standard of gDBPath's Settings row, so the database opens with it again
// after a restart, a backup or a repair; the row keeps its place in the recent list (a database
// without a row gets it when it is recorded). Not for the sample database. False when nothing
// was written.
bool RememberStandard(const Session& s, const QString& standard);

} // namespace kvr::sessions
