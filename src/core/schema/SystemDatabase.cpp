/*
 * Opens the system database for the session, creating the file and whichever of its three tables
 * are missing. OpenSystemDB goes from file to connection to tables and stops at the first table
 * that cannot be made. The table creators report their own failures, and exceptions that reach
 * OpenSystemDB are shown in a message box. Both ways lead to the same cleanup, so the session
 * keeps a connection only after full success.
 */
#include "core/schema/SystemDatabase.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/TableBuilders.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QFile>

namespace kvr::schema {

using namespace build;

db::TableDef settingsTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("Settings");
    t.fields = {text("FullName", 80), text("ShortName", 20), text("StandardFile", 8), date("Date")};
    return t;
}

db::TableDef remindersTableDef(const QDate& lastUpdateDefault) {
    db::TableDef t;
    t.name = QStringLiteral("Reminders");
    // The user defaults rule applied at creation changes Text, Byte and Integer fields only, so
    // this Date default reaches the new table as given.
    t.fields = {withDefault(date("LastUpdate"), lastUpdateDefault)};
    return t;
}

db::TableDef installationTableDef() {
    db::TableDef t;
    t.name = QStringLiteral("Installation");
    t.fields = {allowingEmpty(text("UserName", 45))};
    return t;
}

} // namespace kvr::schema

namespace kvr::basSetup {

bool CreateSysSettingsTable(db::Database& sysDb) {
    return schema::build::createIn(sysDb, schema::settingsTableDef(),
                                   QStringLiteral("CreateSysSettingsTable"), schema::applyUserFieldDefaults);
}

bool CreateSysReminderTable(db::Database& sysDb, const QDate& noDate) {
    return schema::build::createIn(sysDb, schema::remindersTableDef(noDate),
                                   QStringLiteral("CreateSysReminderTable"), schema::applyUserFieldDefaults);
}

bool OpenSystemDB(Session& s) {
    QCoreApplication::processEvents();
    bool ok = true;
    try {
        // One file name, found whatever its letter case on disk.
        const QString path = AppPaths::programFile(QStringLiteral("KVR-Esys.mdb"));
        if (!QFile::exists(path)) {
            // Created, then held for shared use like an existing file.
            db::Database::create(path)->close();
        }
        // The session holds the connection from here on, before the tables are checked, which is
        // why each failure below must end in the release at the bottom.
        s.gSysDB = db::Database::open(path, db::OpenMode::Shared);
        db::Database& sysDb = *s.gSysDB;
        // The names are given in capitals because TableExists upper-cases only the stored name: a
        // table stored as "Settings" is found by "SETTINGS". Once ok is false the later checks are
        // skipped, so a single failure is not followed by more messages.
        if (!TableExists(sysDb, QStringLiteral("SETTINGS"))) ok = CreateSysSettingsTable(sysDb);
        if (ok && !TableExists(sysDb, QStringLiteral("REMINDERS"))) ok = CreateSysReminderTable(sysDb, s.gNoDate);
        if (ok && !TableExists(sysDb, QStringLiteral("INSTALLATION")))
            ok = schema::build::createIn(sysDb, schema::installationTableDef(),
                                         QStringLiteral("CreateSysInstallationTable"), schema::applyUserFieldDefaults);
    } catch (const std::exception& e) {
        // Errors from outside the creators' own error exit arrive here, such as a file that cannot
        // be opened.
        MsgBox(basErrors::toError(e).description(), mb::OKOnly, kAppTitle);
        ok = false;
    }
    if (ok) return true;
    // A creator's failure has been reported by the creator already.
    if (s.gSysDB) {
        // An error on closing is swallowed so that the reset below still runs and the session is
        // not left with a half-usable connection.
        try {
            s.gSysDB->close();
        } catch (const std::exception&) {
        }
        s.gSysDB.reset();
    }
    return false;
}

} // namespace kvr::basSetup
