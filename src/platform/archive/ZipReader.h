#pragma once

#include "platform/archive/ArchiveResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

struct zip;

namespace kvr::archive {

class ProgressTracker;

// One member of an archive as the archive lists it.
struct ArchiveEntry {
    int position = 0;           // counting from 1, in the archive's order
    QString name;               // as stored; folders may be separated by "/" or "\"
    qint64 size = 0;            // bytes when extracted
    qint64 compressedSize = 0;
    QDateTime modified;
    bool isFolder = false;      // a folder entry (name ends with a separator)
    bool isSymLink = false;     // a symbolic link stored by a Unix archiver
};

// What one extraction may write. The members' stated sizes are checked against these before anything
// is written, the write of each member stops where it passes its stated size, and the bytes actually
// written are counted against the total and the free space as they are written.
struct ExtractLimits {
    qint64 maxTotalBytes = qint64(8) << 30;   // all the members extracted together
    qint64 maxMemberBytes = std::numeric_limits<qint64>::max(); // any one member
    int maxRatio = 200;                       // unpacked : packed size of one member, and of the whole
                                              // archive (all its members : the archive file), ...
    qint64 ratioFromBytes = qint64(1) << 20;  // ... that unpacks to more than this
    qint64 spareBytes = qint64(1) << 20;      // left free on the disk afterwards
    // Free bytes of the disk that holds folder, negative when unknown; the file system's figure when
    // empty (tests give a small disk here).
    std::function<qint64(const QString& folder)> freeBytes;
};

// A byte count for a message: "12.3 MB", "640 KB" or "12 bytes".
QString sizeText(qint64 bytes);

// Reads a ZIP archive: its comment, its members, and extraction into a folder.
//
// Extraction keeps every file inside the destination folder: entries whose names are absolute,
// start with a drive letter or hold a ".." part, symbolic links, and entries whose folders would
// pass through an existing link are refused and reported, never written. Each file is written
// into a temporary file beside its target and renamed over it, so an existing file is replaced
// whole or left as it was; such files left by an extraction that was killed are removed by the next
// extraction into the folder. Before anything is written the members are checked against the limits
// (code::TooLarge) and the free space of the folder's disk (code::NoRoom). An archive whose members
// share bytes (one member's data inside another's) cannot be opened (code::BadArchive): such an
// archive states small sizes and unpacks to many times its own. The check reads the central
// directory itself, whatever count the end record states; an archive whose directory it cannot
// find and walk cannot be opened either. An extraction that fails or is cancelled removes the files
// it had created.
class ZipReader {
public:
    explicit ZipReader(const QString& archivePath);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive; the other calls open it when needed. code::ArchiveNotFound when there is
    // no such file, code::BadArchive when it is not a ZIP archive or is damaged.
    ArchiveResult open();

    // Empty, and 0 members, when the archive cannot be opened.
    QString comment();
    int count();
    QList<ArchiveEntry> entries();

    void setProgressHandler(ProgressHandler handler);
    void setLimits(const ExtractLimits& limits);

    // The content of the member whose bare name is name (letter case ignored) into bytes, when it
    // is a file of at most maxBytes. code::NoMatch when there is no such member, code::TooLarge when
    // it is larger.
    ArchiveResult readMember(const QString& name, qint64 maxBytes, QByteArray& bytes);

    // Extracts the members that match one of the patterns (names or * ? wildcards, letter case
    // ignored; a pattern without "/" is matched against the member's bare name; no pattern
    // means all) into folder, created when missing. Files go in under their bare names, or with
    // withFolderNames under their folders; an existing file of the same name is replaced.
    // code::NoMatch when no member matches; code::EntriesRefused, with the names in refused,
    // when matching members were refused and the others extracted.
    ArchiveResult extract(const QString& folder, const QStringList& patterns = {}, bool withFolderNames = false);

private:
    // budget: what the extraction may still write; each byte written is taken off it.
    ArchiveResult writeEntry(const ArchiveEntry& entry, const QString& target, ProgressTracker& tracker, qint64& budget);
    // On success, budget is what the whole extraction may write.
    ArchiveResult checkLimits(const QList<ArchiveEntry>& members, const QString& folder, qint64& budget) const;

    QString m_path;
    struct zip* m_zip = nullptr;
    QString m_comment;
    QList<ArchiveEntry> m_entries;
    ProgressHandler m_progress;
    ExtractLimits m_limits;
};

} // namespace kvr::archive
