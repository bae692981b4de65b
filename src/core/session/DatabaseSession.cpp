#include "core/session/DatabaseSession.h"

#include "core/app/AppPaths.h"
#include "core/session/Options.h"
#include "core/session/RecentDatabases.h"
#include "core/app/Session.h"
#include "core/session/Standards.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <QFileInfo>

namespace kvr::basUtil {

namespace {

const QString CRLF = QStringLiteral("\r\n");

void setMainCaption(const DatabaseHooks& hooks, const QString& text) {
    if (hooks.caption) hooks.caption->setCaption(text);
}

// The standard that becomes current with the database at path: the session's own when the same
// file is opened again, else the one the system database remembers for that file.
QString standardFor(const Session& s, const QString& path, const QString& currentPath, bool hadCurrent) {
    if (hadCurrent && AppPaths::sameFile(path, currentPath)) return s.gStdTable;
    if (const std::optional<QString> remembered = RememberedStandard(s, path)) return *remembered;
    // Without a system database the caller's choice stands, unless it belonged to another database.
    return hadCurrent ? QString() : s.gStdTable;
}

// How an open that did not get as far as replacing the current database ended.
enum class Refusal { KeepPath, ClearPath };

// After a refusal: the current database stays open with gDBPath back on it; with none open the
// session says so and the caption names the path that failed.
void refused(Session& s, const DatabaseHooks& hooks, const std::shared_ptr<db::Database>& current, const QString& currentPath,
             Refusal how) {
    if (current) {
        s.gDBPath = currentPath;
        return;
    }
    s.gDBOpen = false;
    s.gDBName.clear();
    if (how == Refusal::ClearPath) s.gDBPath.clear();
    setMainCaption(hooks, kProductCaption + QStringLiteral(" - Database:") + s.gDBPath);
}

// Opens and proves the file. Returns the new database, or null after the user has been told why.
std::shared_ptr<db::Database> openCandidate(Session& s, const DatabaseHooks& hooks, const QString& path, const std::shared_ptr<db::Database>& current,
                                            const QString& currentPath) {
    int lastNumber = -1;
    for (;;) {
        std::shared_ptr<db::Database> candidate;
        try {
            candidate = db::Database::open(path, db::OpenMode::Exclusive);
            if (!IsValidDatabase(*candidate)) {
                candidate->close();
                MsgBox(QStringLiteral("Not a valid KVR-E Database."), mb::OKOnly, kAppTitle);
                if (current) {
                    s.gDBPath = currentPath;
                } else {
                    setMainCaption(hooks, kProductCaption + QStringLiteral(" - Database: No Database Open"));
                    s.gDBOpen = false;
                    s.gDBName.clear();
                    s.gDBPath.clear();
                }
                return nullptr;
            }
            return candidate;
        } catch (const std::exception& e) {
            if (candidate) {
                try {
                    candidate->close();
                } catch (...) {
                }
            }
            const Error error = basErrors::toError(e);
            const int n = error.number();
            if (n == err::UnrecognisedDatabase) {
                const MsgResult answer = MsgBox(error.description() + CRLF + CRLF + QStringLiteral("Attempt to Repair it?"),
                                                mb::YesNo + mb::Exclamation, kAppTitle);
                if (answer == MsgResult::Yes) {
                    // The user hears what became of the repair; one that could not be done ends
                    // the open as a No does.
                    if (hooks.repair && hooks.repair(path)) {
                        MsgBox(QStringLiteral("The database ") + path + QStringLiteral(" was repaired."), mb::OKOnly,
                               kAppTitle);
                        continue;
                    }
                    MsgBox(QStringLiteral("The database ") + path +
                               QStringLiteral(" could not be repaired. The file has not been changed."),
                           mb::OKOnly + mb::Exclamation, kAppTitle);
                }
                refused(s, hooks, current, currentPath, Refusal::KeepPath);
                return nullptr;
            }
            if (n == err::CannotOpenExclusive || n == 3356) {
                MsgBox(path + QStringLiteral(" Database already opened exclusively by another user."), mb::OKOnly,
                       kAppTitle);
                refused(s, hooks, current, currentPath, Refusal::ClearPath);
                return nullptr;
            }
            const int answer = basErrors::HandleAtExit(QStringLiteral("basUtil.OpenLocalDB"), error, n == lastNumber);
            lastNumber = n;
            if (answer == basErrors::Retry) continue;
            refused(s, hooks, current, currentPath, answer == basErrors::Leave ? Refusal::ClearPath : Refusal::KeepPath);
            return nullptr;
        }
    }
}

// The new database has replaced the current one but could not be completed: it is closed too, so
// that no handle outlives the open flag.
void completionFailed(Session& s, const DatabaseHooks& hooks, const QString& path) {
    CloseGlobalRecordsets(s);
    s.gDBOpen = false;
    s.gDBName.clear();
    s.gDBPath = path;
    setMainCaption(hooks, kProductCaption + QStringLiteral(" - Database:") + path);
}

} // namespace

bool IsValidDatabase(db::Database& database) {
    const QStringList tables = database.tableNames();
    for (const QString& table : tables) {
        if (table.toUpper() != QStringLiteral("ATHLETE")) continue;
        const QStringList fields = database.fieldNames(table);
        for (const QString& field : fields)
            if (field.toUpper() == QStringLiteral("KVR2000")) return true;
        return false;
    }
    return false;
}

bool OpenLocalDB(Session& s, const DatabaseHooks& hooks) {
    const std::shared_ptr<db::Database> current = (s.gDB && s.gDB->isOpen()) ? s.gDB : nullptr;
    if (s.gDBPath.isEmpty()) {
        s.gDBOpen = current != nullptr;
        return false;
    }
    const QString path = s.gDBPath;
    const QString currentPath = current ? current->path() : QString();

    std::shared_ptr<db::Database> candidate = openCandidate(s, hooks, path, current, currentPath);
    if (!candidate) return false;

    // The new file is proved: the current database is let go through the one close path.
    const QString standard = standardFor(s, path, currentPath, current != nullptr);
    CloseCurrentDB(s, hooks);
    s.gDBPath = path;
    s.gDB = std::move(candidate);
    s.gDBName = CurrentDbShortName(s);
    s.gDBOpen = true;
    s.gDataDir = GetFolderOfPath(path);
    s.gStdTable = standard;

    // Completing the tables opens the file again into gDB.
    int lastNumber = -1;
    for (;;) {
        try {
            if (basSetup::CheckUserTables(s)) {
                s.gDBOpen = s.gDB && s.gDB->isOpen();
                return s.gDBOpen;
            }
            // The failing step has reported the problem once already.
            completionFailed(s, hooks, path);
            return false;
        } catch (const std::exception& e) {
            const Error error = basErrors::toError(e);
            const int answer =
                basErrors::HandleAtExit(QStringLiteral("basUtil.OpenLocalDB"), error, error.number() == lastNumber);
            lastNumber = error.number();
            if (answer == basErrors::Retry) continue;
            completionFailed(s, hooks, answer == basErrors::Leave ? QString() : path);
            return false;
        }
    }
}

QString CurrentDbShortName(const Session& s) {
    const QString& path = s.gDBPath;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    const QString name = path.mid(slash + 1);
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    if (point < 0) return {};
    return name.left(point);
}

QString GetFolderOfPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash);
}

