/*
 * Keeps a rotating set of numbered ZIP archives beside a database. To choose a path, it lists the
 * matching files of the folder in a small table and sorts that by number or by file time. The
 * backup clears the leftovers of interrupted writes, takes the chosen path, fills a ZIP writer and
 * shows a message if writing fails. Nothing is remembered between calls, so the names and
 * modification times of the files are the whole state of the rotation.
 */
#include "core/backup/SilentArchive.h"

#include "core/app/AppPaths.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "platform/archive/ZipWriter.h"
#include "platform/grid/XArraySort.h"
#include "platform/prompt/Prompt.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kvr::backup {

namespace {

// "KVRE" and the longest text make 4 + 150 = 154 characters, so a comment of 160 ends with at
// least six blanks.
constexpr int kCommentLength = 160;
constexpr int kCommentTextLength = 150;
constexpr int kMaxArchives = 5;

struct ArchiveNaming {
    QString folder;   // the database's folder
    QString baseName; // the database file's name without extension
    QString prefix;   // folder + "/KVR-EArchive-" + baseName + "-0"
};

ArchiveNaming namingFor(const QString& databasePath) {
    const QFileInfo info(databasePath);
    ArchiveNaming n;
    n.folder = info.absolutePath();
    // Only the last extension is dropped: "Club.2.mdb" gives "Club.2", so it does not share
    // archives with "Club.mdb".
    n.baseName = info.completeBaseName();
    // A folder at the root ends with its separator already.
    const QString separator = n.folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    // The zero is part of the prefix and callers add just the digit: /data/Club.mdb leads to
    // /data/KVR-EArchive-Club-01.zip.
    n.prefix = n.folder + separator + QStringLiteral("KVR-EArchive-") + n.baseName + QStringLiteral("-0");
    return n;
}

// The working table of the archives found: column 0 the file name, column 1 the two characters
// before ".zip", column 2 the file's date and time as "yyyyMMddHHmmss".
XArray archivesFound(const ArchiveNaming& n) {
    const QString stem = QFileInfo(n.prefix).fileName();
    QList<QFileInfo> found;
    for (const QFileInfo& fi : QDir(n.folder).entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = fi.fileName();
        // The length test keeps the stem and ".zip" from overlapping in a short name.
        if (name.size() >= stem.size() + 4 && name.startsWith(stem, Qt::CaseInsensitive) &&
            name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
            found << fi;
    }
    XArray table;
    if (found.isEmpty()) return table;
    // Rows count from 1 while the list counts from 0, hence the row - 1 below. With nothing found
    // the table stays without rows, which SilentArchivePath reads as a count of 0.
    table.redim(1, int(found.size()), 0, 2);
    for (int row = 1; row <= int(found.size()); ++row) {
        const QFileInfo& fi = found[row - 1];
        const QString name = fi.fileName();
        table.setValue(row, 0, name);
        // The last six characters of "KVR-EArchive-Club-03.zip" are "03.zip", so this takes "03",
        // which numberIn turns into 3.
        table.setValue(row, 1, name.mid(name.size() - 6, 2));
        // Fixed width with the year first makes the order of the texts the order of the times.
        table.setValue(row, 2, fi.lastModified().toString(QStringLiteral("yyyyMMddHHmmss")));
    }
    return table;
}

int numberIn(const XArray& table, int row) { return int(vb::Val(table.value(row, 1).toString())); }

} // namespace

// Tries a real write and sync in the folder instead of reading permission bits, so the answer is
// the one the system gives to an actual file.
QString FolderWriteError(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
    QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".kvr-write-test-XXXXXX")));
    const int fd = ::mkstemp(probe.data());
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        // The error number is taken before close and unlink, since either call may change it.
        if (::write(fd, "x", 1) != 1 || ::fsync(fd) != 0) error = errno;
        ::close(fd);
        ::unlink(probe.constData());
    }
    if (error == 0 || error == ENOSPC || error == EDQUOT) return {};
    return QString::fromLocal8Bit(std::strerror(error));
}

void RemoveArchiveLeftovers(const QString& folder) {
    if (folder.isEmpty()) return;
    QDir dir(folder);
    // The archive writer's temporary file is the archive's name and six more characters.
    const QStringList patterns = {QStringLiteral("KVR-EBkup*.zip.??????"), QStringLiteral("KVR-EArchive-*.zip.??????"),
                                  QStringLiteral("KVR-EUP.zip.??????")};
    // Each pattern needs a dot and six characters after ".zip", so a finished archive does not
    // match.
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) dir.remove(name);
}

QString BackupZipComment(const QString& text) {
    QString comment = QStringLiteral("KVRE") + text.left(kCommentTextLength);
    return comment.leftJustified(kCommentLength, QLatin1Char(' '));
}

QString SilentArchivePath(const QString& databasePath) {
    const ArchiveNaming n = namingFor(databasePath);
    XArray table = archivesFound(n);
    const int count = table.count(XArray::Rows);
    if (count == 0) return n.prefix + QStringLiteral("1.zip");
    XArraySort sorter;
    if (count >= kMaxArchives) {
        // The oldest archive is replaced; its number is reused as it stands.
        sorter.Sort(table, 2);
        return n.prefix + QString::number(numberIn(table, 1)) + QStringLiteral(".zip");
    }
    sorter.Sort(table, 1);
    int number = 1;
    // With archives 01, 02 and 04 the search stops at 3. At most four rows get here, so one of the
    // five numbers is free and the loop ends at its break.
    for (; number <= kMaxArchives; ++number) {
        bool used = false;
        for (int row = 1; row <= count && !used; ++row) used = numberIn(table, row) == number;
        if (!used) break;
    }
    return n.prefix + QString::number(number) + QStringLiteral(".zip");
}

bool SilentBackup(const QString& databasePath, const archive::ProgressHandler& progress, const QString& notesFolder) {
    return basErrors::guarded(
        QStringLiteral("frmRestore.SilentBackup"),
        [&] {
            const ArchiveNaming n = namingFor(databasePath);
            // Runs before the new archive is written; later it could match and delete the
            // temporary file of this very write.
            RemoveArchiveLeftovers(n.folder);
            const QString archivePath = SilentArchivePath(databasePath);

            // The older archive of this name stays in place until the new one is complete: the
            // writer builds it in a temporary file and renames it over the old one.
            archive::ZipWriter writer(archivePath);
            writer.setComment(BackupZipComment(QStringLiteral("Silent Backup")));
            writer.setCompressionFactor(5);
            if (progress) writer.setProgressHandler(progress);
            writer.addFile(databasePath);
            writer.addFile(AppPaths::programFile(QStringLiteral("KVRError.Log")));
            const QString notes = QDir(notesFolder.isEmpty() ? n.folder : notesFolder).filePath(n.baseName);
            // For Club.mdb these are Club-DKNotes.txt and Club-DKmodelNotes.txt.
            writer.addFile(notes + QStringLiteral("-DKNotes.txt"));
            writer.addFile(notes + QStringLiteral("-DKmodelNotes.txt"));
            const archive::ArchiveResult result = writer.write();
            if (!result.ok()) {
                MsgBox(QStringLiteral("There was an error creating silent backup file.  Error: ") + result.text,
                       mb::OKOnly);
                return false;
            }
            return true;
        },
        [] { return false; });
}

} // namespace kvr::backup
