#include "core/services/Repair.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/app/StatusTarget.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/results/Ranking.h"
#include "core/backup/SafeFiles.h"
#include "core/schema/ReportTables.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/db/Database.h"
#include "platform/db/Salvage.h"
#include "platform/prompt/Prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>

namespace kvr::services {

namespace {

const QString kSource = QStringLiteral("basUtil.RepairDB");
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");
const QString kCompleted = QStringLiteral("Database Optimization Completed.");
// The database engine's "Not enough space on disk."
constexpr int kEngineDiskFull = 3026;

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

// Runs the statements that remove what belongs to missing swimmers on database. A damaged file may
// refuse them where they meet a page that cannot be read: true then, and the copy made from what
// can be read has them run again.
bool deleteOrphans(db::Database& database, basErrors::ErrorExit* exit) {
    bool damaged = false;
    for (const char* sql : kOrphanDeletes) {
        const auto run = [&] {
            try {
                database.execute(QString::fromLatin1(sql));
            } catch (const Error& e) {
                if (e.number() != err::UnrecognisedDatabase) throw;
                damaged = true;
            }
        };
        if (exit)
            exit->step(run);
        else
            run();
    }
    return damaged;
}

// A name beside path for the damaged original: "Family (damaged).mdb", then "(damaged 2)" and so on.
QString keptName(const QString& path) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString name = stem + (n == 1 ? QStringLiteral(" (damaged)") : QStringLiteral(" (damaged %1)").arg(n)) +
                             suffix;
        if (!QFileInfo::exists(name)) return name;
    }
}

Error diskFull(const QString& folder) {
    return Error(err::DiskFull,
                 QStringLiteral("The disk that holds the folder ") + folder +
                     QStringLiteral(" is full: there is no room left there for the copy of the database."));
}

[[noreturn]] void failFileAccess(const QString& path, int error) {
    if (error == ENOSPC || error == EDQUOT) throw diskFull(QFileInfo(path).absolutePath());
    throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + path + QStringLiteral(" (") +
                                         QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(")"));
}

// Copies from to target through the shared whole-file copy (flushed, then renamed into place); a full
// disk is named as such.
void copyInto(const QString& from, const QString& target) {
    QString why;
    int error = 0;
    if (backup::copyWhole(from, target, &why, &error)) return;
    if (error == ENOSPC || error == EDQUOT) throw diskFull(QFileInfo(target).absolutePath());
    throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + why);
}

// Keeps the damaged original beside path under a new name (the same file where the file system
// allows a second name for it, else a copy) and returns that name.
QString keepOriginal(const QString& path) {
    const QString kept = keptName(path);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0) copyInto(path, kept);
    syncPath(QFileInfo(kept).absolutePath(), O_RDONLY | O_DIRECTORY);
    return kept;
}

// What a repair of a closed file did.
struct Rebuilt {
    bool damaged = false;     // the file was damaged and has been rebuilt from what could be read
    db::SalvageReport losses; // what the rebuilt file lacks
    QString kept;             // where the damaged original is kept
};

// Writes the repaired and compacted copy of the closed file path to the scratch file, proves it
// and puts it in place of path; a damaged original is kept beside it. The original is untouched
// until the rename; on an error the scratch file is removed and the error thrown (a full disk as
// such). damaged: the file is known to be damaged; orphansLeft: the orphan deletes could not all
// run on the file, so they run on the copy.
Rebuilt rebuildFile(const QString& path, const QString& scratch, bool damaged, bool orphansLeft,
                    const std::function<void(RepairStep)>& reached, const std::function<void(const QString&)>& status) {
    Rebuilt rebuilt;
    try {
        if (status) status(QStringLiteral("Repairing Database..."));
        rebuilt.damaged = damaged || orphansLeft || !DatabaseFileChecksOut(path);
        // A copy left by an interrupted run goes first.
        RemoveFileQuietly(scratch);
        if (status) status(QStringLiteral("Compacting Database..."));
        if (!rebuilt.damaged) {
            try {
                db::Database::compact(path, scratch);
            } catch (const Error& e) {
                // A damage the check did not see: what can be read is copied instead.
                if (e.number() != err::UnrecognisedDatabase) throw;
                rebuilt.damaged = true;
                RemoveFileQuietly(scratch);
            }
        }
        if (rebuilt.damaged) {
            rebuilt.losses = db::salvage(path, scratch);
            if (orphansLeft) {
                std::shared_ptr<db::Database> copy = db::Database::open(scratch, db::OpenMode::Exclusive);
                deleteOrphans(*copy, nullptr);
                copy->close();
            }
        }
        prove(scratch);
        if (reached) reached(RepairStep::CopyWritten);
        if (rebuilt.damaged) rebuilt.kept = keepOriginal(path);
        ReplaceWithCopy(scratch, path);
    } catch (const Error& e) {
        RemoveFileQuietly(scratch);
        if (!rebuilt.kept.isEmpty()) QFile::remove(rebuilt.kept);
        throw CopyError(e, QFileInfo(scratch).absolutePath());
    } catch (...) {
        RemoveFileQuietly(scratch);
        if (!rebuilt.kept.isEmpty()) QFile::remove(rebuilt.kept);
        throw;
    }
    return rebuilt;
}

QString rowCount(qint64 n) { return n == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(n); }