void CloseCurrentDB(Session& s, const DatabaseHooks& hooks) {
    if (!s.gDB) return;
    setMainCaption(hooks, kProductCaption);
    s.gDBOpen = false;
    s.gDBName.clear();
    CloseGlobalRecordsets(s);
    s.gFavorite.clear();
    s.gStdTable.clear();
    s.gAthlete = 0;
    s.gMeet = 0;
    // The swimmer count belongs to the closed database; the swimmer choice counts again.
    s.gAthleteCount = 0;
}

bool CloseGlobalRecordsets(Session& s) {
    s.gRsEntry.reset();
    s.gRsMeet.reset();
    s.gRsMtEvent.reset();
    s.gRsResult.reset();
    s.gRsSplits.reset();
    s.gRsStandard.reset();
    if (s.gDB) {
        try {
            s.gDB->close();
        } catch (...) {
        }
        s.gDB.reset();
    }
    s.gRsAthlete.reset();
    return true;
}

void CloseReportsDB(Session& s) {
    if (!s.gReportsDB) return;
    try {
        s.gReportsDB->close();
    } catch (...) {
    }
    s.gReportsDB.reset();
}

void LoadDatabaseSettings(Session& s) {
    s.gDateOrder = GetDateOrder();
    s.gNoDate = kEmptyDate;
    GetOptions(s);
    OpenStandards(s);
    if (!s.gFavorite.isEmpty())
        GetFavorites(s);
    else
        ClearFavorites(s);
}

DatabaseFileWork::DatabaseFileWork(Session& s, DatabaseHooks hooks)
    : m_session(s), m_hooks(std::move(hooks)), m_path(s.gDBPath), m_stdTable(s.gStdTable), m_athlete(s.gAthlete), m_meet(s.gMeet),
      m_athleteCount(s.gAthleteCount) {
    CloseCurrentDB(s, m_hooks);
}

bool DatabaseFileWork::reopen() {
    Session& s = m_session;
    s.gDBPath = m_path;
    if (!OpenLocalDB(s, m_hooks)) return false;
    s.gStdTable = m_stdTable;
    s.gAthlete = m_athlete;
    s.gMeet = m_meet;
    s.gAthleteCount = m_athleteCount;
    LoadDatabaseSettings(s);
    return true;
}

} // namespace kvr::basUtil
