#include "core/services/Reminders.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/backup/SilentArchive.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QDateTime>

namespace kvr::reminders {

namespace {

const QString kLastBackup = QStringLiteral("LastBackup");
const QString kLastUpdate = QStringLiteral("LastUpdate");

// The day a stored date value names; an invalid date when the value is no date (Null).
QDate dayOf(const QVariant& value) {
    const int type = value.metaType().id();
    if (type == QMetaType::QDate) return value.toDate();
    if (type == QMetaType::QDateTime) return value.toDateTime().date();
    return {};
}

// The first OPTIONS row's LastBackup; hasRow is false when the table has no row.
QVariant readLastBackup(db::Database& database, bool& hasRow) {
    db::RowSet rs = database.openRowSet(QStringLiteral("SELECT LastBackup FROM Options"));
    hasRow = !rs.eof();
    return hasRow ? rs.value(kLastBackup) : QVariant();
}

void storeLastBackup(db::Database& database, const QDate& day) {
    db::RowSet rs = database.openRowSet(QStringLiteral("SELECT LastBackup FROM Options"));
    if (rs.eof()) return;
    rs.edit();
    rs.setValue(kLastBackup, day);
    rs.update();
}


} // namespace

bool CheckBackupReminder(Session& s, const BackupReminderHooks& hooks, const QDate& today) {
    bool hasRow = false;
    const QDate last = dayOf(readLastBackup(userDatabase(s), hasRow));
    if (!hasRow) return false; // no options row yet: nothing to measure from
    if (!last.isValid()) {
        if (!s.gDemoOpen) storeLastBackup(userDatabase(s), today);
        return false;
    }
    if (last.daysTo(today) <= qint64(s.gBackupCheck) || s.gDemoOpen) return true;

    // The database file is archived closed; the main window takes no commands until it is back.
    if (hooks.setBusy) hooks.setBusy(true);
    sessions::DatabaseFileWork closed(s, hooks.database);
    const bool archived = backup::SilentBackup(closed.path(), {}, basDKUtil::files::dataFolder(s));
    const bool reopened = closed.reopen();
    if (reopened) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (hooks.setBusy) hooks.setBusy(false);

    // A failed archive has been reported by SilentBackup; the date stays, so the next start
    // tries again.
    if (!archived) return true;
    if (reopened) storeLastBackup(userDatabase(s), today);
    MsgBox(QStringLiteral("Automatic Backup Complete"), mb::OKOnly);
    return true;
}

bool CheckUpdateReminder(const Session& s, const std::function<void()>& showUpdatePage, const QDate& today) {
    // The session's connection to the system database serves when it holds that file; otherwise
    // one of its own, closed again below.
    const QString path = AppPaths::programFile(QStringLiteral("KVR-Esys.mdb"));
    const bool held = s.gSysDB && s.gSysDB->isOpen() && s.gSysDB->path() == path;
    std::shared_ptr<db::Database> sysDB = held ? s.gSysDB : db::Database::open(path, db::OpenMode::Shared);
    bool ask = false;
    {
        db::RowSet rs = sysDB->openRowSet(QStringLiteral("SELECT * FROM Reminders"));
        if (rs.eof()) {
            rs.addNew();
            rs.setValue(kLastUpdate, today);
            rs.update();
            rs.setBookmark(rs.lastModified());
        }
        if (s.gUpdateCheck != 0) {
            const QDate last = dayOf(rs.value(kLastUpdate));
            // A row without a date starts a new period, as a new row does.
            const bool due = last.isValid() && last.daysTo(today) > qint64(s.gUpdateCheck);
            if (due || !last.isValid()) {
                // Stored before the question: answering No also starts a new period.
                rs.edit();
                rs.setValue(kLastUpdate, today);
                rs.update();
            }
            ask = due;
        }
    }
    if (!held) sysDB->close();

    if (ask &&
        MsgBox(QStringLiteral("Automatic Update Check") + QLatin1Char('\r') +
                   QStringLiteral("Do you want to check for new KVR-E Updates."),
               mb::YesNo) == MsgResult::Yes &&
        showUpdatePage)
        showUpdatePage();
    return true;
}

} // namespace kvr::reminders
