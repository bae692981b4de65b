#include "core/session/Reminders.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/backup/SilentArchive.h"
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

db::Database& userDatabase() {
    return userDatabase(session());
}

// The first OPTIONS row's LastBackup; hasRow is false when the table has no row.
QVariant readLastBackup(bool& hasRow) {
    db::RowSet rs = userDatabase().openRowSet(QStringLiteral("SELECT LastBackup FROM Options"));
    hasRow = !rs.eof();
    return hasRow ? rs.value(kLastBackup) : QVariant();
}

void storeLastBackup(const QDate& day) {
    db::RowSet rs = userDatabase().openRowSet(QStringLiteral("SELECT LastBackup FROM Options"));
    if (rs.eof()) return;
    rs.edit();
    rs.setValue(kLastBackup, day);
    rs.update();
}


} // namespace

bool CheckBackupReminder(const BackupReminderHooks& hooks, const QDate& today) {
    Session& s = session();
    bool hasRow = false;
    const QDate last = dayOf(readLastBackup(hasRow));
    if (!hasRow) return false; // no options row yet: nothing to measure from
    if (!last.isValid()) {
        if (!s.gDemoOpen) storeLastBackup(today);
        return false;
    }
    if (last.daysTo(today) <= qint64(s.gBackupCheck) || s.gDemoOpen) return true;

    // The database file is archived closed; the main window takes no commands until it is back.
    const QString path = s.gDBPath;
    const basUtil::HeldSessionValues held = basUtil::HeldSessionValues::take();
    if (hooks.setBusy) hooks.setBusy(true);
    basUtil::CloseCurrentDB();
    const bool archived = backup::SilentBackup(path);
    s.gDBPath = path;
    const bool reopened = basUtil::OpenLocalDB();
    if (reopened) {
        held.giveBack();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        basUtil::LoadDatabaseSettings();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (hooks.setBusy) hooks.setBusy(false);

    // A failed archive has been reported by SilentBackup; the date stays, so the next start
    // tries again.
    if (!archived) return true;
    if (reopened) storeLastBackup(today);
    MsgBox(QStringLiteral("Automatic Backup Complete"), mb::OKOnly);
    return true;
}

bool CheckUpdateReminder(const std::function<void()>& showUpdatePage, const QDate& today) {
    const Session& s = session();
    std::shared_ptr<db::Database> sysDB =
        db::Database::open(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), db::OpenMode::Shared);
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
    sysDB->close();

    if (ask &&
        MsgBox(QStringLiteral("Automatic Update Check") + QLatin1Char('\r') +
                   QStringLiteral("Do you want to check for new KVR-E Updates."),
               mb::YesNo) == MsgResult::Yes &&
        showUpdatePage)
        showUpdatePage();
    return true;
}

} // namespace kvr::reminders
