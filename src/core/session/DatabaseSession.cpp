/*
 * Takes a user database file through the steps of opening. ProveDatabase opens it exclusively and
 * checks it without touching the database that is current, CompleteDatabase checks its user
 * tables, and LoadDatabaseSettings brings its options and favourites into the session. The first
 * two loop as long as the error handler answers with a retry, and they show failures through
 * message boxes and the caption hook. DatabaseFileWork has the owner release the open database for
 * work on the closed file and take it back afterwards.
 */
#include "core/session/DatabaseSession.h"

#include "core/app/AppPaths.h"
#include "core/session/Options.h"
#include "core/session/RecentDatabases.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/schema/Upgrade.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <QFileInfo>

namespace kvr::sessions {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The caption hook is optional; without one the text is dropped.
void setMainCaption(const DatabaseHooks& hooks, const QString& text) {
    if (hooks.caption) hooks.caption->setCaption(text);
}

// After a refusal with no database open: the caption names the path that failed (none when
// nothing stays named).
void refused(const DatabaseHooks& hooks, bool haveCurrent, const QString& path, ProvedDatabase& proved,
             bool clearPath) {
    // Set before the early return, so the caller learns whether to drop the path even when a
    // current database keeps its caption.
    proved.clearPath = clearPath;
    if (haveCurrent) return;
    setMainCaption(hooks, kProductCaption + QStringLiteral(" - Database:") + (clearPath ? QString() : path));
}

} // namespace

// The file that is already current keeps the standard passed in; only another file's standard is
// looked up among the remembered ones. An empty currentPath matches no file.
QString StandardFor(const Session& s, const QString& path, const QString& currentPath, const QString& currentStandard) {
    if (!currentPath.isEmpty() && AppPaths::sameFile(path, currentPath)) return currentStandard;
    // Without a system database no standard is known for another file.
    return RememberedStandard(s, path).value_or(QString());
}

QString DatabaseWriteRefusal(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is asked first, so its reason is the one given when both folder and file refuse.
    // An empty result means that neither did.
    QString why = AppPaths::writeRefusal(folder);
    if (!why.isEmpty())
        return QStringLiteral("The database ") + path + QStringLiteral(" cannot be written: its folder ") + folder +
               QStringLiteral(" does not allow changes (") + why + QStringLiteral(").");
    why = AppPaths::writeRefusal(path);
    if (!why.isEmpty())
        return QStringLiteral("The database ") + path + QStringLiteral(" cannot be written: the file is read-only (") +
               why + QStringLiteral(").");
    return {};
}

ProvedDatabase ProveDatabase(const QString& path, bool haveCurrent, const DatabaseHooks& hooks, bool tellReadOnly) {
    ProvedDatabase proved;
    // Holds the number of the last error passed to HandleAtExit, which is told when a retry ends
    // in the same error again; -1 stands for none yet.
    int lastNumber = -1;
    for (;;) {
        // Declared outside the try so that the handler can close a file that opened but failed in
        // a later check. Repair and retry both start from there, and this exclusive open has to be
        // gone first.
        std::shared_ptr<db::Database> candidate;
        try {
            candidate = db::Database::open(path, db::OpenMode::Exclusive);
            if (!IsValidDatabase(*candidate)) {
                candidate->close();
                MsgBox(QStringLiteral("Not a valid KVR-E Database."), mb::OKOnly, kAppTitle);
                if (!haveCurrent) {
                    setMainCaption(hooks, kProductCaption + QStringLiteral(" - Database: No Database Open"));
                    proved.clearPath = true;
                }
                return proved;
            }
            // A database of a newer program is not this one's to change: it is not opened at all.
            if (const QString newer = basSetup::NewerDbVersion(*candidate); !newer.isEmpty()) {
                candidate->close();
                MsgBox(path + CRLF + CRLF + QStringLiteral("This database is version ") + newer +
                           QStringLiteral(", made by a newer program; this program knows versions up to ") +
                           basSetup::kCurrentDbVersion + QStringLiteral(". It has not been opened or changed."),
                       mb::OKOnly + mb::Exclamation, kAppTitle);
                refused(hooks, haveCurrent, path, proved, true);
                return proved;
            }
            // Handed over only after both checks. The refusals return with database empty, which
            // is how a caller tells them from success.
            proved.database = std::move(candidate);
            // A file that cannot be written is still a success: the database is already handed
            // over and the user is only warned. With tellReadOnly false the test is not made at
            // all.
            if (const QString refusal = tellReadOnly ? DatabaseWriteRefusal(path) : QString(); !refusal.isEmpty())
                MsgBox(refusal + CRLF + CRLF +
                           QStringLiteral("It is opened, but nothing can be changed or saved in it."),
                       mb::OKOnly + mb::Exclamation, kAppTitle);
            return proved;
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
                const MsgResult answer =
                    MsgBox(error.description() + CRLF + CRLF + QStringLiteral("Attempt to Repair it?"),
                           mb::YesNo + mb::Exclamation, kAppTitle);
                if (answer == MsgResult::Yes) {
                    // The user hears what became of the repair; one that could not be done ends
                    // the open as a No does.
                    if (hooks.repair && hooks.repair(path)) {
                        MsgBox(QStringLiteral("The database ") + path + QStringLiteral(" was repaired."), mb::OKOnly,
                               kAppTitle);
                        // The repaired file goes through the open and all checks from the start,
                        // so it can still be refused.
                        continue;
                    }
                    MsgBox(QStringLiteral("The database ") + path +
                               QStringLiteral(" could not be repaired. The file has not been changed."),
                           mb::OKOnly + mb::Exclamation, kAppTitle);
                }
                // Here the path stays named, so with no current database the caption ends in the
                // path of the damaged file.
                refused(hooks, haveCurrent, path, proved, false);
                return proved;
            }
            // A file in use ends the open without a retry, and its path is dropped.
            if (n == err::CannotOpenExclusive || n == 3356) {
                MsgBox(path + QStringLiteral(" Database already opened exclusively by another user."), mb::OKOnly,
                       kAppTitle);
                refused(hooks, haveCurrent, path, proved, true);
                return proved;
            }
            const int answer = basErrors::HandleAtExit(QStringLiteral("basUtil.OpenLocalDB"), error, n == lastNumber);
            lastNumber = n;
            // Retry opens the file afresh. Of the other answers, Leave drops the path and the rest
            // keep it named.
            if (answer == basErrors::Retry) continue;
            refused(hooks, haveCurrent, path, proved, answer == basErrors::Leave);
            return proved;
        }
    }
}

