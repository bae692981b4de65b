/*
 * Gets the new database's name from the user, builds its path and records the finished file in the
 * system database. AskNewDatabaseName repeats the input box until ValidateNewDbName accepts the
 * name or the user gives up. SaveLastDatabase shortens the path with NewDbShortName and borrows
 * the session's system database, opening one only when none is open.
 */
#include "core/converter/NewDatabaseName.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/converter/ConverterFolders.h"
#include "core/schema/SystemDatabase.h"
#include "core/session/RecentDatabases.h"
#include "core/session/UserName.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <QFileInfo>

namespace kvr::converter {

namespace {
const QString CRLF = QStringLiteral("\r\n");
} // namespace

QString NewDbNamePrompt() {
    return QStringLiteral("You can set the database name to something meaningful.") + CRLF +
           QStringLiteral("You can use a maximum of 25 characters for the new name.") +
           QStringLiteral(" Do not include slashes, colons, or other special characters.") + CRLF + CRLF +
           QStringLiteral("Examples: KVR-Summer2003, BobbyOnly, SmithFamily") + CRLF + CRLF +
           QStringLiteral("Then click OK to start the Conversion.");
}

// The name is changed only after a Yes to the shortening; with every other outcome the caller
// still has the text it passed in.
bool ValidateNewDbName(QString& name) {
    if (name.isEmpty()) return false;
    static const QString refused = QStringLiteral(" \"'/\\:|.");
    for (const QChar c : name) {
        // Control characters cannot be part of a file name either.
        if (refused.contains(c) || c.unicode() < 32) {
            MsgBox(QStringLiteral("Invalid character in file name.  The file name can not include spaces, slashes, "
                                  "periods, quotes, apostrophes, dashes ..."),
                   mb::OKOnly, kConverterTitle);
            return false;
        }
    }
    // The character check has already passed, so the shortened name needs no second one: a part of
    // an accepted name holds no refused character.
    if (name.size() > kMaxNewDbName) {
        const QString shorter = name.left(kMaxNewDbName);
        const MsgResult answer =
            MsgBox(QStringLiteral("The name you gave is over 25 characters.") + CRLF + CRLF +
                       QStringLiteral("Truncated to 25 characters it would be: ") + CRLF + shorter + CRLF + CRLF +
                       QStringLiteral("Do you want to use this shorter name?"),
                   mb::YesNo, QStringLiteral("Database Name Truncated"));
        if (answer != MsgResult::Yes) return false;
        name = shorter;
    }
    return true;
}

std::optional<QString> AskNewDatabaseName(const QString& offered) {
    QString answer = offered;
    for (;;) {
        const std::optional<QString> typed = prompt().inputBox(NewDbNamePrompt(), kNewDbNameTitle, answer);
        if (!typed) return std::nullopt;
        QString name = typed->trimmed();
        // An empty answer ends the loop just like a cancelled box, so ValidateNewDbName gets only
        // trimmed text that is not empty.
        if (name.isEmpty()) return std::nullopt;
        if (ValidateNewDbName(name)) return name;
        // After a No to the shortening this is still the full name, ready to be edited.
        answer = name;
    }
}

QString TargetPathFor(const QString& dataFolder, const QString& name) {
    // Trailing slashes are removed first: "/data//" and "KVR" give "/data/KVR.MDB".
    QString folder = dataFolder;
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1) folder.chop(1);
    return folder + QLatin1Char('/') + name + QStringLiteral(".MDB");
}

QString NewDbShortName(const QString& path) {
    // Either kind of slash counts and the later one wins, as lastIndexOf gives -1 for a missing
    // one.
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (separator < 0) return {};
    const QString name = path.mid(separator + 1);
    // Only the last point starts the extension: "/data/A.B.MDB" gives "A.B".
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    if (point < 0) return {};
    return name.left(point);
}

QString InstallationUserName() {
    const QString file = AppPaths::programFile(QStringLiteral("KVR-Esys.mdb"));
    if (!QFileInfo(file).isFile()) return {};
    try {
        const std::shared_ptr<db::Database> system = db::Database::open(file, db::OpenMode::Shared);
        if (!system->tableExists(QStringLiteral("Installation"))) return {};
        return sessions::NormalizeUserName(sessions::StoredUserName(*system));
    } catch (const std::exception&) {
        // An unreadable system database counts as having no stored name, so the caller sees no
        // exception.
        return {};
    }
}

bool SaveLastDatabase(Session& session, const QString& targetPath) {
    // A path of blanks counts as empty; any other path is kept untrimmed.
    const QString path = targetPath.trimmed().isEmpty() ? QString() : targetPath;
    if (path.isEmpty()) return false;
    if (!sessions::CheckRecentPathLength(path)) return false;
    bool openedHere = false;
    // openedHere remembers who opened the database, so that one already in use by the session is
    // not closed below.
    if (!session.gSysDB || !session.gSysDB->isOpen()) {
        if (!basSetup::OpenSystemDB(session)) return false;
        openedHere = true;
    }
    const std::shared_ptr<db::Database> system = session.gSysDB;
    const bool saved = basErrors::guarded(
        QStringLiteral("basUtil.SaveLastDatabase"),
        [&] {
            sessions::RecordRecentDatabase(*system, path, NewDbShortName(path), std::nullopt);
            return true;
        },
        [] { return false; });
    // The outcome is already in saved, so a failing close does not alter it. The reset keeps the
    // session from holding a closed database.
    if (openedHere) {
        try {
            system->close();
        } catch (const std::exception&) {
        }
        session.gSysDB.reset();
    }
    return saved;
}

} // namespace kvr::converter
