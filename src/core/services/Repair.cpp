#include "core/services/Repair.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/app/StatusTarget.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/results/Ranking.h"
#include "core/schema/ReportTables.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace kvr::services {

namespace {

const QString kSource = QStringLiteral("basUtil.RepairDB");
const QString CR = QStringLiteral("\r");

// The statements that remove what belongs to swimmers who no longer exist; relay rows stay.
const char* const kOrphanDeletes[] = {
    "DELETE FROM RESULT WHERE I_R = 'I' AND NOT EXISTS (SELECT * FROM ATHLETE AS A WHERE RESULT.Athlete = A.Athlete)",
    "DELETE FROM ATHINFO WHERE NOT EXISTS (SELECT * FROM ATHLETE AS A WHERE ATHINFO.Athlete = A.Athlete)",
    "DELETE FROM ENTRY WHERE I_R = 'I' AND NOT EXISTS (SELECT * FROM ATHLETE AS A WHERE ENTRY.Athlete = A.Athlete)",
};

// Lets the wait window paint; the main window is busy, so no command can reach the closed file.
void letEventsThrough() {
    for (int i = 0; i < 2; ++i) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Refuses a copy that does not open as a database of ours or does not pass the integrity check.
void prove(const QString& copy) {
    std::shared_ptr<db::Database> database = db::Database::open(copy, db::OpenMode::Exclusive);
    QString report;
    const bool ok = sessions::IsValidDatabase(*database) && database->integrityCheck(&report);
    database->close();
    if (!ok)
        throw Error(err::UnrecognisedDatabase,
                    QStringLiteral("The repaired copy of the database is damaged. ") + report);
}

// Copies the rows of one table that can be read; rows the copy refuses are left out.
void copyRows(db::Database& source, db::Database& target, const db::TableDef& def) {
    QStringList columns;
    for (const db::FieldDef& f : def.fields) columns << quoted(f.name);
    if (columns.isEmpty()) return;
    const QString list = columns.join(QStringLiteral(", "));
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(def.name), list, marks.join(QStringLiteral(", ")));
    db::Transaction transaction(target);
    try {
        db::RowSet rows = source.openRowSet(QStringLiteral("SELECT %1 FROM %2").arg(list, quoted(def.name)));
        for (; !rows.eof(); rows.moveNext()) {
            db::Params values;
            for (qsizetype i = 0; i < columns.size(); ++i) values << rows.value(int(i));
            try {
                target.execute(insert, values);
            } catch (const Error&) {
            }
        }
    } catch (const Error&) {
        // The rest of a damaged table cannot be read; what was read is kept.
    }
    transaction.commit();
}

// Writes what can be read of source into the new file destination: each table with its
// definition and readable rows, then the relations the copied rows satisfy.
void salvage(const QString& source, const QString& destination) {
    std::shared_ptr<db::Database> from = db::Database::open(source, db::OpenMode::Shared);
    std::shared_ptr<db::Database> to = db::Database::create(destination);
    for (const QString& table : from->tableNames()) {
        db::TableDef def;
        try {
            def = from->tableDef(table);
            to->createTable(def);
        } catch (const Error&) {
            continue;
        }
        copyRows(*from, *to, def);
    }
    QList<db::RelationDef> relations;
    try {
        relations = from->relations();
    } catch (const Error&) {
    }
    for (const db::RelationDef& relation : std::as_const(relations)) {
        try {
            to->createRelation(relation);
        } catch (const Error&) {
            // Rows without their parent: the open of the database offers to mend this relation.
        }
    }
    to->close();
    from->close();
}

// Writes the repaired and compacted copy of the closed file path to the scratch file, proves it
// and puts it in place of path. The original is untouched until the rename; on an error the
// scratch file is removed and the error thrown.
void rebuildFile(const QString& path, const QString& scratch, const std::function<void(RepairStep)>& reached,
                 const std::function<void(const QString&)>& status) {
    try {
        if (status) status(QStringLiteral("Repairing Database..."));
        const bool damaged = !DatabaseFileChecksOut(path);
        // A copy left by an interrupted run goes first.
        RemoveFileQuietly(scratch);
        if (status) status(QStringLiteral("Compacting Database..."));
        if (damaged)
            salvage(path, scratch);
        else
            db::Database::compact(path, scratch);
        prove(scratch);
        if (reached) reached(RepairStep::CopyWritten);
        ReplaceWithCopy(scratch, path);
    } catch (...) {
        RemoveFileQuietly(scratch);
        throw;
    }
}



} // namespace

QString RepairScratchPath() { return AppPaths::programFile(QStringLiteral("KVRNEW.MDB")); }

qint32 FreeDiskSpace(const QString& folder) {
    constexpr qint32 kUnknown = 2000000000;
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady()) return kUnknown;
    const qint64 bytes = storage.bytesAvailable();
    if (bytes < 0 || bytes > std::numeric_limits<qint32>::max()) return kUnknown;
    return qint32(bytes);
}

