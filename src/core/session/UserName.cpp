#include "core/session/UserName.h"

#include "core/app/Session.h"
#include "platform/db/Database.h"
#include "core/schema/SystemDatabase.h"
#include "platform/prompt/Prompt.h"

#include <pwd.h>
#include <unistd.h>

namespace kvr::basUtil {

namespace {

void ensureTable(db::Database& system) {
    if (!system.tableExists(QStringLiteral("Installation"))) system.createTable(schema::installationTableDef());
}

} // namespace

QString AccountFullName() {
    if (const passwd* entry = getpwuid(getuid())) {
        const QString gecos = QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : "");
        const QString full = gecos.section(QLatin1Char(','), 0, 0).trimmed();
        if (!full.isEmpty()) return full;
        if (entry->pw_name) return QString::fromLocal8Bit(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
}

QString NormalizeUserName(const QString& name) { return name.trimmed().toUpper().left(kUserNameLength).trimmed(); }

QString StoredUserName(db::Database& system) {
    ensureTable(system);
    return system.scalar(QStringLiteral("SELECT UserName FROM Installation LIMIT 1")).toString();
}

void StoreUserName(db::Database& system, const QString& name) {
    ensureTable(system);
    system.execute(QStringLiteral("DELETE FROM Installation"));
    system.execute(QStringLiteral("INSERT INTO Installation (UserName) VALUES (?)"), {NormalizeUserName(name)});
}

void LoadUserName(Session& session, db::Database& system) {
    QString name = StoredUserName(system);
    if (name.isEmpty()) {
        const QString account = AccountFullName();
        const std::optional<QString> answer =
            prompt().inputBox(QStringLiteral("Please enter your family's last name:"), kAppTitle, account);
        name = NormalizeUserName(answer && !answer->trimmed().isEmpty() ? *answer : account);
        if (!name.isEmpty()) StoreUserName(system, name);
    }
    session.gUserName = NormalizeUserName(name);
}

} // namespace kvr::basUtil