// One line of the repair's report: what of a table is not in the repaired file.
QString lossLine(const db::TableLoss& loss) {
    QStringList parts;
    if (loss.wholeTable) parts << QStringLiteral("the whole table, which could not be read");
    if (loss.uncounted)
        parts << (loss.unread > 0 ? QStringLiteral("at least ") + rowCount(loss.unread) : QStringLiteral("rows")) +
                     QStringLiteral(" that could not be read (how many is not known)");
    else if (loss.unread > 0)
        parts << rowCount(loss.unread) + QStringLiteral(" that could not be read");
    if (loss.refused > 0)
        parts << rowCount(loss.refused) + QStringLiteral(" whose values the repaired database refuses (") +
                     loss.refusal + QLatin1Char(')');
    if (loss.orphaned > 0)
        parts << rowCount(loss.orphaned) + QStringLiteral(" that belonged to rows of ") + loss.parentTable +
                     QStringLiteral(" that could not be read");
    return loss.table + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

// The repair's last message after a damaged file was rebuilt: what the repaired file lacks, table
// by table (the completion text, done, when nothing), and where the damaged original is kept.
QString salvageText(const Rebuilt& rebuilt, const QString& lineBreak, const QString& done = kCompleted) {
    QString text;
    if (rebuilt.losses.isEmpty()) {
        text = done;
    } else {
        text = QStringLiteral("The database was repaired, but not all of it could be read. "
                              "These rows are not in the repaired database:");
        for (const db::TableLoss& loss : rebuilt.losses) text += lineBreak + lossLine(loss);
    }
    return text + lineBreak + lineBreak + QStringLiteral("The damaged original is kept as ") + rebuilt.kept +
           QLatin1Char('.');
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

    // A file or folder that cannot be written, and room for the copy, are found before anything
    // changes, so a refusal leaves the database open and as it was.
    QString refusal = sessions::DatabaseWriteRefusal(path);
    if (refusal.isEmpty()) refusal = ProgramFolderWriteRefusal(programFolder);
    if (!refusal.isEmpty()) {
        MsgBox(refusal + CR + CR +
                   QStringLiteral("The database cannot be repaired or compacted. Nothing has been changed."),
               mb::OKOnly + mb::Exclamation);
        return false;
    }
    const qint32 freeBytes = hooks.freeDiskSpace ? hooks.freeDiskSpace(programFolder) : FreeDiskSpace(programFolder);
    if (!RoomForCopy(path, programFolder, freeBytes, CR)) return false;

    basErrors::ErrorExit exit(kSource);
    bool orphansLeft = false;
    try {
        orphansLeft = deleteOrphans(*s.gDB, &exit);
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
    std::optional<Rebuilt> rebuilt;
    int lastNumber = -1;
    for (;;) {
        try {
            rebuilt = rebuildFile(path, scratch, false, orphansLeft, hooks.reached, status);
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
        // The repaired file could not be opened: what it lacks, and where the original is, are still told.
        if (rebuilt->damaged) MsgBox(salvageText(*rebuilt, CR), mb::OKOnly + mb::Exclamation);
        return false;
    }
    reached(RepairStep::Reopened);

    status(QStringLiteral("Compacting Workout Notes..."));
    QString notesFailure;
    const bool notesCompacted = basErrors::guarded(
        kSource, [&] { return basDKUtil::CompactNotesFile(true, *s.gDB, s, &notesFailure); }, [] { return false; });
    // Completion is said only when the workout notes were compacted too.
    const QString done = notesCompacted ? kCompleted : basDKUtil::NotesNotCompactedText(notesFailure, CR);

    status(QStringLiteral("Reranking Individual Results..."));
    results::AddRank(*s.gDB, s.gUseLeadOff, hooks.SSPProgress);
    reached(RepairStep::Ranked);
    wait(false);
    if (hooks.setBusy) hooks.setBusy(false);

    if (rebuilt->damaged)
        MsgBox(salvageText(*rebuilt, CR, done),
               rebuilt->losses.isEmpty() && notesCompacted ? mb::OKOnly : mb::OKOnly + mb::Exclamation);
    else
        MsgBox(done, notesCompacted ? mb::OKOnly : mb::OKOnly + mb::Exclamation);
    return true;
}

bool RepairDatabaseFile(const QString& path) {
    const QString scratch = RepairScratchPath();
    std::optional<Rebuilt> rebuilt;
    try {
        if (DatabaseFileChecksOut(path)) return true;
        rebuilt = rebuildFile(path, scratch, true, false, {}, {});
    } catch (const std::exception&) {
        return false;
    }
    MsgBox(salvageText(*rebuilt, CRLF), rebuilt->losses.isEmpty() ? mb::OKOnly : mb::OKOnly + mb::Exclamation,
           kAppTitle);
    return true;
}

Error CopyError(const Error& error, const QString& folder) {
    return error.number() == kEngineDiskFull ? diskFull(folder) : error;
}

QString ProgramFolderWriteRefusal(const QString& folder) {
    const QString why = AppPaths::writeRefusal(folder);
    if (why.isEmpty()) return {};
    return QStringLiteral("The program folder ") + folder +
           QStringLiteral(", where the repaired copy is made, cannot be written (") + why + QStringLiteral(").");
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
    const QByteArray from = QFile::encodeName(copy);
    const QByteArray to = QFile::encodeName(target);
    if (::rename(from.constData(), to.constData()) != 0) {
        if (errno != EXDEV) failFileAccess(target, errno);
        // Across file systems the copy is first written beside target and renamed there.
        copyInto(copy, target);
        QFile::remove(copy);
    }
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

} // namespace kvr::services
