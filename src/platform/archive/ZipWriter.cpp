/*
 * Builds a ZIP archive through libzip from queued paths and wildcard patterns. The setters and add
 * methods only record settings and items; write() resolves the items against the disk into a plan
 * of unique entry names, then registers a callback source for each planned file. File contents are
 * read later, when zip_close pulls every source through fileSourceCallback. The callback shares a
 * WriteRun with write(), so progress, cancellation and the first unreadable file flow back and
 * decide which result code a failed close becomes.
 */
#include "platform/archive/ZipWriter.h"

#include "platform/archive/ArchiveNames.h"
#include "platform/archive/Libzip.h"
#include "platform/archive/ProgressTracker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <memory>
#include <vector>

namespace kvr::archive {

namespace {

struct PlannedFile {
    QString source;
    QString entry;
    qint64 size = 0;
    qint64 mtime = 0;
};

// What the sources report back to the write: the first file that could not be read.
struct WriteRun {
    const Libzip* z = nullptr;
    ProgressTracker* tracker = nullptr;
    QString unreadable;
};

// One file fed to the archive through a source callback, so that reading shows progress and
// can be stopped between blocks.
struct FileSource {
    PlannedFile file;
    WriteRun* run = nullptr;
    QFile handle;
    // Holds the last failure of this source until libzip asks for it with ZIP_SOURCE_ERROR; the
    // callback itself can only return -1.
    zip_error_t error;
};

// Answers libzip's commands for one file. Each failing branch stores its reason in src->error
// before returning -1, because libzip fetches the details in a separate call.
zip_int64_t fileSourceCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* src = static_cast<FileSource*>(userdata);
    const Libzip* z = src->run->z;
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        src->handle.setFileName(src->file.source);
        if (!src->handle.open(QIODevice::ReadOnly)) {
            // Only the first unreadable file is kept, since write() reports a single one.
            if (src->run->unreadable.isEmpty())
                src->run->unreadable = src->file.source + QStringLiteral(": ") + src->handle.errorString();
            z->zip_error_set(&src->error, ZIP_ER_OPEN, 0);
            return -1;
        }
        src->run->tracker->beginItem(src->file.entry, src->file.size);
        if (src->run->tracker->cancelled()) {
            z->zip_error_set(&src->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        // A read may return less than was asked for, so capping a block at 1 GiB loses nothing:
        // libzip asks again until it gets 0.
        const qint64 n = src->handle.read(static_cast<char*>(data), qint64(qMin<zip_uint64_t>(len, 1u << 30)));
        if (n < 0) {
            if (src->run->unreadable.isEmpty())
                src->run->unreadable = src->file.source + QStringLiteral(": ") + src->handle.errorString();
            z->zip_error_set(&src->error, ZIP_ER_READ, 0);
            return -1;
        }
        if (n == 0)
            src->run->tracker->endItem();
        else
            src->run->tracker->advance(n);
        // Checked after the end-of-file read too, so a cancel during the last block still stops
        // the write.
        if (src->run->tracker->cancelled()) {
            z->zip_error_set(&src->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        src->handle.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        if (len < sizeof(zip_stat_t)) {
            z->zip_error_set(&src->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* st = static_cast<zip_stat_t*>(data);
        z->zip_stat_init(st);
        // Size and time come from the plan, and the valid flags tell libzip which fields are
        // filled in.
        st->size = zip_uint64_t(src->file.size);
        st->mtime = time_t(src->file.mtime);
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return z->zip_error_to_data(&src->error, data, len);
    case ZIP_SOURCE_FREE:
        return 0; // the write owns the source state
    case ZIP_SOURCE_SUPPORTS:
        // The list of commands is variadic and ends at -1.
        return z->zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        z->zip_error_set(&src->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The entry name of a file added with its folders: no leading "/", no "." or ".." parts.
QString entryWithFolders(const QString& path) {
    QStringList kept;
    // cleanPath resolves inner ".." parts but keeps leading ones of a relative path, hence the
    // filter: "../x/./a.txt" becomes "../x/a.txt" and then "x/a.txt".
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part != QLatin1String(".") && part != QLatin1String("..")) kept << part;
    return kept.join(QLatin1Char('/'));
}

// The existing regular files a path or pattern names. A plain path that does not exist as given
// is looked up in its folder without regard to letter case.
QList<QFileInfo> resolve(const QString& pathOrPattern, bool isPattern) {
    if (pathOrPattern.isEmpty()) return {};
    const QFileInfo given(pathOrPattern);
    if (!isPattern && given.isFile()) return {given};
    // For a bare file name path() is ".", so the current directory is searched.
    const QDir folder(given.path());
    if (!folder.exists()) return {};
    QList<QFileInfo> found;
    const QString name = given.fileName();
    // Sorting by name fixes the order of pattern matches, which matters because write() keeps the
    // first file under each entry name.
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (isPattern ? wildcardMatch(name, fi.fileName())
                      : fi.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            found << fi;
            if (!isPattern) break;
        }
    }
    return found;
}

} // namespace

ZipWriter::ZipWriter(const QString& archivePath) : m_archivePath(archivePath) {}

void ZipWriter::setComment(const QString& comment) { m_comment = comment; }
// Out-of-range factors are clamped: 12 becomes 9 and -1 becomes 0, which means stored.
void ZipWriter::setCompressionFactor(int factor) { m_compressionFactor = qBound(0, factor, 9); }
void ZipWriter::setDirectoryEntries(bool on) { m_directoryEntries = on; }
void ZipWriter::setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

void ZipWriter::addFile(const QString& sourcePath, const QString& entryName) {
    // The item is never a pattern, so a "*" in sourcePath is taken literally.
    m_items.append({sourcePath, entryName, false, false});
}

void ZipWriter::addItem(const QString& pathOrPattern, bool withFolderNames) {
    // Only the last part of the path is tested for wildcards; one in a folder name is taken
    // literally.
    m_items.append({pathOrPattern, QString(), hasWildcards(QFileInfo(pathOrPattern).fileName()), withFolderNames});
}

ArchiveResult ZipWriter::write() {
    if (m_archivePath.isEmpty()) return ArchiveResult::failure(code::BadArguments, QStringLiteral("No archive path."));
    const QByteArray comment = m_comment.toUtf8();
    // The ZIP format keeps the comment length in 16 bits, and the limit counts UTF-8 bytes, not
    // characters: 40000 "é" take 80000 bytes and are refused. The cast to zip_uint16_t further
    // down relies on this check.
    if (comment.size() > 0xFFFF)
        return ArchiveResult::failure(code::BadArguments, QStringLiteral("The comment is too long."));

    // Decide the entries first, so that nothing is touched when no file exists.
    const QString selfPath = QFileInfo(m_archivePath).canonicalFilePath();
    std::vector<PlannedFile> plan;
    QSet<QString> names;
    qint64 totalBytes = 0;
    for (const Item& item : m_items) {
        for (const QFileInfo& fi : resolve(item.path, item.isPattern)) {
            // Canonical paths see through symbolic links. selfPath is empty when the archive does
            // not exist yet, and then there is nothing to exclude.
            if (!selfPath.isEmpty() && fi.canonicalFilePath() == selfPath) continue; // never the archive itself
            QString entry = !item.entryName.isEmpty()
                ? entryWithFolders(normalizedEntryName(item.entryName))
                : (item.withFolderNames ? entryWithFolders(fi.absoluteFilePath()) : fi.fileName());
            // Names are compared with letter case, so "a.txt" and "A.txt" are both kept. Skipped
            // files never reach totalBytes, which keeps the progress total equal to the plan.
            if (entry.isEmpty() || names.contains(entry)) continue;
            names.insert(entry);
            plan.push_back({fi.absoluteFilePath(), entry, fi.size(), fi.lastModified().toSecsSinceEpoch()});
            totalBytes += fi.size();
        }
    }
    if (plan.empty()) return ArchiveResult::failure(code::NothingToDo, m_archivePath);

    QString loadError;
    const Libzip* z = libzip(&loadError);
    if (!z) return ArchiveResult::failure(code::NoLibrary, loadError);
    int openError = 0;
    // ZIP_TRUNCATE makes libzip ignore the contents of an existing archive; the file on disk is
    // not replaced before zip_close.
    zip_t* za = z->zip_open(QFile::encodeName(m_archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!za)
        return ArchiveResult::failure(code::CannotCreate, m_archivePath + QStringLiteral(": ") + z->errorText(openError, errno));

    ProgressTracker tracker(m_progress, totalBytes, int(plan.size()));
    WriteRun run{z, &tracker, QString()};
    // libzip holds raw pointers to these objects until the archive is closed or discarded. The
    // unique_ptr keeps each address fixed while the vector grows.
    std::vector<std::unique_ptr<FileSource>> sources;
    // Discarding frees the handle and the sources attached to it without writing anything. It runs
    // before the caller's locals are destroyed, so a FileSource not yet in the vector is still
    // alive.
    auto fail = [&](int c, const QString& detail) {
        z->zip_discard(za);
        return ArchiveResult::failure(c, detail);
    };

    if (m_directoryEntries) {
        QSet<QString> folders;
        for (const PlannedFile& f : plan) {
            const QStringList parts = f.entry.split(QLatin1Char('/'));
            QString folder;
            // Stops before the last part, which is the file name: "a/b/c.txt" gives "a/" and
            // "a/b/", a bare name gives none.
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                folder += parts[i] + QLatin1Char('/');
                // zip_dir_add fails on a name that is already in the archive, so folders shared by
                // several files are added once.
                if (folders.contains(folder)) continue;
                folders.insert(folder);
                if (z->zip_dir_add(za, folder.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
                    return fail(code::WriteFailed, QString::fromUtf8(z->zip_strerror(za)));
            }
        }
    }

    for (const PlannedFile& f : plan) {
        auto src = std::make_unique<FileSource>();
        src->file = f;
        src->run = &run;
        z->zip_error_init(&src->error);
        zip_source_t* zs = z->zip_source_function(za, fileSourceCallback, src.get());
        if (!zs) return fail(code::WriteFailed, QString::fromUtf8(z->zip_strerror(za)));
        const zip_int64_t index = z->zip_file_add(za, f.entry.toUtf8().constData(), zs, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // zip_file_add takes over the source only on success; after a failure it must be freed
            // here.
            z->zip_source_free(zs);
            return fail(code::WriteFailed, f.entry + QStringLiteral(": ") + QString::fromUtf8(z->zip_strerror(za)));
        }
        // Factor 0 needs its own method, because libzip reads deflate level 0 as the default
        // level, not as no compression.
        if (m_compressionFactor == 0)
            z->zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            z->zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(m_compressionFactor));
        sources.push_back(std::move(src));
    }
    if (z->zip_set_archive_comment(za, comment.isEmpty() ? nullptr : comment.constData(), zip_uint16_t(comment.size())) < 0)
        return fail(code::BadArguments, QString::fromUtf8(z->zip_strerror(za)));

    // libzip writes into a temporary file beside the archive and renames it over the archive only
    // when every entry is written; on failure the temporary file is removed.
    if (z->zip_close(za) < 0) {
        // A failed zip_close leaves the handle valid, so the error is copied out here before
        // fail() discards it.
        zip_error_t* e = z->zip_get_error(za);
        const int zipError = z->zip_error_code_zip(e);
        const int systemError = z->zip_error_code_system(e);
        const QString detail = m_archivePath + QStringLiteral(": ") + QString::fromUtf8(z->zip_error_strerror(e));
        int c = code::WriteFailed;
        QString text = detail;
        // The order matters: a cancel or an unreadable file also surfaces as a zip_close error, so
        // these more exact causes are tested before libzip's own codes.
        if (tracker.cancelled()) {
            c = code::Cancelled;
            text = m_archivePath;
        } else if (!run.unreadable.isEmpty()) {
            c = code::ReadFailed;
            text = run.unreadable;
        } else if (systemError == ENOSPC && z->zip_error_system_type(e) == ZIP_ET_SYS) {
            c = code::DiskFull;
        } else if (zipError == ZIP_ER_TMPOPEN || zipError == ZIP_ER_RENAME) {
            c = code::CannotCreate;
        }
        return fail(c, text);
    }
    // A successful zip_close has already freed the handle, so nothing is discarded on this path.
    tracker.finish();
    return ArchiveResult::success();
}

} // namespace kvr::archive
