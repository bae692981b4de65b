#pragma once

#include "core/app/Session.h"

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

// The main window's caption is set through a sink the main window installs; core keeps the last
// text so that it can be read without a window.
using CaptionSink = std::function<void(const QString&)>;
void setCaptionSink(CaptionSink sink);
void setMainCaption(const QString& text);
QString mainCaption();

// Repairs a damaged database file in place; true when the file may be opened again. The repair of
// the database files installs it; without one a repair is unavailable and counts as not done.
using RepairHook = std::function<bool(const QString& path)>;
void setRepairHook(RepairHook hook);

// Opens the database at gDBPath exclusively as the session's database, after proving it is a
// database of this program, and completes its tables. The current database is closed only once
// the new file has been proved; a refused or failed open keeps the current database open (gDBPath
// back on it) and says why. True on success.
bool OpenLocalDB(Session& s);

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
void CloseCurrentDB(Session& s);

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
    explicit DatabaseFileWork(Session& s);
    const QString& path() const { return m_path; }
    // True when the database is open again.
    bool reopen();

private:
    Session& m_session;
    QString m_path;
    QString m_stdTable;
    qint32 m_athlete = 0;
    qint32 m_meet = 0;
    int m_athleteCount = 0;
};

} // namespace kvr::basUtil
