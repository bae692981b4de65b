// The start-up check of the reports database, its rebuild and the compaction of a new file.
#include "core/schema/ReportTables.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/StatusTarget.h"
#include "core/app/basErrors.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/UserTables.h"
#include "core/schema/WorkoutTables.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <exception>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace kvr::schema {

namespace {

void closeQuietly(std::shared_ptr<db::Database>& database) {
    if (!database) return;
    try {
        database->close();
    } catch (const std::exception&) {
    }
    database.reset();
}

void removeFileQuietly(const QString& path) {
    if (QFileInfo(path).isFile()) QFile::remove(path);
}

// A compacted copy is good when it opens and passes the engine's integrity check.
bool checksOut(const QString& path) {
    try {
        auto copy = db::Database::open(path, db::OpenMode::Exclusive);
        const bool ok = copy->integrityCheck();
        copy->close();
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

QString reportsDatabasePath() { return AppPaths::programFile(QStringLiteral("Reports/KVRReports.MDB")); }
QString reportsScratchPath() { return AppPaths::programFile(QStringLiteral("Reports/KVRNEWRPT.MDB")); }

bool compactReportsDatabase(Session& s) {
    const QString path = reportsDatabasePath();
    const QString scratch = reportsScratchPath();
    closeQuietly(s.gReportsDB);
    removeFileQuietly(scratch);

    bool replaced = false;
    try {
        db::Database::compact(path, scratch);
        if (checksOut(scratch)) {
            // One rename puts the copy in place of the old file, so there is always a database.
            std::error_code ec;
            std::filesystem::rename(std::filesystem::path(QFile::encodeName(scratch).toStdString()),
                                    std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
            replaced = !ec;
        }
    } catch (const std::exception&) {
    }
    removeFileQuietly(scratch);

    s.gReportsDB = db::Database::open(path, db::OpenMode::Exclusive);
    return replaced;
}

} // namespace kvr::schema

namespace kvr::basSetup {

namespace {

const QString kImpRules = QStringLiteral("IMPRULES");

struct WorkTable {
    QString name;    // as the existence test takes it
    QString display; // in the failure message
    bool (*create)(db::Database&);
};

// The tables of the reports database, in the order they are checked.
const WorkTable kWorkTables[] = {
    {QStringLiteral("RATHINFO"), QStringLiteral("Report Athlete Information"), CreateRptAthInfoTable},
    {QStringLiteral("ATHRECR"), QStringLiteral("Report Athlete Recruiting"), [](db::Database& r) { return CreateAthRecrTable(r, true); }},
    {QStringLiteral("REVENT"), QStringLiteral("Report Event"), CreateRptEventTable},
    {QStringLiteral("RPTTSTD"), QStringLiteral("Report Standards"), CreateRptStandardsTable},
    {QStringLiteral("RMEETI"), QStringLiteral("Report Individual Results"), CreateRptIndivMeetTable},
    {QStringLiteral("RTT4ONE"), QStringLiteral("One Swimmer Results"), CreateRptOneSwimmer},
    {QStringLiteral("MEET"), QStringLiteral("Report Meets"), [](db::Database& r) { return CreateMeetTable(r, true); }},
    {QStringLiteral("CALENDAR"), QStringLiteral("Report Calendar"), CreateRptCalendarTable},
    {QStringLiteral("TEAM"), QStringLiteral("Report Team"), [](db::Database& r) { return CreateTeamTable(r, true); }},
    {kImpRules, QStringLiteral("Report IMPRULES"), CreateImpRulesTable},
    {QStringLiteral("RSPLITS"), QStringLiteral("Report Splits"), CreateRptSplitsTable},
    {QStringLiteral("RSPREAD"), QStringLiteral("Report Spread Sheet"), CreateRptSpreadTable},
    {QStringLiteral("HEALTH"), QStringLiteral("Report Health"), CreateRptHealthTable},
    {QStringLiteral("RPTWINRV"), QStringLiteral("Report Parameters"), CreateRptParamTable},
    {QStringLiteral("RPTISDIN"), QStringLiteral("Report SDIF"), CreateRptSdifTable},
};

// --- The record of the file as last found complete ---
// Beside the file: the tables it was found with, then its device, inode, size and modification time
// and its header's change counter and schema version (bytes 24 and 40), which move with every change
// of its rows and of its tables. A file found as recorded has every table and the import reasons.

QString checkedRecordPath() { return schema::reportsDatabasePath() + QStringLiteral(".checked"); }

QStringList requiredTables() {
    QStringList names;
    for (const WorkTable& table : kWorkTables) names << table.name;
    for (const QString& name : basDKUtil::DKReportTableNames()) names << name.toUpper();
    return names;
}

// Empty when the file cannot be read.
QByteArray checkedRecord(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray header = file.read(100);
    if (header.size() < 100) return {};
    QByteArray record = "1 " + requiredTables().join(QLatin1Char(' ')).toUtf8() + '\n';
    for (const qint64 number : {qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
                                qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)})
        record += QByteArray::number(number) + ' ';
    record += header.mid(24, 4).toHex() + ' ' + header.mid(40, 4).toHex() + '\n';
    return record;
}

bool foundAsRecorded(const QString& path) {
    QFile kept(checkedRecordPath());
    if (!kept.open(QIODevice::ReadOnly)) return false;
    const QByteArray now = checkedRecord(path);
    return !now.isEmpty() && kept.read(4096) == now;
}

void recordChecked(const QString& path) {
    const QByteArray record = checkedRecord(path);
    QSaveFile file(checkedRecordPath());
    if (record.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(record) != record.size() || !file.commit())
        QFile::remove(checkedRecordPath());
}

bool hasEveryTable(db::Database& reports) {
    const QSet<QString> names = UpperTableNames(reports);
    for (const QString& name : requiredTables())
        if (!names.contains(name)) return false;
    return true;
}

void showCreateProblem(const QString& name, const QString& description) {
    MsgBox(QStringLiteral("Problem Creating the ") + name + QStringLiteral(" Table") + QStringLiteral("\r\n") +
               description,
           mb::OKOnly);
}

bool importRulesEmpty(db::Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPRULES")).toLongLong() == 0;
}

} // namespace

bool CheckReportTables(Session& s, StatusTarget* status) {
    QCoreApplication::processEvents();
    if (status) status->showStatus(QStringLiteral("Checking Report tables..."));
    QCoreApplication::processEvents();

    bool reasonsLoaded = true;
    try {
        const QString path = schema::reportsDatabasePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        bool created = false;
        if (!QFileInfo(path).isFile()) {
            s.gReportsDB = db::Database::create(path);
            created = true;
        } else {
            // Held exclusively before it is compared with the record, so that nothing changes it after.
            auto known = db::Database::openKnown(path);
            if (foundAsRecorded(path)) {
                s.gReportsDB = std::move(known);
                return true;
            }
            known->close();
            s.gReportsDB = db::Database::open(path, db::OpenMode::Exclusive);
        }

        // One read of the names serves the whole list; it is read again after a table is made.
        QSet<QString> names = UpperTableNames(*s.gReportsDB);
        for (const WorkTable& table : kWorkTables) {
            if (!names.contains(table.name)) {
                if (!table.create(*s.gReportsDB)) {
                    showCreateProblem(table.display, QString());
                    return false;
                }
                names = UpperTableNames(*s.gReportsDB);
            }
            // The reasons are loaded into an empty table, also one left empty by an earlier failed
            // load; a failed load is shown and the remaining tables are still made.
            if (table.name == kImpRules && importRulesEmpty(*s.gReportsDB) && !LoadImportRules(*s.gReportsDB)) {
                showCreateProblem(QStringLiteral("Report Import Reasons"), QString());
                reasonsLoaded = false;
            }
        }

        const bool dkComplete = basDKUtil::CheckDKReportTables(*s.gReportsDB, status);

        if (created) schema::compactReportsDatabase(s);
        if (reasonsLoaded && dkComplete) recordChecked(path);
    } catch (const std::exception& e) {
        showCreateProblem(QString(), basErrors::toError(e).description());
        return false;
    }
    return reasonsLoaded;
}

void RememberReportTables(Session& s) {
    if (!s.gReportsDB || !s.gReportsDB->isOpen()) return;
    const QString path = s.gReportsDB->path();
    if (!AppPaths::sameFile(path, schema::reportsDatabasePath()) || foundAsRecorded(path)) return;
    try {
        if (hasEveryTable(*s.gReportsDB) && !importRulesEmpty(*s.gReportsDB)) recordChecked(path);
    } catch (const std::exception&) {
        // Not recorded: the next start checks the file.
    }
}

void RebuildReportsDB(Session& s) {
    if (s.gReportsDB) {
        try {
            s.gReportsDB->close();
        } catch (const std::exception&) {
        }
        s.gReportsDB.reset();
    }
    QFile::remove(schema::reportsDatabasePath());
    CheckReportTables(s);
}

} // namespace kvr::basSetup