bool RepairDB(Session& s, const RepairHooks& hooks) {
    if (!s.gDB || !s.gDB->isOpen() || s.gDBPath.isEmpty()) return false;
    const QString path = s.gDBPath;
    const QString programFolder = AppPaths::programFolder();
    const auto reached = [&](RepairStep step) {
        if (hooks.reached) hooks.reached(step);
    };
    const auto wait = [&](bool shown) {
        if (hooks.showWait) hooks.showWait(shown);
    };
    const auto status = [&](const QString& text) {
        if (hooks.status) hooks.status->showStatus(text);
        letEventsThrough();
    };

    // Room for the copy is measured before anything changes, so a refusal leaves the database
    // open and as it was.
    const qint32 freeBytes = hooks.freeDiskSpace ? hooks.freeDiskSpace(programFolder) : FreeDiskSpace(programFolder);
    if (!RoomForCopy(path, programFolder, freeBytes, CR)) return false;

    basErrors::ErrorExit exit(kSource);
    try {
        for (const char* sql : kOrphanDeletes) exit.step([&] { s.gDB->execute(QString::fromLatin1(sql)); });
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
        return false;
    }
    reached(RepairStep::OrphansDeleted);

    if (hooks.setBusy) hooks.setBusy(true);
    sessions::DatabaseFileWork closed(s, hooks.database);
    reached(RepairStep::Closed);
    wait(true);

    // The file is repaired and compacted into the scratch copy; on any failure the original stays.
    const QString scratch = RepairScratchPath();
    bool rebuilt = false;
    int lastNumber = -1;
    for (;;) {
        try {
            rebuildFile(path, scratch, hooks.reached, status);
            rebuilt = true;
            break;
        } catch (const std::exception& e) {
            const Error error = basErrors::toError(e);
            const int answer = basErrors::HandleAtExit(kSource, error, error.number() == lastNumber);
            lastNumber = error.number();
            if (answer != basErrors::Retry) break;
        }
    }
    if (!rebuilt) {
        status(QStringLiteral("Opening Files..."));
        closed.reopen();
        wait(false);
        if (hooks.setBusy) hooks.setBusy(false);
        return false;
    }
    reached(RepairStep::Replaced);

    basSetup::RebuildReportsDB(s);
    status(QStringLiteral("Opening Files..."));
    if (!closed.reopen()) {
        wait(false);
        if (hooks.setBusy) hooks.setBusy(false);
        return false;
    }
    reached(RepairStep::Reopened);

    status(QStringLiteral("Compacting Workout Notes..."));
    basErrors::guarded(kSource, [&s] { return basDKUtil::CompactNotesFile(true, *s.gDB, s); }, [] { return false; });

    status(QStringLiteral("Reranking Individual Results..."));
    results::AddRank(*s.gDB, s.gUseLeadOff, hooks.SSPProgress);
    reached(RepairStep::Ranked);
    wait(false);
    if (hooks.setBusy) hooks.setBusy(false);

    MsgBox(QStringLiteral("Database Optimization Completed."), mb::OKOnly);
    return true;
}

bool RepairDatabaseFile(const QString& path) {
    const QString scratch = RepairScratchPath();
    try {
        if (DatabaseFileChecksOut(path)) return true;
        RemoveFileQuietly(scratch);
        salvage(path, scratch);
        prove(scratch);
        ReplaceWithCopy(scratch, path);
        return true;
    } catch (const std::exception&) {
        RemoveFileQuietly(scratch);
        return false;
    }
}

bool RoomForCopy(const QString& path, const QString& folder, qint32 freeBytes, const QString& lineBreak,
                 const QString& title) {
    const double freeKb = vb::roundHalfEven(double(freeBytes) / 1024.0);
    const double sizeKb = vb::roundHalfEven(double(QFileInfo(path).size()) / 1024.0);
    if (freeKb - sizeKb >= 1000) return true;
    MsgBox(QStringLiteral("There are ") + vb::Format(freeKb, QStringLiteral("#,##0")) +
               QStringLiteral(" Kbytes of disk space left on ") + QStorageInfo(folder).rootPath() + lineBreak +
               lineBreak + QStringLiteral("This operation will need at least ") +
               vb::Format(sizeKb, QStringLiteral("#,##0")) + QStringLiteral(" Kbytes for temporary files.") +
               lineBreak + lineBreak +
               QStringLiteral("There is not enough extra disk space available to optimize/repair this database."),
           mb::OKOnly, title);
    return false;
}

void RemoveFileQuietly(const QString& path) {
    if (QFileInfo(path).isFile()) QFile::remove(path);
}

bool DatabaseFileChecksOut(const QString& path, QString* report) {
    std::shared_ptr<db::Database> database = db::Database::open(path, db::OpenMode::Exclusive);
    const bool ok = database->integrityCheck(report);
    database->close();
    return ok;
}

void ReplaceWithCopy(const QString& copy, const QString& target) {
    syncPath(copy, O_RDWR);
    namespace fs = std::filesystem;
    const fs::path from(QFile::encodeName(copy).toStdString());
    const fs::path to(QFile::encodeName(target).toStdString());
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        // Across file systems the copy is first written beside target and renamed there.
        QFile in(copy);
        QSaveFile out(target);
        bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
        while (ok && !in.atEnd()) {
            const QByteArray block = in.read(1 << 20);
            ok = !block.isEmpty() && out.write(block) == block.size();
        }
        if (!ok) out.cancelWriting();
        ec = ok && out.commit() ? std::error_code() : std::make_error_code(std::errc::io_error);
        if (!ec) QFile::remove(copy);
    }
    if (ec) throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

} // namespace kvr::services
