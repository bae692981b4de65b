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

// Throws the engine's 3049 when the file's pages do not pass the engine's quick check.
void requireSound(db::Database& reports) {
    const QString result = reports.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
    if (result != QLatin1String("ok"))
        throw Error(err::UnrecognisedDatabase,
                    QStringLiteral("The file is damaged (the database engine's check says: %1).").arg(result));
}

} // namespace

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Makes every work table missing from names (the file's table names in upper case) and loads the
// import reasons again into an IMPRULES that does not hold them all as KVR-Eimprul.txt gives them. False when a
// creator failed (shown); a failed load is shown, clears reasonsLoaded and the remaining tables are
// still made.
bool makeMissingTables(db::Database& reports, QSet<QString> names, bool& reasonsLoaded) {
    for (const WorkTable& table : kWorkTables) {
        if (!names.contains(table.name)) {
            if (!table.create(reports)) {
                showCreateProblem(table.display, QString());
                return false;
            }
            // One read of the names serves the whole list; it is read again after a table is made.
            names = UpperTableNames(reports);
        }
        if (table.name == kImpRules && !ImportRulesAsInFile(reports) && !LoadImportRules(reports)) {
            showCreateProblem(QStringLiteral("Report Import Reasons"), QString());
            reasonsLoaded = false;
        }
    }
    return true;
}

void letGo(std::shared_ptr<db::Database>& database) {
    if (!database) return;
    try {
        database->close();
    } catch (const std::exception&) {
    }
    database.reset();
}

// Set while a rebuild offered for an unusable file runs, so that a file that is still unusable after
// it is only reported.
bool s_rebuildingUnusable = false;

// The reports database is there but cannot be opened or read (another program overwrote or holds it):
// says which file and why, and for a file that is not a database (or is damaged) offers to build it
// anew as the repair of a database does. True when the new file is open with every table.
bool unusableFile(Session& s, const Error& error) {
    letGo(s.gReportsDB);
    // Whatever the answer, the next start checks the file in full.
    QFile::remove(checkedRecordPath());
    QString text = QStringLiteral("The reports database cannot be used:") + kCRLF +
                   QDir::toNativeSeparators(schema::reportsDatabasePath()) + kCRLF + error.description();
    if (error.number() != err::UnrecognisedDatabase || s_rebuildingUnusable) {
        MsgBox(text, mb::OKOnly + mb::Exclamation);
        return false;
    }
    text += kCRLF + kCRLF + QStringLiteral("Build it anew now? Only the report work tables are kept there; ") +
            QStringLiteral("your databases are not touched.");
    if (MsgBox(text, mb::YesNo + mb::Exclamation) != MsgResult::Yes) return false;
    s_rebuildingUnusable = true;
    RebuildReportsDB(s);
    s_rebuildingUnusable = false;
    return s.gReportsDB && s.gReportsDB->isOpen() && hasEveryTable(*s.gReportsDB);
}

} // namespace

bool CheckReportTables(Session& s, StatusTarget* status) {
    QCoreApplication::processEvents();
    if (status) status->showStatus(QStringLiteral("Checking Report tables..."));
    QCoreApplication::processEvents();

    const QString path = schema::reportsDatabasePath();
    bool created = false;
    QSet<QString> names;
    // Opening the file and reading its table names: a failure here is the file's own, not a table's.
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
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
        names = UpperTableNames(*s.gReportsDB);
        if (!created) requireSound(*s.gReportsDB);
    } catch (const std::exception& e) {
        if (created) {
            showCreateProblem(QString(), basErrors::toError(e).description());
            return false;
        }
        return unusableFile(s, basErrors::toError(e));
    }

    bool reasonsLoaded = true;
    try {
        if (!makeMissingTables(*s.gReportsDB, names, reasonsLoaded)) return false;

        const bool dkComplete = basDKUtil::CheckDKReportTables(*s.gReportsDB, status);

        if (created) schema::compactReportsDatabase(s);
        if (reasonsLoaded && dkComplete) recordChecked(path);
    } catch (const std::exception& e) {
        showCreateProblem(QString(), basErrors::toError(e).description());
        return false;
    }
    return reasonsLoaded;
}

db::Database* ReportTablesForRun(Session& s) {
    // The start could not use the file: checked again in full, which says what is wrong.
    if ((!s.gReportsDB || !s.gReportsDB->isOpen()) && (!CheckReportTables(s) || !s.gReportsDB)) return nullptr;
    QSet<QString> names;
    try {
        names = UpperTableNames(*s.gReportsDB);
        // A file damaged since the start trusted its record is found before a report writes to it.
        requireSound(*s.gReportsDB);
    } catch (const std::exception& e) {
        return unusableFile(s, basErrors::toError(e)) ? s.gReportsDB.get() : nullptr;
    }
    bool complete = true;
    for (const QString& name : requiredTables()) complete = complete && names.contains(name);
    if (complete) return s.gReportsDB.get();

    // A table dropped by another program: the file is no longer the one found complete, so the next
    // start checks it in full whatever happens here; the missing tables are made again now.
    QFile::remove(checkedRecordPath());
    try {
        bool reasonsLoaded = true;
        if (!makeMissingTables(*s.gReportsDB, names, reasonsLoaded)) return nullptr;
        basDKUtil::CheckDKReportTables(*s.gReportsDB);
        return hasEveryTable(*s.gReportsDB) ? s.gReportsDB.get() : nullptr;
    } catch (const std::exception& e) {
        showCreateProblem(QString(), basErrors::toError(e).description());
        return nullptr;
    }
}

void RememberReportTables(Session& s) {
    if (!s.gReportsDB || !s.gReportsDB->isOpen()) return;
    const QString path = s.gReportsDB->path();
    if (!AppPaths::sameFile(path, schema::reportsDatabasePath()) || foundAsRecorded(path)) return;
    try {
        if (hasEveryTable(*s.gReportsDB) && ImportRulesAsInFile(*s.gReportsDB)) recordChecked(path);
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
