#include "core/services/RestoreArchive.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/schema/Upgrade.h"
#include "core/backup/SilentArchive.h"
#include "core/backup/SafeFiles.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "platform/archive/ArchiveNames.h"
#include "platform/archive/ZipReader.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvr::backup {

namespace {

const QString CR = QStringLiteral("\r");
const QString kCanceled = QStringLiteral("Restore Canceled.");
const QStringList kNotesSuffixes = {QStringLiteral("-DKNotes.txt"), QStringLiteral("-DKmodelNotes.txt")};

// A database name the restore may write under: not blank, at most 20 characters, none of the
// characters a name may not hold, and no wildcard.
bool usableName(const QString& name) {
    if (name.trimmed().isEmpty() || name.size() > 20 || name.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : name)
        if (QStringLiteral("\"'/\\:|*?").contains(c) || c.unicode() < 32) return false;
    return true;
}

QString withoutExtension(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString extensionOf(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// Deletes the files of folder (the restore's work folder).
void emptyFolder(const QString& folder) {
    QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) dir.remove(file);
}

bool samePath(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// What stands in the way of using the database extracted at path, in words; empty when it opens, passes
// the engine's quick check and is of a version this program knows.
QString carriedDatabaseProblem(const QString& path) {
    try {
        std::shared_ptr<db::Database> database = db::Database::open(path, db::OpenMode::Shared);
        QString problem;
        const QString check = database->scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (check != QLatin1String("ok"))
            problem = QStringLiteral("it is damaged (the database engine's check says: %1).").arg(check);
        else if (const QString newer = basSetup::NewerDbVersion(*database); !newer.isEmpty())
            problem = QStringLiteral("it is version ") + newer +
                      QStringLiteral(", made by a newer program; this program knows versions up to ") +
                      basSetup::kCurrentDbVersion + QLatin1Char('.');
        database->close();
        return problem;
    } catch (const std::exception& e) {
        return QStringLiteral("it cannot be opened (") + basErrors::toError(e).description() + QStringLiteral(").");
    }
}

} // namespace

std::optional<BackupDetails> GetZipComments(const QString& zipPath) {
    archive::ZipReader reader(zipPath);
    const QString comment = reader.open().ok() ? reader.comment() : QString();
    if (!comment.startsWith(QStringLiteral("KVR"))) {
        MsgBox(QStringLiteral("This is not a KVR-E backup."), mb::OKOnly);
        return std::nullopt;
    }
    BackupDetails d;
    d.created = QFileInfo(zipPath).lastModified();
    d.count = reader.count();
    if (d.count > 0) d.comment = comment.mid(4, 150);
    for (const archive::ArchiveEntry& e : reader.entries()) {
        if (e.isFolder || e.isSymLink || !e.name.endsWith(QStringLiteral("MDB"), Qt::CaseInsensitive)) continue;
        // The member's bare name becomes a file name here: it must be one the restore can write.
        const QString bare = archive::extractionPath(e.name, false);
        const QString archived = bare.section(QLatin1Char('.'), 0, 0);
        if (bare.isEmpty() || !usableName(archived)) break;
        d.memberName = bare;
        d.memberSize = e.size;
        d.archivedName = archived;
        return d;
    }
    MsgBox(QStringLiteral("Not a valid KVR-E backup."), mb::OKOnly);
    return std::nullopt;
}

QString MegabytesText(qint64 bytes) {
    // "###.##": no leading zero, the point always, trailing zeros of the decimals dropped.
    QString text = QString::number(double(bytes) / 1000000.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
    return text;
}

QString ShortenText(const QString& text, int keepWhole, int tail) {
    if (text.size() <= keepWhole) return text;
    return text.left(3) + QStringLiteral("...") + text.right(tail);
}

QString ArchiveFolder(const QString& zipPath) {
    const QString folder = QFileInfo(zipPath).absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool LandsOnOpenDatabase(const Session& s, const QString& path) { return samePath(path, s.gDBPath); }

QString RestoreTargetPath(const Session& s, const RestorePlan& plan) {
    if (plan.option == RestoreOption::ReplaceOpen) return s.gDBPath;
    QString folder =
        plan.option == RestoreOption::ToArchiveFolder ? ArchiveFolder(plan.zipPath) : plan.selectedFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString target = folder + plan.restoreName + extensionOf(plan.memberName);
    return LandsOnOpenDatabase(s, target) ? s.gDBPath : target;
}

bool RestoreRVDatabase(Workspace& workspace, const RestorePlan& plan, const archive::ProgressHandler& progress,
                       const archive::ExtractLimits& limits) {
    Session& s = workspace.session();
    const QString openPath = s.gDBPath;
    const QString member = archive::extractionPath(plan.memberName, false);
    if (member.isEmpty() || member != plan.memberName || !usableName(plan.restoreName) ||
        (plan.option == RestoreOption::ReplaceOpen && openPath.isEmpty())) {
        MsgBox(QStringLiteral("Not a valid KVR-E backup."), mb::OKOnly);
        return false;
    }
    const QString target = RestoreTargetPath(s, plan);
    const bool replacesOpen = plan.option == RestoreOption::ReplaceOpen || LandsOnOpenDatabase(s, target);
    // The open database's notes are where the planner reads them (its data folder, as a backup
    // takes them); another database's are beside it, the data folder it opens with.
    const QString notesFolder = replacesOpen ? basDKUtil::files::dataFolder(s) : QFileInfo(target).absolutePath();

    if (workspace.isOpen()) workspace.closeDatabase();

    // Everything is extracted and checked in the work folder before anything is replaced. However
    // the restore ends, no copy of the database or its notes stays there (one left by a restore
    // that was killed goes when the next restore empties the folder).
    const QString work = sessions::WorkFolder(sessions::kTempFolder + QStringLiteral("/restore"), true);
    struct EmptiedAtEnd {
        QString folder;
        ~EmptiedAtEnd() {
            if (!folder.isEmpty()) emptyFolder(folder);
        }
    } emptied{work};
    archive::ArchiveResult extracted = archive::ArchiveResult::failure(
        archive::code::WriteFailed,
        QStringLiteral("The work folder %1/restore cannot be made.").arg(sessions::kTempFolder));
    if (!work.isEmpty()) {
        archive::ZipReader reader(plan.zipPath);
        if (progress) reader.setProgressHandler(progress);
        reader.setLimits(limits);
        const QString base = withoutExtension(member);
        extracted = reader.extract(work, {member, base + kNotesSuffixes[0], base + kNotesSuffixes[1]});
        if (extracted.ok() && !looksLikeDatabase(QDir(work).filePath(member))) {
            extracted.code = archive::code::BadArchive;
            extracted.text = member + QStringLiteral(" in the archive is not a KVR-E database.");
        }
    }
    if (!extracted.ok()) {
        MsgBox(QStringLiteral("There was an error extracting the backup file.  Error: ") + extracted.text, mb::OKOnly);
        return false;
    }
    // A database that this program could not open, or that is damaged, replaces nothing.
    if (const QString problem = carriedDatabaseProblem(QDir(work).filePath(member)); !problem.isEmpty()) {
        MsgBox(QStringLiteral("The database ") + member + QStringLiteral(" in the backup was not restored: ") +
                   problem + CR + CR + QStringLiteral("Nothing has been replaced."),
               mb::OKOnly + mb::Exclamation);
        return false;
    }

    if (plan.option == RestoreOption::ReplaceOpen) {
        if (MsgBox(QStringLiteral("Overwrite ") + openPath + QStringLiteral(" with ") + plan.restoreName +
                       QStringLiteral(" ?"),
                   mb::YesNo | mb::DefaultButton2) != MsgResult::Yes) {
            MsgBox(kCanceled, mb::OKOnly);
            return false;
        }
    } else if (QFileInfo::exists(target)) {
        if (MsgBox(QStringLiteral("Overwrite existing database: ") + target + QStringLiteral(" ?"),
                   mb::YesNo | mb::DefaultButton2) != MsgResult::Yes) {
            MsgBox(kCanceled, mb::OKOnly);
            return false;
        }
    }
    // The file about to be replaced is archived first; without that safety copy nothing is replaced.
    // Only then does the closing message say that the previous database was archived.
    bool archived = false;
    if (QFileInfo::exists(target)) {
        if (!SilentBackup(target, {}, notesFolder)) {
            MsgBox(kCanceled, mb::OKOnly);
            return false;
        }
        archived = true;
    }

    QString why;
    if (!replaceFileFrom(QDir(work).filePath(member), target, &why)) {
        MsgBox(QStringLiteral("There was an error restoring the database: ") + why + CR + kCanceled, mb::OKOnly);
        return false;
    }
    QFile::remove(QDir(work).filePath(member));

    // The target's notes files become those of the archive; without them in the archive there are none.
    const QString targetBase = QDir(notesFolder).filePath(QFileInfo(target).completeBaseName());
    const QString memberBase = withoutExtension(member);
    for (const QString& suffix : kNotesSuffixes) {
        const QString notes = targetBase + suffix;
        const QString restored = QDir(work).filePath(memberBase + suffix);
        if (QFileInfo::exists(restored)) {
            replaceFileFrom(restored, notes, nullptr);
            QFile::remove(restored);
        } else if (QFileInfo::exists(notes)) {
            QFile::remove(notes);
        }
    }

    MsgBox(archived ? QStringLiteral("Restore completed successfully and your previous database has been archived.")
                     : QStringLiteral("Restore completed successfully..."),
           mb::OKOnly);
    workspace.nameClosedDatabase(plan.makeCurrent || replacesOpen ? target : openPath);
    return true;
}

} // namespace kvr::backup