// Leaves the database open on failure; closing it is up to the caller. The caption is set here
// whether or not another database was current, and FailedAndLeft tells the caller that it names no
// path any more.
Completion CompleteDatabase(db::Database& database, const QString& path, const DatabaseHooks& hooks) {
    int lastNumber = -1;
    for (;;) {
        try {
            if (basSetup::CheckUserTables(database)) return Completion::Done;
            // The failing step has reported the problem once already.
            setMainCaption(hooks, kProductCaption + QStringLiteral(" - Database:") + path);
            return Completion::Failed;
        } catch (const std::exception& e) {
            const Error error = basErrors::toError(e);
            const int answer =
                basErrors::HandleAtExit(QStringLiteral("basUtil.OpenLocalDB"), error, error.number() == lastNumber);
            lastNumber = error.number();
            if (answer == basErrors::Retry) continue;
            const bool left = answer == basErrors::Leave;
            setMainCaption(hooks, kProductCaption + QStringLiteral(" - Database:") + (left ? QString() : path));
            return left ? Completion::FailedAndLeft : Completion::Failed;
        }
    }
}

// Needs a table ATHLETE with a field KVR2000, both compared without letter case. The first table
// of that name decides: without the field the answer is false and no further table is looked at.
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

// "D:/Data/Club.old.mdb" gives "Club.old", since only the last point ends the name. Only forward
// slashes count; a path without one, or a file name without a point, gives an empty name.
QString CurrentDbShortName(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    const QString name = path.mid(slash + 1);
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    if (point < 0) return {};
    return name.left(point);
}

// "D:/Data/Club.mdb" gives "D:/Data". A path without a forward slash comes back unchanged, and
// "/Club.mdb" gives an empty text.
QString GetFolderOfPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash);
}

// An error while closing is swallowed and the pointer is reset all the same, so a second call
// finds nothing to do.
void CloseReportsDB(Session& s) {
    if (!s.gReportsDB) return;
    try {
        s.gReportsDB->close();
    } catch (...) {
    }
    s.gReportsDB.reset();
}

void LoadDatabaseSettings(Session& s) {
    s.gDateOrder = basUtil::GetDateOrder();
    s.gNoDate = kEmptyDate;
    GetOptions(s);
    // Without a favourite the values are cleared rather than left alone, so that those loaded for
    // another database do not stay in the session.
    if (!s.gFavorite.isEmpty())
        GetFavorites(s);
    else
        ClearFavorites(s);
}

namespace {
// Runs in the constructor's initializer list, so a missing owner throws before anything has been
// released.
DatabaseOwner& ownerOf(const DatabaseHooks& hooks) {
    if (!hooks.owner) throw Error(91, QStringLiteral("Object variable or With block variable not set"));
    return *hooks.owner;
}
} // namespace

// The path is taken while the database is still open; the release comes last, once the members are
// set.
DatabaseFileWork::DatabaseFileWork(Session& s, const DatabaseHooks& hooks)
    : m_session(s), m_owner(ownerOf(hooks)), m_path(s.gDBPath) {
    m_owner.releaseForFileWork();
}

// The settings are loaded again only when the owner has the database back; after a false they are
// not touched here.
bool DatabaseFileWork::reopen() {
    if (!m_owner.retakeAfterFileWork()) return false;
    LoadDatabaseSettings(m_session);
    return true;
}

} // namespace kvr::sessions
