/*
 * Keeps the family name that serves as the installation's user name. At start LoadUserName reads
 * it from the Installation table, asks for it when none is there, and sets gUserName; later
 * changes go through ChangeUserName. Both check typed text with UserNameRefusedCharacter and store
 * through StoreUserName, which normalizes, so the table and the session hold the same form.
 */
#include "core/session/UserName.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "platform/db/Database.h"
#include "core/schema/SystemDatabase.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"

#include <pwd.h>
#include <unistd.h>

namespace kvr::sessions {

namespace {

void ensureTable(db::Database& system) {
    if (!system.tableExists(QStringLiteral("Installation"))) system.createTable(schema::installationTableDef());
}

QString refusedCharacterMessage(const QString& character) {
    return QStringLiteral("The family's last name can not hold the character \"") + character + QStringLiteral("\".");
}

} // namespace

QString UserNameRefusedCharacter(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A surrogate pair is taken as one character of two units, so it is tested and shown whole
        // in the message. The capitals are tested too because they are what gets stored.
        const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString character = name.mid(i, length);
        if (!codepage::firstUnheldCharacter(character).isEmpty() ||
            !codepage::firstUnheldCharacter(character.toUpper()).isEmpty())
            return character;
        i += length - 1;
    }
    return QString();
}

// The second trim removes a space that the cut at 45 characters can leave at the end. Normalizing
// a kept name again therefore gives the same name.
QString NormalizeUserName(const QString& name) { return name.trimmed().toUpper().left(kUserNameLength).trimmed(); }

QString StoredUserName(db::Database& system) {
    ensureTable(system);
    return system.scalar(QStringLiteral("SELECT UserName FROM Installation LIMIT 1")).toString();
}

void StoreUserName(db::Database& system, const QString& name) {
    ensureTable(system);
    // Clearing first leaves a single row, which StoredUserName relies on as it reads just one.
    system.execute(QStringLiteral("DELETE FROM Installation"));
    system.execute(QStringLiteral("INSERT INTO Installation (UserName) VALUES (?)"), {NormalizeUserName(name)});
}

QString AccountFamilyName() {
    // Only a full name holds a family name; a login name is offered as nothing.
    if (const passwd* entry = getpwuid(getuid())) {
        const QString gecos = QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : "");
        // The full name ends at the first comma: "First Last,Room 5" gives "Last".
        return gecos.section(QLatin1Char(','), 0, 0).trimmed().section(QLatin1Char(' '), -1);
    }
    return QString();
}

QString UserNameQuestion() {
    return QStringLiteral("Please enter your family's last name.") + QLatin1Char('\n') +
           QStringLiteral("It becomes the last name of every swimmer you add") + QLatin1Char('\n') +
           QStringLiteral("and the user name on your reports.") + QLatin1Char('\n') +
           QStringLiteral("You can change it later under Set-up, System Preferences.");
}

void LoadUserName(Session& session, db::Database& system) {
    QString name = StoredUserName(system);
    if (name.isEmpty()) {
        QString offered = AccountFamilyName();
        // A refused offer is dropped here because cancelling takes the offer without a further
        // check.
        if (!UserNameRefusedCharacter(offered).isEmpty()) offered.clear();
        for (;;) {
            const std::optional<QString> answer = prompt().inputBox(UserNameQuestion(), kAppTitle, offered);
            const QString refused = answer ? UserNameRefusedCharacter(*answer) : QString();
            if (!refused.isEmpty()) {
                MsgBox(refusedCharacterMessage(refused), mb::OKOnly, kAppTitle);
                continue;
            }
            // Cancelled: the name offered, which the user can change later (none: asked at the next start).
            name = NormalizeUserName(answer ? *answer : offered);
            // The loop ends with a usable name or on a cancel, so name can be empty below only
            // after a cancel.
            if (!name.isEmpty() || !answer) break;
            MsgBox(QStringLiteral("The family's last name can not be blank."), mb::OKOnly, kAppTitle);
        }
        if (!name.isEmpty()) StoreUserName(system, name);
    }
    session.gUserName = NormalizeUserName(name);
}

bool ChangeUserName(Session& session, const QString& name) {
    const QString kept = NormalizeUserName(name);
    if (kept.isEmpty()) {
        MsgBox(QStringLiteral("The family's last name can not be blank."), mb::OKOnly, kAppTitle);
        return false;
    }
    // An unchanged name passes before the character check and without a write.
    if (kept == session.gUserName) return true;
    if (const QString refused = UserNameRefusedCharacter(name); !refused.isEmpty()) {
        MsgBox(refusedCharacterMessage(refused), mb::OKOnly, kAppTitle);
        return false;
    }
    std::shared_ptr<db::Database> system = session.gSysDB;
    if (!system || !system->isOpen())
        system = db::Database::open(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), db::OpenMode::Shared);
    // Stored before the session is set: if the write throws, gUserName still matches the kept
    // name.
    StoreUserName(*system, kept);
    session.gUserName = kept;
    return true;
}

} // namespace kvr::sessions
