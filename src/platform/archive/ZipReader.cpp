#include "platform/archive/ZipReader.h"

#include "platform/archive/ArchiveNames.h"
#include "platform/archive/Libzip.h"
#include "platform/archive/ProgressTracker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kvr::archive {

namespace {

bool matchesAny(const QStringList& patterns, const QString& entryName) {
    const QString name = normalizedEntryName(entryName);
    const QString bare = name.section(QLatin1Char('/'), -1);
    for (const QString& raw : patterns) {
        const QString pattern = normalizedEntryName(raw);
        if (pattern.isEmpty()) continue;
        if (wildcardMatch(pattern, pattern.contains(QLatin1Char('/')) ? name : bare)) return true;
    }
    return false;
}

// True when a folder on the way from root to the relative path is an existing symbolic link,
// through which a file could be written outside root.
bool passesThroughLink(const QString& root, const QString& relative) {
    const QStringList parts = relative.split(QLatin1Char('/'));
    QString path = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        if (QFileInfo(path).isSymLink()) return true;
    }
    return false;
}

const QString kPartPrefix = QStringLiteral(".kvr-unzip-");
const QString kPartSuffix = QStringLiteral(".part");

// A new empty file with a free name in folder, created with the usual permissions.
int createTemporary(const QString& folder, QString& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + QLatin1Char('/') + kPartPrefix +
               QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')) + kPartSuffix;
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Removes the temporary files an extraction into folder left when it was killed.
void removeStaleParts(const QString& folder) {
    QDir dir(folder);
    for (const QString& name :
         dir.entryList({kPartPrefix + QLatin1Char('*') + kPartSuffix}, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

quint64 le(const QByteArray& b, qint64 at, int bytes) {
    quint64 v = 0;
    if (at < 0 || at + bytes > b.size()) return 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | quint8(b[qsizetype(at + i)]);
    return v;
}

// Where one member lies in the archive file: from its local header to the end of its data.
struct MemberSpan {
    quint64 start = 0, end = 0;
    QString name;
};

// At most this many directories that begin with libzip's first member are read whole: an archive
// has one end record, and a tail full of false ones must not make the check read the directory
// again and again.
constexpr int kMaxDirectoryReadings = 16;

// The members of the central directory that the end record at eocd in tail describes, walked over
// the directory's whole size whatever count the record states. Each member's raw name must be the
// one libzip lists at its place (names, in order); empty when the directory is not that one.
// readings counts the directories read whole.
std::optional<std::vector<MemberSpan>> directorySpans(QFile& f, const QByteArray& tail, qint64 eocd,
                                                      const QList<QByteArray>& names, int& readings) {
    const qint64 size = f.size();
    quint64 dirSize = le(tail, eocd + 12, 4), dirOffset = le(tail, eocd + 16, 4);
    // Zip64: the locator just before the end record gives the Zip64 end record, as libzip reads it.
    if (eocd >= 20 && le(tail, eocd - 20, 4) == 0x07064b50) {
        if (!f.seek(qint64(std::min<quint64>(le(tail, eocd - 12, 8), quint64(size))))) return std::nullopt;
        const QByteArray end64 = f.read(56);
        if (le(end64, 0, 4) != 0x06064b50) return std::nullopt;
        dirSize = le(end64, 40, 8);
        dirOffset = le(end64, 48, 8);
    }
    if (dirOffset > quint64(size) || dirSize > quint64(size) - dirOffset) return std::nullopt;
    // A directory that does not begin with libzip's first member is passed over without reading it
    // whole (an archive stored inside the archive has an end record of its own).
    if (!names.isEmpty()) {
        if (!f.seek(qint64(dirOffset))) return std::nullopt;
        const QByteArray head = f.read(qint64(std::min<quint64>(dirSize, 46 + quint64(names.first().size()))));
        if (le(head, 0, 4) != 0x02014b50 || qsizetype(le(head, 28, 2)) != names.first().size() || head.mid(46) != names.first())
            return std::nullopt;
    }
    if (++readings > kMaxDirectoryReadings) return std::nullopt;
    if (!f.seek(qint64(dirOffset))) return std::nullopt;
    const QByteArray dir = f.read(qint64(dirSize));
    if (dir.size() != qsizetype(dirSize)) return std::nullopt;
    std::vector<MemberSpan> spans;
    QHash<quint64, quint64> headers; // the local header's length at each offset read
    qint64 at = 0;
    while (at + 46 <= dir.size() && le(dir, at, 4) == 0x02014b50) {
        quint64 packed = le(dir, at + 20, 4), offset = le(dir, at + 42, 4);
        const quint64 unpacked = le(dir, at + 24, 4);
        const qint64 nameLength = qint64(le(dir, at + 28, 2)), extraLength = qint64(le(dir, at + 30, 2)),
                     commentLength = qint64(le(dir, at + 32, 2));
        if (at + 46 + nameLength + extraLength + commentLength > dir.size()) return std::nullopt;
        const QByteArray name = dir.mid(qsizetype(at + 46), qsizetype(nameLength));
        if (qsizetype(spans.size()) >= names.size() || name != names.at(qsizetype(spans.size()))) return std::nullopt;
        // Zip64 sizes and offset, in this order, for the fields that are full.
        for (qint64 e = at + 46 + nameLength; e + 4 <= at + 46 + nameLength + extraLength;) {
            const quint64 id = le(dir, e, 2), length = le(dir, e + 2, 2);
            if (id == 0x0001) {
                qint64 field = e + 4;
                if (unpacked == 0xffffffff) field += 8;
                if (packed == 0xffffffff) packed = le(dir, std::exchange(field, field + 8), 8);
                if (offset == 0xffffffff) offset = le(dir, field, 8);
            }
            e += 4 + qint64(length);
        }
        MemberSpan span;
        span.name = QString::fromUtf8(name);
        // An offset beyond the file is kept at its end: the sums below cannot overflow.
        span.start = std::min<quint64>(offset, quint64(size));
        auto header = headers.constFind(span.start);
        if (header == headers.constEnd()) {
            QByteArray local;
            if (span.start < quint64(size) && f.seek(qint64(span.start))) local = f.read(30);
            header = headers.insert(span.start,
                                    le(local, 0, 4) == 0x04034b50 ? 30 + le(local, 26, 2) + le(local, 28, 2) : 30);
        }
        span.end = span.start + *header + std::min<quint64>(packed, quint64(size));
        spans.push_back(span);
        at += 46 + nameLength + extraLength + commentLength;
    }
    if (qsizetype(spans.size()) != names.size()) return std::nullopt;
    return spans;
}

// Whether the members of an archive have bytes of their own, judged from the archive's central
// directory itself (not from the count its end record states).
struct SharedData {
    bool checked = false; // the directory libzip lists was found and walked
    QString members;      // two members whose bytes overlap (one member's data read again as another's)
};

// Every end record in the archive's tail whose directory holds the members libzip lists (names, in
// libzip's order) is walked; an overlap in any of them is reported.
SharedData sharedData(const QString& path, const QList<QByteArray>& names) {
    SharedData result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return result;
    const qint64 size = f.size();
    const qint64 tailSize = std::min<qint64>(size, 22 + 65535 + 20);
    if (!f.seek(size - tailSize)) return result;
    const QByteArray tail = f.read(tailSize);
    int readings = 0;
    for (qint64 i = tail.size() - 22; i >= 0; --i) {
        if (le(tail, i, 4) != 0x06054b50) continue;
        std::optional<std::vector<MemberSpan>> spans = directorySpans(f, tail, i, names, readings);
        if (readings > kMaxDirectoryReadings) return SharedData{};
        if (!spans) continue;
        result.checked = true;
        std::sort(spans->begin(), spans->end(), [](const MemberSpan& a, const MemberSpan& b) { return a.start < b.start; });
        for (size_t k = 1; k < spans->size(); ++k)
            if ((*spans)[k].start < (*spans)[k - 1].end) {
                result.members = (*spans)[k - 1].name + QStringLiteral(", ") + (*spans)[k].name;
                return result;
            }
    }
    return result;
}

qint64 systemFreeBytes(const QString& folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

} // namespace

QString sizeText(qint64 bytes) {
    if (bytes >= 1000000) return QString::number(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
    if (bytes >= 1000) return QString::number(bytes / 1000) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

ZipReader::ZipReader(const QString& archivePath) : m_path(archivePath) {}

ZipReader::~ZipReader() {
    if (m_zip) libzip()->zip_discard(m_zip);
}

void ZipReader::setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
void ZipReader::setLimits(const ExtractLimits& limits) { m_limits = limits; }

ArchiveResult ZipReader::open() {
    if (m_zip) return ArchiveResult::success();
    if (m_path.isEmpty()) return ArchiveResult::failure(code::BadArguments, QStringLiteral("No archive path."));
    const QFileInfo fi(m_path);
    if (!fi.exists()) return ArchiveResult::failure(code::ArchiveNotFound, m_path);
    if (!fi.isFile() || fi.size() == 0) return ArchiveResult::failure(code::BadArchive, m_path);

    QString loadError;
    const Libzip* z = libzip(&loadError);
    if (!z) return ArchiveResult::failure(code::NoLibrary, loadError);
    int error = 0;
    zip_t* za = z->zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY, &error);
    if (!za) {
        const QString detail = m_path + QStringLiteral(": ") + z->errorText(error);
        if (error == ZIP_ER_NOENT) return ArchiveResult::failure(code::ArchiveNotFound, detail);
        if (error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_SEEK || error == ZIP_ER_MEMORY)
            return ArchiveResult::failure(code::ReadFailed, detail);
        return ArchiveResult::failure(code::BadArchive, detail);
    }

    // Members that share their bytes would unpack one stream many times over. The check reads the
    // central directory libzip reads; an archive whose directory it cannot find is not opened.
    const zip_int64_t n = z->zip_get_num_entries(za, 0);
    QList<QByteArray> rawNames;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = z->zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        rawNames << QByteArray(raw ? raw : "");
    }
    const SharedData shared = sharedData(m_path, rawNames);
    if (!shared.checked || !shared.members.isEmpty()) {
        z->zip_discard(za);
        return ArchiveResult::failure(code::BadArchive,
                                      m_path + (shared.checked ? QStringLiteral(": its files share their packed data (") +
                                                                     shared.members + QStringLiteral(").")
                                                               : QStringLiteral(": its directory of files cannot be checked.")));
    }

    QList<ArchiveEntry> entries;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (z->zip_stat_index(za, zip_uint64_t(i), 0, &st) < 0) {
            const QString detail = m_path + QStringLiteral(": ") + QString::fromUtf8(z->zip_strerror(za));
            z->zip_discard(za);
            return ArchiveResult::failure(code::BadArchive, detail);
        }
        ArchiveEntry e;
        e.position = int(i) + 1;
        e.name = QString::fromUtf8(z->zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        // Sizes beyond any disk are kept as the largest number, never as negative ones.
        constexpr zip_uint64_t largest = zip_uint64_t(std::numeric_limits<qint64>::max());
        e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(std::min(st.size, largest)) : 0;
        e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(std::min(st.comp_size, largest)) : 0;
        if (st.valid & ZIP_STAT_MTIME) e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        e.isFolder = e.name.endsWith(QLatin1Char('/')) || e.name.endsWith(QLatin1Char('\\'));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (z->zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX)
            e.isSymLink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
        entries << e;
    }
    int length = 0;
    const char* comment = z->zip_get_archive_comment(za, &length, ZIP_FL_ENC_GUESS);
    m_comment = comment ? QString::fromUtf8(comment, length) : QString();
    m_entries = entries;
    m_zip = za;
    return ArchiveResult::success();
}

QString ZipReader::comment() {
    open();
    return m_comment;
}

int ZipReader::count() {
    open();
    return int(m_entries.size());
}

QList<ArchiveEntry> ZipReader::entries() {
    open();
    return m_entries;
}

ArchiveResult ZipReader::extract(const QString& folder, const QStringList& patterns, bool withFolderNames) {
    ArchiveResult opened = open();
    if (!opened.ok()) return opened;
    if (folder.isEmpty()) return ArchiveResult::failure(code::BadArguments, QStringLiteral("No destination folder."));
    if (!QDir().mkpath(folder)) return ArchiveResult::failure(code::WriteFailed, folder);
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QStringList wanted = patterns.isEmpty() ? QStringList{QStringLiteral("*.*")} : patterns;

    struct Job {
        ArchiveEntry entry;
        QString relative;
    };
    std::vector<Job> jobs;
    QStringList refused;
    int matched = 0;
    qint64 totalBytes = 0;
    for (const ArchiveEntry& e : m_entries) {
        if (e.isFolder || !matchesAny(wanted, e.name)) continue;
        ++matched;
        const QString relative = e.isSymLink ? QString() : extractionPath(e.name, withFolderNames);
        if (relative.isEmpty() || passesThroughLink(root, relative)) {
            refused << e.name;
            continue;
        }
        jobs.push_back({e, relative});
        totalBytes += e.size;
    }
    if (matched == 0) return ArchiveResult::failure(code::NoMatch, m_path);

    // The stated sizes are checked before anything is written.
    QList<ArchiveEntry> members;
    for (const Job& job : jobs) members << job.entry;
    qint64 budget = 0;
    ArchiveResult checked = checkLimits(members, root, budget);
    if (!checked.ok()) return checked;

    ProgressTracker tracker(m_progress, totalBytes, int(jobs.size()));
    QSet<QString> cleaned;
    // The files this extraction created; removed again when it fails or is cancelled.
    QStringList created;
    const auto failed = [&](const ArchiveResult& result) {
        for (const QString& file : created) QFile::remove(file);
        return result;
    };
    for (const Job& job : jobs) {
        const QString target = root + QLatin1Char('/') + job.relative;
        if (!QDir().mkpath(QFileInfo(target).path()))
            return failed(ArchiveResult::failure(code::WriteFailed, QFileInfo(target).path()));
        if (!cleaned.contains(QFileInfo(target).path())) {
            cleaned.insert(QFileInfo(target).path());
            removeStaleParts(QFileInfo(target).path());
        }
        const bool existed = QFileInfo::exists(target);
        ArchiveResult written = writeEntry(job.entry, target, tracker, budget);
        if (!written.ok()) return failed(written);
        if (!existed) created << target;
    }
    tracker.finish();

    if (!refused.isEmpty()) {
        ArchiveResult r = ArchiveResult::failure(code::EntriesRefused, refused.join(QStringLiteral(", ")));
        r.refused = refused;
        return r;
    }
    return ArchiveResult::success();
}

ArchiveResult ZipReader::checkLimits(const QList<ArchiveEntry>& members, const QString& folder, qint64& budget) const {
    qint64 total = 0;
    for (const ArchiveEntry& e : members) {
        if (e.size > m_limits.maxMemberBytes)
            return ArchiveResult::failure(code::TooLarge, QStringLiteral("%1 unpacks to %2, more than the %3 it may hold.")
                                                              .arg(e.name, sizeText(e.size), sizeText(m_limits.maxMemberBytes)));
        if (e.size > m_limits.ratioFromBytes && e.size / std::max<qint64>(e.compressedSize, 1) > m_limits.maxRatio)
            return ArchiveResult::failure(code::TooLarge, QStringLiteral("%1 unpacks to %2 from %3 (more than %4 times "
                                                                         "its packed size).")
                                                              .arg(e.name, sizeText(e.size), sizeText(e.compressedSize))
                                                              .arg(m_limits.maxRatio));
        if (e.size > m_limits.maxTotalBytes - total)
            return ArchiveResult::failure(code::TooLarge, QStringLiteral("Its files unpack to more than %1 together.")
                                                              .arg(sizeText(m_limits.maxTotalBytes)));
        total += e.size;
    }
    // The whole archive against its own size: many small members of packed zeros are no better than
    // one large one.
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 whole = 0;
    for (const ArchiveEntry& e : m_entries)
        if (!e.isFolder) whole = e.size > largest - whole ? largest : whole + e.size;
    const qint64 archiveSize = std::max<qint64>(QFileInfo(m_path).size(), 1);
    if (whole > m_limits.ratioFromBytes && whole / archiveSize > m_limits.maxRatio)
        return ArchiveResult::failure(code::TooLarge, QStringLiteral("Its files unpack to %1 from an archive of %2 (more than "
                                                                     "%3 times its size).")
                                                          .arg(sizeText(whole), sizeText(archiveSize))
                                                          .arg(m_limits.maxRatio));
    const qint64 free = m_limits.freeBytes ? m_limits.freeBytes(folder) : systemFreeBytes(folder);
    if (total > 0 && free >= 0 && total > free - m_limits.spareBytes)
        return ArchiveResult::failure(code::NoRoom, QStringLiteral("Its files unpack to %1, and %2 are free in %3.")
                                                        .arg(sizeText(total), sizeText(std::max<qint64>(free, 0)), folder));
    budget = free >= 0 ? std::min(m_limits.maxTotalBytes, free - m_limits.spareBytes) : m_limits.maxTotalBytes;
    return ArchiveResult::success();
}

ArchiveResult ZipReader::readMember(const QString& name, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    ArchiveResult opened = open();
    if (!opened.ok()) return opened;
    for (const ArchiveEntry& e : m_entries) {
        if (e.isFolder || e.isSymLink || normalizedEntryName(e.name).compare(name, Qt::CaseInsensitive) != 0) continue;
        if (e.size > maxBytes)
            return ArchiveResult::failure(code::TooLarge, QStringLiteral("%1 states %2, more than the %3 it may hold.")
                                                              .arg(e.name, sizeText(e.size), sizeText(maxBytes)));
        const Libzip* z = libzip();
        zip_file_t* zf = z->zip_fopen_index(m_zip, zip_uint64_t(e.position - 1), 0);
        if (!zf) return ArchiveResult::failure(code::BadArchive, e.name + QStringLiteral(": ") + QString::fromUtf8(z->zip_strerror(m_zip)));
        QByteArray data(qsizetype(e.size), Qt::Uninitialized);
        qint64 got = 0;
        for (;;) {
            char extra;
            // One byte beyond the stated size tells a member that unpacks to more than it states.
            const zip_int64_t n = got < e.size ? z->zip_fread(zf, data.data() + got, zip_uint64_t(e.size - got))
                                               : z->zip_fread(zf, &extra, 1);
            if (n < 0) {
                const QString detail = e.name + QStringLiteral(": ") + QString::fromUtf8(z->zip_file_strerror(zf));
                z->zip_fclose(zf);
                return ArchiveResult::failure(code::BadArchive, detail);
            }
            if (n == 0) break;
            if (got >= e.size) {
                z->zip_fclose(zf);
                return ArchiveResult::failure(code::BadArchive,
                                              e.name + QStringLiteral(" unpacks to more than the %1 the archive states.")
                                                           .arg(sizeText(e.size)));
            }
            got += n;
        }
        z->zip_fclose(zf);
        data.truncate(qsizetype(got));
        bytes = data;
        return ArchiveResult::success();
    }
    return ArchiveResult::failure(code::NoMatch, name);
}

ArchiveResult ZipReader::writeEntry(const ArchiveEntry& entry, const QString& target, ProgressTracker& tracker,
                                    qint64& budget) {
    QString temporary;
    const int fd = createTemporary(QFileInfo(target).path(), temporary);
    if (fd < 0)
        return ArchiveResult::failure(errno == ENOSPC ? code::DiskFull : code::WriteFailed,
                                      target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    QFile out;
    out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    auto fail = [&](int c, const QString& detail) {
        out.close();
        ::unlink(QFile::encodeName(temporary).constData());
        return ArchiveResult::failure(c, detail);
    };

    const Libzip* z = libzip(); // open, so loaded
    zip_file_t* zf = z->zip_fopen_index(m_zip, zip_uint64_t(entry.position - 1), 0);
    if (!zf) return fail(code::BadArchive, entry.name + QStringLiteral(": ") + QString::fromUtf8(z->zip_strerror(m_zip)));
    tracker.beginItem(entry.name, entry.size);
    std::vector<char> buffer(64 * 1024);
    qint64 written = 0;
    while (!tracker.cancelled()) {
        const zip_int64_t n = z->zip_fread(zf, buffer.data(), buffer.size());
        if (n < 0) {
            const QString detail = entry.name + QStringLiteral(": ") + QString::fromUtf8(z->zip_file_strerror(zf));
            z->zip_fclose(zf);
            return fail(code::BadArchive, detail);
        }
        if (n == 0) break;
        // A member never writes more than the archive states: a lying size cannot fill the disk.
        if (n > entry.size - written) {
            z->zip_fclose(zf);
            return fail(code::BadArchive, entry.name + QStringLiteral(" unpacks to more than the %1 the archive states.")
                                              .arg(sizeText(entry.size)));
        }
        // What is written counts against what the whole extraction may write.
        if (n > budget) {
            z->zip_fclose(zf);
            return fail(code::TooLarge, entry.name + QStringLiteral(": the files unpack to more than may be written."));
        }
        budget -= n;
        written += n;
        if (out.write(buffer.data(), n) != n) {
            const int c = out.error() == QFileDevice::ResourceError ? code::DiskFull : code::WriteFailed;
            const QString detail = target + QStringLiteral(": ") + out.errorString();
            z->zip_fclose(zf);
            return fail(c, detail);
        }
        tracker.advance(n);
    }
    z->zip_fclose(zf);
    if (tracker.cancelled()) return fail(code::Cancelled, target);
    tracker.endItem();

    if (!out.flush()) {
        const int c = out.error() == QFileDevice::ResourceError ? code::DiskFull : code::WriteFailed;
        return fail(c, target + QStringLiteral(": ") + out.errorString());
    }
    if (entry.modified.isValid()) out.setFileTime(entry.modified, QFileDevice::FileModificationTime);
    out.close();
    // rename() replaces the target itself, also when it is a link, and never writes through it.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(code::WriteFailed, target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    return ArchiveResult::success();
}

} // namespace kvr::archive
